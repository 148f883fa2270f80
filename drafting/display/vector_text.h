// Texts drawn with the stroke fonts: on the screen and the printer, into the extents, or exploded
// into polylines. A text below one pixel high is greeked (one line along it) or, shorter than 2.5
// pixels, a dot; a text whose box lies wholly outside the window costs comparisons only; a
// filled font fills its glyphs through the hatch routine only from 8 pixels up.
#ifndef LINEWORK_DISPLAY_VECTOR_TEXT_H
#define LINEWORK_DISPLAY_VECTOR_TEXT_H

#include <vector>

#include "display/entity_painter.h"
#include "display/kind_renderers.h"
#include "files/vector_font.h"

namespace linework {

// A run of stroke points is handed on in pieces of at most this many points.
inline constexpr size_t kMaxStrokeRun = 255;

class VectorTextRenderer final : public TextRenderer {
public:
    explicit VectorTextRenderer(VectorFontSlots& fonts) : fonts_(fonts) {}

    void DrawVectorText(EntityPainter& painter, const TextRequest& text) override;

    // 0.75 x the length of the last text asked for (0 when it drew nothing): the half gap a
    // dimension leaves in its line around its text.
    double LastTextSpacing() const { return lastSpacing_; }
    void ResetLastTextSpacing() { lastSpacing_ = 0; }
    // Sets the spacing of the text without drawing it; its font is loaded when needed.
    void Measure(const TextRequest& text);
    VectorFontSlots& Fonts() { return fonts_; }

private:
    struct Placement;
    // The font of the text when it can be drawn at all; null otherwise.
    const VectorFont* UsableFont(int number);
    static Placement Place(const VectorFont& font, const TextRequest& text, int advances, bool greeked);
    // 0.75 x the length of the text.
    static double Spacing(const VectorFont& font, const TextRequest& text, int advances);
    static bool ScreenSize(EntityPainter& painter, const TextRequest& text, bool& greeked);
    void DrawGlyphs(EntityPainter& painter, const VectorFont& font, const TextRequest& text,
                    const Placement& place, bool fill);
    // FlushTextStroke: the collected run as a polyline, added (exploding) or drawn through the
    // hatch routine; false once memory failed.
    bool FlushRun(EntityPainter& painter, bool explode, uint8_t pattern);

    VectorFontSlots& fonts_;
    double lastSpacing_ = 0;
    std::vector<Point> run_;
};

}  // namespace linework

#endif
