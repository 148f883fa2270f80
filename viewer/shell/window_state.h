// The chrome's self-drawn windows on the platform's window state: a State type names its window
// class (kClassName), is made from its window at WM_NCCREATE and answers every later message
// through Handle(message, wParam, lParam); the platform holds it while a message runs (a window
// destroyed inside its own handler keeps its state until the handler returns) and drops it at
// WM_NCDESTROY. The public operations of a window take the window as a handle from anywhere:
// StateOf answers no state for a window of another class or a destroyed one.
#ifndef LECT32_SHELL_WINDOW_STATE_H
#define LECT32_SHELL_WINDOW_STATE_H

#include <memory>
#include <optional>

#include "shell/window_classes.h"
#include "winplat/user.h"
#include "winplat/window_state.h"

namespace lect32 {

// The state of a window of State's class; null for any other window.
template <class State>
std::shared_ptr<State> StateOf(HWND window) {
    return winplat::user::windowState<State>(window);
}

// The window procedure of State's class.
template <class State>
LRESULT CALLBACK StatefulWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return winplat::user::procedureWithState<State>(
        window, message, wParam, lParam,
        [](HWND, State& state, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> { return state.Handle(m, w, l); });
}

// The bytes of window words the chrome's classes declare.
inline constexpr int kStateWordBytes = sizeof(LONG);

// The class of State's windows, filled but not registered: the reader's class shape with the
// stateful procedure.
template <class State>
WNDCLASSA StatefulWindowClass(HINSTANCE instance, UINT style = CS_DBLCLKS, int extraBytes = kStateWordBytes) {
    return ReaderWindowClass(instance, State::kClassName, StatefulWindowProc<State>, style, extraBytes);
}

}  // namespace lect32

#endif
