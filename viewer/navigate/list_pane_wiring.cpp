/*
 * Registers the window procedures of the four list-pane classes and of the tip class, and answers
 * the panes' questions with the program's objects. Every pane gets the same three common hooks:
 * the main window, putting the pane back into the dock, and whether a document is open. The
 * keyword and related-page panes are refilled from the page lists that the tree panes take. The
 * group pane's window is made and destroyed through dock and undock callbacks. All the lambdas
 * hold references to the parts, chrome and program, so these must outlive any call of the hooks.
 */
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

void WireCommonHooks(ListPane& pane, const MainChrome& chrome, ProgramObjects& program) {
    ListPane::Hooks& hooks = pane.hooks();
    // The main window is read from the chrome on each call, not captured once, so a later main
    // window is still found.
    hooks.mainWindow = [&chrome] { return chrome.main; };
    hooks.putPaneBack = [&chrome](HWND window) { ReattachDockPane(chrome.dock, window, true); };
    hooks.documentOpen = [&program] { return program.openDocument.IsOpen(); };
}

// Strips a leading "#TOOLTIP#" from the page name and cuts the result to what the string list can
// store; for example, "#TOOLTIP#Intro" becomes "Intro".
std::string TitleOf(DocumentPages& pages, int16_t page, uint8_t member) {
    std::string title = pages.PageName(member, page);
    // sizeof counts the terminating null, so subtracting one erases exactly the prefix's 9
    // characters.
    if (title.starts_with(kTooltipPrefix)) title.erase(0, sizeof kTooltipPrefix - 1);
    return title.substr(0, StringList::kMaxLength);
}

void WirePageListHooks(NavigateParts& parts) {
    ListPanes& panes = parts.listPanes;
    panes.keywords.scrollToMark = [&chrome = parts.chrome](uint16_t key) {
        // The keyword's key travels as the message's wParam; with no page window nothing is sent.
        if (chrome.pageWindow) SendMessageA(chrome.pageWindow, PageWindow::kScrollToMarkMessage, key, 0);
    };
    PageItemPane::Hooks& relations = panes.relations.pageHooks();
    relations.resolveLink = [&set = parts.program.linkedDocuments](uint8_t member, uint8_t link) {
        return set.ResolveLink(member, link);
    };
    relations.pageTitle = [&pages = parts.documentPages](int16_t page, uint8_t member) {
        return TitleOf(pages, page, member);
    };
    relations.goToPage = [&parts](int16_t page, uint8_t member) { TargetsOf(parts).GoToPage(page, member, true); };
    // The active member is read when the lists arrive, so the relations resolve against the
    // document being read at that moment.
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

// Makes the group pane's child window, binds the pane to it and inserts it into the dock with its
// share of the height. Any failure leaves the pane unbound and returns false, which SetRows logs.
bool DockGroupPane(const MainChrome& chrome, DocumentGroupPane& pane) {
    const HWND dock = chrome.dock;
    if (!dock) return false;
    HWND window = CreateWindowExA(0, kGroupPaneClass, kGroupPaneTitle, WS_CHILD, 0, 0, 0, 0, chrome.main, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window) return false;
    pane.AttachWindow(window);
    if (!InsertDockPane(dock, window, kGroupPaneShare, 0, true, false, true)) {
        // The pane lets go of the window before it is destroyed, so the window's procedure stops
        // routing to the pane.
        pane.AttachWindow(nullptr);
        DestroyWindow(window);
        return false;
    }
    return true;
}

void UndockGroupPane(const MainChrome& chrome, HWND window) {
    // The window is destroyed whether or not there was a dock to detach it from.
    if (chrome.dock) DetachDockPane(chrome.dock, window, false, nullptr, true);
    DestroyWindow(window);
}

}  // namespace

// This must run before the reader's windows exist, because it sets the class procedures those
// windows are created with.
void WireListPanes(NavigateParts& parts) {
    for (const char* name : {kTextIndexClass, kRelationClass, kSearchViewClass, kGroupPaneClass})
        SetWindowClassProcedure(parts.shell.windowClassProcedures, name, ListPaneWndProc);
    SetWindowClassProcedure(parts.shell.windowClassProcedures, kListTipClass, ListTipWndProc);
    for (ListPane* pane : std::initializer_list<ListPane*>{&parts.listPanes.keywords, &parts.listPanes.relations,
                                                           &parts.listPanes.results, &parts.listPanes.group})
        WireCommonHooks(*pane, parts.chrome, parts.program);
    WirePageListHooks(parts);
    // A pane of the dock made current by Ctrl+Tab is the dock's selected pane too.
    const MainChrome& chrome = parts.chrome;
    parts.shell.paneRing.SetHooks({.popupHoldsInput = {}, .markFocus = {}, .selectInDock = [&chrome](HWND pane) {
                                    // Only a pane whose parent is the dock is selected there;
                                    // panes shown elsewhere are left as they are.
                                    if (chrome.dock && GetParent(pane) == chrome.dock)
                                        SetSelectedDockPane(chrome.dock, pane, true);
                                }});
    parts.listPanes.group.dock = [&chrome](DocumentGroupPane& pane) { return DockGroupPane(chrome, pane); };
    parts.listPanes.group.undock = [&chrome](HWND window) { UndockGroupPane(chrome, window); };
    parts.listPanes.group.showEntry = [&parts](uint16_t entry) { parts.documentGroup.ShowEntry(entry); };
    // From here on, the document group fills and closes the pane through SetRows and Close.
    parts.documentGroup.SetPane(&parts.listPanes.group);
    parts.listPanes.results.showHit = [&search = parts.search](int16_t page, uint8_t member) { search.ShowHit(page, member); };
}

void WireDockCloseHandler(const MainChrome& chrome, ReaderSearch& search) {
    // The dock's close button on the results pane ends the results.
    SetDockCloseHandler(chrome.dock, [&search](HWND pane) {
        // Closing any other pane from the dock, or a null pane, leaves the results untouched.
        if (pane && pane == search.ResultsWindow()) search.CloseResults();
    });
}

bool AttachListPaneWindow(ListPanes& panes, HWND window, const char* className) {
    // Only the keyword and relation classes map to a pane here. A different class, or a null
    // window, returns false without attaching anything.
    ListPane* pane = std::strcmp(className, kTextIndexClass) == 0  ? static_cast<ListPane*>(&panes.keywords)
                     : std::strcmp(className, kRelationClass) == 0 ? static_cast<ListPane*>(&panes.relations)
                                                                   : nullptr;
    if (!pane || !window) return false;
    pane->AttachWindow(window);
    return true;
}

}  // namespace lect32
