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
#include "page/page_parts.h"
#include "shell/shell_parts.h"
#include "shell/splash_screen.h"
#include "store/containers/mem_reader.h"
#include "support/tool_runner.h"
#include "viewer/shell/open_fixture.h"
#include "winplat/files.h"
#include "winplat/mciwnd.h"
#include "winplat/module.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "../page/page_parts_in_force.h"
#include "shell_parts_in_force.h"

namespace splash_screen_test {

namespace fs = std::filesystem;

// Each case is seconds * 1000 / 55 rounded down and held within 16 bits: 5 s gives 90 (90.9), 1
// gives 18, 11 gives exactly 200, 3604 gives 65527, and 4000 would be 72727, so it stops at 65535.
TEST(SplashTicksTest, TheLengthIsCountedIn55MillisecondTicks) {
    const std::pair<uint32_t, uint16_t> cases[] = {{5, 90}, {0, 0}, {1, 18}, {11, 200}, {3604, 65527}, {4000, 65535}};
    for (const auto& [seconds, ticks] : cases) EXPECT_EQ(lect32::SplashTickLimit(seconds), ticks) << seconds;
}

// A frame's length is in hundredths of a second and each tick adds 5.5 of them, counted down: tick
// 1 is 5 and tick 2 is 11, so a frame of 10 or 11 is over at tick 2 and one of 12 is not; a frame
// of 0 is over at once.
TEST(SplashTicksTest, AFrameOfTenChangesEveryOtherTick) {
    EXPECT_FALSE(lect32::SplashFrameOver(1, 10));  // 5 < 10
    EXPECT_TRUE(lect32::SplashFrameOver(2, 10));   // 11: the first not below 10
    EXPECT_TRUE(lect32::SplashFrameOver(2, 11));   // equal
    EXPECT_FALSE(lect32::SplashFrameOver(2, 12));
    EXPECT_TRUE(lect32::SplashFrameOver(1, 0));
}

// Posts a space key to its own window on its first timer and kills the timer so it fires only
// once; the test expects that key to end the screen.
LRESULT CALLBACK KeyPresserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        KillTimer(window, wParam);
        PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Set by the tests that need the screen inside a timer procedure, which has no other way to reach
// the harness; TearDown clears it.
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

// Records the path of any file written out for the screen and whether it exists at that moment,
// takes a screenshot when a harness is set, and ends the screen with Escape unless pressKey is
// off.
LRESULT CALLBACK WatcherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        KillTimer(window, wParam);
        g_watch.extracted = lect32::ShellPartsInForce().splash.extracted;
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
    // The class is registered on every call; a repeated registration fails, but the window is
    // still made from the class already registered with this procedure.
    WNDCLASSA watcher{};
    watcher.lpfnWndProc = WatcherProc;
    watcher.hInstance = GetModuleHandleA(nullptr);
    watcher.lpszClassName = "SplashWatcher";
    RegisterClassA(&watcher);
    const HWND window = CreateWindowExA(0, "SplashWatcher", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
    // The timer runs on the harness clock while ShowAutorunScreen runs its own loop, so the
    // watcher fires in the middle of the screen.
    SetTimer(window, 1, ms, nullptr);
}

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test gets Uvod.png beside the document, a 40 by 30 picture in the single colour
        // 0x00C02020, which the centre checks look for.
        winplat::test::Image picture{40, 30, std::vector<uint32_t>(40 * 30, 0x00C02020)};
        ASSERT_TRUE(winplat::test::writePng(picture, folder.host("Uvod.png").string()));
    }
    void TearDown() override {
        // The background window and the globals would otherwise outlive a test, so each is taken
        // down here.
        lect32::DestroySplashBackground(lect32::ShellPartsInForce().splash);
        g_watch = {};
        g_harness = nullptr;
    }
    void autorun(const std::string& text) { std::ofstream(folder.host("autorun.inf")) << text; }
    // Mode 0 asks for the start screen and kEndScreen for the end one; the answer is the number of
    // ticks the screen ran, 0 when nothing showed.
    uint16_t show(int mode) { return lect32::ShowAutorunScreen(lect32::ShellPartsInForce().splash, folder.windows("doc.lcn"), mode, lect32::PagePartsInForce().embeddedFiles); }

    winplat::test::Harness h{{.width = 320, .height = 240, .goldenFolder = SHELL_GOLDEN_DIR, .diffFolder = "",
                              .startMs = 1000}};
    open_fixture::ProgramFolder folder;
};

