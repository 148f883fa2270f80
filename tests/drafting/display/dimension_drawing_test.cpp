// Dimensions: the value text, the ends (ticks, arrows inside and outside, extension lines, the
// centre cross), the line broken around the text, the arc of an angular dimension, and exploding
// into lines, an arc and a text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/lettering.h"
#include "drawing/angles.h"
#include "drawing/entity_builders.h"
#include "drawing/entity_dump.h"
#include "painter_fixture.h"

namespace linework {
namespace {

namespace df = dimension_flag;

// Every code one stroke of advance 6 in a cell of 6: a dimension's text (width 1.6) is 1.6 units a
// character.
VectorFont TestFont() {
    std::string text = "0 9 0 6 0\r\n  134 0\r\n";
    for (int code = 33; code <= 255; ++code) text += "x 128 0 6 9\r\n";
    std::string why;
    auto font = ParseVectorFont(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), why);
    EXPECT_TRUE(font) << why;
    return font ? *font : VectorFont{};
}

EntityRecord Dimension(Point m1, Point start, Point end, Point m2, Point text, double value, uint8_t style,
                       std::string_view suffix = "") {
    const std::array<Point, 5> points{m1, start, end, m2, text};
    return MakeDimension(std::span<const Point, 5>(points), value, style, suffix);
}

EntityRecord Linear(double value, uint8_t style, std::string_view suffix = "") {
    return Dimension({0, -10}, {0, 0}, {100, 0}, {100, -10}, {50, 2}, value, style, suffix);
}

TEST(FormatMeasurement, FormatWordsGiveFixedOrGeneralTexts) {
    struct Case {
        int word;
        double value;
        const char* text;
    };
    for (Case c : {Case{2, 12.345, "12.35"}, Case{4, 90, "90.0000"}, Case{0x0802, 1.5, "    1.50"},
                   Case{0, 7.25, "7"}, Case{-1, 0.1, "0.1"}, Case{-1, 1e15, "1E15"}, Case{-1, -2.5e-5, "-2.5E-5"}}) {
        EXPECT_EQ(FormatMeasurement(c.word, c.value), c.text) << c.word << " " << c.value;
    }
}

TEST(DimensionText, TheValueIsFormattedByStyleWithPrefixUnitMarkAndSuffix) {
    struct Case {
        double value;
        uint8_t style;
        const char* suffix;
        int angleUnit;
        double factor;
        bool markFixed;
        const char* text;
    };
    const Case cases[] = {
        {12.345, 0, "", 0, 1, true, "12.35"},
        {12.345, 0, " mm", 0, 1, true, "12.35 mm"},
        {kHalfPi, df::kAngular, "", 0, 1, true, "90.0000st"},
        {kHalfPi, df::kAngular, "", 1, 1, true, "100.0000gr"},
        {kHalfPi, df::kAngular, "", 2, 10, true, "1.5708rad"},
        {5, df::kRadius, "", 0, 1, true, "R5.00"},
        {5, df::kDiameter, "", 0, 1, true, "o5.00"},
        {1.5, 0, "", 0, 10, true, "15.00"},
        {12.345, df::kFixedText, "", 0, 1, true, "12.35*"},
        {12.345, df::kFixedText, "", 0, 1, false, "12.35"},
        {12.345, df::kNoValue | df::kFixedText, "x", 0, 1, true, "x"},
        {12.345, 0, "y", 0, 0, true, "y"},
    };
    for (const Case& c : cases) {
        DimensionSettings settings;
        settings.angleUnit = c.angleUnit;
        settings.valueFactor = c.factor;
        EntityRecord record = Linear(c.value, c.style, c.suffix);
        EXPECT_EQ(DimensionText(DimensionView(record), settings, c.markFixed), c.text) << c.text;
    }
}

struct DimensionDrawingTest : test::PainterTest {
    Lettering lettering;
    Drawing exploded;

