// Placing the chrome's windows: keeping a rectangle on the screen, and moving a window only when
// its place really changes (a move that changes nothing would still repaint and re-lay out).
#ifndef LECT32_SHELL_WINDOW_PLACEMENT_H
#define LECT32_SHELL_WINDOW_PLACEMENT_H

#include "winplat/user.h"

namespace lect32 {

// Moves the rectangle left until it ends at the screen's width and up until it ends at its
// height, keeping its size; with clamp, left and top are then raised to at least 0.
void KeepRectOnScreen(RECT& rect, bool clamp);

// True without moving when the window's rectangle (in its parent's client coordinates, or on the
// screen for a top-level window) already is the one given; else MoveWindow's answer.
bool MoveWindowIfChanged(HWND window, int x, int y, int width, int height, bool repaint);

}  // namespace lect32

#endif
