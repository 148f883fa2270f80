// Searching a document's page names: one word or a query's words, into a page map or the hit
// list, over blocks written to a real record file; damaged blocks and words refused.
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "navigate/page_name_search.h"
#include "search/search_hit_list.h"
#include "search/search_query.h"
#include "search/term_list.h"
#include "search/text_buffer_search.h"
#include "store/strings/doc_string_table.h"
#include "store/containers/mem_writer.h"
#include "store/records/vazazi_file.h"
#include "viewer/store/vazazi_test_support.h"
#include "winplat/cp1250.h"
#include "winplat/memory.h"
#include "winplat/owners.h"

namespace {

using lect32::DocStringTable;
using lect32::SearchHitList;
using lect32::SearchQuery;
using lect32::TermList;
using lect32::VazaziFile;
using Bytes = std::vector<uint8_t>;
using Numbers = std::vector<int>;

// Operator codes for a query's code bytes, which the cases write after the word indexes: {0, 1,
// NOT, AND} reads as word 0 AND NOT word 1.
constexpr uint8_t AND = lect32::kCodeAnd, OR = lect32::kCodeOr, NOT = lect32::kCodeNot;
constexpr uint8_t kMayEndInside = lect32::kTermMayEndInsideWord;

// Page names of blocks 0, 1, 78 and 127 (the last number a table can hold), in UTF-8.
const std::map<int, std::string> kNames{
    {0, "Úvod"},         {1, "Obsah knihy"},        {2, "Kniha první"},  {255, "Rejstřík"},
    {300, "KNIHOVNA"},   {20000, "ČESKÁ KNIHA"},    {32767, "Konec knihy"},
};

std::span<const uint8_t> bytes(const std::string& text) {
    // The span only views the string's bytes, so it must not outlive 'text'.
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A block in its stored form with the size word given apart from the lengths, so that the two
// can disagree.
Bytes rawBlock(const std::array<uint8_t, 256>& lengths, uint16_t size, const std::string& strings) {
    // Layout: two zero bytes, 256 one-byte lengths, the size word little-endian (size 5 gives
    // 0x05, 0x00), then the strings.
    Bytes out{0, 0};
    out.insert(out.end(), lengths.begin(), lengths.end());
    out.push_back(static_cast<uint8_t>(size));
    out.push_back(static_cast<uint8_t>(size >> 8));
    out.insert(out.end(), strings.begin(), strings.end());
    return out;
}

class PageNameSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(file.Create(scratch.windows("doc.vzz").c_str(), 1), 0);
        for (const auto& [n, name] : kNames) {
            // The table holds single-byte cp1250, so "Úvod" is stored in 4 bytes against UTF-8's
            // 5; the stored length is what gets written.
            const std::string stored = winplat::cp1250::fromUtf8(name);
            ASSERT_EQ(table.WriteString(static_cast<int16_t>(n), stored.c_str(), static_cast<uint8_t>(stored.size())), 1);
        }
    }

    void putRawBlock(int block, const Bytes& body) {
        lect32::MemWriter writer;
        vazazi_test::fill(writer, body);
        // Overwrites the type-0 record of 'block' with the given body; with 256 slots a block,
        // block 2 holds string numbers 512-767.
        ASSERT_EQ(file.WriteRecordByType(0, block, writer), 1);
    }

    // One word into a page map: the numbers marked, and the result in 'result'.
    Numbers searchWord(const std::string& utf8, uint8_t flags, int& result) {
        const std::string word = winplat::cp1250::fromUtf8(utf8);
        // One byte for each string number 0-32767; a match sets its byte to 1, and marked()
        // requires every other byte to stay 0.
        std::vector<uint8_t> map(32768, 0);
        result = lect32::SearchStrings(lect32::LowerCaseTable(), table, 0, false, bytes(word), static_cast<uint8_t>(word.size()), flags, map,
                                       query, hits);
        return marked(map);
    }

    // The query's words and code into a page map.
    Numbers searchQuery(std::initializer_list<std::pair<const char*, uint8_t>> words, const Bytes& code, int& result) {
        // Cleared first so the words of an earlier case do not carry over into this one.
        query.Clear();
        for (const auto& [word, flags] : words) query.words().Add(winplat::cp1250::fromUtf8(word).c_str(), 0, flags);
        EXPECT_TRUE(query.SetCode(code));
        std::vector<uint8_t> map(32768, 0);
        // The query path takes the term list's packed data and the word count; flags are 0 here
        // because each word carries its own.
        result = lect32::SearchStrings(lect32::LowerCaseTable(), table, 0, true, query.words().data(),
                                       static_cast<uint8_t>(query.words().GetCount()), 0, map, query, hits);
        return marked(map);
    }

    static Numbers marked(const std::vector<uint8_t>& map) {
        Numbers numbers;
        for (size_t n = 0; n < map.size(); ++n) {
            if (map[n] == 1) numbers.push_back(static_cast<int>(n));
            else EXPECT_EQ(map[n], 0) << n;
        }
        return numbers;
    }

