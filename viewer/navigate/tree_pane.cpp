/*
 * Connects the contents tree's window to the reader. The tree and tip window classes get their
 * procedures, and the pane-making service builds either the tree pane or a list pane, chosen by
 * class name. The tree window's hooks answer its questions from the reader's program objects.
 * ShowLoadedTree runs after each tree load: it picks the appearance (record type 12, else defaults
 * over the current view settings plus the tree record's old block), builds fonts for the screen's
 * resolution, loads pictures and background, then resets the view so rows are measured in the new
 * fonts.
 */
#include "navigate/tree_pane.h"

#include <cstring>

#include "navigate/contents_tree.h"
#include "navigate/linked_document_set.h"
#include "navigate/list_pane_wiring.h"
#include "navigate/navigate_parts.h"
#include "navigate/tree_appearance.h"
#include "navigate/tree_window.h"
#include "shell/main_chrome.h"
#include "shell/pane_focus_ring.h"
#include "shell/reader_services.h"
#include "shell/view_settings.h"
#include "shell/window_classes.h"
#include "text/font_cache.h"
#include "text/font_faces.h"
#include "text/text_format.h"
#include "winplat/module.h"
#include "text/text_parts.h"

namespace lect32 {
namespace {

HWND CreatePane(NavigateParts& parts, HWND main, const char* className, const char* title) {
    // The dock is made before its panes.
    if (parts.chrome.dock) WireDockCloseHandler(parts.chrome, parts.search);
    // Only the tree class gets scroll bars; a tree window is bound to the one TreeWindow and reset
    // at once, any other class is handed to the list panes.
    const bool tree = std::strcmp(className, kTreeWindowClass) == 0;
    HWND pane = CreateWindowExA(0, className, title, WS_CHILD | WS_VISIBLE | (tree ? WS_VSCROLL | WS_HSCROLL : 0), 0, 0, 0,
                                0, main, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (pane && tree) {
        parts.treeWindow.AttachWindow(pane);
        parts.treeWindow.ResetView();
    } else if (pane) {
        AttachListPaneWindow(parts.listPanes, pane, className);
    }
    // Ctrl+Tab goes round the dock's panes in the order they are made, then the page.
    if (pane) parts.shell.paneRing.Insert(pane);
    return pane;
}

void WireWindowHooks(TreeWindow& window, ProgramObjects& program, const MainChrome& chrome, const TextSettings& text) {
    TreeWindow::Hooks& hooks = window.hooks();
    // The lambdas hold references to the reader's parts, which must outlive the tree window that
    // calls them.
    hooks.printing = [&text] { return text.printDevice != nullptr; };
    hooks.documentOpen = [&program] { return program.openDocument.IsOpen(); };
    // A branch without a page of its own shows the list of its children only when the document's
    // default page style lists them; else a click only opens or closes it.
    hooks.generatedContents = [&program] { return program.properties.PageDefaults.group10[0] != 0; };
    hooks.activeMember = [&program] { return program.linkedDocuments.GetActiveMember(); };
    hooks.activate = [&program](uint8_t member) { program.linkedDocuments.Activate(member); };
    hooks.mainWindow = [&chrome] { return chrome.main; };
}

}  // namespace

void WireTreePane(NavigateParts& parts, ReaderServices& services) {
    SetWindowClassProcedure(parts.shell.windowClassProcedures, kTreeWindowClass, TreeWndProc);
    SetWindowClassProcedure(parts.shell.windowClassProcedures, kTreeTipClass, TreeTipWndProc);
    services.createPane = [&parts](HWND main, const char* className, const char* title) {
        return CreatePane(parts, main, className, title);
    };
    WireWindowHooks(parts.treeWindow, parts.program, parts.chrome, parts.text.settings);
}

void ShowLoadedTree(LinkedDocumentSet& set, ContentsTree& tree, TreeAppearance& appearance, TreeWindow& window,
                    const TextParts& text, const ViewSettings& current) {
    ViewSettings read;
    // A failed read resets only this local copy; the fallback below then takes the defaults from
    // 'current' and, for older trees, the block carried by the tree record.
    const bool hasRecord = set.openDocument().IsOpen() && appearance.ReadFromDocument(set.openDocument(), &read) == 1;
    if (!hasRecord) {
        appearance.SetDefaults(current);
        if (tree.RecordAppearance()) appearance.ApplyOldBlock(*tree.RecordAppearance());
    }
    HDC screen = GetDC(nullptr);
    // Set before BuildFonts, which makes the fonts for this resolution.
    appearance.SetScreenResolution(GetDeviceCaps(screen, LOGPIXELSY));
    appearance.BuildFonts(screen, text.settings, text.documentFonts.main);
    ReleaseDC(nullptr, screen);
    appearance.LoadBitmaps();
    appearance.LoadBackground(window.Window());
    // Last, so the cached text widths are dropped and the rows measured again in the new fonts.
    window.ResetView();
}

}  // namespace lect32
