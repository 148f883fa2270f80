// Navigation's view of the program's page windows: the current window of the page window list,
// with its pages looked up in the members of the program's linked set.
#ifndef LECT32_NAVIGATE_PROGRAM_PAGES_H
#define LECT32_NAVIGATE_PROGRAM_PAGES_H

#include "navigate/navigation_parts.h"

namespace lect32 {

class LinkedDocumentSet;
class PageWindowList;

class PageWindowPages final : public NavigationPages {
public:
    PageWindowPages(PageWindowList& windows, LinkedDocumentSet& set) : windows_(windows), set_(set) {}

    bool HasWindow() const override { return current() != nullptr; }
    ShownPosition Shown() const override;
    // The member's record file has the page's record.
    bool PageExists(int16_t page, uint8_t member) override;
    // Not shown again when it is the page shown already.
    bool ShowPage(int16_t page, uint8_t member) override;
    // The page window has no generated contents pages yet: false.
    bool ShowContentsItem(int16_t item, uint8_t member) override;
    void ClosePage() override;
    bool ScrollToMark(uint16_t mark) override;
    void ScrollToPosition(int32_t position) override;
    void LayoutView() override;
    RelatedPages GetRelatedPages() const override;

private:
    PageWindow* current() const;

    PageWindowList& windows_;
    LinkedDocumentSet& set_;
};

}  // namespace lect32

#endif
