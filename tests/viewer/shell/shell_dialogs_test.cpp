// The text size and document information dialogs driven as a person would, the pane focus ring's
// moves, and the small helpers beside them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shell/pane_focus_ring.h"
#include "store/system/store_parts.h"
#include "shell/shell_dialogs.h"
#include "winplat/controls.h"
#include "winplat/dialogs.h"
#include "winplat/gdi.h"
#include "winplat/text.h"
#include "winplat/module.h"
#include "winplat_harness/harness.h"
#include "../store/store_parts_in_force.h"

namespace shell_dialogs_test {

using lect32::PaneFocusRing;

// Every input ends up in 20..300: values above 300 become 300, and values below 20, including 0
// and negatives, become 20.
TEST(TextZoomTest, ClampsToTwentyAndThreeHundred) {
    const std::pair<int, int> cases[] = {{500, 300}, {301, 300}, {300, 300}, {299, 299}, {100, 100},
                                         {21, 21},   {20, 20},   {19, 20},   {5, 20},     {0, 20}, {-7, 20}};
    for (const auto& [given, kept] : cases) EXPECT_EQ(lect32::ClampTextZoom(given), kept) << given;
}

class ShellDialogTest : public ::testing::Test {
protected:
    winplat::test::Harness h;
};

// The reader's word on a size outside the range (cp1250).
constexpr char kZoomRangeMessage[] = "Velikost p\xEDsma m\xF9\x9E" "e b\xFDt od 20 do 300 %.";

// A typed size inside 20..300 is taken as it is; one outside is refused with the range, the dialog
// stays, and the size typed next is the one taken.
TEST_F(ShellDialogTest, ATypedSizeOutsideTheRangeIsRefusedWithAMessage) {
    // A typed text, whether it is refused with the range message, and the zoom expected once the
    // dialog closes.
    struct Case {
        const char* typed;
        bool refused;
        int kept;
    };
    // Refused cases end with 150 typed next. "120999" and the 20-digit string are refused like any
    // size out of range, not wrapped into it. "abc" is not refused, yet the result is 135: the
    // edit takes no letters.
    const Case cases[] = {{"19", true, 150},  {"20", false, 20},  {"300", false, 300}, {"301", true, 150},
                          {"5", true, 150},   {"500", true, 150}, {"120999", true, 150},
                          {"99999999999999999999", true, 150},    {"abc", false, 135}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The steps are queued before AskTextZoom runs because the dialog is modal; the harness
        // plays them once the dialog appears.
        auto answer = h.expectDialog(lect32::kTextZoomDialog).press(lect32::kZoomOther).type(lect32::kZoomEdit, c.typed);
        bool editFocused = false;
        if (c.refused) {
            // Queues the answer to the range message; OK closes only the message box and leaves
            // the dialog open.
            h.answerMessageBox(kZoomRangeMessage, IDOK);
            // The second OK is pressed after the refusal, focus is checked while the dialog is
            // still open, and a size inside the range is typed.
            answer.press(IDOK)
                .call([&](HWND dialog) { editFocused = GetFocus() == GetDlgItem(dialog, lect32::kZoomEdit); })
                .type(lect32::kZoomEdit, "150");
        }
        answer.press(IDOK);
        int zoom = 135;  // a number edit takes no letters: the size shown stays
        // No owner window and no fixed resolution. True means the dialog closed with OK.
        EXPECT_TRUE(lect32::AskTextZoom(lect32::StorePartsInForce(), nullptr, false, &zoom));
        EXPECT_EQ(zoom, c.kept);
        // Every queued answer was used, so each refused size did show its message box.
        EXPECT_EQ(h.answersQueued(), 0u) << (c.refused ? "the refusal was not said" : "");
        EXPECT_EQ(h.unexpectedModalLoops(), 0) << "a size in the range is taken without a word";
        if (c.refused) {
            EXPECT_TRUE(editFocused) << "the edit waits for another size";
        }
    }
}

// 137 is not one of the fixed choices, so the dialog opens on Other, with 137 in the edit and the
// edit enabled.
TEST_F(ShellDialogTest, TheDialogShowsTheCurrentSizeAndFixedSizesLockTheEdit) {
    bool otherEnabled = false;
    bool largeChecked = false;
    h.expectDialog(lect32::kTextZoomDialog)
        .call([&](HWND dialog) {
            EXPECT_EQ(IsDlgButtonChecked(dialog, lect32::kZoomOther), BST_CHECKED) << "137 is none of the three";
            EXPECT_EQ(GetDlgItemInt(dialog, lect32::kZoomEdit, nullptr, TRUE), 137u);
            otherEnabled = IsWindowEnabled(GetDlgItem(dialog, lect32::kZoomEdit));
        })
        .press(lect32::kZoomLarge)
        .call([&](HWND dialog) {
            largeChecked = IsDlgButtonChecked(dialog, lect32::kZoomLarge) == BST_CHECKED;
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, lect32::kZoomEdit)));
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, lect32::kZoomEditCompanion)));
        })
        .press(IDOK);
    int zoom = 137;
    EXPECT_TRUE(lect32::AskTextZoom(lect32::StorePartsInForce(), nullptr, false, &zoom));
    EXPECT_TRUE(otherEnabled);
    EXPECT_TRUE(largeChecked);
    EXPECT_EQ(zoom, 120);

    // Opened with 80, the dialog checks Small and locks the edit; Cancel makes AskTextZoom return
    // false.
    h.expectDialog(lect32::kTextZoomDialog)
        .call([](HWND dialog) {
            EXPECT_EQ(IsDlgButtonChecked(dialog, lect32::kZoomSmall), BST_CHECKED);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, lect32::kZoomEdit)));
        })
        .press(IDCANCEL);
    zoom = 80;
    EXPECT_FALSE(lect32::AskTextZoom(lect32::StorePartsInForce(), nullptr, false, &zoom));
    EXPECT_EQ(zoom, 80) << "cancel changes nothing";
}

