/*
 * Places windows against the primary screen's size and their current rectangles: KeepRectOnScreen
 * shifts without resizing, and MoveWindowIfChanged compares in MoveWindow's coordinates first.
 */
#include "shell/window_placement.h"

namespace lect32 {

void KeepRectOnScreen(RECT& rect, bool clamp) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Example: on a 1024-wide screen, 900..1100 moves by -76 to 824..1024. With clamp, a rectangle
    // wider than the screen ends at left 0, its right edge still past the screen.
    if (rect.right > screenWidth) OffsetRect(&rect, screenWidth - rect.right, 0);
    if (rect.bottom > screenHeight) OffsetRect(&rect, 0, screenHeight - rect.bottom);
    if (!clamp) return;
    if (rect.left < 0) OffsetRect(&rect, -rect.left, 0);
    if (rect.top < 0) OffsetRect(&rect, 0, -rect.top);
}

bool MoveWindowIfChanged(HWND window, int x, int y, int width, int height, bool repaint) {
    RECT now{};
    GetWindowRect(window, &now);
    const HWND parent = GetParent(window);
    if (parent && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&now), 2);
    if (now.left == x && now.top == y && now.right - now.left == width && now.bottom - now.top == height) return true;
    return MoveWindow(window, x, y, width, height, repaint ? TRUE : FALSE) != FALSE;
}

}  // namespace lect32
