/*
 * Keeps the tab-stop table in one movable global block that is pinned while it is read or changed:
 * the 3-byte entries, then each entry's 4-byte stops in entry order. SetStops and ReplaceBlock
 * recompute the header offsets from the stop counts, so the counts alone decide the layout, and
 * IsSoundTabStopBlock checks only that they fill the block exactly. Load reads the count and size,
 * copies the bytes and hands them to ReplaceBlock; Save writes the same three parts. GetStops,
 * GetOffset and Save restore the lock state they found, Init and LockBlock leave the block locked,
 * and SetStops and ReplaceBlock leave it unlocked.
 */
#include "store/strings/tab_stops.h"

#include <cassert>
#include <cstring>
#include <vector>

#include "store/containers/mem_reader.h"
#include "store/containers/mem_writer.h"
#include "store/records/typed_record.h"
#include "store/records/vazazi_file.h"

namespace lect32 {

bool IsSoundTabStopBlock(const uint8_t* bytes, uint32_t size, uint16_t entryCount) {
    // Two entries with 1 and 3 stops give base 6 and 4 stops, so only a size of 6 + 16 = 22
    // passes.
    const uint32_t base = uint32_t{entryCount} * TabStopTable::kEntrySize;
    if (entryCount == 0 || size > TabStopTable::kMaxBlock || base > size) return false;
    uint32_t stops = 0;
    // Byte 0 of each entry is its stop count. The total is at most 65535 × 255, which fits in the
    // u32.
    for (uint16_t i = 0; i < entryCount; ++i) stops += bytes[uint32_t{i} * TabStopTable::kEntrySize];
    return base + stops * TabStopTable::kStopSize == size;
}

TabStopTable::~TabStopTable() { Clear(); }

void TabStopTable::Clear() {
    lock_.reset();
    block_.reset();
    count_ = 0;
    size_ = 0;
}

int TabStopTable::Lock() {
    // A second Lock while pinned does nothing, so locks do not nest and one Unlock releases them
    // all.
    if (!lock_) lock_ = winplat::GlobalPin(block_.get());
    return lock_ ? 1 : 0;
}

int TabStopTable::Unlock() {
    lock_.reset();
    return 1;
}

uint16_t TabStopTable::OffsetAt(uint16_t index) const {
    const uint8_t* entry = EntryAt(index);
    return static_cast<uint16_t>(entry[1] | (entry[2] << 8));
}

void TabStopTable::SetEntry(uint16_t index, uint8_t stops, uint16_t offset) {
    uint8_t* entry = EntryAt(index);
    entry[0] = stops;
    entry[1] = static_cast<uint8_t>(offset);
    entry[2] = static_cast<uint8_t>(offset >> 8);
}

// Reallocation with the block unlocked so that it may move; comes back locked, also on failure.
bool TabStopTable::ReallocLocked(uint32_t bytes) {
    Unlock();
    // The block may move while it grows or shrinks, which is why the pin was dropped first; when
    // GlobalReAlloc fails, the old block stays as it was.
    const bool resized = GlobalReAlloc(block_.get(), bytes, GMEM_MOVEABLE) != nullptr;
    // Lock is tried in either case, so callers can test lock_ to tell a failed re-pin from a
    // refused resize.
    return Lock() && resized;
}

int TabStopTable::Init(uint16_t n) {
    Clear();
    const uint32_t bytes = uint32_t{n} * kEntrySize;
    // 256 entries need 768 bytes. Zero entries, or more than 21845 (which would pass 65535 bytes),
    // are refused.
    if (n == 0 || bytes > kMaxBlock) return 0;
    block_.reset(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!Lock()) {
        Clear();
        return 0;
    }
    count_ = n;
    size_ = static_cast<uint16_t>(bytes);
    // Each entry starts empty, with its offset at the end of the entry table, where the first
    // stops will go.
    for (uint16_t i = 0; i < n; ++i) SetEntry(i, 0, size_);
    return 1;
}

int TabStopTable::SetStops(uint16_t index, uint8_t n, const void* stops) {
    assert(index < count_);
    assert(stops || n == 0);
    if (index >= count_ || !Lock()) return 0;
    // The offsets follow from the counts; rebuilding them first makes the moves below safe even
    // if an editor handed in stale offsets.
    uint32_t at = StopsBase();
    for (uint16_t i = 0; i < count_; ++i) {
        SetEntry(i, EntryAt(i)[0], static_cast<uint16_t>(at));
        at += uint32_t{EntryAt(i)[0]} * kStopSize;
    }
    if (at != size_) {  // only a block handed in unchecked could disagree
        Unlock();
        return 0;
    }
    const uint32_t old = EntryAt(index)[0];
    const uint32_t offset = OffsetAt(index);
    const uint32_t oldEnd = offset + old * kStopSize;
    const uint32_t newEnd = offset + uint32_t{n} * kStopSize;
    const uint32_t oldSize = size_;
    // The last entry's stops end the block, so nothing follows them that would have to move.
    const bool last = index + 1 == count_;
    if (n > old) {
        // Growing an entry from 2 to 5 stops adds 12 bytes. The block grows before the tail moves
        // right, so the move stays inside it.
        const uint32_t newSize = oldSize + (n - old) * kStopSize;
        if (newSize > kMaxBlock || !ReallocLocked(newSize)) {
            Unlock();
            return 0;
        }
        if (!last) std::memmove(data() + newEnd, data() + oldEnd, oldSize - oldEnd);
        size_ = static_cast<uint16_t>(newSize);
    } else if (n < old) {
        const uint32_t newSize = oldSize - (old - n) * kStopSize;
        // The tail moves left while the old, larger block still holds it; the block is shrunk only
        // after that.
        if (!last) std::memmove(data() + newEnd, data() + oldEnd, oldSize - oldEnd);
        ReallocLocked(newSize);  // a refused shrink leaves a larger block, which is harmless
        if (!lock_) return 0;
        size_ = static_cast<uint16_t>(newSize);
    }
    // The new stops go where the entry's old ones began, so the entry's offset keeps its value.
    if (n) std::memcpy(data() + offset, stops, uint32_t{n} * kStopSize);
    SetEntry(index, n, static_cast<uint16_t>(offset));
    for (uint16_t i = index + 1; i < count_; ++i) {
        // Each later entry moves by newEnd - oldEnd, for example -8 bytes when an entry drops from
        // 3 stops to 1.
        SetEntry(i, EntryAt(i)[0], static_cast<uint16_t>(OffsetAt(i) + newEnd - oldEnd));
    }
    Unlock();
    return 1;
}

uint8_t TabStopTable::GetStops(uint16_t index, void* out) {
    if (index >= count_) return 0;
    // Whether the caller already held the lock is remembered, so a caller's lock survives the
    // read.
    const bool wasLocked = static_cast<bool>(lock_);
    if (!Lock()) return 0;
    const uint8_t n = EntryAt(index)[0];
    const uint32_t offset = OffsetAt(index);
    // A range outside the stops area copies nothing, and the method returns 0.
    const bool inside = offset >= StopsBase() && offset + uint32_t{n} * kStopSize <= size_;
    if (n && inside) std::memcpy(out, data() + offset, uint32_t{n} * kStopSize);
    if (!wasLocked) Unlock();
    return inside ? n : 0;
}

uint16_t TabStopTable::GetOffset(uint16_t index) {
    if (index >= count_) return 0;
    const bool wasLocked = static_cast<bool>(lock_);
    if (!Lock()) return 0;
    const uint16_t offset = OffsetAt(index);
    if (!wasLocked) Unlock();
    return offset;
}

int TabStopTable::Save(MemWriter& writer, int type, VazaziFile* document) {
    // A typed save writes this same stream form into a record of the document.
    if (type != -1) return writeTypedRecord(document, type, [&](MemWriter& record) { return Save(record, -1); });
    writer.WriteWord(count_);
    writer.WriteWord(size_);
    if (size_) {
        const bool wasLocked = static_cast<bool>(lock_);
        if (!Lock()) return 0;
        writer.WriteBytesLong(data(), size_);
        if (!wasLocked) Unlock();
    }
    return writer.error() ? 0 : 1;
}

int TabStopTable::Load(MemReader& reader, int type, VazaziFile* document) {
    if (type != -1) {
        Clear();
        MemReader record;
        // With no document or no such record, the table stays empty and the method returns 0.
        if (!document || document->ReadRecordByType(type, 0, record) != 1) return 0;
        return LoadFrom(record);
    }
    return LoadFrom(reader);
}

int TabStopTable::LoadFrom(MemReader& reader) {
    Clear();
    uint16_t count = 0, size = 0;
    if (!reader.ReadWord(count) || !reader.ReadWord(size)) return 0;
    // A count and size of both 0 is an empty table and loads as success; every other pair must
    // pass ReplaceBlock's check.
    if (count == 0 && size == 0) return 1;
    // The size is checked before anything is allocated, so a size larger than the stream's
    // remaining bytes is refused at once.
    if (size > reader.remaining()) return 0;
    std::vector<uint8_t> bytes(size);
    if (size && !reader.ReadBytesLong(bytes.data(), size)) return 0;
    return ReplaceBlock(bytes.data(), size, count);
}

// The lock stays held for the caller's edits. The count and size are reported even when pinning
// fails and nullptr is returned.
uint8_t* TabStopTable::LockBlock(uint16_t* entryCount, uint16_t* size) {
    if (entryCount) *entryCount = count_;
    if (size) *size = size_;
    return Lock() ? data() : nullptr;
}

int TabStopTable::ReplaceBlock(const void* bytes, uint16_t size, uint16_t entryCount) {
    const auto* in = static_cast<const uint8_t*>(bytes);
    // The check comes before any change, so a refused block leaves the current table as it was.
    if (!in || !IsSoundTabStopBlock(in, size, entryCount)) return 0;
    winplat::GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, size));
    winplat::GlobalPin pin(block.get());
    if (!pin) return 0;
    std::memcpy(pin.data(), in, size);
    // The old table goes only after the new block is allocated, pinned and filled.
    Clear();
    block_ = std::move(block);
    lock_ = std::move(pin);
    count_ = entryCount;
    size_ = size;
    // Stored offsets are derived data; rebuilding them keeps every later read inside the block.
    uint32_t at = StopsBase();
    for (uint16_t i = 0; i < count_; ++i) {
        SetEntry(i, EntryAt(i)[0], static_cast<uint16_t>(at));
        at += uint32_t{EntryAt(i)[0]} * kStopSize;
    }
    Unlock();
    return 1;
}

}  // namespace lect32
