// One term in one text buffer: folding, whole-word tests freed by the term flags, control codes
// passed over, the start offset and the hit's range.
#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "search/search_folding.h"
#include "search/text_buffer_search.h"
#include "text/control_codes.h"
#include "winplat/cp1250.h"

namespace {

using lect32::TextHit;

// The table a reader's searches fold through unless one asks to keep case.
const lect32::FoldingTable& kLower = lect32::LowerCaseTable();

std::span<const uint8_t> bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Flag bit 1 drops the test for a separator before the match. Bit 2 drops the test after it and
// widens the hit to the end of its word. A found value of 1 means a hit, whose range is then
// checked.
struct BufferCase {
    std::string text;
    std::string term;
    uint8_t flags;
    size_t start;
    int found;
    uint16_t hitStart, hitEnd;
    const char* why;
};

// Codes inside text: a colour pair (2, two bytes, 2) and a character format (1, five bytes, 1).
const std::string kColour("\x02\x07\x09\x02", 4);
// The length 7 is given because the payload holds zero bytes, where the C-string constructor would
// stop.
const std::string kFormat("\x01\x00\x0A\xFF\xFF\x00\x01", 7);

// Offsets count raw bytes, codes included: "ab" + colour + "c d" gives 0 to 7, and kFormat + "abc"
// gives 7 to 10. With flag 2, "abc" + colour + "def gh" widens the hit to 3 + 4 + 3 = 10. A code
// never separates words, so a letter on either side of one still joins the word. A match failing
// part way restarts one byte after its start, as "aab" found at 1 in "aaab" shows. A lone byte 2
// with no closing partner is damaged and ends the text there.
TEST(SearchTextBuffer, TableOfCases) {
    const BufferCase cases[] = {
        {"abc", "abc", 0, 0, 1, 0, 3, "the whole text"},
        {"xabcx", "abc", 0, 0, 0, 0, 0, "inside a word"},
        {"xabcx", "abc", 3, 0, 1, 1, 5, "inside a word, both tests dropped, the hit widened to the word's end"},
        {"xabc abcd", "abc", 2, 0, 1, 5, 9, "flag 2: only where it begins a word, the hit covering the word"},
        {"abcd xabc", "abc", 1, 0, 1, 6, 9, "flag 1: only where it ends a word"},
        {"abcdef gh", "abc", 2, 0, 1, 0, 6, "flag 2 hit ends behind the word"},
        {"abcdef", "abc", 1, 0, 0, 0, 0, "flag 1 alone holds the end to a word's end"},
        {"aaab", "aab", 3, 0, 1, 1, 4, "a failed partial match restarts one byte on"},
        {"aab", "ab", 3, 0, 1, 1, 3, "and again"},
        {"ab" + kColour + "c d", "abc", 0, 0, 1, 0, 7, "a control code inside the word"},
        {"x" + kFormat + "abc", "abc", 0, 0, 0, 0, 0, "a code between two letters does not part them"},
        {"abc" + kFormat + "d", "abc", 0, 0, 0, 0, 0, "nor after the match"},
        {kFormat + "abc" + kColour, "abc", 0, 0, 1, 7, 10, "codes at both ends"},
        {"abc" + kColour + "def gh", "abc", 2, 0, 1, 0, 10, "the widened hit passes codes"},
        {"one\tabc\ntwo", "abc", 0, 0, 1, 4, 7, "tab and line feed separate words"},
        {"(abc)", "abc", 0, 0, 1, 1, 4, "brackets separate"},
        {"re-abc-x", "abc", 0, 0, 1, 3, 6, "hyphens separate"},
        {"abc2", "abc", 0, 0, 0, 0, 0, "a digit is a letter"},
        {"abc\xA0x", "abc", 0, 0, 1, 0, 3, "a no-break space separates"},
        {"\xE8" "abc", "abc", 0, 0, 0, 0, 0, "č is a letter"},
        {"abc@x", "abc", 0, 0, 0, 0, 0, "@ is a letter class"},
        {"abc abc", "abc", 0, 1, 1, 4, 7, "from a start offset"},
        {"xabc abc", "abc", 0, 1, 1, 5, 8, "a match at the start still sees the letter before it"},
        {"abc", "abc", 0, 3, 0, 0, 0, "start at the end: an empty range"},
        {"abc", "abc", 0, 9, 0, 0, 0, "start beyond the end"},
        {"ab", "abc", 3, 0, 0, 0, 0, "the text ends inside the term"},
        {"abc\x02x", "abc", 0, 0, 1, 0, 3, "a damaged code ends the text"},
        {"x\x02yabc", "abc", 3, 0, 0, 0, 0, "nothing behind a damaged code is text"},
        {"", "abc", 3, 0, 0, 0, 0, "an empty text"},
        {"abc def", "abc", 0, 0, 1, 0, 3, "a hit at the very start"},
        {"def abc", "abc", 0, 0, 1, 4, 7, "a hit at the very end"},
        {" " + kColour + "abc", "abc", 0, 0, 1, 5, 8, "a hit at the very end, behind a code"},
        {"d" + kColour + "abc", "abc", 0, 0, 0, 0, 0, "the letter ahead of the code still joins the word"},
        {"abcd", "bcd", 1, 0, 1, 1, 4, "a hit ending the text, flag 1"},
        {"ab abc abd", "abd", 0, 0, 1, 7, 10, "near misses on the way"},
        {"xxab" + kColour + "c", "abc", 3, 0, 1, 2, 9, "a match running past its run's end, over a code"},
        {"xxab" + kColour + "d abc", "abc", 0, 0, 1, 10, 13, "one that fails there, then a plain one"},
        {std::string(40, 'a') + "b", std::string(30, 'a') + "b", 1, 0, 1, 10, 41, "a long term over a long run"},
        {"abcabcabd", "abcabd", 3, 0, 1, 3, 9, "a term repeating its own start"},
        {"ab", "abc", 3, 0, 0, 0, 0, "a term longer than the text"},
        {"abcabc", "abc", 3, 1, 1, 3, 6, "inside a word from a start offset, flags 3"},
        {"ab" + kColour + "cab", "abc", 3, 3, 0, 0, 0, "a start inside a code"},
        {"a" + kColour + "bc", "bc", 0, 2, 0, 0, 0, "a start inside a code still sees the letter ahead of the code"},
    };
    for (const BufferCase& c : cases) {
        SCOPED_TRACE(c.why);
        TextHit hit{0xEEEE, 0xEEEE};
        EXPECT_EQ(lect32::SearchTextBuffer(kLower, bytes(c.text), bytes(c.term), c.flags, c.start, &hit), c.found);
        if (c.found) {
            EXPECT_EQ(hit.start, c.hitStart);
            EXPECT_EQ(hit.end, c.hitEnd);
        }
        // With a null hit pointer the search must still give the same result, only without a
        // range.
        EXPECT_EQ(lect32::SearchTextBuffer(kLower, bytes(c.text), bytes(c.term), c.flags, c.start, nullptr), c.found)
            << "without a hit asked for";
    }
}

// The table folds term and text alike, so ČAS and čas both find Čas. The case-keeping table finds
// only the exact "Čas".
TEST(SearchTextBuffer, FoldsThroughTheTableGiven) {
    const std::string text = winplat::cp1250::fromUtf8("Je Čas ŘEKY");
    const std::string lower = winplat::cp1250::fromUtf8("čas");
    const std::string upper = winplat::cp1250::fromUtf8("ČAS");
    const std::string river = winplat::cp1250::fromUtf8("řeky");
    EXPECT_EQ(lect32::SearchTextBuffer(kLower, bytes(text), bytes(lower), 0, 0, nullptr), 1);
    EXPECT_EQ(lect32::SearchTextBuffer(kLower, bytes(text), bytes(upper), 0, 0, nullptr), 1) << "the term is folded too";
    EXPECT_EQ(lect32::SearchTextBuffer(kLower, bytes(text), bytes(river), 0, 0, nullptr), 1);

    const lect32::FoldingTable& keepCase = lect32::FoldingFor(1);
    EXPECT_EQ(lect32::SearchTextBuffer(keepCase, bytes(text), bytes(lower), 0, 0, nullptr), 0);
    EXPECT_EQ(lect32::SearchTextBuffer(keepCase, bytes(text), bytes(upper), 0, 0, nullptr), 0);
    const std::string exact = winplat::cp1250::fromUtf8("Čas");
    EXPECT_EQ(lect32::SearchTextBuffer(keepCase, bytes(text), bytes(exact), 0, 0, nullptr), 1);
}

// Terms run from 1 to 255 bytes and texts up to 65535, so every offset fits the 16-bit hit fields.
TEST(SearchTextBuffer, RefusesTermsAndTextsBeyondItsLimits) {
    const std::string longest(255, 'a');
    EXPECT_EQ(lect32::SearchTextBuffer(kLower, bytes(longest), bytes(longest), 0, 0, nullptr), 1);
    const std::string tooLong(256, 'a');
    EXPECT_EQ(lect32::SearchTextBuffer(kLower, bytes(tooLong), bytes(tooLong), 0, 0, nullptr), 0);
    EXPECT_EQ(lect32::SearchTextBuffer(kLower, bytes("abc"), bytes(""), 3, 0, nullptr), 0);

    std::string text(65535, ' ');
    // abc takes bytes 65532 to 65534, so the hit ends at 65535, the largest end a 16-bit field
    // holds.
    text.replace(65532, 3, "abc");
    TextHit hit;
    EXPECT_EQ(lect32::SearchTextBuffer(kLower, bytes(text), bytes("abc"), 0, 0, &hit), 1);
    EXPECT_EQ(hit.end, 65535);
    text += ' ';
    EXPECT_EQ(lect32::SearchTextBuffer(kLower, bytes(text), bytes("abc"), 0, 0, nullptr), 0) << "offsets past 16 bits";
}

// Every hit of a walk, as (start, end) pairs.
std::vector<std::pair<int, int>> WalkAll(const std::string& text, const std::string& term, uint8_t flags) {
    // One search object walks by Next. Once Next returns 0, a further call must return 0 too.
    lect32::TextBufferSearch search(kLower, bytes(text), bytes(term), flags);
    std::vector<std::pair<int, int>> hits;
    TextHit hit;
    while (search.Next(&hit)) hits.emplace_back(hit.start, hit.end);
    EXPECT_EQ(search.Next(&hit), 0) << "a walk past its last hit stays at the end";
    return hits;
}

// "aaaa" with "aa" and flags 3 hits at 0, 1 and 2, each widened to the word's end at 4; with flag
// 1 only the match at 2 ends the word. In the cp1250 text, časy fails the test after the match
// unless flag 2 widens it to 16..20. "abcab" + kFormat + "c" gives two hits ending at 5 + 7 + 1 =
// 13.
TEST(TextBufferSearch, WalksEveryHitInOrder) {
    using Hits = std::vector<std::pair<int, int>>;
    const std::string czech = winplat::cp1250::fromUtf8("Čas, čas a ČAS; časy");
    const std::string czechTerm = winplat::cp1250::fromUtf8("čAs");
    struct WalkCase {
        std::string text, term;
        uint8_t flags;
        Hits hits;
        const char* why;
    };
    const WalkCase cases[] = {
        {"abc x abc", "abc", 0, {{0, 3}, {6, 9}}, "hits at the very start and the very end"},
        {"aaaa", "aa", 3, {{0, 4}, {1, 4}, {2, 4}}, "overlapping hits, each widened to the word's end"},
        {"aaaa", "aa", 1, {{2, 4}}, "overlapping matches, only the last ending a word"},
        {"aaa aaa", "a", 0, {}, "no single letter stands alone"},
        {"a b a", "a", 0, {{0, 1}, {4, 5}}, "a one-letter term"},
        {czech, czechTerm, 0, {{0, 3}, {5, 8}, {11, 14}}, "cp1250 capitals folded, whole words only"},
        {czech, czechTerm, 2, {{0, 3}, {5, 8}, {11, 14}, {16, 20}}, "flag 2 widens the last to its word"},
        {"ab" + kColour + "c abc", "abc", 0, {{0, 7}, {8, 11}}, "a hit over a code, then a plain one"},
        {"abcab" + kFormat + "c", "abc", 3, {{0, 13}, {3, 13}}, "the second running over a code"},
        {"abc ab\x02" "c abc", "abc", 0, {{0, 3}}, "a damaged code ends the walk"},
        {"ab", "abc", 3, {}, "a term longer than the text"},
        {"", "abc", 3, {}, "an empty text"},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(WalkAll(c.text, c.term, c.flags), c.hits);
    }
}

// First restarts at the given offset, and Next goes on behind the last hit. From 5 the only hit is
// at 8, and Next finds none. From 0 the walk finds 0 and then 4. A start equal to the text's 11
// bytes finds nothing and leaves the walk at its end.
TEST(TextBufferSearch, FirstRestartsTheWalk) {
    const std::string text = "abc abc abc";
    lect32::TextBufferSearch search(kLower, bytes(text), bytes("abc"), 0);
    TextHit hit;
    ASSERT_EQ(search.First(5, &hit), 1);
    EXPECT_EQ(hit.start, 8);
    EXPECT_EQ(search.Next(&hit), 0) << "the last hit was found";
    ASSERT_EQ(search.First(0, &hit), 1);
    EXPECT_EQ(hit.start, 0);
    ASSERT_EQ(search.Next(&hit), 1);
    EXPECT_EQ(hit.start, 4);
    EXPECT_EQ(search.First(11, &hit), 0) << "a start at the end";
    EXPECT_EQ(search.Next(&hit), 0) << "leaves nothing to walk";
}

// The same limits hold as for SearchTextBuffer: an empty or 256-byte term, or a 65536-byte text,
// makes the search unusable. First and Next then return 0.
TEST(TextBufferSearch, RefusesWhatSearchTextBufferRefuses) {
    const std::string text = "abc";
    for (const std::string& term : {std::string(), std::string(256, 'a')}) {
        lect32::TextBufferSearch search(kLower, bytes(text), bytes(term), 3);
        EXPECT_FALSE(search.usable());
        TextHit hit;
        EXPECT_EQ(search.First(0, &hit), 0);
        EXPECT_EQ(search.Next(&hit), 0);
    }
    const std::string longest(255, 'a');
    EXPECT_TRUE(lect32::TextBufferSearch(kLower, bytes(text), bytes(longest), 3).usable());
    const std::string tooLong(65536, 'a');
    EXPECT_FALSE(lect32::TextBufferSearch(kLower, bytes(tooLong), bytes(text), 3).usable());
    EXPECT_TRUE(lect32::TextBufferSearch(kLower, bytes(tooLong).first(65535), bytes(text), 3).usable());
}

// Each search keeps the table it was built with. The case-keeping walk skips ABC at 6 and reaches
// 12, while the folding walk, called in between, finds ABC at 6.
TEST(TextBufferSearch, KeepsTheFoldingItWasMadeWith) {
    const std::string text = "abc x ABC x abc";
    lect32::TextBufferSearch kept(lect32::FoldingFor(1), bytes(text), bytes("abc"), 0);
    lect32::TextBufferSearch folded(kLower, bytes(text), bytes("abc"), 0);
    TextHit hit;
    ASSERT_EQ(kept.Next(&hit), 1);
    ASSERT_EQ(folded.Next(&hit), 1);
    ASSERT_EQ(kept.Next(&hit), 1) << "the walk keeping case passes the capitals by";
    EXPECT_EQ(hit.start, 12);
    ASSERT_EQ(folded.Next(&hit), 1) << "the other walk still folds case";
    EXPECT_EQ(hit.start, 6);
}

// The rules over the text's characters listed first, every place compared in full: what the
// search must agree with on texts full of near misses, codes and damage.
struct Reference {
    // Byte offsets of the text's characters in order, codes skipped.
    std::vector<size_t> characters;

