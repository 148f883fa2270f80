// The query text compiled into terms and postfix code: precedence, implicit AND, NOT, quotes in
// both modes, "*" flags, the error results and the limits of the lists, the code and the stack.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "search/search_folding.h"
#include "search/search_query.h"

namespace {

using lect32::SearchQuery;
using lect32::TermList;
using Bytes = std::vector<uint8_t>;
using Terms = std::vector<std::pair<std::string, uint8_t>>;

// Operator bytes share the code with term indices, which count up from 0.
constexpr uint8_t OR = lect32::kCodeOr, AND = lect32::kCodeAnd, NOT = lect32::kCodeNot, NEAR = lect32::kCodeNear;

Terms terms(const TermList& list) {
    Terms out;
    for (uint16_t k = 0; k < list.GetCount(); ++k) {
        const auto text = list.GetTerm(k);
        out.emplace_back(std::string(text.begin(), text.end()), list.GetFlags(k));
    }
    return out;
}

// A result of 0 means several terms, 255 a single word, 2 a word shorter than three letters, and 1
// any other refusal.
struct ParseCase {
    std::string text;
    bool phraseMode;
    int result;
    Bytes code;
    Terms words;
    const char* why;
};

TEST(SearchQueryParse, TableOfQueries) {
    // The code is postfix: term indices in order, each operator after its operands. In "abc OR def
    // AND ghi", AND binds tighter, giving 0 1 2 AND OR, and two adjacent terms get an implicit
    // AND. Searching in sequence, a quote yields its first word with flag 4 plus the whole quote
    // as one term. Phrase mode instead yields each word, flag 4 and then 6 for the last, with no
    // AND between them. Stray closing parentheses are passed over.
    const ParseCase cases[] = {
        {"abc", false, 255, {0}, {{"abc", 0}}, "one word"},
        {"abc def", false, 0, {0, 1, AND}, {{"abc", 0}, {"def", 0}}, "implicit AND"},
        {"abc OR def AND ghi", false, 0, {0, 1, 2, AND, OR}, {{"abc", 0}, {"def", 0}, {"ghi", 0}}, "AND binds tighter"},
        {"abc AND def OR ghi", false, 0, {0, 1, AND, 2, OR}, {{"abc", 0}, {"def", 0}, {"ghi", 0}}, "left to right"},
        {"abc NEAR def", false, 0, {0, 1, NEAR}, {{"abc", 0}, {"def", 0}}, "NEAR"},
        {"NOT abc", false, 0, {0, NOT}, {{"abc", 0}}, "NOT at the start"},
        {"abc NOT def", false, 0, {0, 1, NOT, AND}, {{"abc", 0}, {"def", 0}}, "a NOT b is a AND NOT b"},
        {"abc AND NOT def", false, 0, {0, 1, NOT, AND}, {{"abc", 0}, {"def", 0}}, "no second AND after AND"},
        {"abc OR NOT def", false, 0, {0, 1, NOT, OR}, {{"abc", 0}, {"def", 0}}, "nor after OR"},
        {"abc and def", false, 0, {0, 1, AND}, {{"abc", 0}, {"def", 0}}, "keywords in any case"},
        {"abc android", false, 0, {0, 1, AND}, {{"abc", 0}, {"android", 0}}, "a keyword only at its length"},
        {"(abc OR def) AND ghi", false, 0, {0, 1, OR, 2, AND}, {{"abc", 0}, {"def", 0}, {"ghi", 0}}, "parentheses"},
        {"(\"abc\" OR \"def\") ghi", false, 0, {0, 1, OR, 2, AND}, {{"abc", 0}, {"def", 0}, {"ghi", 0}},
         "a parenthesis closes behind a quote"},
        {"abc) OR def", false, 0, {0, 1, OR}, {{"abc", 0}, {"def", 0}}, "a stray closing parenthesis"},
        {"abc AND (def", false, 0, {0, 1}, {{"abc", 0}, {"def", 0}}, "an unclosed group keeps its operators"},
        {"abc )) AND def", false, 0, {0, 1, AND}, {{"abc", 0}, {"def", 0}},
         "stray closing parentheses leave the depth at 0, below every operator"},
        {"abc ))) OR (def ghi)", false, 0, {0, 1, 2, AND, OR}, {{"abc", 0}, {"def", 0}, {"ghi", 0}},
         "and a group opened after them closes as any other"},
        {"abc*", false, 255, {0}, {{"abc", 2}}, "a star after"},
        {"*abc", false, 255, {0}, {{"abc", 1}}, "a star before"},
        {"*abc* def", false, 0, {0, 1, AND}, {{"abc", 3}, {"def", 0}}, "both"},
        {"\"red apple\" tree", false, 0, {0, 1, 2, AND}, {{"red", 4}, {"red apple", 0}, {"tree", 0}},
         "a quote is one term when searching in sequence"},
        {"\"abc\" xyz", false, 0, {0, 1, AND}, {{"abc", 0}, {"xyz", 0}}, "a quoted word"},
        {"\"red apple\" tree", true, 0, {0, 1, 2, AND}, {{"red", 4}, {"apple", 6}, {"tree", 0}},
         "phrase mode: the phrase's words, the last without an AND"},
        {"\"a red apple\"", true, 0, {0, 1}, {{"red", 4}, {"apple", 6}}, "a short word in a phrase is no term"},
        {"ab", false, 2, {}, {}, "a short word"},
        {"abc ab", false, 2, {}, {}, "a short word later"},
        {"\"red an\"", true, 2, {}, {}, "a phrase's short last word"},
        {"", false, 1, {}, {}, "an empty query"},
        {"AND", false, 1, {}, {}, "an operator alone"},
        {"abc OR", false, 255, {0}, {{"abc", 0}}, "a keyword at the end is ignored"},
        {"OR abc", false, 1, {}, {}, "an operator without its first operand"},
        {"\"\" abc", false, 1, {}, {}, "an empty quote"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.why);
        SearchQuery query;
        // The length is given here; elsewhere 0 is passed, and Parse then reads to the terminating
        // zero.
        ASSERT_EQ(query.Parse(c.text.c_str(), static_cast<uint16_t>(c.text.size()), c.phraseMode), c.result);
        if (c.result != 0 && c.result != 255) continue;
        EXPECT_EQ(Bytes(query.code().begin(), query.code().end()), c.code);
        EXPECT_EQ(terms(query.words()), c.words);
    }
}

// In phrase mode each quote also goes to the phrase list with flag 10. A later parse in sequence
// mode leaves that list empty, so Parse clears it first.
TEST(SearchQueryParse, PhrasesGoToThePhraseList) {
    SearchQuery query;
    ASSERT_EQ(query.Parse("\"red apple\" \"green pear\"", 0, true), 0);
    EXPECT_EQ(terms(query.phrases()), (Terms{{"red apple", 10}, {"green pear", 10}}));
    ASSERT_EQ(query.Parse("\"red apple\"", 0, false), 0);
    EXPECT_TRUE(terms(query.phrases()).empty()) << "a new parse starts empty";
}

TEST(SearchQueryParse, ParsedCodeEvaluates) {
    SearchQuery query;
    ASSERT_EQ(query.Parse("abc OR def AND NOT ghi", 0, false), 0);
    EXPECT_EQ(query.EvaluateHits(Bytes{1, 0, 0}), 1);
    EXPECT_EQ(query.EvaluateHits(Bytes{0, 1, 0}), 1);
    // The code is 0 1 2 NOT AND OR. With flags 0, 1, 1, ghi is found, so NOT ghi is 0. The AND
    // then gives 0, and the OR with abc's 0 gives 0.
    EXPECT_EQ(query.EvaluateHits(Bytes{0, 1, 1}), 0);
}

// "www ... " as n distinct three-letter words.
std::string words(int n, const std::string& joint) {
    // i / 26 and i % 26 pick two letters and 'x' ends each word. Up to 676 words thus stay
    // distinct and three letters long, which is long enough to count as terms.
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (i) text += joint;
        text += {static_cast<char>('a' + i / 26), static_cast<char>('a' + i % 26), 'x'};
    }
    return text;
}

