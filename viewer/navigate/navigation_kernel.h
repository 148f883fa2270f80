// The reader's navigation: it shows pages, contents items and popups in the current page window,
// keeps the Back history and the full history, and switches documents, both when a document is
// opened afresh and when Back, the full history or a linked-document link lead to another one.
//
// Documents met since the last fresh start are the visited documents; history entries name
// theirs by index. A document opened afresh (not a package) becomes the only visited one, the
// histories are emptied and its start page shown. A document that fails to open gives way to the
// one shown before, opened again where it was, so the reader never stays on a closed file whose
// fonts are gone; when that fails too the reader has no document.
//
// Every operation answers 1 when it did something and 0 when it did nothing; none acts while no
// document is open.
#ifndef LECT32_NAVIGATE_NAVIGATION_KERNEL_H
#define LECT32_NAVIGATE_NAVIGATION_KERNEL_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "navigate/full_history.h"
#include "navigate/navigation_history.h"
#include "navigate/navigation_parts.h"
#include "shell/document_opening.h"
#include "store/system/file_name_table.h"
#include "store/strings/string_pool.h"

namespace lect32 {

class DocumentFileTables;
class DocumentProperties;
class LinkedDocumentSet;
class VazaziFile;
struct ShellParts;
struct StoreParts;

class NavigationKernel final : public NavigationStart {
public:
    static constexpr uint16_t kNoVisited = 0xFFFF;
    // A member argument naming the member shown in the current page window.
    static constexpr uint8_t kShownMember = 255;
    static constexpr int32_t kStartPage = -1;
    // GoToRelatedPage's choices.
    static constexpr int kNextPage = 0;
    static constexpr int kPreviousPage = 1;
    static constexpr int kParentPage = 2;

    // 'set' holds the open document (its record file) and its linked members; 'properties' is
    // what the opener's properties step reads the active member's record 3 into, 'fileTables' the
    // tables of the active member's files the open loads (its linked documents' paths among them);
    // 'store' the reader's store parts: its open document's path the linked documents are found
    // from, its language the boxes speak; 'shell' the reader's shell parts: its main window owns
    // the boxes, its caption names the document, its "$E" switch lets Back quit, and it reopens a
    // document without its password.
    NavigationKernel(CheckedDocumentOpen& opener, LinkedDocumentSet& set, const DocumentProperties& properties,
                     DocumentFileTables& fileTables, NavigationPages& pages, StoreParts& store, ShellParts& shell);
    NavigationKernel(const NavigationKernel&) = delete;
    NavigationKernel& operator=(const NavigationKernel&) = delete;

    // The popups and the contents tree, when the reader has them (null: none). The objects stay
    // the caller's while set.
    void SetPopups(NavigationPopups* popups) { popups_ = popups; }
    void SetContentsTree(NavigationTree* tree) { tree_ = tree; }

    // ---- starting a navigation
    // A path ending in ".lnp" (any letter case) is refused (0): packages open through the document
    // group. Otherwise the checked open of the path; on success the visited documents become this
    // one, the histories are emptied and 'startPage' is shown with a history entry (-1: the
    // document's start page, or its home page when it names none): 1. On failure the document
    // open before is opened again (its password not asked again, its display not checked) and its
    // page shown again, else the page window is emptied and the caption names no document: 0.
    int OpenDocument(const char* path, bool checkDisplay, int32_t startPage) override;
    // A document by path (it must exist) at 'page' (-1: its start page, else its home page) and
    // 'mark' (0: none; a mark is scrolled to in the member shown). 'fresh' starts a new navigation
    // there; otherwise the document joins the visited ones and Back returns to the one left. A
    // document that fails to open gives way to the one left, as OpenDocument does.
    int OpenDocumentAtPage(const char* path, int32_t page, uint16_t mark, bool fresh);
    // Entry 'index' of the open document's linked-file table, resolved beside the document, at
    // 'page' (0xFFFF: its start page). A file that is not there is named, in upper case, in the
    // error box "Soubor %s nebyl nalezen".
    int OpenLinkedDocument(uint16_t index, uint16_t page, bool fresh);

