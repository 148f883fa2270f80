// The chapter bar on the headless desktop: the path handed over in a block it then owns, its
// height, its segments with their pitch and slants, clicks that reach the navigation window and
// tips.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chrome_test_support.h"
#include "shell/navigation_window.h"
#include "store/system/store_parts.h"
#include "text/font_faces.h"
#include "winplat/memory.h"
#include "winplat/owners.h"
#include "text/text_parts.h"
#include "../store/store_parts_in_force.h"
#include "../text/text_parts_in_force.h"
#include "shell_parts_in_force.h"

namespace {

using chrome_test::ChromeTest;

// A one-text path used as the bar's starting text and as a sample; its bytes above 0x7F must come
// back from ChapterPath exactly as handed over.
const std::string kNoFile = "Nen\xED otev\xF8" "en \x9E\xE1" "dn\xFD soubor";

// A movable block of bytes, as the contents tree hands its path over.
HGLOBAL BlockOf(const std::string& bytes) {
    // The block is exactly as long as the bytes, with no extra terminator, so a path whose last
    // text lacks its zero ends where the block ends.
    const HGLOBAL block = GlobalAlloc(GHND, bytes.size());
    const winplat::GlobalPin pin(block);
    std::memcpy(pin.data(), bytes.data(), bytes.size());
    return block;
}

// Each test gets a 300 by 19 bar at the top left of a 400 by 200 main window; 19 is the bar's
// default preferred height, so the segment rectangles below reach the bar's full height.
class ChapterBarTest : public ChromeTest {
protected:
    void SetUp() override {
        ChromeTest::SetUp();
        MakeMain(400, 200);
        bar_ = lect32::CreateChapterBar(main_);
        ASSERT_NE(bar_, nullptr);
        MoveWindow(bar_, 0, 0, 300, 19, TRUE);
    }

    // Sends a path block and tells whether it is gone afterwards (the bar owns it).
    LRESULT Send(WPARAM count, const std::string& bytes, bool& freed) {
        const size_t before = winplat::testing::liveGlobalBlocks();
        const HGLOBAL block = BlockOf(bytes);
        const LRESULT result = SendMessageA(bar_, lect32::kChapterPathMessage, count, reinterpret_cast<LPARAM>(block));
        // The count is taken before the block is allocated: with n live before, the allocation
        // makes n + 1, and only the bar's release brings it back to n.
        freed = winplat::testing::liveGlobalBlocks() == before;
        return result;
    }