TEST_F(SplashTest, APictureShowsForItsDelayAndEachScreenCountsAfresh) {
    autorun("[splash]\r\nfile=Uvod.png\r\ndelay=5\r\n[endscreen]\r\nfile=Uvod.png\r\ndelay=1\r\n");
    // Five seconds are 90 ticks, and the harness's timer runs every 50 ms, so the virtual clock
    // moves 4500 ms.
    const uint64_t start = h.now();
    EXPECT_EQ(show(0), 90);
    EXPECT_EQ(h.now() - start, 90u * 50u) << "ninety ticks of the 50-ms timer";
    EXPECT_EQ(h.findWindow(lect32::kSplashClassName, nullptr), nullptr) << "its windows are gone";
    // The end screen's one second is 18 ticks of its own, not carried on from the 90 before.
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
    // At 525 ms the ten ticks at 50, 100, ..., 500 have passed and the eleventh at 550 has not, so
    // the key ends the screen at 10.
    SetTimer(window, 1, 525, nullptr);
    EXPECT_EQ(show(0), 10) << "ten ticks, then the key: not the ninety of the delay";
}

TEST_F(SplashTest, TheEndScreenNeedsItsOwnFileAndTheSplashFallsBackToTheStartScreen) {
    // The end screen has a delay but no file, so it shows nothing; with no [splash] section the
    // splash takes [startscreen]'s file and its 1-second delay.
    autorun("[startscreen]\r\nfile=Uvod.png\r\ndelay=1\r\n[endscreen]\r\ndelay=3\r\n");
    EXPECT_EQ(show(lect32::kEndScreen), 0);
    EXPECT_EQ(show(0), 18);
    autorun("[splash]\r\nfile=a.png\r\ndelay=1\r\n");  // a name of four characters: nothing
    EXPECT_EQ(show(0), 0);
    // With autorun.inf gone nothing is shown.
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
    // The picture lies in the middle, so (5, 5) is background, and 0 is black.
    pictureOverBackground = screen.at(5, 5) == 0u;
    EXPECT_TRUE(pictureOverBackground) << "black over the whole screen";
    lect32::DestroySplashBackground(lect32::ShellPartsInForce().splash);
    EXPECT_FALSE(IsWindow(background));
}

TEST_F(SplashTest, TheEndScreenAtExitUsesTheStartsCommandLineAndTakesItsBackgroundDown) {
    autorun("[splash]\r\nfile=Uvod.png\r\ndelay=1\r\n[endscreen]\r\nfile=Uvod.png\r\ndelay=2\r\nblackbackground=1\r\n");
    EXPECT_EQ(show(0), 18);
    // The end screen's 2 seconds are 36 ticks (2000 / 55 = 36.4); afterwards its background window
    // is gone.
    EXPECT_EQ(lect32::ShowEndScreen(lect32::ShellPartsInForce().splash, lect32::PagePartsInForce().embeddedFiles), 36);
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
    // 275 ms falls after tick 5 at 250 and before tick 6, so the screenshot is taken with the
    // picture up, and Escape ends the screen at 5.
    SetTimer(window, 1, 275, nullptr);
    EXPECT_EQ(show(0), 5);
    ASSERT_EQ(g_seen.width, 320);
    // The 40 by 30 picture centred on 320 by 240 spans x 140 to 179 and y 105 to 134, so (139,
    // 104) is background and (140, 105) is its first pixel.
    EXPECT_EQ(g_seen.at(160, 120), 0x00C02020u) << "the picture in the middle";
    EXPECT_EQ(g_seen.at(139, 104), 0u) << "black just outside its 40 x 30";
    EXPECT_EQ(g_seen.at(140, 105), 0x00C02020u) << "its corner";
    EXPECT_TRUE(h.expectImage(g_seen, "splash_over_background"));
}

}  // namespace splash_screen_test

