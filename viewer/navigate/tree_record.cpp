/*
 * Parses the stored contents tree (record type 1) into items plus an optional old appearance
 * block, and writes one item head back in its 16-byte store form. ReadTreeRecord reads the three
 * header words, then either one sized block of heads followed by texts or a run of length-prefixed
 * items, and reads the old appearance where the version carries one. It ends with CheckIndexes, so
 * every index the tree later follows names an existing item or is -1. A damaged tail keeps the
 * items read so far and sets 'cut'; damage that leaves no item fails the read.
 */
#include "navigate/tree_record.h"

#include <algorithm>

#include "winplat/byte_reader.h"
#include "winplat/refusal.h"

namespace lect32 {

namespace {

constexpr winplat::Refuser refuse("lect32: contents tree record");

// Little-endian: -2 (bits 0xFFFE) is written as FE then FF.
void PutWord(uint8_t* out, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    out[0] = static_cast<uint8_t>(bits & 0xFF);
    out[1] = static_cast<uint8_t>(bits >> 8);
}

// Versions 0-3 and 5 keep all items in one sized block; of these only 2 and 3 follow it with the
// old appearance.
bool WholeBlock(uint8_t version) { return version <= 3 || version == 5; }
bool AppearanceAfterBlock(uint8_t version) { return version == 2 || version == 3; }

// -1 is the 'none' value: with a count of 10, an index of 10 or -3 reads as -1.
int16_t Checked(int16_t index, size_t count) {
    return index >= 0 && static_cast<size_t>(index) < count ? index : int16_t{-1};
}

// Indexes from the file name only items that exist; a cyclic chain is left to the walks, which
// are bounded by the item count.
void CheckIndexes(std::vector<StoredTreeItem>& items) {
    const size_t count = items.size();
    for (StoredTreeItem& item : items) {
        TreeItemHead& head = item.head;
        if (!head.Used()) {
            // An empty slot only keeps its index: whatever else its head holds names nothing.
            head = TreeItemHead{};
            continue;
        }
        head.previous = Checked(head.previous, count);
        head.next = Checked(head.next, count);
        head.parent = Checked(head.parent, count);
        // A graft's firstChild is a link number, not an item index, so it is checked against
        // 1..255 instead; a bad one turns the item into a plain item with no child.
        if (!head.Graft()) {
            head.firstChild = Checked(head.firstChild, count);
        } else if (head.firstChild < 1 || head.firstChild > 255) {
            head.flags = static_cast<uint8_t>(head.flags & ~TreeItemHead::kGraft);
            head.firstChild = -1;
        }
    }
}

// Versions 0-3 and 5: the heads, then the texts, inside S bytes.
bool ReadWholeBlock(winplat::ByteReader& in, uint16_t count, TreeRecord& out) {
    const uint16_t size = in.u16();
    // The size must fit in what is left of the record; the block then gets its own reader, so the
    // head and text reads below stay inside its S bytes.
    if (!in.ok() || !in.has(size)) return refuse(false, "the item block is longer than the record");
    winplat::ByteReader block(in.view(size));
    // The texts follow the last head, so a block too short for the heads says nothing sure.
    if (size_t{count} * TreeItemHead::kStoredSize > size) return refuse(false, "the item block is shorter than its heads");
    out.items.resize(count);
    // Each head is read from exactly 15 bytes, so its member byte stays 0.
    for (StoredTreeItem& item : out.items) item.head = TreeItemHead::Read(block.view(TreeItemHead::kStoredSize));
    for (StoredTreeItem& item : out.items) {
        if (!item.head.Used()) continue;
        // A text running past the block keeps the bytes left, and its length is set to what was
        // kept so head and text agree.
        const size_t length = std::min<size_t>(item.head.textLength, block.remaining());
        if (length < item.head.textLength) {
            refuse.log("an item's text runs past the item block: cut");
            out.cut = true;
        }
        const auto text = block.view(length);
        item.text.assign(text.begin(), text.end());
        item.head.textLength = static_cast<uint8_t>(length);
    }
    return true;
}

// Versions 4 and 6 on: each item with its own length.
void ReadSizedItems(winplat::ByteReader& in, uint16_t count, TreeRecord& out) {
    // Each item takes its length word at least: a count past that is a cut or damaged record.
    out.items.reserve(std::min<size_t>(count, in.remaining() / 2));
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t length = in.u16();
        // A missing length word, or one longer than the bytes left, ends the read; the items
        // before it stay and the record counts as cut.
        if (!in.ok() || !in.has(length)) {
            refuse.log("the record ends inside item " + std::to_string(i) + ": the tree is cut");
            out.cut = true;
            return;
        }
        StoredTreeItem item;
        // A length of 0 pushes a default head, an empty slot; 1 to 14 cannot hold a head, so those
        // bytes are skipped and the item is also an empty slot, keeping the numbering of the items
        // after it.
        if (length > 0 && length < TreeItemHead::kStoredSize) {
            refuse.log("item " + std::to_string(i) + " is shorter than its head: an empty slot");
            in.skip(length);
        } else if (length > 0) {
            item.head = TreeItemHead::Read(in.view(TreeItemHead::kStoredSize));
            // The room past the head is consumed even for an unused head so the next length word
            // is found; an unused item keeps no text and a length of 0.
            const size_t room = length - TreeItemHead::kStoredSize;
            const auto text = in.view(room);
            const size_t kept = std::min<size_t>(item.head.textLength, room);
            if (item.head.Used()) item.text.assign(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(kept));
            item.head.textLength = static_cast<uint8_t>(item.head.Used() ? kept : 0);
        }
        out.items.push_back(std::move(item));
    }
}

std::optional<OldTreeAppearance> ReadOldAppearance(winplat::ByteReader& in, uint8_t version) {
    OldTreeAppearance appearance;
    // The word is read only to move past it.
    in.u16();  // kept by the writer, read by no one
    // The sizes of the oldest layout were stored for a larger screen font.
    const auto scaled = [version](CharFormat format) {
        // Only version 2 sizes are scaled, by ten fifteenths in integer arithmetic: 15 becomes 10,
        // 12 becomes 8.
        if (version == 2 && format.HasSize()) format.size = static_cast<int16_t>(format.size * 10 / 15);
        return format;
    };
    appearance.treeFont = scaled(CharFormat::Read(in));
    const uint8_t levels = in.u8();
    // The loop also stops at the first failed read, so a cut block cannot add a run of empty
    // levels.
    for (uint8_t i = 0; i < levels && in.ok(); ++i) {
        OldTreeAppearance::Level level;
        level.format = scaled(CharFormat::Read(in));
        level.indent = in.i16();
        appearance.levels.push_back(level);
    }
    appearance.rowSpacing = in.u16();
    // Any failed read in the block drops the whole appearance; the caller then sees none.
    if (!in.ok()) return refuse(std::optional<OldTreeAppearance>(), "the appearance block is cut: defaults apply");
    return appearance;
}

}  // namespace

