/*
 * Turns a document's stored list of linked documents into path strings and locates each entry on
 * disk. ReadDocumentLinks fetches record type 2, sub-index 0, and hands it to ReadLinkList.
 * ReadLinkList loads it through a FileNameTable over a local folder pool and copies out at most
 * kMaxLinks paths. ResolveListedPath expands one entry against the holder's folder and looks for
 * the file.
 */
#include "navigate/link_list.h"

#include <algorithm>
#include <cstring>

#include "store/system/document_paths.h"
#include "store/system/file_name_table.h"
#include "store/containers/mem_reader.h"
#include "store/strings/string_pool.h"
#include "store/records/vazazi_file.h"
#include "winplat/refusal.h"

namespace lect32 {

namespace {

constexpr winplat::Refuser refuse("lect32: link list");

// With a reader given, the kind names no record.
constexpr int kReadGiven = 0;

}  // namespace

LinkListRead ReadLinkList(MemReader& record, std::vector<std::string>& paths) {
    paths.clear();
    // The pool and the table die with this call, so every path is copied out as a string.
    StringPool folders;
    FileNameTable table(folders);
    if (table.LoadFromDocument(kReadGiven, &record) != 1)
        return refuse(LinkListRead::Damaged, "the link list does not read");
    // A list of 300 entries gives 255 paths and one logged refusal.
    const size_t count = std::min<size_t>(table.GetCount(), kMaxLinks);
    if (table.GetCount() > kMaxLinks) refuse.log("links past number 255 cannot be named and are left out");
    paths.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        char path[FileNameTable::kPathBuffer];
        const uint16_t length = table.GetPath(static_cast<int>(i), path);
        paths.emplace_back(length < kDocumentPathBuffer ? path : "");
    }
    return LinkListRead::Read;
}

LinkListRead ReadDocumentLinks(VazaziFile& document, std::vector<std::string>& paths) {
    paths.clear();
    MemReader record;
    // Any result but 1, a failed read included, counts as no list.
    if (document.ReadRecordByType(kLinkListRecord, 0, record) != 1) return LinkListRead::Absent;
    return ReadLinkList(record, paths);
}

ListedPath ResolveListedPath(const std::string& entry, const std::string& holder) {
    if (entry.empty() || entry.size() >= kDocumentPathBuffer) return {};
    char path[kDocumentPathBuffer];
    // size()+1 bytes include the terminator, and they fit because size() is below the buffer.
    std::memcpy(path, entry.c_str(), entry.size() + 1);
    // A missing file keeps the path where it was looked for, so that equal relative entries of
    // lists in different folders stay different files.
    ExpandDocumentRelativePath(path, holder.c_str());
    const bool found = ResolveDocumentFile(path, holder.c_str()) == 1;
    return {path, found};
}

}  // namespace lect32
