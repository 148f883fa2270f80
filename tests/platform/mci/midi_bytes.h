// A tiny standard MIDI file written byte by byte for the sequencer tests, and its RIFF RMID
// wrapping. At 60 quarter notes a minute and 96 ticks a quarter, one tick is 1/96 s: the file
// is silent for 1 s, sounds middle C for 0.5 s, and ends 0.5 s later, 2 s in all. A tempo other
// than the default of 120 a minute shows a length that follows the file's own tempo.
#ifndef TESTS_PLATFORM_MCI_MIDI_BYTES_H
#define TESTS_PLATFORM_MCI_MIDI_BYTES_H

#include <cstdint>
#include <string>
#include <vector>

namespace miditest {

constexpr uint32_t kLengthMs = 2000;
constexpr uint32_t kNoteOnMs = 1000;
constexpr uint32_t kNoteOffMs = 1500;

inline std::vector<uint8_t> track() {
    return {
        0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,  // at 0: tempo 1000000 us a quarter note
        0x00, 0xC0, 0x00,                          // at 0: channel 1 plays program 0 (piano)
        0x60, 0x90, 0x3C, 0x64,                    // 96 ticks later (1 s): note on, middle C, velocity 100
        0x30, 0x80, 0x3C, 0x40,                    // 48 ticks later (1.5 s): note off
        0x30, 0xFF, 0x2F, 0x00,                    // 48 ticks later (2 s): end of track
    };
}

// 'declaredTrack' replaces the track's true length in its chunk header when not 0.
inline std::vector<uint8_t> midiFile(uint32_t declaredTrack = 0) {
    const std::vector<uint8_t> events = track();
    const uint32_t length = declaredTrack ? declaredTrack : static_cast<uint32_t>(events.size());
    std::vector<uint8_t> file = {
        'M', 'T', 'h', 'd',  // header chunk
        0, 0, 0, 6,          // of 6 bytes (big-endian)
        0, 0,                // format 0: one track
        0, 1,                // one track
        0, 96,               // 96 ticks a quarter note
        'M', 'T', 'r', 'k',  // the track chunk
        static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 8),
        static_cast<uint8_t>(length),
    };
    file.insert(file.end(), events.begin(), events.end());
    return file;
}

// A track of the slowest tempo (16.8 s a quarter note: 96 ticks make 16777215 us) that ends
// 'ticks' after its start, and nothing else.
inline std::vector<uint8_t> slowFile(uint32_t ticks) {
    std::vector<uint8_t> events = {0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF};  // at 0: tempo 16777215 us
    std::vector<uint8_t> delta;  // the end's delta time: 7 bits a byte, the first (highest) ones flagged
    for (uint32_t rest = ticks; delta.empty() || rest; rest >>= 7) {
        delta.insert(delta.begin(), static_cast<uint8_t>((rest & 0x7F) | (delta.empty() ? 0 : 0x80)));
    }
    events.insert(events.end(), delta.begin(), delta.end());
    events.insert(events.end(), {0xFF, 0x2F, 0x00});  // end of track
    std::vector<uint8_t> file = midiFile();
    file.resize(22);
    file[21] = static_cast<uint8_t>(events.size());
    file.insert(file.end(), events.begin(), events.end());
    return file;
}

inline void put32(std::vector<uint8_t>& out, uint32_t v) {  // little-endian, as RIFF sizes are
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The MIDI file as the "data" chunk of a RIFF RMID file, after a chunk 'before' of odd length
// (padded) when given; 'declaredData' replaces the data chunk's true size when not 0.
inline std::vector<uint8_t> rmidFile(const std::vector<uint8_t>& midi, const std::string& before = "",
                                     uint32_t declaredData = 0) {
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D'};
    if (!before.empty()) {
        file.insert(file.end(), {'L', 'I', 'S', 'T'});
        put32(file, static_cast<uint32_t>(before.size()));
        file.insert(file.end(), before.begin(), before.end());
        if (before.size() & 1) file.push_back(0);
    }
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    put32(file, declaredData ? declaredData : static_cast<uint32_t>(midi.size()));
    file.insert(file.end(), midi.begin(), midi.end());
    return file;
}

}  // namespace miditest

#endif
