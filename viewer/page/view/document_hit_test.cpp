// Points to text positions and back, links under a position, and the selection of a document
// view. Lines are found, measured and hit where the layout placed them.
#include <algorithm>
#include <climits>

#include "page/layout/document_geometry.h"
#include "page/layout/document_view.h"
#include "text/control_codes.h"
#include "text/marker_label.h"
#include "winplat/gdi.h"
#include "winplat/user.h"

namespace lect32 {

// Walks the rows down from the top margin less scrollY_, adding each row's height, and stops at
// the first row whose bottom lies below y. For example, with a margin of 10, no scroll and heights
// 20 and 30, y 25 gives row 0, y 45 gives row 1 with top 30, and y 70 gives rows_.size() with top
// 60 and height 0. A y above the margin still gives row 0, with a top greater than y.
uint16_t DocumentView::RowFromY(int32_t y, int32_t* top, uint32_t* height) const {
    int64_t rowTop = int64_t{style_.TopMargin()} - scrollY_;
    uint16_t row = 0;
    for (; row < rows_.size(); ++row) {
        const uint32_t h = rows_[row].record.Height();
        if (y < rowTop + h) break;
        rowTop += h;
    }
    if (rows_.empty()) row = 0;
    // rowTop is summed in 64 bits, so it is clamped before it is narrowed to the 32-bit top.
    if (top) *top = static_cast<int32_t>(std::clamp<int64_t>(rowTop, INT32_MIN, INT32_MAX));
    if (height) *height = row < rows_.size() ? rows_[row].record.Height() : 0;
    return row;
}

// The placed line's place relative to the visible area, the row's top at rowTop.
void DocumentView::placeOf(uint16_t row, int32_t rowTop, uint16_t line, LineInfo& out) const {
    // Neither index is checked, so callers must pass a row and line that exist. left is in view
    // coordinates without originX_, whereas shapeX includes originX_.
    const std::vector<PlacedLine>& lines = rows_[row].placement.lines;
    const PlacedLine& placed = lines[line];
    out.line = line;
    out.lineCount = static_cast<uint16_t>(lines.size());
    out.firstChar = placed.start;
    out.charCount = placed.chars;
    out.top = static_cast<int32_t>(std::clamp<int64_t>(int64_t{rowTop} + placed.top, INT32_MIN, INT32_MAX));
    out.left = static_cast<int16_t>(style_.LeftMargin() + placed.left - scrollX_);
    out.width = placed.width;
}

// Where the placed line's shape has its x 0, in the window.
int DocumentView::shapeX(const PlacedLine& line) const {
    // Adds originX_, so the result is in window coordinates, while placeOf's left is not. HitTest
    // and PositionToPoint both measure from here, so their x values agree.
    return style_.LeftMargin() + line.textX + line.inkLeft - scrollX_ + originX_;
}

// Returns 0 when a line was found and filled in, and 1 otherwise; lineCount is set even when no
// line is found. With kNoLine it picks the first line whose bottom lies below y and still returns
// 1 if y falls in the gap above that line. With a line number, y is ignored.
int DocumentView::LocateLine(uint16_t row, int32_t rowTop, uint16_t line, int32_t y, LineInfo& out) {
    if (row >= rows_.size()) return 1;
    const std::vector<PlacedLine>& lines = rows_[row].placement.lines;
    out.lineCount = static_cast<uint16_t>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const int64_t top = int64_t{rowTop} + lines[i].top;
        const bool wanted = line == kNoLine ? y < top + lines[i].height : i == line;
        if (!wanted) continue;
        placeOf(row, rowTop, static_cast<uint16_t>(i), out);
        return line == kNoLine && y < top ? 1 : 0;
    }
    return 1;
}

// exact keeps a line that the visible bottom cuts off; otherwise the whole line above it is
// returned, possibly the last line of the previous row. noClamp returns kNoLine below the content
// instead of the last line.
uint16_t DocumentView::LineFromY(int32_t y, uint16_t& rowOut, bool exact, bool noClamp) {
    int32_t rowTop = 0;
    uint16_t row = RowFromY(y, &rowTop);
    if (rows_.empty()) {
        rowOut = 0;
        return noClamp ? kNoLine : 0;
    }
    if (row >= rows_.size()) {
        rowOut = static_cast<uint16_t>(rows_.size() - 1);
        const size_t count = rows_[rowOut].placement.lines.size();
        return noClamp ? kNoLine : static_cast<uint16_t>(count == 0 ? 0 : count - 1);
    }
    rowOut = row;
    if (y < rowTop) return 0;
    const std::vector<PlacedLine>& lines = rows_[row].placement.lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int64_t top = int64_t{rowTop} + lines[i].top;
        // A y in the gap above line i belongs to line i.
        if (top > y) return static_cast<uint16_t>(i);
        if (y >= top + lines[i].height) continue;
        if (exact || top + lines[i].height <= visibleHeight_) return static_cast<uint16_t>(i);
        // A line the visible area cuts off: the one above it, which is whole.
        if (i > 0) return static_cast<uint16_t>(i - 1);
        if (row == 0) return 0;
        rowOut = static_cast<uint16_t>(row - 1);
        const size_t count = rows_[rowOut].placement.lines.size();
        return static_cast<uint16_t>(count == 0 ? 0 : count - 1);
    }
    // y lies below the row's last line but inside the row's height.
    const size_t count = lines.size();
    return noClamp ? kNoLine : static_cast<uint16_t>(count == 0 ? 0 : count - 1);
}

