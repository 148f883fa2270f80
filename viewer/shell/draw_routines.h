// The one home of the drawing and geometry routines every self-drawn window of the shell uses
// (caption and menu bar, drop-downs, tool bars, dock, chapter bar, splitter, tips): 3-D frames,
// etched edges and line pairs (frame_lines.h), the chrome's colours and their lighter and darker
// shades (chrome_colours.h), the off-screen surface they paint through (offscreen_surface.h),
// moving windows only when their place changes (window_placement.h), and below the bitmap blit
// with placement and mask, rectangle conversions, centring, the choice of a bitmap size and the
// path helper. A window of the shell draws a frame or an edge only through these.
#ifndef LECT32_SHELL_DRAW_ROUTINES_H
#define LECT32_SHELL_DRAW_ROUTINES_H

#include <span>
#include <string>

#include "shell/chrome_colours.h"
#include "shell/frame_lines.h"
#include "shell/offscreen_surface.h"
#include "shell/window_placement.h"
#include "winplat/draw.h"
#include "winplat/user.h"

namespace lect32 {

// The line (x1, y1)-(x2, y2) in the first colour, then the same line moved by (dx, dy) in the
// second.
void DrawLinePair(HDC dc, int x1, int y1, int x2, int y2, int dx, int dy, COLORREF first, COLORREF second);

// Placement flags of BlitBitmap. Horizontal: at x, ending at x, or centred between x and the
// right limit; without one of them the bitmap goes to the left edge (0). Vertical likewise.
enum BlitPlacement : unsigned {
    kBlitAtX = 0x01,
    kBlitEndAtX = 0x02,
    kBlitAtY = 0x04,
    kBlitEndAtY = 0x08,
    kBlitCentreY = 0x10,
    kBlitCentreX = 0x20,
    kBlitMasked = 0x40,  // the mask ANDed first (its 0 bits black), then the bitmap ORed
};

// Copies the bitmap onto the device (the window's own device when dc is null) placed by the
// flags, moved by (dx, dy) (1, 1 for a pressed button) and with the raster operation, or with
// the mask pass when kBlitMasked is given. False, drawing nothing, for a null bitmap, for
// kBlitMasked without a mask, and with neither a device nor a window.
bool BlitBitmap(HWND window, HDC dc, int x, int y, int dx, int dy, unsigned flags, HBITMAP bitmap, HBITMAP mask,
                DWORD rop, int rightLimit, int bottomLimit);

// 0 for a null bitmap; else its width when which is 1 and its height otherwise. 'size', when
// given, receives both.
int GetBitmapExtent(HBITMAP bitmap, int which, SIZE* size = nullptr);

// Both corners of the rectangle between the screen and the window's client coordinates.
void ScreenRectToClient(HWND window, RECT& rect);
void ClientRectToScreen(HWND window, RECT& rect);

// Centres the window on the reference window's rectangle, or on the work area without one; with
// keepInWorkArea the right, then the bottom, then the left and the top edge are brought inside
// the work area (so a window larger than it shows its top left corner).
void CenterWindow(HWND window, bool repaint, HWND reference, bool keepInWorkArea);

// The index of the size closest to the smaller of width and height without passing it; the lower
// index on a tie; 0 when none fits or there are none.
int PickNearestSize(int width, int height, std::span<const int> sizes);

// A backslash at the end of the path unless it already ends with one (an empty path gets one).
void AppendBackslash(std::string& path);

}  // namespace lect32

#endif
