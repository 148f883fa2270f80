/*
 * Passes the draw words' settings and figures on to the canvas. Style and mode numbers are
 * range-checked, so only numbers from 0 up to the named highest enumerator are cast; any other
 * number leaves the current setting. Rectangles and ellipses accept any two opposite corners.
 */
#include "ui/canvas_surface.h"

#include <algorithm>
#include <array>

namespace linework {

void CanvasSurface::SetBrushStyle(int style) {
    // The accepted range is 0 through DiagCross. A style of -1, or anything above DiagCross, is
    // dropped silently and the brush keeps the style it had.
    if (style >= 0 && style <= static_cast<int>(winforms::BrushStyle::DiagCross)) {
        canvas_.GetBrush().SetStyle(static_cast<winforms::BrushStyle>(style));
    }
}

void CanvasSurface::SetPenStyle(int style) {
    if (style >= 0 && style <= static_cast<int>(winforms::PenStyle::InsideFrame)) {
        canvas_.GetPen().SetStyle(static_cast<winforms::PenStyle>(style));
    }
}

void CanvasSurface::SetPenMode(int mode) {
    if (mode >= 0 && mode <= static_cast<int>(winforms::PenMode::White)) {
        canvas_.GetPen().SetMode(static_cast<winforms::PenMode>(mode));
    }
}

void CanvasSurface::Line(int x1, int y1, int x2, int y2) {
    // The pen is moved to the start first, so after the call the canvas's current position is (x2,
    // y2).
    canvas_.MoveTo(x1, y1);
    canvas_.LineTo(x2, y2);
}

void CanvasSurface::Rectangle(int x1, int y1, int x2, int y2) {
    // Sorting the corners lets any two opposite corners work: (10, 40, 30, 5) draws from (10, 5)
    // to (30, 40).
    canvas_.Rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

void CanvasSurface::Ellipse(int x1, int y1, int x2, int y2) {
    canvas_.Ellipse(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

void CanvasSurface::Triangle(int x1, int y1, int x2, int y2, int x3, int y3) {
    const std::array<POINT, 3> corners{POINT{x1, y1}, POINT{x2, y2}, POINT{x3, y3}};
    canvas_.Polygon(corners);
}

void CanvasSurface::ClippedText(int left, int top, int right, int bottom, int x, int y, std::string_view text) {
    canvas_.TextRect(RECT{left, top, right, bottom}, x, y, text);
}

}  // namespace linework
