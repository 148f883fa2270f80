// The whole reader on the sample with the contents tree in its dock pane: the tree shows the
// document's contents in the document's look (goldens of the pane for the sample's own settings,
// a record of settings with other tree colours and fonts, and the oldest record layout); a click
// on the third item opens its page, Back from the tree returns and the tree follows the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "navigate/navigate_parts.h"
#include "navigate/program_objects.h"
#include "navigate/tree_window.h"
#include "running_reader.h"
#include "shell/chapter_bar.h"
#include "shell/main_chrome.h"
#include "store/system/navigation_requests.h"
#include "winplat/controls.h"
#include "winplat_harness/harness.h"
#include "navigate_parts_in_force.h"
#include "../store/store_parts_in_force.h"

namespace {

using lect32_tests::Chrome;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class ReaderTreePaneTest : public ::testing::Test {
protected:
    ReaderTreePaneTest() : harness(running_reader::GoldenScreen()) {}
    void TearDown() override { running_reader::End(harness); }

    bool StartWith(const std::string& description) {
        std::error_code error;
        std::filesystem::copy(std::string(SAMPLES_DIR) + "/media", scratch.host("media"),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                              error);
        return !error && open_fixture::build(scratch, "ukazka", description) &&
               running_reader::Start(scratch, harness, "ukazka.lcn");
    }
    lect32::TreeWindow& View() { return lect32::NavigatePartsInForce().treeWindow; }
    int16_t Shown() const { return lect32::NavigatePartsInForce().pages.Shown().page; }
    // Clicks the middle of the text of the n-th row.
    void ClickRow(size_t n, bool right = false) {
        const auto& row = View().Rows().at(n);
        POINT p{row.textLeft - View().ScrollX() + 4, row.top - View().ScrollY() + row.height / 2};
        ClientToScreen(Chrome().treePane, &p);
        right ? harness.rightClick(p.x, p.y) : harness.click(p.x, p.y);
        running_reader::PumpThroughLoop();
    }
    bool PaneLooksLike(const std::string& golden) {
        running_reader::PumpThroughLoop();
        return harness.expectImage(harness.windowImage(Chrome().treePane, true), golden);
    }

    winplat::test::Harness harness;
    lect32::ReaderContext context;
    vazazi_test::ScratchFolder scratch;
};

TEST_F(ReaderTreePaneTest, TheTreeShowsTheContentsAndAClickOpensThePage) {
    REQUIRE_DOCUMENT_WRITER();
    ASSERT_TRUE(StartWith(running_reader::SampleDescription()));
    ASSERT_NE(Chrome().treePane, nullptr);
    EXPECT_EQ(View().Window(), Chrome().treePane);
    const auto& rows = View().Rows();
    ASSERT_EQ(rows.size(), 4u);  // the four top-level items, closed
    EXPECT_EQ(lect32::NavigatePartsInForce().contentsTree.GetItemText(rows[2].item), "Rejst\xF8\xEDk a obsah");
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(lect32::NavigatePartsInForce().contentsTree.GetSelected(), rows[0].item);
    EXPECT_TRUE(PaneLooksLike("tree_pane_sample"));

    ClickRow(2);
    EXPECT_EQ(Shown(), 4);
    EXPECT_EQ(lect32::NavigatePartsInForce().contentsTree.GetSelected(), rows[2].item);
    EXPECT_EQ(lect32::ChapterPath(Chrome().chapterBar),
              (std::vector<std::string>{"Uk\xE1zkov\xFD dokument", "Rejst\xF8\xEDk a obsah"}));

    ClickRow(1, true);  // a right click anywhere in the tree goes back
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(lect32::NavigatePartsInForce().contentsTree.GetSelected(), View().Rows()[0].item);
}

TEST_F(ReaderTreePaneTest, ABranchOpensAndTheTreeFollowsAPageDeepInside) {
    REQUIRE_DOCUMENT_WRITER();
    ASSERT_TRUE(StartWith(running_reader::SampleDescription()));
    // Page 2 ("Tabulka") lies two levels down: its branches open and it is selected.
    lect32::SendNavigationRequest(lect32::StorePartsInForce().navigationRequests, lect32::kGoToPagePositionMessage, 2, lect32::PackPagePosition(0, 0));
    running_reader::PumpThroughLoop();
    const auto& rows = View().Rows();
    ASSERT_EQ(rows.size(), 7u);
    const int16_t selected = lect32::NavigatePartsInForce().contentsTree.GetSelected();
    EXPECT_EQ(lect32::NavigatePartsInForce().contentsTree.GetItemText(selected), "Tabulka");
    EXPECT_EQ(rows[3].item, selected);
    EXPECT_EQ(rows[3].level, 3);
    EXPECT_TRUE(PaneLooksLike("tree_pane_sample_deep"));
}

// Keypad '/' folds the whole tree up, whether the tree or the page has the focus: the key goes
// through the reader's own loop, as its accelerator. The tree stays as it was under another key.
TEST_F(ReaderTreePaneTest, KeypadSlashCollapsesTheWholeTreeFromTheTreeOrThePage) {
    REQUIRE_DOCUMENT_WRITER();
    ASSERT_TRUE(StartWith(running_reader::SampleDescription()));
    const struct {
        const char* focus;
        HWND window;
        UINT key;
        size_t rowsAfter;
        size_t deeperAfter;  // rows below the top level
    } cases[] = {
        {"tree", Chrome().treePane, VK_DIVIDE, 4, 0},
        {"page", Chrome().pageWindow, VK_DIVIDE, 4, 0},
        {"page, keypad '*'", Chrome().pageWindow, VK_MULTIPLY, 7, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        // Page 2 ("Tabulka") lies two levels down: going there (from the first page) opens its
        // branches.
        for (const WPARAM page : {0, 2}) {
            lect32::SendNavigationRequest(lect32::StorePartsInForce().navigationRequests, lect32::kGoToPagePositionMessage,
                                          page, lect32::PackPagePosition(0, 0));
            running_reader::PumpThroughLoop();
        }
        ASSERT_EQ(View().Rows().size(), 7u);
        SetFocus(c.window);
        ASSERT_EQ(GetFocus(), c.window);
        running_reader::KeyThroughLoop(c.key);
        EXPECT_EQ(View().Rows().size(), c.rowsAfter);
        size_t deeper = 0;
        for (const auto& row : View().Rows()) deeper += row.level > 1 ? 1 : 0;
        EXPECT_EQ(deeper, c.deeperAfter);
        EXPECT_EQ(Shown(), 2) << "the page stays";
    }
}

TEST_F(ReaderTreePaneTest, OtherTreeColoursAndFontsOfTheSettingsRecord) {
    REQUIRE_DOCUMENT_WRITER();
    std::string description = running_reader::SampleDescription();
    description = Replaced(description, "\"treeBackground\": 16777215",
                           "\"treeBackground\": 14745599, \"treeText\": 8388608, \"treeSelection\": 32768, "
                           "\"treeSelectedText\": 65535");
    description = Replaced(description, "{\"index\": 0, \"size\": 10, \"weight\": 700}",
                           "{\"index\": 1, \"size\": 13, \"weight\": 700, \"flags\": 2}");
    ASSERT_TRUE(StartWith(description));
    SetFocus(Chrome().treePane);
    EXPECT_TRUE(PaneLooksLike("tree_pane_settings_record"));
}

// The document's picture tiled behind the rows.
TEST_F(ReaderTreePaneTest, TheBackgroundPictureIsTiledBehindTheRows) {
    REQUIRE_DOCUMENT_WRITER();
    ASSERT_TRUE(StartWith(running_reader::SampleDescriptionWith("\"treePicture\": 0")));
    EXPECT_EQ(lect32::NavigatePartsInForce().treeAppearance.BackgroundPicture(), 0);
    EXPECT_TRUE(lect32::NavigatePartsInForce().treeAppearance.Background().BackgroundShown());
    EXPECT_TRUE(PaneLooksLike("tree_pane_picture"));
}

// Rows and picture scroll together: the pane scrolled by 40 pixels (not a multiple of the picture's
// height) and painted whole is the pane before, moved up.
TEST_F(ReaderTreePaneTest, TheBackgroundPictureScrollsWithTheRows) {
    REQUIRE_DOCUMENT_WRITER();
    const std::string description = Replaced(running_reader::SampleDescriptionWith("\"treePicture\": 0"),
                                             "\"size\": 10, \"weight\": 700}", "\"size\": 40, \"weight\": 700}");
    ASSERT_TRUE(StartWith(description));
    lect32::ContentsTree& tree = lect32::NavigatePartsInForce().contentsTree;
    for (int16_t item = 0; item < static_cast<int16_t>(tree.GetCount()); ++item) tree.SetExpanded(item, true);
    View().InvalidateLayout();
    running_reader::PumpThroughLoop();
    RECT client{};
    GetClientRect(Chrome().treePane, &client);
    ASSERT_GT(View().GetContentSize().cy, client.bottom + 40);
    const winplat::test::Image before = harness.windowImage(Chrome().treePane, true);
    SendMessageA(Chrome().treePane, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), 0);
    running_reader::PumpThroughLoop();
    ASSERT_EQ(View().ScrollY(), 40);
    // Painted whole, not only the strip the scroll uncovered.
    InvalidateRect(Chrome().treePane, nullptr, TRUE);
    running_reader::PumpThroughLoop();
    const winplat::test::Image after = harness.windowImage(Chrome().treePane, true);
    int moved = 0;
    int unmoved = 0;
    for (int y = 0; y + 40 < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            moved += after.at(x, y) != before.at(x, y + 40);
            unmoved += after.at(x, y) != before.at(x, y);
        }
    }
    EXPECT_EQ(moved, 0);
    EXPECT_GT(unmoved, 1000);
}

