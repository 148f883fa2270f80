// The page window's commands and messages: copying (and its refusal), the timers its page
// objects start, keys handed to the view, and what the reader around it is told.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "page_window_support.h"
#include "winplat/clipboard.h"
#include "winplat/dialogs.h"
#include "winplat/memory.h"

namespace {

using namespace page_window_test;
using lect32::PageWindow;

// Adds a way to put known text on the clipboard beforehand, so a refused copy can be shown to
// leave that text untouched.
class PageWindowCommandsTest : public PageWindowFixture {
protected:
    void PutOnClipboard(const std::string& text) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        // The block holds the text and its terminating zero, as CF_TEXT expects. The clipboard
        // owns the block once SetClipboardData accepts it, so it is not freed here.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    }
};

// With no selection, the copy joins the rows with CRLF. Selecting offsets 1 to 3 of row 0 then
// copies just "ne" from "one".
TEST_F(PageWindowCommandsTest, CopyTakesTheWholeTextWithoutASelection) {
    PageWindow& page = Show({{Text("one")}, {Text("two")}});
    SendMessageA(window_, WM_COMMAND, PageWindow::kCopyCommand, 0);
    EXPECT_EQ(ClipboardText(), "one\r\ntwo");
    page.View().SetSelection(0, 1, 0, 3, true);
    SendMessageA(window_, WM_COMMAND, PageWindow::kCopyCommand, 0);
    EXPECT_EQ(ClipboardText(), "ne");
}

// With the host forbidding copies, the command must show a message box and leave the clipboard's
// earlier text in place.
TEST_F(PageWindowCommandsTest, CopyRefusedWhenTheDocumentForbidsIt) {
    host_.copyAllowed = false;
    Show({{Text("secret")}});
    PutOnClipboard("kept");
    // An answer is queued for a box with exactly this text. Showing that box uses up the answer,
    // which is what the next check looks for.
    harness_.answerMessageBox("Kop\xEDrov\xE1n\xED textu do schr\xE1nky nen\xED u tohoto dokumentu povoleno.", IDOK);
    SendMessageA(window_, WM_COMMAND, PageWindow::kCopyCommand, 0);
    EXPECT_EQ(harness_.answersQueued(), 0u) << "the refusal was not shown";
    EXPECT_EQ(ClipboardText(), "kept");
}

// A second kStartAnimation adds no second timer. kObjectTimerSwitch with 1 or 0 sets or clears
// only kObjectTimer, and ClosePage clears every bit.
TEST_F(PageWindowCommandsTest, ObjectTimersStartOnceAndStopWithThePage) {
    PageWindow& page = Show({{Text("a")}});
    SendMessageA(window_, PageWindow::kStartAnimation, 0, 0);
    SendMessageA(window_, PageWindow::kStartAnimation, 0, 0);
    EXPECT_EQ(page.TimerBits(), PageWindow::kAnimationTimer);
    SendMessageA(window_, PageWindow::kObjectTimerSwitch, 1, 0);
    EXPECT_EQ(page.TimerBits(), PageWindow::kAnimationTimer | PageWindow::kObjectTimer);
    SendMessageA(window_, PageWindow::kObjectTimerSwitch, 0, 0);
    EXPECT_EQ(page.TimerBits(), PageWindow::kAnimationTimer);
    // ClosePage runs after 500 ms of running timers, not straight after starting them.
    harness_.advance(500);
    page.ClosePage();
    EXPECT_EQ(page.TimerBits(), 0);
}

// Forty rows are enough for Page Down to scroll, as the first check confirms. Once the user tool
// bar is on, the same key must leave ScrollY unchanged.
TEST_F(PageWindowCommandsTest, KeysGoToTheViewExceptInTheToolBar) {
    std::vector<Row> rows;
    for (int i = 0; i < 40; ++i) rows.push_back({Text("row " + std::to_string(i))});
    PageWindow& page = Show(rows);
    SendMessageA(window_, WM_KEYDOWN, VK_NEXT, 0);
    const int32_t scrolled = page.View().ScrollY();
    EXPECT_GT(scrolled, 0);
    page.SetUserToolBar(true);
    SendMessageA(window_, WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(page.View().ScrollY(), scrolled);
}

// Open reports the new window to the host, and its focus activates document 0. A successful
// ShowPage activates the shown member's document, and so does kActivateDocument. A failed ShowPage
// activates nothing. Destroying the window reports it to the host.
TEST_F(PageWindowCommandsTest, TheReaderHearsOfWindowsAndDocuments) {
    PageWindow& page = Open();
    ASSERT_EQ(host_.created, std::vector<PageWindow*>{&page});
    EXPECT_EQ(host_.activated, std::vector<uint8_t>{0}) << "the new window's focus makes its document active";
    host_.activated.clear();
    // Page 2 is given to the host, but page 9 never is, so ShowPage(9, 5) fails.
    host_.pages[2] = lect32::PageContent{"P", lect32::PageStyle{}, Content({{Text("x")}}), {}};
    ASSERT_TRUE(page.ShowPage(2, 4));
    EXPECT_EQ(host_.activated, std::vector<uint8_t>{4});
    SendMessageA(window_, PageWindow::kActivateDocument, 0, 0);
    EXPECT_EQ(host_.activated, (std::vector<uint8_t>{4, 4}));
    EXPECT_FALSE(page.ShowPage(9, 5)) << "a page that cannot be read";
    EXPECT_EQ(host_.activated.size(), 2u) << "a page that cannot be read changes no active document";
    DestroyWindow(window_);
    window_ = nullptr;
    EXPECT_EQ(host_.destroyed, std::vector<PageWindow*>{&page});
}

// With the third argument true, ShowPage refuses the page and member already shown. The same page
// of another member counts as a new page.
TEST_F(PageWindowCommandsTest, ThePageAlreadyShownIsNotShownAgainWhenAsked) {
    PageWindow& page = Show({{Text("x")}});
    EXPECT_FALSE(page.ShowPage(1, 0, true));
    EXPECT_TRUE(page.ShowPage(1, 0, false));
    EXPECT_TRUE(page.ShowPage(1, 1, true)) << "the same page of another member";
    EXPECT_FALSE(page.ShowPage(1, 1, true));
}

// While kLinkGroup is set, the related pages are the link slots in their own order, ids and values
// alike. Slot 2's id of -1 comes back unchanged.
TEST_F(PageWindowCommandsTest, RelatedPagesComeFromThePagesOwnStyle) {
    lect32::PageContent content{"P", lect32::PageStyle{}, Content({{Text("x")}}), {}};
    content.style.flags = lect32::PageStyle::kLinkGroup;
    content.style.links[0] = {7, 1};
    content.style.links[2] = {-1, 0};
    content.style.links[1] = {3, 2};
    host_.pages[5] = content;
    PageWindow& page = Open();
    ASSERT_TRUE(page.ShowPage(5, 0));
    const lect32::RelatedPages related = page.GetRelatedPages();
    EXPECT_EQ(related.page[0], 7);
    EXPECT_EQ(related.link[0], 1);
    EXPECT_EQ(related.page[1], 3);
    EXPECT_EQ(related.link[1], 2);
    EXPECT_EQ(related.page[2], -1);
}

// The view first shows width 220. ApplyFixedPageStyle replaces it with the 150 passed to Open and
// also sets widthMode to 2 and group80Byte to 1.
TEST_F(PageWindowCommandsTest, UserToolBarPageKeepsItsWidthFixed) {
    PageWindow& page = Open(150, 100);
    host_.pages[1] = lect32::PageContent{"Bar", lect32::PageStyle{}, Content({{Text("x")}}), {}};
    ASSERT_TRUE(page.ShowPage(1, 0));
    EXPECT_EQ(+page.View().Style().width, 220);
    page.ApplyFixedPageStyle();
    EXPECT_EQ(+page.View().Style().width, 150);
    EXPECT_EQ(page.GetPageStyle().widthMode, 2);
    EXPECT_EQ(page.GetPageStyle().group80Byte, 1);
}

// 'mesta' appears only in the page name and the other words only in the rows, so a match must
// search both. FindText returns true only if every query word is found, and count then reaches 3.
TEST_F(PageWindowCommandsTest, AQuerySplitBetweenNameAndTextIsFound) {
    PageWindow& page = Show({{Text("hrad a zamek")}, {Text("most")}}, "Mapa mesta");
    const lect32::QueryWords query{{0, 0, 0}};
    std::vector<bool> found;
    size_t count = 0;
    EXPECT_TRUE(page.FindText(query, found, count, Finder({"mesta", "most", "hrad"})));
    EXPECT_EQ(count, 3u);
    found.clear();
    count = 0;
    // 'reka' is missing, so FindText fails. The found vector still records, word by word, which
    // ones were present.
    EXPECT_FALSE(page.FindText(query, found, count, Finder({"mesta", "most", "reka"})));
    EXPECT_EQ(found, (std::vector<bool>{true, true, false}));

    // 'mesta' is marked in the banner at characters 5 to 10 of "Mapa mesta", end excluded. 'most'
    // is marked at 0 to 4 of row 1.
    page.MarkFoundWords(query, false, Finder({"mesta", "most", "reka"}));
    EXPECT_EQ(page.GetBanner().FoundWords(), (std::vector<lect32::FoundRange>{{5, 10}}));
    EXPECT_EQ(page.View().Row(1).marked, (std::vector<std::pair<uint16_t, uint16_t>>{{0, 4}}));
}

// Across these three cases, FindText finds the word only when the flags are kGroup100 and
// group100Byte is 0. Setting group100Byte to 1, or using flags without that bit, makes the page
// find nothing.
TEST_F(PageWindowCommandsTest, APageKeptOutOfSearchesFindsNothing) {
    struct Case {
        const char* name;
        uint16_t flags;
        uint8_t noSearch;
    };
    for (const Case c : {Case{"searched", lect32::PageStyle::kGroup100, 0}, Case{"no search", lect32::PageStyle::kGroup100, 1},
                         Case{"no template page", 0x0001, 0}}) {
        SCOPED_TRACE(c.name);
        lect32::PageContent content{"Mapa", lect32::PageStyle{}, Content({{Text("most")}}), {}};
        content.style.flags = c.flags;
        content.style.group100Byte = c.noSearch;
        host_.pages[3] = content;
        // The window opened for the first case is reused by the later ones, and each ShowPage
        // shows the new content stored under page 3.
        PageWindow& page = window_ ? *lect32::PageWindowOf(window_) : Open();
        ASSERT_TRUE(page.ShowPage(3, 0));
        std::vector<bool> found;
        size_t count = 0;
        const bool searched = c.flags == lect32::PageStyle::kGroup100 && c.noSearch == 0;
        EXPECT_EQ(page.FindText(lect32::QueryWords{{0}}, found, count, Finder({"most"})), searched);
    }
}

}  // namespace
