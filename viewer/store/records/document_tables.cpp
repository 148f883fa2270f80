#include "store/records/document_tables.h"

#include "store/system/store_parts.h"

namespace lect32 {

StringPool& documentFolderPool() { return StorePartsInForce().documentFolders; }

StringPool& pictureFolderPool() { return StorePartsInForce().pictureFolders; }

FileNameTable& documentFileNames() { return StorePartsInForce().documentFileNames; }

ImageFileTable& pictureCache() { return StorePartsInForce().pictureCache; }

FileNameTable& soundFileNames() { return StorePartsInForce().soundFileNames; }

FileNameTable& videoFileNames() { return StorePartsInForce().videoFileNames; }

FileNameTable* mediaList(int kind) {
    switch (kind) {
    case 1: return &documentFileNames();
    case kSoundList: return &soundFileNames();
    case kVideoList: return &videoFileNames();
    default: return nullptr;
    }
}

uint8_t* documentFileNameEntry(uint16_t n) { return documentFileNames().EntryHeader(n); }

uint8_t* pictureCacheEntry(uint16_t n) { return pictureCache().EntryHeader(n); }

}  // namespace lect32
