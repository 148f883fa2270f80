// The tool tip on the headless desktop: a watched child of the main window answers the tip
// requests as the tool bar does, and posts 27140 to the main window on mouse moves; the main
// window hands the tool tip its timer and messages. Times are the virtual clock's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "viewer/chrome_in_force.h"
#include "chrome_windows.h"
#include "shell/main_chrome.h"
#include "shell/tool_tip.h"
#include "winplat/memory.h"
#include "shell_parts_in_force.h"

namespace {

using chrome_test::ChromeWindows;

// Both children are of this class, so both have WatchedProcedure; only the watch registration
// tells them apart.
constexpr char kWatchedClass[] = "ToolTipTestWatched";
// Every block WatchedProcedure builds carries this key.
constexpr uint16_t kBackKey = 8001;

// What the watched window answers, and how often it was asked.
struct Answers {
    // This picks the answer to a tip request: a terminated block, 0, kTipStillRight, a 1-byte
    // block too short for the key, or a block without the closing zero.
    enum class Kind { Block, Nothing, StillRight, Short, Unterminated };
    Kind kind = Kind::Block;
    std::string text = "Zp\xECt";
    // This counts tip requests, which the tests read to prove the tip asked, or did not ask, at
    // all.
    int requests = 0;
    // This is the wParam of the last request, the key of the tip shown at the time, or 0 when none
    // is shown.
    WPARAM lastKey = 0;
    // This is the lParam point of the last request, in the watched window's client coordinates.
    POINT lastPoint{};
};

// A function-local static lets the window procedure and the tests share one record; SetUp resets
// it for each test.
Answers& Answer() {
    static Answers answers;
    return answers;
}

// The block holds 2 key bytes, the text, and an optional terminator, so a 4-byte text makes a
// 7-byte block. GHND zero-fills the memory, so the terminator byte needs no write. The handle is
// returned to the requester and not freed here.
LRESULT MakeBlock(uint16_t key, const std::string& text, bool terminated) {
    const size_t size = 2 + text.size() + (terminated ? 1 : 0);
    const HGLOBAL block = GlobalAlloc(GHND, size);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    bytes[0] = static_cast<uint8_t>(key & 0xFF);
    bytes[1] = static_cast<uint8_t>(key >> 8);
    std::memcpy(bytes + 2, text.data(), text.size());
    GlobalUnlock(block);
    return reinterpret_cast<LRESULT>(block);
}

LRESULT CALLBACK WatchedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Answers& answer = Answer();
    switch (message) {
        case lect32::kTipRequestMessage:
            ++answer.requests;
            answer.lastKey = wParam;
            answer.lastPoint = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            switch (answer.kind) {
                case Answers::Kind::Nothing: return 0;
                case Answers::Kind::StillRight: return lect32::kTipStillRight;
                // A 1-byte block holds less than the 2-byte key.
                case Answers::Kind::Short: return reinterpret_cast<LRESULT>(GlobalAlloc(GHND, 1));  // not even a key
                case Answers::Kind::Unterminated: return MakeBlock(kBackKey, answer.text, false);
                case Answers::Kind::Block: return MakeBlock(kBackKey, answer.text, true);
            }
            // This is reached only with a kind outside the enumeration.
            return 0;
        // Like the tool bar, every mouse move posts the start message to the parent, with this
        // child's handle in wParam; the unwatched child posts it too.
        case WM_MOUSEMOVE: PostMessageA(GetParent(window), lect32::kTipStartMessage, reinterpret_cast<WPARAM>(window), 0); return 0;
        default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

class ToolTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shared answers are reset, since they outlive each test.
        Answer() = Answers{};
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = WatchedProcedure;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kWatchedClass;
        RegisterClassA(&windowClass);
        windows_.Create(0, 0, 600, 400, nullptr);
        // A "tool bar" below the caption, and a plain child beside it that nobody watches.
        watched_ = CreateWindowExA(0, kWatchedClass, "", WS_CHILD | WS_VISIBLE, 10, 50, 200, 30, windows_.main(), nullptr,
                                   nullptr, nullptr);
        unwatched_ = CreateWindowExA(0, kWatchedClass, "", WS_CHILD | WS_VISIBLE, 300, 50, 200, 30, windows_.main(), nullptr,
                                     nullptr, nullptr);
        tipWindow_ = lect32::CreateToolTip(windows_.main());
        // The second watch and the null watch are deliberate; every test below runs with them and
        // expects the behaviour of a single watch.
        lect32::ToolTipWatchWindow(lect32::ShellPartsInForce().toolTip, watched_);
        lect32::ToolTipWatchWindow(lect32::ShellPartsInForce().toolTip, watched_);
        lect32::ToolTipWatchWindow(lect32::ShellPartsInForce().toolTip, nullptr);
        // Pending creation messages are handled before each test starts.
        windows_.harness().pump();
    }

