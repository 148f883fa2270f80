// The sample document's chapter pages name their next, previous and parent pages: Alt+Right,
// Alt+Left and Alt+Up in the running reader walk them, and a page that names none of one kind
// stays where it is. Its first page's links are walked from the keyboard as well: Tab, Shift+Tab
// and Enter.
#include <gtest/gtest.h>

#include "navigate/page_window_list.h"
#include "page/window/page_window.h"
#include "shell/main_chrome.h"
#include "shell/reader_startup.h"
#include "running_reader.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"

namespace {

using lect32::Chrome;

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
