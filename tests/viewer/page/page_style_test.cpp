/*
 * Checks PageStyle's fresh and reset values, its field-by-field Equals, margin scaling that
 * saturates at 16 bits, and merging a page style with a default style group by group. It also
 * checks TextRange's emptiness test and its setters. Each test starts from fresh
 * default-constructed values, changes a few fields and compares the results with fixed numbers.
 * All the Equals cases run from one table and are checked in both directions, so every clause must
 * also be symmetric. The merge test runs MergeWithDefaults on one page three times with different
 * flags to show which groups come from the page and which from the defaults.
 */
#include "page/model/page_style.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

using lect32::PageStyle;
using lect32::ShortRect;
using lect32::TextRange;

// Fields of the packed style are read through + into a value: gtest would bind a reference to them.

TEST(PageStyleTest, FreshStyleHasTheDefaults) {
    // The later tests rely on these values for every field they leave alone. For example, the
    // margin case expects bottom 11 to differ from 10, and the merge test expects the page's
    // background colour to stay 15.
    const PageStyle style;
    EXPECT_EQ(+style.flags, 0);
    EXPECT_EQ(+style.width, 400);
    EXPECT_TRUE(lect32::Equals(style.margins, ShortRect{10, 10, 10, 10}));
    EXPECT_EQ(+style.backgroundColour, 15);
    EXPECT_EQ(+style.backgroundPicture, -1);
    EXPECT_EQ(+style.backgroundPictureMode, 1);
    EXPECT_EQ(+style.trailingId, -1);
    // Spot checks of grouped fields whose defaults are not zero.
    EXPECT_EQ(+style.group10[1], 1);
    EXPECT_EQ(+style.group10[3], 2);
    EXPECT_EQ(+style.group40Word, -1);
    EXPECT_EQ(+style.group400Words[1], 200);
    EXPECT_EQ(+style.group800Bytes[1], 1);
    EXPECT_EQ(+style.group2000Word2, 10);
    // An unused link slot has id -1. The Equals table shows that a slot like this matches another
    // whatever its value byte holds.
    for (const auto& link : style.links) {
        EXPECT_EQ(+link.id, -1);
        EXPECT_EQ(+link.value, 0);
    }
}

// layoutWord is set to 77 and must survive the reset. The other changed fields, including a link
// pair and a 0x2000 field, must go back to their fresh values.
TEST(PageStyleTest, SetDefaultsKeepsOnlyTheLayoutWord) {
    PageStyle style;
    style.layoutWord = 77;
    style.width = 5;
    style.flags = 0x2000;
    style.links[2] = {4, 4};
    style.group2000Word2 = 3;
    style.SetDefaults();
    EXPECT_EQ(+style.layoutWord, 77);
    EXPECT_EQ(+style.width, 400);
    EXPECT_EQ(+style.flags, 0);
    EXPECT_EQ(+style.links[2].id, -1);
    EXPECT_EQ(+style.group2000Word2, 10);
}

// One row of the Equals table: two setup steps, each applied to its own fresh style, and whether
// the two styles should then compare equal.
struct EqualsCase {
    std::string name;
    std::function<void(PageStyle&)> left;
    std::function<void(PageStyle&)> right;
    bool equal;
};