// x is in window coordinates, because shapeX includes originX_. The result is a position in the
// row's text (the line's start plus the offset in its shape). It is 0 for an empty row and kNoLine
// when the line is missing or the shape finds no position.
uint16_t DocumentView::HitTest(uint16_t row, uint16_t line, int x, int32_t y) {
    (void)y;
    if (row >= rows_.size() || rows_[row].text.empty()) return 0;
    std::vector<PlacedLine>& lines = rows_[row].placement.lines;
    if (line >= lines.size()) return kNoLine;
    PlacedLine& placed = lines[line];
    // The shape is measured on the window's device context, which must be released again after the
    // query.
    HDC device = GetDC(window_);
    placed.shape.SetDevice(device);
    const uint16_t at = placed.shape.GetPositionAtX(x - shapeX(placed));
    ReleaseDC(window_, device);
    return at == LaidOutLine::kNoPosition ? kNoLine : static_cast<uint16_t>(placed.start + at);
}

// Returns false, and writes default values, when no layout exists yet or the row has no lines.
bool DocumentView::PositionToPoint(uint16_t row, uint16_t position, LineInfo* lineOut, CaretBox* caret) {
    LineInfo info;
    CaretBox box;
    if (row >= rows_.size() || laidOutWidth_ == 0 || rows_[row].placement.lines.empty()) {
        if (lineOut) *lineOut = info;
        if (caret) *caret = box;
        return false;
    }
    std::vector<PlacedLine>& lines = rows_[row].placement.lines;
    uint16_t line = 0;
    while (size_t{line} + 1 < lines.size() && position >= lines[line].start + lines[line].chars) ++line;
    PlacedLine& placed = lines[line];
    placeOf(row, GetRowTop(row), line, info);
    HDC device = GetDC(window_);
    placed.shape.SetDevice(device);
    // A position before the line's start is measured as the line's first character.
    const LaidOutLine::CharPlace place = placed.shape.GetCharX(position >= placed.start ? position - placed.start : 0);
    box.x = static_cast<int16_t>(shapeX(placed) + place.x);
    box.ascent = static_cast<int16_t>(place.ascent);
    box.descent = static_cast<int16_t>(place.descent);
    box.height = static_cast<int16_t>(place.ascent + place.descent);
    // The baseline is the line's leading plus the shape's ascent plus this character's baseline
    // offset, moved to the line's top and to originY_. The caret's top is that baseline less the
    // character's ascent.
    box.baseline = static_cast<int16_t>(placed.leading + placed.shape.Metrics().ascent + place.baseline + info.top + originY_);
    box.top = static_cast<int16_t>(box.baseline - place.ascent);
    ReleaseDC(window_, device);
    if (lineOut) *lineOut = info;
    if (caret) *caret = box;
    return true;
}

