// The contents tree's record (record type 1) under fuzzing: the first byte is the record's
// version, the rest its body. Read and loaded into a tree, every index the tree keeps names one of
// its items, and every walk (levels, visible rows, page lists, the item of a page, the child list)
// ends within the item count. Seeds: trees of three levels with an empty slot, a graft and a
// no-anchor item in each layout (heads in one block, with and without the old appearance block,
// and items with their own lengths), and a parent loop.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz_entry.h"
#include "fuzz_quiet.h"
#include "fuzz_reader_parts.h"
#include "navigate/contents_tree.h"
#include "navigate/tree_record.h"
#include "text/text_store.h"

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

void put16(FuzzBytes& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

struct SeedItem {
    const char* text;  // null: an empty slot
    int16_t page, previous, next, child, parent;
    uint8_t flags;
};

// 0 Kořen (branch), 1 empty, 2 List (page 1), 3 Hloubka (page 2, no anchor), 4 Odkaz (graft of
// link 1), 5 Konec (page 3); with 'loop' items 2 and 3 name each other as parents.
std::vector<SeedItem> seedItems(bool loop) {
    return {{"Kořen", -1, -1, 4, 2, -1, 0x01}, {nullptr, 0, 0, 0, 0, 0, 0},
            {"List", 1, -1, -1, 3, loop ? int16_t{3} : int16_t{0}, 0x03}, {"Hloubka", 2, -1, -1, -1, 2, 0x01},
            {"Odkaz", -1, 0, 5, 1, -1, 0x09}, {"Konec", 3, 4, -1, -1, -1, 0x01}};
}

FuzzBytes head(const SeedItem& item) {
    FuzzBytes out;
    if (!item.text) return FuzzBytes(15, 0);
    const std::string text = item.text;
    out.push_back(item.flags);
    out.push_back(static_cast<uint8_t>(text.size()));
    out.push_back(item.text[0] == 'H' ? 1 : 0);
    for (const int16_t field : {item.page, item.previous, item.next, item.child, item.parent}) put16(out, field);
    put16(out, 0);
    return out;
}

FuzzBytes appearance() {
    FuzzBytes out;
    put16(out, 0);
    for (const uint8_t b : {1, 10, 0, 3, 0}) out.push_back(b);
    out.push_back(2);
    for (int level = 0; level < 2; ++level) {
        for (const int b : {1, 12, 0, level ? 3 : 6, 0}) out.push_back(static_cast<uint8_t>(b));
        put16(out, 20);
    }
    put16(out, 1);
    return out;
}

FuzzBytes seed(uint8_t version, bool loop = false) {
    const std::vector<SeedItem> items = seedItems(loop);
    FuzzBytes out{version};
    put16(out, static_cast<int>(items.size()));
    put16(out, 1);
    put16(out, 0);
    if (version == 4 || version >= 6) {
        for (const SeedItem& item : items) {
            if (!item.text) {
                put16(out, 0);
                continue;
            }
            const FuzzBytes bytes = head(item);
            put16(out, static_cast<int>(bytes.size() + std::string(item.text).size()));
            out.insert(out.end(), bytes.begin(), bytes.end());
            out.insert(out.end(), item.text, item.text + std::string(item.text).size());
        }
    } else {
        FuzzBytes block;
        for (const SeedItem& item : items) {
            const FuzzBytes bytes = head(item);
            block.insert(block.end(), bytes.begin(), bytes.end());
        }
        for (const SeedItem& item : items) {
            if (item.text) block.insert(block.end(), item.text, item.text + std::string(item.text).size());
        }
        put16(out, static_cast<int>(block.size()));
        out.insert(out.end(), block.begin(), block.end());
    }
    if (version >= 2 && version <= 4) {
        const FuzzBytes extra = appearance();
        out.insert(out.end(), extra.begin(), extra.end());
    }
    return out;
}

bool inRange(int16_t index, int16_t count) { return index == -1 || (index >= 0 && index < count); }

}  // namespace

using FuzzParts = lect32_fuzz::AllLayersParts;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzParts readerParts;
    const QuietInput quiet;  // the refusals of damaged trees
    if (size == 0) return 0;
    lect32::TreeRecord record;
    if (!lect32::ReadTreeRecord(std::span<const uint8_t>(data + 1, size - 1), data[0], record)) return 0;
    lect32::ContentsTree tree;
    tree.SetShownMemberSource([] { return uint8_t{0}; });
    tree.LoadRecord(record, 0, -1, true);
    const auto count = static_cast<int16_t>(tree.GetCount());
    check(count <= static_cast<int16_t>(record.items.size()));
    check(inRange(tree.GetFirstItem(), count));
    for (int16_t i = 0; i < count; ++i) {
        const lect32::TreeItemHead item = tree.GetItem(i);
        check(inRange(item.next, count) && inRange(item.previous, count) && inRange(item.parent, count) &&
              inRange(item.firstChild, count));
        check(tree.GetItemLevel(i) <= count + 1);
        tree.SetExpanded(i, true);
    }
    check(tree.VisibleRows().size() <= static_cast<size_t>(count));
    check(tree.CollectPages(lect32::ContentsTree::kWholeTree).size() <= static_cast<size_t>(count));
    for (int16_t i = 0; i < count && i < 8; ++i) {
        check(tree.CollectPages(static_cast<uint16_t>(i)).size() <= static_cast<size_t>(count));
        const uint16_t found = tree.SelectPageItem(tree.GetItem(i).page, 0, true);
        check(found == lect32::ContentsTree::kNoPageItem || found < static_cast<uint16_t>(count));
    }
    lect32::TextStore text;
    check(tree.WriteChildList(text, -1, 0) <= count);
    if (count > 0) check(tree.WriteChildList(text, 0, 0) <= count);
    return 0;
}

std::vector<FuzzBytes> fuzzSeeds() {
    const FuzzParts readerParts;
    std::vector<FuzzBytes> seeds;
    for (uint8_t version = 0; version <= 6; ++version) seeds.push_back(seed(version));
    seeds.push_back(seed(6, true));
    seeds.push_back(seed(1, true));
    return seeds;
}
