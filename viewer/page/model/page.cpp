/*
 * Keeps the page's records and their two text lists in step: item t of attributes_ and of
 * contents_ both belong to the object whose attribute index is t. Adding always makes one item in
 * each list with the same number, and takes both back out on failure. Removing deletes both items
 * and lowers every higher attribute index. Services the page was not handed fall back to shared
 * defaults or to tables the page makes itself.
 */
#include "page/model/page.h"

#include <algorithm>
#include <numeric>

#include "store/system/store_parts.h"
#include "winplat/refusal.h"

namespace lect32 {

namespace {

constexpr winplat::Refuser refuse("lect32: page");

// One instance is shared by every page whose services leave this out.
ObjectMedia& defaultMedia() {
    static ObjectMedia media;
    return media;
}

PagePainter& defaultPainter() {
    static PagePainter painter;
    return painter;
}

// Puts the bytes into item n (empty before); false when the list cannot take them.
bool fillItem(TextStore& list, uint16_t n, std::span<const uint8_t> bytes) {
    // Empty bytes succeed and leave the list untouched; oversized bytes fail before anything is
    // inserted.
    if (bytes.empty()) return true;
    if (bytes.size() > TextStore::kMaxBlockBytes) return false;
    return list.InsertBytes(n, 0, bytes.data(), static_cast<uint16_t>(bytes.size())) == 1;
}

std::vector<uint8_t> itemBytes(TextStore& list, int16_t n) {
    // A negative index (kNone for an object without items) or one past the list gives no bytes.
    if (n < 0 || n >= list.GetItemCount()) return {};
    const std::string bytes = list.CopyItem(static_cast<uint16_t>(n));
    return {bytes.begin(), bytes.end()};
}

}  // namespace

Page::Page(PageServices services) : services_(std::move(services)) {}

Page::~Page() = default;

ObjectMedia& Page::media() { return services_.media ? *services_.media : defaultMedia(); }
PagePainter& Page::painter() { return services_.painter ? *services_.painter : defaultPainter(); }
// The pools are declared first, so they are constructed before the tables built over them.
struct Page::OwnTables {
    StringPool pictureFolders;
    StringPool cacheFolders;
    FileNameTable pictures{pictureFolders};
    ImageFileTable cache{cacheFolders};
};

const char* Page::DocumentPath() const { return services_.store ? services_.store->documentPath.c_str() : ""; }

// Priority: the handed table, then the store's, then the page's own. The first call to pictures()
// or cache() that needs one makes both own tables.
FileNameTable& Page::pictures() {
    if (services_.pictures) return *services_.pictures;
    if (services_.store) return services_.store->documentFileNames;
    if (!ownTables_) ownTables_ = std::make_unique<OwnTables>();
    return ownTables_->pictures;
}

ImageFileTable& Page::cache() {
    if (services_.cache) return *services_.cache;
    if (services_.store) return services_.store->pictureCache;
    if (!ownTables_) ownTables_ = std::make_unique<OwnTables>();
    return ownTables_->cache;
}

PageObject* Page::SetCurrent(int i) {
    objects_.SetCursor(i);
    return objects_.Cursor();
}

void Page::GetObject(int i, PageObject& out) const {
    if (objects_.Contains(i)) out = objects_[static_cast<uint16_t>(i)];
}

// Unlike GetObject, the caller can tell whether out was written.
int Page::GetObjectChecked(int i, PageObject& out) const {
    if (!objects_.Contains(i)) return 0;
    out = objects_[static_cast<uint16_t>(i)];
    return 1;
}

void Page::SetObject(int i, const PageObject& record) {
    if (objects_.Contains(i)) objects_[static_cast<uint16_t>(i)] = record;
}

int Page::UpdateObject(int i, const PageObject& record) {
    if (!objects_.Contains(i)) return 0;
    const auto index = static_cast<uint16_t>(i);
    // Compared before the overwrite, since the old record is gone after it; measuring and layout
    // run whether or not it differs.
    const bool relayout = objects_[index].LayoutDiffers(record);
    objects_[index] = record;
    MeasureObject(index);
    painter().LayOutObject(index);
    return relayout ? 1 : 0;
}

int16_t Page::GetAttributeIndex(int i) const {
    return objects_.Contains(i) ? objects_[static_cast<uint16_t>(i)].attribute : kNone;
}

int16_t Page::FindByAttributeIndex(int16_t attribute) const {
    const auto all = objects_.All();
    // A linear search; the first record with the index wins.
    const auto found = std::find_if(all.begin(), all.end(), [&](const PageObject& o) { return o.attribute == attribute; });
    return found == all.end() ? kNone : static_cast<int16_t>(found - all.begin());
}

std::vector<uint8_t> Page::CopyAttributes(uint16_t i) { return itemBytes(attributes_, GetAttributeIndex(i)); }

std::vector<uint8_t> Page::CopySecondText(uint16_t i) { return itemBytes(contents_, GetAttributeIndex(i)); }

bool Page::SetSecondText(uint16_t i, std::span<const uint8_t> content) {
    const int16_t t = GetAttributeIndex(i);
    if (t < 0) return refuse(false, "the object has no text items");
    const auto n = static_cast<uint16_t>(t);
    const uint16_t old = contents_.GetItemLength(n);
    // The old bytes are removed before the new ones go in; an empty old item needs no delete.
    if (old && contents_.DeleteBytes(n, 0, old) != 1) return refuse(false, "the content cannot be replaced");
    // The refusal is reached only when fillItem fails, and it gives its false.
    return fillItem(contents_, n, content) || refuse(false, "the content does not fit the page's text list");
}

// Two items of the same number, one in each text list; the number, or kNoItem with both lists
// as they were.
uint16_t Page::addItems(std::span<const uint8_t> attributes, std::span<const uint8_t> content) {
    const uint16_t item = attributes_.AddItem();
    if (item == TextStore::kNoItem) return refuse(TextStore::kNoItem, "the object texts take no further item");
    const uint16_t second = contents_.AddItem();
    // A differing second number means the lists are out of step; in that case, or when either fill
    // fails, both new items are deleted, and the second only if it was made.
    if (second != item || !fillItem(attributes_, item, attributes) || !fillItem(contents_, item, content)) {
        if (second != TextStore::kNoItem) contents_.DeleteItem(second);
        attributes_.DeleteItem(item);
        return refuse(TextStore::kNoItem, "the object's texts do not fit the page's text lists");
    }
    return item;
}

int Page::addObject(PageObject record, std::span<const uint8_t> attributes, std::span<const uint8_t> content) {
    // The limit is checked before any item is made, so a full page changes no list.
    if (GetCount() >= ObjectArray::kMaxObjects) return refuse(kNone, "the page holds as many objects as it can");
    const uint16_t item = addItems(attributes, content);
    if (item == TextStore::kNoItem) return kNone;
    record.attribute = static_cast<int16_t>(item);
    const uint16_t place = objects_.SortedPlace(record.y, record.x);
    // When the record cannot be inserted, both items it was given are deleted again and kNone is
    // returned.
    if (!objects_.Insert(place, record)) {
        contents_.DeleteItem(item);
        attributes_.DeleteItem(item);
        return kNone;
    }
    return place;
}

// Items are numbered in the list's order. Sorted, each record is measured first, so that the page
// stays in the (y, x) order of the places objects are shown at, and of objects at one place the
// one read later comes first: the order inserting each in turn gives, in one sort.
bool Page::takeObjects(std::vector<StagedObject>& staged, bool sorted, bool measure) {
    // Checked before either list is touched.
    if (staged.size() > ObjectArray::kMaxObjects) return refuse(false, "more objects than a page holds");
    // PlacedX below measures against this width.
    layoutWidth_ = area_.TextWidth();
    for (StagedObject& s : staged) {
        const uint16_t item = addItems(s.attributes, s.content);
        if (item == TextStore::kNoItem) {
            // FreeObjects also drops the items already added for earlier staged objects, so the
            // page ends empty.
            FreeObjects(true);
            return false;
        }
        s.record.attribute = static_cast<int16_t>(item);
        // x is measured before sorting because the sort keys on it.
        if (measure) s.record.x = s.record.PlacedX(layoutWidth_);
    }
    std::vector<uint32_t> order(staged.size());
    std::iota(order.begin(), order.end(), 0u);
    if (sorted) {
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            const PageObject& one = staged[a].record;
            const PageObject& other = staged[b].record;
            if (one.y != other.y) return one.y < other.y;
            if (one.x != other.x) return one.x < other.x;
            // Equal places put the later-read object first: staged 0 and 1 both at (10, 20) give
            // the order 1, 0.
            return a > b;
        });
    }
    for (uint32_t k : order) {
        // Each record is appended at the end, as the order already is the page's order; its
        // attribute index stays its read position.
        if (!objects_.Insert(GetCount(), staged[k].record)) {
            FreeObjects(true);
            return false;
        }
    }
    return true;
}

bool Page::removeObject(uint16_t i) {
    // The index is read before the erase, which drops the record.
    const int16_t t = objects_[i].attribute;
    if (!objects_.Erase(i)) return false;
    // A record without valid items is removed alone, with both lists left as they were.
    if (t < 0 || t >= attributes_.GetItemCount()) return true;
    attributes_.DeleteItem(static_cast<uint16_t>(t));
    contents_.DeleteItem(static_cast<uint16_t>(t));
    for (PageObject& o : objects_.All()) {
        // Attribute indices above t drop by one; for example, 4 becomes 3 after item 3 is deleted.
        if (o.attribute > t) --o.attribute;
    }
    return true;
}

}  // namespace lect32
