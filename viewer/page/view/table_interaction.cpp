// How the document view reaches into a table: every mouse event, command, search, tooltip and
// copy loads the cell concerned into the one cell editor and forwards to it, the point moved into
// the editor's own coordinates. Covered cells belong to their owner and are never loaded here.
#include <algorithm>
#include <array>

#include "page/model/object_text_frame.h"
#include "page/layout/table_math.h"
#include "page/layout/table_object.h"
#include "store/containers/mem_writer.h"
#include "winplat/draw.h"
#include "winplat/owners.h"
#include "winplat/user.h"

namespace lect32 {

namespace {

// Command codes and the feature bit each needs from the objects inside the cells.
bool allowedByFeatures(int code, uint32_t features) {
    // Bits of features_ tell which kinds of object the cells hold. Commands 2, 3, 5, 11 and 13
    // need text objects, 9 needs media objects, and 6 and 10 need active objects. Every other code
    // passes.
    constexpr uint32_t kTextObjects = 0x01;
    constexpr uint32_t kActiveObjects = 0x04;
    constexpr uint32_t kMediaObjects = 0x08;
    switch (code) {
    case 2: case 3: case 5: case 11: case 13: return (features & kTextObjects) != 0;
    case 9: return (features & kMediaObjects) != 0;
    case 6: case 10: return (features & kActiveObjects) != 0;
    default: return true;
    }
}

}  // namespace

// The column whose band holds x (table coordinates): left of the table column 0 (side 1), past
// the last band the last column, and side 2 beyond the right outer margin plus two pixels.
int TableObject::columnAt(int x, int& side) {
    // side is only ever set, never cleared, so callers reset it to 0 first.
    if (x < 0) {
        side = 1;
        return 0;
    }
    // The running left edge is 64-bit so a sum of wide columns cannot overflow.
    int64_t left = 0;
    for (int column = 0; column < columns_; ++column) {
        const int width = ColumnWidth(column);
        if (x < left + width) return column;
        left += width;
    }
    // With widths 50 and 60 the bands end at 110. For x = 130 and an outer right margin of 10, 130
    // − 110 = 20 > 12, so the result is side 2 and column 1.
    if (x - left > outer_.right + 2) side = 2;
    return columns_ - 1;
}

int TableObject::HitCell(int x, int y, int& side) {
    side = 0;
    // An empty table has no cell to hit at all.
    if (CellCount() == 0) return kNoCell;
    const Origin origin = screenOrigin(0);
    const int64_t ty = int64_t{y} - origin.y;
    // A point above the table takes row 0, and one below every row takes the last row. With row
    // heights 20 and 30, ty = 25 falls in row 1.
    int row = ty < 0 ? 0 : rows_ - 1;
    int64_t top = 0;
    for (int r = 0; r < rows_ && ty >= 0; ++r) {
        const int32_t height = RowHeight(r);
        if (ty < top + height) {
            row = r;
            break;
        }
        top += height;
    }
    const int column = columnAt(table_math::Coordinate(int64_t{x} - origin.x), side);
    // A hit on a covered cell is turned into the cell that covers it.
    return GetOwnerCell(cellAt(row, column));
}

// The point relative to the cell's editor, which sits at the inner box moved down by the text
// offset of the cell's vertical alignment.
POINT TableObject::editorPoint(int cell, int x, int y) {
    const Origin origin = screenOrigin(0);
    const TableLines lines = ComputeLines();
    const POINT box = cellBox(cell, &lines);
    // The offset depends on the cell's full height, so a cell aligned to the middle or bottom
    // moves its text, and the point, down.
    const int offset = GetTextOffset(cell, cellSize(cell, &lines).height);
    return {table_math::Coordinate(int64_t{x} - origin.x - box.x),
            table_math::Coordinate(int64_t{y} - origin.y - box.y - offset)};
}

void TableObject::OnLeftButtonDown(HWND window, WPARAM keys, int x, int y) {
    int side = 0;
    const int cell = HitCell(x, y, side);
    if (cell == kNoCell) return;
    // Any selection is collapsed first, whether a cell range or a selection inside the caret cell.
    // Only then is the hit cell loaded, made the caret cell, and clicked.
    CollapseSelection(true);
    SelectCell(cell, true);
    caret_ = cell;
    editor_->Click(window, keys, editorPoint(cell, x, y));
}

int TableObject::OnSetCursor(int x, int y) {
    int side = 0;
    const int cell = HitCell(x, y, side);
    if (cell == kNoCell) return 0;
    SelectCell(cell, true);
    return editor_->UpdateCursor(editorPoint(cell, x, y));
}

int TableObject::OnMouseMove(int x, int y, WPARAM keys) {
    int side = 0;
    const int cell = HitCell(x, y, side);
    if (cell == kNoCell) return 0;
    SelectCell(cell, true);
    editor_->MouseMove(editorPoint(cell, x, y), keys);
    // What the move left in the editor is stored back with the cell before any other cell is
    // loaded.
    StoreCell();
    return 0;
}

bool TableObject::HitTest(int grade) {
    // The loaded cell is stored first, so the change flags include edits still held in the editor.
    // Grade 1 asks about layout only, and any other grade asks about either kind of change.
    StoreCell();
    return grade == 1 ? layoutChanged_ != 0 : (layoutChanged_ != 0 || contentChanged_ != 0);
}

int TableObject::DispatchCommand(int code, int argument, void* data) {
    // Counts are kept by the code's low byte, so code 260 is counted under 4.
    if (reader_) ++reader_->commandCounts[static_cast<uint8_t>(code)];
    if (code == 13) return 0;  // never meant for the cells
    if (code == 11) rangeSelected_ = 0;
    if (code == 8 && CellCount() > kMaxCommandCells) return 0;
    if (!allowedByFeatures(code, features_)) return 0;
    const int before = current_;
    int result = 0;
    // The command is run on every uncovered cell in turn. Only the cells whose editor accepted it
    // are stored back, and the result is 1 if any cell did.
    for (int n = 0; n < CellCount(); ++n) {
        if (Cell(n).Covered()) continue;
        SelectCell(n, true);
        if (editor_->DoCommand(code, argument, data) == 0) continue;
        StoreCell();
        result = 1;
    }
    // After command 6 the cell loaded before is loaded again, if it still exists.
    if (code == 6 && Contains(before)) SelectCell(before, true);
    // After command 4, a layout change is reported as a content change instead.
    if (code == 4 && layoutChanged_) {
        layoutChanged_ = 0;
        contentChanged_ = 1;
    }
    return result;
}

void TableObject::CollapseSelection(bool notify) {
    // The order is fixed. A range selection is ended first; otherwise a selection inside the caret
    // cell is collapsed. The owner is told the caret left only when there was nothing to collapse.
    if (rangeSelected_) {
        EndRangeSelection(0);
        return;
    }
    if (Contains(caret_)) {
        SelectCell(caret_, true);
        if (editor_->HasSelection()) {
            editor_->CollapseSelection(false);
            return;
        }
    }
    if (notify && owner_) SendMessageA(owner_, kCaretLeftMessage, 0, 0);
}

int TableObject::CollapseSelectionToStart() {
    if (rangeSelected_) {
        EndRangeSelection(0);
        return 0;
    }
    // -1 means the caret is not in any cell of this table.
    if (!Contains(caret_)) return -1;
    SelectCell(caret_, true);
    editor_->CollapseSelection(false);
    return 0;
}

void TableObject::EnterCaret(int kind, int x) {
    if (CellCount() == 0) return;
    if (inverted_) SetSelectionShown(false);
    int cell = GetOwnerCell(0);
    POINT at{0, 0};
    // Kind 1 enters at the bottom-right of the last cell. Kinds 2 and 3 enter the top or bottom
    // row in the column under x. Any other kind enters the first cell at 0,0.
    if (kind == 1) {
        cell = GetOwnerCell(CellCount() - 1);
        const TableSize inner = GetCellSize(cell, true);
        at = {inner.width, inner.height};
    } else if (kind == 2 || kind == 3) {
        int side = 0;
        const int tx = table_math::Coordinate(int64_t{x} - originX_ - viewLeft_);
        const int column = columnAt(tx, side);
        cell = GetOwnerCell(cellAt(kind == 2 ? 0 : rows_ - 1, column));
        const POINT box = GetCellBox(cell, true);
        // The caret's x inside the cell is never left of the box, and it is counted from the left
        // margin onwards.
        at.x = Cell(cell).margins[kSideLeft] + std::max<int>(tx - box.x, 0);
        at.y = kind == 2 ? 0 : GetCellSize(cell, true).height;
    }
    caret_ = cell;
    SelectCell(cell, true);
    editor_->Click(owner_, 0, at);
    editor_->SetCaretX(at.x);
}

// Inverts the inner box of every cell that is not covered (only those of the range when asked)
// on the owner window.
void TableObject::invertCells(bool rangeOnly) {
    // Without an owner window or a device context nothing is drawn. Because DSTINVERT is undone by
    // a second pass, the same call both shows and hides the cells.
    if (!owner_) return;
    const winplat::BorrowedDc dc(owner_);
    if (!dc) return;
    const Origin origin = screenOrigin(0);
    const TableLines lines = ComputeLines();
    for (int n = 0; n < CellCount(); ++n) {
        if (Cell(n).Covered() || (rangeOnly && !inRange(n))) continue;
        const POINT box = cellBox(n, &lines);
        const TableSize size = cellSize(n, &lines);
        const int left = table_math::Coordinate(int64_t{origin.x} + box.x);
        const int top = table_math::Coordinate(int64_t{origin.y} + box.y);
        PatBlt(dc.get(), left, top, size.width, size.height, DSTINVERT);
    }
}

void TableObject::SetSelectionShown(bool shown) {
    // The cells are inverted only when the shown state changes. Any range inversion is erased
    // first so that the two inversions never overlap.
    if (shown == (inverted_ != 0)) return;
    EndRangeSelection(0);
    invertCells(false);
    inverted_ = shown ? 1 : 0;
}

int TableObject::LocateRow(int row, int32_t y, int& foundRow, int32_t& top, int32_t& height) {
    int64_t sum = 0;
    for (int r = 0; r < rows_; ++r) {
        const int32_t h = RowHeight(r);
        // With row ≥ 0 the matching index is found, and 1 is returned if the index is out of
        // range. With a negative row the row holding y is found, and 2 is returned if none holds
        // it. For heights 20 and 30, y = 25 gives row 1, top 20, height 30.
        if (row >= 0 ? r == row : (y >= sum && y < sum + h)) {
            foundRow = r;
            top = table_math::Saturate(sum);
            height = h;
            return 0;
        }
        sum += h;
    }
    return row >= 0 ? 1 : 2;
}

POINT TableObject::PositionToPoint(int& height) {
    height = 0;
    // The caret cell is used, or cell 0 when the caret lies outside the table.
    const int cell = GetOwnerCell(Contains(caret_) ? caret_ : 0);
    if (cell == kNoCell) return {0, 0};
    SelectCell(cell, true);
    const POINT caret = editor_->CaretPoint(height);
    const POINT origin = editorPoint(cell, 0, 0);  // minus the editor's place
    // editorPoint at 0,0 is the negated place of the editor. Subtracting it adds back the origin,
    // the cell box and the alignment offset, which puts the caret in the same coordinates as the
    // mouse points.
    return {table_math::Coordinate(int64_t{caret.x} - origin.x), table_math::Coordinate(int64_t{caret.y} - origin.y)};
}

bool TableObject::FindText(const QueryWords& query, std::vector<bool>& found, size_t& foundCount,
                           const ViewWordFinder& find) {
    // The search stops at the first cell that finds the query. Cells are only loaded here, never
    // stored back.
    for (int n = 0; n < CellCount(); ++n) {
        if (Cell(n).Covered()) continue;
        SelectCell(n, false);
        if (editor_->FindText(query, found, foundCount, find)) return true;
    }
    return false;
}

void TableObject::MarkFoundWords(const QueryWords& query, const ViewWordFinder& find) {
    // Each cell is stored after marking, so the marks stay with it.
    for (int n = 0; n < CellCount(); ++n) {
        if (Cell(n).Covered()) continue;
        SelectCell(n, false);
        editor_->MarkFoundWords(query, find);
        StoreCell();
    }
}

int TableObject::ShowTooltip(HWND target, int x, int y) {
    // Large tables show no tooltips. Otherwise the first cell whose editor shows one wins, each
    // editor getting the point in its own coordinates.
    if (CellCount() > kMaxTooltipCells) return 0;
    for (int n = 0; n < CellCount(); ++n) {
        if (Cell(n).Covered()) continue;
        SelectCell(n, true);
        if (const int shown = editor_->ShowTooltip(target, editorPoint(n, x, y))) return shown;
    }
    return 0;
}

bool TableObject::WriteText(MemWriter& out, bool selectedOnly) {
    if (selectedOnly && !rangeSelected_) {
        // Without a range of cells, the selection inside the caret's cell.
        if (!Contains(caret_)) return false;
        SelectCell(caret_, false);
        return editor_->CopySelectionTo(out);
    }
    // The whole table is written, or with selectedOnly the rectangle spanned by the anchor and end
    // cells.
    int firstRow = 0, lastRow = rows_ - 1, firstColumn = 0, lastColumn = columns_ - 1;
    if (selectedOnly) {
        const auto [anchorRow, anchorColumn] = place(rangeAnchor_);
        const auto [endRow, endColumn] = place(rangeEnd_);
        firstRow = std::min(anchorRow, endRow);
        lastRow = std::max(anchorRow, endRow);
        firstColumn = std::min(anchorColumn, endColumn);
        lastColumn = std::max(anchorColumn, endColumn);
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int cell = cellAt(row, column);
            // A covered cell writes no text but still keeps its tab, so the columns line up. A 2×2
            // table gives "a\tb\r\nc\td\r\n".
            if (!Cell(cell).Covered()) {
                SelectCell(cell, false);
                if (!editor_->WriteText(out)) return false;
            }
            if (column != lastColumn) out.WriteByte('\t');
        }
        out.WriteBytes("\r\n", 2);
    }
    return !out.error();
}

// The caret goes to the bottom-right corner of the cell's inner area.
void TableObject::clickCorner(int cell) {
    caret_ = cell;
    SelectCell(cell, true);
    const TableSize inner = GetCellSize(cell, true);
    editor_->Click(owner_, 0, POINT{inner.width, inner.height});
}

void TableObject::EndRangeSelection(int where) {
    if (!rangeSelected_) return;
    // The range's inversion is erased before the flag is cleared. Where 1 puts the caret in the
    // rectangle's top-left cell, where 2 in its bottom-right cell, and 0 leaves the caret where it
    // was.
    invertCells(true);
    const auto [anchorRow, anchorColumn] = place(rangeAnchor_);
    const auto [endRow, endColumn] = place(rangeEnd_);
    rangeSelected_ = 0;
    if (where == 1) clickCorner(GetOwnerCell(cellAt(std::min(anchorRow, endRow), std::min(anchorColumn, endColumn))));
    if (where == 2) clickCorner(GetOwnerCell(cellAt(std::max(anchorRow, endRow), std::max(anchorColumn, endColumn))));
}

}  // namespace lect32
