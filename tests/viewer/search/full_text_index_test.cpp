// The full-text index read back from indexes written for the test: case variants of the first two
// letters, folded and case-kept comparison, two-byte words, prefixes, stem entries, the old
// header, a window inside a larger file, and damaged indexes.
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "search/full_text_index.h"
#include "search/search_folding.h"
#include "support/full_text_index_builder.h"
#include "viewer/store/vazazi_test_support.h"

namespace {

using lect32::FullTextIndex;
using testing_support::BuildFullTextIndex;
using testing_support::IndexHeader;
using testing_support::IndexWord;
using Pages = std::set<uint16_t>;

// Language written into the sample header. GetStemLanguage gives it back only when the header has
// stems, its format is 2 or later, and stems are asked for at open.
constexpr uint16_t kCzech = 1029;
// Length of the page map that LookUp hands to LookUpWord. Pages 0 to 19 can be marked, and page
// numbers of 20 or more in the index are passed over.
constexpr size_t kPageCount = 20;

// Each case of the lookup table below gets pages of its own. There are three case variants of the
// first two letters of praha and a longer word on the same pair. There is the two-byte word pr,
// whose remainder is empty, and the stem entry chod# beside the word chodba. One word begins with
// the byte 0xC8, and one word lies on two pages.
std::vector<IndexWord> SampleWords() {
    return {
        {"Praha", {1}},  {"PRaha", {2}},    {"praha", {3}}, {"prahou", {4}},     {"pr", {5}},
        {"chod#", {6}},  {"chodba", {7}},   {"xy", {8}},    {"\xC8" "as", {9}},  // Čas
        {"ab", {10, 11}},
    };
}

// The result of one lookup: the set of marked pages and LookUpWord's count. The count takes every
// page entry of every matching word, so it can exceed the set's size when two words share a page.
struct Look {
    Pages pages;
    uint32_t marked;
};

// Looked up as a reader's searches do unless told to keep case: through the lower-case table.
Look LookUp(const FullTextIndex& index, const std::string& word, uint8_t flags = 0,
            const lect32::FoldingTable& fold = lect32::LowerCaseTable()) {
    // One zero byte per page. LookUpWord makes the entries of found pages nonzero, so a page found
    // twice still shows once in the set.
    std::vector<uint8_t> map(kPageCount, 0);
    // The word goes in as written, and only the folding table decides how case is compared.
    const uint32_t marked =
        index.LookUpWord(fold, reinterpret_cast<const uint8_t*>(word.data()), word.size(), map, flags);
    Pages pages;
    for (size_t p = 0; p < map.size(); ++p)
        if (map[p]) pages.insert(static_cast<uint16_t>(p));
    return {pages, marked};
}

// One row of the lookup table. keepCase picks FoldingFor(1) instead of FoldingFor(0), stems goes
// to OpenBytes, flags goes to LookUpWord, and why is printed with any failure.
struct LookCase {
    std::string word;
    bool keepCase;
    bool stems;
    uint8_t flags;
    Pages pages;
    const char* why;
};

TEST(FullTextIndex, TableOfLookUps) {
    const LookCase cases[] = {
        {"praha", false, false, 0, {1, 2, 3}, "both cases of the first two letters, the rest folded"},
        {"praha", true, false, 0, {3}, "case kept: only the word as written"},
        {"Praha", true, false, 0, {1}, "case kept, a capital"},
        {"prah", false, false, 0, {}, "a shorter word is no match"},
        {"prahax", false, false, 0, {}, "a longer word is no match"},
        {"pr", false, false, 0, {5}, "two bytes: the empty remainder"},
        {"pr", false, false, lect32::kIndexPrefix, {1, 2, 3, 4, 5}, "prefix: every word beginning with it"},
        {"praho", false, false, lect32::kIndexPrefix, {4}, "prefix within the remainder"},
        {"prahou", false, false, lect32::kIndexPrefix, {4}, "a prefix of full length"},
        {"prahoux", false, false, lect32::kIndexPrefix, {}, "a prefix longer than every word"},
        {"chod", false, true, 0, {6}, "a stem entry with stems in use"},
        {"chod", false, false, 0, {}, "a stem entry without stems"},
        {"chod", false, true, lect32::kIndexPrefix, {7}, "never a stem by prefix"},
        {"chod#", false, true, 0, {}, "the mark is no part of the word"},
        {"xy", false, false, 0, {8}, "a pair without case"},
        {"\xE8" "as", false, false, 0, {9}, "čas finds Čas"},
        {"\xE8" "as", true, false, 0, {}, "not when case is kept"},
        {"ab", false, false, 0, {10, 11}, "every page of the word"},
        {"a", false, false, lect32::kIndexPrefix, {}, "a single byte finds nothing"},
        {"zz", false, false, 0, {}, "no word begins with z"},
        {"pz", false, false, 0, {}, "p is there, pz is not"},
    };
    // The same bytes serve every case. Whether stem entries count is chosen per case when the
    // index is opened, not when it is written.
    IndexHeader header;
    header.stems = 1;
    header.language = kCzech;
    const std::vector<uint8_t> bytes = BuildFullTextIndex(SampleWords(), header);
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh index for each case, so one case's stems choice cannot carry into the next.
        FullTextIndex index;
        ASSERT_EQ(index.OpenBytes(bytes, c.stems), 1);
        const Look look = LookUp(index, c.word, c.flags, lect32::FoldingFor(c.keepCase ? 1 : 0));
        EXPECT_EQ(look.pages, c.pages);
        // Every sample page belongs to one word only, so here the count and the number of pages
        // agree.
        EXPECT_EQ(look.marked, c.pages.size());
    }
}

