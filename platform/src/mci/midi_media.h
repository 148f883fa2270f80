// MIDI files played by FluidSynth with Debian's General MIDI sound font. The synthesizer's own
// player reads the MIDI data; its clock runs on the samples it renders, so lengths, seeks and
// the sound all follow the file's tempo map as the player reads it, with or without a sound card.
#ifndef WINPLAT_SRC_MCI_MIDI_MEDIA_H
#define WINPLAT_SRC_MCI_MIDI_MEDIA_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "mci/decoded_media.h"
#include "mci/media_backend.h"

namespace winplat::mci {

// The sound font notes are played with: Debian's FluidR3_GM, else whatever the default-GM.sf2
// alternative points at; none when neither is installed.
std::optional<std::string> generalMidiSoundFont();

// What a standard MIDI file holds: sound of the length the player takes over it. None, with the
// reason, when the player cannot read the data, or they play for no time or longer than an hour.
std::optional<MediaInfo> probeMidi(std::span<const uint8_t> midi, std::string& why);

// Renders the range from..to (ms) through the sound font into 'sinks' (interleaved signed 16-bit
// stereo at 44100 Hz), the notes sounding at 'from' as they would when played from the start;
// stops early when 'cancelled' says so. False, with the reason, without a sound font or when the
// data cannot be read.
bool renderMidiRange(std::span<const uint8_t> midi, uint32_t fromMs, uint32_t toMs, const DecodeSinks& sinks,
                     DecodeTally& tally, std::string& why);

// The same for a .mid or .rmi file on the host.
std::optional<MediaInfo> probeMidiFile(const std::string& hostPath, std::string& why);
bool renderMidiFile(const std::string& hostPath, uint32_t fromMs, uint32_t toMs, const DecodeSinks& sinks,
                    DecodeTally& tally, std::string& why);

}  // namespace winplat::mci

#endif
