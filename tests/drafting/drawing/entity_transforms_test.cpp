// The transforms of single records: where each point goes, and what sizes, angles, ends and
// alignments do when the scale mirrors.
#include "drawing/entity_transforms.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "drawing/angles.h"
#include "drawing/entity_builders.h"
#include "drawing/entity_views.h"
#include "support/entity_builders.h"

namespace linework {
namespace {


// Every text case starts from this record: "ab" at (4, 2) with height 2 and character width 1.5,
// so the expected sizes and insertion are these numbers times the factors.
EntityRecord JustifiedText(uint8_t justifyAndFont, double angle = 0) {
    return MakeText("ab", {4, 2}, {}, 2, 1.5, angle, justifyAndFont);
}

TEST(EntityTransforms, ScaleMovesThenScalesAboutTheOrigin) {
    EntityRecord line = test::Polyline({{1, 2}, {3, -4}});
    // The move is (10, 20), the base (5, 5) and the factors 2 and 3; the point the move brings
    // onto the base is the fixed one, so (-5, -15) would land on (5, 5).
    ScaleEntity(line, 10, 20, {5, 5}, 2, 3, {});
    PolylineView view(line);
    // (5 + 2 (1 + 10 - 5), 5 + 3 (2 + 20 - 5)) and (5 + 2 (3 + 10 - 5), 5 + 3 (-4 + 20 - 5)).
    EXPECT_EQ(view.Vertex(0).x, 17);
    EXPECT_EQ(view.Vertex(0).y, 56);
    EXPECT_EQ(view.Vertex(1).x, 21);
    EXPECT_EQ(view.Vertex(1).y, 38);
}

// As the cases read the justify byte, its low two bits hold the horizontal alignment (0 left, 1
// centred, 2 right), the next two the vertical one (0 base line, 2 middle, 3 top) and the upper
// bits the font.
struct MirrorCase {
    double sx, sy;
    uint8_t justifyAndFont;
    double angle;
    uint8_t expectedJustify;
    double expectedAngle;
};

TEST(EntityTransforms, AMirroredTextKeepsReadingLeftToRight) {
    const MirrorCase cases[] = {
        {-1, 1, 0x30 | 0, 0, 0x30 | 2, 0},            // left becomes right, font kept
        {-1, 1, 2, 0, 0, 0},                          // right becomes left
        {-1, 1, 1, 0, 1, 0},                          // centred stays
        {1, -1, 0 << 2, 0, 3 << 2, 0},                // base line becomes top
        {1, -1, 3 << 2, 0, 0 << 2, 0},                // top becomes base line
        {1, -1, 2 << 2, 0, 2 << 2, 0},                // middle stays
        {-1, 1, 0, 0.5, 2, 2 * kPi - 0.5},            // nearer the x axis: 2 pi - angle
        {-1, 1, 0, kPi / 2, 2, kPi / 2},              // upright: pi - angle
        {-1, 1, 0, kPi / 4, 2, 2 * kPi - kPi / 4},    // |cos| = |sin| counts as the x axis
        {2, 3, 0, 0.5, 0, 0.5},                       // no mirror: nothing flips
        {-1, -1, 2, 0, 2, 0},                         // both: turned, not mirrored
    };
    for (const MirrorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << " " << c.sy << " " << int(c.justifyAndFont) << " " << c.angle);
        EntityRecord text = JustifiedText(c.justifyAndFont, c.angle);
        ScaleEntity(text, 0, 0, {0, 0}, c.sx, c.sy, {});
        TextView view(text);
        EXPECT_EQ(view.JustifyAndFont(), c.expectedJustify);
        EXPECT_NEAR(view.Angle(), c.expectedAngle, 1e-12);
        // Height and width take only the factor's magnitude, so a mirror shows in the alignment
        // and angle alone.
        EXPECT_EQ(view.Height(), 2 * std::fabs(c.sy));
        EXPECT_EQ(view.CharWidth(), 1.5 * std::fabs(c.sx));
        // The insertion point moves like any other point, sign and all: x = 4 becomes -4 under sx
        // = -1.
        EXPECT_EQ(view.Insertion().x, 4 * c.sx);
    }
}

TEST(EntityTransforms, TextsMirroredAsImagesKeepTheirSignedSizes) {
    TransformSwitches switches;
    switches.mirrorTextsAsImages = true;
    EntityRecord text = JustifiedText(0, 0.5);
    // With the switch the sign of sx goes into the character width (1.5 times -1) and the left
    // alignment stays 0, while the height becomes 2 times 2 and the angle changes as without it.
    ScaleEntity(text, 0, 0, {0, 0}, -1, 2, switches);
    TextView view(text);
    EXPECT_EQ(view.Height(), 4);
    EXPECT_EQ(view.CharWidth(), -1.5);
    EXPECT_NEAR(view.Angle(), 2 * kPi - 0.5, 1e-12);
    EXPECT_EQ(view.Justification(), 0);
}

TEST(EntityTransforms, AMirroredArcSwapsItsEnds) {
    for (double sx : {-1.0, 2.0}) {
        EntityRecord arc = test::Arc({0, 0}, {1, 0}, {0, 1});
        ScaleEntity(arc, 0, 0, {0, 0}, sx, 2, {});
        ArcView view(arc);
        // Mirrored, the scaled start (-1, 0) and end (0, 2) trade places; with sx = 2 they stay in
        // order as (2, 0) and (0, 2).
        if (sx < 0) {
            EXPECT_EQ(view.Start().x, 0);
            EXPECT_EQ(view.Start().y, 2);
            EXPECT_EQ(view.End().x, -1);
        } else {
            EXPECT_EQ(view.Start().x, 2);
            EXPECT_EQ(view.End().y, 2);
        }
    }
}

TEST(EntityTransforms, InsertsScaleAndTurnTheirOwnPlacingOnlyWithTheSwitches) {
    for (bool nested : {true, false}) {
        SCOPED_TRACE(nested);
        TransformSwitches switches;
        switches.scaleNestedInserts = switches.rotateNestedInserts = nested;
        EntityRecord insert = MakeInsert(1, {1, 0});
        InsertWriter(insert).SetRotation(0.25);
        ScaleEntity(insert, 0, 0, {0, 0}, -2, 3, switches);
        RotateEntity(insert, {0, 0}, 0.5, switches);
        InsertView view(insert);
        EXPECT_EQ(view.XScale(), nested ? -2 : 1);
        EXPECT_EQ(view.YScale(), nested ? 3 : 1);
        // With the switches the mirror takes 0.25 to 2 pi - 0.25 and the turn adds 0.5, past a
        // full turn, so 2 pi comes off and the result is again 0.25; without them the rotation is
        // not touched.
        EXPECT_NEAR(view.Rotation(), nested ? 2 * kPi - 0.25 + 0.5 - 2 * kPi : 0.25, 1e-12);
        // The placing point moves either way: (1, 0) becomes (-2, 0) and is then turned by 0.5
        // about the origin.
        EXPECT_NEAR(view.Insertion().x, -2 * std::cos(0.5), 1e-12);
    }
}

TEST(EntityTransforms, PicturesScaleTheirPixels) {
    EntityRecord image = MakeRasterImage("A.PCX", {1, 1}, 9, 9, 0.5, 0.25, 0);
    ScaleEntity(image, 0, 0, {0, 0}, -2, 4, {});
    RasterImageView view(image);
    // Pixel sizes keep the factor's sign, unlike a text's sizes: 0.5 times -2 is -1 and 0.25 times
    // 4 is 1, and the corner (1, 1) goes to x = -2.
    EXPECT_EQ(view.PixelWidth(), -1);
    EXPECT_EQ(view.PixelHeight(), 1);
    EXPECT_EQ(view.TopLeft().x, -2);
}

TEST(EntityTransforms, DimensionValuesAreMeasuredAgainUnlessFixedOrAngular) {
    const std::array<Point, 5> points{{{0, 0}, {0, 1}, {3, 1}, {3, 0}, {1.5, 1}}};
    struct Case {
        uint8_t style;
        bool rescale;
        double value;
        uint8_t styleAfter;
    } cases[] = {
        {0x00, true, 6, 0x00},   // linear: |dimension line| after scaling by 2
        {0x01, true, 7, 0x01},   // fixed text keeps its value
        {0x0C, true, 7, 0x0C},   // angular keeps its value
        {0x00, false, 7, 0x01},  // switch off: kept and marked fixed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        TransformSwitches switches;
        switches.rescaleDimensionValues = c.rescale;
        EntityRecord dimension = MakeDimension(points, 7, c.style, "");
        ScaleEntity(dimension, 0, 0, {0, 0}, 2, 2, switches);
        DimensionView view(dimension);
        // In the plain linear case the points move to twice their place, so the 3 between (0, 1)
        // and (3, 1) reads 6; the other cases keep the stored 7.
        EXPECT_EQ(view.Value(), c.value);
        // With the switch off the style gains 0x01, the same bit the fixed-text case carries.
        EXPECT_EQ(view.Style(), c.styleAfter);
        EXPECT_EQ(view.DimensionPoint(4).x, 3);
    }
}

TEST(EntityTransforms, RotationTurnsPointsAndTextAngles) {
    EntityRecord text = JustifiedText(0, 0.25);
    RotateEntity(text, {1, 1}, kPi / 2, {});
    TextView view(text);
    EXPECT_NEAR(view.Insertion().x, 0, 1e-12);  // (4, 2) about (1, 1): (1 - 1, 1 + 3)
    EXPECT_NEAR(view.Insertion().y, 4, 1e-12);
    EXPECT_NEAR(view.Angle(), 0.25 + kPi / 2, 1e-12);
    // A full turn from an angle reads as that angle, not beyond it.
    RotateEntity(text, {1, 1}, 2 * kPi - 0.25 - kPi / 2, {});
    // The second turn brings the angle to a full turn, which must read exactly 0, not 2 pi or a
    // rounding near it.
    EXPECT_EQ(TextView(text).Angle(), 0);
}

TEST(EntityTransforms, StretchMovesOnlyThePointsInsideTheWindow) {
    // Window 0..2 x 0..2 given corner first in any order; points on its edges are inside.
    EntityRecord line = test::Polyline({{2, 2}, {2.0000001, 1}, {0, -0.0000001}, {0, 0}});
    // There is no tolerance at the edges: 1e-7 outside stays where it is, while the corner points
    // (2, 2) and (0, 0) move by (5, 6).
    StretchEntity(line, {2, 2, 0, 0}, 5, 6);
    PolylineView view(line);
    EXPECT_EQ(view.Vertex(0).x, 7);
    EXPECT_EQ(view.Vertex(0).y, 8);
    EXPECT_EQ(view.Vertex(1).x, 2.0000001);
    EXPECT_EQ(view.Vertex(2).y, -0.0000001);
    EXPECT_EQ(view.Vertex(3).x, 5);
}

TEST(EntityTransforms, MovingThroughIdenticalQuadrilateralsLeavesPointsInPlace) {
    const Quad quad{{{0, 0}, {4, 0}, {5, 3}, {-1, 2}}};
    std::optional<QuadTransform> quads = SetupQuadTransform(quad, quad, 0);
    ASSERT_TRUE(quads);
    EntityRecord line = test::Polyline({{1, 1}, {3, 2}});
    // With a mapping the offset is not applied: points go where the pair of quads sends them, here
    // to themselves; with a null mapping it is a plain move by (100, -1).
    MoveEntityMapped(line, 100, 100, &*quads);
    EXPECT_NEAR(PolylineView(line).Vertex(1).x, 3, 1e-9);
    EXPECT_NEAR(PolylineView(line).Vertex(1).y, 2, 1e-9);
    MoveEntityMapped(line, 100, -1, nullptr);
    EXPECT_NEAR(PolylineView(line).Vertex(1).x, 103, 1e-9);
    EXPECT_NEAR(PolylineView(line).Vertex(1).y, 1, 1e-9);
}

}  // namespace
}  // namespace linework
