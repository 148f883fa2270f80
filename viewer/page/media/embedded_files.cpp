/*
 * Copies stored file bodies out of the document's embedded-file container into temporary files in
 * the reader's private folder. ExtractMediaFile looks up an entry in the associated, picture,
 * sound or video table, turns its tag into a record number and calls ExtractEmbeddedFile, unless
 * an extractor was handed in. ExtractEmbeddedFile opens the container, picks or creates the target
 * file and exports the record into it, then writes the temporary path back into the caller's
 * buffer. The slotPaths of EmbeddedFiles carry state between calls: a slot's file is made once and
 * reused until DeleteTempFiles deletes every slot file and the folder.
 */
#include "page/media/embedded_files.h"

#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "page/media/private_temp_folder.h"
#include "store/records/companion_files.h"
#include "store/records/document_file_tables.h"
#include "store/system/document_paths.h"
#include "store/records/document_tables.h"
#include "store/system/store_parts.h"
#include "store/records/vazazi_file.h"
#include "winplat/files.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: embedded files");
// A record number with this bit set makes ExtractEmbeddedFile return 0 without a refusal message.
constexpr uint16_t kNotStoredBit = 0x8000;

// The container beside the document, else companion 'container' inside the document's file.
bool openContainer(const char* document, int container, VazaziFile& out) {
    // The record file beside the document is tried first and opened whole. Only when it does not
    // open is the document read for its companion table, closed again, and reopened as 'out' over
    // just the byte range place->base, place->size.
    char beside[kDocumentPathBuffer];
    if (!MakeCompanionPath(document, "lnx", beside)) return false;
    if (out.Open(beside, false)) return true;
    VazaziFile own;
    if (!own.Open(document, false)) return refuse(false, "the document cannot be read for its embedded files");
    CompanionTable table;
    table.Load(own);
    own.Close();
    const std::optional<CompanionPlace> place = table.Find(container);
    if (!place) return refuse(false, "the document has no embedded files beside it or inside it");
    if (!out.Open(document, false, place->base, place->size)) return refuse(false, "the container inside the document is no record file");
    return true;
}

// The file the copy goes to: the slot's own (made on first use), or a new one for slot 0.
bool targetFor(EmbeddedFiles& files, int slot, const char* storedName, std::string& path, bool& made) {
    made = false;
    // Slots 1-6 index slotPaths at slot - 1. For example, slot 3 reuses slotPaths[2] once it holds
    // a path, so each later extraction into slot 3 overwrites the same file. Slot 0 always creates
    // a new file and never records it.
    if (slot > 0 && !files.slotPaths[static_cast<size_t>(slot - 1)].empty()) {
        path = files.slotPaths[static_cast<size_t>(slot - 1)];
        return true;
    }
    char created[kDocumentPathBuffer];
    // The new file takes the extension SafeExtension gives for the stored name. 'made' tells the
    // caller that this call created the file.
    if (!CreatePrivateTempFile(files.temporary, SafeExtension(storedName), created)) return false;
    path = created;
    made = true;
    if (slot > 0) files.slotPaths[static_cast<size_t>(slot - 1)] = path;
    return true;
}

FileNameTable* tableOf(EmbeddedFiles& files, int kind) {
    if (kind == kAssociatedFiles) return &files.associated;
    // Only the associated table is kept in EmbeddedFiles; the picture, sound and video tables come
    // from the store's media lists. Any other kind, 2 included, gets null.
    if (kind == kPictureFiles || kind == kSoundFiles || kind == kVideoFiles) return mediaList(files.store, kind);
    return nullptr;
}