TEST(FullTextIndex, CountsEveryPageEntryOfEveryMatchingWord) {
    FullTextIndex index;
    // Praha has pages 1 and 2, and praha has pages 2 and 3. Folded, praha matches both words, so
    // three pages are marked but four entries are counted.
    ASSERT_EQ(index.OpenBytes(BuildFullTextIndex({{"Praha", {1, 2}}, {"praha", {2, 3}}}), false), 1);
    const Look look = LookUp(index, "praha");
    EXPECT_EQ(look.pages, (Pages{1, 2, 3}));
    EXPECT_EQ(look.marked, 4u) << "page 2 of both words counts twice";
}

// A prefix that matches every word of one pair reads each word's page count once, not the counts
// of all earlier words again for each match; the pages are those of every word.
TEST(FullTextIndex, APrefixOfManyWordsReadsEachPageCountOnce) {
    // The 3000 words pr10000 to pr12999 share the pair pr. Word k lies on page k % 20, so every
    // page of the map is hit.
    constexpr uint16_t kWords = 3000;
    std::vector<IndexWord> words;
    for (uint16_t k = 0; k < kWords; ++k) words.push_back({"pr" + std::to_string(10000 + k), {static_cast<uint16_t>(k % kPageCount)}});
    words.push_back({"px", {7}});  // another pair: not read
    FullTextIndex index;
    ASSERT_EQ(index.OpenBytes(BuildFullTextIndex(words), false), 1);
    // The prefix pr1 matches all 3000 words of the pair.
    const Look look = LookUp(index, "pr1", lect32::kIndexPrefix);
    EXPECT_EQ(look.marked, kWords);
    EXPECT_EQ(look.pages.size(), kPageCount);
    // PageCountsRead keeps adding up over lookups on the same index, so it stands at 3000 after
    // this one.
    EXPECT_EQ(index.PageCountsRead(), kWords) << "every count once";
    // The last word, pr12999, looked up exactly: its page is 2999 % 20 = 19. Reaching it reads the
    // 2999 counts before it plus its own, so the total becomes 6000.
    const Look last = LookUp(index, "pr" + std::to_string(10000 + kWords - 1));
    EXPECT_EQ(last.pages, (Pages{static_cast<uint16_t>((kWords - 1) % kPageCount)}));
    EXPECT_EQ(index.PageCountsRead(), 2u * kWords) << "the last word: the counts before it and its own";
}

TEST(FullTextIndex, SkipsPagesTheDocumentDoesNotHave) {
    FullTextIndex index;
    // The word lies on pages 0, 19, 20 and 60000. Only the first two fit a 20-page map, and the
    // returned count leaves out the other two.
    ASSERT_EQ(index.OpenBytes(BuildFullTextIndex({{"abc", {0, kPageCount - 1, kPageCount, 60000}}}), false), 1);
    const Look look = LookUp(index, "abc");
    EXPECT_EQ(look.pages, (Pages{0, kPageCount - 1}));
    EXPECT_EQ(look.marked, 2u);
}

