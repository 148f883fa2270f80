/*
 * Keeps a list of numbered byte items in up to sixteen blocks. Each item's bytes lie in one block,
 * and a block's items follow each other in item order with no gaps. The index holds each item's
 * start in its block and its length, while itemsPerBlock_ counts the consecutive items of each
 * used block. locate turns an item number into a block and place through a cached table of block
 * ends. Growth is tried in place first; when the block cannot take it, the item moves to a
 * neighbour or a new block, or its block is split, with every new block built before anything
 * changes, and shrinking ends in tidy, which drops empty blocks and merges neighbours that fit
 * together.
 */
#include "text/text_store.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "store/containers/block_pool.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

// Each refusal names its reason and is handed the value the failing call returns, 0 or kNoItem;
// CheckConsistency logs its findings through it too.
constexpr winplat::Refuser refuse("lect32: text store");

// A block's bytes from an offset on for one step, unlocked when the step ends; null without
// memory.
class HeldBlock {
public:
    // GetPointer gives the address at the offset, or null. Only a non-null address is unlocked
    // again, so a failed lock is never answered with an Unlock.
    explicit HeldBlock(ByteBuffer& buffer, uint16_t offset = 0) : buffer_(buffer), data_(buffer.GetPointer(offset)) {}
    ~HeldBlock() {
        if (data_) buffer_.Unlock();
    }
    // Not copyable: a copy would unlock the same buffer a second time.
    HeldBlock(const HeldBlock&) = delete;
    HeldBlock& operator=(const HeldBlock&) = delete;
    uint8_t* get() const { return data_; }

private:
    ByteBuffer& buffer_;
    uint8_t* data_;
};

}  // namespace

// The store reaches its index and blocks at every step, so it keeps them locked for good: an
// item's address then costs no lock call. They are let go only while they are reshaped.
TextStore::TextStore() { index_.KeepLocked(); }

// A block is made when first reached: most stores use one or two of their sixteen, and a page or
// a table cell's text frame holds several stores.
ByteBuffer& TextStore::block(int b) {
    // b must be below kMaxBlocks. A slot past blockCount_ may still hold a buffer left by Clear or
    // removeBlock, and that buffer is reused as it is.
    std::unique_ptr<ByteBuffer>& slot = blocks_[size_t(b)];
    if (!slot) slot = newBlock();
    return *slot;
}

// Every block is kept locked from the moment it is made, like the index.
std::unique_ptr<ByteBuffer> TextStore::newBlock() {
    auto block = std::make_unique<ByteBuffer>();
    block->KeepLocked();
    return block;
}

// Buffers are released but their objects stay in the slots for reuse. The zeroed counts make the
// block-ends cache rebuild on the next locate.
void TextStore::Clear() {
    for (auto& block : blocks_) {
        if (block) block->Release();
    }
    index_.Release();
    itemCount_ = 0;
    blockCount_ = 0;
    itemsPerBlock_.fill(0);
}

// Only the first blockCount_ slots count; the slots after them hold nothing.
uint32_t TextStore::GetTotalSize() const {
    uint32_t total = 0;
    for (int b = 0; b < blockCount_; ++b) total += GetBlockSize(b);
    return total;
}

// The ends are rebuilt only when the item counts they were built from changed: edits of bytes,
// the common step, keep them, and comparing the counts is two wide compares.
bool TextStore::BlockEnds::current(const std::array<uint16_t, kMaxBlocks>& itemsPerBlock, uint8_t blockCount) const {
    uint16_t changed = 0;  // a pass without an early exit: two wide compares, no call
    for (int b = 0; b < kMaxBlocks; ++b) changed = static_cast<uint16_t>(changed | (counts[b] ^ itemsPerBlock[b]));
    return blocks == blockCount && changed == 0;
}

void TextStore::BlockEnds::rebuild(const std::array<uint16_t, kMaxBlocks>& itemsPerBlock, uint8_t blockCount) {
    counts = itemsPerBlock;
    blocks = blockCount;
    // Example: counts {3, 2, 4} in three blocks give ends {3, 5, kNoEnd, ...}. Items 0 to 2 then
    // lie in block 0, items 3 and 4 in block 1, and the rest in block 2.
    uint16_t end = 0;
    for (int b = 0; b < kMaxBlocks; ++b) {
        end = static_cast<uint16_t>(end + itemsPerBlock[b]);
        // The last block takes every item past the others: no end of its own, nor later slots.
        ends[b] = b + 1 < blockCount ? end : kNoEnd;
    }
}