namespace splash_screen_test {

TEST(SplashTicksTest, AVideoWithoutADelayPlaysToItsEnd) {
    // A delay of 0 means the video plays until it ends; a nonzero delay uses the same 55-ms count
    // as pictures, 5 s giving 90.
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
    // The line is cut after the extension that follows the name's dot, so a space before it stays;
    // a bare name is completed with the program's folder, and a UNC path or an empty line stays as
    // it is.
    for (const auto& [line, path] : cases) EXPECT_EQ(lect32::SplashDocumentPath(line), path) << line;
}

// The same output record is reused so that the second, refused read can be shown to leave it
// untouched.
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
    // ffmpeg's test source gives 3 frames at 10 a second over 0.3 seconds, 40 by 30.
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
    // The 1-second delay still bounds the screen at 18 ticks, while frames of 10 hundredths change
    // every other tick.
    EXPECT_EQ(show(0), 18);
    EXPECT_EQ(lect32::ShellPartsInForce().splash.framesShown, 8) << "on ticks 2, 4, ... 16; the 18th ends the screen";
    ASSERT_EQ(g_shots.size(), 2u);
    int differing = 0;
    // Compares only the picture's area, 140..179 by 105..134 on the screen.
    for (int y = 105; y < 135; ++y) {
        for (int x = 140; x < 180; ++x) differing += g_shots[0].at(x, y) != g_shots[1].at(x, y);
    }
    EXPECT_GT(differing, 0) << "the second frame is drawn over the first";
    DestroyWindow(window);
}

// A GIF of a 40 x 30 screen whose frames each cover only a part of it, so what lies outside a
// frame shows: the window's own background under the first, earlier frames under later ones.
// The LZW data is kept uncompressed: a clear code before every second pixel holds the codes at
// three bits and the table empty.
struct GifFrame {
    int left, top, width, height;
    uint8_t colour;  // index into red, green, blue, black
};

// Writes a 16-bit value low byte first, as GIF stores its numbers.
void PutWord(std::string& out, int value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

// Codes are packed three bits each, lowest bits first, and flushed a byte at a time; the 200
// pixels of a 20 by 10 frame give 100 clears, 200 colours and an end, 903 bits in 113 bytes.
std::string GifPixels(int count, uint8_t colour) {
    std::vector<uint8_t> data;
    uint32_t bits = 0;
    int held = 0;
    auto put = [&](uint32_t code) {
        bits |= code << held;
        held += 3;
        for (; held >= 8; held -= 8, bits >>= 8) data.push_back(static_cast<uint8_t>(bits));
    };
    for (int i = 0; i < count; ++i) {
        // With a minimum code size of 2, code 4 is the clear code and 5 the end code, so colour
        // indices 0 to 3 are written as they are.
        if (i % 2 == 0) put(4);  // clear
        put(colour);
    }
    put(5);  // end
    // The last, partial byte is kept with its unused high bits zero.
    if (held > 0) data.push_back(static_cast<uint8_t>(bits));
    std::string blocks(1, '\x02');  // the minimum code size
    // The data goes out in sub-blocks of at most 255 bytes, each led by its length, and a
    // zero-length block ends the image.
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        blocks += static_cast<char>(n);
        blocks.append(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
    }
    return blocks + '\0';
}

// Builds a GIF89a file of a 40 by 30 screen with a four-colour global table, a control extension
// and an image descriptor for each frame, and the trailer byte at the end.
void WriteGif(const fs::path& path, const std::vector<GifFrame>& frames) {
    std::string gif = "GIF89a";
    PutWord(gif, 40);
    PutWord(gif, 30);
    gif += "\x81";  // a global table of four colours
    gif += std::string("\0\0", 2);
    gif += std::string("\xFF\0\0\0\xFF\0\0\0\xFF\0\0\0", 12);
    for (const GifFrame& frame : frames) {
        gif += std::string("\x21\xF9\x04\x04", 4);  // disposal 1: the frame stays; a delay of 10
        PutWord(gif, 10);
        gif += std::string("\0\0", 2);
        gif += '\x2C';
        PutWord(gif, frame.left);
        PutWord(gif, frame.top);
        PutWord(gif, frame.width);
        PutWord(gif, frame.height);
        // No local colour table and no interlace, so the frame uses the global table.
        gif += '\0';
        gif += GifPixels(frame.width * frame.height, frame.colour);
    }
    gif += '\x3B';
    std::ofstream(path, std::ios::binary) << gif;
}

// Each frame is drawn over what the window showed: the window's background colour where no
// frame has been yet, the frames before where the new one does not reach.
TEST_F(SplashTest, AnAnimationsFrameIsDrawnOverTheBackgroundAndTheFramesBefore) {
    // Frames: red at (10, 10) sized 20 by 10, green at (0, 0) sized 15 by 15, blue at (25, 20)
    // sized 15 by 10.
    WriteGif(folder.host("Parts.gif"), {{10, 10, 20, 10, 0}, {0, 0, 15, 15, 1}, {25, 20, 15, 10, 2}});
    autorun("[splash]\r\nfile=Parts.gif\r\ndelay=1\r\n");
    WNDCLASSA shooter{};
    shooter.lpfnWndProc = ShooterProc;
    shooter.lpszClassName = "SplashPartsShooter";
    RegisterClassA(&shooter);
    const HWND window = CreateWindowExA(0, "SplashPartsShooter", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                        nullptr);
    SetTimer(window, 1, 75, nullptr);   // tick 1: the first frame
    SetTimer(window, 2, 175, nullptr);  // tick 3: the second
    SetTimer(window, 3, 275, nullptr);  // tick 5: the third
    SetTimer(window, 4, 375, nullptr);  // tick 7: the first again, over the other two
    g_harness = &h;
    g_shots.clear();
    EXPECT_EQ(show(0), 18);
    DestroyWindow(window);
    ASSERT_EQ(g_shots.size(), 4u);
    constexpr uint32_t white = 0x00FFFFFF, red = 0x00FF0000, green = 0x0000FF00, blue = 0x000000FF;
    // Points of the picture (at 140, 105 on the screen): in no frame, in the first alone, in the
    // second and the first, in the second alone, in the third alone.
    const POINT points[] = {{2, 28}, {25, 12}, {12, 12}, {2, 2}, {35, 25}};
    const uint32_t expected[4][5] = {
        {white, red, red, white, white},
        {white, red, green, green, white},
        {white, red, green, green, blue},
        {white, red, red, green, blue},
    };
    for (size_t shot = 0; shot < 4; ++shot) {
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(g_shots[shot].at(140 + points[i].x, 105 + points[i].y), expected[shot][i])
                << "shot " << shot << " at " << points[i].x << "," << points[i].y;
        }
    }
    // The column just left of the picture keeps its colour across the shots, so no frame draws
    // outside its 40 by 30 area.
    EXPECT_EQ(g_shots[3].at(139, 105), g_shots[0].at(139, 105)) << "nothing drawn left of the picture";
}

