/*
 * Reads a document's search-area record into an area count, names, per-page masks and an extra
 * value, and answers whether a page lies in a given mask.
 */
#include "navigate/search_areas.h"

#include <algorithm>

#include "store/containers/mem_reader.h"
#include "store/records/vazazi_file.h"
#include "store/strings/string_list.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: search areas");

}  // namespace

void SearchAreas::Clear() {
    count_ = 0;
    names_.clear();
    masks_.Clear();
    extra_ = 0;
}

int SearchAreas::ReadFromDocument(VazaziFile& document) {
    MemReader record;
    // Clear comes only after the record is found, so a missing record keeps the earlier areas.
    if (document.ReadRecordByType(kSearchAreasRecord, 0, record) != 1) return 0;
    Clear();
    uint8_t format = 0;
    uint16_t count = 0;
    if (!record.ReadByte(format) || !record.ReadWord(count)) return refuse(1, "record cut before its area count");
    count_ = count;
    if (count > 0) {
        StringList names;
        if (!names.Load(record)) return refuse(1, "area names damaged");
        char name[256];
        for (uint16_t k = 0; k < names.GetCount(); ++k) {
            const uint16_t length = names.GetBytes(k, name);
            // A name is cut to 255 bytes, one short of the buffer.
            names_.emplace_back(name, std::min<uint16_t>(length, 255));
        }
        if (!masks_.Load(record)) return refuse(1, "page masks damaged or not of 4 bytes");
    }
    uint32_t extra = 0;
    // The extra value is optional even from format 2: a record that ends after the masks leaves it
    // at 0.
    if (format >= 2 && record.ReadDword(extra)) extra_ = extra;
    return 1;
}

bool SearchAreas::IsPageInAreas(uint16_t page, uint32_t mask) {
    // Pages past the mask block have no value and so lie outside every area.
    if (page >= masks_.GetCount()) return false;
    return (masks_.GetAt(page) & mask) != 0;
}

void SearchAreas::FilterPages(std::span<uint8_t> pageFlags, uint32_t mask) {
    // A member has at most 65535 pages, so its page map is never longer.
    masks_.FilterByMask(pageFlags.data(), static_cast<uint16_t>(std::min<size_t>(pageFlags.size(), 0xFFFF)), mask);
}

}  // namespace lect32
