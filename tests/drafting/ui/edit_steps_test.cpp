// The edits of the selection through the mouse on the headless screen: what a click or a window
// takes is drawn highlighted, the edit buttons select, take a base point and a second point with
// the rubber band between them and edit, and Esc ends an edit leaving the drawing as it was.
#include <gtest/gtest.h>

#include "drawing/entity_builders.h"
#include "drawing/entity_dump.h"
#include "drawing/entity_views.h"
#include "ui/main_form_fixture.h"
#include "ui/simple_drafting.h"

namespace linework {
namespace {

using test::MainFormTest;

// The screen's colours are 0x00RRGGBB: the highlight (COLORREF 0x0000FF) shows as red, colour 7
// as white.
constexpr uint32_t kHighlight = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;

struct EditStepsTest : MainFormTest {
    SimpleDrafting& Drafting() { return dynamic_cast<SimpleDrafting&>(form->Drafting()); }
    Drawing& TheDrawing() { return form->Engine().drawing; }
    int Bottom() { return form->PaintBox1().Height() - 1; }
    POINT OnScreen(int x, int y) { return form->PaintBox1().ClientToScreen({x, y}); }
    // World (x, y) at the default view (scale 1, origin 0) is pixel (x, Bottom() - y).
    void MoveTo(int x, int y) {
        const POINT at = OnScreen(x, Bottom() - y);
        h.mouseMove(at.x, at.y);
        h.pump();
    }
    void Click(int x, int y, winplat::host::MouseButton button = winplat::host::MouseButton::Left) {
        MoveTo(x, y);
        winplat::testing::mouseButton(button, true);
        h.pump();
        winplat::testing::mouseButton(button, false);
        h.pump();
    }
    // The pixel at world (x, y), the cursor moved off to where its cross-hair does not cross it.
    uint32_t ScreenAt(int x, int y) {
        MoveTo(400, 300);
        const POINT at = OnScreen(x, Bottom() - y);
        return h.screenshot().at(at.x, at.y) & 0xFFFFFF;
    }
    void AddLine(Point a, Point b) {
        const Point ends[] = {a, b};
        PushEntity(TheDrawing(), MakePolyline(ends));
    }
    std::string Dump() { return DumpDrawing(TheDrawing()); }
};

TEST_F(EditStepsTest, WhatAClickOrAWindowTakesIsDrawnHighlighted) {
    Start();
    AddLine({100, 100}, {200, 100});
    AddLine({100, 200}, {200, 200});
    form->Drafting().RegenerateDrawing();
    h.pump();
    ASSERT_EQ(ScreenAt(150, 100), kWhite);
    form->SpeedButton(step_button::kErase).Click();  // erase selects first
    h.pump();
    Click(150, 100);  // a click on the lower line
    EXPECT_EQ(ScreenAt(150, 100), kHighlight);
    EXPECT_EQ(ScreenAt(150, 200), kWhite);
    Click(90, 180);  // nothing there: a window's first corner
    Click(210, 220);
    EXPECT_EQ(ScreenAt(150, 200), kHighlight);
    EXPECT_EQ(ScreenAt(150, 100), kHighlight);
    // The selection ends (the right button): erase takes both, and the screen shows neither.
    Click(400, 300, winplat::host::MouseButton::Right);
    EXPECT_EQ(ScreenAt(150, 100), 0u);
    EXPECT_TRUE(TheDrawing()[TheDrawing().head].Erased());
}

// Two lines; the steps of 'button' select the lower one by a crossing window dragged over it,
// end the selection with the right button and take the base point (100, 100).
struct EditByMouse : EditStepsTest {
    void StartEdit(int button) {
        Start();
        AddLine({100, 100}, {200, 100});
        AddLine({100, 200}, {200, 200});
        form->Drafting().RegenerateDrawing();
        form->SpeedButton(button).Click();
        h.pump();
        Click(90, 80);
        Click(210, 120);
        Click(400, 300, winplat::host::MouseButton::Right);
        Click(100, 100);
    }
    winplat::test::Image PaintBoxPicture() { return winplat::test::crop(h.screenshot(), ScreenRect(form->PaintBox1())); }
};

TEST_F(EditByMouse, TheEditButtonsMoveCopyAndTurnWhatTheWindowTook) {
    struct Case {
        int button;
        Point second;
        const char* golden;  // the rubber band from the base point to the cursor at the second point
        const char* dump;  // a copied entity stays selected, a moved or turned one is the previous selection
    } cases[] = {
        {step_button::kMove, {150, 150}, "edit_move_band",
         "line flags=0x00 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=2 (100,200) (200,200)\n"
         "line flags=0x02 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=2 (150,150) (250,150)\n"},
        {step_button::kCopy, {150, 150}, "edit_copy_band",
         "line flags=0x00 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=2 (150,150) (250,150)\n"
         "line flags=0x00 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=2 (100,200) (200,200)\n"
         "line flags=0x01 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=2 (100,100) (200,100)\n"},
        {step_button::kRotate, {100, 150}, "edit_rotate_band",
         "line flags=0x00 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=2 (100,200) (200,200)\n"
         "line flags=0x02 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=2 (100,100) (100,200)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        TearDown();
        app.emplace();
        StartEdit(c.button);
        MoveTo(static_cast<int>(c.second.x), static_cast<int>(c.second.y));
        EXPECT_TRUE(Drafting().Tracker().Shown().rubberBand);
        EXPECT_TRUE(h.expectImage(PaintBoxPicture(), c.golden));
        Click(static_cast<int>(c.second.x), static_cast<int>(c.second.y));
        EXPECT_EQ(Dump(), c.dump);
        EXPECT_FALSE(form->Drafting().CommandActive());
    }
}

TEST_F(EditByMouse, EscEndsTheEditAndLeavesTheDrawingAsItWas) {
    StartEdit(step_button::kMove);
    const std::string before = Dump();
    MoveTo(150, 150);
    form->Edit1().SetFocus();
    h.key(VK_ESCAPE);
    h.pump();
    EXPECT_FALSE(form->Drafting().CommandActive());
    const std::string after = Dump();
    EXPECT_EQ(after, "line flags=0x00 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=2 (100,200) (200,200)\n"
                     "line flags=0x00 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=2 (100,100) (200,100)\n");
    EXPECT_NE(before, after) << "only the selection mark went";
    Click(300, 300);  // no step waits for a point any more: nothing moves
    EXPECT_EQ(Dump(), after);
}

// The stretch selects by a crossing window, which is also the window whose points it moves.
TEST_F(EditStepsTest, TheStretchMovesThePointsInsideItsCrossingWindow) {
    Start();
    AddLine({100, 100}, {200, 100});
    form->Drafting().RegenerateDrawing();
    form->SpeedButton(step_button::kStretch).Click();
    h.pump();
    Click(180, 80);  // the window holds the line's right end only
    Click(220, 120);
    Click(400, 300, winplat::host::MouseButton::Right);  // the selection ends
    Click(200, 100);  // base point, then the second point 30 to the right
    Click(230, 100);
    EXPECT_EQ(Dump(), "line flags=0x02 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=2 (100,100) (230,100)\n");
    EXPECT_FALSE(form->Drafting().CommandActive());
}

// An insert waiting for its point follows the cursor in the overlay, scaled as it will be placed,
// and leaves no trace when the wait ends.
TEST_F(EditStepsTest, AnInsertWaitingForItsPointFollowsTheCursor) {
    Start();
    const BlockHandle block = AddBlockDef(TheDrawing(), "B", {0, 0});
    const Point member[] = {{0, 10}, {25, 10}};  // off the cursor's cross-hair row
    AppendToBlock(TheDrawing(), block, MakePolyline(member));
    form->Drafting().RegenerateDrawing();
    EntityRecord insert = MakeInsert(block, {0, 0});
    InsertWriter(insert).SetXScale(2);
    Drafting().StartPlacementPreview(std::move(insert), {0, 0});
    MoveTo(100, 150);
    ASSERT_NE(Drafting().Tracker().preview, nullptr);
    EXPECT_EQ(Drafting().Tracker().preview->Drawn(), 1u);
    const POINT on = OnScreen(140, Bottom() - 160);  // on the member, 50 long once scaled
    const POINT beyond = OnScreen(160, Bottom() - 160);
    const winplat::test::Image shown = h.screenshot();
    EXPECT_NE(shown.at(on.x, on.y) & 0xFFFFFF, 0u);
    EXPECT_EQ(shown.at(beyond.x, beyond.y) & 0xFFFFFF, 0u);
    Drafting().EndPlacementPreview();
    const winplat::test::Image after = h.screenshot();
    EXPECT_EQ(after.at(on.x, on.y) & 0xFFFFFF, 0u);
    EXPECT_EQ(TheDrawing().head, 0u) << "nothing was placed";
}

// One undo serves the program: a move by the mouse is undone by the script command "u", and a
// script's erase is then the one the next undo takes back.
TEST_F(EditByMouse, TheMouseAndTheScriptsShareOneUndo) {
    StartEdit(step_button::kMove);
    Click(150, 150);
    WriteFile("U.LKP", "u\r\nstop\r\n");
    ASSERT_TRUE(form->RunScriptFile("U"));
    EXPECT_EQ(Dump(), "line flags=0x00 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=2 (100,200) (200,200)\n"
                      "line flags=0x02 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=2 (100,100) (200,100)\n");
    form->SpeedButton(step_button::kPolyline).Click();
    h.pump();
    Click(300, 300);
    Click(350, 300);
    Click(400, 300, winplat::host::MouseButton::Right);
    ASSERT_TRUE(form->RunScriptFile("U"));
    EXPECT_TRUE(TheDrawing()[TheDrawing().head].Erased()) << "the line drawn by the mouse is the addition undone";
}

}  // namespace
}  // namespace linework
