// The view password a document may ask for when it opens: dialog "GETVIEWPASSWORD" with its
// edit 1001, OK and Cancel. There is one try: a wrong password says so and fails the open.
#ifndef LECT32_SHELL_VIEW_PASSWORD_H
#define LECT32_SHELL_VIEW_PASSWORD_H

#include "winplat/user.h"

namespace lect32 {

inline constexpr const char* kViewPasswordDialog = "GETVIEWPASSWORD";
inline constexpr int kViewPasswordEdit = 1001;
inline constexpr int kViewPasswordLength = 19;  // characters typed and compared
inline constexpr int kViewPasswordDialogTable = 8;  // of the language file's dialog texts

// The dialog's procedure, whatever template it is made from; the creation parameter is the
// document's password (cp1250, zero-terminated; it must outlive the dialog). The dialog ends with
// 1 when OK finds the text typed equal to the password (letter case counts), else with 0: a
// wrong password first shows "Heslo nesouhlasí." in an error box.
INT_PTR CALLBACK ViewPasswordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs "GETVIEWPASSWORD" of the program's resources modally, owned by the reader's main window:
// 1 when the right password was typed; 0 on a wrong one, on Cancel, or when the dialog cannot be
// made.
int AskViewPassword(HWND owner, const char* password);

}  // namespace lect32

#endif
