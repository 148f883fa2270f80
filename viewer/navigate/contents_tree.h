// The contents tree: the document's table of contents as a forest of items, each with a text and
// optionally a target page in a member of the linked set. Item n of a document lies at base + n,
// base being the item count before that document's tree was loaded; an item may graft the whole
// tree of a linked document under itself, and each member's tree is loaded once, under the first
// item that grafts it (a second graft, or one back to a document already loaded, has no children).
//
// The items live in a BlockItemStore (head and text); the tree keeps a decoded copy of every head
// for its walks, written through whenever the expanded or selected flag changes. Every walk
// (levels, visible rows, paths, page lists, the item of a page) is bounded by the item count, so a
// damaged record whose links form a cycle can neither hang nor crash the reader.
#ifndef LECT32_NAVIGATE_CONTENTS_TREE_H
#define LECT32_NAVIGATE_CONTENTS_TREE_H

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/containers/block_item_store.h"
#include "navigate/navigation_parts.h"
#include "navigate/page_ref.h"
#include "navigate/tree_record.h"

namespace lect32 {

class LinkedDocumentSet;
class TextStore;
class VazaziFile;

class ContentsTree final : public NavigationTree {
public:
    static constexpr uint16_t kNone = 0xFFFF;
    // SelectPageItem: no item shows that page.
    static constexpr uint16_t kNoPageItem = 0xFFFE;
    // CollectPages' choices besides an item.
    static constexpr uint16_t kSelectedSubtree = 0xFFFF;
    static constexpr uint16_t kWholeTree = 0xFFFE;
    // A member argument naming the member whose page is shown now.
    static constexpr uint8_t kShownMember = 255;
    static constexpr int kLevelFormats = 5;

    // The texts of an item path: the document's title, then the items' texts from the top level
    // down (empty: no path). The chapter bar shows them.
    using PathSink = std::function<void(const std::vector<std::string>&)>;

    // 'set' resolves grafts and opens the linked documents (none: grafts are left empty).
    explicit ContentsTree(LinkedDocumentSet* set = nullptr);

    // No items, no selection, no path; the level formats back to their defaults.
    void Clear();

    // Loads record type 1 of 'document' (none: the open document) as member 'member'; member 0
    // starts the tree afresh. The top-level items of a grafted document get 'graftParent' as their
    // parent. With 'loadGrafts' the linked documents' trees are loaded under their graft items.
    // The index of the loaded tree's first top-level item, or kNone when the record is missing,
    // empty or does not read.
    uint16_t LoadFromDocument(VazaziFile* document, uint8_t member, int16_t graftParent, bool loadGrafts);
    // The same from a record already read (its version applied).
    uint16_t LoadRecord(const TreeRecord& record, uint8_t member, int16_t graftParent, bool loadGrafts);

    uint16_t GetCount() const { return static_cast<uint16_t>(heads_.size()); }
    uint16_t GetEmptyCount() const { return emptySlots_; }
    int16_t GetFirstItem() const { return first_; }
    // Item n's head as the tree keeps it now (an empty slot's for no item).
    TreeItemHead GetItem(int16_t n) const;

    // The item's page and member (page -1 for item -1 or no item); whether it has children.
    bool GetItemTarget(int16_t item, PageRef& target) const;
    std::string GetItemText(int16_t item) const;
    // 1 for a top-level item, one more per parent; 0 for no item.
    uint16_t GetItemLevel(int16_t item) const;
    // The parent links followed since the tree was made, to find the items' levels and to climb
    // out of finished subtrees in the walks (rows, page lists): each load and each walk follows at
    // most one per item, whatever the tree's shape (loops and long chains included).
    uint64_t ParentLinksFollowed() const { return parentLinks_; }

    int16_t GetSelected() const { return selected_; }
    // Expands every collapsed ancestor, selects the item (-1: none) and sends its path.
    void SelectItem(int16_t item);
    // The item of a page of a member (kShownMember: the one shown now): the selected item when it
    // targets the page, else the shallowest item in use that targets it and has no no-anchor mark
    // (the lower index among equals; the selected one first when it is a candidate). It is
    // selected with its ancestors expanded; with 'sendPath' its path is sent. kNoPageItem when no
    // item qualifies (the sent path is emptied) or a parent chain loops.
    uint16_t SelectPageItem(int16_t page, uint8_t member, bool sendPath);
    // The item at 'level' (0: the top) of the path sent last, and its member; kNone and member 0
    // when the path is shorter.
    uint16_t GetAncestorAtLevel(uint16_t level, uint8_t& member) const;

    // The targets of a subtree in pre-order (an item before its children, children before the next
    // sibling, whatever is expanded): kSelectedSubtree, kWholeTree or an item. Items without a
    // page add nothing.
    std::vector<PageRef> CollectPages(uint16_t which) const;

