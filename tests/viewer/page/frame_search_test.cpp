// Searching text frames and the cells of a table: the next hit selected, every hit marked and
// kept with the record's highlights, whole words and case as asked.
#include <gtest/gtest.h>

#include "document_view_support.h"
#include "page/model/object_text_frame.h"
#include "page/view/rich_text_object.h"
#include "page/view/table_cell_text.h"
#include "page/layout/table_object.h"
#include "table_test_support.h"
#include "text/text_parts.h"
#include "in_force_text.h"
#include "../text/text_parts_in_force.h"

namespace lect32 {
namespace {

using Ranges = std::vector<std::pair<uint16_t, uint16_t>>;

// Builds the frame from a written one-cell table, as in the copy tests. It is false if any step
// fails.
bool writtenFrame(RichTextObject& frame, const std::string& paragraphs) {
    const auto tables = table_test::writtenTables({table_test::described("1", "1", R"({"rows": )" + paragraphs + "}")});
    TableObject table{nullptr, nullptr, &lect32::TextPartsInForce()};
    return !tables[0].empty() && table_test::readTable(table, tables[0]) && frame.Deserialize(table.CellText(0));
}

TEST(FrameSearchTest, FindTextSelectsTheNextHit) {
    REQUIRE_DOCUMENT_WRITER();
    RichTextObject frame{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(writtenFrame(frame, R"([{"text": "Ahoj, ahoj"}, {"text": ["x ", {"char": {"weight": 7}}, "AHOJ"]}])"));
    const FrameSearch search{"ahoj", false, false};
    ASSERT_TRUE(frame.FindText(search));
    EXPECT_EQ(frame.GetSelection().startRow, 0);
    EXPECT_EQ(frame.GetSelection().startPos, 0);
    EXPECT_EQ(frame.GetSelection().endPos, 4);
    ASSERT_TRUE(frame.FindText(search));
    // Each call searches on from the last selection. "Ahoj, " is 6 bytes, so the second hit starts
    // at 6.
    EXPECT_EQ(frame.GetSelection().startPos, 6);
    ASSERT_TRUE(frame.FindText(search));
    EXPECT_EQ(frame.GetSelection().startRow, 1);
    // Positions count bytes, codes included. "x " plus the 7-byte bold code puts "AHOJ" at 9.
    EXPECT_EQ(frame.GetSelection().startPos, 2 + 7) << "past the format code";
    // After the last hit the search does not wrap back to the start.
    EXPECT_FALSE(frame.FindText(search)) << "no fourth hit";
    EXPECT_FALSE((RichTextObject{lect32::PageServices{}, page_support::InForceText()}.FindText(search))) << "an empty frame";
}

TEST(FrameSearchTest, MarkFoundWordsAsCaseAndWholeWordsSay) {
    REQUIRE_DOCUMENT_WRITER();
    RichTextObject frame{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(writtenFrame(frame, R"([{"text": "Ahoj, ahojky ahoj"}, {"text": ""}, {"text": "ahoj"}])"));
    struct Case {
        FrameSearch search;
        Ranges row0, row2;
    };
    // Row 0 has "Ahoj" at 0–4, "ahoj" inside "ahojky" at 6–10, and "ahoj" at 13–17. Matching case
    // drops the first, and whole words drops the second.
    const std::vector<Case> cases = {
        {{"ahoj", false, false}, {{0, 4}, {6, 10}, {13, 17}}, {{0, 4}}},
        {{"ahoj", true, false}, {{6, 10}, {13, 17}}, {{0, 4}}},
        {{"ahoj", false, true}, {{0, 4}, {13, 17}}, {{0, 4}}},
        {{"nic", false, false}, {}, {}},
    };
    // The same frame is reused for every case, so each call must replace the earlier marks. The
    // "nic" case expects them all gone.
    for (const Case& c : cases) {
        frame.MarkFoundWords(c.search);
        EXPECT_EQ(frame.Row(0).marked, c.row0) << c.search.text << c.search.matchCase << c.search.wholeWords;
        EXPECT_TRUE(frame.Row(1).marked.empty());
        EXPECT_EQ(frame.Row(2).marked, c.row2) << c.search.text << c.search.matchCase << c.search.wholeWords;
    }
}

TEST(FrameSearchTest, ATablesCellsAreSearchedAndKeepTheirMarks) {
    REQUIRE_DOCUMENT_WRITER();
    const auto stored = table_test::writtenTables({table_test::described("1", "3", R"(
        {"text": "jedna"}, {"text": "dva"}, {"text": "dva a dva"})")});
    ASSERT_FALSE(stored[0].empty());
    TableObject table(nullptr, std::make_unique<TableCellText>(lect32::PageServices{}, lect32::ViewServices{nullptr, nullptr, {}, &lect32::TextPartsInForce()}));
    ASSERT_TRUE(table_test::readTable(table, stored[0]));
    // The cells are "jedna", "dva" and "dva a dva". The test expects count to be 1 for "dva" even
    // though two cells hold it.
    for (const auto& [word, there] : {std::pair{"dva", true}, std::pair{"tri", false}}) {
        std::vector<bool> found;
        size_t count = 0;
        EXPECT_EQ(table.FindText(kOneWord, found, count, FinderFor({word, false, false})), there) << word;
        EXPECT_EQ(count, there ? 1u : 0u);
    }
    // The marks are written into the cells' stored text, so reading cell 2 back shows both "dva"
    // ranges, 0–3 and 6–9. Cell 0 shows none.
    table.MarkFoundWords(kOneWord, FinderFor({"dva", false, false}));
    RichTextObject third{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(third.Deserialize(table.CellText(2)));
    EXPECT_EQ(third.Row(0).marked, (Ranges{{0, 3}, {6, 9}}));
    RichTextObject first{lect32::PageServices{}, page_support::InForceText()};
    ASSERT_TRUE(first.Deserialize(table.CellText(0)));
    EXPECT_TRUE(first.Row(0).marked.empty());
}

}  // namespace
}  // namespace lect32
