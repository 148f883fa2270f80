// The contents tree: record type 1 in each of its versions as the document writer stores it,
// empty slots, grafts of linked documents, the item of a page, page lists, the generated contents
// page as the text engine decodes it, item paths, and trees the writer damaged on purpose.
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "navigate/contents_tree.h"
#include "store/system/store_parts.h"
#include "navigate/linked_document_set.h"
#include "navigate/tree_record.h"
#include "store/records/vazazi_file.h"
#include "store/system/document_paths.h"
#include "store/system/link_target.h"
#include "text/control_codes.h"
#include "text/text_store.h"
#include "viewer/shell/open_fixture.h"
#include "viewer/store/vazazi_test_support.h"
#include "../store/store_parts_in_force.h"

namespace {

using lect32::ContentsTree;
using lect32::PageRef;
using lect32::TreeItemHead;
using lect32::TreeRecord;

// A tree given by each item's parent (items in any order); siblings follow index order.
struct Spec {
    // Stored as the item's text; its byte length is cast into the one-byte text length, so texts
    // here stay under 256 bytes.
    const char* text;
    // -1 for a branch with no page of its own, as items 0 and 6 of kBook.
    int16_t page;
    // Index of the parent item, -1 for a top item; MakeRecord derives first-child and sibling
    // links from it.
    int16_t parent;
    // Non-zero keeps SelectPageItem from choosing the item, as kBook's item 5 shows.
    uint8_t noAnchor = 0;
};

// Turns specs into a record of used items in spec order, then links them: for item i, the first
// later item whose parent is i becomes its first child, and the first later item with the same
// parent becomes its next sibling and points back to i as previous. Links are sought only among
// later indexes; kBook lists every parent before its children.
TreeRecord MakeRecord(const std::vector<Spec>& specs, uint16_t first = 0) {
    TreeRecord record;
    record.first = first;
    for (const Spec& spec : specs) {
        lect32::StoredTreeItem item;
        item.head.flags = TreeItemHead::kUsed;
        item.head.page = spec.page;
        item.head.parent = spec.parent;
        item.head.noAnchor = spec.noAnchor;
        item.text = spec.text;
        // Byte count, not character count: "Oddíl" in UTF-8 gives 6.
        item.head.textLength = static_cast<uint8_t>(item.text.size());
        record.items.push_back(item);
    }
    for (size_t i = 0; i < specs.size(); ++i) {
        TreeItemHead& head = record.items[i].head;
        for (size_t j = i + 1; j < specs.size(); ++j) {
            // -1 means not yet set, so the first later child found stays the first child: in kBook
            // item 0 gets 1 and item 4 gets 5.
            if (specs[j].parent == static_cast<int16_t>(i) && head.firstChild == -1) head.firstChild = static_cast<int16_t>(j);
            // Example: item 0 (parent -1) gets next 4, the first later top item, and item 4 gets
            // previous 0; item 4 then gets next 6 and item 6 previous 4.
            if (specs[j].parent == specs[i].parent && head.next == -1) {
                head.next = static_cast<int16_t>(j);
                record.items[j].head.previous = static_cast<int16_t>(i);
            }
        }
    }
    return record;
}

// A version-6 body of 'count' items with one text byte each; item i's four indexes as given.
std::vector<uint8_t> SizedBody(const std::vector<std::array<int16_t, 4>>& links) {
    // Lays out a body in little-endian words: a six-byte header of the count and two zero words,
    // then per item a length word followed by exactly that many bytes.
    std::vector<uint8_t> body;
    // Writes the low 16 bits, low byte first, so -1 becomes FF FF and -2 becomes FE FF.
    const auto put = [&body](int value) {
        body.push_back(static_cast<uint8_t>(value & 0xFF));
        body.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    };
    put(static_cast<int>(links.size()));
    // The two words after the count stay zero; callers that splice a body skip these six bytes.
    put(0);
    put(0);
    for (const std::array<int16_t, 4>& item : links) {
        // The 16 bytes after this word: three head bytes, the page word, four link words, one more
        // word and one text byte, so 15 of head and 1 of text.
        put(16);
        body.insert(body.end(), {0x01, 1, 0});
        put(0);  // page
        for (const int16_t index : item) put(index);  // previous, next, first child, parent
        put(0);
        // The single text byte, which ItemShorterThanItsHeadIsAnEmptySlot expects back as "x".
        body.push_back('x');
    }
    return body;
}

// Indexes name items 0 .. count-1: the count itself and anything past it or below -1 name none.
TEST(TreeRecordTest, IndexesAreCheckedAgainstTheCountOnBothSides) {
    TreeRecord record;
    // Three items, so 3 is the count: item 1's next of 3 falls out of range, while item 0's next 2
    // and first child 1 are kept.
    ASSERT_TRUE(lect32::ReadTreeRecord(SizedBody({{-1, 2, 1, -1}, {-1, 3, -1, 0}, {0, -1, -1, -1}}), 6, record));
    EXPECT_EQ(record.items[0].head.next, 2);
    EXPECT_EQ(record.items[0].head.firstChild, 1);
    EXPECT_EQ(record.items[1].head.next, -1) << "3 is the count";
    // Second case: -2 lies below -1 and reads as -1, and item 2's parent of 2 names itself yet is
    // in range, so it is kept.
    ASSERT_TRUE(lect32::ReadTreeRecord(SizedBody({{-2, 1, 2, 2}, {0, -1, -1, -1}, {-1, -1, -1, 2}}), 6, record));
    EXPECT_EQ(record.items[0].head.previous, -1);
    EXPECT_EQ(record.items[0].head.next, 1);
    EXPECT_EQ(record.items[0].head.parent, 2);
    EXPECT_EQ(record.items[2].head.parent, 2) << "in range, though it names itself: the walks are bounded";
}

// A length L of 1 to 14 is too short for a head: an empty slot, and the items after it still read.
TEST(TreeRecordTest, ItemShorterThanItsHeadIsAnEmptySlot) {
    // 1 and 14 fall short of the 15-byte head; 15 is exactly a head and reads as a used item.
    for (const uint16_t length : {uint16_t{1}, uint16_t{14}, uint16_t{15}}) {
        // Header of count 2 and two zero words, then the first item's length word, low byte first;
        // every length here fits its low byte.
        std::vector<uint8_t> body = {2, 0, 0, 0, 0, 0, static_cast<uint8_t>(length), 0};
        // Fills the short item with 0x01 bytes, so only its length decides whether it reads as a
        // head.
        body.insert(body.end(), length, 0x01);
        const std::vector<uint8_t> second = SizedBody({{-1, -1, -1, -1}});
        // Appends SizedBody's one item without its six-byte header as item 1, so the reader must
        // step exactly 'length' bytes to reach it.
        body.insert(body.end(), second.begin() + 6, second.end());
        TreeRecord record;
        ASSERT_TRUE(lect32::ReadTreeRecord(body, 6, record)) << length;
        ASSERT_EQ(record.items.size(), 2u) << length;
        EXPECT_EQ(record.items[0].head.Used(), length == 15) << length;
        EXPECT_EQ(record.items[1].text, "x") << length;
    }
}

// Item indexes of the visible rows in display order, for comparing with expected lists.
std::vector<int16_t> RowItems(const ContentsTree& tree) {
    std::vector<int16_t> items;
    for (const ContentsTree::Row& row : tree.VisibleRows()) items.push_back(row.item);
    return items;
}

// 0 Kniha (branch), 1 Kapitola (2), 2 Oddíl (3), 3 Odstavec (3, deeper), 4 Příloha (5),
// 5 Bez kotvy (6, no anchor), 6 Dodatek (branch), 7 Konec (3, same depth as item 1's page twin).
const std::vector<Spec> kBook = {
    {"Kniha", -1, -1},   {"Kapitola", 2, 0},   {"Oddíl", 3, 1},        {"Odstavec", 3, 2},
    {"Příloha", 5, -1},  {"Bez kotvy", 6, 4, 1}, {"Dodatek", -1, -1},  {"Konec", 9, 6},
};

class TreeModelTest : public ::testing::Test {
protected:
    // The shown member is 0, so kShownMember in SelectPageItem means member 0; the path sink keeps
    // every path sent, so tests can count and compare them.
    void SetUp() override {
        tree.SetShownMemberSource([] { return uint8_t{0}; });
        tree.SetTitleSource([] { return std::string("Titul"); });
        tree.SetPathSink([this](const std::vector<std::string>& texts) { paths.push_back(texts); });
        // LoadRecord returns the first item's index, which is MakeRecord's default 'first' of 0.
        ASSERT_EQ(tree.LoadRecord(MakeRecord(kBook), 0, -1, true), 0);
    }
    ContentsTree tree;
    std::vector<std::vector<std::string>> paths;
};

TEST_F(TreeModelTest, LevelsTargetsAndTexts) {
    // Levels count from 1 at top items: item 3 lies three parent links below item 0, so level 4;
    // -1, no item, is level 0.
    EXPECT_EQ(tree.GetItemLevel(0), 1);
    EXPECT_EQ(tree.GetItemLevel(3), 4);
    EXPECT_EQ(tree.GetItemLevel(-1), 0);
    EXPECT_EQ(tree.GetItemText(5), "Bez kotvy");
    PageRef target;
    // Item 0, a branch without a page, gives true and page -1; leaf item 3 gives false but still
    // fills its page 3, member 0 in both.
    EXPECT_TRUE(tree.GetItemTarget(0, target));
    EXPECT_EQ(target, (PageRef{-1, 0}));
    EXPECT_FALSE(tree.GetItemTarget(3, target));
    EXPECT_EQ(target, (PageRef{3, 0}));
    lect32::TreeItemTarget navigation;
    // -1 is accepted with page -1, while 8 equals the item count and is refused.
    EXPECT_TRUE(tree.Target(-1, navigation));
    EXPECT_EQ(navigation.page, -1);
    EXPECT_FALSE(tree.Target(8, navigation));
}

TEST_F(TreeModelTest, VisibleRowsFollowTheExpandedItems) {
    // With nothing expanded only the top items 0, 4 and 6 show.
    EXPECT_EQ(RowItems(tree), (std::vector<int16_t>{0, 4, 6}));
    tree.SetExpanded(0, true);
    tree.SetExpanded(2, true);  // under a collapsed item: not shown yet
    EXPECT_EQ(RowItems(tree), (std::vector<int16_t>{0, 1, 4, 6}));
    // Expanding 1 reveals 2, already expanded, so 3 shows as well: rows 0, 1, 2, 3, 4, 6.
    tree.SetExpanded(1, true);
    const std::vector<ContentsTree::Row> rows = tree.VisibleRows();
    ASSERT_EQ(rows.size(), 6u);
    // Row 3 is item 3 at level 4; the next row returns to top item 4 at level 1.
    EXPECT_EQ(rows[3].item, 3);
    EXPECT_EQ(rows[3].level, 4);
    EXPECT_EQ(rows[4].item, 4);
    EXPECT_EQ(rows[4].level, 1);
    // CollapseAll clears every expansion, item 2's included, so only the top items show again.
    tree.CollapseAll();
    EXPECT_EQ(RowItems(tree), (std::vector<int16_t>{0, 4, 6}));
}

struct PageCase {
    const char* what;
    int16_t page;
    // 0 or ContentsTree::kShownMember, which the shown member source set in SetUp turns into 0.
    uint8_t member;
    int16_t selectedFirst;  // -1: nothing selected before
    // The item SelectPageItem must return, or kNoPageItem.
    uint16_t expected;
};

TEST_F(TreeModelTest, SelectPageItemChoosesByDepthSelectionAndAnchor) {
    // In kBook page 3 has items 2 (level 3) and 3 (level 4), page 6 only no-anchor item 5, page 5
    // item 4, and no item names page 7.
    const PageCase cases[] = {
        {"the shallower of two wins though its index is higher", 3, 0, -1, 2},
        {"the selected candidate wins over a shallower one", 3, 0, 3, 3},
        {"an item marked no-anchor is never chosen", 6, 0, -1, ContentsTree::kNoPageItem},
        {"a branch without a page is never the item of page -1", -1, 0, -1, ContentsTree::kNoPageItem},
        {"an item of another member is not chosen", 3, 1, -1, ContentsTree::kNoPageItem},
        {"the shown member stands for 255", 5, ContentsTree::kShownMember, -1, 4},
        {"a page no item names", 7, 0, -1, ContentsTree::kNoPageItem},
    };
    for (const PageCase& c : cases) {
        // Each case starts with no selection, all collapsed and an empty path log, so nothing left
        // from the case before steers the choice or the count of paths.
        tree.SelectItem(-1);
        tree.CollapseAll();
        if (c.selectedFirst != -1) tree.SelectItem(c.selectedFirst);
        paths.clear();
        // true asks for the path to be sent; when no item is found exactly one path still goes
        // out, and it is empty.
        EXPECT_EQ(tree.SelectPageItem(c.page, c.member, true), c.expected) << c.what;
        if (c.expected == ContentsTree::kNoPageItem) {
            ASSERT_EQ(paths.size(), 1u) << c.what;
            EXPECT_TRUE(paths[0].empty()) << c.what << ": the path is emptied";
        } else {
            // A found item becomes both the selection and the item the path ends on.
            EXPECT_EQ(tree.GetSelected(), static_cast<int16_t>(c.expected)) << c.what;
            EXPECT_EQ(tree.GetPathItem(), static_cast<int16_t>(c.expected)) << c.what;
        }
    }
}

// A damaged tree whose leaf (item 0) climbs a chain of all the other items to a top item that
// names the leaf again as its next sibling: each row and each page of a walk would climb the whole
// chain again. Every walk follows at most one parent link an item and still ends.
TEST(TreeWalksTest, AClimbBackIntoAFinishedSubtreeCostsEachWalkOneParentLinkAnItem) {
    // All 3,000 items are used and expanded; item i hangs below i + 1, and the top item 2999 names
    // leaf 0 as its next sibling, so a walk reaches the leaf again after climbing the whole chain.
    constexpr int16_t kCount = 3000;
    TreeRecord record;
    for (int16_t i = 0; i < kCount; ++i) {
        lect32::StoredTreeItem item;
        item.head.flags = TreeItemHead::kUsed | TreeItemHead::kExpanded;
        item.head.page = i;
        item.head.parent = i + 1 < kCount ? static_cast<int16_t>(i + 1) : int16_t{-1};
        item.head.next = i + 1 < kCount ? int16_t{-1} : int16_t{0};
        item.text = "x";
        item.head.textLength = 1;
        record.items.push_back(item);
    }
    ContentsTree tree;
    // The result only has to name an item; kNone would mean the record loaded nothing.
    ASSERT_NE(tree.LoadRecord(record, 0, -1, false), ContentsTree::kNone);
    // Runs one walk and returns the parent links it followed, as the difference of the tree's
    // counter before and after; the walk's length must lie between 2 and the item count.
    const auto linksOf = [&](auto walk) {
        const uint64_t before = tree.ParentLinksFollowed();
        const size_t length = walk();
        EXPECT_LE(length, static_cast<size_t>(kCount));
        EXPECT_GE(length, 2u) << "the leaf, then the leaf again after the first climb";
        return tree.ParentLinksFollowed() - before;
    };
    // At most 3,000 links for the whole walk, where climbing the chain anew for each row would
    // cost about 3,000 per row.
    EXPECT_LE(linksOf([&] { return tree.VisibleRows().size(); }), static_cast<uint64_t>(kCount)) << "rows";
    EXPECT_LE(linksOf([&] { return tree.CollectPages(ContentsTree::kWholeTree).size(); }),
              static_cast<uint64_t>(kCount))
        << "pages";
}

// Large trees of each shape whose levels a walk up the parents would find in n^2 steps: a flat
// list under one branch (its generated contents page), one long chain, a chain that ends in a
// parent loop, and a loop alone. The levels are found with at most one parent link per item, and
// are still right: depth + 1, and for an item whose chain loops the item count + 1.
struct ShapeCase {
    const char* name;
    // Item i's parent in a tree of 'count' items.
    int16_t (*parentOf)(int16_t item, int16_t count);
    // The level GetItemLevel must report for item i.
    uint16_t (*levelOf)(int16_t item, int16_t count);
};

// For 3,000 items: flat gives levels 1 and 2, the chain gives item i level i + 1, and both loop
// shapes give every item 3,001, the count plus one; in the chain into a loop item 2999's parent is
// 1500.
const ShapeCase kShapes[] = {
    {"flat under one branch", [](int16_t i, int16_t) -> int16_t { return i == 0 ? -1 : 0; },
     [](int16_t i, int16_t) -> uint16_t { return i == 0 ? 1 : 2; }},
    {"one chain", [](int16_t i, int16_t) -> int16_t { return static_cast<int16_t>(i - 1); },
     [](int16_t i, int16_t) -> uint16_t { return static_cast<uint16_t>(i + 1); }},
    // Items of the first half hang below the next one; the second half's parents go round.
    {"a chain into a loop",
     [](int16_t i, int16_t n) -> int16_t { return i + 1 < n ? static_cast<int16_t>(i + 1) : static_cast<int16_t>(n / 2); },
     [](int16_t, int16_t n) -> uint16_t { return static_cast<uint16_t>(n + 1); }},
    {"a loop", [](int16_t i, int16_t n) -> int16_t { return static_cast<int16_t>((i + 1) % n); },
     [](int16_t, int16_t n) -> uint16_t { return static_cast<uint16_t>(n + 1); }},
};

TEST(TreeLevelsTest, EveryShapeFindsItsLevelsWithOneParentLinkAnItem) {
    constexpr int16_t kCount = 3000;
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        TreeRecord record;
        for (int16_t i = 0; i < kCount; ++i) {
            lect32::StoredTreeItem item;
            item.head.flags = TreeItemHead::kUsed;
            // Each item's page is its index, so page kCount - 1 names the last item.
            item.head.page = i;
            item.head.parent = c.parentOf(i, kCount);
            item.text = "x";
            item.head.textLength = 1;
            record.items.push_back(item);
        }
        // Item 0's children, one after another (the flat shape's list; one child elsewhere).
        record.items[0].head.firstChild = 1;
        // Only the flat shape has parentOf(2) == 0, so only it gets the sibling links 1, 2, …,
        // 2999; for the others the loop stops at once.
        for (int16_t i = 1; i + 1 < kCount && c.parentOf(i + 1, kCount) == 0; ++i) record.items[i].head.next = i + 1;
        ContentsTree tree;
        tree.SetShownMemberSource([] { return uint8_t{0}; });
        ASSERT_NE(tree.LoadRecord(record, 0, -1, false), ContentsTree::kNone);
        lect32::TextStore text;
        // Item 0's child list, the generated contents page: every shape gives item 0 first child
        // 1, so at least one entry, and the flat shape 2,999.
        EXPECT_GE(tree.WriteChildList(text, 0, 0), 1);
        // Every item is checked, the looping ones included, before the counter is read below.
        for (int16_t i = 0; i < kCount; ++i) ASSERT_EQ(tree.GetItemLevel(i), c.levelOf(i, kCount)) << i;
        tree.SelectPageItem(kCount - 1, 0, false);
        // Read after the child list, all 3,000 level lookups and the page search: together they
        // stay within one parent link per item.
        EXPECT_LE(tree.ParentLinksFollowed(), static_cast<uint64_t>(kCount));
    }
}