    HWND bar_ = nullptr;
};

// The cases run in order on the same bar, so the refused last case is checked against the path the
// case before it left.
TEST_F(ChapterBarTest, TakesThePathFromTheBlockItIsHanded) {
    struct Case {
        WPARAM count;
        std::string bytes;
        LRESULT result;
        std::vector<std::string> path;
        const char* what;
    };
    // The byte strings carry an explicit length because they hold zero bytes that the const char*
    // constructor would stop at; each text ends at a zero or at the end of the block, and a count
    // of 3 over "Kniha\0Kapi" yields only two texts.
    const std::vector<Case> cases = {
        {1, kNoFile + std::string(1, '\0'), 1, {kNoFile}, "the start-up text"},
        {3, std::string("Kniha\0Kapitola\0Odd\xEDl\0", 21), 1, {"Kniha", "Kapitola", "Odd\xEDl"}, "three texts"},
        {2, std::string("Kniha\0Kapitola\0Odd\xEDl\0", 21), 1, {"Kniha", "Kapitola"}, "fewer asked than held"},
        {3, std::string("Kniha\0Kapi", 10), 1, {"Kniha", "Kapi"}, "the last text ends with the block"},
        {0, std::string("Kniha\0", 6), 0, {"Kniha", "Kapi"}, "no text asked: refused, the path stays"},
    };
    for (const Case& c : cases) {
        bool freed = false;
        EXPECT_EQ(Send(c.count, c.bytes, freed), c.result) << c.what;
        EXPECT_TRUE(freed) << c.what << ": the bar frees the block it was handed";
        EXPECT_EQ(lect32::ChapterPath(bar_), c.path) << c.what;
    }
}

TEST_F(ChapterBarTest, IsAsHighAsItsTallerFontAndSix) {
    // "Čy" in 8-point faces of the test face: ascent 10 and descent 3 at an 11-pixel em.
    EXPECT_EQ(lect32::ChapterBarPreferredHeight(bar_), 19);
    // Any window that is not a chapter bar answers 0.
    EXPECT_EQ(lect32::ChapterBarPreferredHeight(main_), 0) << "not a chapter bar";
}

TEST_F(ChapterBarTest, SharesItsWidthBetweenSegmentsByAClampedPitch) {
    struct Case {
        int width;
        std::vector<std::string> path;
        std::vector<int> lefts;  // the last segment always ends at the bar's width
        const char* what;
    };
    // Texts "A", "B", ... of one letter each, so every current text has about the same width and
    // only the count changes the pitch.
    const auto letters = [](int n) {
        std::vector<std::string> path;
        for (int i = 0; i < n; ++i) path.emplace_back(1, static_cast<char>('A' + i));
        return path;
    };
    // The pitch is (width - the current text's width (5 or 6 for one letter) - 5 - 10) / (count - 1).
    const std::vector<Case> cases = {
        {300, {kNoFile}, {0}, "one text: the whole bar"},
        {300, letters(2), {0, 75}, "above 80: 80, and the first segment ends 5 before the pitch"},
        {301, letters(8), {0, 35, 75, 115, 155, 195, 235, 275}, "280 / 7: a pitch of 40"},
        {300, letters(13), {0, 20, 45, 70, 95, 120, 145, 170, 195, 220, 245, 270, 295}, "below 25: 25"},
    };
    // The bar is resized before the path is set, so the segments are laid out for the case's
    // width.
    for (const Case& c : cases) {
        MoveWindow(bar_, 0, 0, c.width, 19, TRUE);
        ASSERT_TRUE(lect32::SetChapterPath(bar_, c.path));
        const std::vector<RECT> segments = lect32::ChapterSegments(bar_);
        ASSERT_EQ(segments.size(), c.lefts.size()) << c.what;
        for (size_t i = 0; i < segments.size(); ++i) {
            // A segment's right edge is the next one's left, or the bar's width for the last; with
            // 8 letters at 301 the pitch is (301 - 6 - 15) / 7 = 40, and segment 0 runs to 35, 5
            // short of it.
            const int right = i + 1 < c.lefts.size() ? c.lefts[i + 1] : c.width;
            // Every segment starts 2 pixels below the bar's top and reaches its bottom.
            EXPECT_EQ(segments[i], (RECT{c.lefts[i], 2, right, 19})) << c.what << ", segment " << i;
        }
    }
}

// With two one-letter texts at width 300, (300 - 6 - 15) / 1 = 279 is clamped to 80, so segment 1
// starts at 75.
TEST_F(ChapterBarTest, APointOnOrLeftOfASlantBelongsToTheSegmentBefore) {
    ASSERT_TRUE(lect32::SetChapterPath(bar_, {"A", "B"}));
    // The slant of segment 1 runs from (75, 0) to (80, 19).
    struct Case {
        POINT point;
        int segment;
    };
    // On row 18 the slant lies at 75 + 5 x 18 / 19, about 79.7, so x 79 is on its left and goes to
    // segment 0 while 80 goes to 1; x 300 is past the bar and gives -1.
    for (const Case c : {Case{{74, 0}, 0}, Case{{75, 0}, 0}, Case{{76, 0}, 1}, Case{{79, 18}, 0}, Case{{80, 18}, 1},
                         Case{{299, 10}, 1}, Case{{300, 10}, -1}}) {
        EXPECT_EQ(lect32::ChapterSegmentAt(bar_, c.point), c.segment) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(ChapterBarTest, AClickAsksTheNavigationWindowForThatSegment) {
    // No sink is needed: only the messages the navigation window receives are checked.
    lect32::NavigationSink* const noSink = nullptr;
    const HWND navigation =
        lect32::CreateNavigationWindow(GetModuleHandleA(nullptr), lect32::StorePartsInForce().navigationRequests, noSink);
    ASSERT_NE(navigation, nullptr);
    harness_.logMessages(navigation);
    ASSERT_TRUE(lect32::SetChapterPath(bar_, {"Kniha", "Kapitola", "Odd\xEDl"}));
    // Points 10 and 290 lie in the first and last segments whatever the texts' widths.
    for (const int x : {10, 100, 290}) {
        const POINT p = OnScreen(bar_, {x, 10});
        harness_.click(p.x, p.y);
    }
    std::vector<WPARAM> asked;
    for (const auto& m : harness_.messages(navigation)) {
        // Only the go messages count; their wParam is the clicked segment's index.
        if (m.message == lect32::kChapterGoMessage) asked.push_back(m.wParam);
    }
    // Where x 100 falls depends on the current text's width, so the expected index is asked of the
    // bar instead of fixed.
    const int expected = lect32::ChapterSegmentAt(bar_, {100, 10});
    EXPECT_EQ(asked, (std::vector<WPARAM>{0, static_cast<WPARAM>(expected), 2}));
    DestroyWindow(navigation);
}

TEST_F(ChapterBarTest, AnswersTipRequestsWithTheSegmentsText) {
    ASSERT_TRUE(lect32::SetChapterPath(bar_, {"Kniha", "Kapitola"}));
    // With two texts the second segment starts at 75, so x 200 lies in segment 1.
    const LPARAM onLast = MAKELPARAM(200, 10);
    const LRESULT answer = SendMessageA(bar_, 0x6A03, 0, onLast);
    ASSERT_NE(answer, 0);
    ASSERT_NE(answer, -1);
    winplat::GlobalBlock block(reinterpret_cast<HGLOBAL>(answer));
    const winplat::GlobalPin pin(block.get());
    // The answer block starts with a 16-bit key, low byte first, followed by the segment's
    // zero-ended text.
    const auto* bytes = pin.as<const uint8_t>();
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), lect32::kChapterTipKeyBase + 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 2)), "Kapitola");
    // Asking again with the key just answered, at the same point, gives -1 instead of a new block.
    EXPECT_EQ(SendMessageA(bar_, 0x6A03, lect32::kChapterTipKeyBase + 1, onLast), -1) << "its tip is shown";
    // x 310 is past the bar's width of 300, so there is no segment and the answer is 0.
    EXPECT_EQ(SendMessageA(bar_, 0x6A03, 0, MAKELPARAM(310, 10)), 0) << "outside the bar";
}

