// The text-frame record: read (versions 1-3), written (version 3) and measured. Every length and
// count is checked against the bytes the record still has; a record that does not hold together
// leaves the frame with one empty row.
#include <string>

#include "page/view/rich_text_object.h"
#include "page/model/table_cell_editor.h"
#include "store/containers/mem_writer.h"
#include "winplat/debug.h"

namespace lect32 {

namespace {

// u16 A, u16 T, u16 L, u16 N.
constexpr uint32_t kRowCounts = 8;
// The record's head is the version byte and the u16 row count; the section-flags byte that follows
// the rows is counted separately.
constexpr uint32_t kRecordHead = 3;

// Writes the reason to the debugger output and returns false, so a reader can end with `return
// refuse(...)`; that false reaches Deserialize, which then empties the frame.
bool refuse(const std::string& why) {
    OutputDebugStringA(("text frame record refused: " + why + "\n").c_str());
    return false;
}

// Reads a u16 count, then views count times unit bytes. Callers test in.ok() after it. The count
// is set even when its bytes are not all there, so the refusal message can show it.
std::span<const uint8_t> takeCounted(winplat::ByteReader& in, size_t unit, size_t& count) {
    count = in.u16();
    return in.view(count * unit);
}

}  // namespace

// Besides Reset, the sizes, scroll positions, caret word and both change flags go back to 0, so a
// cleared frame serializes with a zeroed view state.
void RichTextObject::ClearFrame() {
    Reset();
    contentHeight_ = 0;
    contentWidth_ = 0;
    widestLine_ = 0;
    scrollX_ = 0;
    scrollY_ = 0;
    caretWord_ = 0;
    layoutChanged_ = contentChanged_ = false;
}

// readRecord may already have appended some rows before it refused. ClearFrame replaces that
// partial content, so a failure never leaves half a record in place.
bool RichTextObject::Deserialize(std::span<const uint8_t> record) {
    if (readRecord(record)) return true;
    ClearFrame();
    return false;
}

bool RichTextObject::readRecord(std::span<const uint8_t> record) {
    // The rows are emptied first because readRows only appends. The change flags are cleared: a
    // loaded record does not count as a change for HitTest.
    Clear(true);
    caretWord_ = 0;
    layoutChanged_ = contentChanged_ = false;
    winplat::ByteReader in(record);
    const uint8_t version = in.u8();
    // Only versions 1 to 3 are read; a record too short for its version byte also fails here.
    if (!in.ok() || version < 1 || version > kRecordVersion)
        return refuse("version " + std::to_string(version));
    const uint16_t rows = in.u16();
    // A record must have at least one row and no more than TextStore::kMaxItems.
    if (!in.ok() || rows == 0 || rows > TextStore::kMaxItems) return refuse("row count " + std::to_string(rows));
    if (!readRows(in, rows)) return false;
    // The record stores no widest-line value, so it starts at 0.
    widestLine_ = 0;
    // A version 1 record has no flags byte and is read as if it held only the view state.
    const uint8_t sections = version >= 2 ? in.u8() : kViewState;
    if (!in.ok()) return refuse("no section flags");
    // readViewState resets the caret, selection, sizes and scrolls even when the section is
    // absent. An overrun inside it refuses the whole record on the next line.
    readViewState(in, version, (sections & kViewState) != 0);
    if (!in.ok()) return refuse("the view state runs past the record");
    // Highlights are read only from version 2 on, even if a version 1 flag value happened to carry
    // bit 1.
    if (version >= 2 && (sections & kHighlights) && !readHighlights(in)) return false;
    // The object block is whatever follows. For example, with the reader at byte 40 of a 40-byte
    // record, the span is empty: the frame has no objects, and this is not an error.
    const std::span<const uint8_t> objects = record.subspan(in.position());
    if (objects.empty()) return true;
    return GetPage().LoadObjects(objects) || refuse("damaged object block");
}

bool RichTextObject::readRows(winplat::ByteReader& in, uint16_t count) {
    for (uint16_t r = 0; r < count; ++r) {
        const std::string where = "row " + std::to_string(r) + ": ";
        ViewRow row;
        size_t n = 0;
        const auto record = takeCounted(in, 1, n);
        // A row record must be at least its header; shorter lengths, or a count past the record's
        // end, refuse the record.
        if (!in.ok() || n < RowRecord::kHeaderSize) return refuse(where + "row record length " + std::to_string(n));
        row.record.bytes.assign(record.begin(), record.end());
        // A bare header cannot hold the anchor number its flag announces.
        if (n == RowRecord::kHeaderSize)
            row.record.SetFlags(row.record.Flags() & static_cast<uint16_t>(~RowRecord::kAnchorBit));
        // A row whose packed format would run past its own bytes is refused before the tabs are
        // read.
        if (!RowFormatWhole(row.record.bytes)) return refuse(where + "packed format runs past its record");
        const auto tabs = takeCounted(in, TabStop::kStoredSize, n);
        if (!in.ok()) return refuse(where + "tab-stop count " + std::to_string(n));
        // Each tab stop is built from kStoredSize bytes. GetSerializedSize counts 4 bytes per tab,
        // as the layout in the header gives.
        for (size_t t = 0; t < n; ++t) row.tabs.push_back(TabStop::FromBytes(tabs.data() + t * TabStop::kStoredSize));
        const auto text = takeCounted(in, 1, n);
        if (!in.ok()) return refuse(where + "text length " + std::to_string(n));
        if (!RowTextWhole(text)) return refuse(where + "a control code is cut off");
        row.text.assign(text.begin(), text.end());
        const auto lines = takeCounted(in, 4, n);
        if (!in.ok()) return refuse(where + "line count " + std::to_string(n));
        for (size_t l = 0; l < n; ++l) {
            const uint8_t* p = lines.data() + l * 4;
            // Each line entry is two little-endian u16 values: characters, then height. Bytes 10
            // 00 0C 00 give 16 characters and a height of 12.
            row.lines.push_back(LineEntry{static_cast<uint16_t>(p[0] | p[1] << 8), static_cast<uint16_t>(p[2] | p[3] << 8)});
        }
        // anchorMaximum_ keeps the highest anchor number among the rows read.
        anchorMaximum_ = std::max(anchorMaximum_, row.record.AnchorNumber());
        rows_.push_back(std::move(row));
    }
    return true;
}

// Without a view state the frame starts at its top with nothing selected; version 1 has no scroll
// positions.
void RichTextObject::readViewState(winplat::ByteReader& in, uint8_t version, bool present) {
    selection_ = Selection{};
    contentHeight_ = 0;
    contentWidth_ = 0;
    caretRow_ = caretPos_ = caretWord_ = 0;
    scrollX_ = 0;
    scrollY_ = 0;
    if (!present) return;
    contentHeight_ = static_cast<int32_t>(in.u32());
    contentWidth_ = in.i16();
    caretRow_ = in.u16();
    caretPos_ = in.u16();
    caretWord_ = in.u16();
    // A nonzero selection byte means four positions follow. Setting both active and shown makes
    // selectionWritten true, so the selection is written back on the next Serialize.
    if (in.u8() != 0) {
        selection_.active = selection_.shown = true;
        selection_.startRow = in.u16();
        selection_.startPos = in.u16();
        selection_.endRow = in.u16();
        selection_.endPos = in.u16();
    }
    if (version >= 2) {
        scrollX_ = in.u16();
        scrollY_ = static_cast<int32_t>(in.u32());
    }
    // A selection cut off by the record's end is dropped; readRecord then refuses the record
    // anyway.
    if (!in.ok()) selection_ = Selection{};
}

bool RichTextObject::readHighlights(winplat::ByteReader& in) {
    const uint8_t present = in.u8();
    if (!in.ok()) return refuse("no highlights byte");
    if (present == 0) return true;
    // Each row read has one count, in row order, so this section's length depends on the row
    // count.
    for (ViewRow& row : rows_) {
        size_t n = 0;
        const auto ranges = takeCounted(in, 4, n);
        if (!in.ok()) return refuse("highlight count " + std::to_string(n));
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* p = ranges.data() + i * 4;
            row.marked.emplace_back(static_cast<uint16_t>(p[0] | p[1] << 8), static_cast<uint16_t>(p[2] | p[3] << 8));
        }
    }
    return true;
}