// Two candidates of equal depth: the lower index, whichever order they lie in.
TEST(TreeSelectPageTest, EqualDepthTakesTheLowerIndex) {
    ContentsTree tree;
    tree.SetShownMemberSource([] { return uint8_t{0}; });
    // A1 and B1 both carry page 4 at level 2; the lower index, 1, wins.
    ASSERT_EQ(tree.LoadRecord(MakeRecord({{"A", -1, -1}, {"A1", 4, 0}, {"B", -1, -1}, {"B1", 4, 2}}), 0, -1, true), 0);
    EXPECT_EQ(tree.SelectPageItem(4, 0, false), 1);
    // The first search left item 1 selected; clearing it keeps the selected-candidate rule from
    // picking item 1 for its own reason.
    tree.SelectItem(-1);
    // Siblings A1 and A2, both at level 2 with page 4.
    ASSERT_EQ(tree.LoadRecord(MakeRecord({{"A", -1, -1}, {"A1", 4, 0}, {"A2", 4, 0}}), 0, -1, true), 0);
    EXPECT_EQ(tree.SelectPageItem(4, 0, false), 1);
}

TEST_F(TreeModelTest, SelectingAnItemExpandsItsAncestorsAndSendsItsPath) {
    paths.clear();
    // Page 3's shallower candidate is item 2; selecting it expands ancestors 0 and 1 but not item
    // 2 itself.
    EXPECT_EQ(tree.SelectPageItem(3, 0, true), 2);
    EXPECT_TRUE(tree.GetItem(0).flags & TreeItemHead::kExpanded);
    EXPECT_TRUE(tree.GetItem(1).flags & TreeItemHead::kExpanded);
    EXPECT_FALSE(tree.GetItem(2).flags & TreeItemHead::kExpanded);
    EXPECT_TRUE(tree.GetItem(2).flags & TreeItemHead::kSelected);
    ASSERT_EQ(paths.size(), 1u);
    // The title first, then the texts from the top item down to the selected one.
    EXPECT_EQ(paths[0], (std::vector<std::string>{"Titul", "Kniha", "Kapitola", "Oddíl"}));
    // Item 2 now shows between 1 and 4; item 3 stays hidden under the unexpanded item 2.
    EXPECT_EQ(RowItems(tree), (std::vector<int16_t>{0, 1, 2, 4, 6}));
    uint8_t member = 9;
    // Levels here count from 0 at the top item of the selected path: 0 gives item 0, 2 the
    // selected item 2, and 3 lies past it.
    EXPECT_EQ(tree.GetAncestorAtLevel(0, member), 0);
    EXPECT_EQ(member, 0);
    EXPECT_EQ(tree.GetAncestorAtLevel(2, member), 2);
    // Reset to 9, so the next check shows member is written even when no ancestor exists.
    member = 9;
    EXPECT_EQ(tree.GetAncestorAtLevel(3, member), ContentsTree::kNone);
    EXPECT_EQ(member, 0);
    // Levels from 1 at the top items: the path's 0..2 are levels 1..3.
    EXPECT_EQ(tree.SelectedAncestor(1), 0);
    EXPECT_EQ(tree.SelectedAncestor(2), 1);
    EXPECT_EQ(tree.SelectedAncestor(3), 2);
    // Level 4 lies below the selected item, so there is no item.
    EXPECT_EQ(tree.SelectedAncestor(4), lect32::NavigationTree::kNoItem);
    EXPECT_EQ(tree.SelectedAncestor(0), lect32::NavigationTree::kNoItem) << "0 is the title, no item";

    tree.SelectItem(7);  // another item: the old one loses its mark
    EXPECT_FALSE(tree.GetItem(2).flags & TreeItemHead::kSelected);
    EXPECT_EQ(paths.back(), (std::vector<std::string>{"Titul", "Dodatek", "Konec"}));
    // Clearing the selection still sends a path, holding only the title, and leaves a path length
    // of 0.
    tree.SelectItem(-1);
    EXPECT_EQ(paths.back(), (std::vector<std::string>{"Titul"}));
    EXPECT_EQ(tree.GetPathLength(), 0);
    // Without a page argument the path is not sent.
    paths.clear();
    // Page 9 has a single candidate, item 7.
    EXPECT_EQ(tree.SelectPageItem(9, 0, false), 7);
    EXPECT_TRUE(paths.empty());
}

