// What the tests of the shell's writes to the main window share: a plain window the shell takes
// for its main window, with the document its caption names, and a window's text to read back.
#ifndef LECT32_TESTS_SHELL_STAND_IN_MAIN_H
#define LECT32_TESTS_SHELL_STAND_IN_MAIN_H

#include <string>

#include "shell/main_caption.h"
#include "shell/main_window.h"
#include "shell/shell_parts.h"
#include "winplat/user.h"
#include "shell_parts_in_force.h"

namespace stand_in_main {

inline std::string TextOf(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// A 300 x 200 overlapped window of a class of the test's own, untitled, made the main window with
// 'document' named by its caption; null (and no main window) when it cannot be made.
inline HWND Install(const char* className, const lect32::CaptionDocument& document, WNDPROC procedure = DefWindowProcA) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    const HWND main =
        CreateWindowExA(0, className, "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    if (!main) return nullptr;
    lect32::SetMainWindow(lect32::ShellPartsInForce(), main);
    lect32::ShellPartsInForce().captionDocument = &document;
    return main;
}

// The shell without a main window or a caption's document again.
inline void Uninstall() {
    lect32::ShellPartsInForce().captionDocument = nullptr;
    lect32::SetMainWindow(lect32::ShellPartsInForce(), nullptr);
}

}  // namespace stand_in_main

#endif
