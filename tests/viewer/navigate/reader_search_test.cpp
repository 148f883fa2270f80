// The search in the running reader on the sample: Ctrl+F, a word typed in a form the sample does not
// hold, Enter; the pages found listed by title in the results dialog, the first shown with the
// word's forms marked; F3 and Ctrl+F3 move on through the pages found; the dialog's refusals.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/chrome_in_force.h"
#include "navigate/main_commands.h"
#include "navigate/navigate_parts.h"
#include "navigate/page_window_list.h"
#include "navigate/reader_search.h"
#include "page/window/page_window.h"
#include "shell/main_chrome.h"
#include "shell/side_dock.h"
#include "running_reader.h"
#include "support/tool_runner.h"
#include "winplat/cp1250.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "navigate_parts_in_force.h"

namespace {

using lect32_tests::Chrome;

std::string Cp(const std::string& utf8) { return winplat::cp1250::fromUtf8(utf8); }

class ReaderSearchTest : public running_reader::OnTheSample {
protected:
    ReaderSearchTest() : OnTheSample(running_reader::GoldenScreen()) {}
    // The sample with its index's stems made by lcnstem, as the samples target writes it.
    void SetUp() override {
        REQUIRE_DOCUMENT_WRITER();
        ASSERT_TRUE(running_reader::BuildSample(scratch, "ukazka"));
        ASSERT_TRUE(tool_runner::run(std::string("LCNWRITER_STEMMER=") + LCNSTEM_PATH + " " PYTHON_EXECUTABLE " -B " +
                                     LCNWRITER_DIR " build " + tool_runner::quoted(scratch.host("ukazka.json")) + " " +
                                     tool_runner::quoted(scratch.host(""))));
        ASSERT_TRUE(running_reader::Start(scratch, harness, "ukazka.lcn"));
        std::string program = "C:" PROGRAM_FOLDER "/lect32.exe";
        std::replace(program.begin(), program.end(), '/', '\\');
        winplat::testing::setModulePath(nullptr, program);
    }
    void TearDown() override {
        OnTheSample::TearDown();
        winplat::testing::clearModulePaths();
    }
    static lect32::PageWindow* page() { return lect32::PageWindowList::PageWindowOf(Chrome().pageWindow); }
    static int16_t shownPage() { return page() ? page()->CurrentPage() : -2; }
    static lect32::ReaderSearch& search() { return lect32::NavigatePartsInForce().search; }
    static std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (const auto& row : search().Results()) out.push_back(row.title);
        return out;
    }
    static std::string windowText(HWND window) {
        char text[256] = {};
        GetWindowTextA(window, text, sizeof text);
        return text;
    }
    // The close button of a pane's caption in the dock, in dock coordinates; empty without one.
    static RECT DockCloseButton(HWND pane) {
        for (const lect32::DockPaneInfo& info : lect32::DockPanes(Chrome().dock)) {
            if (info.window != pane) continue;
            for (const lect32::DockButtonInfo& button : info.buttons)
                if (button.action == lect32::DockAction::Close) return button.rect;
        }
        return RECT{};
    }
    bool wordForms() const {
        return MLIB_BUILT && std::filesystem::exists("/usr/share/hunspell/cs_CZ.dic");
    }
};

