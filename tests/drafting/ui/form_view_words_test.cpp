// The view words in the running program: zooms keep the view history that "zprev" walks back, and
// the line definitions are the drawing's, which the screen draws its polylines in.
#include "ui/main_form_fixture.h"
#include "ui/simple_drafting.h"

#include <filesystem>

namespace linework::test {
namespace {

class FormViewWordsTest : public MainFormTest {
protected:
    std::string RunLines(const std::string& lines) {
        WriteFile("T.LKP", lines + "\r\nstop\r\n");
        EXPECT_TRUE(form->RunScriptFile("T"));
        return form->Engine().LastError();
    }
    double Scale() { return ReadView(form->Engine().image, kCurrentViewDouble).value().scale; }
};

TEST_F(FormViewWordsTest, ZoomWordsKeepTheViewHistory) {
    Start();
    const double start = Scale();
    ASSERT_EQ(RunLines("z+"), "");
    EXPECT_DOUBLE_EQ(Scale(), start / 2);
    ASSERT_EQ(RunLines("z+"), "");
    EXPECT_DOUBLE_EQ(Scale(), start / 4);
    ASSERT_EQ(RunLines("z-"), "");
    EXPECT_DOUBLE_EQ(Scale(), start / 2);
    // "zprev" is the previous-view button's action: it walks the history those zooms filled, back
    // to the view before the first.
    ASSERT_EQ(RunLines("zprev"), "");
    EXPECT_DOUBLE_EQ(Scale(), start / 2);
    ASSERT_EQ(RunLines("zprev"), "");
    EXPECT_DOUBLE_EQ(Scale(), start) << "back to the view before the first zoom";
}

TEST_F(FormViewWordsTest, CursorWordsMoveTheMouseAndDrawWordsPaintTheDrawing) {
    Start();
    const POINT corner = form->PaintBox1().ClientToScreen({0, 0});
    ASSERT_EQ(RunLines("cursor set " + std::to_string(corner.x + 30) + " " + std::to_string(corner.y + 40) +
                       "; cursor get A B"),
              "");
    EXPECT_EQ(form->Engine().variables.Letter('A'), corner.x + 30);
    EXPECT_EQ(form->Engine().variables.Letter('B'), corner.y + 40);
    ASSERT_EQ(RunLines("draw pen 255 1 0 12; draw line 5 7 60 7"), "");
    winforms::Canvas& canvas = form->PaintBox1().GetCanvas();
    EXPECT_EQ(canvas.Pixel(20, 7) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(canvas.GetPen().Color(), 0x0000FFu);
}

// A picture placed by a script shows in the regenerated drawing, and goes with its layer.
TEST_F(FormViewWordsTest, APictureShowsInTheDrawingUntilItsLayerIsSwitchedOff) {
    std::filesystem::copy_file(std::string(DRAFTING_RASTER_DIR) + "/MONO.PCX", folder.path() + "/MONO.PCX");
    Start();
    auto inkPixels = [&] {
        form->Drafting().RegenerateDrawing();
        winforms::Canvas& canvas = form->PaintBox1().GetCanvas();
        int count = 0;
        for (int y = 0; y < form->PaintBox1().Height(); ++y) {
            for (int x = 0; x < form->PaintBox1().Width(); ++x) count += (canvas.Pixel(x, y) & 0xFFFFFF) == 0x0000FF;
        }
        return count;
    };
    const int before = inkPixels();
    ASSERT_EQ(RunLines("sv 702 6; sv 703 1; bmref 0 24 1 1 MONO.PCX; zall"), "");
    const int shown = inkPixels();
    EXPECT_GT(shown, before + 200) << "the picture's black shapes in the entity's red";
    ASSERT_EQ(RunLines("layer off 6"), "");
    EXPECT_EQ(inkPixels(), before);
    ASSERT_EQ(RunLines("layer on 6"), "");
    EXPECT_EQ(inkPixels(), shown);
}

TEST_F(FormViewWordsTest, UdslKeepsItsRecordsInTheDrawingsTables) {
    Start();
    ASSERT_EQ(RunLines("udsl 9 set 4 5 6 0.5; udsl 9 get A B C D E"), "");
    EXPECT_EQ(form->Engine().variables.Letter('A'), 4);
    EXPECT_EQ(form->Engine().variables.Letter('D'), 0.5);
    EXPECT_EQ(form->Engine().variables.Letter('E'), 0);
}

// A polyline of a line style is drawn on the screen in the style a script gives it: an unset
// (all-zero) style draws nothing, parallels on both sides draw three rows of red.
TEST_F(FormViewWordsTest, APolylineShowsInTheLineStyleAScriptDefines) {
    Start();
    auto redRows = [&] {
        form->Drafting().RegenerateDrawing();
        winforms::Canvas& canvas = form->PaintBox1().GetCanvas();
        int rows = 0;
        for (int y = 0; y < form->PaintBox1().Height(); ++y) {
            bool red = false;
            for (int x = 0; x < form->PaintBox1().Width() && !red; ++x) red = (canvas.Pixel(x, y) & 0xFFFFFF) == 0x0000FF;
            rows += red;
        }
        return rows;
    };
    // A yellow upright line gives the drawing its height, so that the red polyline lies inside.
    ASSERT_EQ(RunLines("sv 703 2; line 0 -20 0 20; sv 703 1; sv 705 3; pline 0 0 100 0; zall"), "");
    EXPECT_EQ(redRows(), 0);
    ASSERT_EQ(RunLines("udsl 3 set 12 0 0 1 5 0 0"), "");
    EXPECT_EQ(redRows(), 3) << "the polyline and a parallel 5 off on each side";
}

}  // namespace
}  // namespace linework::test