uint32_t RichTextObject::Serialize(MemWriter& out, uint8_t sections) {
    // The length is taken from this start, so the value returned is this record's own length even
    // when the writer already holds other data.
    const uint32_t start = out.GetLength();
    out.WriteByte(kRecordVersion);
    out.WriteWord(RowCount());
    for (const ViewRow& row : rows_) {
        // Lengths and counts are written as u16, as the reader expects.
        out.WriteWord(static_cast<uint16_t>(row.record.bytes.size()));
        out.WriteBytesLong(row.record.bytes.data(), static_cast<uint32_t>(row.record.bytes.size()));
        out.WriteWord(static_cast<uint16_t>(row.tabs.size()));
        for (const TabStop& tab : row.tabs) {
            uint8_t bytes[TabStop::kStoredSize];
            tab.ToBytes(bytes);
            out.WriteBytes(bytes, TabStop::kStoredSize);
        }
        out.WriteWord(static_cast<uint16_t>(row.text.size()));
        out.WriteBytesLong(row.text.data(), static_cast<uint32_t>(row.text.size()));
        out.WriteWord(static_cast<uint16_t>(row.lines.size()));
        for (const LineEntry& line : row.lines) {
            out.WriteWord(line.chars);
            out.WriteWord(line.height);
        }
    }
    // The flags go out as given. For a table cell they are kAllSections, and the reader looks only
    // at bits 0 and 1.
    out.WriteByte(sections);
    if (sections & kViewState) writeViewState(out);
    if (sections & kHighlights) writeHighlights(out);
    // A zero from SaveObjects counts as a failure, like a writer error.
    if (GetPage().SaveObjects(out) == 0) return 0;
    return out.error() ? 0 : out.GetLength() - start;
}

