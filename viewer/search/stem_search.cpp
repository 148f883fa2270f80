/*
 * Finds a term in a text buffer by comparing it with the stems of each word. TextWord collects one
 * word's folded letters and its span as the loop in SearchTextBufferByStems walks every character,
 * and WordMatches judges each finished word.
 */
#include "search/stem_search.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "search/lemmatizer.h"
#include "search/search_folding.h"
#include "text/control_codes.h"

namespace lect32 {

namespace {

// One word of the text as it was read: its folded letters and where it lies.
struct TextWord {
    std::array<uint8_t, kMaxStem> letters{};
    size_t length = 0;
    size_t start = 0, end = 0;
};

bool Equal(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool WordMatches(const TextWord& word, std::span<const uint8_t> term, uint8_t flags, Lemmatizer& lemmatizer) {
    const std::span<const uint8_t> letters(word.letters.data(), word.length);
    // The word must be longer than the term: "book" matches "books" but not "book".
    if (flags & kTermMayEndInsideWord)
        return letters.size() > term.size() && std::equal(term.begin(), term.end(), letters.begin());
    // A word the library has no stems for is compared whole.
    const int count = lemmatizer.CountStems(letters);
    if (count == 0) return Equal(letters, term);
    std::array<uint8_t, kMaxStem + 1> stem;
    for (int k = 0; k < count; ++k) {
        const size_t length = lemmatizer.GetStem(letters, k, stem);
        if (Equal(std::span<const uint8_t>(stem.data(), length), term)) return true;
    }
    return false;
}

}  // namespace

int SearchTextBufferByStems(const FoldingTable& fold, std::span<const uint8_t> text, std::span<const uint8_t> term,
                            uint8_t flags, size_t start, TextHit* hit, Lemmatizer& lemmatizer) {
    // Offsets in the hit are 16-bit, so longer texts are refused. An empty term, or a start at or
    // past the end, finds nothing.
    if (term.empty() || text.size() > UINT16_MAX || start >= text.size()) return 0;
    TextWord word;
    bool inWord = false;
    // Sequences are walked from the text's start: only so is it known where 'start' lies.
    for (size_t at = 0;; ++at) {
        // A damaged sequence (kNoSequence) is treated like the text's end, so a word open there is
        // still tried.
        at = SkipSequences(text, at);
        const bool atEnd = at == kNoSequence || at >= text.size();
        const bool letter = !atEnd && LetterClass(text[at]) != kSeparatorClass;
        // A word begins no earlier than start: with "reading" and start 2, the word read is
        // "ading".
        if (letter && !inWord && at >= start) {
            inWord = true;
            word.length = 0;
            word.start = at;
        }
        if (letter && inWord) {
            // Letters past the array's capacity are dropped, but the end still advances, so the
            // hit covers the whole word.
            if (word.length < word.letters.size()) word.letters[word.length++] = fold[text[at]];
            word.end = at + 1;
        } else if (inWord) {
            inWord = false;
            if (WordMatches(word, term, flags, lemmatizer)) {
                if (hit) *hit = {static_cast<uint16_t>(word.start), static_cast<uint16_t>(word.end)};
                return 1;
            }
        }
        if (atEnd) return 0;
    }
}

}  // namespace lect32