    vazazi_test::ScratchFolder scratch;
    VazaziFile file;
    DocStringTable table{file};
    SearchQuery query;
    SearchHitList hits;
};

TEST_F(PageNameSearchTest, SingleWordMarksTheMatchingNames) {
    struct Case {
        const char* word;
        uint8_t flags;
        Numbers expected;
    };
    const Case cases[] = {
        {"knihy", 0, {1, 32767}},
        {"kniha", 0, {2, 20000}},
        {"česká", 0, {20000}},
        {"knih", kMayEndInside, {1, 2, 300, 20000, 32767}},
        {"řík", lect32::kTermMayBeginInsideWord, {255}},
        {"řík", 0, {}},
    };
    for (const Case& c : cases) {
        int result = -1;
        EXPECT_EQ(searchWord(c.word, c.flags, result), c.expected) << c.word;
        EXPECT_EQ(result, c.expected.empty() ? 0 : 1) << c.word;
    }
    // With a map given, matches go only into the map, and the hit list stays empty.
    EXPECT_EQ(hits.GetCount(), 0) << "a map takes the hits";
}

TEST_F(PageNameSearchTest, WithoutAMapHitsGoToTheListWithTheDocumentIndex) {
    hits.Append({9, 9, 9});  // an earlier hit stays
    EXPECT_EQ(lect32::SearchStrings(lect32::LowerCaseTable(), table, 3, false, bytes("knihy"), 5, 0, {}, query, hits), 1);
    winplat::GlobalPin pin(hits.GetHandle());
    ASSERT_TRUE(pin);
    const uint8_t* data = pin.as<uint8_t>();
    // Each hit takes 4 bytes: the page as a little-endian word, the document index, then a zero
    // byte; page 32767 gives 0xFF, 0x7F. The earlier record {9, 9, 9} is kept ahead of the new
    // ones.
    const Bytes expected{
        9,    0,    9, 9,  // the earlier hit
        1,    0,    3, 0,  // page 1 of document 3, byte 3 zero
        0xFF, 0x7F, 3, 0,  // page 32767
    };
    // The handle must hold exactly these three records, so no room is left over past the last hit.
    ASSERT_EQ(GlobalSize(hits.GetHandle()), expected.size());
    EXPECT_EQ(Bytes(data, data + expected.size()), expected);
}

TEST_F(PageNameSearchTest, NoMatchGivesZeroAndNoHit) {
    EXPECT_EQ(lect32::SearchStrings(lect32::LowerCaseTable(), table, 0, false, bytes("zzz"), 3, 0, {}, query, hits), 0);
    EXPECT_EQ(hits.GetCount(), 0);
}

TEST_F(PageNameSearchTest, SeveralWordsAreDecidedByTheQueryCode) {
    struct Case {
        std::initializer_list<std::pair<const char*, uint8_t>> words;
        Bytes code;
        Numbers expected;
        const char* why;
    };
    const Case cases[] = {
        {{{"obsah", 0}, {"knihy", 0}}, {0, 1, AND}, {1}, "both words"},
        {{{"obsah", 0}, {"konec", 0}}, {0, 1, AND}, {}, "never together"},
        {{{"obsah", 0}, {"konec", 0}}, {0, 1, OR}, {1, 32767}, "either word, though the other is missing"},
        {{{"knihy", 0}, {"obsah", 0}}, {0, 1, NOT, AND}, {32767}, "a NOT b"},
        {{{"knih", kMayEndInside}, {"první", 0}}, {0, 1, AND}, {2}, "each word with its own flags"},
        {{{"kni", 0}, {"první", 0}}, {0, 1, AND}, {}, "a word's flags hold it to whole words"},
    };
    for (const Case& c : cases) {
        int result = -1;
        EXPECT_EQ(searchQuery(c.words, c.code, result), c.expected) << c.why;
        EXPECT_EQ(result, c.expected.empty() ? 0 : 1) << c.why;
    }
}

TEST_F(PageNameSearchTest, ContainerNotOpenGivesZero) {
    // A table bound to a file that was never created, and then the fixture's own file after Close,
    // both give 0.
    VazaziFile closed;
    DocStringTable unbound(closed);
    EXPECT_EQ(lect32::SearchStrings(lect32::LowerCaseTable(), unbound, 0, false, bytes("knihy"), 5, 0, {}, query, hits), 0);
    file.Close();
    EXPECT_EQ(lect32::SearchStrings(lect32::LowerCaseTable(), table, 0, false, bytes("knihy"), 5, 0, {}, query, hits), 0);
    EXPECT_EQ(hits.GetCount(), 0);
}