// Item n lies in the first block whose items end past it. The ends only grow, so the blocks before
// it are those whose end is at or below n, counted over all slots without an early exit.
TextStore::Place TextStore::locate(uint16_t n) const {
    if (!ends_.current(itemsPerBlock_, blockCount_)) ends_.rebuild(itemsPerBlock_, blockCount_);
    int before = 0;
    // With ends {3, 5, kNoEnd}, n = 4 has one end at or below it: block 1, first item 3, local 1.
    // n = 5 has two: block 2, local 0.
    for (int b = 0; b < kMaxBlocks; ++b) before += ends_.ends[b] <= n ? 1 : 0;
    const uint16_t first = before ? ends_.ends[before - 1] : 0;
    return Place{before, static_cast<uint16_t>(n - first), first};
}

// Sums the counts as they stand at the call, without the cache, so the merges can use it between
// changes to the counts.
uint16_t TextStore::firstItemOf(int block) const {
    uint16_t first = 0;
    for (int b = 0; b < block; ++b) first = static_cast<uint16_t>(first + itemsPerBlock_[b]);
    return first;
}

// Sets the first of count consecutive items to start at 'from' and has the index chain the starts
// of the others after it. A count of 0 does nothing, as when a deleted item was its block's last.
void TextStore::rechain(uint16_t first, uint16_t count, uint16_t from) {
    if (count == 0) return;
    Span head = index_.GetSpan(first);
    head.start = from;
    index_.SetSpan(first, head);
    index_.ChainStarts(first, count);
}

// An item number at or past the count is a breach by the caller: it is reported, and the caller
// returns its failure value.
bool TextStore::validItem(uint16_t n, const char* what) const {
    if (n < itemCount_) return true;
    ReportContractBreach(what);
    return false;
}

// The new item is empty and goes after the last item of the last block, starting at that block's
// size. The first item of an empty store opens block 0. Returns the item's number.
uint16_t TextStore::AddItem() {
    if (!CanAddItems(1)) return refuse(kNoItem, "16,383 items are the most a store holds");
    // The index grows before any count changes, so a failure here leaves the store as it was.
    if (!index_.InsertSpans(itemCount_, 1, false)) return refuse(kNoItem, "the item index cannot grow");
    if (blockCount_ == 0) blockCount_ = 1;
    const int last = blockCount_ - 1;
    index_.SetSpan(itemCount_, Span{GetBlockSize(last), 0});
    ++itemsPerBlock_[last];
    return itemCount_++;
}

// The new items' places are planned first and every block they touch is built before anything
// changes, as the relocations do.
uint16_t TextStore::AppendItems(std::span<const std::string> items) {
    // The items are appended after the bytes of the last used block, starting from a copy of it. A
    // store without blocks starts block 0 from nothing.
    const int first = blockCount_ == 0 ? 0 : blockCount_ - 1;
    std::vector<std::string> bytes{blockBytes(first)};
    // blockBytes gives an empty string both for an empty block and on failure; comparing the sizes
    // tells the two apart.
    if (bytes.back().size() != GetBlockSize(first)) return refuse(0, "no memory to copy the last block");
    std::vector<uint16_t> counts{0};
    std::vector<Span> spans;
    const char* cut = nullptr;
    // Items are taken in order until one breaks a limit. The items before it are still appended,
    // and the reason is reported along with their count.
    for (const std::string& item : items) {
        if (itemCount_ + spans.size() >= kMaxItems) {
            cut = "16,383 items are the most a store holds";
            break;
        }
        if (item.size() > kMaxBlockBytes) {
            cut = "an item holds at most 65,535 bytes";
            break;
        }
        // Example: a last block of 65,000 bytes takes a 400-byte item at start 65,000. A following
        // 300-byte item would pass 65,535, so it opens a new block at offset 0.
        if (bytes.back().size() + item.size() > kMaxBlockBytes) {
            if (first + static_cast<int>(bytes.size()) >= kMaxBlocks) {
                cut = "all 16 blocks are full";
                break;
            }
            bytes.emplace_back();
            counts.push_back(0);
        }
        spans.push_back(Span{static_cast<uint16_t>(bytes.back().size()), static_cast<uint16_t>(item.size())});
        bytes.back() += item;
        ++counts.back();
    }
    if (spans.empty()) return cut ? refuse(0, cut) : 0;
    // Any block may fail to build. Nothing in the store has changed yet, so such a failure leaves
    // the store as it was.
    std::vector<std::unique_ptr<ByteBuffer>> built;
    for (const std::string& block : bytes) {
        built.push_back(makeBlock(block));
        if (!built.back()) return refuse(0, "no memory for the appended items' blocks");
    }
    const auto added = static_cast<uint16_t>(spans.size());
    if (!index_.InsertSpans(itemCount_, added, false)) return refuse(0, "the item index cannot grow");
    // The rebuilt last block replaces the old one and gains counts[0] items; any further blocks
    // take fresh slots after it.
    for (size_t k = 0; k < built.size(); ++k) {
        const size_t slot = static_cast<size_t>(first) + k;
        blocks_[slot] = std::move(built[k]);
        itemsPerBlock_[slot] = static_cast<uint16_t>(itemsPerBlock_[slot] + counts[k]);
    }
    blockCount_ = static_cast<uint8_t>(first + static_cast<int>(built.size()));
    for (uint16_t i = 0; i < added; ++i) index_.SetSpan(static_cast<uint16_t>(itemCount_ + i), spans[i]);
    itemCount_ = static_cast<uint16_t>(itemCount_ + added);
    return cut ? refuse(added, cut) : added;
}

