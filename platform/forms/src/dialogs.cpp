/*
 * Runs the common file and print dialogs, owned by the active form's window or else the main
 * form's. FileDialog copies its settings into OPENFILENAMEA, runs the open or save dialog, and on
 * success keeps the chosen path and filter index. PrintDialog and PrinterSetupDialog share Run. It
 * lends the printer's device handles to PrintDlgA and gives back whatever the dialog leaves there.
 */
#include "winforms/dialogs.h"

#include <vector>

#include "winforms/event_loop.h"
#include "winforms/printer.h"

namespace winforms {

namespace {

constexpr DWORD kPathRoom = 260;

HWND dialogOwner() { return EventLoop::Exists() ? EventLoop::Current().DialogOwner() : nullptr; }

// "a|b|c|d" as the dialog takes it: each text ended by a zero, one more zero at the end.
std::string filterPairs(const std::string& filter) {
    std::string pairs = filter;
    for (char& c : pairs) {
        // "Text|*.txt" becomes "Text\0*.txt\0\0".
        if (c == '|') c = '\0';
    }
    pairs.push_back('\0');
    pairs.push_back('\0');
    return pairs;
}

}  // namespace

bool FileDialog::Execute() {
    const std::string filter = filterPairs(filter_);
    // The buffer holds 260 characters; the initial name is cut at 259, so a zero always ends it.
    std::vector<char> path(kPathRoom, '\0');
    fileName_.copy(path.data(), path.size() - 1);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = dialogOwner();
    // An empty filter passes null, which means no filter list.
    ofn.lpstrFilter = filter_.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(filterIndex_);
    ofn.lpstrFile = path.data();
    ofn.nMaxFile = static_cast<DWORD>(path.size());
    ofn.lpstrInitialDir = initialDir_.empty() ? nullptr : initialDir_.c_str();
    ofn.lpstrTitle = title_.empty() ? nullptr : title_.c_str();
    ofn.lpstrDefExt = defaultExt_.empty() ? nullptr : defaultExt_.c_str();
    ofn.Flags = options_ | OFN_HIDEREADONLY;
    // Handlers that run while the modal dialog is open are inside this scope, so components they
    // free wait until it closes.
    EventLoop::EventScope scope;
    const BOOL chosen = save_ ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    if (!chosen) return false;
    fileName_ = path.data();
    filterIndex_ = static_cast<int>(ofn.nFilterIndex);
    return true;
}

bool PrintDialog::Run(DWORD flags) {
    PRINTDLGA pd{};
    pd.lStructSize = PRINTDLG_SIZE_32BIT;
    pd.hwndOwner = dialogOwner();
    pd.Flags = flags | PD_NOPAGENUMS | PD_NOSELECTION | PD_RETURNDC;
    pd.nCopies = static_cast<WORD>(copies_);
    pd.hDevMode = Printer::Current().DevMode();
    pd.hDevNames = Printer::Current().DevNames();
    EventLoop::EventScope scope;
    const BOOL chosen = PrintDlgA(&pd);
    // The device handles are handed back even when the dialog is cancelled; the DC is passed only
    // when one was chosen.
    Printer::Current().Adopt(pd.hDevMode, pd.hDevNames, chosen ? pd.hDC : nullptr);
    if (!chosen) return false;
    copies_ = pd.nCopies;
    return true;
}

bool PrintDialog::Execute() { return Run(0); }

// PD_PRINTSETUP shows the printer setup dialog in place of the print dialog.
bool PrinterSetupDialog::Execute() { return Run(PD_PRINTSETUP); }

}  // namespace winforms
