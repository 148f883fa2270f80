// The contents tree's appearance: the defaults and the level count, the block older tree records
// carry (sizes of version 2 scaled, the stored level count held to five), record type 12 in its
// old layout (colours copied to their view-settings places) and as a view-settings image (the
// "system colour" keeping the default, the fixed 96 dots per inch ignoring the text zoom), and
// the icons drawn through their masks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "navigate/reader_context.h"
#include "navigate/tree_appearance.h"
#include "text/text_settings.h"
#include "navigate/tree_record.h"
#include "shell/view_settings.h"
#include "winplat/draw.h"
#include "winplat/module.h"
#include "winplat_harness/harness.h"
#include "text/text_parts.h"
#include "../text/text_parts_in_force.h"

namespace {

using lect32::CharFormat;
using lect32::TreeAppearance;
using lect32::ViewSettings;

// Little-endian byte builder for record bodies: each method appends to data and returns *this, so
// a whole record is built in one chained expression.
struct Bytes {
    std::vector<uint8_t> data;
    Bytes& u8(int v) {
        data.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    // Low byte first, so u16(0x1234) appends 0x34 then 0x12.
    Bytes& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    // Five bytes per format: font byte, size as two bytes, weight byte, flags byte; format(0, 12,
    // 6) appends 00 0C 00 06 00.
    Bytes& format(int font, int size, int weight, int flags = 0) { return u8(font).u16(size).u8(weight).u8(flags); }
    // Red, green, blue in that order; a COLORREF keeps red in its low byte, so 0x010203 is written
    // as 03 02 01.
    Bytes& rgb(COLORREF c) { return u8(GetRValue(c)).u8(GetGValue(c)).u8(GetBValue(c)); }
    // The span views the vector's storage, so a later append can leave it dangling; the tests use
    // it only inside the call that reads it.
    std::span<const uint8_t> span() const { return data; }
};

// A view-settings image as record type 12 of version 2 and later holds it.
Bytes SettingsImage(const ViewSettings& settings) {
    Bytes b;
    // The image is the byte 5, the struct's size as two bytes, then the struct's bytes as they lie
    // in memory, padding included, so it matches this build's ViewSettings layout.
    b.u8(5).u16(sizeof(ViewSettings));
    const auto* raw = reinterpret_cast<const uint8_t*>(&settings);
    b.data.insert(b.data.end(), raw, raw + sizeof(ViewSettings));
    return b;
}

// Members are built in declaration order, so the harness and the reader context exist before the
// appearance is constructed.
class TreeAppearanceTest : public ::testing::Test {
protected:
    winplat::test::Harness harness;
    lect32::ReaderContext context;
    TreeAppearance appearance;
};

TEST_F(TreeAppearanceTest, DefaultsAndTheLevelCountRule) {
    appearance.SetDefaults(ViewSettings());
    EXPECT_EQ(appearance.Colour(TreeAppearance::kBackground), 0xC0FFFFu);
    EXPECT_EQ(appearance.Colour(TreeAppearance::kSelectionBackground), 0x800000u);
    EXPECT_EQ(appearance.Colour(TreeAppearance::kText), 0u);
    EXPECT_EQ(appearance.Colour(TreeAppearance::kSelectedText), 0xFFFFFFu);
    EXPECT_EQ(appearance.Indent(3), 20);
    EXPECT_EQ(appearance.RowSpacing(), 1);
    // Levels 0 and 1 bold, 2 to 4 plain: three counted levels, the deeper ones like level 2.
    EXPECT_EQ(appearance.LevelCount(), 3);
    EXPECT_EQ(appearance.LevelFormat(1).weightClass, 6);
    EXPECT_EQ(appearance.LevelFormat(4).weightClass, 3);
    // Levels past the counted ones share the last counted slot: with a count of 3, level 7 uses
    // slot 2.
    EXPECT_EQ(appearance.Slot(7), 2);

    const CharFormat a{1, 10, 3, 0};
    const CharFormat b{1, 12, 3, 0};
    struct Case {
        std::array<CharFormat, 5> formats;
        int count;
    };
    const Case cases[] = {
        {{a, a, a, a, a}, 1},  // five equal formats: every level drawn like the top
        {{b, a, a, a, a}, 2},
        {{a, a, a, a, b}, 5},  // only the deepest differs
        {{a, b, a, a, a}, 3},  // level 2 differs from level 1 though it equals level 0
    };
    // The count is one more than the deepest level whose format differs from the level above it;
    // in {a, b, a, a, a} level 2 is the deepest such level, so the count is 3.
    for (const Case& c : cases) EXPECT_EQ(TreeAppearance::CountLevels(c.formats), c.count);
}

TEST_F(TreeAppearanceTest, EqualLevelFormatsOfARecordGiveOneLevel) {
    ViewSettings image;
    // dockFonts[2] to dockFonts[6] hold levels 0 to 4 of the tree.
    for (int level = 0; level < 5; ++level) image.dockFonts[2 + level] = lect32::ViewFont{0, 11, 400, 0};
    ViewSettings settings;
    ASSERT_TRUE(appearance.ReadRecord(SettingsImage(image).span(), 2, settings));
    EXPECT_EQ(appearance.LevelCount(), 1);
    EXPECT_EQ(appearance.LevelFormat(4).size, 11);
    // A stored weight of 400 comes back as weight class 3, the same class as the plain default
    // levels.
    EXPECT_EQ(appearance.LevelFormat(4).weightClass, 3);
    // With only one counted level, every level, including level 4, maps to slot 0.
    EXPECT_EQ(appearance.Slot(4), 0);
}

TEST_F(TreeAppearanceTest, ASystemColourInTheRecordKeepsTheDefault) {
    ViewSettings image;
    image.dockColours[1] = ViewSettings::kSystemColour;  // background
    image.dockColours[10] = 0x123456;                     // text
    image.dockColours[11] = ViewSettings::kSystemColour;  // selection
    image.dockColours[12] = 0x00FF00;                     // selected text
    ViewSettings settings;
    ASSERT_TRUE(appearance.ReadRecord(SettingsImage(image).span(), 3, settings));
    EXPECT_EQ(appearance.Colour(TreeAppearance::kBackground), 0xC0FFFFu);
    EXPECT_EQ(appearance.Colour(TreeAppearance::kText), 0x123456u);
    EXPECT_EQ(appearance.Colour(TreeAppearance::kSelectionBackground), 0x800000u);
    EXPECT_EQ(appearance.Colour(TreeAppearance::kSelectedText), 0x00FF00u);
    // A real colour from the image is also copied into the caller's settings, not only into the
    // appearance.
    EXPECT_EQ(uint32_t{settings.dockColours[10]}, 0x123456u);
}

TEST_F(TreeAppearanceTest, AVersionOneRecordsColoursLandAtTheirViewSettingsPlaces) {
    const COLORREF colours[8] = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112, 0x131415, 0x161718};
    Bytes body;
    // Old layout: tree font, a level-count byte, each level's format followed by its indent, the
    // row spacing, then eight RGB triples.
    body.format(0, 9, 3).u8(2).format(0, 12, 6).u16(14).format(0, 10, 3).u16(16).u16(3);
    for (COLORREF c : colours) body.rgb(c);
    ViewSettings settings;
    settings.dockColours[1] = 0x999999;  // replaced by a fresh default block
    ASSERT_TRUE(appearance.ReadRecord(body.span(), 1, settings));
    // Stored order is not place order: colour 0 goes to place 1, 5 to 2, 7 to 3, 4 to 4 and 6 to
    // 5, while place 10 keeps the system colour.
    EXPECT_EQ(uint32_t{settings.dockColours[1]}, colours[0]);  // 196
    EXPECT_EQ(uint32_t{settings.dockColours[2]}, colours[5]);  // 200
    EXPECT_EQ(uint32_t{settings.dockColours[3]}, colours[7]);  // 204
    EXPECT_EQ(uint32_t{settings.dockColours[4]}, colours[4]);  // 208
    EXPECT_EQ(uint32_t{settings.dockColours[5]}, colours[6]);  // 212
    EXPECT_EQ(uint32_t{settings.dockColours[10]}, ViewSettings::kSystemColour);
    EXPECT_EQ(int{settings.dockFonts[7].size}, 9);        // 185: the tree font
    EXPECT_EQ(int{settings.dockFonts[2].size}, 12);       // 150: level 0
    // Weight class 6 is written into the settings as weight 700.
    EXPECT_EQ(int{settings.dockFonts[2].weight}, 700);
    EXPECT_EQ(int{settings.dockFonts[3].size}, 10);       // 157: level 1
    EXPECT_EQ(int{settings.dockFonts[6].size}, 10);       // 178: level 4 repeats the last stored
    EXPECT_EQ(appearance.Colour(TreeAppearance::kBackground), colours[0]);
    EXPECT_EQ(appearance.Colour(TreeAppearance::kSelectedText), colours[3]);
    EXPECT_EQ(appearance.Indent(0), 14);
    // Only two levels are stored, so level 4 repeats level 1's indent of 16.
    EXPECT_EQ(appearance.Indent(4), 16);
    EXPECT_EQ(appearance.RowSpacing(), 3);
    // Level 1 differs from level 0, and levels 2 to 4 repeat level 1, which gives a count of 2.
    EXPECT_EQ(appearance.LevelCount(), 2);
}

TEST_F(TreeAppearanceTest, ACutOldLayoutLeavesTheAppearanceAsItWas) {
    Bytes body;
    body.format(0, 9, 3).u8(1).format(0, 12, 6).u16(14).u16(3);
    for (int i = 0; i < 7; ++i) body.rgb(0x112233);  // one colour short
    ViewSettings settings;
    // The expected colour and indent are the values the untouched appearance already had, which
    // shows that a failed read changes nothing.
    EXPECT_FALSE(appearance.ReadRecord(body.span(), 0, settings));
    EXPECT_EQ(appearance.Colour(TreeAppearance::kBackground), 0xC0FFFFu);
    EXPECT_EQ(appearance.Indent(0), 20);
    // Appending the eighth triple completes the same body; its single stored level gives level 0
    // the indent 14.
    body.rgb(0x112233);
    EXPECT_TRUE(appearance.ReadRecord(body.span(), 0, settings));
    EXPECT_EQ(appearance.Indent(0), 14);
}

// The old block inside a contents-tree record: one item, then the block with the stored level
// count given.
Bytes TreeWithBlock(int levels, int size) {
    Bytes b;
    // The last header word, 15 + 1, matches the item written next: fifteen head bytes and one text
    // byte.
    b.u16(1).u16(0).u16(0).u16(15 + 1);
    b.u8(1).u8(1).u8(0).u16(0).u16(0xFFFF).u16(0xFFFF).u16(0xFFFF).u16(0xFFFF).u16(0);
    b.u8('A');
    // The block: a zero word, the tree font, the level count, then for each level a format whose
    // size is size + level and an indent of 10 + level.
    b.u16(0).format(1, size, 3).u8(levels);
    for (int level = 0; level < levels; ++level) b.format(1, size + level, 3).u16(10 + level);
    // The closing word is the row spacing, read back below as RowSpacing() 2.
    b.u16(2);
    return b;
}

TEST_F(TreeAppearanceTest, TheOldBlockOfVersionTwoIsScaledAndItsLevelCountHeldToFive) {
    struct Case {
        uint8_t version;
        int levels;
        int16_t topSize;
        int16_t deepestSize;
        int16_t deepestIndent;
    };
    const Case cases[] = {
        {2, 2, 10, 10, 10},   // 15 and 16 both scale to 10: one counted level, its indent for all
        {3, 2, 15, 16, 11},   // version 3 is stored as shown
        {3, 5, 15, 19, 14},
        {3, 7, 15, 19, 14},   // entries past five read and dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << int{c.version} << ", " << c.levels << " levels");
        lect32::TreeRecord record;
        ASSERT_TRUE(lect32::ReadTreeRecord(TreeWithBlock(c.levels, 15).span(), c.version, record));
        ASSERT_TRUE(record.appearance.has_value());
        // The defaults are reset for each case, so one case's block cannot leak into the next.
        appearance.SetDefaults(ViewSettings());
        appearance.ApplyOldBlock(*record.appearance);
        EXPECT_EQ(appearance.LevelFormat(0).size, c.topSize);
        EXPECT_EQ(appearance.Indent(4), c.deepestIndent);
        EXPECT_EQ(appearance.RowSpacing(), 2);
        // The parsed record keeps every stored level, even past five; only ApplyOldBlock holds the
        // count to five.
        EXPECT_EQ(record.appearance->levels.size(), static_cast<size_t>(c.levels));
        // For 7 stored levels, last is 4, whose size is 15 + 4 = 19 and whose indent is 14.
        const int last = std::min(c.levels, 5) - 1;
        EXPECT_EQ(appearance.LevelFormat(last).size, c.deepestSize);
    }
}

TEST_F(TreeAppearanceTest, AFixedResolutionIgnoresTheTextZoom) {
    HDC screen = GetDC(nullptr);
    struct Case {
        uint8_t switches;
        bool sameAtZoom150;
    };
    // The two switch bytes differ only in bit 0, and only 0x17 is expected to report a fixed
    // resolution.
    for (const Case c : {Case{0x17, true}, Case{0x16, false}}) {
        ViewSettings image;
        image.switches = c.switches;
        for (int level = 0; level < 5; ++level) image.dockFonts[2 + level] = lect32::ViewFont{0, 20, 400, 0};
        ViewSettings settings;
        ASSERT_TRUE(appearance.ReadRecord(SettingsImage(image).span(), 2, settings));
        EXPECT_EQ(appearance.FixedResolution(), c.sameAtZoom150);
        // The screen resolution is set to 120 so that the fixed 96 can be told apart from it.
        appearance.SetScreenResolution(120);
        appearance.BuildFonts(screen, lect32::TextSettings{.zoom = 100}, lect32::TextPartsInForce().documentFonts.main);
        const int plain = appearance.RowHeight(0);
        EXPECT_EQ(appearance.Resolution(), c.sameAtZoom150 ? 96 : 120);
        appearance.BuildFonts(screen, lect32::TextSettings{.zoom = 150}, lect32::TextPartsInForce().documentFonts.main);
        const int zoomed = appearance.RowHeight(0);
        // The font is large enough that the unzoomed row is above the minimum, so a change at zoom
        // 150 cannot be hidden by the clamp.
        EXPECT_GT(plain, TreeAppearance::kMinRowHeight);
        if (c.sameAtZoom150) EXPECT_EQ(zoomed, plain);
        else EXPECT_GT(zoomed, plain + plain / 4);
    }
    ReleaseDC(nullptr, screen);
}

TEST_F(TreeAppearanceTest, RowHeightsAreAtLeastFifteen) {
    HDC screen = GetDC(nullptr);
    ViewSettings image;
    for (int level = 0; level < 5; ++level) image.dockFonts[2 + level] = lect32::ViewFont{0, 4, 400, 0};
    ViewSettings settings;
    ASSERT_TRUE(appearance.ReadRecord(SettingsImage(image).span(), 2, settings));
    appearance.BuildFonts(screen, lect32::TextSettings{.zoom = 100}, lect32::TextPartsInForce().documentFonts.main);
    // A 4-point font would give a shorter row, so the height is raised to the minimum.
    EXPECT_EQ(appearance.RowHeight(0), TreeAppearance::kMinRowHeight);
    ReleaseDC(nullptr, screen);
}

// The icons: each kind's picture through its mask, the open book from the strip's second half,
// and the grey veil over a branch whose linked tree is missing.
TEST_F(TreeAppearanceTest, IconsAreDrawnThroughTheirMasks) {
    appearance.LoadBitmaps();
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Fills the 16×16 bitmap with magenta, paints, and reads the 256 pixels back row by row;
    // magenta remains wherever the mask let the background through.
    const auto draw = [&](auto&& paint) {
        const RECT all{0, 0, 16, 16};
        HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
        FillRect(dc, &all, magenta);
        DeleteObject(magenta);
        EXPECT_TRUE(paint());
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) pixels.push_back(GetPixel(dc, x, y));
        return pixels;
    };
    // Counts the pixels where the background shows.
    const auto shows = [](const std::vector<COLORREF>& pixels) {
        return std::count(pixels.begin(), pixels.end(), RGB(255, 0, 255));
    };
    const auto closed = draw([&] { return appearance.DrawTreeIcon(dc, TreeAppearance::kBranch, false, 0, 0, 0, 0); });
    const auto open = draw([&] { return appearance.DrawTreeIcon(dc, TreeAppearance::kBranch, true, 0, 0, 0, 0); });
    const auto deeper = draw([&] { return appearance.DrawTreeIcon(dc, TreeAppearance::kBranch, false, 6, 0, 0, 0); });
    const auto second = draw([&] { return appearance.DrawTreeIcon(dc, TreeAppearance::kBranch, false, 1, 0, 0, 0); });
    // The last argument 0x04 asks for the grey veil over the same closed branch.
    const auto grey = draw([&] { return appearance.DrawTreeIcon(dc, TreeAppearance::kBranch, false, 0, 0, 0, 0x04); });
    const auto page = draw([&] { return appearance.DrawTreeIcon(dc, TreeAppearance::kLeafWithPage, false, 0, 0, 0, 0); });
    const auto newPage = draw([&] { return appearance.DrawTreeIcon(dc, TreeAppearance::kLeafWithoutPage, false, 0, 0, 0, 0); });
    const auto index = draw([&] { return appearance.DrawPaneIcon(dc, 1, 0, 0); });
    // Pane icon 9 is expected to draw exactly the leaf-with-page picture.
    const auto other = draw([&] { return appearance.DrawPaneIcon(dc, 9, 0, 0); });
    // The background shows around every picture, and none is the background alone.
    for (const auto* pixels : {&closed, &open, &page, &newPage, &index}) {
        EXPECT_GT(shows(*pixels), 0);
        EXPECT_LT(shows(*pixels), 256);
    }
    EXPECT_NE(closed, open);
    EXPECT_EQ(deeper, second);  // level 6 takes the picture of level (6 mod 5) + 1
    EXPECT_NE(closed, second);
    EXPECT_NE(grey, closed);
    EXPECT_NE(page, newPage);
    EXPECT_EQ(other, page);
    EXPECT_NE(index, page);
    // The original bitmap is selected back before the test bitmap is deleted, because GDI must not
    // delete a bitmap that is still selected into a device context.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

}  // namespace
