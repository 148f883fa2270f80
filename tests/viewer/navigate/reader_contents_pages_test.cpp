// Generated contents pages in the running reader: a tree item without a page shows the list of
// its children under its own text when the document's default page style asks for such lists
// (the sample does), else a click only opens or closes it; Home shows the whole tree's list
// "Obsah" when the document's properties make the contents the home (the second sample does).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "navigate/navigate_parts.h"
#include "navigate/navigation_history.h"
#include "navigate/program_objects.h"
#include "navigate/tree_window.h"
#include "page/view/rich_text_object.h"
#include "page/window/page_window.h"
#include "running_reader.h"
#include "shell/main_chrome.h"
#include "store/system/navigation_requests.h"
#include "winplat/cp1250.h"
#include "winplat_harness/harness.h"
#include "navigate_parts_in_force.h"
#include "../store/store_parts_in_force.h"

namespace {

using lect32_tests::Chrome;

std::string Cp(const std::string& utf8) { return winplat::cp1250::fromUtf8(utf8); }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class ReaderContentsPagesTest : public ::testing::Test {
protected:
    ReaderContentsPagesTest() : harness(running_reader::GoldenScreen()) {}
    void TearDown() override { running_reader::End(harness); }

    // The sample 'name' (its description changed by 'edit') started in the reader.
    bool StartOn(const std::string& name, const std::string& description) {
        return running_reader::BuildSample(scratch, "ukazka") && open_fixture::build(scratch, name, description) &&
               running_reader::Start(scratch, harness, name + ".lcn");
    }
    static lect32::TreeWindow& Tree() { return lect32::NavigatePartsInForce().treeWindow; }
    static lect32::PageWindow& Page() { return *lect32::PageWindowOf(Chrome().pageWindow); }
    bool PageLooksLike(const std::string& golden) {
        harness.pump();
        return harness.expectImage(harness.windowImage(Chrome().pageWindow, true), golden);
    }
    static std::string ShownText() {
        const std::vector<uint8_t> text = Page().View().PlainText();
        return {text.begin(), text.end()};
    }
    static const lect32::NavigationHistory& History() { return lect32::NavigatePartsInForce().navigation.History(); }
    static lect32::HistoryEntry LastEntry() { return History().Entry(static_cast<int16_t>(History().GetCount() - 1)); }
    static std::string RowText(size_t n) {
        return lect32::NavigatePartsInForce().contentsTree.GetItemText(Tree().Rows().at(n).item);
    }
    // Clicks the middle of the text of the n-th row.
    void ClickRow(size_t n) {
        const auto& row = Tree().Rows().at(n);
        POINT p{row.textLeft - Tree().ScrollX() + 4, row.top - Tree().ScrollY() + row.height / 2};
        ClientToScreen(Chrome().treePane, &p);
        harness.click(p.x, p.y);
        running_reader::PumpThroughLoop();
    }
    void GoToPage(int16_t page) {
        lect32::SendNavigationRequest(lect32::StorePartsInForce().navigationRequests, lect32::kGoToPagePositionMessage, static_cast<WPARAM>(page),
                                      lect32::PackPagePosition(0, 0));
        running_reader::PumpThroughLoop();
    }

    winplat::test::Harness harness;
    lect32::ReaderContext context;
    vazazi_test::ScratchFolder scratch;
};

// "Kapitoly" has no page: its page lists "Formátování textu" and "Obrázky a zvuk", each a link in
// its level's format, under the item's text, and the history holds the item.
TEST_F(ReaderContentsPagesTest, ABranchWithoutAPageShowsTheListOfItsChildren) {
    REQUIRE_DOCUMENT_WRITER();
    ASSERT_TRUE(StartOn("ukazka", running_reader::SampleDescription()));
    ASSERT_EQ(RowText(1), "Kapitoly");
    const int16_t item = Tree().Rows().at(1).item;
    const int16_t before = History().GetCount();
    ClickRow(1);
    EXPECT_EQ(Page().CurrentPage(), -1);
    EXPECT_EQ(Page().PageName(), "Kapitoly");
    EXPECT_EQ(Page().ContentsItem(), item);
    // The emptied page keeps its one empty row; a row a child follows it.
    EXPECT_EQ(ShownText(), Cp("\r\nFormátování textu\r\nObrázky a zvuk"));
    EXPECT_TRUE(PageLooksLike("contents_kapitoly")) << "the two links in the second level's format";
    EXPECT_EQ(History().GetCount(), before + 1);
    EXPECT_EQ(LastEntry().kind, lect32::HistoryKind::TreeItem);
    EXPECT_EQ(LastEntry().target, item);
}

// Without a contents list in the default page style the same click opens and closes the branch
// and the page shown stays.
TEST_F(ReaderContentsPagesTest, WithoutContentsListsABranchOnlyOpensAndCloses) {
    REQUIRE_DOCUMENT_WRITER();
    const std::string description =
        Replaced(running_reader::SampleDescription(), "\"flags\": 22, \"width\": 560, \"backColour\": 15, \"contentsList\": 1",
                 "\"flags\": 6, \"width\": 560, \"backColour\": 15");
    ASSERT_TRUE(StartOn("ukazka", description));
    const int16_t before = History().GetCount();
    ASSERT_EQ(Tree().Rows().size(), 4u);
    ClickRow(1);
    EXPECT_EQ(Tree().Rows().size(), 6u) << "its two children show";
    EXPECT_EQ(Page().CurrentPage(), 0);
    ClickRow(1);
    EXPECT_EQ(Tree().Rows().size(), 4u);
    EXPECT_EQ(Page().CurrentPage(), 0);
    EXPECT_EQ(History().GetCount(), before);
}

// Home from page 1: the sample's home page 0; the second sample, whose home is its contents,
// shows "Obsah": its top-level items as links.
TEST_F(ReaderContentsPagesTest, HomeIsTheHomePageOfTheSample) {
    REQUIRE_DOCUMENT_WRITER();
    ASSERT_TRUE(StartOn("ukazka", running_reader::SampleDescription()));
    GoToPage(1);
    running_reader::KeyThroughLoop(VK_F2);
    EXPECT_EQ(Page().CurrentPage(), 0);
    EXPECT_EQ(LastEntry().kind, lect32::HistoryKind::Page);
}

TEST_F(ReaderContentsPagesTest, HomeIsTheContentsPageWhenTheDocumentSaysSo) {
    REQUIRE_DOCUMENT_WRITER();
    ASSERT_TRUE(StartOn("prirucka", running_reader::SampleDescription("prirucka")));
    EXPECT_EQ(Page().CurrentPage(), 0) << "the document opens on its start page";
    GoToPage(1);
    running_reader::KeyThroughLoop(VK_F2);
    EXPECT_EQ(Page().CurrentPage(), -1);
    EXPECT_EQ(Page().PageName(), "Obsah");
    EXPECT_EQ(ShownText(), Cp("\r\nÚvod příručky\r\nKapitoly"));
    EXPECT_EQ(LastEntry().kind, lect32::HistoryKind::TreeItem);
    EXPECT_EQ(LastEntry().target, -1);
    EXPECT_EQ(LastEntry().member, 0);
}

}  // namespace