    // ---- moving within the documents
    // Page 'page' of 'member' (kShownMember: the one shown). A page the member does not have
    // shows the fallback page instead (and answers 0). With history the scroll position of the
    // page left is kept in its entry and the new page gets one; the page shown already is only
    // scrolled to its top, with an entry, when it was scrolled away from it. Every page shown
    // joins the full history.
    int GoToPage(int16_t page, uint8_t member, bool withHistory);
    // The same, then the page scrolls to the row of mark 'mark' (0: none). On the page shown
    // already only the scroll happens, with an entry (the mark as its position) when it moved.
    int GoToPagePosition(int16_t page, uint8_t member, uint16_t mark, bool withHistory);
    // A contents-tree item: its page, or its generated contents page (-1: "Obsah"), selected in
    // the tree. 0 while the reader has no contents tree.
    int GoToTreeItem(int16_t item, bool withHistory);
    // Page 'page' of 'member' in a hypertext popup at 'mark'; a page that does not exist shows the
    // fallback page. 0 while the reader has no popups.
    int OpenPopupPage(int16_t page, uint8_t member, uint16_t mark);
    // Member 0 becomes the active document and its fallback page (the properties' page for
    // missing targets) is shown; without one a beep, and 0, the page shown and its member active
    // as they were.
    int ShowFallbackPage(uint8_t member, bool withHistory);
    // Next, previous or parent page of the page shown, in the member its link names.
    int GoToRelatedPage(int which);
    // A segment of the chapter bar's path: 0, the document's title, shows the contents page; k from
    // 1 the ancestor of the selected contents item at level k (top-level items being level 1),
    // selected and shown.
    int GoToTreeLevel(uint16_t segment);

    // ---- going back
    // Closes the popups and stops there when one was open. Otherwise returns to the entry before
    // the last, opening its document first when it lies in another one (when that fails the
    // document left is opened afresh, which empties the histories) and scrolling to where the
    // page was left. With one entry: the reader quits when started with "$E", else nothing.
    int GoBack();
    // With more than one entry: the first visited document, its member 0 and its home page, or its
    // generated contents page "Obsah" when its properties make that the home.
    int GoHome();
    // The history dialog "FULLHISTDLG": the full history newest first; the place chosen is shown
    // with a history entry, in its document. 0 when cancelled.
    int ShowFullHistory();

    // ---- the popups
    bool CloseAllPopups();
    bool CloseTopPopup();

    NavigationHistory& History() { return history_; }
    FullHistory& Full() { return full_; }
    FileNameTable& VisitedDocuments() { return visited_; }
    // The index of the current document in the visited documents, the one history entries carry.
    uint16_t CurrentVisited() const { return currentVisited_; }
    // The path of the document opened last here (the linked set's first member); empty when none.
    const std::string& OpenedPath() const { return openedPath_; }
    bool DocumentOpen() const;
    NavigationPages& Pages() { return pages_; }
    LinkedDocumentSet& Documents() { return set_; }

    // The title of a full-history record: the page's name in its document, or the tree item's
    // text ("Obsah" for -1). Documents other than the one open are read beside it; the active
    // member stays as it was.
    std::string RecordTitle(const FullHistoryRecord& record);

private:
    bool JumpPossible(int16_t page, uint8_t& member, bool withHistory);
    void RememberVisited(const std::string& path);
    int16_t StartPageOf(int32_t startPage) const;
    void ReturnTo(const std::string& previous, const ShownPosition& shown);
    // A page whose record is there but does not read: the user is told instead of an empty page.
    int TellPageNotRead(int16_t page, uint8_t member);
    // A failed open: back to the document left, then the user told why, when no step told.
    void FailedOpen(const std::string& path, const std::string& previous, const ShownPosition& shown);
    void EmptyHistories();
    // The scroll position of the page being left, into the last entry.
    void LeavePage(const ShownPosition& shown);
    void Record(HistoryKind kind, int16_t target, uint8_t member, bool withHistory, int32_t position = 0);
    uint8_t MemberOf(uint8_t member) const;
    std::string VisitedPath(uint16_t visited);
    // Makes visited document 'visited' the open one; on failure the document left is opened
    // afresh and false returned.
    bool SwitchToVisited(uint16_t visited);
    void KeepMemberPaths();
    int16_t HomePage() const;
    int ShowEntry(const HistoryEntry& entry);
    std::string MemberPath(uint8_t visited, uint8_t member);

    CheckedDocumentOpen& opener_;
    LinkedDocumentSet& set_;
    const DocumentProperties& properties_;
    DocumentFileTables& fileTables_;
    NavigationPages& pages_;
    StoreParts& store_;
    ShellParts& shell_;
    NavigationPopups* popups_ = nullptr;
    NavigationTree* tree_ = nullptr;
    NavigationHistory history_;
    FullHistory full_;
    StringPool visitedFolders_;
    FileNameTable visited_{visitedFolders_};
    uint16_t currentVisited_ = kNoVisited;
    std::string openedPath_;
    // The members of each visited document's linked set as they were when it was left, to name
    // their pages in the full history.
    std::vector<std::vector<std::string>> memberPaths_;
};

}  // namespace lect32

#endif
