/*
 * Forwards requests about dock panes and the tool bar's note indicator to the windows held in a
 * MainChrome, and answers 0 whenever the window it needs is null. Sizes given against the panes'
 * shared height are turned into percent shares before they are handed to the dock.
 */
#include "shell/chrome_wrappers.h"

#include <algorithm>

#include "shell/chrome_drawing.h"
#include "shell/dock_shares.h"
#include "shell/main_chrome.h"
#include "shell/side_dock.h"
#include "shell/tool_bar.h"

namespace lect32 {
namespace {

constexpr int kPercentExtent = 100;

// Compares window handles only, against the dock's current pane list.
bool InDock(HWND dock, HWND pane) {
    const auto panes = DockPanes(dock);
    return std::any_of(panes.begin(), panes.end(), [pane](const DockPaneInfo& p) { return p.window == pane; });
}

int ExtentOf(HWND dock, int n) {
    RECT client{};
    GetClientRect(dock, &client);
    // A dock with no client height yet yields 100, so a size passed to SetDockPaneSize then
    // already reads as a percent.
    return client.bottom > client.top ? DockFreeHeight(dock, n) : kPercentExtent;
}

}  // namespace

int GetDockPaneExtent(const MainChrome& chrome, int n) {
    const HWND dock = chrome.dock;
    return dock ? ExtentOf(dock, n) : 0;
}

int SetDockPaneSize(const MainChrome& chrome, HWND pane, int size, int a, int b) {
    const HWND dock = chrome.dock;
    if (!dock) return 0;
    const bool present = InDock(dock, pane);
    // A pane about to be inserted is counted already, so the extent is the one the panes will
    // share after the insertion.
    const int count = static_cast<int>(DockPanes(dock).size()) + (present ? 0 : 1);
    const int extent = ExtentOf(dock, count);
    // Example: size 150 against an extent of 300 gives a share of 50; a zero or negative extent
    // gives 0 instead of dividing by it.
    const int share = extent > 0 ? MulDivHalfUp(size, 100, extent) : 0;
    if (present) return SetDockPaneShare(dock, pane, share, b != 0);
    return InsertDockPane(dock, pane, share, a, b != 0);
}

int SelectDockPane(const MainChrome& chrome, HWND pane) {
    const HWND dock = chrome.dock;
    return dock ? SetSelectedDockPane(dock, pane, true) : 0;
}

int AddDockPane(const MainChrome& chrome, HWND pane) {
    const HWND dock = chrome.dock;
    if (!dock) return 0;
    if (InDock(dock, pane)) return ReattachDockPane(dock, pane, true);
    // A new pane goes last, its position being the current pane count.
    return InsertDockPane(dock, pane, kRestoredShare, static_cast<int>(DockPanes(dock).size()), true);
}

int RemoveDockPane(const MainChrome& chrome, HWND pane) {
    const HWND dock = chrome.dock;
    return dock ? DetachDockPane(dock, pane, false, nullptr, true) : 0;
}

int SetToolbarNoteMark(const MainChrome& chrome, bool on) {
    const HWND bar = chrome.toolBar;
    if (!bar) return 0;
    ShowNoteIndicator(bar, on);
    return 1;
}

}  // namespace lect32
