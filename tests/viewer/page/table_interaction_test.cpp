// How clicks, commands, tooltips, caret moves and copies reach a table's cells: the hit cell and
// its side, points moved into the cell editor's coordinates, the command gates by cell count and
// by the kinds of objects inside the cells, the tooltip limit, and the plain text of a table.
#include <gtest/gtest.h>

#include "page/model/object_text_frame.h"
#include "page/layout/table_object.h"
#include "store/containers/mem_writer.h"
#include "table_test_support.h"

namespace lect32 {
namespace {

using table_test::Bytes;
using table_test::described;
using table_test::readTable;
using table_test::writtenTables;

// What the editor was asked, by the record of the cell it held.
struct InputLog {
    // Every point passed to Click, as the editor received it after the table moved it into cell
    // coordinates, one entry per call.
    std::vector<POINT> clicks;
    // The record loaded at the time of each click, paired by index with clicks, so a test can tell
    // which cell took the click.
    std::vector<Bytes> clickedCells;
    std::vector<POINT> tooltips;
    // One editor serves every cell, so this counts DoCommand calls across all cells of every table
    // the fixture made.
    int commands = 0;
    int handles = 0;  // commands it reports handled
    // Returned by every ShowTooltip call; a nonzero answer is what ends the table's walk in the
    // tooltip test.
    int tooltipAnswer = 0;
    // Starts at -1, a value no case expects, so a missing SetCaretX call shows up as a mismatch.
    int caretX = -1;
    // The record last handed to Load; Click copies it into clickedCells.
    Bytes current;
};

// Logs each input call into the shared InputLog while passing storage, sizing, reflow and painting
// on to a StoredCellText, so the table still lays out and paints real cell text.
class RecordingEditor final : public TableCellEditor {
public:
    explicit RecordingEditor(InputLog& log) : log_(log) {}
    void SetOwnerWindow(HWND window) override { stored_.SetOwnerWindow(window); }
    // Copies the record before passing it on, so the log keeps the bytes the table handed over
    // even after the table changes the cell.
    void Load(std::span<const uint8_t> record) override {
        log_.current.assign(record.begin(), record.end());
        stored_.Load(record);
    }
    void ApplyCellStyle(const CellTextStyle& style) override { stored_.ApplyCellStyle(style); }
    // Reporting no changes keeps each cell's record as it was read, so leaving a cell never
    // rewrites it in these tests.
    bool HasChanges(int) const override { return false; }
    std::vector<uint8_t> Serialize() const override { return stored_.Serialize(); }
    uint32_t SerializedSize() const override { return stored_.SerializedSize(); }
    void Place(int x, int y) override { stored_.Place(x, y); }
    void SetSize(int width, int height) override { stored_.SetSize(width, height); }
    int Reflow(HDC dc) override { return stored_.Reflow(dc); }
    int TextHeight() const override { return stored_.TextHeight(); }
    void SetBackground(uint8_t c, int16_t p, uint8_t m, int16_t x, int32_t y) override { stored_.SetBackground(c, p, m, x, y); }
    void Paint(HDC dc, const RECT& clip) override { stored_.Paint(dc, clip); }
    // Zoom is ignored here; the layout tests record it instead.
    void SetZoom(int, int) override {}

