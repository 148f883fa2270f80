// The side dock on the headless desktop: three panes added with 100, 50 and 50 share the dock as
// 25, 25 and 50 percent, stacked under their captions; panes leave and come back; a click on a
// caption maximises and restores; the wrappers answer 0 without a dock.
#include <gtest/gtest.h>

#include <vector>

#include "viewer/chrome_in_force.h"
#include "chrome_test_support.h"
#include "shell/chrome_wrappers.h"
#include "text/font_faces.h"
#include "text/text_parts.h"
#include "../text/text_parts_in_force.h"
#include "shell_parts_in_force.h"

namespace {

using chrome_test::ChromeTest;

// Each test starts from a 400 by 400 main window holding a 150 by 300 dock with three panes added
// at raw shares 100, 50 and 50; these scale to percents, 50 / 200 = 25 % for each of the last two
// and 100 / 200 = 50 % for the first, stored as 25, 25, 50 in the checks.
class SideDockTest : public ChromeTest {
protected:
    void SetUp() override {
        ChromeTest::SetUp();
        MakeMain(400, 400);
        // Every later call takes dock_, so a failed creation stops the fixture here rather than in
        // the tests.
        dock_ = lect32::CreateSideDock(main_);
        ASSERT_NE(dock_, nullptr);
        // The size is set before the panes go in, so every layout checked below is worked out on a
        // 150 by 300 client area.
        MoveWindow(dock_, 0, 0, 150, 300, TRUE);
        ShowWindow(dock_, SW_SHOWNA);
        outline_ = MakePane("Osnova");
        related_ = MakePane("P\xF8\xED" "buzn\xE1 t\xE9mata");
        tree_ = MakePane("Obsah");
        lect32::DockAddPane(dock_, outline_, 100);
        lect32::DockAddPane(dock_, related_, 50);
        lect32::DockAddPane(dock_, tree_, 50);
        // Lets queued messages run before a test reads rectangles or pixels.
        harness_.pump();
    }

    // Reads each pane's share in dock order, the form in which the tests compare the layout.
    std::vector<int> Shares() const {
        std::vector<int> shares;
        for (const auto& pane : lect32::DockPanes(dock_)) shares.push_back(pane.share);
        return shares;
    }

    std::vector<HWND> Windows() const {
        std::vector<HWND> windows;
        for (const auto& pane : lect32::DockPanes(dock_)) windows.push_back(pane.window);
        return windows;
    }

    // A pane window's rectangle in dock coordinates.
    RECT InDock(HWND pane) const {
        // The pane's screen rectangle is mapped from the desktop (null) into the dock's client
        // coordinates, so it can be compared with the rectangles the dock reports for its panes.
        RECT r{};
        GetWindowRect(pane, &r);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        MapWindowPoints(nullptr, dock_, corners, 2);
        return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }

