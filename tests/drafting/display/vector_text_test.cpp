// Texts in the stroke fonts: where the justifications and alignments put them, how small texts
// degrade, the box that culls and measures them, filled fonts through the hatch routine, and
// exploding into polylines of at most 255 points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/lettering.h"
#include "drawing/angles.h"
#include "painter_fixture.h"

namespace linework {
namespace {

// Header "BASE 9 0 6 FILL"; the blank moves to 6; codes 33..131 are each one stroke from (0, 0)
// to (6, 9): 100 character lines, so the last code is 131.
VectorFont TestFont(int base = 0, int fill = 0) {
    std::string text = std::to_string(base) + " 9 0 6 " + std::to_string(fill) + "\r\n  134 0\r\n";
    for (int code = 33; code <= 131; ++code) text += "x 128 0 6 9\r\n";
    std::string why;
    auto font = ParseVectorFont(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), why);
    EXPECT_TRUE(font) << why;
    return font ? *font : VectorFont{};
}

// Records what reaches the hatch routine.
struct HatchRecorder final : HatchRenderer {
    struct Piece {
        uint8_t pattern;
        int points;
    };
    std::vector<Piece> pieces;
    void DrawHatchedPolyline(EntityPainter&, bool, const PolylineView& polyline) override {
        pieces.push_back({static_cast<uint8_t>(polyline.Style() >> 3), polyline.SegmentCount() + 1});
    }
};

struct VectorTextTest : test::PainterTest {
    Lettering lettering;
    HatchRecorder hatch;
    Drawing exploded;

