// The tip window itself, shared by the tool tip's files: created hidden, given a text and a place
// it sizes itself round (word-wrapped at half the screen's width, kept 15 pixels inside the
// screen), painted yellow with a black outline. Not for other users.
#ifndef LECT32_SHELL_TOOL_TIP_WINDOW_H
#define LECT32_SHELL_TOOL_TIP_WINDOW_H

#include "winplat/user.h"

namespace lect32 {

// A hidden tip window owned by the owner's top-level window; null when it cannot be made.
HWND MakeTipWindow(HWND owner);
// Sets the text, sizes and places the window from the screen point, and shows it without
// taking the activation.
void ShowTipWindow(HWND tip, POINT screen, const char* text);

}  // namespace lect32

#endif