// Scans up to position, remembering the last link opening that no closing has followed. A damaged
// control sequence (length 0) ends the search with false.
bool DocumentView::GetLinkAt(uint16_t row, uint16_t position, uint8_t* firstByte, std::vector<uint8_t>* link,
                             RECT* rect) {
    if (row >= rows_.size()) return false;
    const std::vector<uint8_t>& text = rows_[row].text;
    size_t open = SIZE_MAX, at = 0;
    bool printableBefore = false;
    while (at < text.size() && at < position) {
        if (!IsControlCode(text[at])) {
            printableBefore = true;
            ++at;
            continue;
        }
        const size_t length = SequenceLength(text, at);
        if (length == 0) return false;
        if (text[at] == kCodeLinkStart) {
            open = at;
            // printableBefore is reset here, so it counts only printable text between the link's
            // opening and position.
            printableBefore = false;
        } else if (text[at] == kCodeLinkEnd) {
            open = SIZE_MAX;
        }
        at += length;
    }
    if (open == SIZE_MAX) return false;
    size_t end = at;
    bool printableAfter = false;
    // Scans forward to the link's end code or to the end of the text, noting whether printable
    // text follows.
    while (end < text.size() && text[end] != kCodeLinkEnd) {
        if (!IsControlCode(text[end])) {
            printableAfter = true;
            ++end;
            continue;
        }
        const size_t length = SequenceLength(text, end);
        if (length == 0) break;
        end += length;
    }
    // A link with no printable character on either side of position is not reported.
    if (!printableBefore && !printableAfter) return false;
    const size_t frame = SequenceLength(text, open);
    // The stored link is the opening sequence without its first two and last two bytes, and
    // firstByte is the first of those stored bytes.
    if (firstByte) *firstByte = text[open + 2];
    if (link) link->assign(text.begin() + static_cast<std::ptrdiff_t>(open + 2), text.begin() + static_cast<std::ptrdiff_t>(open + frame - 2));
    if (rect) {
        LineInfo firstLine, lastLine;
        CaretBox first, last;
        // The rectangle runs from the caret just after the opening sequence to the caret at the
        // link's end.
        PositionToPoint(row, static_cast<uint16_t>(open + frame), &firstLine, &first);
        PositionToPoint(row, static_cast<uint16_t>(end), &lastLine, &last);
        *rect = RECT{first.x, first.top, last.x, static_cast<LONG>(last.top + last.height)};
        // A link that wraps onto another line takes the first line's full width instead.
        if (firstLine.line != lastLine.line) {
            rect->left = firstLine.left;
            rect->right = firstLine.left + firstLine.width;
        }
        RECT window{};
        // Converts the rectangle to screen coordinates. Without a window the offset is zero.
        if (window_) GetWindowRect(window_, &window);
        OffsetRect(rect, window.left, window.top);
    }
    return true;
}

// out is changed only when the link is found and decodes without error.
bool DocumentView::GetLinkAt(uint16_t row, uint16_t position, const LinkDecoding& how, TextLink& out, bool withRect) {
    TextLink link;
    if (!GetLinkAt(row, position, &link.firstByte, &link.stored, withRect ? &link.rect : nullptr)) return false;
    if (link.target.Decode(link.stored, false, how.sourceDocument, how.ownerIsMainPageWindow, how.resolver) < 0) return false;
    out = std::move(link);
    return true;
}

// ---- selection ------------------------------------------------------------------------------

void DocumentView::SetSelection(uint16_t anchorRow, uint16_t anchorPos, uint16_t row, uint16_t pos, bool shown) {
    // Does nothing until a layout exists, or while style_.group80Byte is set.
    if (laidOutWidth_ == 0 || style_.group80Byte != 0) return;
    // A selection made while none is active is always shown.
    if (!shown && !selection_.active) shown = true;
    // The anchor and the moving end are put in document order, so start never follows end.
    const bool swap = row < anchorRow || (row == anchorRow && pos < anchorPos);
    const uint16_t startRow = swap ? row : anchorRow, startPos = swap ? pos : anchorPos;
    const uint16_t endRow = swap ? anchorRow : row, endPos = swap ? anchorPos : pos;
    // An empty range is not a selection: it collapses any active one, with the caret at its start.
    if (startRow == endRow && startPos == endPos) {
        CollapseSelection(false);
        return;
    }
    const Selection old = selection_;
    selection_ = Selection{true, shown, startRow, startPos, endRow, endPos};
    if (old.active && old.shown) {
        // Only the rows between the two selections' differing ends are painted again.
        if (old.startRow != startRow || old.startPos != startPos)
            InvertRange(std::min(old.startRow, startRow), 0, std::max(old.startRow, startRow), 1, shown);
        if (old.endRow != endRow || old.endPos != endPos)
            InvertRange(std::min(old.endRow, endRow), 0, std::max(old.endRow, endRow), 1, shown);
    } else if (shown) {
        // A new selection inverts exactly its own range.
        InvertRange(startRow, startPos, endRow, endPos, true);
    }
}

// The caret goes to the chosen end and is moved past control codes there. The old range is
// inverted back only if it was painted, and refresh_ asks for a redraw.
void DocumentView::CollapseSelection(bool toEnd) {
    if (!selection_.active) return;
    caretRow_ = toEnd ? selection_.endRow : selection_.startRow;
    caretPos_ = SkipControlCodes(caretRow_, toEnd ? selection_.endPos : selection_.startPos);
    const Selection old = selection_;
    selection_.active = false;
    selection_.shown = false;
    if (old.shown) InvertRange(old.startRow, old.startPos, old.endRow, old.endPos, false);
    refresh_ = true;
}

// Collapses toward the start, so the caret lands at the selection's start.
void DocumentView::EndSelection() {
    if (selection_.active) CollapseSelection(false);
}

}  // namespace lect32
