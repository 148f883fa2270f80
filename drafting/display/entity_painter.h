// Entity drawing: the dispatcher that resolves an entity's pen from the entity or its layer and
// hands the entity to the routine of its kind, and the primitives every straight piece ends in.
// One painter serves the screen (a canvas), the printer (a canvas and the printing mode), extents
// measuring (no canvas, noScreenOutput and collectExtents) and exploding (pieces added to a
// drawing as line entities).
//
// This is the hot loop of a regeneration: the work per entity allocates nothing, entities outside
// the window cost comparisons only, and circles are tested by their box before they are
// flattened.
#ifndef LINEWORK_DISPLAY_ENTITY_PAINTER_H
#define LINEWORK_DISPLAY_ENTITY_PAINTER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "display/arc_flattening.h"
#include "display/display_modes.h"
#include "display/kind_renderers.h"
#include "display/line_types.h"
#include "display/segment_clipping.h"
#include "drawing/drawing.h"
#include "drawing/entity_builders.h"
#include "drawing/entity_views.h"
#include "drawing/layer_table.h"
#include "drawing/view_transform.h"
#include "winforms/bitmap.h"
#include "winforms/canvas.h"

namespace linework {

// Started empty: the minimum at the largest single, the maximum at its negative.
inline constexpr double kExtentsStart = 3.4028234663852886e38;

class EntityPainter {
public:
    // 'canvas' may be null when nothing is drawn on a screen (extents, exploding).
    EntityPainter(winforms::Canvas* canvas, const ViewState& view, const LayerTable& layers,
                  const DisplaySettings& settings, KindRenderers renderers);

    DisplayModes modes;
    Box extents{kExtentsStart, kExtentsStart, -kExtentsStart, -kExtentsStart};
    void ResetExtents() { extents = {kExtentsStart, kExtentsStart, -kExtentsStart, -kExtentsStart}; }

    // Takes the window and pixel limits of the view again (after a zoom, pan or resize).
    void ViewChanged();

    // Lines of a one-pixel solid pen in copy mode go straight into this bitmap's pixels rather
    // than through a DC call each (the same pixels). It must be the bitmap the canvas draws on,
    // without a clipping region; null (the start) draws everything through the canvas.
    void DrawStraightInto(winforms::Bitmap* bitmap) { straight_ = bitmap; }

    // Exploding: pieces become line entities at the head of 'drawing' with these head fields and
    // this style byte (the current properties the caller chose); a memory error there ends it, and
    // so does the piece limit (a solid fill drawn as rows of lines would make millions of pieces).
    void SetExplodeTarget(Drawing* drawing, HeadFields head, uint8_t style, size_t pieceLimit = SIZE_MAX);

    // Skipped when the display is off (and output goes to the screen), and in rotated views for
    // every kind but 3-D polylines; inserts go to the insert routine, the rest to DrawEntity.
    // 'handle' only names the entity in the debug output.
    void DrawEntityIfShown(const EntityRecord& entity, int mode = 0, EntityHandle handle = 0);
    // Mode 0 draws, mode 1 erases (draws in the background colour). Entities on hidden layers
    // (unless drawAllLayers), of line type 6, and with a coordinate that is not a finite number
    // are not drawn.
    void DrawEntity(const EntityRecord& entity, int mode = 0, EntityHandle handle = 0);
    // Polylines and arcs as plain line entities (one per segment) added to the explode target,
    // points as their marker strokes;
    // hatched polylines as their hatch lines (a solid fill as its outline keeping the fill),
    // polylines in a line style as the pieces of the style; texts and attribute definitions as
    // their stroke polylines, dimensions as lines, arcs and a text.
    void ExplodeToLines(const EntityRecord& entity);

