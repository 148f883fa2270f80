/*
 * Keeps the full history as 5-byte records in a RecordArray and reads them back. Add appends a
 * slot, locks it, writes the target as two little-endian bytes followed by kind, member and
 * visited, and unlocks it. Get locks a slot, decodes the same layout and unlocks it. A lock that
 * succeeds is always followed by Unlock before returning.
 */
#include "navigate/full_history.h"

#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: full history");
// The index Append gives back when no slot could be added.
constexpr uint16_t kFull = 0xFFFF;

}  // namespace

bool FullHistory::Add(const FullHistoryRecord& record) {
    const uint16_t i = records_.Append();
    if (i == kFull) return refuse(false, "the full history holds no more records");
    auto* bytes = static_cast<uint8_t*>(records_.LockRecord(i));
    if (!bytes) {
        // The empty slot is removed, so the count never includes a record that was not written.
        records_.Delete(i);
        return refuse(false, "the full history cannot be written");
    }
    // Going through unsigned keeps negative targets intact: -1 becomes 0xFFFF and is stored as FF
    // FF, which Get turns back into -1.
    const auto target = static_cast<uint16_t>(record.target);
    bytes[0] = static_cast<uint8_t>(target & 0xFF);
    bytes[1] = static_cast<uint8_t>(target >> 8);
    bytes[2] = static_cast<uint8_t>(record.kind);
    bytes[3] = record.member;
    bytes[4] = record.visited;
    records_.Unlock();
    return true;
}

std::optional<FullHistoryRecord> FullHistory::Get(uint16_t i) {
    const auto* bytes = static_cast<const uint8_t*>(records_.LockRecord(i));
    if (!bytes) return std::nullopt;
    FullHistoryRecord record;
    record.target = static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
    // Any kind byte other than TreeItem's reads back as a page.
    record.kind = bytes[2] == static_cast<uint8_t>(HistoryKind::TreeItem) ? HistoryKind::TreeItem : HistoryKind::Page;
    record.member = bytes[3];
    record.visited = bytes[4];
    records_.Unlock();
    return record;
}

}  // namespace lect32