TEST_F(TreeModelTest, CollectPagesWalksSubtreesInPreorder) {
    // Keeps only the page numbers; every kBook item is member 0.
    const auto pages = [](const std::vector<PageRef>& refs) {
        std::vector<int16_t> out;
        for (const PageRef& ref : refs) out.push_back(ref.page);
        return out;
    };
    // Preorder over items with a page: branches 0 and 6 (page -1) add nothing, and no-anchor item
    // 5 still adds page 6.
    EXPECT_EQ(pages(tree.CollectPages(ContentsTree::kWholeTree)), (std::vector<int16_t>{2, 3, 3, 5, 6, 9}));
    // A subtree includes its own root: item 1's page 2, then items 2 and 3 with page 3 each.
    EXPECT_EQ(pages(tree.CollectPages(1)), (std::vector<int16_t>{2, 3, 3}));
    EXPECT_EQ(pages(tree.CollectPages(3)), (std::vector<int16_t>{3}));
    EXPECT_EQ(pages(tree.CollectPages(4)), (std::vector<int16_t>{5, 6}));
    // SetUp selected nothing, so the selected subtree is empty.
    EXPECT_TRUE(tree.CollectPages(ContentsTree::kSelectedSubtree).empty());
    tree.SelectItem(6);
    EXPECT_EQ(pages(tree.CollectPages(ContentsTree::kSelectedSubtree)), (std::vector<int16_t>{9}));
    // 8 is the item count, so there is no such subtree.
    EXPECT_TRUE(tree.CollectPages(8).empty());
}

