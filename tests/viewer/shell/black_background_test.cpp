// The full-screen background behind the main window: one window over the whole screen in the
// settings' colour, below the main window, never holding the activation.
#include <gtest/gtest.h>

#include "viewer/chrome_in_force.h"
#include "chrome_windows.h"
#include "shell/black_background.h"
#include "shell/main_chrome.h"
#include "shell/shell_parts.h"
#include "shell/view_settings.h"
#include "shell_parts_in_force.h"

namespace {

using chrome_test::ChromeWindows;

// Each test registers the background's class, puts settings with a known colour in force and
// creates a frame with a main window at (100, 100), 300 x 200. TearDown destroys any background
// left behind.
class BlackBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        const WNDCLASSA windowClass = lect32::BlackBackgroundClass(GetModuleHandleA(nullptr));
        RegisterClassA(&windowClass);
        lect32::ViewSettings settings;
        settings.backgroundColour = 0x00205080;  // red 0x80, green 0x50, blue 0x20
        lect32::ShellPartsInForce().viewSettings = settings;
        windows_.Create(100, 100, 300, 200, nullptr);
    }
    void TearDown() override { lect32::DestroyBlackBackground(lect32_tests::Chrome()); }

    winplat::test::Harness& H() { return windows_.harness(); }
    ChromeWindows windows_;
};

TEST_F(BlackBackgroundTest, CoversTheScreenBelowTheMainWindow) {
    lect32::CreateBlackBackground(lect32_tests::Chrome());
    const HWND background = lect32_tests::Chrome().blackBackground;
    ASSERT_NE(background, nullptr);
    H().pump();
    const winplat::test::WindowInfo info = H().windowInfo(background);
    EXPECT_TRUE(info.visible);
    EXPECT_EQ(info.rect.left, 0);
    EXPECT_EQ(info.rect.top, 0);
    EXPECT_EQ(info.rect.right, 1024);
    EXPECT_EQ(info.rect.bottom, 768);
    EXPECT_EQ(info.owner, windows_.frame());
    // The background is shown, yet the main window stays the active one.
    EXPECT_EQ(H().activeWindow(), windows_.main()) << "shown without taking the activation";
    EXPECT_EQ(GetWindow(windows_.main(), GW_HWNDNEXT), background) << "directly below the main window";

    const winplat::test::Image screen = H().screenshot();
    // The pixel carries the settings' channels in reverse order, with red in the highest byte.
    EXPECT_EQ(screen.at(10, 10), 0x00805020u);
    EXPECT_EQ(screen.at(1000, 700), 0x00805020u);
    // (200, 150) lies inside the main window, which covers 100 to 400 across and 100 to 300 down.
    EXPECT_NE(screen.at(200, 150), 0x00805020u) << "the main window stays in front";
}

TEST_F(BlackBackgroundTest, ASecondCreateKeepsTheWindowAndDestroyEndsIt) {
    lect32::CreateBlackBackground(lect32_tests::Chrome());
    const HWND background = lect32_tests::Chrome().blackBackground;
    // A second create keeps the same window rather than making another.
    lect32::CreateBlackBackground(lect32_tests::Chrome());
    EXPECT_EQ(lect32_tests::Chrome().blackBackground, background);
    lect32::DestroyBlackBackground(lect32_tests::Chrome());
    EXPECT_FALSE(IsWindow(background));
    EXPECT_EQ(lect32_tests::Chrome().blackBackground, nullptr);
    // With no background left, both destroy and move do nothing and the field stays null.
    lect32::DestroyBlackBackground(lect32_tests::Chrome());  // nothing left: nothing happens
    lect32::MoveBlackBackground(lect32_tests::Chrome());
    EXPECT_EQ(lect32_tests::Chrome().blackBackground, nullptr);
}

TEST_F(BlackBackgroundTest, DestroyedByOthersItIsForgotten) {
    lect32::CreateBlackBackground(lect32_tests::Chrome());
    ASSERT_NE(lect32_tests::Chrome().blackBackground, nullptr);
    // Destroyed directly, the window itself clears the chrome's field, with no call to
    // DestroyBlackBackground.
    DestroyWindow(lect32_tests::Chrome().blackBackground);
    EXPECT_EQ(lect32_tests::Chrome().blackBackground, nullptr);
}

TEST_F(BlackBackgroundTest, MovingFitsItToTheScreenAgain) {
    lect32::CreateBlackBackground(lect32_tests::Chrome());
    const HWND background = lect32_tests::Chrome().blackBackground;
    // The background is moved off the screen's rect so that MoveBlackBackground has to restore the
    // full 1024 x 768.
    MoveWindow(background, 50, 60, 200, 100, TRUE);
    lect32::MoveBlackBackground(lect32_tests::Chrome());
    const RECT rect = H().windowInfo(background).rect;
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 1024);
    EXPECT_EQ(rect.bottom, 768);
}

TEST_F(BlackBackgroundTest, ActivatingItActivatesTheFrame) {
    lect32::CreateBlackBackground(lect32_tests::Chrome());
    // Giving the background the activation hands it on to the frame.
    SetActiveWindow(lect32_tests::Chrome().blackBackground);
    H().pump();
    EXPECT_EQ(H().activeWindow(), windows_.frame());
}

TEST_F(BlackBackgroundTest, TheSystemColourMeansBlack) {
    lect32::ViewSettings settings;
    // kSystemColour paints as black, pixel value 0.
    settings.backgroundColour = lect32::ViewSettings::kSystemColour;
    lect32::ShellPartsInForce().viewSettings = settings;
    lect32::CreateBlackBackground(lect32_tests::Chrome());
    H().pump();
    EXPECT_EQ(H().screenshot().at(10, 10), 0u);
}

// A background made for one reader's chrome lies below that reader's main window, gives the
// activation to that reader's frame and is forgotten from that reader's set, even while another
// reader's parts are the ones in force.
TEST_F(BlackBackgroundTest, ItAnswersToTheChromeSetItWasMadeFor) {
    lect32::MainChrome& first = lect32_tests::Chrome();
    // Constructing a second ShellParts puts its parts in force, so Chrome() no longer returns
    // `first`, as the next assertion checks.
    lect32::ShellParts second;
    ASSERT_NE(&lect32_tests::Chrome(), &first) << "the second reader's parts are in force";
    WNDCLASSA otherClass{};
    otherClass.lpfnWndProc = DefWindowProcA;
    otherClass.hInstance = GetModuleHandleA(nullptr);
    otherClass.lpszClassName = "BlackBackgroundTestOtherFrame";
    RegisterClassA(&otherClass);
    second.chrome.frame = CreateWindowExA(0, otherClass.lpszClassName, "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 500,
                                          200, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(second.chrome.frame, nullptr);

    // The background is made for `first` explicitly. The second set's field stays null.
    lect32::CreateBlackBackground(first);
    const HWND background = first.blackBackground;
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(second.chrome.blackBackground, nullptr);
    H().pump();
    EXPECT_EQ(GetWindow(windows_.main(), GW_HWNDNEXT), background) << "below its own reader's main window";
    SetActiveWindow(background);
    H().pump();
    EXPECT_EQ(H().activeWindow(), windows_.frame()) << "its own reader's frame takes the activation";
    DestroyWindow(background);
    EXPECT_EQ(first.blackBackground, nullptr) << "forgotten from its own reader's set";
    DestroyWindow(second.chrome.frame);
}

}  // namespace
