// The cell's rows read from its text-frame record, laid out and painted paragraph by paragraph.
#include "page/layout/formatted_cell_text.h"

#include <algorithm>
#include <optional>

#include "page/layout/table_math.h"
#include "text/colour_table.h"
#include "text/paragraph_paint.h"
#include "text/style_sheet.h"
#include "text/text_formatter.h"
#include "text/text_parts.h"
#include "winplat/byte_reader.h"
#include "winplat/draw.h"
#include "winplat/owners.h"
#include "winplat/user.h"

namespace lect32 {

namespace {

// The row's style and packed format, as a row record holds them after its u32 height.
TextFormat rowFormat(const StyleSheet& styles, std::span<const uint8_t> attributes, int zoom) {
    TextFormat format;
    winplat::ByteReader in(attributes);
    // Steps past the row's u32 height; a record too short for it or for the style byte leaves
    // in.ok() false, and the row gets kNoStyle and no packed format.
    in.u32();
    const uint8_t style = in.u8();
    styles.GetStyleFormat(in.ok() ? style : StyleSheet::kNoStyle, format);
    if (in.ok()) format.ReadPacked(in, zoom);
    return format;
}

}  // namespace

FormattedCellText::FormattedCellText(const ColourTable* colours, TextParts* text)
    : colours_(colours), text_(HandedTextParts(text)) {}

void FormattedCellText::Load(std::span<const uint8_t> record) {
    // The copy is what parse reads and Serialize writes back, so the caller's span need not
    // outlive Load.
    record_.assign(record.begin(), record.end());
    parse();
    FrameRecordOutline outline;
    // A stored height is used only when the outline reads and bit 0 of its sections is set;
    // otherwise heightAt_ is 0 and the height stays kUnknown for TextHeight to measure.
    const bool known = OutlineFrameRecord(record, outline) && (outline.sections & 1);
    heightAt_ = known ? outline.contentHeightAt : 0;
    height_ = known ? static_cast<int>(std::min<uint32_t>(outline.contentHeight, StoredCellText::kMaxStoredHeight)) : kUnknown;
}

std::vector<uint8_t> FormattedCellText::Serialize() const {
    std::vector<uint8_t> out = record_;
    // The height is written back only when there is a slot, a known height and four bytes of room
    // at the slot.
    if (heightAt_ == 0 || height_ == kUnknown || heightAt_ + 4 > out.size()) return out;
    // Little-endian: a height of 300 (0x12C) becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out[heightAt_ + size_t(i)] = static_cast<uint8_t>(uint32_t(height_) >> (8 * i));
    return out;
}

// A record whose rows do not fit it shows no rows.
void FormattedCellText::parse() {
    rows_.clear();
    FrameRecordOutline outline;
    if (!OutlineFrameRecord(record_, outline)) return;
    winplat::ByteReader in(record_);
    in.skip(3);
    for (uint16_t r = 0; r < outline.rows; ++r) {
        // Each row is four u16-counted parts: attribute bytes, a count of 4-byte items passed
        // over, text bytes, and another count of 4-byte items passed over.
        const std::span<const uint8_t> attributes = in.view(in.u16());
        in.skip(size_t{in.u16()} * 4);
        const std::span<const uint8_t> text = in.view(in.u16());
        in.skip(size_t{in.u16()} * 4);
        // The format depends on zoom_, which is why SetZoom parses again.
        rows_.push_back({rowFormat(text_.styleSheet, attributes, zoom_), {text.begin(), text.end()}});
    }
}

void FormattedCellText::SetZoom(int percent, int /*second*/) {
    // An unchanged zoom skips the costly re-parse.
    if (percent == zoom_) return;
    zoom_ = percent;
    parse();
}

void FormattedCellText::Place(int x, int y) { box_ = table_math::MovedBox(box_, x, y); }

void FormattedCellText::SetSize(int width, int height) { box_ = table_math::ResizedBox(box_, width, height); }

// Rows from (left, top) at the text width; with paint, drawn too. Returns the rows' height.
int FormattedCellText::walkRows(HDC dc, bool paint, int left, int top, int width) const {
    if (colours_) text_.formatter.SetColourTable(colours_);
    text_.formatter.SetDC(dc);
    int y = top;
    for (const Row& row : rows_) {
        ParagraphBox place;
        place.x = left;
        place.top = y;
        // Margins wider than the cell would give a width of zero or less; 1 still lets the rows
        // lay out.
        place.width = std::max(width, 1);
        place.paint = paint;
        // Each paragraph starts where the previous one ended, so y sums their heights.
        y += PaintParagraph(text_.formatter, row.format, row.text, place).height;
    }
    text_.formatter.ReleaseFonts();
    return y - top;
}

int FormattedCellText::measure(HDC dc, int width) const {
    // The text width is the cell's width less margins[0] and [1], and margins[2] and [3] are added
    // to the height: a width of 200, margins 4, 4, 2, 2 and rows of 40 give 44.
    const int text = walkRows(dc, false, 0, 0, width - style_.margins[0] - style_.margins[1]);
    return std::max(text + style_.margins[2] + style_.margins[3], 0);
}

int FormattedCellText::Reflow(HDC dc) {
    std::optional<winplat::BorrowedDc> own;
    // Without a caller's DC one is borrowed from the owner window and held until the return.
    if (!dc) own.emplace(owner_);
    HDC device = dc ? dc : own->get();
    // With no device the last height is kept; kUnknown (−1) comes back as 0.
    if (!device) return std::max(height_, 0);
    // Measured at the placed box's width; the stored result is what TextHeight returns and
    // Serialize writes.
    height_ = measure(device, box_.right - box_.left);
    return height_;
}

int FormattedCellText::TextHeight() const {
    if (height_ == kUnknown) {
        const winplat::BorrowedDc display(owner_);
        // Measured at the style's width rather than the box; without a display 0 is cached, so it
        // is not tried again.
        height_ = display ? measure(display.get(), style_.width) : 0;
    }
    return height_;
}

void FormattedCellText::Paint(HDC dc, const RECT& clip) {
    RECT area;
    // Only the part of the box inside the clip is filled.
    if (!IntersectRect(&area, &box_, &clip)) return;
    const COLORREF colour = colours_ ? colours_->GetColour(style_.background) : RGB(255, 255, 255);
    const winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &area, brush.get());
    // The same margins and width as measure, so the painted rows match the height Reflow gave.
    walkRows(dc, true, box_.left + style_.margins[0], box_.top + style_.margins[2],
             box_.right - box_.left - style_.margins[0] - style_.margins[1]);
}

}  // namespace lect32
