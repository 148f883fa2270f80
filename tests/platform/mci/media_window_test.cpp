// The media window: a WAV on the logging backend answers the window's questions and commands,
// tells its parent of modes, positions, sizes, files and errors, fits its size to the file and
// the play bar, and starts a repeated play over; a short AVI made by ffmpeg at test time plays
// through the window on the decoding backend (SDL's dummy audio driver) with every picture
// decoded and shown, and on the logging backend shows a plain black picture of the video's size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../files/temp_drive.h"
#include "mci/media_backend.h"
#include "mciwnd/video_window.h"
#include "support/tool_runner.h"
#include "wave_bytes.h"
#include "winplat/mciwnd.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"

namespace {

using winplat::mci::kBarOnlyWidth;
using winplat::mci::kPlayBarHeight;

// One notification the parent received. For MCIWNDM_NOTIFYMEDIA, value is stored as 0 and the file
// name is copied into text, so the recorded notes compare by content and not by pointer. The
// defaulted == lets whole vectors of notes be compared in one EXPECT_EQ.
struct Note {
    UINT message;
    LPARAM value;
    std::string text;  // the file of MCIWNDM_NOTIFYMEDIA
    bool operator==(const Note&) const = default;
};

// A function-local static, so the free window procedure, which has no test object, and the fixture
// share one list. SetUp clears it, and taken() empties it.
std::vector<Note>& notes() {
    static std::vector<Note> list;
    return list;
}

// Records every message numbered from MCIWNDM_NOTIFYMODE through MCIWNDM_NOTIFYERROR and answers
// 0. Any other message goes to DefWindowProcA, so the parent still behaves as an ordinary window.
LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= MCIWNDM_NOTIFYMODE && message <= MCIWNDM_NOTIFYERROR) {
        std::string text = message == MCIWNDM_NOTIFYMEDIA ? reinterpret_cast<const char*>(lParam) : "";
        notes().push_back({message, message == MCIWNDM_NOTIFYMEDIA ? 0 : lParam, text});
        // wParam of each notification carries the sending media window, so it is never 0.
        EXPECT_NE(wParam, 0u) << "the media window names itself";
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The client area leaves out borders and caption, so it is what the media window sizes to fit the
// file and the play bar.
SIZE clientSize(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

class MediaWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        notes().clear();
        // The wave from wavetest::waveFile lasts 1000 ms, and the tests' numbers rest on that:
        // lengths, ends, and the 500 + 600 ms that runs past the end.
        drive.file("sound.wav", bytes(wavetest::waveFile()));  // 1000 ms
        WNDCLASSA wc{};
        wc.lpfnWndProc = parentProcedure;
        wc.lpszClassName = "MediaParent";
        RegisterClassA(&wc);
        parent = CreateWindowExA(0, "MediaParent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                                 nullptr, nullptr, nullptr, nullptr);
    }
    // The parent is destroyed before the backend is reset, so child media windows close their
    // devices while the backend they opened on is still set.
    void TearDown() override {
        DestroyWindow(parent);
        winplat::mci::setMediaBackend(nullptr);
    }
    static std::string bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }
    HWND make(DWORD style, const char* file) { return MCIWndCreateA(parent, nullptr, style, file); }
    // Returns and empties the notes gathered so far, so each check sees only what happened since
    // the previous call.
    std::vector<Note> taken() { return std::exchange(notes(), {}); }
    // The logging backend's record of commands, such as "play 0 1000" for a play from 0 to 1000
    // ms.
    std::vector<std::string> log() { return media.log(); }

    winplat::test::Harness h;
    // The logging backend that the window tests run on, except where a test sets the decoding
    // backend.
    winplat::testing::VirtualMedia media;
    filetest::TempDrive drive;
    HWND parent = nullptr;
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

TEST_F(MediaWindow, AWaveAnswersItsQuestionsAndTellsItsParentWhatChanged) {
    HWND w = make(kChild | MCIWNDF_NOTIFYALL, "T:\\sound.wav");
    ASSERT_NE(w, nullptr);
    // Opening the file sends the size, mode and media notes in that order. The media note carries
    // the full path passed to MCIWndCreateA.
    EXPECT_EQ(taken(), (std::vector<Note>{{MCIWNDM_NOTIFYSIZE, 0, ""},
                                          {MCIWNDM_NOTIFYMODE, MCI_MODE_STOP, ""},
                                          {MCIWNDM_NOTIFYMEDIA, 0, "T:\\sound.wav"}}));
    EXPECT_NE(SendMessageA(w, MCIWNDM_GETDEVICEID, 0, 0), 0);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETLENGTH, 0, 0), 1000);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETSTART, 0, 0), 0);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETEND, 0, 0), 1000);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_CAN_PLAY, 0, 0), TRUE);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_CAN_WINDOW, 0, 0), FALSE) << "a sound has no pictures";
    char mode[256] = "";
    // GETMODEA both returns the mode and writes its name into the buffer.
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETMODEA, sizeof mode, reinterpret_cast<LPARAM>(mode)), MCI_MODE_STOP);
    EXPECT_STREQ(mode, "stopped");
    // An 8-byte buffer holds 7 characters plus the terminator, so "T:\\sound.wav" comes back as
    // "T:\\soun".
    char name[8] = "";
    SendMessageA(w, MCIWNDM_GETFILENAMEA, sizeof name, reinterpret_cast<LPARAM>(name));
    EXPECT_STREQ(name, "T:\\soun") << "cut to the buffer";

    EXPECT_EQ(SendMessageA(w, MCI_PLAY, 0, 0), 0);
    EXPECT_EQ(taken(), (std::vector<Note>{{MCIWNDM_NOTIFYMODE, MCI_MODE_PLAY, ""}}));
    // Harness time moves on by 500 ms. Position notes arrive during the play, and the last one
    // reports 500.
    h.advance(500);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETPOSITIONA, 0, 0), 500);
    std::vector<Note> moving = taken();
    ASSERT_FALSE(moving.empty());
    EXPECT_EQ(moving.back(), (Note{MCIWNDM_NOTIFYPOS, 500, ""}));
    EXPECT_EQ(SendMessageA(w, MCI_PAUSE, 0, 0), 0);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETMODEA, 0, 0), MCI_MODE_PAUSE);
    EXPECT_EQ(SendMessageA(w, MCI_RESUME, 0, 0), 0);
    // 500 ms played plus 600 ms more passes the 1000 ms end, so the play stops and the position
    // stays at 1000.
    h.advance(600);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETMODEA, 0, 0), MCI_MODE_STOP) << "the play reached the end";
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETPOSITIONA, 0, 0), 1000);
    moving = taken();
    EXPECT_NE(std::find(moving.begin(), moving.end(), Note{MCIWNDM_NOTIFYMODE, MCI_MODE_STOP, ""}),
              moving.end());

    // A play at the end starts from the beginning; seeks by position and to both ends.
    media.clear();
    // The position is 1000, the end, so the play is logged from 0 rather than from 1000.
    EXPECT_EQ(SendMessageA(w, MCI_PLAY, 0, 0), 0);
    EXPECT_EQ(log(), (std::vector<std::string>{"play 0 1000"}));
    // For MCI_SEEK the lParam is the target in milliseconds, or MCIWND_END or MCIWND_START for the
    // two ends.
    EXPECT_EQ(SendMessageA(w, MCI_SEEK, 0, 300), 0);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETPOSITIONA, 0, 0), 300);
    EXPECT_EQ(SendMessageA(w, MCI_SEEK, 0, MCIWND_END), 0);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETPOSITIONA, 0, 0), 1000);
    EXPECT_EQ(SendMessageA(w, MCI_SEEK, 0, MCIWND_START), 0);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETPOSITIONA, 0, 0), 0);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_PLAYFROM, 0, 250), 0);
    EXPECT_EQ(log().back(), "play 250 1000");
    EXPECT_EQ(SendMessageA(w, MCIWNDM_PLAYTO, 0, 400), 0);
    // PLAYTO plays from wherever the play from 250 has reached, so the expected start is read back
    // from the window rather than fixed.
    EXPECT_EQ(log().back(),
              std::string("play ") + std::to_string(SendMessageA(w, MCIWNDM_GETPOSITIONA, 0, 0)) + " 400");
    EXPECT_EQ(SendMessageA(w, MCI_STOP, 0, 0), 0);
    // Drops the notes from the commands above, so the error check below sees only its own note.
    taken();

    // A seek past the end fails, and the parent hears of it.
    EXPECT_EQ(SendMessageA(w, MCI_SEEK, 0, 1001), MCIERR_OUTOFRANGE);
    // 1001 is one past the 1000 ms length. The window reports the error to the parent and keeps it
    // for GETERRORA.
    EXPECT_EQ(taken(), (std::vector<Note>{{MCIWNDM_NOTIFYERROR, MCIERR_OUTOFRANGE, ""}}));
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETERRORA, 0, 0), MCIERR_OUTOFRANGE);

    // After MCI_CLOSE the window has no device: its id reads 0, and the first note is a media note
    // with an empty name.
    EXPECT_EQ(SendMessageA(w, MCI_CLOSE, 0, 0), 0);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETDEVICEID, 0, 0), 0);
    const std::vector<Note> closed = taken();
    ASSERT_FALSE(closed.empty());
    EXPECT_EQ(closed.front(), (Note{MCIWNDM_NOTIFYMEDIA, 0, ""}));
}