TEST(FullTextIndex, WordsOverTheLimitAreCut) {
    const std::string longWord(255, 'q');
    FullTextIndex index;
    ASSERT_EQ(index.OpenBytes(BuildFullTextIndex({{longWord, {3}}}), false), 1);
    EXPECT_EQ(LookUp(index, longWord).pages, (Pages{3}));
    // A 257-byte query is cut to its first 255 bytes and so equals the stored word. A 254-byte
    // query stays shorter and finds nothing.
    EXPECT_EQ(LookUp(index, longWord + "qq").pages, (Pages{3})) << "cut to 255 bytes";
    EXPECT_EQ(LookUp(index, longWord.substr(1)).pages, Pages{});
}

// One header case: the header written (version, stems flag, language), whether stems are asked for
// at open, and the language and stem match expected.
struct HeaderCase {
    IndexHeader header;
    bool askStems;
    uint16_t language;
    bool stemFound;
    const char* why;
};

TEST(FullTextIndex, HeaderSaysWhetherStemsAndWhichLanguage) {
    // The language comes back only with format 2 or later, a stems flag of 1 and stems asked for.
    // The format 3 row with 1051 shows a later format is read like format 2.
    const HeaderCase cases[] = {
        {{2, 1, kCzech}, true, kCzech, true, "stems present and asked for"},
        {{2, 1, kCzech}, false, 0, false, "stems present, not asked for"},
        {{2, 0, kCzech}, true, 0, false, "asked for, none present"},
        {{3, 1, 1051}, true, 1051, true, "a later format reads alike"},
        {{1, 1, kCzech}, true, 0, false, "the old header has neither"},
        {{0, 0, 0}, true, 0, false, "format 0 too"},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.why);
        FullTextIndex index;
        ASSERT_EQ(index.OpenBytes(BuildFullTextIndex(SampleWords(), c.header), c.askStems), 1);
        EXPECT_EQ(index.GetVersion(), c.header.version);
        EXPECT_EQ(index.GetStemLanguage(), c.language);
        EXPECT_EQ(LookUp(index, "chod").pages, c.stemFound ? Pages{6} : Pages{});
        // praha is found in every format, so the tables are located correctly whatever the
        // header's size.
        EXPECT_EQ(LookUp(index, "praha").pages, (Pages{1, 2, 3})) << "the tables lie behind the header";
    }
}

TEST(FullTextIndex, OldIndexPlacesTheTableAtEleven) {
    // Format 1 puts the table 11 bytes in, against 16 in the format 2 indexes below. The assert
    // proves the writer put it there before the reader is tried.
    const std::vector<uint8_t> bytes = BuildFullTextIndex({{"xy", {1}}}, {1, 0, 0});
    ASSERT_EQ(bytes[11 + 'x'], 1) << "the writer's table";
    FullTextIndex index;
    ASSERT_EQ(index.OpenBytes(bytes, false), 1);
    EXPECT_EQ(LookUp(index, "xy").pages, Pages{1});
}

