/*
 * Applies the reader's view settings to the windows of its chrome set. ApplyViewSettings works on
 * a copy of the settings and sets the chrome's applyingSettings flag. It then runs one helper per
 * part the mask names, in a fixed order: window, title, chapter bar, tool bar, splitter, dock
 * panes. It writes the copy back, since the tool bar and splitter helpers adjust flags in it, and
 * ends by sending WM_SIZE to the frame and the main window. SplitterFlagsForDock, SplitterModeWord
 * and DockPaneSizesFor are pure helpers that the splitter and dock steps build on.
 */
#include "shell/apply_view_settings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "shell/black_background.h"
#include "shell/chapter_bar.h"
#include "shell/chrome_drawing.h"
#include "shell/chrome_wrappers.h"
#include "shell/main_chrome.h"
#include "shell/main_layout.h"
#include "shell/side_dock.h"
#include "shell/splitter.h"
#include "shell/tool_bar.h"
#include "shell/user_tool_bar.h"
#include "shell/view_settings.h"
#include "shell/shell_parts.h"
#include "winplat/controls.h"

namespace lect32 {
namespace {

// Window flags.
constexpr uint8_t kStartMaximised = ViewSettings::kStartMaximised;
constexpr uint8_t kBlackBackground = ViewSettings::kBlackBackground;
// Chapter bar, tool bar, splitter and dock flags.
constexpr uint8_t kChapterBarShown = 0x01;
constexpr uint8_t kToolBarShown = 0x01;
// Any of these four edge bits places the bar; when none is set, ApplyToolBar picks the left edge.
constexpr uint8_t kToolBarPositions = 0x04 | 0x08 | 0x10 | 0x20;
constexpr uint8_t kToolBarAtLeft = 0x04;
constexpr uint8_t kSplitterFramesFlag = 0x01;
constexpr uint8_t kSplitterNarrowFlag = 0x02;
constexpr uint8_t kSplitterHiddenFlag = 0x04;
// The stored splitter position is then multiplied by 10 before it is set, and the mode word gets
// the proportional option.
constexpr uint8_t kSplitterInTenths = 0x08;
constexpr uint8_t kSplitterLockedFlag = 0x10;
constexpr uint8_t kTreePane = 0x01;
constexpr uint8_t kTextIndexPane = 0x02;
constexpr uint8_t kRelationPane = 0x04;
// A dock flag byte with none of these three bits makes SplitterFlagsForDock hide and lock the
// splitter.
constexpr uint8_t kDockPanes = kTreePane | kTextIndexPane | kRelationPane;
constexpr uint8_t kDockFrames = 0x10;


// Lets callers compare the wanted visibility with the real one, so ShowWindow runs only on a
// change.
bool HasStyle(HWND window, DWORD style) { return (static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & style) != 0; }

void CentreOnScreen(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    // Integer centring: an 800x600 window on a 1024x768 screen goes to (112, 84); only the
    // position changes.
    SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SizeWindow(HWND window, int width, int height) {
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A maximised start sizes the frame to the stored size first, so that restoring it later comes
// back to that size; an ordinary start never outgrows the screen.
void ApplyWindow(MainChrome& chrome, const BlackBackgroundHooks& hooks, const ViewSettings& s, bool noRecentre) {
    // Without a frame, the sizing is skipped but the background hook below still runs.
    if (const HWND frame = chrome.frame) {
        if (s.windowFlags & kStartMaximised) {
            if (!IsZoomed(frame)) {
                if (IsIconic(frame)) ShowWindow(frame, SW_RESTORE);
                // The size is set while the frame is not maximised, so it becomes the restored
                // size.
                SizeWindow(frame, s.width, s.height);
                if (!noRecentre) {
                    CentreOnScreen(frame);
                    ShowWindow(frame, SW_MAXIMIZE);
                }
            }
        } else {
            // The frame is restored first so that the size below applies to the normal window.
            if (IsZoomed(frame) || IsIconic(frame)) ShowWindow(frame, SW_RESTORE);
            // Clamped to the screen: a stored width of 2000 on a 1280-wide screen gives 1280.
            SizeWindow(frame, std::min<int>(s.width, GetSystemMetrics(SM_CXSCREEN)),
                       std::min<int>(s.height, GetSystemMetrics(SM_CYSCREEN)));
            if (!noRecentre) CentreOnScreen(frame);
        }
    }
    // One of the two hooks runs on every window application; an empty std::function is skipped.
    const auto& hook = (s.windowFlags & kBlackBackground) ? hooks.create : hooks.destroy;
    if (hook) hook(chrome);
}

void ApplyTitle(const MainChrome& chrome, const ViewSettings& s) {
    // The title field need not end in a zero, so strnlen bounds it to kTitleSize; an empty title
    // leaves the window text unchanged.
    const std::string title(s.title, strnlen(s.title, ViewSettings::kTitleSize));
    if (!title.empty() && chrome.main) SetWindowTextA(chrome.main, title.c_str());
}

void ApplyChapterBar(const MainChrome& chrome, const ViewSettings& s) {
    const HWND bar = chrome.chapterBar;
    if (!bar) return;
    const bool wanted = (s.chapterFlags & kChapterBarShown) != 0;
    // SW_SHOWNA shows the bar without activating it.
    if (wanted != HasStyle(bar, WS_VISIBLE)) ShowWindow(bar, wanted ? SW_SHOWNA : SW_HIDE);
    // The fonts are rebuilt on every application, whether or not the visibility changed.
    RebuildChapterBarFonts(bar);
}

// A user tool bar is made afresh for every application, so that it shows the page now chosen;
// the standard bar then stays hidden.
void ApplyToolBar(MainChrome& chrome, ViewSettings& s) {
    // This edits the copy, which ApplyViewSettings stores back, so the default edge persists.
    if (!(s.toolbarFlags & kToolBarPositions)) s.toolbarFlags |= kToolBarAtLeft;
    const bool userChosen = s.userToolbarPage != ViewSettings::kNoId;
    if (chrome.userToolBar) {
        // The old user bar is always destroyed, even when the same page stays chosen.
        DestroyWindow(chrome.userToolBar);
        chrome.userToolBar = nullptr;
    }
    if (userChosen && chrome.main) {
        chrome.userToolBar = CreateUserToolBar(chrome.main);
        // If creation fails, userToolBar stays null, and the standard bar is still hidden below
        // because userChosen holds.
        if (chrome.userToolBar) LoadUserToolBarPage(chrome.userToolBar, s.userToolbarPage);
    }
    const HWND bar = chrome.toolBar;
    if (!bar) return;
    if (!(s.toolbarFlags & kToolBarShown) || userChosen) {
        ShowWindow(bar, SW_HIDE);
        return;
    }
    const int spacing = s.toolbarSpacing;
    // The first and third offsets get two more than the spacing: a spacing of 3 gives 5, 3, 5, 3.
    SetToolBarOffsets(bar, spacing + 2, spacing, spacing + 2, spacing);
    SetToolBarOrientation(bar, OrientationOf(ToolBarEdgeOf(s.toolbarFlags)));
    ShowWindow(bar, SW_SHOWNA);
}

void ApplySplitter(const MainChrome& chrome, ViewSettings& s) {
    // The forced flags go into the copy, so they are stored with the settings.
    s.splitterFlags = SplitterFlagsForDock(s.splitterFlags, s.dockFlags);
    // With the tenths flag, a stored position of 35 is passed as 350.
    const int scale = (s.splitterFlags & kSplitterInTenths) ? 10 : 1;
    if (chrome.splitter) SetSplitterOptions(chrome.splitter, SplitterModeWord(s.splitterFlags), s.splitterPosition * scale, false);
}

// The three panes in their order in the dock, with the flag that shows each.
struct DockPaneSlot {
    HWND pane;
    uint8_t flag;
};

bool InDock(HWND dock, HWND pane) {
    const auto panes = DockPanes(dock);
    return std::any_of(panes.begin(), panes.end(), [pane](const DockPaneInfo& p) { return p.window == pane; });
}

// The docked panes that are not among the document's own three.
std::vector<DockPaneInfo> PanesBesides(HWND dock, const std::array<DockPaneSlot, 3>& own) {
    std::vector<DockPaneInfo> others = DockPanes(dock);
    // Removes the document's own three panes, so only other docked panes keep their entries and
    // shares.
    std::erase_if(others, [&own](const DockPaneInfo& p) {
        return std::any_of(own.begin(), own.end(), [&p](const DockPaneSlot& slot) { return slot.pane == p.window; });
    });
    return others;
}

// Panes the flags hide leave first, those they show are in the dock before any is sized, so that
// every size is measured against the extent of the panes that stay.
void ApplyDockPanes(const MainChrome& chrome, const ViewSettings& s) {
    if (!chrome.dock) return;
    // The captions' fonts size the extent the panes share.
    RebuildDockFonts(chrome.dock, false);
    // The slot order fixes the insertion order. shown, the count of wanted panes met so far, is
    // passed to InsertDockPane, so the wanted panes keep this order among themselves.
    const std::array<DockPaneSlot, 3> order{{{chrome.textIndexPane, kTextIndexPane},
                                             {chrome.relationPane, kRelationPane},
                                             {chrome.treePane, kTreePane}}};
    int shown = 0;
    for (const DockPaneSlot& slot : order) {
        if (!slot.pane) continue;
        if (s.dockFlags & slot.flag) {
            if (!InDock(chrome.dock, slot.pane)) InsertDockPane(chrome.dock, slot.pane, 0, shown, false);
            // Counts panes already docked too, so shown ends as the number of wanted panes that
            // have windows; this is the count GetDockPaneExtent is asked about.
            ++shown;
        } else {
            // Runs for every hidden pane, whether it is docked or not.
            RemoveDockPane(chrome, slot.pane);
        }
    }
    // Collected after the inserts and removals but before any sizing, so these shares are read
    // before the document's sizes change them.
    const std::vector<DockPaneInfo> others = PanesBesides(chrome.dock, order);
    // With all three panes shown and an extent of 401, relation and text index each get
    // MulDivHalfUp(401, 25, 100) = 100, and the tree gets 200.5 rounded up to 201.
    const DockPaneSizes sizes = DockPaneSizesFor(s.dockFlags, GetDockPaneExtent(chrome, shown));
    const std::array<std::pair<HWND, int>, 3> sized{{{chrome.relationPane, sizes.relation},
                                                     {chrome.textIndexPane, sizes.textIndex},
                                                     {chrome.treePane, sizes.tree}}};
    for (const auto& [pane, size] : sized) {
        // A size of -1 marks a pane the flags hide, which is left unsized.
        if (pane && size >= 0) SetDockPaneSize(chrome, pane, size, 0, 0);
    }
    // The document's sizes are for its own panes: the group's and the search results' panes,
    // docked while documents change, keep their share and the document's panes share the rest.
    for (const DockPaneInfo& other : others) SetDockPaneShare(chrome.dock, other.window, other.share, false);
    // Frames are set last, after every pane has its size.
    SetDockFrames(chrome.dock, (s.dockFlags & kDockFrames) != 0, true);
}

void SendSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    // Sends a WM_SIZE with the current client size and the zoom state, then repaints all of the
    // window at once.
    SendMessageA(window, WM_SIZE, IsZoomed(window) ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

}  // namespace

uint8_t SplitterFlagsForDock(uint8_t splitterFlags, uint8_t dockFlags) {
    if (dockFlags & kDockPanes) return splitterFlags;
    // Example: flags 0x03 (frames, narrow) with dock flags 0x10 give (0x03 | 0x04 | 0x10) & ~0x02
    // = 0x15: hidden, locked, frames kept.
    return static_cast<uint8_t>((splitterFlags | kSplitterHiddenFlag | kSplitterLockedFlag) & ~kSplitterNarrowFlag);
}

uint32_t SplitterModeWord(uint8_t splitterFlags) {
    // The locked flag picks one of two base words. Below, hidden takes precedence over narrow, and
    // normal applies when neither bit is set.
    uint32_t mode = (splitterFlags & kSplitterLockedFlag) ? 0x13F : 0x3F;
    if (splitterFlags & kSplitterInTenths) mode |= kSplitterProportional;
    if (splitterFlags & kSplitterFramesFlag) mode |= kSplitterFrames;
    if (splitterFlags & kSplitterHiddenFlag) {
        mode |= kSplitterHidden;
    } else if (splitterFlags & kSplitterNarrowFlag) {
        mode |= kSplitterNarrow;
    } else {
        mode |= kSplitterNormal;
    }
    return mode;
}

DockPaneSizes DockPaneSizesFor(uint8_t dockFlags, int extent) {
    const auto part = [&](uint8_t flag, int percent) { return (dockFlags & flag) ? MulDivHalfUp(extent, percent, 100) : -1; };
    return {part(kRelationPane, 25), part(kTextIndexPane, 25), part(kTreePane, 50)};
}

void ApplyViewSettings(ShellParts& shell, uint16_t mask, bool noRecentre) {
    MainChrome& chrome = shell.chrome;
    // A copy, so each helper can adjust flags; the copy is stored back at the end.
    ViewSettings s = shell.viewSettings;
    // Set only for the span of the helpers, and cleared before the WM_SIZE messages below.
    chrome.applyingSettings = true;
    if (mask & kApplyWindow) ApplyWindow(chrome, shell.blackBackground, s, noRecentre);
    if (mask & kApplyTitle) ApplyTitle(chrome, s);
    if (mask & kApplyChapterBar) ApplyChapterBar(chrome, s);
    if (mask & kApplyToolBar) ApplyToolBar(chrome, s);
    if (mask & kApplySplitter) ApplySplitter(chrome, s);
    if (mask & kApplyDockPanes) ApplyDockPanes(chrome, s);
    // The tool bar's default edge and the splitter's forced flags belong to the settings now.
    shell.viewSettings = s;
    chrome.applyingSettings = false;
    // The background is repainted on every call, even when the window part is not in the mask.
    if (chrome.blackBackground) InvalidateRect(chrome.blackBackground, nullptr, TRUE);
    // The frame gets a WM_SIZE only for the window part; the main window gets one for any part
    // that changes the layout.
    if ((mask & kApplyWindow) && chrome.frame) SendSize(chrome.frame);
    constexpr uint16_t kLaidOut = kApplyWindow | kApplyTitle | kApplyCaption | kApplyChapterBar | kApplyToolBar |
                                  kApplySplitter | kApplyDockPanes;
    if ((mask & kLaidOut) && chrome.main) SendSize(chrome.main);
}

void SetViewSettings(ShellParts& shell, const ViewSettings& settings, bool noRecentre) {
    shell.viewSettings = settings;
    // kApplyAll sets every bit, so every part is applied and both WM_SIZE messages are sent.
    ApplyViewSettings(shell, kApplyAll, noRecentre);
}

}  // namespace lect32
