// Laying a table out: every cell's text reflowed at its width, then the row heights from the
// tallest content share of each row and the borders around it.
#include <algorithm>
#include <limits>

#include "page/layout/table_math.h"
#include "page/layout/table_object.h"
#include "winplat/refusal.h"

namespace lect32 {

namespace {

// Reports refusals under the table layout's name; its log call here records the failure without
// stopping the layout.
constexpr winplat::Refuser refuse("lect32: table layout");

}  // namespace

// Loads the owner into the shared editor, which stores the previous cell's pending edits. The
// editor is sized to the span's width less the halves of its side lines, never below 0, and to its
// stored height. The text is reflowed on dc, the content height is recorded and the reflowed text
// is written back.
void TableObject::reflowCell(int cell, HDC dc, const TableLines& lines) {
    SelectCell(cell, false);
    const TableCell c = Cell(cell);
    const auto [row, column] = place(cell);
    const TableSize size = spannedSize(c, row, column);
    const int width = size.width - table_math::CeilHalf(lines.vertical[size_t(column)]) -
                      table_math::FloorHalf(lines.vertical[size_t(column + c.columnSpan)]);
    editor_->SetSize(std::max(width, 0), size.height);
    TableCell measured = c;
    measured.contentHeight = std::max(editor_->Reflow(dc), 0);
    SetCell(cell, measured);
    // A failed write leaves the old stored text and is only logged.
    if (!putText(cell, editor_->Serialize())) refuse.log("the cell's text does not fit the table's store");
}

// A row is as tall as its tallest column: that column's owner's content share for this row of the
// span, plus the halves of the cell's resolved top and bottom borders. The halves of the row's own
// boundary lines are then added.
int32_t TableObject::rowHeightFor(int row, const TableLines& lines) {
    int64_t tallest = 0;
    std::array<CellBorder, 4> borders;
    for (int column = 0; column < columns_; ++column) {
        const int cell = cellAt(row, column);
        const int o = GetOwnerCell(cell);
        const TableCell owner = Cell(o);
        // The row's place in its owner's span: an owner at row 2 gives row 3 index 1.
        const int index = row - place(o).first;
        const int64_t share = ContentShare(owner.contentHeight, owner.rowSpan, index);
        GetCellBorders(cell, borders, true);
        tallest = std::max(tallest, share + table_math::CeilHalf(borders[kSideTop].width) + table_math::FloorHalf(borders[kSideBottom].width));
    }
    return table_math::Saturate(table_math::CeilHalf(lines.horizontal[size_t(row)]) + table_math::FloorHalf(lines.horizontal[size_t(row) + 1]) + tallest);
}

int32_t TableObject::Layout(HDC dc, TablePrinting* printing) {
    const TableLines lines = ComputeLines();
    // Pending edits are stored first, because the reflows load other cells into the editor and
    // forgetCells drops the kept layouts.
    if (current_ != kNoCell && editor_->HasChanges(0)) StoreCell();
    forgetCells();  // fonts, styles or the resolution may have changed: paints lay cells out afresh
    for (int n = 0; n < CellCount(); ++n) {
        // Covered cells are skipped; their text belongs to their owner.
        if (!Cell(n).Covered()) reflowCell(n, dc, lines);
    }
    int64_t total = 0;
    int64_t sheet = 0;
    for (int row = 0; row < rows_; ++row) {
        const int32_t height = rowHeightFor(row, lines);
        for (int column = 0; column < columns_; ++column) {
            TableCell c = Cell(cellAt(row, column));
            c.height = height;
            SetCell(cellAt(row, column), c);
        }
        if (printing) {
            // A row that overflows what is left of the sheet starts a new one. With printable
            // 1000, offset 900 and a row of 150, the offset becomes 0 and the sheet holds 150.
            // Only offsets are tracked here; the total still counts every row.
            if (int64_t{printing->PrintedOffset()} + sheet + height > printing->PrintableHeight()) {
                printing->SetPrintedOffset(0);
                sheet = 0;
            }
            sheet += height;
        }
        total += height;
    }
    const int top = lines.horizontal.front();
    const int bottom = lines.horizontal.back();
    const int left = lines.vertical.front();
    const int right = lines.vertical.back();
    // The outer margins are the parts of the outer lines outside the cells: the floor half on the
    // left and top, the ceiling half on the right and bottom, as the cells keep the other halves.
    outer_ = {static_cast<uint8_t>(table_math::FloorHalf(left)), static_cast<uint8_t>(table_math::CeilHalf(right)),
              static_cast<uint8_t>(table_math::FloorHalf(top)), static_cast<uint8_t>(table_math::CeilHalf(bottom))};
    // The editor holds whichever cell was reflowed last; clearing current_ makes the next
    // selection load its cell afresh.
    current_ = kNoCell;
    return table_math::Saturate(total + outer_.top + outer_.bottom);
}

}  // namespace lect32