    // The timer is found by window and id among the harness's running timers.
    bool TimerRuns() {
        for (const auto& timer : windows_.harness().timers()) {
            if (timer.window == windows_.main() && timer.id == lect32::kToolTipTimer) return true;
        }
        return false;
    }

    winplat::test::Harness& H() { return windows_.harness(); }

    ChromeWindows windows_;
    HWND watched_ = nullptr;
    HWND unwatched_ = nullptr;
    HWND tipWindow_ = nullptr;
};

TEST_F(ToolTipTest, TheTipShowsAfterTheDelayAndStays) {
    ASSERT_NE(tipWindow_, nullptr);
    EXPECT_EQ(lect32_tests::Chrome().toolTip, tipWindow_);
    EXPECT_FALSE(IsWindowVisible(tipWindow_));
    // The mouse is at (60, 60) on the screen, inside the watched child.
    H().mouseMove(60, 60);
    EXPECT_TRUE(TimerRuns());
    H().advance(300);  // six ticks count the time
    // The virtual clock has not reached the asking tick yet, so no request has gone out.
    EXPECT_EQ(Answer().requests, 0);
    EXPECT_FALSE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
    H().advance(50);  // the seventh asks
    EXPECT_EQ(Answer().requests, 1);
    EXPECT_EQ(Answer().lastKey, 0u);
    // (50, 10) is the cursor relative to the watched child: 60 − 10 and 60 − 50.
    EXPECT_EQ(Answer().lastPoint.x, 50);
    EXPECT_EQ(Answer().lastPoint.y, 10);
    ASSERT_TRUE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
    const winplat::test::WindowInfo info = H().windowInfo(tipWindow_);
    EXPECT_EQ(info.text, "Zp\xECt");
    // The tip stands 8 pixels right of and below the cursor: 60 + 8 = 68.
    EXPECT_EQ(info.rect.left, 68);
    EXPECT_EQ(info.rect.top, 68);
    EXPECT_TRUE(info.exStyle & WS_EX_TOPMOST);
    EXPECT_EQ(H().activeWindow(), windows_.main()) << "shown without taking the activation";

    // Resting: no further questions, the same window.
    H().advance(500);
    // Resting 500 ms sends no new request; a tip already shown is not asked for again without a
    // move.
    EXPECT_EQ(Answer().requests, 1);
    EXPECT_EQ(lect32_tests::Chrome().toolTip, tipWindow_);
    EXPECT_TRUE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));

    // A move within the same button asks with the shown key and keeps the tip on "still right".
    Answer().kind = Answers::Kind::StillRight;
    H().mouseMove(62, 60);
    H().advance(50);
    EXPECT_EQ(Answer().requests, 2);
    // After a move the request carries the shown tip's key, which lets the watched window answer
    // that it still applies.
    EXPECT_EQ(Answer().lastKey, kBackKey);
    EXPECT_TRUE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
}

