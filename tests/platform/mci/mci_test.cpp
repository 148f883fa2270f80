// Waveaudio devices through mciSendCommandA: opened from a file on a drive, played on the virtual
// clock with its notification posted when the sound ends, stopped, asked for their mode, length
// and position, and closed; every refusal with its error code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../files/temp_drive.h"
#include "mci/media_backend.h"
#include "wave_bytes.h"
#include "mci_device_calls.h"
#include "winplat/mci.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"

namespace {

using winplat::test::Harness;

// Window procedure with only default handling; the popup window built on it is the callback target
// whose MM_MCINOTIFY posts the harness logs.
LRESULT CALLBACK sink(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

class Mci : public ::testing::Test, protected mcitest::DeviceCalls {
protected:
    // The virtual backend is installed before any file is opened, so every open in a test goes to
    // it; the raw pointer is kept to read its command log after ownership moves into
    // setMediaBackend.
    void SetUp() override {
        auto virtualBackend = std::make_unique<winplat::mci::VirtualMediaBackend>();
        backend = virtualBackend.get();
        winplat::mci::setMediaBackend(std::move(virtualBackend));
        drive.file("sound.wav", bytes(wavetest::waveFile()));                         // 1000 ms
        drive.file("short.wav", bytes(wavetest::waveFile({.dataBytes = 2000})));       // 250 ms
        // A wave whose format code is not PCM; its open is refused with MCIERR_INVALID_FILE and
        // "not PCM" on the debug output.
        drive.file("broken.wav", bytes(wavetest::waveFile({.format = 2})));
        // Only the four header bytes of a MIDI file, which an open refuses as invalid.
        drive.file("music.mid", "MThd");
        WNDCLASSA wc{};
        wc.lpfnWndProc = sink;
        wc.lpszClassName = "MciSink";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "MciSink", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        h.logMessages(window);
    }
    void TearDown() override {
        // Devices still open are closed while the virtual backend is installed, and only then is
        // the backend removed.
        closeOpened();
        winplat::mci::setMediaBackend(nullptr);
    }

    static std::string bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

    // The callback field carries the test window, so MCI_NOTIFY posts land there; from and to are
    // sent as given and count only with MCI_FROM or MCI_TO in flags.
    MCIERROR play(MCIDEVICEID id, DWORD flags, DWORD from = 0, DWORD to = 0) {
        MCI_PLAY_PARMS parms{reinterpret_cast<DWORD_PTR>(window), from, to};
        return mciSendCommandA(id, MCI_PLAY, flags, reinterpret_cast<DWORD_PTR>(&parms));
    }
    // The notifications the window got since the last look: code and device.
    std::vector<std::pair<WPARAM, LPARAM>> notifications() {
        std::vector<std::pair<WPARAM, LPARAM>> out;
        for (const auto& m : h.messages(window)) {
            if (m.message == MM_MCINOTIFY) out.emplace_back(m.wParam, m.lParam);
        }
        // Clearing the log makes each call return only what was posted since the one before, as
        // the tests compare whole lists.
        h.clearLog();
        return out;
    }

    MCIERROR send(MCIDEVICEID id, UINT command, DWORD flags = 0) {
        MCI_GENERIC_PARMS parms{reinterpret_cast<DWORD_PTR>(window)};
        return mciSendCommandA(id, command, flags, reinterpret_cast<DWORD_PTR>(&parms));
    }
    MCIERROR seek(MCIDEVICEID id, DWORD flags, DWORD to = 0) {
        MCI_SEEK_PARMS parms{reinterpret_cast<DWORD_PTR>(window), to};
        return mciSendCommandA(id, MCI_SEEK, flags, reinterpret_cast<DWORD_PTR>(&parms));
    }
    DWORD mode(MCIDEVICEID id) { return status(id, MCI_STATUS_MODE); }

    Harness h;
    winplat::mci::VirtualMediaBackend* backend = nullptr;
    filetest::TempDrive drive;
    HWND window = nullptr;
};

TEST_F(Mci, AnOpenedWaveKnowsItsLengthAndStandsStill) {
    MCIDEVICEID id = 0;
    ASSERT_EQ(open("T:\\sound.wav", &id), 0u);
    EXPECT_EQ(id, 1u) << "device ids start at 1";
    EXPECT_EQ(status(id, MCI_STATUS_LENGTH), 1000u);
    EXPECT_EQ(status(id, MCI_STATUS_MODE), static_cast<DWORD>(MCI_MODE_STOP));
    EXPECT_EQ(status(id, MCI_STATUS_POSITION), 0u);
    MCIDEVICEID second = 0;
    // An upper-case file name with an explicit device type in mixed case still opens, and takes
    // the next id.
    ASSERT_EQ(open("T:\\SHORT.WAV", &second, MCI_OPEN_TYPE, "WaveAudio"), 0u);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(status(second, MCI_STATUS_LENGTH), 250u);
}

TEST_F(Mci, APlayKeepsTimeAndNotifiesWhenTheSoundEnds) {
    winplat::testing::DebugCapture debug;
    MCIDEVICEID id = 0;
    ASSERT_EQ(open("T:\\sound.wav", &id), 0u);
    ASSERT_EQ(play(id, MCI_NOTIFY), 0u);
    EXPECT_TRUE(debug.contains("MCI play T:\\sound.wav 0..1000"));
    // Time moves only on the harness's virtual clock, so the position reads exactly the
    // milliseconds advanced.
    h.advance(400);
    EXPECT_EQ(status(id, MCI_STATUS_MODE), static_cast<DWORD>(MCI_MODE_PLAY));
    EXPECT_EQ(status(id, MCI_STATUS_POSITION), 400u);
    EXPECT_TRUE(notifications().empty());
    // At 999 ms the play has not ended; the next millisecond reaches 1000, the sound's length, and
    // posts MCI_NOTIFY_SUCCESSFUL with the device id as lParam.
    h.advance(599);
    EXPECT_TRUE(notifications().empty()) << "one millisecond before the end";
    h.advance(1);
    EXPECT_EQ(notifications(), (std::vector<std::pair<WPARAM, LPARAM>>{{MCI_NOTIFY_SUCCESSFUL, id}}));
    EXPECT_EQ(status(id, MCI_STATUS_MODE), static_cast<DWORD>(MCI_MODE_STOP));
    EXPECT_EQ(status(id, MCI_STATUS_POSITION), 1000u);
}

TEST_F(Mci, StopAbortsTheNotificationAndAnotherPlaySupersedesIt) {
    MCIDEVICEID id = 0;
    ASSERT_EQ(open("T:\\sound.wav", &id), 0u);
    // The first play runs from 100 towards the end with a notification; 50 ms later it stands at
    // 150.
    ASSERT_EQ(play(id, MCI_NOTIFY | MCI_FROM, 100), 0u);
    h.advance(50);
    // The second play replaces the first, whose notification comes back as MCI_NOTIFY_SUPERSEDED;
    // pump delivers the posted message without moving the clock.
    ASSERT_EQ(play(id, MCI_NOTIFY | MCI_FROM | MCI_TO, 200, 300), 0u);
    h.pump();
    EXPECT_EQ(notifications(), (std::vector<std::pair<WPARAM, LPARAM>>{{MCI_NOTIFY_SUPERSEDED, id}}));
    h.advance(40);
    ASSERT_EQ(mciSendCommandA(id, MCI_STOP, 0, 0), 0u);
    h.pump();
    EXPECT_EQ(notifications(), (std::vector<std::pair<WPARAM, LPARAM>>{{MCI_NOTIFY_ABORTED, id}}));
    // The second play began at 200 and ran 40 ms before the stop: 200 + 40 = 240.
    EXPECT_EQ(status(id, MCI_STATUS_POSITION), 240u);
    h.advance(1000);
    EXPECT_TRUE(notifications().empty()) << "the stopped play's timer is gone";
    // A play without MCI_FROM goes on from where the device stands.
    ASSERT_EQ(play(id, MCI_WAIT), 0u);
    // Without MCI_TO the play runs to the sound's end, 1000, not to the 300 of the play before.
    EXPECT_EQ(status(id, MCI_STATUS_POSITION), 1000u);
    EXPECT_EQ(status(id, MCI_STATUS_MODE), static_cast<DWORD>(MCI_MODE_STOP)) << "a waiting play returns at its end";
}

TEST_F(Mci, PositionsBeyondTheSoundAreRefused) {
    MCIDEVICEID id = 0;
    ASSERT_EQ(open("T:\\short.wav", &id), 0u);
    // short.wav is 250 ms long: a start past 250, an end past 250 and an end before the start are
    // each refused.
    EXPECT_EQ(play(id, MCI_FROM, 251), static_cast<MCIERROR>(MCIERR_OUTOFRANGE));
    EXPECT_EQ(play(id, MCI_FROM | MCI_TO, 0, 251), static_cast<MCIERROR>(MCIERR_OUTOFRANGE));
    EXPECT_EQ(play(id, MCI_FROM | MCI_TO, 100, 99), static_cast<MCIERROR>(MCIERR_OUTOFRANGE));
    // A start at 250, the end itself, and the empty range 100 to 100 are both accepted.
    EXPECT_EQ(play(id, MCI_FROM | MCI_WAIT, 250), 0u) << "the end itself plays nothing";
    EXPECT_EQ(play(id, MCI_FROM | MCI_TO | MCI_WAIT, 100, 100), 0u);
}

TEST_F(Mci, RefusalsGiveTheirErrorCodes) {
    winplat::testing::DebugCapture debug;
    MCIDEVICEID id = 0;
    EXPECT_EQ(open("T:\\missing.wav", &id), static_cast<MCIERROR>(MCIERR_FILE_NOT_FOUND));
    EXPECT_EQ(open("T:\\broken.wav", &id), static_cast<MCIERROR>(MCIERR_INVALID_FILE));
    EXPECT_TRUE(debug.contains("not PCM"));
    // .kar is no extension the layer maps to a device, so the open is refused as an invalid device
    // name.
    EXPECT_EQ(open("T:\\music.kar", &id), static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_NAME));
    // An explicit type the layer lacks is refused the same way, even for a readable wave file.
    EXPECT_EQ(open("T:\\sound.wav", &id, MCI_OPEN_TYPE, "cdaudio"), static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_NAME));
    // A sound opened as a sequencer is read as MIDI, which it is not.
    EXPECT_EQ(open("T:\\sound.wav", &id, MCI_OPEN_TYPE, "sequencer"), static_cast<MCIERROR>(MCIERR_INVALID_FILE));
    EXPECT_TRUE(debug.contains("a RIFF file that is not RMID"));
    EXPECT_EQ(open("T:\\music.mid", &id), static_cast<MCIERROR>(MCIERR_INVALID_FILE)) << "a header alone";
    // Without MCI_OPEN_ELEMENT there is no file named, so the open reports a missing parameter.
    MCI_OPEN_PARMSA noFile{};
    EXPECT_EQ(mciSendCommandA(0, MCI_OPEN, 0, reinterpret_cast<DWORD_PTR>(&noFile)),
              static_cast<MCIERROR>(MCIERR_MISSING_PARAMETER));
    EXPECT_EQ(mciSendCommandA(7, MCI_PLAY, 0, 0), static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_ID));
    ASSERT_EQ(open("T:\\sound.wav", &id), 0u);
    EXPECT_EQ(mciSendCommandA(id, 0x080F /* record */, 0, 0), static_cast<MCIERROR>(MCIERR_UNRECOGNIZED_COMMAND));
    MCI_STATUS_PARMS parms{};
    parms.dwItem = 3;  // tracks
    EXPECT_EQ(mciSendCommandA(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&parms)),
              static_cast<MCIERROR>(MCIERR_UNSUPPORTED_FUNCTION));
    // The same parms without MCI_STATUS_ITEM leave the item unnamed, so the status call reports a
    // missing parameter.
    EXPECT_EQ(mciSendCommandA(id, MCI_STATUS, 0, reinterpret_cast<DWORD_PTR>(&parms)),
              static_cast<MCIERROR>(MCIERR_MISSING_PARAMETER));
}

