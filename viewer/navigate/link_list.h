// The list of linked documents that a document keeps in its record type 2: a file-name table
// (its folder pool first, then the names) whose entry k-1 is the path that link number k names.
// A path starting with a single backslash is relative to the folder of the document that holds
// the list, and so is a bare or relative name (looked for there before it is tried as it stands);
// any other is tried as it stands, then by its bare name in that folder.
#ifndef LECT32_NAVIGATE_LINK_LIST_H
#define LECT32_NAVIGATE_LINK_LIST_H

#include <cstddef>
#include <string>
#include <vector>

namespace lect32 {

class MemReader;
class VazaziFile;

inline constexpr int kLinkListRecord = 2;
// Link numbers are bytes and link 0 is the document itself, so no link reaches past entry 254.
inline constexpr size_t kMaxLinks = 255;

enum class LinkListRead {
    Read,
    Absent,
    Damaged,  // or memory ran out while reading it: the two are told apart nowhere below
};

// Reads a stored list into 'paths', entry by entry: a free slot of the table, and a path too long
// to be a document's, become an empty path, which names no document. Entries past kMaxLinks are
// left out. 'paths' is empty unless the list read.
LinkListRead ReadLinkList(MemReader& record, std::vector<std::string>& paths);
// The same for the list of a document (record type 2, sub-index 0).
LinkListRead ReadDocumentLinks(VazaziFile& document, std::vector<std::string>& paths);

struct ListedPath {
    std::string path;  // where the file was found, else where it was looked for
    bool found = false;
};
// Where an entry of the list held by the file at 'holder' lies. An empty or too long entry names
// no file (path "", not found).
ListedPath ResolveListedPath(const std::string& entry, const std::string& holder);

}  // namespace lect32

#endif
