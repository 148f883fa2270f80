/*
 * Paints a chrome border inward from the rectangle's edge: raised lines take two pixels, a flat
 * line one, and the band's four strips line what is left inside them.
 */
#include "shell/chrome_border.h"

#include "shell/chrome_colours.h"
#include "shell/frame_lines.h"
#include "winplat/user.h"

namespace lect32 {

void PaintChromeBorder(HDC dc, RECT rect, const ChromeBorder& border) {
    if (border.lines == BorderLines::Raised) {
        const EdgeColours edges = EdgesOf(border.bandSetting);
        DrawFrame3D(dc, rect.left, rect.top, rect.right, rect.bottom, border.band, FrameLineOf(border.bandSetting));
        DrawFrame3D(dc, rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1, edges.light, edges.dark);
        // E.g. 0,0,100,50 leaves 2,2,98,48 for the strips.
        InflateRect(&rect, -2, -2);
    } else if (border.lines == BorderLines::Flat) {
        OutlineRect(dc, rect, border.flatLine);
        InflateRect(&rect, -1, -1);
    }
    const int w = border.width;
    if (w <= 0) return;
    // The side strips run the full height, so each corner is filled by a horizontal and a vertical
    // strip.
    FillWithColour(dc, {rect.left, rect.top, rect.right, rect.top + w}, border.band);
    FillWithColour(dc, {rect.left, rect.bottom - w, rect.right, rect.bottom}, border.band);
    FillWithColour(dc, {rect.left, rect.top, rect.left + w, rect.bottom}, border.band);
    FillWithColour(dc, {rect.right - w, rect.top, rect.right, rect.bottom}, border.band);
}

}  // namespace lect32