TEST_F(Mci, CloseAbortsAPlayAndFreesTheId) {
    MCIDEVICEID first = 0;
    MCIDEVICEID second = 0;
    ASSERT_EQ(open("T:\\sound.wav", &first), 0u);
    ASSERT_EQ(open("T:\\sound.wav", &second), 0u);
    ASSERT_EQ(play(first, MCI_NOTIFY), 0u);
    // Closed directly, so its id, the list's first entry, is taken off the fixture's list to keep
    // TearDown from closing it twice.
    ASSERT_EQ(mciSendCommandA(first, MCI_CLOSE, 0, 0), 0u);
    opened.erase(opened.begin());
    // The abort of the first device's play is posted, and pump delivers it.
    h.pump();
    EXPECT_EQ(notifications(), (std::vector<std::pair<WPARAM, LPARAM>>{{MCI_NOTIFY_ABORTED, first}}));
    EXPECT_EQ(mciSendCommandA(first, MCI_STOP, 0, 0), static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_ID));
    MCIDEVICEID again = 0;
    // Id 1 is free again and 2 is still held by the second device, so the new open reuses 1.
    ASSERT_EQ(open("T:\\short.wav", &again), 0u);
    EXPECT_EQ(again, first) << "the smallest free id";
    // Advancing past where the closed play would have ended shows it posts nothing late.
    h.advance(2000);
    EXPECT_TRUE(notifications().empty());
}

