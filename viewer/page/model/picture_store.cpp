/*
 * Finds where one picture's bytes lie in the document's picture store. OpenPictureStore tries the
 * companion file beside the document first and falls back to the store inside the document's own
 * file. Either way, locate looks up the record body, closes the store and copies out the path of
 * the file that holds the bytes, so the caller reads them later by offset and length.
 */
#include "page/model/picture_store.h"

#include <cstring>

#include "store/records/companion_files.h"
#include "store/system/document_paths.h"
#include "store/records/vazazi_file.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

// Label for the refusals this file reports.
constexpr winplat::Refuser refuse("lect32: picture store");

// The body of picture 'number' in an open store, and the store's path when it is there.
uint32_t locate(VazaziFile& store, uint16_t number, uint32_t* length, const char* path, char* storePath) {
    uint32_t size = 0;
    // Picture n is record n - 1. The caller keeps number within 1 to 32768, so the record index 0
    // to 32767 fits int16_t; for example, picture 1 is record 0.
    const uint32_t offset = store.LocateRecordBody(static_cast<int16_t>(number - 1), &size, 2);
    // The store is closed whether or not the record was found; only the offset and size outlive
    // it.
    store.Close();
    if (!offset) return refuse(0u, "the picture store has no such picture");
    // storePath holds kDocumentPathBuffer bytes including the terminator, so a path of that length
    // or longer is refused before strcpy.
    if (std::strlen(path) >= kDocumentPathBuffer) return refuse(0u, "the store's path is too long to hand on");
    *length = size;
    std::strcpy(storePath, path);
    return offset;
}

}  // namespace

uint32_t OpenPictureStore(const std::string& documentPath, uint16_t number, uint32_t* length, char* storePath) {
    uint32_t unused = 0;
    // A null length is pointed at a local so that the writes below need no check.
    if (!length) length = &unused;
    *length = 0;
    // Record indexes are 16-bit and signed: pictures 1 to 32768 can be stored.
    if (number == 0 || number > 0x8000 || !storePath) return 0;
    const char* document = documentPath.c_str();
    char beside[kDocumentPathBuffer];
    if (!MakeCompanionPath(document, "lpx", beside)) return 0;
    VazaziFile store;
    // When the companion beside the document opens, the store inside the document is never
    // consulted.
    if (store.Open(beside, false)) return locate(store, number, length, beside, storePath);
    uint32_t base = 0, size = 0;
    // base and size bound the embedded store within the document's file, and Open reads the record
    // file from that window.
    if (!FindCompanionInDocument(documentPath, kPictureStoreCompanion, &base, &size)) return 0;
    if (!store.Open(document, false, base, size)) return refuse(0u, "the store inside the document is no record file");
    return locate(store, number, length, document, storePath);
}

}  // namespace lect32
