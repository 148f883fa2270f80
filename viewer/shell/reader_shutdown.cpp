/*
 * Runs each shutdown hook that is set, in a fixed order. Fonts, the sound player and temporary
 * files go first. For an open document, its first member then joins the recent list and the fonts
 * are removed again. The cursors and the end screen come last.
 */
#include "shell/reader_shutdown.h"

#include <string>

#include "page/view/cursor_set.h"
#include "shell/reader_services.h"
#include "shell/recent_documents.h"

namespace lect32 {
namespace {

// An unset hook counts as no document open.
bool DocumentOpen(const ReaderServices& services) { return services.documentOpen && services.documentOpen(); }

void RemoveFonts(const ReaderServices& services) {
    if (services.removeEmbeddedFonts) services.removeEmbeddedFonts();
}

}  // namespace

void ShutdownCleanup(const ReaderServices& services, CursorSet* cursors, HWND main) {
    // Read once before any hook runs, so both font removals and the recent entry depend on the
    // same answer.
    const bool open = DocumentOpen(services);
    if (open) RemoveFonts(services);
    if (services.closeSoundPlayer) services.closeSoundPlayer();
    if (services.deleteTempFiles) services.deleteTempFiles();
    if (open) {
        const std::string first = services.firstMemberPath ? services.firstMemberPath() : std::string{};
        if (!first.empty()) AddRecentDocument(main, first.c_str());
        // Removing twice is harmless: the second finds nothing installed.
        RemoveFonts(services);
    }
    if (cursors) cursors->DestroyAll();
    if (services.showEndScreen) services.showEndScreen();
}

}  // namespace lect32
