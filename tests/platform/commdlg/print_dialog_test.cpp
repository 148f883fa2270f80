// PrintDlgA answered headlessly: the layer's dialogs, a program's template and hook, the settings
// blocks and the printer's page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/template_bytes.h"
#include "file_dialog_fixture.h"
#include "support/printer_mode.h"
#include "winplat/memory.h"
#include "winplat/owners.h"
#include "winplat/print.h"
#include "winplat/testing.h"

namespace {

using winplat::test::Harness;

// Holds one PRINTDLGA per test. The constructor fills the size, the flags and one copy, and the
// destructor frees the DC and both global blocks, whether PrintDlgA handed them back or the test
// put them there. Copying is deleted so that two records never free the same handles.
struct PrintRecord {
    PRINTDLGA pd{};
    explicit PrintRecord(DWORD flags) {
        // The size the dialog checks; the CDERR_STRUCTSIZE case below shows what another size
        // does.
        pd.lStructSize = PRINTDLG_SIZE_32BIT;
        pd.Flags = flags;
        pd.nCopies = 1;
    }
    ~PrintRecord() {
        if (pd.hDC) DeleteDC(pd.hDC);
        if (pd.hDevMode) GlobalFree(pd.hDevMode);
        if (pd.hDevNames) GlobalFree(pd.hDevNames);
    }
    PrintRecord(const PrintRecord&) = delete;
    PrintRecord& operator=(const PrintRecord&) = delete;

