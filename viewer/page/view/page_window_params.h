// What a page window is made with (the LCNPAGE class's creation parameters) and what it asks of
// the program around it. Declared apart from the window so that what opens pages in windows of
// its own (the popup stack) is known to the views whose links open them, below the windows.
#ifndef LECT32_PAGE_PAGE_WINDOW_PARAMS_H
#define LECT32_PAGE_PAGE_WINDOW_PARAMS_H

#include <cstdint>

#include "page/view/banner.h"
#include "page/layout/document_view.h"
#include "page/model/page_services.h"
#include "page/model/page_style.h"
#include "winplat/types.h"

namespace lect32 {

class PagePanes;
class PageWindow;
class RichTextHost;
struct PageContent;

class PageWindowHost {
public:
    virtual ~PageWindowHost() = default;
    // Page 'page' of member document 'document'; false when it cannot be had.
    virtual bool ReadPage(int16_t page, uint8_t document, PageContent& out) = 0;
    // The style pages of the document are merged with.
    virtual PageStyle DefaultStyle(uint8_t document) = 0;
    // The member document that link number 'link' of 'document' names.
    virtual uint8_t ResolveMember(uint8_t document, uint8_t link) = 0;
    // The window that a timed page named kExitPageName tells to end the program.
    virtual HWND MainWindow() = 0;
    // Whether the document lets its text be copied.
    virtual bool CopyAllowed(uint8_t /*document*/) { return true; }
    // Makes the member document the active one (on focus and message 9018).
    virtual void ActivateDocument(uint8_t /*document*/) {}
    // The page window list: a window made, which becomes the current one, and a window going.
    virtual void PageWindowCreated(PageWindow& /*window*/) {}
    virtual void PageWindowDestroyed(PageWindow& /*window*/) {}
    virtual bool ViewerClosing() { return false; }
};

// What LCNPAGE's WM_CREATE takes through CREATESTRUCT's lpCreateParams.
struct PageWindowParams {
    PageWindowHost* host = nullptr;
    PageServices page;
    ViewServices view;
    BannerServices banner;
    RichTextHost* input = nullptr;  // null: the view acts as in a reader of one document
    PagePanes* panes = nullptr;     // null: the window's own, which only keeps the page's lists
};

}  // namespace lect32

#endif
