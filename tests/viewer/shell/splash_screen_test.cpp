// The autorun screens on the virtual clock: how long a picture shows, what ends it, which section
// names the file, the background's life, and the tick rules of the length and of animations;
// videos through the logging media backend; the document's own splash record when no
// autorun.inf is there, with a file it carries written out for the screen and deleted after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "shell/document_view_settings.h"
#include "shell/splash_screen.h"
#include "store/containers/mem_reader.h"
#include "support/tool_runner.h"
#include "viewer/shell/open_fixture.h"
#include "winplat/files.h"
#include "winplat/mciwnd.h"
#include "winplat/module.h"
#include "winplat/testing.h"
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

// What a timer of the test saw while a screen ran: the file written out for it, whether it lay
// on disk then, the screen's pixels. It ends the screen with a key when asked to.
struct Watch {
    std::string extracted;
    bool extractedThere = false;
    bool pressKey = true;
    winplat::test::Image screen;
};
Watch g_watch;

LRESULT CALLBACK WatcherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        KillTimer(window, wParam);
        g_watch.extracted = lect32::ProgramSplash().extracted;
        g_watch.extractedThere = !g_watch.extracted.empty() &&
                                 GetFileAttributesA(g_watch.extracted.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (g_harness) g_watch.screen = g_harness->screenshot();
        if (g_watch.pressKey) PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Screens taken while an animation runs, one per timer of the shooter.
std::vector<winplat::test::Image> g_shots;

LRESULT CALLBACK ShooterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        KillTimer(window, wParam);
        if (g_harness) g_shots.push_back(g_harness->screenshot());
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window whose timer watches the screen after 'ms'.
void WatchAfter(UINT ms) {
    WNDCLASSA watcher{};
    watcher.lpfnWndProc = WatcherProc;
    watcher.hInstance = GetModuleHandleA(nullptr);
    watcher.lpszClassName = "SplashWatcher";
    RegisterClassA(&watcher);
    const HWND window = CreateWindowExA(0, "SplashWatcher", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
    SetTimer(window, 1, ms, nullptr);
}

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        winplat::test::Image picture{40, 30, std::vector<uint32_t>(40 * 30, 0x00C02020)};
        ASSERT_TRUE(winplat::test::writePng(picture, folder.host("Uvod.png").string()));
    }
    void TearDown() override {
        lect32::DestroySplashBackground();
        g_watch = {};
        g_harness = nullptr;
    }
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

namespace splash_screen_test {

TEST(SplashTicksTest, AVideoWithoutADelayPlaysToItsEnd) {
    EXPECT_EQ(lect32::VideoTickLimit(0), lect32::kUntilTheVideoEnds);
    EXPECT_EQ(lect32::VideoTickLimit(5), 90);
}

TEST(SplashDocumentPathTest, TheCommandLineIsCutAfterTheNamesDotAndCompletedBesideTheProgram) {
    open_fixture::ProgramFolder folder;
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\kniha\\doc.lcn /x", "C:\\kniha\\doc.lcn"},
        {"C:\\moje knihy\\doc.lcn -s 3", "C:\\moje knihy\\doc.lcn"},  // the blank before the dot stays
        {"\\\\server\\doc.lcn", "\\\\server\\doc.lcn"},
        {"doc.lcn", folder.windows("doc.lcn")},
        {"", ""},
    };
    for (const auto& [line, path] : cases) EXPECT_EQ(lect32::SplashDocumentPath(line), path) << line;
}

TEST(SplashRecordTest, TheRecordIsReadFieldByFieldAndANameRunningPastItsEndIsRefused) {
    const uint8_t good[] = {0, 0, 3, 0, 7, 0, 1, 4, 0, 'a', '.', 'g', 'i'};
    lect32::MemReader in;
    ASSERT_TRUE(in.LoadFromMemory(good, sizeof good));
    lect32::SplashRecord read;
    ASSERT_TRUE(lect32::ReadSplashRecord(in, &read));
    EXPECT_EQ(read.recordNumber, 3);
    EXPECT_EQ(read.delay, 7);
    EXPECT_TRUE(read.background);
    EXPECT_EQ(read.name, "a.gi");
    const uint8_t cut[] = {0, 0, 3, 0, 7, 0, 1, 5, 0, 'a', '.', 'g', 'i'};  // one byte short
    lect32::MemReader short_;
    ASSERT_TRUE(short_.LoadFromMemory(cut, sizeof cut));
    winplat::testing::DebugCapture log;
    EXPECT_FALSE(lect32::ReadSplashRecord(short_, &read));
    EXPECT_EQ(read.name, "a.gi") << "a refused record leaves the answer as it was";
}

// A GIF of three frames of 10 (hundredths of a second) each, made by ffmpeg.
TEST_F(SplashTest, AnAnimationsFramesOfTenChangeEveryOtherTick) {
    if (!tool_runner::have("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed: no animation to show";
    ASSERT_TRUE(tool_runner::run("ffmpeg -v error -y -f lavfi -i testsrc=size=40x30:rate=10:duration=0.3 " +
                                 tool_runner::quoted(folder.host("Anim.gif"))));
    autorun("[splash]\r\nfile=Anim.gif\r\ndelay=1\r\n");
    WNDCLASSA shooter{};
    shooter.lpfnWndProc = ShooterProc;
    shooter.lpszClassName = "SplashShooter";
    RegisterClassA(&shooter);
    const HWND window = CreateWindowExA(0, "SplashShooter", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetTimer(window, 1, 75, nullptr);   // tick 1: the first frame
    SetTimer(window, 2, 175, nullptr);  // tick 3: the second
    g_harness = &h;
    g_shots.clear();
    EXPECT_EQ(show(0), 18);
    EXPECT_EQ(lect32::ProgramSplash().framesShown, 8) << "on ticks 2, 4, ... 16; the 18th ends the screen";
    ASSERT_EQ(g_shots.size(), 2u);
    int differing = 0;
    for (int y = 105; y < 135; ++y) {
        for (int x = 140; x < 180; ++x) differing += g_shots[0].at(x, y) != g_shots[1].at(x, y);
    }
    EXPECT_GT(differing, 0) << "the second frame is drawn over the first";
    DestroyWindow(window);
}

class SplashVideoTest : public SplashTest {
protected:
    void SetUp() override {
        SplashTest::SetUp();
        if (!tool_runner::have("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed: no video to show";
    }
    // A clip of 'seconds' made beside the document.
    void clip(const std::string& name, int seconds) {
        ASSERT_TRUE(tool_runner::run("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=10:duration=" +
                                     std::to_string(seconds) + " -c:v mpeg4 " + tool_runner::quoted(folder.host(name))));
    }
    int count(const std::string& word) const {
        int n = 0;
        for (const std::string& line : media.log()) n += line == word || line.starts_with(word + " ");
        return n;
    }
    winplat::testing::VirtualMedia media;
};

TEST_F(SplashVideoTest, AVideoWithoutADelayPlaysToItsEndAndIsClosed) {
    clip("Uvod.avi", 1);
    autorun("[splash]\r\nfile=Uvod.avi\r\ndelay=0\r\n");
    const uint64_t start = h.now();
    EXPECT_EQ(show(0), 20) << "the tick on which a second's video has ended";
    EXPECT_EQ(h.now() - start, 20u * 50u);
    EXPECT_EQ(count("play"), 1);
    EXPECT_EQ(count("close"), 1) << "the device is closed with the screen";
    EXPECT_EQ(h.findWindow(MCIWND_WINDOW_CLASS, nullptr), nullptr);
}

TEST_F(SplashVideoTest, AVideoLongerThanItsDelayStopsAtTheDelay) {
    clip("Uvod.avi", 2);
    autorun("[splash]\r\nfile=Uvod.avi\r\ndelay=1\r\n");
    EXPECT_EQ(show(0), 19) << "past the 18 ticks of a second, before the video's 40";
    EXPECT_EQ(count("close"), 1);
}

TEST_F(SplashVideoTest, TheVideoShowsCentredOverTheBackgroundAndAKeyEndsIt) {
    clip("Uvod.avi", 2);
    autorun("[splash]\r\nfile=Uvod.avi\r\nblackbackground=1\r\n");
    g_harness = &h;
    WatchAfter(275);
    EXPECT_EQ(show(0), 5);
    ASSERT_EQ(g_watch.screen.width, 320);
    EXPECT_EQ(g_watch.screen.at(5, 5), 0u) << "the background";
    EXPECT_NE(h.findWindow(lect32::kSplashBackgroundClassName, nullptr), nullptr);
    EXPECT_EQ(count("close"), 1);
}

TEST_F(SplashVideoTest, AVideoThatDoesNotOpenShowsNothingAndTakesItsBackgroundDown) {
    std::ofstream(folder.host("Uvod.avi")) << "not a video";
    autorun("[splash]\r\nfile=Uvod.avi\r\nblackbackground=1\r\n");
    winplat::testing::DebugCapture log;
    const uint64_t start = h.now();
    EXPECT_EQ(show(0), 0);
    EXPECT_EQ(h.now(), start);
    EXPECT_EQ(h.findWindow(lect32::kSplashBackgroundClassName, nullptr), nullptr);
    EXPECT_EQ(h.findWindow(MCIWND_WINDOW_CLASS, nullptr), nullptr);
}

class DocumentSplashTest : public SplashTest {
protected:
    void SetUp() override {
        SplashTest::SetUp();
        if (!open_fixture::pythonRuns()) GTEST_SKIP() << "python3 is missing: no document writer to test with";
    }
    void document(const std::string& extra) {
        ASSERT_TRUE(open_fixture::build(folder, "doc", R"({"name": "doc", "viewSettings": {"blackColour": 1122867})" +
                                                           extra + "}"));
    }
};

TEST_F(DocumentSplashTest, WithoutAutorunTheDocumentsSplashShowsOverItsBackgroundColour) {
    document(R"(, "splash": {"name": "Uvod.png", "delay": 1, "background": true})");
    g_harness = &h;
    WatchAfter(275);
    EXPECT_EQ(show(0), 5);
    ASSERT_EQ(g_watch.screen.width, 320);
    EXPECT_EQ(g_watch.screen.at(5, 5), 0x00332211u) << "the colour of the document's view settings (0x112233)";
    EXPECT_EQ(g_watch.screen.at(160, 120), 0x00C02020u);
}

TEST_F(DocumentSplashTest, AFileTheDocumentCarriesIsWrittenOutForTheScreenAndDeletedAfterIt) {
    fs::rename(folder.host("Uvod.png"), folder.host("stored.png"));
    document(R"(, "embeddedFiles": [{"file": "stored.png"}], "splash": {"name": "Uvod.png", "delay": 1, "record": 1})");
    g_watch.pressKey = false;
    WatchAfter(275);
    EXPECT_EQ(show(0), 18) << "shown for its whole second";
    EXPECT_TRUE(g_watch.extractedThere) << "written out while shown";
    EXPECT_EQ(GetFileAttributesA(g_watch.extracted.c_str()), INVALID_FILE_ATTRIBUTES) << "deleted after";
}

TEST_F(DocumentSplashTest, TheDocumentsSplashIsOnlyAStartScreenAndNeedsAName) {
    document(R"(, "splash": {"name": "Uvod.png", "delay": 1})");
    EXPECT_EQ(show(lect32::kEndScreen), 0) << "no end screen without autorun.inf";
    EXPECT_EQ(show(0), 18);
    document(R"(, "splash": {"name": "a.pn", "delay": 1})");
    EXPECT_EQ(show(0), 0) << "a name of four characters";
    document("");
    EXPECT_EQ(show(0), 0) << "no splash after the view settings";
}

TEST_F(DocumentSplashTest, AutorunsBackgroundTakesTheColourOfTheDocumentItOpens) {
    document("");
    autorun("[autorun]\r\nopen=lect32.exe doc.lcn\r\n[splash]\r\nfile=Uvod.png\r\ndelay=1\r\nblackbackground=1\r\n");
    g_harness = &h;
    WatchAfter(275);
    EXPECT_EQ(show(0), 5);
    EXPECT_EQ(g_watch.screen.at(5, 5), 0x00332211u);
}

}  // namespace splash_screen_test
