#include "shell/frame_lines.h"

#include "winplat/owners.h"

namespace lect32 {
namespace {

// The pixels of a horizontal or vertical line from (x1, y1) to (x2, y2), its end point left out
// as GDI leaves it; empty for a line of no length.
RECT AxisLinePixels(int x1, int y1, int x2, int y2) {
    if (y1 == y2) return x1 <= x2 ? RECT{x1, y1, x2, y1 + 1} : RECT{x2 + 1, y1, x1 + 1, y1 + 1};
    return y1 <= y2 ? RECT{x1, y1, x1 + 1, y2} : RECT{x1, y2 + 1, x1 + 1, y1 + 1};
}

// One line in a colour. The chrome's lines run along the axes: those are filled as the one-pixel
// rectangles they cover, which the pen would set pixel by pixel (the frame band's lines are as
// long as the window); a slanted line is drawn with a solid pen made for it.
void OneLine(HDC dc, COLORREF colour, int x1, int y1, int x2, int y2) {
    if (x1 == x2 || y1 == y2) {
        const RECT pixels = AxisLinePixels(x1, y1, x2, y2);
        if (IsRectEmpty(&pixels)) return;
        winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
        FillRect(dc, &pixels, brush.get());
        return;
    }
    winplat::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, colour));
    winplat::Selection selected(dc, pen.get());
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Two lines in one colour.
void LinePair(HDC dc, COLORREF colour, const POINT (&first)[2], const POINT (&second)[2]) {
    OneLine(dc, colour, first[0].x, first[0].y, first[1].x, first[1].y);
    OneLine(dc, colour, second[0].x, second[0].y, second[1].x, second[1].y);
}

}  // namespace

void DrawFrame3D(HDC dc, int left, int top, int right, int bottom, COLORREF light, COLORREF dark) {
    LinePair(dc, light, {{left, top}, {right, top}}, {{left, top}, {left, bottom}});
    LinePair(dc, dark, {{right - 1, bottom - 1}, {right - 1, top - 1}}, {{right - 1, bottom - 1}, {left - 1, bottom - 1}});
}

void DrawEtchedEdge(HDC dc, int left, int top, int right, int bottom, COLORREF colour1, COLORREF colour2, int side) {
    switch (side) {
        case 1:
            OneLine(dc, colour1, left, top, right, top);
            OneLine(dc, colour2, left, top + 1, right, top + 1);
            return;
        case 2:
            OneLine(dc, colour1, left, bottom - 1, right, bottom - 1);
            OneLine(dc, colour2, left, bottom, right, bottom);
            return;
        case 3:
            OneLine(dc, colour1, right - 1, top, right - 1, bottom);
            OneLine(dc, colour2, right, top, right, bottom);
            return;
        case 4:
            OneLine(dc, colour1, left, top, left, bottom);
            OneLine(dc, colour2, left + 1, top, left + 1, bottom);
            return;
        default: return;
    }
}

void DrawLinePair(HDC dc, POINT from, POINT to, int dx, int dy, COLORREF first, COLORREF second) {
    OneLine(dc, first, from.x, from.y, to.x, to.y);
    OneLine(dc, second, from.x + dx, from.y + dy, to.x + dx, to.y + dy);
}

void FillWithColour(HDC dc, const RECT& rect, COLORREF colour) {
    winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.get());
}

void OutlineRect(HDC dc, const RECT& rect, COLORREF colour) {
    LinePair(dc, colour, {{rect.left, rect.top}, {rect.right - 1, rect.top}}, {{rect.left, rect.top}, {rect.left, rect.bottom - 1}});
    LinePair(dc, colour, {{rect.right - 1, rect.top}, {rect.right - 1, rect.bottom}},
             {{rect.left, rect.bottom - 1}, {rect.right, rect.bottom - 1}});
}

}  // namespace lect32
