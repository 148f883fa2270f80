/*
 * Converts between RGB and a hue, luminance and saturation model on a 0..240 scale in integer
 * arithmetic that rounds each division to nearest, and builds the chrome's edge and frame colours
 * from it. A custom setting's edges come from shifting only its luminance through ToHls and
 * FromHls; the system setting skips the model and reads system colours.
 */
#include "shell/chrome_colours.h"

#include <algorithm>

#include "shell/view_settings.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

// Each HLS component runs 0..kScale; a sixth of the hue circle is kScale / 6 = 40.
constexpr int kScale = 240;
constexpr int kGreyHue = 160;
constexpr int kLighter = 59;
constexpr int kDarker = -61;

// The distance of one component from the largest, in 1/6 steps of the hue circle.
int HueDistance(int max, int min, int component) { return ((max - component) * 40 + (max - min) / 2) / (max - min); }

// The other components' distances from the largest give the offset within that component's third
// of the circle; for RGB(255,0,0) blue and green are both 40 away, so the hue is 0.
int Hue(int r, int g, int b, int max, int min) {
    const int red = HueDistance(max, min, r);
    const int green = HueDistance(max, min, g);
    const int blue = HueDistance(max, min, b);
    int hue = 0;
    if (r == max) {
        hue = blue - green;
    } else if (g == max) {
        hue = kScale / 3 + red - blue;
    } else {
        hue = 2 * kScale / 3 + green - red;
    }
    if (hue < 0) hue += kScale;
    if (hue > kScale) hue -= kScale;
    return hue;
}

// One component from the two magic values of the way back, on the 0..240 scale.
int HueToComponent(int low, int high, int hue) {
    if (hue < 0) hue += kScale;
    if (hue > kScale) hue -= kScale;
    // Rises from low to high over the first sixth, stays high up to half the circle, then falls
    // over the next sixth; for red {0,120,240}, hue + 80 gives 240, hue 0 gives 0, and hue - 80
    // wraps to 160 and gives 0.
    if (hue < kScale / 6) return low + (((high - low) * hue + kScale / 12) / (kScale / 6));
    if (hue < kScale / 2) return high;
    if (hue < 2 * kScale / 3) return low + (((high - low) * (2 * kScale / 3 - hue) + kScale / 12) / (kScale / 6));
    return low;
}

// Maps 0..240 back to 0..255 with rounding: 120 gives 128.
int ToByte(int scaled) { return std::clamp((scaled * 255 + kScale / 2) / kScale, 0, 255); }

}  // namespace

COLORREF ChromeColour(uint32_t setting, int systemIndex) {
    // Only the low 24 bits of a custom setting are kept.
    if (setting == ViewSettings::kSystemColour) return GetSysColor(systemIndex);
    return static_cast<COLORREF>(setting & 0x00FFFFFF);
}

EdgeColours EdgesOf(uint32_t setting) {
    if (setting == ViewSettings::kSystemColour) return {GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW)};
    // The system index here is never used, since kSystemColour has already returned above.
    const COLORREF colour = ChromeColour(setting, COLOR_BTNFACE);
    return {AdjustLuminance(colour, kLighter), AdjustLuminance(colour, kDarker)};
}

COLORREF FrameLineOf(uint32_t setting) {
    return setting == ViewSettings::kSystemColour ? GetSysColor(COLOR_WINDOWFRAME) : RGB(0, 0, 0);
}

Hls ToHls(COLORREF colour) {
    const int r = GetRValue(colour);
    const int g = GetGValue(colour);
    const int b = GetBValue(colour);
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    // The mean of max and min, rescaled: RGB(255,0,0) gives luminance 120 and saturation 240; a
    // grey of 128 gives luminance 120, hue 160 and saturation 0.
    const int luminance = ((max + min) * kScale + 255) / 510;
    if (max == min) return {kGreyHue, luminance, 0};
    const int saturation = luminance <= kScale / 2
                               ? ((max - min) * kScale + (max + min) / 2) / (max + min)
                               : ((max - min) * kScale + (510 - max - min) / 2) / (510 - max - min);
    return {Hue(r, g, b, max, min), luminance, saturation};
}

COLORREF FromHls(Hls hls) {
    if (hls.saturation == 0) {
        const int grey = ToByte(hls.luminance);
        return RGB(grey, grey, grey);
    }
    const int l = hls.luminance;
    const int s = hls.saturation;
    const int high = l <= kScale / 2 ? (l * (kScale + s) + kScale / 2) / kScale : l + s - ((l * s) + kScale / 2) / kScale;
    const int low = 2 * l - high;
    return RGB(ToByte(HueToComponent(low, high, hls.hue + kScale / 3)), ToByte(HueToComponent(low, high, hls.hue)),
               ToByte(HueToComponent(low, high, hls.hue - kScale / 3)));
}

COLORREF AdjustLuminance(COLORREF colour, int delta) {
    Hls hls = ToHls(colour);
    hls.luminance = std::clamp(hls.luminance + delta, 0, kScale);
    return FromHls(hls);
}

COLORREF AdjustLuminanceAway(COLORREF colour, int up, int down) {
    const int luminance = ToHls(colour).luminance;
    return AdjustLuminance(colour, luminance >= kScale / 2 ? -down : up);
}

}  // namespace lect32
