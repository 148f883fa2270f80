/*
 * Draws a dimension through EntityPainter, either on the screen or, with explode, as entities
 * added to the painter's explode target. DrawDimension draws both ends, then the value text, then
 * the arc of an angular dimension or the straight line. It checks Stopped between steps, so a
 * missing target or a memory error ends the drawing. DrawText leaves the measured text spacing in
 * text_ and DrawLine cuts its gap from it, so the text must come first. Points 0 and 3 are the
 * measured points, 1 and 2 the line's ends, and 4 the text's place.
 */
#include "display/dimension_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "display/arc_flattening.h"
#include "drawing/angles.h"
#include "drawing/entity_builders.h"
#include "drawing/geometry.h"

namespace linework {
namespace {

namespace df = dimension_flag;

// The barbs of an arrow stand 10 degrees off the line.
constexpr double kArrowSpread = 0.174533;
// A line at most this many arrow sizes long gets its arrows outside.
constexpr double kOutsideArrows = 2.5;
// How far the line goes on past an end with outside arrows, in arrow sizes.
constexpr double kOutsideRun = 1.5;

Point Add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point Sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point Times(Point a, double k) { return {a.x * k, a.y * k}; }
double Length(Point a) { return std::hypot(a.x, a.y); }
// A zero vector stays zero, so a line of no length gets no direction.
Point Unit(Point a) {
    double length = Length(a);
    return length == 0 ? Point{} : Times(a, 1 / length);
}

int StyleOf(const DimensionView& dimension) { return dimension.Style() & df::kStyleMask; }
bool Unbroken(const DimensionView& dimension) { return (dimension.Style() & df::kUnbroken) == df::kUnbroken; }

}  // namespace

std::string DimensionText(const DimensionView& dimension, const DimensionSettings& s, bool markFixed) {
    std::string text;
    // A value shows unless the style hides it or the factor is 0; the dimension's own text is
    // appended in every case.
    if ((dimension.Style() & df::kNoValue) == 0 && s.valueFactor != 0) {
        int style = StyleOf(dimension);
        if (style == df::kAngular) {
            text = FormatMeasurement(s.angleFormat, RadiansToUserAngle(s.angleUnit, dimension.Value()));
            // unitNames 0 to 2 are the angle names by unit; radius and diameter values take
            // unitNames 6 and 5 as a prefix.
            text += s.unitNames[static_cast<size_t>(std::clamp(s.angleUnit, 0, 2))];
        } else {
            if (style == df::kRadius) text = s.unitNames[6];
            if (style == df::kDiameter) text = s.unitNames[5];
            text += FormatMeasurement(s.lengthFormat, dimension.Value() * s.valueFactor);
        }
        if ((dimension.Style() & df::kFixedText) != 0 && markFixed) text += '*';
    }
    text += dimension.Text();
    return text;
}

bool DimensionDrawer::Stopped(const EntityPainter& painter, bool explode) const {
    return explode && (!painter.ExplodeTarget() || painter.ExplodeTarget()->memoryError);
}

void DimensionDrawer::DrawDimension(EntityPainter& painter, bool explode, const DimensionView& dimension) {
    // The flag is cleared first, so an earlier failure does not stop this dimension.
    if (explode && painter.ExplodeTarget()) painter.ExplodeTarget()->memoryError = false;
    Point start = dimension.DimensionPoint(1), end = dimension.DimensionPoint(2);
    DrawEnd(painter, explode, dimension, dimension.DimensionPoint(0), start, end);
    DrawEnd(painter, explode, dimension, dimension.DimensionPoint(3), end, start);
    if (Stopped(painter, explode)) return;
    DrawText(painter, explode, dimension);
    if (Stopped(painter, explode)) return;
    // Parallel extension lines give no arc centre, and the straight line is drawn instead.
    if (StyleOf(dimension) == df::kAngular && DimensionArc(painter, explode, dimension)) return;
    DrawLine(painter, explode, dimension);
}

void DimensionDrawer::DrawEnd(EntityPainter& painter, bool explode, const DimensionView& dimension, Point measured,
                              Point end, Point other) {
    const bool angular = StyleOf(dimension) == df::kAngular;
    const bool arrows = (dimension.Style() & df::kArrows) != 0;
    auto stroke = [&](Point a, Point b) { painter.DrawWorldSegment(explode, a.x, a.y, b.x, b.y); };
    // Each end starts the line pattern afresh.
    painter.RestartPattern();
    if (!arrows) {
        // A 45 degree slash, the same at both ends: turned with the line from its start to its end.
        Point start = dimension.DimensionPoint(1), last = dimension.DimensionPoint(2);
        double theta = angular ? DirectionAngle(end.x - measured.x, end.y - measured.y) + kHalfPi
                               : DirectionAngle(last.x - start.x, last.y - start.y);
        double c = std::cos(theta), s = std::sin(theta);
        // t is (1,1) turned by theta and scaled: with theta 0 and tick size 2, the slash runs from
        // end-(2,2) to end+(2,2).
        Point t = Times(Point{c - s, c + s}, settings_.tickSize);
        stroke(Sub(end, t), Add(end, t));
    } else {
        // The barbs open towards the other end; on a short line they open away from it, and the
        // line goes on past the end.
        Point inward = Sub(other, end);
        if (angular) {
            // Across the extension line, on the side of the other end.
            Point across{-(end.y - measured.y), end.x - measured.x};
            // The sign is chosen by the dot product with the way to the other end.
            inward = across.x * inward.x + across.y * inward.y < 0 ? Times(across, -1) : across;
        }
        // With arrow size 2, a line of length 5 or less gets its barbs flipped outward and a
        // 3-unit run past each end.
        bool outside = !angular && Length(inward) <= kOutsideArrows * settings_.arrowSize;
        Point u = Unit(inward);
        if (outside) u = Times(u, -1);
        for (double spread : {kArrowSpread, -kArrowSpread}) {
            double c = std::cos(spread), s = std::sin(spread);
            stroke(end, Add(end, Times(Point{u.x * c - u.y * s, u.x * s + u.y * c}, settings_.arrowSize)));
        }
        if (outside) stroke(end, Add(end, Times(u, kOutsideRun * settings_.arrowSize)));
    }
    if (measured.x != end.x || measured.y != end.y) {
        Point u = Unit(Sub(end, measured));
        // Ticks leave a gap of extensionOffset at the measured point, while arrows start the
        // extension line there.
        double offset = arrows ? 0 : settings_.extensionOffset;
        stroke(Add(measured, Times(u, offset)), Add(end, Times(u, settings_.extensionBeyond)));
    } else if (StyleOf(dimension) == df::kRadius) {
        double t = settings_.tickSize;
        stroke({measured.x - t, measured.y}, {measured.x + t, measured.y});
        stroke({measured.x, measured.y - t}, {measured.x, measured.y + t});
    }
}

void DimensionDrawer::DrawText(EntityPainter& painter, bool explode, const DimensionView& dimension) {
    // Reset before the empty-value return, so DrawLine never reads spacing left by an earlier
    // dimension's text.
    text_.ResetLastTextSpacing();
    // The '*' of a fixed value shows only on screen, never when exploding or printing.
    bool markFixed = settings_.markFixedDimensions && !explode && !painter.modes.printing;
    std::string value = DimensionText(dimension, settings_, markFixed);
    if (value.empty()) return;
    if (value.size() > 127) value.resize(127);
    Point start = dimension.DimensionPoint(1), end = dimension.DimensionPoint(2);
    TextRequest request;
    request.explode = explode;
    request.font = settings_.textFont;
    request.text = value;
    request.justification = 1;
    request.verticalAlignment = Unbroken(dimension) && StyleOf(dimension) != df::kAngular ? 0 : 2;
    request.at = dimension.DimensionPoint(4);
    request.height = settings_.textHeight;
    request.width = settings_.textWidth;
    request.angle = (dimension.Style() & df::kTextAlong) != 0 ? TextUpAngle(end.x - start.x, end.y - start.y) : 0;
    if (!explode) return text_.DrawVectorText(painter, request);
    // Exploded, the value stays a text; the spacing of the line's gap is still measured.
    Drawing* target = painter.ExplodeTarget();
    if (!target) return;
    // Measure sets the spacing that DrawLine's gap uses, even though the text is pushed as an
    // entity.
    text_.Measure(request);
    // Font goes in the high nibble, alignment in bits 2-3 and justification 1 below them: font 2
    // with alignment 2 gives 0x29.
    uint8_t justify = static_cast<uint8_t>(settings_.textFont << 4 | request.verticalAlignment << 2 | 1);
    PushEntity(*target, MakeText(value, request.at, painter.ExplodeHead(), request.height, request.width,
                                 request.angle, justify));
}

bool DimensionDrawer::DimensionArc(EntityPainter& painter, bool explode, const DimensionView& dimension) {
    Point m1 = dimension.DimensionPoint(0), start = dimension.DimensionPoint(1);
    Point m2 = dimension.DimensionPoint(3), end = dimension.DimensionPoint(2);
    Point centre;
    // With no segment flags, the extension lines meet as full lines.
    if (!IntersectLines(m1, start, m2, end, 0, centre)) return false;
    double radius = Length(Sub(start, centre));
    // The end is brought onto the start's radius, so both arc ends lie on one circle.
    Point to = Add(centre, Times(Unit(Sub(end, centre)), radius));
    // The arc runs counter-clockwise; the angle measured is the one under half a turn.
    double a0 = DirectionAngle(start.x - centre.x, start.y - centre.y);
    double a1 = DirectionAngle(to.x - centre.x, to.y - centre.y);
    // For example, a0 at 350 degrees and a1 at 10 degrees give a sweep of 20 degrees; past half a
    // turn the ends swap.
    double sweep = a1 >= a0 ? a1 - a0 : a1 - a0 + kTwoPi;
    Point from = start;
    if (sweep > kPi) std::swap(from, to);
    EntityRecord arc = MakeArc(centre, from, to, explode ? painter.ExplodeHead() : HeadFields{});
    // A failed arc still returns true, so no straight line is drawn in its place.
    if (!arc) return true;
    if (explode) {
        if (painter.ExplodeTarget()) PushEntity(*painter.ExplodeTarget(), std::move(arc));
        return true;
    }
    ArcPoints points;
    int count = FlattenArc(ArcView(arc), painter.PixelSize(), painter.Settings().fixedArcSegments, points);
    // count segments give count + 1 points.
    painter.DrawVertexRun(std::span<const Point>(points.data(), static_cast<size_t>(count) + 1), false);
    return true;
}

void DimensionDrawer::DrawLine(EntityPainter& painter, bool explode, const DimensionView& dimension) {
    Point start = dimension.DimensionPoint(1), end = dimension.DimensionPoint(2);
    painter.RestartPattern();
    if (Unbroken(dimension)) return painter.DrawWorldSegment(explode, start.x, start.y, end.x, end.y);
    Point middle = Times(Add(start, end), 0.5);
    double half = Length(Sub(end, start)) / 2;
    Point gap;
    // Without text spacing the gap is zero, and the two halves meet at the middle.
    if (text_.LastTextSpacing() > 0) {
        bool upright = start.x == end.x && (dimension.Style() & df::kTextAlong) == 0;
        // gap is half the opening: from (0,0) to (10,0) with spacing 2, the line draws 0-3 and
        // 7-10.
        gap = upright ? Point{0, settings_.textHeight}
                      : Times(Unit(Sub(end, start)), std::min(text_.LastTextSpacing(), half));
        // A vertical line shorter than twice the text height opens over its whole length.
        if (upright && settings_.textHeight > half) gap = Times(Unit(Sub(end, start)), half);
    }
    Point a = Sub(middle, gap), b = Add(middle, gap);
    // The gap runs from the start's side to the end's side whichever way the line goes.
    if (Length(Sub(a, start)) > Length(Sub(b, start))) std::swap(a, b);
    painter.DrawWorldSegment(explode, start.x, start.y, a.x, a.y);
    if (Stopped(painter, explode)) return;
    painter.DrawWorldSegment(explode, b.x, b.y, end.x, end.y);
}

}  // namespace linework
