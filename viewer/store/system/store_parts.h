// What the store layer keeps for one reader: its scratch blocks, the table its stores park their
// locks in and the two slots its interface texts are loaded into, the open document's path, which
// document-relative paths start from, the tables of the open document's files (its pictures with
// their cache, its sounds and videos, and the targets of its program, document and file links),
// what one file dialog leaves for the next, and the texts of the interface language loaded with the
// hooks that reach the main window's menu. The reader's context owns one (parts_in_force.h), made
// before the parts of every layer above it and ended after them, and so before the platform that
// holds the blocks; each folder pool is made before the table bound to it and ends after it.
#ifndef LECT32_STORE_STORE_PARTS_H
#define LECT32_STORE_STORE_PARTS_H

#include <cstdint>
#include <map>
#include <string>

#include "store/containers/block_pool.h"
#include "store/containers/lock_slots.h"
#include "store/records/document_file_tables.h"
#include "store/strings/language_file.h"
#include "store/strings/language_string_tables.h"
#include "store/strings/language_text_list.h"
#include "store/strings/string_pool.h"
#include "store/strings/text_slots.h"
#include "store/system/file_dialog.h"
#include "store/system/file_name_table.h"
#include "store/system/navigation_requests.h"
#include "store/system/parts_in_force.h"
#include "store/system/printing_state.h"

namespace lect32 {

struct StoreParts {
    PartsInForce<StoreParts> inForce{*this};
    // Ended after the parts below, whose containers may still be parked in the table.
    BlockPool scratchBlocks;
    LockSlotTable lockSlots;
    TextSlots textSlots;
    std::string documentPath;  // "" while no document is open
    FileDialogMemory fileDialog;
    StringPool documentFolders;
    StringPool pictureFolders;
    StringPool soundFolders;
    StringPool videoFolders;
    FileNameTable documentFileNames{documentFolders};
    ImageFileTable pictureCache{pictureFolders};  // in memory only
    FileNameTable soundFileNames{soundFolders};
    FileNameTable videoFileNames{videoFolders};
    DocumentFileTables fileTables;
    LanguageStringTables languageTables;
    LanguageTextList languageTexts;
    MainMenuRestorer mainMenuRestorer = nullptr;
    MainMenuBarKeeper mainMenuBarKeeper = nullptr;
    PrintingState printing;
    NavigationRequestState navigationRequests;
};

}  // namespace lect32

#endif