int TextStore::InsertItem(uint16_t n) {
    // n at or past the count appends instead.
    if (n >= itemCount_) return AppendItem();
    if (!CanAddItems(1)) return refuse(0, "16,383 items are the most a store holds");
    const Place at = locate(n);
    // An item inserted before the first of a later block ends the block before it.
    const bool intoPrevious = at.block > 0 && at.local == 0;
    const int block = intoPrevious ? at.block - 1 : at.block;
    const uint16_t start = intoPrevious ? GetBlockSize(block) : span(n).start;
    // The new item is empty, so no bytes move. It takes n's start, or the end of the previous
    // block, and the index renumbers n and the items after it up by one.
    if (!index_.InsertSpans(n, 1, false)) return refuse(0, "the item index cannot grow");
    index_.SetSpan(n, Span{start, 0});
    ++itemsPerBlock_[block];
    ++itemCount_;
    return 1;
}

int TextStore::DeleteItem(uint16_t n) {
    if (n >= itemCount_) return refuse(0, "no such item to delete");
    const Place at = locate(n);
    const Span s = span(n);
    // The block without the item's bytes is built before the index changes, so a lack of memory
    // leaves the store untouched. An empty item needs no new block.
    std::unique_ptr<ByteBuffer> rest;
    if (s.length) {
        const std::string bytes = blockBytes(at.block);
        rest = makeBlock(bytes.substr(0, s.start) + bytes.substr(s.start + s.length));
        if (!rest) return refuse(0, "no memory to shrink the block");
    }
    if (!index_.DeleteSpans(n, 1)) return refuse(0, "no memory to shrink the item index");
    if (rest) blocks_[at.block] = std::move(rest);
    --itemsPerBlock_[at.block];
    --itemCount_;
    // The items that followed in the block, now numbered from n, restart at the deleted item's old
    // start. For example, deleting local item 2 of five rechains the two items after it.
    rechain(n, static_cast<uint16_t>(itemsPerBlock_[at.block] - at.local), s.start);
    // tidy removes the block if it is now empty, or merges it with a neighbour it now fits with.
    if (s.length || itemsPerBlock_[at.block] == 0) tidy(at.block);
    return 1;
}

int TextStore::DeleteItemRange(uint16_t first, uint16_t count) {
    if (uint32_t{first} + count > itemCount_) return refuse(0, "the range runs past the last item");
    // Deleting from the last item back keeps the numbers of the earlier items valid. A failure
    // stops midway, with the later items already gone.
    for (uint16_t i = count; i > 0; --i) {
        if (!DeleteItem(static_cast<uint16_t>(first + i - 1))) return 0;
    }
    return 1;
}

// The address lies inside the block and holds only until the block is reshaped; each call is
// paired with UnlockItem.
uint8_t* TextStore::LockItem(uint16_t n) {
    if (!validItem(n, "TextStore::LockItem of no item")) return nullptr;
    return block(locate(n).block).GetPointer(span(n).start);
}

void TextStore::UnlockItem(uint16_t n) {
    if (validItem(n, "TextStore::UnlockItem of no item")) block(locate(n).block).Unlock();
}

// An empty item, a missing item and an item that cannot be locked all give an empty string.
std::string TextStore::CopyItem(uint16_t n) {
    const uint16_t length = GetItemLength(n);
    if (length == 0) return {};
    const uint8_t* bytes = LockItem(n);
    if (!bytes) return {};
    std::string out(reinterpret_cast<const char*>(bytes), length);
    UnlockItem(n);
    return out;
}