int extractFromStore(EmbeddedFiles& files, int kind, uint16_t id, char* path, int slot) {
    FileNameTable* table = tableOf(files, kind);
    if (!table) return refuse(0, "no table of embedded files of that kind");
    char name[FileNameTable::kPathBuffer];
    if (!table->GetPath(id, name)) return refuse(0, "the table has no such entry");
    const uint16_t number = table->GetTag(id);
    // The tag is the record number plus one, so tag 5 exports record 4. Tags 0 and 0xFFFF are
    // refused.
    if (number == 0 || number == 0xFFFF) return refuse(0, "the entry's file is not stored in the document");
    // The stored name is copied into 'extracted', which ExtractEmbeddedFile reads for its
    // extension and then overwrites with the temporary path.
    if (std::strlen(name) >= kDocumentPathBuffer) return refuse(0, "the stored name is too long");
    const int container = kind == kPictureFiles ? kPictureStoreCompanion : kEmbeddedFilesCompanion;
    char extracted[kDocumentPathBuffer];
    std::memcpy(extracted, name, std::strlen(name) + 1);
    // Slot -1 becomes kind + 1: pictures use slot 2, sounds 4, videos 5 and associated files 6. A
    // null documentPath means the store's open document.
    if (!ExtractEmbeddedFile(files, slot < 0 ? kind + 1 : slot, extracted, static_cast<uint16_t>(number - 1), container, nullptr)) return 0;
    // 'path' is written only here, so it stays as it was on every failure.
    std::memcpy(path, extracted, std::strlen(extracted) + 1);
    return 1;
}

}  // namespace

int ExtractEmbeddedFile(EmbeddedFiles& files, int slot, char* name, uint16_t record, int container,
                        const char* documentPath) {
    if (!name) return refuse(0, "no buffer for the temporary path");
    // Checked before the slot range, and quietly, without a refusal message.
    if (record & kNotStoredBit) return 0;
    if (slot < 0 || slot > kTempSlots) return refuse(0, "no such temporary slot");
    // An empty documentPath falls back to the store's document, as a null one does.
    const char* document = documentPath && *documentPath ? documentPath : files.store.documentPath.c_str();
    if (!*document) return refuse(0, "no document is open");
    VazaziFile store;
    if (!openContainer(document, container, store)) return 0;
    // Numbers with bit 0x8000 were turned away above, so the int16_t cast stays non-negative.
    if (!store.HasRecord(static_cast<int16_t>(record))) return refuse(0, "the container has no such file");
    std::string path;
    bool made = false;
    if (!targetFor(files, slot, name, path, made)) return 0;
    if (!store.ExportRecordToFile(static_cast<int16_t>(record), path.c_str())) {
        // A slot keeps its file for the next extraction; a caller's file is not left behind.
        if (made && slot == 0) DeleteFileA(path.c_str());
        return refuse(0, "the file could not be copied out");
    }
    // The temporary path replaces the stored name in the caller's buffer, terminator included.
    std::memcpy(name, path.c_str(), path.size() + 1);
    return 1;
}

int ExtractMediaFile(EmbeddedFiles& files, int kind, uint16_t id, char* path, int slot) {
    if (!path) return refuse(0, "no buffer for the temporary path");
    // A set extractor replaces the store lookup entirely, and any nonzero result is reported as 1.
    if (files.extractor) return files.extractor(kind, id, path, slot) ? 1 : 0;
    return extractFromStore(files, kind, id, path, slot);
}

const char* TempSlotPath(const EmbeddedFiles& files, int slot) {
    // Slots outside 1-6, 0 included, give an empty string rather than failing.
    if (slot < 1 || slot > kTempSlots) return "";
    return files.slotPaths[static_cast<size_t>(slot - 1)].c_str();
}

void DeleteTempFiles(EmbeddedFiles& files) {
    // Every slot is cleared even when it held no file, so the next extraction into it creates a
    // fresh file. The folder is removed last, after the slot files are deleted.
    for (std::string& path : files.slotPaths) {
        if (!path.empty()) DeleteFileA(path.c_str());
        path.clear();
    }
    RemovePrivateTempFolder(files.temporary);
}

}  // namespace lect32
