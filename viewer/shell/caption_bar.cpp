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
constexpr char kProgramModule[] = "lect32.exe";

bool ValidItem(int item) { return item >= 0 && static_cast<size_t>(item) < CaptionBar().items.size(); }

void RepaintItem(int item) {
    if (CaptionBar().main && ValidItem(item)) InvalidateRect(CaptionBar().main, &CaptionBar().items[static_cast<size_t>(item)], FALSE);
}

bool MenuBarShown() { return CaptionBar().main && CaptionBar().menu && (CurrentViewSettings().menuFlags & kMenuBarShown); }

int ItemCount() { return CaptionBar().menu ? GetMenuItemCount(CaptionBar().menu.get()) : 0; }

// Closes the open drop-down without a notification: the bar itself decided.
void CloseDropDown() {
    if (HWND popup = std::exchange(CaptionBar().popup, nullptr)) CloseMenuPopup(popup, 0);
}

void ShowHotItem(int item, bool open, int mode) {
    if (CaptionBar().hot == CaptionBarState::kNone) {
        CaptionBar().justEntered = true;
    } else if (CaptionBar().hot != item) {
        CloseDropDown();
        RepaintItem(CaptionBar().hot);
    }
    if (item != CaptionBar().hot) {
        CaptionBar().hot = item;
        RepaintItem(item);
        if (open) OpenDropDown(item, true, mode);
    } else if (open && !CaptionBar().popup) {
        OpenDropDown(item, true, mode);
    }
}

void LeaveMenuMode() {
    CloseDropDown();
    RepaintItem(CaptionBar().hot);
    CaptionBar().hot = CaptionBarState::kNone;
    // The caption looks active while a drop-down is open; it may not be any more.
    if (CaptionBar().main) InvalidateRect(CaptionBar().main, nullptr, FALSE);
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
    if (!(GetKeyState(button) & 0x8000) || !CaptionBar().main) return false;
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(CaptionBar().main, &cursor);
    return item != CaptionBarState::kNone && MenuBarItemAt(cursor) == item;
}

}  // namespace

CaptionBarState& CaptionBar() { return ShellPartsInForce().captionBar; }

void SetUpCaptionMenuBar(HWND main, WORD menuId) {
    CaptionBar().main = main;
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
    if (CaptionBar().hot != CaptionBarState::kNone) LeaveMenuMode();
    CaptionBar().menu.reset(menu);
    CaptionBar().items.clear();
}

HMENU MainMenuBarMenu() { return CaptionBar().menu.get(); }

void ReleaseCaptionMenuBar() {
    if (CaptionBar().hot != CaptionBarState::kNone) LeaveMenuMode();
    CloseDropDown();
    if (CaptionBar().main && GetCapture() == CaptionBar().main) ReleaseCapture();
    CaptionBar().menu.reset();
    CaptionBar().glyphs.Release();
    CaptionBar().items.clear();
    CaptionBar().main = nullptr;
    CaptionBar().openingPopup = false;
    CaptionBar().justEntered = false;
    CaptionBar().dismissedItem = CaptionBarState::kNone;
    CaptionBar().activity = 0;
    CaptionBar().buttons = {};
    CaptionBar().pressedButton = CaptionBarState::kNone;
    CaptionBar().capturedButton = CaptionBarState::kNone;
    CaptionBar().altState = 1;
    CaptionBar().lastMouse = {INT_MIN, INT_MIN};
}

void SetHotItem(bool show, int item, bool open, int mode) {
    if (!show) {
        // Leaving is always allowed, even when the bar has gone meanwhile.
        if (CaptionBar().hot != CaptionBarState::kNone) LeaveMenuMode();
    } else if (MenuBarShown() && item >= 0 && item < ItemCount()) {
        if (CaptionBar().items.size() != static_cast<size_t>(ItemCount())) MenuBarRect(CaptionBar().main);  // not laid out yet
        ShowHotItem(item, open, mode);
    }
    if (CaptionBar().main) UpdateWindow(CaptionBar().main);
}

void MoveHotItem(bool forward) {
    const int count = ItemCount();
    if (CaptionBar().hot == CaptionBarState::kNone || count <= 0) return;
    const int next = (CaptionBar().hot + (forward ? 1 : count - 1)) % count;
    SetHotItem(true, next, CaptionBar().popup != nullptr, kOpenWithFirstItem);
}

bool HotItemByMnemonic(char character, bool open) {
    char wanted[2] = {character, 0};
    CharUpperBuffA(wanted, 1);
    for (int item = 0; item < ItemCount(); ++item) {
        char text[256] = {};
        GetMenuStringA(CaptionBar().menu.get(), static_cast<UINT>(item), text, sizeof text, MF_BYPOSITION);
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
    const HMENU dropDown = GetSubMenu(CaptionBar().menu.get(), item);
    if (!dropDown) return refuse.log("the title opens no drop-down");
    POINT corner{CaptionBar().items[static_cast<size_t>(item)].left, CaptionBar().items[static_cast<size_t>(item)].bottom};
    ClientToScreen(CaptionBar().main, &corner);
    CaptionBar().openingPopup = true;
    const HWND popup = CreateMenuPopup(InstanceOf(CaptionBar().main), CaptionBar().main, dropDown, corner.x, corner.y, mode, item);
    CaptionBar().openingPopup = false;
    CaptionBar().popup = popup;
}

bool IsMainActive() {
    const HWND active = GetActiveWindow();
    const HWND main = CaptionBar().main;
    return active && main && (active == main || active == FrameOfWindow(main));
}

void CaptionMenuBarCommand999(HWND main, WORD code, HWND popup) {
    if (!CaptionBar().main) CaptionBar().main = main;
    const bool closing = code >= kPopupEscape && code <= kPopupDismissed;
    if (closing && (!popup || popup == CaptionBar().popup)) CaptionBar().popup = nullptr;
    switch (code) {
        case kPopupEscape:
            // The title stays hot with no drop-down; the caption may look inactive again.
            InvalidateRect(CaptionBar().main, nullptr, FALSE);
            UpdateWindow(CaptionBar().main);
            return;
        case kPopupMenuKey:
            CaptionBar().altState = 1;
            SetHotItem(false, 0, false, 0);
            return;
        case kPopupChosen: SetHotItem(false, 0, false, 0); return;
        case kPopupDismissed:
            if (CaptionBar().openingPopup) return;
            // Lost to a press on its own title: that press must not open it again.
            if (PressOnTitle(CaptionBar().hot)) CaptionBar().dismissedItem = CaptionBar().hot;
            SetHotItem(false, 0, false, 0);
            return;
        case kPopupRight:
        case kPopupLeft:
            if (CaptionBar().popup) MoveHotItem(code == kPopupRight);
            return;
        default: return;
    }
}

void CloseMenuBarMenu() {
    if (CaptionBar().openingPopup || CaptionBar().hot == CaptionBarState::kNone) return;
    SetHotItem(false, 0, false, 0);
}

bool InMenuMode() { return CaptionBar().hot != CaptionBarState::kNone; }
int HotMenuItem() { return CaptionBar().hot; }
HWND OpenMenuPopup() { return CaptionBar().popup; }

bool MouseReallyMoved(HWND window, int x, int y) {
    if (CaptionBar().hot == CaptionBarState::kNone) return true;
    POINT point{x, y};
    ClientToScreen(window, &point);
    if (point.x == CaptionBar().lastMouse.x && point.y == CaptionBar().lastMouse.y) return false;
    CaptionBar().lastMouse = point;
    return true;
}

}  // namespace lect32
