// The objects the whole reader shares for as long as it runs: the open document and the linked
// set it belongs to, the document's properties record with its id list, the language texts and
// tables, and the options record. The reader's context holds them (navigate/navigate_parts.h).
//
// The language texts and tables are defined beside the store's loaders, which need them below
// this layer; they are gathered here by reference so that one place lists what the program holds.
// The cursor set lives with the cursors.
#ifndef LECT32_NAVIGATE_PROGRAM_OBJECTS_H
#define LECT32_NAVIGATE_PROGRAM_OBJECTS_H

#include <cstdint>

#include "navigate/active_document_tables.h"
#include "navigate/linked_document_set.h"
#include "navigate/search_area_union.h"
#include "page/model/document_properties.h"
#include "page/model/properties_record.h"
#include "store/containers/id_list.h"
#include "store/strings/language_string_tables.h"
#include "store/strings/language_text_list.h"
#include "store/records/vazazi_file.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

namespace lect32 {

// Twelve bytes of program options. Only the word is read, by a routine that starts (non-zero) or
// stops a one-minute timer on the main window; the bytes around it keep their defaults.
struct ProgramOptions {
    uint8_t leading[4] = {1, 0, 1, 1};
    uint16_t timerWord = 5;
    uint8_t trailing[6] = {1, 0, 1, 0, 1, 1};
};
static_assert(sizeof(ProgramOptions) == 12);

class ProgramObjects {
public:
    // Over the store's and the text's parts of the same reader, which outlive the objects.
    ProgramObjects(StoreParts& store, TextParts& text)
        : fileTables(store.fileTables),
          documentPath(store.documentPath),
          activeTables{propertiesRecord, store, text},
          languageTexts(store.languageTexts),
          languageTables(store.languageTables) {
        linkedDocuments.SetMemberSink(&searchAreaUnion);
    }
    ProgramObjects(const ProgramObjects&) = delete;
    ProgramObjects& operator=(const ProgramObjects&) = delete;

    // The tables of the active member's files.
    DocumentFileTables& fileTables;
    // The path of the active member, which its files are found from (the store's).
    std::string& documentPath;
    // The active member's record file.
    VazaziFile openDocument;
    DocumentProperties properties;
    IdList idList;
    PropertiesRecord propertiesRecord{properties, idList, openDocument};
    ActiveDocumentTables activeTables;
    // Given each member document as the linked set reads it.
    SearchAreaUnion searchAreaUnion;
    LinkedDocumentSet linkedDocuments{openDocument, &activeTables, &documentPath};
    LanguageTextList& languageTexts;
    LanguageStringTables& languageTables;
    ProgramOptions options;
};

}  // namespace lect32

#endif
