// SaveDrawing: writes the drawing in the current format the drawing reader reads, so that reading
// the file back gives the same block definitions, entities and settings.
//
//   signature, three empty header blocks, the level flag, setting blocks S1..S5 (the system
//   variables' slices, the end-symbol table, the layer scale ranges), the block section (every
//   definition after those it inserts, as the reader resolves insert names while it reads), a
//   length of 0, then the drawing list from its head (the reader keeps file order).
//
// Erased entities are left out: they wait in the list only until deletions are committed. The
// link, block and row-table fields name things of this process and are written as 0; the
// selection marks are not written.
//
// The file is written whole to a temporary file beside the target and renamed over it, so the
// target holds the old drawing or the new one, never a part of either.
#ifndef LINEWORK_FILES_DRAWING_FILE_WRITER_H
#define LINEWORK_FILES_DRAWING_FILE_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

#include "files/drawing_file_reader.h"

namespace linework {

// The file's bytes. With 'levels' every record of the drawing list carries its level.
std::vector<uint8_t> DrawingFileBytes(const Drawing& drawing, const SystemVariableImage& variables,
                                      const DrawingTables& tables, bool levels);

// Writes 'bytes' to a temporary file in the target's folder and renames it over 'fileName' (a
// completed Windows name); the I/O result: 0, or the error (5 access denied, 3 no such folder,
// ...), the old file untouched and no temporary file left.
int32_t ReplaceFileContents(const std::string& fileName, const std::vector<uint8_t>& bytes);

// Saves the context's drawing as 'fileName' (completed against the program folder, ".LKD" by
// default; empty: the current drawing's name). The level flag follows what the loaded file had
// (integer 312 bit 0x1000). The layer names of the current drawing's side file go with the
// drawing when it is saved under another name. On success the drawing becomes the current one
// and is no longer modified; a failure keeps both as they were. The result is the I/O result,
// which is also left in the status word (integer 8).
int32_t SaveDrawing(DrawingFileContext& context, const std::string& fileName);

}  // namespace linework

#endif
