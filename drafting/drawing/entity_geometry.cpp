/*
 * Answers three questions about an entity: whether its numbers are finite, what box its own
 * geometry spans, and whether it fits within a magnitude limit; it also moves the entity.
 * HasFiniteGeometry checks every point pair ForEachPointOffset names, plus the sizes each kind
 * keeps apart from its points. EntityBounds refuses any entity that fails that check.
 * GeometryWithin then checks the bounds and the sizes against the limit. MoveEntity shifts the
 * same point offsets that the finiteness check reads.
 */
#include "drawing/entity_geometry.h"

#include <algorithm>
#include <cmath>

#include "drawing/angles.h"

namespace linework {
namespace {

using namespace entity_field;

void Widen(Box& box, Point p) {
    box.x1 = std::min(box.x1, p.x);
    box.y1 = std::min(box.y1, p.y);
    box.x2 = std::max(box.x2, p.x);
    box.y2 = std::max(box.y2, p.y);
}

Box Around(Point p) { return {p.x, p.y, p.x, p.y}; }

// Whether the counter-clockwise sweep from a0 to a1 (both in [0, 2pi)) passes direction d.
bool SweepPasses(double a0, double a1, double d) {
    // A sweep with a0 > a1 wraps through zero. For example, a0 = 3pi/2 and a1 = pi/2 pass d = 0
    // because d <= a1.
    return a0 <= a1 ? (d >= a0 && d <= a1) : (d >= a0 || d <= a1);
}

Box ArcBox(const ArcView& arc) {
    Point c = arc.Centre();
    double r = arc.Radius();
    // A circle spans its full square; an arc starts from its end points and takes each axis
    // extreme its sweep passes. For example, centre (0,0), r 1, start (0,-1) and end (0,1) sweep
    // 3pi/2 to pi/2. That passes 0 and 3pi/2 but not pi, giving x from 0 to 1 and y from -1 to 1.
    if (arc.IsCircle()) return {c.x - r, c.y - r, c.x + r, c.y + r};
    Box box = Around(arc.Start());
    Widen(box, arc.End());
    double a0 = DirectionAngle(arc.Start().x - c.x, arc.Start().y - c.y);
    double a1 = DirectionAngle(arc.End().x - c.x, arc.End().y - c.y);
    const Point extremes[] = {{c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}, {c.x, c.y - r}};
    for (int quarter = 0; quarter < 4; ++quarter) {
        if (SweepPasses(a0, a1, quarter * kHalfPi)) Widen(box, extremes[quarter]);
    }
    return box;
}

Box ImageBox(const RasterImageView& image) {
    Box box = Around(image.TopLeft());
    // Widen orders the corners, so the box holds whichever way the image's corners lie.
    Widen(box, {image.RightX(), image.BottomY()});
    return box;
}

Box PointsBox(const EntityRecord& record) {
    bool first = true;
    Box box;
    ForEachPointOffset(record, [&](size_t offset) {
        Point p{record.Double(offset), record.Double(offset + 8)};
        // The first point seeds the box. An entity with no points leaves the box as Box
        // default-constructs it.
        if (first) box = Around(p);
        Widen(box, p);
        first = false;
    });
    return box;
}

}  // namespace

bool HasFiniteGeometry(const EntityRecord& record) {
    bool finite = true;
    ForEachPointOffset(record, [&](size_t offset) {
        // Once a value fails, the && stops further reads.
        finite = finite && std::isfinite(record.Double(offset)) && std::isfinite(record.Double(offset + 8));
    });
    if (!finite) return false;
    // The points are checked above; these cases check what each kind keeps apart from its points.
    // A 3-D polyline's z values are checked here, as are text sizes and angle, insert scales and
    // rotation, and image pixel sizes.
    return visitEntity(record, Overloaded{
        [](const Polyline3DView& view) {
            for (int i = 0; i < view.VertexCount(); ++i) {
                if (!std::isfinite(view.Vertex(i).z)) return false;
            }
            return true;
        },
        [](const TextFieldsView& view) {
            return std::isfinite(view.Height()) && std::isfinite(view.CharWidth()) && std::isfinite(view.Angle());
        },
        [](const InsertView& view) {
            return std::isfinite(view.XScale()) && std::isfinite(view.YScale()) && std::isfinite(view.Rotation());
        },
        [](const RasterImageView& view) {
            return std::isfinite(view.PixelWidth()) && std::isfinite(view.PixelHeight());
        },
        [](const EntityView&) { return true; },
    });
}

std::optional<Box> EntityBounds(const EntityRecord& record) {
    if (!HasFiniteGeometry(record)) return std::nullopt;
    return visitEntity(record, Overloaded{
        [](const ArcView& arc) { return ArcBox(arc); },
        [](const RasterImageView& image) { return ImageBox(image); },
        [](const TextFieldsView& text) { return Around(text.Insertion()); },
        [](const InsertView& insert) { return Around(insert.Insertion()); },
        [&](const EntityView&) { return PointsBox(record); },
    });
}

bool GeometryWithin(const EntityRecord& record, double limit) {
    const std::optional<Box> box = EntityBounds(record);
    if (!box) return false;
    auto within = [limit](double v) { return std::fabs(v) <= limit; };
    // The box edges are the extreme coordinates, so testing them covers every point and an arc's
    // reach. Rotation and text angle are not limited.
    if (!within(box->x1) || !within(box->x2) || !within(box->y1) || !within(box->y2)) return false;
    return visitEntity(record, Overloaded{
        [&](const TextFieldsView& text) { return within(text.Height()) && within(text.CharWidth()); },
        [&](const InsertView& insert) { return within(insert.XScale()) && within(insert.YScale()); },
        [&](const RasterImageView& image) { return within(image.PixelWidth()) && within(image.PixelHeight()); },
        [](const EntityView&) { return true; },
    });
}

void MoveEntity(EntityRecord& record, double dx, double dy) {
    // Centre, start and end of an arc shift together, so its radius and sweep stay unchanged.
    ForEachPointOffset(record, [&](size_t offset) {
        record.SetDouble(offset, record.Double(offset) + dx);
        record.SetDouble(offset + 8, record.Double(offset + 8) + dy);
    });
}

}  // namespace linework
