/*
 * Exercises TabStopTable, a block that starts with a three-byte header per entry (a stop count and
 * a 16-bit offset into the block), followed by four-byte stops. Init sizes the table with empty
 * entries. SetStops resizes one entry's run of stops and moves the later runs, and GetStops and
 * GetOffset read the results back. The tests cover the 65535-byte limit, refused growth when
 * memory fails, loading with offsets rebuilt from the counts, damaged forms and saving into a
 * document record.
 */
#include "store/strings/tab_stops.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/containers/mem_reader.h"
#include "store/containers/mem_writer.h"
#include "store/records/vazazi_file.h"
#include "store_test_support.h"
#include "vazazi_test_support.h"
#include "winplat/testing.h"

namespace {

using Bytes = std::vector<uint8_t>;
using lect32::MemReader;
using lect32::MemWriter;
using lect32::TabStopTable;
using lect32::VazaziFile;
using store_test::load;
using store_test::saved;
using winplat::testing::GlobalAllocFailure;

// n stops whose bytes name the stop: {tag, k, tag, k}.
Bytes stops(uint8_t tag, int n) {
    Bytes out;
    for (int k = 0; k < n; ++k) out.insert(out.end(), {tag, uint8_t(k), tag, uint8_t(k)});
    return out;
}

Bytes get(TabStopTable& table, uint16_t index) {
    // 255 stops of 4 bytes is the most one entry holds; the buffer is cut to what GetStops
    // reports, which is a count of stops.
    Bytes out(255 * 4);
    out.resize(table.GetStops(index, out.data()) * 4u);
    return out;
}

TEST(TabStopTableTest, InitGivesEntriesWithoutStops) {
    TabStopTable table;
    ASSERT_EQ(table.Init(256), 1);
    // Init leaves the table locked; the next test shows that SetStops ends unlocked.
    EXPECT_TRUE(table.IsLocked());
    table.Unlock();
    // 256 headers of 3 bytes and no stops: 768.
    EXPECT_EQ(table.GetSize(), 768);
    for (uint16_t i : {0, 5, 255}) {
        EXPECT_TRUE(get(table, i).empty());
        // An entry without stops points at the end of the headers.
        EXPECT_EQ(table.GetOffset(i), 768);
    }
    // 256 is past the last index, so no stops are returned.
    EXPECT_EQ(table.GetStops(256, nullptr), 0);
}

TEST(TabStopTableTest, StopsGrowAndShrinkAndMoveTheLaterEntries) {
    TabStopTable table;
    table.Init(256);
    ASSERT_EQ(table.SetStops(5, 3, stops(5, 3).data()), 1);
    EXPECT_FALSE(table.IsLocked());
    // 768 + 3 stops x 4 bytes = 780.
    EXPECT_EQ(table.GetSize(), 780);
    EXPECT_EQ(get(table, 5), stops(5, 3));
    // Every later entry moved up by 12 bytes.
    for (uint16_t i : {6, 100, 255}) EXPECT_EQ(table.GetOffset(i), 780);
    ASSERT_EQ(table.SetStops(6, 2, stops(6, 2).data()), 1);
    ASSERT_EQ(table.SetStops(255, 4, stops(255, 4).data()), 1) << "the last entry has no tail to move";
    // Entry 255 starts after the 12 + 8 bytes of entries 5 and 6, and its 16 bytes bring the size
    // to 804.
    EXPECT_EQ(table.GetOffset(255), 788);
    EXPECT_EQ(table.GetSize(), 804);

    // Going from 3 stops to 1 frees 8 bytes and moves everything after entry 5 down.
    ASSERT_EQ(table.SetStops(5, 1, stops(9, 1).data()), 1);
    EXPECT_EQ(get(table, 5), stops(9, 1));
    EXPECT_EQ(table.GetOffset(6), 772) << "8 bytes lower";
    EXPECT_EQ(table.GetOffset(255), 780);
    EXPECT_EQ(get(table, 6), stops(6, 2));
    EXPECT_EQ(get(table, 255), stops(255, 4));
    // 804 - 8 = 796.
    EXPECT_EQ(table.GetSize(), 796);
    ASSERT_EQ(table.SetStops(6, 2, stops(7, 2).data()), 1) << "same count: overwritten in place";
    EXPECT_EQ(get(table, 6), stops(7, 2));
    // The largest entry, 255 stops or 1020 bytes, placed at the front moves every other entry.
    ASSERT_EQ(table.SetStops(0, 255, stops(1, 255).data()), 1);
    EXPECT_EQ(get(table, 0), stops(1, 255));
    EXPECT_EQ(get(table, 255), stops(255, 4));
}

TEST(TabStopTableTest, GrowthPast65535BytesIsRefusedUnchanged) {
    TabStopTable table;
    table.Init(256);
    // 768 + 63 x 255 x 4 = 65028; a 64th full entry would pass the limit.
    for (uint16_t i = 0; i < 63; ++i) ASSERT_EQ(table.SetStops(i, 255, stops(uint8_t(i), 255).data()), 1);
    ASSERT_EQ(table.SetStops(63, 126, stops(63, 126).data()), 1);
    // 65028 + 126 x 4 = 65532, leaving 3 bytes, fewer than one stop.
    EXPECT_EQ(table.GetSize(), 65532);
    const Bytes before = saved(table);
    // One more stop would make 65536.
    EXPECT_EQ(table.SetStops(64, 1, stops(64, 1).data()), 0);
    EXPECT_EQ(saved(table), before);
    {
        GlobalAllocFailure failing(1);
        EXPECT_EQ(table.SetStops(2, 254, stops(2, 254).data()), 1) << "shrinking needs no memory";
    }
    const Bytes shrunk = saved(table);
    {
        GlobalAllocFailure failing(1);
        // Growing back by 4 bytes stays within the limit but needs memory, so the armed failure
        // refuses it and the table stays as it was.
        EXPECT_EQ(table.SetStops(2, 255, stops(2, 255).data()), 0);
    }
    EXPECT_EQ(saved(table), shrunk);
}

// Two entries: entry 0 with one stop, entry 1 with none.
const Bytes kSmall = {
    0x02, 0x00,        // entry count
    0x0A, 0x00,        // size: 2 x 3 + 4
    0x01, 0x06, 0x00,  // entry 0: 1 stop at 6
    0x00, 0x0A, 0x00,  // entry 1: none, at 10
    0x11, 0x22, 0x33, 0x44,
};

TEST(TabStopTableTest, LoadsTheStoredBlockAndRebuildsStaleOffsets) {
    TabStopTable table;
    ASSERT_EQ(load(table, kSmall), 1);
    EXPECT_EQ(get(table, 0), (Bytes{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(saved(table), kSmall);
    Bytes stale = kSmall;
    stale[5] = 0x40;  // entry 0 claims its stop lies far past the block
    // Offsets are rebuilt from the stop counts, so the stale value is ignored and saving writes 6
    // again.
    ASSERT_EQ(load(table, stale), 1);
    EXPECT_EQ(get(table, 0), (Bytes{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(saved(table), kSmall);
    // Zero entries with a size of zero load as an empty table.
    ASSERT_EQ(load(table, Bytes{0, 0, 0, 0}), 1);
    EXPECT_EQ(table.GetEntryCount(), 0);
    EXPECT_TRUE(get(table, 0).empty());
}

TEST(TabStopTableTest, DamagedFormsAreRefused) {
    struct Case {
        const char* what;
        size_t at;
        Bytes bytes;  // over the form from 'at'; empty: cut there
    };
    // Against kSmall: 2 stops need 8 bytes where 4 follow, while 0 leaves them over. Size 14
    // passes the bytes, and 5 is below the 2 x 3 header bytes. 16 entries need 48 header bytes,
    // and count and size must be zero together.
    for (const Case& c : {Case{"stop count past the block", 4, {0x02}},
                          Case{"stop count short of the block", 4, {0x00}},
                          Case{"size past the bytes", 2, {0x0E, 0x00}},
                          Case{"size below the entries", 2, {0x05, 0x00}},
                          Case{"entries past the size", 0, {0x10, 0x00}},
                          Case{"entries without a size", 2, {0x00, 0x00}},
                          Case{"no entries with a size", 0, {0x00, 0x00}},
                          Case{"cut in the block", 9, {}},
                          Case{"cut in the size", 3, {}}}) {
        Bytes form = kSmall;
        if (c.bytes.empty()) {
            form.resize(c.at);
        } else {
            std::copy(c.bytes.begin(), c.bytes.end(), form.begin() + c.at);
        }
        TabStopTable table;
        // Init gives the table entries first, so the checks show that a refused load empties it.
        table.Init(256);
        EXPECT_EQ(load(table, form), 0) << c.what;
        EXPECT_EQ(table.GetEntryCount(), 0) << c.what;
        EXPECT_TRUE(get(table, 0).empty()) << c.what;
    }
}

TEST(TabStopTableTest, RoundTripsThroughARecordOfTheDocument) {
    vazazi_test::ScratchFolder scratch;
    const std::string path = scratch.windows("doc.lcn");
    TabStopTable table;
    table.Init(256);
    table.SetStops(1, 2, stops(1, 2).data());
    table.SetStops(200, 3, stops(200, 3).data());
    MemWriter unused;
    {
        VazaziFile file;
        ASSERT_EQ(file.Create(path.c_str(), 1), 0);
        // Writes the table as record 5; the file object is destroyed at the end of this scope,
        // before the file is opened again.
        ASSERT_EQ(table.Save(unused, 5, &file), 1);
    }
    VazaziFile file;
    ASSERT_EQ(file.Open(path.c_str(), false), 1);
    TabStopTable back;
    MemReader none;
    ASSERT_EQ(back.Load(none, 5, &file), 1);
    EXPECT_EQ(saved(back), saved(table));
    // Entry 200 keeps its stops through the record.
    EXPECT_EQ(get(back, 200), stops(200, 3));
    // Record 6 is not in the file, so the load fails.
    EXPECT_EQ(back.Load(none, 6, &file), 0);
}

}  // namespace