    HWND dock_ = nullptr;
    HWND outline_ = nullptr;
    HWND related_ = nullptr;
    HWND tree_ = nullptr;
};

TEST_F(SideDockTest, HoldsTheThreePanesWithTheirShares) {
    // Panes keep the order they were added in.
    EXPECT_EQ(Windows(), (std::vector<HWND>{outline_, related_, tree_}));
    EXPECT_EQ(Shares(), (std::vector<int>{25, 25, 50}));
    // Added panes are reparented into the dock and made visible.
    for (HWND pane : {outline_, related_, tree_}) {
        EXPECT_EQ(GetParent(pane), dock_);
        EXPECT_TRUE(IsWindowVisible(pane));
    }
}

TEST_F(SideDockTest, StacksThePanesUnderTheirCaptions) {
    // Captions 13 high ("Čy" in the bold caption face, 11, and 2); free height 300 - 2 gaps of 3
    // - 3 captions - 3 x 4 frame pixels = 243; 25 % is 61 (60.75), 50 % is 122 (121.5); the one
    // pixel too many comes off the last pane.
    ASSERT_EQ(lect32::DockCaptionHeight(dock_), 13);
    EXPECT_EQ(lect32::DockFreeHeight(dock_, 3), 243);
    // Pane rectangles include the caption: the first runs from 2 to 76, 74 = 13 + 61 high; the
    // next starts after 2 frame, 3 gap and 2 frame pixels at 83; the last ends at 298, 2 inside
    // the dock's bottom.
    const std::vector<RECT> expected = {{2, 2, 148, 76}, {2, 83, 148, 157}, {2, 164, 148, 298}};
    const auto panes = lect32::DockPanes(dock_);
    ASSERT_EQ(panes.size(), expected.size());
    for (size_t i = 0; i < panes.size(); ++i) {
        EXPECT_EQ(panes[i].rect, expected[i]) << "pane " << i;
        // Each pane's own window fills its rectangle less the 13-pixel caption on top.
        RECT below = expected[i];
        below.top += 13;
        EXPECT_EQ(InDock(panes[i].window), below) << "pane window " << i;
    }
}

TEST_F(SideDockTest, WithoutFramesThePanesTouchTheEdges) {
    // With the frames off, the 2-pixel insets vanish and the panes span the dock's full 150 width.
    lect32::SetDockFrames(dock_, false, true);
    // Free height 300 - 6 - 39 = 255: 64 (63.75), 64, 128 (127.5); one pixel too many again.
    const std::vector<RECT> expected = {{0, 0, 150, 77}, {0, 80, 150, 157}, {0, 160, 150, 300}};
    const auto panes = lect32::DockPanes(dock_);
    ASSERT_EQ(panes.size(), expected.size());
    for (size_t i = 0; i < panes.size(); ++i) EXPECT_EQ(panes[i].rect, expected[i]) << "pane " << i;
}

TEST_F(SideDockTest, APaneLeavesAndComesBack) {
    // The wrappers find the dock through the chrome parts, so the test's dock is put there first.
    lect32_tests::Chrome().dock = dock_;
    // RemoveDockPane answers 1 when the pane was in the dock and 0 otherwise, as the second call
    // below shows.
    ASSERT_EQ(lect32::RemoveDockPane(lect32_tests::Chrome(), related_), 1);
    EXPECT_FALSE(IsWindowVisible(related_));
    EXPECT_EQ(Windows(), (std::vector<HWND>{outline_, tree_}));
    EXPECT_EQ(Shares(), (std::vector<int>{50, 50})) << "the freed quarter goes to the first pane with a share";
    EXPECT_EQ(lect32::RemoveDockPane(lect32_tests::Chrome(), related_), 0) << "no longer in the dock";

    // Adding puts the pane at the end, not back at its old place.
    ASSERT_EQ(lect32::AddDockPane(lect32_tests::Chrome(), related_), 1);
    EXPECT_TRUE(IsWindowVisible(related_));
    EXPECT_EQ(Windows(), (std::vector<HWND>{outline_, tree_, related_}));
    EXPECT_EQ(Shares(), (std::vector<int>{30, 30, 40})) << "back with the share of a restored pane";
}

TEST_F(SideDockTest, SizesAPaneInPixelsOfTheSharedExtent) {
    lect32_tests::Chrome().dock = dock_;
    // The extent for 3 panes is the same free height DockFreeHeight(dock, 3) gives, 243 pixels.
    const int extent = lect32::GetDockPaneExtent(lect32_tests::Chrome(), 3);
    ASSERT_EQ(extent, 243);
    // 80 % of 243 is 194 pixels and 194 / 243 comes back as 80 %; the other two panes split the
    // remaining 20 % in their old 25 : 25 ratio, 10 each.
    ASSERT_EQ(lect32::SetDockPaneSize(lect32_tests::Chrome(), tree_, extent * 80 / 100, 0, 1), 1);
    EXPECT_EQ(Shares(), (std::vector<int>{10, 10, 80}));
}

TEST_F(SideDockTest, ACaptionClickMaximisesAndRestores) {
    // Clicks 40 pixels in and 5 down from a pane's top: inside its 13-pixel caption and left of
    // the buttons, which start at 114.
    const auto clickCaption = [&](size_t pane) {
        const RECT r = lect32::DockPanes(dock_)[pane].rect;
        const POINT caption = OnScreen(dock_, {r.left + 40, r.top + 5});
        harness_.click(caption.x, caption.y);
        harness_.advance(1000);  // clicks apart, not double clicks
    };
    clickCaption(1);
    // The first click gives the clicked pane the whole share and shrinks the others to their
    // captions; the second brings a spread back, though not the 25, 25, 50 held before.
    EXPECT_EQ(Shares(), (std::vector<int>{0, 100, 0}));
    EXPECT_EQ(lect32::DockPanes(dock_)[0].rect.bottom - lect32::DockPanes(dock_)[0].rect.top, 13) << "only its caption";
    clickCaption(1);
    EXPECT_EQ(Shares(), (std::vector<int>{30, 40, 30}));
}

TEST_F(SideDockTest, SelectsOnlyItsOwnPanes) {
    lect32_tests::Chrome().dock = dock_;
    // SelectDockPane answers 1 for a pane of the dock and 0 for the main window, which is no pane;
    // a refused selection keeps the earlier one.
    EXPECT_EQ(lect32::SelectDockPane(lect32_tests::Chrome(), tree_), 1);
    EXPECT_EQ(lect32::SelectedDockPane(dock_), tree_);
    EXPECT_EQ(lect32::SelectDockPane(lect32_tests::Chrome(), main_), 0);
    EXPECT_EQ(lect32::SelectedDockPane(dock_), tree_);
}

TEST_F(SideDockTest, TheWrappersDoNothingWithoutADock) {
    // With a null dock in the chrome parts every wrapper answers 0, and the dock itself, still
    // alive, keeps its shares.
    lect32_tests::Chrome().dock = nullptr;
    EXPECT_EQ(lect32::GetDockPaneExtent(lect32_tests::Chrome(), 3), 0);
    EXPECT_EQ(lect32::SetDockPaneSize(lect32_tests::Chrome(), tree_, 50, 0, 1), 0);
    EXPECT_EQ(lect32::SelectDockPane(lect32_tests::Chrome(), tree_), 0);
    EXPECT_EQ(lect32::AddDockPane(lect32_tests::Chrome(), tree_), 0);
    EXPECT_EQ(lect32::RemoveDockPane(lect32_tests::Chrome(), tree_), 0);
    EXPECT_EQ(Shares(), (std::vector<int>{25, 25, 50}));
}

TEST_F(SideDockTest, NarrowModeGivesEveryPaneTheSameHeight) {
    // Narrow mode ignores the shares and sets no room aside for captions: 282 free pixels over 3
    // panes give 94 each, so the rectangles run 2..96, 103..197 and 204..298.
    lect32::SetDockNarrow(dock_, true, true);
    // (300 - 2 gaps of 3 - 3 x 4) / 3 = 94; the last takes what is left.
    const std::vector<RECT> expected = {{2, 2, 148, 96}, {2, 103, 148, 197}, {2, 204, 148, 298}};
    const auto panes = lect32::DockPanes(dock_);
    ASSERT_EQ(panes.size(), expected.size());
    for (size_t i = 0; i < panes.size(); ++i) {
        EXPECT_EQ(panes[i].rect, expected[i]) << "pane " << i;
        // In narrow mode the pane windows get an empty rectangle.
        EXPECT_EQ(InDock(panes[i].window), (RECT{0, 0, 0, 0})) << "pane window " << i << " shrunk to nothing";
    }
}

using lect32::DockAction;

// Lists a pane's caption buttons by action in the order the dock reports them, right to left.
std::vector<DockAction> Actions(const lect32::DockPaneInfo& pane) {
    std::vector<DockAction> actions;
    for (const auto& button : pane.buttons) actions.push_back(button.action);
    return actions;
}

// Buttons 13 - 3 = 10 square, 2 below the caption's top, right to left from 2 inside the pane
// (146) with 1 pixel between them.
TEST_F(SideDockTest, CaptionButtonsFollowWhetherAPaneIsOpen) {
    const HWND notes = MakePane("Pozn\xE1mky");
    // Inserted at index 3 with share 20 and closable, the notes pane gets a Close button in front
    // of the Maximise and Minimise every open pane has.
    ASSERT_EQ(lect32::InsertDockPane(dock_, notes, 20, 3, true, true /*closable*/), 1);
    auto panes = lect32::DockPanes(dock_);
    ASSERT_EQ(panes.size(), 4u);
    EXPECT_EQ(Actions(panes[0]), (std::vector<DockAction>{DockAction::Maximise, DockAction::Minimise}));
    EXPECT_EQ(Actions(panes[3]), (std::vector<DockAction>{DockAction::Close, DockAction::Maximise, DockAction::Minimise}));
    const int top = panes[3].rect.top + 2;
    const std::vector<RECT> places = {{136, top, 146, top + 10}, {125, top, 135, top + 10}, {114, top, 124, top + 10}};
    for (size_t i = 0; i < places.size(); ++i) EXPECT_EQ(panes[3].buttons[i].rect, places[i]) << "button " << i;

    // Setting one pane to 100 maximises it and collapses the others, which changes the button
    // sets: Restore replaces Maximise on the big pane, and collapsed panes gain Float and Restore.
    lect32::SetDockPaneShare(dock_, related_, 100, true);
    panes = lect32::DockPanes(dock_);
    EXPECT_EQ(Actions(panes[1]), (std::vector<DockAction>{DockAction::Restore, DockAction::Minimise})) << "maximised";
    EXPECT_EQ(Actions(panes[0]), (std::vector<DockAction>{DockAction::Float, DockAction::Maximise, DockAction::Restore}))
        << "collapsed";
    EXPECT_EQ(Actions(panes[3]),
              (std::vector<DockAction>{DockAction::Float, DockAction::Close, DockAction::Maximise, DockAction::Restore}))
        << "collapsed and closable";
}

class SideDockButtonTest : public SideDockTest {
protected:
    // Finds the middle of the pane's button for the action, in screen coordinates; a missing
    // button fails the test and answers (0, 0).
    POINT ButtonOnScreen(size_t pane, DockAction action) const {
        const auto panes = lect32::DockPanes(dock_);
        for (const auto& button : panes[pane].buttons) {
            if (button.action == action) {
                return OnScreen(dock_, {(button.rect.left + button.rect.right) / 2, (button.rect.top + button.rect.bottom) / 2});
            }
        }
        ADD_FAILURE() << "pane " << pane << " has no such button";
        return {};
    }

