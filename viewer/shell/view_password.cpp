#include "shell/view_password.h"

#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "shell/message_texts.h"
#include "store/system/dialog_setup.h"
#include "store/strings/language_string_tables.h"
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
    std::string text;
};

// A dialog given no password, or one that cannot keep it, takes every typed word as wrong.
void KeepPassword(HWND dialog, const char* password) {
    if (!password) return;
    try {
        if (!winplat::user::attachWindowState(dialog, std::make_shared<ExpectedPassword>(ExpectedPassword{password}))) {
            refuse.log("the dialog cannot keep the password");
        }
    } catch (const std::bad_alloc&) {
        refuse.log("no memory to keep the password");
    }
}

void SetUpDialog(HWND dialog, LPARAM password) {
    KeepPassword(dialog, reinterpret_cast<const char*>(password));
    TranslateDialog(dialog, kViewPasswordDialogTable);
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
    std::array<char, kViewPasswordLength + 1> typed{};
    GetDlgItemTextA(dialog, kViewPasswordEdit, typed.data(), static_cast<int>(typed.size()));
    const auto password = winplat::user::windowState<ExpectedPassword>(dialog);
    if (password && std::strcmp(typed.data(), password->text.c_str()) == 0) return Finish(dialog, 1);
    ShowTextBox(dialog, LocalizedText(kWrongPasswordText), kErrorCaptionText, MB_OK | MB_ICONERROR);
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

int AskViewPassword(HWND owner, const char* password) {
    const INT_PTR answer = DialogBoxParamA(GetModuleHandleA("lect32.exe"), kViewPasswordDialog, owner,
                                           ViewPasswordDialogProc, reinterpret_cast<LPARAM>(password));
    if (answer == -1) return refuse(0, "the password dialog cannot be made");
    return answer == 1 ? 1 : 0;
}

}  // namespace lect32
