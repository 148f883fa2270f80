#include "display/vector_text.h"

#include <algorithm>
#include <cmath>

#include "drawing/entity_builders.h"

namespace linework {
namespace {

// Pattern numbers of filled fonts: 1 the glyph contours, 30 a solid fill.
uint8_t FillPattern(uint8_t fillMode) {
    switch (fillMode) {
        case 1: return 1;
        case 2: return 30;
        default: return 0;
    }
}

// Sum of the advances of the text's characters, in font units.
int TextAdvance(const VectorFont& font, std::string_view text) {
    int advances = 0;
    for (char c : text) advances += font.Advance(font.DrawnCode(static_cast<uint8_t>(c)));
    return advances;
}

}  // namespace

// Where a text's glyphs go: the origin of glyph (0, 0), the scales, the direction and the box.
struct VectorTextRenderer::Placement {
    Point origin;
    double kH = 0, kV = 0, cosA = 1, sinA = 0, length = 0;
    std::array<Point, 4> box{};  // origin, end, end raised, origin raised

    Point Place(double x, double y) const {
        return {origin.x + x * cosA - y * sinA, origin.y + x * sinA + y * cosA};
    }
    // Whether the box lies wholly left, right, below or above the window.
    bool Outside(const ClipWindow& w) const {
        auto [minX, maxX] = std::minmax({box[0].x, box[1].x, box[2].x, box[3].x});
        auto [minY, maxY] = std::minmax({box[0].y, box[1].y, box[2].y, box[3].y});
        return maxX < w.originX || minX > w.worldRight || maxY < w.originY || minY > w.worldTop;
    }
};

const VectorFont* VectorTextRenderer::UsableFont(int number) {
    const VectorFont* font = fonts_.Font(number);
    if (!font || font->baseLine == font->capLine || font->cellLeft == font->cellRight) return nullptr;
    return font;
}

void VectorTextRenderer::Measure(const TextRequest& text) {
    lastSpacing_ = 0;
    const VectorFont* font = UsableFont(text.font);
    if (font) lastSpacing_ = Spacing(*font, text, TextAdvance(*font, text.text));
}

double VectorTextRenderer::Spacing(const VectorFont& font, const TextRequest& text, int advances) {
    return 0.75 * std::fabs(text.width / (static_cast<double>(font.cellRight) - font.cellLeft) * advances);
}

VectorTextRenderer::Placement VectorTextRenderer::Place(const VectorFont& font, const TextRequest& text,
                                                         int advances, bool greeked) {
    Placement place;
    place.kV = text.height / (static_cast<double>(font.capLine) - font.baseLine);
    place.kH = text.width / (static_cast<double>(font.cellRight) - font.cellLeft);
    place.cosA = std::cos(text.angle);
    place.sinA = std::sin(text.angle);
    place.length = place.kH * advances;
    place.origin = text.at;
    if (!greeked) {
        // The alignment's glyph height comes onto the point (the middle halved in whole units).
        double off = text.verticalAlignment == 3   ? font.capLine * place.kV
                     : text.verticalAlignment == 2 ? ((font.baseLine + font.capLine) / 2) * place.kV
                                                   : font.baseLine * place.kV;
        place.origin = {place.origin.x + off * place.sinA, place.origin.y - off * place.cosA};
    }
    Point along{place.length * place.cosA, place.length * place.sinA};
    double back = text.justification == 1 ? 0.5 : text.justification == 2 ? 1.0 : 0.0;
    place.origin = {place.origin.x - back * along.x, place.origin.y - back * along.y};
    Point end{place.origin.x + along.x, place.origin.y + along.y};
    // The box reaches from glyph y 0 to the font's highest point, to the left of the direction.
    double rise = (font.top + 1) * place.kV;
    Point up{-rise * place.sinA, rise * place.cosA};
    place.box = {place.origin, end, Point{end.x + up.x, end.y + up.y},
                 Point{place.origin.x + up.x, place.origin.y + up.y}};
    return place;
}

// On the screen: a 'T' at the point of a text of a pixel or more; below, a greeked line when the
// text is 2.5 pixels long or more, else a dot. False when the dot was all.
bool VectorTextRenderer::ScreenSize(EntityPainter& painter, const TextRequest& text, bool& greeked) {
    const double pixel = painter.PixelSize();
    if (std::fabs(text.height) >= pixel) {
        if (text.showInsertionMark) painter.DrawPointMarker('T', text.at.x, text.at.y);
    } else if (std::fabs(text.width) * static_cast<double>(text.text.size()) / pixel >= 2.5) {
        greeked = true;
    } else {
        painter.DrawPointMarker('.', text.at.x, text.at.y);
        return false;
    }
    return true;
}

void VectorTextRenderer::DrawVectorText(EntityPainter& painter, const TextRequest& text) {
    lastSpacing_ = 0;
    const VectorFont* font = UsableFont(text.font);
    if (!font) return;
    const DisplayModes& modes = painter.modes;
    const bool toScreen = !text.explode && !modes.noScreenOutput;
    bool greeked = false;
    // The dimension's gap follows the text whatever the zoom: measured before the size test.
    const int advances = TextAdvance(*font, text.text);
    lastSpacing_ = Spacing(*font, text, advances);
    if (toScreen && !ScreenSize(painter, text, greeked)) return;
    const Placement place = Place(*font, text, advances, greeked);
    if (place.length == 0 || (toScreen && place.Outside(painter.Window()))) return;
    const std::array<Point, 4>& box = place.box;
    if (greeked) return painter.DrawClippedSegment(box[0].x, box[0].y, box[1].x, box[1].y);
    if (modes.collectExtents && !text.explode) {
        painter.DrawClippedSegment(box[0].x, box[0].y, box[1].x, box[1].y);
        painter.DrawClippedSegment(box[3].x, box[3].y, box[2].x, box[2].y);
        return;
    }
    if (!modes.showText && !text.explode) {
        for (size_t i = 0; i < 4; ++i) {
            painter.DrawClippedSegment(box[i].x, box[i].y, box[(i + 1) % 4].x, box[(i + 1) % 4].y);
        }
        return;
    }
    bool fill = FillPattern(font->fillMode) != 0 &&
                (text.explode || modes.noScreenOutput || std::fabs(text.height) >= 8 * painter.PixelSize());
    DrawGlyphs(painter, *font, text, place, fill);
}

void VectorTextRenderer::DrawGlyphs(EntityPainter& painter, const VectorFont& font, const TextRequest& text,
                                    const Placement& place, bool fill) {
    const bool collect = fill || text.explode;
    const uint8_t pattern = fill ? FillPattern(font.fillMode) : 0;
    run_.clear();
    double advance = 0;
    bool first = true;
    painter.RestartPattern();
    for (char c : text.text) {
        int code = font.DrawnCode(static_cast<uint8_t>(c));
        for (const StrokePoint& p : font.Glyph(code)) {
            Point at = place.Place(place.kH * p.X() + advance, place.kV * p.y);
            if (!collect) {
                // A stroke runs on until the next move; the first point of the text starts one.
                if (p.PenUp() || first) {
                    painter.DrawStroke(run_);
                    run_.clear();
                }
                run_.push_back(at);
                first = false;
                continue;
            }
            if (p.PenUp() && !run_.empty() && !FlushRun(painter, text.explode, pattern)) return;
            if (p.PenUp()) run_.clear();
            run_.push_back(at);
            if (run_.size() == kMaxStrokeRun) {
                if (!FlushRun(painter, text.explode, pattern)) return;
                run_.assign(1, at);
            }
        }
        advance += place.kH * font.Advance(code);
    }
    if (!collect) return painter.DrawStroke(run_);
    if (!run_.empty()) FlushRun(painter, text.explode, pattern);
}

bool VectorTextRenderer::FlushRun(EntityPainter& painter, bool explode, uint8_t pattern) {
    // A lone point is a move with nothing drawn after it (the move to a glyph's advance).
    if (run_.size() < 2) return true;
    Drawing* target = painter.ExplodeTarget();
    uint8_t style = painter.ExplodeStyle();
    if (pattern != 0) style = static_cast<uint8_t>(pattern << 3 | (style & 7));
    if (explode) {
        if (!target || target->memoryError) return false;
        PushEntity(*target, MakePolyline(run_, painter.ExplodeHead(), 0, style));
        return !target->memoryError;
    }
    // Only a filled font collects runs when it is not exploded.
    EntityRecord stroke = MakePolyline(run_, painter.ExplodeHead(), 0, style);
    if (!stroke) return false;
    painter.Hatch().DrawHatchedPolyline(painter, false, PolylineView(stroke));
    return true;
}

}  // namespace linework
