// The document view's content: its rows with their records, tab stops, texts and line arrays, the
// tables in table rows, and the helpers that walk a row's text.
#include "page/layout/document_view.h"

#include <algorithm>

#include "text/colour_table.h"
#include "text/control_codes.h"
#include "text/style_sheet.h"
#include "text/text_parts.h"
#include "winplat/user.h"

namespace lect32 {

// ---- row records ----------------------------------------------------------------------------

uint32_t RowRecord::Height() const {
    // Reads the height as a little-endian u32 from bytes 0 to 3: bytes 0x10, 0x01, 0, 0 give 272.
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

void RowRecord::SetHeight(uint32_t height) {
    // Writes the low byte first, in the same order Height reads it back.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(height >> (8 * i));
}

// The flags are a little-endian u16 in bytes 5 and 6, after the style byte at 4.
uint16_t RowRecord::Flags() const { return static_cast<uint16_t>(bytes[5] | bytes[6] << 8); }

void RowRecord::SetFlags(uint16_t flags) {
    bytes[5] = static_cast<uint8_t>(flags);
    bytes[6] = static_cast<uint8_t>(flags >> 8);
}

uint16_t RowRecord::AnchorNumber() const {
    // Gives 0 when the anchor bit is clear or when the record lacks the two bytes past the 7-byte
    // header; otherwise the number is bytes 7 and 8.
    if (!(Flags() & kAnchorBit) || bytes.size() < kHeaderSize + 2) return 0;
    return static_cast<uint16_t>(bytes[7] | bytes[8] << 8);
}

// ---- life -----------------------------------------------------------------------------------

DocumentView::DocumentView(PageServices pageServices, ViewServices services)
    : services_(std::move(services)), text_(services_.text),
      background_(nullptr, nullptr, pageServices.store, text_ ? &text_->settings : nullptr),
      page_(pageServices) {
    // Points the page's paint setup at the view's own background before any window is known, and
    // keeps the setup's other fields as the page had them.
    PaintSetup setup = page_.GetPaintSetup();
    setup.background = &background_;
    page_.SetPaintSetup(setup);
    page_.SetOwner(nullptr, 0);
    page_.SetOrigin(0, 0);
    page_.SetViewOffset(0, 0);
}

DocumentView::~DocumentView() = default;

// With no style sheet among the services, this falls back to the text parts, so Text() must be
// usable then.
const StyleSheet& DocumentView::styles() const {
    return services_.styles ? *services_.styles : Text().styleSheet;
}

TextParts& DocumentView::Text() const { return HandedTextParts(text_); }

TextFormatter& DocumentView::formatter() const { return Text().formatter; }

const ColourTable& DocumentView::colours() const {
    // One empty table, shared by every view that has no colour table.
    static const ColourTable none;
    return services_.colours ? *services_.colours : none;
}

COLORREF DocumentView::pageColour() const {
    constexpr COLORREF kWhite = 0xFFFFFF;
    const ColourTable& table = colours();
    // An index past the table's count gives white: with 4 colours, index 7 paints white.
    return style_.backgroundColour < table.GetCount() ? table.GetColour(style_.backgroundColour) : kWhite;
}

void DocumentView::takeWindowToPage() {
    // Each call re-reads the page's setup and replaces only its background and colours, so the
    // other paint settings the page holds survive.
    page_.SetOwner(window_, 0);
    PaintSetup setup = page_.GetPaintSetup();
    setup.background = &background_;
    setup.colours = &colours();
    page_.SetPaintSetup(setup);
}

// Empties the content, the anchor count, the selection, the caret, the slot, the refresh flag and
// the list-number cache; the scroll and layout fields keep their values.
void DocumentView::Clear(bool freeAll) {
    rows_.clear();
    page_.FreeObjects(freeAll);
    anchorMaximum_ = 0;
    selection_ = Selection{};
    caretRow_ = caretPos_ = 0;
    documentSlot_ = 0;
    refresh_ = false;
    listCache_ = ListCache{};
}

// Leaves one row with one empty line rather than no rows at all.
void DocumentView::Reset() {
    Clear(true);
    AppendRow();
    rows_.back().lines.push_back(LineEntry{});
    takeWindowToPage();
}

void DocumentView::AppendRow() { rows_.emplace_back(); }

bool DocumentView::AppendRow(std::span<const uint8_t> record, std::span<const uint8_t> text,
                             std::span<const TabStop> tabs) {
    // Refuses a record shorter than the header, or a row past TextStore::kMaxItems rows; nothing
    // is changed then.
    if (record.size() < RowRecord::kHeaderSize || rows_.size() >= TextStore::kMaxItems) return false;
    ViewRow row;
    row.record.bytes.assign(record.begin(), record.end());
    // A header-only record has no room for an anchor number, so its anchor bit is dropped.
    if (record.size() == RowRecord::kHeaderSize)
        row.record.SetFlags(row.record.Flags() & static_cast<uint16_t>(~RowRecord::kAnchorBit));
    row.text.assign(text.begin(), text.end());
    row.tabs.assign(tabs.begin(), tabs.end());
    // anchorMaximum_ keeps the highest anchor number appended since the last Clear.
    anchorMaximum_ = std::max(anchorMaximum_, row.record.AnchorNumber());
    rows_.push_back(std::move(row));
    // A row added to a view laid out already (a generated contents list) has no lines yet: the
    // next paint lays the view out again.
    laidOutWidth_ = 0;
    return true;
}

void DocumentView::SetWindow(HWND window) {
    window_ = window;
    takeWindowToPage();
}

void DocumentView::SetPageStyle(const PageStyle& style) {
    style_ = style;
    // The style reaches the page's layout area and every table row; then the background picture is
    // set again for the current window, which may be null.
    page_.SetLayoutArea(style_);
    for (ViewRow& row : rows_)
        if (row.table) row.table->SetPageStyle(style_);
    background_.SetPicture(window_, style_.backgroundPicture, style_.backgroundPictureMode, false);
}

void DocumentView::SetZoom(uint16_t numerator, uint16_t denominator) {
    // Objects scale by numerator over denominator, with the denominator raised to at least 1: a
    // zoom of (150, 0) scales them at 150/1.
    SetZoom(numerator, denominator, ObjectScale{numerator, std::max<uint16_t>(denominator, 1)});
}

void DocumentView::SetZoom(uint16_t numerator, uint16_t denominator, ObjectScale objects) {
    zoomNumerator_ = numerator;
    zoomDenominator_ = denominator;
    // A zero numerator leaves the objects as they are, and GetRowFormat then skips its zoom
    // scaling as well.
    if (numerator != 0) page_.ZoomObjects(objects, numerator, denominator);
    for (ViewRow& row : rows_)
        if (row.table) row.table->SetZoom(numerator, denominator);
}

void DocumentView::OnSize(int width, int height) {
    if (layingOut_) return;  // the layout's own scroll bars resize the window; it knows the sizes
    // Only a change of width makes the layout stale; a new height is just stored.
    const bool widthChanged = width != visibleWidth_;
    visibleWidth_ = width;
    visibleHeight_ = height;
    sizeWidth_ = width;
    sizeHeight_ = height;
    if (widthChanged && window_) {
        laidOutWidth_ = 0;
        // FALSE: the window is invalidated without erasing its background.
        InvalidateRect(window_, nullptr, FALSE);
    }
}

void DocumentView::LayOutAgain() {
    // The layout is marked stale even when there is no window; with a window it is redone at once
    // with no device and then repainted.
    laidOutWidth_ = 0;
    if (!window_) return;
    Layout(nullptr);
    InvalidateRect(window_, nullptr, FALSE);
}

void DocumentView::SetScrollOrigin(int16_t x, int16_t y) {
    originX_ = x;
    originY_ = y;
    // The origin goes to the page as its view offset.
    page_.SetViewOffset(x, y);
}

// ---- rows -----------------------------------------------------------------------------------

TableRow* DocumentView::GetRowObject(uint16_t row) const {
    // The table is returned only while the record's table bit is set.
    if (row >= rows_.size() || !(rows_[row].record.Flags() & RowRecord::kTableBit)) return nullptr;
    return rows_[row].table.get();
}

void DocumentView::SetRowObject(uint16_t row, std::unique_ptr<TableRow> table) {
    if (row >= rows_.size()) return;
    ViewRow& r = rows_[row];
    const uint16_t flags = r.record.Flags();
    // The table bit follows whether a table is given, and the row's text is dropped either way.
    r.record.SetFlags(table ? flags | RowRecord::kTableBit : flags & static_cast<uint16_t>(~RowRecord::kTableBit));
    r.table = std::move(table);
    r.text.clear();
}

uint32_t DocumentView::GetRowFormat(uint16_t row, TextFormat& format) const {
    if (row >= rows_.size()) return 0;
    const RowRecord& record = rows_[row].record;
    styles().GetStyleFormat(record.Style(), format);
    // The packed format starts at byte 5, its flags, right after the height and the style.
    winplat::ByteReader packed(std::span<const uint8_t>(record.bytes).subspan(5));
    // The text zoom scales the indents, the spacing and the list marker with the characters.
    format.ReadPacked(packed, Text().settings.zoom);
    // The zoom scales the paragraph's geometry by the numerator and its character sizes by the
    // denominator, in percent: a zoom of (300, 100) lays a page out three times as wide with its
    // text at its size (which the resolution scales on its own).
    if (zoomNumerator_ != 0) format.ScaleByZoom(zoomNumerator_, zoomDenominator_);
    // Returns the stored height, as the last layout or SetRowHeight left it.
    return record.Height();
}

uint32_t DocumentView::GetRowHeight(uint16_t row) const { return row < rows_.size() ? rows_[row].record.Height() : 0; }

void DocumentView::SetRowHeight(uint16_t row, uint32_t height) {
    if (row < rows_.size()) rows_[row].record.SetHeight(height);
}

uint16_t DocumentView::GetAnchorNumber(uint16_t row) const {
    return row < rows_.size() ? rows_[row].record.AnchorNumber() : 0;
}

int32_t DocumentView::GetRowTop(uint16_t row, uint32_t* height) const {
    if (rows_.empty()) {
        if (height) *height = 0;
        return style_.TopMargin() - scrollY_;
    }
    // A row past the end counts as the last: with 3 rows, row 10 gives row 2's top.
    row = std::min<uint16_t>(row, static_cast<uint16_t>(rows_.size() - 1));
    // The sum is taken in 64 bits and then clamped to int32, so many tall rows cannot overflow it.
    int64_t top = int64_t{style_.TopMargin()} - scrollY_;
    for (uint16_t r = 0; r < row; ++r) top += rows_[r].record.Height();
    if (height) *height = rows_[row].record.Height();
    return static_cast<int32_t>(std::clamp<int64_t>(top, INT32_MIN, INT32_MAX));
}

uint16_t DocumentView::GetLineCount(uint16_t row) const {
    if (row >= rows_.size()) return 0;
    // A table row's line count comes from its table, not from the row's lines.
    if (TableRow* table = GetRowObject(row)) return table->LineCount();
    return static_cast<uint16_t>(rows_[row].lines.size());
}

void DocumentView::SetMarkedRanges(uint16_t row, std::vector<std::pair<uint16_t, uint16_t>> ranges) {
    if (row < rows_.size()) rows_[row].marked = std::move(ranges);
}

// ---- text positions -------------------------------------------------------------------------

uint16_t DocumentView::SkipControlCodes(uint16_t row, uint16_t position) const {
    if (row >= rows_.size()) return 0;
    const std::vector<uint8_t>& text = rows_[row].text;
    size_t at = position;
    while (at < text.size()) {
        const uint8_t byte = text[at];
        // A printable byte, a tab or a newline ends the skip; any other byte below 32 opens a
        // control sequence.
        if (byte >= 32 || byte == '\t' || byte == '\n') return static_cast<uint16_t>(at);
        const size_t length = SequenceLength(text, at);
        // A sequence that isn't whole (length 0) moves on by one byte, so the loop always
        // advances.
        at += length == 0 ? 1 : length;
    }
    return static_cast<uint16_t>(text.size());
}

uint16_t DocumentView::PrevTextPosition(uint16_t row, uint16_t position) const {
    if (row >= rows_.size() || position == 0) return 0;
    const std::vector<uint8_t>& text = rows_[row].text;
    // A position past the text is clamped to its end.
    size_t at = std::min<size_t>(position, text.size());
    // Steps back over whole control sequences that end just before the position, and stops where a
    // sequence's start can't be found.
    while (at > 0 && IsControlCode(text[at - 1])) {
        const size_t start = SequenceStart(text, at - 1);
        if (start == kNoSequence) break;
        at = start;
    }
    return static_cast<uint16_t>(at);
}

void DocumentView::FindLink(uint16_t row, uint16_t position, uint16_t& first, uint16_t& end) const {
    first = 0;
    end = 0xFFFF;
    if (row >= rows_.size()) return;
    const std::vector<uint8_t>& text = rows_[row].text;
    // At or past the text's end, both bounds become the position itself.
    if (position >= text.size()) {
        first = end = position;
        return;
    }
    size_t linkStart = SIZE_MAX;
    size_t at = 0;
    // The first pass keeps the last whole link-start sequence that begins at or before the
    // position.
    while (at < text.size() && at <= position) {
        const uint8_t byte = text[at];
        if (byte >= 32 || byte == '\t' || byte == '\n') {
            ++at;
            continue;
        }
        const size_t length = SequenceLength(text, at);
        if (byte == kCodeLinkStart && length != 0) linkStart = at;
        at += length == 0 ? 1 : length;
    }
    // With no link start found, the link is taken to start at byte 0.
    first = linkStart == SIZE_MAX ? 0 : static_cast<uint16_t>(linkStart);
    // The second pass from the position stops at the first link-end code; end stays 0xFFFF if none
    // follows.
    for (at = position; at < text.size();) {
        const uint8_t byte = text[at];
        if (byte >= 32 || byte == '\t' || byte == '\n') {
            ++at;
            continue;
        }
        if (byte == kCodeLinkEnd) {
            end = static_cast<uint16_t>(at);
            return;
        }
        const size_t length = SequenceLength(text, at);
        at += length == 0 ? 1 : length;
    }
}

uint32_t DocumentView::GetSerializedSize(bool withObjects) {
    uint32_t size = 0;
    // Without objects, the size is only the rows' text bytes; records and tab stops aren't
    // counted.
    for (const ViewRow& row : rows_) size += static_cast<uint32_t>(row.text.size());
    if (!withObjects) return size;
    // With objects, it adds the page's saved size and each table row's own serialized size.
    size += page_.GetSavedSize();
    for (const ViewRow& row : rows_)
        if (row.table) size += row.table->SerializedSize();
    return size;
}

// Unlike SetPageStyle, this leaves style_ and the page's layout area unchanged.
void DocumentView::ApplyPageStyleToTables(const PageStyle& style) {
    for (ViewRow& row : rows_)
        if (row.table) row.table->SetPageStyle(style);
}

void DocumentView::SetTablesScrollOffset(int16_t x, int32_t y) {
    for (ViewRow& row : rows_)
        if (row.table) row.table->SetScrollOffset(x, y);
}

// Consecutive numbered items of one style and level count up; anything else between them starts
// the count again. The cache answers the item after the last one asked in one step.
uint16_t DocumentView::GetListNumber(uint16_t row) {
    // The key is the row's style and its marker's byte 2 as the level; the result says whether the
    // marker kind is 2.
    const auto key = [this](uint16_t r, uint8_t& style, uint8_t& level) {
        TextFormat format;
        GetRowFormat(r, format);
        style = rows_[r].record.Style();
        level = format.marker.bytes[2];
        return format.marker.kind == 2;
    };
    if (row >= rows_.size()) return 0;
    uint8_t style = 0, level = 0;
    // The asked row's own marker kind isn't checked: it is numbered even if it isn't a numbered
    // item.
    key(row, style, level);
    // Asking the row right after the cached one, with the same style and level, costs one format
    // read: rows 4, 5 and 6 of a list that starts at 4 give 1, 2 and 3.
    if (row > 0 && listCache_.row == row - 1 && listCache_.style == style && listCache_.level == level) {
        listCache_ = ListCache{row, static_cast<uint16_t>(listCache_.number + 1), style, level};
        return listCache_.number;
    }
    uint16_t number = 1;
    // Counts back over the rows just before it that are numbered items of the same style and
    // level: if rows 2 and 3 match and row 1 doesn't, row 3 gets 2.
    for (uint16_t r = row; r > 0; --r) {
        uint8_t s = 0, l = 0;
        if (!key(static_cast<uint16_t>(r - 1), s, l) || s != style || l != level) break;
        ++number;
    }
    // The result is cached so that a query for the next row can answer in one step.
    listCache_ = ListCache{row, number, style, level};
    return number;
}

}  // namespace lect32
