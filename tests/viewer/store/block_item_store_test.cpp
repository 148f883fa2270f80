// The contents tree's item store: where items go when they outgrow their block, the 24-block
// limit that makes a growth fail with the item as it was, and random append and resize sequences
// against a plain model of the items.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/containers/block_item_store.h"

namespace {

using lect32::BlockItemStore;

constexpr uint16_t kFull = 0xFFFE;  // the largest block the store keeps

// Gives item n 'length' bytes, the new ones filled with 'fill'; what the item holds afterwards.
std::string Resize(BlockItemStore& store, uint16_t n, uint16_t length, char fill) {
    const uint16_t old = store.GetItemLength(n);
    if (!store.ResizeItem(n, length)) return store.CopyItem(n);
    if (length > old) {
        uint8_t* bytes = store.LockItem(n);
        std::memset(bytes + old, fill, length - old);
        store.UnlockItem(n);
    }
    return store.CopyItem(n);
}

uint16_t Add(BlockItemStore& store, uint16_t length, char fill) {
    const uint16_t n = store.AppendItem();
    EXPECT_NE(n, BlockItemStore::kNoItem);
    EXPECT_EQ(Resize(store, n, length, fill), std::string(length, fill));
    return n;
}

std::vector<int> BlockCounts(const BlockItemStore& store) {
    std::vector<int> counts;
    for (int b = 0; b < store.GetBlockCount(); ++b) counts.push_back(store.GetBlockItemCount(b));
    return counts;
}

TEST(BlockItemStoreTest, FirstAppendMakesBlockZero) {
    BlockItemStore store;
    EXPECT_EQ(store.GetBlockCount(), 0);
    EXPECT_EQ(store.AppendItem(), 0);
    EXPECT_EQ(store.GetBlockCount(), 1);
    EXPECT_EQ(BlockCounts(store), std::vector<int>({1}));
    EXPECT_EQ(store.GetItemLength(0), 0);
    EXPECT_TRUE(store.CheckConsistency());
}

TEST(BlockItemStoreTest, GrowthInsideTheBlockShiftsTheLaterItems) {
    BlockItemStore store;
    Add(store, 5, 'a');
    Add(store, 3, 'b');
    EXPECT_EQ(Resize(store, 0, 9, 'c'), "aaaaacccc");
    EXPECT_EQ(store.CopyItem(1), "bbb");
    EXPECT_EQ(Resize(store, 0, 2, 'x'), "aa");
    EXPECT_EQ(store.CopyItem(1), "bbb");
    EXPECT_EQ(store.GetBlockSize(0), 5u);
    EXPECT_TRUE(store.CheckConsistency());
}

// A block stays below 0xFFFF bytes: 0xFFFE fits, one byte more moves the item.
TEST(BlockItemStoreTest, BlockHoldsUpTo65534Bytes) {
    BlockItemStore store;
    Add(store, 30000, 'a');
    Add(store, kFull - 30000, 'b');
    EXPECT_EQ(store.GetBlockCount(), 1);
    EXPECT_EQ(store.GetBlockSize(0), uint32_t{kFull});
    Resize(store, 1, kFull - 30000 + 1, 'c');
    EXPECT_EQ(BlockCounts(store), std::vector<int>({1, 1}));
    EXPECT_TRUE(store.CheckConsistency());
}

TEST(BlockItemStoreTest, LastItemOfAFullBlockMovesToTheStartOfTheNext) {
    BlockItemStore store;
    Add(store, 30000, 'a');
    Add(store, 30000, 'b');
    Add(store, 10000, 'c');  // does not fit block 0: a block of its own
    ASSERT_EQ(BlockCounts(store), std::vector<int>({2, 1}));
    EXPECT_EQ(Resize(store, 1, 36000, 'd'), std::string(30000, 'b') + std::string(6000, 'd'));
    EXPECT_EQ(BlockCounts(store), std::vector<int>({1, 2}));
    EXPECT_EQ(store.CopyItem(2), std::string(10000, 'c'));
    EXPECT_EQ(store.GetBlockSize(1), 46000u);
    EXPECT_TRUE(store.CheckConsistency());
}

TEST(BlockItemStoreTest, FirstItemOfAFullBlockMovesToTheEndOfThePrevious) {
    BlockItemStore store;
    Add(store, 2000, 'a');
    Add(store, 64000, 'b');  // its own block
    Add(store, 1400, 'c');
    ASSERT_EQ(BlockCounts(store), std::vector<int>({1, 2}));
    Resize(store, 0, 100, 'a');  // block 0 now has room for item 1
    EXPECT_EQ(Resize(store, 1, 64200, 'd'), std::string(64000, 'b') + std::string(200, 'd'));
    EXPECT_EQ(BlockCounts(store), std::vector<int>({2, 1}));
    EXPECT_EQ(store.CopyItem(0), std::string(100, 'a'));
    EXPECT_EQ(store.CopyItem(2), std::string(1400, 'c'));
    EXPECT_TRUE(store.CheckConsistency());
}

TEST(BlockItemStoreTest, MiddleItemSplitsItsBlockAndStaysWithTheSmallerSide) {
    for (const bool headSmaller : {true, false}) {
        BlockItemStore store;
        Add(store, headSmaller ? 10000 : 30000, 'a');
        Add(store, 20000, 'b');
        Add(store, headSmaller ? 30000 : 10000, 'c');
        ASSERT_EQ(store.GetBlockCount(), 1);
        EXPECT_EQ(Resize(store, 1, 40000, 'd'), std::string(20000, 'b') + std::string(20000, 'd'));
        // The item and the smaller side are 50,000 bytes together: the larger side cannot join
        // them again.
        EXPECT_EQ(BlockCounts(store), headSmaller ? std::vector<int>({2, 1}) : std::vector<int>({1, 2}))
            << "head smaller: " << headSmaller;
        EXPECT_EQ(store.CopyItem(0), std::string(headSmaller ? 10000 : 30000, 'a'));
        EXPECT_EQ(store.CopyItem(2), std::string(headSmaller ? 30000 : 10000, 'c'));
        EXPECT_TRUE(store.CheckConsistency());
    }
}

// After a split the pieces merge with their neighbours wherever the two stay below the limit.
TEST(BlockItemStoreTest, SplitPiecesMergeWithNeighboursThatHaveRoom) {
    BlockItemStore store;
    Add(store, 100, 'z');
    Add(store, 20000, 'a');
    Resize(store, 0, 60000, 'z');
    Add(store, 20000, 'b');  // block 1: a, b, c
    Add(store, 25000, 'c');
    Resize(store, 0, 100, 'z');
    Add(store, 1000, 'x');  // block 2
    ASSERT_EQ(BlockCounts(store), std::vector<int>({1, 3, 1}));
    EXPECT_EQ(Resize(store, 2, 30000, 'd'), std::string(20000, 'b') + std::string(10000, 'd'));
    EXPECT_TRUE(store.CheckConsistency());
    // Block 1 is cut after item 2 (20,000 bytes before it, 25,000 after): z joins a and b, and
    // c joins x.
    EXPECT_EQ(BlockCounts(store), std::vector<int>({3, 2}));
    EXPECT_EQ(store.CopyItem(3), std::string(25000, 'c'));
    EXPECT_EQ(store.CopyItem(4), std::string(1000, 'x'));
}

// Each item of 0xFFFE bytes fills a block alone.
void FillBlocks(BlockItemStore& store, int blocks) {
    for (int i = 0; store.GetBlockCount() < blocks; ++i) Add(store, kFull, static_cast<char>('A' + i % 26));
    ASSERT_EQ(store.GetBlockCount(), blocks);
}

TEST(BlockItemStoreTest, TwentyFourFullBlocksRefuseGrowthAndKeepTheItem) {
    BlockItemStore store;
    FillBlocks(store, 23);
    const uint16_t last = store.AppendItem();
    EXPECT_EQ(Resize(store, last, 10, 'q'), std::string(10, 'q'));  // the 24th block
    EXPECT_EQ(store.GetBlockCount(), 24);
    EXPECT_EQ(Resize(store, last, kFull, 'q'), std::string(kFull, 'q'));
    const uint16_t more = store.AppendItem();
    ASSERT_NE(more, BlockItemStore::kNoItem);
    EXPECT_EQ(store.ResizeItem(more, 1), 0);
    EXPECT_EQ(store.GetItemLength(more), 0);
    EXPECT_EQ(store.ResizeItem(last, 0), 1);  // shrinking is always possible
    EXPECT_EQ(store.ResizeItem(more, 1), 1);  // and makes room again
    EXPECT_EQ(store.ResizeItem(last, kFull), 0);
    EXPECT_EQ(store.GetItemLength(last), 0);
    EXPECT_EQ(store.GetBlockCount(), 24);
    EXPECT_TRUE(store.CheckConsistency());
}

// A split takes a block and leaves one free: it is refused from 23 blocks on.
TEST(BlockItemStoreTest, SplitNeedsFewerThan23Blocks) {
    for (const int blocks : {22, 23}) {
        BlockItemStore store;
        Add(store, 20000, 'a');
        Add(store, 20000, 'b');
        Add(store, 20000, 'c');
        FillBlocks(store, blocks);
        ASSERT_EQ(store.GetBlockCount(), blocks);
        const int done = store.ResizeItem(1, 40000);
        EXPECT_EQ(done, blocks < 23 ? 1 : 0) << blocks << " blocks";
        EXPECT_EQ(store.GetItemLength(1), blocks < 23 ? 40000 : 20000);
        EXPECT_TRUE(store.CheckConsistency());
    }
}

TEST(BlockItemStoreTest, FullStoreHoldsAboutOneAndAHalfMegabytes) {
    BlockItemStore store;
    uint32_t total = 0;
    uint16_t n = 0;
    for (;;) {
        n = store.AppendItem();
        ASSERT_NE(n, BlockItemStore::kNoItem);
        if (!store.ResizeItem(n, 4000)) break;
        total += 4000;
    }
    EXPECT_EQ(store.GetItemLength(n), 0);
    EXPECT_EQ(store.GetBlockCount(), 24);
    // 16 items of 4000 bytes fit a block: 24 blocks hold 384 of them.
    EXPECT_EQ(total, 24u * 16u * 4000u);
    EXPECT_TRUE(store.CheckConsistency());
}

TEST(BlockItemStoreTest, ItemCountStopsAt65534) {
    BlockItemStore store;
    for (uint32_t i = 0; i < BlockItemStore::kMaxItems; ++i) ASSERT_EQ(store.AppendItem(), i);
    EXPECT_EQ(store.AppendItem(), BlockItemStore::kNoItem);
    EXPECT_EQ(store.GetCount(), BlockItemStore::kMaxItems);
}

TEST(BlockItemStoreTest, ItemsCannotMoveWhileLocked) {
    BlockItemStore store;
    Add(store, 4, 'a');
    store.LockAll();
    EXPECT_EQ(store.ResizeItem(0, 8), 0);
    EXPECT_EQ(store.AppendItem(), BlockItemStore::kNoItem);
    store.UnlockAll();
    uint8_t* bytes = store.LockItem(0);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(store.ResizeItem(0, 8), 0);
    store.UnlockItem(0);
    EXPECT_EQ(store.ResizeItem(0, 8), 1);
    EXPECT_EQ(store.LockItem(1), nullptr);
}

TEST(BlockItemStoreTest, ClearEmptiesEverything) {
    BlockItemStore store;
    FillBlocks(store, 3);
    store.Clear();
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_EQ(store.GetBlockCount(), 0);
    EXPECT_TRUE(store.CheckConsistency());
    EXPECT_EQ(store.AppendItem(), 0);
}

// Random appends and resizes, large enough to move and split items and to fill the store,
// against a vector of strings: same contents after every step, invariants kept, and a refused
// resize changes nothing.
TEST(BlockItemStoreTest, RandomSequencesMatchAPlainModel) {
    for (const unsigned seed : {1u, 7u, 42u, 1234u}) {
        std::mt19937 random(seed);
        BlockItemStore store;
        std::vector<std::string> model;
        int refused = 0;
        for (int step = 0; step < 1500; ++step) {
            const unsigned choice = random() % 10;
            if (choice < 3 || model.empty()) {
                ASSERT_EQ(store.AppendItem(), model.size());
                model.emplace_back();
            } else {
                const auto n = static_cast<uint16_t>(random() % model.size());
                const unsigned size = random() % 8;
                const auto length = static_cast<uint16_t>(size < 5 ? random() % 3000 : size < 7 ? random() % 20000
                                                                                                 : random() % 60000);
                const char fill = static_cast<char>('a' + step % 26);
                const std::string now = Resize(store, n, length, fill);
                if (store.GetItemLength(n) == length) {
                    model[n].resize(length, fill);
                } else {
                    ++refused;
                }
                ASSERT_EQ(now, model[n]) << "seed " << seed << " step " << step;
            }
            ASSERT_TRUE(store.CheckConsistency()) << "seed " << seed << " step " << step;
            if (step % 100 == 0) {
                for (uint16_t i = 0; i < model.size(); ++i) ASSERT_EQ(store.CopyItem(i), model[i]) << "item " << i;
            }
        }
        ASSERT_EQ(store.GetCount(), model.size());
        for (uint16_t i = 0; i < model.size(); ++i) ASSERT_EQ(store.CopyItem(i), model[i]) << "item " << i;
        EXPECT_GT(refused, 0) << "seed " << seed << ": the sequence never filled the store";
    }
}

}  // namespace