TEST(SearchQueryParse, ListCodeAndStackLimits) {
    SearchQuery query;
    // Each three-letter word takes 3 + 3 bytes of the 256.
    EXPECT_EQ(query.Parse(words(42, " ").c_str(), 0, false), 0);
    EXPECT_EQ(query.Parse(words(43, " ").c_str(), 0, false), 1);
    // Each word after the first adds itself, NOT and AND: 1 + 3 x 33 = 100 bytes.
    EXPECT_EQ(query.Parse(words(34, " AND NOT ").c_str(), 0, false), 0);
    EXPECT_EQ(query.code().size(), 100u);
    // 35 words would need 1 + 3 × 34 = 103 bytes, past the 100 the code holds, so Parse returns 1.
    EXPECT_EQ(query.Parse(words(35, " AND NOT ").c_str(), 0, false), 1);
    // 128 open groups fill the operator stack.
    const std::string deep = std::string(128, '(') + "abc";
    // Parentheses add no code, so 128 groups around one word still parse as a single word. A 129th
    // group overflows the stack.
    EXPECT_EQ(query.Parse(deep.c_str(), 0, false), 255);
    const std::string tooDeep = std::string(129, '(') + "abc";
    EXPECT_EQ(query.Parse(tooDeep.c_str(), 0, false), 1);
}

// EqualsKeyword returns 0 on a match and 1 otherwise, folding case over exactly the given length.
// Since android matches AND at length 3, the parser must pass each word's own length, as its "abc
// android" row shows.
TEST(EqualsKeyword, CaseFreeAndExactLength) {
    EXPECT_EQ(lect32::EqualsKeyword("and", "AND", 3), 0);
    EXPECT_EQ(lect32::EqualsKeyword("android", "AND", 3), 0) << "only the given length counts";
    EXPECT_EQ(lect32::EqualsKeyword("an", "AND", 2), 1);
    EXPECT_EQ(lect32::EqualsKeyword("andx", "AND", 4), 1);
    EXPECT_EQ(lect32::EqualsKeyword("\xE8\x61s", "\xC8\x41S", 3), 0) << "čas, ČAS";
}

}  // namespace