// More item bytes than the store holds: the tree is cut where the store filled, and no kept item
// names one past the cut. 241 items of 16 + 255 bytes fill a block; 24 blocks hold 5,784.
TEST(TreeStoreLimitTest, TreeLargerThanTheStoreIsCutWhereItFilled) {
    // 6,000 top-level siblings of 16 + 255 = 271 bytes each: 241 × 271 = 65,311 while 242 × 271 =
    // 65,582.
    TreeRecord record;
    for (int i = 0; i < 6000; ++i) {
        lect32::StoredTreeItem item;
        item.head.flags = TreeItemHead::kUsed;
        item.head.page = static_cast<int16_t>(i);
        // Item 0 gets previous -1.
        item.head.previous = static_cast<int16_t>(i - 1);
        item.head.next = static_cast<int16_t>(i + 1 < 6000 ? i + 1 : -1);
        item.text = std::string(255, static_cast<char>('a' + i % 26));
        item.head.textLength = 255;
        record.items.push_back(item);
    }
    ContentsTree tree;
    // All items are top-level and linked in order, so the first item is 0.
    ASSERT_EQ(tree.LoadRecord(record, 0, -1, true), 0);
    ASSERT_EQ(tree.GetCount(), 24 * 241);
    // Item 5,783 pointed on to 5,784, which was cut, so its next reads -1; the link before it is
    // kept.
    EXPECT_EQ(tree.GetItem(24 * 241 - 1).next, -1);
    EXPECT_EQ(tree.GetItem(24 * 241 - 2).next, 24 * 241 - 1);
    EXPECT_EQ(tree.GetItemText(24 * 241 - 1), std::string(255, static_cast<char>('a' + (24 * 241 - 1) % 26)));
    // Every kept item is a top row with a page, so rows and pages both number 5,784.
    EXPECT_EQ(tree.VisibleRows().size(), size_t{24 * 241});
    EXPECT_EQ(tree.CollectPages(ContentsTree::kWholeTree).size(), size_t{24 * 241});
    tree.SetShownMemberSource([] { return uint8_t{0}; });
    EXPECT_EQ(tree.SelectPageItem(24 * 241 - 1, 0, false), 24 * 241 - 1);
    // Page 5,784 belonged to the first item past the cut, so no item names it.
    EXPECT_EQ(tree.SelectPageItem(24 * 241, 0, false), ContentsTree::kNoPageItem);
}

