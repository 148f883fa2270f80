// The main window's navigation commands carried out by the navigation kernel: Back, Home, the
// full history and the related pages; printing, the search, the keyword index, notes, bookmarks,
// the package, the pane focus ring, the contents tree and the program's dialogs.
#ifndef LECT32_NAVIGATE_NAVIGATION_COMMAND_TARGETS_H
#define LECT32_NAVIGATE_NAVIGATION_COMMAND_TARGETS_H

#include "navigate/command_targets.h"

namespace lect32 {

class NavigationKernel;
class ReaderSearch;
struct NavigateParts;

class NavigationCommandTargets final : public CommandTargets {
public:
    // The commands of 'reader': its kernel moves, its search runs, its document, group and
    // command states are the ones shown and changed. The reader outlives its targets.
    explicit NavigationCommandTargets(NavigateParts& reader);
    bool Offers(UINT command) const override;
    void GoBack() override;
    void GoHome() override;
    void ShowFullHistory() override;
    void GoToRelatedPage(int which) override;
    void GoToPage(int16_t page, uint8_t member, bool withHistory) override;
    size_t HistoryCount() const override;
    bool CloseTopPopup() override;
    void PrintDocument() override;
    // The text size, the document information and the pane focus ring
    // (shell_command_targets.cpp).
    void ShowTextZoom() override;
    void ShowAbout() override;
    void ShowDocumentInfo() override;
    void NextPane() override;
    void PreviousPane() override;
    // The reader's search: the dialog, and the next or previous page found.
    void ShowSearch() override;
    void NextSearchHit() override;
    void PreviousSearchHit() override;
    bool FindNextAvailable() const override;
    // The keyword index, the note of the page shown and the bookmarks (tool_command_targets.cpp).
    int32_t ChooseFromKeywordIndex(uint8_t& member) override;
    bool HasKeywordIndex() const override;
    void ShowPageNote() override;
    void ShowBookmarks() override;
    // The document group: a document added, the package saved.
    void AddToPackage() override;
    void RemoveFromPackage() override;
    void SavePackage() override;
    bool PackageHasDocuments() const override;
    // Keypad '/': every item of the contents tree pane folded up.
    void CollapseContentsTree() override;

private:
    NavigateParts& reader_;
    NavigationKernel& kernel_;
    ReaderSearch& search_;
};

}  // namespace lect32

#endif
