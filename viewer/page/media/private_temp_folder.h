// The folder of the reader's own temporary files: made once per reader inside the system's
// temporary folder under a name no other process holds (a folder is created exclusively or not
// at all), so that the files in it cannot be planted or swapped by anyone guessing names.
#ifndef LECT32_PAGE_PRIVATE_TEMP_FOLDER_H
#define LECT32_PAGE_PRIVATE_TEMP_FOLDER_H

#include <string>

namespace lect32 {

// The reader's private folder ("" until its first file) and the number the next file's name takes.
// The reader's context keeps one (page/page_parts.h).
struct PrivateTempFiles {
    std::string folder;
    unsigned nextName = 1;
};

// The longest extension a temporary file takes over from a stored name.
inline constexpr size_t kMaxTempExtension = 11;

// The extension of a stored file name (after its last '.' that follows its last '\') when it is
// 1 to 11 ASCII letters and digits; "" otherwise, so that no name a document chooses reaches the
// file system beyond a plain suffix.
std::string SafeExtension(const char* storedName);

// Creates a new empty file in the reader's private folder (made first when needed), exclusively,
// named with 'extension' (none when empty). Its path in 'out' (kDocumentPathBuffer bytes); false
// when no file could be made.
bool CreatePrivateTempFile(PrivateTempFiles& files, const std::string& extension, char* out);

// The private folder is removed when it is empty, and a later file makes a new one.
void RemovePrivateTempFolder(PrivateTempFiles& files);

}  // namespace lect32

#endif
