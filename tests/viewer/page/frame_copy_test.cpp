// Copying a range of one text frame into another: the first row opens with the format and link in
// force at its start, a range ending inside a link is closed with 21, 21, copied rows lose their
// anchor numbers, and all four positions 0 copy everything.
#include <gtest/gtest.h>

#include <string>

#include "page/view/rich_text_object.h"
#include "table_test_support.h"
#include "in_force_text.h"
#include "text/text_parts.h"
#include "../text/text_parts_in_force.h"

namespace lect32 {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes a one-row, one-column table whose cell holds these paragraphs, reads it back, and loads
// cell 0's text into the frame. Checks run left to right and stop at the first failure: an empty
// write, an unreadable table, then a cell text the frame cannot deserialize.
bool writtenFrame(RichTextObject& frame, const std::string& paragraphs) {
    const auto tables = table_test::writtenTables({table_test::described("1", "1", R"({"rows": )" + paragraphs + "}")});
    TableObject table{nullptr, nullptr, &lect32::TextPartsInForce()};
    return !tables[0].empty() && table_test::readTable(table, tables[0]) && frame.Deserialize(table.CellText(0));
}

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Copies bytes [from, to) of b. The caller keeps from <= to <= b.size().
Bytes slice(const Bytes& b, size_t from, size_t to) { return Bytes(b.begin() + long(from), b.begin() + long(to)); }

// Concatenates the parts in the order given, so expected rows can be built as text, codes and
// text.
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Row 0: "ab", a bold format code (7 bytes), "boldcd". Row 1: "x", a link around "link", "y".
class FrameCopyTest : public ::testing::Test {
protected:
    // The rows come from the document writer, so without python3 the whole fixture is skipped
    // rather than failed.
    void SetUp() override {
        if (!page_test::pythonRuns()) GTEST_SKIP() << "python3 is missing: no document writer to test with";
        ASSERT_TRUE(writtenFrame(source_, R"([{"text": ["ab", {"char": {"weight": 7}}, "boldcd"]},
            {"text": ["x", {"link": {"kind": 0, "page": 3}, "text": "link"}, "y"]}])"));
        row0_ = source_.Row(0).text;
        row1_ = source_.Row(1).text;
        // Row 0 is "ab" (0–1), the 7-byte bold code (2–8), then "boldcd" (9–14), so byte 2 must
        // open the code. Row 1 must open its link with 20 right after "x".
        ASSERT_EQ(row0_[2], 1);
        ASSERT_EQ(row1_[1], 20);
        // Row 1 is "x", the link's opening code, "link", the two closing bytes 21 21, then "y".
        // Taking away those 1 + 4 + 2 + 1 bytes leaves the length of the opening code. For
        // example, a 20-byte row gives 12.
        linkLength_ = row1_.size() - 1 - 4 - 2 - 1;
    }
    Bytes bold() const { return slice(row0_, 2, 9); }
    Bytes linkOpen() const { return slice(row1_, 1, 1 + linkLength_); }
    // Position in row 1 after this many letters of the link text. inLink(2) falls between "li" and
    // "nk".
    uint16_t inLink(size_t letters) const { return static_cast<uint16_t>(1 + linkLength_ + letters); }

