// A document's own view settings, stored in its record type 12 (record versions 2 and later):
// the block's stored form (shell/view_settings_record.h), older versions upgraded; bytes past the
// stored length keep their defaults. Version 1 of the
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

// The document's block into 'out', leaving the global block as it was. False, with 'out'
// unchanged, when the document has no record type 12, holds it in version 1, or the record is
// damaged.
bool ReadDocumentViewSettings(VazaziFile& document, ViewSettings& out);

}  // namespace lect32

#endif