// With the fixed resolution flag set, AskTextZoom returns false at once and leaves the zoom as it
// was.
TEST_F(ShellDialogTest, AFixedResolutionOpensNoDialog) {
    int zoom = 100;
    EXPECT_FALSE(lect32::AskTextZoom(lect32::StorePartsInForce(), nullptr, true, &zoom));  // an unexpected dialog would stall the harness
    EXPECT_EQ(zoom, 100);
    EXPECT_EQ(h.stalls(), 0);
}

// The info holds a title, a path and a page count of 57; the checks read the dialog while it is
// open.
TEST_F(ShellDialogTest, DocumentInfoShowsTheTotalAndBoldNames) {
    lect32::DocumentInfo info{"P\xF8\xEDru\xE8ka", "C:\\DOCS\\PRIRUCKA.LCN", 57};
    std::string total, title;
    bool bold = false;
    h.expectDialog(lect32::kDocumentInfoDialog)
        .call([&](HWND dialog) {
            char text[64] = {};
            GetDlgItemTextA(dialog, lect32::kInfoTotalPages, text, sizeof text);
            total = text;
            GetDlgItemTextA(dialog, lect32::kInfoTitle, text, sizeof text);
            title = text;
            // The title control's font is asked for with WM_GETFONT; it counts as bold only if its
            // weight is exactly FW_BOLD.
            const auto font = reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, lect32::kInfoTitle, WM_GETFONT, 0, 0));
            LOGFONTA logFont{};
            bold = font && GetObjectA(font, sizeof logFont, &logFont) && logFont.lfWeight == FW_BOLD;
        })
        .press(IDOK);
    lect32::ShowDocumentInfoDialog(lect32::StorePartsInForce().languageTables, nullptr, info);
    EXPECT_EQ(total, "57");
    EXPECT_EQ(title, "P\xF8\xEDru\xE8ka");
    EXPECT_TRUE(bold);
}

