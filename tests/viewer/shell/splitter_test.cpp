// The splitter: where its two windows go for each state of the left side, and a bar that the
// mouse drags and double-clicks on the headless desktop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "chrome_test_support.h"
#include "shell_parts_in_force.h"

namespace {

using chrome_test::ChromeTest;
using lect32::SplitterLayout;
using lect32::SplitterOptions;
using lect32::SplitterSide;

TEST(SplitterLayoutTest, PlacesBothWindowsForEachStateOfTheLeftSide) {
    // Margin 2, bar 4, client 400 x 300: the free width is 392 (396 with the left side hidden);
    // the narrow width 17 switches over below 39 pixels (17 x 2.3 = 39.1).
    struct Case {
        SplitterOptions options;
        RECT left;
        RECT right;
        bool leftShown;
        bool narrow;
        const char* what;
    };
    const auto options = [](bool proportional, bool frames, SplitterSide side, int position) {
        SplitterOptions o;
        o.proportional = proportional;
        o.frames = frames;
        o.side = side;
        o.position = position;
        return o;
    };
    const std::vector<Case> cases = {
        {options(false, false, SplitterSide::Normal, 100), {2, 2, 102, 298}, {106, 2, 398, 298}, true, false, "pixels"},
        {options(true, false, SplitterSide::Normal, 300), {2, 2, 120, 298}, {124, 2, 398, 298}, true, false,
         "thousandths: 300 of 392 is 117.6"},
        {options(true, true, SplitterSide::Normal, 300), {2, 2, 120, 298}, {126, 4, 396, 296}, true, false,
         "frames shrink the right window by 2"},
        {options(true, false, SplitterSide::Normal, 1500), {2, 2, 394, 298}, {398, 2, 398, 298}, true, false,
         "thousandths above 1000 are the whole free width"},
        {options(false, false, SplitterSide::Normal, 1000), {2, 2, 394, 298}, {398, 2, 398, 298}, true, false,
         "pixels above the free width are the free width"},
        {options(false, false, SplitterSide::Normal, 39), {2, 2, 41, 298}, {45, 2, 398, 298}, true, false,
         "at the switch-over width: normal"},
        {options(false, false, SplitterSide::Normal, 38), {2, 2, 19, 298}, {23, 2, 398, 298}, true, true,
         "below it: laid out narrow"},
        {options(false, false, SplitterSide::Narrow, 300), {2, 2, 19, 298}, {23, 2, 398, 298}, true, true, "narrow"},
        {options(false, false, SplitterSide::Hidden, 300), {2, 2, 2, 298}, {2, 2, 398, 298}, false, false, "hidden"},
    };
    for (const Case& c : cases) {
        const SplitterLayout layout = lect32::LayOutSplitter(c.options, {0, 0, 400, 300}, 2, 4, 17);
        EXPECT_EQ(layout.leftShown, c.leftShown) << c.what;
        if (c.leftShown) {
            EXPECT_EQ(layout.left, c.left) << c.what;
        }
        EXPECT_EQ(layout.right, c.right) << c.what;
        EXPECT_EQ(layout.narrowLeft, c.narrow) << c.what;
    }
}

TEST(SplitterLayoutTest, ATooLowClientAreaGivesEmptyNotInvertedWindows) {
    const SplitterLayout layout = lect32::LayOutSplitter(SplitterOptions{}, {0, 0, 400, 3}, 2, 4, 17);
    EXPECT_EQ(layout.left.top, 2);
    EXPECT_EQ(layout.left.bottom, 2);
    EXPECT_GE(layout.right.bottom, layout.right.top);
}

class SplitterTest : public ChromeTest {
protected:
    void SetUp() override {
        ChromeTest::SetUp();
        lect32::ViewSettings s = Settings();
        s.splitterMargin = 2;
        s.splitterWidth = 4;
        lect32::ShellPartsInForce().viewSettings = s;
        MakeMain(400, 300);
        dock_ = lect32::CreateSideDock(main_);
        page_ = MakePane("");
        splitter_ = lect32::CreateSplitter(main_, dock_, page_);
        ASSERT_NE(splitter_, nullptr);
        // Pixels, no frames: the bar's place follows the position alone.
        lect32::SetSplitterOptions(splitter_, 0x05, 0, false);
        MoveWindow(splitter_, 0, 0, 400, 300, TRUE);
        for (HWND w : {dock_, page_, splitter_}) ShowWindow(w, SW_SHOWNA);
        harness_.pump();
        narrow_ = lect32::GetNarrowDockWidth(dock_);
        ASSERT_GT(narrow_, 0);
    }

    SplitterOptions Options() const { return *lect32::GetSplitterOptions(splitter_); }

    RECT ChildRect(HWND window) const {
        RECT r{};
        GetWindowRect(window, &r);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        MapWindowPoints(nullptr, splitter_, corners, 2);
        return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }

    // Drags from a point of the splitter to an x of it, in the splitter's coordinates.
    void Drag(POINT from, int toX) {
        const POINT a = OnScreen(splitter_, from);
        const POINT b = OnScreen(splitter_, {toX, from.y});
        harness_.drag(a.x, a.y, b.x, b.y);
    }

