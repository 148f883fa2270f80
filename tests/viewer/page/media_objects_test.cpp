// Video and sound objects on a page over the logging MCI backend: the media window made on the
// object's content box (or sized to the media), a missing or unreadable file that leaves the
// object inert and says why, the start of play-at-once media and the restart of a repeated play
// at its end under the animation tick, the media commands of a button sent to the nearest media
// window with what the device was told and when each command is enabled, the 3 s steps clamped
// at both ends, and the top-level video window.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media_test_support.h"
#include "page/media/embedded_files.h"
#include "page/media/media_commands.h"
#include "page/media/media_window.h"
#include "page/model/page.h"
#include "page/page_parts.h"
#include "page/media/sound_player.h"
#include "page/media/temp_files.h"
#include "page/media/video_window.h"
#include "page_test_support.h"
#include "support/tool_runner.h"
#include "store/system/printing_state.h"
#include "store/system/store_parts.h"
#include "winplat/mciwnd.h"
#include "winplat/testing.h"
#include "../store/store_parts_in_force.h"

namespace lect32 {
namespace {

using media_test::count;
using Strings = std::vector<std::string>;
// Message ids counted by told() in the harness's log of parent_'s messages.
constexpr UINT kMediaStarted = 9007;
constexpr UINT kAboutToPlay = 9012;
constexpr UINT kMediaChanged = 9016;
constexpr int kBarWidth = 240;  // the media window over a file without pictures
// Height of the play bar alone: without controls the measured height is 0 (see the bare object and
// MeasureMedia).
constexpr int kBarHeight = 26;

class MediaObjectsTest : public media_test::MediaTest {
  protected:
    // The popup parent holds the child owner_ that the page draws on and parents media windows to.
    // Messages are logged on the parent so told() can count what the page sends there.
    void SetUp() override {
        parent_ = page_test::PlainWindow("MediaPageParent", WS_POPUP | WS_VISIBLE, 320, 240);
        owner_ = page_test::PlainWindow("MediaPageParent", WS_CHILD | WS_VISIBLE, 320, 240, parent_);
        harness_.logMessages(parent_);
        t_.page.SetOwner(owner_, 0);
    }
    // Sounds close before the parent goes, and destroying it takes owner_ and any media child
    // windows with it. The base TearDown then empties the sound list.
    void TearDown() override {
        t_.sounds.Close();
        DestroyWindow(parent_);
        MediaTest::TearDown();
    }
    // A sound object showing the sound list's entry 'sound', at (x, y), with its media record.
    uint16_t add(int16_t sound, int16_t x, int32_t y, MediaRecord media = {}) {
        // A 50x30 sound object whose picture field is its index in the sound list.
        PageObject o = page_test::object(x, y, 50, 30, ObjectKind::Sound);
        o.picture = sound;
        // One slot 5 with empty content; InsertObject gives a negative index on failure, which the
        // EXPECT reports.
        const int i = t_.page.InsertObject(o, page_test::join({page_test::slot(5, {})}));
        EXPECT_GE(i, 0);
        t_.page.SetMedia(static_cast<uint16_t>(i), media);
        return static_cast<uint16_t>(i);
    }
    // A button a command comes from.
    uint16_t button(int16_t x, int32_t y) {
        const int i = t_.page.InsertObject(page_test::object(x, y, 20, 20, ObjectKind::Button),
                                           page_test::join({page_test::slot(5, {})}));
        return static_cast<uint16_t>(i);
    }
    // Cumulative since SetUp, so callers compare against a count taken earlier.
    int told(UINT message) {
        const auto messages = harness_.messages(parent_);
        return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                              [&](const auto& m) { return m.message == message; }));
    }
    HWND window(uint16_t i) { return t_.page.Object(i).Window(); }
    // 'from' is clamped to the log's size, so a log that has shrunk since then gives an empty list
    // rather than an out-of-range iterator.
    Strings since(size_t from) {
        const Strings all = log();
        return Strings(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
    }
    // Two POINTs cover the rect's left/top and right/bottom, mapped from screen coordinates into
    // owner_'s client area.
    RECT placeInOwner(HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, owner_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    page_test::TestPage t_;
    HWND parent_ = nullptr;
    HWND owner_ = nullptr;
};

TEST_F(MediaObjectsTest, TheWindowLiesOnTheContentBoxOrTheObjectTakesItsSize) {
    const int16_t bell = sound("zvonek.wav", 1000);
    const uint16_t kept = add(bell, 0, 0);
    const uint16_t sized = add(bell, 100, 0, {.showControls = 1});
    const uint16_t bare = add(bell, 200, 0, {.showControls = 0});
    // Only the two resized objects get spacing and border, so 'kept' is compared against its
    // unchanged content box.
    for (const uint16_t i : {sized, bare}) {
        PageObject o = t_.page.Object(i);
        o.spacingLeft = 2, o.spacingRight = 3, o.spacingTop = 4, o.spacingBottom = 5, o.borderWidth = 1;
        t_.page.SetObject(i, o);
    }
    // The second argument decides whether the object is resized to the media's window: false keeps
    // its 50x30.
    ASSERT_EQ(t_.page.CreateMediaWindow(kept, false), 1);
    ASSERT_EQ(t_.page.CreateMediaWindow(sized, true), 1);
    ASSERT_EQ(t_.page.CreateMediaWindow(bare, true), 1);
    EXPECT_EQ(t_.page.Object(kept).width, 50) << "not sized: the object keeps its size";
    const RECT box = t_.page.ContentBox(kept);
    const RECT placed = placeInOwner(window(kept));
    EXPECT_EQ(placed.left, box.left);
    EXPECT_EQ(placed.top, box.top);
    EXPECT_EQ(placed.right, box.right);
    EXPECT_EQ(placed.bottom, box.bottom);
    // Client size plus margins plus twice the border.
    EXPECT_EQ(t_.page.Object(sized).width, kBarWidth + 2 + 3 + 2);
    // 240 + 2 + 3 + 2 = 247 wide and 26 + 4 + 5 + 2 = 37 high.
    EXPECT_EQ(t_.page.Object(sized).height, kBarHeight + 4 + 5 + 2);
    EXPECT_EQ(t_.page.Object(bare).width, kBarWidth + 2 + 3 + 2);
    // 0 + 4 + 5 + 2 = 11: the bare object keeps the bar's width but none of its height.
    EXPECT_EQ(t_.page.Object(bare).height, 0 + 4 + 5 + 2) << "without controls there is no play bar";
    EXPECT_EQ(SendMessageA(window(bare), MCIWNDM_GETSTYLES, 0, 0), MCIWNDF_NOMENU | MCIWNDF_NOPLAYBAR);
    EXPECT_EQ(SendMessageA(window(sized), MCIWNDM_GETSTYLES, 0, 0), MCIWNDF_NOMENU);
    EXPECT_EQ(GetParent(window(kept)), owner_);
    EXPECT_TRUE(IsWindowVisible(window(kept)));
    // Each of the three windows opens the file once, and none of them plays.
    EXPECT_EQ(count(log(), "open"), 3);
    EXPECT_EQ(count(log(), "play"), 0) << "made, not started";
}

// Loading the pictures again (page command 2, as a view laid out afresh sends it) closes a media
// object's window: the next paint makes the object's window anew, and the old one does not stay
// behind on the page's owner.
TEST_F(MediaObjectsTest, LoadingThePicturesAgainClosesTheMediaWindow) {
    const uint16_t i = add(sound("zvonek.wav", 1000), 0, 0);
    ASSERT_EQ(t_.page.CreateMediaWindow(i, false), 1);
    const HWND before = window(i);
    ASSERT_TRUE(IsWindow(before));
    // Emptied so the close caused by the command is the only call counted.
    t_.media.calls.clear();
    t_.page.DoCommand(2, 0, nullptr);
    EXPECT_EQ(window(i), nullptr);
    // The close is logged with the window handle's numeric value, which ties it to the old window.
    EXPECT_EQ(count(t_.media.calls, "close window " + std::to_string(reinterpret_cast<uintptr_t>(before))), 1)
        << "the window is closed, not left on the owner";
}

TEST_F(MediaObjectsTest, AVideoObjectTakesTheSizeOfItsPicturesFromTheVideoList) {
    // The clip is made at run time, so the test is skipped where the tool is missing.
    if (!tool_runner::have("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed: no video to show";
    // A 64x48, one-second clip gives the picture size the object must take.
    ASSERT_TRUE(
        tool_runner::run("ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=10:duration=1 -c:v mpeg4 " +
                         tool_runner::quoted(folder_.host("klip.avi"))));
    std::string path = folder_.windows("klip.avi");
    const auto entry = static_cast<int16_t>(lect32::StorePartsInForce().videoFileNames.AddPath(path.data()));
    PageObject o = page_test::object(0, 0, 10, 10, ObjectKind::Video);
    o.picture = entry;
    o.spacingLeft = 1, o.spacingTop = 2, o.borderWidth = 3;
    const auto i = static_cast<uint16_t>(t_.page.InsertObject(o, page_test::join({page_test::slot(5, {})})));
    t_.page.SetMedia(i, {.showControls = 0});
    ASSERT_EQ(t_.page.CreateMediaWindow(i, true), 1);
    // 64 + spacingLeft 1 + border 3 twice = 71, and 48 + spacingTop 2 + 6 = 56; right and bottom
    // spacing stay 0.
    EXPECT_EQ(t_.page.Object(i).width, 64 + 1 + 6);
    EXPECT_EQ(t_.page.Object(i).height, 48 + 2 + 6);
    EXPECT_EQ(SendMessageA(window(i), MCIWNDM_CAN_WINDOW, 0, 0), TRUE);
    // The video list is emptied here because the base TearDown clears only sounds.
    lect32::StorePartsInForce().videoFileNames.Clear();
}

TEST_F(MediaObjectsTest, PaintingAPagePreparesItsMediaAndStartsWhatPlaysAtOnce) {
    const int16_t bell = sound("zvonek.wav", 1000);
    const uint16_t i = add(bell, 0, 0, {.showControls = 1, .playAtOnce = 1});
    HDC dc = winplat::testing::createDisplayDc(320, 240, 32);
    const RECT all{0, 0, 320, 240};
    t_.page.PaintObjects(all, dc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), PaintPass::All);
    EXPECT_NE(window(i), nullptr);
    EXPECT_TRUE(t_.page.MediaStarted());
    // The device is told to play from 0 to the sound's length of 1000 ms.
    EXPECT_EQ(log().back(), "play 0 1000");
    t_.page.PaintObjects(all, dc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), PaintPass::All);
    // The second paint finds the object already prepared and does not open the file again.
    EXPECT_EQ(count(log(), "open"), 1) << "prepared once";
    DeleteDC(dc);
}

// A page printed makes its media windows, whose pictures go on the paper, but plays nothing:
// the play-at-once media stays still and the reader's sounds go on. The printing window prepares
// its objects when it shows a page (printing under way, the band not yet set) and again when the
// page is painted in bands for the paper.
TEST_F(MediaObjectsTest, PrintingAPageStartsNoneOfItsMedia) {
    const int16_t bell = sound("zvonek.wav", 1000);
    const int16_t gong = sound("gong.wav", 5000);
    struct Case {
        const char* what;
        bool band;
        uint8_t printing;
    };
    for (const Case c : {Case{"shown for printing", false, 1}, Case{"painted for the paper", true, 0}}) {
        SCOPED_TRACE(c.what);
        page_test::TestPage t;
        t.page.SetOwner(owner_, 0);
        PageObject o = page_test::object(0, 0, 50, 30, ObjectKind::Sound);
        o.picture = bell;
        const int i = t.page.InsertObject(o, page_test::join({page_test::slot(5, {})}));
        ASSERT_GE(i, 0);
        t.page.SetMedia(static_cast<uint16_t>(i), {.showControls = 1, .playAtOnce = 1, .repeat = 1});
        PaintSetup setup = t.page.GetPaintSetup();
        // The band flag picks between the two printing paths; printing itself is switched on only
        // for the shown case.
        setup.print = PrintBand{c.band, 0, 0, ObjectScale{}};
        t.page.SetPaintSetup(setup);
        // A sound playing on the reader's player beforehand, which StartMedia would stop (see the
        // play-at-once test).
        ASSERT_EQ(t.sounds.Play(gong), 1);
        // Both counters start after the gong, so only what printing causes is measured; told() is
        // cumulative across the loop, hence the baseline.
        media_.clear();
        const int startedBefore = told(kMediaStarted);
        // Set just around the call and reset right after, so the flag does not carry into later
        // cases or tests.
        StorePartsInForce().printing.printing = c.printing;
        if (c.band) {
            HDC dc = winplat::testing::createDisplayDc(320, 240, 32);
            t.page.PaintObjects(RECT{0, 0, 320, 240}, dc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), PaintPass::All);
            DeleteDC(dc);
        } else {
            // Showing the page for printing prepares its objects through the scroller update
            // rather than a paint.
            t.page.UpdateScrollers();
        }
        StorePartsInForce().printing.printing = 0;
        EXPECT_NE(t.page.Object(static_cast<uint16_t>(i)).Window(), nullptr) << "the window is made for its picture";
        EXPECT_EQ(count(log(), "play"), 0);
        EXPECT_FALSE(t.page.MediaStarted());
        EXPECT_EQ(told(kMediaStarted), startedBefore);
        EXPECT_TRUE(t.sounds.device(2).IsPlaying()) << "the reader's sound is not closed for the media";
        t.sounds.Close();
    }
}

TEST_F(MediaObjectsTest, MediaThatCannotBeHadLeavesTheObjectInertAndSaysWhy) {
    std::string missingPath = folder_.windows("chybi.wav");
    const auto missing = static_cast<int16_t>(StorePartsInForce().soundFileNames.AddPath(missingPath.data()));
    // 300 bytes of 'x' make a file that exists but is no WAV.
    vazazi_test::putFileBytes(folder_.host("rozbity.wav"), std::vector<uint8_t>(300, 'x'));
    std::string brokenPath = folder_.windows("rozbity.wav");
    const auto broken = static_cast<int16_t>(StorePartsInForce().soundFileNames.AddPath(brokenPath.data()));
    struct Case {
        int16_t entry;
        const char* why;
    };
    const Case cases[] = {
        {missing, "its file cannot be had"}, {broken, "does not open"}, {int16_t{77}, "no such entry"}};
    for (const Case& c : cases) {
        // A fresh capture per case, so each reason is looked for only in that case's debug output.
        winplat::testing::DebugCapture debug;
        const uint16_t i = add(c.entry, 0, 0);
        EXPECT_EQ(t_.page.PrepareMediaObject(i, false), 0) << c.why;
        EXPECT_EQ(t_.page.Object(i).window, 0u) << c.why;
        // Marked prepared after the failure, so it is not tried again on the next paint.
        EXPECT_EQ(t_.page.Object(i).prepared, 1) << "prepared once, inert from then on";
        EXPECT_TRUE(debug.contains(c.why)) << c.why;
    }
    EXPECT_EQ(GetWindow(owner_, GW_CHILD), nullptr) << "no window is left behind";
    // With no media window on the page, a play command has nowhere to go and reports 0.
    EXPECT_EQ(t_.page.RunObjectCommand(-1, 101), 0);
}

TEST_F(MediaObjectsTest, AStoredSoundIsWrittenOutAndTheFileIsTheObjects) {
    std::string name = "ulozeny.wav";
    const auto entry = static_cast<int16_t>(StorePartsInForce().soundFileNames.AddPath(name.data()));
    const std::string out = folder_.host("vypsany.wav");
    vazazi_test::putFileBytes(out, wavetest::waveFile({.dataBytes = 4000}));
    std::vector<int> asked;
    // The extractor stub records its arguments, writes the extracted file's path into the buffer
    // and reports success with 1.
    t_.embeddedFiles.extractor = [&](int kind, uint16_t id, char* path, int slot) {
        asked = {kind, id, slot};
        std::strcpy(path, folder_.windows("vypsany.wav").c_str());
        return 1;
    };
    const uint16_t i = add(entry, 0, 0);
    ASSERT_EQ(t_.page.CreateMediaWindow(i, false), 1);
    EXPECT_EQ(asked, (std::vector<int>{kSoundFiles, entry, 0})) << "a file of its own, not a shared slot";
    // The 4000 data bytes come back as 500 ms, since sound() writes 8 bytes per millisecond.
    EXPECT_EQ(log().front(), "open vypsany.wav 500");
    const int16_t temp = t_.page.Object(i).tempFile;
    ASSERT_GE(temp, 0);
    // Freeing the objects asks for the object's temporary file to be deleted, through the page's
    // media calls.
    t_.page.FreeObjects(true);
    EXPECT_EQ(t_.media.calls.back(), "delete file " + std::to_string(temp)) << "freed with the object";
    EXPECT_EQ(t_.media.tables.back(), &t_.tempFiles) << "the page's own table";
    DeleteTempFile(t_.tempFiles, temp);
}

// Two readers' pages side by side: each lists the file extracted for its media object in its own
// temporary-file table and has it deleted from there, whichever reader's parts are in force.
TEST_F(MediaObjectsTest, TwoReadersPagesListTheirExtractedFilesEachInItsOwnTable) {
    lect32::PageParts inForce{lect32::StorePartsInForce()};  // a third reader's parts, in force from here on
    std::string name = "ulozeny.wav";
    const auto entry = static_cast<int16_t>(StorePartsInForce().soundFileNames.AddPath(name.data()));
    const std::string file = folder_.windows("vypsany.wav");
    vazazi_test::putFileBytes(folder_.host("vypsany.wav"), wavetest::waveFile({.dataBytes = 4000}));
    // Both pages get the same extracted path, so only the table that lists it tells them apart.
    const auto extractor = [&](int, uint16_t, char* path, int) {
        std::strcpy(path, file.c_str());
        return 1;
    };
    t_.embeddedFiles.extractor = extractor;
    page_test::TestPage other;
    other.embeddedFiles.extractor = extractor;
    other.page.SetOwner(owner_, 0);
    PageObject o = page_test::object(0, 0, 50, 30, ObjectKind::Sound);
    o.picture = entry;
    const int j = other.page.InsertObject(o, page_test::join({page_test::slot(5, {})}));
    ASSERT_GE(j, 0);
    other.page.SetMedia(static_cast<uint16_t>(j), {});
    const uint16_t i = add(entry, 0, 0);
    ASSERT_EQ(t_.page.CreateMediaWindow(i, false), 1);
    const int16_t own = t_.page.Object(i).tempFile;
    ASSERT_GE(own, 0);
    char path[FileNameTable::kPathBuffer] = "";
    ASSERT_TRUE(t_.tempFiles.GetPath(own, path));
    EXPECT_EQ(std::string(path), file);
    // The index is looked up in the other tables and found in neither.
    EXPECT_FALSE(other.tempFiles.GetPath(own, path)) << "not in the other reader's table";
    EXPECT_FALSE(inForce.tempFiles.GetPath(own, path)) << "nor in the table of the parts in force";
    ASSERT_EQ(other.page.CreateMediaWindow(static_cast<uint16_t>(j), false), 1);
    const int16_t others = other.page.Object(static_cast<uint16_t>(j)).tempFile;
    ASSERT_TRUE(other.tempFiles.GetPath(others, path));
    EXPECT_EQ(std::string(path), file);
    t_.page.FreeObjects(true);
    other.page.FreeObjects(true);
    ASSERT_FALSE(t_.media.tables.empty());
    ASSERT_FALSE(other.media.tables.empty());
    // Each page's deletion went to its own temporary-file table.
    EXPECT_EQ(t_.media.tables.back(), &t_.tempFiles);
    EXPECT_EQ(other.media.tables.back(), &other.tempFiles);
    DeleteTempFile(t_.tempFiles, own);
    DeleteTempFile(other.tempFiles, others);
}

TEST_F(MediaObjectsTest, PlayAtOnceMediaStartsAndARepeatedPlayStartsOverAtItsEnd) {
    const int16_t bell = sound("zvonek.wav", 1000);
    const int16_t gong = sound("gong.wav", 400);
    const uint16_t looping = add(bell, 0, 0, {.showControls = 1, .playAtOnce = 1, .repeat = 1});
    const uint16_t quiet = add(gong, 100, 0, {.showControls = 1, .playAtOnce = 0, .repeat = 1});
    ASSERT_EQ(t_.page.PrepareMediaObject(looping, false), 1);
    ASSERT_EQ(t_.page.PrepareMediaObject(quiet, false), 1);
    // The gong plays on the reader's sound player before the media starts.
    ASSERT_EQ(t_.sounds.Play(gong), 1);
    media_.clear();
    t_.page.StartMedia();
    // StartMedia silences the sound player before it starts the page's media.
    EXPECT_FALSE(t_.sounds.device(2).IsPlaying()) << "the sound player stops first";
    EXPECT_EQ(count(log(), "play"), 1);
    EXPECT_EQ(log().back(), "play 0 1000") << "only the play-at-once window";
    // StartMedia sends each of these messages once.
    EXPECT_EQ(told(kMediaStarted), 1);
    EXPECT_EQ(told(kMediaChanged), 1);
    // 50 ms ticks: the play that reached its end starts over within one tick.
    media_.clear();
    // Twenty ticks of 50 ms cover the 1000 ms sound, so its end falls inside one tick.
    for (int ms = 0; ms < 1000; ms += 50) {
        harness_.advance(50);
        EXPECT_TRUE(t_.page.AnimationTick());
    }
    EXPECT_EQ(log(), (Strings{"play 0 1000"})) << "one restart, at the end";
    // Stopped in the middle: no restart, and the repeat is given up.
    harness_.advance(300);
    t_.page.StopMedia();
    EXPECT_EQ(told(kMediaChanged), 2);
    // After the stop, the tick reports nothing left to drive.
    EXPECT_FALSE(t_.page.AnimationTick());
    // The looping window's repeat is cleared, while 'quiet' was never started and keeps its
    // record.
    EXPECT_EQ(t_.page.GetMedia(looping).repeat, 0);
    EXPECT_EQ(t_.page.GetMedia(quiet).repeat, 1) << "a window that does not play at once keeps its record";
}

TEST_F(MediaObjectsTest, PlayAtOnceWithoutRepeatStopsAtItsEnd) {
    const int16_t bell = sound("zvonek.wav", 1000);
    const uint16_t once = add(bell, 0, 0, {.showControls = 1, .playAtOnce = 1, .repeat = 0});
    ASSERT_EQ(t_.page.PrepareMediaObject(once, false), 1);
    t_.page.StartMedia();
    // At 950 ms the play is still running; at 1000 ms it ends and, without repeat, is not started
    // again.
    harness_.advance(950);
    EXPECT_TRUE(t_.page.AnimationTick());
    harness_.advance(50);
    EXPECT_FALSE(t_.page.AnimationTick());
    EXPECT_EQ(count(log(), "play"), 1);
}

// The button at (60, 0) is nearest to the sound object at (0, 0); a second sound farther away.
class MediaCommandTest : public MediaObjectsTest {
  protected:
    void SetUp() override {
        MediaObjectsTest::SetUp();
        const int16_t music = sound("hudba.wav", 10000);
        const int16_t other = sound("jina.wav", 2000);
        add(music, 0, 0);
        add(other, 200, 100);
        button(60, 0);
        // Indices are found by kind and position rather than taken from the order of insertion.
        for (uint16_t i = 0; i < t_.page.GetCount(); ++i) {
            if (t_.page.Object(i).Is(ObjectKind::Button))
                source_ = i;
            else if (t_.page.Object(i).x == 0)
                music_ = i;
            else
                far_ = i;
        }
        // Both windows keep their objects' size; only these two media windows exist on the page.
        ASSERT_EQ(t_.page.CreateMediaWindow(music_, false), 1);
        ASSERT_EQ(t_.page.CreateMediaWindow(far_, false), 1);
    }
    // Digits of the enabled commands 101 to 107: "2346" means 102, 103, 104 and 106.
    std::string enabled() {
        std::string out;
        for (int command = 101; command <= 107; ++command) {
            if (t_.page.IsObjectCommandEnabled(static_cast<int16_t>(source_), command))
                out += std::to_string(command - 100);
        }
        return out;
    }
    uint16_t music_ = 0, far_ = 0, source_ = 0;
};

TEST_F(MediaCommandTest, CommandsGoToTheNearestWindowAndStopAtTheEnds) {
    struct Step {
        int advanceMs;
        int command;          // 0: none
        Strings told;         // what the device was told by the command
        const char* enabled;  // commands 101-107 enabled afterwards, by last digit
    };
    // Each step runs its command after the advance. With play from 0 and 3001 ms gone, back goes
    // to 1; 999 ms later, forward goes from 1000 to 4000, and 3000 ms after that, from 7000 to
    // exactly 10000. Moves are logged as a stop at the new place and then a play from it.
    const Step steps[] = {
        {0, 0, {}, "1"},
        {0, 101, {"play 0 10000"}, "2346"},
        {1000, 0, {}, "234567"},
        {0, 105, {"stop 0", "play 0 10000"}, "2346"},     // back near the start: to 0, not below
        {3000, 105, {"stop 0", "play 0 10000"}, "2346"},  // exactly 3 s in: to 0
        {3001, 105, {"stop 1", "play 1 10000"}, "234567"},
        {999, 104, {"stop 4000", "play 4000 10000"}, "234567"},  // forward 3 s
        {3000, 104, {"stop 10000", "play 10000 10000"}, "1"},    // 7 s in: exactly to the end
        {0, 107, {"stop 0"}, "1"},
        {0, 101, {"play 0 10000"}, "2346"},
        {7001, 104, {"stop 10000", "play 10000 10000"}, "1"},  // past 7 s: to the end, not beyond
        {0, 101, {"play 0 10000"}, "2346"},
        {500, 103, {"pause 500"}, "1"},
        {0, 101, {"play 500 10000"}, "234567"},
        {0, 106, {"stop 10000"}, "1"},
        {0, 101, {"play 0 10000"}, "2346"},
        {200, 102, {"stop 200"}, "1"},
    };
    // Only lines logged by the steps are compared.
    media_.clear();
    int plays = 0;
    for (const Step& step : steps) {
        if (step.advanceMs) harness_.advance(static_cast<uint64_t>(step.advanceMs));
        // Taken before the command, so since() returns just this step's lines.
        const size_t before = log().size();
        if (step.command) {
            EXPECT_EQ(t_.page.RunObjectCommand(static_cast<int16_t>(source_), step.command), 1)
                << step.command;
            // Every play command must come with one about-to-play message (checked below).
            plays += step.command == 101;
        }
        EXPECT_EQ(since(before), step.told)
            << "command " << step.command << " after " << step.advanceMs << " ms";
        EXPECT_EQ(enabled(), step.enabled) << "after command " << step.command;
    }
    EXPECT_EQ(told(kAboutToPlay), plays);
    const auto commands =
        std::count_if(std::begin(steps), std::end(steps), [](const Step& s) { return s.command != 0; });
    // One media-changed message per command, whatever the command did.
    EXPECT_EQ(told(kMediaChanged), static_cast<int>(commands)) << "after every command";
    // The far window is still stopped at 0, so every command went to the music window next to the
    // button.
    EXPECT_EQ(SendMessageA(window(far_), MCIWNDM_GETMODEA, 0, 0), MCI_MODE_STOP)
        << "the far window was never told anything";
    EXPECT_EQ(SendMessageA(window(far_), MCIWNDM_GETPOSITIONA, 0, 0), 0);
}

TEST_F(MediaCommandTest, CommandsWithoutObjectMeasureFromTheLastLink) {
    // A link rectangle on the screen beside the far sound.
    POINT corner{200, 100};
    ClientToScreen(owner_, &corner);
    // The rect sits at (260, 100)-(270, 110) in owner_, right beside the far sound at (200, 100)
    // and far from the music at (0, 0).
    t_.page.SetLastLinkRect({corner.x + 60, corner.y, corner.x + 70, corner.y + 10});
    media_.clear();
    // Source -1 is no object, so the distance is measured from the last link, and the far sound of
    // 2000 ms plays.
    ASSERT_EQ(t_.page.RunObjectCommand(-1, 101), 1);
    EXPECT_EQ(log(), (Strings{"play 0 2000"}));
    EXPECT_TRUE(t_.page.IsObjectCommandEnabled(-1, 102));
    EXPECT_FALSE(t_.page.IsObjectCommandEnabled(-1, 101));
    // Commands outside the media range are left enabled here, whereas MediaCommandEnabled refuses
    // 108 below.
    EXPECT_TRUE(t_.page.IsObjectCommandEnabled(-1, 110))
        << "not a media command: not this window's to refuse";
}

TEST(MediaSteps, ForwardAndBackStopAtTheEnds) {
    struct Case {
        uint32_t position, length, forward, back;
    };
    // Forward is the position plus 3000, capped at the length (7001 gives 10000). Back is the
    // position minus 3000, floored at 0 (3001 gives 1), and is not capped at the length (12000
    // gives 9000).
    const Case cases[] = {
        {0, 10000, 3000, 0},        {2999, 10000, 5999, 0},      {3000, 10000, 6000, 0},
        {3001, 10000, 6001, 1},     {6999, 10000, 9999, 3999},   {7000, 10000, 10000, 4000},
        {7001, 10000, 10000, 4001}, {10000, 10000, 10000, 7000}, {12000, 10000, 10000, 9000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ForwardTarget(c.position, c.length), c.forward) << c.position;
        EXPECT_EQ(BackTarget(c.position), c.back) << c.position;
    }
}

TEST(MediaSteps, EachCommandIsEnabledInItsStates) {
    struct Case {
        MediaDeviceState state;
        const char* enabled;  // commands 101-107 by last digit
    };
    // Stopped or paused allows only play. Playing at 0 drops back (5) and to-start (7), and
    // playing at the end drops forward (4) and to-end (6).
    const Case cases[] = {
        {{0, 10000, MCI_MODE_STOP}, "1"},        {{5000, 10000, MCI_MODE_STOP}, "1"},
        {{5000, 10000, MCI_MODE_PAUSE}, "1"},    {{0, 10000, MCI_MODE_PLAY}, "2346"},
        {{1, 10000, MCI_MODE_PLAY}, "234567"},   {{9999, 10000, MCI_MODE_PLAY}, "234567"},
        {{10000, 10000, MCI_MODE_PLAY}, "2357"}, {{10000, 10000, MCI_MODE_STOP}, "1"},
    };
    for (const Case& c : cases) {
        std::string enabled;
        for (int command = 101; command <= 107; ++command) {
            if (MediaCommandEnabled(command, c.state)) enabled += std::to_string(command - 100);
        }
        EXPECT_EQ(enabled, c.enabled)
            << c.state.position << " of " << c.state.length << " mode " << c.state.mode;
    }
    EXPECT_FALSE(MediaCommandEnabled(108, {0, 10000, MCI_MODE_PLAY}));
}

TEST_F(MediaObjectsTest, TheVideoWindowIsATopLevelWindowThatPlaysAtOnce) {
    const int16_t bell = sound("zvonek.wav", 1000);
    const uint16_t i = add(bell, 0, 0);
    const std::string file = folder_.windows("zvonek.wav");
    // Made for the object's index but given a file of its own.
    ASSERT_EQ(VideoWindow::Create(t_.page, i, file.c_str()), 1);
    HWND w = window(i);
    ASSERT_NE(w, nullptr);
    // No parent: the window is top-level, is shown, starts playing at once and carries the file
    // name as its caption.
    EXPECT_EQ(GetParent(w), nullptr);
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(log().back(), "play 0 1000");
    char caption[64] = "";
    GetWindowTextA(w, caption, sizeof caption);
    EXPECT_STREQ(caption, "zvonek.wav");
    // Destroyed by hand before the second, failing attempt.
    DestroyWindow(w);
    winplat::testing::DebugCapture debug;
    const std::string missing = folder_.windows("chybi.avi");
    EXPECT_EQ(VideoWindow::Create(t_.page, i, missing.c_str()), 0);
    EXPECT_TRUE(debug.contains("the video does not open"));
}

TEST_F(MediaObjectsTest, MeasuringAFileGivesItsWindowsSize) {
    sound("zvonek.wav", 1000);
    const std::string file = folder_.windows("zvonek.wav");
    int width = 0, height = 0;
    // With controls, a sound file measures as the bare play bar, 240 by 26; without them the
    // height is 0.
    EXPECT_EQ(MeasureMedia(owner_, file.c_str(), true, width, height), 1);
    EXPECT_EQ(width, kBarWidth);
    EXPECT_EQ(height, kBarHeight);
    EXPECT_EQ(MeasureMedia(owner_, file.c_str(), false, width, height), 1);
    EXPECT_EQ(height, 0);
    const std::string missing = folder_.windows("chybi.wav");
    EXPECT_EQ(MeasureMedia(owner_, missing.c_str(), true, width, height), 0);
    // When the file does not open, the result is 0 and both sizes come back as 10.
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 10);
    // The window used for measuring is gone afterwards, leaving owner_ without children.
    EXPECT_EQ(GetWindow(owner_, GW_CHILD), nullptr) << "the measuring window is gone";
}

}  // namespace
}  // namespace lect32
