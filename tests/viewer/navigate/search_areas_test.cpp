// A document's search areas (record type 13) read field by field, the page filter, and the union
// of area names over the members of a linked set.
#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "navigate/search_area_union.h"
#include "navigate/search_areas.h"
#include "store/containers/mem_writer.h"
#include "store/records/vazazi_file.h"
#include "store/strings/string_list.h"
#include "viewer/store/vazazi_test_support.h"

namespace {

using lect32::SearchAreas;
using lect32::SearchAreaUnion;

// Describes one search-areas record in the order write lays it out: a format byte, a word count of
// names, then (only when there are names) the name list, a byte element size, a word mask count
// and the masks as dwords, and last an extra dword.
struct Record {
    uint8_t format = 2;
    std::vector<std::string> names;
    uint8_t elementSize = 4;
    std::vector<uint32_t> masks;
    std::optional<uint16_t> storedMaskCount;  // a count other than the values written
    uint32_t extra = 0;
    bool trailing = false;  // bytes after the masks that older formats do not read
};

// Builds a record with trailing left false, so a format below 2 gets no extra dword; the arguments
// after the masks set up the damaged cases.
Record Areas(std::vector<std::string> names, std::vector<uint32_t> masks, uint8_t format = 2, uint32_t extra = 0,
             uint8_t elementSize = 4, std::optional<uint16_t> storedMaskCount = std::nullopt) {
    Record r;
    r.format = format;
    r.names = std::move(names);
    r.elementSize = elementSize;
    r.masks = std::move(masks);
    r.storedMaskCount = storedMaskCount;
    r.extra = extra;
    return r;
}

class SearchAreasTest : public ::testing::Test {
protected:
    // Each test starts from a newly created document; the tests take 0 from Create as success.
    void SetUp() override { ASSERT_EQ(file.Create(scratch.windows("areas.vzz").c_str(), 1), 0); }

    void write(const Record& r) {
        lect32::MemWriter out;
        out.Begin();
        out.WriteByte(r.format);
        out.WriteWord(static_cast<uint16_t>(r.names.size()));
        // With no names, neither the element size nor the mask block is written, so the record
        // holds only the format, the zero count and the extra value.
        if (!r.names.empty()) {
            lect32::StringList names;
            for (const std::string& name : r.names) names.AddString(name.data(), static_cast<int>(name.size()));
            ASSERT_EQ(names.Save(out), 1);
            out.WriteByte(r.elementSize);
            // A stored count that differs from masks.size() lets the count claim more masks than
            // follow, for example 3 over two dwords, or 0xFFFF.
            out.WriteWord(r.storedMaskCount.value_or(static_cast<uint16_t>(r.masks.size())));
            for (uint32_t m : r.masks) out.WriteDword(m);
        }
        // Format 2 always carries the extra dword; below format 2 it is written only when trailing
        // asks for it.
        if (r.format >= 2 || r.trailing) out.WriteDword(r.extra);
        // The record is written as index 0 of its type; FormatsBeforeTwoHaveNoExtraValue writes
        // twice and expects the second read to see the second record.
        ASSERT_EQ(file.WriteRecordByType(lect32::kSearchAreasRecord, 0, out), 1);
    }

    std::vector<uint8_t> filtered(SearchAreas& areas, uint32_t mask, size_t pages) {
        // Every page starts flagged 1, so a 0 in the result marks a page that FilterPages cleared.
        std::vector<uint8_t> flags(pages, 1);
        areas.FilterPages(flags, mask);
        return flags;
    }

