// The border of the main window's frame band and of a drop-down: frame lines, either raised (an
// outer line in the band's colour and the frame line, an inner 3-D edge in the band's edge
// colours) or flat (one line), and inside them a band of the same colour along each side.
#ifndef LECT32_SHELL_CHROME_BORDER_H
#define LECT32_SHELL_CHROME_BORDER_H

#include <cstdint>

#include "winplat/draw.h"

namespace lect32 {

enum class BorderLines { None, Raised, Flat };

// Raised wins where the settings ask for both.
inline BorderLines BorderLinesOf(bool raised, bool flat) {
    return raised ? BorderLines::Raised : flat ? BorderLines::Flat : BorderLines::None;
}

struct ChromeBorder {
    BorderLines lines = BorderLines::None;
    uint32_t bandSetting = 0;  // as the view settings hold it: the raised lines' colours follow it
    COLORREF band = 0;         // the band and the outer raised line
    COLORREF flatLine = 0;
    int width = 0;  // of the band on each side; none at 0 or below
};

// The border inside 'rect', from its outer edge inwards.
void PaintChromeBorder(HDC dc, RECT rect, const ChromeBorder& border);

}  // namespace lect32

#endif
