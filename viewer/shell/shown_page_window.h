// The current page window as the shown document: the page-window list reports its current window
// to its reader's shell parts, and GetCurrentDocumentIndex then answers with the member that window shows.
#ifndef LECT32_SHELL_SHOWN_PAGE_WINDOW_H
#define LECT32_SHELL_SHOWN_PAGE_WINDOW_H

#include "page/window/page_window.h"
#include "shell/current_document.h"

namespace lect32 {

struct ShellParts;

class ShownPageWindow final : public ShownDocument {
public:
    explicit ShownPageWindow(const PageWindow& window) : window_(window) {}
    uint8_t ShownMember() const override { return window_.Document(); }
    const PageWindow& Window() const { return window_; }

private:
    const PageWindow& window_;
};

// Makes 'window' the current page window of the reader whose shell parts are given (null: none).
void SetShownPageWindow(ShellParts& shell, const PageWindow* window);
// Forgets 'window' when it is that reader's current one (a page window being destroyed).
void ForgetShownPageWindow(ShellParts& shell, const PageWindow& window);

}  // namespace lect32

#endif