    // Copies the DEVMODEA out while the pin holds the block. With no block, pin.data() is null and
    // a zeroed DEVMODEA is returned.
    DEVMODEA mode() const {
        DEVMODEA m{};
        const winplat::GlobalPin pin(pd.hDevMode);
        if (pin.data()) std::memcpy(&m, pin.data(), sizeof m);
        return m;
    }
    // Reads the DEVNAMES header for wDeviceOffset, a byte offset from the start of the block, and
    // returns the string found there; "(none)" marks a record without a block.
    std::string device() const {
        const winplat::GlobalPin pin(pd.hDevNames);
        if (!pin.data()) return "(none)";
        DEVNAMES names{};
        std::memcpy(&names, pin.data(), sizeof names);
        return static_cast<const char*>(pin.data()) + names.wDeviceOffset;
    }
};

// A DEVMODEA block asking for a resolution, as a program keeps one from an earlier dialog.
HGLOBAL devModeAt(short dpi, short paper = DMPAPER_A4, short orientation = DMORIENT_PORTRAIT) {
    // The block always names the device PDF, so tests that pass it in expect that printer back.
    return printer_mode::BlockAt("PDF", dpi, paper, orientation);
}

TEST(PrintDialog, CopiesAndThePrinterComeBackWithAPageOfThePrintersSize) {
    Harness h(commdlg_test::screen());
    PrintRecord r(PD_RETURNDC);
    r.pd.hDevMode = devModeAt(96);
    // Kept so the test can show that the same handle comes back rather than a new block.
    const HGLOBAL given = r.pd.hDevMode;
    // The script runs when PrintDlgA opens the dialog: 3 goes into edt3 and chx1 is checked, and
    // the results show these are the copy count and print-to-file.
    h.expectCommonDialog("PrintDlg").type(edt3, "3").check(chx1).press(IDOK);
    ASSERT_TRUE(PrintDlgA(&r.pd));
    EXPECT_EQ(r.pd.nCopies, 3);
    EXPECT_TRUE(r.pd.Flags & PD_PRINTTOFILE);
    EXPECT_EQ(r.pd.hDevMode, given) << "the program's block is written in place";
    EXPECT_EQ(r.device(), "PDF");
    EXPECT_EQ(r.mode().dmCopies, 3);
    ASSERT_NE(r.pd.hDC, nullptr);
    // A4 at 96 dpi: 210 mm and 297 mm in dots, rounded.
    EXPECT_EQ(GetDeviceCaps(r.pd.hDC, HORZRES), 794);
    // Worked: 297 / 25.4 × 96 = 1122.5, which rounds to 1123; likewise 210 / 25.4 × 96 = 793.7
    // gives 794.
    EXPECT_EQ(GetDeviceCaps(r.pd.hDC, VERTRES), 1123);
    EXPECT_EQ(GetDeviceCaps(r.pd.hDC, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(r.pd.hDC, TECHNOLOGY), DT_RASPRINTER);
}

TEST(PrintDialog, ACopiesCountOutOfRangeIsRefusedAndTheDialogStays) {
    // Values just outside the accepted count on each side. Each one brings up a message box, and
    // then the same dialog, still open, takes a second script with 9999, which is accepted.
    for (const char* typed : {"0", "10000"}) {
        SCOPED_TRACE(typed);
        // A fresh harness and record for each value, so that answers queued for one case cannot
        // carry over into the next.
        Harness h(commdlg_test::screen());
        PrintRecord r(0);
        h.expectCommonDialog("PrintDlg").type(edt3, typed).press(IDOK);
        h.answerMessageBox(IDOK);
        h.expectCommonDialog("PrintDlg").type(edt3, "9999").press(IDOK);
        ASSERT_TRUE(PrintDlgA(&r.pd));
        EXPECT_EQ(r.pd.nCopies, 9999);
    }
}

TEST(PrintDialog, DefaultsAreThePngPrinterOnA4At300Dpi) {
    // PD_RETURNDEFAULT shows no dialog, so no harness is set up. Worked: 210 / 25.4 × 300 = 2480.3
    // and 297 / 25.4 × 300 = 3507.9, which round to 2480 and 3508.
    PrintRecord r(PD_RETURNDEFAULT | PD_RETURNDC);
    ASSERT_TRUE(PrintDlgA(&r.pd));
    EXPECT_EQ(r.device(), "PNG");
    const DEVMODEA mode = r.mode();
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(mode.dmPrintQuality, 300);
    EXPECT_EQ(GetDeviceCaps(r.pd.hDC, HORZRES), 2480);
    EXPECT_EQ(GetDeviceCaps(r.pd.hDC, VERTRES), 3508);
}

TEST(PrintDialog, TheSetupDialogChangesPaperAndOrientation) {
    Harness h(commdlg_test::screen());
    PrintRecord r(PD_PRINTSETUP | PD_RETURNDC);
    r.pd.hDevMode = devModeAt(150);
    // Focusing cmb3 and pressing Down moves the paper from A4 to the next entry, which the result
    // shows to be Letter; rad2 selects landscape.
    h.expectCommonDialog("PrintSetupDlg")
        .call([](HWND d) { SetFocus(GetDlgItem(d, cmb3)); })
        .key(VK_DOWN)
        .check(rad2)
        .press(IDOK);
    ASSERT_TRUE(PrintDlgA(&r.pd));
    const DEVMODEA mode = r.mode();
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
    // Letter across at 150 dpi: 11 in by 8.5 in.
    EXPECT_EQ(GetDeviceCaps(r.pd.hDC, HORZRES), 1650);
    // Worked: 11 × 150 = 1650 dots across and 8.5 × 150 = 1275 down, since landscape puts the long
    // side across.
    EXPECT_EQ(GetDeviceCaps(r.pd.hDC, VERTRES), 1275);
}

// What the hook saw.
struct HookLog {
    // The lParam of WM_INITDIALOG, which the test expects to be the PRINTDLGA's address.
    LPARAM initParam = 0;
    // Whether control 3001 from the program's template already exists when the hook first runs.
    bool ownControlThere = false;
    // Counts every WM_COMMAND the hook sees, including the one it swallows.
    int commandsSeen = 0;
    // True until the hook has swallowed one Cancel.
    bool swallowCancel = true;
};
// A file-level object the callback can reach; the test resets it with hookLog = {} before it is
// used.
HookLog hookLog;

UINT_PTR CALLBACK hook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        hookLog.initParam = lParam;
        hookLog.ownControlThere = GetDlgItem(dialog, 3001) != nullptr;
        // Checking the program's radio here lets the test later see that the state set in the hook
        // lasts into the running dialog.
        CheckDlgButton(dialog, 3001, BST_CHECKED);
        return TRUE;
    }
    if (message == WM_COMMAND) {
        ++hookLog.commandsSeen;
        // The first Cancel is the hook's own: the dialog does not see it.
        if (LOWORD(wParam) == IDCANCEL && hookLog.swallowCancel) {
            hookLog.swallowCancel = false;
            // Returning TRUE marks the message as handled, so the dialog does not close; later
            // commands return FALSE and reach the dialog.
            return TRUE;
        }
    }
    return FALSE;
}

