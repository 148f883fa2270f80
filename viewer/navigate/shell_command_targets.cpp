// The commands whose dialogs and ring live in the shell, carried out over the open document.
#include <algorithm>
#include <array>

#include "navigate/document_totals.h"
#include "navigate/linked_document_set.h"
#include "navigate/navigate_parts.h"
#include "navigate/navigation_command_targets.h"
#include "navigate/program_objects.h"
#include "page/window/page_window.h"
#include "shell/chrome_page_window.h"
#include "shell/pane_focus_ring.h"
#include "shell/shell_dialogs.h"
#include "shell/view_settings.h"
#include "store/records/vazazi_file.h"
#include "text/font_cache.h"
#include "text/font_faces.h"
#include "text/text_format.h"
#include "text/text_parts.h"

namespace lect32 {
namespace {

constexpr size_t kMemberPathRoom = 512;
constexpr int kNormalTextZoom = 100;

bool FixedResolution(const ViewSettings& settings) { return (settings.switches & ViewSettings::kFixedResolution) != 0; }

}  // namespace

uint32_t TotalPages(LinkedDocumentSet& set) {
    uint32_t total = 0;
    const uint16_t members = std::min<uint16_t>(set.GetMemberCount(), LinkedDocumentSet::kMaxMembers);
    for (uint16_t m = 0; m < members; ++m) {
        if (const VazaziFile* member = set.OpenMember(static_cast<uint8_t>(m))) {
            total += member->GetNumberedRecordCount();
        }
        set.CloseMember();
    }
    return total;
}

void NavigationCommandTargets::ShowTextZoom() {
    // The text engine keeps 0 for "no zoom": the dialog shows it as the normal size.
    NavigateParts& parts = reader_;
    TextSettings& settings = parts.text.settings;
    int zoom = settings.zoom == 0 ? kNormalTextZoom : settings.zoom;
    if (!AskTextZoom(parts.store, parts.shell.mainWindow, FixedResolution(parts.shell.viewSettings), &zoom)) return;
    settings.zoom = zoom;
    // Every font is made again at the new size, and the page is measured and laid out anew.
    parts.text.textFonts.Clear();
    if (PageWindow* page = ChromePageWindow(parts.chrome)) page->LayOutAgainAtTextSize();
    // The contents tree and the list panes write in the appearance's fonts: made again at the new
    // size, the rows measured anew.
    HDC screen = GetDC(nullptr);
    parts.treeAppearance.BuildFonts(screen, settings, parts.text.documentFonts.main);
    ReleaseDC(nullptr, screen);
    parts.treeWindow.InvalidateLayout();
    for (ListPane* pane : std::initializer_list<ListPane*>{&parts.listPanes.keywords, &parts.listPanes.relations,
                                                           &parts.listPanes.results, &parts.listPanes.group})
        pane->UpdateLayout();
}

void NavigationCommandTargets::ShowDocumentInfo() {
    LinkedDocumentSet& set = reader_.program.linkedDocuments;
    DocumentInfo info;
    std::array<char, 256> title{};
    if (VazaziFile* first = set.OpenMember(0)) first->GetTitle(title.data());
    set.CloseMember();
    info.title = title.data();
    std::array<char, kMemberPathRoom> path{};
    if (set.GetMemberCount() > 0) set.GetMemberPath(0, path.data());
    info.file = path.data();
    info.totalPages = TotalPages(set);
    ShowDocumentInfoDialog(reader_.store.languageTables, reader_.shell.mainWindow, info);
}

void NavigationCommandTargets::ShowAbout() { ShowAboutDialog(reader_.store.languageTables, reader_.shell.mainWindow); }

void NavigationCommandTargets::NextPane() { reader_.shell.paneRing.Next(); }
void NavigationCommandTargets::PreviousPane() { reader_.shell.paneRing.Previous(); }

}  // namespace lect32