// In these cases, width counts only while widthMode is 1, not 0 or 2. A link's value counts once
// the id is set, and the 0x2000 fields count once group2000Present is set. The 0x200 and 0x400
// words count once group200Byte or group400Byte is set, and a group400Byte alone also brings in
// the 0x200 words. layoutWord, group80Byte, group100Byte, group800Word and the second 0x800 byte
// are never compared, but the first 0x800 byte is.
const EqualsCase kEqualsCases[] = {
    {"same defaults", [](PageStyle&) {}, [](PageStyle&) {}, true},
    {"flags", [](PageStyle&) {}, [](PageStyle& s) { s.flags = 2; }, false},
    {"width while the mode is 0", [](PageStyle&) {}, [](PageStyle& s) { s.width = 1; }, true},
    {"width while the mode is 2", [](PageStyle& s) { s.widthMode = 2; },
     [](PageStyle& s) { s.widthMode = 2, s.width = 1; }, true},
    {"width while the mode is 1", [](PageStyle& s) { s.widthMode = 1; },
     [](PageStyle& s) { s.widthMode = 1, s.width = 1; }, false},
    {"width mode", [](PageStyle&) {}, [](PageStyle& s) { s.widthMode = 1; }, false},
    {"background colour", [](PageStyle&) {}, [](PageStyle& s) { s.backgroundColour = 3; }, false},
    {"old-form presence", [](PageStyle&) {}, [](PageStyle& s) { s.oldFormPresence = 1; }, false},
    {"each margin", [](PageStyle&) {}, [](PageStyle& s) { s.margins.bottom = 11; }, false},
    {"first margin", [](PageStyle&) {}, [](PageStyle& s) { s.margins.left = 11; }, false},
    {"group 0x10 last byte", [](PageStyle&) {}, [](PageStyle& s) { s.group10[4] = 9; }, false},
    {"group 0x20 second byte", [](PageStyle&) {}, [](PageStyle& s) { s.group20[1] = 9; }, false},
    {"group 0x40 word", [](PageStyle&) {}, [](PageStyle& s) { s.group40Word = 9; }, false},
    {"group 0x40 byte", [](PageStyle&) {}, [](PageStyle& s) { s.group40Byte = 9; }, false},
    {"background picture", [](PageStyle&) {}, [](PageStyle& s) { s.backgroundPicture = 9; }, false},
    {"picture mode", [](PageStyle&) {}, [](PageStyle& s) { s.backgroundPictureMode = 9; }, false},
    {"trailing id", [](PageStyle&) {}, [](PageStyle& s) { s.trailingId = 9; }, false},
    {"layout word not compared", [](PageStyle&) {}, [](PageStyle& s) { s.layoutWord = 9; }, true},
    {"group 0x80 not compared", [](PageStyle&) {}, [](PageStyle& s) { s.group80Byte = 9; }, true},
    {"group 0x100 not compared", [](PageStyle&) {}, [](PageStyle& s) { s.group100Byte = 9; }, true},
    {"group 0x800 byte 2 not compared", [](PageStyle&) {}, [](PageStyle& s) { s.group800Bytes[1] = 9; }, true},
    {"group 0x800 word not compared", [](PageStyle&) {}, [](PageStyle& s) { s.group800Word = 9; }, true},
    {"group 0x800 byte 1", [](PageStyle&) {}, [](PageStyle& s) { s.group800Bytes[0] = 9; }, false},
    {"unused pairs differ in their byte", [](PageStyle&) {}, [](PageStyle& s) { s.links[1].value = 5; }, true},
    {"pair id on one side", [](PageStyle&) {}, [](PageStyle& s) { s.links[2].id = 0; }, false},
    {"used pairs differ in their byte", [](PageStyle& s) { s.links[0] = {4, 1}; },
     [](PageStyle& s) { s.links[0] = {4, 2}; }, false},
    {"used pairs alike", [](PageStyle& s) { s.links[0] = {4, 1}; }, [](PageStyle& s) { s.links[0] = {4, 1}; },
     true},
    {"group 0x2000 absent on both sides",
     [](PageStyle&) {}, [](PageStyle& s) { s.group2000Word1 = 5, s.group2000Byte = 5, s.group2000Word2 = 5; },
     true},
    {"group 0x2000 presence", [](PageStyle&) {}, [](PageStyle& s) { s.group2000Present = 1; }, false},
    {"group 0x2000 present, word 2 differs", [](PageStyle& s) { s.group2000Present = 1; },
     [](PageStyle& s) { s.group2000Present = 1, s.group2000Word2 = 5; }, false},
    {"group 0x2000 present, byte differs", [](PageStyle& s) { s.group2000Present = 1; },
     [](PageStyle& s) { s.group2000Present = 1, s.group2000Byte = 5; }, false},
    {"group 0x2000 present, word 1 differs", [](PageStyle& s) { s.group2000Present = 1; },
     [](PageStyle& s) { s.group2000Present = 1, s.group2000Word1 = 5; }, false},
    {"groups 0x200/0x400 unused, words differ", [](PageStyle&) {},
     [](PageStyle& s) { s.group200Words[1] = 5, s.group400Words[0] = 5; }, true},
    {"group 0x200 byte on one side", [](PageStyle&) {}, [](PageStyle& s) { s.group200Byte = 1; }, false},
    {"group 0x400 byte on one side", [](PageStyle&) {}, [](PageStyle& s) { s.group400Byte = 1; }, false},
    {"group 0x200 used, its second word differs", [](PageStyle& s) { s.group200Byte = 1; },
     [](PageStyle& s) { s.group200Byte = 1, s.group200Words[1] = 5; }, false},
    {"group 0x400 used, a 0x400 word differs", [](PageStyle& s) { s.group400Byte = 1; },
     [](PageStyle& s) { s.group400Byte = 1, s.group400Words[1] = 5; }, false},
    {"group 0x400 used, a 0x200 word differs", [](PageStyle& s) { s.group400Byte = 1; },
     [](PageStyle& s) { s.group400Byte = 1, s.group200Words[0] = 5; }, false},
    {"groups used and alike", [](PageStyle& s) { s.group200Byte = 2, s.group200Words[0] = 5; },
     [](PageStyle& s) { s.group200Byte = 2, s.group200Words[0] = 5; }, true},
};

