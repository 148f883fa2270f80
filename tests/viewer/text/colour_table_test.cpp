/*
 * Exercises the colour table: how an entry is packed and what is derived from it, the
 * nearest-colour search with its add limit, reading the counted colour record within its bounds,
 * and a save and load through a record file. The last test also reads a reference document and
 * damaged copies of it made by an outside writer. Each test builds its own table.
 */
#include "text/colour_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "store/containers/mem_reader.h"
#include "text_reference.h"
#include "winplat/testing.h"

namespace {

using lect32::ColourTable;
using lect32::Rgb;

// Index i holds (0, i, 0) for every i below kAddLimit, so in a search only the green channel tells
// entries apart.
ColourTable FullTable() {
    ColourTable table;
    for (int i = 0; i < ColourTable::kAddLimit; ++i) table.Append(Rgb{0, static_cast<uint8_t>(i), 0});
    return table;
}

TEST(ColourTable, PackedColourInverseAndBrightness) {
    ColourTable table;
    table.Append(Rgb{0x12, 0x34, 0x56});
    // The packed value has red in the low byte and blue in the high byte, so (0x12, 0x34, 0x56)
    // packs to 0x563412.
    EXPECT_EQ(table.GetColour(0), 0x563412u);
    EXPECT_EQ(table.Inverse(0), 0xFFFFFFu - 0x563412u);
    // For this entry the weighted sum is 3×18 + 6×52 + 86 = 452.
    EXPECT_EQ(table.Brightness(0), 3 * 0x12 + 6 * 0x34 + 0x56);
}

TEST(ColourTable, FindOrAddInAFullTableTakesTheNearest) {
    ColourTable table = FullTable();
    EXPECT_EQ(table.FindOrAdd(Rgb{0, 7, 0}), 7) << "an equal entry";
    EXPECT_EQ(table.FindOrAdd(RGB(255, 0, 0)), 0) << "nearest: (0,0,0) is 255 away like all, the lowest index wins";
    // The expected results fit a distance equal to the largest channel difference. (2,100,0) is 2
    // away from each of (0,98..102,0), and the lowest of those indexes wins.
    EXPECT_EQ(table.FindOrAdd(Rgb{2, 100, 0}), 98) << "(0,98..102,0) all lie 2 away";
    EXPECT_EQ(table.GetCount(), 250) << "no growth";
    // A full table refuses Append without growing. FindOrAddUnlimited then shows that only the
    // limited path stops at 250.
    EXPECT_EQ(table.Append(Rgb{1, 1, 1}), 0);
    EXPECT_EQ(table.GetCount(), 250);
    EXPECT_EQ(table.FindOrAddUnlimited(Rgb{1, 1, 1}), 250) << "without the limit it still grows";
}

TEST(ColourTable, NearestTiesGoToTheLowestIndex) {
    ColourTable table;
    table.Append(Rgb{10, 10, 10});
    table.Append(Rgb{20, 0, 0});
    // (15,5,5) is 5 away from both entries under the largest-difference measure, so index 0 wins
    // the tie; (19,1,0) is only 1 away from entry 1.
    EXPECT_EQ(table.Nearest(Rgb{15, 5, 5}), 0);
    EXPECT_EQ(table.Nearest(Rgb{19, 1, 0}), 1);
    EXPECT_EQ(ColourTable{}.Nearest(Rgb{1, 2, 3}), 0) << "an empty table";
}

// AppendRun adds only up to the add limit of 250 and returns how many it added. SetAll keeps up to
// 256 of its 300 colours, more than Append may reach.
TEST(ColourTable, AppendRunStopsAt250) {
    ColourTable table;
    const std::vector<Rgb> run(300, Rgb{1, 2, 3});
    EXPECT_EQ(table.AppendRun(run), 250);
    EXPECT_EQ(table.AppendRun(run), 0);
    table.SetAll(std::vector<Rgb>(300));
    EXPECT_EQ(table.GetCount(), 256);
}

// The body is a little-endian 16-bit count followed by three bytes per colour. Every rejected body
// leaves the seven colours that were already there, while an accepted one replaces them. {1,1} is
// 257, one over what the table holds.
TEST(ColourTable, ReadBoundsTheCountByTheTableAndTheRecord) {
    struct Case {
        std::vector<uint8_t> body;
        int result;
        uint16_t count;
        const char* why;
    } cases[] = {
        {{2, 0, 1, 2, 3, 4, 5, 6}, 1, 2, "two colours"},
        {{2, 0, 1, 2, 3, 4, 5}, 0, 7, "the second colour cut short"},
        {{1, 1}, 0, 7, "257 colours"},
        {{0, 0}, 1, 0, "none"},
        {{5}, 0, 7, "the count cut short"},
    };
    for (const auto& c : cases) {
        ColourTable table;
        for (int i = 0; i < 7; ++i) table.Append(Rgb{9, 9, 9});
        lect32::MemReader reader;
        ASSERT_TRUE(reader.LoadFromMemory(c.body.data(), static_cast<uint32_t>(c.body.size())));
        EXPECT_EQ(table.Read(reader), c.result) << c.why;
        EXPECT_EQ(table.GetCount(), c.count) << c.why;
    }
    ColourTable table;
    const uint8_t body[] = {1, 0, 0xAA, 0xBB, 0xCC};
    lect32::MemReader reader;
    ASSERT_TRUE(reader.LoadFromMemory(body, sizeof body));
    ASSERT_TRUE(table.Read(reader));
    // The three bytes are taken as red, green, blue in that order, so AA BB CC packs to 0xCCBBAA.
    EXPECT_EQ(table.GetColour(0), 0xCCBBAAu);
}

TEST(ColourTable, TheWritersDocumentReadsAndItsDamagedCopiesFail) {
    constexpr int kType = 6;
    lect32::MemReader reader;
    // Record type 6 is the colour table; 34 is the count the reference document holds.
    ASSERT_TRUE(text_reference::readTyped("styled.lcn", kType, reader));
    ColourTable table;
    ASSERT_TRUE(table.Read(reader));
    EXPECT_EQ(table.GetCount(), 34);

    vazazi_test::ScratchFolder written;
    lect32::VazaziFile copy;
    // Create returns 0 on success; the file lives in the scratch folder and is removed with it.
    ASSERT_EQ(copy.Create(written.windows("copy.lcn").c_str(), 1), 0);
    ASSERT_TRUE(table.Save(copy));
    ColourTable back;
    ASSERT_TRUE(back.Load(copy));
    ASSERT_EQ(back.GetCount(), 34);
    // Entries are compared one by one after the save and load, then a few are checked against
    // known colours.
    for (int i = 0; i < 34; ++i) EXPECT_EQ(back.GetEntry(uint8_t(i)), table.GetEntry(uint8_t(i))) << i;
    EXPECT_EQ(table.GetColour(1), 0x800000u);
    EXPECT_EQ(table.GetEntry(2), (Rgb{255, 0, 0}));
    EXPECT_EQ(table.GetEntry(33), (Rgb{200, 200, 200}));

    if (!text_reference::pythonRuns()) GTEST_SKIP() << "python3 is missing: the document writer cannot run";
    vazazi_test::ScratchFolder scratch;
    // Each damaged copy must fail to read and must leave the 34 colours from the good read in
    // place. A failed Read leaves the table as it was.
    const auto files = text_reference::damagedTypedRecords(scratch, "styled", kType);
    ASSERT_FALSE(files.empty());
    for (const auto& path : files) {
        winplat::testing::DebugCapture quiet;
        lect32::MemReader damaged;
        ASSERT_TRUE(text_reference::readDamaged(path, kType, damaged)) << path;
        EXPECT_FALSE(table.Read(damaged)) << path;
        EXPECT_EQ(table.GetCount(), 34) << path;
    }
}

}  // namespace
