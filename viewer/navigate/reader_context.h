// Everything the reader keeps while it runs, one part per layer, owned by whoever runs a reader:
// the program's main, or a test. The parts are made lowest layer first and end in the reverse
// order, each before the platform it calls is gone; while the context lives its parts are the
// ones the layers' accessors answer with.
#ifndef LECT32_NAVIGATE_READER_CONTEXT_H
#define LECT32_NAVIGATE_READER_CONTEXT_H

#include "navigate/navigate_parts.h"
#include "page/page_parts.h"
#include "search/search_parts.h"
#include "shell/shell_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

namespace lect32 {

struct ReaderContext {
    // The layers below the shell show their progress in the shell's windows, and stop asking for
    // them before the shell's parts end; the shell loads and ends the cursors of this reader's
    // pages, closes its popups and reads its texts and document path from this reader's store; the
    // chrome's fonts take the faces of this reader's document; the text and the caption's picture
    // read this reader's store (its printing state, its pictures), as the shell does (its main
    // menu's hooks, its language texts).
    ReaderContext() {
        text.progress = &shell.progress;
        text.formatter.SetPrintingState(&store.printing);
        shell.captionBar.captionPicture.SetStore(&store);
        shell.cursors = &page.cursors;
        shell.popups = &page.popups;
        shell.documentFonts = &text.documentFonts;
        shell.store = &store;
    }
    ~ReaderContext() {
        shell.store = nullptr;
        shell.documentFonts = nullptr;
        shell.popups = nullptr;
        shell.cursors = nullptr;
        shell.captionBar.captionPicture.SetStore(nullptr);
        text.formatter.SetPrintingState(nullptr);
        text.progress = nullptr;
    }
    ReaderContext(const ReaderContext&) = delete;
    ReaderContext& operator=(const ReaderContext&) = delete;

    StoreParts store;
    TextParts text;
    SearchParts search;
    PageParts page{store};
    ShellParts shell;
    NavigateParts navigate{store, text, search, page, shell};
};

}  // namespace lect32

#endif
