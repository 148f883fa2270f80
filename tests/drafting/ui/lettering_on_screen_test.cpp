// The started program draws texts in the stroke fonts of its folder: with the fonts the paint box
// shows their strokes, without them nothing (and nothing fails).
#include <gtest/gtest.h>

#include <filesystem>

#include "drawing/entity_builders.h"
#include "support/stroke_fonts.h"
#include "ui/main_form_fixture.h"

namespace linework {
namespace {

using test::MainFormTest;

struct LetteringOnScreenTest : MainFormTest {
    // Pixels of the paint box inside 'area' (paint box pixels) that are not the background.
    int InkIn(RECT area) {
        const RECT box = ScreenRect(form->PaintBox1());
        winplat::test::Image shot = winplat::test::crop(h.screenshot(), box);
        const uint32_t background = shot.at(shot.width - 1, 0);
        int ink = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) ink += shot.at(x, y) != background;
        }
        return ink;
    }
    void DrawLabels() {
        Drawing& drawing = form->Engine().drawing;
        // At scale 1 from the origin: world (20, 20) is 20 pixels in from the bottom left.
        PushEntity(drawing, MakeText("Ahoj", {20, 20}, {.colour = 7}, 30, 24));
        form->Drafting().RegenerateDrawing();
        h.pump();
    }
    RECT TextArea() {
        const int bottom = form->PaintBox1().Height() - 1;
        return {20, bottom - 52, 140, bottom - 18};
    }
};

TEST_F(LetteringOnScreenTest, TextsShowInTheFontsOfTheProgramFolder) {
    if (!test::BuiltFontsPresent()) GTEST_SKIP() << test::BuiltFontsWhy();
    CopyKit();
    for (const char* name : {"0.LKF", "1.LKF", "2.LKF", "16.LKF"}) {
        std::filesystem::copy_file(std::filesystem::path(LINEWORK_FONTS_DIR) / name, folder.path() + "/" + name);
    }
    Start();
    DrawLabels();
    EXPECT_GT(InkIn(TextArea()), 100) << "the strokes of \"Ahoj\" 30 units high";
}

TEST_F(LetteringOnScreenTest, WithoutTheFontsTextsDrawNothing) {
    CopyKit();
    Start();
    DrawLabels();
    EXPECT_EQ(InkIn(TextArea()), 0);
}

}  // namespace
}  // namespace linework
