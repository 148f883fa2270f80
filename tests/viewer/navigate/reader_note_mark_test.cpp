// The tool bar's note mark on the running reader follows the page shown: set on a page with a
// note, cleared on one without, whichever way the page was reached.
#include <gtest/gtest.h>

#include "viewer/chrome_in_force.h"
#include "navigate/notes_file.h"
#include "navigate/page_window_list.h"
#include "page/window/page_window.h"
#include "running_reader.h"
#include "shell/main_chrome.h"
#include "shell/tool_bar.h"
#include "store/system/navigation_requests.h"
#include "../store/store_parts_in_force.h"

namespace {

using lect32_tests::Chrome;

class ReaderNoteMarkTest : public running_reader::OnTheSample {
protected:
    // The reader runs on the sample at 800 by 600; the golden and diff folders stay empty since
    // this test compares no picture.
    ReaderNoteMarkTest() : OnTheSample({.width = 800, .height = 600, .goldenFolder = "", .diffFolder = ""}) {}

    // The mark counts as shown only when its rectangle has positive width and height, so an empty
    // rectangle means hidden.
    bool markShown() const {
        const RECT mark = lect32::NoteIndicatorRect(Chrome().toolBar);
        return mark.right > mark.left && mark.bottom > mark.top;
    }
    int16_t shownPage() const {
        const lect32::PageWindow* page = lect32::PageWindowList::PageWindowOf(Chrome().pageWindow);
        // Returns -2 when no page window is found; no step expects -2, so the assertion fails
        // instead of matching a page.
        return page ? page->CurrentPage() : -2;
    }
};

TEST_F(ReaderNoteMarkTest, MarkFollowsThePageShown) {
    ASSERT_NE(Chrome().toolBar, nullptr);
    EXPECT_FALSE(markShown()) << "no notes yet";
    // The note goes straight into the notes file beside the sample, not through the reader's
    // dialog; Begin and Commit bracket the change.
    lect32::NotesFileUpdate update(scratch.windows("ukazka.mem"));
    ASSERT_TRUE(update.Begin());
    ASSERT_TRUE(update.SetNote(2, "Zkontrolovat tabulku", "Tabulka"));
    ASSERT_TRUE(update.Commit());

    struct Step {
        int16_t page;
        bool marked;
    };
    // Pages 2, 1, 2, 0 alternate between noted and not noted, so a mark that sticks, or fails to
    // come back, shows at the next step.
    for (const Step step : {Step{2, true}, Step{1, false}, Step{2, true}, Step{0, false}}) {
        lect32::SendGoToPage(lect32::StorePartsInForce().navigationRequests, step.page, false);
        ASSERT_EQ(shownPage(), step.page);
        EXPECT_EQ(markShown(), step.marked) << "page " << step.page;
    }
    lect32::SendGoToPage(lect32::StorePartsInForce().navigationRequests, 2, false);
    // Going back from page 2 returns to page 0, the page shown before it, reached through history
    // rather than by a direct request.
    lect32::SendNavigationRequest(lect32::StorePartsInForce().navigationRequests, lect32::kGoBackMessage, 0, 0);
    EXPECT_EQ(shownPage(), 0);
    EXPECT_FALSE(markShown()) << "back to a page without a note";
}

}  // namespace