uint16_t TextStore::GetItemLength(uint16_t n) {
    return validItem(n, "TextStore::GetItemLength of no item") ? span(n).length : 0;
}

// carry keeps the item's bytes when it has to move; without it, a moved item is all zero bytes.
// Returns 1 on success and 0 on refusal.
int TextStore::resize(uint16_t n, uint32_t length, bool carry) {
    if (!validItem(n, "TextStore resize of no item")) return 0;
    if (length > kMaxBlockBytes) return refuse(0, "an item holds at most 65,535 bytes");
    const uint16_t old = span(n).length;
    if (length == old) return 1;
    return length > old ? grow(n, static_cast<uint16_t>(length), carry) : shrink(n, static_cast<uint16_t>(length));
}

int TextStore::grow(uint16_t n, uint16_t length, bool carry) {
    const Place at = locate(n);
    const Span s = span(n);
    // Example: an item growing from 10 to 25 bytes gets 15 bytes inserted at start + 10. The index
    // then grows it and shifts the later items of its block.
    const auto delta = static_cast<uint16_t>(length - s.length);
    const auto end = static_cast<uint16_t>(s.start + s.length);
    if (block(at.block).InsertBytes(end, delta, end)) {
        index_.GrowSpans(n, static_cast<uint16_t>(itemsPerBlock_[at.block] - at.local), delta);
        return 1;
    }
    return relocate(n, length, carry);
}

// Cuts the bytes from 'length' on within the block; tidy may then drop the block or merge it.
int TextStore::shrink(uint16_t n, uint16_t length) {
    const Place at = locate(n);
    const Span s = span(n);
    const auto delta = static_cast<uint16_t>(s.length - length);
    if (!block(at.block).DeleteBytes(static_cast<uint16_t>(s.start + length), delta, s.start + s.length)) {
        return refuse(0, "no memory to shrink the block");
    }
    index_.ShrinkSpans(n, static_cast<uint16_t>(itemsPerBlock_[at.block] - at.local), delta);
    tidy(at.block);
    return 1;
}

// The first item of any block but the first goes to the previous block. The last item of any block
// but the last goes to the next. Any other item is split out with its block.
int TextStore::relocate(uint16_t n, uint16_t length, bool carry) {
    const Place at = locate(n);
    if (at.local == 0 && at.block > 0) return relocateToPrevious(n, at, length, carry);
    const bool lastOfBlock = at.local + 1 == itemsPerBlock_[at.block];
    if (lastOfBlock && at.block < blockCount_ - 1) return relocateToNext(n, at, length, carry);
    return splitAround(n, at, length, carry);
}

// Relocations build the new contents of every block they touch before changing anything: a
// failed allocation then leaves the store as it was.
std::string TextStore::blockBytes(int block) {
    std::string bytes(GetBlockSize(block), '\0');
    // An empty block and a failed copy both give an empty string.
    if (bytes.empty() || !this->block(block).CopyTo(bytes.data(), 0)) return {};
    return bytes;
}

// An empty string gives an empty block with nothing allocated. Null means the bytes are too many
// or there is no memory.
std::unique_ptr<ByteBuffer> TextStore::makeBlock(const std::string& bytes) {
    auto buffer = newBlock();
    if (bytes.empty()) return buffer;
    if (bytes.size() > kMaxBlockBytes || !buffer->Allocate(static_cast<uint16_t>(bytes.size()))) return nullptr;
    const HeldBlock held(*buffer);
    if (!held.get()) return nullptr;
    std::memcpy(held.get(), bytes.data(), bytes.size());
    return buffer;
}

// The item at its new length: when carried, its old bytes are cut or padded with zero bytes;
// otherwise it is all zeros.
std::string TextStore::movedItem(int block, Span old, uint16_t length, bool carry) {
    std::string item = carry ? blockBytes(block).substr(old.start, old.length) : std::string();
    item.resize(length, '\0');
    return item;
}

