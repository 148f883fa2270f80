// Registering the reader's window classes: each is registered once per process, and a second
// registration (a second page window, a test that made one before) finds the class in place.
// Lending an object to a window whose class only shows it: the window keeps it through the
// platform's window state, so a handle of another class finds nothing.
#ifndef LECT32_PAGE_WINDOW_CLASS_H
#define LECT32_PAGE_WINDOW_CLASS_H

#include "winplat/module.h"
#include "winplat/user.h"
#include "winplat/window_state.h"

namespace lect32 {

// True when the class is registered now or already was.
inline bool RegisterClassOnce(const WNDCLASSA& wc) {
    WNDCLASSA existing{};
    if (GetClassInfoA(wc.hInstance, wc.lpszClassName, &existing)) return true;
    return RegisterClassA(&wc) != 0;
}

// A class of this program whose windows keep what they show through the window state (a pointer's
// worth of extra bytes), with the arrow and no background brush: they paint all of themselves.
inline bool RegisterStateWindowClass(const char* name, WNDPROC procedure) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = procedure;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return RegisterClassOnce(wc);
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
