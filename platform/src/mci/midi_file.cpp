#include "mci/midi_file.h"

#include <algorithm>

#include "winplat/byte_reader.h"

namespace winplat::mci {

namespace {

bool startsWith(std::span<const uint8_t> bytes, const char* tag) {
    return bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, tag);
}

// The body of the first "data" chunk of a RIFF RMID file; a chunk claiming more than the file has
// ends with the file, and the synthesizer judges what is there.
std::optional<std::span<const uint8_t>> rmidData(std::span<const uint8_t> file, std::string& why) {
    ByteReader reader(file);
    reader.skip(4);
    reader.u32();  // the RIFF size: the file's own length is what counts
    if (!startsWith(reader.view(4), "RMID")) return why = "a RIFF file that is not RMID", std::nullopt;
    while (reader.remaining() >= 8) {
        const std::span<const uint8_t> tag = reader.view(4);
        const uint32_t size = reader.u32();
        const size_t body = std::min<size_t>(size, reader.remaining());
        if (startsWith(tag, "data")) return reader.view(body);
        reader.skip(body);
        if ((size & 1) && reader.remaining() > 0) reader.skip(1);  // chunks are padded to even sizes
    }
    return why = "an RMID file without a data chunk", std::nullopt;
}

}  // namespace

std::optional<std::span<const uint8_t>> standardMidiBytes(std::span<const uint8_t> file, std::string& why) {
    if (startsWith(file, "MThd")) return file;
    if (startsWith(file, "RIFF")) {
        const std::optional<std::span<const uint8_t>> data = rmidData(file, why);
        if (data && !startsWith(*data, "MThd")) return why = "the RMID data chunk holds no MIDI header", std::nullopt;
        return data;
    }
    return why = "no MIDI header (MThd) and no RIFF RMID header", std::nullopt;
}

}  // namespace winplat::mci
