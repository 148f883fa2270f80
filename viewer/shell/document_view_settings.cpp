/*
 * Reads a document's record type 12: the view settings first, then, for ReadDocumentSplash, the
 * splash record that may follow them in the same reader. Both readers go through ReadSettingsOf,
 * so a missing record, a version-1 record or damaged settings stops either one before anything
 * reaches the caller's outputs.
 */
#include "shell/document_view_settings.h"

#include <utility>

#include "shell/view_settings_record.h"
#include "store/containers/mem_reader.h"
#include "store/records/vazazi_file.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: document view settings");

// The record's view settings into 'out', the reader left after them; the reader's own settings
// stay: the caller decides whether the block becomes them.
bool ReadSettingsOf(VazaziFile& document, MemReader& reader, ViewSettings& out) {
    if (document.ReadRecordByType(kViewSettingsRecordType, 0, reader) != 1) return false;
    if (reader.version() < kFirstViewSettingsVersion) return refuse(false, "a version-1 record holds no view settings");
    ViewSettings read;
    // Read into a local block first, so 'out' keeps its old value when the settings turn out
    // damaged.
    if (!ReadViewSettings(reader, &read)) return false;
    out = read;
    return true;
}

}  // namespace

bool ReadDocumentViewSettings(VazaziFile& document, ViewSettings& out) {
    MemReader reader;
    return ReadSettingsOf(document, reader, out);
}

bool ReadSplashRecord(MemReader& in, SplashRecord* out) {
    uint8_t unused = 0;
    uint8_t background = 0;
    uint16_t length = 0;
    SplashRecord read;
    if (!in.ReadByte(unused) || !in.ReadByte(unused) || !in.ReadWord(read.recordNumber) || !in.ReadWord(read.delay) ||
        !in.ReadByte(background) || !in.ReadWord(length)) {
        return false;
    }
    // Checked before the resize, so a stated length of 40 with 10 bytes left is refused without
    // allocating or reading.
    if (length > in.remaining()) return refuse(false, "the splash record's name runs past the record");
    read.name.resize(length);
    if (length && !in.ReadBytes(read.name.data(), length)) return false;
    read.background = background != 0;
    *out = std::move(read);
    return true;
}

bool ReadDocumentSplash(VazaziFile& document, SplashRecord* splash, ViewSettings* settings) {
    MemReader reader;
    ViewSettings read;
    if (!ReadSettingsOf(document, reader, read)) return false;
    if (reader.remaining() == 0) return false;  // no splash of its own
    if (!ReadSplashRecord(reader, splash)) return refuse(false, "the splash record is damaged");
    *settings = read;
    return true;
}

}  // namespace lect32