TEST(PrintDialog, AProgramsTemplateAndHookWorkAroundTheStandardControls) {
    Harness h(commdlg_test::screen());
    hookLog = {};
    // An in-memory template that reuses the standard edt3, IDOK and IDCANCEL ids beside a control,
    // 3001, of the program's own; the caption and button text are in cp1250.
    winplat::dialogs::TemplateBytes own(WS_POPUP | WS_CAPTION | DS_SETFONT, 0, {0, 0, 240, 120}, "Tisk", 8, "MS Sans Serif");
    own.addItem(BS_AUTORADIOBUTTON | WS_VISIBLE | WS_TABSTOP | WS_GROUP, 0, {6, 6, 100, 12}, 3001, "BUTTON", "&Str\xE1nku");
    own.addItem(WS_BORDER | WS_VISIBLE | WS_TABSTOP, 0, {6, 26, 30, 12}, edt3, "EDIT", "");
    own.addItem(BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, {120, 100, 50, 14}, IDOK, "BUTTON", "OK");
    own.addItem(BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, {180, 100, 50, 14}, IDCANCEL, "BUTTON", "Storno");
    // PD_ENABLEPRINTTEMPLATEHANDLE takes the template as a global block, so the bytes are copied
    // into one, and the pin's scope ends before PrintDlgA runs.
    const HGLOBAL block = GlobalAlloc(GHND, own.bytes().size());
    {
        const winplat::GlobalPin pin(block);
        std::memcpy(pin.data(), own.bytes().data(), own.bytes().size());
    }
    PrintRecord r(PD_RETURNDC | PD_ENABLEPRINTHOOK | PD_ENABLEPRINTTEMPLATEHANDLE);
    r.pd.lpfnPrintHook = hook;
    r.pd.hPrintTemplate = block;
    bool checked = false;
    // Cancel is pressed first and swallowed by the hook; the radio is then read, 2 is typed and OK
    // ends the dialog, so at least two commands reach the hook.
    h.expectCommonDialog("PrintDlg")
        .press(IDCANCEL)
        .call([&](HWND d) { checked = IsDlgButtonChecked(d, 3001) == BST_CHECKED; })
        .type(edt3, "2")
        .press(IDOK);
    ASSERT_EQ(PrintDlgA(&r.pd), TRUE);
    // The test frees the template block itself, because PrintRecord frees only the DC, hDevMode
    // and hDevNames.
    GlobalFree(block);
    EXPECT_EQ(hookLog.initParam, reinterpret_cast<LPARAM>(&r.pd));
    EXPECT_TRUE(hookLog.ownControlThere);
    EXPECT_TRUE(checked);
    EXPECT_GE(hookLog.commandsSeen, 2);
    EXPECT_EQ(r.pd.nCopies, 2);
}

// A hook is a dialog procedure, and a dialog procedure's word DWL_USER is its own: the print
// dialog keeps nothing there.
int hooksOwnData = 0;

// Stores a pointer in DWL_USER at WM_INITDIALOG and returns FALSE so the dialog still does its own
// setup. The test reads the word while the dialog runs and expects the pointer still to be there.
UINT_PTR CALLBACK hookKeepingItsWord(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(&hooksOwnData));
    return FALSE;
}

