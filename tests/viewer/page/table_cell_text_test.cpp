// A table whose cells are laid out through the text frame: a cell's height is its rows' height,
// text wraps at the cell's width, and a cell that was only laid out is stored back unchanged.
#include <gtest/gtest.h>

#include <functional>

#include "document_view_support.h"
#include "picture_test_support.h"
#include "page/view/table_cell_text.h"
#include "page/layout/table_object.h"
#include "table_test_support.h"
#include "text/text_parts.h"
#include "in_force_text.h"
#include "../text/text_parts_in_force.h"

namespace lect32 {
namespace {

using document_view_test::row;

class TableCellTextTest : public document_view_test::WindowedView {
protected:
    // A one-row table of the cells, laid out; its cells' content heights.
    std::vector<int32_t> laidOut(const std::string& cells, std::vector<std::vector<uint8_t>>* before = nullptr,
                                 std::vector<std::vector<uint8_t>>* after = nullptr) {
        const auto stored = table_test::writtenTables({table_test::described("1", "3", cells)});
        EXPECT_FALSE(stored[0].empty());
        TableObject table(&colours_, std::make_unique<TableCellText>(page_.services(), ViewServices{&styles_, &colours_, {}, &lect32::TextPartsInForce()}));
        if (stored[0].empty() || !table_test::readTable(table, stored[0])) return {};
        for (int n = 0; n < 3 && before; ++n) before->push_back(table.CellText(n));
        table.Layout(GetDC(window_));
        std::vector<int32_t> heights;
        for (int n = 0; n < 3; ++n) heights.push_back(table.Cell(n).contentHeight);
        for (int n = 0; n < 3 && after; ++n) after->push_back(table.CellText(n));
        return heights;
    }
};

TEST_F(TableCellTextTest, ACellIsAsTallAsItsRows) {
    REQUIRE_DOCUMENT_WRITER();
    const std::string one = R"({"width": 150, "rows": [)" + row("a") + "]}";
    const std::string three = R"({"width": 150, "rows": [)" + row("a") + ", " + row("b") + ", " + row("c") + "]}";
    const std::string wrapped = R"({"width": 30, "rows": [)" + row("aaa bbb ccc ddd") + "]}";
    const auto heights = laidOut(one + ", " + three + ", " + wrapped);
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_GT(heights[0], 0);
    EXPECT_EQ(heights[1], 3 * heights[0]);
    EXPECT_GT(heights[2], heights[0]) << "a narrow cell wraps its text";
    EXPECT_EQ(heights[2] % heights[0], 0) << "into whole lines";
}

TEST_F(TableCellTextTest, ACellOnlyLaidOutIsStoredUnchanged) {
    REQUIRE_DOCUMENT_WRITER();
    std::vector<std::vector<uint8_t>> before, after;
    const std::string cell = R"({"rows": [)" + row("x") + "]}";
    laidOut(cell + ", " + cell + ", " + cell, &before, &after);
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(after, before);
}

// A table keeps each cell laid out between paints. Two alike tables take the same change: one was
// painted before it (its cells kept), the other is painted only after it (every cell laid out
// afresh). What the first repaints must be what the second paints, and what the table's shared
// editor paints when it loads every cell from its record (as while printing).
class TableRepaintTest : public TableCellTextTest {
protected:
    static constexpr int kCanvasWidth = 260;
    static constexpr int kCanvasHeight = 180;

