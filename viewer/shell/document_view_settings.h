// A document's own view settings, stored in its record type 12 (record versions 2 and later):
// the block's stored form (shell/view_settings_record.h), older versions upgraded; bytes past the
// stored length keep their defaults. Version 1 of the
// record holds the contents tree's appearance alone, and no view settings.
#ifndef LECT32_SHELL_DOCUMENT_VIEW_SETTINGS_H
#define LECT32_SHELL_DOCUMENT_VIEW_SETTINGS_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace lect32 {

class MemReader;
class VazaziFile;
struct ViewSettings;

inline constexpr int kViewSettingsRecordType = 12;
inline constexpr uint8_t kFirstViewSettingsVersion = 2;

// The document's block into 'out', leaving the global block as it was. False, with 'out'
// unchanged, when the document has no record type 12, holds it in version 1, or the record is
// damaged.
bool ReadDocumentViewSettings(VazaziFile& document, ViewSettings& out);

// The document's own splash screen, stored in record type 12 right after the view settings: a
// byte not used, a byte, a 16-bit record number (the embedded file's record + 1; 0 when the file
// lies outside the document), a 16-bit delay in seconds, a background byte (not 0: a full-screen
// background), a 16-bit length and that many bytes of file name.
struct SplashRecord {
    uint16_t recordNumber = 0;
    uint16_t delay = 0;
    bool background = false;
    std::string name;
};

// The record read at the reader's position; false when it ends early.
bool ReadSplashRecord(MemReader& in, SplashRecord* out);
// The document's splash record and its view settings (the global block stays as it was); false
// when the document has no record type 12 of version 2 or later, or no splash record after its
// view settings.
bool ReadDocumentSplash(VazaziFile& document, SplashRecord* splash, ViewSettings* settings);

}  // namespace lect32

#endif
