// Moving content between text frames: a range of one frame copied into another (a selection being
// copied), and a whole frame appended into another at its caret (a paste).
#include <algorithm>
#include <optional>

#include "page/view/rich_text_object.h"
#include "text/control_codes.h"
#include "text/format_cursor.h"

namespace lect32 {

namespace {

// Appended when the copied slice ends inside an open link, so the copy closes it.
constexpr uint8_t kLinkClose[2] = {kCodeLinkEnd, kCodeLinkEnd};
// The anchor number's bytes sit right after the row record's header.
constexpr size_t kAnchorAt = RowRecord::kHeaderSize;
constexpr size_t kAnchorSize = 2;

// Where the link open at 'position' starts (its opening sequence), if one is open there.
std::optional<size_t> openLinkAt(std::span<const uint8_t> text, size_t position) {
    std::optional<size_t> open;
    size_t at = 0;
    // Tracks the last link opening that no link end has followed before position.
    while (at < text.size() && at < position) {
        if (!IsControlCode(text[at])) {
            ++at;
            continue;
        }
        const size_t length = SequenceLength(text, at);
        if (length == 0) return std::nullopt;  // damaged: no link can be trusted past here
        if (text[at] == kCodeLinkStart) open = at;
        if (text[at] == kCodeLinkEnd) open.reset();
        at += length;
    }
    return open;
}

// The codes that put a slice starting at 'start' into the format and link in force there.
std::vector<uint8_t> prefixFor(std::span<const uint8_t> text, uint16_t start) {
    // A slice from the row's start needs no codes to restore its format.
    if (start == 0) return {};
    FormatCursor cursor;
    cursor.ScanText(text, start, false);
    // EmitCodes writes into this buffer, and the buffer is then shrunk to the count it returns.
    std::vector<uint8_t> prefix(3 * 16);
    prefix.resize(cursor.EmitCodes(prefix));
    // A slice starting inside a link also gets that link's whole opening sequence, so it stays a
    // link.
    if (const auto link = openLinkAt(text, start)) {
        const size_t length = SequenceLength(text, *link);
        prefix.insert(prefix.end(), text.begin() + static_cast<std::ptrdiff_t>(*link),
                      text.begin() + static_cast<std::ptrdiff_t>(*link + length));
    }
    return prefix;
}

// A copied row does not keep its anchor number: the anchored objects stay with the original.
RowRecord withoutAnchor(const RowRecord& record) {
    RowRecord copy = record;
    if (!(copy.Flags() & RowRecord::kAnchorBit)) return copy;
    // The bytes are removed only if the record is long enough to hold them; the flag is cleared
    // either way.
    if (copy.bytes.size() >= kAnchorAt + kAnchorSize)
        copy.bytes.erase(copy.bytes.begin() + kAnchorAt, copy.bytes.begin() + kAnchorAt + kAnchorSize);
    copy.SetFlags(copy.Flags() & static_cast<uint16_t>(~RowRecord::kAnchorBit));
    return copy;
}

}  // namespace

// Replaces this object's rows with the range copied from source. An all-zero range means the whole
// source. For example, rows 2 from position 5 to row 3 at position 4 copy row 2 from 5 to its end
// and row 3 up to 4.
bool RichTextObject::CopyRangeFrom(const DocumentView& source, uint16_t startRow, uint16_t startPos, uint16_t endRow,
                                   uint16_t endPos) {
    Clear(true);
    if (source.RowCount() == 0) {
        ClearFrame();
        return true;
    }
    if (startRow == 0 && startPos == 0 && endRow == 0 && endPos == 0) {
        endRow = static_cast<uint16_t>(source.RowCount() - 1);
        endPos = static_cast<uint16_t>(source.Row(endRow).text.size());
    }
    endRow = std::min<uint16_t>(endRow, static_cast<uint16_t>(source.RowCount() - 1));
    // Copying stops at the text store's item limit.
    for (uint16_t r = startRow; r <= endRow && rows_.size() < TextStore::kMaxItems; ++r) {
        const ViewRow& from = source.Row(r);
        const std::span<const uint8_t> text(from.text);
        size_t first = r == startRow ? std::min<size_t>(startPos, text.size()) : 0;
        const size_t last = r == endRow ? std::clamp<size_t>(endPos, first, text.size()) : text.size();
        std::vector<uint8_t> prefix;
        if (r == startRow && !(from.record.Flags() & RowRecord::kTableBit)) {
            // The start is moved past control codes, so the codes rebuilt by prefixFor are not
            // copied twice.
            first = std::min<size_t>(source.SkipControlCodes(r, static_cast<uint16_t>(first)), last);
            prefix = prefixFor(text, static_cast<uint16_t>(first));
        }
        const bool closeLink = r == endRow && openLinkAt(text, last).has_value();
        const size_t length = prefix.size() + (last - first) + (closeLink ? 2 : 0);
        // Stops at the first row that would be too long; the rows copied before it are kept.
        if (length > UINT16_MAX) break;  // the row's text store cannot take it
        ViewRow row;
        row.record = withoutAnchor(from.record);
        row.tabs = from.tabs;
        row.lines = from.lines;
        row.text = std::move(prefix);
        row.text.insert(row.text.end(), text.begin() + static_cast<std::ptrdiff_t>(first),
                        text.begin() + static_cast<std::ptrdiff_t>(last));
        if (closeLink) row.text.insert(row.text.end(), std::begin(kLinkClose), std::end(kLinkClose));
        rows_.push_back(std::move(row));
    }
    // A copy that produced no rows leaves an empty frame.
    if (rows_.empty()) ClearFrame();
    layoutChanged_ = true;
    return true;
}

// This object must have at least one row. Its first row is inserted at the target's caret, and
// each further row becomes a new row after it. Returns the number of rows placed, or 0 with
// nothing changed when the caret's row would grow too long.
uint16_t RichTextObject::AppendContentTo(RichTextObject& target) {
    if (target.rows_.empty()) target.ClearFrame();
    const uint16_t row = std::min<uint16_t>(target.caretRow_, static_cast<uint16_t>(target.rows_.size() - 1));
    std::vector<uint8_t>& text = target.rows_[row].text;
    const size_t at = std::min<size_t>(target.caretPos_, text.size());
    const ViewRow& first = rows_.front();
    if (text.size() + first.text.size() > UINT16_MAX) return 0;  // the row's text store cannot take it
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), first.text.begin(), first.text.end());
    // Inserted at a row's start, the row takes the pasted first row's record.
    if (at == 0) target.rows_[row].record = first.record;
    uint16_t last = row;
    size_t end = at + first.text.size();
    uint16_t added = 1;
    // Further rows stop at the text store's item limit.
    for (size_t r = 1; r < rows_.size() && target.rows_.size() < TextStore::kMaxItems; ++r) {
        ViewRow copy;
        copy.record = rows_[r].record;
        copy.tabs = rows_[r].tabs;
        copy.text = rows_[r].text;
        copy.lines = rows_[r].lines;
        ++last;
        target.rows_.insert(target.rows_.begin() + last, std::move(copy));
        end = rows_[r].text.size();
        ++added;
    }
    // The page's objects are copied along when there are any.
    if (page_.GetCount() != 0) target.GetPage().CopyObjectsFrom(page_, false, 0, Page::kAllObjects, false, 0);
    target.caretRow_ = last;
    // The caret ends after the pasted text: at the end of the last inserted row, or in the caret
    // row at 'at' plus the first row's length.
    target.caretPos_ = target.SkipControlCodes(last, static_cast<uint16_t>(end));
    target.layoutChanged_ = true;
    return added;
}

}  // namespace lect32
