#include "navigate/active_document_tables.h"

#include "page/model/properties_record.h"
#include "store/records/document_file_tables.h"
#include "store/records/document_tables.h"
#include "store/system/store_parts.h"
#include "text/colour_table.h"
#include "text/font_cache.h"
#include "text/font_faces.h"
#include "text/style_sheet.h"
#include "text/text_parts.h"

namespace lect32 {

namespace {

constexpr int kPictureNames = 1;

// A list the new document lacks is emptied: the previous document's entries would name its files.
void reloadList(FileNameTable& list, int kind, VazaziFile& document) {
    if (list.LoadFromDocument(kind, nullptr, &document) == 1) return;
    list.Clear();
    list.folders().Clear();
}

}  // namespace

// Each table falls back to its own defaults when the new document lacks its record.
void ActiveDocumentTables::Reload(VazaziFile& document) {
    properties_.Read();
    text_.styleSheet.Load(document);
    if (!text_.colours.Load(document)) text_.colours.Clear();
    text_.documentFonts.Load(document, PlatformFaceProbe());
    text_.textFonts.Clear();
    text_.markerFonts.Clear();
    store_.documentFileNames.LoadFromDocument(kPictureNames, nullptr, &document);
    reloadList(store_.soundFileNames, kSoundList, document);
    reloadList(store_.videoFileNames, kVideoList, document);
    store_.fileTables.Free();
    store_.fileTables.Load(document);
}

}  // namespace lect32
