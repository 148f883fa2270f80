/*
 * Keeps two flags beside two Win32 timers of a pane. StartHover arms the hover timer once, and
 * PointerLeft, called on each of its ticks, stops it when the cursor has left the client area.
 * StartTracking takes the window's screen rectangle and arms the tracking timer, which
 * TrackedPointerLeft tests against and StopTracking ends. PaneTip ties a painter to a tip window
 * through the chrome window state.
 */
#include "navigate/pane_hover.h"

#include "winplat/user.h"
#include "winplat/window_state.h"

namespace lect32 {

bool PaneHover::StartHover(HWND window) {
    if (hovering_) return false;
    SetTimer(window, kHoverTimer, kHoverMs, nullptr);
    hovering_ = true;
    return true;
}

bool PaneHover::PointerLeft(HWND window, int width, int height) {
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(window, &point);
    // The cursor is in client coordinates here, so the area runs from 0 to width and from 0 to
    // height, with the right and bottom edges left out.
    if (point.x >= 0 && point.y >= 0 && point.x < width && point.y < height) return false;
    KillTimer(window, kHoverTimer);
    hovering_ = false;
    return true;
}

bool PaneHover::TrackedPointerLeft() const {
    if (!tracking_) return false;
    POINT point{};
    GetCursorPos(&point);
    return !PtInRect(&trackRect_, point);
}

void PaneHover::StartTracking(HWND window) {
    GetWindowRect(window, &trackRect_);
    tracking_ = true;
    SetTimer(window, kTrackTimer, kTrackMs, nullptr);
}

bool PaneHover::StopTracking(HWND window) {
    if (!tracking_) return false;
    tracking_ = false;
    if (window) KillTimer(window, kTrackTimer);
    return true;
}

bool PaneTip::Bind(HWND tip, Painter paint) {
    return winplat::user::attachWindowState(tip, std::make_shared<PaneTip>(tip, std::move(paint)));
}

LRESULT CALLBACK PaneTipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return BoundChromeWindowProc<PaneTip>(window, message, wParam, lParam);
}

}  // namespace lect32