std::vector<uint8_t> RichTextObject::Serialize(uint8_t sections) {
    MemWriter out;
    out.Begin();
    const uint32_t length = Serialize(out, sections);
    // A failed write gives an empty vector, never a partial record.
    if (length == 0) return {};
    return std::vector<uint8_t>(out.data(), out.data() + length);
}

void RichTextObject::writeViewState(MemWriter& out) const {
    out.WriteDword(static_cast<uint32_t>(contentHeight_));
    out.WriteShort(contentWidth_);
    out.WriteWord(caretRow_);
    out.WriteWord(caretPos_);
    out.WriteWord(caretWord_);
    // The same test decides the selection's 8 bytes in GetSerializedSize, so the measured size and
    // the written size agree.
    out.WriteByte(selectionWritten() ? 1 : 0);
    if (selectionWritten()) {
        out.WriteWord(selection_.startRow);
        out.WriteWord(selection_.startPos);
        out.WriteWord(selection_.endRow);
        out.WriteWord(selection_.endPos);
    }
    out.WriteWord(scrollX_);
    out.WriteDword(static_cast<uint32_t>(scrollY_));
}

bool RichTextObject::hasHighlights() const {
    for (const ViewRow& row : rows_)
        if (!row.marked.empty()) return true;
    return false;
}

void RichTextObject::writeHighlights(MemWriter& out) const {
    out.WriteByte(hasHighlights() ? 1 : 0);
    if (!hasHighlights()) return;
    for (const ViewRow& row : rows_) {
        out.WriteWord(static_cast<uint16_t>(row.marked.size()));
        for (const auto& [from, to] : row.marked) {
            out.WriteWord(from);
            out.WriteWord(to);
        }
    }
}

uint32_t RichTextObject::GetSerializedSize(uint8_t sections) {
    // 3 bytes of head plus the flags byte.
    uint32_t size = kRecordHead + 1;
    for (const ViewRow& row : rows_) {
        // Each row adds its four u16 counts (8 bytes), its record and its text, plus 4 bytes per
        // tab stop and per line entry. A row with a 10-byte record, 1 tab, 5 text bytes and 2
        // lines adds 8+10+5+12 = 35.
        size += kRowCounts + static_cast<uint32_t>(row.record.bytes.size() + row.text.size());
        size += 4 * static_cast<uint32_t>(row.tabs.size() + row.lines.size());
    }
    // The 19 bytes are height 4, width 2, caret row, offset and word 2 each, the selection byte 1,
    // horizontal scroll 2 and vertical scroll 4.
    if (sections & kViewState) size += kViewStateSize + (selectionWritten() ? kSelectionSize : 0);
    if (sections & kHighlights) {
        size += 1;
        if (hasHighlights())
            for (const ViewRow& row : rows_) size += 2 + 4 * static_cast<uint32_t>(row.marked.size());
    }
    return size + GetPage().GetSavedSize();
}

bool RichTextObject::ScanObjectKinds(std::span<const uint8_t> record, uint32_t& kinds) {
    return ScanCellObjectKinds(record, kinds);
}

}  // namespace lect32
