// The reader's one document group, with what it asks of the reader: documents shown through the
// navigation, the save question and the package save dialog as boxes over the main window. Its
// rows go to the list pane that registers itself with SetPane; until one does they are kept by
// the group alone (the commands and the open sequence work the same).
#ifndef LECT32_NAVIGATE_PROGRAM_GROUP_H
#define LECT32_NAVIGATE_PROGRAM_GROUP_H

#include <optional>
#include <string>
#include <vector>

#include "navigate/document_group.h"

namespace lect32 {

class NavigationStart;
struct FileDialogMemory;
struct StoreParts;

// Hands the group's rows on to the pane set, if any.
class GroupPaneRelay final : public DocumentGroupPaneLink {
  public:
    void SetPane(DocumentGroupPaneLink* pane) { pane_ = pane; }
    void SetRows(const std::vector<DocumentGroupRow>& rows) override {
        if (pane_) pane_->SetRows(rows);
    }
    void Close() override {
        if (pane_) pane_->Close();
    }

  private:
    DocumentGroupPaneLink* pane_ = nullptr;
};

struct ShellParts;

class ProgramGroup {
  public:
    // The file dialogs ask from and leave their choice in the reader's 'dialogs'; the boxes speak
    // the language of the reader's 'store', and a document chosen is looked for beside its open one;
    // the dialogs and message boxes are owned by the main window of the reader's 'shell'.
    ProgramGroup(NavigationStart& navigation, FileDialogMemory& dialogs, StoreParts& store, const ShellParts& shell);
    ProgramGroup(const ProgramGroup&) = delete;
    ProgramGroup& operator=(const ProgramGroup&) = delete;

    DocumentGroup& group() { return group_; }
    void SetPane(DocumentGroupPaneLink* pane) { relay_.SetPane(pane); }

    // Before another document or package opens: false when the user cancelled the save question
    // (or a save it asked for failed), and the open stops.
    bool OfferSave();
    // A path with the package extension opened as the group; false for any other path too.
    bool OpenPackage(const std::string& path);
    // Command 1032: a document chosen with the document open dialog joins the group (the open
    // one first when the group was empty). False when cancelled or refused.
    bool AddDocumentFromFile(const std::string& current);
    // The pane's choice: shows the group's document of the entry; false when it does not open.
    bool ShowEntry(uint16_t entry);
    // Command 1033: the selected row's document leaves the group (none selected: false).
    bool RemoveSelected(std::optional<uint16_t> entry);

  private:
    NavigationStart& navigation_;
    FileDialogMemory& dialogs_;
    StoreParts& store_;
    const ShellParts& shell_;
    GroupPaneRelay relay_;
    DocumentGroup group_;
};

}  // namespace lect32

#endif
