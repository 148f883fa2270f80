/*
 * Tests a word array of 32-bit values. It covers the stored form: a size byte of 4, a 16-bit
 * count, then the elements low byte first. It checks that a load refuses damaged forms and leaves
 * the array empty. It covers the mask operations that read or write a byte map beside the
 * elements, and Append's 16383-element cap and its allocation failure. Round trips go through the
 * shared load and saved helpers, and allocation failure is injected with GlobalAllocFailure.
 */
#include "store/containers/flag_words.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/containers/mem_reader.h"
#include "store_test_support.h"
#include "winplat/testing.h"

namespace {

using Bytes = std::vector<uint8_t>;
using lect32::DwordArray;
using lect32::MemReader;
using store_test::load;
using store_test::saved;
using winplat::testing::GlobalAllocFailure;

// Two elements. 0x80000005 is stored low byte first as 05 00 00 80, so the round trip also shows
// that the top bit survives.
const Bytes kTwo = {
    0x04,                    // element size
    0x02, 0x00,              // count
    0x05, 0x00, 0x00, 0x80,  // 0x80000005
    0x00, 0x01, 0x00, 0x00,  // 0x00000100
};

TEST(DwordArrayTest, SavesAndLoadsTheElementsInIndexOrder) {
    DwordArray array;
    EXPECT_EQ(array.Append(0x80000005u), 0);
    EXPECT_EQ(array.Append(0x100u), 1);
    EXPECT_EQ(saved(array), kTwo);
    DwordArray back;
    ASSERT_EQ(load(back, kTwo), 1);
    EXPECT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetAt(0), 0x80000005u);
    // Lock returns 1 while the buffer is held. GetAt still reads under the lock, and Unlock is
    // called before the next load.
    ASSERT_EQ(back.Lock(), 1);
    EXPECT_EQ(back.GetAt(1), 0x100u) << "read through the held pointer";
    back.Unlock();
    // A size byte of 4 with count 0 is a valid empty form: the load succeeds and leaves no
    // elements.
    ASSERT_EQ(load(back, Bytes{4, 0, 0}), 1);
    EXPECT_EQ(back.GetCount(), 0);
}

TEST(DwordArrayTest, DamagedFormsLeaveTheArrayEmpty) {
    struct Case {
        const char* what;
        Bytes form;
    };
    // The element size must be 4. A count of 3 needs 12 bytes but only 8 follow. Count bytes 00 40
    // give 0x4000, and 16384 x 4 = 65536 is one byte past 65535.
    for (const Case& c : {Case{"element size 1", {1, 2, 0, 5, 0, 0, 0, 0, 1, 0, 0}},
                          Case{"element size 2", {2, 2, 0, 5, 0, 0, 0, 0, 1, 0, 0}},
                          Case{"count past the bytes", {4, 3, 0, 5, 0, 0, 0, 0, 1, 0, 0}},
                          Case{"count past 65535 bytes", {4, 0x00, 0x40}},
                          Case{"cut in the count", {4, 2}},
                          Case{"nothing", {}}}) {
        DwordArray array;
        // The array holds one element first, which shows that a refused load empties it rather
        // than keeping the old contents.
        array.Append(7);
        EXPECT_EQ(load(array, c.form), 0) << c.what;
        EXPECT_EQ(array.GetCount(), 0) << c.what;
    }
    DwordArray array;
    MemReader reader;
    ASSERT_EQ(reader.LoadFromMemory(kTwo.data(), static_cast<uint32_t>(kTwo.size())), 1);
    // The reader is loaded before the failure is armed, so the injected allocation failure applies
    // only around the array's Load.
    GlobalAllocFailure failing(1);
    EXPECT_EQ(array.Load(reader), 0);
    EXPECT_EQ(array.GetCount(), 0);
}

