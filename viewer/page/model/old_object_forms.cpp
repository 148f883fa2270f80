/*
 * Brings an object's stored blocks of the older forms to current attribute slots: the parameter
 * block becomes a placement or media record, the link block is decoded and encoded again as a link
 * slot, and a version-5 button's short record is swapped for the current one in place. Each record
 * is encoded by field_codec and appended under its type's own slot number, so callers only pass
 * the attribute bytes being built.
 */
#include "page/model/old_object_forms.h"

#include "page/model/attribute_slots.h"
#include "page/model/field_codec.h"
#include "page/model/slot_records.h"
#include "store/system/link_target.h"
#include "winplat/byte_reader.h"

namespace lect32 {

namespace {

// The document byte of a page link stays as stored: the link number is its own document.
class StoredDocument final : public LinkResolver {
public:
    // Document 0 is reported as current, and a link number resolves to itself, so decoding keeps
    // the stored document byte unchanged.
    uint8_t CurrentDocumentIndex() const override { return 0; }
    uint8_t ResolveLink(uint8_t, uint8_t linkNumber) const override { return linkNumber; }
};

// -1 (no enlarge picture) gives 0, -2 (the object's own picture) gives 1, and any picture index
// gives 2; for example, index 12 gives 2.
uint8_t enlargeSource(int16_t picture) {
    if (picture == -1) return 0;
    if (picture == -2) return 1;
    return 2;
}

// The record's fields are encoded and appended as one slot under Record::kSlot.
template <class Record>
void appendRecord(std::vector<uint8_t>& attributes, const Record& record) {
    const auto bytes = field_codec::Encode(record);
    AppendSlot(attributes, Record::kSlot, bytes);
}

}  // namespace

void ConvertOldParameters(PageObject& record, std::span<const uint8_t, kOldBlockSize> parameters, uint8_t version,
                          std::vector<uint8_t>& attributes) {
    // The reader walks bytes 0-5 in the order the old layout stores them; byte 6 is never read.
    winplat::ByteReader in(parameters);
    if (record.IsPicture()) {
        PlacementRecord placement;
        placement.mode = in.u8();
        placement.zoom = in.u16();
        placement.freeProportions = in.u8();
        const int16_t stored = in.i16();
        // Before version 3 the stored value is ignored and -1 is used, so the enlarge source comes
        // out as 0.
        placement.enlargePicture = version < 3 ? int16_t{-1} : stored;
        placement.enlargeSource = enlargeSource(placement.enlargePicture);
        appendRecord(attributes, placement);
        // Only a non-zero byte 7 sets the flag; a zero leaves the record's active value as it was.
        if (parameters[7] != 0) record.active = 1;
    } else if (record.IsMedia()) {
        MediaRecord media;
        media.showControls = in.u8();
        media.playAtOnce = in.u8();
        media.repeat = in.u8();
        appendRecord(attributes, media);
    }
}

void ConvertOldLink(std::span<const uint8_t, kOldBlockSize> link, std::vector<uint8_t>& attributes) {
    // A zero first byte means the block has no link, so no slot is added.
    if (link[0] == 0) return;
    LinkTarget target;
    // The target is read from the seven bytes after the present byte; a negative result drops the
    // link silently.
    if (target.Decode(link.subspan(1), false, 0, true, StoredDocument()) < 0) return;
    uint8_t stored[LinkTarget::kMaxEncoded];
    // The decoded target is written in the current encoding, which can differ in length from the
    // old bytes.
    const size_t length = target.Encode(stored, false);
    AppendSlot(attributes, Slot::Link, std::span<const uint8_t>(stored, length));
}

void ConvertOldButtonSlot(std::vector<uint8_t>& attributes) {
    const std::optional<SlotPlace> place = FindSlot(attributes, Slot::Record);
    // Only a record slot exactly kOldSize long is converted; a missing slot or one of any other
    // length is left alone.
    if (!place || place->length != ButtonRecord::kOldSize) return;
    const auto old = std::span<const uint8_t>(attributes).subspan(place->data()).first<ButtonRecord::kOldSize>();
    std::vector<uint8_t> slot;
    appendRecord(slot, ButtonRecord::FromOld(old));
    // The whole old slot, header and data, is erased, and the new slot goes in at the same
    // position, so the other slots keep their order.
    const auto first = attributes.begin() + static_cast<std::ptrdiff_t>(place->header);
    const auto last = first + static_cast<std::ptrdiff_t>(kSlotHeader + place->length);
    attributes.insert(attributes.erase(first, last), slot.begin(), slot.end());
}

}  // namespace lect32
