// The temporary files that page objects write (a picture handed to another program, a medium
// played from a file): a table of their paths, one for each reader (PageParts::tempFiles, handed to
// its pages through PageServices::tempFiles), so that whoever frees an object deletes its file by
// the index the object keeps in its reader's table.
#ifndef LECT32_PAGE_TEMP_FILES_H
#define LECT32_PAGE_TEMP_FILES_H

#include <cstdint>

namespace lect32 {

class FileNameTable;

// Adds the path (kept as given, letter case included); the entry's index, -1 when it cannot be
// added. The same path added twice shares one entry.
int16_t AddTempFile(FileNameTable& table, const char* path);
// Deletes the file of entry 'index' and gives up the entry; nothing for an index without one.
void DeleteTempFile(FileNameTable& table, int16_t index);

}  // namespace lect32

#endif