TEST_F(PageNameSearchTest, DamagedBlockEndsTheSearchWithZero) {
    std::array<uint8_t, 256> lengths{};
    // Block 2 written raw: first the lengths sum to 200 against a size of 5, then the sizes agree
    // but only 5 of the 50 string bytes exist; both end the whole search with 0, even though other
    // blocks match.
    lengths[0] = 200;  // the lengths add up to 200, the size says 5
    putRawBlock(2, rawBlock(lengths, 5, "knihy"));
    std::vector<uint8_t> map(32768, 0);
    EXPECT_EQ(lect32::SearchStrings(lect32::LowerCaseTable(), table, 0, false, bytes("knihy"), 5, 0, map, query, hits), 0);

    lengths[0] = 50;  // lengths and size agree, the strings stop short
    putRawBlock(2, rawBlock(lengths, 50, "knihy"));
    EXPECT_EQ(lect32::SearchStrings(lect32::LowerCaseTable(), table, 0, false, bytes("knihy"), 5, 0, map, query, hits), 0);

    lengths[0] = 5;
    putRawBlock(2, rawBlock(lengths, 5, "knihy"));
    EXPECT_EQ(lect32::SearchStrings(lect32::LowerCaseTable(), table, 0, false, bytes("knihy"), 5, 0, map, query, hits), 1) << "the same block, sound";
    // Once block 2 is sound, its slot 0 is string 512 = 2 * 256 + 0, which holds "knihy", so the
    // matches are 1, 512 and 32767.
    EXPECT_EQ(marked(map), (Numbers{1, 512, 32767}));
}

TEST_F(PageNameSearchTest, WordsOutsideTheirBufferAreRefused) {
    // Each packed word is an offset and a length into the buffer: offset 3 with length 6 ends at
    // byte 9 of an 8-byte buffer, while length 5 ends exactly at byte 8.
    const Bytes pastEnd{3, 6, 0, 'k', 'n', 'i', 'h', 'y'};  // 3 + 6 reaches one byte past the buffer
    ASSERT_TRUE(query.SetCode(Bytes{0}));
    EXPECT_EQ(lect32::SearchStrings(lect32::LowerCaseTable(), table, 0, true, pastEnd, 1, 0, {}, query, hits), 0);
    const Bytes inside{3, 5, 0, 'k', 'n', 'i', 'h', 'y'};
    EXPECT_EQ(lect32::SearchStrings(lect32::LowerCaseTable(), table, 0, true, inside, 1, 0, {}, query, hits), 1);
    EXPECT_EQ(lect32::SearchStrings(lect32::LowerCaseTable(), table, 0, true, inside, 3, 0, {}, query, hits), 0) << "arrays for 3 words";

    // A length longer than the 5-byte span is refused, and so is a length of 0.
    EXPECT_EQ(lect32::SearchStrings(lect32::LowerCaseTable(), table, 0, false, bytes("knihy"), 6, 0, {}, query, hits), 0) << "length past the word";
    EXPECT_EQ(lect32::SearchStrings(lect32::LowerCaseTable(), table, 0, false, bytes("knihy"), 0, 0, {}, query, hits), 0) << "an empty word";
}

TEST_F(PageNameSearchTest, CodeThatDoesNotFitTheWordsIsRefused) {
    int result = -1;
    // SetCode accepts the code, but word index 2 does not exist in a two-word query, so the search
    // refuses it, giving 0 and an empty map.
    EXPECT_EQ(searchQuery({{"obsah", 0}, {"knihy", 0}}, {0, 2, OR}, result), Numbers{});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(searchQuery({{"obsah", 0}, {"knihy", 0}}, {0, 1, OR}, result), (Numbers{1, 32767}));
}

TEST_F(PageNameSearchTest, FullHitListStopsTheSearch) {
    // 65 blocks of 256 matching names: more than the list's 16383 records.
    const std::string name = "kniha";
    for (int block = 0; block < 65; ++block) {
        table.ClearBlock();
        for (int slot = 0; slot < DocStringTable::kSlots; ++slot) ASSERT_EQ(table.SetSlot(slot, name.c_str(), 5), 1);
        lect32::MemWriter writer;
        ASSERT_EQ(table.BuildBlock(writer), 1);
        ASSERT_EQ(file.WriteRecordByType(0, block, writer), 1);
    }
    EXPECT_EQ(lect32::SearchStrings(lect32::LowerCaseTable(), table, 0, false, bytes(name), 5, 0, {}, query, hits), 1);
    EXPECT_EQ(hits.GetCount(), 16383);
    lect32::SearchHit last;
    ASSERT_TRUE(hits.GetAt(16382, last));
    EXPECT_EQ(last.page, 16382);
}

TEST_F(PageNameSearchTest, MapSmallerThanTheStringNumbersIsRefused) {
    // 32767 bytes is one short of the 32768 string numbers.
    std::vector<uint8_t> map(32767, 0);
    EXPECT_EQ(lect32::SearchStrings(lect32::LowerCaseTable(), table, 0, false, bytes("knihy"), 5, 0, map, query, hits), 0);
    EXPECT_EQ(hits.GetCount(), 0);
}

}  // namespace
