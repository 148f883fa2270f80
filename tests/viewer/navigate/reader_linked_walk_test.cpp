// The reader started in-process on a document that links a second one, walked across the two as
// its links and commands send: a page link into the other member of the linked set and Back, the
// member shown kept active, and the linked-document request (7013) opening a document afresh or
// with the history going on, Back then crossing to the document left. Each document paints with
// a background colour of its own colour table (colour 2), so a page painted with the other
// member's tables shows.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "navigate/navigate_parts.h"
#include "navigate/full_history_dialog.h"
#include "navigate/navigation_kernel.h"
#include "navigate/page_window_list.h"
#include "navigate/program_objects.h"
#include "navigate/reader_wiring.h"
#include "page/layout/document_view.h"
#include "page/view/link_execution.h"
#include "navigate/main_commands.h"
#include "page/window/page_window.h"
#include "page/view/popup_stack.h"
#include "resources/lect32_ids.h"
#include "shell/current_document.h"
#include "shell/main_chrome.h"
#include "shell/navigation_window.h"
#include "shell/reader_services.h"
#include "shell/reader_startup.h"
#include "shell/tool_bar.h"
#include "shell/view_settings.h"
#include "store/system/navigation_requests.h"
#include "viewer/shell/open_fixture.h"
#include "running_reader.h"
#include "winplat_harness/harness.h"
#include "navigate_parts_in_force.h"
#include "../store/store_parts_in_force.h"
#include "../shell/shell_parts_in_force.h"

namespace {

using lect32_tests::Chrome;

// Page names as the descriptions give them (cp1250).
constexpr char kFirstOfA[] = "Za\xE8\xE1tek A";  // page 0 of A
constexpr char kPageOfB[] = "Str\xE1nka B";      // page 1 of B
constexpr char kFirstOfC[] = "T\xF8" "et\xED dokument";

// The background colours (colour 2 of each document's table).
constexpr COLORREF kBackgroundA = RGB(200, 230, 255);
constexpr COLORREF kBackgroundB = RGB(255, 220, 180);
constexpr COLORREF kBackgroundC = RGB(210, 255, 210);

// A (member 0): page 0 opens with a page link (kind 2) to page 1 of link number 1, B; its own
// page 1 is what a link resolved in the wrong member would show, and its name would give links
// to it a tip. Its linked-file table names B.
constexpr char kDocumentA[] = R"({"name": "prvni", "title": "Dokument A",
    "names": {"0": "Začátek A", "1": "#TOOLTIP#A jedna"},
    "properties": {"version": 10, "startPage": 0, "contentsPage": 0},
    "pageDefaults": {"flags": 6, "width": 500, "backColour": 2},
    "colours": [[0, 0, 0], [255, 255, 255], [200, 230, 255]],
    "fonts": {"main": [["Arial CE", 238]], "markers": [["Wingdings", 2]]},
    "styles": {"styles": {"0": {"name": "Text", "key": 113, "char": {"font": 0, "size": 14, "weight": 3, "flags": 0}},
                          "1": {"name": "Nadpis", "key": 114, "char": {"font": 0, "size": 16, "weight": 6, "flags": 0}}}},
    "links": ["\\druhy.lcn"],
    "fileTables": {"documents": ["\\druhy.lcn"]},
    "pages": [{"number": 0, "style": {"flags": 32, "bannerOn": 1, "bannerStyle": 1},
               "rows": [{"style": 0, "text": [{"link": {"kind": 2, "page": 1, "link": 1}, "text": "Do druhého dokumentu"}]},
                        {"style": 0, "text": "Dokument A, první stránka."}]},
              {"number": 1, "rows": [{"style": 0, "text": "Stránka jedna dokumentu A."}]}]})";

// B (member 1): its own tables (a larger, slanted text style), pages 0 and 1, copying forbidden;
// its linked-file table names C.
constexpr char kDocumentB[] = R"({"name": "druhy", "title": "Dokument B",
    "names": {"0": "Úvod B", "1": "Stránka B"},
    "properties": {"version": 10, "startPage": 0, "contentsPage": 0, "allowCopy": 0},
    "pageDefaults": {"flags": 6, "width": 500, "backColour": 2},
    "colours": [[0, 0, 0], [255, 255, 255], [255, 220, 180]],
    "fonts": {"main": [["Arial CE", 238]], "markers": [["Wingdings", 2]]},
    "styles": {"styles": {"0": {"name": "Text", "key": 113, "char": {"font": 0, "size": 18, "weight": 3, "flags": 2}},
                          "1": {"name": "Nadpis", "key": 114, "char": {"font": 0, "size": 20, "weight": 6, "flags": 0}}}},
    "fileTables": {"documents": ["\\treti.lcn"]},
    "pages": [{"number": 0, "rows": [{"style": 0, "text": "Úvod dokumentu B."}]},
              {"number": 1, "style": {"flags": 32, "bannerOn": 1, "bannerStyle": 1},
               "rows": [{"style": 0, "text": "Dokument B, stránka jedna."}]}]})";