// A resolver as the page view's: the linked set's map for a source document's link number.
class SetResolver final : public lect32::LinkResolver {
public:
    explicit SetResolver(lect32::LinkedDocumentSet* set) : set_(set) {}
    // The page view's document is index 0 in these tests.
    uint8_t CurrentDocumentIndex() const override { return 0; }
    // Without a set 'source' comes back unchanged; the single-document tests pass nullptr.
    uint8_t ResolveLink(uint8_t source, uint8_t link) const override {
        return set_ ? set_->ResolveLink(source, link) : source;
    }

private:
    lect32::LinkedDocumentSet* set_;
};

struct Paragraph {
    lect32::CharFormat format;
    lect32::LinkTarget link;
    // Stays -1 unless a link start was decoded; otherwise it holds what LinkTarget::Decode
    // returned.
    int kind = -1;
    std::string text;
    // Set once a link end code is met.
    bool closed = false;
};

// Decodes one paragraph as the text engine reads it: format code, link frame, text, link end.
Paragraph Decode(const std::string& bytes, lect32::LinkedDocumentSet* set) {
    Paragraph out;
    const std::span<const uint8_t> text(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    size_t at = 0;
    // Plain bytes go to the text; each control code is skipped by its whole sequence length.
    while (at < text.size()) {
        if (!lect32::IsControlCode(text[at])) {
            out.text.push_back(static_cast<char>(text[at++]));
            continue;
        }
        const size_t length = lect32::SequenceLength(text, at);
        // A length of 0 means the sequence cannot be read; decoding stops with what was gathered
        // so far.
        if (length == 0) return out;
        if (text[at] == lect32::kCodeCharFormat) {
            // The format's five bytes follow the code byte.
            winplat::ByteReader in(text.subspan(at + 1, 5));
            out.format = lect32::CharFormat::Read(in);
        } else if (text[at] == lect32::kCodeLinkStart) {
            // The link frame is handed over whole, code byte included; with a set, the resolver
            // maps the link number through it.
            out.kind = out.link.Decode(text.subspan(at, length), true, 0, true, SetResolver(set));
        } else if (text[at] == lect32::kCodeLinkEnd) {
            out.closed = true;
        }
        at += length;
    }
    return out;
}

TEST_F(TreeModelTest, ChildListLinksBranchesToTheirItemsAndLeavesToTheirPages) {
    lect32::TextStore text;
    // -1 asks for the top items: 0, 4 and 6.
    ASSERT_EQ(tree.WriteChildList(text, -1, 0), 3);
    ASSERT_EQ(text.GetItemCount(), 3);
    const Paragraph book = Decode(text.CopyItem(0), nullptr);
    EXPECT_EQ(book.text, "Kniha");
    // Kind 1 links Kniha, a branch, to its own item index, 0.
    EXPECT_EQ(book.kind, 1);
    EXPECT_EQ(book.link.a, 0);
    EXPECT_TRUE(book.closed);
    EXPECT_EQ(book.format.weightClass, 6);  // top level: the bold default

    // Item 1's only child is item 2, which has a child of its own, so it too links to its item.
    ASSERT_EQ(tree.WriteChildList(text, 1, 0), 1);  // emptied first
    ASSERT_EQ(text.GetItemCount(), 1);
    const Paragraph section = Decode(text.CopyItem(0), nullptr);
    EXPECT_EQ(section.text, "Oddíl");
    EXPECT_EQ(section.kind, 1);
    EXPECT_EQ(section.link.a, 2);
    EXPECT_EQ(section.format.weightClass, 3);  // third level

    ASSERT_EQ(tree.WriteChildList(text, 2, 0), 1);
    const Paragraph leaf = Decode(text.CopyItem(0), nullptr);
    EXPECT_EQ(leaf.text, "Odstavec");
    // Item 3 has no children: kind 2 links to its page, 3, in document 0.
    EXPECT_EQ(leaf.kind, 2);
    EXPECT_EQ(leaf.link.a, 3);
    EXPECT_EQ(leaf.link.document, 0);
    EXPECT_TRUE(leaf.closed);
    // A leaf has no child list, and the store is still emptied.
    EXPECT_EQ(tree.WriteChildList(text, 3, 0), 0);
    EXPECT_EQ(text.GetItemCount(), 0);
}

// ---- documents written by the document writer

std::string JsonString(const std::string& text) {
    // Escapes only backslash and double quote, which covers the fixture names used here.
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Items of every fixture: 0 Úvod (0), 1 empty slot, 2 Kapitoly (branch), 3 První (1),
// 4 Hluboko (2), 5 Druhá (3, no anchor).
constexpr char kItems[] = R"([
    {"text": "Úvod", "page": 0},
    {"empty": true},
    {"text": "Kapitoly", "children": [
        {"text": "První", "page": 1, "children": [{"text": "Hluboko", "page": 2}]},
        {"text": "Druhá", "page": 3, "noAnchor": 1}]}])";

