// The text-frame record: every section combination written, measured and read back; version 1
// and 2 records; the view state's reset and selection rules; damaged records refused with one
// empty row left; the document writer's table cells read as frames.
#include <gtest/gtest.h>

#include "page/view/rich_text_object.h"
#include "store/containers/mem_writer.h"
#include "table_test_support.h"
#include "in_force_text.h"
#include "text/text_parts.h"
#include "../text/text_parts_in_force.h"

namespace lect32 {
namespace {

using Bytes = std::vector<uint8_t>;

// A record written by hand, field by field, as another program would.
struct RecordBuilder {
    // Bytes in the order written; each builder method appends to this vector and returns the
    // builder, so calls chain.
    Bytes b;
    RecordBuilder& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    // Little-endian: u16(0x1234) appends 0x34 then 0x12, and u32 appends its low half first in the
    // same way.
    RecordBuilder& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    RecordBuilder& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    RecordBuilder& bytes(const Bytes& v) {
        b.insert(b.end(), v.begin(), v.end());
        return *this;
    }
    // A row: 7-byte record of style 'style', no tab stops, the text, one line entry.
    RecordBuilder& row(const std::string& text, uint8_t style = 0) {
        // The row record's length 7 comes first, then its seven bytes with 'style' at offset 4;
        // the u16(0) after them is the tab-stop count.
        u16(7).bytes({0, 0, 0, 0, style, 0, 0});
        u16(0);
        u16(uint16_t(text.size())).bytes(Bytes(text.begin(), text.end()));
        // The line table: a count of 1, then one entry made of the text length and 16.
        return u16(1).u16(uint16_t(text.size())).u16(16);
    }
};

// Copies the row's text bytes into a string, so tests can compare it with a literal.
std::string textOf(const RichTextObject& frame, uint16_t row) {
    return std::string(frame.Row(row).text.begin(), frame.Row(row).text.end());
}

// A frame whose shown selection can be hidden, as painting hides it.
class TestFrame : public RichTextObject {
public:
    TestFrame() : RichTextObject(lect32::PageServices{}, page_support::InForceText()) {}
    // Clears the flag after a read; a selection not shown is written as byte 0 with no positions,
    // and it reads back inactive.
    void hideSelection() { selection_.shown = false; }
};

// A frame of two rows with tab stops, line tables, a caret, scroll positions and highlights.
void fill(TestFrame& frame, bool selectionShown, bool highlights) {
    // Version 2 with two rows; the second has a 9-byte record, two 4-byte tab stops, the text
    // "a\tb" and two line entries. Flags 3 then ask for both sections: the view state (content
    // height 70000, caret word 0xBEEF, a shown selection with four positions, then the scroll
    // words 7 and 90) and the highlights byte 1 followed by one range 0..3 for row 0 and none for
    // row 1.
    const Bytes record = RecordBuilder{}
                             .u8(2).u16(2)
                             .row("first")
                             .u16(9).bytes({1, 2, 3, 4, 5, 0x01, 0, 0x34, 0x12}).u16(2).bytes({0, 40, 0, 0, 2, 80, 0, 0})
                             .u16(3).bytes({'a', '\t', 'b'}).u16(2).u16(1).u16(12).u16(2).u16(14)
                             .u8(3)
                             .u32(70000).u16(300).u16(1).u16(2).u16(0xBEEF).u8(1).u16(0).u16(1).u16(1).u16(2)
                             .u16(7).u32(90)
                             .u8(1).u16(1).u16(0).u16(3).u16(0)
                             .b;
    ASSERT_TRUE(frame.Deserialize(record));
    // Hiding comes after the read, so the frame holds a selection that is not shown, as painting
    // leaves it.
    if (!selectionShown) frame.hideSelection();
    // Empty range lists on both rows leave nothing to write, so the highlights section shrinks to
    // its single byte 0.
    if (!highlights) {
        frame.SetMarkedRanges(0, {});
        frame.SetMarkedRanges(1, {});
    }
}

TEST(RichTextRecordTest, EveryFlagCombinationMeasuresWhatItWritesAndReadsBack) {
    // Flags 0 to 3 cover each section alone and both together; 255 also sets bits beyond the two
    // sections, and the checks below judge it only by its view-state and highlights bits.
    for (const uint8_t sections : {0, 1, 2, 3, 255}) {
        for (const bool shown : {true, false}) {
            for (const bool highlights : {true, false}) {
                SCOPED_TRACE(::testing::Message() << "sections " << int(sections) << " shown " << shown
                                                  << " highlights " << highlights);
                TestFrame frame;
                fill(frame, shown, highlights);
                const uint32_t size = frame.GetSerializedSize(sections);
                const Bytes written = frame.Serialize(sections);
                // The measured size is checked against the bytes actually written, for every
                // combination.
                ASSERT_EQ(written.size(), size);
                EXPECT_EQ(written[0], RichTextObject::kRecordVersion);

                RichTextObject copy{lect32::PageServices{}, page_support::InForceText()};
                // A fresh frame, so nothing of the source frame's state can reach the comparison.
                ASSERT_TRUE(copy.Deserialize(written));
                ASSERT_EQ(copy.RowCount(), 2);
                EXPECT_EQ(textOf(copy, 1), "a\tb");
                EXPECT_EQ(copy.Row(1).record.bytes, frame.Row(1).record.bytes);
                EXPECT_EQ(copy.Row(1).tabs, frame.Row(1).tabs);
                EXPECT_EQ(copy.Row(1).lines, frame.Row(1).lines);
                // Writing the copy with the same flags must reproduce the bytes exactly, so
                // reading loses nothing that writing keeps.
                EXPECT_EQ(copy.Serialize(sections), written) << "a second round gives the same bytes";

                const bool view = sections & RichTextObject::kViewState;
                // Without the view section the copy keeps its defaults: height, caret word and
                // scroll are all 0.
                EXPECT_EQ(copy.GetContentHeight(), view ? 70000 : 0);
                EXPECT_EQ(copy.CaretWord(), view ? 0xBEEF : 0);
                EXPECT_EQ(copy.ScrollY(), view ? 90 : 0);
                // The selection is active only when the view state was written and the source's
                // selection was shown.
                EXPECT_EQ(copy.GetSelection().active, view && shown);
                const bool marks = (sections & RichTextObject::kHighlights) && highlights;
                // Row 0 carries fill's single range 0..3 only when the highlights section is
                // written and the ranges were not cleared.
                EXPECT_EQ(copy.Row(0).marked.size(), marks ? 1u : 0u);
            }
        }
    }
}

TEST(RichTextRecordTest, SectionSizes) {
    TestFrame frame;
    fill(frame, true, true);
    const uint32_t bare = frame.GetSerializedSize(0);
    // The view state is 19 bytes: content height 4, four words 8, the shown byte 1 and scroll 2 +
    // 4; a shown selection adds four 2-byte positions.
    EXPECT_EQ(frame.GetSerializedSize(1) - bare, 19u + 8u) << "view state with the selection's positions";
    // Highlights: the present byte 1, row 0's count 2 plus one 4-byte range, and row 1's count 2.
    EXPECT_EQ(frame.GetSerializedSize(2) - bare, 1u + 2u + 4u + 2u) << "byte, then per row a count and ranges";

    // Reading again into the same frame replaces its state, this time with the selection hidden
    // and the ranges cleared.
    fill(frame, false, false);
    EXPECT_EQ(frame.GetSerializedSize(1) - bare, 19u) << "a selection not shown writes byte 0 and no positions";
    const Bytes written = frame.Serialize(2);
    EXPECT_EQ(frame.GetSerializedSize(2) - bare, 1u) << "no highlights: the single byte 0";
    // The object block of a frame with no objects, written by its page's SaveObjects into a
    // MemWriter and cut to the n bytes it reports.
    const Bytes objects = [] {
        RichTextObject empty{lect32::PageServices{}, page_support::InForceText()};
        MemWriter out;
        out.Begin();
        const uint32_t n = empty.GetPage().SaveObjects(out);
        return Bytes(out.data(), out.data() + n);
    }();
    // The record ends with that block, so the two bytes just before it are the highlights byte and
    // the section flags.
    ASSERT_GT(written.size(), objects.size());
    EXPECT_EQ(written[written.size() - objects.size() - 1], 0) << "the highlights byte before the objects";
    EXPECT_EQ(written[written.size() - objects.size() - 2], 2) << "the section flags before it";
}

TEST(RichTextRecordTest, VersionOneHasViewStateWithoutScrollPositions) {
    const Bytes record = RecordBuilder{}
                             .u8(1).u16(1).row("x")
                             .u32(55).u16(20).u16(0).u16(1).u16(9).u8(1).u16(0).u16(0).u16(0).u16(1)
                             .b;
    RichTextObject frame{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(frame.Deserialize(record));
    // Version 1 has no flags byte: the view state follows the rows directly, read here as height
    // 55, caret position 1, caret word 9 and a shown selection ending at 1.
    EXPECT_EQ(frame.GetContentHeight(), 55);
    EXPECT_EQ(frame.CaretPos(), 1);
    EXPECT_EQ(frame.CaretWord(), 9);
    EXPECT_TRUE(frame.GetSelection().active);
    EXPECT_EQ(frame.GetSelection().endPos, 1);
    // Scroll positions, highlights and objects are absent from version 1, so they stay 0 or empty.
    EXPECT_EQ(frame.ScrollX(), 0);
    EXPECT_EQ(frame.ScrollY(), 0);
    EXPECT_EQ(frame.GetPage().GetCount(), 0);
}

TEST(RichTextRecordTest, VersionTwoWithoutViewStateResetsIt) {
    TestFrame frame;
    fill(frame, true, true);
    // Flags 0 with no object block after them, and the read still succeeds.
    const Bytes record = RecordBuilder{}.u8(2).u16(1).row("y").u8(0).b;
    ASSERT_TRUE(frame.Deserialize(record));
    EXPECT_EQ(frame.RowCount(), 1);
    EXPECT_EQ(textOf(frame, 0), "y");
    // Every field that fill set is reset, not kept, when the record carries no view state.
    EXPECT_EQ(frame.GetContentHeight(), 0);
    EXPECT_EQ(frame.CaretRow(), 0);
    EXPECT_EQ(frame.ScrollY(), 0);
    EXPECT_FALSE(frame.GetSelection().active);
    EXPECT_TRUE(frame.Row(0).marked.empty());
}

TEST(RichTextRecordTest, DamagedRecordsLeaveOneEmptyRow) {
    // Version 2, two rows, flags 1 and a view state whose selection is hidden (byte 0) and whose
    // scroll is 0, 0; no object block follows.
    const Bytes good = RecordBuilder{}.u8(2).u16(2).row("one").row("two").u8(1)
                           .u32(1).u16(2).u16(0).u16(0).u16(0).u8(0).u16(0).u32(0).b;
    struct Case {
        std::string what;
        Bytes record;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"version 0", RecordBuilder{}.u8(0).u16(1).row("a").u8(0).b},
        {"version 4", RecordBuilder{}.u8(4).u16(1).row("a").u8(0).b},
        {"no rows", RecordBuilder{}.u8(3).u16(0).u8(0).b},
        {"row record shorter than its header", RecordBuilder{}.u8(3).u16(1).u16(6).bytes(Bytes(6, 0)).u16(0).u16(0).u16(0).u8(0).b},
        {"text length past the end", RecordBuilder{}.u8(3).u16(1).u16(7).bytes(Bytes(7, 0)).u16(0).u16(40).bytes({'a'}).b},
        {"highlight count past the end", RecordBuilder{}.u8(3).u16(1).row("a").u8(2).u8(1).u16(9).u32(0).b},
        {"a control code cut off", RecordBuilder{}.u8(3).u16(1).u16(7).bytes(Bytes(7, 0)).u16(0).u16(2).bytes({1, 'a'}).u16(0).u8(0).b},
        {"packed format past its record", RecordBuilder{}.u8(3).u16(1).u16(8).bytes({0, 0, 0, 0, 0, 1, 0, 9}).u16(0).u16(0).u16(0).u8(0).b},
        {"damaged object block", RecordBuilder{}.u8(3).u16(1).row("a").u8(0).u8(2).u16(5).b},
    };
    // 0x4000 = 16384 empty rows, one more than the 0x3FFF that is accepted below.
    RecordBuilder tooMany;
    tooMany.u8(3).u16(0x4000);
    for (int i = 0; i < 0x4000; ++i) tooMany.row("");
    cases.push_back({"one row more than a frame holds", tooMany.u8(0).b});
    // Every cut of a good record before its view state ends.
    for (size_t n = 0; n + 1 < good.size(); ++n) cases.push_back({"cut at " + std::to_string(n), Bytes(good.begin(), good.begin() + n)});
    for (const Case& c : cases) {
        // The frame is filled first, so a refused read must replace its two rows and its view
        // state rather than leave them.
        TestFrame frame;
        fill(frame, true, true);
        EXPECT_FALSE(frame.Deserialize(c.record)) << c.what;
        ASSERT_EQ(frame.RowCount(), 1) << c.what;
        EXPECT_TRUE(frame.Row(0).text.empty()) << c.what;
        EXPECT_EQ(frame.GetContentHeight(), 0) << c.what;
    }
    // A fresh frame, which then takes each of the valid records in turn.
    RichTextObject frame{lect32::PageServices{}, page_support::InForceText()};
    EXPECT_TRUE(frame.Deserialize(good)) << "the uncut record";
    EXPECT_TRUE(frame.Deserialize(RecordBuilder{}.u8(3).u16(1).u16(7).bytes(Bytes(7, 0)).u16(0).u16(0).u16(0).u8(0).b))
        << "a row record of exactly its header";
    RecordBuilder most;
    most.u8(3).u16(0x3FFF);
    for (int i = 0; i < 0x3FFF; ++i) most.row("");
    // 16383 rows, the most a frame accepts; one more was refused above.
    EXPECT_TRUE(frame.Deserialize(most.u8(0).b)) << "as many rows as a frame holds";
    EXPECT_EQ(frame.RowCount(), 0x3FFF);
}

TEST(RichTextRecordTest, ObjectKindsOfARecord) {
    uint32_t kinds = 0;
    // One row, flags 0 and no object block: the scan succeeds and reports kinds 0.
    EXPECT_TRUE(RichTextObject::ScanObjectKinds(RecordBuilder{}.u8(3).u16(1).row("a").u8(0).b, kinds));
    EXPECT_EQ(kinds, 0u);
    // Two rows are declared but only one is present, so the scan fails.
    EXPECT_FALSE(RichTextObject::ScanObjectKinds(RecordBuilder{}.u8(3).u16(2).row("a").b, kinds));
}

TEST(RichTextRecordTest, TheDocumentWritersTableCellsReadAsFrames) {
    REQUIRE_DOCUMENT_WRITER();
    // Two cells: the first with text and a content height, the second with two rows.
    const auto tables = table_test::writtenTables({table_test::described("1", "2", R"(
        {"text": "left", "contentHeight": 33}, {"rows": [{"text": "up"}, {"text": "down"}]})")});
    ASSERT_FALSE(tables[0].empty());
    // Only the text-parts argument is given; the first two are null.
    TableObject table{nullptr, nullptr, &lect32::TextPartsInForce()};
    ASSERT_TRUE(table_test::readTable(table, tables[0]));
    RichTextObject first{lect32::PageServices{}, page_support::InForceText()};
    // Each cell's text is a whole frame record, read with the same Deserialize as any other.
    ASSERT_TRUE(first.Deserialize(table.CellText(0)));
    EXPECT_EQ(textOf(first, 0), "left");
    // Content height 33 comes back, so the cell's record carries a view state.
    EXPECT_EQ(first.GetContentHeight(), 33);
    RichTextObject second{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(second.Deserialize(table.CellText(1)));
    ASSERT_EQ(second.RowCount(), 2);
    EXPECT_EQ(textOf(second, 1), "down");
    // Writing the cell back with all sections must again match its measured size.
    const Bytes again = second.Serialize(RichTextObject::kAllSections);
    EXPECT_EQ(again.size(), second.GetSerializedSize(RichTextObject::kAllSections));
}

TEST(RichTextRecordTest, FrameStyle) {
    RichTextObject frame{lect32::PageServices{}, page_support::InForceText()};
    FrameRecord style;
    style.width = 120;
    style.height = 40;
    style.background = 3;
    // Picture -1 comes back as -1, both in the style and in the page's layout area.
    style.picture = -1;
    style.marginLeft = 4;
    style.marginRight = 5;
    style.marginTop = 6;
    style.marginBottom = 7;
    frame.SetFrameStyle(style);
    const FrameRecord back = frame.GetFrameStyle();
    EXPECT_EQ(back.width, 120);
    EXPECT_EQ(back.height, 40);
    EXPECT_EQ(back.background, 3);
    EXPECT_EQ(back.picture, -1);
    EXPECT_EQ(back.marginLeft, 4);
    EXPECT_EQ(back.marginRight, 5);
    EXPECT_EQ(back.marginTop, 6);
    EXPECT_EQ(back.marginBottom, 7);
    // The style's top margin reaches the frame's Style, and its width reaches the page's layout
    // area.
    EXPECT_EQ(frame.Style().TopMargin(), 6);
    EXPECT_EQ(frame.GetPage().GetLayoutArea().width, 120);
    EXPECT_EQ(frame.GetPage().GetLayoutArea().backPicture, -1) << "0xFFFF: no background picture";
    // SetSize changes the visible width and the layout width together, replacing the style's 120
    // with 90.
    frame.SetSize(90, 30);
    EXPECT_EQ(frame.VisibleWidth(), 90);
    EXPECT_EQ(frame.GetPage().GetLayoutArea().width, 90);
}

}  // namespace
}  // namespace lect32
