/*
 * Builds, changes and walks the contents tree. LoadFromDocument reads and decodes the tree record;
 * LoadRecord appends its items both to the block store and to the decoded heads_, shifts their
 * links by the load's base and, with grafts, recurses through the linked set into members not yet
 * loaded. Expansion and selection go through setFlag, which writes the head back to the store and
 * tells the flag watcher; selecting also sends the item's lineage, headed by a title, to the path
 * sink, and the kept path_ later answers ancestor queries. Depths are cached in depths_, dropped
 * by every load and measured again lazily in one pass. The row, page and child-list walks share
 * nextAfterSubtree and are bounded by the item count.
 */
#include "navigate/contents_tree.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "navigate/linked_document_set.h"
#include "store/containers/mem_reader.h"
#include "store/records/vazazi_file.h"
#include "store/system/link_target.h"
#include "text/control_codes.h"
#include "text/text_store.h"
#include "winplat/refusal.h"

namespace lect32 {

namespace {

constexpr winplat::Refuser refuse("lect32: contents tree");

// Link kinds written into the generated contents page: kTreeItemLink opens an item's own child
// list, kPageLink goes to a page of a member.
constexpr uint8_t kTreeItemLink = 1;
constexpr uint8_t kPageLink = 2;

// Levels 0 and 1 get weight class 6 and deeper levels 3; with these defaults CountLevels gives 3.
CharFormat DefaultLevelFormat(int level) {
    CharFormat format;
    format.font = 1;
    format.size = 10;
    format.weightClass = level < 2 ? 6 : 3;
    format.flags = 0;
    return format;
}

// 1 + the deepest level whose format differs from the one above it.
int CountLevels(const CharFormat (&formats)[ContentsTree::kLevelFormats]) {
    // With formats A A B B C the count is 5; with A B B B B it is 2, so LevelFormat reuses the
    // second format for every deeper level.
    int count = 1;
    for (int level = 1; level < ContentsTree::kLevelFormats; ++level) {
        if (!formats[level].Matches(formats[level - 1])) count = level + 1;
    }
    return count;
}

// Only version 4 is looked at again: it reads as version 5 when the document also carries a tree
// appearance record, whose content is not used here.
uint8_t EffectiveVersion(VazaziFile& document, uint8_t version) {
    if (version != 4) return version;
    MemReader appearance;
    return document.ReadRecordByType(kTreeAppearanceRecord, 0, appearance) == 1 ? 5 : 4;
}

}  // namespace

ContentsTree::ContentsTree(LinkedDocumentSet* set) : set_(set) { Clear(); }

void ContentsTree::Clear() {
    store_.Clear();
    // Swapping with an empty vector frees the heads' memory too, which clear() alone would keep.
    std::vector<TreeItemHead>().swap(heads_);
    depths_.clear();
    emptySlots_ = 0;
    first_ = -1;
    selected_ = -1;
    pathItem_ = -1;
    path_.clear();
    loaded_.reset();
    recordAppearance_.reset();
    for (int level = 0; level < kLevelFormats; ++level) levelFormats_[level] = DefaultLevelFormat(level);
    levelCount_ = CountLevels(levelFormats_);
}

uint16_t ContentsTree::LoadFromDocument(VazaziFile* document, uint8_t member, int16_t graftParent, bool loadGrafts) {
    if (!document) {
        // Without a document and without a set there is nothing to read; the refusal is logged and
        // kNone returned.
        if (!set_) return refuse(kNone, "no document to read the tree from");
        document = &set_->openDocument();
    }
    MemReader body;
    // A missing or undecodable record is no fault: kNone is returned and the tree keeps what it
    // had.
    if (document->ReadRecordByType(kContentsTreeRecord, 0, body) != 1) return kNone;
    const uint8_t version = EffectiveVersion(*document, body.version());
    TreeRecord record;
    if (!ReadTreeRecord(std::span<const uint8_t>(body.data(), body.size()), version, record)) return kNone;
    body.Free();
    return LoadRecord(record, member, graftParent, loadGrafts);
}

uint16_t ContentsTree::LoadRecord(const TreeRecord& record, uint8_t member, int16_t graftParent, bool loadGrafts) {
    // Only member 0 starts afresh; any other member's items are appended after those already
    // loaded.
    if (member == 0) Clear();
    // The level formats follow any tree loaded without a graft parent, but only member 0's
    // appearance is kept for RecordAppearance.
    if (record.appearance && graftParent == -1) applyAppearance(*record.appearance);
    if (member == 0 && graftParent == -1) recordAppearance_ = record.appearance;
    depths_.clear();
    // Item n of the record becomes item base + n: with 40 items already loaded, record item 3
    // becomes item 43.
    const auto base = static_cast<uint16_t>(heads_.size());
    uint16_t loaded = 0;
    for (const StoredTreeItem& item : record.items) {
        // Loading stops at the first item the store cannot take; the items before it stay, and
        // relocate cuts the links to the rest.
        if (!appendItem(item, member)) {
            refuse.log("the item store is full: the tree is cut at item " + std::to_string(loaded));
            break;
        }
        ++loaded;
    }
    // With no item taken, the member is not marked loaded and neither links nor grafts are
    // touched.
    if (loaded == 0) return kNone;
    loaded_.set(member);
    relocate(base, loaded, member, graftParent, loadGrafts);
    if (loadGrafts) this->loadGrafts(base, loaded, member);
    emptySlots_ = static_cast<uint16_t>(emptySlots_ + record.emptySlots);
    // A first index past the items taken falls back to the record's first item: base 40, 10 items
    // and first 12 give 40.
    const uint16_t first = record.first < loaded ? record.first : 0;
    if (member == 0) first_ = static_cast<int16_t>(base + first);
    return static_cast<uint16_t>(base + first);
}

bool ContentsTree::appendItem(const StoredTreeItem& stored, uint8_t member) {
    TreeItemHead head = stored.head;
    head.member = member;
    // Expanded and selected states stored in the record are dropped; the reader's own selection
    // and expansion set them again.
    head.flags = static_cast<uint8_t>(head.flags & ~(TreeItemHead::kExpanded | TreeItemHead::kSelected));
    const size_t length = TreeItemHead::kSize + (head.Used() ? stored.text.size() : 0);
    // An item whose growth failed before stays at the end of the store and is taken again, so
    // that store index and tree index stay the same.
    const auto n = static_cast<uint16_t>(heads_.size());
    if (n == store_.GetCount() && store_.AppendItem() == BlockItemStore::kNoItem) return false;
    // On any failure heads_ is not grown, so the item is not in the tree even though its store
    // slot may remain.
    if (!store_.ResizeItem(n, static_cast<uint16_t>(length))) return false;
    uint8_t* bytes = store_.LockItem(n);
    if (!bytes) return false;
    head.Write(bytes);
    if (head.Used() && !stored.text.empty()) std::memcpy(bytes + TreeItemHead::kSize, stored.text.data(), stored.text.size());
    store_.UnlockItem(n);
    heads_.push_back(head);
    return true;
}

void ContentsTree::writeHead(int16_t item) {
    uint8_t* bytes = store_.LockItem(static_cast<uint16_t>(item));
    // When the store item cannot be locked, the stored head stays as it was while heads_ already
    // holds the change.
    if (!bytes) return;
    heads_[static_cast<size_t>(item)].Write(bytes);
    store_.UnlockItem(static_cast<uint16_t>(item));
}

void ContentsTree::setFlag(int16_t item, uint8_t flag, bool on) {
    // An invalid item, -1 included, is ignored, so callers may clear the flag of "no selection"
    // without a check.
    if (!valid(item)) return;
    uint8_t& flags = heads_[static_cast<size_t>(item)].flags;
    const auto changed = static_cast<uint8_t>(on ? flags | flag : flags & ~flag);
    if (changed == flags) return;
    flags = changed;
    writeHead(item);
    if (flagWatcher_) flagWatcher_(item, flag);
}

// The document's own indexes become the tree's; an index past the items the store took (a tree
// cut by a full store) names none.
void ContentsTree::relocate(uint16_t base, uint16_t loaded, uint8_t member, int16_t graftParent, bool loadGrafts) {
    // -1 stays -1, an index in 0..loaded-1 is shifted by base, and anything else becomes -1: with
    // base 40 and 10 items, 3 becomes 43 and 12 becomes -1.
    const auto move = [base, loaded](int16_t& index) {
        if (index == -1) return;
        index = index >= 0 && index < loaded ? static_cast<int16_t>(index + base) : int16_t{-1};
    };
    for (uint16_t i = 0; i < loaded; ++i) {
        TreeItemHead& head = heads_[base + i];
        move(head.next);
        move(head.previous);
        move(head.parent);
        if (!head.Graft()) move(head.firstChild);
        // Without its linked tree a graft item has no children: the link number is no index.
        else if (!loadGrafts) head.firstChild = -1;
        // The top-level items of any member but 0 hang under 'graftParent'; with graftParent -1
        // they stay at the top.
        if (member > 0 && head.parent == -1 && head.Used()) head.parent = graftParent;
        writeHead(static_cast<int16_t>(base + i));
    }
    depths_.clear();
}

void ContentsTree::loadGrafts(uint16_t base, uint16_t loaded, uint8_t member) {
    for (uint16_t i = 0; i < loaded; ++i) {
        const auto item = static_cast<int16_t>(base + i);
        // A copy, not a reference: the nested load below appends to heads_ and may move its
        // storage.
        TreeItemHead head = heads_[static_cast<size_t>(item)];
        if (!head.Used() || !head.Graft() || head.firstChild == -1) continue;
        uint16_t child = kNone;
        if (set_) {
            const uint8_t target = set_->ResolveLink(member, static_cast<uint8_t>(head.firstChild));
            if (!loaded_.test(target)) {
                VazaziFile* document = set_->OpenMember(target);
                if (document) child = LoadFromDocument(document, target, item, true);
                // The member is marked loaded even when it could not be opened or held no tree, so
                // it is not tried again; a graft of a member already loaded, member 0 included,
                // gets no children.
                loaded_.set(target);
            }
        }
        // heads_ is indexed afresh after the nested load; kNone casts to -1, so a graft that
        // loaded nothing has no children.
        heads_[static_cast<size_t>(item)].firstChild = static_cast<int16_t>(child);
        writeHead(item);
    }
}

void ContentsTree::applyAppearance(const OldTreeAppearance& appearance) {
    const size_t levels = std::min<size_t>(appearance.levels.size(), kLevelFormats);
    for (size_t level = 0; level < levels; ++level) levelFormats_[level] = appearance.levels[level].format;
    // Levels past those the record gives repeat its last one, and a record with no levels changes
    // no format: with 2 levels, levels 2 to 4 take level 1's format.
    for (size_t level = levels; level > 0 && level < kLevelFormats; ++level) levelFormats_[level] = levelFormats_[levels - 1];
    levelCount_ = CountLevels(levelFormats_);
}

const CharFormat& ContentsTree::LevelFormat(uint16_t level) const {
    // Levels 0 and 1 both take format 0, and a level past levelCount_ takes the last distinct
    // format: with 3 of them, level 7 takes format 2.
    const int index = std::clamp(static_cast<int>(level) - 1, 0, levelCount_ - 1);
    return levelFormats_[index];
}

TreeItemHead ContentsTree::GetItem(int16_t n) const { return valid(n) ? heads_[static_cast<size_t>(n)] : TreeItemHead{}; }

bool ContentsTree::GetItemTarget(int16_t item, PageRef& target) const {
    target = {-1, 0};
    if (!valid(item)) return false;
    const TreeItemHead& head = heads_[static_cast<size_t>(item)];
    target = {head.page, head.member};
    // The target is filled for any valid item, in use or not; the result only says whether the
    // item has children.
    return childOf(item) != -1;
}

std::string ContentsTree::GetItemText(int16_t item) const {
    if (!valid(item) || !heads_[static_cast<size_t>(item)].Used()) return {};
    const std::string bytes = store_.CopyItem(static_cast<uint16_t>(item));
    // The text is what follows the head bytes in the store item; an unused item, or one no longer
    // than its head, has none.
    return bytes.size() > TreeItemHead::kSize ? bytes.substr(TreeItemHead::kSize) : std::string();
}

int16_t ContentsTree::childOf(int16_t item) const {
    if (!valid(item)) return -1;
    const int16_t child = heads_[static_cast<size_t>(item)].firstChild;
    return valid(child) ? child : int16_t{-1};
}

int ContentsTree::depthOf(int16_t item) const {
    // A cache whose size differs from the item list, as after a load or Clear, is measured again
    // in full; the caller must pass a valid item.
    if (depths_.size() != heads_.size()) measureDepths();
    return depths_[static_cast<size_t>(item)];
}

// Each item's chain is walked only up to the first item whose depth is known, and every item on
// the way gets its depth then: a chain that loops, or leads into a loop, gives -1 to all of its
// items.
void ContentsTree::measureDepths() const {
    constexpr int kUnknown = -2;
    constexpr int kOnWalk = -3;
    // -2 marks a depth not yet known and -3 an item on the current walk; each walk gives all its
    // items final depths before the next starts, so meeting -3 means the current chain loops.
    depths_.assign(heads_.size(), kUnknown);
    std::vector<int16_t> walk;
    for (size_t start = 0; start < heads_.size(); ++start) {
        walk.clear();
        auto at = static_cast<int16_t>(start);
        int above = -1;  // the depth of the item the walk ends under: -1 above the top level
        bool loops = false;
        for (; at != -1; at = heads_[static_cast<size_t>(at)].parent) {
            // A parent index that names no item is a damaged chain, as a loop is.
            if (!valid(at) || depths_[static_cast<size_t>(at)] == kOnWalk) {
                loops = true;
                break;
            }
            // A known depth ends the walk early; a known -1 means the chain leads into a loop,
            // which passes to every item of this walk.
            if (const int known = depths_[static_cast<size_t>(at)]; known != kUnknown) {
                loops = known < 0;
                above = known;
                break;
            }
            depths_[static_cast<size_t>(at)] = kOnWalk;
            walk.push_back(at);
            ++parentLinks_;
        }
        for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
            // Depths are given top down: for the walk 5, 2, 0 ending at the top, item 0 gets 0,
            // item 2 gets 1 and item 5 gets 2; a later walk from 7 under 2 stops at 2 and gives 7
            // depth 2.
            above = loops ? -1 : above + 1;
            depths_[static_cast<size_t>(*it)] = above;
        }
    }
}

