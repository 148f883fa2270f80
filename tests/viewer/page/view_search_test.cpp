// What a page's view hands on to its rows' tables and its text frames: page commands, and the
// search of a query (words found anywhere among rows, tables and frames; hits marked in all).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "page/view/rich_text_object.h"
#include "page/layout/table_row.h"
#include "page_test_support.h"
#include "page_window_support.h"
#include "still_table_row.h"

namespace lect32 {
namespace {

using page_window_test::Content;
using page_window_test::Finder;
using page_window_test::Text;

// A table that holds one text and logs what reaches it.
class WordsTable final : public page_test::StillTableRow {
public:
    // Holds a reference to the fixture's log, so the log must outlive the table.
    WordsTable(std::string text, std::vector<std::string>& log) : text_(std::move(text)), log_(log) {}
    int DoCommand(int type, int argument, void*) override {
        log_.push_back("table " + std::to_string(type) + "," + std::to_string(argument));
        // Reports a command as handled only when its type equals 'handles'. Since that starts at
        // -1, the table handles nothing by default.
        return type == handles;
    }
    bool FindText(const QueryWords& query, std::vector<bool>& found, size_t& foundCount,
                  const ViewWordFinder& find) override {
        log_.push_back("table find");
        return SearchWords(text_, query, found, foundCount, find);
    }
    void MarkFoundWords(const QueryWords&, const ViewWordFinder&) override { log_.push_back("table mark"); }

    // Flags each word of the query found in 'text'; true when all are found.
    static bool SearchWords(const std::string& text, const QueryWords& query, std::vector<bool>& found,
                            size_t& foundCount, const ViewWordFinder& find) {
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        // Words already flagged, possibly by an earlier row, table or frame, are skipped. This way
        // foundCount counts each word once across the whole search.
        for (size_t word = 0; word < query.flags.size(); ++word) {
            if (found[word] || !find(word, bytes, 0, false)) continue;
            found[word] = true;
            ++foundCount;
        }
        // foundCount is shared by every caller, so true means that everything searched so far
        // holds all the words, not only this text.
        return foundCount >= query.flags.size();
    }

    int handles = -1;

private:
    std::string text_;
    std::vector<std::string>& log_;
};

// A text frame whose text is its stored content.
class WordsFrame final : public ObjectTextFrame {
public:
    explicit WordsFrame(std::vector<std::string>& log) : log_(log) {}
    bool FindText(const QueryWords& query, std::vector<bool>& found, size_t& foundCount,
                  const ViewWordFinder& find) override {
        log_.push_back("frame find");
        // Searches the frame's content_ bytes with the table's routine, adding to the same found
        // flags and count.
        return WordsTable::SearchWords(std::string(content_.begin(), content_.end()), query, found, foundCount, find);
    }
    void MarkFoundWords(const QueryWords&, const ViewWordFinder&) override { log_.push_back("frame mark"); }

private:
    std::vector<std::string>& log_;
};

class ViewSearchTest : public ::testing::Test {
protected:
    // A view of three rows, a table in the middle one, and a text frame holding 'frameText'.
    void SetUp() override {
        PageServices services = page_.services();
        // Every text frame the view makes becomes a WordsFrame writing into the same log_ as the
        // table.
        services.makeFrame = [this](HWND) { return std::make_unique<WordsFrame>(log_); };
        view_ = std::make_unique<RichTextObject>(services);
        const std::vector<uint8_t> content =
            Content({{Text("prvni radek")}, {Text("")}, {Text("treti radek")}});
        winplat::ByteReader in(content);
        ASSERT_TRUE(view_->LoadPage(in));
        auto table = std::make_unique<WordsTable>("tabulka bunka", log_);
        // The view owns the table after the move; table_ stays usable only while view_ lives.
        table_ = table.get();
        view_->SetRowObject(1, std::move(table));
        const std::string frameText = "ramecek";
        // A frame object whose stored bytes are "ramecek"; it is the only place that word appears.
        view_->GetPage().InsertObject(page_test::object(0, 0, 50, 50, ObjectKind::TextFrame), {},
                                      std::vector<uint8_t>(frameText.begin(), frameText.end()));
    }
    bool Find(const std::vector<std::string>& words) {
        std::vector<bool> found;
        size_t count = 0;
        // found starts empty and count at zero, so the result reflects this query alone.
        return view_->FindText(QueryWords{std::vector<uint8_t>(words.size(), 0)}, found, count, Finder(words));
    }

