// The reader's main window as the other layers reach it: the window whose self-drawn bar carries
// menu 1 (kept by the caption bar, caption_bar.h), laid out again after its menu or its settings
// change. Each reader names its own in its shell parts (ShellParts::mainWindow).
#ifndef LECT32_SHELL_MAIN_WINDOW_H
#define LECT32_SHELL_MAIN_WINDOW_H

#include "winplat/user.h"

namespace lect32 {

struct ShellParts;

inline constexpr WORD kMainMenuId = 1;

// Names the reader's main window (null when it is gone). From then on, dropping the language
// texts of the reader's store restores the built-in menu through ReloadMainMenu, and a language
// file renames the titles of the caption bar's menu; a shell without a store sets no such hooks.
void SetMainWindow(ShellParts& shell, HWND window);

// Sends WM_SIZE with the client size to the main window and repaints it; nothing without one.
void RelayoutMainWindow(HWND main);

// Puts the built-in menu 1 of the program's resources on the reader's main window's bar (the
// menu-bar titles that a language file renamed in place come back), enters the recent documents
// again and lays the window out. While the program's resources hold no menu 1 the bar keeps the
// menu it has, and only the recent entries and the layout are renewed.
void ReloadMainMenu(const ShellParts& shell);

}  // namespace lect32

#endif
