/*
 * Replaces a child window's procedure with one of two hooks, and keeps the replaced procedure as
 * state on the window. One hook sends mouse input to the parent and the other sends a click
 * notice. HookObjectWindow saves the old procedure before installing the hook, so passOn always
 * finds it. Each hook calls passOn for every message it receives. On WM_DESTROY, passOn puts the
 * saved procedure back and drops the state before that procedure gets the message.
 */
#include "page/window/object_window_hooks.h"

#include <memory>
#include <new>

#include "winplat/controls.h"
#include "winplat/refusal.h"
#include "winplat/user.h"
#include "winplat/window_state.h"

namespace lect32 {

namespace {

constexpr winplat::Refuser refuse("lect32: object window");

// The procedure a hook replaced, kept with the window.
struct SavedProcedure {
    WNDPROC procedure = nullptr;
};

WNDPROC savedProcedure(HWND window) {
    const auto saved = winplat::user::windowState<SavedProcedure>(window);
    // No state means no hook is installed, and HookObjectWindow uses this to refuse a second hook.
    return saved ? saved->procedure : nullptr;
}

bool saveProcedure(HWND window, WNDPROC procedure) {
    try {
        return winplat::user::attachWindowState(window, std::make_shared<SavedProcedure>(SavedProcedure{procedure}));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Calls the replaced procedure; on WM_DESTROY it is put back first.
LRESULT passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC saved = savedProcedure(window);
    if (message == WM_DESTROY) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saved));
        winplat::user::detachWindowState<SavedProcedure>(window);
    }
    return CallWindowProcA(saved, window, message, wParam, lParam);
}

bool isForwarded(UINT message) {
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
           message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
}

LRESULT CALLBACK forwardMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (isForwarded(message)) {
        const HWND parent = GetParent(window);
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The child's client coordinates become the parent's: a child placed at (100, 50) in the
        // parent and clicked at (10, 5) reports (110, 55) to the parent.
        MapWindowPoints(window, parent, &point, 1);
        SendMessageA(parent, message, wParam, MAKELPARAM(point.x, point.y));
    }
    return passOn(window, message, wParam, lParam);
}

LRESULT CALLBACK reportClick(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONUP) SendMessageA(GetParent(window), kMediaClickMessage, 0, 0);
    return passOn(window, message, wParam, lParam);
}

}  // namespace

bool HookObjectWindow(HWND window, ObjectWindowHook hook) {
    if (!IsWindow(window)) return refuse(false, "no such window");
    if (savedProcedure(window)) return refuse(false, "the window carries a hook already");
    const WNDPROC procedure = hook == ObjectWindowHook::ForwardMouse ? forwardMouse : reportClick;
    const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    if (!previous || !saveProcedure(window, previous)) {
        return refuse(false, "the window's procedure cannot be kept");
    }
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    return true;
}

}  // namespace lect32