    explicit Reference(const std::string& text) {
        // SkipSequences moves past any code at at. kNoSequence marks a damaged code, which ends
        // the list just as it ends the text for the search.
        for (size_t at = 0;; ++at) {
            at = lect32::SkipSequences(bytes(text), at);
            if (at == lect32::kNoSequence || at >= text.size()) break;
            characters.push_back(at);
        }
    }

    // Compares the folded term at every character position. character() returns '.' past the last
    // character, so the text's edges act as separators. A hit runs from its first character's
    // offset to one byte past its last character, so codes inside the word are covered and codes
    // behind it are not.
    std::vector<std::pair<int, int>> Hits(const std::string& text, const std::string& term, uint8_t flags) const {
        const auto& fold = kLower;
        const auto character = [&](size_t i) {
            return i < characters.size() ? static_cast<uint8_t>(text[characters[i]]) : uint8_t{'.'};
        };
        std::vector<std::pair<int, int>> hits;
        for (size_t i = 0; i + term.size() <= characters.size(); ++i) {
            size_t j = 0;
            while (j < term.size() && fold[character(i + j)] == fold[static_cast<uint8_t>(term[j])]) ++j;
            if (j < term.size()) continue;
            const uint8_t before = i > 0 ? character(i - 1) : uint8_t{'.'};
            // With bit 1 clear, the character before the match must separate words.
            if (!(flags & 1) && !lect32::IsSearchSeparator(before)) continue;
            size_t last = i + term.size() - 1;
            if (!(flags & 2) && !lect32::IsSearchSeparator(character(last + 1))) continue;
            // With bit 2 set, last moves on over characters, never codes, to the word's end.
            if (flags & 2)
                while (last + 1 < characters.size() && !lect32::IsSearchSeparator(character(last + 1))) ++last;
            hits.emplace_back(static_cast<int>(characters[i]), static_cast<int>(characters[last] + 1));
        }
        return hits;
    }
};

TEST(TextBufferSearch, AgreesWithTheRulesOnRandomTexts) {
    // A fixed seed keeps the 3000 rounds the same on every run.
    std::mt19937 random(37);
    const std::string pieces[] = {"a", "A", "b", " ", "ab", "\xE8", "\xC8", "-", "\t", kColour, kFormat, "\x02"};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const size_t pieceCount = random() % 40;
        // On rounds not divisible by 3 the last piece, a lone byte 2 that damages the text, is
        // left out, so most texts are read to their end.
        for (size_t i = 0; i < pieceCount; ++i) text += pieces[random() % (std::size(pieces) - (round % 3 ? 1 : 0))];
        std::string term;
        const size_t termLength = 1 + random() % 5;
        for (size_t i = 0; i < termLength; ++i) term += "aAb\xE8"[random() % 4];
        const auto flags = static_cast<uint8_t>(random() % 4);
        SCOPED_TRACE(testing::Message() << "round " << round);
        // The walk must match the reference in full. A single search from a random start must
        // return the first expected hit that begins at or after that start.
        const auto expected = Reference(text).Hits(text, term, flags);
        ASSERT_EQ(WalkAll(text, term, flags), expected);
        const size_t start = text.empty() ? 0 : random() % text.size();
        TextHit hit;
        const auto first = std::find_if(expected.begin(), expected.end(),
                                        [&](const auto& h) { return h.first >= static_cast<int>(start); });
        ASSERT_EQ(lect32::SearchTextBuffer(kLower, bytes(text), bytes(term), flags, start, &hit), first != expected.end() ? 1 : 0);
        if (first != expected.end()) {
            ASSERT_EQ(std::make_pair(int{hit.start}, int{hit.end}), *first);
        }
    }
}

