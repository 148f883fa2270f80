// The line work of the self-drawn chrome: 3-D frames, etched edges and solid fills, each with
// pens and brushes made for the one step and deleted at once.
#ifndef LECT32_SHELL_FRAME_LINES_H
#define LECT32_SHELL_FRAME_LINES_H

#include "winplat/draw.h"

namespace lect32 {

// Light lines along the top and the left, dark lines along the right and the bottom, inside
// (left, top, right, bottom) with GDI's exclusive ends. Light = highlight and dark = shadow is a
// raised edge; swapped, a sunken one.
void DrawFrame3D(HDC dc, int left, int top, int right, int bottom, COLORREF light, COLORREF dark);

// Two lines one pixel apart on one side of the rectangle: 1 top, 2 bottom, 3 right, 4 left
// (colour 1 on the outer line of top and left, on the inner one of bottom and right). Any other
// side draws nothing.
void DrawEtchedEdge(HDC dc, int left, int top, int right, int bottom, COLORREF colour1, COLORREF colour2, int side);

// The line from-to in the first colour, then the same line moved by (dx, dy) in the second.
void DrawLinePair(HDC dc, POINT from, POINT to, int dx, int dy, COLORREF first, COLORREF second);

// The rectangle filled with the colour.
void FillWithColour(HDC dc, const RECT& rect, COLORREF colour);

// A one-pixel outline of the rectangle in the colour.
void OutlineRect(HDC dc, const RECT& rect, COLORREF colour);

}  // namespace lect32

#endif
