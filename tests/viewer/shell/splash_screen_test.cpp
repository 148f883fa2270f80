// The autorun screens on the virtual clock: how long a picture shows, what ends it, which section
// names the file, the background's life, and the tick rules of the length and of animations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "shell/splash_screen.h"
#include "viewer/shell/open_fixture.h"
#include "winplat/module.h"
#include "winplat_harness/harness.h"

namespace splash_screen_test {

namespace fs = std::filesystem;

TEST(SplashTicksTest, TheLengthIsCountedIn55MillisecondTicks) {
    const std::pair<uint32_t, uint16_t> cases[] = {{5, 90}, {0, 0}, {1, 18}, {11, 200}, {3604, 65527}, {4000, 65535}};
    for (const auto& [seconds, ticks] : cases) EXPECT_EQ(lect32::SplashTickLimit(seconds), ticks) << seconds;
}

TEST(SplashTicksTest, AFrameOfTenChangesEveryOtherTick) {
    EXPECT_FALSE(lect32::SplashFrameOver(1, 10));  // 5 < 10
    EXPECT_TRUE(lect32::SplashFrameOver(2, 10));   // 11: the first not below 10
    EXPECT_TRUE(lect32::SplashFrameOver(2, 11));   // equal
    EXPECT_FALSE(lect32::SplashFrameOver(2, 12));
    EXPECT_TRUE(lect32::SplashFrameOver(1, 0));
}

LRESULT CALLBACK KeyPresserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        KillTimer(window, wParam);
        PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

winplat::test::Harness* g_harness = nullptr;
winplat::test::Image g_seen;

// Looks at the screen while the splash runs, then ends it with a key.
LRESULT CALLBACK ScreenLookerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        KillTimer(window, wParam);
        g_seen = g_harness->screenshot();
        PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        winplat::test::Image picture{40, 30, std::vector<uint32_t>(40 * 30, 0x00C02020)};
        ASSERT_TRUE(winplat::test::writePng(picture, folder.host("Uvod.png").string()));
    }
    void TearDown() override { lect32::DestroySplashBackground(); }
    void autorun(const std::string& text) { std::ofstream(folder.host("autorun.inf")) << text; }
    uint16_t show(int mode) { return lect32::ShowAutorunScreen(folder.windows("doc.lcn"), mode); }

    winplat::test::Harness h{{.width = 320, .height = 240, .goldenFolder = SHELL_GOLDEN_DIR, .diffFolder = "",
                              .startMs = 1000}};
    open_fixture::ProgramFolder folder;
};

TEST_F(SplashTest, APictureShowsForItsDelayAndEachScreenCountsAfresh) {
    autorun("[splash]\r\nfile=Uvod.png\r\ndelay=5\r\n[endscreen]\r\nfile=Uvod.png\r\ndelay=1\r\n");
    const uint64_t start = h.now();
    EXPECT_EQ(show(0), 90);
    EXPECT_EQ(h.now() - start, 90u * 50u) << "ninety ticks of the 50-ms timer";
    EXPECT_EQ(h.findWindow(lect32::kSplashClassName, nullptr), nullptr) << "its windows are gone";
    EXPECT_EQ(show(lect32::kEndScreen), 18) << "the end screen counts its own ticks";
}

TEST_F(SplashTest, AKeyEndsTheScreenAtOnce) {
    autorun("[splash]\r\nfile=Uvod.png\r\ndelay=5\r\n");
    WNDCLASSA presser{};
    presser.lpfnWndProc = KeyPresserProc;
    presser.hInstance = GetModuleHandleA(nullptr);
    presser.lpszClassName = "SplashKeyPresser";
    RegisterClassA(&presser);
    const HWND window = CreateWindowExA(0, "SplashKeyPresser", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
    SetTimer(window, 1, 525, nullptr);
    EXPECT_EQ(show(0), 10) << "ten ticks, then the key: not the ninety of the delay";
}

TEST_F(SplashTest, TheEndScreenNeedsItsOwnFileAndTheSplashFallsBackToTheStartScreen) {
    autorun("[startscreen]\r\nfile=Uvod.png\r\ndelay=1\r\n[endscreen]\r\ndelay=3\r\n");
    EXPECT_EQ(show(lect32::kEndScreen), 0);
    EXPECT_EQ(show(0), 18);
    autorun("[splash]\r\nfile=a.png\r\ndelay=1\r\n");  // a name of four characters: nothing
    EXPECT_EQ(show(0), 0);
    fs::remove(folder.host("autorun.inf"));
    EXPECT_EQ(show(0), 0);
}

TEST_F(SplashTest, TheBackgroundComesFirstAndStaysUntilTakenDown) {
    autorun("[splash]\r\nfile=Uvod.png\r\ndelay=1\r\nblackbackground=1\r\n");
    bool pictureOverBackground = false;
    EXPECT_EQ(show(0), 18);
    const HWND background = h.findWindow(lect32::kSplashBackgroundClassName, nullptr);
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(IsWindowVisible(background));
    const winplat::test::Image screen = h.screenshot();
    pictureOverBackground = screen.at(5, 5) == 0u;
    EXPECT_TRUE(pictureOverBackground) << "black over the whole screen";
    lect32::DestroySplashBackground();
    EXPECT_FALSE(IsWindow(background));
}

TEST_F(SplashTest, TheEndScreenAtExitUsesTheStartsCommandLineAndTakesItsBackgroundDown) {
    autorun("[splash]\r\nfile=Uvod.png\r\ndelay=1\r\n[endscreen]\r\nfile=Uvod.png\r\ndelay=2\r\nblackbackground=1\r\n");
    EXPECT_EQ(show(0), 18);
    EXPECT_EQ(lect32::ShowEndScreen(), 36);
    EXPECT_EQ(h.findWindow(lect32::kSplashBackgroundClassName, nullptr), nullptr);
}

TEST_F(SplashTest, ThePictureShowsCentredOverTheBackground) {
    autorun("[splash]\r\nfile=Uvod.png\r\ndelay=5\r\nblackbackground=1\r\n");
    WNDCLASSA looker{};
    looker.lpfnWndProc = ScreenLookerProc;
    looker.hInstance = GetModuleHandleA(nullptr);
    looker.lpszClassName = "SplashScreenLooker";
    RegisterClassA(&looker);
    const HWND window = CreateWindowExA(0, "SplashScreenLooker", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
    g_harness = &h;
    SetTimer(window, 1, 275, nullptr);
    EXPECT_EQ(show(0), 5);
    ASSERT_EQ(g_seen.width, 320);
    EXPECT_EQ(g_seen.at(160, 120), 0x00C02020u) << "the picture in the middle";
    EXPECT_EQ(g_seen.at(139, 104), 0u) << "black just outside its 40 x 30";
    EXPECT_EQ(g_seen.at(140, 105), 0x00C02020u) << "its corner";
    EXPECT_TRUE(h.expectImage(g_seen, "splash_over_background"));
}

}  // namespace splash_screen_test
