/*
 * Reports the member shown by the shell's current page window, or 0 when there is none.
 */
#include "shell/current_document.h"

#include "shell/shell_parts.h"

namespace lect32 {

uint8_t GetCurrentDocumentIndex(const ShellParts& shell) {
    const ShownDocument* window = shell.currentPageWindow;
    return window ? window->ShownMember() : 0;
}

}  // namespace lect32