// Neither the play running past its end (1100 > 1000 ms) nor the failing seek to 5000 reaches the
// parent without notify styles.
TEST_F(MediaWindow, WithoutNotifyStylesTheParentHearsNothing) {
    HWND w = make(kChild, "T:\\sound.wav");
    SendMessageA(w, MCI_PLAY, 0, 0);
    h.advance(1100);
    SendMessageA(w, MCI_SEEK, 0, 5000);
    EXPECT_TRUE(notes().empty());
}

TEST_F(MediaWindow, TheWindowTakesTheSizeOfTheBarUnlessToldNotTo) {
    struct Case {
        DWORD style;
        SIZE client;
    };
    // A sound has no picture, so the width is kBarOnlyWidth. The height is the play bar, or 0
    // without one. With MCIWNDF_NOAUTOSIZEWINDOW the window is still made the bar's size at
    // creation.
    const Case cases[] = {
        {kChild, {kBarOnlyWidth, kPlayBarHeight}},
        {kChild | MCIWNDF_NOPLAYBAR, {kBarOnlyWidth, 0}},
        {kChild | MCIWNDF_NOAUTOSIZEWINDOW, {kBarOnlyWidth, kPlayBarHeight}},
    };
    for (const Case& c : cases) {
        HWND w = make(c.style, "T:\\sound.wav");
        const SIZE size = clientSize(w);
        // The style printed in hex names the failing case.
        EXPECT_EQ(size.cx, c.client.cx) << std::hex << c.style;
        EXPECT_EQ(size.cy, c.client.cy) << std::hex << c.style;
        DestroyWindow(w);
    }
    // Taking the bar away shrinks the window by it; giving it back grows it again.
    HWND w = make(kChild | MCIWNDF_NOTIFYSIZE, "T:\\sound.wav");
    // Drops the notes from creation.
    taken();
    // wParam is the mask of styles to change and lParam their new values, so this sets
    // MCIWNDF_NOPLAYBAR.
    EXPECT_EQ(SendMessageA(w, MCIWNDM_CHANGESTYLES, MCIWNDF_NOPLAYBAR, MCIWNDF_NOPLAYBAR), 0);
    EXPECT_EQ(clientSize(w).cy, 0);
    // GETSTYLES returns only the MCIWNDF_ flags. WS_CHILD and WS_VISIBLE from kChild do not appear
    // in it.
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETSTYLES, 0, 0), MCIWNDF_NOPLAYBAR | MCIWNDF_NOTIFYSIZE);
    EXPECT_EQ(taken(), (std::vector<Note>{{MCIWNDM_NOTIFYSIZE, 0, ""}}));
    // The same mask with lParam 0 clears MCIWNDF_NOPLAYBAR.
    SendMessageA(w, MCIWNDM_CHANGESTYLES, MCIWNDF_NOPLAYBAR, 0);
    EXPECT_EQ(clientSize(w).cy, kPlayBarHeight);
    EXPECT_EQ(taken(), (std::vector<Note>{{MCIWNDM_NOTIFYSIZE, 0, ""}}));
    // A style change that leaves the bar alone leaves the size alone.
    SendMessageA(w, MCIWNDM_CHANGESTYLES, MCIWNDF_SHOWNAME, MCIWNDF_SHOWNAME);
    EXPECT_TRUE(taken().empty());
    char caption[64] = "";
    GetWindowTextA(w, caption, sizeof caption);
    EXPECT_STREQ(caption, "sound.wav");
}

