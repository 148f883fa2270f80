// The bar's menu and menu mode: which title is hot, its drop-down, and what the drop-downs report.
#include <utility>

#include "shell/caption_bar.h"
#include "shell/caption_bar_state.h"
#include "shell/chrome_drawing.h"
#include "shell/main_chrome.h"
#include "shell/menu_popup.h"
#include "shell/shell_parts.h"
#include "shell/window_classes.h"
#include "winplat/base.h"
#include "winplat/module.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: caption bar");
// SetUpCaptionMenuBar loads the bar's menu from this module; if the module is not loaded, the bar
// stays empty.
constexpr char kProgramModule[] = "lect32.exe";

// items holds the titles' rectangles, which can be fewer than the menu's items until the bar is
// laid out; this guards every index into items.
bool ValidItem(const CaptionBarState& bar, int item) { return item >= 0 && static_cast<size_t>(item) < bar.items.size(); }

void RepaintItem(const CaptionBarState& bar, int item) {
    if (bar.main && ValidItem(bar, item)) InvalidateRect(bar.main, &bar.items[static_cast<size_t>(item)], FALSE);
}

// Titles can become hot only while the main window's settings show the menu bar.
bool MenuBarShown(const CaptionBarState& bar) { return bar.main && bar.menu && (ViewSettingsOfWindow(bar.main).menuFlags & kMenuBarShown); }

int ItemCount(const CaptionBarState& bar) { return bar.menu ? GetMenuItemCount(bar.menu.get()) : 0; }

// Closes the open drop-down without a notification: the bar itself decided.
void CloseDropDown(CaptionBarState& bar) {
    // std::exchange clears the field first, so the bar no longer counts this drop-down as open
    // even while it closes.
    if (HWND popup = std::exchange(bar.popup, nullptr)) CloseMenuPopup(popup, 0);
}

void ShowHotItem(CaptionBarState& bar, int item, bool open, int mode) {
    // A title made hot from outside menu mode marks the bar as just entered.
    if (bar.hot == CaptionBarState::kNone) {
        bar.justEntered = true;
    } else if (bar.hot != item) {
        CloseDropDown(bar);
        RepaintItem(bar, bar.hot);
    }
    if (item != bar.hot) {
        bar.hot = item;
        RepaintItem(bar, item);
        if (open) OpenDropDown(bar, item, true, mode);
    } else if (open && !bar.popup) {
        OpenDropDown(bar, item, true, mode);
    }
}

void LeaveMenuMode(CaptionBarState& bar) {
    CloseDropDown(bar);
    RepaintItem(bar, bar.hot);
    // kNone in hot is what InMenuMode tests, so the bar is out of menu mode from here on.
    bar.hot = CaptionBarState::kNone;
    // The caption looks active while a drop-down is open; it may not be any more.
    if (bar.main) InvalidateRect(bar.main, nullptr, FALSE);
}

// The '&' mnemonic of a menu text, upper-cased; 0 for none ("&&" is a plain '&').
char MnemonicOf(const char* text) {
    for (const char* p = text; *p; ++p) {
        if (*p != '&') continue;
        // "&&" skips both characters, so "A&&B" gives 0. "Fi&le" gives 'L', and a trailing '&'
        // gives 0.
        if (p[1] == '&') {
            ++p;
            continue;
        }
        char upper[2] = {p[1], 0};
        CharUpperBuffA(upper, 1);
        return upper[0];
    }
    return 0;
}

// Whether the primary button is down over the title: the press that took the activation away
// from the title's drop-down.
bool PressOnTitle(CaptionBarState& bar, int item) {
    // With swapped buttons, the primary button is the physical right one.
    const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    if (!(GetKeyState(button) & 0x8000) || !bar.main) return false;
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(bar.main, &cursor);
    // The cursor is converted to the main window's client coordinates, in which the title
    // rectangles lie.
    return item != CaptionBarState::kNone && MenuBarItemAt(bar, cursor) == item;
}

}  // namespace

CaptionBarState* CaptionBarOf(HWND window) {
    // Null when the window belongs to no reader's shell, and every caller then refuses.
    ShellParts* shell = ShellPartsOfWindow(window);
    return shell ? &shell->captionBar : nullptr;
}

