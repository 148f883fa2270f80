#include "shell/chrome_window.h"

#include <cstring>
#include <utility>

#include "shell/offscreen_surface.h"
#include "winplat/controls.h"

namespace lect32 {
namespace {

// Signed: a held mouse reports points left of and above the window as negative.
POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

UINT KeysOf(WPARAM wParam) { return static_cast<UINT>(wParam); }

// The wheel's message of programs older than WM_MOUSEWHEEL; 0 when it cannot be registered.
UINT RolledWheelMessage() {
    static const UINT message = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
    return message;
}

HWND TopWindowOf(HWND window) {
    while (HWND parent = GetParent(window)) window = parent;
    return window;
}

// The wheel turns the page under the pointer: a pane that has the keys hands it on to a page's
// view of the reader there (the page beside the contents tree); anywhere else the pane keeps it.
HWND WheelTargetUnderPointer(HWND self, LPARAM lParam) {
    const HWND under = WindowFromPoint(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    if (!under || under == self || IsChild(self, under) || TopWindowOf(under) != TopWindowOf(self)) return nullptr;
    char className[32] = {};
    GetClassNameA(under, className, sizeof className);
    return std::strcmp(className, "LCNDOCUMENT") == 0 ? under : nullptr;
}

// A scroll bar's request: its code, then the thumb's position (signed, as the bar sends it).
int ScrollCodeOf(WPARAM wParam) { return LOWORD(wParam); }
int ScrollPositionOf(WPARAM wParam) { return static_cast<short>(HIWORD(wParam)); }

}  // namespace

std::optional<LRESULT> ChromeWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            OnCreate();
            return MakeParts() ? 0 : -1;
        case WM_DESTROY:
            OnDestroy();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the paint covers the whole client area
        case WM_PAINT:
            Paint();
            return 0;
        case WM_SIZE:
            OnRelayout(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            Press(PointOf(lParam), KeysOf(wParam), message == WM_LBUTTONDBLCLK);
            return 0;
        case WM_MOUSEMOVE:
            OnMove(PointOf(lParam), KeysOf(wParam));
            return 0;
        case WM_LBUTTONUP:
            Release(PointOf(lParam), KeysOf(wParam));
            return 0;
        case WM_CAPTURECHANGED:
            CaptureChanged(reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_SETCURSOR:
            return SetCursorFor(wParam, lParam);
        case WM_KEYDOWN:
            if (OnKey(static_cast<UINT>(wParam))) return 0;
            return OnMessage(message, wParam, lParam);
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            OnFocus(message == WM_SETFOCUS);
            return 0;
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case WM_VSCROLL:
        case WM_HSCROLL:
            OnScroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, ScrollCodeOf(wParam), ScrollPositionOf(wParam));
            return 0;
        case WM_MOUSEWHEEL:
            if (const HWND under = WheelTargetUnderPointer(window, lParam)) return SendMessageA(under, message, wParam, lParam);
            if (OnWheel(static_cast<short>(HIWORD(wParam)))) return 0;
            return OnMessage(message, wParam, lParam);
        case WM_RBUTTONDOWN:
            OnRightPress(PointOf(lParam), KeysOf(wParam));
            return 0;
        case WM_GETDLGCODE:
            return DialogKeys();
        default:
            if (message != 0 && message == RolledWheelMessage() && OnWheel(static_cast<int>(wParam))) return 0;
            return OnMessage(message, wParam, lParam);
    }
}

void ChromeWindow::Paint() {
    if (!ReadyToPaint()) {
        ValidateRect(window, nullptr);
        return;
    }
    if (PaintsInBands()) {
        PAINTSTRUCT paint{};
        const HDC screen = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        if (screen) OnPaint(screen, client);
        EndPaint(window, &paint);
        return;
    }
    PaintThroughSurface(
        window, [this](HDC surface, const RECT& client) { OnPaint(surface, client); },
        [this](HDC screen) { ExcludeFromCopy(screen); });
}

void ChromeWindow::Press(POINT point, UINT keys, bool doubleClick) {
    if (!OnPress(point, keys, doubleClick)) return;
    // A hook that destroyed its window has nothing left to hold the mouse for.
    if (!IsWindow(window)) return;
    holdsPress_ = true;
    SetCapture(window);
}

// The press ends before the hook runs, so the capture's own release is no loss.
void ChromeWindow::Release(POINT point, UINT keys) {
    if (std::exchange(holdsPress_, false) && GetCapture() == window) ReleaseCapture();
    OnRelease(point, keys);
}

void ChromeWindow::CaptureChanged(HWND to) {
    if (!holdsPress_ || to == window) return;
    holdsPress_ = false;
    OnCaptureLost();
}

// Only the window's own client area: the parent's question about a child, and the frame, keep
// their default answers.
std::optional<LRESULT> ChromeWindow::SetCursorFor(WPARAM over, LPARAM hit) {
    if (reinterpret_cast<HWND>(over) != window || LOWORD(hit) != HTCLIENT) return std::nullopt;
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(window, &point);
    if (OnCursor(point)) return TRUE;
    return std::nullopt;
}

}  // namespace lect32
