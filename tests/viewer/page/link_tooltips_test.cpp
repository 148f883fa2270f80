// Tooltip strings of page buttons, tooltips named in page names, and the block they travel in.
#include "page/view/link_tooltips.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "winplat/memory.h"

namespace {

// Targets 1 to 100 map to 3900 plus the target (22 gives 3922, 100 gives 4000), targets 101 to 199
// to 3822 plus the target (101 gives 3923, 199 gives 4021), and 200 gives 4100. PageButtonOfString
// turns 23 to 38 back into buttons 101 to 116 (number plus 78) and leaves 22 and 39 as they are.
TEST(LinkTooltipsTest, PageButtonStrings) {
    const std::pair<int16_t, UINT> cases[] = {{1, 3901},   {22, 3922},  {100, 4000}, {101, 3923},
                                              {110, 3932}, {116, 3938}, {199, 4021}, {200, 4100}};
    for (const auto& [target, id] : cases) EXPECT_EQ(lect32::PageButtonStringId(target), id) << target;
    const std::pair<int16_t, int16_t> reverse[] = {{22, 22}, {23, 101}, {32, 110}, {38, 116}, {39, 39}};
    for (const auto& [number, button] : reverse) EXPECT_EQ(lect32::PageButtonOfString(number), button) << number;
}

// Only the exact upper-case prefix with both '#' signs counts. Nothing after the prefix gives an
// empty tooltip, not an absent one.
TEST(LinkTooltipsTest, OnlyPrefixedPageNamesGiveATooltip) {
    EXPECT_EQ(lect32::TooltipOfPageName("#TOOLTIP#Mapa"), "Mapa");
    EXPECT_EQ(lect32::TooltipOfPageName("#TOOLTIP#"), "");
    EXPECT_FALSE(lect32::TooltipOfPageName("Mapa").has_value());
    EXPECT_FALSE(lect32::TooltipOfPageName("#tooltip#Mapa").has_value());
    EXPECT_FALSE(lect32::TooltipOfPageName("#TOOLTIP").has_value());
}

// Reads the block back as a two-byte little-endian id followed by NUL-terminated text from byte 2,
// unlocking before the copy is returned.
std::string BlockText(HGLOBAL block, uint16_t& id) {
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    id = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    std::string text(reinterpret_cast<const char*>(bytes + 2));
    GlobalUnlock(block);
    return text;
}

// A short text still takes a 255-byte block. Texts of 251 or 400 characters come back cut to 250,
// while 249 and 250 pass whole, and an empty text yields no block at all.
TEST(LinkTooltipsTest, BlockHoldsTheIdAndTheTextCutTo250) {
    uint16_t id = 0;
    HGLOBAL block = lect32::MakeTooltipBlock(3932, "O str\xE1nku nahoru");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 255u);
    EXPECT_EQ(BlockText(block, id), "O str\xE1nku nahoru");
    EXPECT_EQ(id, 3932);
    GlobalFree(block);
    for (const size_t length : {249u, 250u, 251u, 400u}) {
        SCOPED_TRACE(length);
        block = lect32::MakeTooltipBlock(7, std::string(length, 'a'));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(BlockText(block, id).size(), std::min<size_t>(length, 250));
        GlobalFree(block);
    }
    EXPECT_EQ(lect32::MakeTooltipBlock(7, ""), nullptr);
}

}  // namespace
