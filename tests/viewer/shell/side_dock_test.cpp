// The side dock on the headless desktop: three panes added with 100, 50 and 50 share the dock as
// 25, 25 and 50 percent, stacked under their captions; panes leave and come back; a click on a
// caption maximises and restores; the wrappers answer 0 without a dock.
#include <gtest/gtest.h>

#include <vector>

#include "chrome_test_support.h"
#include "shell/chrome_wrappers.h"

namespace {

using chrome_test::ChromeTest;

class SideDockTest : public ChromeTest {
protected:
    void SetUp() override {
        ChromeTest::SetUp();
        MakeMain(400, 400);
        dock_ = lect32::CreateSideDock(main_);
        ASSERT_NE(dock_, nullptr);
        MoveWindow(dock_, 0, 0, 150, 300, TRUE);
        ShowWindow(dock_, SW_SHOWNA);
        outline_ = MakePane("Osnova");
        related_ = MakePane("P\xF8\xED" "buzn\xE1 t\xE9mata");
        tree_ = MakePane("Obsah");
        lect32::DockAddPane(dock_, outline_, 100);
        lect32::DockAddPane(dock_, related_, 50);
        lect32::DockAddPane(dock_, tree_, 50);
        harness_.pump();
    }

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
    EXPECT_EQ(Windows(), (std::vector<HWND>{outline_, related_, tree_}));
    EXPECT_EQ(Shares(), (std::vector<int>{25, 25, 50}));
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
    const std::vector<RECT> expected = {{2, 2, 148, 76}, {2, 83, 148, 157}, {2, 164, 148, 298}};
    const auto panes = lect32::DockPanes(dock_);
    ASSERT_EQ(panes.size(), expected.size());
    for (size_t i = 0; i < panes.size(); ++i) {
        EXPECT_EQ(panes[i].rect, expected[i]) << "pane " << i;
        RECT below = expected[i];
        below.top += 13;
        EXPECT_EQ(InDock(panes[i].window), below) << "pane window " << i;
    }
}

TEST_F(SideDockTest, WithoutFramesThePanesTouchTheEdges) {
    lect32::SetDockFrames(dock_, false, true);
    // Free height 300 - 6 - 39 = 255: 64 (63.75), 64, 128 (127.5); one pixel too many again.
    const std::vector<RECT> expected = {{0, 0, 150, 77}, {0, 80, 150, 157}, {0, 160, 150, 300}};
    const auto panes = lect32::DockPanes(dock_);
    ASSERT_EQ(panes.size(), expected.size());
    for (size_t i = 0; i < panes.size(); ++i) EXPECT_EQ(panes[i].rect, expected[i]) << "pane " << i;
}

TEST_F(SideDockTest, APaneLeavesAndComesBack) {
    lect32::Chrome().dock = dock_;
    ASSERT_EQ(lect32::RemoveDockPane(related_), 1);
    EXPECT_FALSE(IsWindowVisible(related_));
    EXPECT_EQ(Windows(), (std::vector<HWND>{outline_, tree_}));
    EXPECT_EQ(Shares(), (std::vector<int>{50, 50})) << "the freed quarter goes to the first pane with a share";
    EXPECT_EQ(lect32::RemoveDockPane(related_), 0) << "no longer in the dock";

    ASSERT_EQ(lect32::AddDockPane(related_), 1);
    EXPECT_TRUE(IsWindowVisible(related_));
    EXPECT_EQ(Windows(), (std::vector<HWND>{outline_, tree_, related_}));
    EXPECT_EQ(Shares(), (std::vector<int>{30, 30, 40})) << "back with the share of a restored pane";
}

TEST_F(SideDockTest, SizesAPaneInPixelsOfTheSharedExtent) {
    lect32::Chrome().dock = dock_;
    const int extent = lect32::GetDockPaneExtent(3);
    ASSERT_EQ(extent, 243);
    ASSERT_EQ(lect32::SetDockPaneSize(tree_, extent * 80 / 100, 0, 1), 1);
    EXPECT_EQ(Shares(), (std::vector<int>{10, 10, 80}));
}

TEST_F(SideDockTest, ACaptionClickMaximisesAndRestores) {
    const auto clickCaption = [&](size_t pane) {
        const RECT r = lect32::DockPanes(dock_)[pane].rect;
        const POINT caption = OnScreen(dock_, {r.left + 40, r.top + 5});
        harness_.click(caption.x, caption.y);
        harness_.advance(1000);  // clicks apart, not double clicks
    };
    clickCaption(1);
    EXPECT_EQ(Shares(), (std::vector<int>{0, 100, 0}));
    EXPECT_EQ(lect32::DockPanes(dock_)[0].rect.bottom - lect32::DockPanes(dock_)[0].rect.top, 13) << "only its caption";
    clickCaption(1);
    EXPECT_EQ(Shares(), (std::vector<int>{30, 40, 30}));
}

TEST_F(SideDockTest, SelectsOnlyItsOwnPanes) {
    lect32::Chrome().dock = dock_;
    EXPECT_EQ(lect32::SelectDockPane(tree_), 1);
    EXPECT_EQ(lect32::SelectedDockPane(dock_), tree_);
    EXPECT_EQ(lect32::SelectDockPane(main_), 0);
    EXPECT_EQ(lect32::SelectedDockPane(dock_), tree_);
}

TEST_F(SideDockTest, TheWrappersDoNothingWithoutADock) {
    lect32::Chrome().dock = nullptr;
    EXPECT_EQ(lect32::GetDockPaneExtent(3), 0);
    EXPECT_EQ(lect32::SetDockPaneSize(tree_, 50, 0, 1), 0);
    EXPECT_EQ(lect32::SelectDockPane(tree_), 0);
    EXPECT_EQ(lect32::AddDockPane(tree_), 0);
    EXPECT_EQ(lect32::RemoveDockPane(tree_), 0);
    EXPECT_EQ(Shares(), (std::vector<int>{25, 25, 50}));
}

TEST_F(SideDockTest, NarrowModeGivesEveryPaneTheSameHeight) {
    lect32::SetDockNarrow(dock_, true, true);
    // (300 - 2 gaps of 3 - 3 x 4) / 3 = 94; the last takes what is left.
    const std::vector<RECT> expected = {{2, 2, 148, 96}, {2, 103, 148, 197}, {2, 204, 148, 298}};
    const auto panes = lect32::DockPanes(dock_);
    ASSERT_EQ(panes.size(), expected.size());
    for (size_t i = 0; i < panes.size(); ++i) {
        EXPECT_EQ(panes[i].rect, expected[i]) << "pane " << i;
        EXPECT_EQ(InDock(panes[i].window), (RECT{0, 0, 0, 0})) << "pane window " << i << " shrunk to nothing";
    }
}

}  // namespace
