#include "store/records/document_tables.h"

#include "store/system/store_parts.h"

namespace lect32 {

FileNameTable& documentFileNames() { return StorePartsInForce().documentFileNames; }

ImageFileTable& pictureCache() { return StorePartsInForce().pictureCache; }

FileNameTable& soundFileNames() { return StorePartsInForce().soundFileNames; }

FileNameTable* mediaList(int kind) {
    switch (kind) {
    case 1: return &documentFileNames();
    case kSoundList: return &soundFileNames();
    case kVideoList: return &StorePartsInForce().videoFileNames;
    default: return nullptr;
    }
}

}  // namespace lect32