    RichTextObject source_{lect32::PageServices{}, page_support::InForceText()};
    Bytes row0_, row1_;
    size_t linkLength_ = 0;
};

// Position 11 is the "l" of "bold", past the bold code. The copy must first restate that code and
// then take "ld" (11–12).
TEST_F(FrameCopyTest, ARangeFromTheMiddleOfABoldRunStartsBold) {
    RichTextObject copy{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(copy.CopyRangeFrom(source_, 0, 11, 0, 13));
    ASSERT_EQ(copy.RowCount(), 1);
    EXPECT_EQ(copy.Row(0).text, join({bold(), bytesOf("ld")}));
}

TEST_F(FrameCopyTest, AtTheRowStartNoCodesAreAdded) {
    RichTextObject copy{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(copy.CopyRangeFrom(source_, 0, 0, 0, 2));
    EXPECT_EQ(copy.Row(0).text, bytesOf("ab"));
    ASSERT_TRUE(copy.CopyRangeFrom(source_, 0, 1, 0, 2));
    EXPECT_EQ(copy.Row(0).text, bytesOf("b")) << "no code before the start: nothing to add";
}

// The range runs from "ld" in row 0 to inside the link in row 1. The second row keeps the link's
// opening code and gets 21 21 added after "li".
TEST_F(FrameCopyTest, ARangeEndingInsideALinkIsClosed) {
    RichTextObject copy{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(copy.CopyRangeFrom(source_, 0, 11, 1, inLink(2)));
    ASSERT_EQ(copy.RowCount(), 2);
    EXPECT_EQ(copy.Row(1).text, join({bytesOf("x"), linkOpen(), bytesOf("li"), {21, 21}}));
    ASSERT_TRUE(copy.CopyRangeFrom(source_, 1, 0, 1, 1));
    EXPECT_EQ(copy.Row(0).text, bytesOf("x")) << "ending before the link: nothing to close";
    // This range ends just before "y", so it already holds the row's own 21 21. Nothing more is
    // added, and the copy equals that slice of the source.
    ASSERT_TRUE(copy.CopyRangeFrom(source_, 1, 0, 1, static_cast<uint16_t>(row1_.size() - 1)));
    EXPECT_EQ(copy.Row(0).text, slice(row1_, 0, row1_.size() - 1)) << "ending after the link's end";
}

// The copy starts at "nk", so it begins with the link's opening code. It then ends with the
// source's own closing bytes and "y".
TEST_F(FrameCopyTest, ARangeStartingInsideALinkReopensIt) {
    RichTextObject copy{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(copy.CopyRangeFrom(source_, 1, inLink(2), 1, static_cast<uint16_t>(row1_.size())));
    EXPECT_EQ(copy.Row(0).text, join({linkOpen(), bytesOf("nk"), {21, 21}, bytesOf("y")}));
}

TEST_F(FrameCopyTest, AllPositionsZeroCopiesEverything) {
    RichTextObject copy{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(copy.CopyRangeFrom(source_, 0, 0, 0, 0));
    ASSERT_EQ(copy.RowCount(), 2);
    EXPECT_EQ(copy.Row(0).text, row0_);
    EXPECT_EQ(copy.Row(1).text, row1_);
    // PlainText drops every code and joins the rows with CR LF.
    EXPECT_EQ(copy.PlainText(), bytesOf("abboldcd\r\nxlinky"));
}

TEST(FrameCopyAnchors, CopiedRowsLoseTheirAnchorNumber) {
    REQUIRE_DOCUMENT_WRITER();
    RichTextObject source{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(writtenFrame(source, R"([{"text": "a", "anchor": 513, "format": {"colours": [3, 4]}}, {"text": "b"}])"));
    const RowRecord& anchored = source.Row(0).record;
    ASSERT_TRUE(anchored.Flags() & RowRecord::kAnchorBit);
    ASSERT_EQ(anchored.AnchorNumber(), 513);
    RichTextObject copy{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(copy.CopyRangeFrom(source, 0, 0, 0, 0));
    const RowRecord& copied = copy.Row(0).record;
    EXPECT_FALSE(copied.Flags() & RowRecord::kAnchorBit);
    // Clearing the anchor removes two bytes from the record. The copy's bytes from offset 7 must
    // equal the source's from offset 9. The first 7 bytes are not compared, because the flags
    // there differ.
    ASSERT_EQ(copied.bytes.size(), anchored.bytes.size() - 2);
    EXPECT_EQ(slice(copied.bytes, 7, copied.bytes.size()), slice(anchored.bytes, 9, anchored.bytes.size()))
        << "the parts behind the anchor move down";
    // A row without an anchor keeps its record byte for byte.
    EXPECT_EQ(copy.Row(1).record.bytes, source.Row(1).record.bytes);
}

// A frame whose caret can be put where a paste goes.
class CaretFrame : public RichTextObject {
public:
    CaretFrame() : RichTextObject(lect32::PageServices{}, page_support::InForceText()) {}
    // Exposes SetCaret under a public name so each case can put the caret where the paste goes.
    void caretAt(uint16_t row, uint16_t pos) { SetCaret(row, pos); }
};

// The pasted frame has two rows: "big " with no style, and "new" in style 2.
TEST(FrameAppend, ContentGoesInAtTheCaret) {
    REQUIRE_DOCUMENT_WRITER();
    RichTextObject pasted{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(writtenFrame(pasted, R"([{"text": "big "}, {"text": "new", "style": 2}])"));
    struct Case {
        uint16_t row, pos;
        std::vector<std::string> rows;
        uint16_t caretRow, caretPos;
    };
    // The first pasted row goes into the caret's row at the caret, and the rest of that row stays
    // behind it. Each later pasted row becomes a row of its own. The caret ends after "new", at
    // row caretRow, position 3.
    const std::vector<Case> cases = {
        {0, 6, {"Hello big world", "new", "end"}, 1, 3},
        {1, 3, {"Hello world", "endbig ", "new"}, 2, 3},
        {1, 0, {"Hello world", "big end", "new"}, 2, 3},
        {0, 400, {"Hello worldbig ", "new", "end"}, 1, 3},  // a caret past the row's end: at its end
    };
    for (const Case& c : cases) {
        CaretFrame target;
        ASSERT_TRUE(writtenFrame(target, R"([{"text": "Hello world"}, {"text": "end", "style": 1}])"));
        target.caretAt(c.row, c.pos);
        // The test expects 2 here, which is the pasted frame's row count.
        EXPECT_EQ(pasted.AppendContentTo(target), 2);
        std::vector<std::string> rows;
        for (uint16_t r = 0; r < target.RowCount(); ++r) rows.emplace_back(target.Row(r).text.begin(), target.Row(r).text.end());
        EXPECT_EQ(rows, c.rows) << c.row << "," << c.pos;
        EXPECT_EQ(target.CaretRow(), c.caretRow);
        EXPECT_EQ(target.CaretPos(), c.caretPos);
        const uint16_t joined = c.row;
        // Only when the caret is at position 0 does the joined row take the pasted row's record,
        // style 0. Otherwise it keeps its own: style 1 for "end" and 0 for "Hello world". For
        // example, caret (1, 0) gives 0 even though "end" was style 1.
        EXPECT_EQ(target.Row(joined).record.Style(), c.pos == 0 ? 0 : (c.row == 1 ? 1 : 0))
            << "the record comes along only into the start of a row";
        EXPECT_EQ(target.Row(uint16_t(joined + 1)).record.Style(), 2);
    }
}

}  // namespace
}  // namespace lect32
