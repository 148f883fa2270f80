/*
 * Lays out the main window's client area by cutting strips off its edges. The chapter bar takes
 * the top when the view settings show it, then either the standard or the user tool bar takes the
 * edge the flags pick, and the splitter gets whatever is left. Each placed bar shrinks the
 * rectangle handed on, so the order of placement decides which bar gets the corners. Layout is
 * skipped while settings are being applied or when there is no main window.
 */
#include "shell/main_layout.h"

#include <algorithm>

#include "shell/chapter_bar.h"
#include "shell/chrome_drawing.h"
#include "shell/main_chrome.h"
#include "shell/tool_bar.h"
#include "shell/user_tool_bar.h"
#include "shell/view_settings.h"

namespace lect32 {
namespace {

// The chapter bar's flags and the tool bar's flags are separate bytes, so both use bit 0 for being
// shown.
constexpr uint8_t kChapterBarShown = 0x01;
constexpr uint8_t kToolBarShown = 0x01;
constexpr uint8_t kAtRight = 0x08;
constexpr uint8_t kAtTop = 0x10;
constexpr uint8_t kAtBottom = 0x20;
constexpr uint8_t kUserToolBarFixed = 0x40;
// Either side flag counts as a side placement. 0x04 on its own still makes ToolBarEdgeOf pick
// Left, which is also its fallback.
constexpr uint8_t kAtLeftOrRight = 0x04 | kAtRight;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Gives the bar a strip of the area along the edge, as thick as asked but no thicker than the
// area, and takes the strip from the area.
void PlaceAlongEdge(HWND bar, ToolBarEdge edge, int thickness, RECT& area) {
    const bool across = edge == ToolBarEdge::Top || edge == ToolBarEdge::Bottom;
    // Clamping keeps the area from turning inside out. Asking for 40 pixels of a 30-pixel-high
    // area gives the bar 30 and leaves an area of height 0; a negative thickness gives 0.
    const int t = std::clamp(thickness, 0, across ? Height(area) : Width(area));
    RECT strip = area;
    switch (edge) {
        case ToolBarEdge::Top:
            // The chained assignment moves the area's edge and the strip's far edge to the same
            // line. With an area top of 0 and t of 28, the strip spans 0..28 and the area starts
            // at 28.
            strip.bottom = area.top += t;
            break;
        case ToolBarEdge::Bottom:
            strip.top = area.bottom -= t;
            break;
        case ToolBarEdge::Right:
            strip.left = area.right -= t;
            break;
        case ToolBarEdge::Left:
            strip.right = area.left += t;
            break;
    }
    MoveWindowIfChanged(bar, strip, true);
}

void PlaceStandardToolBar(HWND bar, ToolBarEdge edge, RECT& area) {
    const SIZE wanted = ToolBarPreferredSize(bar, OrientationOf(edge));
    const bool across = edge == ToolBarEdge::Top || edge == ToolBarEdge::Bottom;
    // Along the top or bottom the bar takes its preferred height; down a side it takes its
    // preferred width.
    PlaceAlongEdge(bar, edge, across ? wanted.cy : wanted.cx, area);
}

// A user tool bar at the top or bottom, or one with the fixed-thickness flag, is as thick as the
// view settings say; at the left or right it is as wide as its page.
void PlaceUserToolBar(HWND bar, const ViewSettings& settings, RECT& area) {
    // With flags 0x08 (right) and no 0x40, the width comes from the bar's page. With 0x10 (top),
    // the thickness comes from the settings whatever 0x40 says.
    const bool fixed = (settings.toolbarFlags & kUserToolBarFixed) || !(settings.toolbarFlags & kAtLeftOrRight);
    PlaceAlongEdge(bar, ToolBarEdgeOf(settings.toolbarFlags), fixed ? settings.userToolbarThickness : UserToolBarWidth(bar),
                   area);
}

}  // namespace

ToolBarEdge ToolBarEdgeOf(uint8_t toolbarFlags) {
    // Top wins over bottom, and bottom over right: flags 0x18 give Top. No position flag at all
    // gives Left.
    if (toolbarFlags & kAtTop) return ToolBarEdge::Top;
    if (toolbarFlags & kAtBottom) return ToolBarEdge::Bottom;
    if (toolbarFlags & kAtRight) return ToolBarEdge::Right;
    return ToolBarEdge::Left;
}

int OrientationOf(ToolBarEdge edge) {
    switch (edge) {
        case ToolBarEdge::Top:
            return kToolBarTop;
        case ToolBarEdge::Bottom:
            return kToolBarBottom;
        case ToolBarEdge::Right:
            return kToolBarRight;
        case ToolBarEdge::Left:
            break;
    }
    return kToolBarLeft;
}

void LayoutMainWindow(const MainChrome& chrome, HWND main, int top) {
    RECT area{};
    if (main) GetClientRect(main, &area);
    // 'top' is kept inside the client area, so a top below the bottom leaves an empty area rather
    // than an inverted one.
    area.top = std::clamp(top, area.top, area.bottom);
    LayoutMainWindowIn(chrome, main, area);
}

void LayoutMainWindowIn(const MainChrome& chrome, HWND main, RECT area) {
    if (chrome.applyingSettings || !main) return;
    // ChromeSettings gives the defaults when the chrome has no settings.
    const ViewSettings settings = ChromeSettings(chrome);
    if ((settings.chapterFlags & kChapterBarShown) && chrome.chapterBar) {
        PlaceAlongEdge(chrome.chapterBar, ToolBarEdge::Top, ChapterBarPreferredHeight(chrome.chapterBar), area);
    }
    // Once a user tool bar page is chosen, the standard tool bar gets no room even with its shown
    // flag set, and the user bar is placed without checking that flag.
    const bool userChosen = settings.userToolbarPage != ViewSettings::kNoId;
    if ((settings.toolbarFlags & kToolBarShown) && !userChosen && chrome.toolBar) {
        PlaceStandardToolBar(chrome.toolBar, ToolBarEdgeOf(settings.toolbarFlags), area);
    } else if (userChosen && chrome.userToolBar) {
        PlaceUserToolBar(chrome.userToolBar, settings, area);
    }
    // Without a splitter the bars are still placed, and the area left over goes unused.
    if (!chrome.splitter) return;
    MoveWindowIfChanged(chrome.splitter, area, true);
    // Only the Z order changes here: the splitter is raised above its siblings, the flags keep the
    // place just set, and activation stays where it is.
    SetWindowPos(chrome.splitter, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace lect32
