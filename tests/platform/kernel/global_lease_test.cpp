#include <sanitizer/asan_interface.h>

#include <cstring>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "winplat/base.h"
#include "winplat/global_growth.h"
#include "winplat/memory.h"
#include "winplat/sanitizer.h"
#include "winplat/testing.h"

namespace {

using winplat::GlobalLease;
using winplat::testing::GlobalAllocFailure;
using winplat::testing::GlobalReallocMoves;
using Bytes = std::vector<unsigned char>;

unsigned lockCount(HGLOBAL h) { return GlobalFlags(h) & GMEM_LOCKCOUNT; }

HGLOBAL blockOf(const char* text, size_t n) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(h), text, n);
    GlobalUnlock(h);
    return h;
}

Bytes bytesOf(HGLOBAL h) {
    const auto* data = static_cast<const unsigned char*>(GlobalLock(h));
    Bytes bytes(data, data + GlobalSize(h));
    GlobalUnlock(h);
    return bytes;
}

// A run of resizes through the lease, with the block's room and with moves forced: everyone else
// sees what GlobalReAlloc would have left (size, contents, where GlobalLock and GlobalHandle find
// the data), and the lease's data is the block's.
TEST(GlobalLease, ResizesAreSeenByEveryCallAsGlobalReAllocWouldLeaveThem) {
    for (const bool moves : {false, true}) {
        SCOPED_TRACE(moves);
        GlobalReallocMoves policy(moves);
        HGLOBAL h = blockOf("abcdefgh", 8);
        GlobalLease lease(h);
        ASSERT_TRUE(lease);
        EXPECT_EQ(lease.handle(), h);
        Bytes model(8);
        std::memcpy(model.data(), "abcdefgh", 8);
        // Up a byte at a time past the first room, down within it, then to under a quarter of it.
        std::vector<SIZE_T> sizes;
        for (SIZE_T n = 9; n <= 40; ++n) sizes.push_back(n);
        for (SIZE_T n : {30, 20, 3, 1, 64}) sizes.push_back(n);
        for (const SIZE_T n : sizes) {
            SCOPED_TRACE(n);
            ASSERT_TRUE(lease.resize(n));
            const size_t kept = std::min(model.size(), n);
            model.resize(n);
            auto* data = static_cast<unsigned char*>(lease.data());
            for (size_t k = kept; k < n; ++k) data[k] = static_cast<unsigned char>('A' + k % 26);
            for (size_t k = kept; k < n; ++k) model[k] = static_cast<unsigned char>('A' + k % 26);
            EXPECT_EQ(GlobalSize(h), n);
            EXPECT_EQ(GlobalLock(h), lease.data());
            GlobalUnlock(h);
            EXPECT_EQ(GlobalHandle(lease.data()), h);
            EXPECT_EQ(bytesOf(h), model);
            EXPECT_EQ(lockCount(h), 0u);
        }
        lease.reset();
        EXPECT_FALSE(lease);
        GlobalFree(h);
    }
}

// Within the room and without forced moves the block stays where it is (the case that takes no
// memory lock); a forced move or a growth past the room moves it, and the old place names no block.
TEST(GlobalLease, MovesExactlyWhenAMoveableReallocationWould) {
    struct Case {
        bool moves;
        SIZE_T to;
        bool moved;
    };
    for (const Case c : {Case{false, 150, false}, Case{false, 151, true}, Case{true, 102, true},  // a quarter of 150 is 37
                         Case{false, 37, false}, Case{false, 36, true}}) {
        SCOPED_TRACE(testing::Message() << c.moves << " " << c.to);
        GlobalReallocMoves policy(c.moves);
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 100);
        {
            GlobalReallocMoves grow(false);
            ASSERT_EQ(GlobalReAlloc(h, 101, 0), h);  // storage for 150 now
        }
        GlobalLease lease(h);
        ASSERT_TRUE(lease);
        void* before = lease.data();
        ASSERT_TRUE(lease.resize(c.to));
        EXPECT_EQ(lease.data() != before, c.moved);
        EXPECT_EQ(GlobalHandle(before) == h, !c.moved);
        EXPECT_EQ(GlobalSize(h), c.to);
        lease.reset();
        GlobalFree(h);
    }
}

