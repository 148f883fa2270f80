// Registering the reader's window classes: each is registered once per process, and a second
// registration (a second page window, a test that made one before) finds the class in place.
// Lending an object to a window whose class only shows it: the window keeps it through the
// platform's window state, so a handle of another class finds nothing.
#ifndef LECT32_PAGE_WINDOW_CLASS_H
#define LECT32_PAGE_WINDOW_CLASS_H

#include "winplat/user.h"
#include "winplat/window_state.h"

namespace lect32 {

// True when the class is registered now or already was.
inline bool RegisterClassOnce(const WNDCLASSA& wc) {
    WNDCLASSA existing{};
    if (GetClassInfoA(wc.hInstance, wc.lpszClassName, &existing)) return true;
    return RegisterClassA(&wc) != 0;
}

// Lends 'object' to the window, which shows it and never frees it; null takes it back. False
// when the window is gone or cannot keep it.
template <class T>
bool LendToWindow(HWND window, T* object) {
    if (!object) {
        winplat::user::detachWindowState<T>(window);
        return true;
    }
    return winplat::user::attachWindowState(window, winplat::user::borrowedState(*object));
}

}  // namespace lect32

#endif
