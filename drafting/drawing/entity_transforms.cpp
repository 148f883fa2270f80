/*
 * Rewrites one entity record in place for a scale, a rotation, a mapped move or a stretch. Each
 * transform first carries every stored point through ForEachPoint, then switches on the record's
 * kind to fix the fields that are not points: text angles, sizes and alignment, insert and
 * reference scales and rotation, arc end order, dimension values and raster pixel sizes.
 * TransformSwitches decide which of those fields follow. Each angle written back passes through
 * TurnedAngle.
 */
#include "drawing/entity_transforms.h"

#include <cmath>
#include <utility>

#include "drawing/angles.h"
#include "drawing/entity_geometry.h"
#include "drawing/entity_views.h"

namespace linework {
namespace {

using namespace entity_field;

// Bit 0 of a dimension's style byte: when set, ScaleDimension keeps the stored value.
constexpr uint8_t kDimensionFixedText = 0x01;
constexpr uint8_t kDimensionStyleBits = 0x0C;
constexpr uint8_t kAngularStyle = 0x0C;

// A turned angle kept within one turn: a full turn reads as 0, so a text mirrored at angle 0 is
// stored at angle 0 and not at 2 pi.
double TurnedAngle(double angle) {
    angle = NormalizeAngle(angle);
    return std::fabs(angle) >= kTwoPi ? 0.0 : angle;
}

template <class Change>
void ForEachPoint(EntityRecord& record, Change change) {
    // Each point is two doubles, with x at the offset and y eight bytes after it. The change gets
    // the whole point, so it can mix x and y, as rotation needs.
    ForEachPointOffset(record, [&](size_t offset) {
        Point p{record.Double(offset), record.Double(offset + 8)};
        p = change(p);
        record.SetDouble(offset, p.x);
        record.SetDouble(offset + 8, p.y);
    });
}

// A mirror reverses the sense of travel, so after the swap the arc still runs counter-clockwise
// from start to end over the same points. A circle, whose ends are equal, is unchanged.
void SwapArcEnds(EntityRecord& record) {
    ArcWriter arc(record);
    Point start = arc.Start();
    arc.SetStart(arc.End());
    arc.SetEnd(start);
}

// Height follows sy and width follows sx, with signs. Outside image mode the sizes are made
// positive and the angle is reflected about the axis the baseline lies nearer. At angle 0, 2 pi -
// 0 becomes 0. At pi/2 (cos 0, sin 1), pi - pi/2 stays pi/2, so the text still reads upward.
template <class Writer>
void ScaleText(Writer text, double sx, double sy, bool mirrored, const TransformSwitches& switches) {
    double height = text.Height() * sy;
    double width = text.CharWidth() * sx;
    double angle = text.Angle();
    if (switches.mirrorTextsAsImages) {
        if (mirrored) text.SetAngle(TurnedAngle(kTwoPi - angle));
    } else {
        height = std::fabs(height);
        width = std::fabs(width);
        if (mirrored) {
            const bool nearXAxis = std::fabs(std::cos(angle)) >= std::fabs(std::sin(angle));
            text.SetAngle(TurnedAngle(nearXAxis ? kTwoPi - angle : kPi - angle));
            // sx < 0 is a mirror about a vertical line and sy < 0 about a horizontal one. When
            // both are negative, 'mirrored' is false.
            text.SetJustifyAndFont(MirroredJustification(text.JustifyAndFont(), sx < 0, sy < 0));
        }
    }
    text.SetHeight(height);
    text.SetCharWidth(width);
}

template <class Writer>
void ScalePlacement(Writer placement, double sx, double sy, bool mirrored, const TransformSwitches& switches) {
    if (!switches.scaleNestedInserts) return;
    placement.SetXScale(placement.XScale() * sx);
    placement.SetYScale(placement.YScale() * sy);
    if (mirrored) placement.SetRotation(TurnedAngle(kTwoPi - placement.Rotation()));
}

// Runs after the points are scaled, so the value becomes the new distance between dimension points
// 1 and 2. For example, (0,0) and (3,4) give 5. With the switch off, bit 0 is set so later scales
// keep the old value too.
void ScaleDimension(EntityRecord& record, const TransformSwitches& switches) {
    DimensionWriter dimension(record);
    const uint8_t style = dimension.Style();
    if (!switches.rescaleDimensionValues) {
        dimension.SetStyle(static_cast<uint8_t>(style | kDimensionFixedText));
        return;
    }
    if ((style & kDimensionFixedText) != 0 || (style & kDimensionStyleBits) == kAngularStyle) return;
    Point a = dimension.DimensionPoint(1);
    Point b = dimension.DimensionPoint(2);
    dimension.SetValue(std::hypot(b.x - a.x, b.y - a.y));
}

template <class Writer>
void TurnPlacement(Writer placement, double angle, const TransformSwitches& switches) {
    if (switches.rotateNestedInserts) placement.SetRotation(TurnedAngle(placement.Rotation() + angle));
}

}  // namespace

// Justifications 0 and 2 trade places under a vertical mirror, and alignments 0 and 3 under a
// horizontal one. The high four bits pass through. Example: 0x12 mirrored about a vertical line
// gives 0x10.
uint8_t MirroredJustification(uint8_t justifyAndFont, bool aboutVertical, bool aboutHorizontal) {
    int justification = justifyAndFont & 3;
    int vertical = (justifyAndFont >> 2) & 3;
    if (aboutVertical && (justification == 0 || justification == 2)) justification = 2 - justification;
    if (aboutHorizontal && (vertical == 0 || vertical == 3)) vertical = 3 - vertical;
    return static_cast<uint8_t>((justifyAndFont & 0xF0) | (vertical << 2) | justification);
}

void ScaleEntity(EntityRecord& record, double dx, double dy, Point origin, double sx, double sy,
                 const TransformSwitches& switches) {
    ForEachPoint(record, [&](Point p) {
        // The shift comes before the scale. p (1, 1), dx 1, origin (0, 0), sx 2 gives x = 2 (1 + 1
        // - 0) = 4.
        return Point{origin.x + sx * (p.x + dx - origin.x), origin.y + sy * (p.y + dy - origin.y)};
    });
    // Two negative factors make a half turn, not a mirror.
    const bool mirrored = sx * sy < 0;
    switch (record.Kind()) {
        case EntityKind::Dimension: ScaleDimension(record, switches); break;
        case EntityKind::Text: ScaleText(TextWriter(record), sx, sy, mirrored, switches); break;
        case EntityKind::AttributeDefinition:
            ScaleText(AttributeDefinitionWriter(record), sx, sy, mirrored, switches);
            break;
        case EntityKind::Arc:
            if (mirrored) SwapArcEnds(record);
            break;
        case EntityKind::BlockInsert: ScalePlacement(InsertWriter(record), sx, sy, mirrored, switches); break;
        case EntityKind::DrawingReference:
            ScalePlacement(ReferenceWriter(record), sx, sy, mirrored, switches);
            break;
        case EntityKind::RasterImage: {
            RasterImageWriter image(record);
            image.SetPixelWidth(image.PixelWidth() * sx);
            image.SetPixelHeight(image.PixelHeight() * sy);
            break;
        }
        default: break;
    }
}

void RotateEntity(EntityRecord& record, Point centre, double angle, const TransformSwitches& switches) {
    if (angle == 0) return;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    ForEachPoint(record, [&](Point p) {
        const double x = p.x - centre.x;
        const double y = p.y - centre.y;
        // Counter-clockwise about the centre: (1, 0) turned by pi/2 about the origin gives (0, 1),
        // up to rounding.
        return Point{centre.x + x * c - y * s, centre.y + x * s + y * c};
    });
    // Arcs need nothing more, since a turn keeps their sense.
    switch (record.Kind()) {
        case EntityKind::Text: {
            TextWriter text(record);
            text.SetAngle(TurnedAngle(text.Angle() + angle));
            break;
        }
        case EntityKind::AttributeDefinition: {
            AttributeDefinitionWriter text(record);
            text.SetAngle(TurnedAngle(text.Angle() + angle));
            break;
        }
        case EntityKind::BlockInsert: TurnPlacement(InsertWriter(record), angle, switches); break;
        case EntityKind::DrawingReference: TurnPlacement(ReferenceWriter(record), angle, switches); break;
        default: break;
    }
}

void MoveEntityMapped(EntityRecord& record, double dx, double dy, const QuadTransform* quads) {
    if (!quads) return MoveEntity(record, dx, dy);
    ForEachPoint(record, [&](Point p) {
        Point mapped = p;
        // Each point maps from its own copy, so a point the mapping refuses keeps its place while
        // the others still move.
        return MapPointThroughQuads(*quads, mapped) ? mapped : p;
    });
}

void StretchEntity(EntityRecord& record, const Box& window, double dx, double dy) {
    // Ordered on a copy, so the caller's window stays as given and a window drawn from any corner
    // tests the same.
    Box box = window;
    NormalizeBox(box);
    ForEachPoint(record, [&](Point p) {
        const bool inside = p.x >= box.x1 && p.x <= box.x2 && p.y >= box.y1 && p.y <= box.y2;
        // Only points inside move, so a line with one end in the window stretches while the other
        // end stays.
        return inside ? Point{p.x + dx, p.y + dy} : p;
    });
}

}  // namespace linework
