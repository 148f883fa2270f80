// The reader's two top-level windows: the frame, centred at the view settings' size (maximised
// when they say so), and the main window owned by it, which makes the chrome.
#ifndef LECT32_SHELL_MAIN_WINDOWS_H
#define LECT32_SHELL_MAIN_WINDOWS_H

#include "winplat/user.h"

namespace lect32 {

struct ShellParts;

// True when both windows exist; the frame is shown with 'show'. The windows are made into the
// chrome set of the reader's 'shell' parts, which outlive them, and the main window asks their
// services for its children and its commands.
bool CreateMainWindows(HINSTANCE instance, int show, ShellParts& shell);

}  // namespace lect32

#endif
