/*
 * Passes the main window's navigation commands to three parts of the reader: its navigation
 * kernel, its search and its contents tree. All three are held by reference from the NavigateParts
 * given at construction, so the targets keep no state of their own. Offers says whether a command
 * identifier is one this target takes. ShowSearch updates the command states once the search
 * dialog returns, because the results it leaves decide FindNextAvailable. HistoryCount reads the
 * kernel's Back history and reports a negative count as 0.
 */
#include "navigate/navigation_command_targets.h"

#include "navigate/navigation_kernel.h"
#include "navigate/main_commands.h"
#include "navigate/navigate_parts.h"
#include "navigate/program_printing.h"
#include "navigate/reader_search.h"
#include "resources/lect32_ids.h"
#include "shell/command_states.h"

namespace lect32 {
namespace {

// Offers takes the three identifiers 1036, 1037 and 1038 through the range kNextPage..kParentPage,
// not one by one.
constexpr UINT kBack = 1003;
constexpr UINT kHome = 1017;
constexpr UINT kFullHistory = 1019;
constexpr UINT kNextPage = 1036;
constexpr UINT kParentPage = 1038;

}  // namespace

// kernel_ and search_ are bound to parts of 'reader' itself, so every call reaches that reader's
// own kernel and search.
NavigationCommandTargets::NavigationCommandTargets(NavigateParts& reader)
    : reader_(reader), kernel_(reader.navigation), search_(reader.search) {}

// The related pages are matched as an inclusive range, so any identifier that falls between
// kNextPage and kParentPage is offered too.
bool NavigationCommandTargets::Offers(UINT command) const {
    return command == kBack || command == kHome || command == kFullHistory || command == res::kCommandPrint ||
           (command >= kNextPage && command <= kParentPage) || command == res::kCommandFontSize ||
           command == res::kCommandDocumentInfo || command == res::kCommandAbout || command == kCommandNextPane ||
           command == kCommandPreviousPane || command == res::kCommandSearch || command == res::kCommandFindNext ||
           command == kCommandFindPrevious || command == res::kCommandIndex || command == res::kCommandNotes ||
           command == res::kCommandBookmarks || command == res::kCommandAddToPackage || command == res::kCommandRemoveFromPackage ||
           command == res::kCommandSavePackage || command == kCommandCollapseTree;
}

void NavigationCommandTargets::GoBack() { kernel_.GoBack(); }
void NavigationCommandTargets::GoHome() { kernel_.GoHome(); }
void NavigationCommandTargets::ShowFullHistory() { kernel_.ShowFullHistory(); }
void NavigationCommandTargets::GoToRelatedPage(int which) { kernel_.GoToRelatedPage(which); }

void NavigationCommandTargets::GoToPage(int16_t page, uint8_t member, bool withHistory) {
    kernel_.GoToPage(page, member, withHistory);
}

// GetCount is signed, so a negative count is reported as 0 instead of wrapping to a huge size_t.
size_t NavigationCommandTargets::HistoryCount() const {
    const int16_t count = kernel_.History().GetCount();
    return count > 0 ? static_cast<size_t>(count) : 0;
}

void NavigationCommandTargets::ShowSearch() {
    search_.RunSearchDialog();
    // The dialog may have replaced the result list, so the command states are updated after it
    // returns, while FindNextAvailable already sees the new results.
    UpdateCommandStates(reader_);
}
void NavigationCommandTargets::NextSearchHit() { search_.ActivateResult(kNextResult); }
void NavigationCommandTargets::PreviousSearchHit() { search_.ActivateResult(kPreviousResult); }
// Find next and find previous are available exactly when the last search left at least one result.
bool NavigationCommandTargets::FindNextAvailable() const { return !search_.Results().empty(); }

// True only when a popup was closed; also false when the kernel has no popups set.
bool NavigationCommandTargets::CloseTopPopup() { return kernel_.CloseTopPopup(); }

void NavigationCommandTargets::PrintDocument() { PrintOpenDocument(reader_); }

void NavigationCommandTargets::CollapseContentsTree() { reader_.treeWindow.CollapseAll(); }

}  // namespace lect32
