// The contents tree's pages as a print run takes them: the selected item's subtree or the whole
// tree in tree order, three bytes an entry, never past the end of the print run's block, and no
// entry for an item without a page.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "navigate/contents_tree.h"
#include "navigate/program_printing.h"
#include "navigate/tree_record.h"

namespace {

using lect32::ContentsPages;
using lect32::ContentsTree;
using lect32::PrintedPageRef;
using lect32::TreeItemHead;

struct Item {
    int16_t page;
    int16_t parent;
    uint8_t member = 0;
};

// A tree of items given by their parents, siblings in index order.
lect32::TreeRecord Record(const std::vector<Item>& items) {
    lect32::TreeRecord record;
    for (const Item& spec : items) {
        lect32::StoredTreeItem item;
        item.head.flags = TreeItemHead::kUsed;
        item.head.page = spec.page;
        item.head.parent = spec.parent;
        item.text = "x";
        item.head.textLength = 1;
        record.items.push_back(item);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        TreeItemHead& head = record.items[i].head;
        for (size_t j = i + 1; j < items.size(); ++j) {
            if (items[j].parent == static_cast<int16_t>(i) && head.firstChild == -1) head.firstChild = static_cast<int16_t>(j);
            if (items[j].parent == items[i].parent && head.next == -1) {
                head.next = static_cast<int16_t>(j);
                record.items[j].head.previous = static_cast<int16_t>(i);
            }
        }
    }
    return record;
}

std::vector<PrintedPageRef> Collect(lect32::TreePrintPages& pages, uint16_t mode, size_t blockSize) {
    std::vector<uint8_t> block(blockSize, 0xEE);
    const size_t count = pages.CollectPages(mode, block);
    EXPECT_LE(count * ContentsPages::kEntrySize, blockSize);
    return lect32::ReadPageEntries(block, count);
}

std::vector<uint16_t> Numbers(const std::vector<PrintedPageRef>& entries) {
    std::vector<uint16_t> out;
    for (const PrintedPageRef& entry : entries) out.push_back(entry.page);
    return out;
}

class TreePrintPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 0 Úvod (4) / 1 Kapitoly (no page): 2 (7): 3 (300), 4 (no page): 5 (2) / 6 (-5, damaged) / 7 (1)
        ASSERT_EQ(tree.LoadRecord(Record({{4, -1}, {-1, -1}, {7, 1}, {300, 2}, {-1, 1}, {2, 4}, {-5, -1}, {1, -1}}), 0, -1, false), 0);
    }
    ContentsTree tree;
    lect32::TreePrintPages pages{tree};
};

TEST_F(TreePrintPagesTest, TheSelectedItemGivesItsSubtreeAndTheWholeTreeAllInTreeOrder) {
    EXPECT_FALSE(pages.HasCurrentItem());
    EXPECT_TRUE(Collect(pages, ContentsPages::kCurrentItem, 50000).empty()) << "no item is the current one";
    tree.SelectItem(1);
    EXPECT_TRUE(pages.HasCurrentItem());
    EXPECT_EQ(Numbers(Collect(pages, ContentsPages::kCurrentItem, 50000)), (std::vector<uint16_t>{7, 300, 2}));
    tree.SelectItem(3);
    EXPECT_EQ(Numbers(Collect(pages, ContentsPages::kCurrentItem, 50000)), (std::vector<uint16_t>{300}));
    // The whole tree whatever is selected; the damaged item's page below 0 names no page.
    EXPECT_EQ(Numbers(Collect(pages, ContentsPages::kWholeTree, 50000)), (std::vector<uint16_t>{4, 7, 300, 2, 1}));
    tree.SelectItem(-1);
    EXPECT_FALSE(pages.HasCurrentItem());
}

TEST_F(TreePrintPagesTest, EntriesStopWhereTheBlockEnds) {
    struct Case {
        size_t blockSize;
        std::vector<uint16_t> pages;
    };
    for (const Case& c : {Case{15, {4, 7, 300, 2, 1}}, Case{14, {4, 7, 300, 2}}, Case{12, {4, 7, 300, 2}},
                          Case{3, {4}}, Case{2, {}}, Case{0, {}}}) {
        SCOPED_TRACE(c.blockSize);
        EXPECT_EQ(Numbers(Collect(pages, ContentsPages::kWholeTree, c.blockSize)), c.pages);
    }
}

}  // namespace
