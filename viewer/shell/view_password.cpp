/*
 * Runs the modal view-password dialog and compares the typed text with the document's password.
 * AskViewPassword passes a ViewPasswordQuestion as the creation parameter. At WM_INITDIALOG the
 * password is copied into an ExpectedPassword attached to the dialog, the reader's language texts
 * are applied and the edit is limited and focused. OK compares once, ending with 1 on a match or
 * with 0 after an error box, and Cancel ends with 0. Each ending first notifies that the dialog
 * closed.
 */
#include "shell/view_password.h"

#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "shell/message_texts.h"
#include "store/system/dialog_setup.h"
#include "store/strings/language_string_tables.h"
#include "store/system/store_parts.h"
#include "winplat/controls.h"
#include "winplat/dialogs.h"
#include "winplat/module.h"
#include "winplat/refusal.h"
#include "winplat/window_state.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: view password");

// The password the dialog waits for, kept with it from WM_INITDIALOG.
struct ExpectedPassword {
    std::optional<std::string> text;  // none: every typed word is wrong
    StoreParts* store = nullptr;
};

// A dialog given no password, or one that cannot keep it, takes every typed word as wrong.
void KeepPassword(HWND dialog, const ViewPasswordQuestion& question) {
    try {
        auto kept = std::make_shared<ExpectedPassword>();
        // The text is copied, so the caller's pointer is only read during WM_INITDIALOG.
        if (question.password) kept->text = question.password;
        kept->store = question.store;
        // When attaching fails, CheckTypedPassword finds no state and takes every word as wrong.
        if (!winplat::user::attachWindowState(dialog, kept)) {
            refuse.log("the dialog cannot keep the password");
        }
    } catch (const std::bad_alloc&) {
        refuse.log("no memory to keep the password");
    }
}

void SetUpDialog(HWND dialog, LPARAM parameter) {
    const auto* asked = reinterpret_cast<const ViewPasswordQuestion*>(parameter);
    // A null parameter gives an empty question: no password and no reader.
    const ViewPasswordQuestion question = asked ? *asked : ViewPasswordQuestion{};
    KeepPassword(dialog, question);
    if (question.store) question.store->languageTables.ApplyToDialog(dialog, kViewPasswordDialogTable);
    NormalizeCancelButtonText(dialog);
    CenterWindowOnScreen(dialog);
    SendDlgItemMessageA(dialog, kViewPasswordEdit, EM_LIMITTEXT, kViewPasswordLength, 0);
    SetFocus(GetDlgItem(dialog, kViewPasswordEdit));
    NotifyDialogShown(dialog);
}

void Finish(HWND dialog, INT_PTR result) {
    NotifyDialogClosed(dialog);
    EndDialog(dialog, result);
}

void CheckTypedPassword(HWND dialog) {
    // The buffer holds 19 characters plus the zero, matching the edit's limit, so the whole typed
    // text is compared.
    std::array<char, kViewPasswordLength + 1> typed{};
    GetDlgItemTextA(dialog, kViewPasswordEdit, typed.data(), static_cast<int>(typed.size()));
    const auto password = winplat::user::windowState<ExpectedPassword>(dialog);
    // strcmp compares bytes exactly, so letter case and every character count.
    if (password && password->text && std::strcmp(typed.data(), password->text->c_str()) == 0) return Finish(dialog, 1);
    if (password && password->store) {
        StoreParts& store = *password->store;
        ShowTextBox(store, dialog, LocalizedText(store, kWrongPasswordText), kErrorCaptionText, MB_OK | MB_ICONERROR);
    } else {
        refuse.log("a wrong password, told to no reader");
    }
    // A wrong word ends the dialog too: there is only one try.
    Finish(dialog, 0);
}

}  // namespace

INT_PTR CALLBACK ViewPasswordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            SetUpDialog(dialog, lParam);
            return FALSE;  // the focus is set on the edit
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: CheckTypedPassword(dialog); return TRUE;
                case IDCANCEL: Finish(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

int AskViewPassword(StoreParts& store, HWND owner, const char* password) {
    const ViewPasswordQuestion question{password, &store};
    const INT_PTR answer = DialogBoxParamA(GetModuleHandleA("lect32.exe"), kViewPasswordDialog, owner,
                                           ViewPasswordDialogProc, reinterpret_cast<LPARAM>(&question));
    // DialogBoxParamA returns -1 when the dialog cannot be created.
    if (answer == -1) return refuse(0, "the password dialog cannot be made");
    // Any other result than 1 is reported as 0.
    return answer == 1 ? 1 : 0;
}

}  // namespace lect32
