// The one seam through which a self-drawn window of the chrome reaches its own state: the state
// object is made on WM_NCCREATE, found through window word 0, held by every message while it runs
// (a window destroyed inside its own handler keeps its state until the handler returns) and
// dropped after WM_NCDESTROY.
//
// A State type names its window class (kClassName), is made from its window and answers every
// message through Handle(message, wParam, lParam). The public operations of a window take the
// window as a handle from anywhere, so StateOf checks the class before it trusts the word: a
// handle of another class, or a destroyed window, gives no state instead of a wild pointer.
#ifndef LECT32_SHELL_WINDOW_STATE_H
#define LECT32_SHELL_WINDOW_STATE_H

#include <cstring>
#include <memory>

#include "shell/window_classes.h"
#include "winplat/user.h"

namespace lect32 {

namespace window_state_detail {

template <class State>
std::shared_ptr<State>* SlotOf(HWND window) {
    return reinterpret_cast<std::shared_ptr<State>*>(GetWindowLongPtrA(window, 0));
}

inline bool IsOfClass(HWND window, const char* className) {
    char name[64] = {};
    return window && IsWindow(window) && GetClassNameA(window, name, sizeof name) > 0 && std::strcmp(name, className) == 0;
}

}  // namespace window_state_detail

// The state of a window of State's class; null for any other window.
template <class State>
std::shared_ptr<State> StateOf(HWND window) {
    if (!window_state_detail::IsOfClass(window, State::kClassName)) return nullptr;
    auto* slot = window_state_detail::SlotOf<State>(window);
    return slot ? *slot : nullptr;
}

// The window procedure of State's class. The class needs at least sizeof(LONG) extra bytes.
template <class State>
LRESULT CALLBACK StatefulWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto slot = std::make_unique<std::shared_ptr<State>>(std::make_shared<State>(window));
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(slot.release()));
    }
    auto* slot = window_state_detail::SlotOf<State>(window);
    if (!slot) return DefWindowProcA(window, message, wParam, lParam);
    const std::shared_ptr<State> held = *slot;
    const LRESULT result = held->Handle(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, 0, 0);
        delete slot;
    }
    return result;
}

// The bytes of a class's window word 0, where the state is found.
inline constexpr int kStateWordBytes = sizeof(LONG);

// The class of State's windows, filled but not registered: the reader's class shape with the
// stateful procedure and room for the state word.
template <class State>
WNDCLASSA StatefulWindowClass(HINSTANCE instance, UINT style = CS_DBLCLKS, int extraBytes = kStateWordBytes) {
    return ReaderWindowClass(instance, State::kClassName, StatefulWindowProc<State>, style, extraBytes);
}

}  // namespace lect32

#endif