// Needs a free slot, that is, blockCount_ below kMaxBlocks. The fresh buffer enters the first free
// slot and is rotated into 'slot', and the buffers and counts from 'slot' on move up by one.
// Example: blocks A B C with slot 1 become A, new, B, C, and the new slot counts no items yet.
void TextStore::placeBlock(int slot, std::unique_ptr<ByteBuffer> fresh) {
    blocks_[blockCount_] = std::move(fresh);
    std::rotate(blocks_.begin() + slot, blocks_.begin() + blockCount_, blocks_.begin() + blockCount_ + 1);
    std::copy_backward(itemsPerBlock_.begin() + slot, itemsPerBlock_.begin() + blockCount_,
                       itemsPerBlock_.begin() + blockCount_ + 1);
    itemsPerBlock_[slot] = 0;
    ++blockCount_;
}

int TextStore::relocateToPrevious(uint16_t n, const Place& at, uint16_t length, bool carry) {
    const int b = at.block;
    const Span s = span(n);
    const std::string item = movedItem(b, s, length, carry);
    auto rest = makeBlock(blockBytes(b).substr(s.length));  // the item was the block's first
    if (!rest) return refuse(0, "no memory to shrink the item's block");
    const uint16_t end = GetBlockSize(b - 1);
    // Example: a previous block of 60,000 bytes takes an item grown to 5,000 bytes at start
    // 60,000. An item of 6,000 bytes would get a block of its own instead.
    if (uint32_t{end} + length <= kMaxBlockBytes) {
        auto previous = makeBlock(blockBytes(b - 1) + item);
        if (!previous) return refuse(0, "no memory to grow the previous block");
        blocks_[b - 1] = std::move(previous);
        blocks_[b] = std::move(rest);
        index_.SetSpan(n, Span{end, length});
        ++itemsPerBlock_[b - 1];
        --itemsPerBlock_[b];
        // The items left in b move down to start at 0.
        rechain(static_cast<uint16_t>(n + 1), itemsPerBlock_[b], 0);
        return 1;
    }
    if (blockCount_ >= kMaxBlocks) return refuse(0, "all 16 blocks are in use and the previous one is full");
    auto alone = makeBlock(item);
    if (!alone) return refuse(0, "no memory for a new block");
    // rest is stored at b first, then the new block is rotated into b. rest therefore ends up at b
    // + 1 with b's old count, from which the moved item is taken off.
    blocks_[b] = std::move(rest);
    placeBlock(b, std::move(alone));
    itemsPerBlock_[b] = 1;
    --itemsPerBlock_[b + 1];
    index_.SetSpan(n, Span{0, length});
    rechain(static_cast<uint16_t>(n + 1), itemsPerBlock_[b + 1], 0);
    return 1;
}

int TextStore::relocateToNext(uint16_t n, const Place& at, uint16_t length, bool carry) {
    const int b = at.block;
    const Span s = span(n);
    const std::string item = movedItem(b, s, length, carry);
    auto rest = makeBlock(blockBytes(b).substr(0, s.start));  // the item was the block's last
    if (!rest) return refuse(0, "no memory to shrink the item's block");
    if (uint32_t{GetBlockSize(b + 1)} + length <= kMaxBlockBytes) {
        auto next = makeBlock(item + blockBytes(b + 1));
        if (!next) return refuse(0, "no memory to grow the next block");
        blocks_[b] = std::move(rest);
        blocks_[b + 1] = std::move(next);
        // Item n keeps its number, and the next block's old items from n + 1 shift up by the
        // item's length. rechain runs before that block's count grows, so it covers exactly those
        // old items.
        rechain(static_cast<uint16_t>(n + 1), itemsPerBlock_[b + 1], length);
        ++itemsPerBlock_[b + 1];
    } else {
        if (blockCount_ >= kMaxBlocks) return refuse(0, "all 16 blocks are in use and the next one is full");
        auto alone = makeBlock(item);
        if (!alone) return refuse(0, "no memory for a new block");
        blocks_[b] = std::move(rest);
        placeBlock(b + 1, std::move(alone));
        itemsPerBlock_[b + 1] = 1;
    }
    index_.SetSpan(n, Span{0, length});
    --itemsPerBlock_[b];
    return 1;
}

