#include "shell/shown_page_window.h"

#include <memory>

#include "shell/shell_parts.h"

namespace lect32 {

void SetShownPageWindow(ShellParts& shell, const PageWindow* window) {
    // Unregistered before it is replaced: the old adapter must not be asked once it is gone.
    shell.currentPageWindow = nullptr;
    shell.shownPageWindow = window ? std::make_unique<ShownPageWindow>(*window) : nullptr;
    shell.currentPageWindow = shell.shownPageWindow.get();
}

void ForgetShownPageWindow(ShellParts& shell, const PageWindow& window) {
    if (shell.shownPageWindow && &shell.shownPageWindow->Window() == &window) SetShownPageWindow(shell, nullptr);
}

}  // namespace lect32
