#include "page/printing/print_options.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "store/system/dialog_setup.h"
#include "winplat/commdlg.h"
#include "winplat/dialogs.h"
#include "winplat/user.h"
#include "winplat/window_state.h"

namespace lect32 {
namespace {

// The scale edit's text is read up to this many characters.
constexpr int kScaleTextChars = 20;

void Enable(HWND dialog, int id, bool enabled) {
    if (const HWND control = GetDlgItem(dialog, id)) EnableWindow(control, enabled ? TRUE : FALSE);
}

void Check(HWND dialog, int id, bool checked) { CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED); }

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// What the reader cannot print this time is offered disabled; the choice moves to what it can.
void ApplyInputFlags(HWND dialog, uint8_t flags) {
    if (flags & PrintOptions::kTextObject) {
        Check(dialog, kPrintPageRadio, true);
        for (int id = kPrintPageRadio; id <= kPrintBlockRadio; ++id) Enable(dialog, id, false);
        return;
    }
    if (flags & PrintOptions::kNoCurrentPage) {
        Enable(dialog, kPrintPageRadio, false);
        Check(dialog, kPrintPageRadio, false);
        Check(dialog, kPrintContentsRadio, true);
    }
    if (flags & PrintOptions::kNoContentsItem) {
        Enable(dialog, kPrintContentsRadio, false);
        if (flags & PrintOptions::kNoCurrentPage) {
            Check(dialog, kPrintContentsRadio, false);
            Check(dialog, kPrintDocumentRadio, true);
        }
    }
    if (flags & PrintOptions::kNoMarkedBlock) Enable(dialog, kPrintBlockRadio, false);
}

void FillControls(HWND dialog, const PrintOptions& options) {
    Check(dialog, kPrintPageRadio, true);
    SetDlgItemTextA(dialog, kPrintScaleEdit, std::to_string(options.scale).c_str());
    Check(dialog, kPrintNewSheetCheck, options.newSheet != 0);
    Check(dialog, kPrintNoBackgroundsCheck, options.ignoreBackgrounds != 0);
    ApplyInputFlags(dialog, options.inputFlags);
    if (const HWND first = GetDlgItem(dialog, kPrintPageRadio)) SetFocus(first);
}

void ReadControls(HWND dialog, PrintOptions& options) {
    char typed[kScaleTextChars + 1] = {};
    GetDlgItemTextA(dialog, kPrintScaleEdit, typed, sizeof typed);
    options.scale = ClampPrintScale(std::strtol(typed, nullptr, 10));
    options.newSheet = Checked(dialog, kPrintNewSheetCheck) ? 1 : 0;
    options.ignoreBackgrounds = Checked(dialog, kPrintNoBackgroundsCheck) ? 1 : 0;
    options.range = Checked(dialog, kPrintContentsRadio)   ? PrintOptions::kContentsItem
                    : Checked(dialog, kPrintDocumentRadio) ? PrintOptions::kWholeDocument
                    : Checked(dialog, kPrintBlockRadio)    ? PrintOptions::kMarkedBlock
                                                           : PrintOptions::kCurrentPage;
}

}  // namespace

int16_t ClampPrintScale(long typed) {
    return static_cast<int16_t>(std::clamp<long>(typed, PrintOptions::kMinScale, PrintOptions::kMaxScale));
}

UINT_PTR CALLBACK PrintDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        const auto* record = reinterpret_cast<const PRINTDLGA*>(lParam);
        auto* options = record ? reinterpret_cast<PrintOptions*>(record->lCustData) : nullptr;
        if (!options) return 0;
        // Set up as every other dialog of the reader: one Cancel caption, in the middle of the screen.
        NormalizeCancelButtonText(dialog);
        CenterWindowOnScreen(dialog);
        // Lent to the dialog: the options are the caller's, alive until its print dialog returns.
        // A dialog that cannot keep them still shows them; OK then leaves them as they were.
        winplat::user::attachWindowState(dialog, winplat::user::borrowedState(*options));
        FillControls(dialog, *options);
        NotifyDialogShown(dialog);
        return 0;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        if (const auto options = winplat::user::windowState<PrintOptions>(dialog)) ReadControls(dialog, *options);
    }
    if (message == WM_DESTROY) {
        winplat::user::detachWindowState<PrintOptions>(dialog);
        NotifyDialogClosed(dialog);
    }
    return 0;
}

}  // namespace lect32
