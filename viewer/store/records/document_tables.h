// The tables of the open document's files that the page code shares: the file-name table of
// pictures, the picture cache and the media lists of sounds (document record type 10, kind 3) and
// videos (record type 11, kind 4), each with its own folder pool. They are the reader's store
// parts (store_parts.h), which end each table before its pool; code handed the parts uses them
// there.
#ifndef LECT32_STORE_DOCUMENT_TABLES_H
#define LECT32_STORE_DOCUMENT_TABLES_H

#include <cstdint>

#include "store/system/file_name_table.h"
#include "store/strings/string_pool.h"

namespace lect32 {

struct StoreParts;

// The media lists: kind 3 the sounds that sound objects and the page's background sound name,
// kind 4 the videos of video objects.
inline constexpr int kSoundList = 3;
inline constexpr int kVideoList = 4;
// The list of a kind (1 pictures, 3 sounds, 4 videos) among the reader's store parts; null for any
// other kind.
FileNameTable* mediaList(StoreParts& store, int kind);

}  // namespace lect32

#endif