    HWND dock_ = nullptr;
    HWND page_ = nullptr;
    HWND splitter_ = nullptr;
    int narrow_ = 0;
};

TEST_F(SplitterTest, HoldsTheDockAndThePageWindowSideBySide) {
    EXPECT_EQ(GetParent(dock_), splitter_);
    EXPECT_EQ(GetParent(page_), splitter_);
    EXPECT_EQ(ChildRect(dock_), (RECT{2, 2, 302, 298}));
    EXPECT_EQ(ChildRect(page_), (RECT{306, 2, 398, 298}));
}

TEST_F(SplitterTest, DraggingTheBarMovesIt) {
    Drag({304, 150}, 200);
    EXPECT_EQ(Options().position, 196) << "the bar's centre at 200 less half the bar and the margin";
    EXPECT_EQ(Options().side, SplitterSide::Normal);
    EXPECT_EQ(ChildRect(dock_), (RECT{2, 2, 198, 298}));
    EXPECT_EQ(ChildRect(page_), (RECT{202, 2, 398, 298}));
    EXPECT_EQ(harness_.capture(), nullptr) << "the drag let the mouse go";
}

// In proportional mode a drop stores thousandths of the free width (392 pixels), rounded down.
TEST_F(SplitterTest, DraggingAProportionalBarStoresThousandthsOfTheFreeWidth) {
    struct Case {
        int toX;
        int stored;
        RECT dock;
    };
    // The bar's centre at x: x - 2 - 2 pixels of dock; 294 of 392 is 750, 246 of 392 is 627.55 (laid
    // out again as 245.8, rounded to 246).
    const Case cases[] = {{298, 750, {2, 2, 296, 298}}, {250, 627, {2, 2, 248, 298}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toX);
        lect32::SetSplitterOptions(splitter_, lect32::kSplitterSetProportional | lect32::kSplitterProportional |
                                                  lect32::kSplitterSetPosition, 500, false);
        harness_.advance(1000);  // the drags are no double click
        ASSERT_EQ(ChildRect(dock_), (RECT{2, 2, 198, 298})) << "500 thousandths: the bar's centre at 200";
        Drag({200, 150}, c.toX);
        EXPECT_TRUE(Options().proportional);
        EXPECT_EQ(Options().position, c.stored);
        EXPECT_EQ(ChildRect(dock_), c.dock);
    }
}

TEST_F(SplitterTest, ADragHoldsTheMouseAndConfinesItUntilTheDrop) {
    using winplat::testing::mouseButton;
    using winplat::testing::mouseMove;
    RECT free{};
    GetClipCursor(&free);
    const POINT bar = OnScreen(splitter_, {304, 150});
    mouseMove(bar.x, bar.y);
    mouseButton(winplat::host::MouseButton::Left, true);
    harness_.pump();
    EXPECT_EQ(harness_.capture(), splitter_);
    RECT confined{};
    GetClipCursor(&confined);
    EXPECT_EQ(confined.left, OnScreen(splitter_, {0, 0}).x);
    EXPECT_EQ(confined.right, OnScreen(splitter_, {398, 0}).x) << "up to the right margin";
    mouseMove(bar.x - 100, bar.y);
    mouseButton(winplat::host::MouseButton::Left, false);
    harness_.pump();
    EXPECT_EQ(harness_.capture(), nullptr);
    RECT after{};
    GetClipCursor(&after);
    EXPECT_EQ(after, free);
    EXPECT_EQ(Options().position, 200) << "dropped at 204";
}

// A drag whose mouse is taken away (another window captures it, or the mode is cancelled) leaves
// the bar where it was, takes its inverted bar away and frees the cursor.
TEST_F(SplitterTest, ADragWhoseMouseIsTakenAwayDropsNothing) {
    using winplat::testing::mouseButton;
    using winplat::testing::mouseMove;
    RECT free{};
    GetClipCursor(&free);
    const winplat::test::Image before = harness_.windowImage(splitter_, true);
    for (const bool otherTakes : {true, false}) {
        SCOPED_TRACE(otherTakes ? "another window captures" : "the mode is cancelled");
        const POINT bar = OnScreen(splitter_, {304, 150});
        mouseMove(bar.x, bar.y);
        mouseButton(winplat::host::MouseButton::Left, true);
        harness_.pump();
        mouseMove(bar.x - 100, bar.y);
        harness_.pump();
        ASSERT_EQ(harness_.capture(), splitter_);
        ASSERT_FALSE(harness_.windowImage(splitter_, true) == before) << "the inverted bar shows";
        if (otherTakes) {
            SetCapture(main_);
        } else {
            SendMessageA(splitter_, WM_CANCELMODE, 0, 0);
        }
        EXPECT_TRUE(harness_.windowImage(splitter_, true) == before) << "the inverted bar is gone";
        RECT clip{};
        GetClipCursor(&clip);
        EXPECT_EQ(clip, free);
        ReleaseCapture();
        mouseButton(winplat::host::MouseButton::Left, false);
        harness_.pump();
        EXPECT_EQ(Options().position, 300);
        EXPECT_EQ(ChildRect(dock_), (RECT{2, 2, 302, 298}));
        harness_.advance(1000);  // the next press is no double click
    }
}

TEST_F(SplitterTest, ADragBesidesTheBarMovesNothing) {
    Drag({250, 150}, 100);
    EXPECT_EQ(Options().position, 300);
    EXPECT_EQ(harness_.capture(), nullptr);
}

TEST_F(SplitterTest, ADropNearTheLeftEdgeHidesTheDockAndOneNearItMakesItNarrow) {
    // Margin 2 + 5: a drop at 6 hides, at 7 it does not.
    Drag({304, 150}, 7);
    EXPECT_EQ(Options().side, SplitterSide::Narrow);
    Drag({2 + narrow_ + 2, 150}, 6);
    EXPECT_EQ(Options().side, SplitterSide::Hidden);
    EXPECT_FALSE(IsWindowVisible(dock_));
    EXPECT_EQ(ChildRect(page_), (RECT{2, 2, 398, 298}));

    // From the margin left of the page window the dock comes back, narrow at 1.5 narrow widths.
    Drag({1, 150}, narrow_ * 3 / 2);
    EXPECT_EQ(Options().side, SplitterSide::Narrow);
    EXPECT_TRUE(IsWindowVisible(dock_));
    EXPECT_EQ(ChildRect(dock_), (RECT{2, 2, 2 + narrow_, 298}));
}

TEST_F(SplitterTest, DoubleClickingTheBarSwitchesBetweenNormalAndNarrow) {
    const POINT bar = OnScreen(splitter_, {304, 150});
    harness_.doubleClick(bar.x, bar.y);
    EXPECT_EQ(Options().side, SplitterSide::Narrow);
    harness_.advance(1000);
    const POINT narrowBar = OnScreen(splitter_, {2 + narrow_ + 2, 150});
    harness_.doubleClick(narrowBar.x, narrowBar.y);
    EXPECT_EQ(Options().side, SplitterSide::Normal);
    EXPECT_EQ(ChildRect(dock_).right, 2 + Options().position) << "back at its position";
}

TEST_F(SplitterTest, ALockedBarIgnoresTheMouse) {
    lect32::SetSplitterOptions(splitter_, lect32::kSplitterSetLocked | lect32::kSplitterLocked, 0, false);
    Drag({304, 150}, 200);
    EXPECT_EQ(Options().position, 300);
    EXPECT_EQ(harness_.capture(), nullptr);
}

}  // namespace

