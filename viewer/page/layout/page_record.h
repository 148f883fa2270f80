// A page record (numbered record n of a document is page n) taken apart, little-endian:
//
//   the content: u16 (not the view's), u16 row count and the rows with their tables, byte (not
//     the view's), the object list -- exactly what DocumentView::LoadPage reads;
//   byte, byte, the keyword items: a keyed-text list in saved string-list form (entry header
//     {u8 used, u8 length, u16 key});
//   byte, the related pages: byte format, u16 count, per entry u16 page, byte link and (format 2
//     and later) u16 link number;
//   byte, the page's own style in its file form (page_style_form.h), which begins with its own
//     version byte.
//
// Where the content ends is not stored: it is where the view's own reader stops, so the record
// is split by reading the content through that reader. Every part must be there and whole;
// whatever follows the style is left alone.
#ifndef LECT32_PAGE_PAGE_RECORD_H
#define LECT32_PAGE_PAGE_RECORD_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "page/model/page_style.h"

namespace winplat {
class ByteReader;
}

namespace lect32 {

// A word of the page's keyword items (cp1250) and the key it is stored under.
struct PageKeyword {
    uint16_t key = 0;
    std::string text;
    bool operator==(const PageKeyword&) const = default;
};

// One of the page's related pages: a page of the document that link number 'linkNumber' (of
// the link kind 'link') names.
struct PageRelation {
    int16_t page = -1;
    uint8_t link = 0;
    uint16_t linkNumber = 0;
    bool operator==(const PageRelation&) const = default;
};

struct PageRecordParts {
    std::vector<uint8_t> content;  // rows and objects, for DocumentView::LoadPage
    std::vector<PageKeyword> keywords;
    std::vector<PageRelation> relations;
    PageStyle style;
    size_t length = 0;  // the record's bytes the parts took, up to the style's end
};

// The keyword items as the record holds them (the keyword pane's byte, then the keyed-text list)
// from 'in', which is left just past the list. False, with the debug output saying why, when the
// list is cut short or damaged.
bool ReadKeywordItems(winplat::ByteReader& in, std::vector<PageKeyword>& keywords);

// The related pages as the record holds them (format byte, count, entries), read from 'in'; the
// count is bounded by what 'in' holds. False, with the debug output saying why, when cut short.
bool ReadPageRelations(winplat::ByteReader& in, std::vector<PageRelation>& relations);

// Splits 'record' into 'parts'. False, with 'parts' unspecified and the debug output naming the
// check that refused, when a part is missing, cut short or damaged.
bool SplitPageRecord(std::span<const uint8_t> record, PageRecordParts& parts);

}  // namespace lect32

#endif