// Four pages, numbered as the items' pages 0 to 3.
constexpr char kPages[] = R"([{"number": 0}, {"number": 1}, {"number": 2}, {"number": 3}])";

// Level formats of the old appearance block: level 0 in size 15 and weight class 7.
constexpr char kAppearance[] = R"({"treeFont": {"font": 1, "size": 15, "weight": 3, "flags": 0},
    "levels": [[{"font": 1, "size": 15, "weight": 7, "flags": 0}, 24],
               [{"font": 1, "size": 9, "weight": 3, "flags": 0}, 24]], "rowSpacing": 2})";

class TreeDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_DOCUMENT_WRITER(); }
    // load() sets the document path in the store parts in force; clearing it keeps it from
    // reaching the next test.
    void TearDown() override { lect32::StorePartsInForce().documentPath.clear(); }

    // Writes a fixture document from a JSON body with its name added, and returns the path
    // scratch.windows gives for its .lcn file.
    std::string build(const std::string& name, const std::string& body) {
        EXPECT_TRUE(open_fixture::build(scratch, name, "{\"name\": " + JsonString(name) + ", " + body + "}"))
            << "the writer failed on " << name;
        return scratch.windows(name + ".lcn");
    }
    // Opens the document as the program's, builds its set and loads its tree.
    uint16_t load(const std::string& path) {
        EXPECT_EQ(document.Open(path.c_str(), false), 1);
        // Set before the set's links and the tree are loaded from the document.
        lect32::StorePartsInForce().documentPath = path.c_str();
        // Set and tree are cleared each time, so a document opened before leaves nothing behind.
        set.Clear();
        EXPECT_EQ(set.LoadLinks(nullptr, 0, 0), 1);
        tree.Clear();
        // Returns the first item's index, or kNone when the document has no tree.
        return tree.LoadFromDocument(nullptr, 0, -1, true);
    }

    vazazi_test::ScratchFolder scratch;
    // Members are built in declaration order, so the document exists before the set that takes it
    // and the set before the tree that takes its address.
    lect32::VazaziFile document;
    lect32::LinkedDocumentSet set{document};
    ContentsTree tree{&set};
};

struct VersionCase {
    int version;
    // The layout number the writer is told to use for the record.
    int layout;
    bool appearanceRecord;  // record type 12 beside it
    int16_t topWeight;      // level 0's weight class as the tree takes it
    // Level 0's point size as the tree takes it.
    int16_t topSize;
};

// Version 4 appears twice: with layout 4 and an appearance block it takes weight 7 and size 15;
// with layout 5 and a separate appearance record as well it keeps the default 6 and 10.
TEST_F(TreeDocumentTest, EveryRecordVersionReadsTheSameItems) {
    const VersionCase cases[] = {
        {0, 0, false, 6, 10}, {1, 1, false, 6, 10}, {2, 2, false, 7, 10}, {3, 3, false, 7, 15},
        {4, 4, false, 7, 15}, {4, 5, true, 6, 10},  {5, 5, false, 6, 10}, {6, 6, false, 6, 10},
    };
    for (const VersionCase& c : cases) {
        // Names such as v4 and v4r keep the two version-4 documents apart.
        const std::string name = "v" + std::to_string(c.version) + (c.appearanceRecord ? "r" : "");
        std::string body = std::string("\"title\": \"Verze\", \"pages\": ") + kPages +
                           ", \"contents\": {\"version\": " + std::to_string(c.version) +
                           ", \"layout\": " + std::to_string(c.layout) + ", \"items\": " + kItems;
        // Versions 2 to 4 carry the appearance block inside the contents; 3 and 4 take its size as
        // well, 2 only its weight.
        if (c.version >= 2 && c.version <= 4) body += std::string(", \"appearance\": ") + kAppearance;
        body += "}";
        // The separate appearance record sits beside the contents, at document level.
        if (c.appearanceRecord) body += std::string(", \"appearance\": ") + kAppearance;
        ASSERT_EQ(load(build(name, body)), 0) << name;
        ASSERT_EQ(tree.GetCount(), 6) << name;
        EXPECT_EQ(tree.GetEmptyCount(), 1) << name;
        EXPECT_FALSE(tree.GetItem(1).Used()) << name << ": the empty slot keeps index 1";
        EXPECT_EQ(tree.GetItemText(4), "Hluboko") << name;
        // Kapitoly (2), První (3), Hluboko (4): the same chain whatever the version.
        EXPECT_EQ(tree.GetItem(4).parent, 3) << name;
        EXPECT_EQ(tree.GetItem(3).parent, 2) << name;
        EXPECT_EQ(tree.GetItem(2).firstChild, 3) << name;
        EXPECT_EQ(tree.GetItem(0).next, 2) << name;
        // První's next sibling is Druhá, item 5, past the empty slot's index.
        EXPECT_EQ(tree.GetItem(3).next, 5) << name;
        EXPECT_EQ(tree.GetItem(5).previous, 3) << name;
        EXPECT_EQ(tree.GetItem(5).noAnchor, 1) << name;
        EXPECT_EQ(tree.GetItem(2).page, -1) << name;
        EXPECT_EQ(tree.GetItemLevel(4), 3) << name;
        // Page 2 belongs to Hluboko; page 3 only to no-anchor Druhá, so no item.
        EXPECT_EQ(tree.SelectPageItem(2, 0, false), 4) << name;
        EXPECT_EQ(tree.SelectPageItem(3, 0, false), ContentsTree::kNoPageItem) << name;
        // LevelFormat counts from 1, so this is the top level, the appearance block's level 0.
        EXPECT_EQ(tree.LevelFormat(1).weightClass, c.topWeight) << name;
        EXPECT_EQ(tree.LevelFormat(1).size, c.topSize) << name;
        // Closed so that the next case opens its own document.
        document.Close();
    }
}

