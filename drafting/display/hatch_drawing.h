// Hatched and filled polylines: the outline closed, the inside crossed by parallel lines
// (horizontal, vertical, 45 degrees either way, grids, alternating line types, grouped) or filled
// solid. The same routine draws on the screen and the printer, collects extents and explodes a
// hatch into line entities.
#ifndef LINEWORK_DISPLAY_HATCH_DRAWING_H
#define LINEWORK_DISPLAY_HATCH_DRAWING_H

#include <string>
#include <vector>

#include "display/entity_painter.h"
#include "display/kind_renderers.h"

namespace linework {

// A solid fill goes to the canvas as one polygon while its box lies within this many pixels of
// the view's corner; further out it is filled row by row within the window.
inline constexpr double kMaxFilledPixels = 15000;
// Exploding a hatch that would give more lines than this adds nothing.
inline constexpr double kMaxExplodedHatchLines = 100000;
// Solid fills (patterns 30 and 31).
inline constexpr int kSolidPattern = 30;

class HatchDrawer final : public HatchRenderer {
public:
    // Hatch lines of a polyline with a line style are drawn through 'endSymbols' (when set).
    explicit HatchDrawer(EndSymbolRenderer* endSymbols = nullptr) : endSymbols_(endSymbols) {}

    void DrawHatchedPolyline(EntityPainter& painter, bool explode, const PolylineView& polyline) override;

    // Why the last explode added nothing ("" when it did its work).
    const std::string& LastRefusal() const { return refusal_; }

private:
    struct Lines;
    bool Fill(EntityPainter& painter);
    void DrawOutline(EntityPainter& painter, bool explode);
    void DrawLines(EntityPainter& painter, bool explode, const PolylineView& polyline, int pattern);
    void DrawPass(EntityPainter& painter, const Lines& lines, const PolylineView& polyline);
    void DrawPiece(EntityPainter& painter, const Lines& lines, const PolylineView& polyline, Point a, Point b);
    void DrawRows(EntityPainter& painter);

    EndSymbolRenderer* endSymbols_;
    std::string refusal_;
    std::vector<Point> outline_;
    std::vector<double> cuts_;
    std::vector<POINT> pixels_;
    Box box_{};
};

}  // namespace linework

#endif