    void ClickButton(size_t pane, DockAction action) {
        const POINT p = ButtonOnScreen(pane, action);
        harness_.click(p.x, p.y);
        harness_.advance(1000);  // no double click
    }
};

TEST_F(SideDockButtonTest, TheButtonsMaximiseMinimiseAndRestore) {
    ClickButton(1, DockAction::Minimise);
    EXPECT_EQ(Shares(), (std::vector<int>{50, 0, 50})) << "its quarter to the pane above";
    ClickButton(2, DockAction::Maximise);
    EXPECT_EQ(Shares(), (std::vector<int>{0, 0, 100}));
    ClickButton(0, DockAction::Restore);
    EXPECT_EQ(Shares(), (std::vector<int>{40, 0, 60}));
}

// A held button is drawn pressed only while the cursor is over it; released elsewhere it does
// nothing, dragged back first it acts.
TEST_F(SideDockButtonTest, APressDraggedOffDoesNothingAndDraggedBackActs) {
    using winplat::testing::mouseButton;
    using winplat::testing::mouseMove;
    // buttons[0] is the rightmost button, Maximise on an open pane, so its pressed flag follows
    // the held button.
    const POINT p = ButtonOnScreen(2, DockAction::Maximise);
    mouseMove(p.x, p.y);
    mouseButton(winplat::host::MouseButton::Left, true);
    harness_.pump();
    // The press captures the mouse to the dock, so moves off the button still reach it.
    EXPECT_EQ(harness_.capture(), dock_);
    EXPECT_TRUE(lect32::DockPanes(dock_)[2].buttons[0].pressed);
    mouseMove(p.x - 40, p.y);
    harness_.pump();
    EXPECT_FALSE(lect32::DockPanes(dock_)[2].buttons[0].pressed) << "off the button";
    mouseButton(winplat::host::MouseButton::Left, false);
    harness_.pump();
    // Released off the button, the shares stay at 25, 25, 50 and the capture ends.
    EXPECT_EQ(Shares(), (std::vector<int>{25, 25, 50}));
    EXPECT_EQ(harness_.capture(), nullptr);

    // A second apart, so the next press is not taken for a double click.
    harness_.advance(1000);
    mouseMove(p.x, p.y);
    mouseButton(winplat::host::MouseButton::Left, true);
    harness_.pump();
    mouseMove(p.x - 40, p.y);
    harness_.pump();
    mouseMove(p.x, p.y);
    harness_.pump();
    EXPECT_TRUE(lect32::DockPanes(dock_)[2].buttons[0].pressed) << "back on it";
    mouseButton(winplat::host::MouseButton::Left, false);
    harness_.pump();
    EXPECT_EQ(Shares(), (std::vector<int>{0, 0, 100}));
}

TEST_F(SideDockButtonTest, CloseTakesThePaneOutAndTellsTheMainWindow) {
    const HWND notes = MakePane("Pozn\xE1mky");
    ASSERT_EQ(lect32::InsertDockPane(dock_, notes, 20, 3, true, true), 1);
    std::vector<HWND> closed;
    lect32::SetDockCloseHandler(dock_, [&closed](HWND pane) { closed.push_back(pane); });
    ClickButton(3, DockAction::Close);
    EXPECT_EQ(closed, std::vector<HWND>{notes});
    EXPECT_EQ(Windows(), (std::vector<HWND>{outline_, related_, tree_}));
    EXPECT_FALSE(IsWindowVisible(notes));
    int sum = 0;
    for (const int share : Shares()) sum += share;
    EXPECT_EQ(sum, 100);
}

// Two panes of 50 %: the separator dragged down by a quarter of the free height gives 75 and 25.
TEST_F(SideDockButtonTest, DraggingTheSeparatorSharesTheHeightAnew) {
    using winplat::testing::mouseButton;
    using winplat::testing::mouseMove;
    // Detaching the first pane leaves two panes at 50 each, a plain start for the drag arithmetic.
    lect32::DetachDockPane(dock_, outline_, false, nullptr, true);
    ASSERT_EQ(Shares(), (std::vector<int>{50, 50}));
    const int free = lect32::DockFreeHeight(dock_, 2);
    const auto panes = lect32::DockPanes(dock_);
    // The separator lies in the gap between the two panes, and its midpoint is where the press
    // lands.
    const int gapY = (panes[0].rect.bottom + panes[1].rect.top) / 2;
    RECT unconfined{};
    // The clip rectangle before the press is kept to show that the drag confines the cursor and
    // that release puts it back.
    GetClipCursor(&unconfined);
    const POINT from = OnScreen(dock_, {70, gapY});
    mouseMove(from.x, from.y);
    mouseButton(winplat::host::MouseButton::Left, true);
    harness_.pump();
    EXPECT_EQ(harness_.capture(), dock_);
    RECT confined{};
    GetClipCursor(&confined);
    EXPECT_NE(confined, unconfined) << "the cursor is kept in the band";
    // Moving down by a quarter of the free height moves 25 % from the lower pane to the upper: 50
    // + 25 = 75.
    mouseMove(from.x, from.y + free / 4);
    harness_.pump();
    mouseButton(winplat::host::MouseButton::Left, false);
    harness_.pump();
    EXPECT_EQ(Shares(), (std::vector<int>{75, 25}));
    RECT after{};
    GetClipCursor(&after);
    EXPECT_EQ(after, unconfined);
    EXPECT_EQ(harness_.capture(), nullptr);

    harness_.advance(1000);
    // The gap has moved with the shares, so it is found again before the second drag.
    const int gapNow = (lect32::DockPanes(dock_)[0].rect.bottom + lect32::DockPanes(dock_)[1].rect.top) / 2;
    const POINT a = OnScreen(dock_, {70, gapNow});
    // Up by half the free height takes 50 % off the upper pane's 75.
    harness_.drag(a.x, a.y, a.x, a.y - free / 2);
    EXPECT_EQ(Shares(), (std::vector<int>{25, 75})) << "up by half: the lower pane grows";
}

// In a dock too low for more than the captions no pane is open: a caption press changes
// nothing, a separator press only beeps.
TEST_F(SideDockButtonTest, WithEveryPaneCollapsedCaptionsDoNothingAndSeparatorsBeep) {
    // 57 = 3 captions of 13, 3 x 4 frame pixels and 2 gaps of 3: every pixel goes to captions,
    // frames and gaps, and none is free.
    MoveWindow(dock_, 0, 0, 150, 3 * 13 + 3 * 4 + 2 * 3, TRUE);
    harness_.pump();
    ASSERT_EQ(lect32::DockFreeHeight(dock_, 3), 0);
    const auto panes = lect32::DockPanes(dock_);
    const POINT caption = OnScreen(dock_, {30, panes[1].rect.top + 5});
    harness_.click(caption.x, caption.y);
    harness_.advance(1000);
    EXPECT_EQ(Shares(), (std::vector<int>{25, 25, 50}));
    // Beeps are counted from here, so only the separator press is measured.
    const size_t beeps = harness_.beeps();
    const POINT gap = OnScreen(dock_, {30, (panes[0].rect.bottom + panes[1].rect.top) / 2});
    harness_.drag(gap.x, gap.y, gap.x, gap.y + 20);
    EXPECT_EQ(harness_.beeps(), beeps + 1);
    EXPECT_EQ(harness_.capture(), nullptr);
    EXPECT_EQ(Shares(), (std::vector<int>{25, 25, 50}));
}

// In narrow mode every pane shows only its float button, as wide as the dock less 4, at its top
// left corner; the gaps drag nothing.
TEST_F(SideDockButtonTest, NarrowModeShowsOnlyFloatButtonsAndDragsNothing) {
    // A 21-wide dock in narrow mode: the float button is 21 - 4 = 17 square, 2 in from the strip's
    // top left.
    MoveWindow(dock_, 0, 0, 21, 300, TRUE);
    lect32::SetDockNarrow(dock_, true, true);
    harness_.pump();
    for (const auto& pane : lect32::DockPanes(dock_)) {
        ASSERT_EQ(Actions(pane), std::vector<DockAction>{DockAction::Float});
        const RECT& r = pane.rect;
        EXPECT_EQ(pane.buttons[0].rect, (RECT{r.left + 2, r.top + 2, r.left + 19, r.top + 19}));
    }
    const auto panes = lect32::DockPanes(dock_);
    const POINT gap = OnScreen(dock_, {10, (panes[0].rect.bottom + panes[1].rect.top) / 2});
    // A separator drag in narrow mode leaves the shares as they were and holds no capture.
    harness_.drag(gap.x, gap.y, gap.x, gap.y + 40);
    EXPECT_EQ(Shares(), (std::vector<int>{25, 25, 50}));
    EXPECT_EQ(harness_.capture(), nullptr);
}

// A collapsed pane floats out as a bordered popup at its place, a quarter of the screen wide and
// two fifths high with room for the scroll bars, and is told so; it can come back.
TEST_F(SideDockButtonTest, AFloatedPaneBecomesTopLevelAndIsTold) {
    // Maximising tree_ collapses related_, pane 1, which then offers Float.
    lect32::SetDockPaneShare(dock_, tree_, 100, true);
    const RECT inDock = lect32::DockPanes(dock_)[1].rect;
    // Logging the pane's messages lets the test count the floated notice below.
    harness_.logMessages(related_);
    ClickButton(1, DockAction::Float);
    harness_.pump();
    EXPECT_EQ(GetParent(related_), nullptr);
    const LONG style = GetWindowLongA(related_, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_BORDER);
    EXPECT_FALSE(style & WS_CHILD);
    EXPECT_TRUE(IsWindowVisible(related_));
    RECT r{};
    GetWindowRect(related_, &r);
    const POINT at = OnScreen(dock_, {inDock.left, inDock.top});
    EXPECT_EQ(r.left, at.x);
    EXPECT_EQ(r.top, at.y);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN) / 4 + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYSCREEN) * 2 / 5 + GetSystemMetrics(SM_CYHSCROLL));
    // Exactly one kPaneFloatedMessage with both parameters 0 must reach the pane.
    int told = 0;
    for (const auto& m : harness_.messages(related_)) {
        if (m.message == lect32::kPaneFloatedMessage && m.wParam == 0 && m.lParam == 0) ++told;
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Windows(), (std::vector<HWND>{outline_, related_, tree_})) << "its place is kept";

    // Reattaching makes the pane a child of the dock again and drops the popup style.
    ASSERT_EQ(lect32::ReattachDockPane(dock_, related_, true), 1);
    EXPECT_EQ(GetParent(related_), dock_);
    EXPECT_TRUE(GetWindowLongA(related_, GWL_STYLE) & WS_CHILD);
    EXPECT_FALSE(GetWindowLongA(related_, GWL_STYLE) & WS_POPUP);
}

