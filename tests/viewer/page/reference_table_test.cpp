// The reference set's table document as the page view reads it: every cell's text record carries
// the section byte 255 that documents of the authoring program carry (the view state and the
// highlights read, the other bits passed over), and the page reads whole around it.
#include <gtest/gtest.h>

#include <string>

#include "document_view_support.h"
#include "page/layout/page_record.h"
#include "page/model/table_cell_editor.h"
#include "page/layout/table_object.h"
#include "page/layout/table_object_row.h"
#include "store/containers/mem_reader.h"
#include "store/records/vazazi_file.h"

namespace {

class ReferenceTableTest : public document_view_test::WindowedView {};

TEST_F(ReferenceTableTest, EveryCellCarriesAllSectionsAndThePageReadsWhole) {
    lect32::VazaziFile document;
    ASSERT_EQ(document.Open((std::string(LCN_REFERENCE_DIR) + "/table.lcn").c_str(), false), 1)
        << "the build writes the reference set into " << LCN_REFERENCE_DIR;
    lect32::MemReader record;
    ASSERT_EQ(document.ReadRecord(2, 0, record), 1);
    lect32::PageRecordParts parts;
    ASSERT_TRUE(lect32::SplitPageRecord({record.data(), record.size()}, parts));
    winplat::ByteReader in(parts.content);
    ASSERT_TRUE(view_.LoadPage(in));
    view_.SetPageStyle(style_);
    view_.Layout(nullptr);
    // "Tabulka:", the table and "Za tabulkou.": the table's cells were read to their ends.
    ASSERT_EQ(view_.RowCount(), 3);
    auto* row = dynamic_cast<lect32::TableObjectRow*>(view_.GetRowObject(1));
    ASSERT_NE(row, nullptr) << "the second row holds the table";
    lect32::TableObject& table = row->Table();
    ASSERT_EQ(table.Rows(), 2);
    ASSERT_EQ(table.Columns(), 3);
    for (int cell = 0; cell < 6; ++cell) {
        SCOPED_TRACE(cell);
        const std::vector<uint8_t> text = table.CellText(cell);
        lect32::FrameRecordOutline outline;
        ASSERT_TRUE(lect32::OutlineFrameRecord(text, outline));
        EXPECT_EQ(outline.sections, 255);
        EXPECT_NE(outline.contentHeightAt, 0u) << "the view state is read";
    }
}

}  // namespace
