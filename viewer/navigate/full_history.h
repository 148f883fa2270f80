// The full history: every page and contents item shown since the navigation started, oldest
// first, Back steps included, as 5-byte records in one block of under 64 KB. The history dialog
// lists it; a record that does not fit any more is dropped.
#ifndef LECT32_NAVIGATE_FULL_HISTORY_H
#define LECT32_NAVIGATE_FULL_HISTORY_H

#include <cstdint>
#include <optional>

#include "navigate/navigation_history.h"
#include "store/records/record_array.h"

namespace lect32 {

struct FullHistoryRecord {
    int16_t target = 0;
    HistoryKind kind = HistoryKind::Page;  // a page or a tree item
    uint8_t member = 0;
    uint8_t visited = 0;
    bool operator==(const FullHistoryRecord&) const = default;
};

class FullHistory {
public:
    // Stored as: target (signed 16-bit, little-endian), kind, member, visited.
    static constexpr uint16_t kRecordSize = 5;

    // False when the block is full or memory is short; the record is then dropped.
    bool Add(const FullHistoryRecord& record);
    uint16_t GetCount() const { return records_.GetCount(); }
    // Record i, 0 the oldest; none past the end.
    std::optional<FullHistoryRecord> Get(uint16_t i);
    void Clear() { records_.Clear(); }

private:
    RecordArray records_{kRecordSize};
};

}  // namespace lect32

#endif
