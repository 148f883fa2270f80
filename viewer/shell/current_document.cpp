#include "shell/current_document.h"

#include "shell/shell_parts.h"

namespace lect32 {

namespace {

const ShownDocument*& currentPageWindow() { return ShellPartsInForce().currentPageWindow; }

}  // namespace

void SetCurrentPageWindow(const ShownDocument* window) { currentPageWindow() = window; }

uint8_t GetCurrentDocumentIndex() {
    const ShownDocument* window = currentPageWindow();
    return window ? window->ShownMember() : 0;
}

}  // namespace lect32
