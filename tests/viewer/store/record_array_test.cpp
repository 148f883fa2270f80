/*
 * Exercises RecordArray, an array of fixed-size records held in one global memory block with
 * 16-bit counts and indices, and WordArray, an array of 16-bit values. The tests pin down several
 * behaviours: the 65535-byte limit; how Append, Insert, Delete and Allocate report refusal and
 * leave the contents alone when memory is refused; record locks being the block's own lock count;
 * the first block's room and its doubling; the block being freed with its last record; and
 * little-endian word access at byte offsets. The last test checks every operation against a vector
 * of byte records over random steps.
 */
#include <cstring>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "store/containers/block_pool.h"
#include "store/records/record_array.h"
#include "store_test_support.h"
#include "winplat/memory.h"
#include "winplat/testing.h"

namespace {

using lect32::RecordArray;
using lect32::WordArray;
using store_test::lockCount;
using winplat::testing::GlobalAllocFailure;
using Bytes = std::vector<uint8_t>;

// Copies every record under one lock of record 0, which works because the records sit back to back
// in the block. An empty array has no block, so it returns empty without locking. The count is
// widened to size_t before the multiply.
Bytes contents(RecordArray& array) {
    Bytes out;
    if (!array.GetCount()) return out;
    const auto* data = static_cast<const uint8_t*>(array.LockRecord(0));
    out.assign(data, data + size_t{array.GetCount()} * array.GetRecordSize());
    array.Unlock();
    return out;
}

// Writes seed, seed+1, and so on, wrapping at 256. With size 2 and seed 3 the record becomes {3,
// 4}.
void fillRecord(RecordArray& array, uint16_t i, uint8_t seed) {
    auto* record = static_cast<uint8_t*>(array.LockRecord(i));
    ASSERT_NE(record, nullptr);
    for (uint16_t k = 0; k < array.GetRecordSize(); ++k) record[k] = static_cast<uint8_t>(seed + k);
    array.Unlock();
}

TEST(RecordArray, SevenByteRecordsStopBelowTheBlockLimit) {
    RecordArray array(7);
    // 9362 × 7 = 65534 bytes. A 9363rd record would need 65541, past 65535, so Append gives
    // kAddLimit, Insert gives 0, and the bytes stay as they were.
    for (uint16_t i = 0; i < 9362; ++i) ASSERT_EQ(array.Append(), i);
    EXPECT_EQ(GlobalSize(array.GetHandle()), 65534u);
    fillRecord(array, 9361, 3);
    const Bytes before = contents(array);
    EXPECT_EQ(array.Append(), lect32::kAddLimit);
    EXPECT_EQ(array.Insert(0), 0);
    EXPECT_EQ(array.GetCount(), 9362);
    EXPECT_EQ(contents(array), before);
}

// The last record that fits and the one after it, for sizes where count x size lands on or below
// 65535; Allocate gets the array to the edge without tens of thousands of appends.
TEST(RecordArray, LimitIsExactForEachRecordSize) {
    struct Case {
        uint16_t size;
        uint16_t fits;
    };
    // fits is 65535 divided by the size, rounded down: 5 gives 13107, 256 gives 255 (65535/256 is
    // 255.99), and 40000 gives 1. Allocate(fits + 1) is refused except for size 1, where 65536
    // wraps to 0 as a uint16_t and Allocate(0) succeeds.
    for (const Case c : {Case{1, 65535}, Case{2, 32767}, Case{5, 13107}, Case{256, 255}, Case{65535, 1}, Case{40000, 1}}) {
        SCOPED_TRACE(c.size);
        RecordArray array(c.size);
        ASSERT_EQ(array.Allocate(static_cast<uint16_t>(c.fits - 1)), 1);
        EXPECT_EQ(array.Append(), c.fits - 1);
        EXPECT_EQ(array.Append(), lect32::kAddLimit);
        EXPECT_EQ(array.GetCount(), c.fits);
        EXPECT_EQ(array.Allocate(static_cast<uint16_t>(c.fits + 1)), c.fits == 65535 ? 1 : 0);
    }
}

TEST(RecordArray, LockRecordRefusesMissingRecordsWithoutLocking) {
    RecordArray array(4);
    EXPECT_EQ(array.LockRecord(0), nullptr);  // no block
    array.Append();
    array.Append();
    const HGLOBAL block = array.GetHandle();
    // 0xFFFF, the count 2 and the index past it are all refused before any lock is taken, so the
    // lock count stays 0.
    for (uint16_t bad : {uint16_t{0xFFFF}, uint16_t{2}, uint16_t{3}}) {
        EXPECT_EQ(array.LockRecord(bad), nullptr) << bad;
        EXPECT_EQ(lockCount(block), 0u) << bad;
    }
    auto* first = static_cast<uint8_t*>(array.LockRecord(0));
    auto* second = static_cast<uint8_t*>(array.LockRecord(1));
    EXPECT_EQ(second - first, 4);
    EXPECT_EQ(lockCount(block), 2u);  // locks nest
    array.Unlock();
    array.Unlock();
    EXPECT_EQ(lockCount(block), 0u);
}

// Record locks are the block's locks, under either move policy: counted by GlobalFlags, kept
// across appends, inserts and deletes that move the block, given back by Unlock or GlobalUnlock.
TEST(RecordArray, RecordLocksAreTheBlocksLocksAcrossMoves) {
    // The lock on record 1 survives growth from 3 to 33 records (30 appends, one insert, one
    // delete). The same handle still names the block afterwards, now 6 × 33 bytes.
    for (const bool moves : {false, true}) {
        SCOPED_TRACE(moves);
        winplat::testing::GlobalReallocMoves policy(moves);
        RecordArray array(6);
        for (uint8_t v = 1; v <= 3; ++v) fillRecord(array, array.Append(), v);
        const HGLOBAL block = array.GetHandle();
        ASSERT_NE(array.LockRecord(1), nullptr);
        EXPECT_EQ(lockCount(block), 1u);
        for (int k = 0; k < 30; ++k) ASSERT_NE(array.Append(), lect32::kAddLimit);
        ASSERT_EQ(array.Insert(0), 1);
        ASSERT_EQ(array.Delete(5), 1);
        EXPECT_EQ(lockCount(block), 1u);
        EXPECT_EQ(GlobalSize(block), 6u * 33);
        ASSERT_NE(array.LockRecord(0), nullptr);
        EXPECT_EQ(lockCount(block), 2u);
        // GlobalUnlock returns TRUE because one lock still remains after it. Unlock then takes the
        // count to 0.
        EXPECT_EQ(GlobalUnlock(block), TRUE);
        array.Unlock();
        EXPECT_EQ(lockCount(block), 0u);
        array.Unlock();  // one too many: refused by the platform, the count stays at 0
        EXPECT_EQ(lockCount(block), 0u);
        const Bytes all = contents(array);
        // Bytes 6 to 8 are the start of record 1. This is the record first filled with seed 1,
        // shifted up one place by Insert(0).
        EXPECT_EQ(Bytes(all.begin() + 6, all.begin() + 9), (Bytes{1, 2, 3}));
    }
}

// Appends (the inline path) give what inserts at the end (the general path) give, record by
// record across the first block's room and the moves after it, under either move policy: the same
// indices, sizes, locks and bytes.
TEST(RecordArray, AppendsGiveWhatInsertsAtTheEndGive) {
    for (const bool moves : {false, true}) {
        winplat::testing::GlobalReallocMoves policy(moves);
        for (const uint16_t size : {uint16_t{1}, uint16_t{7}, uint16_t{64}, uint16_t{300}}) {
            SCOPED_TRACE(testing::Message() << "moves " << moves << " size " << size);
            RecordArray appended(size);
            RecordArray inserted(size);
            for (uint16_t i = 0; i < 140; ++i) {
                ASSERT_EQ(appended.Append(), i);
                // Inserting at the current count adds at the end through the general path. Each
                // step compares counts and block sizes, and the zero lock count shows fillRecord
                // gives back its lock.
                ASSERT_EQ(inserted.Insert(inserted.GetCount()), 1);
                ASSERT_EQ(appended.GetCount(), inserted.GetCount());
                EXPECT_EQ(GlobalSize(appended.GetHandle()), GlobalSize(inserted.GetHandle()));
                fillRecord(appended, i, static_cast<uint8_t>(i));
                fillRecord(inserted, i, static_cast<uint8_t>(i));
                EXPECT_EQ(lockCount(appended.GetHandle()), 0u);
            }
            EXPECT_EQ(contents(appended), contents(inserted));
        }
    }
}

// A first block has room for four records of its size and at least 64 bytes: appends up to the
// room leave the records where they are, the next one moves them (the block doubles then).
TEST(RecordArray, FirstBlockHoldsItsRoomWithoutMoving) {
    winplat::testing::GlobalReallocMoves policy(false);
    struct Case {
        uint16_t size;
        uint16_t staying;  // records that fit the first block's room
    };
    // The room is four records or 64 bytes, whichever holds more: sizes 64 and 16 give 4, size 7
    // gives 9 (64 / 7 rounded down), and size 1 gives 64. After the first move, doubled is twice
    // that many records when they reach 64 bytes, otherwise 128 bytes' worth; for size 7 that is
    // 128 / 7 = 18.
    for (const Case c : {Case{64, 4}, Case{16, 4}, Case{7, 9}, Case{1, 64}}) {
        SCOPED_TRACE(c.size);
        RecordArray array(c.size);
        ASSERT_EQ(array.Append(), 0);
        void* first = array.LockRecord(0);
        array.Unlock();
        for (uint16_t i = 1; i < c.staying; ++i) ASSERT_EQ(array.Append(), i);
        EXPECT_EQ(array.LockRecord(0), first) << "within the room";
        array.Unlock();
        ASSERT_EQ(array.Append(), c.staying);
        EXPECT_NE(array.LockRecord(0), first) << "past the room";
        array.Unlock();
        void* grown = array.LockRecord(0);
        array.Unlock();
        // Doubled: as many again fit before the next move.
        const uint32_t doubled = c.size * c.staying >= 64 ? 2u * c.staying : 128u / c.size;
        while (array.GetCount() < doubled) ASSERT_NE(array.Append(), lect32::kAddLimit);
        EXPECT_EQ(array.LockRecord(0), grown);
        array.Unlock();
        ASSERT_NE(array.Append(), lect32::kAddLimit);
        EXPECT_NE(array.LockRecord(0), grown);
        array.Unlock();
    }
}

TEST(RecordArray, DeletingTheOnlyRecordFreesTheBlock) {
    // liveGlobalBlocks counts blocks allocated and not yet freed. One Append allocates the block,
    // and deleting its only record frees it, leaving a null handle and an array that still
    // appends.
    const size_t live = winplat::testing::liveGlobalBlocks();
    RecordArray array(3);
    ASSERT_EQ(array.Append(), 0);
    EXPECT_EQ(winplat::testing::liveGlobalBlocks(), live + 1);
    EXPECT_EQ(array.Delete(0), 1);
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(array.GetHandle(), nullptr);
    EXPECT_EQ(array.LockRecord(0), nullptr);
    EXPECT_EQ(winplat::testing::liveGlobalBlocks(), live);
    EXPECT_EQ(array.Append(), 0);  // still usable
}

TEST(RecordArray, InsertAndDeleteMoveTheLaterRecords) {
    struct Case {
        uint16_t at;
        Bytes expected;  // first byte of each record after inserting a record marked 9
    };
    // Insert at 200, past the count of 3, puts the new record at the end, so the marked record is
    // at min(at, 3). Deleting it restores the seeds 1, 2 and 3 as {1,2}, {2,3}, {3,4}.
    for (const Case& c : {Case{0, {9, 1, 2, 3}}, Case{1, {1, 9, 2, 3}}, Case{3, {1, 2, 3, 9}}, Case{200, {1, 2, 3, 9}}}) {
        SCOPED_TRACE(c.at);
        RecordArray array(2);
        for (uint8_t v : {1, 2, 3}) fillRecord(array, array.Append(), v);
        ASSERT_EQ(array.Insert(c.at), 1);
        fillRecord(array, std::min<uint16_t>(c.at, 3), 9);
        Bytes firsts;
        const Bytes all = contents(array);
        for (size_t k = 0; k < all.size(); k += 2) firsts.push_back(all[k]);
        EXPECT_EQ(firsts, c.expected);
        const uint16_t marked = std::min<uint16_t>(c.at, 3);
        ASSERT_EQ(array.Delete(marked), 1);
        EXPECT_EQ(contents(array), (Bytes{1, 2, 2, 3, 3, 4}));
    }
}

TEST(RecordArray, FailedAllocationsLeaveTheArrayAsItWas) {
    RecordArray array(5);
    for (uint8_t v = 0; v < 4; ++v) fillRecord(array, array.Append(), static_cast<uint8_t>(v * 10));
    const Bytes before = contents(array);
    {
        // While allocations are refused, Delete of a middle record fails like Append and Insert,
        // and all three leave the count and bytes unchanged.
        GlobalAllocFailure fail(1, 100);
        EXPECT_EQ(array.Append(), lect32::kAddLimit);
        EXPECT_EQ(array.Insert(1), 0);
        EXPECT_EQ(array.Delete(2), 0);
        EXPECT_GE(fail.failures(), 3);
    }
    EXPECT_EQ(array.GetCount(), 4);
    EXPECT_EQ(contents(array), before);
    {
        GlobalAllocFailure fail(1);
        EXPECT_EQ(array.Allocate(10), 0);  // the one operation that drops the contents
    }
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(array.GetHandle(), nullptr);
}

TEST(RecordArray, WordsAtByteOffsets) {
    RecordArray array(7);
    EXPECT_EQ(array.FindWord(0, 0), lect32::kNoIndex);
    for (int k = 0; k < 3; ++k) array.Append();
    // SetWord returns -1 for 0xFFFF but 0 for the index equal to the count, while GetWord returns
    // 0 for both.
    EXPECT_EQ(array.SetWord(0xFFFF, 0, 1), -1);
    EXPECT_EQ(array.SetWord(3, 0, 1), 0);
    for (uint16_t i = 0; i < 3; ++i) {
        ASSERT_EQ(array.SetWord(i, 5, static_cast<uint16_t>(0x1234 + i)), 1);  // odd offset, last word
        ASSERT_EQ(array.SetWord(i, 0, 0xBEEF), 1);
    }
    EXPECT_EQ(array.GetWord(1, 5), 0x1235);
    EXPECT_EQ(array.GetWord(0xFFFF, 5), 0);
    EXPECT_EQ(array.GetWord(3, 5), 0);
    // 0x1234 + 2 = 0x1236 was written to record 2 at offset 5, so FindWord returns 2. 0x1237 was
    // never written.
    EXPECT_EQ(array.FindWord(0x1236, 5), 2);
    EXPECT_EQ(array.FindWord(0xBEEF, 0), 0);
    EXPECT_EQ(array.FindWord(0x1237, 5), lect32::kNoIndex);
    const uint8_t* raw = static_cast<uint8_t*>(array.LockRecord(2));
    EXPECT_EQ(raw[5], 0x36);  // little-endian in the record
    EXPECT_EQ(raw[6], 0x12);
    array.Unlock();
}

#ifndef NDEBUG
// Debug builds report broken calls to the debug output and refuse them. Examples are Delete(1)
// with a single record, and a word at offset 3 of a 4-byte record, which would need bytes 3 and 4.
TEST(RecordArray, BrokenContractsAreReportedAndRefused) {
    winplat::testing::DebugCapture debug;
    RecordArray array(4);
    array.Append();
    const Bytes before = contents(array);
    EXPECT_EQ(array.Delete(1), 0);
    EXPECT_TRUE(debug.contains("RecordArray::Delete"));
    EXPECT_EQ(array.SetWord(0, 3, 7), 0);  // the word would reach past the record
    EXPECT_TRUE(debug.contains("word offset"));
    EXPECT_EQ(contents(array), before);
}
#endif

TEST(WordArray, FindOrAppendAddsOnlyMissingValues) {
    WordArray words;
    EXPECT_EQ(words.Find(5), lect32::kNoIndex);
    // FindOrAppend returns the index of a value already present and appends only new ones, so 5
    // stays at 0 and only 0xFFFF grows the count. A refused AppendWord returns kAddLimit and adds
    // nothing.
    EXPECT_EQ(words.FindOrAppend(5), 0);
    EXPECT_EQ(words.FindOrAppend(5), 0);
    EXPECT_EQ(words.GetCount(), 1);
    EXPECT_EQ(words.FindOrAppend(0xFFFF), 1);
    EXPECT_EQ(words.FindOrAppend(5), 0);
    EXPECT_EQ(words.GetCount(), 2);
    uint16_t* second = words.LockElement(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(*second, 0xFFFF);
    words.Unlock();
    EXPECT_EQ(words.LockElement(2), nullptr);
    {
        GlobalAllocFailure fail(1);
        EXPECT_EQ(words.AppendWord(9), lect32::kAddLimit);
    }
    EXPECT_EQ(words.GetCount(), 2);
    EXPECT_EQ(words.Find(9), lect32::kNoIndex);
}

// Random appends, inserts, deletes and word writes, some under refused allocations, checked after
// every step against a byte vector doing the same.
TEST(RecordArray, BehavesLikeAVectorUnderRandomOperations) {
    for (const uint16_t size : {uint16_t{1}, uint16_t{3}, uint16_t{8}, uint16_t{300}}) {
        SCOPED_TRACE(size);
        // Seeded by size, so each run replays the same steps. op 0–3 appends, 4–6 inserts, 7–8
        // deletes and 9 writes a word; a delete or word write on an empty array does nothing.
        std::mt19937 random(size * 7919u);
        RecordArray array(size);
        std::vector<Bytes> model;
        for (int step = 0; step < 1500; ++step) {
            const int op = static_cast<int>(random() % 10);
            const bool refuse = random() % 8 == 0;
            std::unique_ptr<GlobalAllocFailure> fail;
            if (refuse) fail = std::make_unique<GlobalAllocFailure>(1, 10);
            const size_t count = model.size();
            // full means one more record would pass 65535 bytes. For size 300 that holds once 218
            // records exist, since 219 × 300 = 65700.
            const bool full = (count + 1) * size > 65535;
            if (op < 4) {
                const uint16_t got = array.Append();
                if (refuse || full) {
                    ASSERT_EQ(got, lect32::kAddLimit);
                } else {
                    ASSERT_EQ(got, count);
                    // The refusal ends before the new record is written, so its lock and the model
                    // update run with normal allocation.
                    fail.reset();
                    const Bytes record(size, static_cast<uint8_t>(random()));
                    std::memcpy(array.LockRecord(got), record.data(), size);
                    array.Unlock();
                    model.push_back(record);
                }
            } else if (op < 7) {
                // at reaches count + 1, so inserts past the end occur too. place is where such a
                // record actually lands.
                const auto at = static_cast<uint16_t>(random() % (count + 2));
                const int got = array.Insert(at);
                ASSERT_EQ(got, refuse || full ? 0 : 1);
                if (got) {
                    fail.reset();
                    const size_t place = std::min<size_t>(at, count);
                    const Bytes record(size, static_cast<uint8_t>(random()));
                    std::memcpy(array.LockRecord(static_cast<uint16_t>(place)), record.data(), size);
                    array.Unlock();
                    model.insert(model.begin() + static_cast<long>(place), record);
                }
            } else if (op < 9 && count) {
                const auto at = static_cast<uint16_t>(random() % count);
                // Deleting the last record frees the block and needs no memory.
                const bool expectDone = !refuse || count == 1;
                ASSERT_EQ(array.Delete(at), expectDone ? 1 : 0);
                if (expectDone) model.erase(model.begin() + at);
            } else if (count && size >= 2) {
                const auto at = static_cast<uint16_t>(random() % count);
                // The offset is at most size − 2, so both bytes of the word stay inside the
                // record. The model stores the low byte first.
                const auto offset = static_cast<uint16_t>(random() % (size - 1));
                const auto value = static_cast<uint16_t>(random());
                ASSERT_EQ(array.SetWord(at, offset, value), 1);
                model[at][offset] = static_cast<uint8_t>(value);
                model[at][offset + 1u] = static_cast<uint8_t>(value >> 8);
            }
            fail.reset();
            ASSERT_EQ(array.GetCount(), model.size());
            Bytes flat;
            for (const Bytes& record : model) flat.insert(flat.end(), record.begin(), record.end());
            ASSERT_EQ(contents(array), flat) << "step " << step;
            if (!model.empty()) {
                // After every step, GlobalSize reports exactly count × size bytes.
                ASSERT_EQ(GlobalSize(array.GetHandle()), flat.size());
            }
        }
    }
}

}  // namespace
