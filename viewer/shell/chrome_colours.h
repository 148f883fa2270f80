// Colours of the reader's self-drawn chrome. A colour in the view settings is either a COLORREF or
// ViewSettings::kSystemColour, which stands for the system colour of that use; the 3-D edges of a
// custom colour are the colour made lighter and darker on the 0..240 luminance scale, those of
// the system colour the system's own button highlight and shadow.
#ifndef LECT32_SHELL_CHROME_COLOURS_H
#define LECT32_SHELL_CHROME_COLOURS_H

#include <cstdint>

#include "winplat/types.h"

namespace lect32 {

// The setting's colour, or the system colour 'systemIndex' (COLOR_...) for kSystemColour.
COLORREF ChromeColour(uint32_t setting, int systemIndex);

// The light and dark edge colours that go with a surface colour.
struct EdgeColours {
    COLORREF light;
    COLORREF dark;
};
EdgeColours EdgesOf(uint32_t setting);

// The window-frame line beside a surface colour: the system's for the system colour, else black.
COLORREF FrameLineOf(uint32_t setting);

// Hue, luminance and saturation, each on the 0..240 scale (hue 160 for greys).
struct Hls {
    int hue;
    int luminance;
    int saturation;
};
Hls ToHls(COLORREF colour);
COLORREF FromHls(Hls hls);

// The colour with delta added to its luminance (held to 0..240), hue and saturation kept.
COLORREF AdjustLuminance(COLORREF colour, int delta);

// Lighter by 'up' when the colour is dark (luminance below 120), else darker by 'down': the grey
// text of a disabled item on a custom background, readable on light and dark colours alike.
COLORREF AdjustLuminanceAway(COLORREF colour, int up, int down);

}  // namespace lect32

#endif