void SetUpCaptionMenuBar(HWND main, WORD menuId) {
    CaptionBarState* found = CaptionBarOf(main);
    if (!found) return refuse.log("the window is no reader's main window; it has no bar");
    CaptionBarState& bar = *found;
    bar.main = main;
    const HINSTANCE program = GetModuleHandleA(kProgramModule);
    if (!program) return refuse.log("the program's resources are not loaded; the bar stays empty");
    // On failure, LoadMenuBarMenu leaves the bar's menu as it was.
    if (!LoadMenuBarMenu(bar, program, MAKEINTRESOURCEA(menuId))) refuse.log("the program's resources hold no such menu; the bar stays empty");
}

bool LoadMenuBarMenu(CaptionBarState& bar, HINSTANCE instance, LPCSTR name) {
    if (!instance) return refuse(false, "no module to load the menu from");
    const HMENU menu = LoadMenuA(instance, name);
    if (!menu) return refuse(false, "the menu does not load; the bar keeps its menu");
    SetMainMenuBarMenu(bar, menu);
    return true;
}

void SetMainMenuBarMenu(CaptionBarState& bar, HMENU menu) {
    // Menu mode ends before the menu changes, so no drop-down of the old menu stays open.
    if (bar.hot != CaptionBarState::kNone) LeaveMenuMode(bar);
    bar.menu.reset(menu);
    // Clearing the rectangles makes SetHotItem lay the bar out again, since their count no longer
    // matches the menu.
    bar.items.clear();
}

HMENU MainMenuBarMenu(const CaptionBarState& bar) { return bar.menu.get(); }

void ReleaseCaptionMenuBar(CaptionBarState& bar) {
    if (bar.hot != CaptionBarState::kNone) LeaveMenuMode(bar);
    CloseDropDown(bar);
    // Capture is released only when the main window holds it.
    if (bar.main && GetCapture() == bar.main) ReleaseCapture();
    bar.menu.reset();
    bar.glyphs.Release();
    bar.items.clear();
    bar.main = nullptr;
    bar.openingPopup = false;
    bar.justEntered = false;
    bar.dismissedItem = CaptionBarState::kNone;
    bar.activity = 0;
    bar.buttons = {};
    bar.pressedButton = CaptionBarState::kNone;
    bar.capturedButton = CaptionBarState::kNone;
    bar.altState = 1;
    // INT_MIN marks no known position, so the next MouseReallyMoved in menu mode counts as a move.
    bar.lastMouse = {INT_MIN, INT_MIN};
}

void SetHotItem(CaptionBarState& bar, bool show, int item, bool open, int mode) {
    if (!show) {
        // Leaving is always allowed, even when the bar has gone meanwhile.
        if (bar.hot != CaptionBarState::kNone) LeaveMenuMode(bar);
    } else if (MenuBarShown(bar) && item >= 0 && item < ItemCount(bar)) {
        if (bar.items.size() != static_cast<size_t>(ItemCount(bar))) MenuBarRect(bar, bar.main);  // not laid out yet
        ShowHotItem(bar, item, open, mode);
    }
    // Repaints the titles invalidated above at once.
    if (bar.main) UpdateWindow(bar.main);
}

void MoveHotItem(CaptionBarState& bar, bool forward) {
    const int count = ItemCount(bar);
    if (bar.hot == CaptionBarState::kNone || count <= 0) return;
    // Wraps around: with 5 titles, going back from 0 gives 4, and going forward from 4 gives 0.
    // The new title opens a drop-down only if one was open.
    const int next = (bar.hot + (forward ? 1 : count - 1)) % count;
    SetHotItem(bar, true, next, bar.popup != nullptr, kOpenWithFirstItem);
}

bool HotItemByMnemonic(CaptionBarState& bar, char character, bool open) {
    char wanted[2] = {character, 0};
    // Both the character and each mnemonic are upper-cased, so the match ignores case; wanted[0]
    // != 0 keeps a zero character from matching titles that have no mnemonic.
    CharUpperBuffA(wanted, 1);
    for (int item = 0; item < ItemCount(bar); ++item) {
        char text[256] = {};
        // Titles longer than 255 characters are cut short here.
        GetMenuStringA(bar.menu.get(), static_cast<UINT>(item), text, sizeof text, MF_BYPOSITION);
        if (wanted[0] != 0 && MnemonicOf(text) == wanted[0]) {
            SetHotItem(bar, true, item, open, kOpenWithFirstItem);
            return true;
        }
    }
    return false;
}