TEST_F(MediaWindow, DefaultStylesFollowTheParent) {
    // With a parent and no styles, the window is a visible bordered child.
    HWND child = make(0, nullptr);
    const auto style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
    EXPECT_EQ(style & (WS_CHILD | WS_BORDER | WS_VISIBLE),
              static_cast<DWORD>(WS_CHILD | WS_BORDER | WS_VISIBLE));
    // Without a parent, the window is a visible top-level window.
    HWND top = MCIWndCreateA(nullptr, nullptr, 0, nullptr);
    const auto topStyle = static_cast<DWORD>(GetWindowLongA(top, GWL_STYLE));
    EXPECT_EQ(topStyle & WS_CHILD, 0u);
    EXPECT_NE(topStyle & WS_VISIBLE, 0u);
    EXPECT_EQ(SendMessageA(top, MCIWNDM_GETDEVICEID, 0, 0), 0) << "no file, no device";
    // A command with no device open fails with MCIERR_INVALID_DEVICE_ID rather than doing nothing.
    EXPECT_EQ(SendMessageA(top, MCI_PLAY, 0, 0), MCIERR_INVALID_DEVICE_ID);
    DestroyWindow(top);
}

TEST_F(MediaWindow, AFileThatDoesNotOpenLeavesTheWindowWithoutDeviceAndSaysWhy) {
    // A failed open still creates the window. It is left with no device, and the parent is told
    // the error.
    HWND w = make(kChild | MCIWNDF_NOTIFYERROR, "T:\\missing.wav");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETDEVICEID, 0, 0), 0);
    EXPECT_EQ(taken(), (std::vector<Note>{{MCIWNDM_NOTIFYERROR, MCIERR_FILE_NOT_FOUND, ""}}));
    // For MCIWNDM_OPENA, lParam is the path of the file to open.
    EXPECT_EQ(SendMessageA(w, MCIWNDM_OPENA, 0, reinterpret_cast<LPARAM>("T:\\sound.wav")), 0);
    EXPECT_NE(SendMessageA(w, MCIWNDM_GETDEVICEID, 0, 0), 0) << "a later open works";
}