TEST_F(Mci, APauseHoldsThePositionAndAResumeKeepsTheNotification) {
    MCIDEVICEID id = 0;
    ASSERT_EQ(open("T:\\sound.wav", &id), 0u);
    ASSERT_EQ(play(id, MCI_NOTIFY), 0u);
    h.advance(300);
    ASSERT_EQ(send(id, MCI_PAUSE), 0u);
    EXPECT_EQ(mode(id), static_cast<DWORD>(MCI_MODE_PAUSE));
    // 5000 ms paused, far longer than the sound, leaves position and notification as they were.
    h.advance(5000);
    EXPECT_EQ(status(id, MCI_STATUS_POSITION), 300u) << "a paused device does not move";
    EXPECT_TRUE(notifications().empty()) << "a pause neither ends nor aborts the play's notification";
    ASSERT_EQ(send(id, MCI_RESUME), 0u);
    EXPECT_EQ(mode(id), static_cast<DWORD>(MCI_MODE_PLAY));
    // The play resumed at 300 has 700 ms left: 699 ms is one short, and the next millisecond ends
    // it.
    h.advance(699);
    EXPECT_TRUE(notifications().empty()) << "one millisecond before the end";
    h.advance(1);
    EXPECT_EQ(notifications(), (std::vector<std::pair<WPARAM, LPARAM>>{{MCI_NOTIFY_SUCCESSFUL, id}}));
    EXPECT_EQ(mode(id), static_cast<DWORD>(MCI_MODE_STOP));
    // Pausing a stopped device leaves it stopped.
    ASSERT_EQ(send(id, MCI_PAUSE), 0u);
    EXPECT_EQ(mode(id), static_cast<DWORD>(MCI_MODE_STOP));
}

