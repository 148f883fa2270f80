// The saved id list: loads of hand-written stored forms, bounds of the count and of the ids.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "store/containers/id_list.h"
#include "store_test_support.h"

namespace {

using lect32::IdList;
using store_test::Bytes;

// Lays 16-bit words out low byte first. The tests order them as count, current id, then the ids.
Bytes stored(std::vector<uint16_t> words) {
    Bytes out;
    for (uint16_t w : words) {
        out.push_back(static_cast<uint8_t>(w));
        out.push_back(static_cast<uint8_t>(w >> 8));
    }
    return out;
}

TEST(IdList, CurrentIdOutsideTheListBecomesNone) {
    IdList list;
    ASSERT_EQ(store_test::load(list, stored({2, 9, 4, 5})), 1);
    EXPECT_EQ(list.GetCount(), 2);
    // The current id 9 is not among the ids 4 and 5, so it reads back as -1.
    EXPECT_EQ(list.GetCurrent(), -1);
    ASSERT_EQ(store_test::load(list, stored({2, 5, 4, 5})), 1);
    EXPECT_EQ(list.GetCurrent(), 5);
    // Saving a list with a valid current id gives back the exact input bytes.
    EXPECT_EQ(store_test::saved(list), stored({2, 5, 4, 5}));
}

TEST(IdList, ContainsTellsTheFirstIdFromTheOthers) {
    IdList list;
    // Count 3, current 0xFFFF, ids 7, 3 and 300. Contains gives 2 for the first id (7), 1 for a
    // later id, and 0 for an id not listed.
    ASSERT_EQ(store_test::load(list, stored({3, 0xFFFF, 7, 3, 300})), 1);
    EXPECT_EQ(list.Contains(7), 2);
    EXPECT_EQ(list.Contains(3), 1);
    EXPECT_EQ(list.Contains(300), 1);
    EXPECT_EQ(list.Contains(4), 0);
    EXPECT_EQ(list.GetAt(2), 300);
}

TEST(IdList, ShortOrOversizedListsAreRefusedEmpty) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The largest accepted list: a 4-byte head plus 2 bytes for each of 32767 ids.
    Bytes full = stored({32767, 0xFFFF});
    full.resize(4 + 32767 * 2, 0);
    // A count of 32768 is refused even when all its bytes are present.
    Bytes oversized = stored({32768, 0xFFFF});
    oversized.resize(4 + 32768 * 2, 0);
    Bytes oneShort = full;
    oneShort.pop_back();
    const Case refused[] = {{"head cut", stored({1})}, {"ids cut", stored({3, 0xFFFF, 1, 2})},
                            {"count past the array", oversized}, {"last id cut", oneShort}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        IdList list;
        // Each case starts from a loaded one-id list, so the checks show that a refused load
        // empties it and resets the current id.
        ASSERT_EQ(store_test::load(list, stored({1, 1, 1})), 1);
        EXPECT_EQ(store_test::load(list, c.bytes), 0);
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.GetCurrent(), -1);
    }
    IdList list;
    EXPECT_EQ(store_test::load(list, full), 1);
    EXPECT_EQ(list.GetCount(), 32767);
}

// Ids read from a file that are not string numbers never index the map.
TEST(IdList, MarkInMapSkipsIdsOutsideTheStringNumbers) {
    IdList list;
    // Ids 0 and 32767 are string numbers; 0x8000 and 0xFFFF are outside them.
    ASSERT_EQ(store_test::load(list, stored({4, 0xFFFF, 0, 32767, 0x8000, 0xFFFF})), 1);
    // With 32768 guard bytes before the map, a write at any negative offset down to -32768 still
    // lands in the vector and is counted below.
    std::vector<uint8_t> guarded(IdList::kMapSize + 2 * 32768, 0);
    uint8_t* map = guarded.data() + 32768;
    list.MarkInMap(map);
    EXPECT_EQ(map[0], 1);
    EXPECT_EQ(map[32767], 1);
    // Exactly two ones in the whole vector means only ids 0 and 32767 were marked.
    EXPECT_EQ(std::count(guarded.begin(), guarded.end(), 1), 2);
}

}  // namespace
