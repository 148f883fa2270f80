// The start of a navigation: a document opened afresh (not a package) becomes the only visited
// document, and its start page is shown. A document that fails to open gives way to the one shown
// before, opened again where it was, so the reader never stays on a closed file whose fonts are
// gone; when that fails too the reader has no document.
//
// The history (the Back list and the full history) is emptied through a seam until it exists.
#ifndef LECT32_NAVIGATE_NAVIGATION_KERNEL_H
#define LECT32_NAVIGATE_NAVIGATION_KERNEL_H

#include <cstdint>
#include <functional>
#include <string>

#include "shell/document_opening.h"
#include "store/file_name_table.h"
#include "store/string_pool.h"

namespace lect32 {

class DocumentProperties;
class VazaziFile;

// A page of a member of the linked set; page -1 when none is shown.
struct ShownPosition {
    int16_t page = -1;
    uint8_t member = 0;
};

// Where the kernel shows pages: the current page window.
class NavigationPages {
public:
    virtual ~NavigationPages() = default;
    virtual ShownPosition Shown() const = 0;
    // Shows the page; with a history entry when asked. False when it is not shown.
    virtual bool ShowPage(int16_t page, uint8_t member, bool withHistory) = 0;
    // Empties the window: no page of any document.
    virtual void ClosePage() = 0;
};

class NavigationKernel final : public NavigationStart {
public:
    static constexpr uint16_t kNoVisited = 0xFFFF;

    // 'properties' is what the opener's properties step reads the open document's record 3 into.
    NavigationKernel(CheckedDocumentOpen& opener, VazaziFile& document, const DocumentProperties& properties,
                     NavigationPages& pages);
    NavigationKernel(const NavigationKernel&) = delete;
    NavigationKernel& operator=(const NavigationKernel&) = delete;

    // A path ending in ".lnp" (any letter case) is refused (0): packages open through the document
    // group. Otherwise the checked open of the path; on success the visited documents become this
    // one, the history is emptied and 'startPage' is shown (-1: the document's start page, or its
    // home page when it names none): 1. On failure the document open before is opened again (its
    // password not asked again, its display not checked) and its page shown again, else the page
    // window is emptied and the caption names no document: 0.
    int OpenDocument(const char* path, bool checkDisplay, int32_t startPage) override;

    // What empties the history and the full history (none: nothing to empty).
    void SetHistoryReset(std::function<void()> reset) { historyReset_ = std::move(reset); }

    FileNameTable& VisitedDocuments() { return visited_; }
    // The index of the current document in the visited documents, the one history entries carry.
    uint16_t CurrentVisited() const { return currentVisited_; }
    // The path of the document last opened here (the linked set's first member); empty when none.
    const std::string& OpenedPath() const { return openedPath_; }

private:
    void RememberVisited(const std::string& path);
    int16_t StartPageOf(int32_t startPage) const;
    void ReturnTo(const std::string& previous, const ShownPosition& shown);

    CheckedDocumentOpen& opener_;
    VazaziFile& document_;
    const DocumentProperties& properties_;
    NavigationPages& pages_;
    std::function<void()> historyReset_;
    StringPool visitedFolders_;
    FileNameTable visited_{visitedFolders_};
    uint16_t currentVisited_ = kNoVisited;
    std::string openedPath_;
};

// The program's kernel: over the program's checked open, record file and properties, showing
// pages in the chrome's page window.
NavigationKernel& ProgramNavigation();

}  // namespace lect32

#endif
