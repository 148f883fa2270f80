// The mouse on the main window's caption buttons and menu bar. A caption button holds the mouse
// from its press; released over itself it sends its system command to the frame, which carries
// the window's size and state. A press on a title opens its drop-down.
#include <utility>

#include "shell/caption_bar.h"
#include "shell/caption_bar_state.h"
#include "shell/chrome_drawing.h"
#include "shell/main_chrome.h"

namespace lect32 {
namespace {

constexpr int kNone = CaptionBarState::kNone;

POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// The bar remembers the first main window that hands it the mouse.
void Remember(CaptionBarState& bar, HWND main) {
    if (!bar.main) bar.main = main;
}

int ButtonIndexAt(CaptionBarState& bar, HWND main, POINT point) {
    LayOutCaptionButtons(bar, main, ViewSettingsOfWindow(main));
    for (size_t i = 0; i < CaptionBarState::kButtons; ++i) {
        if (bar.buttons[i].kind != kNoButton && PtInRect(&bar.buttons[i].rect, point)) return static_cast<int>(i);
    }
    return kNone;
}

void RepaintButtons(HWND main) {
    const RECT caption = CaptionRect(main);
    InvalidateRect(main, &caption, FALSE);
    UpdateWindow(main);
}

UINT SystemCommandOf(int kind) {
    switch (kind) {
        case kMaximiseButton: return SC_MAXIMIZE;
        case kMinimiseButton: return SC_MINIMIZE;
        case kRestoreButton: return SC_RESTORE;
        default: return SC_CLOSE;
    }
}

bool Move(CaptionBarState& bar, HWND main, POINT point) {
    if (bar.capturedButton != kNone) {
        const RECT& rect = bar.buttons[static_cast<size_t>(bar.capturedButton)].rect;
        const int pressed = PtInRect(&rect, point) ? bar.capturedButton : kNone;
        if (pressed != bar.pressedButton) {
            bar.pressedButton = pressed;
            RepaintButtons(main);
        }
        return true;
    }
    if (bar.dismissedItem != kNone && MenuBarItemAt(bar, point) != bar.dismissedItem) bar.dismissedItem = kNone;
    if (!InMenuMode(bar)) return false;
    if (MouseReallyMoved(main, point.x, point.y)) HotItemAtPoint(bar, point.x, point.y, bar.popup != nullptr);
    return true;
}

bool Press(CaptionBarState& bar, HWND main, POINT point) {
    const int button = ButtonIndexAt(bar, main, point);
    if (button != kNone) {
        SetCapture(main);
        bar.capturedButton = button;
        bar.pressedButton = button;
        RepaintButtons(main);
        return true;
    }
    if (InCaption(bar, point)) return false;
    // The press that took the activation from an open drop-down closed it; on its own title it
    // only closes, as a second press on an open menu does.
    const int dismissed = std::exchange(bar.dismissedItem, kNone);
    if (dismissed != kNone && MenuBarItemAt(bar, point) == dismissed) return true;
    // A press that opens a drop-down counts as entering, also on a title already hot from the
    // keyboard or an Esc: its release keeps the drop-down open.
    const bool hadDropDown = bar.popup != nullptr;
    const bool taken = HotItemAtPoint(bar, point.x, point.y, true) || InMenuMode(bar);
    if (!hadDropDown && bar.popup) bar.justEntered = true;
    return taken;
}

bool Release(CaptionBarState& bar, HWND main, POINT point) {
    if (bar.capturedButton != kNone) {
        const CaptionButton button = bar.buttons[static_cast<size_t>(bar.capturedButton)];
        bar.capturedButton = kNone;
        bar.pressedButton = kNone;
        if (GetCapture() == main) ReleaseCapture();
        RepaintButtons(main);
        const HWND frame = FrameOfWindow(main);
        if (PtInRect(&button.rect, point) && frame) SendMessageA(frame, WM_SYSCOMMAND, SystemCommandOf(button.kind), 0);
        return true;
    }
    if (!InMenuMode(bar)) return false;
    if (bar.justEntered) {
        bar.justEntered = false;  // the release of the press that opened the bar
    } else {
        SetHotItem(bar, false, 0, false, 0);
    }
    return true;
}

}  // namespace

bool CaptionMenuBarPress(HWND main, POINT point) {
    CaptionBarState* bar = CaptionBarOf(main);
    if (!bar) return false;
    Remember(*bar, main);
    return Press(*bar, main, point);
}

bool CaptionMenuBarMove(HWND main, POINT point) {
    CaptionBarState* bar = CaptionBarOf(main);
    if (!bar) return false;
    Remember(*bar, main);
    return Move(*bar, main, point);
}

bool CaptionMenuBarRelease(HWND main, POINT point) {
    CaptionBarState* bar = CaptionBarOf(main);
    if (!bar) return false;
    Remember(*bar, main);
    return Release(*bar, main, point);
}

bool CaptionButtonHeld(const CaptionBarState& bar) { return bar.capturedButton != kNone; }

void CaptionButtonLost(HWND main) {
    CaptionBarState* found = CaptionBarOf(main);
    if (!found || found->capturedButton == kNone) return;
    CaptionBarState& bar = *found;
    bar.capturedButton = kNone;
    bar.pressedButton = kNone;
    RepaintButtons(main);
}

bool CaptionMenuBarMouse(HWND main, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE: return CaptionMenuBarMove(main, PointOf(lParam));
        case WM_LBUTTONDOWN: return CaptionMenuBarPress(main, PointOf(lParam));
        case WM_LBUTTONUP: return CaptionMenuBarRelease(main, PointOf(lParam));
        default: return false;
    }
}

}  // namespace lect32