uint16_t ContentsTree::GetItemLevel(int16_t item) const {
    if (!valid(item)) return 0;
    // With 10 items, a looping chain gives level 11, one past any real level.
    const int depth = depthOf(item);
    // A looping chain counts as deep as the tree can be.
    return static_cast<uint16_t>((depth < 0 ? static_cast<int>(heads_.size()) : depth) + 1);
}

std::vector<int16_t> ContentsTree::lineage(int16_t item) const {
    std::vector<int16_t> line;
    for (int16_t at = item; at != -1; at = heads_[static_cast<size_t>(at)].parent) {
        // An index naming no item, or more steps than there are items, gives an empty lineage.
        if (!valid(at) || line.size() >= heads_.size()) return {};
        line.push_back(at);
    }
    std::reverse(line.begin(), line.end());
    return line;
}

bool ContentsTree::expandAncestors(int16_t item) {
    bool expanded = false;
    const std::vector<int16_t> line = lineage(item);
    // Every entry but the last, the item itself, is expanded; the result says whether any was
    // collapsed.
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        if (heads_[static_cast<size_t>(line[i])].flags & TreeItemHead::kExpanded) continue;
        setFlag(line[i], TreeItemHead::kExpanded, true);
        expanded = true;
    }
    return expanded;
}

void ContentsTree::SelectItem(int16_t item) {
    // An invalid item becomes -1: the old selection is cleared and a path holding only the title
    // is sent.
    if (!valid(item)) item = -1;
    if (item != -1) expandAncestors(item);
    setFlag(selected_, TreeItemHead::kSelected, false);
    selected_ = item;
    setFlag(item, TreeItemHead::kSelected, true);
    sendPath(item);
}