TEST_F(ReaderSearchTest, CtrlFWithAnInflectedWordListsThePagesAndMarksTheFirst) {
    if (!wordForms()) GTEST_SKIP() << "word forms need libmlib.so (libhunspell-dev) and hunspell-cs";
    EXPECT_TRUE(lect32::CommandOffered(lect32::NavigatePartsInForce(), 1020)) << "Ctrl+F is no longer grey";
    EXPECT_FALSE(lect32::CurrentCommandFacts(lect32::NavigatePartsInForce()).findNextAvailable) << "F3 waits for results";
    harness.expectDialog("SEARCHTEXTDLG").type(101, "dokumentem").key(VK_RETURN);
    running_reader::PressThroughLoop(VK_CONTROL, 'F');
    harness.pump();
    EXPECT_EQ(titles(), (std::vector<std::string>{Cp("Obrázky a zvuk"), Cp("Rejstřík a obsah"), Cp("Úvod"), "Video",
                                                  Cp("Zákaz kopírování")}));
    ASSERT_NE(search().ResultsWindow(), nullptr);
    EXPECT_EQ(windowText(search().ResultsWindow()), Cp("Výsledek hledání (5 nalezených stránek)"));
    EXPECT_EQ(search().SelectedResult(), 0);
    EXPECT_EQ(shownPage(), 3) << "the first row's page";
    ASSERT_NE(page(), nullptr);
    EXPECT_TRUE(page()->View().FoundWordFlag()) << "'dokumentu' marked as a form of 'dokumentem'";
    EXPECT_EQ(search().History(), (std::vector<std::string>{"dokumentem"}));
    EXPECT_TRUE(lect32::CurrentCommandFacts(lect32::NavigatePartsInForce()).findNextAvailable);
    harness.expectImage(harness.screenshot(), "reader_search_results");

    // F3 past the page's last marked word goes to the next page found; Ctrl+F3 comes back.
    for (int i = 0; i < 4 && shownPage() == 3; ++i) running_reader::KeyThroughLoop(VK_F3);
    EXPECT_EQ(shownPage(), 4);
    EXPECT_EQ(search().SelectedResult(), 1);
    EXPECT_TRUE(page()->View().FoundWordFlag());
    for (int i = 0; i < 6 && shownPage() == 4; ++i) running_reader::PressThroughLoop(VK_CONTROL, VK_F3);
    EXPECT_EQ(shownPage(), 3);
    EXPECT_EQ(search().SelectedResult(), 0);
    for (int i = 0; i < 4; ++i) running_reader::PressThroughLoop(VK_CONTROL, VK_F3);
    EXPECT_EQ(search().SelectedResult(), 0) << "nothing before the first row";
}

TEST_F(ReaderSearchTest, WithoutWordFormsOnlyTheWordAsWritten) {
    harness.expectDialog("SEARCHTEXTDLG").type(101, "dokumentem").check(402, false).key(VK_RETURN);
    harness.answerMessageBox(Cp("Zadaný text nebyl nalezen."), IDOK);
    running_reader::PressThroughLoop(VK_CONTROL, 'F');
    harness.pump();
    EXPECT_TRUE(search().Results().empty());
    EXPECT_EQ(search().ResultsWindow(), nullptr);
    EXPECT_EQ(shownPage(), 0) << "the page shown stays";
}

TEST_F(ReaderSearchTest, AnEmptyQueryIsRefusedAndTheDialogStays) {
    harness.answerMessageBox(Cp("Je třeba zadat alespoň jeden znak."), IDOK);
    harness.expectDialog("SEARCHTEXTDLG").key(VK_RETURN).call([](HWND dialog) {
        EXPECT_TRUE(IsWindow(dialog)) << "still open after the refusal";
    }).key(VK_ESCAPE);
    running_reader::PressThroughLoop(VK_CONTROL, 'F');
    harness.pump();
    EXPECT_TRUE(search().History().empty());
}

TEST_F(ReaderSearchTest, RepeatingAQueryKeepsOneHistoryEntryAndTheNewestComesFirst) {
    for (const char* query : {"tabulka", "tabulka", "video", "tabulka"}) {
        harness.expectDialog("SEARCHTEXTDLG").call([](HWND dialog) {
            // The combo lists the history newest first.
            const HWND combo = GetDlgItem(dialog, 101);
            const auto count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
            const auto& history = lect32::NavigatePartsInForce().search.History();
            ASSERT_EQ(count, static_cast<LRESULT>(history.size()));
            if (count > 0) {
                char first[256] = {};
                SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
                EXPECT_EQ(first, history.back());
            }
        }).type(101, query).key(VK_RETURN);
        running_reader::PressThroughLoop(VK_CONTROL, 'F');
        harness.pump();
    }
    EXPECT_EQ(search().History(), (std::vector<std::string>{"tabulka", "video", "tabulka"}));
}

