// The search areas of a document: named groups of its pages (chapters, say) that a search may be
// limited to. A document keeps them in its record type 13: a format byte, a u16 area count, and
// when the count is positive the names (a string list) and a page mask block (byte element size 4,
// u16 page count, a u32 per page, bit k = area k); from format 2 a u32 extra value.
#ifndef LECT32_NAVIGATE_SEARCH_AREAS_H
#define LECT32_NAVIGATE_SEARCH_AREAS_H

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "store/containers/flag_words.h"

namespace lect32 {

class VazaziFile;

inline constexpr int kSearchAreasRecord = 13;
// A page mask has 32 bits: areas from this one on are listed but never limit a search.
inline constexpr uint16_t kMaskableAreas = 32;

class SearchAreas {
public:
    // Reads record type 13 of the document: 0 when the record is missing (the old areas kept);
    // else the old areas go and 1. A damaged record keeps what was read before the damage; a mask
    // block whose element size is not 4 counts as no masks (every page outside every area).
    int ReadFromDocument(VazaziFile& document);
    void Clear();

    uint16_t GetCount() const { return count_; }
    const std::vector<std::string>& Names() const { return names_; }
    uint32_t Extra() const { return extra_; }
    uint16_t MaskedPageCount() const { return masks_.GetCount(); }

    // Whether the page's value shares a bit with the mask (pages past the block: never).
    bool IsPageInAreas(uint16_t page, uint32_t mask);
    // Clears pageFlags[p] for every page outside the mask's areas, pages past the block included.
    void FilterPages(std::span<uint8_t> pageFlags, uint32_t mask);

private:
    uint16_t count_ = 0;
    std::vector<std::string> names_;
    DwordArray masks_;
    uint32_t extra_ = 0;
};

}  // namespace lect32

#endif
