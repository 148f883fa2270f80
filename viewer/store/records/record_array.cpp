/*
 * Holds the out-of-line paths of an array that keeps fixed-size records in one movable global
 * block, plus the helpers of the word array built on it. The block and a lease on it are held
 * together. Insert and Delete resize through GrowLeasedBlock and ShrinkLeasedBlock, while Allocate
 * replaces the block outright. The word accessors read through the lease's data via BlockBytes.
 * The record size must be set before the first insert and cannot change while records exist.
 */
#include "store/records/record_array.h"

#include <cstring>

#include "store/containers/block_pool.h"

namespace lect32 {

void RecordArray::Init() {
    Clear();
    // Init also forgets the record size, so SetRecordSize is needed again before records are
    // added; otherwise Insert reports a contract breach.
    size_ = 0;
}

void RecordArray::SetRecordSize(uint16_t recordSize) {
    // The block is count x size bytes: changing the size of a filled array would misread it.
    if (count_) {
        ReportContractBreach("RecordArray record size changed while it holds records");
        return;
    }
    size_ = recordSize;
}

void RecordArray::Clear() {
    // The lease goes before the block, since it must end while its block still exists.
    lease_.reset();
    block_.reset();
    count_ = 0;
}

void* RecordArray::lockRecordByCall(uint16_t i) {
    if (i == kNoIndex || i >= count_ || !block_) return nullptr;
    // Uses the lease's lock when the lease is held, else locks the block for the caller;
    // unlockByCall mirrors this choice.
    auto* data = static_cast<uint8_t*>(lease_ ? lease_.lock() : LockForCaller(block_.get()));
    return data ? data + uint32_t{i} * size_ : nullptr;
}

void RecordArray::unlockByCall() {
    if (block_) UnlockForCaller(block_.get());
}

uint16_t RecordArray::appendByInsert() {
    const uint16_t index = count_;
    // Inserting at count_ appends, so the new record's index is the old count.
    return Insert(count_) ? index : kAddLimit;
}

int RecordArray::Insert(uint16_t i) {
    if (size_ == 0) {
        ReportContractBreach("RecordArray used before its record size was set");
        return 0;
    }
    const uint32_t bytes = uint32_t{count_} * size_;
    // Compares against the limit minus one record, so the possibly overflowing sum is never
    // formed.
    if (bytes > kMaxBlockBytes - size_) return 0;
    // Any index past the end becomes an append.
    if (i > count_) i = count_;
    if (!GrowLeasedBlock(block_, lease_, bytes, uint32_t{i} * size_, size_)) return 0;
    ++count_;
    return 1;
}

int RecordArray::Delete(uint16_t i) {
    if (i >= count_) {
        ReportContractBreach("RecordArray::Delete of a record that does not exist");
        return 0;
    }
    // The last record frees the block instead of shrinking it to zero bytes, which keeps the rule
    // of no block when empty.
    if (count_ == 1) {
        Clear();
        return 1;
    }
    if (!ShrinkLeasedBlock(lease_, uint32_t{count_} * size_, uint32_t{i} * size_, size_)) return 0;
    --count_;
    return 1;
}

int RecordArray::Allocate(uint16_t n) {
    Clear();
    if (n == 0) return 1;
    // n x size past 64 KB would leave records beyond the end of the block.
    const uint32_t bytes = uint32_t{n} * size_;
    // 'bytes' is 0 when no record size was set.
    if (bytes == 0 || bytes > kMaxBlockBytes) return 0;
    block_.reset(GlobalAlloc(GMEM_MOVEABLE, bytes));
    lease_ = winplat::GlobalLease(block_.get());
    // Without a lease the block is freed too, leaving the array empty with count 0.
    if (!lease_) {
        block_.reset();
        return 0;
    }
    count_ = n;
    return 1;
}

bool RecordArray::wordFits(uint16_t offset) const {
    // The two-byte word must lie inside the record; with size 2, only offset 0 passes.
    if (uint32_t{offset} + 2 <= size_) return true;
    ReportContractBreach("RecordArray word offset outside the record");
    return false;
}

int RecordArray::SetWord(uint16_t i, uint16_t offset, uint16_t value) {
    if (i == kNoIndex) return -1;
    if (!wordFits(offset) || i >= count_) return 0;
    const BlockBytes data(block_.get(), lease_.data());
    if (!data) return 0;
    // memcpy is used because a word at an odd offset may be unaligned.
    std::memcpy(data.get() + uint32_t{i} * size_ + offset, &value, sizeof value);
    return 1;
}

uint16_t RecordArray::GetWord(uint16_t i, uint16_t offset) {
    if (i == kNoIndex || !wordFits(offset) || i >= count_) return 0;
    const BlockBytes data(block_.get(), lease_.data());
    if (!data) return 0;
    uint16_t value;
    std::memcpy(&value, data.get() + uint32_t{i} * size_ + offset, sizeof value);
    return value;
}

uint16_t RecordArray::FindWord(uint16_t value, uint16_t offset) {
    if (!count_ || !wordFits(offset)) return kNoIndex;
    const BlockBytes bytes(block_.get(), lease_.data());
    if (!bytes) return kNoIndex;
    const uint8_t* data = bytes.get();
    // The counter is 32-bit, so it can reach any count_ up to 0xFFFF without wrapping.
    for (uint32_t k = 0; k < count_; ++k) {
        uint16_t word;
        std::memcpy(&word, data + k * size_ + offset, sizeof word);
        if (word == value) return static_cast<uint16_t>(k);
    }
    return kNoIndex;
}

uint16_t* WordArray::LockElement(uint16_t i) { return static_cast<uint16_t*>(LockRecord(i)); }

uint16_t WordArray::AppendWord(uint16_t value) {
    const uint16_t index = Append();
    // The word is written only when the append succeeded.
    if (index != kAddLimit) SetWord(index, 0, value);
    return index;
}

uint16_t WordArray::Find(uint16_t value) { return FindWord(value, 0); }

uint16_t WordArray::FindOrAppend(uint16_t value) {
    const uint16_t found = Find(value);
    return found != kNoIndex ? found : AppendWord(value);
}

}  // namespace lect32
