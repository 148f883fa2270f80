// The bar's menu and menu mode: which title is hot, its drop-down, and what the drop-downs report.
#include <utility>

#include "shell/caption_bar.h"
#include "shell/caption_bar_state.h"
#include "shell/chrome_drawing.h"
#include "shell/main_chrome.h"
#include "shell/menu_popup.h"
#include "shell/window_classes.h"
#include "winplat/base.h"
#include "winplat/module.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: caption bar");
constexpr char kProgramModule[] = "lect32.exe";

CaptionBarState state;

bool ValidItem(int item) { return item >= 0 && static_cast<size_t>(item) < state.items.size(); }

void RepaintItem(int item) {
    if (state.main && ValidItem(item)) InvalidateRect(state.main, &state.items[static_cast<size_t>(item)], FALSE);
}

bool MenuBarShown() { return state.main && state.menu && (CurrentViewSettings().menuFlags & kMenuBarShown); }

int ItemCount() { return state.menu ? GetMenuItemCount(state.menu.get()) : 0; }

// Closes the open drop-down without a notification: the bar itself decided.
void CloseDropDown() {
    if (HWND popup = std::exchange(state.popup, nullptr)) CloseMenuPopup(popup, 0);
}

void ShowHotItem(int item, bool open, int mode) {
    if (state.hot == CaptionBarState::kNone) {
        state.justEntered = true;
    } else if (state.hot != item) {
        CloseDropDown();
        RepaintItem(state.hot);
    }
    if (item != state.hot) {
        state.hot = item;
        RepaintItem(item);
        if (open) OpenDropDown(item, true, mode);
    } else if (open && !state.popup) {
        OpenDropDown(item, true, mode);
    }
}

void LeaveMenuMode() {
    CloseDropDown();
    RepaintItem(state.hot);
    state.hot = CaptionBarState::kNone;
    // The caption looks active while a drop-down is open; it may not be any more.
    if (state.main) InvalidateRect(state.main, nullptr, FALSE);
}