TEST_F(SideDockButtonTest, LoosePanesGoAndTheirSharesAreCounted) {
    const HWND results = MakePane("V\xFDsledky");
    // Inserted at index 1 with share 40 and made loose by the last argument; its share is read
    // back as the dock holds it, since RemoveLoosePanes answers the total share it took out.
    ASSERT_EQ(lect32::InsertDockPane(dock_, results, 40, 1, true, true, false /*loose*/), 1);
    const int loose = lect32::DockPanes(dock_)[1].share;
    ASSERT_GT(loose, 0);
    EXPECT_EQ(lect32::RemoveLoosePanes(dock_, true, false), loose);
    EXPECT_EQ(Windows(), (std::vector<HWND>{outline_, related_, tree_}));
    EXPECT_FALSE(IsWindowVisible(results));
    EXPECT_EQ(lect32::RemoveLoosePanes(dock_, true, false), 0) << "none left";
    // A window that is not a dock answers 0.
    EXPECT_EQ(lect32::RemoveLoosePanes(main_, true, false), 0) << "no dock";
}

// In narrow mode the titles run upwards from the bottom of each strip, in the caption's text
// colour (white), below the float button; a pane without a title shows none.
TEST_F(SideDockButtonTest, NarrowStripsWriteTheirTitlesUpwards) {
    // An empty title leaves pane 1 with nothing written, which the loop checks.
    SetWindowTextA(related_, "");
    // Longer than its strip: cut below the button.
    SetWindowTextA(outline_, "Osnova dokumentu se v\xB9" "emi kapitolami, odd\xEDly a p\xF8\xEDlohami");
    MoveWindow(dock_, 0, 0, 21, 300, TRUE);
    lect32::SetDockNarrow(dock_, true, true);
    harness_.pump();
    const winplat::test::Image image = harness_.windowImage(dock_, true);
    const auto panes = lect32::DockPanes(dock_);
    for (size_t i = 0; i < panes.size(); ++i) {
        const RECT& r = panes[i].rect;
        // lit starts inverted, left past right and top past bottom, so it stays empty unless a
        // white pixel widens it; the checks below use that to tell no title from one.
        RECT lit{r.right, r.bottom, r.left, r.top};
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const POINT p{x, y};
                if (PtInRect(&panes[i].buttons[0].rect, p)) continue;  // the button's own highlight
                // Only pure white pixels count as title text, the caption's text colour.
                if (image.pixels[static_cast<size_t>(y * image.width + x)] != 0xFFFFFFu) continue;
                lit = {std::min<LONG>(lit.left, x), std::min<LONG>(lit.top, y), std::max<LONG>(lit.right, x + 1),
                       std::max<LONG>(lit.bottom, y + 1)};
            }
        }
        if (i == 1) {
            EXPECT_GT(lit.left, lit.right) << "no title, nothing written";
            continue;
        }
        ASSERT_LT(lit.left, lit.right) << "pane " << i << " shows its title";
        // A bounding box more than twice as tall as it is wide means the text runs vertically.
        EXPECT_GT(lit.bottom - lit.top, 2 * (lit.right - lit.left)) << "pane " << i << ": the title runs upwards";
        EXPECT_LE(lit.bottom, r.bottom - 2) << "pane " << i;
        EXPECT_GE(lit.bottom, r.bottom - 6) << "pane " << i << ": it starts at the strip's bottom";
        EXPECT_GE(lit.top, panes[i].buttons[0].rect.bottom + 2) << "pane " << i << ": below the float button";
    }
}