// The number is padded with zeros to four digits and longer numbers are kept whole. One trailing
// backslash on the folder is not doubled, and an empty folder still gives a leading backslash.
TEST(EmbeddedFontFileTest, PadsTheNumberToFourDigits) {
    EXPECT_EQ(lect32::BuildEmbeddedFontFileName(7, "C:\\TEMP"), "C:\\TEMP\\lnef0007");
    EXPECT_EQ(lect32::BuildEmbeddedFontFileName(7, "C:\\TEMP\\"), "C:\\TEMP\\lnef0007");
    EXPECT_EQ(lect32::BuildEmbeddedFontFileName(12345, "T:"), "T:\\lnef12345");
    EXPECT_EQ(lect32::BuildEmbeddedFontFileName(0, ""), "\\lnef0000");
}

TEST_F(ShellDialogTest, WaitingLetsMessagesThroughUntilTheTimeHasPassed) {
    // Times are read from the harness clock.
    const uint64_t start = h.now();
    // A null message is queued ahead of the quit, so the wait has to let other messages through
    // before it meets WM_QUIT.
    PostMessageA(nullptr, WM_NULL, 0, 0);
    PostQuitMessage(3);
    // The quit ends the wait well before 110 and stays in the queue for the program's own loop to
    // take.
    lect32::WaitPumpingMessages(110);
    EXPECT_LT(h.now() - start, 110u) << "a quit ends the wait at once";
    MSG message{};
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "and is left for the program's loop";
    const uint64_t again = h.now();
    lect32::WaitPumpingMessages(110);
    // With an empty queue the wait lasts at least 110 and less than 120.
    EXPECT_GE(h.now() - again, 110u);
    EXPECT_LT(h.now() - again, 110u + 10u);
}

// --- the pane focus ring