bool HotItemAtPoint(CaptionBarState& bar, int x, int y, bool open) {
    const int item = MenuBarItemAt(bar, {x, y});
    if (item == CaptionBarState::kNone) return false;
    // A title reached by the mouse opens with no item selected; keyboard paths open with the first
    // item selected.
    SetHotItem(bar, true, item, open, kOpenWithNoItem);
    return true;
}

void OpenDropDown(CaptionBarState& bar, int item, bool open, int mode) {
    CloseDropDown(bar);
    // Called with open false, this only closes the current drop-down.
    if (!open || !ValidItem(bar, item)) return;
    const HMENU dropDown = GetSubMenu(bar.menu.get(), item);
    if (!dropDown) return refuse.log("the title opens no drop-down");
    // The drop-down opens at the title's lower-left corner.
    POINT corner{bar.items[static_cast<size_t>(item)].left, bar.items[static_cast<size_t>(item)].bottom};
    ClientToScreen(bar.main, &corner);
    // While the popup is made, a dismissal it reports is ignored here and in CloseMenuBarMenu.
    bar.openingPopup = true;
    const HWND popup = CreateMenuPopup(InstanceOf(bar.main), bar.main, dropDown, corner.x, corner.y, mode, item);
    bar.openingPopup = false;
    bar.popup = popup;
}

bool IsMainActive(const CaptionBarState& bar) {
    const HWND active = GetActiveWindow();
    const HWND main = bar.main;
    // The frame counts as active too, since it takes the activation for the main window.
    return active && main && (active == main || active == FrameOfWindow(main));
}

void CaptionMenuBarCommand999(HWND main, WORD code, HWND popup) {
    CaptionBarState* found = CaptionBarOf(main);
    if (!found) return refuse.log("a drop-down reports to a window that is no reader's main window");
    CaptionBarState& bar = *found;
    if (!bar.main) bar.main = main;
    // The drop-down is forgotten only when the report comes from it or names no popup, so a report
    // from an older popup cannot drop a newer one.
    const bool closing = code >= kPopupEscape && code <= kPopupDismissed;
    if (closing && (!popup || popup == bar.popup)) bar.popup = nullptr;
    switch (code) {
        case kPopupEscape:
            // The title stays hot with no drop-down; the caption may look inactive again.
            InvalidateRect(bar.main, nullptr, FALSE);
            UpdateWindow(bar.main);
            return;
        case kPopupMenuKey:
            bar.altState = 1;
            SetHotItem(bar, false, 0, false, 0);
            return;
        case kPopupChosen: SetHotItem(bar, false, 0, false, 0); return;
        case kPopupDismissed:
            if (bar.openingPopup) return;
            // Lost to a press on its own title: that press must not open it again.
            if (PressOnTitle(bar, bar.hot)) bar.dismissedItem = bar.hot;
            SetHotItem(bar, false, 0, false, 0);
            return;
        case kPopupRight:
        case kPopupLeft:
            // Left and right move between titles only while a drop-down is open.
            if (bar.popup) MoveHotItem(bar, code == kPopupRight);
            return;
        default: return;
    }
}

void CloseMenuBarMenu(CaptionBarState& bar) {
    // Ignored while a drop-down is being made, and when the bar is not in menu mode.
    if (bar.openingPopup || bar.hot == CaptionBarState::kNone) return;
    SetHotItem(bar, false, 0, false, 0);
}

bool InMenuMode(const CaptionBarState& bar) { return bar.hot != CaptionBarState::kNone; }
int HotMenuItem(const CaptionBarState& bar) { return bar.hot; }
HWND OpenMenuPopup(const CaptionBarState& bar) { return bar.popup; }

bool MouseReallyMoved(HWND window, int x, int y) {
    CaptionBarState* found = CaptionBarOf(window);
    if (!found) return true;
    CaptionBarState& bar = *found;
    // Outside menu mode every move counts as real.
    if (bar.hot == CaptionBarState::kNone) return true;
    POINT point{x, y};
    ClientToScreen(window, &point);
    // Compares in screen coordinates, so a repeated move report at the same point is not taken as
    // a move.
    if (point.x == bar.lastMouse.x && point.y == bar.lastMouse.y) return false;
    bar.lastMouse = point;
    return true;
}

}  // namespace lect32
