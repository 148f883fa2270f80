// Printing in the running reader: what the print job asks of the program (the active
// document's permission, the main window, the page window on screen, the linked documents'
// titles and pages, the popups, the fixed-resolution setting).
#ifndef LECT32_NAVIGATE_PROGRAM_PRINTING_H
#define LECT32_NAVIGATE_PROGRAM_PRINTING_H

#include "page/printing/print_job.h"

namespace lect32 {

struct MainChrome;
class NavigationKernel;
class Page;
class ProgramObjects;

class ProgramPrintHost final : public PrintHost {
public:
    // Prints the document of 'program' as 'navigation' shows it in the windows of 'chrome': all
    // the same reader's.
    ProgramPrintHost(NavigationKernel& navigation, ProgramObjects& program, MainChrome& chrome)
        : navigation_(navigation), program_(program), chrome_(chrome) {}
    bool PrintAllowed() override;
    HWND MainWindow() override;
    PageWindow* CurrentPageWindow() override;
    // The title of member 0, read with the active member kept as it is.
    std::string JobTitle() override;
    // The numbered records of the member's record file; 0 when it cannot be opened.
    int PageCount(uint8_t document) override;
    uint8_t MemberCount() override;
    void ClosePopups() override;
    // The contents tree has no part in printing yet: a contents item is refused, the whole
    // document prints every page of each member in page order.
    ContentsPages* Contents() override { return nullptr; }
    bool FixedResolution() override;

private:
    NavigationKernel& navigation_;
    ProgramObjects& program_;
    MainChrome& chrome_;
};

// Prints the open document in the running reader (the print command and Ctrl+P).
int PrintOpenDocument(NavigationKernel& navigation, ProgramObjects& program, MainChrome& chrome);
// Prints the page's active text frame alone (a button's object command 116); false when the
// page has no frame with text to print or the print was refused or cancelled.
bool PrintPageTextFrame(NavigationKernel& navigation, ProgramObjects& program, MainChrome& chrome, Page& page);

}  // namespace lect32

#endif