uint8_t ContentsTree::shownMember() const {
    if (shown_) return shown_();
    return set_ ? set_->GetActiveMember() : 0;
}

uint16_t ContentsTree::SelectPageItem(int16_t page, uint8_t member, bool withPath) {
    if (member == kShownMember) member = shownMember();
    // Page -1 is no page: a branch without one is never the item of a page.
    if (valid(selected_) && page != -1) {
        const TreeItemHead& head = heads_[static_cast<size_t>(selected_)];
        // The selected item is returned as it is, with no flag touched and no path sent, even when
        // 'withPath' asks for one.
        if (head.page == page && head.member == member) return static_cast<uint16_t>(selected_);
    }
    int16_t winner = -1;
    int best = 0;
    for (size_t i = 0; i < heads_.size(); ++i) {
        const TreeItemHead& head = heads_[i];
        if (!head.Used() || head.page != page || page == -1 || head.member != member || head.noAnchor != 0) continue;
        const auto item = static_cast<int16_t>(i);
        if (item == selected_) {
            winner = item;
            break;
        }
        const int depth = depthOf(item);
        // One looping candidate ends the search, leaving selection and path as they were.
        if (depth < 0) return refuse(kNoPageItem, "a parent chain of the tree loops");
        // Only a strictly lower depth wins, so the lower index wins a tie: items 8 and 15 at depth
        // 1 give 8, while item 30 at depth 0 beats both.
        if (winner == -1 || depth < best) {
            winner = item;
            best = depth;
        }
    }
    // With no candidate the selection stays, but the path is emptied and the sink gets an empty
    // list, with no title.
    if (winner == -1) {
        pathItem_ = -1;
        path_.clear();
        if (pathSink_) pathSink_({});
        return kNoPageItem;
    }
    expandAncestors(winner);
    setFlag(selected_, TreeItemHead::kSelected, false);
    selected_ = winner;
    setFlag(winner, TreeItemHead::kSelected, true);
    // Without 'withPath', path_ and the path item keep the last path sent, which may then differ
    // from the selection.
    if (withPath) sendPath(winner);
    return static_cast<uint16_t>(winner);
}

