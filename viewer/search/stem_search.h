// Looking for a word by its stem in one text buffer: the text is read word by word, each word
// folded and reduced to its stems by the word-forms library, and a stem equal to the term is a hit.
#ifndef LECT32_SEARCH_STEM_SEARCH_H
#define LECT32_SEARCH_STEM_SEARCH_H

#include <cstddef>
#include <cstdint>
#include <span>

#include "search/text_buffer_search.h"

namespace lect32 {

class Lemmatizer;

// The first word beginning at or after 'start' whose stem is the term: 1, with the hit (the word's
// first letter, behind its last) stored when one is asked for, else 0; a word that 'start' falls
// inside counts from there. Letters are folded through
// 'fold' (search_folding.h) and a word keeps at most 255 of them; control sequences are passed
// over inside a word, and a damaged one ends the text. With kTermMayEndInsideWord a word matches
// when it is longer than the term and begins with it; otherwise each stem of the word is tried,
// and a word without stems matches when it equals the term. The term is compared as given.
int SearchTextBufferByStems(const FoldingTable& fold, std::span<const uint8_t> text, std::span<const uint8_t> term,
                            uint8_t flags, size_t start, TextHit* hit, Lemmatizer& lemmatizer);

}  // namespace lect32

#endif
