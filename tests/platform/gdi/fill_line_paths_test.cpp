// Solid fills and one-pixel lines have a quick path beside the one for every brush, pen and
// raster operation. Both must leave every byte of the bits as the other does: each case draws on
// two copies of a surface of random bits, one through each path, and compares the whole buffer
// (the padding at the end of each row included).
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gdi/clip_area.h"
#include "gdi/paint.h"
#include "gdi/pen_lines.h"
#include "gdi/raster.h"
#include "gdi/region.h"
#include "gdi/surface.h"

namespace winplat::gdi {
namespace {

constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};
constexpr int kHuge = 1 << 27;

std::vector<RGBQUAD> greyTable(int bpp) {
    if (bpp > 8) return {};
    const int n = 1 << bpp;
    std::vector<RGBQUAD> table;
    for (int i = 0; i < n; ++i) {
        const auto v = static_cast<uint8_t>(i * 255 / (n - 1));
        table.push_back(RGBQUAD{v, v, v, 0});
    }
    return table;
}

// A surface of random bits, and a copy of it.
struct SurfacePair {
    std::unique_ptr<Surface> fast;
    std::unique_ptr<Surface> general;

    SurfacePair(int width, int height, int bpp, bool topDown, uint32_t seed) {
        fast = Surface::create(width, height, bpp, topDown, {}, greyTable(bpp));
        general = Surface::create(width, height, bpp, topDown, {}, greyTable(bpp));
        std::mt19937 random(seed);
        for (size_t i = 0; i < fast->sizeBytes(); ++i) fast->bits()[i] = static_cast<uint8_t>(random());
        std::memcpy(general->bits(), fast->bits(), fast->sizeBytes());
    }
    // The first byte where the two differ, as text; empty when they agree.
    std::string difference() const {
        if (std::memcmp(fast->bits(), general->bits(), fast->sizeBytes()) == 0) return {};
        for (size_t i = 0; i < fast->sizeBytes(); ++i) {
            if (fast->bits()[i] != general->bits()[i]) {
                return "byte " + std::to_string(i) + " (row " + std::to_string(i / fast->stride()) + "): " +
                       std::to_string(fast->bits()[i]) + " against " + std::to_string(general->bits()[i]);
            }
        }
        return {};
    }
};

std::string rectText(const DeviceRect& r) {
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

TEST(FillValues, StoresWhatWriteValuesStores) {
    // Every start column within two bytes of any depth's packing, every count up to past a byte
    // boundary on both sides; the value has bits above every pixel width set.
    for (int bpp : kDepths) {
        for (int x = 0; x < 17; ++x) {
            for (int count = 0; count < 40; ++count) {
                std::vector<uint8_t> a(256), b(256);
                std::mt19937 random(static_cast<uint32_t>(bpp * 1000 + x * 50 + count));
                for (auto& byte : a) byte = static_cast<uint8_t>(random());
                b = a;
                const uint32_t value = 0xA5C3E1F7u ^ static_cast<uint32_t>(x * 0x01010101);
                fillValues(a.data(), bpp, x, count, value);
                const std::vector<uint32_t> values(static_cast<size_t>(count) + 1, value);
                writeValues(b.data(), bpp, x, count, values.data());
                ASSERT_EQ(a, b) << bpp << " bpp, x " << x << ", count " << count;
            }
        }
    }
}

TEST(FillValues, SameBytesInEveryPixelAndLongRows) {
    // A value whose bytes are all alike and rows longer than the copied blocks.
    for (int bpp : {16, 24, 32}) {
        for (uint32_t value : {0u, 0xFFFFFFFFu, 0x00808080u, 0x12345678u}) {
            for (int count : {63, 64, 65, 200, 1000}) {
                std::vector<uint8_t> a(4 * 1010, 0x5A), b(4 * 1010, 0x5A);
                fillValues(a.data(), bpp, 3, count, value);
                const std::vector<uint32_t> values(static_cast<size_t>(count), value);
                writeValues(b.data(), bpp, 3, count, values.data());
                ASSERT_EQ(a, b) << bpp << " bpp, value " << value << ", count " << count;
            }
        }
    }
}

TEST(FillValues, RowsOfEveryWidthAroundTheNarrowStoresAsOneRowDoes) {
    // Widths either side of and at the width stored pixel by pixel, rows stepping down and up,
    // values with alike and unlike bytes; the bytes around each row keep theirs.
    constexpr int kRows = 3, kStride = 4 * 24;
    for (int bpp : {16, 24, 32}) {
        for (uint32_t value : {0u, 0xFFFFFFFFu, 0xA5C3E1F7u, 0x00FFFFFFu}) {
            for (int count = 0; count <= ValueFill::kNarrowPixels + 3; ++count) {
                for (bool up : {false, true}) {
                    std::vector<uint8_t> a(kRows * kStride, 0x5A), b(kRows * kStride, 0x5A);
                    const ptrdiff_t step = up ? -kStride : kStride;
                    uint8_t* first = a.data() + (up ? (kRows - 1) * kStride : 0);
                    ValueFill(bpp, value).rows(first, step, kRows - 1, 2, count);  // the last row untouched
                    const std::vector<uint32_t> values(static_cast<size_t>(count) + 1, value);
                    for (int r = 0; r < kRows - 1; ++r) {
                        const int row = up ? kRows - 1 - r : r;
                        writeValues(b.data() + row * kStride, bpp, 2, count, values.data());
                    }
                    ASSERT_EQ(a, b) << bpp << " bpp, value " << value << ", " << count << " pixels"
                                    << (up ? ", upwards" : "");
                }
            }
        }
    }
}

// Rectangles over a 37 x 9 surface: inside, across each edge, across all of them, empty ones,
// single pixels at the corners and one far larger than any surface.
const std::vector<DeviceRect>& fillCases() {
    static const std::vector<DeviceRect> cases = {
        {3, 2, 29, 7},     {0, 0, 37, 9},       {-5, 3, 11, 6},         {30, 1, 50, 4},
        {2, -4, 20, 3},    {5, 6, 33, 20},      {-3, -3, 40, 12},       {-kHuge, -kHuge, kHuge, kHuge},
        {7, 3, 7, 8},      {7, 3, 20, 3},       {0, 0, 1, 1},           {36, 8, 37, 9},
        {1, 4, 2, 5},      {9, 0, 10, 9},       {13, 4, 14, 5},         {15, 5, 17, 6},
    };
    return cases;
}

struct Brush {
    const char* name;
    BrushPaint paint;
};

std::vector<Brush> brushes(const Surface& target) {
    DeviceContextObject dc;
    dc.state.backgroundColor = RGB(10, 200, 30);
    BrushObject hatch;
    hatch.kind = BrushObject::Kind::Hatch;
    hatch.hatch = HS_DIAGCROSS;
    hatch.color = RGB(250, 5, 90);
    std::vector<Brush> made = {{"solid", BrushPaint::solid(0xA5C3E1F7u)},
                               {"solid zero", BrushPaint::solid(0)},
                               {"hatch", BrushPaint::resolve(&hatch, dc, target)}};
    dc.state.backgroundMode = TRANSPARENT;
    made.push_back({"hatch with gaps", BrushPaint::resolve(&hatch, dc, target)});
    made.push_back({"none", BrushPaint::resolve(nullptr, dc, target)});
    return made;
}

TEST(FillArea, EveryRopDepthBrushAndEdgeAsTheGeneralPath) {
    for (int bpp : kDepths) {
        for (bool topDown : {true, false}) {
            SurfacePair pair(37, 9, bpp, topDown, static_cast<uint32_t>(bpp));
            const DeviceRect bounds{0, 0, 37, 9};
            for (const Brush& brush : brushes(*pair.fast)) {
                for (int rop = 0; rop < 256; ++rop) {
                    if (ropUsesSource(static_cast<uint8_t>(rop))) continue;  // no fill takes one
                    for (const DeviceRect& r : fillCases()) {
                        const ClipArea clip(bounds);
                        const auto index = static_cast<uint8_t>(rop);
                        clip.forEach(r, [&](const DeviceRect& piece) {
                            fillArea(*pair.fast, piece, brush.paint, index);
                            fillAreaEachRow(*pair.general, piece, brush.paint, index);
                        });
                        const std::string diff = pair.difference();
                        ASSERT_TRUE(diff.empty()) << bpp << " bpp " << (topDown ? "top-down" : "bottom-up")
                                                  << ", " << brush.name << ", rop " << rop << ", "
                                                  << rectText(r) << ": " << diff;
                    }
                }
            }
        }
    }
}

TEST(FillArea, ThroughARegionAsTheGeneralPath) {
    // An ellipse's rows cut every fill into pieces of their own.
    auto region = std::make_shared<Region>(Region::ellipse(DeviceRect{2, 1, 35, 9}));
    for (int bpp : kDepths) {
        SurfacePair pair(37, 9, bpp, true, 77);
        const ClipArea clip(DeviceRect{0, 0, 37, 9}, region);
        for (uint8_t rop : {uint8_t{0xF0}, uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x0F}, uint8_t{0x5A}}) {
            for (const DeviceRect& r : fillCases()) {
                clip.forEach(r, [&](const DeviceRect& piece) {
                    fillArea(*pair.fast, piece, BrushPaint::solid(0x00345678u), rop);
                    fillAreaEachRow(*pair.general, piece, BrushPaint::solid(0x00345678u), rop);
                });
                ASSERT_EQ(pair.difference(), "") << bpp << " bpp, rop " << int{rop} << ", " << rectText(r);
            }
        }
    }
}

TEST(UniformResult, OnlyWhenTheDestinationTakesNoPart) {
    EXPECT_EQ(uniformResult(0xF0, 0x123u), 0x123u);         // PATCOPY
    EXPECT_EQ(uniformResult(0x0F, 0x123u), ~0x123u);        // NOT PATCOPY
    EXPECT_EQ(uniformResult(0x00, std::nullopt), 0u);       // BLACKNESS needs no brush
    EXPECT_EQ(uniformResult(0xFF, std::nullopt), ~0u);      // WHITENESS neither
    EXPECT_EQ(uniformResult(0xF0, std::nullopt), std::nullopt);  // a pattern that is not one value
    EXPECT_EQ(uniformResult(0x5A, 0x123u), std::nullopt);   // PATINVERT reads the destination
    EXPECT_EQ(uniformResult(0xAA, 0x123u), std::nullopt);   // the destination as it is
    EXPECT_EQ(uniformResult(0x55, 0x123u), std::nullopt);   // DSTINVERT
    EXPECT_EQ(uniformResult(0xCC, 0x123u), std::nullopt);   // SRCCOPY is no fill
}

struct Line {
    int64_t x0, y0, x1, y1;
};

// Lines in all eight directions, along and across every edge of the clip's box, longer than the
// surface by far, of one step, and of none.
std::vector<Line> lineCases() {
    std::vector<Line> lines = {
        {0, 0, 37, 9},         {36, 8, -1, -1},    {-20, 4, 60, 5},     {18, -30, 19, 40},
        {-kHuge, 3, kHuge, 6}, {5, -kHuge, 7, kHuge}, {-kHuge, -kHuge, kHuge, kHuge},
        {4, 4, 4, 4},          {4, 4, 5, 4},       {4, 4, 4, 5},        {4, 4, 3, 3},
        {0, 2, 36, 2},         {3, 0, 3, 8},       {40, 2, 50, 7},      {10, 12, 20, 30},
        {-6, -2, 8, 11},       {30, -3, 45, 12},   {2, 8, 35, 0},       {35, 1, 1, 7},
    };
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> x(-12, 48), y(-8, 17);
    for (int i = 0; i < 300; ++i) lines.push_back(Line{x(random), y(random), x(random), y(random)});
    return lines;
}

TEST(CosmeticLine, SolidPensAsTheGeneralPathForEveryRopAndEdge) {
    // The clip's box sits inside the surface, so lines cross it where the surface goes on.
    const std::vector<DeviceRect> boxes = {{0, 0, 37, 9}, {3, 2, 30, 7}, {0, 4, 37, 5}, {12, 0, 13, 9}};
    const std::vector<Line> lines = lineCases();
    for (int bpp : kDepths) {
        SurfacePair pair(37, 9, bpp, bpp % 8 == 0, static_cast<uint32_t>(bpp + 100));
        for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
            PenPaint pen;
            pen.visible = true;
            pen.value = 0x9A3C5E7Fu;
            pen.rop = ternaryFromRop2(rop2);
            for (const DeviceRect& box : boxes) {
                const ClipArea clip(box);
                for (const Line& l : lines) {
                    uint32_t fastStep = 5, generalStep = 5;
                    cosmeticLine(*pair.fast, clip, l.x0, l.y0, l.x1, l.y1, pen, fastStep);
                    cosmeticLineEachPixel(*pair.general, clip, l.x0, l.y0, l.x1, l.y1, pen, generalStep);
                    const std::string diff = pair.difference();
                    if (fastStep == generalStep && diff.empty()) continue;
                    FAIL() << bpp << " bpp, rop2 " << rop2 << ", box " << rectText(box) << ", line " << l.x0
                           << "," << l.y0 << " to " << l.x1 << "," << l.y1 << ": steps " << fastStep
                           << " against " << generalStep << "; " << diff;
                }
            }
        }
    }
}