// C: a document of its own: page 0, and the name of a page 1 that gives links to it a tip.
constexpr char kDocumentC[] = R"({"name": "treti", "title": "Dokument C",
    "names": {"0": "Třetí dokument", "1": "#TOOLTIP#Tip C"},
    "properties": {"version": 10, "startPage": 0, "contentsPage": 0},
    "pageDefaults": {"flags": 6, "width": 500, "backColour": 2},
    "colours": [[0, 0, 0], [255, 255, 255], [210, 255, 210]],
    "fonts": {"main": [["Arial CE", 238]], "markers": [["Wingdings", 2]]},
    "styles": {"styles": {"0": {"name": "Text", "key": 113, "char": {"font": 0, "size": 14, "weight": 3, "flags": 0}},
                          "1": {"name": "Nadpis", "key": 114, "char": {"font": 0, "size": 16, "weight": 6, "flags": 0}}}},
    "pages": [{"number": 0, "style": {"flags": 32, "bannerOn": 1, "bannerStyle": 1},
               "rows": [{"style": 0, "text": "Dokument C."}]}]})";

constexpr UINT kCopyCommand = lect32::PageWindow::kCopyCommand;

size_t CountPixels(const winplat::test::Image& image, COLORREF colour) {
    const uint32_t pixel =
        (uint32_t{GetRValue(colour)} << 16) | (uint32_t{GetGValue(colour)} << 8) | GetBValue(colour);
    size_t count = 0;
    for (const uint32_t p : image.pixels) count += p == pixel;
    return count;
}

// 7013 as a linked-document link sends it: the table entry, the page word and the history word.
void FollowLinkedDocument(uint16_t entry, uint16_t page, uint16_t history) {
    lect32::SendNavigationRequest(lect32::StorePartsInForce().navigationRequests, lect32::kLinkKind15Message, entry,
                                  static_cast<LPARAM>(page | (uint32_t{history} << 16)));
}

class ReaderLinkedWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DOCUMENT_WRITER();
        ASSERT_TRUE(open_fixture::build(scratch, "prvni", kDocumentA));
        ASSERT_TRUE(open_fixture::build(scratch, "druhy", kDocumentB));
        ASSERT_TRUE(open_fixture::build(scratch, "treti", kDocumentC));
        ASSERT_TRUE(running_reader::Start(scratch, harness, "prvni.lcn"));
    }
    void TearDown() override { running_reader::End(harness); }

    lect32::PageWindow* page() const { return lect32::PageWindowList::PageWindowOf(Chrome().pageWindow); }
    // The page shown as "page@member", and its banner's text.
    std::string shown() const {
        if (!page()) return "none";
        return std::to_string(page()->CurrentPage()) + "@" + std::to_string(page()->Document());
    }
    std::string banner() const { return page() ? page()->GetBanner().Text() : std::string(); }
    uint8_t activeMember() const { return lect32::NavigatePartsInForce().program.linkedDocuments.GetActiveMember(); }
    // The path of the document opened (member 0), lower case: the visited documents keep their
    // paths so, and a document opened again through them is named by that path.
    std::string firstMember() const {
        char path[MAX_PATH] = {};
        lect32::NavigatePartsInForce().program.linkedDocuments.GetMemberPath(0, path);
        std::string lowered = path;
        for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lowered;
    }
    winplat::test::Image pageImage() {
        harness.pump();
        return harness.windowImage(Chrome().pageWindow, true);
    }
    bool looksLike(const std::string& golden) { return harness.expectImage(pageImage(), golden); }
    // Whether the tool bar offers Copy, which follows the active member's permission.
    static bool copyOffered() {
        for (const lect32::ToolBarButtonInfo& b : lect32::ToolBarButtons(Chrome().toolBar))
            if (b.command == kCopyCommand) return !(b.flags & lect32::kButtonDisabled);
        return false;
    }
    // The tip of a page link to page 1 of member 0 in the page shown; empty for none.
    std::string tipOfLinkToPageOne() const {
        lect32::LinkTarget target;
        target.kind = 2;
        target.a = 1;
        const auto tip = page()->View().TooltipOf(lect32::LinkRecordOf(target));
        return tip ? tip->second : std::string();
    }
    // Which document's background the page window shows: each page fills most of it.
    char background() {
        const winplat::test::Image image = pageImage();
        const size_t half = image.pixels.size() / 2;
        if (CountPixels(image, kBackgroundA) > half) return 'A';
        if (CountPixels(image, kBackgroundB) > half) return 'B';
        if (CountPixels(image, kBackgroundC) > half) return 'C';
        return '?';
    }
    // A click on the first row of the page's view, where A's page 0 has its link.
    void clickFirstRow() {
        RECT view{};
        GetWindowRect(page()->ViewWindow(), &view);
        harness.click(view.left + 40, view.top + 12);
    }
    // A's page 0 with B's page 1 followed from it.
    void followLinkIntoB() {
        ASSERT_EQ(shown(), "0@0");
        clickFirstRow();
        ASSERT_EQ(shown(), "1@1");
    }

    winplat::test::Harness harness{running_reader::GoldenScreen()};
    lect32::ReaderContext context;
    vazazi_test::ScratchFolder scratch;
};