namespace {

// Margins of 20 leave a 48-pixel splitter no free width for its 8-pixel bar: a proportional drop
// there (the cursor kept left of the right margin) has nothing to divide by and keeps the position
// it had. The left window is no dock, so any width is wide enough to be normal.
TEST_F(SplitterTest, AProportionalDropInAWindowWithoutFreeWidthKeepsThePosition) {
    lect32::ViewSettings s = Settings();
    s.splitterMargin = 20;
    s.splitterWidth = 8;
    lect32::ShellPartsInForce().viewSettings = s;
    DestroyWindow(std::exchange(dock_, nullptr));
    lect32::SetSplitterWindows(splitter_, MakePane(""), page_, false);
    lect32::SetSplitterOptions(splitter_, lect32::kSplitterSetProportional | lect32::kSplitterProportional |
                                              lect32::kSplitterSetPosition, 500, false);
    MoveWindow(splitter_, 0, 0, 48, 300, TRUE);
    harness_.pump();
    ASSERT_EQ(lect32::CurrentSplitterLayout(splitter_)->left.right, 20) << "no width for the left window";
    Drag({24, 150}, 26);
    EXPECT_EQ(Options().side, SplitterSide::Normal);
    EXPECT_EQ(Options().position, 500);
    // With free width again the same kind of drop stores thousandths: (30 - 4 - 20) of 64 pixels.
    MoveWindow(splitter_, 0, 0, 112, 300, TRUE);
    harness_.pump();
    harness_.advance(1000);  // no double click
    const int barLeft = lect32::CurrentSplitterLayout(splitter_)->left.right;
    ASSERT_EQ(barLeft, 52);
    Drag({barLeft + 1, 150}, 30);
    EXPECT_EQ(Options().position, 93);
}

// The switch-over width is 2.3 narrow widths, rounded: a drop just below it makes the dock
// narrow, one on it keeps it normal at the bar's centre less half the bar and the margin.
TEST_F(SplitterTest, ADropBelowTheSwitchOverWidthIsNarrowAndOneOnItNormal) {
    const int switchOver = static_cast<int>(std::lround(narrow_ * 2.3));
    Drag({304, 150}, switchOver - 1);
    EXPECT_EQ(Options().side, SplitterSide::Narrow);
    EXPECT_EQ(Options().position, 300) << "a narrow drop keeps the position";
    harness_.advance(1000);
    Drag({2 + narrow_ + 2, 150}, switchOver);
    EXPECT_EQ(Options().side, SplitterSide::Normal);
    EXPECT_EQ(Options().position, switchOver - 2 - 2);
}

}  // namespace