TEST(DwordArrayTest, FilterByMaskClearsItemsWithoutTheBitsAndEverythingPastTheCount) {
    DwordArray array;
    for (uint32_t v : {0x1u, 0x2u, 0x3u, 0x0u}) array.Append(v);
    Bytes map = {1, 1, 0, 1, 9, 9, 9};
    // Elements 1, 2, 3 and 0 against mask 0x2. Only element 1 (value 2) passes, and entry 1 keeps
    // its 1. Entry 2 stays 0, entries 0 and 3 are cleared, and entries 4 to 6 lie past the count
    // and become 0.
    array.FilterByMask(map.data(), 7, 0x2);
    EXPECT_EQ(map, (Bytes{0, 1, 0, 0, 0, 0, 0}));
    Bytes shorter = {5, 5};
    // With a two-entry map, element 0 (value 1) passes mask 0x1 and keeps 5, while element 1
    // (value 2) fails and its entry becomes 0.
    array.FilterByMask(shorter.data(), 2, 0x1);
    EXPECT_EQ(shorter, (Bytes{5, 0})) << "entries that pass keep their value";
}

TEST(DwordArrayTest, EditingSideMasksMapsAndRemovesBits) {
    DwordArray array;
    ASSERT_EQ(array.Allocate(4), 1);
    for (uint16_t i = 0; i < 4; ++i) EXPECT_EQ(array.GetAt(i), 0u) << "zero-filled";
    const Bytes select = {1, 0, 1, 0};
    // Map entries that are nonzero set 0x30 in elements 0 and 2; zero entries leave elements 1 and
    // 3 at 0.
    array.ApplyMaskFromMap(select.data(), 4, 0x30);
    array.SetAt(1, 0xF1);
    const Bytes none = {0, 0, 0, 0};
    // Only the first map entry is used. Its zero clears 0x10 from element 0 (0x30 becomes 0x20),
    // and element 1 keeps 0xF1 because it lies past the given length.
    array.ApplyMaskFromMap(none.data(), 1, 0x10);
    EXPECT_EQ(array.GetAt(0), 0x20u);
    EXPECT_EQ(array.GetAt(1), 0xF1u);
    EXPECT_EQ(array.GetAt(2), 0x30u);
    Bytes map(6, 7);
    // An entry becomes 1 where the element has bit 0x10: 0x20 gives 0, 0xF1 and 0x30 give 1, 0
    // gives 0. Entries 4 and 5 lie past the count and become 0.
    array.MapMask(map.data(), 6, 0x10);
    EXPECT_EQ(map, (Bytes{0, 1, 1, 0, 0, 0}));

    DwordArray bits;
    bits.Append(0xFFFFFFFFu);
    bits.Append(0b1011'0110u);
    bits.Append(0x80000001u);
    // Bit 2 is dropped from every element, and bit 31 becomes 0. In 0x80000001 the top bit moves
    // to bit 30, giving 0x40000001.
    bits.RemoveBit(2);
    EXPECT_EQ(bits.GetAt(0), 0x7FFFFFFFu);
    EXPECT_EQ(bits.GetAt(1), 0b101'1010u) << "bits above 2 move down, bits 0-1 stay";
    EXPECT_EQ(bits.GetAt(2), 0x40000001u);
    // The top bit is already clear after the last call, so removing bit 31 leaves 0x7FFFFFFF as it
    // is.
    bits.RemoveBit(31);
    EXPECT_EQ(bits.GetAt(0), 0x7FFFFFFFu);
}

TEST(DwordArrayTest, AppendStopsAt16383ElementsAndFailsCleanly) {
    DwordArray array;
    for (int i = 0; i < 16383; ++i) ASSERT_EQ(array.Append(static_cast<uint32_t>(i)), i);
    // At 16383 elements (65532 bytes, under the 65535 a load accepts) Append returns 0xFFFF and
    // the count stays 16383.
    EXPECT_EQ(array.Append(1), 0xFFFF);
    EXPECT_EQ(array.GetCount(), 16383);
    const Bytes before = saved(array);
    DwordArray small;
    small.Append(1);
    {
        GlobalAllocFailure failing(1);
        // A failed growth returns 0xFFFE, which is distinct from the cap's 0xFFFF, and the element
        // already held is kept.
        EXPECT_EQ(small.Append(2), 0xFFFE);
    }
    EXPECT_EQ(small.GetCount(), 1);
    EXPECT_EQ(small.GetAt(0), 1u);
    DwordArray back;
    // The saved form of a full array still loads, up to its last index 16382.
    ASSERT_EQ(load(back, before), 1);
    EXPECT_EQ(back.GetAt(16382), 16382u);
}

}  // namespace
