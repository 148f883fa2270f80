/*
 * Checks the walk over an item's attribute slots, each a one-byte number, a two-byte length and
 * that many data bytes, so a header is 3 bytes. The walk counts only whole slots and stops at the
 * first slot or header the item cannot hold. FindSlot looks only inside those whole slots, and
 * AppendSlot refuses data that would make a slot too long.
 */
#include "page/model/attribute_slots.h"

#include <gtest/gtest.h>

#include "page_test_support.h"

namespace {

using lect32::Slot;
using page_test::Bytes;
using page_test::Fields;
using page_test::join;
using page_test::slot;

// One item per case, with the byte count of its whole slots and where the hot-spots slot (number
// 3) is expected.
struct SlotCase {
    const char* what;
    Bytes item;
    size_t whole;          // bytes of whole slots
    int hotSpotsAt = -1;   // header offset of slot 3, -1 absent
    uint16_t hotSpotsLength = 0;
};

// Slot 3 of 4 bytes after a slot 1 of 2 bytes: the list is 5 + 7 = 12 bytes.
const Bytes kTwoSlots = join({slot(1, {0xAA, 0xBB}), slot(3, {1, 2, 3, 4})});

// A header cut short at the end is not counted (still 12), and an empty slot counts its 3 header
// bytes (12 + 3 = 15). A length past the item ends the walk at the slot before it, so a slot 3
// lying after such a cut is not found.
const SlotCase kCases[] = {
    {"empty item", {}, 0},
    {"two whole slots", kTwoSlots, 12, 5, 4},
    {"a header cut after its number", join({kTwoSlots, {2}}), 12, 5, 4},
    {"a header cut inside its length", join({kTwoSlots, {2, 1}}), 12, 5, 4},
    {"a slot of length 0 at the end", join({kTwoSlots, slot(6, {})}), 15, 5, 4},
    // The second slot claims one byte more than the item holds: the list is cut before it.
    {"a length one past the item", join({slot(1, {0xAA, 0xBB}), Fields().u8(3).u16(5).u8(1).u8(2).u8(3).u8(4).bytes}), 5},
    {"a length that fits exactly", join({slot(1, {0xAA, 0xBB}), Fields().u8(3).u16(3).u8(1).u8(2).u8(3).bytes}), 11, 5, 3},
    {"a length of 0xFFFF", join({Fields().u8(3).u16(0xFFFF).u8(9).bytes}), 0},
    {"a slot after the cut is not found", join({slot(1, {0}), Fields().u8(2).u16(40).bytes, slot(3, {7})}), 4},
};

TEST(AttributeSlotsTest, WalksOnlyWholeSlotsOfTheItem) {
    for (const SlotCase& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lect32::WholeSlotsLength(c.item), c.whole);
        const auto found = lect32::FindSlot(c.item, Slot::HotSpots);
        ASSERT_EQ(found.has_value(), c.hotSpotsAt >= 0);
        if (!found) continue;
        EXPECT_EQ(found->header, static_cast<size_t>(c.hotSpotsAt));
        EXPECT_EQ(found->length, c.hotSpotsLength);
        // The found slot's data must end inside the item, so reading it cannot run past the bytes
        // given.
        EXPECT_LE(found->data() + found->length, c.item.size());
    }
}

TEST(AttributeSlotsTest, TheFirstOfTwoSlotsOfANumberIsFound) {
    const Bytes item = join({slot(2, {1}), slot(2, {2, 2})});
    // Two slots share number 2, and the one of length 1 that comes first is returned.
    EXPECT_EQ(lect32::FindSlot(item, Slot::Record)->length, 1);
}

TEST(AttributeSlotsTest, AppendsWholeSlotsUpToTheLongestAnItemHolds) {
    Bytes item;
    EXPECT_TRUE(lect32::AppendSlot(item, Slot::Link, Bytes{5, 6}));
    EXPECT_EQ(item, slot(1, {5, 6}));
    const Bytes longest(lect32::kMaxSlotData, 0);
    EXPECT_TRUE(lect32::AppendSlot(item, Slot::HotSpots, longest));
    // The item held 5 bytes; adding a 3-byte header and kMaxSlotData gives 5 + 0xFFFF, so
    // kMaxSlotData is 0xFFFF − 3.
    EXPECT_EQ(item.size(), 5 + 0xFFFFu);
    Bytes other;
    // One byte over the limit is refused, and the item is left as it was.
    EXPECT_FALSE(lect32::AppendSlot(other, Slot::HotSpots, Bytes(lect32::kMaxSlotData + 1, 0)));
    EXPECT_TRUE(other.empty());
}

}  // namespace
