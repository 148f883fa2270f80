/*
 * Reads the screen cursor's position, zero on failure, and shows or hides the pointer once per
 * switch.
 */
#include "ui/form_view_host.h"

namespace linework {

std::pair<int, int> FormViewHost::CursorPosition() {
    POINT at{0, 0};
    if (!GetCursorPos(&at)) return {0, 0};
    return {at.x, at.y};
}

void FormViewHost::ShowMouseCursor(bool on) {
    if (on == !mouseHidden_) return;
    mouseHidden_ = !on;
    ShowCursor(on ? TRUE : FALSE);
}

}  // namespace linework