// Locks handed out through the lease are the block's locks: GlobalFlags counts them with the
// others, either call gives either kind back, unlock answers as GlobalUnlock does, and ending the
// lease leaves them on the block.
TEST(GlobalLease, LocksAreTheBlocksLocksWhicheverWayTheyComeAndGo) {
    HGLOBAL h = blockOf("abcd", 4);
    GlobalLease lease(h);
    ASSERT_TRUE(lease);
    EXPECT_EQ(lease.lock(), lease.data());
    EXPECT_EQ(lockCount(h), 1u);
    ASSERT_NE(GlobalLock(h), nullptr);
    EXPECT_EQ(lockCount(h), 2u);
    EXPECT_EQ(lease.unlock(), TRUE);
    EXPECT_EQ(lockCount(h), 1u);
    SetLastError(ERROR_INVALID_HANDLE);
    EXPECT_EQ(lease.unlock(), FALSE) << "the lock GlobalLock took, given back through the lease";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_EQ(lockCount(h), 0u);
    EXPECT_EQ(lease.unlock(), FALSE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_EQ(lockCount(h), 0u);

    lease.lock();
    lease.lock();
    EXPECT_EQ(GlobalUnlock(h), TRUE) << "a lease's lock given back by GlobalUnlock";
    EXPECT_EQ(lockCount(h), 1u);
    lease.reset();
    EXPECT_EQ(lockCount(h), 1u) << "ending the lease keeps the lock it handed out";
    EXPECT_EQ(GlobalUnlock(h), FALSE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_EQ(lockCount(h), 0u);
    GlobalFree(h);
}

// The count stops where GlobalFlags can show no more, counting both kinds of lock: the lease adds
// up to the 255th and not past it.
TEST(GlobalLease, LockCountStopsAtTheMostGlobalFlagsShows) {
    struct Case {
        unsigned plain;  // locks GlobalLock took first
        unsigned leased;
        unsigned shown;
    };
    for (const Case c : {Case{0, 254, 254}, Case{0, 255, 255}, Case{0, 256, 255}, Case{200, 54, 254},
                         Case{200, 55, 255}, Case{200, 56, 255}}) {
        SCOPED_TRACE(testing::Message() << c.plain << " " << c.leased);
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
        for (unsigned k = 0; k < c.plain; ++k) GlobalLock(h);
        GlobalLease lease(h);
        for (unsigned k = 0; k < c.leased; ++k) ASSERT_EQ(lease.lock(), lease.data());
        EXPECT_EQ(lockCount(h), c.shown);
        lease.reset();
        EXPECT_EQ(lockCount(h), c.shown);
        // As many unlocks as were counted give every lock back; one more is refused.
        for (unsigned k = 1; k < c.shown; ++k) ASSERT_EQ(GlobalUnlock(h), TRUE) << k;
        EXPECT_EQ(GlobalUnlock(h), FALSE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
        EXPECT_EQ(GlobalUnlock(h), FALSE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
        GlobalFree(h);
    }
}

// A refused resize leaves the block as it was (size, contents, place, locks) and says why, in
// place or moving, locked or not; the lease goes on working afterwards.
TEST(GlobalLease, RefusedResizesLeaveTheBlockAsItWas) {
    for (const bool moves : {false, true}) {
        for (const unsigned locks : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << "moves " << moves << " locks " << locks);
            GlobalReallocMoves policy(moves);
            HGLOBAL h = blockOf("abcdefgh", 8);
            GlobalLease lease(h);
            ASSERT_TRUE(lease);
            for (unsigned k = 0; k < locks; ++k) lease.lock();
            void* place = lease.data();
            SetLastError(0);
            EXPECT_FALSE(lease.resize(0)) << "0 bytes would discard the block";
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
            for (const SIZE_T to : {SIZE_T{9}, SIZE_T{4}, SIZE_T{1000}}) {
                GlobalAllocFailure fail(1);
                EXPECT_FALSE(lease.resize(to)) << to;
                EXPECT_EQ(fail.failures(), 1) << to;
                EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
            }
            EXPECT_EQ(lease.data(), place);
            EXPECT_EQ(GlobalSize(h), 8u);
            EXPECT_EQ(lockCount(h), locks);
            EXPECT_EQ(bytesOf(h), (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));
            {
                GlobalAllocFailure fail(2);  // the first reallocation is let through
                EXPECT_TRUE(lease.resize(9));
            }
            EXPECT_EQ(GlobalSize(h), 9u);
            for (unsigned k = 0; k < locks; ++k) lease.unlock();
            EXPECT_EQ(lockCount(h), 0u);
            lease.reset();
            GlobalFree(h);
        }
    }
}

// Only a live moveable block with storage, and one lease at a time; a refused lease changes
// nothing and says why, and a block freed under its lease refuses the lease's resizes.
TEST(GlobalLease, OnlyLiveMoveableBlocksAndOneLeaseAtATime) {
    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 4);
    HGLOBAL discarded = GlobalAlloc(GMEM_MOVEABLE, 0);
    HGLOBAL gone = GlobalAlloc(GMEM_MOVEABLE, 4);
    GlobalFree(gone);
    struct Case {
        HGLOBAL handle;
        DWORD error;
    };
    for (const Case c : {Case{fixed, ERROR_INVALID_PARAMETER}, Case{discarded, ERROR_INVALID_PARAMETER},
                         Case{gone, ERROR_INVALID_HANDLE}, Case{nullptr, ERROR_INVALID_HANDLE}}) {
        SetLastError(0);
        const GlobalLease lease(c.handle);
        EXPECT_FALSE(lease);
        EXPECT_EQ(lease.data(), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(GlobalFlags(discarded), static_cast<UINT>(GMEM_DISCARDED));
    GlobalFree(fixed);
    GlobalFree(discarded);

    HGLOBAL h = blockOf("abcd", 4);
    GlobalLease first(h);
    ASSERT_TRUE(first);
    SetLastError(0);
    GlobalLease second(h);
    EXPECT_FALSE(second);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    GlobalLease moved(std::move(first));
    EXPECT_FALSE(first);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved.resize(6));
    EXPECT_EQ(GlobalSize(h), 6u);
    moved.reset();
    GlobalLease again(h);
    EXPECT_TRUE(again) << "the block may be leased again once the lease ended";

    GlobalFree(h);
    SetLastError(0);
    EXPECT_FALSE(again.resize(8)) << "freed under the lease";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// A block made leased comes with its room: resizes up to the room stay where the block is, the
// next byte moves it; everyone else sees an ordinary moveable block of the size asked for.
TEST(GlobalLease, NewBlockComesLeasedWithTheRoomAskedFor) {
    struct Case {
        SIZE_T bytes;
        SIZE_T room;
        SIZE_T to;
        bool moved;
    };
    GlobalReallocMoves policy(false);
    for (const Case c : {Case{10, 100, 99, false}, Case{10, 100, 100, false}, Case{10, 100, 101, true},
                         Case{10, 0, 10, false}, Case{10, 0, 11, true}, Case{64, 64, 65, true}}) {
        SCOPED_TRACE(testing::Message() << c.bytes << " room " << c.room << " to " << c.to);
        GlobalLease lease;
        HGLOBAL h = lease.newBlock(c.bytes, c.room);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(lease);
        EXPECT_EQ(lease.handle(), h);
        EXPECT_EQ(GlobalSize(h), c.bytes);
        EXPECT_EQ(GlobalHandle(lease.data()), h);
        EXPECT_EQ(GlobalFlags(h), 0u);
        EXPECT_FALSE(GlobalLease(h)) << "already leased";
        std::memset(lease.data(), 'x', c.bytes);
        void* before = lease.data();
        ASSERT_TRUE(lease.resize(c.to));
        EXPECT_EQ(lease.data() != before, c.moved);
        EXPECT_EQ(GlobalSize(h), c.to);
        EXPECT_EQ(GlobalLock(h), lease.data());
        GlobalUnlock(h);
        const Bytes now = bytesOf(h);
        EXPECT_EQ(Bytes(now.begin(), now.begin() + static_cast<long>(c.bytes)), Bytes(c.bytes, 'x'));
        lease.reset();
        GlobalFree(h);
    }
}

// Refusals make no block and leave the lease empty; a lease held before ends, so its block may be
// leased again.
TEST(GlobalLease, NewBlockRefusedMakesNothing) {
    HGLOBAL old = blockOf("abcd", 4);
    GlobalLease lease(old);
    ASSERT_TRUE(lease);
    const size_t live = winplat::testing::liveGlobalBlocks();
    SetLastError(0);
    EXPECT_EQ(lease.newBlock(0, 64), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(lease);
    EXPECT_TRUE(GlobalLease(old)) << "the lease held before ended";
    {
        GlobalAllocFailure fail(1);
        EXPECT_EQ(lease.newBlock(8, 64), nullptr);
        EXPECT_EQ(fail.failures(), 1);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    }
    EXPECT_FALSE(lease);
    EXPECT_EQ(winplat::testing::liveGlobalBlocks(), live);
    GlobalFree(old);
}

// A leased block that outgrows its storage gets twice as much (a plain one half as much again):
// from storage of R bytes, growing to 2R stays in the new place and 2R + 1 moves again.
TEST(GlobalLease, LeasedBlocksDoubleTheirStorageWhenTheyMove) {
    GlobalReallocMoves policy(false);
    for (const SIZE_T room : {SIZE_T{64}, SIZE_T{100}, SIZE_T{1000}}) {
        SCOPED_TRACE(room);
        for (const bool past : {false, true}) {
            GlobalLease lease;
            HGLOBAL h = lease.newBlock(room, room);
            ASSERT_TRUE(lease.resize(room + 1));  // moves to storage of 2 x room
            void* grown = lease.data();
            ASSERT_TRUE(lease.resize(2 * room + (past ? 1 : 0)));
            EXPECT_EQ(lease.data() != grown, past);
            lease.reset();
            GlobalFree(h);
        }
    }
}

// Growing within its storage never moves a block, however little of the storage it used (only a
// shrink to under a quarter gives storage back), through the lease and through GlobalReAlloc.
TEST(GlobalLease, GrowingWithinTheStorageNeverMoves) {
    GlobalReallocMoves policy(false);
    struct Case {
        SIZE_T to;
        bool moved;
    };
    for (const bool leased : {true, false}) {
        for (const Case c : {Case{20, false}, Case{400, false}, Case{401, true}}) {
            SCOPED_TRACE(testing::Message() << "leased " << leased << " to " << c.to);
            // Storage of 400 holding 10 bytes: shrunk while locked, which keeps the storage.
            GlobalLease lease;
            HGLOBAL h = lease.newBlock(400, 400);
            lease.reset();
            GlobalLock(h);
            ASSERT_EQ(GlobalReAlloc(h, 10, 0), h);
            void* before = GlobalLock(h);
            GlobalUnlock(h);
            GlobalUnlock(h);
            if (leased) {
                GlobalLease again(h);
                ASSERT_TRUE(again.resize(c.to));
                EXPECT_EQ(again.data() != before, c.moved);
            } else {
                ASSERT_EQ(GlobalReAlloc(h, c.to, GMEM_MOVEABLE), h);
                void* after = GlobalLock(h);
                GlobalUnlock(h);
                EXPECT_EQ(after != before, c.moved);
            }
            EXPECT_EQ(GlobalSize(h), c.to);
            GlobalFree(h);
        }
    }
}

// The room past the size stays poisoned after a resize in place through the lease, as after
// GlobalReAlloc, so a read past the size is caught.
TEST(GlobalLease, TheRoomPastTheSizeStaysPoisonedUnderAddressSanitizer) {
#if defined(WINPLAT_ADDRESS_SANITIZER)
    GlobalReallocMoves policy(false);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 100);
    ASSERT_EQ(GlobalReAlloc(h, 101, 0), h);
    GlobalLease lease(h);
    void* before = lease.data();
    ASSERT_TRUE(lease.resize(120));
    ASSERT_EQ(lease.data(), before) << "resized in place";
    auto* p = static_cast<unsigned char*>(lease.data());
    EXPECT_FALSE(__asan_address_is_poisoned(p + 119));
    EXPECT_TRUE(__asan_address_is_poisoned(p + 120));
    ASSERT_TRUE(lease.resize(110));
    EXPECT_TRUE(__asan_address_is_poisoned(p + 110));
    lease.reset();
    GlobalFree(h);
#else
    GTEST_SKIP() << "not built with AddressSanitizer";
#endif
}

}  // namespace
