// The history dialog of the program's resources, answered on the headless desktop: its lines
// newest first with the place before the current one selected, the choice shown with an entry, in
// its own document when it lies in another one, whose names are read without switching to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigate/full_history_dialog.h"
#include "navigate/linked_document_set.h"
#include "viewer/navigate/navigation_fixture.h"

namespace {

using navigation_fixture::NavigationTest;

// The dialog as the user saw it.
struct SeenDialog {
    std::vector<std::string> lines;
    int selected = -1;
    std::string caption;
    std::string cancel;
    POINT middle{};
};

std::string ItemText(HWND dialog, int id) {
    char text[256] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void Look(HWND dialog, SeenDialog& seen) {
    const HWND list = GetDlgItem(dialog, lect32::kFullHistoryList);
    const auto count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char line[256] = {};
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
        seen.lines.emplace_back(line);
    }
    seen.selected = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    char caption[64] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    seen.caption = caption;
    seen.cancel = ItemText(dialog, IDCANCEL);
    RECT box{};
    GetWindowRect(dialog, &box);
    seen.middle = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

void Select(HWND dialog, int line) {
    SendDlgItemMessageA(dialog, lect32::kFullHistoryList, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
}

TEST_F(NavigationTest, TheHistoryListsTheNewestFirstWithThePlaceBeforeSelected) {
    openAlfa();
    kernel.GoToPage(5, 0, true);
    kernel.GoToPage(7, 0, true);
    SeenDialog seen;
    harness.expectDialog(lect32::kFullHistoryDialog).call([&](HWND d) { Look(d, seen); }).press(IDOK);
    EXPECT_EQ(kernel.ShowFullHistory(), 1);
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"Sedm\xE1", "P\xE1t\xE1", "Druh\xE1"}));
    EXPECT_EQ(seen.selected, 1);
    EXPECT_EQ(seen.caption, "Historie");
    EXPECT_EQ(seen.cancel, "Storno");
    EXPECT_NEAR(seen.middle.x, 400, 1);  // centred on the 800 x 600 screen
    EXPECT_NEAR(seen.middle.y, 300, 1);
    // The line chosen is shown as a new step.
    EXPECT_EQ(pages.shown.page, 5);
    EXPECT_EQ(history(), (std::vector<std::string>{"2@0", "5@0", "7@0", "5@0"}));
}

TEST_F(NavigationTest, TheHistoryAnsweredWithoutAChoiceLeavesEverything) {
    openAlfa();
    // A single line is selected as it is; Cancel chooses nothing.
    SeenDialog seen;
    harness.expectDialog(lect32::kFullHistoryDialog).call([&](HWND d) { Look(d, seen); }).press(IDCANCEL);
    EXPECT_EQ(kernel.ShowFullHistory(), 0);
    EXPECT_EQ(seen.selected, 0);
    kernel.GoToPage(5, 0, true);
    pages.calls.clear();
    // A double click on a line chooses it, as OK does.
    harness.expectDialog(lect32::kFullHistoryDialog).call([](HWND d) {
        Select(d, 1);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(lect32::kFullHistoryList, LBN_DBLCLK),
                     reinterpret_cast<LPARAM>(GetDlgItem(d, lect32::kFullHistoryList)));
    });
    EXPECT_EQ(kernel.ShowFullHistory(), 1);
    EXPECT_EQ(pages.calls, std::vector<std::string>{"show 2 of 0"});
    EXPECT_EQ(harness.answersQueued(), 0u);
}

TEST_F(NavigationTest, TheHistoryNamesPagesOfOtherDocumentsAndReturnsToThem) {
    openAlfa();
    kernel.GoToPage(5, 0, true);
    ASSERT_EQ(kernel.OpenLinkedDocument(0, 4, false), 1);
    opener.opens.clear();
    SeenDialog seen;
    std::vector<std::string> opensWhileAsked;
    const uint8_t active = objects.linkedDocuments.GetActiveMember();
    harness.expectDialog(lect32::kFullHistoryDialog)
        .call([&](HWND d) {
            Look(d, seen);
            opensWhileAsked = opener.opens;
            Select(d, 2);
        })
        .press(IDOK);
    EXPECT_EQ(kernel.ShowFullHistory(), 1);
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"Beta \xE8ty\xF8i", "P\xE1t\xE1", "Druh\xE1"}));
    // The names of the document left are read beside the open one, which stays open and active.
    EXPECT_TRUE(opensWhileAsked.empty());
    EXPECT_EQ(objects.linkedDocuments.GetActiveMember(), active);
    // The choice lies in the first document: it is opened again and its page shown.
    EXPECT_EQ(opener.opens, std::vector<std::string>{lowered(alfa)});
    EXPECT_EQ(kernel.CurrentVisited(), 0);
    EXPECT_EQ(pages.shown.page, 2);
    EXPECT_EQ(history(), (std::vector<std::string>{"2@0", "5@0", "4@1", "2@0"}));
}

// A tooltip page reached as a page (from the search results, say) is listed by its title as the
// other lists show it, without the "#TOOLTIP#" that marks it in the document.
TEST_F(NavigationTest, TheHistoryListsATooltipPageByItsShownTitle) {
    const std::string gama = built("gama", R"({"name": "gama", "title": "Gama",
        "names": {"1": "Začátek", "2": "#TOOLTIP#Vysvětlivka", "3": "#TOOLTIP#"},
        "properties": {"version": 10, "startPage": 1, "contentsPage": 1},
        "pages": [{"number": 1}, {"number": 2}, {"number": 3}]})");
    ASSERT_EQ(kernel.OpenDocument(gama.c_str(), false, -1), 1);
    kernel.GoToPage(2, 0, true);
    kernel.GoToPage(3, 0, true);
    SeenDialog seen;
    harness.expectDialog(lect32::kFullHistoryDialog).call([&](HWND d) { Look(d, seen); }).press(IDCANCEL);
    EXPECT_EQ(kernel.ShowFullHistory(), 0);
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"", "Vysv\xECtlivka", "Za\xE8\xE1tek"}));
}

}  // namespace
