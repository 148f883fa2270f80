// The chrome of the main window as a person sees it: chapter bar, tool bar with its buttons and
// note indicator, the dock with its three panes and the splitter, against a golden picture.
#include <gtest/gtest.h>

#include "chrome_test_support.h"
#include "shell/chrome_wrappers.h"

namespace {

using chrome_test::ChromeTest;

class ChromeSnapshotTest : public ChromeTest {};

TEST_F(ChromeSnapshotTest, TheMainWindowsChromeMatchesItsGolden) {
    lect32::SetToolBarBitmapSource(chrome_test::MakeToolPicture);
    lect32::ViewSettings s = Settings();
    s.toolbarFlags = 0x11;  // shown, at the top
    lect32::StoreViewSettings(s);
    MakeMain(480, 320);
    MakeChildren();
    const lect32::MainChrome& c = lect32::Chrome();
    lect32::ApplyViewSettings(lect32::kApplyAll, true);
    lect32::SetChapterPath(c.chapterBar, {"P\xF8\xEDru\xE8ka", "Instalace", "Po\x9E" "adavky"});
    lect32::EnableToolbarButton(c.toolBar, 1032, false);
    lect32::EnableToolbarButton(c.toolBar, 1033, false);
    lect32::SetToolbarNoteMark(true);
    lect32::SelectDockPane(c.treePane);
    harness_.pump();
    EXPECT_TRUE(harness_.expectImage(harness_.windowImage(main_, true), "chrome_main_window"));
}

}  // namespace
