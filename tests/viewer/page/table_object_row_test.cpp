// Tables in a page's rows: read from the page record into the view, laid out as the row's height,
// painted, and torn down with the view; a damaged table fails its page cleanly.
#include <gtest/gtest.h>

#include "document_view_support.h"
#include "page/layout/table_object_row.h"
#include "text/text_parts.h"
#include "../text/text_parts_in_force.h"

namespace lect32 {
namespace {

using document_view_test::Bytes;
using document_view_test::pageOf;
using document_view_test::row;
using document_view_test::writtenPage;

class TableObjectRowTest : public document_view_test::WindowedView {
protected:
    // Builds a view whose services read tables with the fixture's colours, the text parts in force
    // and the given ReaderTables, if any, and sizes it to kWidth by kHeight before any page loads.
    std::unique_ptr<DocumentView> viewWithTables(ReaderTables* reader = nullptr) {
        ViewServices services{&styles_, &colours_, TableObjectReader(&colours_, {}, &lect32::TextPartsInForce(), reader),
                              &lect32::TextPartsInForce()};
        auto view = std::make_unique<DocumentView>(page_.services(), services);
        view->SetPageStyle(style_);
        view->OnSize(kWidth, kHeight);
        return view;
    }
    // Wraps a table description as a page row of the form {"table": ...}.
    static std::string tableRow(const std::string& table) { return R"({"table": )" + table + "}"; }
};

// Two by two with columns 60 and 70; only cell 0 has borders, width 1 on every side.
const char* kTable = R"({"rows": 2, "columns": 2, "sections": 255, "cells": [
    {"text": "a", "width": 60, "borders": [[1, 0], [1, 0], [1, 0], [1, 0]]}, {"text": "b", "width": 70},
    {"text": "c", "width": 60}, {"text": "d", "width": 70}]})";

TEST_F(TableObjectRowTest, ATableRowIsAsTallAsItsTable) {
    REQUIRE_DOCUMENT_WRITER();
    // The table sits between two text rows, so it is row 1.
    const Bytes page = writtenPage(pageOf({row("before"), tableRow(kTable), row("after")}));
    ASSERT_FALSE(page.empty());
    auto view = viewWithTables();
    winplat::ByteReader in(page);
    ASSERT_TRUE(view->LoadPage(in));
    ASSERT_EQ(view->RowCount(), 3);
    auto* table = dynamic_cast<TableObjectRow*>(view->GetRowObject(1));
    ASSERT_NE(table, nullptr);
    // The table's row counts as one line for each of its rows.
    EXPECT_EQ(view->GetLineCount(1), 2) << "a line per table row";
    const HDC dc = GetDC(window_);
    // Layout measures the cells through the window's DC, which is released at the end.
    view->Layout(dc);
    const SIZE size = table->TotalSize();
    EXPECT_EQ(size.cx, 60 + 70) << "the columns; a width-1 left line lies wholly inside the grid";
    EXPECT_GT(table->Table().RowHeight(0), 0) << "the cells were measured";
    // The view's height for the row is the table's total height.
    EXPECT_EQ(view->GetRowHeight(1), uint32_t(size.cy));
    const RECT all{0, 0, kWidth, kHeight};
    view->OnPaint(dc, &all);
    ReleaseDC(window_, dc);
}

// The tables a view reads keep to what their reader keeps for its tables: each counts the
// commands that reach it there, and the reader's switch leaves them all unpainted.
TEST_F(TableObjectRowTest, TheTablesReadKeepToTheirReadersState) {
    REQUIRE_DOCUMENT_WRITER();
    const Bytes page = writtenPage(pageOf({tableRow(kTable), row("x"), tableRow(kTable)}));
    ASSERT_FALSE(page.empty());
    ReaderTables reader;
    auto view = viewWithTables(&reader);
    winplat::ByteReader in(page);
    ASSERT_TRUE(view->LoadPage(in));
    auto* first = dynamic_cast<TableObjectRow*>(view->GetRowObject(0));
    auto* second = dynamic_cast<TableObjectRow*>(view->GetRowObject(2));
    ASSERT_TRUE(first && second);
    // Both tables share one reader, so its count for code 4 reaches 2.
    first->DoCommand(4, 0, nullptr);
    second->DoCommand(4, 0, nullptr);
    EXPECT_EQ(reader.commandCounts[4], 2u);
    const HDC dc = GetDC(window_);
    view->Layout(dc);
    ASSERT_GT(first->Table().RowHeight(0), 0);
    const RECT all{0, 0, kWidth, kHeight};
    // True when any pixel in the view is not white; masking to the low 24 bits compares only the
    // RGB part.
    const auto painted = [&] {
        for (int x = 0; x < kWidth; ++x) {
            for (int y = 0; y < kHeight; ++y) {
                if ((GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
            }
        }
        return false;
    };
    reader.paintingSuppressed = true;
    // The area is made white first, so any pixel left non-white after painting came from a table.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    first->Paint(dc, all, nullptr, 0);
    second->Paint(dc, all, nullptr, 0);
    EXPECT_FALSE(painted()) << "the reader's switch leaves its tables unpainted";
    reader.paintingSuppressed = false;
    // Only the first table is painted; its borders are enough to mark pixels.
    first->Paint(dc, all, nullptr, 0);
    EXPECT_TRUE(painted()) << "the table's borders";
    ReleaseDC(window_, dc);
}

TEST_F(TableObjectRowTest, PagesWithTablesAreMadeLoadedAndDestroyedAgainAndAgain) {
    REQUIRE_DOCUMENT_WRITER();
    const Bytes page = writtenPage(pageOf({tableRow(kTable), row("x"), tableRow(kTable)}));
    ASSERT_FALSE(page.empty());
    // Three views in turn, each loading the same page twice and laying out after each load, before
    // the view is destroyed.
    for (int cycle = 0; cycle < 3; ++cycle) {
        auto view = viewWithTables();
        for (int load = 0; load < 2; ++load) {
            winplat::ByteReader in(page);
            ASSERT_TRUE(view->LoadPage(in));
            view->Layout(nullptr);
        }
        // After two loads row 2 still holds a table object.
        EXPECT_NE(view->GetRowObject(2), nullptr);
    }
}

TEST_F(TableObjectRowTest, ATableLargerThanATableHoldsFailsItsPage) {
    REQUIRE_DOCUMENT_WRITER();
    // 200 rows by 82 columns is 16400 cells, declared with no cells given.
    const Bytes page = writtenPage(pageOf({row("x"), tableRow(R"({"rows": 200, "columns": 82, "cells": [], "allow_short": true})")}));
    ASSERT_FALSE(page.empty());
    auto view = viewWithTables();
    winplat::ByteReader in(page);
    // The page fails to load rather than yielding a partial table.
    EXPECT_FALSE(view->LoadPage(in));
    ASSERT_EQ(view->RowCount(), 1);
    // What remains is one row with no text and no object.
    EXPECT_TRUE(view->Row(0).text.empty());
    EXPECT_EQ(view->GetRowObject(0), nullptr);
}

}  // namespace
}  // namespace lect32