    // Stores the point untouched, so tests can compare it with the view point less the table
    // origin and the cell's box.
    void Click(HWND, WPARAM, POINT at) override {
        log_.clicks.push_back(at);
        log_.clickedCells.push_back(log_.current);
    }
    // Counts the call and returns the log's handles value whatever the code or arguments are.
    int DoCommand(int, int, void*) override {
        ++log_.commands;
        return log_.handles;
    }
    int ShowTooltip(HWND, POINT at) override {
        log_.tooltips.push_back(at);
        return log_.tooltipAnswer;
    }
    void SetCaretX(int x) override { log_.caretX = x; }
    // A fixed point and height, so PositionToPoint shows only what the table adds: for cell 3 that
    // is origin 10 plus the cell's box, giving 10 + 50 + 3 and 10 + 20 + 4.
    POINT CaretPoint(int& height) const override {
        height = 15;
        return {3, 4};
    }

private:
    // Borrowed from the fixture, so an editor must not outlive the fixture that made it.
    InputLog& log_;
    StoredCellText stored_;
};

class TableInteractionTest : public ::testing::Test {
protected:
    // Builds a table whose one editor records into log_ and whose commands are counted in reader_;
    // returns nullptr both when the writer produced no bytes and when the read failed, so a single
    // ASSERT_TRUE catches either.
    std::unique_ptr<TableObject> make(const Bytes& stored) {
        auto table = std::make_unique<TableObject>(nullptr, std::make_unique<RecordingEditor>(log_), nullptr, &reader_);
        // The empty check comes first, so readTable never sees an empty record.
        if (stored.empty() || !readTable(*table, stored)) return nullptr;
        return table;
    }
    // Joins count copies of cell with ", ": cells(3, "{}") gives "{}, {}, {}", and a count of 0
    // gives an empty string.
    static std::string cells(int count, const std::string& cell) {
        std::string out;
        for (int i = 0; i < count; ++i) out += (i ? ", " : "") + cell;
        return out;
    }
    // Shared by every table a test makes, so a test with two tables sees both tables' calls in one
    // log.
    InputLog log_;
    lect32::ReaderTables reader_;  // the reader's, counting the commands that reach its tables
};

// Two columns of 50, rows of 20 and 30; the table's origin is the view margins (10, 10).
const char* kTwoByTwo = R"({"width": 50, "height": 20, "text": "a"}, {"width": 50, "height": 20, "text": "b"},
                           {"width": 50, "height": 30, "text": "c"}, {"width": 50, "height": 30, "text": "d"})";

// Columns cover x 10..59 and 60..109, rows y 10..29 and 30..59. A point left of the table gets
// side 1, one three or more pixels past the right edge (x 113 and on) gets side 2, and y above or
// below clamps to the first or last row.
TEST_F(TableInteractionTest, HitCellBandsAndSides) {
    REQUIRE_DOCUMENT_WRITER();
    // described takes rows, columns and the cells' JSON; writtenTables gives one stored record per
    // description.
    const auto stored = writtenTables({described("2", "2", kTwoByTwo)});
    auto table = make(stored[0]);
    ASSERT_TRUE(table);
    struct Case {
        int x, y;
        int cell, side;
    };
    const std::vector<Case> cases = {
        {9, 10, 0, 1},     // left of the table: column 0, side 1
        {10, 10, 0, 0},    // its left edge
        {59, 29, 0, 0},    // last pixel of cell 0
        {60, 29, 1, 0},    // next column
        {59, 30, 2, 0},    // next row
        {109, 59, 3, 0},   // last pixel of the table
        {112, 20, 1, 0},   // two beyond the last column: still no side
        {113, 20, 1, 2},   // three beyond: side 2, last column
        {20, -50, 0, 0},   // above: row 0
        {20, 500, 2, 0},   // below: the last row
    };
    // side starts at -1 so a HitCell that leaves it untouched fails the check.
    for (const Case& c : cases) {
        int side = -1;
        // The cell index is row times columns plus column: x 60, y 29 is row 0, column 1, so cell
        // 1.
        EXPECT_EQ(table->HitCell(c.x, c.y, side), c.cell) << c.x << "," << c.y;
        EXPECT_EQ(side, c.side) << c.x << "," << c.y;
    }
}

// Cell 0 spans both columns of row 0, so x 80 in the first row lands on covered cell 1, which is
// reported as its owner 0; in the second row the same x gives cell 3.
TEST_F(TableInteractionTest, HitCellGivesTheOwnerOfACoveredCell) {
    REQUIRE_DOCUMENT_WRITER();
    const auto stored = writtenTables({described("2", "2", R"(
        {"width": 50, "colspan": 2}, {"width": 50, "owner": 0}, {"width": 50}, {"width": 50})")});
    auto table = make(stored[0]);
    ASSERT_TRUE(table);
    int side = 0;
    EXPECT_EQ(table->HitCell(80, 15, side), 0);
    EXPECT_EQ(table->HitCell(80, 35, side), 3);
}

TEST_F(TableInteractionTest, AClickReachesTheEditorInCellCoordinates) {
    REQUIRE_DOCUMENT_WRITER();
    const auto stored = writtenTables({described("2", "2", kTwoByTwo)});
    auto table = make(stored[0]);
    ASSERT_TRUE(table);
    // x 75 lies in column 1 (60..109) and y 42 in row 1 (30..59), so cell 3; the editor gets 75 -
    // 10 - 50 = 15 and 42 - 10 - 20 = 12.
    table->OnLeftButtonDown(nullptr, 0, 75, 42);
    ASSERT_EQ(log_.clicks.size(), 1u);
    EXPECT_EQ(log_.clicks[0].x, 75 - 10 - 50);
    EXPECT_EQ(log_.clicks[0].y, 42 - 10 - 20);
    EXPECT_EQ(table->CaretCell(), 3);
    // The clicked cell's record was loaded before the click reached the editor.
    EXPECT_EQ(log_.clickedCells[0], table->CellText(3));

    int height = 0;
    // The table adds its origin and the caret cell's box to the editor's CaretPoint.
    const POINT caret = table->PositionToPoint(height);
    EXPECT_EQ(caret.x, 10 + 50 + 3);
    EXPECT_EQ(caret.y, 10 + 20 + 4);
    EXPECT_EQ(height, 15);
}

// Kind 0 enters cell 0 at its corner and kind 1 the last cell at (width 50, row height 30). Kinds
// 2 and 3 pick the top or bottom row by the view x: 70 - 10 - 50 = 10 in cell 1, plus the margin 2
// gives 12.
TEST_F(TableInteractionTest, EnteringTheCaretFromAboveAndBelow) {
    REQUIRE_DOCUMENT_WRITER();
    const auto stored = writtenTables({described("2", "2", kTwoByTwo)});
    auto table = make(stored[0]);
    ASSERT_TRUE(table);
    struct Case {
        int kind, x;
        int cell;
        POINT at;
    };
    // Cells have left margins of 2; the caret lands that far right of the x within the cell.
    const std::vector<Case> cases = {
        {0, 0, 0, {0, 0}},
        {1, 0, 3, {50, 30}},
        {2, 70, 1, {2 + 10, 0}},
        {3, 30, 2, {2 + 20, 30}},
        {2, 0, 0, {2, 0}},      // left of the table: column 0, at its left
        {3, 400, 3, {2 + 340, 30}},  // right of it: the last column
    };
    // Clearing first makes each case check exactly the one click its EnterCaret made.
    for (const Case& c : cases) {
        log_.clicks.clear();
        table->EnterCaret(c.kind, c.x);
        EXPECT_EQ(table->CaretCell(), c.cell) << "kind " << c.kind << " x " << c.x;
        ASSERT_EQ(log_.clicks.size(), 1u);
        EXPECT_EQ(log_.clicks[0].x, c.at.x) << "kind " << c.kind << " x " << c.x;
        EXPECT_EQ(log_.clicks[0].y, c.at.y) << "kind " << c.kind << " x " << c.x;
        // SetCaretX gets the same x as the click, margin included.
        EXPECT_EQ(log_.caretX, c.at.x);
    }
}

// With a row index of 0 or more LocateRow reports that row; with -1 it finds the row holding y,
// where y 19 is the last pixel of row 0 and y 20 starts row 1.
TEST_F(TableInteractionTest, LocateRow) {
    REQUIRE_DOCUMENT_WRITER();
    const auto stored = writtenTables({described("2", "2", kTwoByTwo)});
    auto table = make(stored[0]);
    ASSERT_TRUE(table);
    int row = -1;
    int32_t top = -1, height = -1;
    EXPECT_EQ(table->LocateRow(1, 0, row, top, height), 0);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(top, 20);
    EXPECT_EQ(height, 30);
    EXPECT_EQ(table->LocateRow(-1, 19, row, top, height), 0);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(table->LocateRow(-1, 20, row, top, height), 0);
    EXPECT_EQ(row, 1);
    // Return 2 marks a y outside the rows; the rows end at 20 + 30 = 50, so y 50 is already out.
    EXPECT_EQ(table->LocateRow(-1, 50, row, top, height), 2) << "below the last row";
    EXPECT_EQ(table->LocateRow(-1, -1, row, top, height), 2) << "above the first";
    // Return 1 marks an index past the last row.
    EXPECT_EQ(table->LocateRow(2, 0, row, top, height), 1) << "no third row";
}

TEST_F(TableInteractionTest, CommandEightReachesAHundredCellsButNotMore) {
    REQUIRE_DOCUMENT_WRITER();
    // A 10 by 10 table has 100 cells, a 1 by 101 table one more.
    const auto stored = writtenTables({described("10", "10", cells(100, "{}")), described("1", "101", cells(101, "{}"))});
    auto hundred = make(stored[0]);
    auto more = make(stored[1]);
    ASSERT_TRUE(hundred && more);
    // Each editor call now reports handled, so the table's result shows whether any cell was
    // reached.
    log_.handles = 1;
    EXPECT_EQ(hundred->DispatchCommand(8, 0, nullptr), 1);
    // Command 8 went to every one of the 100 cells.
    EXPECT_EQ(log_.commands, 100);
    // At 101 cells command 8 returns 0 without calling the editor at all.
    EXPECT_EQ(more->DispatchCommand(8, 0, nullptr), 0);
    EXPECT_EQ(log_.commands, 100);
    EXPECT_EQ(more->DispatchCommand(7, 0, nullptr), 1) << "other commands reach every size";
}

// From the cases, codes 2 and 11 reach the text table but not the empty one, 9 reaches only the
// video table, 6 only the button table, 10 the button but not the video table, 13 none, and 4 and
// 7 even the empty table.
TEST_F(TableInteractionTest, CommandsGatedByTheObjectsInTheCells) {
    REQUIRE_DOCUMENT_WRITER();
    const std::string text = R"({"objects": [{"kind": "text", "width": 5, "height": 5}]})";
    const std::string button = R"({"objects": [{"kind": "button", "width": 5, "height": 5}]})";
    const std::string video = R"({"objects": [{"kind": "video", "width": 5, "height": 5}]})";
    const auto stored = writtenTables({described("1", "1", "{}"), described("1", "1", text),
                                       described("1", "1", button), described("1", "1", video)});
    struct Case {
        int table;  // none, text object, button, video
        int code;
        bool reaches;
    };
    const std::vector<Case> cases = {
        {0, 2, false}, {1, 2, true},  {0, 3, false}, {1, 5, true},  {0, 11, false}, {1, 11, true},
        {1, 13, false}, {3, 13, false},  // never passed on
        {0, 9, false}, {1, 9, false}, {3, 9, true},
        {0, 6, false}, {1, 6, false}, {2, 6, true},  {2, 10, true}, {3, 10, false},
        {0, 4, true},  {0, 7, true},
    };
    log_.handles = 1;
    for (const Case& c : cases) {
        // A fresh table per case, so no selection or caret carries from one case to the next.
        auto table = make(stored[size_t(c.table)]);
        ASSERT_TRUE(table);
        // The reader's counts are indexed by the code's low byte and read before the call.
        const uint32_t counted = reader_.commandCounts[uint8_t(c.code)];
        const int before = log_.commands;
        EXPECT_EQ(table->DispatchCommand(c.code, 0, nullptr), c.reaches ? 1 : 0) << "table " << c.table << " code " << c.code;
        EXPECT_EQ(log_.commands - before, c.reaches ? 1 : 0) << "table " << c.table << " code " << c.code;
        // The reader counts the call whether or not the gate lets it reach a cell.
        EXPECT_EQ(reader_.commandCounts[uint8_t(c.code)], counted + 1) << "every call is counted";
    }
}

TEST_F(TableInteractionTest, CommandsSkipCoveredCellsAndReportWhatTheEditorDid) {
    REQUIRE_DOCUMENT_WRITER();
    // Cell 0 spans columns 0 and 1, so cell 1 is covered and only cells 0 and 2 are free.
    const auto stored = writtenTables({described("1", "3", R"({"colspan": 2}, {"owner": 0}, {})")});
    auto table = make(stored[0]);
    ASSERT_TRUE(table);
    // With no cell reporting handled, the table's result is 0 although two cells were called.
    log_.handles = 0;
    EXPECT_EQ(table->DispatchCommand(7, 0, nullptr), 0) << "no cell handled it";
    EXPECT_EQ(log_.commands, 2) << "the owner and the free cell, not the covered one";
}

TEST_F(TableInteractionTest, TooltipsOnlyForFiftyCellsOrFewer) {
    REQUIRE_DOCUMENT_WRITER();
    // 5 by 10 gives 50 cells, 3 by 17 gives 51.
    const auto stored = writtenTables({described("5", "10", cells(50, "{}")), described("3", "17", cells(51, "{}"))});
    auto fifty = make(stored[0]);
    auto more = make(stored[1]);
    ASSERT_TRUE(fifty && more);
    log_.tooltipAnswer = 1;
    EXPECT_EQ(fifty->ShowTooltip(nullptr, 15, 15), 1);
    ASSERT_EQ(log_.tooltips.size(), 1u) << "the first cell's answer ends the walk";
    // The first cell is asked at the view point less the origin: 15 - 10 = 5 on both axes.
    EXPECT_EQ(log_.tooltips[0].x, 5);
    EXPECT_EQ(log_.tooltips[0].y, 5);
    // At 51 cells the table answers 0 without asking any cell.
    EXPECT_EQ(more->ShowTooltip(nullptr, 15, 15), 0);
    EXPECT_EQ(log_.tooltips.size(), 1u);
    log_.tooltipAnswer = 0;
    EXPECT_EQ(fifty->ShowTooltip(nullptr, 15, 15), 0);
    // One ask from the first call plus all 50 cells in the third, since each cell answers 0 and
    // the walk goes on.
    EXPECT_EQ(log_.tooltips.size(), 51u) << "every cell asked when none answers";
}

// Runs WriteText into a fresh MemWriter and returns its bytes; ok, when given, receives
// WriteText's result.
std::string writtenText(TableObject& table, bool selectedOnly, bool* ok = nullptr) {
    MemWriter out;
    out.Begin();
    const bool written = table.WriteText(out, selectedOnly);
    if (ok) *ok = written;
    // The length comes from GetLength, not a terminator, so empty output gives an empty string.
    return std::string(reinterpret_cast<const char*>(out.data()), out.GetLength());
}

TEST_F(TableInteractionTest, PlainTextOfATable) {
    REQUIRE_DOCUMENT_WRITER();
    const auto stored = writtenTables({described("2", "2", kTwoByTwo),
                                       described("2", "2", R"({"rows": [{"text": "x"}, {"text": "y"}]}, {"colspan": 1},
                                                              {"rowspan": 1, "colspan": 2, "text": "wide"}, {"owner": 2})"),
                                       described("1", "3", R"({"colspan": 2, "text": "a"}, {"owner": 0}, {"text": "z"})")});
    auto table = make(stored[0]);
    ASSERT_TRUE(table);
    // Cells in a row are joined by TAB and each row ends with CRLF.
    EXPECT_EQ(writtenText(*table, false), "a\tb\r\nc\td\r\n");
    bool ok = true;
    EXPECT_EQ(writtenText(*table, true, &ok), "");
    EXPECT_FALSE(ok) << "no range selected";
    // A range from cell 3 back to cell 1 selects column 1 of both rows; the text still comes out
    // in row order, b then d.
    table->SetRangeSelection(3, 1);
    EXPECT_EQ(writtenText(*table, true, &ok), "b\r\nd\r\n");
    EXPECT_TRUE(ok);

    auto spans = make(stored[1]);
    ASSERT_TRUE(spans);
    // Cell 0's text comes out as x CRLF y, then the empty cell 1; in row 1 "wide" is followed by
    // the TAB of its covered neighbour.
    EXPECT_EQ(writtenText(*spans, false), "x\r\ny\t\r\nwide\t\r\n") << "covered cells write nothing but keep their TAB";
    auto inner = make(stored[2]);
    ASSERT_TRUE(inner);
    EXPECT_EQ(writtenText(*inner, false), "a\t\tz\r\n") << "a covered cell inside the row keeps the columns apart";
}

TEST_F(TableInteractionTest, EndingARangePutsTheCaretInItsFirstOrLastCell) {
    REQUIRE_DOCUMENT_WRITER();
    const auto stored = writtenTables({described("2", "2", kTwoByTwo)});
    auto table = make(stored[0]);
    ASSERT_TRUE(table);
    // Ending with no range set neither moves the caret nor clicks the editor.
    table->EndRangeSelection(1);
    EXPECT_TRUE(log_.clicks.empty()) << "no range: nothing happens";

    table->SetRangeSelection(3, 0);
    // Argument 1 puts the caret in the range's lower-numbered cell, here 0 although the range was
    // given as 3 to 0.
    table->EndRangeSelection(1);
    EXPECT_FALSE(table->RangeSelected());
    EXPECT_EQ(table->CaretCell(), 0);
    ASSERT_EQ(log_.clicks.size(), 1u);
    // The editor is clicked at the cell's far corner: its width 50 and its row height 20.
    EXPECT_EQ(log_.clicks[0].x, 50);
    EXPECT_EQ(log_.clicks[0].y, 20);

    table->SetRangeSelection(0, 3);
    // Argument 2 puts the caret in the range's last cell, 3, clicked at its row height 30.
    table->EndRangeSelection(2);
    EXPECT_EQ(table->CaretCell(), 3);
    EXPECT_EQ(log_.clicks.back().y, 30);

    table->SetRangeSelection(0, 3);
    // Argument 0 ends the range without placing a caret, so the click count stays at 2.
    table->EndRangeSelection(0);
    EXPECT_FALSE(table->RangeSelected());
    EXPECT_EQ(log_.clicks.size(), 2u) << "ended without a caret";

    table->SetRangeSelection(0, 1);
    // handles is still 0 here, so the command returns 0 while clearing the range.
    EXPECT_EQ(table->DispatchCommand(11, 0, nullptr), 0);
    EXPECT_FALSE(table->RangeSelected()) << "command 11 clears the range";
}

}  // namespace
}  // namespace lect32