TEST(PrintDialog, AHookMayKeepItsOwnPointerInDwlUser) {
    Harness h(commdlg_test::screen());
    PrintRecord r(PD_ENABLEPRINTHOOK);
    r.pd.lpfnPrintHook = hookKeepingItsWord;
    LONG_PTR word = 0;
    h.expectCommonDialog("PrintDlg")
        .type(edt3, "4")
        .call([&](HWND d) { word = GetWindowLongPtrA(d, DWL_USER); })
        .press(IDOK);
    ASSERT_TRUE(PrintDlgA(&r.pd));
    EXPECT_EQ(r.pd.nCopies, 4);
    EXPECT_EQ(word, reinterpret_cast<LONG_PTR>(&hooksOwnData));
}

// Each case must fail with its own extended error. Size 65 gives CDERR_STRUCTSIZE, a hook flag
// with no hook gives CDERR_NOHOOK, a template-handle flag with no handle gives CDERR_NOTEMPLATE,
// the named-template flag with #1538 gives CDERR_FINDRESFAILURE, and PD_RETURNIC gives
// PDERR_CREATEICFAILURE. None of these opens a dialog, so no harness is set up.
TEST(PrintDialog, RecordsThatCannotBeServedAreRefused) {
    const struct {
        DWORD size;
        DWORD flags;
        DWORD error;
    } cases[] = {
        {65, 0, CDERR_STRUCTSIZE},
        {PRINTDLG_SIZE_32BIT, PD_ENABLEPRINTHOOK, CDERR_NOHOOK},
        {PRINTDLG_SIZE_32BIT, PD_PRINTSETUP | PD_ENABLESETUPHOOK, CDERR_NOHOOK},
        {PRINTDLG_SIZE_32BIT, PD_ENABLEPRINTTEMPLATEHANDLE, CDERR_NOTEMPLATE},
        {PRINTDLG_SIZE_32BIT, PD_ENABLEPRINTTEMPLATE, CDERR_FINDRESFAILURE},
        {PRINTDLG_SIZE_32BIT, PD_RETURNIC, PDERR_CREATEICFAILURE},
    };
    for (const auto& c : cases) {
        PrintRecord r(c.flags);
        r.pd.lStructSize = c.size;
        r.pd.lpPrintTemplateName = "#1538";
        EXPECT_FALSE(PrintDlgA(&r.pd));
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.size << " " << c.flags;
    }
    // A template block that holds no template.
    const HGLOBAL junk = GlobalAlloc(GHND, 6);
    PrintRecord r(PD_ENABLEPRINTTEMPLATEHANDLE);
    r.pd.hPrintTemplate = junk;
    EXPECT_FALSE(PrintDlgA(&r.pd));
    // Unlike a missing handle, a block that is present but holds six zero bytes fails when it is
    // loaded.
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_LOADRESFAILURE));
    GlobalFree(junk);
}

TEST(PrintDialog, APageRangeWithinTheDocumentsPagesComesBack) {
    const struct {
        const char* from;
        const char* to;
        WORD expectedFrom, expectedTo;
    } accepted[] = {{"1", "12", 1, 12}, {"12", "12", 12, 12}, {"3", "7", 3, 7}, {"4", "", 4, 4}};
    for (const auto& c : accepted) {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to);
        Harness h(commdlg_test::screen());
        PrintRecord r(0);
        r.pd.nMinPage = 1;
        r.pd.nMaxPage = 12;
        // Both page fields hold 0xFFFF before the call, so the values that come back must come
        // from what was typed.
        r.pd.nFromPage = r.pd.nToPage = 0xFFFF;
        // Typing a page number chooses the page range by itself.
        h.expectCommonDialog("PrintDlg").type(edt1, c.from).type(edt2, c.to).press(IDOK);
        ASSERT_TRUE(PrintDlgA(&r.pd));
        EXPECT_TRUE(r.pd.Flags & PD_PAGENUMS);
        EXPECT_FALSE(r.pd.Flags & PD_SELECTION);
        EXPECT_EQ(r.pd.nFromPage, c.expectedFrom);
        EXPECT_EQ(r.pd.nToPage, c.expectedTo);
    }
}

