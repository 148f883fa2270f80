/*
 * Adapts the running reader to the print job's interfaces. ProgramPrintHost answers from the
 * program objects, the main chrome and the navigation, and TreePrintPages fills a caller's block
 * with packed page references taken from the contents tree. The host opens a member of the linked
 * set for each title or page count it gives, and closes the set's member afterwards.
 */
#include "navigate/program_printing.h"

#include <algorithm>

#include "navigate/contents_tree.h"
#include "navigate/navigate_parts.h"
#include "navigate/navigation_kernel.h"
#include "navigate/page_ref.h"
#include "navigate/program_objects.h"
#include "page/model/object_text_frame.h"
#include "page/model/page.h"
#include "page/printing/print_document.h"
#include "shell/chrome_page_window.h"
#include "shell/main_chrome.h"
#include "shell/chrome_drawing.h"
#include "shell/view_settings.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr size_t kTitleSize = 256;
constexpr winplat::Refuser refuse("lect32: printing");

}  // namespace

// The tree reports -1 when no item is selected.
bool TreePrintPages::HasCurrentItem() const { return tree_.GetSelected() != -1; }

size_t TreePrintPages::CollectPages(uint16_t mode, std::span<uint8_t> block) {
    // Any mode other than kWholeTree collects the selected item's subtree.
    const uint16_t which = mode == kWholeTree ? ContentsTree::kWholeTree : ContentsTree::kSelectedSubtree;
    size_t written = 0;
    for (const PageRef& target : tree_.CollectPages(which)) {
        // A page number below 0 names no page (a damaged item's); it is no page to print.
        if (target.page < 0) continue;
        // Entries lie kEntrySize bytes apart. An entry that would run past the block's end stops
        // the collection, and the value returned counts the entries written, not bytes.
        if ((written + 1) * kEntrySize > block.size()) {
            refuse.log("the contents tree lists more pages than one print run takes; the rest are left out");
            break;
        }
        const PageRefBytes entry = PackPageRef(target);
        std::copy(entry.begin(), entry.end(), block.begin() + static_cast<std::ptrdiff_t>(written * kEntrySize));
        ++written;
    }
    return written;
}

ProgramPrintHost::ProgramPrintHost(NavigateParts& reader)
    : progress_(reader.text.progress),
      store_(reader.store),
      navigation_(reader.navigation),
      program_(reader.program),
      chrome_(reader.chrome),
      contents_(reader.contentsTree) {}

bool ProgramPrintHost::PrintAllowed() { return program_.properties.AllowPrint != 0; }

HWND ProgramPrintHost::MainWindow() { return chrome_.main; }

PageWindow* ProgramPrintHost::CurrentPageWindow() { return ChromePageWindow(chrome_); }

std::string ProgramPrintHost::JobTitle() {
    LinkedDocumentSet& set = program_.linkedDocuments;
    char title[kTitleSize] = {};
    // The title buffer starts zeroed, so when member 0 cannot be opened the title is empty.
    if (VazaziFile* first = set.OpenMember(0)) first->GetTitle(title);
    set.CloseMember();
    return title;
}

int ProgramPrintHost::PageCount(uint8_t document) {
    LinkedDocumentSet& set = program_.linkedDocuments;
    const VazaziFile* member = set.OpenMember(document);
    const int count = member ? member->GetNumberedRecordCount() : 0;
    set.CloseMember();
    return count;
}

uint8_t ProgramPrintHost::MemberCount() {
    // The member count is clamped to 255 to fit the byte, so 300 members report 255.
    return static_cast<uint8_t>(std::min<uint16_t>(program_.linkedDocuments.GetMemberCount(), UINT8_MAX));
}

void ProgramPrintHost::ClosePopups() { navigation_.CloseAllPopups(); }

bool ProgramPrintHost::FixedResolution() {
    return (ChromeSettings(chrome_).switches & ViewSettings::kFixedResolution) != 0;
}

int PrintOpenDocument(NavigateParts& reader) {
    ProgramPrintHost host(reader);
    // The host lives only for this call, and the print's result is returned as it comes.
    return PrintDocument(host, reader.page.printing);
}

bool PrintPageTextFrame(NavigateParts& reader, Page& page) {
    ObjectTextFrame* frame = page.GetTextFrame();
    RichTextObject* view = frame ? frame->PrintableView() : nullptr;
    if (!view) return refuse(false, "the page has no text frame to print");
    ProgramPrintHost host(reader);
    // Handing over the frame's printable view makes the job print that text alone; only a result
    // of 1 counts as printed.
    return PrintDocument(host, reader.page.printing, view) == 1;
}

}  // namespace lect32
