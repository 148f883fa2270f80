// The table's stored form, its cells' records and texts, and the one cell editor moved between
// them.
#include "page/layout/table_object.h"

#include <algorithm>
#include <limits>

#include "page/layout/formatted_cell_text.h"
#include "page/model/page_style.h"
#include "page/layout/table_math.h"
#include "store/containers/mem_reader.h"
#include "text/font_cache.h"
#include "winplat/refusal.h"

namespace lect32 {

namespace {

// Each call returns the value it is given after reporting the reason, so a failing read returns
// false in one statement.
constexpr winplat::Refuser refuse("lect32: table");

// The fewest bytes a stored cell takes: two lengths and its record.
constexpr size_t kSmallestCell = 2 + 2 + TableCell::kSize;

int16_t clampToShort(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

// Spans reach at most to the grid's edge; no span is less than one cell.
uint16_t cutSpan(uint16_t span, int first, int count) {
    // A span is held to [1, cells left to the edge]: span 5 from column 3 of 6 becomes 3, and span
    // 0 becomes 1.
    return static_cast<uint16_t>(std::clamp<int>(span, 1, count - first));
}

}  // namespace

// Without an editor of its own, the table builds a FormattedCellText over the same colour table
// and text parts.
TableObject::TableObject(const ColourTable* colours, std::unique_ptr<TableCellEditor> editor, TextParts* text,
                         ReaderTables* reader)
    : colours_(colours),
      reader_(reader),
      editor_(editor ? std::move(editor) : std::make_unique<FormattedCellText>(colours, text)) {}

// The kept layouts belong to the old window and are dropped.
void TableObject::SetOwnerWindow(HWND window) {
    owner_ = window;
    forgetCells();
    editor_->SetOwnerWindow(window);
}

void TableObject::clear() {
    forgetCells();
    texts_.Clear();
    records_.clear();
    rows_ = 0;
    columns_ = 0;
    current_ = kNoCell;
    caret_ = kNoCell;
    rangeSelected_ = 0;
    features_ = 0;
}

// ---- stored form -------------------------------------------------------------------------------

bool TableObject::Read(MemReader& reader) {
    // The byte reader starts at the MemReader's position, which then skips exactly what was
    // consumed, whether or not the read succeeded.
    winplat::ByteReader in(reader.data() + reader.position(), reader.remaining());
    const bool read = Read(in);
    reader.Skip(static_cast<uint32_t>(in.position()));
    return read;
}

bool TableObject::Read(winplat::ByteReader& in) {
    clear();
    in.u8();  // the kind: writers store 0, and nothing reads it
    const uint16_t rows = in.u16();
    const uint16_t columns = in.u16();
    if (!in.ok()) return refuse(false, "the stream ends before the table's size");
    if (rows == 0 || columns == 0) return refuse(false, "a table without cells");
    // Two 16-bit sizes multiply past an int: count in 64 bits before comparing.
    const int64_t count = int64_t{rows} * columns;
    if (count > kMaxCells) return refuse(false, "more cells than a table holds");
    // Every cell takes at least kSmallestCell bytes, so a size the remaining bytes cannot hold is
    // refused before any cell is stored.
    if (static_cast<uint64_t>(count) * kSmallestCell > in.remaining()) {
        return refuse(false, "more cells than the stream holds");
    }
    rows_ = static_cast<int16_t>(rows);
    columns_ = static_cast<int16_t>(columns);
    // A failure part way clears the table, so no half-read grid is kept.
    if (!readCells(in, static_cast<int>(count))) {
        clear();
        return false;
    }
    normaliseCells();
    return true;
}

bool TableObject::readCells(winplat::ByteReader& in, int count) {
    for (int n = 0; n < count; ++n) {
        // Each cell is a 16-bit text length and the text, then a 16-bit record length and the
        // record.
        const std::span<const uint8_t> text = in.view(in.u16());
        const uint16_t recordLength = in.u16();
        if (!in.ok()) return refuse(false, "a cell's text runs past the stream");
        if (recordLength != TableCell::kSize) return refuse(false, "a cell record that is not 36 bytes");
        const std::span<const uint8_t> record = in.view(recordLength);
        if (!in.ok()) return refuse(false, "a cell's record runs past the stream");
        // The scan checks the text and adds the kinds of objects it holds to features_.
        if (!ScanCellObjectKinds(text, features_)) return refuse(false, "a cell's text record is damaged");
        if (!appendCell(text, record)) return refuse(false, "the cells do not fit the table's stores");
    }
    return true;
}

bool TableObject::appendCell(std::span<const uint8_t> text, std::span<const uint8_t> record) {
    if (record.size() != TableCell::kSize) return false;
    const uint16_t t = texts_.AddItem();
    // Cell n's text must be text item n, so the new item's index has to equal the record count.
    if (t == TextStore::kNoItem || size_t(t) != records_.size()) return false;
    if (!putText(t, text)) return false;
    records_.push_back(TableCell::Decode(record.first<TableCell::kSize>()));
    return true;
}

// Drops the cell's kept layout, sets the item's length and copies the bytes in; empty text only
// sets the length to 0.
bool TableObject::putText(int cell, std::span<const uint8_t> bytes) {
    forgetCell(cell);
    const auto n = static_cast<uint16_t>(cell);
    if (!texts_.SetItemLength(n, static_cast<uint32_t>(bytes.size()))) return false;
    if (bytes.empty()) return true;
    uint8_t* into = texts_.LockItem(n);
    if (!into) return false;
    std::copy(bytes.begin(), bytes.end(), into);
    texts_.UnlockItem(n);
    return true;
}

// Makes every record one the grid can stand: spans cut at the edge, owners that are themselves
// covered, out of the grid or not spanning the cell dropped (the cell stands alone), and sizes
// that a layout would turn into negative extents raised to 0.
void TableObject::normaliseCells() {
    std::vector<TableCell> cells;
    cells.reserve(size_t(CellCount()));
    for (int n = 0; n < CellCount(); ++n) cells.push_back(Cell(n));
    // The original records stay unchanged, so ownership is judged by the cells' covered state as
    // read, not as repaired earlier in the loop.
    const std::vector<TableCell> stored = cells;
    for (int n = 0; n < CellCount(); ++n) {
        TableCell& c = cells[size_t(n)];
        const auto [row, column] = place(n);
        c.columnSpan = cutSpan(c.columnSpan, column, columns_);
        c.rowSpan = cutSpan(c.rowSpan, row, rows_);
        c.width = std::max<int16_t>(c.width, 0);
        c.height = std::max<int32_t>(c.height, 0);
        c.contentHeight = std::max<int32_t>(c.contentHeight, 0);
    }
    for (int n = 0; n < CellCount(); ++n) {
        TableCell& c = cells[size_t(n)];
        if (!c.Covered()) continue;
        const int o = c.owner;
        // An owner must lie in the grid, be another cell and not be covered itself; the cell must
        // then lie inside the owner's cut span.
        bool sound = o < CellCount() && o != n && !stored[size_t(o)].Covered();
        if (sound) {
            const auto [row, column] = place(n);
            const auto [ownerRow, ownerColumn] = place(o);
            const TableCell& owner = cells[size_t(o)];
            sound = row >= ownerRow && row < ownerRow + owner.rowSpan && column >= ownerColumn &&
                    column < ownerColumn + owner.columnSpan;
        }
        if (!sound) {
            c.owner = TableCell::kNoOwner;
            c.columnSpan = 1;
            c.rowSpan = 1;
        }
    }
    for (int n = 0; n < CellCount(); ++n) {
        // Only changed records are written back, compared by their encoded bytes; SetCell also
        // drops their kept layouts.
        if (cells[size_t(n)].Encode() != stored[size_t(n)].Encode()) SetCell(n, cells[size_t(n)]);
    }
}

// Pending edits are stored first so the copy has them. The records go across as they stand, and
// any failure leaves the target cleared.
bool TableObject::CopyTo(TableObject& target) {
    if (&target == this) return true;
    StoreCell();
    target.clear();
    for (int n = 0; n < CellCount(); ++n) {
        const std::vector<uint8_t> text = CellText(n);
        const auto record = Cell(n).Encode();
        if (!target.appendCell(text, record)) {
            target.clear();
            return refuse(false, "the copy's stores cannot take the cells");
        }
    }
    target.rows_ = rows_;
    target.columns_ = columns_;
    target.features_ = features_;
    return true;
}

// A covered cell is never loaded: its stored text counts as it is.
uint32_t TableObject::GetSerializedSize() {
    uint32_t total = 0;
    for (int n = 0; n < CellCount(); ++n) {
        if (Cell(n).Covered()) {
            total += texts_.GetItemLength(static_cast<uint16_t>(n));
            continue;
        }
        SelectCell(n, false);
        total += editor_->SerializedSize();
    }
    return total;
}

// ---- cells -------------------------------------------------------------------------------------

TableCell TableObject::Cell(int cell) {
    // An index outside the grid or the records gives a default record.
    return Contains(cell) && size_t(cell) < records_.size() ? records_[size_t(cell)] : TableCell{};
}

void TableObject::SetCell(int cell, const TableCell& record) {
    if (!Contains(cell) || size_t(cell) >= records_.size()) return;
    // A new record invalidates the cell's kept layout.
    forgetCell(cell);
    // The geometry indexes lines by spans: they never reach past the grid.
    TableCell fitted = record;
    const auto [row, column] = place(cell);
    fitted.columnSpan = cutSpan(record.columnSpan, column, columns_);
    fitted.rowSpan = cutSpan(record.rowSpan, row, rows_);
    records_[size_t(cell)] = fitted;
}

std::vector<uint8_t> TableObject::CellText(int cell) {
    if (!Contains(cell)) return {};
    const std::string bytes = texts_.CopyItem(static_cast<uint16_t>(cell));
    return {bytes.begin(), bytes.end()};
}

// Follows ownership one step only: a covered cell with an owner in the grid gives that owner, any
// other cell in the grid gives itself, and an index outside the grid gives kNoCell.
int TableObject::GetOwnerCell(int cell) {
    if (!Contains(cell)) return kNoCell;
    const TableCell c = Cell(cell);
    return c.Covered() && Contains(c.owner) ? c.owner : cell;
}

void TableObject::SelectCell(int cell, bool placeEditorOnCell) {
    cell = GetOwnerCell(cell);
    if (cell == kNoCell) return;
    // Reselecting the current owner keeps the editor's text and at most moves it.
    if (cell == current_) {
        if (placeEditorOnCell) placeEditor(cell);
        return;
    }
    if (current_ != kNoCell && editor_->HasChanges(0)) StoreCell();
    const std::vector<uint8_t> text = CellText(cell);
    editor_->Load(text);
    editor_->ApplyCellStyle(styleOf(Cell(cell)));
    current_ = cell;
    if (placeEditorOnCell) placeEditor(cell);
}

CellTextStyle TableObject::styleOf(const TableCell& cell) {
    CellTextStyle style;
    style.background = cell.background;
    style.picture = cell.picture;
    style.margins = cell.margins;
    style.width = cell.width;
    return style;
}

// Keeps one laid-out editor per cell for painting, reused while the width and layout resolution
// match and rebuilt otherwise. The current cell is excluded because the shared editor holds it.
// Returns null when no keeper can be made.
TableObject::KeptCell* TableObject::keptCell(int cell, int width) {
    if (!Contains(cell) || cell == current_) return nullptr;
    // Past the limit a cell is loaded for each paint, so a large table costs time, not memory.
    if (cell >= keptCellLimit_) return nullptr;
    const size_t kept = size_t(std::min(CellCount(), keptCellLimit_));
    // Resizing keeps the entries that still fit, so existing keepers survive.
    if (kept_.size() != kept) kept_.resize(kept);
    KeptCell& keeper = kept_[size_t(cell)];
    const int16_t resolution = editor_->LayoutResolution();
    if (keeper.editor && keeper.width == width && keeper.resolution == resolution) return &keeper;
    keeper.editor = editor_->MakeKeeper();
    if (!keeper.editor) return nullptr;
    keeper.editor->Load(CellText(cell));
    keeper.editor->ApplyCellStyle(styleOf(Cell(cell)));
    keeper.loadedHeight = keeper.editor->TextHeight();
    keeper.width = width;
    keeper.resolution = resolution;
    return &keeper;
}

void TableObject::forgetCell(int cell) {
    if (cell >= 0 && size_t(cell) < kept_.size()) kept_[size_t(cell)] = KeptCell{};
}

// The editor goes to the screen origin plus the owner's inner box, lowered by the alignment's text
// offset, and takes the inner size.
void TableObject::placeEditor(int cell) {
    const TableLines lines = ComputeLines();
    const POINT box = cellBox(cell, &lines);
    const TableSize size = cellSize(cell, &lines);
    const Origin origin = screenOrigin(0);
    editor_->Place(table_math::Coordinate(int64_t{origin.x} + box.x),
                   table_math::Coordinate(int64_t{origin.y} + box.y + GetTextOffset(cell, size.height)));
    editor_->SetSize(size.width, size.height);
}

void TableObject::StoreCell() {
    // With no cell loaded there is nothing to store.
    if (!Contains(current_)) return;
    if (editor_->HasChanges(1)) layoutChanged_ = 1;
    else if (editor_->HasChanges(0)) contentChanged_ = 1;
    if (!putText(current_, editor_->Serialize())) refuse.log("the cell's text does not fit the table's store");
}

void TableObject::SetRangeSelection(int anchor, int end) {
    // The range is only set when both ends lie in the grid.
    if (!Contains(anchor) || !Contains(end)) return;
    rangeSelected_ = 1;
    rangeAnchor_ = anchor;
    rangeEnd_ = end;
}

bool TableObject::inRange(int cell) const {
    // Covers the rectangle the two ends span in either order: anchor (3,1) and end (1,4) cover
    // rows 1 to 3 and columns 1 to 4.
    if (!rangeSelected_) return false;
    const auto [row, column] = place(cell);
    const auto [anchorRow, anchorColumn] = place(rangeAnchor_);
    const auto [endRow, endColumn] = place(rangeEnd_);
    return row >= std::min(anchorRow, endRow) && row <= std::max(anchorRow, endRow) &&
           column >= std::min(anchorColumn, endColumn) && column <= std::max(anchorColumn, endColumn);
}

// ---- position, style, zoom ---------------------------------------------------------------------

void TableObject::SetOrigin(int16_t x, int32_t y) {
    originX_ = x;
    originY_ = y;
}

void TableObject::SetScrollOffset(int16_t x, int32_t y) {
    scrollX_ = x;
    scrollY_ = y;
}

void TableObject::SetPageStyle(const PageStyle& style) {
    viewLeft_ = style.LeftMargin();
    viewRight_ = style.RightMargin();
    viewTop_ = style.TopMargin();
    viewBottom_ = style.BottomMargin();
    background_ = style.backgroundColour;
    backgroundPicture_ = style.backgroundPicture;
    backgroundMode_ = style.backgroundPictureMode;
}

// The y sum is made in 64 bits and held as a coordinate, since a print offset or scroll can be
// large.
TableObject::Origin TableObject::screenOrigin(int32_t printOffset) const {
    return {originX_ + viewLeft_ + outer_.left - scrollX_,
            table_math::Coordinate(int64_t{originY_} + viewTop_ + outer_.top - scrollY_ - printOffset)};
}

void TableObject::ScaleBy(int percent, int second) {
    forgetCells();  // the cells are laid out again at the new zoom
    for (int n = 0; n < CellCount(); ++n) {
        TableCell c = Cell(n);
        // Width 200 at 150 percent becomes 300.
        c.width = std::max<int16_t>(clampToShort(int64_t{c.width} * percent / 100), 0);
        for (int16_t& m : c.margins) m = clampToShort(int64_t{m} * percent / 100);
        for (CellBorder& b : c.borders) {
            const int64_t width = int64_t{b.width} * percent / 100;
            // A scaled border of 256 or more, or below 0, becomes width 0 rather than wrapping:
            // width 200 at 150 percent gives 300, which becomes 0.
            b.width = width >= 256 || width < 0 ? uint8_t{0} : static_cast<uint8_t>(width);
        }
        SetCell(n, c);
        if (c.Covered()) continue;  // its text is its owner's
        // Each owner is loaded into the shared editor before its zoom is set; loading the next one
        // stores this one when the editor reports changes.
        SelectCell(n, false);
        editor_->SetZoom(percent, second);
    }
}

}  // namespace lect32
