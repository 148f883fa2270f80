#include "shell/document_view_settings.h"

#include "shell/view_settings_record.h"
#include "store/containers/mem_reader.h"
#include "store/records/vazazi_file.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: document view settings");

}  // namespace

bool ReadDocumentViewSettings(VazaziFile& document, ViewSettings& out) {
    MemReader reader;
    if (document.ReadRecordByType(kViewSettingsRecordType, 0, reader) != 1) return false;
    if (reader.version() < kFirstViewSettingsVersion) return refuse(false, "a version-1 record holds no view settings");
    // The stored form starts the record; what follows it is the contents tree's appearance.
    const ViewSettings before = [] {
        ViewSettings current;
        GetViewSettings(current);
        return current;
    }();
    ViewSettings read;
    if (!ReadViewSettings(reader, &read)) return false;
    // Reading makes the block the global one; the caller decides whether it becomes that.
    StoreViewSettings(before);
    out = read;
    return true;
}

}  // namespace lect32