// Another program asks by WM_COPYDATA: the query and its flags (1 = titles only); the answer is the
// number of pages found, shown in the results.
TEST_F(ReaderSearchTest, ACopyDataRequestSearchesAndShowsThePagesFound) {
    std::string query = "video";
    COPYDATASTRUCT data{1, static_cast<DWORD>(query.size() + 1), query.data()};
    EXPECT_EQ(SendMessageA(Chrome().main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 1) << "the title 'Video'";
    EXPECT_EQ(titles(), std::vector<std::string>{"Video"});
    EXPECT_EQ(shownPage(), 7);
    data.dwData = 0;
    EXPECT_EQ(SendMessageA(Chrome().main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 2) << "titles and text";
}

// The results go to a pane of the dock while the dock shows, else to the results dialog; the
// dock's close button on the pane, or the dialog's "Zavřít", ends them.
TEST_F(ReaderSearchTest, TheCloseButtonEndsTheResults) {
    for (const bool docked : {true, false}) {
        SCOPED_TRACE(docked);
        ShowWindow(Chrome().dock, docked ? SW_SHOW : SW_HIDE);
        EXPECT_EQ(search().SearchFor("video", 0), 2) << "'Video' and the page that names it";
        const HWND results = search().ResultsWindow();
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(search().ResultsInDialog(), !docked);
        EXPECT_EQ(windowText(results), Cp("Výsledek hledání (2 nalezené stránky)"));
        EXPECT_EQ(lect32::NavigatePartsInForce().listPanes.results.GetItemCount(), 2);
        if (docked) {
            EXPECT_EQ(GetParent(results), Chrome().dock);
            const RECT close = DockCloseButton(results);
            ASSERT_LT(close.left, close.right) << "the results pane can be closed";
            POINT middle{(close.left + close.right) / 2, (close.top + close.bottom) / 2};
            ClientToScreen(Chrome().dock, &middle);
            harness.click(middle.x, middle.y);
        } else {
            // Resized, the button keeps 5 pixels from the right and bottom and the pane fills the
            // rest from (5, 6) to 5 pixels from the right and 17 above the button.
            MoveWindow(results, 40, 40, 300, 260, TRUE);
            RECT client{};
            GetClientRect(results, &client);
            const auto placeOf = [results](HWND control) {
                RECT box{};
                GetWindowRect(control, &box);
                MapWindowPoints(nullptr, results, reinterpret_cast<POINT*>(&box), 2);
                return box;
            };
            const RECT button = placeOf(GetDlgItem(results, IDCANCEL));
            const RECT pane = placeOf(GetDlgItem(results, 1000));
            EXPECT_EQ(button.right, client.right - 5);
            EXPECT_EQ(button.bottom, client.bottom - 5);
            EXPECT_EQ(pane.left, 5);
            EXPECT_EQ(pane.top, 6);
            EXPECT_EQ(pane.right, client.right - 5);
            EXPECT_EQ(pane.bottom, client.bottom - 17 - (button.bottom - button.top));
            EXPECT_EQ(lect32::NavigatePartsInForce().listPanes.results.Window(), GetDlgItem(results, 1000));
            SendMessageA(results, WM_COMMAND, IDCANCEL, 0);
        }
        harness.pump();
        EXPECT_EQ(search().ResultsWindow(), nullptr);
        EXPECT_FALSE(IsWindow(results));
        EXPECT_TRUE(search().Results().empty());
        EXPECT_EQ(lect32::NavigatePartsInForce().searchHits.GetCount(), 0);
        EXPECT_EQ(lect32::NavigatePartsInForce().listPanes.results.GetItemCount(), 0);
    }
}

}  // namespace