TEST(CosmeticLine, DrawsTheExpectedPixelsOfAShallowLine) {
    // Pins the rounding both paths share: from (0,0) to (8,3) an exact half goes to the smaller
    // coordinate, and the end point stays undrawn; the box cuts column 7 off.
    auto surface = Surface::create(10, 4, 8, true, {}, greyTable(8));
    ASSERT_TRUE(surface);
    PenPaint pen;
    pen.visible = true;
    pen.value = 9;
    uint32_t step = 0;
    cosmeticLine(*surface, ClipArea(DeviceRect{0, 0, 7, 4}), 0, 0, 8, 3, pen, step);
    std::vector<std::string> rows;
    for (int y = 0; y < 4; ++y) {
        std::string row;
        for (int x = 0; x < 10; ++x) row += surface->value(x, y) == 9 ? '#' : '.';
        rows.push_back(row);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"##........", "..###.....", ".....##...", ".........."}));
    EXPECT_EQ(step, 8u);
}

TEST(WideSegments, EveryPixelOnceThroughTheRop) {
    // The pixels a copying pen covers are those every other raster operation combines with the
    // destination, each exactly once (XOR twice would undo itself).
    for (int bpp : {8, 24, 32}) {
        auto mask = Surface::create(40, 30, bpp, true, {}, greyTable(bpp));
        ASSERT_TRUE(mask);
        PenPaint pen;
        pen.visible = true;
        pen.width = 5;
        pen.value = 1;
        pen.rop = ternaryFromRop2(R2_COPYPEN);
        const std::vector<Segment> segments = {{-3, 4, 20, 10}, {20, 10, 38, 27}, {38, 27, 5, 25}};
        const ClipArea clip(DeviceRect{2, 1, 37, 29});
        wideSegments(*mask, clip, segments, pen);
        for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
            SurfacePair pair(40, 30, bpp, true, static_cast<uint32_t>(rop2));
            pen.value = 0x00C3A5F1u;
            pen.rop = ternaryFromRop2(rop2);
            wideSegments(*pair.fast, clip, segments, pen);
            int covered = 0;
            for (int y = 0; y < 30; ++y) {
                for (int x = 0; x < 40; ++x) {
                    if (mask->value(x, y) != 1) continue;
                    ++covered;
                    plot(*pair.general, x, y, pen.value, pen.rop);
                }
            }
            ASSERT_GT(covered, 200);
            ASSERT_EQ(pair.difference(), "") << bpp << " bpp, rop2 " << rop2;
        }
    }
}

}  // namespace
}  // namespace winplat::gdi
