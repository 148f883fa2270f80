// The sound devices and the sound player on the virtual clock: what the devices are told (the
// virtual backend's log), looping within one tick of the end, the background sound that goes on
// across pages, precedence of the exclusive device, and the sound switches.
#include "page/media/sound_player.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/system/store_parts.h"

#include "media_test_support.h"
#include "page/media/mci_device.h"
#include "picture_test_support.h"
#include "store/system/document_paths.h"
#include "store/records/vazazi_file.h"
#include "winplat/mci.h"
#include "winplat/testing.h"
#include "winplat/window_state.h"
#include "../store/store_parts_in_force.h"
#include "page_parts_in_force.h"

namespace lect32 {
namespace {

using media_test::count;
using Strings = std::vector<std::string>;

// Closes the player before the base fixture's tear-down, so each test ends with its devices closed
// and its timer gone whatever state the test left it in.
class SoundPlayerTest : public media_test::MediaTest {
protected:
    void TearDown() override {
        player_.Close();
        MediaTest::TearDown();
    }
    // Declared before player_, which keeps a reference to it: members are built in declaration
    // order, so the switches exist when the player is made.
    SoundSwitches switches_;
    SoundPlayer player_{switches_, &lect32::PagePartsInForce().embeddedFiles};
};

// Device 2 opens the entry's file, plays it from 0 to its length and, closed after 200 virtual ms,
// stops at 200 before closing; a closed device has id 0 and no entry (-1).
TEST_F(SoundPlayerTest, ADeviceOpensPlaysAndClosesItsFile) {
    const int16_t bell = sound("zvonek.wav", 500);
    MciDevice device(2, switches_, &PagePartsInForce().embeddedFiles);
    ASSERT_EQ(device.PlayMedia(bell, false, true), 1);
    EXPECT_TRUE(device.IsPlaying());
    EXPECT_EQ(device.mediaIndex(), bell);
    harness_.advance(200);
    device.Close();
    EXPECT_EQ(log(), (Strings{"open zvonek.wav 500", "play 0 500", "stop 200", "close"}));
    EXPECT_EQ(device.id(), 0u);
    EXPECT_EQ(device.mediaIndex(), -1);
}

// Playing the open entry again at 300 ms reuses the open file: a single open in the log, and the
// last play starts at 0 rather than resuming at 300.
TEST_F(SoundPlayerTest, TheSameEntryStartsOverWithoutOpeningAgain) {
    const int16_t bell = sound("zvonek.wav", 500);
    MciDevice device(2, switches_, &PagePartsInForce().embeddedFiles);
    ASSERT_EQ(device.PlayMedia(bell, false, true), 1);
    harness_.advance(300);
    ASSERT_EQ(device.PlayMedia(bell, false, true), 1);
    EXPECT_EQ(count(log(), "open"), 1);
    EXPECT_EQ(log().back(), "play 0 500") << "from the start again";
}

// Without the reader's embedded files a device does not look for a stored copy at all.
TEST_F(SoundPlayerTest, AMissingFileLeavesTheDeviceClosedAndSaysWhy) {
    // A path with no file behind it, registered as a sound entry; its index is cast to the int16_t
    // the devices take.
    std::string path = folder_.windows("chybi.wav");
    const auto missing = static_cast<int16_t>(StorePartsInForce().soundFileNames.AddPath(path.data()));
    // With the reader's embedded files the device also looks for a stored copy, so its reason
    // names both places; with nullptr it checks only beside the document.
    const struct {
        EmbeddedFiles* files;
        const char* said;
    } cases[] = {
        {&PagePartsInForce().embeddedFiles, "neither beside the document nor stored in it"},
        {nullptr, "is not beside the document"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // Captures debug output, so the reason the device gives can be checked.
        winplat::testing::DebugCapture debug;
        MciDevice device(2, switches_, c.files, &StorePartsInForce());
        EXPECT_EQ(device.PlayMedia(missing, false, true), 0);
        EXPECT_EQ(device.id(), 0u);
        EXPECT_TRUE(log().empty());
        EXPECT_TRUE(debug.contains(c.said));
        // An index with no entry fails the same way, with nothing sent to the backend.
        EXPECT_EQ(device.PlayMedia(77, false, true), 0) << "no such entry";
    }
}

// The 1000 ms music loops: at 990 ms it has played once; 10 + kTickMs more puts the clock a whole
// tick past its end, so a poll has fallen after the end and played it again from 0, with no second
// open.
TEST_F(SoundPlayerTest, ALoopingBackgroundSoundRestartsWithinOneTickOfItsEnd) {
    const int16_t music = sound("hudba.wav", 1000);
    player_.PlayBackground(music, true);
    EXPECT_NE(player_.timer(), 0u);
    harness_.advance(990);
    EXPECT_EQ(count(log(), "play"), 1) << "still playing the first time";
    harness_.advance(10 + SoundPlayer::kTickMs);
    const Strings lines = log();
    EXPECT_EQ(count(lines, "play"), 2) << "started again within 110 ms of the end";
    EXPECT_EQ(lines.back(), "play 0 1000");
    EXPECT_EQ(count(lines, "open"), 1);
}

// Without loop the poll one tick past the 300 ms end finds device 2 done and kills the player's
// timer, so nothing is played again.
TEST_F(SoundPlayerTest, ASoundWithoutLoopEndsAndTheTimerStops) {
    const int16_t bell = sound("zvonek.wav", 300);
    EXPECT_EQ(player_.Play(bell), 1);
    EXPECT_NE(player_.timer(), 0u);
    harness_.advance(300 + SoundPlayer::kTickMs);
    EXPECT_EQ(player_.timer(), 0u);
    EXPECT_FALSE(player_.device(2).IsPlaying());
    EXPECT_EQ(count(log(), "play"), 1);
}

// Device 3 carries the background sound. Naming the open file again keeps it playing and only
// takes the new loop flag; another file is opened and played from 0; -1 closes device 3 and, with
// nothing left playing, the timer stops.
TEST_F(SoundPlayerTest, TheSameBackgroundFileGoesOnAcrossPages) {
    const int16_t music = sound("hudba.wav", 1000);
    const int16_t other = sound("jina.wav", 1000);
    player_.PlayBackground(music, true);
    harness_.advance(400);
    player_.PlayBackground(music, false);  // the next page names the same file
    EXPECT_EQ(count(log(), "open"), 1);
    EXPECT_EQ(count(log(), "play"), 1) << "not started again";
    EXPECT_FALSE(player_.device(3).looping()) << "it takes the new page's loop";
    player_.PlayBackground(other, true);
    EXPECT_EQ(count(log(), "open"), 2) << "another file replaces it";
    EXPECT_EQ(log().back(), "play 0 1000");
    player_.PlayBackground(-1, false);
    EXPECT_EQ(player_.device(3).id(), 0u);
    EXPECT_EQ(player_.timer(), 0u);
}

// Clearing the backend log after the exclusive play leaves only later opens and plays to count.
TEST_F(SoundPlayerTest, AnExclusiveSoundHoldsTheOthersUntilItEnds) {
    const int16_t speech = sound("rec.wav", 500);
    const int16_t bell = sound("zvonek.wav", 300);
    player_.PlayExclusive(speech);
    media_.clear();
    // Device 2 is left paused rather than refused; the poll after the exclusive sound's 500 ms end
    // plays it.
    EXPECT_EQ(player_.Play(bell), 0) << "device 1 plays: device 2 waits";
    EXPECT_TRUE(player_.device(2).paused());
    EXPECT_EQ(count(log(), "play"), 0);
    harness_.advance(500 + SoundPlayer::kTickMs);
    EXPECT_EQ(count(log(), "play"), 1) << "the waiting sound plays once the first has ended";
    EXPECT_TRUE(player_.device(2).IsPlaying());
}

// With sounds switched off Play still opens the file and returns 1, so callers see success
// although nothing plays.
TEST_F(SoundPlayerTest, WithSoundsSwitchedOffDevicesOpenAndReportSuccessWithoutPlaying) {
    const int16_t bell = sound("zvonek.wav", 300);
    const int16_t music = sound("hudba.wav", 1000);
    switches_.sounds = false;
    EXPECT_EQ(player_.Play(bell), 1);
    EXPECT_EQ(count(log(), "open"), 1);
    EXPECT_EQ(count(log(), "play"), 0);
    // Sounds on and background off, which the next check relies on: the background sound opens
    // without playing.
    switches_ = {true, false};
    player_.PlayBackground(music, true);
    EXPECT_EQ(count(log(), "play"), 0) << "background sounds are off";
    // Switching the background on resumes device 3 at once; switching sounds off pauses every
    // device and drops the timer.
    player_.ToggleSound(false, true);
    EXPECT_TRUE(switches_.background);
    EXPECT_EQ(count(log(), "play"), 1) << "switched on: the background sound resumes";
    player_.ToggleSound(true, false);
    EXPECT_FALSE(switches_.sounds);
    EXPECT_EQ(player_.timer(), 0u) << "switched off: everything pauses";
    EXPECT_TRUE(player_.device(3).paused());
}

// A plain sound pauses the background sound; Stop closes device 2 and resumes device 3 with the
// timer still running, and only Close ends device 3 too.
TEST_F(SoundPlayerTest, StopKeepsOnlyTheBackgroundSound) {
    const int16_t bell = sound("zvonek.wav", 300);
    const int16_t music = sound("hudba.wav", 1000);
    player_.PlayBackground(music, true);
    player_.Play(bell);
    EXPECT_TRUE(player_.device(3).paused()) << "a sound holds the background";
    player_.Stop();
    EXPECT_EQ(player_.device(2).id(), 0u);
    EXPECT_TRUE(player_.device(3).IsPlaying()) << "the background sound resumes";
    EXPECT_NE(player_.timer(), 0u);
    player_.Close();
    EXPECT_EQ(player_.device(3).id(), 0u);
    EXPECT_EQ(player_.timer(), 0u);
}

// Each player's timer runs on a hidden window of its own that holds the player: two players at
// once are each polled for their own devices, and a closed player leaves no window and no timer.
TEST_F(SoundPlayerTest, EachPlayerIsPolledOnItsOwnHiddenWindow) {
    const int16_t bell = sound("zvonek.wav", 300);
    const int16_t music = sound("hudba.wav", 1000);
    SoundSwitches otherSwitches;
    // A second player with no embedded files and its own switches, running beside player_.
    SoundPlayer other{otherSwitches, nullptr, &StorePartsInForce()};
    ASSERT_EQ(player_.Play(bell), 1);
    other.PlayBackground(music, true);
    // Kept now so the windows can be checked after Close has cleared the players.
    const HWND clocks[] = {player_.clock(), other.clock()};
    for (const SoundPlayer* player : {&player_, &other}) {
        const HWND clock = player->clock();
        ASSERT_TRUE(IsWindow(clock));
        EXPECT_FALSE(IsWindowVisible(clock));
        EXPECT_EQ(winplat::user::windowState<SoundPlayer>(clock).get(), player) << "the window holds its player";
        // Exactly one pending timer matches the player's own window and timer id.
        const std::vector<winplat::testing::TimerInfo> timers = winplat::testing::pendingTimers();
        EXPECT_EQ(std::count_if(timers.begin(), timers.end(),
                                [&](const auto& t) { return t.window == clock && t.id == player->timer(); }),
                  1) << "the timer runs on the player's window";
    }
    EXPECT_NE(clocks[0], clocks[1]);
    // 300 + kTickMs ends the bell in player_; another 700 + kTickMs puts the other player past
    // 1000 ms, so only its own ticks can have looped the music to a second play from 0.
    harness_.advance(300 + SoundPlayer::kTickMs);
    EXPECT_EQ(player_.timer(), 0u) << "the bell has ended";
    EXPECT_NE(other.timer(), 0u) << "the music goes on";
    harness_.advance(700 + SoundPlayer::kTickMs);
    EXPECT_EQ(count(log(), "play 0 1000"), 2) << "the other player's own ticks loop its music";
    player_.Close();
    other.Close();
    // Close destroys each hidden window, and no timer is left pending on either.
    for (const HWND clock : clocks) EXPECT_FALSE(IsWindow(clock)) << "a closed player leaves no window";
    const std::vector<winplat::testing::TimerInfo> timers = winplat::testing::pendingTimers();
    EXPECT_EQ(std::count_if(timers.begin(), timers.end(),
                            [&](const auto& t) { return t.window == clocks[0] || t.window == clocks[1]; }),
              0);
}

// Background sounds stored in the document: each is written to the background device's slot, and
// a different stored sound replaces the one playing although both land in the same file.
TEST_F(SoundPlayerTest, StoredBackgroundSoundsAreToldApartByTheirStoredNames) {
    // The stored document is built by an external python writer.
    if (!page_test::pythonRuns()) GTEST_SKIP() << "python3 is missing: no document writer to test with";
    const std::filesystem::path where = folder_.host("doc");
    std::filesystem::create_directories(where);
    // The bodies' sources are named apart from the list's names: nothing of that name lies beside.
    vazazi_test::putFileBytes(where / "zdroj1.bin", wavetest::waveFile({.dataBytes = 8000}));
    vazazi_test::putFileBytes(where / "zdroj2.bin", wavetest::waveFile({.dataBytes = 4000}));
    ASSERT_TRUE(picture_test::buildDocument(
        "{\"name\": \"kniha\", \"embeddedFiles\": [{\"file\": \"zdroj1.bin\"}, {\"file\": \"zdroj2.bin\"}], "
        "\"sounds\": [{\"path\": \"c:\\\\nikde\\\\dlouha.wav\", \"tag\": 1}, "
        "{\"path\": \"c:\\\\nikde\\\\kratka.wav\", \"tag\": 2}]}",
        where));
    const std::string document = folder_.windows("doc/kniha.lcn");
    // The document path lets the sound list's stored copies be found; it is cleared at the end so
    // later tests do not read this document.
    lect32::StorePartsInForce().documentPath = document.c_str();
    VazaziFile file;
    ASSERT_EQ(file.Open(document.c_str(), false), 1);
    ASSERT_EQ(StorePartsInForce().soundFileNames.LoadFromDocument(kSoundList, nullptr, &file), 1);
    player_.PlayBackground(0, true);
    ASSERT_EQ(count(log(), "open"), 1) << "the stored sound is written out and played";
    EXPECT_TRUE(log().front().ends_with(".wav 1000")) << log().front();
    // Writing the stored sound out fills the background kind's temporary slot path.
    EXPECT_EQ(std::string(TempSlotPath(lect32::PagePartsInForce().embeddedFiles, MciDevice::kBackgroundKind)).empty(), false);
    player_.PlayBackground(0, true);
    EXPECT_EQ(count(log(), "open"), 1) << "the same stored sound goes on";
    // Entry 1 is written to the same slot file as entry 0, yet is opened again: the device tells
    // the two apart by their stored names, not by the file path.
    player_.PlayBackground(1, true);
    EXPECT_EQ(count(log(), "open"), 2) << "another stored sound replaces it";
    EXPECT_TRUE(log()[log().size() - 2].ends_with(".wav 500")) << log()[log().size() - 2];
    player_.Close();
    lect32::StorePartsInForce().documentPath.clear();
}

}  // namespace
}  // namespace lect32
