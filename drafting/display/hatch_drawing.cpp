/*
 * Draws a closed polyline's hatch or solid fill, and in explode mode turns it into entities
 * through the painter. DrawHatchedPolyline copies the vertices into outline_, closes the ring and
 * computes box_. It then either collects extents, explodes a solid as its outline, fills on
 * screen, or draws the outline and the lines. DrawLines maps the hatch kind (pattern / 2) to one
 * or two passes. For each line of a pass, DrawPass intersects the outline edges in the (u, v)
 * frame of Lines, pairs the sorted crossings and hands each span to DrawPiece. Solid fills that
 * Fill refuses are drawn as pixel rows by DrawRows. outline_ and box_ are set only by
 * DrawHatchedPolyline and read by every helper.
 */
#include "display/hatch_drawing.h"

#include <algorithm>
#include <cmath>

#include "winplat/debug.h"

namespace linework {
namespace {

// Lines y - x = c lie |c1 - c2| / sqrt(2) apart, so a spacing s needs a step of s * sqrt(2) in u,
// which is 2 * s * kHalfRootTwo.
constexpr double kHalfRootTwo = 0.7071067811865475;

// The values match hatch kinds 1 to 4, so PassesOf uses such a kind directly as the direction.
enum Direction { kHorizontal = 1, kRising = 2, kVertical = 3, kFalling = 4 };

struct Pass {
    int direction;
    int alternate;  // 1: every other line solid
    int skipEvery;  // 0, or every 2nd / 3rd position left out
};

// The passes of a hatch kind (pattern number / 2).
int PassesOf(int kind, Pass (&passes)[2]) {
    // Kinds 1-4: one plain family.
    if (kind >= 1 && kind <= 4) return passes[0] = {kind, 0, 0}, 1;
    if (kind == 5) return passes[0] = {kHorizontal, 0, 0}, passes[1] = {kVertical, 0, 0}, 2;
    if (kind == 6) return passes[0] = {kRising, 0, 0}, passes[1] = {kFalling, 0, 0}, 2;
    // Kinds 7-10 are the directions of 1-4 with alternating line types: kind 9 gives vertical.
    if (kind >= 7 && kind <= 10) return passes[0] = {kind - 6, 1, 0}, 1;
    if (kind >= 11 && kind <= 14) {
        // Odd kinds 11 and 13 rise, even ones fall; 11 and 12 leave out every 2nd position, 13 and
        // 14 every 3rd.
        return passes[0] = {kind % 2 == 1 ? kRising : kFalling, 0, kind <= 12 ? 2 : 3}, 1;
    }
    // Any other kind has no passes and draws no lines.
    return 0;
}

}  // namespace

// One family of parallel lines: u is the coordinate across the lines (constant along one), v the
// one along them by which the crossings are sorted.
struct HatchDrawer::Lines {
    Pass pass;
    // Distance in u between neighbouring lines.
    double step = 0;
    bool explode = false;
    // The painter's line type before the pass, restored after it.
    int outlineType = 1;
    // The explode style before the pass; its low three bits are the line type.
    uint8_t explodeStyle = 0;