    std::unique_ptr<TableObject> made() {
        // Words of unlike lengths, so that where the lines break shows in the test face's boxes.
        const std::string wraps = R"({"width": 60, "rows": [)" + row("a bbbbbb cc dddd e ffffff") + "]}";
        const std::string other = R"({"width": 60, "rows": [)" + row("gggg h iiiiiii jj kkk") + "]}";
        const std::string one = R"({"width": 60, "rows": [)" + row("x") + "]}";
        // Centred in its cell, and stored with a height of 0: the text stands where the stored
        // height puts it, as when the shared editor loads the record.
        const std::string two = R"({"width": 60, "valign": 1, "rows": [)" + row("m") + ", " + row("nn o pppppp qq r") + "]}";
        static const auto stored = table_test::writtenTables({table_test::described(
            "2", "3", wraps + ", " + one + ", " + two + ", " + other + ", " + two + ", " + wraps)});
        auto table = std::make_unique<TableObject>(
            &colours_, std::make_unique<TableCellText>(page_.services(), ViewServices{&styles_, &colours_, {}, &lect32::TextPartsInForce()}));
        EXPECT_FALSE(stored[0].empty());
        if (stored[0].empty() || !table_test::readTable(*table, stored[0])) return nullptr;
        table->Layout(GetDC(window_));
        return table;
    }
    // With 'sheet', every cell goes through the shared editor, loaded from its record, as a print
    // job paints them.
    static std::vector<COLORREF> painted(TableObject& table, TablePrinting* sheet = nullptr) {
        const picture_test::Canvas canvas(kCanvasWidth, kCanvasHeight);
        canvas.fill(picture_test::kWhite);
        table.Paint(canvas.dc(), RECT{0, 0, kCanvasWidth, kCanvasHeight}, sheet);
        return canvas.pixels();
    }
    // One sheet taller than any table here.
    struct OneSheet final : TablePrinting {
        int32_t PrintableHeight() const override { return 1 << 20; }
        int32_t PrintedOffset() const override { return offset; }
        void SetPrintedOffset(int32_t to) override { offset = to; }
        void BreakPage() override { ++breaks; }
        int32_t offset = 0;
        int breaks = 0;
    };
    static std::vector<COLORREF> printed(TableObject& table) {
        OneSheet sheet;
        auto pixels = painted(table, &sheet);
        EXPECT_EQ(sheet.breaks, 0);
        return pixels;
    }
};

// Cell 0's text replaced by cell 2's through the shared editor, the caret then moved on (which
// stores the edit).
void EditCellZero(TableObject& table) {
    RichTextObject other{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(other.Deserialize(table.CellText(2)));
    table.SelectCell(0, true);
    ASSERT_TRUE(dynamic_cast<TableCellText&>(table.Editor()).CopyRangeFrom(other, 0, 0, 0, 0));
    table.SelectCell(1, true);
}

void NarrowCellZero(TableObject& table) {
    TableCell c = table.Cell(0);
    c.width = 40;
    table.SetCell(0, c);
}

// Cell 1's left border widened: the line it shares with cell 0 takes half of cell 0's width,
// though cell 0's own record is unchanged.
void WidenCellOnesLeftBorder(TableObject& table) {
    TableCell c = table.Cell(1);
    c.borders[kSideLeft].width = 24;
    table.SetCell(1, c);
}

TEST_F(TableRepaintTest, ARepaintAfterAChangeDrawsTheNewState) {
    REQUIRE_DOCUMENT_WRITER();
    const struct {
        const char* change;
        std::function<void(TableObject&)> apply;
    } cases[] = {
        {"a cell's text edited", EditCellZero},
        {"a cell's width narrowed", NarrowCellZero},
        {"a cell narrowed by its neighbour's border", WidenCellOnesLeftBorder},
        {"a cell's text margin widened", [](TableObject& table) {
             TableCell c = table.Cell(0);
             c.margins[0] = static_cast<int16_t>(c.margins[0] + 12);
             table.SetCell(0, c);
         }},
        {"the table zoomed", [](TableObject& table) { table.ScaleBy(150, 100); }},
        {"the table copied over", [this](TableObject& table) {
             auto source = made();
             ASSERT_NE(source, nullptr);
             EditCellZero(*source);
             ASSERT_TRUE(table.CopyFrom(*source));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const auto kept = made();
        const auto fresh = made();
        ASSERT_TRUE(kept && fresh);
        const auto before = painted(*kept);
        c.apply(*kept);
        c.apply(*fresh);
        const auto after = painted(*kept);
        EXPECT_NE(after, before) << "the change shows";
        EXPECT_EQ(after, painted(*fresh)) << "the repaint draws what a first paint of the changed table draws";
        EXPECT_EQ(after, printed(*kept)) << "and what the shared editor draws";
    }
}

TEST_F(TableRepaintTest, AnUnchangedRepaintDrawsTheSamePixels) {
    REQUIRE_DOCUMENT_WRITER();
    const auto table = made();
    ASSERT_NE(table, nullptr);
    const auto first = painted(*table);
    EXPECT_NE(first, std::vector<COLORREF>(first.size(), picture_test::kWhite)) << "the table painted something";
    EXPECT_EQ(painted(*table), first);
    EXPECT_EQ(painted(*table), first);
    EXPECT_EQ(printed(*table), first) << "the shared editor draws each cell as its kept editor does";
    EXPECT_EQ(painted(*table), first);
    // The caret's cell is the shared editor's: painted through it, beside kept cells, the same.
    table->SelectCell(4, true);
    EXPECT_EQ(painted(*table), first);
}

// Past the kept cells' limit the cells are loaded for each paint, beside kept ones: the limit at
// none, one below the cell count, the count and above draw the same, and an edit of the one kept
// cell shows beside those past the limit.
TEST_F(TableRepaintTest, CellsPastTheKeptLimitPaintTheSameAndShowTheirEdits) {
    REQUIRE_DOCUMENT_WRITER();
    const auto reference = made();
    ASSERT_NE(reference, nullptr);
    const auto first = painted(*reference);
    const int count = reference->CellCount();
    ASSERT_GT(count, 1);
    for (int limit : {0, 1, count - 1, count, count + 1}) {
        SCOPED_TRACE(limit);
        const auto table = made();
        ASSERT_NE(table, nullptr);
        table->SetKeptCellLimit(limit);
        EXPECT_EQ(painted(*table), first);
        EXPECT_EQ(painted(*table), first) << "repainted";
    }
    const auto edited = made();
    const auto fresh = made();
    ASSERT_TRUE(edited && fresh);
    edited->SetKeptCellLimit(1);
    painted(*edited);
    EditCellZero(*edited);
    EditCellZero(*fresh);
    EXPECT_EQ(painted(*edited), painted(*fresh));
}

}  // namespace
}  // namespace lect32