    page_test::TestPage page_;
    std::vector<std::string> log_;
    std::unique_ptr<RichTextObject> view_;
    WordsTable* table_ = nullptr;
};

TEST_F(ViewSearchTest, EveryCommandButThePaintedOneReachesTheRowsTables) {
    for (const int type : {2, 3, 5, 6, 7, 8, 9, 11, 13}) {
        // Calling SetUp again builds a fresh view and table, so after each command the log holds
        // only that command, with its argument 4.
        SetUp();
        view_->DoCommand(type, 4);
        EXPECT_EQ(log_, (std::vector<std::string>{"table " + std::to_string(type) + ",4"})) << type;
        log_.clear();
    }
    // kShown is absent from the list above: it must log nothing at the table.
    view_->DoCommand(RichTextObject::kShown);
    EXPECT_TRUE(log_.empty()) << "the page having been painted concerns the page's objects only";
}

TEST_F(ViewSearchTest, ATableThatHandlesACommandMakesItHandled) {
    EXPECT_FALSE(view_->DoCommand(RichTextObject::kObjectsOnly9));
    table_->handles = RichTextObject::kObjectsOnly9;
    // Once the table handles kObjectsOnly9, the view reports the command as handled.
    EXPECT_TRUE(view_->DoCommand(RichTextObject::kObjectsOnly9));
    EXPECT_FALSE(view_->DoCommand(RichTextObject::kCopy, 1)) << "nothing selected anywhere";
    table_->handles = RichTextObject::kCopy;
    EXPECT_TRUE(view_->DoCommand(RichTextObject::kCopy, 1)) << "the table copied its cell's selection";
}

TEST_F(ViewSearchTest, WordsAreFoundAcrossRowsTablesAndTextFrames) {
    struct Case {
        std::vector<std::string> words;
        bool found;
    };
    // A query succeeds only when every word is found somewhere. "prvni" with "chybi" fails because
    // "chybi" appears nowhere.
    for (const Case& c : {Case{{"prvni"}, true}, Case{{"bunka"}, true}, Case{{"ramecek"}, true},
                          Case{{"treti", "tabulka", "ramecek"}, true}, Case{{"prvni", "chybi"}, false},
                          Case{{"nikde"}, false}}) {
        EXPECT_EQ(Find(c.words), c.found) << c.words[0] << " (" << c.words.size() << " words)";
    }
}

TEST_F(ViewSearchTest, TheFrameIsAskedOnlyWhenTheRowsLeaveWordsUnfound) {
    // Row 0 and the table supply both words, so the frame is never searched.
    ASSERT_TRUE(Find({"prvni", "tabulka"}));
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "frame find"), 0);
    // "ramecek" is left unfound by the rows and the table, so the frame is asked exactly once.
    ASSERT_TRUE(Find({"prvni", "ramecek"}));
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "frame find"), 1);
}

TEST_F(ViewSearchTest, MarkingReachesTheTablesAndTheFramesAndMarksTheRows) {
    view_->MarkFoundWords(QueryWords{{0}}, false, Finder({"radek"}));
    EXPECT_EQ(log_, (std::vector<std::string>{"table mark", "frame mark"}));
    // "radek" follows the six bytes of "prvni ", so the mark spans bytes 6 to 11, the end
    // excluded. Row 2, "treti radek", gives the same span.
    EXPECT_EQ(view_->Row(0).marked, (std::vector<std::pair<uint16_t, uint16_t>>{{6, 11}}));
    EXPECT_EQ(view_->Row(2).marked, (std::vector<std::pair<uint16_t, uint16_t>>{{6, 11}}));
    EXPECT_EQ(view_->Marked(), 1);
}

}  // namespace
}  // namespace lect32
