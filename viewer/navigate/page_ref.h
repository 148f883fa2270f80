// A page of some member of the linked set: what contents-tree targets, history entries, search
// hits, bookmarks and notes hold. Stored (and handed around in arrays) as three bytes: the s16
// page number little-endian, then the member index.
#ifndef LECT32_NAVIGATE_PAGE_REF_H
#define LECT32_NAVIGATE_PAGE_REF_H

#include <array>
#include <cstdint>

namespace lect32 {

struct PageRef {
    int16_t page = 0;
    uint8_t member = 0;  // 255: the active member, where the taker allows it

    bool operator==(const PageRef&) const = default;
};

inline constexpr size_t kPageRefSize = 3;
using PageRefBytes = std::array<uint8_t, kPageRefSize>;

inline PageRefBytes PackPageRef(PageRef ref) {
    const auto page = static_cast<uint16_t>(ref.page);
    return {static_cast<uint8_t>(page), static_cast<uint8_t>(page >> 8), ref.member};
}

inline PageRef UnpackPageRef(const PageRefBytes& bytes) {
    return {static_cast<int16_t>(bytes[0] | (bytes[1] << 8)), bytes[2]};
}

}  // namespace lect32

#endif
