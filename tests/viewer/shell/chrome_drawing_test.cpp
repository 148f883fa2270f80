// The chrome's colours: system colours for 0x40000000, and the lighter and darker shades of a
// custom colour on the 0..240 luminance scale.
#include <gtest/gtest.h>

#include "shell/chrome_drawing.h"
#include "shell/view_settings.h"
#include "winplat/user.h"

namespace {

TEST(ChromeDrawingTest, TheSystemColourStandsInFor0x40000000) {
    EXPECT_EQ(lect32::ChromeColour(lect32::ViewSettings::kSystemColour, COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(lect32::ChromeColour(0x00123456, COLOR_BTNFACE), 0x00123456u);
    // ChromeColourOr gives the fallback only for kSystemColour; 0 is black and is returned as a
    // colour.
    EXPECT_EQ(lect32::ChromeColourOr(lect32::ViewSettings::kSystemColour, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(lect32::ChromeColourOr(0, RGB(1, 2, 3)), 0u) << "black is a colour, not the default";
    const lect32::ChromeShades system = lect32::ShadesOf(lect32::ViewSettings::kSystemColour);
    EXPECT_EQ(system.light, GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(system.dark, GetSysColor(COLOR_BTNSHADOW));
}

// Grey 128 has luminance 120; 120 + 59 = 179 maps back to (179 x 255 + 120) / 240 = 190, and 120 -
// 61 = 59 to 63.
TEST(ChromeDrawingTest, AdjustsTheLuminanceOfAColour) {
    struct Case {
        COLORREF colour;
        int delta;
        COLORREF expected;
        const char* what;
    };
    for (const Case c : {Case{RGB(255, 255, 255), 59, RGB(255, 255, 255), "white stays white (clamped at 240)"},
                         Case{RGB(0, 0, 0), -61, RGB(0, 0, 0), "black stays black (clamped at 0)"},
                         Case{RGB(128, 128, 128), 59, RGB(190, 190, 190), "grey 120 + 59"},
                         Case{RGB(128, 128, 128), -61, RGB(63, 63, 63), "grey 120 - 61"},
                         Case{RGB(0, 128, 0), 59, RGB(0, 253, 0), "green keeps its hue and saturation"}}) {
        EXPECT_EQ(lect32::AdjustLuminance(c.colour, c.delta), c.expected) << c.what;
    }
    // ShadesOf a custom colour uses the same +59 and -61 as the cases above.
    const lect32::ChromeShades custom = lect32::ShadesOf(RGB(128, 128, 128));
    EXPECT_EQ(custom.light, RGB(190, 190, 190));
    EXPECT_EQ(custom.dark, RGB(63, 63, 63));
}

TEST(ChromeDrawingTest, MovesALuminanceAwayFromItsHalf) {
    // Grey 128 is luminance 120, so it goes down to 65, which is 69 on the 255 scale.
    EXPECT_EQ(lect32::AdjustLuminanceAway(RGB(128, 128, 128), 55, 55), RGB(69, 69, 69)) << "120 counts as light";
    // Grey 64 is luminance 60 and goes up to 115, which is 122 on the 255 scale.
    EXPECT_EQ(lect32::AdjustLuminanceAway(RGB(64, 64, 64), 55, 55), RGB(122, 122, 122)) << "60 is dark";
}

// The result is a times b over c rounded to nearest with halves up: 2 x 25 / 100 = 0.5 gives 1,
// -11 x 80 / 100 = -8.8 gives -9, and a divisor of 0 gives 0.
TEST(ChromeDrawingTest, RoundsHalvesUp) {
    EXPECT_EQ(lect32::MulDivHalfUp(1, 25, 100), 0);
    EXPECT_EQ(lect32::MulDivHalfUp(2, 25, 100), 1);
    EXPECT_EQ(lect32::MulDivHalfUp(3, 25, 100), 1);
    EXPECT_EQ(lect32::MulDivHalfUp(-11, 80, 100), -9);
    EXPECT_EQ(lect32::MulDivHalfUp(5, 1, 0), 0);
}

}  // namespace
