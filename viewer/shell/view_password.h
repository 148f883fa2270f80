// The view password a document may ask for when it opens: dialog "GETVIEWPASSWORD" with its
// edit 1001, OK and Cancel. There is one try: a wrong password says so and fails the open.
#ifndef LECT32_SHELL_VIEW_PASSWORD_H
#define LECT32_SHELL_VIEW_PASSWORD_H

#include "winplat/user.h"

namespace lect32 {

struct StoreParts;

inline constexpr const char* kViewPasswordDialog = "GETVIEWPASSWORD";
inline constexpr int kViewPasswordEdit = 1001;
inline constexpr int kViewPasswordLength = 19;  // characters typed and compared
inline constexpr int kViewPasswordDialogTable = 8;  // of the language file's dialog texts

// What the dialog is made with: the document's password (cp1250, zero-terminated) and the reader
// whose language the dialog and its error box speak (null: the dialog keeps its own texts and a
// wrong password ends it without a box). Both must outlive the dialog.
struct ViewPasswordQuestion {
    const char* password = nullptr;
    StoreParts* store = nullptr;
};

// The dialog's procedure, whatever template it is made from; the creation parameter is a
// ViewPasswordQuestion (a null one, or one without password, takes every word as wrong). The
// dialog ends with 1 when OK finds the text typed equal to the password (letter case counts),
// else with 0: a wrong password first shows "Heslo nesouhlasí." in an error box.
INT_PTR CALLBACK ViewPasswordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs "GETVIEWPASSWORD" of the program's resources modally, owned by 'owner', the reader's main
// window, in the language of the reader's 'store': 1 when the right password was typed; 0 on a
// wrong one, on Cancel, or when the dialog cannot be made.
int AskViewPassword(StoreParts& store, HWND owner, const char* password);

}  // namespace lect32

#endif