// The captions take the fonts the view settings choose: a face of the document's font table at
// its size in points makes them higher; index -1 is the default face again.
TEST_F(SideDockTest, CaptionFontsComeFromTheViewSettings) {
    // The document's main font table is reset to one Arial face, so face 0 in the dock settings
    // means Arial.
    lect32::TextPartsInForce().documentFonts.main.Clear();
    lect32::TextPartsInForce().documentFonts.main.Append("Arial", lect32::kCharsetEastEurope);
    const int narrowBefore = lect32::GetNarrowDockWidth(dock_);
    lect32::ViewSettings s = Settings();
    // Face 0 at 24 points and weight 700 for both caption fonts.
    s.dockFonts[0] = {0, 24, 700, 0};
    s.dockFonts[1] = {0, 24, 700, 0};
    lect32::ShellPartsInForce().viewSettings = s;
    lect32::RebuildDockFonts(dock_, true);
    const int tall = lect32::DockCaptionHeight(dock_);
    EXPECT_GT(tall, 13 + 10) << "24 points at 96 dots per inch are 32 pixels";
    EXPECT_GT(lect32::GetNarrowDockWidth(dock_), narrowBefore + 10);
    const auto panes = lect32::DockPanes(dock_);
    EXPECT_EQ(InDock(panes[0].window).top, panes[0].rect.top + tall) << "the pane's window lies below the taller caption";
    // Default ViewFont values bring back the default face and the 13-pixel caption.
    s.dockFonts[0] = s.dockFonts[1] = lect32::ViewFont{};
    lect32::ShellPartsInForce().viewSettings = s;
    lect32::RebuildDockFonts(dock_, true);
    EXPECT_EQ(lect32::DockCaptionHeight(dock_), 13);
    EXPECT_EQ(lect32::GetNarrowDockWidth(dock_), narrowBefore);
    // The font table is cleared again because the text parts are shared with other tests.
    lect32::TextPartsInForce().documentFonts.main.Clear();
}

}  // namespace
