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

}  // namespace

struct VectorTextRenderer::Placement {
    Point origin;
    double kH = 0, kV = 0, cosA = 1, sinA = 0, length = 0;
    std::array<Point, 4> box{};  // origin, end, end raised, origin raised

    Point Place(double x, double y) const {
        return {origin.x + x * cosA - y * sinA, origin.y + x * sinA + y * cosA};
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
    if (!font) return;
    int advances = 0;
    for (char c : text.text) advances += font->Advance(font->DrawnCode(static_cast<uint8_t>(c)));
    double kH = text.width / (static_cast<double>(font->cellRight) - font->cellLeft);
    lastSpacing_ = 0.75 * std::fabs(kH * advances);
}

void VectorTextRenderer::DrawVectorText(EntityPainter& painter, const TextRequest& text) {
    lastSpacing_ = 0;
    const VectorFont* font = UsableFont(text.font);
    if (!font) return;
    Placement place;
    place.kV = text.height / (static_cast<double>(font->capLine) - font->baseLine);
    place.kH = text.width / (static_cast<double>(font->cellRight) - font->cellLeft);
    place.cosA = std::cos(text.angle);
    place.sinA = std::sin(text.angle);
    int advances = 0;
    for (char c : text.text) advances += font->Advance(font->DrawnCode(static_cast<uint8_t>(c)));
    place.length = place.kH * advances;
    // The dimension's gap follows the text whatever the zoom.
    lastSpacing_ = 0.75 * std::fabs(place.length);

    const DisplayModes& modes = painter.modes;
    const bool toScreen = !text.explode && !modes.noScreenOutput;
    const double pixel = painter.PixelSize();
    bool greeked = false;
    if (toScreen) {
        if (std::fabs(text.height) >= pixel) {
            if (text.showInsertionMark) painter.DrawPointMarker('T', text.at.x, text.at.y);
        } else if (std::fabs(text.width) * static_cast<double>(text.text.size()) / pixel >= 2.5) {
            greeked = true;
        } else {
            return painter.DrawPointMarker('.', text.at.x, text.at.y);
        }
    }
    place.origin = text.at;
    if (!greeked) {
        double off = text.verticalAlignment == 3   ? font->capLine * place.kV
                     : text.verticalAlignment == 2 ? ((font->baseLine + font->capLine) / 2) * place.kV
                                                   : font->baseLine * place.kV;
        place.origin = {place.origin.x + off * place.sinA, place.origin.y - off * place.cosA};
    }
    if (place.length == 0) return;
    Point along{place.length * place.cosA, place.length * place.sinA};
    double back = text.justification == 1 ? 0.5 : text.justification == 2 ? 1.0 : 0.0;
    place.origin = {place.origin.x - back * along.x, place.origin.y - back * along.y};
    Point end{place.origin.x + along.x, place.origin.y + along.y};
    // The box reaches from glyph y 0 to the font's highest point, to the left of the direction.
    double rise = (font->top + 1) * place.kV;
    Point up{-rise * place.sinA, rise * place.cosA};
    place.box = {place.origin, end, Point{end.x + up.x, end.y + up.y}, Point{place.origin.x + up.x, place.origin.y + up.y}};
    if (toScreen) {
        const ClipWindow& w = painter.Window();
        auto [minX, maxX] = std::minmax({place.box[0].x, place.box[1].x, place.box[2].x, place.box[3].x});
        auto [minY, maxY] = std::minmax({place.box[0].y, place.box[1].y, place.box[2].y, place.box[3].y});
        if (maxX < w.originX || minX > w.worldRight || maxY < w.originY || minY > w.worldTop) return;
    }
    if (greeked) return painter.DrawClippedSegment(place.origin.x, place.origin.y, end.x, end.y);
    if (modes.collectExtents && !text.explode) {
        painter.DrawClippedSegment(place.box[0].x, place.box[0].y, place.box[1].x, place.box[1].y);
        painter.DrawClippedSegment(place.box[3].x, place.box[3].y, place.box[2].x, place.box[2].y);
        return;
    }
    if (!modes.showText && !text.explode) {
        for (size_t i = 0; i < 4; ++i) {
            const Point& a = place.box[i];
            const Point& b = place.box[(i + 1) % 4];
            painter.DrawClippedSegment(a.x, a.y, b.x, b.y);
        }
        return;
    }
    bool fill = FillPattern(font->fillMode) != 0 &&
                (text.explode || modes.noScreenOutput || std::fabs(text.height) >= 8 * pixel);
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