    vazazi_test::ScratchFolder scratch;
    lect32::VazaziFile file;
};

TEST_F(SearchAreasTest, WithoutAreasEveryPageIsOutside) {
    // Format 2 with no names: only the extra value 7 is read, and with no mask block even the
    // all-bits mask selects no page.
    write(Areas({}, {}, 2, 7));
    SearchAreas areas;
    ASSERT_EQ(areas.ReadFromDocument(file), 1);
    EXPECT_EQ(areas.GetCount(), 0);
    EXPECT_TRUE(areas.Names().empty());
    EXPECT_EQ(areas.Extra(), 7u);
    EXPECT_FALSE(areas.IsPageInAreas(0, 0xFFFFFFFF));
    EXPECT_EQ(filtered(areas, 0xFFFFFFFF, 3), (std::vector<uint8_t>{0, 0, 0}));
}

TEST_F(SearchAreasTest, PagesPastTheMaskBlockAreNeverInside) {
    write(Areas({"A", "B"}, {1, 2, 3}));
    SearchAreas areas;
    ASSERT_EQ(areas.ReadFromDocument(file), 1);
    EXPECT_EQ(areas.Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(areas.IsPageInAreas(0, 1));
    EXPECT_FALSE(areas.IsPageInAreas(1, 1));
    EXPECT_TRUE(areas.IsPageInAreas(2, 2)) << "the last page of the block";
    EXPECT_FALSE(areas.IsPageInAreas(3, 3)) << "the first page past it";
    // Mask 2 over masks {1, 2, 3}: pages 1 (2&2) and 2 (3&2) stay; page 0 (1&2 is 0) and pages 3
    // and 4, past the three masks, are cleared.
    EXPECT_EQ(filtered(areas, 2, 5), (std::vector<uint8_t>{0, 1, 1, 0, 0}));
}

TEST_F(SearchAreasTest, FormatsBeforeTwoHaveNoExtraValue) {
    Record old = Areas({"A"}, {1}, 1, 0x01020304);
    // The extra dword is still written after the masks, but the format 1 reader must not take it.
    old.trailing = true;
    write(old);
    SearchAreas areas;
    ASSERT_EQ(areas.ReadFromDocument(file), 1);
    EXPECT_EQ(areas.Extra(), 0u) << "format 1 has no extra value, whatever follows";
    // The same object reads again, and this time the format 2 record supplies the value.
    write(Areas({"A"}, {1}, 2, 0x01020304));
    ASSERT_EQ(areas.ReadFromDocument(file), 1);
    EXPECT_EQ(areas.Extra(), 0x01020304u);
}

TEST_F(SearchAreasTest, ABlockOfOtherElementsOrPastTheRecordMeansNoMasks) {
    // Each record keeps its name but has unusable masks: element size 2 instead of 4, a count of 3
    // over two masks with nothing behind them, or a count of 0xFFFF that runs past the record's
    // end.
    const std::vector<Record> damaged = {
        Areas({"A"}, {1, 1}, 2, 0, 2),
        Areas({"A"}, {1, 1}, 1, 0, 4, 3),  // format 1: no extra value behind the masks
        Areas({"A"}, {1, 1}, 2, 0, 4, 0xFFFF),
    };
    for (const Record& r : damaged) {
        write(r);
        SearchAreas areas;
        ASSERT_EQ(areas.ReadFromDocument(file), 1);
        EXPECT_EQ(areas.Names(), (std::vector<std::string>{"A"}));
        EXPECT_EQ(areas.MaskedPageCount(), 0);
        EXPECT_FALSE(areas.IsPageInAreas(0, 1));
    }
}

TEST_F(SearchAreasTest, AMissingRecordKeepsTheAreasRead) {
    write(Areas({"A"}, {1}));
    SearchAreas areas;
    ASSERT_EQ(areas.ReadFromDocument(file), 1);
    lect32::VazaziFile empty;
    ASSERT_EQ(empty.Create(scratch.windows("empty.vzz").c_str(), 1), 0);
    // A document without the record returns 0 and leaves the names and masks read earlier in
    // place.
    EXPECT_EQ(areas.ReadFromDocument(empty), 0);
    EXPECT_EQ(areas.GetCount(), 1);
    EXPECT_TRUE(areas.IsPageInAreas(0, 1));
}

TEST(SearchAreaUnionTest, ANameTwoMembersShareIsOneRowSelectingBoth) {
    SearchAreaUnion areas;
    const std::vector<std::string> first = {"\xDAvod", "Kapitola"}, second = {"Dodatek", "\xDAvod"};
    EXPECT_EQ(areas.AddAreaNames(0, first), 1);
    EXPECT_EQ(areas.AddAreaNames(1, second), 1);
    EXPECT_EQ(areas.Names(), (std::vector<std::string>{"\xDAvod", "Kapitola", "Dodatek"}));
    const std::vector<uint8_t> intro = {1, 0, 0};
    // Row 0 of the union is the first name of member 0 but the second name of member 1, so the
    // same selection gives bit 0 (1) for one and bit 1 (2) for the other.
    EXPECT_EQ(areas.GetAreaMask(0, intro), 1u);
    EXPECT_EQ(areas.GetAreaMask(1, intro), 2u);
    EXPECT_EQ(areas.GetAreaMask(2, intro), 0u) << "a member without a table";
    // Rows 1 and 2 are selected: member 1 lacks the name in row 1, and the name in row 2 is its
    // first, so the mask is 1.
    EXPECT_EQ(areas.GetAreaMask(1, std::vector<uint8_t>{0, 1, 1}), 1u);
}

TEST(SearchAreaUnionTest, AFullUnionTakesNoMoreNames) {
    SearchAreaUnion areas;
    std::vector<std::string> many;
    for (int i = 0; i < 255; ++i) many.push_back("oblast " + std::to_string(i));
    ASSERT_EQ(areas.AddAreaNames(0, many), 1);
    // The 255 names plus the first new one fill 256 rows; the second new name is dropped, yet the
    // call still returns 1.
    EXPECT_EQ(areas.AddAreaNames(1, std::vector<std::string>{"nov\xE1", "dal\x9A\xED", "oblast 3"}), 1);
    ASSERT_EQ(areas.Names().size(), 256u) << "the 256th name still fits";
    EXPECT_EQ(areas.Names().back(), "nov\xE1");
    std::vector<uint8_t> selected(256, 1);
    // With all rows selected, member 1 gets only bit 0: its later names, including the already
    // listed "oblast 3", add no bit.
    EXPECT_EQ(areas.GetAreaMask(1, selected), 1u) << "the names past the full union are left out";
    EXPECT_EQ(areas.AddAreaNames(2, std::vector<std::string>{"oblast 3"}), 0) << "a full union refuses";
    // Member 2 was refused, so it has no names and selects nothing.
    EXPECT_EQ(areas.GetAreaMask(2, selected), 0u);
}

TEST(SearchAreaUnionTest, AreasFrom32OnNeverLimitASearch) {
    SearchAreaUnion areas;
    std::vector<std::string> names;
    for (int i = 0; i < 34; ++i) names.push_back("k" + std::to_string(i));
    ASSERT_EQ(areas.AddAreaNames(0, names), 1);
    EXPECT_EQ(areas.Names().size(), 34u) << "listed all the same";
    std::vector<uint8_t> selected(34, 0);
    selected[31] = 1;
    // The mask has 32 bits: row 31 maps to the top bit, 0x80000000, while rows 32 and 33 map to no
    // bit, which gives 0 below.
    EXPECT_EQ(areas.GetAreaMask(0, selected), 0x80000000u);
    selected[31] = 0;
    selected[32] = selected[33] = 1;
    EXPECT_EQ(areas.GetAreaMask(0, selected), 0u);
}

}  // namespace
