// The "draw" script words on a canvas: pen, brush and font settings and each figure, as a picture
// compared with its golden pixel for pixel, and the pixels that say the settings took effect.
#include <gtest/gtest.h>

#include "script/commands_fixture.h"
#include "support/canvas_image.h"
#include "ui/canvas_surface.h"
#include "winforms/recording_canvas.h"
#include "winplat_harness/harness.h"

namespace linework::test {
namespace {

constexpr int kWidth = 160, kHeight = 120;

struct SurfaceHost : ViewCommandHost {
    DrawingSurface* surface = nullptr;
    DrawingSurface* Surface() override { return surface; }
};

struct DrawWordsTest : CommandsFixture {
    winforms::RecordingCanvas canvas{kWidth, kHeight};
    CanvasSurface surface{canvas};
    SurfaceHost host;
    void SetUp() override {
        CommandsFixture::SetUp();
        host.surface = &surface;
        commands_->SetViewHost(host);
    }
    uint32_t At(int x, int y) const { return canvas.Pixel(x, y) & 0xFFFFFF; }
};

TEST_F(DrawWordsTest, TheFiguresDrawWithThePenAndBrushTheWordsSet) {
    // Red pen 1 wide, green brush; blue (0xFF0000 as a colour value is blue) for the triangle.
    ASSERT_EQ(Run({"draw pen 255 1 0 12; draw brush 65280 0; draw rectangle 10 10 60 40",
                   "draw ellipse 70 10 150 50; draw pen 16711680 3; draw line 10 110 150 60",
                   "draw brush 16711680 -1; draw pen 0 -1 7 99; draw triangle 20 60 60 100 20 100; stop"}),
              "");
    winplat::test::Harness::Options options;
    options.goldenFolder = DRAFTING_UI_GOLDEN_DIR;
    winplat::test::Harness harness(options);
    EXPECT_TRUE(harness.expectImage(CanvasImage(canvas, kWidth, kHeight), "draw_words_figures"));
    EXPECT_EQ(At(10, 10), 0x0000FFu);   // the rectangle's outline in the pen
    EXPECT_EQ(At(30, 25), 0x00FF00u);   // its inside in the brush
    EXPECT_EQ(At(60, 40), 0xFFFFFFu);   // right and bottom edges left out
    EXPECT_EQ(At(110, 30), 0x00FF00u);  // the ellipse's centre
    EXPECT_EQ(At(25, 95), 0xFF0000u);   // inside the triangle, the blue brush
    EXPECT_EQ(At(20, 60), 0x000000u);   // its corner in the black pen; style 7 and mode 99 were ignored
    EXPECT_EQ(At(80, 85), 0xFF0000u);   // on the wide blue line
    EXPECT_EQ(canvas.Count("Rectangle"), 1u);
    EXPECT_EQ(canvas.Count("Polygon"), 1u);
}

TEST_F(DrawWordsTest, TextAtAPointAndClippedToARectangle) {
    ASSERT_EQ(Run({"draw fnt 255 12 Arial 1; draw brush 0 1; draw text 5 5 \"Linework\"",
                   "draw text 5 60 rectangle 5 60 40 80 \"clipped text\"; stop"}),
              "");
    ASSERT_EQ(canvas.Count("TextOut"), 1u);
    ASSERT_EQ(canvas.Count("TextRect"), 1u);
    const std::string& line = canvas.Lines()[0];
    EXPECT_NE(line.find("TextOut 5,5 \"Linework\""), std::string::npos) << line;
    EXPECT_NE(line.find("000000ff"), std::string::npos) << line;  // the red font
    EXPECT_NE(canvas.Lines()[1].find("TextRect 5,60 40,80"), std::string::npos) << canvas.Lines()[1];
    EXPECT_EQ(canvas.GetFont().Style(), 1);
    EXPECT_EQ(canvas.GetFont().Size(), 12);
    int inside = 0;
    for (int y = 55; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool inBox = x >= 5 && x < 40 && y >= 60 && y < 80;
            if (!inBox) {
                EXPECT_EQ(At(x, y), 0xFFFFFFu) << "clipped text outside its box at " << x << "," << y;
            }
            inside += inBox && At(x, y) == 0x0000FFu;
        }
    }
    EXPECT_GT(inside, 10) << "the clipped text shows inside its box";
}

TEST_F(DrawWordsTest, WithoutASurfaceTheWordsDrawNothing) {
    host.surface = nullptr;
    ASSERT_EQ(RunLine("draw pen 255 1; draw rectangle 10 10 60 40"), "");
    EXPECT_TRUE(canvas.Lines().empty());
}

}  // namespace
}  // namespace linework::test
