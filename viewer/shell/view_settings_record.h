// The view settings as documents store them (inside record type 12 from its version 2 on): a
// version byte, a 16-bit length, then that many bytes of the 520-byte block. A shorter block
// leaves the rest at the defaults; a longer one, from a newer writer, gives its first 520 bytes.
#ifndef LECT32_SHELL_VIEW_SETTINGS_RECORD_H
#define LECT32_SHELL_VIEW_SETTINGS_RECORD_H

#include <cstdint>

#include "shell/view_settings.h"

namespace lect32 {

class MemReader;
class MemWriter;

// The version this reader writes. Blocks of versions below 2 have no title; those below 5 lack
// the switches of kSwitchesSinceVersion5, which they are given.
inline constexpr uint8_t kViewSettingsVersion = 5;
inline constexpr uint8_t kSwitchesSinceVersion5 = 0x16;

// Reads the stored form at the reader's position over the defaults, upgrades an older version
// and copies the result to 'out' when given (without 'out' the block is only checked and passed).
// The reader is left after the whole stored block. False when the record ends before the block
// does: 'out' stays as it was.
bool ReadViewSettings(MemReader& in, ViewSettings* out = nullptr);

// Writes the stored form of the block at the current version and the full length.
bool WriteViewSettings(MemWriter& out, const ViewSettings& settings);

}  // namespace lect32

#endif
