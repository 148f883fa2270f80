/*
 * Tests SpanArray, a run of (start, length) spans of 16 bits each, stored 4 bytes per span in a
 * global memory block. The helpers read every span out as pairs and fill an array with plain
 * spans, so each test compares whole runs by value. The tests cover chained inserts, which start
 * where the span before ends; the block's lock count while reallocation moves the block or leaves
 * it in place; growing, shrinking and chaining, where sums wrap at 16 bits; refused runs and
 * refused memory, which leave everything as it was; and a lock parked in a LockSlotTable.
 */
#include <vector>

#include <gtest/gtest.h>

#include "store/containers/lock_slots.h"
#include "store/containers/span_array.h"
#include "winplat/memory.h"
#include "winplat/testing.h"

namespace {

using lect32::Span;
using lect32::SpanArray;
using winplat::testing::GlobalAllocFailure;
using Spans = std::vector<std::pair<int, int>>;

// Reads by index up to GetCount, so an array with no block gives an empty list.
Spans spans(SpanArray& array) {
    Spans out;
    for (uint16_t i = 0; i < array.GetCount(); ++i) {
        const Span s = array.GetSpan(i);
        out.emplace_back(s.start, s.length);
    }
    return out;
}

// An ASSERT here returns only from this helper; the test goes on unless it checks for fatal
// failures itself.
void set(SpanArray& array, const Spans& values) {
    ASSERT_EQ(array.InsertSpans(0, static_cast<uint16_t>(values.size()), false), 1);
    for (uint16_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(array.SetSpan(i, Span{static_cast<uint16_t>(values[i].first), static_cast<uint16_t>(values[i].second)}), 1);
    }
}

// Worked case: inserting one span at 2 into {0,5},{5,7} gives a start of 5+7 = 12, and inserting
// at 0 gives a start of 0, since no span comes before it.
TEST(SpanArray, ChainedInsertsStartWhereThePreviousSpanEnds) {
    SpanArray empty;
    ASSERT_EQ(empty.InsertSpans(0, 3, true), 1);
    EXPECT_EQ(spans(empty), (Spans{{0, 0}, {0, 0}, {0, 0}}));
    struct Case {
        uint16_t at, n;
        Spans expected;
    };
    for (const Case& c : {Case{2, 1, {{0, 5}, {5, 7}, {12, 0}}}, Case{1, 2, {{0, 5}, {5, 0}, {5, 0}, {5, 7}}},
                          Case{0, 1, {{0, 0}, {0, 5}, {5, 7}}}, Case{1, 0, {{0, 5}, {5, 7}}}}) {
        SpanArray array;
        set(array, {{0, 5}, {5, 7}});
        ASSERT_EQ(array.InsertSpans(c.at, c.n, true), 1);
        // The case that inserts no spans still answers 1 and leaves the run as it was.
        EXPECT_EQ(spans(array), c.expected) << c.at << "," << c.n;
    }
}

// Chained spans are written through the lock the growth took or the one the owner keeps; either
// way the insert leaves the block locked exactly as often as before it, moved or not, and a
// refused insert changes nothing.
TEST(SpanArray, ChainedInsertsGiveBackTheirLock) {
    // The lock count is checked for each pairing of a block that moves on growth or stays, and a
    // lock the owner holds or does not.
    for (const bool moves : {false, true}) {
        for (const bool kept : {false, true}) {
            SCOPED_TRACE(testing::Message() << "moves " << moves << " kept " << kept);
            winplat::testing::GlobalReallocMoves policy(moves);
            SpanArray array;
            set(array, {{0, 5}, {5, 7}});
            if (kept) array.KeepLocked();
            const unsigned locks = kept ? 1 : 0;
            ASSERT_EQ(array.InsertSpans(1, 2, true), 1);
            EXPECT_EQ(GlobalFlags(array.GetHandle()) & GMEM_LOCKCOUNT, locks);
            ASSERT_EQ(array.InsertSpans(4, 1, true), 1);
            EXPECT_EQ(GlobalFlags(array.GetHandle()) & GMEM_LOCKCOUNT, locks);
            EXPECT_EQ(spans(array), (Spans{{0, 5}, {5, 0}, {5, 0}, {5, 7}, {12, 0}}));
            {
                // The allocation failure lasts only for this scope, so the checks after it run
                // with normal memory.
                GlobalAllocFailure fail(1, 10);
                EXPECT_EQ(array.InsertSpans(2, 1, true), 0);
            }
            EXPECT_EQ(GlobalFlags(array.GetHandle()) & GMEM_LOCKCOUNT, locks);
            EXPECT_EQ(spans(array), (Spans{{0, 5}, {5, 0}, {5, 0}, {5, 7}, {12, 0}}));
            // Five spans at 4 bytes each are 20 bytes: the refused insert did not grow the block.
            EXPECT_EQ(GlobalSize(array.GetHandle()), 20u);
        }
    }
}

// A span's address handed to a caller carries one lock on the block, counted as any other, kept
// through inserts and deletes that move the block, and given back by Unlock or by GlobalUnlock.
TEST(SpanArray, SpanPointersCarryALockOfTheBlock) {
    for (const bool moves : {false, true}) {
        SCOPED_TRACE(moves);
        winplat::testing::GlobalReallocMoves policy(moves);
        SpanArray array;
        set(array, {{0, 5}, {5, 7}, {12, 1}});
        const HGLOBAL block = array.GetHandle();
        uint8_t* first = array.GetSpanPointer(0);
        ASSERT_NE(first, nullptr);
        // Two span pointers, 8 bytes apart for two spans of 4 bytes, give the block two locks.
        EXPECT_EQ(array.GetSpanPointer(2), first + 8);
        EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
        ASSERT_EQ(array.InsertSpans(3, 40, true), 1);
        ASSERT_EQ(array.DeleteSpans(0, 1), 1);
        EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
        // 3 spans, plus 40 inserted, minus 1 deleted, leave 42 spans of 4 bytes each; the handle
        // stays valid through the move.
        EXPECT_EQ(GlobalSize(block), 4u * 42);
        array.Unlock();
        // GlobalUnlock answers FALSE when it drops the last lock, which shows that Unlock gave
        // back exactly one.
        EXPECT_EQ(GlobalUnlock(block), FALSE);
        EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
        // The last of the 40 chained spans starts at 13, the end of {12,1}.
        EXPECT_EQ(spans(array).back(), (std::pair<int, int>{13, 0}));
    }
}

TEST(SpanArray, GrowShrinkAndChainKeepARunConsistent) {
    struct Case {
        char op;  // g grow, s shrink, c chain
        uint16_t i, n, d;
        Spans expected;
    };
    const Spans start{{0, 5}, {5, 7}, {12, 3}, {15, 1}};
    // The cases show how a call on spans i to i+n-1 works: the first span's length changes by d,
    // the later spans' starts shift by d, and spans past the run are left alone. Shrinking length
    // 1 by 2 wraps to 0xFFFF.
    for (const Case& c : {Case{'g', 1, 1, 4, {{0, 5}, {5, 11}, {12, 3}, {15, 1}}},
                          Case{'g', 1, 3, 4, {{0, 5}, {5, 11}, {16, 3}, {19, 1}}},
                          Case{'s', 0, 4, 2, {{0, 3}, {3, 7}, {10, 3}, {13, 1}}},
                          Case{'g', 0, 0, 9, start}, Case{'g', 0, 4, 0, start},
                          Case{'s', 3, 1, 2, {{0, 5}, {5, 7}, {12, 3}, {15, 0xFFFF}}},
                          Case{'s', 0, 2, 6, {{0, 0xFFFF}, {0xFFFF, 7}, {12, 3}, {15, 1}}}}) {
        SpanArray array;
        set(array, start);
        if (c.op == 'g') array.GrowSpans(c.i, c.n, c.d);
        if (c.op == 's') array.ShrinkSpans(c.i, c.n, c.d);
        EXPECT_EQ(spans(array), c.expected) << c.op << c.i << c.n << c.d;
    }
    // Starts that carry past 16 bits as they shift, next to lengths whose lowest bit is clear: the
    // carry is dropped and no length changes.
    {
        SpanArray array;
        set(array, {{0, 4}, {4, 2}, {6, 8}});
        array.ShrinkSpans(0, 3, 1);
        EXPECT_EQ(spans(array), (Spans{{0, 3}, {3, 2}, {5, 8}}));
        SpanArray wrapping;
        set(wrapping, {{0, 0xFFF0}, {0xFFF0, 2}});
        // 0xFFF0 + 0x20 = 0x10010, so both the length and the start keep only 0x10.
        wrapping.GrowSpans(0, 2, 0x20);
        EXPECT_EQ(spans(wrapping), (Spans{{0, 0x10}, {0x10, 2}}));
    }
    SpanArray array;
    set(array, {{3, 2}, {0, 4}, {0, 1}, {99, 9}});
    // Spans 1 and 2 are rechained as 3+2 = 5 and 5+4 = 9; span 3 is outside the run and keeps 99.
    array.ChainStarts(0, 3);
    EXPECT_EQ(spans(array), (Spans{{3, 2}, {5, 4}, {9, 1}, {99, 9}}));
    array.ChainStarts(1, 0);
    EXPECT_EQ(spans(array)[3], (std::pair<int, int>{99, 9}));
}

TEST(SpanArray, FindEmptySpan) {
    SpanArray array;
    EXPECT_EQ(array.FindEmptySpan(1), -1);  // no block
    set(array, {{0, 5}, {5, 0}, {5, 2}, {7, 0}});
    EXPECT_EQ(array.FindEmptySpan(0), -1);
    EXPECT_EQ(array.FindEmptySpan(1), -1);
    // The answers fit a search of the first n spans for a zero length, with the lowest index
    // winning: span 3 is also empty, but span 1 is found first.
    EXPECT_EQ(array.FindEmptySpan(2), 1);
    EXPECT_EQ(array.FindEmptySpan(4), 1);
}

TEST(SpanArray, DeletesAndEmptyArrays) {
    SpanArray array;
    EXPECT_EQ(array.GetSpan(0).length, 0);
    EXPECT_EQ(array.SetSpan(0, Span{1, 1}), 0);
    EXPECT_EQ(array.GetSpanPointer(0), nullptr);
    set(array, {{0, 1}, {1, 2}, {3, 3}, {6, 4}});
    ASSERT_EQ(array.DeleteSpans(1, 2), 1);
    // Deleting does not rechain: {6,4} keeps its start.
    EXPECT_EQ(spans(array), (Spans{{0, 1}, {6, 4}}));
    EXPECT_EQ(array.DeleteSpans(0, 0), 1);
    ASSERT_EQ(array.DeleteSpans(0, 2), 1);
    // Deleting every span frees the block rather than keeping an empty one.
    EXPECT_EQ(array.GetHandle(), nullptr);
    EXPECT_EQ(array.GetSize(), 0);
}

// Every call on a run one span longer than the array is refused whole, and says so: the spans
// inside it stay as they were, and so does the array's size.
TEST(SpanArray, RunsOnePastTheLastSpanChangeNothing) {
    const Spans start{{0, 5}, {9, 7}, {30, 3}};  // not chained, so chaining would show
    struct Case {
        const char* what;
        int (*call)(SpanArray&);
    };
    // An insert at index 3 would append, so 4 is the first insert past the end. Grow, shrink and
    // chain answer nothing, so for them the check rests on the size and the spans.
    const Case cases[] = {
        {"set", [](SpanArray& a) { return a.SetSpan(3, Span{1, 1}); }},
        {"pointer", [](SpanArray& a) { return a.GetSpanPointer(3) != nullptr ? 1 : 0; }},
        {"insert", [](SpanArray& a) { return a.InsertSpans(4, 1, false); }},
        {"delete", [](SpanArray& a) { return a.DeleteSpans(1, 3); }},  // 3 spans: the whole block's size
        {"grow", [](SpanArray& a) { return (a.GrowSpans(2, 2, 4), 0); }},
        {"shrink", [](SpanArray& a) { return (a.ShrinkSpans(2, 2, 1), 0); }},
        {"chain", [](SpanArray& a) { return (a.ChainStarts(1, 3), 0); }},
    };
    for (const Case& c : cases) {
        SpanArray array;
        set(array, start);
        winplat::testing::DebugCapture debug;
        EXPECT_EQ(c.call(array), 0) << c.what;
#ifndef NDEBUG
        // The misuse report is only checked in debug builds.
        EXPECT_FALSE(debug.text().empty()) << c.what << " is reported as a misuse";
#endif
        // Three spans at 4 bytes each are 12 bytes.
        EXPECT_EQ(array.GetSize(), 12) << c.what;
        EXPECT_EQ(spans(array), start) << c.what;
    }
}

TEST(SpanArray, LimitAndRefusedMemoryLeaveTheSpans) {
    SpanArray array;
    ASSERT_EQ(array.InsertSpans(0, SpanArray::kMaxSpans, true), 1);
    // 65532 bytes at 4 per span is the largest whole number of spans below 65536.
    EXPECT_EQ(array.GetSize(), 65532);
    ASSERT_EQ(array.SetSpan(100, Span{7, 8}), 1);
    EXPECT_EQ(array.InsertSpans(5, 1, true), 0);
    EXPECT_EQ(array.GetCount(), SpanArray::kMaxSpans);
    EXPECT_EQ(array.GetSpan(100).start, 7);
    // Deleting kMaxSpans - 12 spans leaves 12, so the failing calls below work on a small run.
    ASSERT_EQ(array.DeleteSpans(10, SpanArray::kMaxSpans - 12), 1);
    const Spans before = spans(array);
    ASSERT_EQ(before.size(), 12u);
    GlobalAllocFailure fail(1, 10);
    EXPECT_EQ(array.InsertSpans(3, 2, true), 0);
    // Deleting under refused memory also fails, which shows that a delete reallocates the block.
    EXPECT_EQ(array.DeleteSpans(3, 2), 0);
    EXPECT_EQ(spans(array), before);
}

TEST(SpanArray, ParkedSpansUseTheParkedPointer) {
    SpanArray array;
    set(array, {{1, 2}, {3, 4}});
    lect32::LockSlotTable slots;
    // The table's first slot is taken here, so the array is parked in slot 2, as ParkLock answers.
    slots.Park(nullptr);  // a store's block before its index
    EXPECT_EQ(array.ParkLock(slots), 2);
    EXPECT_EQ(array.GetSpanPointer(1), static_cast<uint8_t*>(slots.Get(2)) + 4);
    array.GrowSpans(0, 2, 1);
    EXPECT_EQ(spans(array), (Spans{{1, 3}, {4, 4}}));
    // Growing while parked keeps the single lock the parking took.
    EXPECT_EQ(GlobalFlags(array.GetHandle()) & GMEM_LOCKCOUNT, 1u);
    array.UnparkLock();
    EXPECT_EQ(GlobalFlags(array.GetHandle()) & GMEM_LOCKCOUNT, 0u);
}

}  // namespace