TEST_F(ReaderLinkedWalkTest, ALinkIntoTheOtherMemberShowsItsPageAndBackReturns) {
    lect32::NavigationKernel& navigation = lect32::NavigatePartsInForce().navigation;
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(lect32::NavigatePartsInForce().program.linkedDocuments.GetMemberCount(), 2);
    EXPECT_EQ(shown(), "0@0");
    EXPECT_EQ(banner(), kFirstOfA);
    EXPECT_EQ(background(), 'A');
    EXPECT_TRUE(copyOffered());
    EXPECT_TRUE(looksLike("linked_a_start"));

    clickFirstRow();
    EXPECT_EQ(shown(), "1@1");
    EXPECT_EQ(banner(), kPageOfB);
    EXPECT_EQ(activeMember(), 1);
    EXPECT_EQ(navigation.History().GetCount(), 2);
    EXPECT_EQ(background(), 'B');
    EXPECT_FALSE(copyOffered()) << "B forbids copying";
    EXPECT_TRUE(looksLike("linked_b_page"));

    lect32::SendNavigationRequest(lect32::StorePartsInForce().navigationRequests, lect32::kGoBackMessage, 0, 0);
    EXPECT_EQ(shown(), "0@0");
    EXPECT_EQ(banner(), kFirstOfA);
    EXPECT_EQ(activeMember(), 0);
    EXPECT_EQ(navigation.History().GetCount(), 1);
    EXPECT_TRUE(copyOffered());
    EXPECT_TRUE(looksLike("linked_a_start"));

    // Home from B's page: A's home page, with A active.
    followLinkIntoB();
    EXPECT_EQ(navigation.GoHome(), 1);
    EXPECT_EQ(shown(), "0@0");
    EXPECT_EQ(activeMember(), 0);
    EXPECT_EQ(navigation.History().GetCount(), 3);
    EXPECT_TRUE(looksLike("linked_a_start"));
}

// Whatever leaves another member active while B's page is shown, B is active again after: the
// page window's focus and its message 9018 make the member shown active, and a jump to a page B
// lacks (A names no fallback page) or the history dialog cancelled leave B's page and B active.
TEST_F(ReaderLinkedWalkTest, TheMemberShownStaysTheActiveOne) {
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"focus",
         [&] {
             lect32::NavigatePartsInForce().program.linkedDocuments.Activate(0);
             SetFocus(Chrome().main);
             SetFocus(Chrome().pageWindow);
         }},
        {"message 9018",
         [&] {
             lect32::NavigatePartsInForce().program.linkedDocuments.Activate(0);
             SendMessageA(Chrome().pageWindow, lect32::PageWindow::kActivateDocument, 0, 0);
         }},
        {"missing page", [&] { lect32::SendGoToPagePosition(lect32::StorePartsInForce().navigationRequests, 9, 1, 0, false); }},
        {"history dialog",
         [&] {
             harness.expectDialog(lect32::kFullHistoryDialog).press(IDCANCEL);
             EXPECT_EQ(lect32::NavigatePartsInForce().navigation.ShowFullHistory(), 0);
         }},
    };
    followLinkIntoB();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        harness.pump();
        EXPECT_EQ(shown(), "1@1");
        EXPECT_EQ(activeMember(), 1);
        EXPECT_EQ(banner(), kPageOfB);
        EXPECT_EQ(background(), 'B');
    }
    EXPECT_EQ(harness.answersQueued(), 0u);
}