TEST_F(ReaderTreePaneTest, TheOldestRecordLayoutWithItsOwnColoursIndentsAndSpacing) {
    REQUIRE_DOCUMENT_WRITER();
    const std::string description = Replaced(
        running_reader::SampleDescription(), "\"viewSettings\": {",
        "\"appearance\": {\"treeFont\": {\"font\": 0, \"size\": 10, \"weight\": 3}, \"levels\": [[{\"font\": 0, "
        "\"size\": 12, \"weight\": 6}, 30], [{\"font\": 0, \"size\": 10, \"weight\": 3}, 12]], \"rowSpacing\": 5, "
        "\"colours\": [14745568, 32768, 16384, 16777215, 0, 0, 0, 0]}, \"unusedSettings\": {");
    ASSERT_TRUE(StartWith(description));
    lect32::SendNavigationRequest(lect32::StorePartsInForce().navigationRequests, lect32::kGoToPagePositionMessage, 2, lect32::PackPagePosition(0, 0));
    running_reader::PumpThroughLoop();
    const auto& rows = View().Rows();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(lect32::NavigatePartsInForce().treeAppearance.RowSpacing(), 5);
    EXPECT_EQ(rows[1].top - rows[0].top, lect32::NavigatePartsInForce().treeAppearance.RowHeight(0) + 5);
    EXPECT_EQ(rows[2].iconLeft - rows[1].iconLeft, 12);  // level 1's indent
    EXPECT_EQ(rows[3].iconLeft - rows[2].iconLeft, 12);  // level 2 takes the last counted level's
    EXPECT_TRUE(PaneLooksLike("tree_pane_old_record"));
}

}  // namespace