// A search that keeps its place finds what a search from the text's start finds, wherever the
// place was left and the start lies: on the codes' first byte, inside payloads whose bytes look
// like codes (2 and 1 inside a colour pair, zeros inside a format), on the closing byte, behind
// a damaged sequence.
TEST(TextSearchPlace, ResumedSearchesFindWhatSearchesFromTheStartFind) {
    const std::string colourOfCodes("\x02\x02\x01\x02", 4);  // a colour pair whose payload is 2, 1
    struct PlaceCase {
        std::string text, term;
        uint8_t flags;
    };
    const PlaceCase cases[] = {
        {"ab" + colourOfCodes + "ab ab" + colourOfCodes + "ab", "ab", 3},
        {"ab" + colourOfCodes + "ab ab" + colourOfCodes + "ab", "ab", 0},
        {"x ab" + kFormat + " ab" + kColour + "abab", "ab", 2},
        {"ab ab" + kColour + "ab" + std::string("\x02\x01", 2) + " ab", "ab", 3},  // damaged pair: the text ends there
        {std::string("\x02 ab\x02", 5) + "ab " + colourOfCodes + " ab", "ab", 1},
        {"a" + kColour + "b a" + kColour + " b ab", "ab", 0},
        {"aaa aa", "aa", 2},                  // a match right behind a hit's first letter
        {"aa" + kColour + "aa aa", "aa", 2},  // and the letter ahead of a code
    };
    for (const PlaceCase& c : cases) {
        // left and start both run one past the text's size, so places and starts beyond the end
        // are covered too.
        for (size_t left = 0; left <= c.text.size() + 1; ++left) {
            for (size_t start = 0; start <= c.text.size() + 1; ++start) {
                SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(c.text) << " flags " << int{c.flags}
                                                << " place left at a search from " << left << ", start " << start);
                lect32::TextSearchPlace place;
                TextHit ignored;
                // This call only leaves the place somewhere; its result is not needed.
                lect32::SearchTextBuffer(kLower, bytes(c.text), bytes(c.term), c.flags, left, &ignored, place);
                TextHit expected{}, resumed{};
                const int found = lect32::SearchTextBuffer(kLower, bytes(c.text), bytes(c.term), c.flags, start, &expected);
                // The resumed search must agree with the fresh one in its result and its range.
                ASSERT_EQ(lect32::SearchTextBuffer(kLower, bytes(c.text), bytes(c.term), c.flags, start, &resumed, place), found);
                if (found) {
                    ASSERT_EQ(resumed.start, expected.start);
                    ASSERT_EQ(resumed.end, expected.end);
                }
            }
        }
    }
}