// Shows the splash's hidden timer window while the splash runs and takes its client area.
winplat::test::Image g_timerWindowSeen;

LRESULT CALLBACK TimerWindowShowerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        KillTimer(window, wParam);
        // The hidden timer window is shown just long enough to paint and be captured, then hidden
        // again.
        const HWND timer = lect32::ShellPartsInForce().splash.timerWindow;
        ShowWindow(timer, SW_SHOWNA);
        UpdateWindow(timer);
        g_timerWindowSeen = g_harness->windowImage(timer, true);
        ShowWindow(timer, SW_HIDE);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The timer window only counts: shown, it is blank in the class's colour, never a copy of the
// picture, and the screen still counts its ticks to the end.
TEST_F(SplashTest, TheTimerWindowCountsTicksAndPaintsNoPicture) {
    autorun("[splash]\r\nfile=Uvod.png\r\ndelay=1\r\n");
    WNDCLASSA shower{};
    shower.lpfnWndProc = TimerWindowShowerProc;
    shower.lpszClassName = "SplashTimerShower";
    RegisterClassA(&shower);
    const HWND window = CreateWindowExA(0, "SplashTimerShower", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                        nullptr);
    SetTimer(window, 1, 275, nullptr);
    g_harness = &h;
    EXPECT_EQ(show(0), 18);
    DestroyWindow(window);
    // Both sizes above 20 show an image was really taken before its pixels are read.
    ASSERT_GT(g_timerWindowSeen.width, 20);
    ASSERT_GT(g_timerWindowSeen.height, 20);
    EXPECT_EQ(g_timerWindowSeen.at(5, 5), 0x00FFFFFFu) << "the class's window colour";
    EXPECT_EQ(g_timerWindowSeen.at(20, 20), 0x00FFFFFFu) << "not the picture's red";
}