    void SetUp() override {
        test::PainterTest::SetUp();
        lettering.fonts.Put(0, TestFont());
        painter = std::make_unique<EntityPainter>(canvas.get(), view, layers, settings, lettering.With(placeholders));
        painter->SetExplodeTarget(&exploded, {.layer = 5}, 0);
    }
    // The pieces of the exploded dimension, oldest first, one dump line each.
    std::vector<std::string> Explode(const EntityRecord& record) {
        FreeEntityList(exploded, exploded.head);
        lettering.dimension.DrawDimension(*painter, true, DimensionView(record));
        std::vector<std::string> pieces;
        ForEachEntity(exploded, exploded.head,
                      [&](EntityHandle at) { pieces.insert(pieces.begin(), DumpEntity(exploded, exploded[at])); });
        return pieces;
    }
    static std::string LineDump(const std::string& from, const std::string& to) {
        return "line flags=0x00 layer=5 colour=0 width=0 aux=0 end=0 style=0 vertices=2 " + from + " " + to;
    }
};

TEST_F(DimensionDrawingTest, ALinearDimensionExplodesIntoTicksExtensionsTextAndABrokenLine) {
    // "12.35": 5 characters of 1.6, so a half gap of 0.75 x 8 = 6 about the middle.
    std::vector<std::string> pieces = Explode(Linear(12.345, 0));
    const std::vector<std::string> expected = {
        LineDump("(-1.25,-1.25)", "(1.25,1.25)"),    // the tick at the start
        LineDump("(0,-5)", "(0,1.5)"),               // its extension line, 5 off the point, 1.5 past
        LineDump("(98.75,-1.25)", "(101.25,1.25)"),  // the same slash at the end
        LineDump("(100,-5)", "(100,1.5)"),
        "text flags=0x00 layer=5 colour=0 width=0 at=(50,2) height=2 charwidth=1.6 angle=0 justify=9 "
        "text=\"12.35\"",
        LineDump("(0,0)", "(44,0)"),
        LineDump("(56,0)", "(100,0)"),
    };
    EXPECT_EQ(pieces, expected);
}

// "12.35" asks for a half gap of 6: a line of 10 (half 5) keeps only its ends, so no piece runs
// back past an end; a line of 13 keeps the whole gap.
TEST_F(DimensionDrawingTest, TheGapAroundTheTextIsAtMostHalfTheLine) {
    struct Case {
        double length;
        const char* first;
        const char* second;
    } cases[] = {{10, "(0,0)", "(10,0)"}, {13, "(0.5,0)", "(12.5,0)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const double end = c.length;
        std::vector<std::string> pieces =
            Explode(Dimension({0, -10}, {0, 0}, {end, 0}, {end, -10}, {end / 2, 2}, 12.345, 0));
        ASSERT_EQ(pieces.size(), 7u);
        const std::string to = "(" + testing::PrintToString(end) + ",0)";
        EXPECT_EQ(pieces[5], LineDump("(0,0)", c.first));
        EXPECT_EQ(pieces[6], LineDump(c.second, to));
    }
}

TEST_F(DimensionDrawingTest, AnUprightLineLeavesTheTextHeightAndAnUnbrokenLineNoGap) {
    EntityRecord upright = Dimension({-10, 0}, {0, 0}, {0, 100}, {-10, 100}, {2, 50}, 100, 0);
    std::vector<std::string> pieces = Explode(upright);
    ASSERT_EQ(pieces.size(), 7u);
    EXPECT_EQ(pieces[5], LineDump("(0,0)", "(0,48)"));
    EXPECT_EQ(pieces[6], LineDump("(0,52)", "(0,100)"));
    // Turned along the line, the gap follows the text's length instead ("100.00": 6 x 1.6 x 0.75).
    upright = Dimension({-10, 0}, {0, 0}, {0, 100}, {-10, 100}, {2, 50}, 100, df::kTextAlong);
    pieces = Explode(upright);
    ASSERT_EQ(pieces.size(), 7u);
    EXPECT_EQ(pieces[5], LineDump("(0,0)", "(0,42.8)"));
    EXPECT_NE(pieces[4].find("angle=1.5707963267948966"), std::string::npos) << pieces[4];
    pieces = Explode(Linear(12.345, df::kUnbroken));
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(pieces[5], LineDump("(0,0)", "(100,0)"));
    EXPECT_NE(pieces[4].find("justify=1 "), std::string::npos) << "on the base line: " << pieces[4];
}

TEST_F(DimensionDrawingTest, ArrowsGoOutsideALineOfAtMostTwoAndAHalfArrowSizes) {
    // Arrow size 2.5: lines of 6.25 and less get their arrows outside.
    struct Case {
        double length;
        bool outside;
    };
    for (Case c : {Case{4, true}, Case{6.25, true}, Case{6.26, false}, Case{20, false}}) {
        EntityRecord record =
            Dimension({0, -10}, {0, 0}, {c.length, 0}, {c.length, -10}, {c.length / 2, 5}, c.length, df::kArrows);
        std::vector<std::string> pieces = Explode(record);
        // At the start: two barbs, then (outside) the line's continuation.
        ASSERT_GE(pieces.size(), 3u);
        // 2.5 x cos 10 degrees = 2.462 towards the other end, or away from it.
        const char* barb = c.outside ? "(0,0) (-2.462" : "(0,0) (2.462";
        EXPECT_NE(pieces[0].find(barb), std::string::npos) << c.length << ": " << pieces[0];
        if (c.outside) {
            EXPECT_EQ(pieces[2], LineDump("(0,0)", "(-3.75,0)")) << c.length;
        } else {
            EXPECT_EQ(pieces[2], LineDump("(0,-10)", "(0,1.5)")) << c.length << ": arrows keep no offset";
        }
    }
}

TEST_F(DimensionDrawingTest, ARadiusOnItsCentreDrawsACentreCross) {
    EntityRecord record = Dimension({0, 0}, {0, 0}, {10, 0}, {10, -5}, {5, 1}, 10, df::kRadius);
    std::vector<std::string> pieces = Explode(record);
    ASSERT_GE(pieces.size(), 3u);
    EXPECT_EQ(pieces[1], LineDump("(-1.25,0)", "(1.25,0)"));
    EXPECT_EQ(pieces[2], LineDump("(0,-1.25)", "(0,1.25)"));
    ASSERT_EQ(pieces.size(), 8u);
    EXPECT_NE(pieces[5].find("text=\"R10.00\""), std::string::npos) << pieces[5];
}

TEST_F(DimensionDrawingTest, AnAngularDimensionDrawsAnArcAboutTheCrossingOfItsExtensionLines) {
    // Extension lines along the x axis and the y axis from the origin, the line at radius 10.
    EntityRecord record = Dimension({2, 0}, {10, 0}, {0, 10}, {0, 2}, {8, 8}, kHalfPi, df::kAngular);
    std::vector<std::string> pieces = Explode(record);
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(pieces[4].substr(0, 4), "text");
    EXPECT_NE(pieces[4].find("text=\"90.0000st\""), std::string::npos) << pieces[4];
    EXPECT_NE(pieces[4].find("justify=9 "), std::string::npos) << "angular texts stay in the middle";
    EXPECT_EQ(pieces[5], "arc flags=0x00 layer=5 colour=0 width=0 centre=(0,0) start=(10,0) end=(0,10) type=0");
    // Parallel extension lines have no crossing: the line is drawn straight.
    record = Dimension({0, -5}, {0, 0}, {10, 0}, {10, -5}, {5, 1}, kHalfPi, df::kAngular);
    pieces = Explode(record);
    ASSERT_EQ(pieces.size(), 7u);
    EXPECT_EQ(pieces[5].substr(0, 4), "line");
    EXPECT_EQ(pieces[6].substr(0, 4), "line");
}

TEST_F(DimensionDrawingTest, OnTheScreenAFixedValueIsMarked) {
    // The text is drawn (its 7 characters "12.35*" of 1.6 give the gap), not added.
    EntityRecord record = Linear(12.345, df::kFixedText);
    lettering.dimension.DrawDimension(*painter, false, DimensionView(record));
    EXPECT_EQ(exploded.head, 0u);
    EXPECT_DOUBLE_EQ(lettering.text.LastTextSpacing(), 0.75 * 6 * 1.6);
    painter->modes.printing = true;
    lettering.dimension.DrawDimension(*painter, false, DimensionView(record));
    EXPECT_DOUBLE_EQ(lettering.text.LastTextSpacing(), 0.75 * 5 * 1.6) << "no mark on paper";
}

}  // namespace
}  // namespace linework
