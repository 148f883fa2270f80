// MIDI files through FluidSynth: a tiny file written byte by byte (midi_bytes.h) opens as a
// sequencer by its extension or its type, reports the length its tempo gives, keeps time through
// play, pause, seek and stop, and renders whole through the General MIDI sound font, its note
// where the file puts it, from the start or from a seek. Files the player cannot read fail their
// open and use no id.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../files/temp_drive.h"
#include "mci/decoded_media.h"
#include "mci/media_backend.h"
#include "mci/midi_media.h"
#include "midi_bytes.h"
#include "real_playback.h"
#include "winplat/mci.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"

namespace {

using winplat::mci::DecodeSinks;
using winplat::mci::DecodeTally;

std::string text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

using MidiPlayback = mcitest::RealPlayback<>;

TEST_F(MidiPlayback, ReportsItsLengthAndModesThroughMci) {
    drive.file("tune.mid", text(miditest::midiFile()));
    drive.file("tune.rmi", text(miditest::rmidFile(miditest::midiFile(), "odd")));
    drive.file("tune.dat", text(miditest::midiFile()));
    struct Case {
        const char* path;
        const char* type;
    };
    const Case cases[] = {{"T:\\tune.mid", nullptr}, {"T:\\TUNE.RMI", nullptr}, {"T:\\tune.dat", "sequencer"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        MCIDEVICEID id = 0;
        ASSERT_EQ(open(c.path, &id, c.type ? MCI_OPEN_TYPE : 0, c.type), 0u);
        // The player acts on the tick nearest its time, so it reaches the end half a tick early
        // (1994.8 ms), at the start of the first block of 64 samples after (1375 blocks, 1995.5 ms).
        const DWORD length = status(id, MCI_STATUS_LENGTH);
        EXPECT_EQ(length, 1995u);
        EXPECT_EQ(status(id, MCI_STATUS_MODE), static_cast<DWORD>(MCI_MODE_STOP));
        MCI_PLAY_PARMS play{};
        ASSERT_EQ(mciSendCommandA(id, MCI_PLAY, 0, reinterpret_cast<DWORD_PTR>(&play)), 0u);
        h.advance(1200);
        EXPECT_EQ(status(id, MCI_STATUS_MODE), static_cast<DWORD>(MCI_MODE_PLAY));
        EXPECT_EQ(status(id, MCI_STATUS_POSITION), 1200u);
        ASSERT_EQ(mciSendCommandA(id, MCI_PAUSE, 0, 0), 0u);
        EXPECT_EQ(status(id, MCI_STATUS_MODE), static_cast<DWORD>(MCI_MODE_PAUSE));
        MCI_SEEK_PARMS seek{0, 500};
        ASSERT_EQ(mciSendCommandA(id, MCI_SEEK, MCI_TO, reinterpret_cast<DWORD_PTR>(&seek)), 0u);
        EXPECT_EQ(status(id, MCI_STATUS_POSITION), 500u);
        EXPECT_EQ(status(id, MCI_STATUS_MODE), static_cast<DWORD>(MCI_MODE_STOP));
        seek.dwTo = length + 1;
        EXPECT_EQ(mciSendCommandA(id, MCI_SEEK, MCI_TO, reinterpret_cast<DWORD_PTR>(&seek)),
                  static_cast<MCIERROR>(MCIERR_OUTOFRANGE));
        // A waiting play from the seek returns at the end, the rest of the tune rendered out.
        ASSERT_EQ(mciSendCommandA(id, MCI_PLAY, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&play)), 0u);
        EXPECT_EQ(status(id, MCI_STATUS_POSITION), length);
        EXPECT_EQ(status(id, MCI_STATUS_MODE), static_cast<DWORD>(MCI_MODE_STOP));
        MCI_SET_PARMS set{};
        set.dwTimeFormat = MCI_FORMAT_FRAMES;
        EXPECT_EQ(mciSendCommandA(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set)),
                  static_cast<MCIERROR>(MCIERR_BAD_TIME_FORMAT));
        ASSERT_EQ(mciSendCommandA(id, MCI_CLOSE, 0, 0), 0u);
        opened.clear();
    }
}

// The sound of a render: how many frames, and the first and last that are heard.
struct Heard {
    uint64_t frames = 0;
    int64_t first = -1, last = -1;
};

Heard render(uint32_t fromMs, uint32_t toMs, DecodeTally& tally) {
    Heard heard;
    DecodeSinks sinks;
    sinks.context = &heard;
    sinks.sound = [](void* context, const int16_t* samples, size_t frames) {
        Heard& h = *static_cast<Heard*>(context);
        for (size_t i = 0; i < frames * 2; ++i) {
            if (std::abs(samples[i]) < 64) continue;  // below -54 dB: the tail of a release, not the note
            const int64_t frame = static_cast<int64_t>(h.frames + i / 2);
            if (h.first < 0) h.first = frame;
            h.last = frame;
        }
        h.frames += frames;
    };
    std::string why;
    EXPECT_TRUE(winplat::mci::renderMidiRange(miditest::midiFile(), fromMs, toMs, sinks, tally, why)) << why;
    return heard;
}

int64_t msOf(int64_t frame) { return frame * 1000 / 44100; }

