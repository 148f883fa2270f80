// What the main window's commands ask of the parts of the reader that carry them out apart from
// the dispatch: navigation with its history, hypertext popups, printing, the search, the keyword
// index, notes, bookmarks, the pane focus ring, packages, the contents tree and the program's
// dialogs. Here every call does nothing but say in the debug output that the part is not in the
// reader, and Offers answers false, so the command's menu item and button stay disabled. The
// program's object overrides what it has and offers those commands.
#ifndef LECT32_NAVIGATE_COMMAND_TARGETS_H
#define LECT32_NAVIGATE_COMMAND_TARGETS_H

#include <cstddef>
#include <cstdint>

#include "winplat/user.h"

namespace lect32 {

class CommandTargets {
  public:
    static constexpr int32_t kNoPage = -1;

    virtual ~CommandTargets() = default;

    // Whether the part behind the command is in the reader: its menu item and tool-bar button
    // may then be enabled.
    virtual bool Offers(UINT command) const;

    // Navigation and its history.
    virtual void GoBack();
    virtual void GoHome();
    virtual void ShowFullHistory();
    virtual void GoToRelatedPage(int which);  // 0 next, 1 previous, 2 parent
    virtual void GoToPage(int16_t page, uint8_t member, bool withHistory);
    virtual size_t HistoryCount() const { return 0; }

    // Closes the top hypertext popup; false when none was open.
    virtual bool CloseTopPopup() { return false; }

    // The open document on the printer (the document allows it; the command checked).
    virtual void PrintDocument();

    // Notes and bookmarks of the current page.
    virtual void ShowPageNote();
    virtual void ShowBookmarks();

    // The search dialog; the result pane's next and previous hit; whether a next found word is
    // there to be shown.
    virtual void ShowSearch();
    virtual void NextSearchHit();
    virtual void PreviousSearchHit();
    virtual bool FindNextAvailable() const { return false; }

    // The keyword index dialog: the chosen page and, in 'member', its member document; kNoPage
    // when none was chosen.
    virtual int32_t ChooseFromKeywordIndex(uint8_t& member);
    virtual bool HasKeywordIndex() const { return false; }

    // The pane focus ring.
    virtual void NextPane();
    virtual void PreviousPane();

    // The package of documents.
    virtual void AddToPackage();
    virtual void RemoveFromPackage();
    virtual void SavePackage();
    virtual bool PackageHasDocuments() const { return false; }

    virtual void CollapseContentsTree();

    // The program's dialogs: about, document information, text size.
    virtual void ShowAbout();
    virtual void ShowDocumentInfo();
    virtual void ShowTextZoom();
};

struct NavigateParts;

// The targets 'reader's commands use (NavigateParts::commandTargets, the caller's while set): the
// ones that do nothing while it has none.
CommandTargets& TargetsOf(const NavigateParts& reader);

}  // namespace lect32

#endif
