// The reader's reading tools on the running sample, driven through their keys and dialogs: the
// keyword index (F4) with its page choice, the note of the page shown (F6) and the bookmarks (F5);
// and the notes folder asked for when a document's folder takes no writes.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/chrome_in_force.h"
#include "navigate/navigate_parts.h"
#include "navigate/keyword_index_dialog.h"
#include "navigate/main_commands.h"
#include "navigate/notes_dialogs.h"
#include "navigate/notes_file.h"
#include "navigate/page_window_list.h"
#include "page/window/page_window.h"
#include "resources/lect32_ids.h"
#include "running_reader.h"
#include "shell/main_chrome.h"
#include "shell/tool_bar.h"
#include "store/system/navigation_requests.h"
#include "winplat/controls.h"
#include "winplat/cp1250.h"
#include "winplat/profile.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "navigate_parts_in_force.h"
#include "../store/store_parts_in_force.h"

namespace {

using lect32_tests::Chrome;

// Dialog controls are driven through the ANSI calls, so expected texts are converted from UTF-8 to
// code page 1250 before they are compared.
std::string Cp(const std::string& utf8) {
    return winplat::cp1250::fromUtf8(utf8);
}

// Returns "(none)" when the list has no selection, so a failed expectation prints a readable
// value.
std::string SelectedText(HWND dialog, int list) {
    const LRESULT row = SendDlgItemMessageA(dialog, list, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR) return "(none)";
    char text[256] = {};
    SendDlgItemMessageA(dialog, list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    return text;
}

// Collects every row in list order, which is the order the dialog shows.
std::vector<std::string> Rows(HWND dialog, int list) {
    std::vector<std::string> rows;
    const LRESULT count = SendDlgItemMessageA(dialog, list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        char text[256] = {};
        SendDlgItemMessageA(dialog, list, LB_GETTEXT, static_cast<WPARAM>(row),
                            reinterpret_cast<LPARAM>(text));
        rows.emplace_back(text);
    }
    return rows;
}

// A start of -1 makes LB_FINDSTRINGEXACT search the whole list from its first row. ASSERT_NE
// returns only from this helper, so a missing row fails the test while the caller's script goes
// on.
void SelectRow(HWND dialog, int list, const std::string& text) {
    const LRESULT row = SendDlgItemMessageA(dialog, list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(text.c_str()));
    ASSERT_NE(row, LB_ERR) << text;
    SendDlgItemMessageA(dialog, list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

class ReaderNotesTest : public running_reader::OnTheSample {
  protected:
    ReaderNotesTest() : OnTheSample(running_reader::GoldenScreen()) {}
    // A null value deletes the MemoDir key. Deleting it before the reader starts keeps a folder
    // remembered by another test from redirecting where notes are written. TearDown deletes it
    // again after the reader has ended.
    void SetUp() override {
        WritePrivateProfileStringA("VuzOdurod", "MemoDir", nullptr, "lectern.ini");
        OnTheSample::SetUp();
    }
    void TearDown() override {
        OnTheSample::TearDown();
        WritePrivateProfileStringA("VuzOdurod", "MemoDir", nullptr, "lectern.ini");
    }
    static lect32::PageWindow* page() { return lect32::PageWindowList::PageWindowOf(Chrome().pageWindow); }
    // Returns -2 when no page window exists, a value that no test expects.
    static int16_t shownPage() { return page() ? page()->CurrentPage() : -2; }
    static bool markShown() {
        const RECT mark = lect32::NoteIndicatorRect(Chrome().toolBar);
        return mark.right > mark.left && mark.bottom > mark.top;
    }
    void dialogImage(HWND dialog, const std::string& name) {
        EXPECT_TRUE(harness.expectImage(harness.windowImage(dialog, false), name));
    }
    // Reads the page's note through the document path, as the reader looks it up. The load's
    // result is not checked, so the string stays empty when the page has no note.
    std::string note(uint16_t onPage) const {
        std::string text;
        lect32::LoadPageNote(scratch.windows("ukazka.lcn"), onPage, text);
        return text;
    }
};

TEST_F(ReaderNotesTest, TheToolsAreOfferedOnTheSample) {
    // The tool bar states and page buttons are both derived from these facts about the loaded
    // sample.
    const lect32::CommandFacts facts = lect32::CurrentCommandFacts(lect32::NavigatePartsInForce());
    EXPECT_TRUE(facts.keywordIndex) << "the sample has a keyword index beside it";
    for (const UINT command :
         {lect32::res::kCommandIndex, lect32::res::kCommandNotes, lect32::res::kCommandBookmarks}) {
        EXPECT_TRUE(lect32::CommandOffered(lect32::NavigatePartsInForce(), command)) << command;
        const std::vector<lect32::CommandState> states = lect32::ToolBarCommandStates(facts);
        // Each command must appear with its enabled flag set, not merely be listed.
        EXPECT_NE(std::find(states.begin(), states.end(), lect32::CommandState{command, true}), states.end())
            << command;
    }
    EXPECT_TRUE(lect32::PageButtonStatesFor(facts)[lect32::kIndexPageButton]);
}

// Typing selects the first term beginning with the text in any case; Enter takes its one page.
TEST_F(ReaderNotesTest, F4TypedPrefixSelectsATermAndItsOnePageOpens) {
    // Dialog scripts are queued before the key that opens them and run while the modal dialog is
    // up.
    harness.expectDialog("SELECTINDEX")
        .call([this](HWND dialog) {
            EXPECT_EQ(Rows(dialog, lect32::kKeywordList).size(), 10u);
            dialogImage(dialog, "keyword_index_dialog");
        })
        .type(101, "VI")
        .call([](HWND dialog) { EXPECT_EQ(SelectedText(dialog, 1001), "video"); })
        .type(101, "ta")
        .call([](HWND dialog) { EXPECT_EQ(SelectedText(dialog, 1001), "tabulka"); })
        .key(VK_RETURN);
    // F4 goes through the message loop like a real key press, which opens the index and runs the
    // script above.
    running_reader::KeyThroughLoop(VK_F4);
    EXPECT_EQ(shownPage(), 2) << "'tabulka' leads to page 2 alone";
}

// A term of two pages asks which, by title; cancelling that choice leaves the index open.
TEST_F(ReaderNotesTest, F4TermOfSeveralPagesAsksWhich) {
    // Two answers to the one index: the second finds it still open after the page choice was
    // cancelled.
    harness.expectDialog("SELECTINDEX")
        .call([](HWND dialog) { SelectRow(dialog, 1001, "hypertext"); })
        .key(VK_RETURN);
    // Escape in the page choice returns to the index. The scripts are consumed in order, so the
    // next one finds the index still open.
    harness.expectDialog("SELECTPAGEINDEX").key(VK_ESCAPE);
    harness.expectDialog("SELECTINDEX").key(VK_RETURN);
    harness.expectDialog("SELECTPAGEINDEX")
        .call([this](HWND dialog) {
            EXPECT_EQ(Rows(dialog, 1001), (std::vector<std::string>{"Hypertext", Cp("Úvod")}))
                << "the tooltip page listed by its name alone";
            dialogImage(dialog, "keyword_pages_dialog");
            // Rows are matched on their item data, which holds the page number here, so the row of
            // page 5 is chosen whatever its text.
            const LRESULT count = SendDlgItemMessageA(dialog, 1001, LB_GETCOUNT, 0, 0);
            for (LRESULT row = 0; row < count; ++row) {
                if (SendDlgItemMessageA(dialog, 1001, LB_GETITEMDATA, static_cast<WPARAM>(row), 0) == 5)
                    SendDlgItemMessageA(dialog, 1001, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
            }
        })
        .key(VK_RETURN);
    running_reader::KeyThroughLoop(VK_F4);
    EXPECT_EQ(shownPage(), 5) << "the row of page 5";
}

TEST_F(ReaderNotesTest, F6WritesANoteThatTheMarkAndTheListShow) {
    // Page 2 starts without a note, so the mark must be off before the dialog opens.
    lect32::SendGoToPage(lect32::StorePartsInForce().navigationRequests, 2, false);
    ASSERT_EQ(shownPage(), 2);
    EXPECT_FALSE(markShown());
    harness.expectDialog("EDITMEMO")
        .type(101, Cp("Zkontrolovat čísla v tabulce"))
        .call([this](HWND dialog) { dialogImage(dialog, "note_dialog"); })
        .press(IDOK);
    running_reader::KeyThroughLoop(VK_F6);
    EXPECT_EQ(note(2), Cp("Zkontrolovat čísla v tabulce"));
    EXPECT_TRUE(markShown());
    // The notes file is written beside the document, and ukazka.mem.new, the copy the write passes
    // through, is gone afterwards.
    EXPECT_TRUE(std::filesystem::exists(scratch.host("ukazka.mem")));
    EXPECT_FALSE(std::filesystem::exists(scratch.host("ukazka.mem.new")));

    // On another page the list names the annotated page; going there shows its note.
    lect32::SendGoToPage(lect32::StorePartsInForce().navigationRequests, 0, false);
    EXPECT_FALSE(markShown());
    // One F6 opens the dialog twice: button 202 on the selected title goes to that page, and the
    // dialog comes back there showing that page's note.
    harness.expectDialog("EDITMEMO")
        .call([](HWND dialog) {
            EXPECT_EQ(Rows(dialog, 1001), std::vector<std::string>{"Tabulka"});
            EXPECT_EQ(GetWindowTextLengthA(GetDlgItem(dialog, 101)), 0) << "page 0 has no note";
            SelectRow(dialog, 1001, "Tabulka");
        })
        .press(202);
    harness.expectDialog("EDITMEMO")
        .call([](HWND dialog) {
            char text[256] = {};
            GetDlgItemTextA(dialog, 101, text, sizeof text);
            EXPECT_EQ(std::string(text), Cp("Zkontrolovat čísla v tabulce"));
        })
        .press(IDCANCEL);
    running_reader::KeyThroughLoop(VK_F6);
    EXPECT_EQ(shownPage(), 2);
    EXPECT_TRUE(markShown());
}

TEST_F(ReaderNotesTest, F6EmptyingOrDeletingANoteRemovesItAndItsTitle) {
    struct Case {
        const char* how;
        bool byDelete;
    };
    // Each case first writes "x" on page 2. The first case's removal leaves page 2 without a note,
    // so the second case starts from the same state.
    for (const Case c : {Case{"emptied", false}, Case{"deleted", true}}) {
        lect32::SendGoToPage(lect32::StorePartsInForce().navigationRequests, 2, false);
        harness.expectDialog("EDITMEMO").type(101, "x").press(IDOK);
        running_reader::KeyThroughLoop(VK_F6);
        ASSERT_EQ(note(2), "x") << c.how;
        if (c.byDelete) {
            // The confirmation is queued before the dialog script because it appears while button
            // 201 is handled.
            harness.answerMessageBox(Cp("Opravdu chcete vymazat poznámku ?"), IDYES);
            harness.expectDialog("EDITMEMO").press(201);
        } else {
            // Setting the text clears an edit control's modify flag, and an unchanged note writes
            // nothing (see the next test), so the flag is set again by hand.
            harness.expectDialog("EDITMEMO")
                .call([](HWND dialog) { SetDlgItemTextA(dialog, 101, ""); })
                .call([](HWND dialog) { SendDlgItemMessageA(dialog, 101, EM_SETMODIFY, TRUE, 0); })
                .press(IDOK);
        }
        running_reader::KeyThroughLoop(VK_F6);
        EXPECT_EQ(note(2), "") << c.how;
        EXPECT_FALSE(markShown()) << c.how;
        // Annotated pages are gathered from the program's linked documents. An empty list shows
        // that the title was removed along with the note.
        const std::vector<lect32::AnnotatedPage> pages =
            lect32::CollectAnnotatedPages(lect32::NavigatePartsInForce().program.linkedDocuments);
        EXPECT_TRUE(pages.empty()) << c.how << ": the title went with the note";
    }
}

TEST_F(ReaderNotesTest, F6UnchangedOrCancelledWritesNothing) {
    // OK on an untouched field and Cancel each close the dialog without a write.
    for (const int button : {IDOK, IDCANCEL}) {
        harness.expectDialog("EDITMEMO").press(button);
        running_reader::KeyThroughLoop(VK_F6);
    }
    harness.expectDialog("EDITMEMO").type(101, "zapomenout").press(IDCANCEL);
    running_reader::KeyThroughLoop(VK_F6);
    EXPECT_FALSE(std::filesystem::exists(scratch.host("ukazka.mem"))) << "nothing was written";
}

// A note whose write fails is offered again with its text, never dropped: Retry brings the dialog
// back as it was left and OK writes it once the place takes writes again.
TEST_F(ReaderNotesTest, F6FailedWriteOffersTheTextAgain) {
    std::filesystem::create_directory(scratch.host("ukazka.mem.new"));  // the copy cannot be made
    // The same error text is expected for both failed writes below.
    const std::string failed = Cp("Chyba při otevírání souboru s poznámkami a záložkami.");
    harness.expectDialog("EDITMEMO").type(101, "neztratit").press(IDOK);
    // Retry brings the note dialog back. Its script removes the blocking folder before pressing
    // OK, so the second write succeeds.
    harness.answerMessageBox(failed, IDRETRY);
    harness.expectDialog("EDITMEMO")
        .call([this](HWND dialog) {
            char text[256] = {};
            GetDlgItemTextA(dialog, 101, text, sizeof text);
            EXPECT_EQ(std::string(text), "neztratit");
            std::filesystem::remove(scratch.host("ukazka.mem.new"));
        })
        .press(IDOK);
    running_reader::KeyThroughLoop(VK_F6);
    // No page was requested, so the note lands on the start page, page 0.
    EXPECT_EQ(note(0), "neztratit");
    EXPECT_TRUE(markShown());

    // Cancel after a failure leaves no file and no mark.
    std::filesystem::create_directory(scratch.host("ukazka.mem.new"));
    // A new blocking folder makes this write fail too, and Cancel on the error gives up the
    // changed text.
    harness.expectDialog("EDITMEMO").type(101, "jinak").press(IDOK);
    harness.answerMessageBox(failed, IDCANCEL);
    running_reader::KeyThroughLoop(VK_F6);
    EXPECT_EQ(note(0), "neztratit") << "the old note stays";
}

// A notes file that is not one says so and is left as it is.
TEST_F(ReaderNotesTest, F6DamagedNotesFileIsReportedAndKept) {
    { std::ofstream(scratch.host("ukazka.mem")) << "not a notes file"; }
    // Only the error is answered; no note dialog is queued.
    harness.answerMessageBox(Cp("Chyba při otevírání souboru s poznámkami a záložkami."), IDOK);
    running_reader::KeyThroughLoop(VK_F6);
    // "not a notes file" is 16 bytes, so an unchanged size shows the file was neither rewritten
    // nor truncated.
    EXPECT_EQ(std::filesystem::file_size(scratch.host("ukazka.mem")), 16u);
}

// A bookmark added on the page shown, prefilled with its title; "Zavřít" keeps it; "Nalistovat"
// goes there; a list left as it was writes nothing.
TEST_F(ReaderNotesTest, F5AddsABookmarkAndGoesToIt) {
    lect32::SendGoToPage(lect32::StorePartsInForce().navigationRequests, 7, false);
    // Button 201 opens the add dialog, scripted separately below. The IDCANCEL that follows closes
    // the bookmark list after the addition and keeps the bookmark.
    harness.expectDialog("BOOKMARKS").press(201).press(IDCANCEL);
    // The field comes prefilled with the page's title. The typed text replaces it, as the list
    // rows later show.
    harness.expectDialog("ADDBOOKMARK")
        .call([this](HWND dialog) {
            char text[256] = {};
            GetDlgItemTextA(dialog, 101, text, sizeof text);
            EXPECT_EQ(std::string(text), "Video") << "the page's title";
            dialogImage(dialog, "add_bookmark_dialog");
        })
        .type(101, Cp("Ukázka videa"))
        .press(IDOK);
    running_reader::KeyThroughLoop(VK_F5);
    ASSERT_TRUE(std::filesystem::exists(scratch.host("ukazka.mem")));
    // The write time taken here lets the next step show that opening and closing the list leaves
    // the file untouched.
    const auto written = std::filesystem::last_write_time(scratch.host("ukazka.mem"));

    lect32::SendGoToPage(lect32::StorePartsInForce().navigationRequests, 0, false);
    harness.expectDialog("BOOKMARKS").press(IDCANCEL);
    running_reader::KeyThroughLoop(VK_F5);
    EXPECT_EQ(std::filesystem::last_write_time(scratch.host("ukazka.mem")), written) << "no change, no write";
    EXPECT_EQ(shownPage(), 0);

    harness.expectDialog("BOOKMARKS")
        .call([this](HWND dialog) {
            EXPECT_EQ(Rows(dialog, 1001), std::vector<std::string>{Cp("Ukázka videa")});
            EXPECT_EQ(SelectedText(dialog, 1001), Cp("Ukázka videa")) << "the first row selected";
            dialogImage(dialog, "bookmarks_dialog");
        })
        .press(IDOK);
    // OK on the selected bookmark goes to page 7, where the bookmark was added.
    running_reader::KeyThroughLoop(VK_F5);
    EXPECT_EQ(shownPage(), 7);
}

TEST_F(ReaderNotesTest, F5DeletingAsksAndWithoutASelectionSaysSo) {
    lect32::SendGoToPage(lect32::StorePartsInForce().navigationRequests, 3, false);
    // Bookmarks are added as "b" and then "a", yet the list shows "a" first, so its rows are
    // sorted.
    for (const char* text : {"b", "a"}) {
        harness.expectDialog("BOOKMARKS").press(201).press(IDCANCEL);
        harness.expectDialog("ADDBOOKMARK").type(101, text).press(IDOK);
        running_reader::KeyThroughLoop(VK_F5);
    }
    // The three answers are consumed in order by the three presses of 202 below.
    harness.answerMessageBox(Cp("Opravdu chcete vymazat označenou záložku ?"), IDNO);
    harness.answerMessageBox(Cp("Opravdu chcete vymazat označenou záložku ?"), IDYES);
    harness.answerMessageBox(Cp("Není vybrána žádná záložka."), IDOK);
    // The first delete is answered No and keeps both rows. The second removes the selected first
    // row, "a". With the selection cleared, the third only reports that no bookmark is selected.
    harness.expectDialog("BOOKMARKS")
        .call([](HWND dialog) {
            EXPECT_EQ(Rows(dialog, 1001), (std::vector<std::string>{"a", "b"}));
        })
        .press(202)
        .call([](HWND dialog) { EXPECT_EQ(Rows(dialog, 1001).size(), 2u) << "answered No"; })
        .press(202)
        .call([](HWND dialog) {
            EXPECT_EQ(Rows(dialog, 1001), std::vector<std::string>{"b"});
            SendDlgItemMessageA(dialog, 1001, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        })
        .press(202)
        .press(IDCANCEL);
    running_reader::KeyThroughLoop(VK_F5);
    // The remaining bookmark keeps its text and its page, 3.
    std::vector<lect32::MemberBookmark> marks = lect32::CollectBookmarks(lect32::NavigatePartsInForce().program.linkedDocuments);
    EXPECT_EQ(marks, (std::vector<lect32::MemberBookmark>{{"b", 3, 0}}));
}

// The sample's folder taken for a read-only medium (also for root) while it lives.
struct WriteProtected {
    // Marks the folder as write-protected for the test platform. The destructor resets this so
    // later tests find the folder writable, and copying is deleted so only one object ever resets
    // it.
    explicit WriteProtected(const std::string& hostFolder) { winplat::testing::setWriteProtectedFolder(hostFolder); }
    ~WriteProtected() { winplat::testing::setWriteProtectedFolder(""); }
    WriteProtected(const WriteProtected&) = delete;
    WriteProtected& operator=(const WriteProtected&) = delete;
};

// Refusal messages show the folder in upper case. The cast to unsigned char keeps std::toupper
// defined for code page 1250 bytes above 127, which it leaves unchanged.
std::string UpperAscii(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A note typed on a document whose folder takes no writes: the folder dialog offers a folder the
// user may write to; folders refused say which and why; leaving the dialog brings the note back
// as typed; OK on the folder offered stores it there and remembers the folder.
TEST_F(ReaderNotesTest, F6OnAReadOnlyFolderKeepsTheNoteUntilItIsStoredInTheFolderOffered) {
    // The whole scratch folder, where the sample lives, refuses writes until the test ends.
    const WriteProtected readOnly(scratch.host("").string());
    lect32::SendGoToPage(lect32::StorePartsInForce().navigationRequests, 2, false);
    // The offered folder is read before the dialog opens, so the dialog's field can be compared
    // with it.
    const std::string offered = lect32::ProposedNotesFolder();
    ASSERT_FALSE(offered.empty());
    vazazi_test::ScratchFolder elsewhere;
    { std::ofstream(elsewhere.host("soubor")) << "a file where a folder is asked for"; }
    // A folder path under an ordinary file, which cannot be made. Its trailing backslash is part
    // of the path that the refusal message names.
    const std::string underAFile = elsewhere.windows("soubor\\poznamky") + "\\";
    const std::string inTheReadOnlyFolder = scratch.windows("poznamky") + "\\";
    const std::string otherDisk =
        Cp("Na disk nelze zapisovat. Chcete vytvořit soubor s poznámkami a záložkami na pevném disku ?");
    const std::string notMade = Cp("Nepodařilo se vytvořit adresář.");
    const std::string typed = Cp("Neztratit: čísla v tabulce");

    harness.expectDialog("EDITMEMO").type(101, typed).press(IDOK);
    // Message boxes are answered in the order they appear: the question first, then one refusal
    // for each of the three folders typed below.
    harness.answerMessageBox(otherDisk, IDYES);
    harness.answerMessageBox(notMade + Cp("\n\nAdresář: ") + UpperAscii(underAFile) +
                                 Cp("\nV cestě stojí soubor stejného jména."), IDOK);
    harness.answerMessageBox(notMade + Cp("\n\nAdresář: ") + UpperAscii(inTheReadOnlyFolder) +
                                 Cp("\nDo adresáře nelze zapisovat."), IDOK);
    // An empty field gets its own message, without a folder line.
    harness.answerMessageBox(notMade + Cp("\nNení zadán žádný adresář."), IDOK);
    // The script types each refused folder in turn, checks that the dialog stays open, and then
    // cancels.
    harness.expectDialog("EDITMEMOPATH")
        .call([&](HWND dialog) {
            char field[MAX_PATH] = {};
            GetDlgItemTextA(dialog, 1001, field, sizeof field);
            EXPECT_EQ(std::string(field), offered) << "a folder is offered, not an empty field";
        })
        .type(1001, underAFile)
        .press(IDOK)
        .type(1001, inTheReadOnlyFolder)
        .press(IDOK)
        .call([](HWND dialog) { SetDlgItemTextA(dialog, 1001, ""); })
        .press(IDOK)
        .call([](HWND dialog) { EXPECT_TRUE(IsWindow(dialog)) << "stays after each refusal"; })
        .press(IDCANCEL);
    // The note comes back as typed; OK asks again, and the folder offered takes it.
    harness.expectDialog("EDITMEMO")
        .call([&](HWND dialog) {
            char text[256] = {};
            GetDlgItemTextA(dialog, 101, text, sizeof text);
            EXPECT_EQ(std::string(text), typed) << "the typed note is kept";
        })
        .press(IDOK);
    // The second round asks again, and OK on the unchanged offered folder stores the note there.
    harness.answerMessageBox(otherDisk, IDYES);
    harness.expectDialog("EDITMEMOPATH").press(IDOK);
    running_reader::KeyThroughLoop(VK_F6);

    EXPECT_EQ(note(2), typed);
    EXPECT_EQ(lect32::ReadNotesFolder(), offered) << "the folder is remembered";
    // Later lookups for the document find its notes file in the offered folder.
    EXPECT_EQ(lect32::FindNotesFile(scratch.windows("ukazka.lcn")), offered + "ukazka.mem");
    EXPECT_FALSE(std::filesystem::exists(scratch.host("ukazka.mem"))) << "nothing beside the document";
    // The refused folder inside the read-only place was never created.
    EXPECT_FALSE(std::filesystem::exists(scratch.host("poznamky")));
    EXPECT_TRUE(markShown());
}

// The headless session: a term chosen in the index, a note written on its page, the reader ended
// and started again on the sample, the note still there and marked.
TEST_F(ReaderNotesTest, NoteWrittenOnAnIndexPageSurvivesAReopen) {
    // Typing "zv" selects the term that leads to page 3.
    harness.expectDialog("SELECTINDEX").type(101, "zv").key(VK_RETURN);
    running_reader::KeyThroughLoop(VK_F4);
    ASSERT_EQ(shownPage(), 3) << "'zvuk'";
    harness.expectDialog("EDITMEMO").type(101, Cp("Přehrát zvuk nahlas")).press(IDOK);
    running_reader::KeyThroughLoop(VK_F6);
    // The reader is ended and started again on the same scratch folder, so only what was written
    // to disk survives.
    running_reader::End(harness);

    ASSERT_TRUE(running_reader::Start(scratch, harness, "ukazka.lcn"));
    EXPECT_FALSE(markShown()) << "the start page has no note";
    harness.expectDialog("SELECTINDEX").type(101, "zv").key(VK_RETURN);
    running_reader::KeyThroughLoop(VK_F4);
    ASSERT_EQ(shownPage(), 3);
    EXPECT_TRUE(markShown());
    harness.expectDialog("EDITMEMO")
        .call([](HWND dialog) {
            char text[256] = {};
            GetDlgItemTextA(dialog, 101, text, sizeof text);
            EXPECT_EQ(std::string(text), Cp("Přehrát zvuk nahlas"));
        })
        .press(IDCANCEL);
    running_reader::KeyThroughLoop(VK_F6);
}

// A document whose folder takes no writes: 3316 asked, the folder chosen in "EDITMEMOPATH", the
// note written there and the folder remembered; the next note goes there without a question.
class NotesFolderDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { WritePrivateProfileStringA("VuzOdurod", "MemoDir", nullptr, "lectern.ini"); }
    void TearDown() override { WritePrivateProfileStringA("VuzOdurod", "MemoDir", nullptr, "lectern.ini"); }
    std::string document() const { return scratch.windows("cdrom\\manual.lcn"); }
    lect32::NoteSave save(uint16_t page, const std::string& text) {
        // SavePageNote is called directly, with no running reader. NotesFolderDialogs supplies the
        // question and the folder dialog, which the harness queue answers.
        return lect32::SavePageNote(document(), page, text, "Titulek", lect32::NotesFolderDialogs(lect32::StorePartsInForce(), nullptr));
    }
    winplat::test::Harness harness{running_reader::GoldenScreen()};
    lect32::ReaderContext context;
    vazazi_test::ScratchFolder scratch;
};

TEST_F(NotesFolderDialogTest, ReadOnlyDocumentFolderAsksOnceForAFolder) {
    // The program's own path is set for this test and cleared at its end.
    winplat::testing::setModulePath(nullptr, "C:\\lect32\\lect32.exe");
    const std::string question =
        Cp("Na disk nelze zapisovat. Chcete vytvořit soubor s poznámkami a záložkami na pevném disku ?");
    harness.answerMessageBox(question, IDNO);
    // Answering No declines the save, so no folder is asked for.
    EXPECT_EQ(save(1, "a"), lect32::NoteSave::Declined);

    // A folder that cannot be made is refused and the dialog stays; one that can is made.
    harness.answerMessageBox(question, IDYES);
    // The refusal names a folder under manual.lcn, which the next lines make into a file. The path
    // is shown in upper case and ends in a backslash.
    harness.answerMessageBox(Cp("Nepodařilo se vytvořit adresář.\n\nAdresář: ") +
                                 UpperAscii(scratch.windows("manual.lcn") + "\\x\\") +
                                 Cp("\nV cestě stojí soubor stejného jména."),
                             IDOK);
    // This folder is typed without a trailing backslash; it is remembered with one.
    const std::string folder = scratch.windows("notes\\lectern");
    { std::ofstream(scratch.host("manual.lcn")) << "a file, where no folder can be made"; }
    harness.expectDialog("EDITMEMOPATH")
        .call([this](HWND dialog) {
            char field[MAX_PATH] = {};
            GetDlgItemTextA(dialog, 1001, field, sizeof field);
            EXPECT_EQ(std::string(field), lect32::ProposedNotesFolder()) << "the folder offered";
            // The folder offered lies in this run's own state folder: the picture is of the
            // dialog with its field emptied.
            SetDlgItemTextA(dialog, 1001, "");
            // The emptied field is repainted so that the picture taken next shows it empty.
            UpdateWindow(GetDlgItem(dialog, 1001));
            EXPECT_TRUE(harness.expectImage(harness.windowImage(dialog, false), "notes_folder_dialog"));
        })
        .type(1001, scratch.windows("manual.lcn") + "\\x")
        .press(IDOK)
        .call([](HWND dialog) { EXPECT_TRUE(IsWindow(dialog)) << "stays after the refusal"; })
        .type(1001, folder)
        .press(IDOK);
    EXPECT_EQ(save(1, "a"), lect32::NoteSave::Saved);
    // The chosen folder is remembered with a trailing backslash added.
    EXPECT_EQ(lect32::ReadNotesFolder(), folder + "\\");
    EXPECT_TRUE(std::filesystem::exists(scratch.host("notes/lectern/manual.mem")));

    // The remembered folder is used without asking, since any question would find no answer
    // queued.
    EXPECT_EQ(save(2, "b"), lect32::NoteSave::Saved) << "no question: the harness has none queued";
    std::string text;
    // Page 2's note is read back through the remembered folder.
    EXPECT_EQ(lect32::LoadPageNote(document(), 2, text), lect32::NoteRead::Found);
    EXPECT_EQ(text, "b");
    // The module path is reset so later tests see the platform's own path.
    winplat::testing::clearModulePaths();
}

}  // namespace