TEST_F(Mci, ASeekMovesAStoppedDeviceAndAbortsAPlay) {
    MCIDEVICEID id = 0;
    ASSERT_EQ(open("T:\\short.wav", &id), 0u);  // 250 ms
    ASSERT_EQ(play(id, MCI_NOTIFY), 0u);
    h.advance(100);
    // A seek during a play aborts it and leaves the device stopped at the target, 200 of 250.
    ASSERT_EQ(seek(id, MCI_TO, 200), 0u);
    h.pump();
    EXPECT_EQ(notifications(), (std::vector<std::pair<WPARAM, LPARAM>>{{MCI_NOTIFY_ABORTED, id}}));
    EXPECT_EQ(mode(id), static_cast<DWORD>(MCI_MODE_STOP));
    EXPECT_EQ(status(id, MCI_STATUS_POSITION), 200u);
    struct Case {
        DWORD flags;
        DWORD to;
        MCIERROR error;
        DWORD position;
    };
    // Rows run in order on one device, each with flags, target, expected error and the position
    // after; a refused seek keeps the position from the row before, so 251 stays at 250 and the
    // flagless seek at 249.
    const Case cases[] = {
        {MCI_SEEK_TO_END, 0, 0, 250},      {MCI_SEEK_TO_START, 0, 0, 0},
        {MCI_TO, 250, 0, 250},             {MCI_TO, 251, MCIERR_OUTOFRANGE, 250},
        {MCI_TO, 249, 0, 249},             {0, 0, MCIERR_MISSING_PARAMETER, 249},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(seek(id, c.flags, c.to), c.error) << c.flags << " " << c.to;
        EXPECT_EQ(status(id, MCI_STATUS_POSITION), c.position) << c.flags << " " << c.to;
    }
    // A play without MCI_FROM starts where the seek left the device.
    ASSERT_EQ(play(id, MCI_WAIT), 0u);
    // From 249 the play runs the last millisecond to the end, 250.
    EXPECT_EQ(status(id, MCI_STATUS_POSITION), 250u);
}

