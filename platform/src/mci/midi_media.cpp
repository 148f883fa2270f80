// The layer's side of the sequencer devices: the sound font, the MIDI bytes of a file, and the
// synthesizer's work handed to the media module (media_module.h).
#include "mci/midi_media.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "mci/media_module.h"
#include "mci/midi_file.h"

namespace winplat::mci {

namespace {

// MIDI files are small; anything beyond this is not one.
constexpr long kLargestFile = 16L * 1024 * 1024;

// Searched in this order by generalMidiSoundFont, so the first path wins when both files are
// installed.
const char* const kSoundFonts[] = {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2"};

// Reads the whole file into memory and keeps only the standard MIDI bytes. For an RMID file, the
// result holds just the data chunk's body. It is copied out because the span from
// standardMidiBytes points into 'bytes', which ends with this function.
std::optional<std::vector<uint8_t>> readMidiFile(const std::string& hostPath, std::string& why) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(hostPath.c_str(), "rb"), std::fclose);
    if (!file) return why = "the file cannot be opened: " + hostPath, std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    while (const size_t got = std::fread(chunk, 1, sizeof chunk, file.get())) {
        // Checked before appending, so the buffer never grows past kLargestFile: a file of exactly
        // 16 MiB is taken, one byte more is refused.
        if (bytes.size() + got > static_cast<size_t>(kLargestFile)) return why = "larger than a MIDI file: " + hostPath, std::nullopt;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // fread returning 0 ends the loop both at the end of the file and on a read error; ferror
    // tells the two apart.
    if (std::ferror(file.get())) return why = "the file cannot be read: " + hostPath, std::nullopt;
    const std::optional<std::span<const uint8_t>> midi = standardMidiBytes(bytes, why);
    // Keeps the reason standardMidiBytes gave and puts the host path in front of it.
    if (!midi) return why = hostPath + ": " + why, std::nullopt;
    return std::vector<uint8_t>(midi->begin(), midi->end());
}

}  // namespace

std::optional<std::string> generalMidiSoundFont() {
    for (const char* path : kSoundFonts) {
        std::error_code error;
        // The error_code overload reports a failed check as an error instead of throwing; any
        // error counts as not found, and the next path is tried.
        if (std::filesystem::is_regular_file(path, error)) return std::string(path);
    }
    return std::nullopt;
}

std::optional<MediaInfo> probeMidi(std::span<const uint8_t> midi, std::string& why) {
    const MediaModule* module = mediaModule(why);
    return module ? module->probeMidi(midi, why) : std::nullopt;
}

bool renderMidiRange(std::span<const uint8_t> midi, uint32_t fromMs, uint32_t toMs, const DecodeSinks& sinks,
                     DecodeTally& tally, std::string& why) {
    const std::optional<std::string> soundFont = generalMidiSoundFont();
    // Checked before mediaModule is called, so a missing sound font fails without loading the
    // media module.
    if (!soundFont) return why = "no General MIDI sound font (fluid-soundfont-gm) is installed", false;
    const MediaModule* module = mediaModule(why);
    return module && module->renderMidi(midi, *soundFont, fromMs, toMs, sinks, tally, why);
}

// The file is read again on every call; nothing read by a probe is kept for a later render.
std::optional<MediaInfo> probeMidiFile(const std::string& hostPath, std::string& why) {
    const std::optional<std::vector<uint8_t>> midi = readMidiFile(hostPath, why);
    return midi ? probeMidi(*midi, why) : std::nullopt;
}

bool renderMidiFile(const std::string& hostPath, uint32_t fromMs, uint32_t toMs, const DecodeSinks& sinks,
                    DecodeTally& tally, std::string& why) {
    const std::optional<std::vector<uint8_t>> midi = readMidiFile(hostPath, why);
    return midi && renderMidiRange(*midi, fromMs, toMs, sinks, tally, why);
}

}  // namespace winplat::mci