TEST(FullTextIndex, OpensAFileAndAWindowInsideOne) {
    vazazi_test::ScratchFolder scratch;
    const std::vector<uint8_t> bytes = BuildFullTextIndex(SampleWords());
    // 1000 filler bytes go before the index and 77 after it, so only a window at offset 1000 with
    // the index's length reads it correctly.
    std::vector<uint8_t> outer(1000, 0xEE);
    outer.insert(outer.end(), bytes.begin(), bytes.end());
    outer.insert(outer.end(), 77, 0xEE);
    // Files are written through host paths and opened through the Windows-style paths the reader
    // takes.
    std::ofstream(scratch.host("kniha.ful"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(scratch.host("outer.bin"), std::ios::binary).write(reinterpret_cast<const char*>(outer.data()), static_cast<std::streamsize>(outer.size()));
    FullTextIndex index;
    ASSERT_EQ(index.Open(scratch.windows("kniha.ful").c_str(), false), 1);
    EXPECT_EQ(LookUp(index, "praha").pages, (Pages{1, 2, 3}));
    ASSERT_EQ(index.Open(scratch.windows("outer.bin").c_str(), false, 1000, static_cast<uint32_t>(bytes.size())), 1);
    EXPECT_EQ(LookUp(index, "praha").pages, (Pages{1, 2, 3})) << "offsets count from the window's start";
    // A failed open leaves the index closed even though it was open before.
    EXPECT_EQ(index.Open(scratch.windows("none.ful").c_str(), false), 0);
    EXPECT_FALSE(index.IsOpen());
    EXPECT_EQ(LookUp(index, "praha").pages, Pages{}) << "a closed index finds nothing";
}

// Every cut of a good index either fails to open or finds only pages the whole one finds.
TEST(FullTextIndex, CutIndexesFindNoMoreThanTheWhole) {
    const std::vector<uint8_t> whole = BuildFullTextIndex(SampleWords(), {2, 1, kCzech});
    // 16 header bytes, a 256-byte table and 32 bytes for each of the six first bytes: 16 + 256 +
    // 192 = 464, the shortest cut that opens.
    const size_t bitmapsEnd = 16 + 256 + 32 * 6;  // first bytes P, p, x, c, Č and a
    size_t opened = 0;
    for (size_t size = 0; size < whole.size(); ++size) {
        FullTextIndex index;
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        // Cuts below 464 bytes must fail to open. Every cut from 464 on must open, even when its
        // word and page blocks are incomplete.
        ASSERT_EQ(index.OpenBytes(cut, true), size >= bitmapsEnd ? 1 : 0) << "cut at " << size;
        if (!index.IsOpen()) continue;
        ++opened;
        for (const char* word : {"praha", "chod", "ab", "xy"}) {
            const Look look = LookUp(index, word);
            // The whole index is opened anew for each word, giving the most pages the cut index
            // may find.
            FullTextIndex full;
            ASSERT_EQ(full.OpenBytes(whole, true), 1);
            const Pages all = LookUp(full, word).pages;
            for (const uint16_t page : look.pages) EXPECT_TRUE(all.count(page)) << word << " at " << size;
        }
    }
    // Cut sizes run from 0 to size - 1, so the number that opened is size - 464.
    EXPECT_EQ(opened, whole.size() - bitmapsEnd);
}

// Offsets and counts in damaged indexes are read only as far as the index goes.
TEST(FullTextIndex, DamagedOffsetsAndCountsFindNothingBeyondTheIndex) {
    const std::vector<uint8_t> whole = BuildFullTextIndex({{"abc", {1, 2}}});
    // The header and the 256-byte table come first. The single first byte a then has one 32-byte
    // block, and that block holds the pair entry.
    const size_t entry = 16 + 256 + 32;  // the one pair entry
    // Writes v as four little-endian bytes, least significant first.
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // The low 16 bits of the offsets at entry and entry + 4. The damages below write at these two
    // positions as the word block and the page block.
    const uint32_t words = whole[entry] | whole[entry + 1] << 8;
    const uint32_t pages = whole[entry + 4] | whole[entry + 5] << 8;
    struct Damage {
        const char* why;
        size_t at;
        uint32_t value;
        int width;
        Pages found;
    } damages[] = {
        {"word block past the end", entry, static_cast<uint32_t>(whole.size()), 4, {}},
        {"word block far past the end", entry, 0xFFFFFFF0u, 4, {}},
        {"page block past the end", entry + 4, static_cast<uint32_t>(whole.size()), 4, {}},
        {"page block one short of its count", entry + 4, static_cast<uint32_t>(whole.size() - 2), 4, {}},
        {"more words than lengths", words, 0xFFFF, 2, {}},
        {"a page block of fewer words", pages, 0, 2, {}},
        {"a page count past the end", pages + 3, 0xFFFF, 2, {1, 2}},
        {"the whole, unchanged", 0, whole[0], 1, {1, 2}},
    };
    // Each damage starts from a fresh copy of the whole index. width picks a 32-bit, a 16-bit or a
    // single-byte little-endian write.
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.why);
        std::vector<uint8_t> bytes = whole;
        if (d.width == 4) put32(bytes, d.at, d.value);
        else if (d.width == 2) bytes[d.at] = static_cast<uint8_t>(d.value), bytes[d.at + 1] = static_cast<uint8_t>(d.value >> 8);
        else bytes[d.at] = static_cast<uint8_t>(d.value);
        FullTextIndex index;
        // No damage stops the index from opening; only the lookup result differs. The control case
        // rewrites byte 0 with itself and still finds pages 1 and 2.
        ASSERT_EQ(index.OpenBytes(bytes, false), 1);
        EXPECT_EQ(LookUp(index, "abc").pages, d.found);
    }
}

}  // namespace