// A font of the document's table chosen for the current segment (or the path) makes the bar as
// high as it needs; index -1 is the default face again.
TEST_F(ChapterBarTest, TheFontsComeFromTheViewSettings) {
    // The document's font table is shared, so it is emptied, given a single face for the fonts to
    // name, and emptied again at the end.
    lect32::TextPartsInForce().documentFonts.main.Clear();
    lect32::TextPartsInForce().documentFonts.main.Append("Arial", lect32::kCharsetEastEurope);
    // Each pass enlarges only one of the two fonts, so either one alone must raise the bar's
    // height.
    for (const bool current : {true, false}) {
        lect32::ViewSettings s = Settings();
        (current ? s.chapterFont : s.chapterPathFont) = {0, 24, 400, 0};
        lect32::ShellPartsInForce().viewSettings = s;
        lect32::RebuildChapterBarFonts(bar_);
        EXPECT_GT(lect32::ChapterBarPreferredHeight(bar_), 19 + 10) << (current ? "current" : "path");
        // Both fonts back to their defaults must bring the height back to 19 after the rebuild.
        s.chapterFont = s.chapterPathFont = lect32::ViewFont{};
        lect32::ShellPartsInForce().viewSettings = s;
        lect32::RebuildChapterBarFonts(bar_);
        EXPECT_EQ(lect32::ChapterBarPreferredHeight(bar_), 19);
    }
    lect32::TextPartsInForce().documentFonts.main.Clear();
}

}  // namespace
