// An array of 4-byte spans (16-bit start, 16-bit length) in one movable block: a store's item
// index or a block's directory. At most 16383 spans fit the 65535-byte limit.
#ifndef LECT32_STORE_SPAN_ARRAY_H
#define LECT32_STORE_SPAN_ARRAY_H

#include <cstdint>
#include <cstring>

#include "store/containers/lock_slots.h"
#include "winplat/global_growth.h"
#include "winplat/owners.h"

namespace lect32 {

struct Span {
    uint16_t start;
    uint16_t length;
};

class SpanArray {
public:
    static constexpr uint16_t kMaxSpans = 16383;

    SpanArray() = default;
    ~SpanArray() { Release(); }
    SpanArray(const SpanArray&) = delete;
    SpanArray& operator=(const SpanArray&) = delete;

    void Init();
    void Release();

    uint16_t GetSize() const { return size_; }  // bytes
    uint16_t GetCount() const { return static_cast<uint16_t>(size_ / 4); }
    uint8_t GetLockSlot() const { return parked_.slot(); }
    HGLOBAL GetHandle() const { return block_.get(); }

    // As for ByteBuffer.
    void KeepLocked() { held_.keep(block_.get()); }
    // As for ByteBuffer; the slot used is returned (0 when the table is full).
    uint8_t ParkLock(LockSlotTable& table);
    void UnparkLock();
    void Unlock();

    // Address of span i through the parked pointer or a fresh lock (pair with Unlock); null
    // without a block or past the end. Spans may sit at any address: copy them, do not cast.
    uint8_t* GetSpanPointer(uint16_t i);
    // Span i, or (0, 0) without a block. Inline for an array whose bytes are kept at hand (held,
    // parked or leased): an index read on every step of its owner.
    Span GetSpan(uint16_t i) {
        const void* kept = keptData();
        if (!kept || i >= GetCount()) return getSpanByCall(i);
        Span span;
        std::memcpy(&span.start, static_cast<const uint8_t*>(kept) + 4 * uint32_t{i}, 2);
        std::memcpy(&span.length, static_cast<const uint8_t*>(kept) + 4 * uint32_t{i} + 2, 2);
        return span;
    }
    // 1, or 0 without a block.
    int SetSpan(uint16_t i, Span span);

    // Inserts n spans before span i (later spans move up). With chain each new span starts where
    // span i-1 ends (0 for i = 0) with length 0; without it they are unwritten. 1, or 0 past 16383
    // spans or without memory, the array unchanged.
    int InsertSpans(uint16_t i, uint16_t n, bool chain);
    // Removes n spans at i; removing all frees the block. 1, or 0 without memory (unchanged).
    int DeleteSpans(uint16_t i, uint16_t n);
    // Adds (subtracts) d to the length of span i and to the starts of spans i+1 .. i+n-1: a run
    // kept consistent after bytes were inserted into (removed from) the first item.
    void GrowSpans(uint16_t i, uint16_t n, uint16_t d);
    void ShrinkSpans(uint16_t i, uint16_t n, uint16_t d);
    // Lays the run of n spans from i back to back: start(k) = end(k-1) for k = i+1 .. i+n-1.
    void ChainStarts(uint16_t i, uint16_t n);
    // First of spans 0 .. n-1 with length 0, else -1 (also for n = 0 and without a block).
    int FindEmptySpan(uint16_t n);

private:
    Span getSpanByCall(uint16_t i);
    void shift(uint16_t i, uint16_t n, uint16_t d, bool grow);
    // The bytes through a lock kept across calls, else through the lease (no lock counted).
    void* keptData() const { return parked_ ? parked_.data() : held_ ? held_.data() : lease_.data(); }
    bool lockKept() const { return parked_ || held_; }
    template <class Reshape>
    bool reshape(Reshape change);
    bool runFits(uint16_t i, uint16_t n, const char* what) const {
        if (uint32_t{i} + n <= GetCount()) return true;
        reportRunPastTheEnd(what);
        return false;
    }
    static void reportRunPastTheEnd(const char* what);

    winplat::GlobalBlock block_;
    // The block in the array's hands between calls: its resizes within the room it keeps, and the
    // locks handed to callers, cost no memory lock. Ends before the block goes.
    winplat::GlobalLease lease_;
    ParkedLock parked_;  // given back before the block goes
    HeldLock held_;      // the same
    uint16_t size_ = 0;
};

}  // namespace lect32

#endif
