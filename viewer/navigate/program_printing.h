// Printing in the running reader: what the print job asks of the program (the active
// document's permission, the main window, the page window on screen, the linked documents'
// titles and pages, the popups, the contents tree's pages, the fixed-resolution setting).
#ifndef LECT32_NAVIGATE_PROGRAM_PRINTING_H
#define LECT32_NAVIGATE_PROGRAM_PRINTING_H

#include "page/printing/print_job.h"

namespace lect32 {

class ContentsTree;
struct MainChrome;
class NavigationKernel;
struct NavigateParts;
class Page;
class ProgramObjects;

// The pages a contents tree lists for printing: those of the selected item with its sub-items,
// or of the whole tree, in tree order. An item without a page lists none.
class TreePrintPages final : public ContentsPages {
public:
    explicit TreePrintPages(const ContentsTree& tree) : tree_(tree) {}
    bool HasCurrentItem() const override;
    size_t CollectPages(uint16_t mode, std::span<uint8_t> block) override;

private:
    const ContentsTree& tree_;
};

class ProgramPrintHost final : public PrintHost {
public:
    // Prints the open document of one reader as its navigation shows it in its windows, by its
    // contents tree.
    explicit ProgramPrintHost(NavigateParts& reader);
    bool PrintAllowed() override;
    HWND MainWindow() override;
    PageWindow* CurrentPageWindow() override;
    // The title of member 0, read with the active member kept as it is.
    std::string JobTitle() override;
    StoreParts& Store() override { return store_; }
    // The numbered records of the member's record file; 0 when it cannot be opened.
    int PageCount(uint8_t document) override;
    uint8_t MemberCount() override;
    void ClosePopups() override;
    // The reader's contents tree: a contents item prints its subtree's pages, the whole
    // document the tree's pages and then those of each member the tree does not reach.
    ContentsPages* Contents() override { return &contents_; }
    bool FixedResolution() override;
    ProgressWindows* Progress() override { return progress_; }

private:
    ProgressWindows* progress_;
    StoreParts& store_;
    NavigationKernel& navigation_;
    ProgramObjects& program_;
    MainChrome& chrome_;
    TreePrintPages contents_;
};

// Prints the open document in the running reader (the print command and Ctrl+P).
int PrintOpenDocument(NavigateParts& reader);
// Prints the page's active text frame alone (a button's object command 116); false when the
// page has no frame with text to print or the print was refused or cancelled.
bool PrintPageTextFrame(NavigateParts& reader, Page& page);

}  // namespace lect32

#endif