// The '&' mnemonic of a menu text, upper-cased; 0 for none ("&&" is a plain '&').
char MnemonicOf(const char* text) {
    for (const char* p = text; *p; ++p) {
        if (*p != '&') continue;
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
bool PressOnTitle(int item) {
    const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    if (!(GetKeyState(button) & 0x8000) || !state.main) return false;
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(state.main, &cursor);
    return item != CaptionBarState::kNone && MenuBarItemAt(cursor) == item;
}

}  // namespace

CaptionBarState& CaptionBar() { return state; }

void SetUpCaptionMenuBar(HWND main, WORD menuId) {
    state.main = main;
    const HINSTANCE program = GetModuleHandleA(kProgramModule);
    if (!program) return refuse.log("the program's resources are not loaded; the bar stays empty");
    if (!LoadMenuBarMenu(program, MAKEINTRESOURCEA(menuId))) refuse.log("the program's resources hold no such menu; the bar stays empty");
}

bool LoadMenuBarMenu(HINSTANCE instance, LPCSTR name) {
    if (!instance) return refuse(false, "no module to load the menu from");
    const HMENU menu = LoadMenuA(instance, name);
    if (!menu) return refuse(false, "the menu does not load; the bar keeps its menu");
    SetMainMenuBarMenu(menu);
    return true;
}

void SetMainMenuBarMenu(HMENU menu) {
    if (state.hot != CaptionBarState::kNone) LeaveMenuMode();
    state.menu.reset(menu);
    state.items.clear();
}

HMENU MainMenuBarMenu() { return state.menu.get(); }

void ReleaseCaptionMenuBar() {
    if (state.hot != CaptionBarState::kNone) LeaveMenuMode();
    CloseDropDown();
    if (state.main && GetCapture() == state.main) ReleaseCapture();
    state.menu.reset();
    state.glyphs.Release();
    state.items.clear();
    state.main = nullptr;
    state.openingPopup = false;
    state.justEntered = false;
    state.dismissedItem = CaptionBarState::kNone;
    state.activity = 0;
    state.buttons = {};
    state.pressedButton = CaptionBarState::kNone;
    state.capturedButton = CaptionBarState::kNone;
    state.altState = 1;
    state.lastMouse = {INT_MIN, INT_MIN};
}

void SetHotItem(bool show, int item, bool open, int mode) {
    if (!show) {
        // Leaving is always allowed, even when the bar has gone meanwhile.
        if (state.hot != CaptionBarState::kNone) LeaveMenuMode();
    } else if (MenuBarShown() && item >= 0 && item < ItemCount()) {
        if (state.items.size() != static_cast<size_t>(ItemCount())) MenuBarRect(state.main);  // not laid out yet
        ShowHotItem(item, open, mode);
    }
    if (state.main) UpdateWindow(state.main);
}

void MoveHotItem(bool forward) {
    const int count = ItemCount();
    if (state.hot == CaptionBarState::kNone || count <= 0) return;
    const int next = (state.hot + (forward ? 1 : count - 1)) % count;
    SetHotItem(true, next, state.popup != nullptr, kOpenWithFirstItem);
}

bool HotItemByMnemonic(char character, bool open) {
    char wanted[2] = {character, 0};
    CharUpperBuffA(wanted, 1);
    for (int item = 0; item < ItemCount(); ++item) {
        char text[256] = {};
        GetMenuStringA(state.menu.get(), static_cast<UINT>(item), text, sizeof text, MF_BYPOSITION);
        if (wanted[0] != 0 && MnemonicOf(text) == wanted[0]) {
            SetHotItem(true, item, open, kOpenWithFirstItem);
            return true;
        }
    }
    return false;
}

bool HotItemAtPoint(int x, int y, bool open) {
    const int item = MenuBarItemAt({x, y});
    if (item == CaptionBarState::kNone) return false;
    SetHotItem(true, item, open, kOpenWithNoItem);
    return true;
}

void OpenDropDown(int item, bool open, int mode) {
    CloseDropDown();
    if (!open || !ValidItem(item)) return;
    const HMENU dropDown = GetSubMenu(state.menu.get(), item);
    if (!dropDown) return refuse.log("the title opens no drop-down");
    POINT corner{state.items[static_cast<size_t>(item)].left, state.items[static_cast<size_t>(item)].bottom};
    ClientToScreen(state.main, &corner);
    state.openingPopup = true;
    const HWND popup = CreateMenuPopup(InstanceOf(state.main), state.main, dropDown, corner.x, corner.y, mode, item);
    state.openingPopup = false;
    state.popup = popup;
}

bool IsMainActive() {
    const HWND active = GetActiveWindow();
    return active && (active == state.main || active == Chrome().frame);
}

void CaptionMenuBarCommand999(HWND main, WORD code, HWND popup) {
    if (!state.main) state.main = main;
    const bool closing = code >= kPopupEscape && code <= kPopupDismissed;
    if (closing && (!popup || popup == state.popup)) state.popup = nullptr;
    switch (code) {
        case kPopupEscape:
            // The title stays hot with no drop-down; the caption may look inactive again.
            InvalidateRect(state.main, nullptr, FALSE);
            UpdateWindow(state.main);
            return;
        case kPopupMenuKey:
            state.altState = 1;
            SetHotItem(false, 0, false, 0);
            return;
        case kPopupChosen: SetHotItem(false, 0, false, 0); return;
        case kPopupDismissed:
            if (state.openingPopup) return;
            // Lost to a press on its own title: that press must not open it again.
            if (PressOnTitle(state.hot)) state.dismissedItem = state.hot;
            SetHotItem(false, 0, false, 0);
            return;
        case kPopupRight:
        case kPopupLeft:
            if (state.popup) MoveHotItem(code == kPopupRight);
            return;
        default: return;
    }
}

void CloseMenuBarMenu() {
    if (state.openingPopup || state.hot == CaptionBarState::kNone) return;
    SetHotItem(false, 0, false, 0);
}

bool InMenuMode() { return state.hot != CaptionBarState::kNone; }
int HotMenuItem() { return state.hot; }
HWND OpenMenuPopup() { return state.popup; }

bool MouseReallyMoved(HWND window, int x, int y) {
    if (state.hot == CaptionBarState::kNone) return true;
    POINT point{x, y};
    ClientToScreen(window, &point);
    if (point.x == state.lastMouse.x && point.y == state.lastMouse.y) return false;
    state.lastMouse = point;
    return true;
}

}  // namespace lect32