// Calling Equals both ways catches a clause that reads a presence byte or a mode from only one
// side. SCOPED_TRACE names the failing row.
TEST(PageStyleTest, EqualsFollowsEveryClause) {
    for (const EqualsCase& c : kEqualsCases) {
        SCOPED_TRACE(c.name);
        PageStyle left, right;
        c.left(left);
        c.right(right);
        EXPECT_EQ(left.Equals(right), c.equal);
        EXPECT_EQ(right.Equals(left), c.equal);
    }
}

// In these cases ScaleMargins multiplies each margin by percent/100 and truncates toward zero, so
// -10 at 33 percent gives -3.3, which becomes -3. Results outside the int16_t range are clamped:
// 30000 at 150 percent would be 45000 and is held at 32767.
TEST(PageStyleTest, ScalesMarginsHeldToSixteenBits) {
    struct Case {
        int16_t margin, percent, scaled;
    };
    const Case cases[] = {
        {10, 150, 15}, {10, 33, 3}, {-10, 33, -3},  // truncated toward zero
        {30000, 150, 32767}, {-30000, 150, -32768},  // held at the ends of 16 bits, not wrapped
        {21845, 150, 32767},                         // 32767.5 truncated: exactly the top
        {300, 200, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margin);
        PageStyle style;
        // The first and fourth ShortRect fields (left and bottom, as the checks read them) take
        // the case's margin. The third field (right) is 2, so its result can be compared with
        // ScaleByPercent applied on its own.
        style.margins = {c.margin, 1, 2, c.margin};
        style.ScaleMargins(c.percent);
        EXPECT_EQ(+style.margins.left, c.scaled);
        EXPECT_EQ(+style.margins.bottom, c.scaled);
        // This ties the right margin to ScaleByPercent's result. For example, 2 at 33 percent
        // gives 0.66, which truncates to 0.
        EXPECT_EQ(+style.margins.right, lect32::ScaleByPercent(ShortRect{0, 0, 2, 0}, c.percent).right);
    }
}