TEST(PrintDialog, APageRangeOutsideTheDocumentIsRefusedAndTheDialogStays) {
    // Set as text, so that what the number edits keep from being typed is tried too.
    const std::pair<const char*, const char*> refused[] = {{"0", "5"}, {"2", "13"}, {"13", "13"}, {"7", "3"}, {"", "4"}, {"x", "4"}};
    // Below nMinPage, above nMaxPage, From greater than To, an empty From and a non-digit each
    // bring up a message box, after which 1 to 12 in the same dialog is accepted.
    for (const auto& [from, to] : refused) {
        SCOPED_TRACE(std::string(from) + "-" + to);
        Harness h(commdlg_test::screen());
        PrintRecord r(PD_PAGENUMS);
        r.pd.nMinPage = 1;
        r.pd.nMaxPage = 12;
        r.pd.nFromPage = 2;
        r.pd.nToPage = 3;
        h.expectCommonDialog("PrintDlg")
            .call([from = from, to = to](HWND d) {
                SetDlgItemTextA(d, edt1, from);
                SetDlgItemTextA(d, edt2, to);
            })
            .press(IDOK);
        h.answerMessageBox(IDOK);
        h.expectCommonDialog("PrintDlg").type(edt1, "1").type(edt2, "12").press(IDOK);
        ASSERT_TRUE(PrintDlgA(&r.pd));
        EXPECT_EQ(r.pd.nFromPage, 1);
        EXPECT_EQ(r.pd.nToPage, 12);
    }
}

// The first record starts on page numbers 2 to 5 with the selection disabled, and choosing All
// clears both range flags. The second, queued on the same harness, starts on the selection with
// page numbers disabled and keeps PD_SELECTION.
TEST(PrintDialog, TheRangeStartsAsTheFlagsSayAndComesBackAsChosen) {
    Harness h(commdlg_test::screen());
    PrintRecord r(PD_PAGENUMS | PD_NOSELECTION);
    r.pd.nMinPage = 1;
    r.pd.nMaxPage = 9;
    r.pd.nFromPage = 2;
    r.pd.nToPage = 5;
    std::string from, to;
    bool pagesChecked = false, selectionEnabled = true;
    h.expectCommonDialog("PrintDlg")
        .call([&](HWND d) {
            // Eight chars are enough for the page numbers here; GetDlgItemTextA cuts the text to
            // the size given.
            char text[8] = {};
            GetDlgItemTextA(d, edt1, text, sizeof text);
            from = text;
            GetDlgItemTextA(d, edt2, text, sizeof text);
            to = text;
            pagesChecked = IsDlgButtonChecked(d, rad3) == BST_CHECKED;
            selectionEnabled = IsWindowEnabled(GetDlgItem(d, rad2));
        })
        .check(rad1)
        .press(IDOK);
    ASSERT_TRUE(PrintDlgA(&r.pd));
    EXPECT_EQ(from, "2");
    EXPECT_EQ(to, "5");
    EXPECT_TRUE(pagesChecked);
    EXPECT_FALSE(selectionEnabled);
    EXPECT_FALSE(r.pd.Flags & (PD_PAGENUMS | PD_SELECTION)) << "all pages chosen";

    // The second script is queued on the same harness and runs when the second PrintDlgA opens its
    // dialog.
    PrintRecord s(PD_SELECTION | PD_NOPAGENUMS);
    bool selectionChecked = false, pagesEnabled = true, fromEnabled = true;
    h.expectCommonDialog("PrintDlg")
        .call([&](HWND d) {
            selectionChecked = IsDlgButtonChecked(d, rad2) == BST_CHECKED;
            pagesEnabled = IsWindowEnabled(GetDlgItem(d, rad3));
            fromEnabled = IsWindowEnabled(GetDlgItem(d, edt1));
        })
        .press(IDOK);
    ASSERT_TRUE(PrintDlgA(&s.pd));
    EXPECT_TRUE(selectionChecked);
    EXPECT_FALSE(pagesEnabled);
    EXPECT_FALSE(fromEnabled);
    EXPECT_TRUE(s.pd.Flags & PD_SELECTION);
}