TEST_F(MediaWindow, ARepeatedPlayStartsOverAtItsEnd) {
    HWND w = make(kChild, "T:\\sound.wav");
    SendMessageA(w, MCIWNDM_SETREPEAT, 0, TRUE);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETREPEAT, 0, 0), TRUE);
    media.clear();
    SendMessageA(w, MCI_PLAY, 0, 0);
    // Within 1100 ms the 1000 ms play reaches its end once and starts again, so "play 0 1000" is
    // logged twice.
    h.advance(1100);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETMODEA, 0, 0), MCI_MODE_PLAY);
    const std::vector<std::string> played = log();
    EXPECT_EQ(std::count(played.begin(), played.end(), "play 0 1000"), 2);
    // With repeat off during the second play, that play stops at its own end, which comes before
    // the next 1100 ms are up.
    SendMessageA(w, MCIWNDM_SETREPEAT, 0, FALSE);
    h.advance(1100);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETMODEA, 0, 0), MCI_MODE_STOP);
}

TEST_F(MediaWindow, TheDestroyedWindowClosesItsDevice) {
    HWND w = make(kChild, "T:\\sound.wav");
    const auto id = static_cast<MCIDEVICEID>(SendMessageA(w, MCIWNDM_GETDEVICEID, 0, 0));
    DestroyWindow(w);
    // The destroyed window's id no longer names a device, and the failed close leaves "close" as
    // the log's last entry.
    EXPECT_EQ(mciSendCommandA(id, MCI_CLOSE, 0, 0), static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_ID));
    EXPECT_EQ(log().back(), "close");
}

