// The menu bar's keys at the main window: F10 and a lone Alt enter and leave menu mode, Left and
// Right move along the titles, Down or Enter opens the hot title's drop-down, Esc leaves, a
// character picks a title by its mnemonic (with Alt, also outside menu mode).
#include "shell/caption_bar.h"
#include "shell/caption_bar_state.h"
#include "shell/menu_popup.h"

namespace lect32 {
namespace {

constexpr LPARAM kRepeatBit = 1 << 30;  // the key was down before this message

void ToggleMenuMode() {
    if (InMenuMode()) {
        SetHotItem(false, 0, false, 0);
    } else {
        SetHotItem(true, 0, false, kOpenWithFirstItem);
    }
}

bool OnKeyDown(WPARAM key) {
    if (key == VK_F10) {
        ToggleMenuMode();
        return true;
    }
    if (!InMenuMode()) return false;
    switch (key) {
        case VK_ESCAPE: SetHotItem(false, 0, false, 0); return true;
        case VK_LEFT: MoveHotItem(false); return true;
        case VK_RIGHT: MoveHotItem(true); return true;
        case VK_DOWN:
        case VK_RETURN: SetHotItem(true, HotMenuItem(), true, kOpenWithFirstItem); return true;
        default: return false;
    }
}

bool OnSysKeyDown(WPARAM key, LPARAM lParam) {
    CaptionBarState& bar = CaptionBar();
    if (key == VK_F10) {
        ToggleMenuMode();
        return true;
    }
    if (key != VK_MENU) {
        bar.altState = 1;  // Alt with another key: its release opens nothing
        return false;
    }
    if (lParam & kRepeatBit) return true;
    if (InMenuMode()) {
        SetHotItem(false, 0, false, 0);
        bar.altState = 1;
    } else {
        bar.altState = 0;
    }
    return true;
}

bool OnSysKeyUp(WPARAM key) {
    CaptionBarState& bar = CaptionBar();
    if (key == VK_F10) return true;
    if (key != VK_MENU) return false;
    if (!InMenuMode() && bar.altState != 1) SetHotItem(true, 0, false, kOpenWithFirstItem);
    bar.altState = 0;
    return true;
}

}  // namespace

bool CaptionMenuBarKey(HWND main, UINT message, WPARAM wParam, LPARAM lParam) {
    CaptionBarState& bar = CaptionBar();
    if (!bar.main) bar.main = main;
    bar.dismissedItem = CaptionBarState::kNone;
    switch (message) {
        case WM_KEYDOWN: return OnKeyDown(wParam);
        case WM_SYSKEYDOWN: return OnSysKeyDown(wParam, lParam);
        case WM_SYSKEYUP: return OnSysKeyUp(wParam);
        case WM_KEYUP: return wParam == VK_F10;
        case WM_CHAR:
            if (!InMenuMode()) return false;
            HotItemByMnemonic(static_cast<char>(wParam), true);
            return true;
        case WM_SYSCHAR:
            if (InMenuMode() || !HotItemByMnemonic(static_cast<char>(wParam), true)) return false;
            bar.altState = 1;
            return true;
        default: return false;
    }
}

}  // namespace lect32