// The DC returned at 72 dpi must carry a whole document: pages is made before StartDocA and is
// expected to list the one page, with printer PDF and its resolution.
TEST(PrintDialog, ThePageItReturnsPrintsADocument) {
    Harness h(commdlg_test::screen());
    PrintRecord r(PD_RETURNDC);
    r.pd.hDevMode = devModeAt(72);
    h.expectCommonDialog("PrintDlg").press(IDOK);
    ASSERT_TRUE(PrintDlgA(&r.pd));
    winplat::testing::PrintedPages pages;
    DOCINFOA info{sizeof(DOCINFOA), "dialog", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(r.pd.hDC, &info), 0);
    ASSERT_GT(StartPage(r.pd.hDC), 0);
    ASSERT_GT(EndPage(r.pd.hDC), 0);
    ASSERT_GT(EndDoc(r.pd.hDC), 0);
    ASSERT_EQ(pages.pages().size(), 1u);
    EXPECT_EQ(pages.pages()[0].printer, "PDF");
    EXPECT_EQ(pages.pages()[0].dpiX, 72);
}

TEST(PrintDialog, AnAnswerChoosesThePrinterAndPagesAndThePagesComeBackAsImages) {
    Harness h(commdlg_test::screen());
    PrintRecord r(PD_RETURNDC);
    r.pd.hDevMode = devModeAt(72);
    {
        const winplat::GlobalPin pin(r.pd.hDevMode);
        // Renames the device in the block to PNG so that the answer's PDF is seen to replace it;
        // four bytes include the terminating zero.
        std::memcpy(static_cast<DEVMODEA*>(pin.data())->dmDeviceName, "PNG", 4);
    }
    r.pd.nMinPage = 1;
    r.pd.nMaxPage = 5;
    // answerPrint supplies the dialog's result directly: printer PDF and pages 2 to 3 out of 1 to
    // 5.
    h.answerPrint({"PDF", 2, 3});
    ASSERT_TRUE(PrintDlgA(&r.pd));
    EXPECT_EQ(r.device(), "PDF");
    EXPECT_TRUE(r.pd.Flags & PD_PAGENUMS);
    EXPECT_EQ(r.pd.nFromPage, 2);
    EXPECT_EQ(r.pd.nToPage, 3);
    DOCINFOA info{sizeof(DOCINFOA), "range", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(r.pd.hDC, &info), 0);
    for (int page = r.pd.nFromPage; page <= r.pd.nToPage; ++page) {
        ASSERT_GT(StartPage(r.pd.hDC), 0);
        // Each page blackens pixel (page, 0), so page 2 marks x = 2 and page 3 marks x = 3. The
        // checks use this to tell the images apart: x = 3 stays white, 0xFFFFFF, on the first
        // page.
        SetPixel(r.pd.hDC, page, 0, RGB(0, 0, 0));
        ASSERT_GT(EndPage(r.pd.hDC), 0);
    }
    ASSERT_GT(EndDoc(r.pd.hDC), 0);
    const auto pages = h.printedPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].width, GetDeviceCaps(r.pd.hDC, HORZRES));
    EXPECT_EQ(pages[0].at(2, 0), 0u);
    EXPECT_EQ(pages[0].at(3, 0), 0xFFFFFFu);
    EXPECT_EQ(pages[1].at(3, 0), 0u);
}

}  // namespace