// 7013 opens the linked file B as a document of its own, on its page 1: with the history word 0
// the navigation starts afresh there and Back has nowhere to go; any other word keeps the
// history, and Back crosses to A through the visited documents, opening it again.
TEST_F(ReaderLinkedWalkTest, TheLinkedFileOpensAfreshOrWithTheHistoryGoingOn) {
    const struct {
        uint16_t historyWord;
        bool fresh;
    } cases[] = {{0, true}, {1, false}, {0x100, false}};
    lect32::NavigationKernel& navigation = lect32::NavigatePartsInForce().navigation;
    const std::string a = firstMember();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.historyWord);
        navigation.OpenDocument(a.c_str(), false, lect32::NavigationKernel::kStartPage);
        ASSERT_EQ(shown(), "0@0");
        FollowLinkedDocument(0, 1, c.historyWord);
        EXPECT_EQ(shown(), "1@0");
        EXPECT_EQ(banner(), kPageOfB);
        EXPECT_NE(firstMember().find("druhy.lcn"), std::string::npos) << firstMember();
        EXPECT_EQ(navigation.History().GetCount(), c.fresh ? 1 : 2);
        EXPECT_TRUE(looksLike("linked_b_page"));

        lect32::SendNavigationRequest(lect32::StorePartsInForce().navigationRequests, lect32::kGoBackMessage, 0, 0);
        EXPECT_EQ(shown(), c.fresh ? "1@0" : "0@0");
        EXPECT_EQ(firstMember() == a, !c.fresh);
        EXPECT_EQ(banner(), c.fresh ? kPageOfB : kFirstOfA);
        EXPECT_EQ(navigation.CurrentVisited(), 0);
        EXPECT_TRUE(looksLike(c.fresh ? "linked_b_page" : "linked_a_start"));
    }
}

// From B's page, shown as member 1 of A, B's own linked-file table leads to C (7013 with the
// history going on). Back opens A again through the visited documents and shows B's page as
// member 1 with B active, as it was left; Back once more is A's first page.
TEST_F(ReaderLinkedWalkTest, BackCrossesToAPageOfTheOtherMemberOfTheDocumentLeft) {
    lect32::NavigationKernel& navigation = lect32::NavigatePartsInForce().navigation;
    const std::string a = firstMember();
    followLinkIntoB();
    FollowLinkedDocument(0, lect32::kLinkedStartPage, 1);
    EXPECT_EQ(shown(), "0@0");
    EXPECT_EQ(banner(), kFirstOfC);
    EXPECT_NE(firstMember().find("treti.lcn"), std::string::npos) << firstMember();
    EXPECT_EQ(background(), 'C');
    EXPECT_EQ(navigation.CurrentVisited(), 1);

    lect32::SendNavigationRequest(lect32::StorePartsInForce().navigationRequests, lect32::kGoBackMessage, 0, 0);
    EXPECT_EQ(firstMember(), a);
    EXPECT_EQ(navigation.CurrentVisited(), 0);
    EXPECT_EQ(shown(), "1@1");
    EXPECT_EQ(activeMember(), 1);
    EXPECT_EQ(banner(), kPageOfB);
    EXPECT_TRUE(looksLike("linked_b_page"));

    lect32::SendNavigationRequest(lect32::StorePartsInForce().navigationRequests, lect32::kGoBackMessage, 0, 0);
    EXPECT_EQ(shown(), "0@0");
    EXPECT_EQ(activeMember(), 0);
    EXPECT_TRUE(looksLike("linked_a_start"));
}

// A page name starting "#TOOLTIP#" gives links to its page a tip only in a document without
// linked ones: a page number alone does not say which member's page it is.
TEST_F(ReaderLinkedWalkTest, PageNamesGiveTipsOnlyInADocumentWithoutLinkedOnes) {
    EXPECT_EQ(tipOfLinkToPageOne(), "");
    ASSERT_EQ(lect32::NavigatePartsInForce().navigation.OpenDocument(scratch.windows("treti.lcn").c_str(), false,
                                                       lect32::NavigationKernel::kStartPage),
              1);
    EXPECT_EQ(lect32::NavigatePartsInForce().program.linkedDocuments.GetMemberCount(), 1);
    EXPECT_EQ(tipOfLinkToPageOne(), "Tip C");
}

}  // namespace

