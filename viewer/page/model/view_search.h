// A search through what a page shows: its rows, the tables in its rows and its text frames all
// take the same query form, so that one search reaches them all.
//
// A query is its words (per word a flags byte) and a finder that finds one of them in one text:
// the reader's search matcher for the search of the document, or FinderFor for a plain string
// (the search inside a text frame).
#ifndef LECT32_PAGE_VIEW_SEARCH_H
#define LECT32_PAGE_VIEW_SEARCH_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace lect32 {

// A hit: where it starts and where it ends (the offset after its last byte).
struct FoundRange {
    uint16_t start = 0;
    uint16_t end = 0;
    bool operator==(const FoundRange&) const = default;
};

// A search query taken apart: per word, its flags byte (bit 4: not marked, bit 8: not stemmed).
struct QueryWords {
    static constexpr uint8_t kNotMarked = 4;
    static constexpr uint8_t kNotStemmed = 8;
    std::vector<uint8_t> flags;
};

// Finds query word 'word' in 'text' from 'from'; 'stem' asks for the stem matcher.
using ViewWordFinder =
    std::function<std::optional<FoundRange>(size_t word, std::span<const uint8_t> text, size_t from, bool stem)>;

// A plain string looked for in a text frame (cp1250), matched as the text store matches: control
// codes skipped, cp1250 case folded unless matchCase, whole words when asked.
struct FrameSearch {
    std::string_view text;
    bool matchCase = false;
    bool wholeWords = false;
};

// The string as a query of one word, and its finder. The search's text must outlive the finder.
inline const QueryWords kOneWord{{0}};
ViewWordFinder FinderFor(const FrameSearch& search);

}  // namespace lect32

#endif
