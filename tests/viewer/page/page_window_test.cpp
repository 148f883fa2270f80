// The page window on the headless desktop: pages from a host that hands out their parts, the
// width a page is laid out at, and the timed change to another page under the virtual clock.
#include "page/window/page_window.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "page/media/animation_record.h"
#include "page_test_support.h"
#include "text/colour_table.h"
#include "text/font_cache.h"
#include "text/font_faces.h"
#include "text/style_sheet.h"
#include "text/text_formatter.h"
#include "winplat/testing.h"
#include "winplat/user.h"
#include "winplat/window_state.h"
#include "winplat_harness/harness.h"
#include "text/text_parts.h"
#include "../text/text_parts_in_force.h"

namespace {

using lect32::PageContent;
using lect32::PageStyle;
using lect32::PageWindow;

// The same low-byte-first word as the support header's.
void Word(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Rows of plain text in style 0 and no objects, as a page record holds them.
std::vector<uint8_t> Content(const std::vector<std::string>& rows) {
    // The same record layout as the support header's Content, without anchors. The seven zero
    // bytes here stand where that one puts five zero bytes and a zero anchor count.
    std::vector<uint8_t> out;
    Word(out, 0);
    Word(out, static_cast<int>(rows.size()));
    for (const std::string& text : rows) {
        Word(out, 7);
        out.insert(out.end(), 7, 0);
        Word(out, 0);
        Word(out, static_cast<int>(text.size()));
        out.insert(out.end(), text.begin(), text.end());
    }
    out.push_back(0);
    out.push_back(5);  // object list version
    Word(out, 0);
    return out;
}

PageContent Plain(const std::string& name, const std::vector<std::string>& rows = {"text"}) {
    // Default style and no lists; with no rows given, the page holds one row, "text".
    return PageContent{name, PageStyle{}, Content(rows), {}};
}

PageContent Timed(const std::string& name, int16_t target, uint8_t link, int16_t ticks) {
    // A timed change to page 'target' after 'ticks' ticks. 'link' is handed to the host's
    // ResolveMember to find the target's document.
    PageContent page = Plain(name);
    page.style.flags = PageStyle::kGroup2000;
    page.style.group2000Present = 1;
    page.style.group2000Word1 = target;
    page.style.group2000Byte = link;
    page.style.group2000Word2 = ticks;
    return page;
}

struct FakeHost : lect32::PageWindowHost {
    // A host of fixed pages that also records each member resolution.
    std::map<int16_t, PageContent> pages;
    PageStyle defaults;
    HWND main = nullptr;
    std::vector<std::pair<uint8_t, uint8_t>> resolved;

    bool ReadPage(int16_t page, uint8_t, PageContent& out) override {
        const auto found = pages.find(page);
        if (found == pages.end()) return false;
        out = found->second;
        return true;
    }
    PageStyle DefaultStyle(uint8_t) override { return defaults; }
    uint8_t ResolveMember(uint8_t document, uint8_t link) override {
        resolved.emplace_back(document, link);
        // Answers document + link, so a test can see the answer was used: document 4 with link 2
        // lands in document 6.
        return static_cast<uint8_t>(document + link);
    }
    HWND MainWindow() override { return main; }
};

// WM_COMMAND wParams the main window got, cleared in each SetUp.
std::vector<WPARAM> commands;

LRESULT CALLBACK RecordingMain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) commands.push_back(wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

class PageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        page_test::UseTestText();
        colours_.SetAll(std::vector<lect32::Rgb>{{0, 0, 0}, {255, 255, 255}});
        commands.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingMain;
        wc.lpszClassName = "PAGETESTMAIN";
        RegisterClassA(&wc);
        host_.main = CreateWindowExA(0, "PAGETESTMAIN", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(lect32::RegisterPageWindowClass());
    }
    void TearDown() override {
        if (window_) DestroyWindow(window_);
        DestroyWindow(host_.main);
        lect32::TextPartsInForce().formatter.ReleaseFonts();
        lect32::TextPartsInForce().textFonts.Clear();
        lect32::TextPartsInForce().documentFonts.main.Clear();
    }
    PageWindow& Open(int width, int height, bool fixed = false) {
        params_ = lect32::PageWindowParams{&host_, page_.services(), lect32::ViewServices{&styles_, &colours_, {}, &lect32::TextPartsInForce()},
                                           lect32::BannerServices{&styles_, &colours_, &lect32::TextPartsInForce()}};
        window_ = CreateWindowExA(0, "LCNPAGE", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                  nullptr, &params_);
        EXPECT_NE(window_, nullptr);
        PageWindow& page = *lect32::PageWindowOf(window_);
        // The fixed-width switch is set before OnSize, so the first layout already uses it.
        page.SetFixedWidth(fixed);
        page.OnSize(width, height);
        return page;
    }

    winplat::test::Harness harness_{{.width = 320, .height = 240, .goldenFolder = "", .diffFolder = "", .startMs = 1000}};
    winplat::testing::ScopedFontSource face_{winplat::testing::FontSource::Test};
    lect32::StyleSheet styles_;
    lect32::ColourTable colours_;
    page_test::TestPage page_;
    FakeHost host_;
    lect32::PageWindowParams params_;
    HWND window_ = nullptr;
};

TEST(PageWidthTest, WidthRule) {
    struct Case {
        const char* name;
        uint8_t mode;
        int16_t left, right;
        int client;
        bool fixed;
        int width;
    };
    // Outside mode 1, the width is the client width raised to twice the left margin plus 200,
    // unless fixed. With left 10 the floor is 220: 150 becomes 220 and 221 stays. Fixed keeps 150,
    // and left 30 gives 260 whatever the right margin is. Mode 1 gives 400 in every case here.
    const Case cases[] = {
        {"narrow window: twice the left margin and 200", 0, 10, 0, 150, false, 220},
        {"narrow window with a fixed width", 0, 10, 0, 150, true, 150},
        {"mode 2 follows the window too", 2, 10, 0, 150, false, 220},
        {"at the minimum", 0, 10, 0, 220, false, 220},
        {"a pixel past the minimum", 0, 10, 0, 221, false, 221},
        {"a pixel below the minimum", 0, 10, 0, 219, false, 220},
        {"only the left margin counts", 0, 30, 5, 150, false, 260},
        {"mode 1 keeps the style's width", 1, 10, 0, 150, false, 400},
        {"mode 1 keeps it with a fixed width too", 1, 10, 0, 150, true, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageStyle style;
        style.widthMode = c.mode;
        style.margins = {c.left, c.right, 10, 10};
        EXPECT_EQ(lect32::PageWidthFor(style, c.client, c.fixed), c.width);
    }
}

// What the host sees of a page window's object through the window, at its start and its end.
struct LifeHost : FakeHost {
    // What PageWindowOf gave at each notice, in order.
    std::vector<std::string> seen;
    void PageWindowCreated(PageWindow& page) override {
        // At creation the window already resolves to this very object.
        seen.push_back(lect32::PageWindowOf(page.Window()) == &page ? "created: found" : "created: not found");
    }
    void PageWindowDestroyed(PageWindow& page) override {
        // At destruction the window no longer resolves to any object.
        seen.push_back(lect32::PageWindowOf(page.Window()) ? "destroyed: found" : "destroyed: not found");
        // Whether the view window still holds the page's view when the host hears of the end.
        viewLent = winplat::user::windowState<lect32::DocumentView>(page.ViewWindow()).get() == &page.View();
    }
    bool viewLent = false;
};

TEST_F(PageWindowTest, TheWindowsObjectIsMadeWithItAndOutOfReachBeforeTheHostHearsOfItsEnd) {
    // A null creation parameter makes creation fail.
    EXPECT_EQ(CreateWindowExA(0, "LCNPAGE", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr), nullptr)
        << "a page window needs its parameters";
    LifeHost host;
    host.main = host_.main;
    params_ = lect32::PageWindowParams{&host, page_.services(), lect32::ViewServices{&styles_, &colours_, {}, &lect32::TextPartsInForce()},
                                       lect32::BannerServices{&styles_, &colours_, &lect32::TextPartsInForce()}};
    const HWND window = CreateWindowExA(0, "LCNPAGE", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, &params_);
    ASSERT_NE(window, nullptr);
    PageWindow* page = lect32::PageWindowOf(window);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(winplat::user::windowState<lect32::DocumentView>(page->ViewWindow()).get(), &page->View())
        << "the view window shows the page's view";
    // PageWindowOf answers only for page windows, and a window of another class gives null.
    EXPECT_EQ(lect32::PageWindowOf(host_.main), nullptr) << "a window of another class has none";
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_EQ(host.seen, (std::vector<std::string>{"created: found", "destroyed: not found"}));
    EXPECT_TRUE(host.viewLent) << "the children go after the host heard of the end";
    // After destruction the handle gives no object.
    EXPECT_EQ(lect32::PageWindowOf(window), nullptr);
}

TEST_F(PageWindowTest, ShownPageHasItsNameInTheBannerAndTheViewAtTheMergedWidth) {
    // Two rows in document 1, shown in a window only 150 wide.
    host_.pages[3] = Plain("\xDAvod", {"first row", "second row"});
    PageWindow& page = Open(150, 100);
    ASSERT_TRUE(page.ShowPage(3, 1));
    EXPECT_EQ(page.GetBanner().Text(), "\xDAvod");
    EXPECT_EQ(page.PageName(), "\xDAvod");
    EXPECT_EQ(page.CurrentPage(), 3);
    EXPECT_EQ(page.Document(), 1);
    EXPECT_EQ(page.View().RowCount(), 2);
    // 220 although the client is 150, so the width follows the width rule rather than the client.
    // Unary + prints the value as a number if the check fails.
    EXPECT_EQ(+page.View().Style().width, 220);
}

TEST_F(PageWindowTest, FixedWidthWindowLaysOutAtItsOwnWidth) {
    host_.pages[3] = Plain("P");
    PageWindow& page = Open(150, 100, true);
    ASSERT_TRUE(page.ShowPage(3, 0));
    EXPECT_EQ(+page.View().Style().width, 150);
}

TEST_F(PageWindowTest, PageSizeGroupOverridesTheDefaults) {
    // The defaults are changed again before Open, and only the last values count because they are
    // read at each show. Page 4's own group gives 500; page 5 has none and takes the defaults'
    // 333.
    host_.defaults.widthMode = 0;
    PageContent own = Plain("P");
    own.style.flags = PageStyle::kWidthGroup;
    own.style.widthMode = 1;
    own.style.width = 500;
    host_.pages[4] = own;
    host_.pages[5] = Plain("Q");
    host_.defaults.widthMode = 1;
    host_.defaults.width = 333;
    PageWindow& page = Open(150, 100);
    ASSERT_TRUE(page.ShowPage(4, 0));
    EXPECT_EQ(+page.View().Style().width, 500);
    ASSERT_TRUE(page.ShowPage(5, 0));
    EXPECT_EQ(+page.View().Style().width, 333);
}

TEST_F(PageWindowTest, UnreadableOrDamagedPageLeavesTheWindowAsItWas) {
    host_.pages[1] = Plain("Kept", {"one", "two", "three"});
    PageContent damaged = Plain("Damaged", {"x"});
    // Dropping the last three bytes leaves a record the host still reads but whose content cannot
    // be parsed.
    damaged.content.resize(damaged.content.size() - 3);
    host_.pages[2] = damaged;
    PageWindow& page = Open(200, 100);
    ASSERT_TRUE(page.ShowPage(1, 0));
    // Page 2 is damaged and page 9 is missing, and both must fail the same way.
    for (int16_t bad : {2, 9}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(page.ShowPage(bad, 0));
        EXPECT_EQ(page.CurrentPage(), 1);
        EXPECT_EQ(page.PageName(), "Kept");
        EXPECT_EQ(page.GetBanner().Text(), "Kept");
        EXPECT_EQ(page.View().RowCount(), 3);
    }
}

TEST_F(PageWindowTest, TimedChangeLandsOnTheTimedPageWhenTheTicksAreUp) {
    // Goes to page 7 after three ticks, with link 2 resolved from the document the page was shown
    // in.
    host_.pages[1] = Timed("Start", 7, 2, 3);
    host_.pages[7] = Plain("Target");
    PageWindow& page = Open(200, 100);
    ASSERT_TRUE(page.ShowPage(1, 4));
    EXPECT_EQ(page.TimerBits() & PageWindow::kTimedChangeTimer, PageWindow::kTimedChangeTimer);
    // 299 ms is just short of the three ticks, and one more millisecond passes them.
    harness_.advance(299);
    EXPECT_EQ(page.CurrentPage(), 1);
    harness_.advance(1);
    EXPECT_EQ(page.CurrentPage(), 7);
    EXPECT_EQ(page.PageName(), "Target");
    // 4 + 2, as the host's ResolveMember answers.
    EXPECT_EQ(page.Document(), 6);
    EXPECT_EQ(host_.resolved, (std::vector<std::pair<uint8_t, uint8_t>>{{4, 2}}));
    // Page 7 has no timed change, so no timer is left running.
    EXPECT_EQ(page.TimerBits(), 0);
    // An ordinary timed change sends nothing to the main window.
    EXPECT_TRUE(commands.empty());
}

TEST_F(PageWindowTest, ExitPageEndsTheProgramOnlyWhenNamedExactly) {
    struct Case {
        const char* name;
        bool exits;
    };
    // Only the exact upper-case name exits. Lower case or a trailing space makes an ordinary page.
    for (const Case& c : {Case{"EXITLECTERN", true}, Case{"exitlectern", false}, Case{"EXITLECTERN ", false}}) {
        SCOPED_TRACE(c.name);
        commands.clear();
        host_.pages[1] = Timed(c.name, 2, 0, 2);
        host_.pages[2] = Plain("Next");
        PageWindow& page = Open(200, 100);
        ASSERT_TRUE(page.ShowPage(1, 0));
        // Enough for two ticks, since three took 300 ms in the test above.
        harness_.advance(200);
        EXPECT_EQ(commands, c.exits ? std::vector<WPARAM>{PageWindow::kExitCommand} : std::vector<WPARAM>{});
        // On exit the window sends the exit command and stays on page 1 rather than going to page
        // 2.
        EXPECT_EQ(page.CurrentPage(), c.exits ? 1 : 2);
        EXPECT_EQ(page.TimerBits(), 0);
        // Each name gets a fresh window from Open.
        DestroyWindow(window_);
        window_ = nullptr;
    }
}

TEST_F(PageWindowTest, ANewPageStopsTheOldPagesTimedChange) {
    host_.pages[1] = Timed("Start", 7, 0, 2);
    host_.pages[2] = Plain("Other");
    host_.pages[7] = Plain("Target");
    PageWindow& page = Open(200, 100);
    ASSERT_TRUE(page.ShowPage(1, 0));
    // Partway through page 1's two ticks.
    harness_.advance(100);
    ASSERT_TRUE(page.ShowPage(2, 0));
    EXPECT_EQ(page.TimerBits(), 0);
    // Well past the moment page 1's change would have fired.
    harness_.advance(1000);
    EXPECT_EQ(page.CurrentPage(), 2);
}

// An animation prepared on the page runs the 50 ms animation timer until it has stopped.
TEST_F(PageWindowTest, TheAnimationTimerRunsWhileAnAnimationDoes) {
    host_.pages[1] = Plain("Start");
    PageWindow& page = Open(200, 100);
    ASSERT_TRUE(page.ShowPage(1, 4));
    lect32::Page& objects = page.View().GetPage();
    // A small object with an empty slot 5 is inserted, and its index is checked before use.
    const int i = objects.InsertObject(page_test::object(0, 0, 4, 4), page_test::join({page_test::slot(5, {})}));
    ASSERT_GE(i, 0);
    lect32::AnimationRecord record;
    record.delays = {5, 5};
    record.repeats = 2;  // frames 1, 0, 1, then it stops on the fourth tick
    // The record goes into that object's animation slot.
    ASSERT_TRUE(objects.SetSlot(static_cast<uint16_t>(i), lect32::Slot::Animation, record.Bytes()));
    // Preparing the animation does not start the timer by itself; the start message does.
    EXPECT_EQ(page.TimerBits() & PageWindow::kAnimationTimer, 0);
    SendMessageA(window_, PageWindow::kStartAnimation, 0, 0);
    EXPECT_EQ(page.TimerBits() & PageWindow::kAnimationTimer, PageWindow::kAnimationTimer);
    harness_.advance(50);
    // One 50 ms tick moves the animation to frame 1.
    EXPECT_EQ(lect32::AnimationRecord::Parse(objects.CopySlot(static_cast<uint16_t>(i), lect32::Slot::Animation))->current, 1);
    harness_.advance(150);
    EXPECT_EQ(page.TimerBits() & PageWindow::kAnimationTimer, PageWindow::kAnimationTimer) << "the stopping tick still ran";
    harness_.advance(50);
    // The repeat count is down to 0 once the animation has stopped.
    EXPECT_EQ(page.TimerBits() & PageWindow::kAnimationTimer, 0) << "nothing runs: the timer stops";
    EXPECT_EQ(lect32::AnimationRecord::Parse(objects.CopySlot(static_cast<uint16_t>(i), lect32::Slot::Animation))->repeats, 0);
}

}  // namespace
