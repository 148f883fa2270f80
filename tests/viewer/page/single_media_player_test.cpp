// The single media player on the virtual clock: selecting does not play, a started play is polled
// by timer 101 of the main window, looping reopens the file within one tick of its end, and a
// play without loop closes and clears its selection.
#include "page/media/single_media_player.h"

#include <gtest/gtest.h>

#include "media_test_support.h"
#include "page/page_parts.h"
#include "page_test_support.h"
#include "winplat/user.h"
#include "../store/store_parts_in_force.h"

namespace lect32 {
namespace {

using media_test::count;

class SingleMediaPlayerTest : public media_test::MediaTest {
protected:
    void SetUp() override {
        main_ = page_test::PlainWindow("PlayerMain", WS_POPUP, 10, 10);
        player_.SetWindow(main_);
    }
    void TearDown() override {
        player_.Reset();
        DestroyWindow(main_);
        MediaTest::TearDown();
    }
    // Whether timer 101 of the main window is set: killing it again tells.
    bool timerSet() { return KillTimer(main_, SingleMediaPlayer::kTimerId) != FALSE; }

    HWND main_ = nullptr;
    // A reader's own: timer 101 of the window it was given polls it.
    SingleMediaPlayer player_{lect32::StorePartsInForce().soundFileNames, lect32::StorePartsInForce().documentPath};
};

TEST_F(SingleMediaPlayerTest, ClearingTheSelectionOfAClosedPlayerSendsNothing) {
    EXPECT_EQ(player_.Select(-1, false), 0);
    EXPECT_TRUE(log().empty());
    const int16_t tune = sound("melodie.wav", 400);
    EXPECT_EQ(player_.Select(tune, false), 1);
    EXPECT_TRUE(log().empty()) << "selecting does not play";
    EXPECT_EQ(player_.selected(), tune);
}

TEST_F(SingleMediaPlayerTest, ALoopingPlayReopensWithinOneTickOfItsEnd) {
    const int16_t tune = sound("melodie.wav", 400);
    player_.Select(tune, true);
    player_.Start();
    EXPECT_EQ(player_.mode(), SingleMediaPlayer::kStartedMode);
    EXPECT_TRUE(player_.timerRunning());
    player_.Start();
    EXPECT_EQ(count(log(), "open"), 1) << "a started play is not opened twice";
    harness_.advance(390);
    EXPECT_EQ(count(log(), "open"), 1);
    harness_.advance(10 + SingleMediaPlayer::kTickMs);
    EXPECT_EQ(count(log(), "open"), 2);
    EXPECT_EQ(count(log(), "close"), 1);
    EXPECT_EQ(log().back(), "play 0 400");
    EXPECT_EQ(player_.selected(), tune);
}

TEST_F(SingleMediaPlayerTest, APlayWithoutLoopClosesClearsItsSelectionAndItsTimer) {
    const int16_t tune = sound("melodie.wav", 400);
    player_.Select(tune, false);
    player_.Start();
    harness_.advance(400 + SingleMediaPlayer::kTickMs);
    EXPECT_EQ(player_.mode(), 0);
    EXPECT_EQ(player_.selected(), -1);
    EXPECT_FALSE(player_.timerRunning());
    EXPECT_FALSE(timerSet()) << "timer 101 is killed";
    EXPECT_EQ(count(log(), "open"), 1);
    EXPECT_EQ(count(log(), "close"), 1);
}

// Two readers' players side by side, each on its own main window: each window's timer polls its
// own player, whichever reader's parts are in force, so each play ends in its own player.
TEST_F(SingleMediaPlayerTest, TwoReadersPlayersAreEachPolledByTheirOwnWindowsTimer) {
    PageParts inForce{StorePartsInForce()};  // a third reader's parts, in force from here on
    const HWND otherMain = page_test::PlainWindow("PlayerMain", WS_POPUP, 10, 10);
    SingleMediaPlayer other{lect32::StorePartsInForce().soundFileNames, lect32::StorePartsInForce().documentPath};
    other.SetWindow(otherMain);
    const int16_t shortTune = sound("kratka.wav", 200);
    const int16_t longTune = sound("dlouha.wav", 600);
    player_.Select(shortTune, false);
    player_.Start();
    other.Select(longTune, false);
    other.Start();
    harness_.advance(200 + SingleMediaPlayer::kTickMs);
    EXPECT_EQ(player_.mode(), 0) << "the short play ended in its own player";
    EXPECT_EQ(player_.selected(), -1);
    EXPECT_EQ(other.mode(), SingleMediaPlayer::kStartedMode) << "the long one still plays";
    EXPECT_EQ(other.selected(), longTune);
    harness_.advance(400 + SingleMediaPlayer::kTickMs);
    EXPECT_EQ(other.mode(), 0);
    EXPECT_EQ(other.selected(), -1);
    EXPECT_FALSE(other.timerRunning());
    EXPECT_EQ(inForce.mediaPlayer.selected(), -1);
    EXPECT_EQ(count(log(), "close"), 2);
    other.SetWindow(nullptr);
    DestroyWindow(otherMain);
}

// A player that gives up a window another player has taken since leaves that one polled.
TEST_F(SingleMediaPlayerTest, APlayerGoingLeavesTheWindowToThePlayerThatTookItSince) {
    {
        SingleMediaPlayer stale{lect32::StorePartsInForce().soundFileNames, lect32::StorePartsInForce().documentPath};
        stale.SetWindow(main_);
        player_.SetWindow(main_);
    }
    const int16_t tune = sound("melodie.wav", 200);
    player_.Select(tune, false);
    player_.Start();
    harness_.advance(200 + SingleMediaPlayer::kTickMs);
    EXPECT_EQ(player_.mode(), 0) << "the window's timer still polls the player that took it";
    EXPECT_EQ(player_.selected(), -1);
}

TEST_F(SingleMediaPlayerTest, SelectingAnotherEntryClosesTheStartedPlay) {
    const int16_t tune = sound("melodie.wav", 400);
    const int16_t other = sound("jina.wav", 400);
    player_.Select(tune, false);
    player_.Start();
    EXPECT_EQ(player_.Select(other, false), 1);
    EXPECT_EQ(player_.mode(), 0);
    EXPECT_EQ(count(log(), "close"), 1);
    EXPECT_EQ(player_.Select(-1, false), 0);
    EXPECT_EQ(player_.selected(), -1);
}

TEST_F(SingleMediaPlayerTest, AFileThatIsNotThereLeavesThePlayerClosed) {
    std::string path = folder_.windows("chybi.wav");
    const auto missing = static_cast<int16_t>(StorePartsInForce().soundFileNames.AddPath(path.data()));
    player_.Select(missing, true);
    player_.Start();
    EXPECT_EQ(player_.mode(), 0);
    EXPECT_FALSE(player_.timerRunning());
    EXPECT_TRUE(log().empty());
}

}  // namespace
}  // namespace lect32