TEST_F(ToolTipTest, LeavingTheWatchedWindowsHidesTheTipAndStopsTheTimer) {
    H().mouseMove(60, 60);
    H().advance(350);
    ASSERT_TRUE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
    // This is over the child nobody watches, although its procedure would also answer.
    H().mouseMove(350, 60);  // over the unwatched window
    H().advance(50);
    EXPECT_FALSE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
    EXPECT_FALSE(TimerRuns());
    // The unwatched child was never asked.
    EXPECT_EQ(Answer().requests, 1);
}

TEST_F(ToolTipTest, AnAnswerOfNothingShowsNoTip) {
    Answer().kind = Answers::Kind::Nothing;
    H().mouseMove(60, 60);
    H().advance(400);
    // At least one request went out; its 0 answer leaves the tip hidden and the timer running.
    EXPECT_GE(Answer().requests, 1);
    EXPECT_FALSE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
    EXPECT_TRUE(TimerRuns()) << "still over a watched window";
}

TEST_F(ToolTipTest, ABlockTooShortForAKeyShowsNoTip) {
    Answer().kind = Answers::Kind::Short;
    H().mouseMove(60, 60);
    H().advance(400);
    // A block too small for the 2-byte key is rejected.
    EXPECT_GE(Answer().requests, 1);
    EXPECT_FALSE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
}

TEST_F(ToolTipTest, AnUnterminatedTextEndsWithItsBlock) {
    Answer().kind = Answers::Kind::Unterminated;
    Answer().text = "Domù";
    H().mouseMove(60, 60);
    H().advance(350);
    ASSERT_TRUE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
    // Without a terminator, the text is exactly what the block holds.
    EXPECT_EQ(H().windowInfo(tipWindow_).text, "Domù");
}

TEST_F(ToolTipTest, MovingOntoTheTipRemovesIt) {
    H().mouseMove(60, 60);
    H().advance(350);
    ASSERT_TRUE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
    const RECT tip = H().windowInfo(tipWindow_).rect;
    // The cursor moves 2 pixels inside the shown tip.
    H().mouseMove(tip.left + 2, tip.top + 2);
    H().advance(50);
    EXPECT_FALSE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
    EXPECT_TRUE(TimerRuns()) << "the timer keeps running";
}

TEST_F(ToolTipTest, APressSuspendsTheTipsUntilItsRelease) {
    H().mouseMove(60, 60);
    H().advance(350);
    ASSERT_TRUE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
    // wParam 0 hides the tip and stops the timer at once.
    SendMessageA(windows_.main(), lect32::kTipSuspendMessage, 0, 0);
    EXPECT_FALSE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
    EXPECT_FALSE(TimerRuns());
    // Moves still post the start message, but no timer is started while the tip is suspended.
    H().mouseMove(64, 60);  // asks for the timer: refused while suspended
    H().advance(500);
    EXPECT_FALSE(TimerRuns());
    EXPECT_FALSE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
    // wParam 1 resumes the tip; the next move restarts the timer, and the normal 350 ms shows the
    // tip again.
    SendMessageA(windows_.main(), lect32::kTipSuspendMessage, 1, 0);
    H().mouseMove(66, 60);
    EXPECT_TRUE(TimerRuns());
    H().advance(350);
    EXPECT_TRUE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
}

TEST_F(ToolTipTest, NoTipWhileAnotherWindowIsActive) {
    H().mouseMove(60, 60);
    // With another window active the tip neither asks nor shows, and it stops its timer.
    SetActiveWindow(windows_.frame());
    H().advance(400);
    EXPECT_EQ(Answer().requests, 0);
    EXPECT_FALSE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
    EXPECT_FALSE(TimerRuns());
}