    // Writes the generated contents page of 'item' (-1: the top level) into 'text', emptied
    // first: one paragraph per child, in the format of the child's level, the child's text as a
    // link: to the child's own contents (link kind 1) when it has children, else to its page under
    // the link number with which 'shownMember' names the child's document (link kind 2). The
    // number of paragraphs written.
    int WriteChildList(TextStore& text, int16_t item, uint8_t shownMember);

    // The rows a tree window shows: the top-level items and the children of expanded items, in
    // order, with their levels (1 for the top).
    struct Row {
        int16_t item;
        uint16_t level;
    };
    std::vector<Row> VisibleRows() const;
    bool HasChildren(int16_t item) const { return childOf(item) != -1; }
    // Told of every change of an item's expanded or selected flag (the item and the flag), so a
    // window showing the tree can follow.
    void SetFlagWatcher(std::function<void(int16_t item, uint8_t flag)> watcher) { flagWatcher_ = std::move(watcher); }
    void SetExpanded(int16_t item, bool expanded);
    void CollapseAll();

    // Where the item paths go and the title that heads them (defaults: nowhere, and the open
    // document's title when there is a set).
    void SetPathSink(PathSink sink) { pathSink_ = std::move(sink); }
    void SetTitleSource(std::function<std::string()> title) { title_ = std::move(title); }
    // The member shown now, for SelectPageItem (default: the set's active member).
    void SetShownMemberSource(std::function<uint8_t()> shown) { shown_ = std::move(shown); }
    int16_t GetPathItem() const { return pathItem_; }
    uint16_t GetPathLength() const { return static_cast<uint16_t>(path_.size()); }

    // The level formats of the generated contents pages: the defaults, or those that the record
    // of the document's own tree carried.
    const CharFormat& LevelFormat(uint16_t level) const;
    bool MemberLoaded(uint8_t member) const { return loaded_.test(member); }
    // The appearance block the record of the document's own tree carried (none: it had none).
    const std::optional<OldTreeAppearance>& RecordAppearance() const { return recordAppearance_; }

    // NavigationTree
    bool Target(int16_t item, TreeItemTarget& target) override;
    void Select(int16_t item) override { SelectItem(item); }
    int16_t SelectedAncestor(uint16_t level) override;
    std::string ItemText(int16_t item) override { return GetItemText(item); }

private:
    bool valid(int16_t item) const { return item >= 0 && static_cast<size_t>(item) < heads_.size(); }
    bool appendItem(const StoredTreeItem& stored, uint8_t member);
    void writeHead(int16_t item);
    // The paragraph of the generated contents page that names 'child'.
    std::string childParagraph(int16_t child, uint8_t shownMember) const;
    void setFlag(int16_t item, uint8_t flag, bool on);
    void relocate(uint16_t base, uint16_t loaded, uint8_t member, int16_t graftParent, bool loadGrafts);
    void loadGrafts(uint16_t base, uint16_t loaded, uint8_t member);
    void applyAppearance(const OldTreeAppearance& appearance);
    // The item's ancestors and itself, top first; empty when its parent chain loops.
    std::vector<int16_t> lineage(int16_t item) const;
    bool expandAncestors(int16_t item);
    void sendPath(int16_t item);
    // The depth of an item (0: top level), or -1 when its parent chain loops.
    int depthOf(int16_t item) const;
    // Every item's depth, found in one pass over the parent links (each chain walked once).
    void measureDepths() const;
    int16_t childOf(int16_t item) const;
    // Where a preorder walk goes once the subtree of 'item' is done: the next sibling of the first
    // item from 'item' up its parents that has one, never climbing out of 'top' (-1: none); -1
    // when there is none or the walk's parent 'links' are spent. Each climb lowers '*level' (not
    // below 1) when given.
    int16_t nextAfterSubtree(int16_t item, int16_t top, size_t& links, uint16_t* level) const;
    uint8_t shownMember() const;

    LinkedDocumentSet* set_;
    BlockItemStore store_;
    std::vector<TreeItemHead> heads_;
    // The depths of the items as depthOf gives them, known once per load: a generated contents
    // page asks for the level of every child of a flat tree of thousands. Empty: not measured.
    mutable std::vector<int> depths_;
    mutable uint64_t parentLinks_ = 0;
    uint16_t emptySlots_ = 0;
    int16_t first_ = -1;
    int16_t selected_ = -1;
    int16_t pathItem_ = -1;
    std::vector<int16_t> path_;
    std::bitset<256> loaded_;
    CharFormat levelFormats_[kLevelFormats];
    int levelCount_ = kLevelFormats;
    std::optional<OldTreeAppearance> recordAppearance_;
    PathSink pathSink_;
    std::function<std::string()> title_;
    std::function<uint8_t()> shown_;
    std::function<void(int16_t, uint8_t)> flagWatcher_;
};

}  // namespace lect32

#endif
