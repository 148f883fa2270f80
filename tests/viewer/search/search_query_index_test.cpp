// Queries answered by a full-text index: the page maps of the operands combined by the code, stems
// made by the word-forms library (a fake one here) and looked up as stem entries, and the word
// itself looked up when its stem finds nothing.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_mlib_folder.h"
#include "search/full_text_index.h"
#include "search/lemmatizer.h"
#include "search/search_query.h"
#include "support/full_text_index_builder.h"

namespace {

using lect32::FullTextIndex;
using lect32::SearchQuery;
using Pages = std::set<uint16_t>;
using Terms = std::vector<std::pair<std::string, uint8_t>>;

// Pages 0 to 7; the map handed to EvaluateIndex holds one byte per page.
constexpr size_t kPageCount = 8;

std::vector<uint8_t> IndexBytes() {
    return testing_support::BuildFullTextIndex(
        {{"praha", {1, 2}}, {"brno", {2, 3}}, {"hrad#", {4}}, {"hradba", {5}}, {"hradu", {6}}},
        {2, 1, 1029});
}

struct Answer {
    Pages pages;
    uint32_t count;
};

// Every byte of the map starts at 0xEE, so a page EvaluateIndex never writes shows up as a value
// above 1. The marked pages come back together with the count the query returned.
Answer Evaluate(const SearchQuery& query, const FullTextIndex& index, bool useStems) {
    std::vector<uint8_t> map(kPageCount, 0xEE);
    const uint32_t count = query.EvaluateIndex(lect32::LowerCaseTable(), index, map, useStems);
    Pages pages;
    for (size_t p = 0; p < map.size(); ++p) {
        EXPECT_LE(map[p], 1) << "page " << p;
        if (map[p]) pages.insert(static_cast<uint16_t>(p));
    }
    return {pages, count};
}

struct IndexCase {
    const char* query;
    Pages pages;
};

TEST(SearchQueryIndex, CodeCombinesPageMaps) {
    FullTextIndex index;
    ASSERT_EQ(index.OpenBytes(IndexBytes(), false), 1);
    // hrad* matches the words hradba and hradu but not the stem entry hrad#. Plain hrad finds
    // nothing, because only that stem entry exists. ostrava is in no entry, so its OR adds
    // nothing. NOT praha marks all eight pages except 1 and 2.
    const IndexCase cases[] = {
        {"praha", {1, 2}},
        {"praha brno", {2}},
        {"praha OR brno", {1, 2, 3}},
        {"praha NEAR brno", {2}},
        {"praha NOT brno", {1}},
        {"NOT praha", {0, 3, 4, 5, 6, 7}},
        {"(praha OR brno) NOT (brno AND praha)", {1, 3}},
        {"hrad*", {5, 6}},
        {"hrad", {}},
        {"ostrava OR brno", {2, 3}},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.query);
        SearchQuery query;
        const int parsed = query.Parse(c.query, 0, true);
        ASSERT_TRUE(parsed == lect32::kQueryTerms || parsed == lect32::kQuerySingleWord) << parsed;
        const Answer answer = Evaluate(query, index, false);
        EXPECT_EQ(answer.pages, c.pages);
        // The count returned must equal the number of pages marked.
        EXPECT_EQ(answer.count, c.pages.size());
    }
}

TEST(SearchQueryIndex, CodeThatCannotRunMarksNothing) {
    FullTextIndex index;
    ASSERT_EQ(index.OpenBytes(IndexBytes(), false), 1);
    SearchQuery query;
    ASSERT_EQ(query.Parse("praha", 0, true), 255);
    // Three codes are tried: an AND with only one operand, an operand index past the single term,
    // and an empty code. Each must leave every page unmarked and return a count of 0.
    const std::vector<uint8_t> broken[] = {{0, lect32::kCodeAnd}, {1}, {}};
    for (const auto& code : broken) {
        ASSERT_TRUE(query.SetCode(code));
        const Answer answer = Evaluate(query, index, false);
        EXPECT_EQ(answer.pages, Pages{});
        EXPECT_EQ(answer.count, 0u);
    }
}

class StemmedQuery : public ::testing::Test {
protected:
    // The folder member is declared before the lemmatizer, so it is built before it and destroyed
    // after it.
    void SetUp() override {
        ASSERT_EQ(lemmatizer.Load(), 1);
        ASSERT_EQ(lemmatizer.OpenDictionary(1029, false), 1);
    }
    Terms stems() const {
        Terms out;
        for (uint16_t k = 0; k < query.stems().GetCount(); ++k) {
            const auto text = query.stems().GetTerm(k);
            out.emplace_back(std::string(text.begin(), text.end()), query.stems().GetFlags(k));
        }
        return out;
    }

    fake_mlib::ProgramFolder folder{FAKE_MLIB_PATH};
    lect32::Lemmatizer lemmatizer;
    SearchQuery query;
};

TEST_F(StemmedQuery, StemsReplaceWordsButNotPrefixesOrPhraseWords) {
    ASSERT_EQ(query.Parse("\"hradem hradu\" hradem hradba* zeď", 0, true), 0);
    ASSERT_EQ(query.BuildStemTerms(lemmatizer), 1);
    // Only the free word hradem is replaced, by its stem hrad. The phrase words keep their text
    // with flags 4 and 6, and the prefix term hradba keeps flag 2. zeď, unknown to the library,
    // stays as written.
    EXPECT_EQ(stems(), (Terms{{"hradem", 4}, {"hradu", 6}, {"hrad", 0}, {"hradba", 2}, {"zeď", 0}}));
    ASSERT_EQ(query.Parse("hradu", 0, true), 255);
    ASSERT_EQ(query.BuildStemTerms(lemmatizer), 1);
    EXPECT_EQ(stems(), (Terms{{"hrad", 0}})) << "the list is filled anew";
}

TEST_F(StemmedQuery, StemListOverflowIsRefused) {
    ASSERT_EQ(query.Parse("dlouhy", 0, true), 255);
    // The stem list's area is 256 bytes. A 255-byte stem plus its 3 array bytes needs 258, so
    // BuildStemTerms returns 0.
    EXPECT_EQ(query.BuildStemTerms(lemmatizer), 0) << "a 255-byte stem and its three array bytes";
}

TEST_F(StemmedQuery, StemsFindStemEntriesAndWordsWhenTheStemFindsNothing) {
    FullTextIndex index;
    ASSERT_EQ(index.OpenBytes(IndexBytes(), true), 1);
    ASSERT_EQ(query.Parse("hradem", 0, true), 255);
    ASSERT_EQ(query.BuildStemTerms(lemmatizer), 1);
    EXPECT_EQ(Evaluate(query, index, true).pages, Pages{4}) << "hradem by the stem entry hrad#";
    EXPECT_EQ(Evaluate(query, index, false).pages, Pages{}) << "the word itself is not in the index";

    // An index whose stems another library made: hrad is no entry of it, hradu is a word.
    FullTextIndex other;
    ASSERT_EQ(other.OpenBytes(testing_support::BuildFullTextIndex({{"hradu", {6}}, {"hradem", {7}}}, {2, 1, 1029}), true), 1);
    ASSERT_EQ(query.Parse("hradem OR praha", 0, true), 0);
    ASSERT_EQ(query.BuildStemTerms(lemmatizer), 1);
    // praha is no entry of this index, so the OR rests on hradem alone, which is looked up as a
    // word and found on page 7.
    EXPECT_EQ(Evaluate(query, other, true).pages, Pages{7}) << "the stem found nothing: the word is looked up";
}

}  // namespace
