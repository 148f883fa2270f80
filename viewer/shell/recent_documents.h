// The recent documents: up to six paths kept, newest first, as the string values "0" to "5" of
// the registry sub-key "MRU" below the reader's key, and shown in the File menu (the first
// drop-down of the main window's bar) as commands 1100 and up.
#ifndef LECT32_SHELL_RECENT_DOCUMENTS_H
#define LECT32_SHELL_RECENT_DOCUMENTS_H

#include <cstddef>
#include <string>
#include <vector>

#include "winplat/user.h"

namespace lect32 {

inline constexpr UINT kFirstRecentCommand = 1100;
inline constexpr int kMaxRecentDocuments = 6;
inline constexpr size_t kMaxRecentPath = 512;  // characters; a longer path is not kept

// The stored paths, newest first, up to the first missing or empty value; none when the key
// cannot be opened.
std::vector<std::string> ReadRecentDocuments();

// Puts the path at the head of the list, in the case it is given: an entry equal to it without
// regard to case goes, and the oldest goes when six would remain besides it. The list is written
// back as "0" to "n-1" followed by an empty value "n", which ends it for every reader. Then the
// menu is rebuilt. A path longer than kMaxRecentPath characters is refused (the debug output says
// so), never cut; when the key cannot be created nothing is written. Always 1.
int AddRecentDocument(HWND main, const char* path);

// The stored path (in its own case) of the entry that the File menu's command shows: 1 with the
// path in 'out', 0 with 'out' emptied when the list has no entry for the command.
int GetRecentDocument(UINT command, std::string& out);

// Takes the recent entries (and the separator that came with them) out of the File menu of the
// reader's main window, then inserts them afresh before its last two items (a separator and Exit): a
// separator, then "&1  path", "&2  path", ... with the paths in lower case. Nothing happens
// without a main window, a menu bar or a File drop-down.
void BuildRecentDocumentsMenu(HWND main);

}  // namespace lect32

#endif