TEST_F(TreeDocumentTest, FirstItemAtOrPastTheCountReadsAsZero) {
    const std::string items = R"([{"text": "A", "page": 0}, {"text": "B", "page": 1}, {"text": "C", "page": 2}])";
    // With 3 items, first 2 is in range; 3 and 4 lie at or past the count and load as 0.
    for (const int first : {2, 3, 4}) {
        const std::string name = "first" + std::to_string(first);
        const std::string body = std::string("\"pages\": [{\"number\": 0}, {\"number\": 1}, {\"number\": 2}], ") +
                                 "\"contents\": {\"first\": " + std::to_string(first) + ", \"items\": " + items + "}";
        EXPECT_EQ(load(build(name, body)), first < 3 ? first : 0) << name;
        EXPECT_EQ(tree.GetFirstItem(), first < 3 ? first : 0) << name;
        document.Close();
    }
}

TEST_F(TreeDocumentTest, DocumentWithoutATreeHasNoItems) {
    // A document with a title and no contents record.
    EXPECT_EQ(load(build("prazdny", "\"title\": \"Nic\"")), ContentsTree::kNone);
    EXPECT_EQ(tree.GetCount(), 0);
    EXPECT_TRUE(tree.VisibleRows().empty());
    EXPECT_EQ(tree.SelectPageItem(0, 0, false), ContentsTree::kNoPageItem);
    EXPECT_TRUE(tree.CollectPages(ContentsTree::kWholeTree).empty());
}

TEST_F(TreeDocumentTest, GraftedTreeAppearsOnceUnderTheFirstGraft) {
    // beta is written first, so that alfa's link finds it when alfa loads.
    build("beta", R"("pages": [{"number": 0}, {"number": 1}],
        "contents": {"items": [{"text": "B jedna", "page": 0}, {"text": "B dva", "page": 1}]})");
    const std::string alfa = build("alfa", R"("links": ["beta.lcn"], "pages": [{"number": 0}],
        "contents": {"items": [{"text": "Alfa", "page": 0}, {"text": "Beta poprvé", "graft": 1},
                               {"text": "Beta podruhé", "graft": 1}]})");
    ASSERT_EQ(load(alfa), 0);
    // Alfa's three items plus beta's two, added once, at 3 and 4.
    ASSERT_EQ(tree.GetCount(), 5);
    EXPECT_EQ(tree.GetItem(1).firstChild, 3);
    // The second graft of the same document gets no children.
    EXPECT_EQ(tree.GetItem(2).firstChild, -1);
    EXPECT_EQ(tree.GetItem(3).parent, 1);
    EXPECT_EQ(tree.GetItem(4).parent, 1);
    EXPECT_EQ(tree.GetItem(3).next, 4);
    // Beta's items carry member 1, alfa's link number for beta.
    EXPECT_EQ(tree.GetItem(4).member, 1);
    EXPECT_TRUE(tree.MemberLoaded(1));
    EXPECT_EQ(tree.GetItemText(4), "B dva");
    // Page 1 of member 1 is B dva; page 0 of member 1 is B jedna, not alfa's item 0.
    EXPECT_EQ(tree.SelectPageItem(1, 1, false), 4);
    EXPECT_EQ(tree.SelectPageItem(0, 1, false), 3);
    tree.SelectItem(-1);
    // Page and member pairs in preorder: alfa's page 0, then beta's pages 0 and 1; the grafts
    // carry no page.
    EXPECT_EQ(tree.CollectPages(ContentsTree::kWholeTree),
              (std::vector<PageRef>{{0, 0}, {0, 1}, {1, 1}}));

    // The child list of the graft names beta's pages under alfa's link number for it (1).
    lect32::TextStore text;
    // Graft item 1 lists beta's two items.
    ASSERT_EQ(tree.WriteChildList(text, 1, 0), 2);
    // The set resolves alfa's link 1 to document 1.
    const Paragraph second = Decode(text.CopyItem(1), &set);
    EXPECT_EQ(second.text, "B dva");
    EXPECT_EQ(second.kind, 2);
    EXPECT_EQ(second.link.a, 1);
    EXPECT_EQ(second.link.document, 1);
}

TEST_F(TreeDocumentTest, GraftBackToTheFirstDocumentShowsNoChildren) {
    build("beta", R"("links": ["alfa.lcn"], "pages": [{"number": 0}],
        "contents": {"items": [{"text": "Beta", "page": 0}, {"text": "Zpět na alfu", "graft": 1}]})");
    const std::string alfa = build("alfa", R"("links": ["beta.lcn"], "pages": [{"number": 0}],
        "contents": {"items": [{"text": "Alfa", "page": 0}, {"text": "Beta", "graft": 1}]})");
    ASSERT_EQ(load(alfa), 0);
    // Alfa 0, its graft 1, beta's Beta 2 and its graft back 3; alfa is not added again.
    ASSERT_EQ(tree.GetCount(), 4);
    EXPECT_EQ(tree.GetItem(1).firstChild, 2);
    EXPECT_EQ(tree.GetItem(3).firstChild, -1);
    // Even expanded, item 3 adds no rows.
    tree.SetExpanded(1, true);
    tree.SetExpanded(3, true);
    EXPECT_EQ(RowItems(tree), (std::vector<int16_t>{0, 1, 2, 3}));
}