class SplashVideoTest : public SplashTest {
protected:
    void SetUp() override {
        SplashTest::SetUp();
        if (!tool_runner::have("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed: no video to show";
    }
    // A clip of 'seconds' made beside the document.
    void clip(const std::string& name, int seconds) {
        // A testsrc clip, 64 by 48 at 10 frames a second and encoded as MPEG-4, of the given
        // length.
        ASSERT_TRUE(tool_runner::run("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=10:duration=" +
                                     std::to_string(seconds) + " -c:v mpeg4 " + tool_runner::quoted(folder.host(name))));
    }
    int count(const std::string& word) const {
        int n = 0;
        // Counts log lines that are the word alone or the word followed by a space, so a longer
        // command that only begins with the word does not match.
        for (const std::string& line : media.log()) n += line == word || line.starts_with(word + " ");
        return n;
    }
    winplat::testing::VirtualMedia media;
};

TEST_F(SplashVideoTest, AVideoWithoutADelayPlaysToItsEndAndIsClosed) {
    clip("Uvod.avi", 1);
    autorun("[splash]\r\nfile=Uvod.avi\r\ndelay=0\r\n");
    const uint64_t start = h.now();
    // A one-second clip has ended by tick 20, 1000 ms of the 50-ms timer.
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
    // The watcher at 275 ms sees the screen and ends it with Escape, so the screen ran 5 ticks.
    WatchAfter(275);
    EXPECT_EQ(show(0), 5);
    ASSERT_EQ(g_watch.screen.width, 320);
    EXPECT_EQ(g_watch.screen.at(5, 5), 0u) << "the background";
    EXPECT_NE(h.findWindow(lect32::kSplashBackgroundClassName, nullptr), nullptr);
    EXPECT_EQ(count("close"), 1);
}

TEST_F(SplashVideoTest, AVideoThatDoesNotOpenShowsNothingAndTakesItsBackgroundDown) {
    // Plain text under a video's name makes opening fail.
    std::ofstream(folder.host("Uvod.avi")) << "not a video";
    autorun("[splash]\r\nfile=Uvod.avi\r\nblackbackground=1\r\n");
    winplat::testing::DebugCapture log;
    const uint64_t start = h.now();
    EXPECT_EQ(show(0), 0);
    // Nothing waited: no tick passed on the virtual clock.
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
        // The document is built into the folder as doc.lcn; blackColour 1122867 in its view
        // settings is 0x112233.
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
    // 0x112233 as a Windows colour holds red in its low byte, 0x33, so the screen pixel in
    // red-green-blue order reads 0x00332211.
    EXPECT_EQ(g_watch.screen.at(5, 5), 0x00332211u) << "the colour of the document's view settings (0x112233)";
    EXPECT_EQ(g_watch.screen.at(160, 120), 0x00C02020u);
}

TEST_F(DocumentSplashTest, AFileTheDocumentCarriesIsWrittenOutForTheScreenAndDeletedAfterIt) {
    fs::rename(folder.host("Uvod.png"), folder.host("stored.png"));
    document(R"(, "embeddedFiles": [{"file": "stored.png"}], "splash": {"name": "Uvod.png", "delay": 1, "record": 1})");
    // No key is pressed, so the screen runs its whole second while the watcher looks at the file
    // at 275 ms.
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
    // Each document() call rebuilds doc.lcn, so the next show reads the new splash record.
    document(R"(, "splash": {"name": "a.pn", "delay": 1})");
    EXPECT_EQ(show(0), 0) << "a name of four characters";
    document("");
    EXPECT_EQ(show(0), 0) << "no splash after the view settings";
}

TEST_F(DocumentSplashTest, AutorunsBackgroundTakesTheColourOfTheDocumentItOpens) {
    document("");
    // autorun.inf names the document it opens, and its black background takes that document's
    // view-settings colour instead of black.
    autorun("[autorun]\r\nopen=lect32.exe doc.lcn\r\n[splash]\r\nfile=Uvod.png\r\ndelay=1\r\nblackbackground=1\r\n");
    g_harness = &h;
    WatchAfter(275);
    EXPECT_EQ(show(0), 5);
    EXPECT_EQ(g_watch.screen.at(5, 5), 0x00332211u);
}

}  // namespace splash_screen_test
