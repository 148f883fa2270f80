/*
 * Keeps the paths of temporary files in a FileNameTable, and deletes a file together with its
 * entry by the entry's index.
 */
#include "page/media/temp_files.h"

#include <cstring>

#include "store/system/disk_file.h"
#include "store/system/file_name_table.h"
#include "store/strings/string_pool.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: temporary files");

}  // namespace

int16_t AddTempFile(FileNameTable& table, const char* path) {
    if (!path || !*path) return refuse(int16_t{-1}, "a temporary file needs a path");
    char copy[FileNameTable::kPathBuffer];
    // A path must fit kPathBuffer with its terminator before the table sees it.
    if (std::strlen(path) >= sizeof copy) return refuse(int16_t{-1}, "the temporary file's path is too long");
    std::strcpy(copy, path);
    const uint16_t index = table.AddPath(copy);
    // An index from 0x8000 up cannot be returned as a non-negative int16_t, so it counts as a
    // refusal.
    if (index >= 0x8000) return refuse(int16_t{-1}, "the temporary-file table takes no further path");
    return static_cast<int16_t>(index);
}

void DeleteTempFile(FileNameTable& table, int16_t index) {
    if (index < 0) return;
    char path[FileNameTable::kPathBuffer];
    if (!table.GetPath(index, path)) {
        refuse.log("the temporary-file table has no such entry");
        return;
    }
    DeleteDiskFile(path);
    table.ReleasePath(static_cast<uint16_t>(index), 0);
}

}  // namespace lect32
