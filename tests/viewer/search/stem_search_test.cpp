// A term looked for by stems, word by word, through the binding and a fake word-forms library
// that knows hradu and hradem (stem hrad) and dvojice (stems dvoj and dvojka).
#include <cstdint>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "fake_mlib_folder.h"
#include "search/lemmatizer.h"
#include "search/search_folding.h"
#include "search/stem_search.h"

namespace {

using lect32::TextHit;

std::span<const uint8_t> bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A four-byte colour pair, 2, two payload bytes, 2, of the kind a search passes over inside words.
const std::string kColour("\x02\x07\x09\x02", 4);

struct StemCase {
    std::string text;
    std::string term;
    uint8_t flags;
    size_t start;
    int found;
    uint16_t hitStart, hitEnd;
    const char* why;
};

class StemSearch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(lemmatizer.Load(), 1);
        ASSERT_EQ(lemmatizer.OpenDictionary(1029, false), 1);
    }

    // The hit starts at 0xEEEE, so a range the search fails to write shows. The range is checked
    // only when something was found.
    void check(const StemCase& c) {
        SCOPED_TRACE(c.why);
        TextHit hit{0xEEEE, 0xEEEE};
        EXPECT_EQ(lect32::SearchTextBufferByStems(*fold, bytes(c.text), bytes(c.term), c.flags, c.start, &hit, lemmatizer),
                  c.found);
        if (c.found) {
            EXPECT_EQ(hit.start, c.hitStart);
            EXPECT_EQ(hit.end, c.hitEnd);
        }
    }

    fake_mlib::ProgramFolder folder{FAKE_MLIB_PATH};
    lect32::Lemmatizer lemmatizer;
    // Held as a pointer so a test can switch to the case-keeping table before calling check.
    const lect32::FoldingTable* fold = &lect32::LowerCaseTable();
};

// Each word is folded and stemmed. It matches when one of its stems equals the term, or, having no
// stems, when it equals the term itself. Flag 2 skips stemming and asks for a longer word
// beginning with the term. The code inside "hr" + code + "adu." stays inside the word, so the hit
// runs 2 + 4 + 3 = 9 bytes. The 300-letter word is stemmed from its first 255 letters, yet its hit
// covers all 300.
TEST_F(StemSearch, TableOfCases) {
    const std::string longWord(300, 'a');
    const StemCase cases[] = {
        {"Na hradu stál", "hrad", 0, 0, 1, 3, 8, "a form found by its stem"},
        {"NA HRADEM", "hrad", 0, 0, 1, 3, 9, "letters folded before stemming"},
        {"hrad", "hrad", 0, 0, 1, 0, 4, "a word without stems matches when equal"},
        {"hradba", "hrad", 0, 0, 0, 0, 0, "and not otherwise"},
        {"hradu", "hradu", 0, 0, 0, 0, 0, "a word with stems matches by them alone"},
        {"dvojice", "dvoj", 0, 0, 1, 0, 7, "the first stem"},
        {"dvojice", "dvojka", 0, 0, 1, 0, 7, "the second stem, asked for with the word itself"},
        {"hrad", "hrad", 2, 0, 0, 0, 0, "flag 2: the term itself is no match"},
        {"hradba hrad", "hrad", 2, 0, 1, 0, 6, "flag 2: a longer word beginning with it"},
        {"hradu", "hrad", 2, 0, 1, 0, 5, "flag 2 does not stem"},
        {"hr" + kColour + "adu.", "hrad", 0, 0, 1, 0, 9, "a code inside a word"},
        {"x\thradu\ny", "hrad", 0, 0, 1, 2, 7, "tab and line feed end words"},
        {"hradu hradem", "radu", 0, 1, 1, 1, 5, "a start inside a word counts from there"},
        {"hradu hradem", "hrad", 0, 5, 1, 6, 12, "the next word from a later start"},
        {"hradu", "hrad", 0, 5, 0, 0, 0, "start at the end: an empty range"},
        {"hradu\x01", "hrad", 0, 0, 1, 0, 5, "a damaged code at the end ends the word"},
        {"x\x01hradu", "hrad", 0, 0, 0, 0, 0, "nothing behind a damaged code"},
        {longWord, std::string(255, 'a'), 0, 0, 1, 0, 300, "a word keeps 255 letters, its hit all"},
        {"", "hrad", 0, 0, 0, 0, 0, "an empty text"},
    };
    for (const StemCase& c : cases) check(c);
}

// With the dictionary closed no word has stems, so only a word equal to the term matches.
TEST_F(StemSearch, WithoutADictionaryWordsMustEqualTheTerm) {
    lemmatizer.CloseDictionary();
    check({"hradu hrad", "hrad", 0, 0, 1, 6, 10, "no stems: equality"});
    check({"hradu", "hrad", 0, 0, 0, 0, 0, "no stems: a form is not found"});
}

// With case kept, HRADU reaches the library as written, the fake library knows no stems for it,
// and only the identical term matches.
TEST_F(StemSearch, CaseKeptWhenFoldingKeepsIt) {
    fold = &lect32::FoldingFor(1);
    check({"HRADU", "hrad", 0, 0, 0, 0, 0, "HRADU unknown to the library, unequal to the term"});
    check({"HRADU", "HRADU", 0, 0, 1, 0, 5, "equal as written"});
}

}  // namespace
