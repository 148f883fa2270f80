// The sample document's chapter pages name their next, previous and parent pages: Alt+Right,
// Alt+Left and Alt+Up in the running reader walk them, and a page that names none of one kind
// stays where it is. The related-pages pane lists a page's related pages. The first page's links
// are walked from the keyboard as well: Tab, Shift+Tab and Enter.
#include <gtest/gtest.h>

#include "viewer/chrome_in_force.h"
#include "navigate/main_commands.h"
#include "navigate/navigate_parts.h"
#include "navigate/page_window_list.h"
#include "page/window/page_window.h"
#include "shell/main_chrome.h"

#include "text/text_format.h"
#include "shell/side_dock.h"
#include "shell/reader_startup.h"
#include "running_reader.h"
#include "winplat/cp1250.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "navigate_parts_in_force.h"
#include "text/text_parts.h"
#include "../text/text_parts_in_force.h"

namespace {

using lect32_tests::Chrome;

class ReaderRelatedPagesTest : public running_reader::OnTheSample {
protected:
    ReaderRelatedPagesTest() : OnTheSample(open_fixture::smallScreen()) {}
    int16_t shownPage() const {
        const lect32::PageWindow* page = lect32::PageWindowList::PageWindowOf(Chrome().pageWindow);
        return page ? page->CurrentPage() : -2;
    }
};

TEST_F(ReaderRelatedPagesTest, AltArrowsWalkTheChaptersAndUpGoesToTheFirstPage) {
    ASSERT_EQ(shownPage(), 0);
    running_reader::PressThroughLoop(VK_MENU, VK_LEFT);
    EXPECT_EQ(shownPage(), 0) << "the first page has no previous page";
    running_reader::PressThroughLoop(VK_MENU, VK_UP);
    EXPECT_EQ(shownPage(), 0) << "the first page has no parent";
    struct Step {
        UINT key;
        int16_t page;
    };
    // The chapters run 1-4, then on past the popup page 5 to 6, 7 and the last, 8.
    const Step steps[] = {{VK_RIGHT, 1}, {VK_RIGHT, 2}, {VK_RIGHT, 3}, {VK_RIGHT, 4}, {VK_RIGHT, 6},
                          {VK_RIGHT, 7}, {VK_RIGHT, 8}, {VK_RIGHT, 8}, {VK_LEFT, 7},  {VK_LEFT, 6},
                          {VK_LEFT, 4},  {VK_LEFT, 3},  {VK_LEFT, 2},  {VK_UP, 0}};
    for (const Step& step : steps) {
        running_reader::PressThroughLoop(VK_MENU, step.key);
        EXPECT_EQ(shownPage(), step.page) << "key " << step.key;
    }
}

// "Příbuzná témata" lists the related pages of the page shown by title, and a click on one goes
// there; "Osnova" lists the page's keywords.
TEST_F(ReaderRelatedPagesTest, TheRelatedPagesPaneListsThePagesRelationsAndAClickGoesThere) {
    lect32::PageItemPane& related = lect32::NavigatePartsInForce().listPanes.relations;
    lect32::KeywordPane& keywords = lect32::NavigatePartsInForce().listPanes.keywords;
    const auto texts = [](lect32::ListPane& pane) {
        std::vector<std::string> out;
        for (int n = 0; n < pane.GetItemCount(); ++n) out.push_back(pane.GetItemText(n));
        return out;
    };
    ASSERT_EQ(shownPage(), 0);
    ASSERT_EQ(related.Window(), Chrome().relationPane);
    EXPECT_EQ(texts(related), (std::vector<std::string>{winplat::cp1250::fromUtf8("Formátování textu"), "Tabulka"}));
    EXPECT_EQ(texts(keywords), std::vector<std::string>{winplat::cp1250::fromUtf8("úvod")});
    POINT row{lect32::ListPane::kMargin + lect32::ListPane::kIconColumn + 6,
              lect32::ListPane::kMargin + related.RowHeight() + related.RowHeight() / 2};
    ClientToScreen(Chrome().relationPane, &row);
    harness.click(row.x, row.y);
    running_reader::PumpThroughLoop();
    EXPECT_EQ(shownPage(), 2);
    EXPECT_EQ(texts(related), std::vector<std::string>{winplat::cp1250::fromUtf8("Úvod")}) << "page 2's own relations";
    // Alt+Left to the previous chapter page: its keywords come in.
    running_reader::PressThroughLoop(VK_MENU, VK_LEFT);
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(texts(keywords), (std::vector<std::string>{"styly", "seznam"}));
}

// A document group's rows put its pane "Otevřené dokumenty" at the top of the dock; the group's end
// takes it out again.
TEST_F(ReaderRelatedPagesTest, TheGroupsPaneJoinsTheDockWithItsRowsAndLeavesWithTheGroup) {
    lect32::DocumentGroupPane& group = lect32::NavigatePartsInForce().listPanes.group;
    std::vector<uint16_t> chosen;
    group.showEntry = [&](uint16_t entry) { chosen.push_back(entry); };
    group.SetRows({{"Kniha", 0}, {"Druha", 1}});
    const HWND pane = group.Window();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(GetParent(pane), Chrome().dock);
    EXPECT_TRUE(IsWindowVisible(pane));
    char title[64] = {};
    GetWindowTextA(pane, title, sizeof title);
    EXPECT_EQ(std::string(title), winplat::cp1250::fromUtf8("Otevřené dokumenty"));
    const std::vector<lect32::DockPaneInfo> panes = lect32::DockPanes(Chrome().dock);
    ASSERT_FALSE(panes.empty());
    EXPECT_EQ(panes.front().window, pane) << "first in the dock";
    harness.pump();
    POINT row{lect32::ListPane::kMargin + lect32::ListPane::kIconColumn + 6,
              lect32::ListPane::kMargin + group.RowHeight() + group.RowHeight() / 2};
    ClientToScreen(pane, &row);
    harness.click(row.x, row.y);
    EXPECT_EQ(chosen, std::vector<uint16_t>{1});
    static_cast<lect32::DocumentGroupPaneLink&>(group).Close();
    EXPECT_FALSE(IsWindow(pane));
    for (const lect32::DockPaneInfo& info : lect32::DockPanes(Chrome().dock)) EXPECT_NE(info.window, pane);
}

// Ctrl+Tab moves the keyboard focus round the dock's panes in their order, the dock showing the
// pane as its selected one; Ctrl+Shift+Tab goes back.
TEST_F(ReaderRelatedPagesTest, CtrlTabGoesRoundTheDocksPanes) {
    const HWND order[] = {Chrome().textIndexPane, Chrome().relationPane, Chrome().treePane, Chrome().textIndexPane};
    for (HWND expected : order) {
        running_reader::PressThroughLoop(VK_CONTROL, VK_TAB);
        EXPECT_EQ(GetFocus(), expected);
        EXPECT_EQ(lect32::SelectedDockPane(Chrome().dock), expected);
    }
    winplat::testing::keyDown(VK_SHIFT);
    running_reader::PressThroughLoop(VK_CONTROL, VK_TAB);
    winplat::testing::keyUp(VK_SHIFT);
    EXPECT_EQ(GetFocus(), Chrome().treePane) << "Ctrl+Shift+Tab goes back";
}

// A larger text size makes the contents tree and the list panes write larger: their rows grow.
TEST_F(ReaderRelatedPagesTest, TheTextSizeReachesTheTreeAndTheListPanes) {
    lect32::NavigateParts& parts = lect32::NavigatePartsInForce();
    const int paneRow = parts.listPanes.relations.RowHeight();
    const int treeRow = parts.treeWindow.Rows().front().height;
    harness.expectDialog("TEXTZOOM").press(104).type(106, "200").press(IDOK);
    lect32::OnMainCommand(lect32::NavigatePartsInForce(), 1027);
    EXPECT_EQ(lect32::TextPartsInForce().settings.zoom, 200);
    EXPECT_GT(parts.listPanes.relations.RowHeight(), paneRow);
    EXPECT_GT(parts.listPanes.keywords.RowHeight(), paneRow);
    EXPECT_GT(parts.treeWindow.Rows().front().height, treeRow);
    lect32::TextPartsInForce().settings.zoom = 0;
}

// The first page's links in the order of its text: Tab chooses the next one, Shift+Tab the one
// before, and Enter typed in the running reader follows the link chosen, wherever the caret was.
TEST_F(ReaderRelatedPagesTest, EnterFollowsTheLinkTabChose) {
    ASSERT_EQ(shownPage(), 0);
    running_reader::KeyThroughLoop(VK_TAB);
    running_reader::KeyThroughLoop(VK_RETURN);
    EXPECT_EQ(shownPage(), 1) << "the first link leads to the formatting page";
    running_reader::PressThroughLoop(VK_MENU, VK_UP);
    ASSERT_EQ(shownPage(), 0);
    running_reader::KeyThroughLoop(VK_TAB);
    running_reader::KeyThroughLoop(VK_TAB);
    running_reader::KeyThroughLoop(VK_TAB);
    running_reader::PressThroughLoop(VK_SHIFT, VK_TAB);
    running_reader::KeyThroughLoop(VK_RETURN);
    EXPECT_EQ(shownPage(), 2) << "three links on and one back is the second, the table's page";
}

}  // namespace
