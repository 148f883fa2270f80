/*
 * Maps a media-list kind number to its file-name table in the reader's store parts, or to null for
 * an unknown kind.
 */
#include "store/records/document_tables.h"

#include "store/system/store_parts.h"

namespace lect32 {

FileNameTable* mediaList(StoreParts& store, int kind) {
    switch (kind) {
    case 1: return &store.documentFileNames;
    case kSoundList: return &store.soundFileNames;
    case kVideoList: return &store.videoFileNames;
    default: return nullptr;
    }
}

}  // namespace lect32
