// The per-document state that is reloaded when another member of the linked set becomes the
// active document: the properties record with the id list, the style sheet, the colour table,
// the document fonts (with both font caches emptied), the picture, sound and video file-name
// tables and the link-target tables of the embedded files.
//
// The search areas join this list as the program gets a process-wide object for them.
#ifndef LECT32_NAVIGATE_ACTIVE_DOCUMENT_TABLES_H
#define LECT32_NAVIGATE_ACTIVE_DOCUMENT_TABLES_H

#include "navigate/linked_document_set.h"

namespace lect32 {

class PropertiesRecord;
struct StoreParts;
struct TextParts;

class ActiveDocumentTables : public ActiveDocumentState {
public:
    // The properties record must be bound to the record file that Reload is given; the store's
    // parts hold the reader's tables of the active document's files, the text's parts its styles,
    // colours and fonts.
    ActiveDocumentTables(PropertiesRecord& properties, StoreParts& store, TextParts& text)
        : properties_(properties), store_(store), text_(text) {}
    void Reload(VazaziFile& document) override;

private:
    PropertiesRecord& properties_;
    StoreParts& store_;
    TextParts& text_;
};

}  // namespace lect32

#endif
