#include "shell/view_settings_record.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

#include "store/containers/mem_reader.h"
#include "store/containers/mem_writer.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: view settings");

// The block moves between its stored bytes and the struct as one copy: the struct is packed with
// every offset asserted (view_settings.h), so its bytes are the stored ones on a little-endian
// host, and every byte pattern is a valid value of its fields.
static_assert(std::endian::native == std::endian::little, "the block's bytes are copied as they are stored");
static_assert(std::is_trivially_copyable_v<ViewSettings>);
constexpr uint16_t kBlockSize = sizeof(ViewSettings);
using BlockBytes = std::array<uint8_t, kBlockSize>;

BlockBytes BytesOf(const ViewSettings& settings) {
    BlockBytes bytes;
    std::memcpy(bytes.data(), &settings, kBlockSize);
    return bytes;
}

ViewSettings SettingsOf(const BlockBytes& bytes) {
    ViewSettings settings;
    std::memcpy(static_cast<void*>(&settings), bytes.data(), kBlockSize);
    return settings;
}

void Upgrade(ViewSettings& settings, uint8_t version) {
    if (version < 2) std::memset(settings.title, 0, sizeof settings.title);
    if (version < 5) settings.switches |= kSwitchesSinceVersion5;
    // The title is read as a zero-ended text: a stored one that fills all 256 bytes is cut by one.
    settings.title[ViewSettings::kTitleSize - 1] = 0;
}

}  // namespace

bool ReadViewSettings(MemReader& in, ViewSettings* out) {
    uint8_t version = 0;
    uint16_t length = 0;
    if (!in.ReadByte(version) || !in.ReadWord(length)) {
        return refuse(false, "the record ends before the block's version and length");
    }
    if (length > in.remaining()) return refuse(false, "the block's length runs past the end of the record");
    BlockBytes bytes = BytesOf(ViewSettings());
    const uint16_t taken = std::min(length, kBlockSize);
    in.ReadBytes(bytes.data(), taken);
    // What a newer writer put after the 520 bytes is not ours to read; skipped, so whatever the
    // record holds after the block is read from its place.
    in.Skip(length - taken);
    ViewSettings settings = SettingsOf(bytes);
    Upgrade(settings, version);
    if (out) *out = settings;
    return true;
}

bool WriteViewSettings(MemWriter& out, const ViewSettings& settings) {
    const BlockBytes bytes = BytesOf(settings);
    return out.WriteByte(kViewSettingsVersion) && out.WriteWord(kBlockSize) &&
           out.WriteBytes(bytes.data(), kBlockSize);
}

}  // namespace lect32
