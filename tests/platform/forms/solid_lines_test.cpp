// One-pixel lines written straight into a bitmap's pixels must be the canvas's lines exactly:
// each case draws a line both ways on two bitmaps alike and compares every byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "pixel_grid.h"
#include "winforms/bitmap.h"
#include "winforms/canvas.h"

namespace {

using formstest::AllBytes;
using winforms::Bitmap;
using winforms::PixelFormat;

constexpr int kWidth = 37;
constexpr int kHeight = 23;
constexpr int kFar = 1 << 27;

struct Ends {
    int x0, y0, x1, y1;
};

// Every direction, along and across each edge, lines far longer than the bitmap, one step, none,
// and a spread of random ones starting off the bitmap as often as on it.
std::vector<Ends> LineCases() {
    std::vector<Ends> lines = {
        {0, 0, 37, 23},    {36, 22, -1, -1},  {-20, 4, 60, 5},    {18, -30, 19, 40},  {-kFar, 3, kFar, 6},
        {4, 4, 4, 4},      {4, 4, 5, 4},      {4, 4, 4, 5},       {4, 4, 3, 3},       {0, 0, 36, 0},
        {0, 22, 36, 22},   {0, 0, 0, 22},     {36, 0, 36, 22},    {-1, 5, 40, 5},     {5, -1, 5, 30},
        {40, 2, 50, 7},    {10, 24, 20, 30},  {-6, -2, 8, 11},    {30, -3, 45, 12},   {2, 22, 35, 0},
        {35, 1, 1, 21},    {-kFar, -1000, kFar, 1000},
    };
    std::mt19937 random(65);
    std::uniform_int_distribution<int> x(-15, 52), y(-10, 33);
    for (int i = 0; i < 400; ++i) lines.push_back(Ends{x(random), y(random), x(random), y(random)});
    return lines;
}

void Paint(Bitmap& bitmap, COLORREF background) {
    bitmap.GetCanvas().GetBrush().SetColor(background);
    bitmap.GetCanvas().FillRect(RECT{0, 0, kWidth, kHeight});
}

TEST(BitmapSolidLines, TheCanvasPixelsAtBothDepths) {
    for (PixelFormat format : {PixelFormat::Bits24, PixelFormat::Bits32}) {
        Bitmap straight(kWidth, kHeight, format), drawn(kWidth, kHeight, format);
        Paint(straight, RGB(1, 2, 3));
        Paint(drawn, RGB(1, 2, 3));
        int n = 0;
        for (const Ends& l : LineCases()) {
            const COLORREF colour = RGB(40 + n % 200, 255 - n % 256, 7 * n % 256);
            ++n;
            ASSERT_TRUE(straight.DrawSolidLine(l.x0, l.y0, l.x1, l.y1, colour));
            winforms::Canvas& canvas = drawn.GetCanvas();
            canvas.GetPen().SetColor(colour);
            const POINT points[2] = {{l.x0, l.y0}, {l.x1, l.y1}};
            canvas.Polyline(points);
            ASSERT_EQ(AllBytes(straight), AllBytes(drawn))
                << winforms::BitsOf(format) << " bits, line " << l.x0 << "," << l.y0 << " to " << l.x1 << "," << l.y1;
        }
    }
}

TEST(BitmapSolidLines, LeavesToTheCanvasWhatItCannotWriteTheSame) {
    struct Case {
        const char* name;
        PixelFormat format;
        Ends line;
        COLORREF colour;
    };
    const Case cases[] = {
        {"an indexed bitmap", PixelFormat::Bits8, {0, 0, 30, 10}, RGB(255, 0, 0)},
        {"a palette entry", PixelFormat::Bits24, {0, 0, 30, 10}, 0x01000003},
        {"a coordinate past 2^27", PixelFormat::Bits24, {-kFar - 1, 5, 10, 5}, RGB(255, 0, 0)},
        {"more than 2^20 rows", PixelFormat::Bits32, {3, -(1 << 19), 4, (1 << 19) + 1}, RGB(255, 0, 0)},
    };
    for (const Case& c : cases) {
        Bitmap bitmap(kWidth, kHeight, c.format);
        const std::vector<uint8_t> before = AllBytes(bitmap);
        EXPECT_FALSE(bitmap.DrawSolidLine(c.line.x0, c.line.y0, c.line.x1, c.line.y1, c.colour)) << c.name;
        EXPECT_EQ(AllBytes(bitmap), before) << c.name;
    }
    // The bounds themselves are drawn: exactly 2^27 and exactly 2^20 rows.
    Bitmap bitmap(kWidth, kHeight, PixelFormat::Bits24);
    EXPECT_TRUE(bitmap.DrawSolidLine(-kFar, 5, kFar, 5, RGB(255, 0, 0)));
    EXPECT_TRUE(bitmap.DrawSolidLine(3, -(1 << 19), 4, 1 << 19, RGB(255, 0, 0)));
    EXPECT_EQ(bitmap.GetCanvas().Pixel(0, 5), RGB(255, 0, 0));
    EXPECT_EQ(bitmap.GetCanvas().Pixel(3, 0), RGB(255, 0, 0));
}

}  // namespace
