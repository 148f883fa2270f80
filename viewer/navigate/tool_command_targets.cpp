// The commands of the reader's reading tools: the keyword index (F4), the note of the page shown
// (F6) and the bookmarks (F5), over the program's linked set and page window; and the document
// group's commands.
#include <array>

#include "navigate/keyword_index.h"
#include "navigate/keyword_index_dialog.h"
#include "navigate/member_documents.h"
#include "navigate/navigate_parts.h"
#include "navigate/navigation_command_targets.h"
#include "navigate/notes_dialogs.h"
#include "navigate/program_objects.h"
#include "page/window/page_window.h"
#include "shell/chrome_page_window.h"

namespace lect32 {
namespace {

NotesPlace ShownPlace() {
    const PageWindow* page = ChromePageWindow();
    if (!page || !Program().openDocument.IsOpen()) return {};
    return {page->CurrentPage(), page->Document()};
}

std::string PageTitle(uint8_t member, int16_t page) {
    return ShownPageTitle(NavigatePartsInForce().documentPages.PageName(member, page));
}

}  // namespace

int32_t NavigationCommandTargets::ChooseFromKeywordIndex(uint8_t& member) {
    return ShowKeywordIndex(Program().linkedDocuments, member);
}

bool NavigationCommandTargets::HasKeywordIndex() const {
    return Program().openDocument.IsOpen() && NavigatePartsInForce().keywordIndex;
}

void NavigationCommandTargets::ShowPageNote() {
    NavigationKernel& kernel = kernel_;
    EditPageNote({Program().linkedDocuments, ShownPlace, PageTitle,
                  [&kernel](int16_t page, uint8_t member) { kernel.GoToPage(page, member, true); }});
}

void NavigationCommandTargets::ShowBookmarks() {
    NavigationKernel& kernel = kernel_;
    lect32::ShowBookmarks({Program().linkedDocuments, ShownPlace, PageTitle,
                           [&kernel](int16_t page, uint8_t member) { kernel.GoToPage(page, member, true); }});
}

void NavigationCommandTargets::AddToPackage() {
    if (!Program().openDocument.IsOpen()) return;
    std::array<char, MAX_PATH> current{};
    GetMainDocumentPath(Program().linkedDocuments, current.data());
    NavigatePartsInForce().documentGroup.AddDocumentFromFile(current.data());
}

void NavigationCommandTargets::RemoveFromPackage() {
    NavigateParts& parts = NavigatePartsInForce();
    parts.documentGroup.RemoveSelected(parts.listPanes.group.SelectedEntry());
}

void NavigationCommandTargets::SavePackage() {
    NavigatePartsInForce().documentGroup.group().SavePackage();
}

bool NavigationCommandTargets::PackageHasDocuments() const {
    return NavigatePartsInForce().documentGroup.group().GetCount() > 0;
}

}  // namespace lect32
