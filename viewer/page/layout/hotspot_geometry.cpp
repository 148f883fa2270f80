/*
 * Hit tests and clip regions for a page object's hot spots, with coordinates relative to the
 * object. ShapeHolds picks the polygon test or the rectangle-or-ellipse test for one shape.
 * HitTestHotspots and HitTestHotspotLink walk a HotspotList in index order and stop at the first
 * shape that holds the point. BuildHotspotRegion turns one shape into a GDI region moved to the
 * object's place, and returns a code telling which kind of region it made.
 */
#include "page/layout/hotspot_geometry.h"

#include <cmath>
#include <vector>

#include "winplat/region.h"

namespace lect32 {

bool PointInShape(const HotspotShape& shape, int x, int y) {
    // The bounding box includes its edges, so a point on right or bottom still counts; every shape
    // kind is tested against it first.
    if (x < shape.left || x > shape.right || y < shape.top || y > shape.bottom) return false;
    if (shape.shape == HotspotShape::kRectangle) return true;
    const double a = (shape.right - shape.left) / 2.0;
    const double b = (shape.bottom - shape.top) / 2.0;
    // A shape less than one unit across on either axis has a zero-size ellipse and holds no point.
    if (a < 0.5 || b < 0.5) return false;
    const double dx = std::fabs(shape.left + a - x);
    const double dy = std::fabs(shape.top + b - y);
    // This is (dx/a)² + (dy/b)² ≤ 1 rearranged; with a=10, b=5 and dx=6 the right side is (2500 −
    // 900) / 100 = 16, so |dy| up to 4 is inside.
    return dy * dy <= (a * a * b * b - dx * dx * b * b) / (a * a);
}

bool PointInPolygon(std::span<const POINT> points, int x, int y) {
    if (points.size() < 3) return false;
    bool inside = false;
    // Starting from the last point makes the first edge the closing one, so every side of the
    // outline is tested.
    POINT previous = points.back();
    for (const POINT& point : points) {
        // The half-open test (x strictly less on one end only) counts an edge only when it
        // straddles x, so a vertex shared by two edges is not counted twice.
        if ((point.x < x) != (previous.x < x)) {
            // Ordering the ends by x makes b.x − a.x positive, so the cross-multiplied comparison
            // keeps its direction; 64-bit products keep it from overflowing.
            const POINT& a = point.x < previous.x ? point : previous;
            const POINT& b = point.x < previous.x ? previous : point;
            // The point lies above the edge's line.
            if (int64_t{y - a.y} * (b.x - a.x) < int64_t{b.y - a.y} * (x - a.x)) inside = !inside;
        }
        previous = point;
    }
    return inside;
}

bool ShapeHolds(const HotspotShape& shape, int x, int y) {
    if (shape.IsPolygon()) return PointInPolygon(shape.Points(), x, y);
    return PointInShape(shape, x, y);
}

int HitTestHotspots(std::span<const uint8_t> list, int x, int y) {
    return HitTestHotspots(HotspotList(list), x, y);
}

int HitTestHotspots(const HotspotList& shapes, int x, int y) {
    // Lower indices win where shapes overlap.
    for (uint16_t i = 0; i < shapes.Count(); ++i) {
        if (ShapeHolds(shapes[i], x, y)) return i;
    }
    return -1;
}

bool HitTestHotspotLink(std::span<const uint8_t> list, int x, int y, const LinkDecoding& how, LinkTarget& link) {
    const HotspotList shapes(list);
    for (const HotspotShape& shape : shapes.Shapes()) {
        if (!shape.HasLink() || !ShapeHolds(shape, x, y)) continue;
        LinkTarget decoded;
        // A link that fails to decode passes the hit to later shapes; 'link' is written only on
        // success.
        if (decoded.Decode(shape.link, false, how.sourceDocument, how.ownerIsMainPageWindow, how.resolver) < 0) continue;
        link = decoded;
        return true;
    }
    return false;
}

int BuildHotspotRegion(std::span<const uint8_t> list, uint16_t index, int x, int y, winplat::OwnedRegion& region,
                       int& top, int& bottom) {
    // Cleared first, so every failed return leaves no region.
    region.reset();
    const HotspotList shapes(list);
    // An index past the list returns 0 and leaves top and bottom as they were.
    if (index >= shapes.Count()) return 0;
    const HotspotShape& shape = shapes[index];
    top = shape.top;
    bottom = shape.bottom;
    return BuildHotspotRegion(shape, x, y, region);
}

int BuildHotspotRegion(const HotspotShape& shape, int x, int y, winplat::OwnedRegion& region) {
    region.reset();
    if (shape.IsPolygon()) {
        std::vector<POINT> points = shape.Points();
        // The copied points are moved to the object's position; the stored list is left as it is.
        for (POINT& p : points) p.x += x, p.y += y;
        region.reset(CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE));
        return region ? 1 : 0;
    }
    const int left = x + shape.left;
    const int right = x + shape.right;
    const int upper = y + shape.top;
    const int lower = y + shape.bottom;
    region.reset(shape.shape == HotspotShape::kRectangle ? CreateRectRgn(left, upper, right, lower)
                                                         : CreateEllipticRgn(left, upper, right, lower));
    return region ? -1 : 0;
}

}  // namespace lect32
