#include "shell/reader_shutdown.h"

#include <string>

#include "page/view/cursor_set.h"
#include "shell/reader_services.h"
#include "shell/shell_parts.h"
#include "shell/recent_documents.h"

namespace lect32 {
namespace {

bool DocumentOpen() { return Services().documentOpen && Services().documentOpen(); }

void RemoveFonts() {
    if (Services().removeEmbeddedFonts) Services().removeEmbeddedFonts();
}

}  // namespace

void ShutdownCleanup() {
    const bool open = DocumentOpen();
    if (open) RemoveFonts();
    if (Services().closeSoundPlayer) Services().closeSoundPlayer();
    if (Services().deleteTempFiles) Services().deleteTempFiles();
    if (open) {
        const std::string first = Services().firstMemberPath ? Services().firstMemberPath() : std::string{};
        if (!first.empty()) AddRecentDocument(first.c_str());
        // Removing twice is harmless: the second finds nothing installed.
        RemoveFonts();
    }
    if (CursorSet* cursors = ShellPartsInForce().cursors) cursors->DestroyAll();
    if (Services().showEndScreen) Services().showEndScreen();
}

}  // namespace lect32
