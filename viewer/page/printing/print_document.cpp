/*
 * Runs the print command: a document that forbids printing gets an error box and 0; otherwise
 * popups close, the print dialog opens with flags matching the reader's state, and the chosen
 * range (or the given text object) is printed between Begin and End. Cancelling the dialog or a
 * failed Begin returns 0.
 */
#include "page/printing/print_document.h"

#include <string>

#include "page/view/rich_text_object.h"
#include "store/strings/text_slots.h"
#include "winplat/dialogs.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: printing");

// A selection that is active but starts and ends at the same row and position counts as no block.
bool HasMarkedBlock(PageWindow* shown) {
    if (!shown) return false;
    const DocumentView::Selection& marked = shown->View().GetSelection();
    return marked.active && (marked.startRow != marked.endRow || marked.startPos != marked.endPos);
}

// A text object overrides the dialog's range; any range not listed prints the current page, or
// nothing without a page window.
void PrintChosen(PrintJob& job, const PrintOptions& options, PrintHost& host, RichTextObject* textObject) {
    if (textObject) {
        job.PrintTextObject(*textObject);
        return;
    }
    switch (options.range) {
    case PrintOptions::kContentsItem: job.PrintContents(false); break;
    case PrintOptions::kWholeDocument: job.PrintContents(true); break;
    case PrintOptions::kMarkedBlock: job.PrintSelectedBlock(); break;
    default: {
        const PageWindow* shown = host.CurrentPageWindow();
        if (shown) job.PrintPage(shown->CurrentPage(), shown->Document(), false);
        break;
    }
    }
}

}  // namespace

uint8_t PrintInputFlags(PrintHost& host, bool textObject) {
    if (textObject) return PrintOptions::kTextObject;
    PageWindow* shown = host.CurrentPageWindow();
    uint8_t flags = 0;
    if (!shown || shown->CurrentPage() < 0) flags |= PrintOptions::kNoCurrentPage;
    const ContentsPages* tree = host.Contents();
    if (!tree || !tree->HasCurrentItem()) flags |= PrintOptions::kNoContentsItem;
    if (!HasMarkedBlock(shown)) flags |= PrintOptions::kNoMarkedBlock;
    return flags;
}

int PrintDocument(PrintHost& host, ReaderPrinting& printing, RichTextObject* textObject) {
    if (!host.PrintAllowed()) {
        const std::string text = LoadLocalizedText(host.Store(), kPrintForbiddenTextId);
        const std::string caption = LoadLocalizedText(host.Store(), kErrorCaptionTextId);
        MessageBoxA(host.MainWindow(), text.c_str(), caption.c_str(), MB_ICONERROR);
        return refuse(0, "the document does not allow printing");
    }
    host.ClosePopups();
    const std::string title = host.JobTitle();
    // A reference to the reader's options, which the dialog hook writes through the job, so it
    // holds the choice made in the dialog.
    const PrintOptions& options = printing.options;
    PrintJob job(host, printing);
    if (!job.RunDialog(host.MainWindow(), PrintInputFlags(host, textObject != nullptr))) return 0;
    if (!job.Begin(title)) return 0;
    PrintChosen(job, options, host, textObject);
    // The document ends and its files are closed whatever a page did.
    if (!job.End()) refuse.log("the printer did not take every page");
    return 1;
}

}  // namespace lect32