TEST_F(Mci, TheBackendIsToldEveryCommand) {
    MCIDEVICEID id = 0;
    ASSERT_EQ(open("T:\\sound.wav", &id), 0u);
    ASSERT_EQ(play(id, MCI_FROM | MCI_TO, 100, 900), 0u);
    h.advance(250);
    ASSERT_EQ(send(id, MCI_PAUSE), 0u);
    ASSERT_EQ(send(id, MCI_RESUME), 0u);
    h.advance(50);
    ASSERT_EQ(send(id, MCI_STOP), 0u);
    ASSERT_EQ(seek(id, MCI_TO, 500), 0u);
    ASSERT_EQ(play(id, MCI_WAIT), 0u);
    EXPECT_EQ(play(id, MCI_FROM, 1001), static_cast<MCIERROR>(MCIERR_OUTOFRANGE)) << "a refused play is not passed on";
    ASSERT_EQ(send(id, MCI_CLOSE), 0u);
    // The close went through send, so the list is emptied to keep TearDown from closing again.
    opened.clear();
    // Traced: the play runs 100 to 900; 250 ms later it pauses at 350; resume reaches the backend
    // as a new play from 350 to the same end; 50 ms later the stop is at 400; the seek on a
    // stopped device is told as a stop at 500; the waiting play goes 500 to the end and finishes;
    // the refused play leaves no entry.
    EXPECT_EQ(backend->log(), (std::vector<std::string>{"open sound.wav 1000", "play 100 900", "pause 350", "play 350 900",
                                                        "stop 400", "stop 500", "play 500 1000", "finish", "close"}));
}

TEST_F(Mci, AWaveCountsTimeInMillisecondsOnly) {
    MCIDEVICEID id = 0;
    ASSERT_EQ(open("T:\\sound.wav", &id), 0u);
    MCI_SET_PARMS set{};
    // Frames and the other format are both refused; only milliseconds is accepted and read back,
    // the length staying 1000.
    set.dwTimeFormat = MCI_FORMAT_FRAMES;
    EXPECT_EQ(mciSendCommandA(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set)),
              static_cast<MCIERROR>(MCIERR_BAD_TIME_FORMAT));
    set.dwTimeFormat = 8;  // samples
    EXPECT_EQ(mciSendCommandA(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set)),
              static_cast<MCIERROR>(MCIERR_BAD_TIME_FORMAT));
    set.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    EXPECT_EQ(mciSendCommandA(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set)), 0u);
    EXPECT_EQ(status(id, MCI_STATUS_TIME_FORMAT), static_cast<DWORD>(MCI_FORMAT_MILLISECONDS));
    EXPECT_EQ(status(id, MCI_STATUS_LENGTH), 1000u);
}

TEST_F(Mci, PlaySoundPlaysOneSoundAtATime) {
    // A synchronous sound plays to its finish and is closed before the next sound opens.
    EXPECT_TRUE(PlaySoundA("T:\\short.wav", nullptr, SND_FILENAME | SND_SYNC));
    EXPECT_TRUE(PlaySoundA("T:\\sound.wav", nullptr, SND_FILENAME | SND_ASYNC));
    h.advance(100);
    // A new sound closes the one still playing, which shows as a close with no finish entry.
    EXPECT_TRUE(PlaySoundA("T:\\short.wav", nullptr, SND_FILENAME | SND_ASYNC)) << "ends the sound playing";
    // A null name stops the sound playing, again a close without finish.
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
    EXPECT_EQ(backend->log(), (std::vector<std::string>{"open short.wav 250", "play 0 250", "finish", "close",
                                                        "open sound.wav 1000", "play 0 1000", "close",
                                                        "open short.wav 250", "play 0 250", "close"}));
    MCIDEVICEID id = 0;
    ASSERT_EQ(open("T:\\sound.wav", &id), 0u);
    // Id 1 is free again, so the devices PlaySoundA opened were closed.
    EXPECT_EQ(id, 1u) << "a sound played out leaves no device open";
}

TEST_F(Mci, ASoundThatCannotPlayBeepsUnlessToldNotTo) {
    winplat::testing::BeepCounter beeps;
    // The missing file and the unreadable one each give a beep of type MB_OK, synchronous or not.
    EXPECT_FALSE(PlaySoundA("T:\\missing.wav", nullptr, SND_FILENAME));
    EXPECT_FALSE(PlaySoundA("T:\\broken.wav", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_EQ(beeps.types(), (std::vector<UINT>{MB_OK, MB_OK}));
    // SND_NODEFAULT fails the same way but adds no beep; the count stays 2.
    EXPECT_FALSE(PlaySoundA("T:\\broken.wav", nullptr, SND_FILENAME | SND_NODEFAULT));
    EXPECT_EQ(beeps.count(), 2u);
    // No failed sound reached the backend, so its log stays empty.
    EXPECT_TRUE(backend->log().empty());
}

}  // namespace