void ContentsTree::sendPath(int16_t item) {
    path_ = valid(item) ? lineage(item) : std::vector<int16_t>();
    // A looping or absent item leaves an empty path and path item -1, yet the sink still gets the
    // title as its first text.
    pathItem_ = path_.empty() ? int16_t{-1} : item;
    std::vector<std::string> texts;
    if (title_) {
        texts.push_back(title_());
    } else if (set_ && set_->openDocument().IsOpen()) {
        std::array<char, 256> title{};
        set_->openDocument().GetTitle(title.data());
        texts.emplace_back(title.data());
    } else {
        texts.emplace_back();
    }
    for (const int16_t at : path_) texts.push_back(GetItemText(at));
    if (pathSink_) pathSink_(texts);
}

uint16_t ContentsTree::GetAncestorAtLevel(uint16_t level, uint8_t& member) const {
    member = 0;
    if (level >= path_.size()) return kNone;
    const int16_t item = path_[level];
    if (!valid(item)) return kNone;
    member = heads_[static_cast<size_t>(item)].member;
    return static_cast<uint16_t>(item);
}

std::vector<PageRef> ContentsTree::CollectPages(uint16_t which) const {
    std::vector<PageRef> pages;
    // kSelectedSubtree and kWholeTree cast to negative indexes, so no valid item number is taken
    // for them.
    int16_t start = which == kWholeTree ? first_ : which == kSelectedSubtree ? selected_ : static_cast<int16_t>(which);
    if (!valid(start)) return pages;
    // Only the whole-tree walk goes on past its first item's siblings; a subtree walk never leaves
    // 'start', not even for its next sibling.
    const bool forest = which == kWholeTree;
    // A walk of a sound tree visits each item once; a damaged one ends when that many are seen.
    size_t steps = heads_.size();
    int16_t at = start;
    size_t links = heads_.size();
    while (at != -1 && steps-- > 0) {
        const TreeItemHead& head = heads_[static_cast<size_t>(at)];
        if (head.Used() && head.page != -1) pages.push_back({head.page, head.member});
        const int16_t child = childOf(at);
        // Never past the start of a subtree.
        at = child != -1 ? child : nextAfterSubtree(at, forest ? int16_t{-1} : start, links, nullptr);
    }
    return pages;
}

