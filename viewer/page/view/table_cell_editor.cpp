// The text-frame record walked as far as a table needs it, and the stand-in cell editor.
#include "page/model/table_cell_editor.h"

#include <algorithm>

#include "page/model/page.h"
#include "page/view/rich_text_object.h"
#include "page/layout/table_math.h"
#include "text/colour_table.h"
#include "winplat/byte_reader.h"
#include "winplat/draw.h"
#include "winplat/owners.h"
#include "winplat/user.h"

namespace lect32 {

namespace {

// One row entry: u16 A + attributes, u16 T + 4T tab stops, u16 L + text, u16 N + 4N lines.
bool skipRow(winplat::ByteReader& in) {
    // Each row holds four counted parts in order: attribute bytes, four-byte tab stops, text
    // bytes, and four-byte lines. For each part a u16 count is read and count times the unit is
    // skipped, so T = 3 skips 12 bytes. The row fails as soon as a skip runs past the record.
    for (const size_t unit : {1u, 4u, 1u, 4u}) {
        const uint16_t count = in.u16();
        if (!in.skip(size_t{count} * unit)) return false;
    }
    return true;
}

// u32 content height, u16 width, three u16 caret words, byte selection [8 bytes], v2+ u16 + u32.
bool readViewState(winplat::ByteReader& in, uint8_t version, FrameRecordOutline& outline) {
    // The offset of the height word is kept along with its value, so the height can be found again
    // inside the record.
    outline.contentHeightAt = in.position();
    outline.contentHeight = in.u32();
    in.skip(2 + 3 * 2);
    // A nonzero selection byte means eight selection bytes follow. Version 2 and later records add
    // six more bytes after that.
    if (in.u8() != 0) in.skip(8);
    if (version >= 2) in.skip(2 + 4);
    return in.ok();
}

bool skipHighlights(winplat::ByteReader& in, uint16_t rows) {
    // A zero flag byte means the record stores no highlights. Otherwise each row has a u16 count
    // of four-byte entries, so a count of 2 skips 8 bytes.
    if (in.u8() == 0) return in.ok();
    for (uint16_t r = 0; r < rows && in.ok(); ++r) in.skip(size_t{in.u16()} * 4);
    return in.ok();
}

}  // namespace

bool OutlineFrameRecord(std::span<const uint8_t> record, FrameRecordOutline& outline) {
    winplat::ByteReader in(record);
    outline = {};
    outline.version = in.u8();
    // Only versions 1 to 3 are understood; any other first byte refuses the whole record.
    if (outline.version < 1 || outline.version > 3) return false;
    outline.rows = in.u16();
    for (uint16_t r = 0; r < outline.rows; ++r) {
        if (!skipRow(in)) return false;
    }
    // Version 1 has no section byte, and the default of 1 means it always has a view state. Bit 1
    // marks the view state and bit 2 marks the highlights, which only version 2 and later can
    // carry.
    outline.sections = outline.version >= 2 ? in.u8() : uint8_t{1};
    if (!in.ok()) return false;
    if ((outline.sections & 1) && !readViewState(in, outline.version, outline)) return false;
    if (outline.version >= 2 && (outline.sections & 2) && !skipHighlights(in, outline.rows)) return false;
    // Whatever follows the optional sections is the saved object list, which ScanCellObjectKinds
    // scans from here.
    outline.objectsAt = in.position();
    return true;
}

bool ScanCellObjectKinds(std::span<const uint8_t> record, uint32_t& flags) {
    // An empty record is a cell without text: it adds no kinds and still counts as success.
    if (record.empty()) return true;
    FrameRecordOutline outline;
    if (!OutlineFrameRecord(record, outline)) return false;
    const auto objects = record.subspan(outline.objectsAt);
    if (objects.empty()) return true;
    uint8_t kinds = 0;
    if (!Page::ScanSavedKinds(objects, kinds)) return false;
    // The kinds are ORed into the caller's flags, so scanning cell after cell gathers every kind
    // found.
    flags |= kinds;
    return true;
}

bool TableCellEditor::WriteText(MemWriter& out) {
    const std::vector<uint8_t> record = Serialize();
    if (record.empty()) return true;  // a cell that never held text
    RichTextObject frame;
    // The serialized record is read into a separate frame, and that frame writes the text.
    return frame.Deserialize(record) && frame.WriteText(out);
}

void StoredCellText::Load(std::span<const uint8_t> record) {
    record_.assign(record.begin(), record.end());
    FrameRecordOutline outline;
    // The height is known only when the view-state section is present. It is capped at
    // kMaxStoredHeight, and it is 0 when the record fails to outline.
    const bool known = OutlineFrameRecord(record, outline) && (outline.sections & 1);
    height_ = known ? static_cast<int>(std::min<uint32_t>(outline.contentHeight, kMaxStoredHeight)) : 0;
}

void StoredCellText::Place(int x, int y) { box_ = table_math::MovedBox(box_, x, y); }

void StoredCellText::SetSize(int width, int height) { box_ = table_math::ResizedBox(box_, width, height); }

void StoredCellText::Paint(HDC dc, const RECT& clip) {
    RECT area;
    // Only the part of the box inside the clip is filled. The fill uses the cell's background
    // colour, or white when there is no colour table.
    if (!IntersectRect(&area, &box_, &clip)) return;
    const uint8_t index = style_.background;
    const COLORREF colour = colours_ ? colours_->GetColour(index) : RGB(255, 255, 255);
    const winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &area, brush.get());
}

}  // namespace lect32