class PaneRingTest : public ::testing::Test {
protected:
    // Four visible top-level panes. The hooks let each test report whether a popup holds the input
    // and record every mark change in marks.
    void SetUp() override {
        WNDCLASSA pane{};
        pane.lpfnWndProc = DefWindowProcA;
        pane.hInstance = GetModuleHandleA(nullptr);
        pane.lpszClassName = "RingTestPane";
        RegisterClassA(&pane);
        for (HWND& window : panes) {
            window = CreateWindowExA(0, "RingTestPane", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
        }
        // The hooks are, in order: is a popup open, set or clear a pane's mark, and a third that
        // is left empty.
        ring.SetHooks({[this] { return popupOpen; }, [this](HWND w, bool on) { marks.push_back({w, on}); }, {}});
    }
    winplat::test::Harness h;
    HWND panes[4] = {};
    PaneFocusRing ring;
    bool popupOpen = false;
    std::vector<std::pair<HWND, bool>> marks;
};

// With no current pane, Previous picks the last one. Moves wrap at both ends, focus follows the
// current pane, and the old pane loses its mark before the new one gets it.
TEST_F(PaneRingTest, NextAndPreviousGoRound) {
    for (int i = 0; i < 3; ++i) ring.Insert(panes[i]);
    ring.Previous();
    EXPECT_EQ(ring.Current(), panes[2]) << "previous with none current: the last";
    ring.Next();
    EXPECT_EQ(ring.Current(), panes[0]) << "next from the last: the first";
    ring.Previous();
    EXPECT_EQ(ring.Current(), panes[2]) << "previous from the first: the last";
    ring.Previous();
    EXPECT_EQ(ring.Current(), panes[1]);
    EXPECT_EQ(GetFocus(), panes[1]);
    EXPECT_EQ(marks.back(), std::make_pair(panes[1], true));
    EXPECT_EQ(marks[marks.size() - 2], std::make_pair(panes[2], false)) << "the old pane loses its mark first";
}

TEST_F(PaneRingTest, NextWithNoneCurrentIsTheFirst) {
    ring.Insert(panes[0]);
    ring.Insert(panes[1]);
    ring.Next();
    EXPECT_EQ(ring.Current(), panes[0]);
}

// Insert(w, after) puts w right after the given window, and an after-window not in the ring puts w
// at the end. A window already in the ring is refused with false.
TEST_F(PaneRingTest, InsertAfterAWindowMovesTheLaterOnesUp) {
    ring.Insert(panes[0]);
    ring.Insert(panes[1]);
    ring.SetCurrent(panes[1]);
    ring.Insert(panes[2], panes[0]);
    ring.Insert(panes[3], panes[3]);  // not in the ring: at the end
    EXPECT_EQ(ring.At(0), panes[0]);
    EXPECT_EQ(ring.At(1), panes[2]);
    EXPECT_EQ(ring.At(2), panes[1]);
    EXPECT_EQ(ring.At(3), panes[3]);
    EXPECT_EQ(ring.Current(), panes[1]) << "the current window stays current";
    EXPECT_FALSE(ring.Insert(panes[0])) << "once only";
}

// Removing the current pane picks the one that moved into its place, or the one before if it was
// the last; when the ring is empty there is no current pane.
TEST_F(PaneRingTest, RemovingTheCurrentOnePicksTheOneInItsPlace) {
    for (int i = 0; i < 3; ++i) ring.Insert(panes[i]);
    ring.SetCurrent(panes[1]);
    ring.Remove(panes[1]);
    EXPECT_EQ(ring.Current(), panes[2]) << "the window that moved into its place";
    ring.Remove(panes[2]);
    EXPECT_EQ(ring.Current(), panes[0]) << "the last one removed: the one before";
    ring.Remove(panes[0]);
    EXPECT_EQ(ring.Current(), nullptr);
    EXPECT_EQ(ring.Count(), 0u);
}

TEST_F(PaneRingTest, RemovingAnEarlierOneKeepsTheCurrent) {
    for (int i = 0; i < 3; ++i) ring.Insert(panes[i]);
    ring.SetCurrent(panes[2]);
    ring.Remove(panes[0]);
    EXPECT_EQ(ring.Current(), panes[2]);
}

// While a popup holds the input, Next does not move. SetCurrent on the pane that is already
// current changes no marks.
TEST_F(PaneRingTest, APopupHoldingTheInputStopsTheRing) {
    ring.Insert(panes[0]);
    ring.Insert(panes[1]);
    ring.SetCurrent(panes[0]);
    popupOpen = true;
    ring.Next();
    EXPECT_EQ(ring.Current(), panes[0]);
    popupOpen = false;
    marks.clear();
    ring.SetCurrent(panes[0]);
    EXPECT_TRUE(marks.empty()) << "already current: nothing";
}

// The ring holds ten panes; an eleventh is refused and the count stays 10.
TEST_F(PaneRingTest, HoldsTenPanes) {
    std::vector<HWND> more;
    for (int i = 0; i < 11; ++i) {
        more.push_back(CreateWindowExA(0, "RingTestPane", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr,
                                       GetModuleHandleA(nullptr), nullptr));
    }
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(ring.Insert(more[static_cast<size_t>(i)])) << i;
    EXPECT_FALSE(ring.Insert(more[10]));
    EXPECT_EQ(ring.Count(), 10u);
}

}  // namespace shell_dialogs_test

namespace shell_dialogs_test {

// The destroyed pane is dropped before the move, so Next from pane 0 goes straight to pane 2 and
// the count falls to 2.
TEST_F(PaneRingTest, ADestroyedPaneLeavesTheRingBeforeItMoves) {
    for (int i = 0; i < 3; ++i) ring.Insert(panes[i]);
    ring.SetCurrent(panes[0]);
    DestroyWindow(panes[1]);
    ring.Next();
    EXPECT_EQ(ring.Current(), panes[2]);
    EXPECT_EQ(ring.Count(), 2u);
}

}  // namespace shell_dialogs_test
