// The list of linked documents that a document keeps in its record type 2: a file-name table
// (its folder pool first, then the names) whose entry k-1 is the path that link number k names.
// A path starting with a single backslash is relative to the folder of the document that holds
// the list; any other is tried as it stands, then by its bare name in that folder.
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

}  // namespace lect32

#endif
