// A block grown and locked in one call, for the containers that grow a block a record at a time and
// write the record at once: GlobalReAlloc followed by GlobalLock takes the memory lock twice and
// finds the block twice, and a record costs only a few nanoseconds more than those calls.
#ifndef WINPLAT_GLOBAL_GROWTH_H
#define WINPLAT_GLOBAL_GROWTH_H

#include <atomic>
#include <memory>

#include "winplat/base.h"
#include "winplat/memory.h"
#include "winplat/types.h"

namespace winplat {

// What GlobalReAlloc(block, bytes, GMEM_MOVEABLE) and then GlobalLock(block) do, as one step: the
// block gets the new size (moving when it may, contents kept, new bytes unwritten) and one more
// lock, and the result is its data (a discarded block gets storage again, as GlobalReAlloc gives
// it). Null, with the block as it was and no lock taken, when the handle is not a block
// (ERROR_INVALID_HANDLE), bytes is 0, which would discard the block (ERROR_INVALID_PARAMETER), or
// memory cannot be had (ERROR_NOT_ENOUGH_MEMORY).
WINPLAT_API void* GlobalReAllocLocked(HGLOBAL block, SIZE_T bytes);

// A moveable block lent to the one owner that resizes it and hands out its locks: a container that
// owns its block and touches it on every operation. resize, lock and unlock do what
// GlobalReAlloc(block, bytes, GMEM_MOVEABLE), GlobalLock and GlobalUnlock do, with the results and
// errors those give, and what GlobalSize, GlobalFlags, GlobalLock and GlobalHandle answer anyone
// else stays exact. A resize within the storage the block already has (it keeps room to spare) and
// a lock or unlock take no memory lock: they write fields only the lessee writes, so a container's
// record costs a few stores instead of a serialising round trip. Whatever needs the memory lock
// (a move, a refusal the tests planned, storage forced to move on every resize) takes it as the
// plain calls do. While the lease lasts the block's size and place change only through it, and the
// lessee's calls come from one thread at a time (the container's own rule). Ending the lease
// leaves the locks it handed out on the block, to be given back by GlobalUnlock.
// The sizes a lessee may give its block alone, without the memory lock: those a reallocation would
// make in place (within the block's storage, and for a shrink not so small that the storage would
// be given back).
// Kept on the block by the calls under the memory lock whenever its storage changes; 'most' is 0
// while the lessee must call instead (no lease, the block freed or discarded).
struct LesseeRoom {
    std::atomic<SIZE_T> least{1};
    std::atomic<SIZE_T> most{0};
};

class WINPLAT_API GlobalLease {
public:
    GlobalLease() = default;
    // Leases a live moveable block with storage. Empty, the block untouched, for a handle that is
    // not a block (ERROR_INVALID_HANDLE) or a fixed, discarded or already leased block
    // (ERROR_INVALID_PARAMETER).
    explicit GlobalLease(HGLOBAL block);
    ~GlobalLease() { reset(); }
    GlobalLease(GlobalLease&& other) noexcept;
    GlobalLease& operator=(GlobalLease&& other) noexcept;
    GlobalLease(const GlobalLease&) = delete;
    GlobalLease& operator=(const GlobalLease&) = delete;

    // A new moveable block of 'bytes' with storage for at least 'room' bytes, leased here (a lease
    // held before ends first), in one step: for a container making its first block, which would
    // otherwise take the lease in a second step and move as soon as it grows. The caller owns the
    // handle (GlobalFree; end the lease first). Null with the lease empty for 0 bytes
    // (ERROR_INVALID_PARAMETER) or without memory (ERROR_NOT_ENOUGH_MEMORY).
    HGLOBAL newBlock(SIZE_T bytes, SIZE_T room);

    void reset();
    explicit operator bool() const { return block_ != nullptr; }
    HGLOBAL handle() const { return handle_; }
    // The block's bytes where they are now; resize may move them.
    void* data() const { return data_; }

    // The block's new size, moving when it must, contents kept and new bytes unwritten: true. false,
    // with the block as it was, for 0 bytes (ERROR_INVALID_PARAMETER: it would discard the block),
    // without memory (ERROR_NOT_ENOUGH_MEMORY) or after the block was freed (ERROR_INVALID_HANDLE).
    // Inline for the sizes the block's storage already takes, which a container growing or
    // shrinking a record at a time asks for nearly always: a few loads and one store.
    bool resize(SIZE_T bytes) {
        if (!mayResizeAlone(bytes)) return resizeByCall(bytes);
        if (groom_) groomInPlace(bytes);
        size_->store(bytes, std::memory_order_relaxed);
        return true;
    }
    // GlobalLock and GlobalUnlock of the block. Inline: a record's lock and unlock are a load and a
    // store each.
    void* lock() {
        if (!leaseLocks_ || !data_) return lockByCall();
        const unsigned mine = leaseLocks_->load(std::memory_order_relaxed);
        // No more than the count GlobalFlags can show.
        if (mine + otherLocks_->load(std::memory_order_relaxed) < GMEM_LOCKCOUNT) {
            leaseLocks_->store(mine + 1, std::memory_order_relaxed);
        }
        return data_;
    }
    BOOL unlock() {
        const unsigned mine = leaseLocks_ ? leaseLocks_->load(std::memory_order_relaxed) : 0;
        if (mine == 0) return unlockByCall();  // none handed out: a lock GlobalLock took, or none
        leaseLocks_->store(mine - 1, std::memory_order_relaxed);
        if (mine - 1 + otherLocks_->load(std::memory_order_relaxed)) return TRUE;
        SetLastError(NO_ERROR);
        return FALSE;
    }

private:
    // Whether the new size lies within the room the block's storage gives (and the platform lets the
    // lessee act alone: no moves forced, no refusals planned, which need the memory lock).
    bool mayResizeAlone(SIZE_T bytes) const {
        if (!room_ || !alone_->load(std::memory_order_relaxed)) return false;
        if (bytes == 0 || bytes > room_->most.load(std::memory_order_relaxed)) return false;
        // Growing within the storage always stays; shrinking stays above the least.
        return bytes >= room_->least.load(std::memory_order_relaxed) || bytes >= size_->load(std::memory_order_relaxed);
    }
    // Takes the lease on a block record (the memory lock held).
    void take(std::shared_ptr<void> record, HGLOBAL handle);
    bool resizeByCall(SIZE_T bytes);
    // What a build that poisons or fills the unused part of a block's storage does to it for the new
    // size (release builds need nothing, and groom_ is false there).
    void groomInPlace(SIZE_T bytes);
    void* lockByCall();
    BOOL unlockByCall();
    void forget();

    std::shared_ptr<void> block_;  // keeps the block's record alive; its storage is the block's
    HGLOBAL handle_ = nullptr;
    void* data_ = nullptr;
    // The block's two lock counts: the locks handed out through the lease (written only by the
    // lessee) and those the plain calls took (read only).
    std::atomic<unsigned>* leaseLocks_ = nullptr;
    const std::atomic<unsigned>* otherLocks_ = nullptr;
    // The block's size (written by the lessee alone within the room), the room, and whether the
    // platform lets a lessee act alone now.
    std::atomic<SIZE_T>* size_ = nullptr;
    const LesseeRoom* room_ = nullptr;
    const std::atomic<bool>* alone_ = nullptr;
    bool groom_ = false;
};

}  // namespace winplat

#endif
