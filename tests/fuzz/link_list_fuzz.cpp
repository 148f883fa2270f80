// A document's list of linked documents (record type 2) under fuzzing: read as a record body, it
// yields at most 255 paths, each short enough to be a document's path, or, refused, none. Seeds:
// lists written by the store's file-name table: none, one, a free slot among three, 256 entries
// and a path just too long for a document.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_entry.h"
#include "fuzz_quiet.h"
#include "fuzz_reader_parts.h"
#include "navigate/link_list.h"
#include "store/system/document_paths.h"
#include "store/system/file_name_table.h"
#include "store/containers/mem_reader.h"
#include "store/containers/mem_writer.h"
#include "store/strings/string_pool.h"

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

// The list as the file-name table stores it; 'freed' entries are released to free slots.
FuzzBytes stored(const std::vector<std::string>& paths, const std::vector<uint16_t>& freed = {}) {
    lect32::StringPool folders;
    lect32::FileNameTable table(folders);
    for (const std::string& path : paths) {
        std::vector<char> text(path.begin(), path.end());
        text.push_back('\0');
        if (table.AddPathNew(text.data()) >= 0xFFFD) return {};
    }
    for (const uint16_t n : freed) table.ReleasePath(n, 0);
    lect32::MemWriter writer;
    writer.Begin();
    const int saved = table.SaveToDocument(0, &writer);
    writer.End();
    if (!saved) return {};
    FuzzBytes bytes(writer.GetLength());
    writer.CopyTo(bytes.data());
    return bytes;
}

}  // namespace

using FuzzParts = lect32_fuzz::AllLayersParts;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzParts readerParts;
    const QuietInput quiet;  // the refusals of damaged lists
    lect32::MemReader reader;
    if (reader.LoadFromMemory(data, static_cast<uint32_t>(size)) != 1) return 0;
    std::vector<std::string> paths;
    const lect32::LinkListRead read = lect32::ReadLinkList(reader, paths);
    check(read == lect32::LinkListRead::Read || paths.empty());
    check(paths.size() <= lect32::kMaxLinks);
    for (const std::string& path : paths) {
        check(path.size() < lect32::kDocumentPathBuffer && std::strlen(path.c_str()) == path.size());
    }
    return 0;
}

std::vector<FuzzBytes> fuzzSeeds() {
    const FuzzParts readerParts;
    std::vector<std::string> many;
    for (int i = 0; i < 256; ++i) many.push_back("c:\\docs\\d" + std::to_string(i) + ".lcn");
    const std::string longPath = "c:\\" + std::string(200, 'f') + "\\" + std::string(52, 'n') + ".lcn";
    return {stored({}), stored({"beta.lcn"}), stored({"\\sub\\a.lcn", "b.lcn", "c:\\x\\c.lcn"}, {1}),
            stored(many), stored({longPath})};
}
