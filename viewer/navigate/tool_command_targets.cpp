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

NotesPlace ShownPlace(const MainChrome& chrome, const ProgramObjects& program) {
    const PageWindow* page = ChromePageWindow(chrome);
    if (!page || !program.openDocument.IsOpen()) return {};
    return {page->CurrentPage(), page->Document()};
}

// What the notes and bookmarks read of 'reader': its linked set, the place it shows, its pages'
// titles, and a move of its kernel to a page they name.
NotesReader NotesOf(NavigateParts& reader) {
    return {reader.shell.mainWindow, reader.program.linkedDocuments, reader.store, reader.chrome,
            [&chrome = reader.chrome, &program = reader.program] { return ShownPlace(chrome, program); },
            [&pages = reader.documentPages](uint8_t member, int16_t page) {
                return ShownPageTitle(pages.PageName(member, page));
            },
            [&kernel = reader.navigation](int16_t page, uint8_t member) { kernel.GoToPage(page, member, true); }};
}

}  // namespace

int32_t NavigationCommandTargets::ChooseFromKeywordIndex(uint8_t& member) {
    return ShowKeywordIndex(reader_.shell.mainWindow, reader_.program.linkedDocuments, member);
}

bool NavigationCommandTargets::HasKeywordIndex() const {
    return reader_.program.openDocument.IsOpen() && reader_.keywordIndex;
}

void NavigationCommandTargets::ShowPageNote() { EditPageNote(NotesOf(reader_)); }

void NavigationCommandTargets::ShowBookmarks() { lect32::ShowBookmarks(NotesOf(reader_)); }

void NavigationCommandTargets::AddToPackage() {
    if (!reader_.program.openDocument.IsOpen()) return;
    std::array<char, MAX_PATH> current{};
    GetMainDocumentPath(reader_.program.linkedDocuments, current.data());
    reader_.documentGroup.AddDocumentFromFile(current.data());
}

void NavigationCommandTargets::RemoveFromPackage() {
    NavigateParts& parts = reader_;
    parts.documentGroup.RemoveSelected(parts.listPanes.group.SelectedEntry());
}

void NavigationCommandTargets::SavePackage() {
    reader_.documentGroup.group().SavePackage();
}

bool NavigationCommandTargets::PackageHasDocuments() const {
    return reader_.documentGroup.group().GetCount() > 0;
}

}  // namespace lect32
