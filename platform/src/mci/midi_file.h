// The standard MIDI file inside what a sequencer device opens: the file itself when it starts with
// its "MThd" header, or the "data" chunk of a RIFF "RMID" file, bounded by the file's own length.
// The MIDI data themselves are read by the synthesizer (see midi_media.h).
#ifndef WINPLAT_SRC_MCI_MIDI_FILE_H
#define WINPLAT_SRC_MCI_MIDI_FILE_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace winplat::mci {

// None, with the reason in 'why', when the bytes hold no standard MIDI file.
std::optional<std::span<const uint8_t>> standardMidiBytes(std::span<const uint8_t> file, std::string& why);

}  // namespace winplat::mci

#endif