TEST_F(TreeDocumentTest, GraftOfAMissingDocumentHasNoChildren) {
    const std::string alfa = build("alfa", R"("links": ["chybi.lcn"], "pages": [{"number": 0}],
        "contents": {"items": [{"text": "Alfa", "page": 0}, {"text": "Nikde", "graft": 1}]})");
    ASSERT_EQ(load(alfa), 0);
    // The unresolved graft adds no items.
    EXPECT_EQ(tree.GetCount(), 2);
    EXPECT_EQ(tree.GetItem(1).firstChild, -1);
}

// ---- damaged trees

std::vector<std::string> DamageKinds(const std::string& listing) {
    // A text search for each value after "kind": " up to the next quote, not a JSON parse, so it
    // depends on that exact spacing.
    std::ifstream in(listing);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> kinds;
    const std::string all = text.str();
    const std::string key = "\"kind\": \"";
    for (size_t at = all.find(key); at != std::string::npos; at = all.find(key, at + 1)) {
        const size_t start = at + key.size();
        kinds.push_back(all.substr(start, all.find('"', start) - start));
    }
    return kinds;
}

// What a loaded tree may never do, damaged or not: name an item it does not have, or walk longer
// than its items.
void ExpectSound(ContentsTree& tree, const std::string& kind) {
    // Indexes must be -1 or below the count; levels may reach count + 1, the value an item whose
    // chain loops gets.
    const auto count = static_cast<int16_t>(tree.GetCount());
    const auto inRange = [count](int16_t index) { return index == -1 || (index >= 0 && index < count); };
    for (int16_t i = 0; i < count; ++i) {
        const TreeItemHead head = tree.GetItem(i);
        EXPECT_TRUE(inRange(head.next) && inRange(head.previous) && inRange(head.parent) && inRange(head.firstChild))
            << kind << ": item " << i;
        EXPECT_LE(tree.GetItemLevel(i), count + 1) << kind;
        // Expanding every item makes VisibleRows cover all reachable items, so its bound checks
        // the whole tree.
        tree.SetExpanded(i, true);
    }
    EXPECT_LE(tree.VisibleRows().size(), static_cast<size_t>(count)) << kind;
    EXPECT_LE(tree.CollectPages(ContentsTree::kWholeTree).size(), static_cast<size_t>(count)) << kind;
    // With true each search also sends a path, so path building is walked on the damaged tree too.
    for (int16_t page = 0; page < 6; ++page) tree.SelectPageItem(page, 0, true);
    lect32::TextStore text;
    // The top-level child list cannot hold more paragraphs than items.
    EXPECT_LE(tree.WriteChildList(text, -1, 0), count) << kind;
}

// One row per damage kind: the expected item count, the links of one chosen item, and what page 2
// finds.
struct DamageCase {
    const char* kind;
    int count;                // items kept (0: no tree)
    int16_t item;             // an item to look at
    int16_t next, parent, firstChild;
    uint16_t pageTwoItem;     // SelectPageItem(2)
};

TEST_F(TreeDocumentTest, DamagedTreesLoadEmptyOrCutWithIndexesInRange) {
    const std::filesystem::path folder = scratch.host("stromy");
    // Runs the writer script with Python's -B, so no bytecode files are written, to make one
    // damaged document per kind and a trees.json listing.
    ASSERT_TRUE(tool_runner::run(std::string(PYTHON_EXECUTABLE) + " -B " + open_fixture::kWriter + " trees " +
                                 folder.string()));
    const std::vector<std::string> kinds = DamageKinds((folder / "trees.json").string());
    // At least 20 kinds must be listed; the table below names 22.
    ASSERT_GE(kinds.size(), 20u);
    const uint16_t none = ContentsTree::kNoPageItem;
    // Rows with count 0 skip the item checks; kinds in the listing that the table lacks still get
    // the soundness checks.
    const DamageCase expected[] = {
        {"next_past_count", 6, 3, -1, 0, -1, 2},
        {"parent_past_count", 6, 2, -1, -1, -1, 2},
        {"child_negative", 6, 0, 4, -1, -1, 2},
        {"parent_loop", 6, 1, 3, 2, 2, none},
        {"self_parent", 6, 5, -1, 5, -1, 2},
        {"sibling_cycle", 6, 4, 0, -1, 5, 2},
        {"child_cycle", 6, 2, -1, 1, 0, 2},
        {"first_past_count", 6, 0, 4, -1, 1, 2},
        {"count_past_items", 6, 5, -1, 4, -1, 2},
        {"count_past_heads", 0, 0, -1, -1, -1, none},
        {"length_past_record", 3, 2, -1, 1, -1, 2},
        {"text_past_length", 6, 1, 3, 0, 2, 2},
        {"size_past_record", 0, 0, -1, -1, -1, none},
        {"size_short_of_heads", 0, 0, -1, -1, -1, none},
        {"text_past_block", 6, 5, -1, 4, -1, 2},
        {"empty_slot_indexes", 6, 5, -1, -1, -1, 2},
        {"graft_link_zero", 6, 3, -1, 0, -1, 2},
        {"graft_link_high", 6, 3, -1, 0, -1, 2},
        {"graft_unresolved", 6, 3, -1, 0, -1, 2},
        {"cut_in_heads", 0, 0, -1, -1, -1, none},
        {"cut_in_items", 4, 3, -1, 0, -1, 2},
        {"cut_in_head_word", 0, 0, -1, -1, -1, none},
    };
    for (const std::string& kind : kinds) {
        const std::string path = scratch.windows("stromy/" + kind + ".lcn");
        // The result is ignored: a damaged document may load nothing, which ExpectSound accepts.
        load(path);
        ExpectSound(tree, kind);
        const auto row = std::find_if(std::begin(expected), std::end(expected),
                                      [&](const DamageCase& c) { return kind == c.kind; });
        if (row != std::end(expected)) {
            EXPECT_EQ(tree.GetCount(), row->count) << kind;
            if (row->count > 0) {
                const TreeItemHead head = tree.GetItem(row->item);
                EXPECT_EQ(head.next, row->next) << kind;
                EXPECT_EQ(head.parent, row->parent) << kind;
                EXPECT_EQ(head.firstChild, row->firstChild) << kind;
            }
            // ExpectSound's searches left a selection; clearing it keeps the selected-candidate
            // rule from steering this search.
            tree.SelectItem(-1);
            EXPECT_EQ(tree.SelectPageItem(2, 0, false), row->pageTwoItem) << kind;
        }
        // Closed before the next kind opens its own document.
        document.Close();
    }
}

}  // namespace
