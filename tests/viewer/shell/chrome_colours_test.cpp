// The 0..240 hue, luminance and saturation scale of the chrome's colours, and the lighter and
// darker edges of a custom colour.
#include <gtest/gtest.h>

#include "shell/chrome_colours.h"
#include "shell/view_settings.h"
#include "winplat/user.h"
#include "winplat_harness/harness.h"

namespace {

// Hue, luminance and saturation each run 0..240; greys, black and white have no hue and come out
// as 160.
TEST(ChromeColoursTest, ColoursConvertToTheScaleOf240) {
    struct Case {
        COLORREF colour;
        int hue;
        int luminance;
        int saturation;
    };
    const Case cases[] = {
        {RGB(255, 0, 0), 0, 120, 240},
        {RGB(0, 255, 0), 80, 120, 240},
        {RGB(0, 0, 255), 160, 120, 240},
        {RGB(255, 255, 255), 160, 240, 0},
        {RGB(0, 0, 0), 160, 0, 0},
        // (128 + 128) x 240 + 255 over 510: 120.97 -> 120
        {RGB(128, 128, 128), 160, 120, 0},
        // max 192, min 64: luminance (256 x 240 + 255) / 510 = 120; saturation (128 x 240 + 128) / 256 = 120;
        // red largest; distances (d x 40 + 64) / 128: green 40, blue 20; hue 20 - 40 + 240 = 220
        {RGB(192, 64, 128), 220, 120, 120},
    };
    // The colour is printed in hex on failure so a failing case can be told apart.
    for (const Case& c : cases) {
        const lect32::Hls hls = lect32::ToHls(c.colour);
        EXPECT_EQ(hls.hue, c.hue) << std::hex << c.colour;
        EXPECT_EQ(hls.luminance, c.luminance) << std::hex << c.colour;
        EXPECT_EQ(hls.saturation, c.saturation) << std::hex << c.colour;
    }
}

// FromHls is the inverse on pure colours: hue 40, half-way between red at 0 and green at 80, gives
// full red and green.
TEST(ChromeColoursTest, TheWayBackGivesThePureColours) {
    EXPECT_EQ(lect32::FromHls({0, 120, 240}), RGB(255, 0, 0));
    EXPECT_EQ(lect32::FromHls({80, 120, 240}), RGB(0, 255, 0));
    EXPECT_EQ(lect32::FromHls({160, 120, 240}), RGB(0, 0, 255));
    EXPECT_EQ(lect32::FromHls({40, 120, 240}), RGB(255, 255, 0));
    EXPECT_EQ(lect32::FromHls({160, 60, 0}), RGB(64, 64, 64));  // (60 x 255 + 120) / 240 = 64
}

// The luminance after adjustment is held to 0..240, so white + 59 and black - 61 do not change;
// black + 60 gives luminance 60, which is 64 on the 255 scale.
TEST(ChromeColoursTest, LuminanceIsHeldToItsScale) {
    EXPECT_EQ(lect32::AdjustLuminance(RGB(255, 255, 255), 59), RGB(255, 255, 255));
    EXPECT_EQ(lect32::AdjustLuminance(RGB(0, 0, 0), -61), RGB(0, 0, 0));
    EXPECT_EQ(lect32::AdjustLuminance(RGB(0, 0, 0), 60), RGB(64, 64, 64));
    EXPECT_EQ(lect32::AdjustLuminance(RGB(255, 0, 0), 60), RGB(255, 128, 128));  // luminance 180: half-way to white
}

// AdjustLuminanceAway lowers a luminance of 120 or more and raises one below 120.
TEST(ChromeColoursTest, AwayGoesDownFrom120AndUpBelowIt) {
    // Greys of luminance 119, 120 and 121 (values 126, 127 and 128 on the 255 scale).
    struct Case {
        COLORREF colour;
        int luminanceAfter;
    };
    // 126 has luminance 119 and goes up 55 to 174; 127 and 128 both round to 120 and go down to
    // 65.
    const Case cases[] = {{RGB(126, 126, 126), 119 + 55}, {RGB(127, 127, 127), 120 - 55}, {RGB(128, 128, 128), 120 - 55}};
    EXPECT_EQ(lect32::ToHls(RGB(126, 126, 126)).luminance, 119);
    EXPECT_EQ(lect32::ToHls(RGB(127, 127, 127)).luminance, 120);
    for (const Case& c : cases) {
        EXPECT_EQ(lect32::ToHls(lect32::AdjustLuminanceAway(c.colour, 55, 55)).luminance, c.luminanceAfter) << std::hex << c.colour;
    }
}

TEST(ChromeColoursTest, TheSystemColourStandsForTheSystemsOwn) {
    winplat::test::Harness harness;
    // kSystemColour is replaced by the system colour of the index given; any other value comes
    // back as it is.
    EXPECT_EQ(lect32::ChromeColour(lect32::ViewSettings::kSystemColour, COLOR_MENU), GetSysColor(COLOR_MENU));
    EXPECT_EQ(lect32::ChromeColour(0x00123456, COLOR_MENU), 0x00123456u);
    const lect32::EdgeColours system = lect32::EdgesOf(lect32::ViewSettings::kSystemColour);
    EXPECT_EQ(system.light, GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(system.dark, GetSysColor(COLOR_BTNSHADOW));
    const lect32::EdgeColours custom = lect32::EdgesOf(RGB(128, 128, 128));
    // A custom colour's edges are 59 lighter and 61 darker: grey at 120 gives 179 and 59.
    EXPECT_EQ(lect32::ToHls(custom.light).luminance, 120 + 59);
    EXPECT_EQ(lect32::ToHls(custom.dark).luminance, 120 - 61);
}

}  // namespace