// A walk over a sound tree leaves each item upward once at most, so the item count of parent
// links is all a whole walk needs; a damaged tree's chains may lead a walk back to the same long
// climb again and again, and the walk ends when the links are spent.
int16_t ContentsTree::nextAfterSubtree(int16_t item, int16_t top, size_t& links, uint16_t* level) const {
    // The climb stops on reaching 'top' before looking at its next sibling, which is how a subtree
    // walk ends at its root.
    for (int16_t climb = item; climb != -1 && climb != top;) {
        const TreeItemHead& head = heads_[static_cast<size_t>(climb)];
        // From item 9, the last child of 4 whose next sibling is 6: one link is spent, the climb
        // reaches 4 and returns 6, and a level of 3 becomes 2.
        if (valid(head.next)) return head.next;
        if (links == 0) return -1;
        --links;
        ++parentLinks_;
        climb = valid(head.parent) ? head.parent : int16_t{-1};
        if (level && *level > 1) --*level;
    }
    return -1;
}

std::vector<ContentsTree::Row> ContentsTree::VisibleRows() const {
    std::vector<Row> rows;
    int16_t at = valid(first_) ? first_ : int16_t{-1};
    uint16_t level = 1;
    size_t links = heads_.size();
    while (at != -1 && rows.size() < heads_.size()) {
        rows.push_back({at, level});
        const TreeItemHead& head = heads_[static_cast<size_t>(at)];
        const int16_t child = childOf(at);
        // A collapsed item's children are skipped; the walk goes on after its subtree at the level
        // it reaches there.
        if (child != -1 && (head.flags & TreeItemHead::kExpanded)) {
            at = child;
            ++level;
            continue;
        }
        at = nextAfterSubtree(at, -1, links, &level);
    }
    return rows;
}

