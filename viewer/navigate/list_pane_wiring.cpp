#include "navigate/list_pane_wiring.h"

#include <cstring>

#include "navigate/command_targets.h"
#include "navigate/navigate_parts.h"
#include "navigate/reader_search.h"
#include "page/window/page_window.h"
#include "shell/main_chrome.h"
#include "shell/pane_focus_ring.h"
#include "shell/side_dock.h"
#include "shell/window_classes.h"
#include "winplat/module.h"

namespace lect32 {
namespace {

constexpr char kTooltipPrefix[] = "#TOOLTIP#";
constexpr char kGroupPaneTitle[] = "Otev\xF8\x65n\xE9 dokumenty";  // "Otevřené dokumenty"
// The group's pane joins the dock first, with a share of its height, and stays for the group.
constexpr int kGroupPaneShare = 30;

void WireCommonHooks(ListPane& pane, ProgramObjects& program) {
    ListPane::Hooks& hooks = pane.hooks();
    hooks.mainWindow = [] { return Chrome().main; };
    hooks.putPaneBack = [](HWND window) { ReattachDockPane(Chrome().dock, window, true); };
    hooks.documentOpen = [&program] { return program.openDocument.IsOpen(); };
}

std::string TitleOf(DocumentPages& pages, int16_t page, uint8_t member) {
    std::string title = pages.PageName(member, page);
    if (title.starts_with(kTooltipPrefix)) title.erase(0, sizeof kTooltipPrefix - 1);
    return title.substr(0, StringList::kMaxLength);
}

void WirePageListHooks(NavigateParts& parts) {
    ListPanes& panes = parts.listPanes;
    panes.keywords.scrollToMark = [](uint16_t key) {
        if (Chrome().pageWindow) SendMessageA(Chrome().pageWindow, PageWindow::kScrollToMarkMessage, key, 0);
    };
    PageItemPane::Hooks& relations = panes.relations.pageHooks();
    relations.resolveLink = [&set = parts.program.linkedDocuments](uint8_t member, uint8_t link) {
        return set.ResolveLink(member, link);
    };
    relations.pageTitle = [&pages = parts.documentPages](int16_t page, uint8_t member) {
        return TitleOf(pages, page, member);
    };
    relations.goToPage = [&parts](int16_t page, uint8_t member) { TargetsOf(parts).GoToPage(page, member, true); };
    parts.treePanes.listsTaken = [&panes, &set = parts.program.linkedDocuments](const PageLists& lists) {
        const uint8_t member = set.GetActiveMember();
        panes.keywords.LoadKeywords(lists.keywords);
        panes.relations.LoadRelations(lists.relations, member);
    };
    parts.treePanes.listsEmptied = [&panes] {
        panes.keywords.Clear();
        panes.relations.Clear();
    };
}

bool DockGroupPane(DocumentGroupPane& pane) {
    const HWND dock = Chrome().dock;
    if (!dock) return false;
    HWND window = CreateWindowExA(0, kGroupPaneClass, kGroupPaneTitle, WS_CHILD, 0, 0, 0, 0, Chrome().main, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window) return false;
    pane.AttachWindow(window);
    if (!InsertDockPane(dock, window, kGroupPaneShare, 0, true, false, true)) {
        pane.AttachWindow(nullptr);
        DestroyWindow(window);
        return false;
    }
    return true;
}

void UndockGroupPane(HWND window) {
    if (Chrome().dock) DetachDockPane(Chrome().dock, window, false, nullptr, true);
    DestroyWindow(window);
}

}  // namespace

void WireListPanes(NavigateParts& parts) {
    for (const char* name : {kTextIndexClass, kRelationClass, kSearchViewClass, kGroupPaneClass})
        SetWindowClassProcedure(name, ListPaneWndProc);
    SetWindowClassProcedure(kListTipClass, ListTipWndProc);
    for (ListPane* pane : std::initializer_list<ListPane*>{&parts.listPanes.keywords, &parts.listPanes.relations,
                                                           &parts.listPanes.results, &parts.listPanes.group})
        WireCommonHooks(*pane, parts.program);
    WirePageListHooks(parts);
    // A pane of the dock made current by Ctrl+Tab is the dock's selected pane too.
    parts.shell.paneRing.SetHooks({.popupHoldsInput = {}, .markFocus = {}, .selectInDock = [](HWND pane) {
                                    if (Chrome().dock && GetParent(pane) == Chrome().dock)
                                        SetSelectedDockPane(Chrome().dock, pane, true);
                                }});
    parts.listPanes.group.dock = DockGroupPane;
    parts.listPanes.group.undock = UndockGroupPane;
    parts.listPanes.group.showEntry = [&parts](uint16_t entry) { parts.documentGroup.ShowEntry(entry); };
    parts.documentGroup.SetPane(&parts.listPanes.group);
    parts.listPanes.results.showHit = [&search = parts.search](int16_t page, uint8_t member) { search.ShowHit(page, member); };
}

void WireDockCloseHandler(ReaderSearch& search) {
    // The dock's close button on the results pane ends the results.
    SetDockCloseHandler(Chrome().dock, [&search](HWND pane) {
        if (pane && pane == search.ResultsWindow()) search.CloseResults();
    });
}

bool AttachListPaneWindow(ListPanes& panes, HWND window, const char* className) {
    ListPane* pane = std::strcmp(className, kTextIndexClass) == 0  ? static_cast<ListPane*>(&panes.keywords)
                     : std::strcmp(className, kRelationClass) == 0 ? static_cast<ListPane*>(&panes.relations)
                                                                   : nullptr;
    if (!pane || !window) return false;
    pane->AttachWindow(window);
    return true;
}

}  // namespace lect32