    // The primitives, for the kind routines.
    void DrawPolyline(const PolylineView& polyline);
    // A point's marker strokes by its style bits (a dot, a square a pixel or half its size across,
    // an upright and a diagonal cross of its size); exploding adds each stroke as a line, the dot
    // as a line of no length.
    void DrawPoint(const PolylineView& point, bool explode = false);
    void DrawClippedSegment(double x1, double y1, double x2, double y2);
    void DrawWorldSegment(bool explode, double x1, double y1, double x2, double y2);
    void DrawScreenLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void DrawPatternedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // '.' one pixel; otherwise a cross of half-size 2 ('T'), 4 ('^') or 3 pixels; only for a point
    // inside the window.
    void DrawPointMarker(char marker, double x, double y);
    // Every segment of the points as one run of the dash pattern.
    void DrawVertexRun(std::span<const Point> points, bool explode);
    // Points joined end to end (a stroke of a glyph): one polyline on the canvas when the pen is
    // solid and every point lies inside the window, else segment by segment as DrawVertexRun.
    void DrawStroke(std::span<const Point> points);

    // The pen resolved for the entity being drawn.
    uint8_t CurrentColour() const { return colour_; }
    int CurrentWidth() const { return width_; }
    int CurrentLineType() const { return lineType_; }
    bool ThinSolid() const { return thinSolid_; }
    // Starts the dash pattern afresh at the next patterned piece.
    void RestartPattern() { patternRestart_ = true; }
    // The pen's line type for the pieces that follow, until the next entity resolves its own.
    void SetLineType(int lineType);
    // Where the dash pattern stands, so that a routine can run several patterns on independently.
    struct DashRun {
        bool restart = true;
        DashState state;
    };
    DashRun Dashes() const { return {patternRestart_, dashes_}; }
    void SetDashes(const DashRun& run) {
        patternRestart_ = run.restart;
        dashes_ = run.state;
    }
    // The canvas drawn on; null when nothing goes to a screen (extents, exploding).
    winforms::Canvas* Canvas() const { return canvas_; }
    // World units per pixel of the output: the view's, or the printer's while printing.
    double PixelSize() const;
    const ClipWindow& Window() const { return window_; }
    const ViewState& View() const { return view_; }
    const LayerTable& Layers() const { return layers_; }
    const DisplaySettings& Settings() const { return settings_; }
    // The text drawn when textOverride is on.
    std::string_view overrideText;
    // Where exploded pieces go (null when not exploding) and the properties they take.
    Drawing* ExplodeTarget() const { return explodeTarget_; }
    HeadFields ExplodeHead() const { return explodeHead_; }
    uint8_t ExplodeStyle() const { return explodeStyle_; }
    // The hatch routine, through which filled pieces of other kinds are drawn.
    HatchRenderer& Hatch() const { return *renderers_.hatch; }

private:
    bool ResolvePen(const EntityRecord& entity, int mode);
    int ResolveLineType(const EntityRecord& entity) const;
    void SetPenColour(COLORREF colour);
    void DrawArc(const ArcView& arc);
    void DrawPolyline3D(const Polyline3DView& polyline);
    void DrawText(const TextFieldsView& text, std::string_view stored, bool explode = false);
    void DrawReference(const ReferenceView& reference);
    void WidenExtents(double x, double y);
    void AddLine(double x1, double y1, double x2, double y2);
    bool ExplodeStopped() const {
        return explodeTarget_ && (explodeTarget_->memoryError || explodePieces_ >= explodeLimit_);
    }
    // Runs 'draw' (the segments of one polyline or arc, nothing else) letting a segment that
    // repeats the one just written straight be left out: it would lay the same pixels again.
    template <class Draw>
    void SkippingRepeats(Draw draw);
    bool WritesStraight() const;

    winforms::Canvas* canvas_;
    const ViewState& view_;
    const LayerTable& layers_;
    const DisplaySettings& settings_;
    KindRenderers renderers_;
    ClipWindow window_;

    uint8_t colour_ = 7;
    int width_ = 1;
    int lineType_ = 1;
    bool thinSolid_ = true;
    bool patternRestart_ = true;
    DashState dashes_;

    Drawing* explodeTarget_ = nullptr;
    size_t explodeLimit_ = SIZE_MAX;
    size_t explodePieces_ = 0;
    HeadFields explodeHead_;
    uint8_t explodeStyle_ = 0;

    ArcPoints arcPoints_;
    std::vector<POINT> strokePixels_;

    winforms::Bitmap* straight_ = nullptr;
    bool skipRepeats_ = false;
    bool haveLast_ = false;
    POINT lastFrom_{}, lastTo_{};  // the last segment written straight while skipping repeats
};

}  // namespace linework

#endif
