// Going back along the history, and home to the start of the navigation.
#include "navigate/linked_document_set.h"
#include "navigate/navigation_kernel.h"
#include "page/model/document_properties.h"
#include "shell/shell_parts.h"
#include "winplat/refusal.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: navigation");

// A popup page of the history opens over the middle of the main window.
RECT MiddleOfMainWindow(HWND window) {
    RECT main{};
    if (window) GetWindowRect(window, &main);
    const LONG x = (main.left + main.right) / 2;
    const LONG y = (main.top + main.bottom) / 2;
    return {x - 1, y - 1, x + 1, y + 1};
}

}  // namespace

int NavigationKernel::GoBack() {
    if (!DocumentOpen()) return refuse(0, "no document is open");
    if (CloseAllPopups()) return 1;  // Back closes the popup, and that is all
    if (history_.GetCount() <= 1) {
        if (shell_.exitOnBack) PostQuitMessage(0);
        return 0;
    }
    const std::optional<HistoryEntry> entry = history_.Pop();
    if (!entry) return 0;
    if (entry->visited != currentVisited_ && !SwitchToVisited(entry->visited)) return 0;
    return ShowEntry(*entry);
}

// The place of a history entry, without a new entry: the page, item or popup, then the page
// scrolled to where it was left.
int NavigationKernel::ShowEntry(const HistoryEntry& entry) {
    switch (entry.kind) {
        case HistoryKind::Popup: {
            if (!popups_) return refuse(0, "the reader has no popups yet");
            const RECT anchor = MiddleOfMainWindow(shell_.mainWindow);
            return popups_->Open(entry.target, entry.member, 0, &anchor) ? 1 : 0;
        }
        case HistoryKind::TreeItem: GoToTreeItem(entry.target, false); break;
        case HistoryKind::Page: GoToPage(entry.target, entry.member, false); break;
    }
    pages_.LayoutView();
    pages_.ScrollToPosition(entry.position);
    return 1;
}

int NavigationKernel::GoHome() {
    if (!DocumentOpen()) return refuse(0, "no document is open");
    // With one entry the reader is still where the navigation started.
    if (history_.GetCount() <= 1) return 0;
    if (currentVisited_ != 0 && !SwitchToVisited(0)) return 0;
    set_.Activate(0);
    // The properties read are member 0's now.
    if (properties_.HomeIsContents) return GoToTreeItem(NavigationTree::kContentsPage, true);
    return GoToPage(HomePage(), 0, true);
}

}  // namespace lect32
