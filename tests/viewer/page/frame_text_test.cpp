// A text frame as plain text and on the clipboard: control codes and links dropped, tabs kept,
// CR LF between rows and none after the last; the clipboard holds the text with its terminator
// and the locale beside it.
#include <gtest/gtest.h>

#include <string>

#include "page/model/object_text_frame.h"
#include "page/page_parts.h"
#include "page/view/rich_text_object.h"
#include "page/view/table_cell_text.h"
#include "page/layout/table_object.h"
#include "page/layout/table_row.h"
#include "still_table_row.h"
#include "store/containers/mem_writer.h"
#include "table_test_support.h"
#include "winplat/clipboard.h"
#include "winplat/memory.h"
#include "winplat/testing.h"
#include "text/text_parts.h"
#include "in_force_text.h"
#include "../store/store_parts_in_force.h"
#include "../text/text_parts_in_force.h"

namespace lect32 {
namespace {

using table_test::described;
using table_test::readTable;
using table_test::writtenTables;

// The frame of a table cell the document writer wrote with these paragraphs.
bool writtenFrame(RichTextObject& frame, const std::string& paragraphs) {
    // The paragraphs go into a JSON object under "rows", and the writer stores one described table
    // from it. An empty result for that table counts as a failed write.
    const auto tables = writtenTables({described("1", "1", R"({"rows": )" + paragraphs + "}")});
    // The table has no first two services, only the text parts in force. It serves just to reach
    // the stored text of its first cell.
    TableObject table{nullptr, nullptr, &lect32::TextPartsInForce()};
    // The && chain keeps the order: an empty store is never read, and the frame is deserialized
    // from cell 0 only after the table read succeeds. Any failing step makes the helper return
    // false.
    return !tables[0].empty() && readTable(table, tables[0]) && frame.Deserialize(table.CellText(0));
}

// Reads a clipboard handle as a global memory block and copies all of its GlobalSize bytes, so a
// terminating zero in the block ends up in the string. A null handle gives "(none)", so a missing
// format fails with a readable value instead of being dereferenced.
std::string contents(HANDLE data) {
    auto block = static_cast<HGLOBAL>(data);
    if (!block) return "(none)";
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    std::string text(bytes, GlobalSize(block));
    GlobalUnlock(block);
    return text;
}

TEST(FrameTextTest, PlainTextDropsCodesAndKeepsTabs) {
    REQUIRE_DOCUMENT_WRITER();
    struct Case {
        std::string paragraphs;
        std::string text;
    };
    // Rows are joined by CR LF with none after the last: rows "", "", "c" give "\r\n\r\nc", and
    // one empty row gives "". In the second case the character-format element is dropped, the link
    // keeps only its text "lnk", and the tab before z stays.
    const std::vector<Case> cases = {
        {R"([{"text": "a"}, {"text": "b"}])", "a\r\nb"},
        {R"([{"text": ["A", {"char": {"weight": 7}}, "bold", {"link": {"kind": 0, "page": 3}, "text": "lnk"}, "\tz"]}])",
         "Aboldlnk\tz"},
        {R"([{"text": ""}])", ""},
        {R"([{"text": ""}, {"text": ""}, {"text": "c"}])", "\r\n\r\nc"},
    };
    for (const Case& c : cases) {
        // A new frame for each case, so rows of an earlier case cannot carry into the next.
        RichTextObject frame{lect32::PageServices{}, page_support::InForceText()};
        ASSERT_TRUE(writtenFrame(frame, c.paragraphs)) << c.paragraphs;
        const std::vector<uint8_t> plain = frame.PlainText();
        EXPECT_EQ(std::string(plain.begin(), plain.end()), c.text) << c.paragraphs;
    }
}

TEST(FrameTextTest, TheClipboardGetsTheTextAndItsLocale) {
    REQUIRE_DOCUMENT_WRITER();
    // Resetting before and after keeps this test from reading another test's clipboard data or
    // leaving its own.
    winplat::testing::resetClipboard();
    RichTextObject frame{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(writtenFrame(frame, R"([{"text": "prvn\u00ed"}, {"text": "x\ty"}])"));
    ASSERT_TRUE(frame.CopyToClipboard(nullptr));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(contents(GetClipboardData(CF_TEXT)), std::string("prvn\xED\r\nx\ty\0", 11));
    // CF_LOCALE holds a locale identifier, a four-byte value, so only its size is checked.
    EXPECT_EQ(contents(GetClipboardData(CF_LOCALE)).size(), 4u);
    EXPECT_TRUE(CloseClipboard());
    winplat::testing::resetClipboard();
}

// Sets the protected selection directly, with both flags on, from a start row and position to an
// end row and position, so tests can copy a chosen range.
class SelectedFrame : public RichTextObject {
public:
    using RichTextObject::RichTextObject;
    void select(uint16_t startRow, uint16_t startPos, uint16_t endRow, uint16_t endPos) {
        selection_ = Selection{true, true, startRow, startPos, endRow, endPos};
    }
};

// Through the clipboard view the view's services name (its reader's), which holds nothing of the
// copy afterwards; another reader's (the view of the parts in force, here one still holding text)
// is not used.
TEST(FrameTextTest, ASelectionGoesToTheClipboardThroughTheClipboardView) {
    REQUIRE_DOCUMENT_WRITER();
    winplat::testing::resetClipboard();
    // The view named as clipboard view starts with two rows of its own, so the test can see them
    // replaced after the copy.
    RichTextObject clipboardView{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(writtenFrame(clipboardView, R"([{"text": "stare"}, {"text": "zbytky"}])"));
    // A second clipboard view, held by the parts in force, gets two rows. Its row count shows that
    // the copy never passes through it.
    PageParts inForce{StorePartsInForce()};
    ASSERT_TRUE(writtenFrame(inForce.clipboardView, R"([{"text": "jine"}, {"text": "radky"}])"));
    const size_t otherRows = inForce.clipboardView.RowCount();
    ASSERT_EQ(otherRows, 2u);
    PageServices services;
    services.clipboardView = &clipboardView;
    SelectedFrame frame(services, page_support::InForceText());
    ASSERT_TRUE(writtenFrame(frame, R"([{"text": "ab"}, {"text": "cd"}])"));
    EXPECT_FALSE(frame.DoCommand(RichTextObject::kCopy, 1)) << "nothing selected";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)) << "and the clipboard untouched";
    EXPECT_TRUE(CloseClipboard());

    // Row 0 from position 1 to row 1 position 1 covers "b" of "ab", the row break and "c" of "cd".
    // With the terminator that is the 5 bytes "b\r\nc\0".
    frame.select(0, 1, 1, 1);
    ASSERT_TRUE(frame.DoCommand(RichTextObject::kCopy, 1));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(contents(GetClipboardData(CF_TEXT)), std::string("b\r\nc\0", 5));
    EXPECT_TRUE(CloseClipboard());
    // After the copy the clipboard view is left with one empty row instead of the two it started
    // with.
    EXPECT_EQ(clipboardView.RowCount(), 1) << "the clipboard view is emptied after the copy";
    EXPECT_TRUE(clipboardView.Row(0).text.empty());
    EXPECT_EQ(inForce.clipboardView.RowCount(), otherRows) << "another reader's clipboard view is not used";
    winplat::testing::resetClipboard();

    // Default services name no clipboard view. The selection from 0 to 1 in row 0 is "e", 2 bytes
    // with the zero.
    SelectedFrame alone{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(writtenFrame(alone, R"([{"text": "ef"}])"));
    alone.select(0, 0, 0, 1);
    ASSERT_TRUE(alone.DoCommand(RichTextObject::kCopy, 1)) << "a view without a clipboard view copies through its own";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(contents(GetClipboardData(CF_TEXT)), std::string("e\0", 2));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(inForce.clipboardView.RowCount(), otherRows);
    winplat::testing::resetClipboard();
}

// A table row that reports the changes it is told to and counts how often it was asked.
class ReportingTable final : public page_test::StillTableRow {
public:
    // The counter is held by reference, so it must outlive the row; the test reads and resets it
    // between queries.
    ReportingTable(bool structural, bool any, int& asked) : structural_(structural), any_(any), asked_(asked) {}
    // Every call counts whatever the grade. Grade 1 answers the structural flag and any other
    // grade the general one.
    bool HitTest(int grade) override {
        ++asked_;
        return grade == 1 ? structural_ : any_;
    }

private:
    bool structural_;
    bool any_;
    int& asked_;
};

TEST(FrameTextTest, TheChangeQueryAnswersForTheFrameAndItsTables) {
    REQUIRE_DOCUMENT_WRITER();
    RichTextObject frame{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(writtenFrame(frame, R"([{"text": "ab"}, {"text": "cd"}, {"text": "ef"}])"));
    EXPECT_EQ(frame.HitTest(0), 0) << "a frame just read has no changes";
    EXPECT_EQ(frame.HitTest(1), 0);

    int asked = 0;
    // Row 0 reports a content change but no structural one, row 2 reports neither, and row 1 stays
    // plain text.
    frame.SetRowObject(0, std::make_unique<ReportingTable>(false, true, asked));
    frame.SetRowObject(2, std::make_unique<ReportingTable>(false, false, asked));
    EXPECT_EQ(frame.HitTest(1), 0) << "no table changed structurally";
    EXPECT_EQ(asked, 2);
    asked = 0;
    EXPECT_EQ(frame.HitTest(0), 1) << "the first row's table changed its content";
    // Grade 0: row 0's table already answers true, yet the count is still 2, so the query does not
    // stop at the first changed table.
    EXPECT_EQ(asked, 2) << "every table is asked, so each stores its open cell";

    RichTextObject marked{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(writtenFrame(marked, R"([{"text": "ab cd"}])"));
    // "cd" is the second word of "ab cd", so the view now holds a marked hit; "xy" below finds
    // nothing in the same text.
    marked.MarkFoundWords(FrameSearch{"cd", false, false});
    EXPECT_EQ(marked.HitTest(0), 1) << "marking hits changes the content";
    EXPECT_EQ(marked.HitTest(1), 1) << "and a view with marked hits answers every grade";
    RichTextObject unmarked{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(writtenFrame(unmarked, R"([{"text": "ab cd"}])"));
    unmarked.MarkFoundWords(FrameSearch{"xy", false, false});
    EXPECT_EQ(unmarked.HitTest(1), 0) << "no hit marks nothing";
}

// Plain text of what a view copies into a writer.
std::string copiedTo(const RichTextObject& view) {
    // Begin readies the writer before the copy. The result is the bytes up to GetLength with no
    // terminator, unlike the clipboard text.
    MemWriter out;
    out.Begin();
    EXPECT_TRUE(view.CopySelectionTo(out));
    return std::string(out.data(), out.data() + out.GetLength());
}

TEST(FrameTextTest, CopySelectionToWritesTheSelectionOrTheWholeText) {
    REQUIRE_DOCUMENT_WRITER();
    RichTextObject clipboardView{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(writtenFrame(clipboardView, R"([{"text": "stare"}, {"text": "zbytky"}])"));
    PageServices services;
    services.clipboardView = &clipboardView;
    SelectedFrame frame(services, page_support::InForceText());
    ASSERT_TRUE(writtenFrame(frame, R"([{"text": "jedna dva"}, {"text": "tri"}])"));
    EXPECT_EQ(copiedTo(frame), "jedna dva\r\ntri");
    // Row 0 from position 6 ("jedna " is six characters) through row 1 position 2 gives "dva", CR
    // LF, "tr".
    frame.select(0, 6, 1, 2);
    EXPECT_EQ(copiedTo(frame), "dva\r\ntr");
    EXPECT_EQ(clipboardView.RowCount(), 2) << "the clipboard view is not used";
    EXPECT_EQ(std::string(clipboardView.Row(0).text.begin(), clipboardView.Row(0).text.end()), "stare");
}

TEST(FrameTextTest, ATableWithoutARangeWritesOnlyASelectionInsideItsCaretsCell) {
    REQUIRE_DOCUMENT_WRITER();
    const auto stored = writtenTables({described("1", "2", R"({"text": "jedna"}, {"text": "dva tri"})")});
    ASSERT_FALSE(stored[0].empty());
    // Unlike the helper's table, this one owns a TableCellText view built on default page services
    // and the text parts in force.
    TableObject table(nullptr, std::make_unique<TableCellText>(lect32::PageServices{}, lect32::ViewServices{nullptr, nullptr, {}, &lect32::TextPartsInForce()}));
    ASSERT_TRUE(readTable(table, stored[0]));
    MemWriter out;
    out.Begin();
    // With true only a selection is written. No caret gives false, and after EnterCaret(1, 0) a
    // caret alone still gives false, with no byte written either time.
    EXPECT_FALSE(table.WriteText(out, true)) << "no caret, no range";
    table.EnterCaret(1, 0);
    EXPECT_FALSE(table.WriteText(out, true)) << "a caret without a selection";
    EXPECT_EQ(out.GetLength(), 0u);
    // With false the whole table is written: cells joined by a tab and the row ended by CR LF.
    // Unlike the frame's plain text, the last row keeps its break.
    EXPECT_TRUE(table.WriteText(out, false));
    const std::string whole(out.data(), out.data() + out.GetLength());
    EXPECT_EQ(whole, "jedna\tdva tri\r\n");
}

}  // namespace
}  // namespace lect32
