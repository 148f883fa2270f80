// A whole file read at once for the readers of stored drawings and imports: opened read-only and
// shared, its attributes untouched. The readers then walk the bytes through the bounded reader.
#ifndef LINEWORK_FILES_WHOLE_FILE_H
#define LINEWORK_FILES_WHOLE_FILE_H

#include <cstdint>
#include <string>
#include <vector>

#include "files/reference_cache.h"

namespace linework {

// The I/O result scripts read in the status word for what the system refused: 2, 3 and 5 for a
// missing file, a missing folder and denied access, the system's own code otherwise.
int32_t IoResultOfOpen(uint32_t error);

// The file's bytes; false with 'status' set to the I/O result when it cannot be read (100 for a
// short read or a file beyond 2 GB, which none of the formats read here reaches). The stamp, when
// asked for, gets the file's last-write time and size.
bool ReadWholeFile(const std::string& name, std::vector<uint8_t>& bytes, int32_t& status, FileStamp* stamp = nullptr);

}  // namespace linework

#endif