TreeItemHead TreeItemHead::Read(std::span<const uint8_t> bytes) {
    winplat::ByteReader in(bytes);
    TreeItemHead head;
    head.flags = in.u8();
    head.textLength = in.u8();
    head.noAnchor = in.u8();
    head.page = in.i16();
    head.previous = in.i16();
    head.next = in.i16();
    head.firstChild = in.i16();
    head.parent = in.i16();
    head.textWidth = in.u16();
    // A span longer than 15 bytes is the store form, whose 16th byte is the member.
    if (bytes.size() > kStoredSize) head.member = bytes[kStoredSize];
    return head;
}

void TreeItemHead::Write(uint8_t* out) const {
    out[0] = flags;
    out[1] = textLength;
    out[2] = noAnchor;
    PutWord(out + 3, page);
    PutWord(out + 5, previous);
    PutWord(out + 7, next);
    PutWord(out + 9, firstChild);
    PutWord(out + 11, parent);
    // textWidth goes out as its raw 16 bits; with the member at offset 15 the head fills kSize
    // bytes.
    PutWord(out + 13, static_cast<int16_t>(textWidth));
    out[15] = member;
}

bool ReadTreeRecord(std::span<const uint8_t> body, uint8_t version, TreeRecord& out) {
    // Reset first, so nothing from an earlier tree survives a failed read.
    out = TreeRecord{};
    winplat::ByteReader in(body);
    const uint16_t count = in.u16();
    out.emptySlots = in.u16();
    out.first = in.u16();
    if (!in.ok()) return refuse(false, "the head of the record does not read");
    // A count of 0 fails without a refusal being logged.
    if (count == 0) return false;  // a document without a tree
    if (WholeBlock(version)) {
        if (!ReadWholeBlock(in, count, out)) return false;
        if (AppearanceAfterBlock(version)) out.appearance = ReadOldAppearance(in, version);
    } else {
        ReadSizedItems(in, count, out);
        // Version 4's block follows the items, so it is read only when every item was read.
        if (version == 4 && !out.cut) out.appearance = ReadOldAppearance(in, version);
    }
    if (out.items.empty()) return refuse(false, "no item of the tree reads");
    // A first item beyond the items kept (also after a cut) falls back to item 0.
    if (out.first >= out.items.size()) out.first = 0;
    // Run after both layouts and after cut reads, since the count it checks against is the number
    // of items actually kept.
    CheckIndexes(out.items);
    return true;
}

}  // namespace lect32
