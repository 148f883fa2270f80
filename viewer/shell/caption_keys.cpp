// The menu bar's keys at the main window: F10 and a lone Alt enter and leave menu mode, Left and
// Right move along the titles, Down or Enter opens the hot title's drop-down, Esc leaves, a
// character picks a title by its mnemonic (with Alt, also outside menu mode).
#include "shell/caption_bar.h"
#include "shell/caption_bar_state.h"
#include "shell/menu_popup.h"

namespace lect32 {
namespace {

constexpr LPARAM kRepeatBit = 1 << 30;  // the key was down before this message

void ToggleMenuMode(CaptionBarState& bar) {
    if (InMenuMode(bar)) {
        SetHotItem(bar, false, 0, false, 0);
    } else {
        SetHotItem(bar, true, 0, false, kOpenWithFirstItem);
    }
}

bool OnKeyDown(CaptionBarState& bar, WPARAM key) {
    if (key == VK_F10) {
        ToggleMenuMode(bar);
        return true;
    }
    if (!InMenuMode(bar)) return false;
    switch (key) {
        case VK_ESCAPE: SetHotItem(bar, false, 0, false, 0); return true;
        case VK_LEFT: MoveHotItem(bar, false); return true;
        case VK_RIGHT: MoveHotItem(bar, true); return true;
        case VK_DOWN:
        case VK_RETURN: SetHotItem(bar, true, HotMenuItem(bar), true, kOpenWithFirstItem); return true;
        default: return false;
    }
}

bool OnSysKeyDown(CaptionBarState& bar, WPARAM key, LPARAM lParam) {
    if (key == VK_F10) {
        ToggleMenuMode(bar);
        return true;
    }
    if (key != VK_MENU) {
        bar.altState = 1;  // Alt with another key: its release opens nothing
        return false;
    }
    if (lParam & kRepeatBit) return true;
    if (InMenuMode(bar)) {
        SetHotItem(bar, false, 0, false, 0);
        bar.altState = 1;
    } else {
        bar.altState = 0;
    }
    return true;
}

bool OnSysKeyUp(CaptionBarState& bar, WPARAM key) {
    if (key == VK_F10) return true;
    if (key != VK_MENU) return false;
    if (!InMenuMode(bar) && bar.altState != 1) SetHotItem(bar, true, 0, false, kOpenWithFirstItem);
    bar.altState = 0;
    return true;
}

}  // namespace

bool CaptionMenuBarKey(HWND main, UINT message, WPARAM wParam, LPARAM lParam) {
    CaptionBarState* found = CaptionBarOf(main);
    if (!found) return false;
    CaptionBarState& bar = *found;
    if (!bar.main) bar.main = main;
    bar.dismissedItem = CaptionBarState::kNone;
    switch (message) {
        case WM_KEYDOWN: return OnKeyDown(bar, wParam);
        case WM_SYSKEYDOWN: return OnSysKeyDown(bar, wParam, lParam);
        case WM_SYSKEYUP: return OnSysKeyUp(bar, wParam);
        case WM_KEYUP: return wParam == VK_F10;
        case WM_CHAR:
            if (!InMenuMode(bar)) return false;
            HotItemByMnemonic(bar, static_cast<char>(wParam), true);
            return true;
        case WM_SYSCHAR:
            if (InMenuMode(bar) || !HotItemByMnemonic(bar, static_cast<char>(wParam), true)) return false;
            bar.altState = 1;
            return true;
        default: return false;
    }
}

}  // namespace lect32
