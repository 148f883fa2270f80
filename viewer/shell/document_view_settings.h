// A document's own view settings, stored in its record type 12 (record versions 2 and later):
// byte version, u16 length, then the first 'length' bytes of the 520-byte block whose layout
// shell/view_settings.h gives. Fields past the stored length keep their defaults. Version 1 of the
// record holds the contents tree's appearance alone, and no view settings.
#ifndef LECT32_SHELL_DOCUMENT_VIEW_SETTINGS_H
#define LECT32_SHELL_DOCUMENT_VIEW_SETTINGS_H

#include <cstddef>
#include <cstdint>

namespace lect32 {

class VazaziFile;
struct ViewSettings;

inline constexpr int kViewSettingsRecordType = 12;
inline constexpr uint8_t kFirstViewSettingsVersion = 2;

// The block read from the record's body (after its version byte and length); 'out' becomes the
// defaults overlaid with the stored fields. False, with 'out' unchanged, when the length runs past
// the body.
bool ParseViewSettingsBody(const uint8_t* body, size_t size, ViewSettings& out);

// The document's block into 'out'. False, with 'out' unchanged, when the document has no record
// type 12, holds it in version 1, or the record is damaged.
bool ReadDocumentViewSettings(VazaziFile& document, ViewSettings& out);

}  // namespace lect32

#endif