int TextStore::splitAround(uint16_t n, const Place& at, uint16_t length, bool carry) {
    // A split adds one block, so it is refused when 15 or more blocks are in use.
    if (blockCount_ >= kMaxBlocks - 1) return refuse(0, "15 blocks are in use: no block may be split");
    const int b = at.block;
    const Span s = span(n);
    const std::string bytes = blockBytes(b);
    const auto tail = static_cast<uint16_t>(s.start + s.length);  // where the later items begin
    const auto after = static_cast<uint16_t>(bytes.size() - tail);
    const uint16_t count = itemsPerBlock_[b];
    // The item goes with the later items when fewer bytes follow it, or when it cannot stay.
    const bool itemMoves = after < s.start || uint32_t{s.start} + length > kMaxBlockBytes;
    if (itemMoves && uint32_t{after} + length > kMaxBlockBytes) return refuse(0, "the item fits no half of its block");
    // Example: in a 40,000-byte block, an item at 10,000 of 1,000 bytes grows to 30,000. The
    // 29,000 bytes after it are not fewer than the 10,000 before it, and 10,000 + 30,000 fits, so
    // it stays and the halves hold 40,000 and 29,000 bytes.
    const std::string item = movedItem(b, s, length, carry);
    const std::string head = bytes.substr(0, s.start);
    auto kept = makeBlock(itemMoves ? head : head + item);
    auto split = makeBlock(itemMoves ? item + bytes.substr(tail) : bytes.substr(tail));
    if (!kept || !split) return refuse(0, "no memory to split the block");
    blocks_[b] = std::move(kept);
    placeBlock(b + 1, std::move(split));
    // A moving item heads the new block at 0 together with the items after it. Otherwise it ends
    // the kept block, and the new block's items restart at 0.
    if (itemMoves) {
        itemsPerBlock_[b] = at.local;
        itemsPerBlock_[b + 1] = static_cast<uint16_t>(count - at.local);
        index_.SetSpan(n, Span{0, length});
        rechain(n, itemsPerBlock_[b + 1], 0);
    } else {
        itemsPerBlock_[b] = static_cast<uint16_t>(at.local + 1);
        itemsPerBlock_[b + 1] = static_cast<uint16_t>(count - at.local - 1);
        index_.SetSpan(n, Span{s.start, length});
        rechain(static_cast<uint16_t>(n + 1), itemsPerBlock_[b + 1], 0);
    }
    // Either half may now fit with a neighbour. The kept half tries the previous block first, and
    // if it merged, the new block's number falls by one.
    int later = b + 1;
    if (mergeWithPrevious(b)) --later;
    mergeWithNext(later);
    return 1;
}

// The room at 'to' must already have been inserted in the target; an empty source copies nothing.
bool TextStore::copyBlockInto(int fromBlock, int toBlock, uint16_t to) {
    if (GetBlockSize(fromBlock) == 0) return true;
    const HeldBlock target(block(toBlock), to);
    return target.get() && block(fromBlock).CopyTo(target.get(), 0);
}

// Callers remove a block that is empty or whose bytes are already copied into a neighbour. With
// handOnItems, its zero-length items join the next block's head, or the previous block's end when
// it is the last block. The released buffer rotates to the first free slot, and the counts after
// it move down.
void TextStore::removeBlock(int block, bool handOnItems) {
    const uint16_t items = itemsPerBlock_[block];
    if (handOnItems && items > 0) {
        const uint16_t first = firstItemOf(block);
        if (block + 1 < blockCount_) {
            itemsPerBlock_[block + 1] = static_cast<uint16_t>(itemsPerBlock_[block + 1] + items);
            rechain(first, itemsPerBlock_[block + 1], 0);
        } else {
            rechain(first, items, GetBlockSize(block - 1));
            itemsPerBlock_[block - 1] = static_cast<uint16_t>(itemsPerBlock_[block - 1] + items);
        }
    }
    if (blocks_[block]) blocks_[block]->Release();
    std::rotate(blocks_.begin() + block, blocks_.begin() + block + 1, blocks_.begin() + blockCount_);
    std::copy(itemsPerBlock_.begin() + block + 1, itemsPerBlock_.begin() + blockCount_, itemsPerBlock_.begin() + block);
    --blockCount_;
    itemsPerBlock_[blockCount_] = 0;
}

// A block left empty is removed unless it is the only one, which stays to hold items. Otherwise it
// merges with the previous block if they fit, or else with the next.
void TextStore::tidy(int block) {
    if (GetBlockSize(block) == 0 && blockCount_ > 1) {
        removeBlock(block, true);
        return;
    }
    if (!mergeWithPrevious(block)) mergeWithNext(block);
}

