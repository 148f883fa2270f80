// The chrome of the main window as a person sees it: chapter bar, tool bar with its buttons and
// note indicator, the dock with its three panes and the splitter, against a golden picture.
#include <gtest/gtest.h>

#include "viewer/chrome_in_force.h"
#include "chrome_test_support.h"
#include "shell/chrome_wrappers.h"
#include "shell_parts_in_force.h"

namespace {

using chrome_test::ChromeTest;

class ChromeSnapshotTest : public ChromeTest {};

TEST_F(ChromeSnapshotTest, TheMainWindowsChromeMatchesItsGolden) {
    lect32::ShellPartsInForce().toolBarBitmapSource = chrome_test::MakeToolPicture;
    lect32::ViewSettings s = Settings();
    s.toolbarFlags = 0x11;  // shown, at the top
    lect32::ShellPartsInForce().viewSettings = s;
    MakeMain(480, 320);
    MakeChildren();
    const lect32::MainChrome& c = lect32_tests::Chrome();
    lect32::ApplyViewSettings(lect32::ShellPartsInForce(), lect32::kApplyAll, true);
    lect32::SetChapterPath(c.chapterBar, {"P\xF8\xEDru\xE8ka", "Instalace", "Po\x9E" "adavky"});
    lect32::EnableToolbarButton(c.toolBar, 1032, false);
    lect32::EnableToolbarButton(c.toolBar, 1033, false);
    lect32::SetToolbarNoteMark(lect32_tests::Chrome(), true);
    lect32::SelectDockPane(lect32_tests::Chrome(), c.treePane);
    harness_.pump();
    EXPECT_TRUE(harness_.expectImage(harness_.windowImage(main_, true), "chrome_main_window"));
}

// A bar floating over the page area instead of the docked one, and a collapsed pane floated out
// of the dock over the page: both as a person sees them.
TEST_F(ChromeSnapshotTest, AFloatingToolBarAndAFloatedPaneMatchTheirGolden) {
    lect32::ShellPartsInForce().toolBarBitmapSource = chrome_test::MakeToolPicture;
    lect32::ViewSettings s = Settings();
    s.toolbarFlags = 0x00;  // the docked bar hidden
    lect32::ShellPartsInForce().viewSettings = s;
    MakeMain(640, 480);
    MakeChildren();
    const lect32::MainChrome& c = lect32_tests::Chrome();
    lect32::ApplyViewSettings(lect32::ShellPartsInForce(), lect32::kApplyAll, true);
    lect32::SetChapterPath(c.chapterBar, {"P\xF8\xEDru\xE8ka", "Instalace", "Po\x9E" "adavky"});
    lect32::ToolBarPlacement placement;
    placement.code = 8;
    placement.relief = true;
    const HWND floating = lect32::CreateToolBar(main_, placement);
    ASSERT_NE(floating, nullptr);
    lect32::AddStandardToolbarButtons(floating, lect32::ShellPartsInForce().toolBarBitmapSource);
    MoveWindow(floating, 220, 300, lect32::GetToolBarWidth(floating), lect32::GetToolBarHeight(floating), TRUE);
    lect32::SetDockPaneShare(c.dock, c.treePane, 100, true);
    harness_.pump();
    const auto panes = lect32::DockPanes(c.dock);
    ASSERT_EQ(panes.size(), 3u);
    const RECT& floatButton = panes[1].buttons.at(0).rect;
    ASSERT_EQ(panes[1].buttons[0].action, lect32::DockAction::Float);
    const POINT at = OnScreen(c.dock, {(floatButton.left + floatButton.right) / 2, (floatButton.top + floatButton.bottom) / 2});
    harness_.click(at.x, at.y);
    harness_.pump();
    ASSERT_EQ(GetParent(c.relationPane), nullptr) << "floated";
    // Above the splitter, which every layout of the main window raises.
    SetWindowPos(floating, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    harness_.pump();
    EXPECT_TRUE(harness_.expectImage(harness_.windowImage(main_, true), "chrome_floating"));
}

}  // namespace