TEST(MidiRender, RendersWholeWithTheNoteWhereTheFilePutsIt) {
    if (!winplat::mci::generalMidiSoundFont()) GTEST_SKIP() << "no General MIDI sound font (fluid-soundfont-gm)";
    struct Case {
        uint32_t from, to;
        int64_t firstMs;  // when the note is first heard, from the start of the render; -1: never
    };
    const Case cases[] = {
        {0, miditest::kLengthMs, miditest::kNoteOnMs},
        {500, miditest::kLengthMs, miditest::kNoteOnMs - 500},  // the seek skips what comes before
        // The player acts on the tick nearest its time, up to half a tick (5 ms) early.
        {0, 990, -1},                     // the range ends before the note
        {1100, miditest::kLengthMs, -1},  // a seek past a note's start does not sound it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        DecodeTally tally;
        const Heard heard = render(c.from, c.to, tally);
        const uint64_t frames = uint64_t{c.to} * 44100 / 1000 - uint64_t{c.from} * 44100 / 1000;
        EXPECT_EQ(heard.frames, frames);
        EXPECT_EQ(tally.audioSamples, frames);
        EXPECT_EQ(tally.audioRate, 44100u);
        if (c.firstMs < 0) {
            EXPECT_EQ(heard.first, -1) << "heard at " << msOf(heard.first) << " ms";
            continue;
        }
        ASSERT_GE(heard.first, 0) << "the note is never heard";
        EXPECT_NEAR(static_cast<double>(msOf(heard.first)), static_cast<double>(c.firstMs), 5);
        // The note is released at 1.5 s and has died away before the end of the file.
        EXPECT_GT(msOf(heard.last), static_cast<int64_t>(miditest::kNoteOffMs - c.from));
        EXPECT_LT(msOf(heard.last), static_cast<int64_t>(miditest::kLengthMs - c.from));
    }
}

TEST(MidiRender, WithoutASoundFontOrReadableDataRendersNothing) {
    std::string why;
    DecodeTally tally;
    EXPECT_FALSE(winplat::mci::renderMidiFile("/nonexistent/tune.mid", 0, 100, {}, tally, why));
    EXPECT_NE(why.find("/nonexistent/tune.mid"), std::string::npos) << why;
    EXPECT_EQ(tally.audioSamples, 0u);
}

TEST(MidiOpen, AFileOfAnHourOrLessOpens) {
    // The player acts on the tick nearest its time, so it reaches the end half a tick early: after
    // 20598.5 ticks of 174762.65625 us (3599.849 s) for an end at 20599, 3600.023 s for one at 20600;
    // it sees it at the start of the next block of 64 samples (block 2480521, 3599.849 s).
    struct Case {
        uint32_t ticks;
        bool opens;
    };
    for (const Case c : {Case{20599, true}, Case{20600, false}}) {
        std::string why;
        const auto info = winplat::mci::probeMidi(miditest::slowFile(c.ticks), why);
        EXPECT_EQ(info.has_value(), c.opens) << c.ticks << ": " << why;
        if (info) {
            EXPECT_EQ(info->lengthMs, 3599849u);
        }
    }
}

TEST(MidiOpen, AFileThePlayerCannotReadFailsItsOpenAndUsesNoId) {
    winplat::test::Harness h;
    filetest::TempDrive drive;
    winplat::mci::setMediaBackend(nullptr);
    std::vector<uint8_t> noTrack = miditest::midiFile();
    noTrack[14] = 'X';  // the track chunk is no "MTrk"
    std::vector<uint8_t> silentTrack = miditest::midiFile();
    silentTrack.resize(22 + 7);  // the headers and the tempo; then the end of the track at once
    silentTrack.insert(silentTrack.end(), {0x00, 0xFF, 0x2F, 0x00});
    silentTrack[21] = 11;  // the track's length
    std::vector<uint8_t> cut = miditest::midiFile();
    cut.resize(cut.size() - 6);  // the end of the track is missing
    drive.file("text.mid", "this is not a MIDI file");
    drive.file("empty.mid", "");
    drive.file("short.mid", text(miditest::midiFile(10)));  // the track claims fewer bytes than it has
    drive.file("cut.mid", text(cut));
    drive.file("notrack.mid", text(noTrack));
    drive.file("silent.mid", text(silentTrack));
    drive.file("wave.rmi", std::string("RIFF\x04\0\0\0WAVE", 12));
    struct Case {
        const char* path;
        MCIERROR error;
        const char* why;
    };
    const Case cases[] = {
        {"T:\\text.mid", MCIERR_INVALID_FILE, "no MIDI header"},
        {"T:\\empty.mid", MCIERR_INVALID_FILE, "no MIDI header"},
        {"T:\\short.mid", MCIERR_INVALID_FILE, "plays for no time"},
        {"T:\\cut.mid", MCIERR_INVALID_FILE, "the MIDI player cannot read the file"},
        {"T:\\notrack.mid", MCIERR_INVALID_FILE, "plays for no time"},
        {"T:\\silent.mid", MCIERR_INVALID_FILE, "plays for no time"},
        {"T:\\wave.rmi", MCIERR_INVALID_FILE, "not RMID"},
        {"T:\\missing.mid", MCIERR_FILE_NOT_FOUND, "no such file"},
    };
    for (const Case& c : cases) {
        const std::string said = mcitest::refusedOpen(c.path, c.error);
        EXPECT_NE(said.find(c.why), std::string::npos) << c.path << " refused for another reason: " << said;
    }
}

}  // namespace
