#include "store/containers/block_pool.h"

#include <algorithm>
#include <cstring>

#include "winplat/global_growth.h"
#include "winplat/memory.h"
#include "winplat/refusal.h"

namespace lect32 {

namespace {

constexpr winplat::Refuser refuse("lect32: container");

// The storage a container's first leased block gets: room for this many steps like its first
// (records, spans), and no less than kFirstRoom bytes, so that a small container fills it without
// moving.
constexpr uint64_t kFirstRoomSteps = 4;
constexpr uint64_t kFirstRoom = 64;

// The block resized and locked in one platform call, the lock held by the pin: an empty pin, the
// block as it was, on failure.
winplat::GlobalPin resizedPin(HGLOBAL block, uint32_t bytes) {
    void* data = winplat::GlobalReAllocLocked(block, bytes);
    return data ? winplat::GlobalPin::adopt(block, data) : winplat::GlobalPin();
}

}  // namespace

void ReportContractBreach(const char* what, winplat::CodePlace where) { refuse.log(what, where); }

bool RebuildBlock(winplat::GlobalBlock& block, uint32_t newSize, std::initializer_list<BlockPiece> pieces) {
    if (newSize == 0 || newSize > kMaxBlockBytes) return false;
    winplat::GlobalBlock fresh(GlobalAlloc(GMEM_MOVEABLE, newSize));
    if (!fresh) return false;
    {
        const winplat::GlobalPin to(fresh.get());
        const winplat::GlobalPin from(block.get());
        const uint32_t oldSize = block ? static_cast<uint32_t>(GlobalSize(block.get())) : 0;
        if (!to || (block && !from)) return false;
        for (const BlockPiece& piece : pieces) {
            if (piece.bytes && (!from || piece.from + piece.bytes > oldSize || piece.to + piece.bytes > newSize)) {
                return false;
            }
        }
        for (const BlockPiece& piece : pieces) {
            if (!piece.bytes) continue;
            std::memcpy(to.as<uint8_t>() + piece.to, from.as<const uint8_t>() + piece.from, piece.bytes);
        }
    }
    block = std::move(fresh);
    return true;
}

bool BlockWithGap(winplat::GlobalBlock& block, uint32_t oldSize, uint32_t at, uint32_t n) {
    if (at > oldSize) return false;
    return RebuildBlock(block, oldSize + n, {{0, 0, at}, {at, at + n, oldSize - at}});
}

bool BlockWithout(winplat::GlobalBlock& block, uint32_t oldSize, uint32_t at, uint32_t n) {
    if (n >= oldSize || at > oldSize - n) return false;
    return RebuildBlock(block, oldSize - n, {{0, 0, at}, {at + n, at, oldSize - at - n}});
}

bool GrowBlock(winplat::GlobalBlock& block, uint32_t oldSize, uint32_t at, uint32_t n, uint32_t limit) {
    const uint64_t newSize = uint64_t{oldSize} + n;
    if (at > oldSize || newSize > limit) return false;
    if (!block) {
        block.reset(GlobalAlloc(GMEM_MOVEABLE, newSize));
        return static_cast<bool>(block);
    }
    // Bytes added at the end move nothing, so the resize alone does: one platform call per record
    // appended. Opening bytes inside needs the data as well, which the combined call gives.
    if (at == oldSize) return GlobalReAlloc(block.get(), newSize, GMEM_MOVEABLE) != nullptr;
    return static_cast<bool>(GrowBlockLocked(block, oldSize, at, n, limit));
}

winplat::GlobalPin GrowBlockLocked(winplat::GlobalBlock& block, uint32_t oldSize, uint32_t at, uint32_t n,
                                   uint32_t limit) {
    const uint64_t newSize = uint64_t{oldSize} + n;
    if (at > oldSize || newSize > limit) return {};
    if (!block) {
        winplat::GlobalBlock fresh(GlobalAlloc(GMEM_MOVEABLE, newSize));
        winplat::GlobalPin pin(fresh.get());
        if (!pin) return {};  // a fresh block that cannot be locked goes again
        block = std::move(fresh);
        return pin;
    }
    // The resize and the lock are one step, so there is no state between them to undo.
    winplat::GlobalPin pin = resizedPin(block.get(), static_cast<uint32_t>(newSize));
    if (!pin) return {};
    auto* data = pin.as<uint8_t>();
    std::memmove(data + at + n, data + at, oldSize - at);
    return pin;
}

uint8_t* GrowLeasedBlock(winplat::GlobalBlock& block, winplat::GlobalLease& lease, uint32_t oldSize, uint32_t at,
                         uint32_t n, uint32_t limit) {
    const uint64_t newSize = uint64_t{oldSize} + n;
    if (at > oldSize || newSize > limit) return nullptr;
    if (!block) {
        // The first block comes leased, with room for the next few steps of the same size.
        winplat::GlobalLease taken;
        winplat::GlobalBlock fresh(taken.newBlock(newSize, std::max<uint64_t>(kFirstRoomSteps * n, kFirstRoom)));
        if (!fresh) return nullptr;
        lease = std::move(taken);
        block = std::move(fresh);
        return static_cast<uint8_t*>(lease.data());
    }
    if (!lease || !lease.resize(newSize)) return nullptr;
    auto* data = static_cast<uint8_t*>(lease.data());
    if (at < oldSize) std::memmove(data + at + n, data + at, oldSize - at);  // appends move nothing
    return data;
}

namespace {

// The n bytes at 'at' of a block's bytes taken out of the way before it shrinks, and put back when
// the shrink is refused: kept aside (few of them) or rotated to the end (many).
class ShrinkMove {
public:
    ShrinkMove(uint32_t oldSize, uint32_t at, uint32_t n)
        : oldSize_(oldSize), at_(at), n_(n), tail_(oldSize - at - n), small_(n <= sizeof aside_) {}
    void out(uint8_t* data) {
        if (small_) {
            std::memcpy(aside_, data + at_, n_);
            std::memmove(data + at_, data + at_ + n_, tail_);
        } else {
            std::rotate(data + at_, data + at_ + n_, data + oldSize_);
        }
    }
    void back(uint8_t* data) {
        if (small_) {
            std::memmove(data + at_ + n_, data + at_, tail_);
            std::memcpy(data + at_, aside_, n_);
        } else {
            std::rotate(data + at_, data + at_ + tail_, data + oldSize_);
        }
    }

private:
    uint32_t oldSize_, at_, n_, tail_;
    bool small_;
    uint8_t aside_[256];
};

}  // namespace

bool ShrinkBlock(HGLOBAL block, uint32_t oldSize, uint32_t at, uint32_t n) {
    if (!block || n >= oldSize || at > oldSize - n) return false;
    ShrinkMove move(oldSize, at, n);
    {
        const winplat::GlobalPin pin(block);
        if (!pin) return false;
        move.out(pin.as<uint8_t>());
    }
    if (GlobalReAlloc(block, oldSize - n, GMEM_MOVEABLE)) return true;
    const winplat::GlobalPin pin(block);
    if (pin) move.back(pin.as<uint8_t>());
    return false;
}

bool ShrinkLeasedBlock(winplat::GlobalLease& lease, uint32_t oldSize, uint32_t at, uint32_t n) {
    if (!lease || !lease.data() || n >= oldSize || at > oldSize - n) return false;
    ShrinkMove move(oldSize, at, n);
    move.out(static_cast<uint8_t*>(lease.data()));
    if (lease.resize(oldSize - n)) return true;
    move.back(static_cast<uint8_t*>(lease.data()));
    return false;
}

void* BlockPool::Alloc(int size, bool zeroFill) {
    const auto bytes = static_cast<uint16_t>(size);
    for (int i = 0; i < kSlots; ++i) {
        if (blocks_[i]) continue;
        // Only the first free slot is tried: a failure there is a failure of memory, not of slots.
        const UINT flags = zeroFill ? (GMEM_MOVEABLE | GMEM_ZEROINIT) : GMEM_MOVEABLE;
        winplat::GlobalBlock block(GlobalAlloc(flags, bytes));
        winplat::GlobalPin pin(block.get());
        if (!pin) return nullptr;
        pins_[i] = std::move(pin);
        blocks_[i] = std::move(block);
        return pins_[i].data();
    }
    return nullptr;
}

int BlockPool::Free(void* pointer) {
    if (!pointer) return 0;
    for (int i = 0; i < kSlots; ++i) {
        if (!blocks_[i] || pins_[i].data() != pointer) continue;
        pins_[i].reset();
        blocks_[i].reset();
        return 1;
    }
    return 0;
}

int BlockPool::InUse() const {
    const auto held = [](const winplat::GlobalBlock& block) { return static_cast<bool>(block); };
    return static_cast<int>(std::count_if(std::begin(blocks_), std::end(blocks_), held));
}

}  // namespace lect32