// Hit after hit from behind each hit's end, as a page marks its words, with one place kept.
TEST(TextSearchPlace, OnePlaceKeptAcrossAWalkAndAnotherTerm) {
    // The four hits are "text" at 0, at 9 behind the colour code, at 15 before the format code,
    // and at 33. "texty" at 27 fails the test after the match under flags 0.
    const std::string text = "text " + kColour + "text, text " + kFormat + "texty text" + kColour;
    lect32::TextSearchPlace place;
    std::vector<std::pair<int, int>> hits;
    TextHit hit;
    // Each search starts one byte behind the previous hit's end and reuses the same place.
    for (size_t from = 0; lect32::SearchTextBuffer(kLower, bytes(text), bytes("text"), 0, from, &hit, place); from = hit.end + 1u)
        hits.emplace_back(hit.start, hit.end);
    EXPECT_EQ(hits, WalkAll(text, "text", 0));
    EXPECT_EQ(hits.size(), 4u);
    // The place left behind the last hit serves a search for another term behind it.
    place = {};
    // From 12, inside the word at 9, flags 3 find the word at 15, and the place is left at 16.
    ASSERT_EQ(lect32::SearchTextBuffer(kLower, bytes(text), bytes("text"), 3, 12, &hit, place), 1);
    ASSERT_EQ(place.at, 16u);
    // texty is found at 27, searching on from the place left at 16.
    ASSERT_EQ(lect32::SearchTextBuffer(kLower, bytes(text), bytes("texty"), 0, 16, &hit, place), 1);
    EXPECT_EQ(hit.start, 27);
    // The place lies ahead of the start at 0, and the search still finds the hit at 0.
    EXPECT_EQ(lect32::SearchTextBuffer(kLower, bytes(text), bytes("text"), 0, 0, &hit, place), 1) << "a place ahead of the start";
    EXPECT_EQ(hit.start, 0);
}