// Every group the defaults change gets a value different from the page's, so each check shows
// which side the merged field came from.
TEST(PageStyleTest, MergeTakesEachClearGroupFromTheDefaults) {
    PageStyle defaults;
    defaults.width = 111;
    defaults.backgroundColour = 2;
    defaults.backgroundPicture = 3;
    defaults.group10[2] = 4;
    defaults.group20[0] = 5;
    defaults.group40Byte = 6;
    defaults.group80Byte = 7;
    defaults.group100Byte = 8;
    defaults.group200Words[1] = 9;
    defaults.group400Byte = 10;
    defaults.group800Word = 11;
    defaults.links[0] = {12, 12};
    defaults.group2000Word1 = 13;

    PageStyle page;
    page.links[0] = {20, 20};
    page.group2000Present = 1;
    page.group2000Word1 = 21;
    page.width = 22;
    page.group100Byte = 23;

    // With flags 0, every checked group comes from the defaults. The exceptions are the link pairs
    // and the 0x2000 fields, which keep the page's values 20 and 21.
    const PageStyle fromDefaults = lect32::MergeWithDefaults(page, defaults);
    EXPECT_EQ(+fromDefaults.width, 111);
    EXPECT_EQ(+fromDefaults.backgroundColour, 2);
    EXPECT_EQ(+fromDefaults.backgroundPicture, 3);
    EXPECT_EQ(+fromDefaults.group10[2], 4);
    EXPECT_EQ(+fromDefaults.group20[0], 5);
    EXPECT_EQ(+fromDefaults.group40Byte, 6);
    EXPECT_EQ(+fromDefaults.group80Byte, 7);
    EXPECT_EQ(+fromDefaults.group100Byte, 8);
    EXPECT_EQ(+fromDefaults.group200Words[1], 9);
    EXPECT_EQ(+fromDefaults.group400Byte, 10);
    EXPECT_EQ(+fromDefaults.group800Word, 11);
    EXPECT_EQ(+fromDefaults.links[0].id, 20);  // always the page's
    EXPECT_EQ(+fromDefaults.group2000Word1, 21);
    EXPECT_EQ(+fromDefaults.group2000Present, 1);

    // 0x0FFE sets every bit from 0x002 to 0x800. So width and group100Byte come from the page, and
    // group800Word and backgroundColour keep the page's fresh 0 and 15 instead of the defaults' 11
    // and 2.
    page.flags = 0x0FFE;
    const PageStyle fromPage = lect32::MergeWithDefaults(page, defaults);
    EXPECT_EQ(+fromPage.width, 22);
    EXPECT_EQ(+fromPage.group100Byte, 23);
    EXPECT_EQ(+fromPage.group800Word, 0);
    EXPECT_EQ(+fromPage.backgroundColour, 15);

    // width and group80Byte still come from the defaults, so kGroup100 is neither the width bit
    // nor the 0x80 bit.
    page.flags = PageStyle::kGroup100;  // one bit takes one group only
    const PageStyle oneGroup = lect32::MergeWithDefaults(page, defaults);
    EXPECT_EQ(+oneGroup.group100Byte, 23);
    EXPECT_EQ(+oneGroup.group80Byte, 7);
    EXPECT_EQ(+oneGroup.width, 111);
}

// IsNonEmpty is true only for an active range whose end (paragraph, offset) comes after its start.
// It compares paragraphs first, so 2,5 to 3,0 is non-empty and 3,0 to 2,9 is empty. Both parts are
// compared as unsigned: read as signed, 0x8000 would be negative and fall before 0x7FFF.
TEST(TextRangeTest, EmptinessComparesUnsigned) {
    struct Case {
        uint16_t sp, so, ep, eo;
        bool nonEmpty;
    };
    const Case cases[] = {
        {2, 5, 2, 5, false}, {2, 5, 3, 0, true}, {2, 5, 2, 6, true}, {3, 0, 2, 9, false},
        {2, 0x7FFF, 2, 0x8000, true},  // signed, the end would come first
        {0x7FFF, 0, 0x8000, 0, true},
    };
    for (const Case& c : cases) {
        TextRange range;
        range.Set(c.sp, c.so, c.ep, c.eo);
        EXPECT_EQ(range.IsNonEmpty(), c.nonEmpty) << c.sp << "," << c.so << " - " << c.ep << "," << c.eo;
        // Once active is 0, the range is empty whatever its bounds.
        range.active = 0;
        EXPECT_FALSE(range.IsNonEmpty());
    }
}

// A fresh range is inactive. Set makes both active and second 1, and GetBounds returns the four
// values in the order Set took them.
TEST(TextRangeTest, SetFillsBothFlagsAndTheBounds) {
    TextRange range;
    EXPECT_EQ(range.active, 0);
    range.Set(1, 2, 3, 4);
    EXPECT_EQ(range.active, 1);
    EXPECT_EQ(range.second, 1);
    const TextRange::Bounds bounds = range.GetBounds();
    EXPECT_EQ(bounds.startParagraph, 1);
    EXPECT_EQ(bounds.startOffset, 2);
    EXPECT_EQ(bounds.endParagraph, 3);
    EXPECT_EQ(bounds.endOffset, 4);
}

}  // namespace