// Shown, the tip is yellow inside a black outline with its text in black; destroyed, the chrome
// forgets it.
TEST_F(ToolTipTest, TheTipPaintsYellowInABlackOutlineWithItsTextAndIsForgottenWithItsWindow) {
    H().mouseMove(60, 60);
    H().advance(350);
    ASSERT_TRUE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
    // A picture of the shown tip window is taken so its pixels can be read.
    const winplat::test::Image image = H().windowImage(tipWindow_, true);
    ASSERT_GT(image.width, 12);
    ASSERT_GT(image.height, 8);
    // Only the colour bits are compared, so the top byte of each pixel is ignored.
    const auto rgb = [&](int x, int y) { return image.at(x, y) & 0xFFFFFF; };
    // The four corners lie on the outline and must be black.
    for (const POINT corner : {POINT{0, 0}, POINT{image.width - 1, 0}, POINT{0, image.height - 1},
                               POINT{image.width - 1, image.height - 1}})
        EXPECT_EQ(rgb(corner.x, corner.y), 0u) << corner.x << "," << corner.y;
    // The pixels just inside the outline, at both corners, are the fill colour 0xFFFFC5.
    EXPECT_EQ(rgb(1, 1), 0xFFFFC5u);
    EXPECT_EQ(rgb(image.width - 2, image.height - 2), 0xFFFFC5u);
    int dark = 0;
    // Black pixels are counted well inside the outline (3 rows and 5 columns in), where only the
    // text can be black.
    for (int y = 3; y < image.height - 3; ++y) {
        for (int x = 5; x < image.width - 5; ++x) dark += rgb(x, y) == 0 ? 1 : 0;
    }
    EXPECT_GT(dark, 10) << "the text";
    DestroyWindow(tipWindow_);
    // Destroying the window clears the chrome's record of the tip.
    EXPECT_EQ(lect32_tests::Chrome().toolTip, nullptr);
    tipWindow_ = nullptr;
}

TEST_F(ToolTipTest, ALongTipWrapsAndStaysInsideTheScreen) {
    std::string text;
    // The text is 40 × 10 = 400 characters, with spaces where it can wrap.
    for (int i = 0; i < 40; ++i) text += "slovoslov ";
    Answer().text = text;
    // The watched window now reaches (810, 740) to (1010, 768) on the screen.
    MoveWindow(windows_.main(), 800, 690, 224, 78, TRUE);
    // The cursor sits near the lower right corner of a 1024 x 768 screen.
    H().mouseMove(1000, 745);
    H().advance(350);
    ASSERT_TRUE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
    const RECT rect = H().windowInfo(tipWindow_).rect;
    // The text is wrapped to at most half the 1024-pixel screen, plus 11 pixels of insets.
    EXPECT_LE(rect.right - rect.left, 512 + 11) << "at most half the screen wide";
    // The height is more than three 14-pixel lines.
    EXPECT_GT(rect.bottom - rect.top, 3 * 14) << "several lines";
    // The text ends 15 pixels inside the screen; the window adds its insets (11 and 6).
    EXPECT_EQ(rect.right, 1024 - 15 + 11);
    // The bottom is held the same way: 768 − 15, plus the vertical inset of 6.
    EXPECT_EQ(rect.bottom, 768 - 15 + 6);
}

// A watched window that goes away takes its tip with it and is asked nothing more.
TEST_F(ToolTipTest, AForgottenWindowLosesItsTipAndIsNotAskedAgain) {
    H().mouseMove(60, 60);
    H().advance(350);
    ASSERT_TRUE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
    // Forgetting a window that is not showing the tip leaves the tip alone.
    lect32::ToolTipForgetWindow(lect32::ShellPartsInForce().toolTip, unwatched_);
    EXPECT_TRUE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip)) << "another window's tip stays";
    // Forgetting the window whose tip is shown hides the tip at once.
    lect32::ToolTipForgetWindow(lect32::ShellPartsInForce().toolTip, watched_);
    EXPECT_FALSE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
    H().mouseMove(62, 60);
    H().advance(400);
    // Later moves over the forgotten child bring no new request, so the count stays 1.
    EXPECT_EQ(Answer().requests, 1);
    EXPECT_FALSE(lect32::ToolTipShown(lect32::ShellPartsInForce().toolTip));
    // Forgetting null does nothing.
    lect32::ToolTipForgetWindow(lect32::ShellPartsInForce().toolTip, nullptr);
}

}  // namespace