    // The point (2, 5) has u = 3 on rising lines and u = 7 on falling ones.
    double U(Point p) const {
        switch (pass.direction) {
            case kHorizontal: return p.y;
            case kVertical: return p.x;
            case kRising: return p.y - p.x;
            default: return p.y + p.x;
        }
    }
    double V(Point p) const { return pass.direction == kVertical ? p.y : p.x; }
    // Inverts U and V: on rising lines, u = 3 and v = 2 give back (2, 5).
    Point At(double u, double v) const {
        switch (pass.direction) {
            case kHorizontal: return {v, u};
            case kVertical: return {u, v};
            case kRising: return {v, u + v};
            default: return {v, u - v};
        }
    }
};

void HatchDrawer::DrawHatchedPolyline(EntityPainter& painter, bool explode, const PolylineView& polyline) {
    // Cleared so that LastRefusal speaks only of this call.
    refusal_.clear();
    const DisplayModes& modes = painter.modes;
    int pattern = polyline.PatternNumber();
    // Only odd patterns draw the outline below. An even hatch is skipped while hatching is hidden
    // and nothing is exploded. While dragging with hatching shown but not drawn, it becomes odd so
    // the outline shows.
    if (pattern % 2 == 0 && pattern != kSolidPattern) {
        if (!modes.dragDrawing && !modes.keepPen) {
            if (!modes.showHatching && !explode) return;
        } else if (modes.dragDrawing && modes.showHatching && !modes.hatchWhileDragging) {
            ++pattern;
        }
    }
    outline_.clear();
    // SegmentCount segments give SegmentCount + 1 vertices.
    for (int i = 0; i <= polyline.SegmentCount(); ++i) outline_.push_back(polyline.Vertex(i));
    // The crossing count needs a closed ring, so the last edge returns to the first vertex.
    if (!(outline_.back() == outline_.front())) outline_.push_back(outline_.front());
    box_ = {outline_[0].x, outline_[0].y, outline_[0].x, outline_[0].y};
    for (const Point& p : outline_) {
        box_ = {std::min(box_.x1, p.x), std::min(box_.y1, p.y), std::max(box_.x2, p.x), std::max(box_.y2, p.y)};
    }
    if (modes.collectExtents) {
        // Extents need only the box's diagonal, and no lines are drawn.
        if (modes.noScreenOutput) painter.DrawClippedSegment(box_.x1, box_.y1, box_.x2, box_.y2);
        return;
    }
    if (explode && pattern >= kSolidPattern) {
        // A solid fill explodes as its closed outline that keeps the fill, never as its rows.
        Drawing* target = painter.ExplodeTarget();
        // Line type in the low three bits, pattern above them: pattern 30 with line type 2 gives
        // 240 | 2 = 242.
        uint8_t style = static_cast<uint8_t>((painter.ExplodeStyle() & 7) | (pattern << 3));
        if (target && !target->memoryError) {
            PushEntity(*target, MakePolyline(outline_, painter.ExplodeHead(), 0, style, polyline.AuxiliarySize()));
        }
        return;
    }
    // On screen, a hatch whose box lies wholly outside the window draws nothing.
    if (!explode) {
        const ClipWindow& window = painter.Window();
        if (modes.noScreenOutput) return;
        if (box_.x2 < window.originX || box_.x1 > window.worldRight || box_.y2 < window.originY ||
            box_.y1 > window.worldTop) {
            return;
        }
    }
    if (pattern == kSolidPattern) {
        // When Fill refuses, pattern 31 draws the outline and kind 15 draws rows.
        if (modes.showHatching && !modes.dragDrawing && Fill(painter)) return;
        pattern = kSolidPattern + 1;
    }
    if (pattern % 2 == 1) DrawOutline(painter, explode);
    if ((modes.showHatching || explode) && (!modes.dragDrawing || modes.hatchWhileDragging)) {
        DrawLines(painter, explode, polyline, pattern);
    }
}

// Refuses, returning false, when a box corner is more than kMaxFilledPixels from the view's
// corner. Without a canvas it reports success with nothing drawn.
bool HatchDrawer::Fill(EntityPainter& painter) {
    const ClipWindow& w = painter.Window();
    auto within = [&](double x, double y) {
        double column = (x - w.originX) / w.scale, row = w.screenYOffset - y / w.scale;
        return std::fabs(column) <= kMaxFilledPixels && std::fabs(row) <= kMaxFilledPixels;
    };
    if (!within(box_.x1, box_.y1) || !within(box_.x2, box_.y2)) return false;
    winforms::Canvas* canvas = painter.Canvas();
    if (!canvas) return true;
    pixels_.clear();
    for (const Point& p : outline_) {
        POINT pixel{w.Column(p.x), w.Row(p.y)};
        // Consecutive vertices on the same pixel are kept once.
        if (pixels_.empty() || pixel.x != pixels_.back().x || pixel.y != pixels_.back().y) pixels_.push_back(pixel);
    }
    winforms::Pen& pen = canvas->GetPen();
    const int width = pen.Width();
    // The polygon is drawn with a one-pixel pen in the pen's colour; the width and a clear brush
    // are set back afterwards.
    pen.SetWidth(1);
    winforms::Brush& brush = canvas->GetBrush();
    brush.SetColor(pen.Color());
    brush.SetStyle(winforms::BrushStyle::Solid);
    canvas->Polygon(pixels_);
    brush.SetStyle(winforms::BrushStyle::Clear);
    pen.SetWidth(width);
    return true;
}

void HatchDrawer::DrawOutline(EntityPainter& painter, bool explode) {
    const int lineType = painter.CurrentLineType();
    const uint8_t style = painter.ExplodeStyle();
    // The outline is always solid, drawn and exploded alike; the line type and explode style are
    // restored after.
    painter.SetLineType(line_type::kSolid);
    painter.SetExplodeTarget(painter.ExplodeTarget(), painter.ExplodeHead(),
                             static_cast<uint8_t>((style & ~7) | line_type::kSolid));
    painter.RestartPattern();
    for (size_t i = 1; i < outline_.size(); ++i) {
        // Stops once the explode target reports a memory error.
        if (explode && painter.ExplodeTarget() && painter.ExplodeTarget()->memoryError) break;
        painter.DrawWorldSegment(explode, outline_[i - 1].x, outline_[i - 1].y, outline_[i].x, outline_[i].y);
    }
    painter.SetLineType(lineType);
    painter.SetExplodeTarget(painter.ExplodeTarget(), painter.ExplodeHead(), style);
}

void HatchDrawer::DrawLines(EntityPainter& painter, bool explode, const PolylineView& polyline, int pattern) {
    const int kind = pattern / 2;
    if (kind == 15) {
        // Rows are drawn only on screen; kind 15 adds nothing when exploding.
        if (!explode) DrawRows(painter);
        return;
    }
    double spacing = polyline.AuxiliarySize();
    // A zero, negative, NaN or infinite spacing draws no lines.
    if (!(spacing > 0) || !std::isfinite(spacing)) return;  // no spacing: no hatch
    // On screen, lines stay at least 3 pixels apart: with 0.5 units per pixel, a spacing of 1
    // becomes 1.5.
    if (!explode) spacing = std::max(spacing, 3 * painter.PixelSize());
    Pass passes[2];
    const int count = PassesOf(kind, passes);
    for (int i = 0; i < count; ++i) {
        Lines lines;
        lines.pass = passes[i];
        bool diagonal = lines.pass.direction == kRising || lines.pass.direction == kFalling;
        // Kinds 11-14 put diagonal lines half the spacing apart, the others the full spacing.
        lines.step = !diagonal ? spacing : kind <= 10 ? spacing * kHalfRootTwo * 2 : spacing * kHalfRootTwo;
        lines.explode = explode;
        lines.outlineType = painter.CurrentLineType();
        lines.explodeStyle = painter.ExplodeStyle();
        DrawPass(painter, lines, polyline);
        // Alternating passes change the line type line by line, so both settings are restored
        // after every pass.
        painter.SetLineType(lines.outlineType);
        painter.SetExplodeTarget(painter.ExplodeTarget(), painter.ExplodeHead(), lines.explodeStyle);
        // After a refusal the second pass is not tried.
        if (!refusal_.empty()) return;
    }
}

void HatchDrawer::DrawPass(EntityPainter& painter, const Lines& lines, const PolylineView& polyline) {
    double low = lines.U(outline_[0]), high = low;
    for (const Point& p : outline_) {
        low = std::min(low, lines.U(p));
        high = std::max(high, lines.U(p));
    }
    // Aligned lines sit on multiples of the step: low 7.3 with step 2 gives first 6.
    const double first = painter.modes.alignHatchToOrigin ? std::floor(low / lines.step) * lines.step : low;
    double from = first, to = high;
    // On screen, only lines whose u falls within the window's corners are kept.
    if (!lines.explode) {
        const ClipWindow& w = painter.Window();
        const Point corners[4] = {{w.originX, w.originY}, {w.worldRight, w.originY}, {w.originX, w.worldTop},
                                  {w.worldRight, w.worldTop}};
        double windowLow = lines.U(corners[0]), windowHigh = windowLow;
        for (const Point& c : corners) {
            windowLow = std::min(windowLow, lines.U(c));
            windowHigh = std::max(windowHigh, lines.U(c));
        }
        from = std::max(from, windowLow);
        to = std::min(to, windowHigh);
    }
    // With first 6, step 2, from 6 and to 13: k0 = 0 and lineCount = 3 - 0 + 1 = 4, the lines u =
    // 6, 8, 10 and 12.
    const double k0 = std::max(0.0, std::ceil((from - first) / lines.step));
    const double lineCount = std::floor((to - first) / lines.step) - k0 + 1;
    // Written negated so that a NaN count is refused too.
    if (!(lineCount <= kMaxExplodedHatchLines)) {
        refusal_ = std::string("Linework: a hatch is not ") + (lines.explode ? "exploded" : "drawn") +
                   ": it would take more than " +
                   std::to_string(static_cast<int>(kMaxExplodedHatchLines)) + " lines\n";
        OutputDebugStringA(refusal_.c_str());
        return;
    }
    // Positions are counted from the origin when aligned, so that the cadence runs on seamlessly
    // across neighbouring areas.
    const double base = painter.modes.alignHatchToOrigin ? std::round(first / lines.step) : 0;
    Drawing* target = painter.ExplodeTarget();
    for (int64_t j = 0; j < static_cast<int64_t>(lineCount); ++j) {
        if (lines.explode && target && target->memoryError) return;
        const double k = k0 + static_cast<double>(j);
        double position = std::fmod(base + k, 6.0);  // both cadences repeat after six positions
        if (position < 0) position += 6;
        // Every 2nd leaves out positions 1, 3 and 5; every 3rd leaves out 2 and 5.
        if (lines.pass.skipEvery && std::fmod(position, lines.pass.skipEvery) == lines.pass.skipEvery - 1) continue;
        if (lines.pass.alternate) {
            // Exploded lines take the line type the caller set, drawn ones the outline's pen.
            int own = lines.explode ? (lines.explodeStyle & 7) : lines.outlineType;
            // Even positions are solid, odd ones take the own line type.
            int type = std::fmod(position, 2.0) == 0 ? line_type::kSolid : own;
            painter.SetLineType(type);
            painter.SetExplodeTarget(target, painter.ExplodeHead(),
                                     static_cast<uint8_t>((lines.explodeStyle & ~7) | (type & 7)));
        }
        const double u = first + k * lines.step;
        cuts_.clear();
        for (size_t e = 1; e < outline_.size(); ++e) {
            const Point a = outline_[e - 1], b = outline_[e];
            const double ua = lines.U(a), ub = lines.U(b);
            if (ua == ub) continue;  // along the line
            // An edge holds its lower end and not its upper one, so a line through a vertex
            // counts the vertex once where it passes through and not at all where it touches.
            if (u < std::min(ua, ub) || u >= std::max(ua, ub)) continue;
            const double t = (u - ua) / (ub - ua);
            cuts_.push_back(lines.V(a) + t * (lines.V(b) - lines.V(a)));
        }
        // An odd count of crossings loses its last one, so the crossings pair up.
        if (cuts_.size() % 2 == 1) cuts_.pop_back();
        std::sort(cuts_.begin(), cuts_.end());
        for (size_t c = 0; c + 1 < cuts_.size(); c += 2) {
            // Spans of zero length are skipped.
            if (cuts_[c] == cuts_[c + 1]) continue;
            DrawPiece(painter, lines, polyline, lines.At(u, cuts_[c]), lines.At(u, cuts_[c + 1]));
        }
    }
}

void HatchDrawer::DrawPiece(EntityPainter& painter, const Lines& lines, const PolylineView& polyline, Point a,
                            Point b) {
    // With end symbols, each span becomes a two-point polyline with the hatch's layer, colour,
    // width, symbol, style and size. A record MakePolyline cannot build draws nothing.
    if (polyline.EndSymbol() != 0 && endSymbols_) {
        const Point ends[2] = {a, b};
        EntityRecord piece = MakePolyline(ends, {polyline.Layer(), polyline.Colour(), polyline.Width()},
                                          polyline.EndSymbol(), polyline.Style(), polyline.AuxiliarySize());
        if (piece) endSymbols_->DrawEndSymbolPolyline(painter, lines.explode, PolylineView(piece));
        return;
    }
    if (lines.explode) return painter.DrawWorldSegment(true, a.x, a.y, b.x, b.y);
    // Each line's dash pattern starts afresh at its own end.
    painter.RestartPattern();
    painter.DrawClippedSegment(a.x, a.y, b.x, b.y);
}

void HatchDrawer::DrawRows(EntityPainter& painter) {
    const ClipWindow& w = painter.Window();
    // Slightly under one pixel, so neighbouring rows leave no gap between them.
    const double step = 0.999999 * painter.PixelSize();
    const double first = painter.modes.alignHatchToOrigin ? std::floor(box_.y1 / step) * step : box_.y1;
    const double from = std::max(first, w.originY), to = std::min(box_.y2, w.worldTop);
    const double k0 = std::max(0.0, std::ceil((from - first) / step));
    const double rowCount = std::floor((to - first) / step) - k0 + 1;
    // Too many rows draw nothing, with no refusal recorded.
    if (!(rowCount <= kMaxExplodedHatchLines)) return;
    for (int64_t j = 0; j < static_cast<int64_t>(rowCount); ++j) {
        const double y = first + (k0 + static_cast<double>(j)) * step;
        cuts_.clear();
        for (size_t e = 1; e < outline_.size(); ++e) {
            const Point a = outline_[e - 1], b = outline_[e];
            if (a.y == b.y || y < std::min(a.y, b.y) || y >= std::max(a.y, b.y)) continue;
            cuts_.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        if (cuts_.size() % 2 == 1) cuts_.pop_back();
        std::sort(cuts_.begin(), cuts_.end());
        const int32_t row = w.Row(y);
        for (size_t c = 0; c + 1 < cuts_.size(); c += 2) {
            // Spans are clipped to the window's columns; a span wholly outside is skipped.
            const double left = std::max(cuts_[c], w.originX), right = std::min(cuts_[c + 1], w.worldRight);
            if (left > right) continue;
            painter.DrawScreenLine(w.Column(left), row, w.Column(right) + 1, row);
        }
    }
}

}  // namespace linework