// Merged blocks stay below 65,535 bytes together, so a merge never makes a block that is full.
bool TextStore::mergeWithPrevious(int block) {
    if (block == 0) return false;
    const uint16_t size = GetBlockSize(block);
    const uint16_t previous = GetBlockSize(block - 1);
    if (uint32_t{size} + previous >= kMaxBlockBytes) return false;
    // The previous block grows at its end first; if that fails, nothing has changed and no merge
    // is made. The block's items then start after the previous block's old bytes.
    if (!this->block(block - 1).InsertBytes(previous, size)) return false;
    copyBlockInto(block, block - 1, previous);
    rechain(firstItemOf(block), itemsPerBlock_[block], previous);
    itemsPerBlock_[block - 1] = static_cast<uint16_t>(itemsPerBlock_[block - 1] + itemsPerBlock_[block]);
    itemsPerBlock_[block] = 0;
    removeBlock(block, false);
    return true;
}

bool TextStore::mergeWithNext(int block) {
    if (block + 1 >= blockCount_) return false;
    const uint16_t size = GetBlockSize(block);
    if (uint32_t{size} + GetBlockSize(block + 1) >= kMaxBlockBytes) return false;
    // Room is made at the start of the next block. The counts are added before rechaining, so that
    // block's old items shift up by 'size' along with the merged items that start at 0.
    if (!this->block(block + 1).InsertBytes(0, size)) return false;
    copyBlockInto(block, block + 1, 0);
    itemsPerBlock_[block + 1] = static_cast<uint16_t>(itemsPerBlock_[block + 1] + itemsPerBlock_[block]);
    rechain(firstItemOf(block), itemsPerBlock_[block + 1], 0);
    itemsPerBlock_[block] = 0;
    removeBlock(block, false);
    return true;
}

int TextStore::InsertBytes(uint16_t n, uint16_t offset, const void* source, uint16_t count) {
    if (!validItem(n, "TextStore::InsertBytes into no item")) return 0;
    const Span s = span(n);
    if (offset > s.length) {
        ReportContractBreach("TextStore::InsertBytes past the item's end");
        return 0;
    }
    if (count == 0) return 1;
    if (uint32_t{s.length} + count > kMaxBlockBytes) return refuse(0, "an item holds at most 65,535 bytes");
    const Place at = locate(n);
    // In place, the bytes go in at start + offset inside the block, filled from source when it is
    // given. The index then grows the item and shifts the items after it.
    if (block(at.block).InsertBytes(static_cast<uint16_t>(s.start + offset), count, s.start + s.length, source)) {
        index_.GrowSpans(n, static_cast<uint16_t>(itemsPerBlock_[at.block] - at.local), count);
        return 1;
    }
    // Otherwise the item moves at its new length with its bytes carried and zeros at the end, and
    // the bytes from offset move up by count to open the gap. Example: a 10-byte item with offset
    // 4 and count 3 becomes 13 bytes, bytes 4 to 9 move to 7 to 12, and source fills 4 to 6.
    if (!relocate(n, static_cast<uint16_t>(s.length + count), true)) return 0;
    uint8_t* bytes = LockItem(n);
    if (!bytes) return refuse(0, "the moved item cannot be locked");
    std::memmove(bytes + offset + count, bytes + offset, s.length - offset);
    UnlockItem(n);
    if (source) {
        uint8_t* bytes = LockItem(n);
        if (!bytes) return refuse(0, "the item cannot be locked");
        std::memcpy(bytes + offset, source, count);
        UnlockItem(n);
    }
    return 1;
}

// offset + count past the item's end is a breach, and a count of 0 succeeds without change. Once
// the bytes are gone, tidy may drop the block or merge it.
int TextStore::DeleteBytes(uint16_t n, uint16_t offset, uint16_t count) {
    if (!validItem(n, "TextStore::DeleteBytes from no item")) return 0;
    const Span s = span(n);
    if (uint32_t{offset} + count > s.length) {
        ReportContractBreach("TextStore::DeleteBytes past the item's end");
        return 0;
    }
    if (count == 0) return 1;
    const Place at = locate(n);
    if (!block(at.block).DeleteBytes(static_cast<uint16_t>(s.start + offset), count, s.start + s.length)) {
        return refuse(0, "no memory to shrink the block");
    }
    index_.ShrinkSpans(n, static_cast<uint16_t>(itemsPerBlock_[at.block] - at.local), count);
    tidy(at.block);
    return 1;
}

// Low byte first: the value 0x1234 appends 0x34 and then 0x12.
int TextStore::AppendWord(uint16_t n, uint16_t value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
    return InsertBytes(n, GetItemLength(n), bytes, 2);
}

// The item's length is set first, and the text then overwrites the whole item.
int TextStore::SetItemString(uint16_t n, std::string_view text) {
    if (!SetItemLength(n, text.size())) return 0;
    if (text.empty()) return 1;
    uint8_t* bytes = LockItem(n);
    if (!bytes) return refuse(0, "the item cannot be locked");
    std::memcpy(bytes, text.data(), text.size());
    UnlockItem(n);
    return 1;
}