// 2 s of 64x48 pictures at 15 a second with sound.
const char* const kClip =
    "ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=15:duration=2 -f lavfi -i "
    "sine=sample_rate=22050:duration=2 "
    "-c:v mpeg4 -g 10 -c:a pcm_s16le -shortest ";

class VideoWindow : public MediaWindow {
  protected:
    void SetUp() override {
        MediaWindow::SetUp();
        // GTEST_SKIP in SetUp skips the test body as well.
        if (!tool_runner::have("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed: no video to play";
        // kClip ends with a space, and the host path is quoted for the shell that runs ffmpeg.
        ASSERT_TRUE(tool_runner::run(std::string(kClip) + "'" + drive.host("clip.avi") + "'"));
    }
    // Masks off the top byte of the pixel, so only its colour decides whether it is black.
    bool black(HWND w, int x, int y) { return (h.windowImage(w, true).at(x, y) & 0xFFFFFF) == 0; }
};

TEST_F(VideoWindow, PlaysThroughWithEveryPictureDecodedAndShown) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A null backend selects the decoding backend for this test.
    winplat::mci::setMediaBackend(nullptr);
    HWND w = make(kChild, "T:\\clip.avi");
    ASSERT_NE(SendMessageA(w, MCIWNDM_GETDEVICEID, 0, 0), 0);
    EXPECT_EQ(clientSize(w).cx, 64);
    EXPECT_EQ(clientSize(w).cy, 48 + kPlayBarHeight);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_CAN_WINDOW, 0, 0), TRUE);
    EXPECT_EQ(winplat::mci::videoWindowPictures(w), 2u)
        << "the first picture shows before the play; the second is decoded to know when it is due";
    h.pump();
    EXPECT_FALSE(black(w, 32, 24));
    ASSERT_EQ(SendMessageA(w, MCI_PLAY, 0, 0), 0);
    // Advancing 20 ms at a time, less than one 66.7 ms picture at 15 a second, up to 2100 ms, past
    // the 2000 ms clip.
    for (int t = 0; t < 2100; t += 20) h.advance(20);
    EXPECT_EQ(SendMessageA(w, MCIWNDM_GETMODEA, 0, 0), MCI_MODE_STOP);
    // 2 s at 15 pictures a second gives 30 pictures.
    EXPECT_EQ(winplat::mci::videoWindowPictures(w), 30u);
    // Back to the start: the decoder goes back to the key picture and starts over.
    SendMessageA(w, MCI_SEEK, 0, MCIWND_START);
    // Going back to the key picture at the start decodes 2 more, as before the first play: 30 + 2
    // = 32.
    EXPECT_EQ(winplat::mci::videoWindowPictures(w), 32u);
    DestroyWindow(w);
}

TEST_F(VideoWindow, TheLoggingBackendShowsAPlainPictureOfTheVideosSize) {
    // On the logging backend the window still takes the video's 64x48 size, but decodes no picture
    // and shows black.
    HWND w = make(kChild | MCIWNDF_NOPLAYBAR, "T:\\clip.avi");
    EXPECT_EQ(clientSize(w).cx, 64);
    EXPECT_EQ(clientSize(w).cy, 48);
    h.pump();
    EXPECT_TRUE(black(w, 32, 24));
    EXPECT_EQ(winplat::mci::videoWindowPictures(w), 0u);
}

}  // namespace
