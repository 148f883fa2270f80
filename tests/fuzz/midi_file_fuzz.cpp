// The MIDI bytes a sequencer device hands the synthesizer, under fuzzing: a plain MIDI file, or the
// data chunk of a RIFF RMID file.
//
// What must hold for any input: what is found lies inside the input and starts with "MThd";
// a refusal says why.
//
// Seeds: the sequencer tests' own file, plain and wrapped, after an odd chunk, with a data chunk
// claiming more than the file holds.
#include <string>
#include <vector>

#include "fuzz_entry.h"
#include "mci/midi_file.h"
#include "midi_bytes.h"

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    const auto midi = winplat::mci::standardMidiBytes({data, size}, why);
    if (!midi) {
        check(!why.empty());
        return 0;
    }
    check(midi->size() >= 4 && midi->data() >= data && midi->data() + midi->size() <= data + size);
    check(std::string(midi->begin(), midi->begin() + 4) == "MThd");
    return 0;
}

std::vector<FuzzBytes> fuzzSeeds() {
    const std::vector<uint8_t> midi = miditest::midiFile();
    return {
        midi,
        miditest::rmidFile(midi),
        miditest::rmidFile(midi, "odd"),
        miditest::rmidFile(midi, "", 100000),
    };
}