    void SetUp() override {
        test::PainterTest::SetUp();
        lettering.fonts.Put(0, TestFont());
        Rebuild();
    }
    void Rebuild() {
        KindRenderers renderers = lettering.With(placeholders);
        renderers.hatch = &hatch;
        painter = std::make_unique<EntityPainter>(canvas.get(), view, layers, settings, renderers);
        painter->SetExplodeTarget(&exploded, {}, 0);
    }
    TextRequest Text(std::string_view text, Point at, double height = 9, double width = 6) {
        TextRequest request;
        request.text = text;
        request.at = at;
        request.height = height;
        request.width = width;
        return request;
    }
    void Draw(const TextRequest& request) { lettering.text.DrawVectorText(*painter, request); }
    // The polylines an explode added, oldest first.
    std::vector<std::vector<Point>> Explode(TextRequest request) {
        request.explode = true;
        Draw(request);
        std::vector<std::vector<Point>> runs;
        ForEachEntity(exploded, exploded.head, [&](EntityHandle at) {
            PolylineView polyline(exploded[at]);
            std::vector<Point> points;
            for (int i = 0; i <= polyline.SegmentCount(); ++i) points.push_back(polyline.Vertex(i));
            runs.insert(runs.begin(), points);
        });
        FreeEntityList(exploded, exploded.head);
        return runs;
    }
};

TEST_F(VectorTextTest, JustificationPutsTheStartTheMiddleOrTheEndOnTheInsertionPoint) {
    struct Case {
        int justification;
        double first, last;
    };
    for (Case c : {Case{0, 100, 118}, Case{1, 91, 109}, Case{2, 82, 100}}) {
        TextRequest request = Text("ABC", {100, 50});
        request.justification = c.justification;
        auto runs = Explode(request);
        ASSERT_EQ(runs.size(), 3u) << c.justification;
        EXPECT_EQ(runs[0][0].x, c.first) << c.justification;
        EXPECT_EQ(runs[2][1].x, c.last) << c.justification;
        EXPECT_EQ(runs[0][0].y, 50);
        EXPECT_EQ(runs[0][1].y, 59);
        EXPECT_DOUBLE_EQ(lettering.text.LastTextSpacing(), 0.75 * 18);
    }
}

TEST_F(VectorTextTest, VerticalAlignmentMovesTheBaseTheMiddleOrTheTopOntoThePoint) {
    // Base line 2, cap line 9: one height is 7 units, the middle is (2 + 9) div 2 = 5.
    lettering.fonts.Put(1, TestFont(2));
    struct Case {
        int alignment;
        double bottom;
    };
    for (Case c : {Case{0, 48}, Case{1, 48}, Case{2, 45}, Case{3, 41}}) {
        TextRequest request = Text("A", {0, 50}, 7);
        request.font = 1;
        request.verticalAlignment = c.alignment;
        auto runs = Explode(request);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_DOUBLE_EQ(runs[0][0].y, c.bottom) << c.alignment;
    }
}

TEST_F(VectorTextTest, AnAngleTurnsTheTextAboutItsStart) {
    TextRequest request = Text("AB", {10, 20});
    request.angle = kHalfPi;
    request.justification = 2;
    auto runs = Explode(request);
    ASSERT_EQ(runs.size(), 2u);
    // Right justified and turned up: it ends on the point, running upwards.
    EXPECT_NEAR(runs[1][1].x, 10 - 9, 1e-12);
    EXPECT_NEAR(runs[1][1].y, 20, 1e-12);
    EXPECT_NEAR(runs[0][0].x, 10, 1e-12);
    EXPECT_NEAR(runs[0][0].y, 8, 1e-12);
}

TEST_F(VectorTextTest, ACodeBeyondTheFontIsABlankOfItsWidth) {
    auto runs = Explode(Text("A\xC8" "B", {0, 0}));
    ASSERT_EQ(runs.size(), 2u) << "the blank draws nothing";
    EXPECT_EQ(runs[1][0].x, 12) << "B after A and a blank of 6";
    EXPECT_DOUBLE_EQ(lettering.text.LastTextSpacing(), 0.75 * 18);
    runs = Explode(Text("\x05", {0, 0}));
    EXPECT_TRUE(runs.empty());
    EXPECT_DOUBLE_EQ(lettering.text.LastTextSpacing(), 0.75 * 6);
}

TEST_F(VectorTextTest, SizeDecidesBetweenStrokesAGreekedLineAndADot) {
    // The fixture's pixel is one world unit; rows count down from 480. Nothing set the pen: black.
    struct Case {
        double height, width;
        size_t lines;
    };
    // "ABCDE": 5 strokes and the two arms of the 'T' mark; a greeked line; a dot.
    for (Case c : {Case{1, 0.5, 7}, Case{0.999, 0.5, 1}, Case{0.999, 0.49, 1}, Case{-1, 0.5, 7}}) {
        canvas->Clear();
        TextRequest request = Text("ABCDE", {100, 100}, c.height, c.width);
        request.showInsertionMark = true;
        Draw(request);
        EXPECT_EQ(Drawn().size(), c.lines) << c.height << " " << c.width;
    }
    canvas->Clear();
    Draw(Text("ABCDE", {100, 100}, 0.999, 0.5));
    EXPECT_EQ(Drawn(), std::vector<std::string>{test::Line(100, 380, 103, 380, 1, "00000000")})
        << "greeked: the text's length";
    canvas->Clear();
    Draw(Text("ABCDE", {100, 100}, 0.999, 0.49));
    EXPECT_EQ(Drawn(), std::vector<std::string>{test::Line(100, 380, 101, 380, 1, "00000000")}) << "a dot";
}

TEST_F(VectorTextTest, ATextWhollyOutsideTheWindowIsNotTouched) {
    // A filled font hands every glyph to the hatch routine, which does not clip: only the box
    // test keeps a text outside the window from it. The text spans 18 units; its box rises 10
    // (the font's top 9, plus one). The window is 0..640 by 0..480.
    lettering.fonts.Put(2, TestFont(0, 2));
    struct Case {
        Point at;
        bool touched;
    };
    for (Case c : {Case{{-18.5, 100}, false}, Case{{-18, 100}, true}, Case{{100, -10.5}, false},
                   Case{{100, -10}, true}, Case{{640.5, 100}, false}, Case{{640, 100}, true},
                   Case{{100, 480.5}, false}, Case{{100, 480}, true}}) {
        hatch.pieces.clear();
        TextRequest request = Text("ABC", c.at);
        request.font = 2;
        Draw(request);
        EXPECT_EQ(!hatch.pieces.empty(), c.touched) << c.at.x << "," << c.at.y;
    }
}

TEST_F(VectorTextTest, AStrokeCrossingTheWindowsEdgeIsClipped) {
    // "AB" from x -3: A's stroke (-3, 100)-(3, 109) crosses the left edge and is clipped there;
    // B's (3, 100)-(9, 109) lies inside and goes to the canvas whole. Rows count down from 480.
    Draw(Text("AB", {-3, 100}));
    ASSERT_EQ(Drawn().size(), 2u);
    EXPECT_EQ(Drawn()[0].rfind("Polyline 0,", 0), 0u) << Drawn()[0];
    EXPECT_EQ(Drawn()[1], test::Line(3, 380, 10, 370, 1, "00000000")) << "the last pixel taken in";
}

TEST_F(VectorTextTest, ExtentsTakeTheTextsBox) {
    painter->modes.noScreenOutput = true;
    painter->modes.collectExtents = true;
    Draw(Text("ABC", {-1000, 2000}));
    EXPECT_EQ(painter->extents.x1, -1000);
    EXPECT_EQ(painter->extents.x2, -982);
    EXPECT_EQ(painter->extents.y1, 2000);
    EXPECT_EQ(painter->extents.y2, 2010);
}

TEST_F(VectorTextTest, WithoutTheTextSwitchTheBoxIsDrawn) {
    painter->modes.showText = false;
    Draw(Text("ABC", {100, 100}));
    EXPECT_EQ(Drawn().size(), 4u);
    EXPECT_EQ(Drawn()[0], test::Line(100, 380, 119, 380, 1, "00000000")) << "the last pixel drawn too";
}

TEST_F(VectorTextTest, FilledFontsFillFromEightPixelsThroughTheHatchRoutine) {
    struct Case {
        int fill;
        double height;
        uint8_t pattern;  // 0: strokes drawn directly
    };
    for (Case c : {Case{2, 8, 30}, Case{2, 7.99, 0}, Case{1, 8, 1}, Case{1, 100, 1}, Case{0, 100, 0}}) {
        lettering.fonts.Put(2, TestFont(0, c.fill));
        hatch.pieces.clear();
        canvas->Clear();
        TextRequest request = Text("AB", {100, 100}, c.height);
        request.font = 2;
        Draw(request);
        if (c.pattern == 0) {
            EXPECT_TRUE(hatch.pieces.empty()) << c.fill << " " << c.height;
            EXPECT_EQ(Drawn().size(), 2u) << "two strokes";
        } else {
            ASSERT_EQ(hatch.pieces.size(), 2u) << c.fill << " " << c.height;
            EXPECT_EQ(hatch.pieces[0].pattern, c.pattern);
            EXPECT_EQ(hatch.pieces[0].points, 2);
        }
    }
    // Exploded, a filled font's pieces keep their pattern whatever their size.
    lettering.fonts.Put(2, TestFont(0, 2));
    TextRequest request = Text("A", {0, 0}, 0.5);
    request.font = 2;
    request.explode = true;
    Draw(request);
    ASSERT_NE(exploded.head, 0u);
    EXPECT_EQ(PolylineView(exploded[exploded.head]).Style() >> 3, 30);
}

TEST_F(VectorTextTest, ExplodingCutsLongStrokesIntoRunsOf255Points) {
    // One glyph: a move and 299 points drawn, then a move to its advance.
    std::string text = "0 9 0 6 0\r\n  134 0\r\nA 128 0";
    for (int i = 1; i <= 299; ++i) text += " " + std::to_string(i % 2) + " " + std::to_string(i % 9);
    text += " 134 0\r\n";
    std::string why;
    auto font = ParseVectorFont(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), why);
    ASSERT_TRUE(font) << why;
    lettering.fonts.Put(3, *font);
    TextRequest request = Text("!", {0, 0});  // code 33, the font's one glyph
    request.font = 3;
    auto runs = Explode(request);
    ASSERT_EQ(runs.size(), 2u) << "the move to the advance adds no piece";
    EXPECT_EQ(runs[0].size(), 255u);
    EXPECT_EQ(runs[1].size(), 300u - 255u + 1u);
    EXPECT_EQ(runs[1][0].x, runs[0][254].x) << "the second run goes on from the first's last point";
    EXPECT_EQ(runs[1][0].y, runs[0][254].y);
}

TEST_F(VectorTextTest, AMissingFontDrawsNothing) {
    TextRequest request = Text("ABC", {100, 100});
    request.font = 9;
    request.showInsertionMark = true;
    Draw(request);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(lettering.text.LastTextSpacing(), 0);
}

}  // namespace
}  // namespace linework
