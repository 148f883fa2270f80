// The contents tree's items: variable-length records addressed by one 16-bit index across up to 24
// blocks of under 64 KB each, with an index of (start, length) spans. The items of a block lie
// back to back in item order; block b holds the count[b] items that follow those of the blocks
// before it. Items are only appended and resized, and the store is emptied as a whole.
//
// An item that outgrows its block moves: the first item of a block to the end of the previous
// block, the last one to the start of the next, else into a block of its own, and an item in the
// middle splits its block (after which the halves merge with their neighbours where they fit).
// With every block slot taken a growth fails and the item keeps its length: about 1.5 MB of items
// is the most the store holds, and a tree larger than that is cut there.
#ifndef LECT32_STORE_BLOCK_ITEM_STORE_H
#define LECT32_STORE_BLOCK_ITEM_STORE_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lect32 {

class BlockItemStore {
public:
    static constexpr int kMaxBlocks = 24;
    // A block stays below this many bytes.
    static constexpr uint32_t kBlockLimit = 0xFFFF;
    static constexpr uint16_t kNoItem = 0xFFFF;
    static constexpr uint16_t kMaxItems = 0xFFFE;

    BlockItemStore() = default;
    BlockItemStore(const BlockItemStore&) = delete;
    BlockItemStore& operator=(const BlockItemStore&) = delete;

    void Clear();

    // Appends an empty item at the end of the last block (block 0 when there is none): its index,
    // or kNoItem when kMaxItems are held or the store is locked.
    uint16_t AppendItem();
    uint16_t GetCount() const { return static_cast<uint16_t>(spans_.size()); }

    // Makes item n 'length' bytes long, keeping its first bytes (new bytes are 0). 1; 0 when there
    // is no room for it in any block, when no block slot is left for a move or a split, or while
    // the store is locked: the item then keeps its old length and bytes.
    int ResizeItem(uint16_t n, uint16_t length);
    uint16_t GetItemLength(uint16_t n) const;

    // Item n's bytes, valid until the store changes (a resize is refused while any lock is held);
    // null for a number that is not an item. Pair with UnlockItem.
    uint8_t* LockItem(uint16_t n);
    void UnlockItem(uint16_t n);
    // Locks (unlocks) the whole store around a walk that reads many items.
    void LockAll() { ++locks_; }
    void UnlockAll();
    bool IsLocked() const { return locks_ != 0; }

    // Item n's bytes, copied out (empty for no item).
    std::string CopyItem(uint16_t n) const;

    int GetBlockCount() const { return blockCount_; }
    uint16_t GetBlockItemCount(int block) const { return perBlock_[static_cast<size_t>(block)]; }
    uint32_t GetBlockSize(int block) const { return static_cast<uint32_t>(blocks_[static_cast<size_t>(block)].size()); }

    // Whether every invariant holds: spans chained from 0 inside each block and ending at its
    // size, the per-block counts summing to the item count, every block below the limit and
    // none past the block count in use. The first broken one goes to the debug output.
    bool CheckConsistency() const;

private:
    struct Span {
        uint16_t start;
        uint16_t length;
    };
    struct Place {
        int block;
        uint16_t local;  // position inside the block
        uint16_t first;  // the block's first item
    };
    using Bytes = std::vector<uint8_t>;

    Place locate(uint16_t n) const;
    void rechain(uint16_t first, uint16_t count, uint16_t from);
    bool fits(int block, uint32_t extra) const;
    int grow(uint16_t n, uint16_t length);
    void shrink(uint16_t n, uint16_t length);
    int move(uint16_t n, uint16_t length);
    Bytes movedItem(uint16_t n, uint16_t length) const;
    int toPrevious(uint16_t n, const Place& at, uint16_t length);
    int toNext(uint16_t n, const Place& at, uint16_t length);
    int ownBlock(uint16_t n, const Place& at, uint16_t length, int slot);
    int split(uint16_t n, const Place& at, uint16_t length);
    void insertBlock(int slot, Bytes bytes, uint16_t items);
    void removeBlock(int block);
    bool mergeInto(int lower);

    std::array<Bytes, kMaxBlocks> blocks_;
    std::array<uint16_t, kMaxBlocks> perBlock_{};
    std::vector<Span> spans_;
    int blockCount_ = 0;
    uint32_t locks_ = 0;
};

}  // namespace lect32

#endif