// A place left in other bytes is not taken up: another buffer of the same size, or the same buffer
// holding another text.
TEST(TextSearchPlace, APlaceOfAnotherTextIsIgnored) {
    const std::string other = "ab abc";
    const std::string codes("\x02" "ab\x02" "ab", 6);  // a colour pair of "ab", then the word "ab"
    lect32::TextSearchPlace place;
    TextHit hit;
    // The hit at 0 leaves the place at 1.
    ASSERT_EQ(lect32::SearchTextBuffer(kLower, bytes(other), bytes("ab"), 3, 0, &hit, place), 1);
    ASSERT_EQ(place.at, 1u);
    // codes has the same six-byte size, but its byte 1 lies in a colour pair's payload. The search
    // must read this text afresh and find the word at 4, not the payload's ab.
    ASSERT_EQ(lect32::SearchTextBuffer(kLower, bytes(codes), bytes("ab"), 3, 1, &hit, place), 1);
    EXPECT_EQ(hit.start, 4) << "the place of a text of the same size elsewhere";

    std::string buffer;
    // The reserve keeps the string's storage in place when it is reassigned, so the second text
    // lies at the same address with another size.
    buffer.reserve(64);
    buffer = other;
    const uint8_t* const data = bytes(buffer).data();
    place = {};
    ASSERT_EQ(lect32::SearchTextBuffer(kLower, bytes(buffer), bytes("ab"), 3, 0, &hit, place), 1);
    buffer = codes + " ";
    ASSERT_EQ(bytes(buffer).data(), data) << "the buffer was to stay where it was";
    ASSERT_EQ(lect32::SearchTextBuffer(kLower, bytes(buffer), bytes("ab"), 3, 1, &hit, place), 1);
    EXPECT_EQ(hit.start, 4) << "the place of a text of another size in the same buffer";
}

}  // namespace
