// The MIDI bytes inside what a sequencer device opens: a plain file whole, an RMID file's data
// chunk (bounded by the file), and refusals of anything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mci/midi_file.h"
#include "midi_bytes.h"

namespace {

using miditest::midiFile;
using miditest::rmidFile;

// Copies the characters of text into bytes.
std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(MidiFile, FindsTheMidiDataPlainOrWrappedInRmid) {
    const std::vector<uint8_t> midi = midiFile();
    // The data chunk declares 100000 bytes, far more than the file holds.
    std::vector<uint8_t> cut = rmidFile(midi, "", 100000);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        // The found bytes must start at this offset inside the file itself.
        size_t offset;  // where the MIDI data start in the file
        size_t size;
    };
    const Case cases[] = {
        {"plain", midi, 0, midi.size()},
        {"rmid", rmidFile(midi), 20, midi.size()},
        {"after an odd chunk, padded", rmidFile(midi, "abc"), 32, midi.size()},
        {"after an even chunk", rmidFile(midi, "abcd"), 32, midi.size()},
        {"data longer than the file", cut, 20, midi.size()},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto found = winplat::mci::standardMidiBytes(c.file, why);
        ASSERT_TRUE(found) << c.name << ": " << why;
        // Comparing pointers shows the result points into the given bytes rather than at a copy.
        EXPECT_EQ(found->data(), c.file.data() + c.offset) << c.name;
        EXPECT_EQ(found->size(), c.size) << c.name;
    }
}

TEST(MidiFile, RefusesWhatHoldsNoMidiData) {
    const std::vector<uint8_t> midi = midiFile();
    std::vector<uint8_t> wave = rmidFile(midi);
    // Bytes 8 to 11 hold the RIFF form type.
    wave[8] = 'W', wave[9] = 'A', wave[10] = 'V', wave[11] = 'E';
    std::vector<uint8_t> noData = rmidFile(midi);
    // Byte 12 starts the first chunk's id, and a capital D no longer matches "data".
    noData[12] = 'D';  // "Data" is not the data chunk
    // The data chunk starts with "MTrk", not a MIDI header.
    std::vector<uint8_t> notMidi = rmidFile(bytesOf("MTrk and more"));
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    const Case cases[] = {
        {"empty", {}},
        {"three bytes of a header", bytesOf("MTh")},
        {"text", bytesOf("not a MIDI file at all")},
        {"a RIFF WAVE file", wave},
        {"an RMID file without a data chunk", noData},
        {"an RMID data chunk that is no MIDI file", notMidi},
        {"a RIFF header alone", bytesOf(std::string("RIFF\x04\0\0\0", 8))},
        {"an RMID data chunk too short for a header", rmidFile(bytesOf("MTh"))},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(winplat::mci::standardMidiBytes(c.file, why)) << c.name;
        // Every refusal also says why.
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

}  // namespace