void ContentsTree::SetExpanded(int16_t item, bool expanded) { setFlag(item, TreeItemHead::kExpanded, expanded); }

void ContentsTree::CollapseAll() {
    for (size_t i = 0; i < heads_.size(); ++i) setFlag(static_cast<int16_t>(i), TreeItemHead::kExpanded, false);
}

std::string ContentsTree::childParagraph(int16_t child, uint8_t shownMember) const {
    const TreeItemHead& head = heads_[static_cast<size_t>(child)];
    LinkTarget link;
    // An item with children links to its own child list by item index, even when it also has a
    // page; a leaf links to its page.
    if (childOf(child) != -1) {
        link.kind = kTreeItemLink;
        link.a = static_cast<uint16_t>(child);
    } else {
        link.kind = kPageLink;
        link.a = static_cast<uint16_t>(head.page);
        // A page link names its document by the shown document's link number for it.
        link.document = head.member == shownMember ? 0
                        : set_                     ? set_->FindLinkNumber(shownMember, head.member)
                                                   : LinkedDocumentSet::kNoLink;
    }
    std::string paragraph(1, static_cast<char>(kCodeCharFormat));
    std::array<uint8_t, CharFormat::kStoredSize> format{};
    // The format is that of the child's level, clamped by LevelFormat, so a child on a looping
    // chain takes the deepest format.
    LevelFormat(GetItemLevel(child)).Write(format.data());
    paragraph.append(format.begin(), format.end());
    paragraph.push_back(static_cast<char>(kCodeCharFormat));
    std::array<uint8_t, LinkTarget::kMaxEncoded> frame{};
    const size_t framed = link.Encode(frame, true);
    paragraph.append(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(framed));
    paragraph += GetItemText(child);
    paragraph.push_back(static_cast<char>(kCodeLinkEnd));
    paragraph.push_back(static_cast<char>(kCodeLinkEnd));
    return paragraph;
}

// The paragraphs go into the text in one step: added one at a time, each would move the text's
// index and last block again.
int ContentsTree::WriteChildList(TextStore& text, int16_t item, uint8_t shownMember) {
    text.Clear();
    // The text is emptied even when the item names nothing, and 0 is then returned.
    if (item != -1 && !valid(item)) return 0;
    std::vector<std::string> paragraphs;
    int16_t child = item == -1 ? first_ : childOf(item);
    // Past the most paragraphs a text holds none is built: one more shows that the list is cut.
    for (size_t steps = heads_.size(); valid(child) && steps > 0 && paragraphs.size() <= TextStore::kMaxItems;
         --steps) {
        paragraphs.push_back(childParagraph(child, shownMember));
        child = heads_[static_cast<size_t>(child)].next;
    }
    const uint16_t written = text.AppendItems(paragraphs);
    // A cut list is logged, and the count the text took is returned.
    if (written < paragraphs.size()) return refuse(int{written}, "the contents page is full: the list is cut");
    return written;
}

bool ContentsTree::Target(int16_t item, TreeItemTarget& target) {
    // Item -1 is the top level and has no page; an invalid or unused item fails instead.
    if (item == -1) {
        target = {-1, 0};
        return true;
    }
    if (!valid(item) || !heads_[static_cast<size_t>(item)].Used()) return false;
    const TreeItemHead& head = heads_[static_cast<size_t>(item)];
    target = {head.page, head.member};
    return true;
}

// Levels count from 1 at the top items, as the chapter bar's segments after the title do; the
// path counts from 0.
int16_t ContentsTree::SelectedAncestor(uint16_t level) {
    // Level 1 answers from path_[0], the top-level ancestor; level 0, or a level past the path,
    // gives kNoItem.
    if (level == 0) return kNoItem;
    uint8_t member = 0;
    const uint16_t item = GetAncestorAtLevel(static_cast<uint16_t>(level - 1), member);
    return item == kNone ? kNoItem : static_cast<int16_t>(item);
}

}  // namespace lect32