// A linear search that compares lengths before copying any item. The first match wins; kNoItem
// when there is none.
uint16_t TextStore::FindString(std::string_view text) {
    for (uint16_t n = 0; n < itemCount_; ++n) {
        if (span(n).length == text.size() && CopyItem(n) == text) return n;
    }
    return kNoItem;
}

// When the text cannot be stored, the item just added is deleted again, so a failure leaves no new
// item behind.
uint16_t TextStore::FindOrAddString(std::string_view text) {
    const uint16_t found = FindString(text);
    if (found != kNoItem) return found;
    const uint16_t added = AddItem();
    if (added == kNoItem) return kNoItem;
    if (!SetItemString(added, text)) {
        DeleteItem(added);
        return kNoItem;
    }
    return added;
}

int TextStore::FindEmptyItem() { return index_.FindEmptySpan(itemCount_); }

// Inserts an empty item n + 1, which stays empty with whole, with offset 0xFFFF, or with an offset
// at or past the end. Otherwise it takes the bytes from offset on and item n is cut to offset; if
// the new item cannot take them, it is deleted again. Example: "abcdef" split at 2 gives "ab" and
// "cdef".
int TextStore::SplitItem(uint16_t n, uint16_t offset, bool whole) {
    if (!validItem(n, "TextStore::SplitItem of no item")) return 0;
    const std::string bytes = CopyItem(n);
    if (!InsertItem(static_cast<uint16_t>(n + 1))) return 0;
    if (whole || offset == 0xFFFF || offset >= bytes.size()) return 1;
    const std::string_view moved = std::string_view(bytes).substr(offset);
    if (!SetItemString(static_cast<uint16_t>(n + 1), moved)) {
        DeleteItem(static_cast<uint16_t>(n + 1));
        return 0;
    }
    return SetItemLength(n, offset);
}

// Needs an item n + 1. Its bytes are appended to item n, and then it is deleted.
int TextStore::JoinWithNext(uint16_t n) {
    if (!validItem(static_cast<uint16_t>(n + 1), "TextStore::JoinWithNext without a next item")) return 0;
    const std::string next = CopyItem(static_cast<uint16_t>(n + 1));
    if (!InsertBytes(n, GetItemLength(n), next.data(), static_cast<uint16_t>(next.size()))) return 0;
    return DeleteItem(static_cast<uint16_t>(n + 1));
}

// Whether 'bytes' more can be taken. Never at the item limit; always while a block slot is free;
// otherwise only if some block has that much room left.
bool TextStore::CanGrow(uint32_t bytes) const {
    if (itemCount_ == kMaxItems) return false;
    if (blockCount_ < kMaxBlocks) return true;
    for (int b = 0; b < blockCount_; ++b) {
        if (kMaxBlockBytes - GetBlockSize(b) >= bytes) return true;
    }
    return false;
}

// Checks the rules the store keeps: counts within their limits, the index counting the items,
// unused slots empty, and each block's items starting at 0, following each other without gaps and
// summing to the block's size. The first broken rule is logged and false is returned.
bool TextStore::CheckConsistency() {
    const auto broken = [](const char* why) {
        refuse.log(why);
        return false;
    };
    if (blockCount_ > kMaxBlocks) return broken("more than 16 blocks");
    if (itemCount_ > kMaxItems) return broken("more than 16,383 items");
    if (index_.GetCount() != itemCount_) return broken("the index does not count the items");
    if (itemCount_ > 0 && blockCount_ == 0) return broken("items without a block");
    uint32_t counted = 0;
    for (int b = 0; b < kMaxBlocks; ++b) {
        if (b >= blockCount_) {
            if (itemsPerBlock_[b] != 0 || GetBlockSize(b) != 0) return broken("an unused block slot holds something");
            continue;
        }
        uint32_t end = 0;
        for (uint16_t i = 0; i < itemsPerBlock_[b]; ++i) {
            const Span s = index_.GetSpan(static_cast<uint16_t>(counted + i));
            if (s.start != end) return broken("an item does not start where the previous one ends");
            end += s.length;
        }
        if (end != GetBlockSize(b)) return broken("a block's size is not the sum of its items");
        counted += itemsPerBlock_[b];
    }
    if (counted != itemCount_) return broken("the blocks do not count every item");
    return true;
}

}  // namespace lect32
