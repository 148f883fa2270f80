// A person drawing with the mouse only, on the headless screen: the line button and two clicks,
// the circle button (one ended by the stop button), a window selection for the move button, and the
// undo button taking the move back. Each step's picture is a golden.
#include <gtest/gtest.h>

#include "drawing/entity_dump.h"
#include "ui/main_form_fixture.h"
#include "ui/simple_drafting.h"

namespace linework {
namespace {

using test::MainFormTest;
using winplat::host::MouseButton;

struct MouseDrawingTest : MainFormTest {
    int Bottom() { return form->PaintBox1().Height() - 1; }
    // World (x, y) at the default view (scale 1, origin 0) is pixel (x, Bottom() - y).
    void MoveTo(int x, int y) {
        const POINT at = form->PaintBox1().ClientToScreen({x, Bottom() - y});
        h.mouseMove(at.x, at.y);
        h.pump();
    }
    void Click(int x, int y, MouseButton button = MouseButton::Left) {
        MoveTo(x, y);
        winplat::testing::mouseButton(button, true);
        h.pump();
        winplat::testing::mouseButton(button, false);
        h.pump();
    }
    void Button(int n) {
        form->SpeedButton(n).Click();
        h.pump();
    }
    std::string Dump() { return DumpDrawing(form->Engine().drawing); }
    bool Looks(const char* golden) {
        MoveTo(400, 20);  // the cross-hair away from what is drawn
        return h.expectImage(winplat::test::crop(h.screenshot(), ScreenRect(form->PaintBox1())), golden);
    }
};

// The paint box is 413 x 371 pixels on the 800 x 600 screen: every click stays inside it.
TEST_F(MouseDrawingTest, ALineACircleAWindowedMoveAndItsUndoByTheMouseAlone) {
    Start();
    ASSERT_FALSE(form->Drafting().CommandActive()) << form->Label1().Caption();
    Button(56);
    Click(100, 100);
    Click(250, 150);
    Click(380, 330, MouseButton::Right);  // the right button ends the line command
    EXPECT_FALSE(form->Drafting().CommandActive());
    EXPECT_FALSE(form->SpeedButton(56).Down());
    const std::string line =
        "line flags=0x00 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=2 (100,100) (250,150)\n";
    EXPECT_EQ(Dump(), line);
    EXPECT_TRUE(Looks("mouse_line"));

    Button(57);
    Click(300, 250);
    Click(340, 250);
    EXPECT_EQ(Dump(), "circle flags=0x00 layer=0 colour=0 width=0 centre=(300,250) start=(340,250) end=(340,250) type=0\n" +
                          line);
    Button(57);  // a circle command again, and the stop button ends it with its centre given
    Click(200, 300);
    Button(80);
    EXPECT_FALSE(form->Drafting().CommandActive());
    EXPECT_FALSE(form->SpeedButton(57).Down());
    EXPECT_TRUE(Looks("mouse_circle"));

    Button(61);
    Click(90, 80);    // a window round the line only
    Click(260, 160);
    Click(380, 330, MouseButton::Right);
    Click(100, 100);  // base point
    Click(100, 180);  // up by 80
    const std::string moved = Dump();
    EXPECT_NE(moved.find("(100,180) (250,230)"), std::string::npos) << moved;
    EXPECT_EQ(moved.find("(100,100) (250,150)"), std::string::npos) << "nothing left behind";
    // The screen right after a move still shows the line where it was (a fault of the edit's
    // redraw, left to the edits); the regenerate button shows the drawing as it is.
    Button(16);
    EXPECT_TRUE(Looks("mouse_move"));

    Button(65);
    const std::string undone = Dump();
    EXPECT_NE(undone.find("(100,100) (250,150)"), std::string::npos) << undone;
    EXPECT_EQ(undone.find("(100,180) (250,230)"), std::string::npos);
    EXPECT_TRUE(Looks("mouse_undo"));
}

}  // namespace
}  // namespace linework
