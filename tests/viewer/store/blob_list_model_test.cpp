// BlobList against a plain model: random appends, resizes, frees and deletes, some under refused
// allocations, with every item's bytes and the block size compared after each step.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "store/containers/blob_list.h"
#include "winplat/memory.h"
#include "winplat/testing.h"

namespace {

using lect32::BlobList;

// Writes a recognisable fill into item i (the list must be unlocked).
void stamp(BlobList& list, uint16_t i, uint8_t seed) {
    // The size is read before locking; LockItem is then called once, and Unlock follows at the
    // end.
    const uint16_t size = list.GetItemSize(i);
    uint8_t* item = list.LockItem(i);
    // A zero-length item may come back as null, but any other null fails, and ASSERT_TRUE returns
    // from stamp before the loop can write through it.
    ASSERT_TRUE(item || size == 0);
    for (uint16_t k = 0; k < size; ++k) item[k] = static_cast<uint8_t>(seed + k);
    list.Unlock();
}

void expectSame(BlobList& list, const std::vector<std::vector<uint8_t>>& model) {
    ASSERT_EQ(list.GetCount(), model.size());
    // Each item costs a two-byte length entry plus its data, so items of 3, 0 and 5 bytes give 2 *
    // 3 + 8 = 14.
    size_t total = 2 * model.size();
    for (uint16_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(list.GetItemSize(i), model[i].size()) << "item " << i;
        total += model[i].size();
        // An empty item has no bytes to compare, so it is not locked.
        if (model[i].empty()) continue;
        const uint8_t* item = list.LockItem(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(item, item + model[i].size()), model[i]) << "item " << i;
        list.Unlock();
    }
    EXPECT_EQ(list.GetTotalSize(), total);
    // A list with no items may hold no block, so the allocator's size is checked only while a
    // handle exists.
    if (list.GetHandle()) {
        EXPECT_EQ(GlobalSize(list.GetHandle()), total);
    }
}

TEST(BlobListModel, RandomEditsAgreeWithAPlainModel) {
    std::mt19937 random(31);
    BlobList list;
    std::vector<std::vector<uint8_t>> model;
    for (int step = 0; step < 1500; ++step) {
        SCOPED_TRACE(step);
        // About one step in eight runs with allocations refused.
        const bool starved = random() % 8 == 0;
        // The first argument picks the first allocation to fail: on a starved step that is the
        // first one, for a run long enough to cover the step, and on other steps a failure is set
        // far beyond any allocation the step makes.
        winplat::testing::GlobalAllocFailure failure(starved ? 1 : 1 << 30, starved ? 1000 : 1);
        const int action = static_cast<int>(random() % 4);
        const auto seed = static_cast<uint8_t>(step);
        if (action == 0 || model.empty()) {
            const auto n = static_cast<uint16_t>(random() % 300);
            const uint16_t index = list.AppendItem(n);
            // A non-empty append on a starved step must return 0xFFFE and add nothing. An empty
            // one is not checked, and the model grows only when the returned index is below
            // 0xFFFD.
            if (starved && n > 0) {
                EXPECT_EQ(index, 0xFFFE) << "no memory: nothing added";
            } else if (index < 0xFFFD) {
                model.emplace_back(n);
                if (!starved) {
                    stamp(list, index, seed);
                    for (uint16_t k = 0; k < n; ++k) model.back()[k] = static_cast<uint8_t>(seed + k);
                }
            }
        } else {
            const auto i = static_cast<uint16_t>(random() % model.size());
            if (action == 1) {
                const auto n = static_cast<uint16_t>(random() % 300);
                if (list.ResizeItem(i, n)) {
                    // Shrinking keeps the item's first n bytes, which is what resizing the model's
                    // vector does.
                    model[i].resize(n, 0);
                    if (!starved) {
                        stamp(list, i, seed);
                        for (uint16_t k = 0; k < n; ++k) model[i][k] = static_cast<uint8_t>(seed + k);
                    }
                } else {
                    // A refused resize is accepted only on a starved step.
                    EXPECT_TRUE(starved) << "a resize within the limit fails only without memory";
                }
            } else if (action == 2) {
                // A freed item keeps its index, so the model clears it rather than erasing it.
                if (list.FreeItem(i)) model[i].clear();
            } else if (list.DeleteItem(i)) {
                // Deleting shifts every later index down by one, as erasing from the model does.
                model.erase(model.begin() + i);
            } else {
                // A refused delete is accepted only on a starved step.
                EXPECT_TRUE(starved);
            }
        }
        // The comparison runs after every step, refused ones included, so a refusal that still
        // changed the block is caught.
        expectSame(list, model);
    }
}

}  // namespace
