// The popup window of the hypertext popups (class "POPUPWNDCLASS", its frame word in window word
// 0, see popup_geometry.h): it paints its frame bands and its shadow around the page window inside
// it, hands the keys, the scrolling and the right button to the top popup's page, and closes the
// popups of its stack when the focus goes to a window outside them or a system key is pressed. A
// popup is made by its stack, which it is handed as its creation data; without one none is made.
#ifndef LECT32_PAGE_POPUP_WINDOW_H
#define LECT32_PAGE_POPUP_WINDOW_H

#include "winplat/user.h"

namespace lect32 {

class ColourTable;

LRESULT CALLBACK PopupWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Paints the frame and the shadow of a popup of that frame word in a client area of 'size', the
// frame in its colour of 'colours'.
void PaintPopupFrame(HDC device, SIZE size, uint32_t frameWord, const ColourTable& colours);

// Takes and dispatches up to 'count' waiting messages, so that popups paint during a long task;
// the number dispatched.
int PumpPopupMessages(int count);

}  // namespace lect32

#endif
