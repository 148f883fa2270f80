// The reader's open and save dialogs on the headless host's common dialogs, on a temporary drive:
// the filter strings split at their last character, save dialogs taking new names, and the folder
// and file type remembered between dialogs (and left alone by a cancel).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "store/system/file_dialog.h"
#include "store/system/store_parts.h"
#include "temp_drive.h"
#include "winplat/commdlg.h"
#include "winplat/controls.h"
#include "winplat/dialogs.h"
#include "winplat/dlgs.h"
#include "winplat/files.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"

namespace {

using lect32::RunFileDialog;

// Names of the two modal loops the harness can expect. Each case below pairs a kind with the loop
// its dialog must run.
constexpr const char* kSave = "GetSaveFileName";
constexpr const char* kOpen = "GetOpenFileName";

// Reads into a zeroed buffer, so a read that copies nothing gives an empty string and longer text
// is cut to 299 characters.
std::string itemText(HWND dialog, int id) {
    char text[300] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Collects the combo box's entries in list order, by count and then by index. On cmb1, the type
// list, this is the sequence of filter descriptions the dialog offers.
std::vector<std::string> comboItems(HWND dialog, int id) {
    std::vector<std::string> items;
    const LRESULT count = SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[300] = {};
        SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

// A visible pop-up window of a class of its own name.
HWND popup(const char* className, HWND owner) {
    // The owner test creates a window of class Lcn4v:Main, and a dialog given no owner is expected
    // to take that window as its owner. DefWindowProcA leaves the window with no behaviour of its
    // own.
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, className, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, owner, nullptr, nullptr,
                           nullptr);
}

// Returns the zero-based index of the selected type, or CB_ERR when none is selected.
LRESULT chosenType(HWND dialog) { return SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0); }

// Starting folders are compared in lower case, since they may come back in a different case. The
// unsigned char cast keeps tolower defined for bytes above 127.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

// Each test gets drive T:, with a.lcn, b.lnp and pic.bmp in docs and an empty folder other made
// current, so a dialog with nothing remembered starts in T:\other. The buffer and the type start
// at values no dialog produces, so a test can see that a cancel or a refusal wrote nothing.
class FileDialogTest : public ::testing::Test {
protected:
    filetest::TempDrive drive;
    winplat::test::Harness h;
    char path[lect32::kFileDialogPathSize] = "kept";
    uint8_t type = 77;
    lect32::FileDialogMemory memory;  // as a reader starts with it

