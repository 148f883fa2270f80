/*
 * Stores numbered items as byte runs in up to kMaxBlocks byte blocks, each kept below kBlockLimit
 * bytes. Items are numbered across the blocks in order. perBlock_ counts the consecutive items
 * each block holds, and spans_ gives each item's start within its own block and its length, so
 * locate turns a number into a block by walking the counts. A single lock count freezes the layout
 * while LockItem pointers are out. An item that would push its block to the limit moves, or its
 * block splits, and rechain recomputes the starts of the items behind it.
 */
#include "store/containers/block_item_store.h"

#include <algorithm>
#include <string>

#include "winplat/refusal.h"

namespace lect32 {

namespace {

constexpr winplat::Refuser refuse("lect32: tree item store");

}  // namespace

void BlockItemStore::Clear() {
    // Swapping with empty vectors gives their memory back, which clear() need not do.
    for (Bytes& block : blocks_) Bytes().swap(block);
    perBlock_.fill(0);
    std::vector<Span>().swap(spans_);
    blockCount_ = 0;
    locks_ = 0;
}

BlockItemStore::Place BlockItemStore::locate(uint16_t n) const {
    uint16_t local = n;
    uint16_t first = 0;
    int block = 0;
    // The last block in use takes every remaining number, and with no blocks the answer is block
    // 0. Example: with counts 3 and 2, item 4 passes block 0 (4 >= 3) and lands in block 1 at
    // local 1, first 3.
    while (block < blockCount_ - 1 && local >= perBlock_[static_cast<size_t>(block)]) {
        local = static_cast<uint16_t>(local - perBlock_[static_cast<size_t>(block)]);
        first = static_cast<uint16_t>(first + perBlock_[static_cast<size_t>(block)]);
        ++block;
    }
    return {block, local, first};
}

void BlockItemStore::rechain(uint16_t first, uint16_t count, uint16_t from) {
    uint32_t start = from;
    // Each item begins where the one before it ends, summed in 32 bits. Example: lengths 5 and 3
    // from 10 get starts 10 and 15.
    for (uint32_t i = first; i < uint32_t{first} + count; ++i) {
        spans_[i].start = static_cast<uint16_t>(start);
        start += spans_[i].length;
    }
}

bool BlockItemStore::fits(int block, uint32_t extra) const {
    // Strictly below: a block may never reach kBlockLimit.
    return blocks_[static_cast<size_t>(block)].size() + extra < kBlockLimit;
}

uint16_t BlockItemStore::AppendItem() {
    if (locks_) return refuse(kNoItem, "the store is locked: no item can be added");
    if (spans_.size() >= kMaxItems) return refuse(kNoItem, "the store holds 65,534 items");
    // The first append opens block 0. A new item always goes, empty, to the end of the last block,
    // starting at that block's current size.
    if (blockCount_ == 0) blockCount_ = 1;
    const int last = blockCount_ - 1;
    spans_.push_back({static_cast<uint16_t>(blocks_[static_cast<size_t>(last)].size()), 0});
    ++perBlock_[static_cast<size_t>(last)];
    return static_cast<uint16_t>(spans_.size() - 1);
}

uint16_t BlockItemStore::GetItemLength(uint16_t n) const { return n < spans_.size() ? spans_[n].length : 0; }

uint8_t* BlockItemStore::LockItem(uint16_t n) {
    if (n >= spans_.size()) return refuse(nullptr, "no such tree item");
    // One counter covers every item; AppendItem and ResizeItem refuse while it is nonzero, so no
    // locked pointer moves.
    ++locks_;
    const Place at = locate(n);
    return blocks_[static_cast<size_t>(at.block)].data() + spans_[n].start;
}

void BlockItemStore::UnlockItem(uint16_t n) {
    // Takes one lock off whatever item is named; the counter never goes below 0.
    if (n < spans_.size() && locks_ > 0) --locks_;
}

void BlockItemStore::UnlockAll() {
    // Takes off a single lock, with no index to check.
    if (locks_ > 0) --locks_;
}

std::string BlockItemStore::CopyItem(uint16_t n) const {
    if (n >= spans_.size()) return {};
    const Place at = locate(n);
    const Bytes& block = blocks_[static_cast<size_t>(at.block)];
    const auto begin = block.begin() + spans_[n].start;
    return std::string(begin, begin + spans_[n].length);
}

int BlockItemStore::ResizeItem(uint16_t n, uint16_t length) {
    if (n >= spans_.size()) return refuse(0, "no such tree item");
    if (locks_) return refuse(0, "the store is locked: its items cannot move");
    if (length >= kBlockLimit) return refuse(0, "an item holds at most 65,534 bytes");
    const uint16_t old = spans_[n].length;
    if (length == old) return 1;
    // Shrinking always stays in place; only growth can need another block.
    if (length < old) {
        shrink(n, length);
        return 1;
    }
    return grow(n, length);
}

void BlockItemStore::shrink(uint16_t n, uint16_t length) {
    const Place at = locate(n);
    Bytes& block = blocks_[static_cast<size_t>(at.block)];
    const Span s = spans_[n];
    // Cuts the item's last old - length bytes, and the items after it shift down. Example: lengths
    // 4, 6, 2 at 0, 4, 10; shrinking item 1 to 3 drops bytes 7–9, and items 1 and 2 then start at
    // 4 and 7.
    block.erase(block.begin() + s.start + length, block.begin() + s.start + s.length);
    spans_[n].length = length;
    // perBlock_ minus local is the number of items from n to the end of its block.
    rechain(n, static_cast<uint16_t>(perBlock_[static_cast<size_t>(at.block)] - at.local), s.start);
}

int BlockItemStore::grow(uint16_t n, uint16_t length) {
    const Place at = locate(n);
    const Span s = spans_[n];
    const auto delta = static_cast<uint16_t>(length - s.length);
    // In-place growth needs the block to stay below the limit; otherwise the item leaves its
    // place.
    if (!fits(at.block, delta)) return move(n, length);
    Bytes& block = blocks_[static_cast<size_t>(at.block)];
    // The new bytes are zeros at the item's end.
    block.insert(block.begin() + s.start + s.length, delta, uint8_t{0});
    spans_[n].length = length;
    rechain(n, static_cast<uint16_t>(perBlock_[static_cast<size_t>(at.block)] - at.local), s.start);
    return 1;
}

int BlockItemStore::move(uint16_t n, uint16_t length) {
    const Place at = locate(n);
    const uint16_t count = perBlock_[static_cast<size_t>(at.block)];
    const bool first = at.local == 0;
    const bool last = at.local + 1 == count;
    // The first item of a later block tries the previous block. If that fails and the item is not
    // alone, it gets a new block before its own.
    if (first && at.block > 0) {
        if (fits(at.block - 1, length)) return toPrevious(n, at, length);
        if (!last) return ownBlock(n, at, length, at.block);
    }
    // A last item, even one alone in its block, tries the next block and then a new block after
    // its own. A middle item, or a first item of block 0 that is not last, needs a split.
    if (last && at.block < blockCount_ - 1 && fits(at.block + 1, length)) return toNext(n, at, length);
    if (last) return ownBlock(n, at, length, at.block + 1);
    return split(n, at, length);
}

BlockItemStore::Bytes BlockItemStore::movedItem(uint16_t n, uint16_t length) const {
    const std::string old = CopyItem(n);
    Bytes item(old.begin(), old.end());
    // The old bytes are padded with zeros up to the new length.
    item.resize(length, 0);
    return item;
}

int BlockItemStore::toPrevious(uint16_t n, const Place& at, uint16_t length) {
    Bytes item = movedItem(n, length);
    Bytes& previous = blocks_[static_cast<size_t>(at.block - 1)];
    Bytes& block = blocks_[static_cast<size_t>(at.block)];
    const auto start = static_cast<uint16_t>(previous.size());
    // The item is first in its block, so its old bytes are the block's head, and the items after
    // it now start at 0.
    block.erase(block.begin(), block.begin() + spans_[n].length);
    previous.insert(previous.end(), item.begin(), item.end());
    spans_[n] = {start, length};
    ++perBlock_[static_cast<size_t>(at.block - 1)];
    const uint16_t rest = --perBlock_[static_cast<size_t>(at.block)];
    rechain(static_cast<uint16_t>(n + 1), rest, 0);
    return 1;
}

int BlockItemStore::toNext(uint16_t n, const Place& at, uint16_t length) {
    Bytes item = movedItem(n, length);
    Bytes& block = blocks_[static_cast<size_t>(at.block)];
    Bytes& next = blocks_[static_cast<size_t>(at.block + 1)];
    // The item is last in its block, so truncating at its start drops its bytes. Every item of the
    // next block, now led by n, is rechained from 0.
    block.resize(spans_[n].start);
    next.insert(next.begin(), item.begin(), item.end());
    spans_[n] = {0, length};
    --perBlock_[static_cast<size_t>(at.block)];
    const uint16_t items = ++perBlock_[static_cast<size_t>(at.block + 1)];
    rechain(n, items, 0);
    return 1;
}

// The first item of a block (moving to a block before it) or the last one (after it): the block
// keeps its other items.
int BlockItemStore::ownBlock(uint16_t n, const Place& at, uint16_t length, int slot) {
    // insertBlock needs a free block slot, so a full set refuses before anything changes.
    if (blockCount_ >= kMaxBlocks) return refuse(0, "all 24 blocks are in use: the tree item cannot grow");
    Bytes item = movedItem(n, length);
    Bytes& block = blocks_[static_cast<size_t>(at.block)];
    const Span s = spans_[n];
    block.erase(block.begin() + s.start, block.begin() + s.start + s.length);
    --perBlock_[static_cast<size_t>(at.block)];
    spans_[n] = {0, length};
    // Only a new block placed before the old one leaves items behind n to restart at 0. An item
    // leaving from the end changes no other start.
    if (slot == at.block) rechain(static_cast<uint16_t>(n + 1), perBlock_[static_cast<size_t>(at.block)], 0);
    // Inserting at at.block pushes the old block up by one, which keeps the blocks in item order.
    insertBlock(slot, std::move(item), 1);
    return 1;
}

// An item in the middle of a full block: the block is cut beside it, the item staying with the
// smaller side so that the least bytes move, unless only the other side has room for it.
int BlockItemStore::split(uint16_t n, const Place& at, uint16_t length) {
    if (blockCount_ >= kMaxBlocks - 1) return refuse(0, "23 blocks are in use: no block may be split");
    const Span s = spans_[n];
    Bytes& block = blocks_[static_cast<size_t>(at.block)];
    const uint32_t before = s.start;
    const uint32_t after = static_cast<uint32_t>(block.size()) - s.start - s.length;
    const bool headFits = before + length < kBlockLimit;
    const bool tailFits = after + length < kBlockLimit;
    if (!headFits && !tailFits) return refuse(0, "the tree item fits neither half of its block");
    // Example: 100 bytes before and 300 after, both fitting, keep the item with the head. If only
    // the tail has room, the item goes with the tail even when the tail is larger.
    const bool withHead = headFits && (before <= after || !tailFits);
    Bytes item = movedItem(n, length);
    // The tail always leaves for a new block after this one; the item either ends the head or
    // leads the tail.
    Bytes tail(block.begin() + s.start + s.length, block.end());
    block.resize(s.start);
    const uint16_t count = perBlock_[static_cast<size_t>(at.block)];
    uint16_t tailItems = static_cast<uint16_t>(count - at.local - 1);
    if (withHead) {
        block.insert(block.end(), item.begin(), item.end());
        spans_[n].length = length;
        perBlock_[static_cast<size_t>(at.block)] = static_cast<uint16_t>(at.local + 1);
        rechain(static_cast<uint16_t>(n + 1), tailItems, 0);
    } else {
        tail.insert(tail.begin(), item.begin(), item.end());
        spans_[n] = {0, length};
        ++tailItems;
        perBlock_[static_cast<size_t>(at.block)] = at.local;
        rechain(n, tailItems, 0);
    }
    insertBlock(at.block + 1, std::move(tail), tailItems);
    int cut = at.block + 1;
    // After the split, the head may fold into the block before it, which moves the tail block down
    // by one. The tail then tries to take the block after it.
    if (at.block > 0 && mergeInto(at.block - 1)) --cut;
    if (cut + 1 < blockCount_) mergeInto(cut);
    return 1;
}

void BlockItemStore::insertBlock(int slot, Bytes bytes, uint16_t items) {
    // Callers check that a slot is free; blocks move up from the end, so none is overwritten.
    for (int b = blockCount_; b > slot; --b) {
        blocks_[static_cast<size_t>(b)].swap(blocks_[static_cast<size_t>(b - 1)]);
        perBlock_[static_cast<size_t>(b)] = perBlock_[static_cast<size_t>(b - 1)];
    }
    blocks_[static_cast<size_t>(slot)] = std::move(bytes);
    perBlock_[static_cast<size_t>(slot)] = items;
    ++blockCount_;
}

void BlockItemStore::removeBlock(int block) {
    for (int b = block; b + 1 < blockCount_; ++b) {
        blocks_[static_cast<size_t>(b)].swap(blocks_[static_cast<size_t>(b + 1)]);
        perBlock_[static_cast<size_t>(b)] = perBlock_[static_cast<size_t>(b + 1)];
    }
    --blockCount_;
    // The emptied last slot is cleared, so blocks past the count hold nothing, as CheckConsistency
    // requires.
    Bytes().swap(blocks_[static_cast<size_t>(blockCount_)]);
    perBlock_[static_cast<size_t>(blockCount_)] = 0;
}

// Block 'lower' takes the block after it when the two together stay below the limit.
bool BlockItemStore::mergeInto(int lower) {
    Bytes& low = blocks_[static_cast<size_t>(lower)];
    Bytes& high = blocks_[static_cast<size_t>(lower + 1)];
    if (low.size() + high.size() >= kBlockLimit) return false;
    const auto at = static_cast<uint16_t>(low.size());
    uint16_t first = 0;
    // first is the number of the first item of the higher block.
    for (int b = 0; b <= lower; ++b) first = static_cast<uint16_t>(first + perBlock_[static_cast<size_t>(b)]);
    const uint16_t moved = perBlock_[static_cast<size_t>(lower + 1)];
    low.insert(low.end(), high.begin(), high.end());
    // The moved items are rechained to begin after low's old bytes.
    rechain(first, moved, at);
    perBlock_[static_cast<size_t>(lower)] = static_cast<uint16_t>(perBlock_[static_cast<size_t>(lower)] + moved);
    perBlock_[static_cast<size_t>(lower + 1)] = 0;
    removeBlock(lower + 1);
    return true;
}

// Checks each layout rule: the block count in range, unused blocks empty, each block below the
// limit, starts chained from 0 without gaps, each block's size equal to its items' lengths, and
// the block counts adding up to the item count.
bool BlockItemStore::CheckConsistency() const {
    const auto broken = [](const std::string& why) { return refuse(false, "inconsistent: " + why); };
    if (blockCount_ < 0 || blockCount_ > kMaxBlocks) return broken("block count out of range");
    uint32_t item = 0;
    for (int b = 0; b < kMaxBlocks; ++b) {
        const Bytes& block = blocks_[static_cast<size_t>(b)];
        const uint16_t count = perBlock_[static_cast<size_t>(b)];
        if (b >= blockCount_) {
            if (count != 0 || !block.empty()) return broken("a block past the count holds something");
            continue;
        }
        if (block.size() >= kBlockLimit) return broken("block " + std::to_string(b) + " reached the limit");
        uint32_t start = 0;
        for (uint16_t i = 0; i < count; ++i, ++item) {
            if (item >= spans_.size()) return broken("the block counts pass the item count");
            if (spans_[item].start != start) return broken("item " + std::to_string(item) + " is not chained");
            start += spans_[item].length;
        }
        if (start != block.size()) return broken("block " + std::to_string(b) + " size differs from its items");
    }
    if (item != spans_.size()) return broken("the block counts fall short of the item count");
    return true;
}

}  // namespace lect32
