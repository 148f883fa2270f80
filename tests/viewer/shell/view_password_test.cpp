// The view password dialog on the headless desktop: one try, letter case counting, the edit held
// to 19 characters and focused, the dialog centred on the screen; a wrong password said in an
// error box. The template is the tests' own; the procedure is the program's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/view_password.h"
#include "store/system/store_parts.h"
#include "viewer/shell/open_fixture.h"
#include "winplat/controls.h"
#include "winplat/dialogs.h"
#include "winplat/module.h"
#include "winplat/resources.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "../store/store_parts_in_force.h"
#include "shell_parts_in_force.h"

namespace {

// The password the dialog must match; each wrong try below differs from it only by letter case, a
// missing or an extra last character, or being empty.
constexpr const char* kPassword = "Tajne19";

// Each test sets up what the harness does in the dialog before calling the code that shows it,
// because that call returns only once the dialog is closed.
class ViewPasswordTest : public ::testing::Test {
protected:
    // Registers a plain class that uses the default window procedure and makes a visible popup to
    // own the dialog. The return of RegisterClassA is not checked, so each test after the first
    // can reuse the class already registered.
    void SetUp() override {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "ViewPasswordTestOwner";
        RegisterClassA(&windowClass);
        owner = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        // Fails here, in setup, if the fixture's dialog module did not load, rather than inside a
        // test.
        ASSERT_NE(dialogs.module(), nullptr);
    }

    // The centring test below measures the dialog against an 800 by 600 screen.
    winplat::test::Harness harness{open_fixture::smallScreen()};
    open_fixture::PasswordDialogModule dialogs;
    HWND owner = nullptr;
    // Filled by answerBox with the text and caption of each message box it closes.
    std::vector<open_fixture::SeenBox> boxes;
};

TEST_F(ViewPasswordTest, TheRightPasswordOpens) {
    harness.expectDialog(lect32::kViewPasswordDialog).type(lect32::kViewPasswordEdit, kPassword).press(IDOK);
    // The typed text matches, so ask returns 1.
    EXPECT_EQ(dialogs.ask(owner, kPassword), 1);
    // Counts modal loops the test did not set up, so 0 means no error box was shown.
    EXPECT_EQ(harness.unexpectedModalLoops(), 0);  // no error box
}

TEST_F(ViewPasswordTest, AWrongPasswordIsSaidAndRefused) {
    // "tajne19" differs only in the case of its first letter, so it shows that letter case counts.
    for (const char* typed : {"tajne19", "Tajne1", "Tajne190", ""}) {
        SCOPED_TRACE(typed);
        // Emptied on each pass, so the size check sees only the boxes of this try.
        boxes.clear();
        harness.expectDialog(lect32::kViewPasswordDialog).type(lect32::kViewPasswordEdit, typed).press(IDOK);
        open_fixture::answerBox(harness, boxes, IDOK);
        // Returns 0 after one wrong try, and the single box shows the dialog is not offered again.
        EXPECT_EQ(dialogs.ask(owner, kPassword), 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Heslo nesouhlas\xED.");
        EXPECT_EQ(boxes[0].caption, "Chyba");
    }
}

TEST_F(ViewPasswordTest, CancelRefusesWithoutAWord) {
    // Cancel returns 0 even with the right text in the edit, and shows no error box.
    harness.expectDialog(lect32::kViewPasswordDialog).type(lect32::kViewPasswordEdit, kPassword).press(IDCANCEL);
    EXPECT_EQ(dialogs.ask(owner, kPassword), 0);
    EXPECT_EQ(harness.unexpectedModalLoops(), 0);
}

TEST_F(ViewPasswordTest, TheEditTakesNineteenCharactersAndHasTheFocus) {
    // Exactly 19 letters, the edit's limit.
    const std::string nineteen = "abcdefghijklmnopqrs";
    LRESULT limit = 0;
    bool focused = false;
    RECT frame{};
    harness.expectDialog(lect32::kViewPasswordDialog)
        .call([&](HWND dialog) {
            const HWND edit = GetDlgItem(dialog, lect32::kViewPasswordEdit);
            limit = SendMessageA(edit, EM_GETLIMITTEXT, 0, 0);
            focused = GetFocus() == edit;
            GetWindowRect(dialog, &frame);
        })
        .type(lect32::kViewPasswordEdit, nineteen + "tuv")  // the last three do not go in
        .press(IDOK);
    // Only the first 19 of the 22 typed characters stay in the edit, so the text matches and ask
    // returns 1.
    EXPECT_EQ(dialogs.ask(owner, nineteen.c_str()), 1);
    EXPECT_EQ(limit, 19);
    EXPECT_TRUE(focused);
    // The integer midpoint, for example a 300-wide dialog sits at left (800 - 300) / 2 = 250.
    EXPECT_EQ(frame.left, (800 - (frame.right - frame.left)) / 2);
    EXPECT_EQ(frame.top, (600 - (frame.bottom - frame.top)) / 2);
}

TEST_F(ViewPasswordTest, AskViewPasswordRunsTheProgramsDialog) {
    // The dialog template must be among the program module's own resources, not only in the test's
    // module.
    ASSERT_TRUE(winplat::resourceBytes(GetModuleHandleA("lect32.exe"), lect32::kViewPasswordDialog, RT_DIALOG).has_value());
    harness.expectDialog(lect32::kViewPasswordDialog).type(lect32::kViewPasswordEdit, kPassword).press(IDOK);
    // The same flow through the program's own procedure, with the shell's main window as the
    // owner.
    EXPECT_EQ(lect32::AskViewPassword(lect32::StorePartsInForce(), lect32::ShellPartsInForce().mainWindow, kPassword), 1);
    harness.expectDialog(lect32::kViewPasswordDialog).type(lect32::kViewPasswordEdit, "jine").press(IDOK);
    harness.answerMessageBox(IDOK);
    EXPECT_EQ(lect32::AskViewPassword(lect32::StorePartsInForce(), lect32::ShellPartsInForce().mainWindow, kPassword), 0);
}

}  // namespace