namespace {

// A popup of A's page over B's page: while it is open its member is the one on screen; once it
// closes B's page is the shown one again, and B the active member whose tables it paints with.
TEST_F(ReaderLinkedWalkTest, APopupOfTheOtherMemberLeavesThePageBelowShownAndActive) {
    followLinkIntoB();
    lect32::SendGoToPagePosition(lect32::StorePartsInForce().navigationRequests, 1, 0, 0, true);
    ASSERT_EQ(context.page.popups.GetCount(), 1);
    EXPECT_EQ(context.page.popups.GetTopMember(), 0);
    EXPECT_EQ(lect32::GetCurrentDocumentIndex(lect32::ShellPartsInForce()), 0);
    EXPECT_EQ(activeMember(), 0);
    lect32::OnMainCommand(lect32::NavigatePartsInForce(), lect32::res::kCommandBack);
    ASSERT_EQ(context.page.popups.GetCount(), 0);
    EXPECT_EQ(shown(), "1@1");
    EXPECT_EQ(lect32::GetCurrentDocumentIndex(lect32::ShellPartsInForce()), 1);
    EXPECT_EQ(activeMember(), 1);
    EXPECT_EQ(background(), 'B');
}

// Bookmarks and notes of both members: one sorted bookmark list whose rows lead each into its own
// document, each member's bookmark kept in its own notes file; a note of B listed from A by its
// title and gone to across the members.
TEST_F(ReaderLinkedWalkTest, BookmarksAndNotesOfBothMembersLeadIntoTheirOwnDocuments) {
    harness.expectDialog("BOOKMARKS").press(201).press(IDCANCEL);
    harness.expectDialog("ADDBOOKMARK").type(101, "z A").press(IDOK);
    running_reader::KeyThroughLoop(VK_F5);
    followLinkIntoB();
    harness.expectDialog("BOOKMARKS").press(201).press(IDCANCEL);
    harness.expectDialog("ADDBOOKMARK").type(101, "a B").press(IDOK);
    running_reader::KeyThroughLoop(VK_F5);
    harness.expectDialog("EDITMEMO").type(101, "pozn\xE1mka B").press(IDOK);
    running_reader::KeyThroughLoop(VK_F6);
    EXPECT_TRUE(std::filesystem::exists(scratch.host("prvni.mem")));
    EXPECT_TRUE(std::filesystem::exists(scratch.host("druhy.mem")));

    lect32::SendNavigationRequest(lect32::StorePartsInForce().navigationRequests, lect32::kGoBackMessage, 0, 0);
    ASSERT_EQ(shown(), "0@0");
    harness.expectDialog("BOOKMARKS")
        .call([](HWND dialog) {
            ASSERT_EQ(SendDlgItemMessageA(dialog, 1001, LB_GETCOUNT, 0, 0), 2);
            char first[64] = {};
            SendDlgItemMessageA(dialog, 1001, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
            EXPECT_EQ(std::string(first), "a B") << "sorted across the members";
            SendDlgItemMessageA(dialog, 1001, LB_SETCURSEL, 0, 0);
        })
        .press(IDOK);
    running_reader::KeyThroughLoop(VK_F5);
    EXPECT_EQ(shown(), "1@1");
    EXPECT_EQ(activeMember(), 1);

    lect32::SendNavigationRequest(lect32::StorePartsInForce().navigationRequests, lect32::kGoBackMessage, 0, 0);
    ASSERT_EQ(shown(), "0@0");
    harness.expectDialog("EDITMEMO")
        .call([](HWND dialog) {
            char row[64] = {};
            ASSERT_EQ(SendDlgItemMessageA(dialog, 1001, LB_GETCOUNT, 0, 0), 1);
            SendDlgItemMessageA(dialog, 1001, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(row));
            EXPECT_EQ(std::string(row), kPageOfB);
            SendDlgItemMessageA(dialog, 1001, LB_SETCURSEL, 0, 0);
        })
        .press(202);
    harness.expectDialog("EDITMEMO")
        .call([](HWND dialog) {
            char text[64] = {};
            GetDlgItemTextA(dialog, 101, text, sizeof text);
            EXPECT_EQ(std::string(text), "pozn\xE1mka B");
        })
        .press(IDCANCEL);
    running_reader::KeyThroughLoop(VK_F6);
    EXPECT_EQ(shown(), "1@1");
}

}  // namespace
