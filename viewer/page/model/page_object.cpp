/*
 * Implements the object record's byte conversion through field_codec, reading a shorter or partial
 * record over the current values, the x that horizontal placement gives, the test for a
 * layout-relevant change and the clearing of per-showing state.
 */
#include "page/model/page_object.h"

#include "page/model/field_codec.h"

namespace lect32 {

PageObject::Bytes PageObject::Encode() const { return field_codec::Encode(*this); }

PageObject PageObject::Decode(std::span<const uint8_t, kSize> bytes) { return field_codec::Decode<PageObject>(bytes); }

bool PageObject::ReadPrefix(winplat::ByteReader& in, size_t count) {
    // Starting from this record's own encoding makes every byte past 'count' keep its current
    // value once Decode rebuilds the record.
    Bytes bytes = Encode();
    if (count > kSize || !in.bytes(bytes.data(), count)) return false;
    *this = Decode(bytes);
    return true;
}

int16_t PageObject::PlacedX(int layoutWidth) const {
    switch (placement) {
    case 1: return 0;
    case 2: return static_cast<int16_t>(layoutWidth - width);
    case 3: {
        int centred = layoutWidth / 2 - width / 2;
        // Example: a layout width of 101 and a width of 30 give 35; the right gap is 36, so x
        // becomes 36.
        if (centred > 0 && centred < layoutWidth - centred - width) ++centred;
        return static_cast<int16_t>(centred < 0 ? 0 : centred);
    }
    default: return x;
    }
}

bool PageObject::LayoutDiffers(const PageObject& other) const {
    return placement != other.placement || anchoring != other.anchoring || flow != other.flow;
}

void PageObject::ClearRunTimeState() {
    cacheIndex = -1;
    prepared = 0;
    window = 0;
    tempFile = -1;
    backgroundImage = 0;
    workImage = 0;
}

}  // namespace lect32