    void SetUp() override {
        drive.file("docs/a.lcn");
        drive.file("docs/b.lnp");
        drive.file("docs/pic.bmp");
        drive.folder("other");
        ASSERT_TRUE(SetCurrentDirectoryA("T:\\other"));
    }
    void TearDown() override {
        // An answer still queued means a dialog or message box the test prepared for never
        // appeared, so a missing prompt fails even when run's result looks right.
        EXPECT_EQ(h.answersQueued(), 0u) << "an answer was left: its dialog never came";
    }
    // An answer that first moves the file type down by 'steps' in the type list, as the keyboard would.
    winplat::test::DialogAnswer chooseType(const char* loop, int steps) {
        // Focusing the type list first makes each VK_DOWN move its selection by one entry. From
        // the first entry, two steps select index 2, and run hands that back as type 3 (the index
        // plus one).
        winplat::test::DialogAnswer answer =
            h.expectCommonDialog(loop).call([](HWND dialog) { SetFocus(GetDlgItem(dialog, cmb1)); });
        for (int i = 0; i < steps; ++i) answer.key(VK_DOWN);
        return answer;
    }
    int run(int kind, const char* title = nullptr, HWND owner = nullptr) {
        // Passes the whole buffer size. The tests expect 1 when a file was taken and 0 on a cancel
        // or a refusal.
        return RunFileDialog(memory, kind, path, sizeof path, &type, title, owner);
    }
};

// Kind 99 shows the same three types as kind 0, and kinds 11 and 3 share one list, so the cases
// pin down which kinds share a filter as well as each description.
TEST_F(FileDialogTest, EachKindShowsItsFilterSplitAtTheLastCharacterInItsDialog) {
    struct Case {
        int kind;
        const char* loop;
        std::vector<std::string> types;
    };
    const std::vector<Case> cases = {
        {1, kSave, {"ASCII (*.TXT)", "HTML"}},
        {10, kSave, {"Dokument Tarvo Lecternu (*.LCN)"}},
        {11,
         kSave,
         {"Bal\xED\xE8"
          "ek dokument\xF9 (*.LNP)"}},
        {3,
         kSave,
         {"Bal\xED\xE8"
          "ek dokument\xF9 (*.LNP)"}},
        {12, kSave, {"U\x9Eivatelsk\xFD slovn\xEDk (*.DIC)"}},
        {13,
         kSave,
         {"V\x9A"
          "echny soubory"}},
        {20,
         kOpen,
         {"Podporovan\xE9 form\xE1ty", "Dokument Tarvo Lecternu (*.LCN)",
          "Bal\xED\xE8"
          "ek Dokument\xF9 (*.LNP)"}},
        {21, kOpen, {"Rich Text Format (*.RTF)"}},
        {22, kOpen, {"Dokument Tarvo Lecternu (*.LCN)"}},
        {0, kOpen, {"ASCII (*.TXT)", "Rich Text Format (*.RTF)", "Text602 (*.TXT)"}},
        {99, kOpen, {"ASCII (*.TXT)", "Rich Text Format (*.RTF)", "Text602 (*.TXT)"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown;
        h.expectCommonDialog(c.loop)
            .call([&](HWND dialog) { shown = comboItems(dialog, cmb1); })
            .press(IDCANCEL);
        EXPECT_EQ(run(c.kind), 0) << "kind " << c.kind;
        EXPECT_EQ(shown, c.types) << "kind " << c.kind;
        EXPECT_EQ(h.unexpectedModalLoops(), 0) << "kind " << c.kind << " wants a " << c.loop << " dialog";
    }
}

// The answer has no extension, so each kind must add its own. Kinds 1 and 13 add .lcn even though
// their lists offer ASCII and HTML or all files, and kinds 11 and 3 add .lnp.
TEST_F(FileDialogTest, SaveKindsTakeANameThatDoesNotExistYetWithTheirDefaultExtension) {
    struct Case {
        int kind;
        const char* expected;
    };
    for (const Case& c :
         {Case{1, "T:\\docs\\new.lcn"}, Case{10, "T:\\docs\\new.lcn"}, Case{11, "T:\\docs\\new.lnp"}, Case{3, "T:\\docs\\new.lnp"},
          Case{12, "T:\\docs\\new.dic"}, Case{13, "T:\\docs\\new.lcn"}}) {
        // Only the name is queued, so any prompt about the new name would run as an unexpected
        // modal loop.
        h.answerSaveFile("T:\\docs\\new");
        ASSERT_EQ(run(c.kind), 1) << "kind " << c.kind;
        EXPECT_STREQ(path, c.expected) << "kind " << c.kind;
        EXPECT_EQ(h.unexpectedModalLoops(), 0) << "kind " << c.kind << " asked for an existing file";
    }
}

TEST_F(FileDialogTest, SaveKindsStillAskBeforeOverwritingAFile) {
    h.answerSaveFile("T:\\docs\\a.lcn");
    h.answerMessageBox(IDYES);
    ASSERT_EQ(run(lect32::kSaveDocument), 1);
    EXPECT_STREQ(path, "T:\\docs\\a.lcn");
    EXPECT_EQ(h.answersQueued(), 0u) << "the overwrite question was not asked";
}

// A missing file brings a warning that is answered, after which the same dialog keeps running, so
// a second expectation must cancel it. run then returns 0 and the buffer still reads kept.
TEST_F(FileDialogTest, OpenKindsRefuseANameThatDoesNotExistAndStayOpen) {
    for (const int kind : {int{lect32::kOpenDocumentOrPackage}, int{lect32::kOpenDocument}, 0}) {
        SCOPED_TRACE(kind);
        h.answerOpenFile("T:\\docs\\missing.lcn");
        h.answerMessageBox(IDOK);
        h.expectCommonDialog(kOpen).press(IDCANCEL);
        EXPECT_EQ(run(kind), 0);
        EXPECT_STREQ(path, "kept");
        EXPECT_EQ(h.answersQueued(), 0u) << "the missing file was taken without a warning";
    }
}

// The cancelled copy dialog leaves the full path in the buffer, yet the save dialog that follows
// shows only its type's pattern. The copy kind starts from the file name alone, while the save
// kind starts empty whatever the buffer holds.
TEST_F(FileDialogTest, TheCopyDialogStartsWithTheGivenNameAndTheOthersEmpty) {
    std::string copyName, saveName;
    std::strcpy(path, "T:\\docs\\pic.bmp");
    h.expectCommonDialog(kSave).call([&](HWND dialog) { copyName = itemText(dialog, edt1); }).press(IDCANCEL);
    EXPECT_EQ(run(lect32::kSaveCopy), 0);
    h.expectCommonDialog(kSave).call([&](HWND dialog) { saveName = itemText(dialog, edt1); }).press(IDCANCEL);
    EXPECT_EQ(run(lect32::kSaveDocument), 0);
    EXPECT_EQ(copyName, "pic.bmp");
    EXPECT_EQ(saveName, "*.lcn") << "an empty name shows the type's patterns";
}

// Kind 0 runs between the two opens of kOpenDocumentOrPackage and shows index 0. Its run leaves
// that kind's memory alone, and the second open shows index 2 again.
TEST_F(FileDialogTest, TheFileTypeChosenIsHandedBackAndOfferedAgainInThatKindOnly) {
    chooseType(kOpen, 2).type(edt1, "T:\\docs\\b.lnp").press(IDOK);
    ASSERT_EQ(run(lect32::kOpenDocumentOrPackage), 1);
    EXPECT_EQ(type, 3);
    LRESULT sameKind = -1, otherKind = -1;
    h.expectCommonDialog(kOpen).call([&](HWND dialog) { otherKind = chosenType(dialog); }).press(IDCANCEL);
    EXPECT_EQ(run(0), 0);
    h.expectCommonDialog(kOpen).call([&](HWND dialog) { sameKind = chosenType(dialog); }).press(IDCANCEL);
    EXPECT_EQ(run(lect32::kOpenDocumentOrPackage), 0);
    EXPECT_EQ(sameKind, 2);
    EXPECT_EQ(otherKind, 0);
}

// The first open keeps T:\docs and type index 1. The cancelled dialog then moves the type and
// names a file in other, and the current folder is set back to other beforehand, so the third
// dialog can show docs and index 1 only from what was kept.
TEST_F(FileDialogTest, ACancelLeavesTheBufferTheTypeAndTheRememberedStateAsTheyWere) {
    chooseType(kOpen, 1).type(edt1, "T:\\docs\\a.lcn").press(IDOK);
    ASSERT_EQ(run(lect32::kOpenDocumentOrPackage), 1);
    ASSERT_EQ(type, 2);
    std::strcpy(path, "kept");
    type = 77;
    ASSERT_TRUE(SetCurrentDirectoryA("T:\\other"));
    chooseType(kOpen, 1).type(edt1, "T:\\other\\x.lcn").press(IDCANCEL);
    EXPECT_EQ(run(lect32::kOpenDocumentOrPackage), 0);
    EXPECT_STREQ(path, "kept");
    EXPECT_EQ(type, 77);
    std::string folder;
    LRESULT typeShown = -1;
    h.expectCommonDialog(kOpen)
        .call([&](HWND dialog) {
            folder = itemText(dialog, stc1);
            typeShown = chosenType(dialog);
        })
        .press(IDCANCEL);
    EXPECT_EQ(run(lect32::kOpenDocumentOrPackage), 0);
    EXPECT_EQ(lower(folder), "t:\\docs");
    EXPECT_EQ(typeShown, 1);
}

// What a dialog remembers belongs to its reader: a reader's store parts made inside another's
// start with no folder and no file type of it, and the outer reader's come back when they end.
TEST_F(FileDialogTest, AnotherReadersMemoryKnowsNothingOfTheseDialogs) {
    chooseType(kOpen, 1).type(edt1, "T:\\docs\\a.lcn").press(IDOK);
    ASSERT_EQ(run(lect32::kOpenDocumentOrPackage), 1);
    ASSERT_TRUE(SetCurrentDirectoryA("T:\\other"));
    // Runs one cancelled open dialog on the given memory and reports the lower-cased starting
    // folder and the selected type index.
    const auto offered = [&](lect32::FileDialogMemory& kept) {
        std::string folder;
        LRESULT typeShown = -1;
        h.expectCommonDialog(kOpen)
            .call([&](HWND dialog) {
                folder = itemText(dialog, stc1);
                typeShown = chosenType(dialog);
            })
            .press(IDCANCEL);
        EXPECT_EQ(RunFileDialog(kept, lect32::kOpenDocumentOrPackage, path, sizeof path, &type, nullptr, nullptr), 0);
        return std::pair<std::string, LRESULT>{lower(folder), typeShown};
    };
    // A fresh memory starts in the current folder with the first type, while the fixture's memory
    // still offers docs and index 1 afterwards.
    lect32::FileDialogMemory otherReaders;
    EXPECT_EQ(offered(otherReaders), (std::pair<std::string, LRESULT>{"t:\\other", 0}));
    EXPECT_EQ(offered(memory), (std::pair<std::string, LRESULT>{"t:\\docs", 1}));
}

// The folder of a chosen file is offered again only when its last backslash lies within the
// first 100 characters: "T:\" and a folder of 96 characters put it at position 99.
TEST_F(FileDialogTest, TheChosenFolderIsOfferedAgainOnlyWhenItsBackslashLiesBelow100) {
    struct Case {
        size_t folderLength;
        bool offered;
    };
    // The 97 case runs after the 96 case has saved in its own folder, so T:\other showing there
    // means the earlier remembered folder is not kept either.
    for (const Case c : {Case{96, true}, Case{97, false}}) {
        const std::string folder(c.folderLength, 'f');
        drive.folder(folder);
        const std::string chosen = "T:\\" + folder + "\\new.lcn";
        ASSERT_EQ(chosen.rfind('\\'), c.folderLength + 3);
        h.answerSaveFile(chosen);
        ASSERT_EQ(run(lect32::kSaveDocument), 1);
        ASSERT_EQ(std::string(path), chosen);
        ASSERT_TRUE(SetCurrentDirectoryA("T:\\other"));
        std::string shown;
        h.expectCommonDialog(kSave)
            .call([&](HWND dialog) { shown = itemText(dialog, stc1); })
            .press(IDCANCEL);
        EXPECT_EQ(run(lect32::kSaveDocument), 0);
        EXPECT_EQ(lower(shown), c.offered ? "t:\\" + folder : "t:\\other")
            << "backslash at " << c.folderLength + 3;
    }
}

// T:\docs\a.lcn is 13 characters and needs 14 bytes with its terminator. A stated size of 13 is
// refused and leaves the buffer and the type as they were, while 14 takes the path. The array
// holds 16 bytes, so only the size argument decides.
TEST_F(FileDialogTest, APathLongerThanTheCallersBufferIsRefusedAndChangesNothing) {
    char small[16] = "kept";
    h.answerOpenFile("T:\\docs\\a.lcn");
    EXPECT_EQ(RunFileDialog(memory, lect32::kOpenDocument, small, 13, &type, nullptr, nullptr), 0);
    EXPECT_STREQ(small, "kept");
    EXPECT_EQ(type, 77);
    h.answerOpenFile("T:\\docs\\a.lcn");
    EXPECT_EQ(RunFileDialog(memory, lect32::kOpenDocument, small, 14, &type, nullptr, nullptr), 1);
    EXPECT_STREQ(small, "T:\\docs\\a.lcn");
}

// The first dialog is given no owner and must be owned by the main window, with the given title as
// its caption. The second names the pane, which the main window owns, and must be owned by the
// pane.
TEST_F(FileDialogTest, TheMainWindowOwnsADialogWithoutAnOwnerAndTheTitleIsTheCaption) {
    const HWND mainWindow = popup("Lcn4v:Main", nullptr);
    const HWND other = popup("FileDialogTestPane", mainWindow);
    ASSERT_TRUE(mainWindow && other);
    HWND owner = nullptr, givenOwner = nullptr;
    std::string caption;
    h.expectCommonDialog(kOpen)
        .call([&](HWND dialog) {
            owner = GetWindow(dialog, GW_OWNER);
            char text[64] = {};
            GetWindowTextA(dialog, text, sizeof text);
            caption = text;
        })
        .press(IDCANCEL);
    EXPECT_EQ(run(lect32::kOpenDocument, "Vyberte dokument"), 0);
    h.expectCommonDialog(kOpen)
        .call([&](HWND dialog) { givenOwner = GetWindow(dialog, GW_OWNER); })
        .press(IDCANCEL);
    EXPECT_EQ(run(lect32::kOpenDocument, nullptr, other), 0);
    EXPECT_EQ(owner, mainWindow);
    EXPECT_EQ(caption, "Vyberte dokument");
    EXPECT_EQ(givenOwner, other);
}

}  // namespace
