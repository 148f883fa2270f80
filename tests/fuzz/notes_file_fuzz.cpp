// The reader's notes files under fuzzing: the bytes are a document's notes file, as a damaged or
// hand-edited one reaches the reader. It is opened as a record file; its bookmarks, its page titles
// and the notes of the titled pages (and of the first and last page numbers) are read; then a change
// is begun on it, a note written and given up, as saving a note over the damaged file does. What
// must hold: nothing crashes, hangs or reads outside a record, a note read is text without a zero,
// a bookmark's text is at most 255 bytes, a title fits its buffer, and an abandoned change leaves the file as it was. Seeds are notes
// files of the reader's own writer: notes with titles, bookmarks, a deleted note, an empty file.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_entry.h"
#include "fuzz_quiet.h"
#include "fuzz_reader_parts.h"
#include "fuzz_scratch.h"
#include "navigate/notes_file.h"
#include "store/records/vazazi_file.h"
#include "store/strings/doc_string_table.h"

namespace {

namespace fs = std::filesystem;

void check(bool holds) {
    if (!holds) __builtin_trap();
}

// The same file as the reader names it: drive C: is the host root.
std::string windowsPath(const fs::path& host) {
    std::string path = "C:" + host.string();
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

FuzzBytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The input's file and the copy a change makes beside it, removed when the run ends.
struct ScratchFile {
    fs::path path = fuzzScratchPath("Notes_fuzz", ".mem");
    ~ScratchFile() {
        std::error_code ignored;
        fs::remove(path, ignored);
        fs::remove(path.string() + ".new", ignored);
    }
};

void readNotes(const std::string& path) {
    lect32::VazaziFile notes;
    if (notes.Open(path.c_str(), false) != 1) return;
    std::vector<lect32::Bookmark> marks;
    if (lect32::ReadBookmarks(notes, marks)) {
        for (const lect32::Bookmark& mark : marks) check(mark.text.size() <= 255);
    }
    std::vector<uint16_t> pages{0, 1, 0x7FFF, 0x8000};
    lect32::DocStringTable titles(notes);
    titles.ForEachString([&](int n, const char* text, int length) {
        check(length >= 0 && length < static_cast<int>(lect32::DocStringTable::kBufferSize) && text[length] == '\0');
        if (pages.size() < 64 && n >= 0 && n <= 0xFFFF) pages.push_back(static_cast<uint16_t>(n));
        return true;
    });
    for (const uint16_t page : pages) {
        std::string text;
        const lect32::NoteRead read = lect32::ReadPageNote(notes, page, text);
        check(read == lect32::NoteRead::Found || text.empty());
        check(text.find('\0') == std::string::npos && text.size() <= 0xFFFF);
        if (page > 0x7FFF) check(read == lect32::NoteRead::None);
    }
    notes.Close();
}

// A change begun on the file and given up: the file keeps every byte.
void abandonChange(const fs::path& host, const FuzzBytes& bytes) {
    {
        lect32::NotesFileUpdate update(windowsPath(host));
        if (update.Begin()) update.SetNote(3, "pozn\xE1mka", "titul");
    }
    check(readBytes(host) == bytes);
}

// A notes file written by the reader's own writer: notes on 'pages', the bookmarks, then the
// notes of 'deleted' taken away again.
FuzzBytes written(const std::vector<uint16_t>& pages, const std::vector<lect32::Bookmark>& marks,
                  const std::vector<uint16_t>& deleted = {}) {
    const fs::path path = fuzzScratchPath("Notes_seed", ".mem");
    std::error_code ignored;
    fs::remove(path, ignored);
    bool ok = true;
    {
        lect32::NotesFileUpdate update(windowsPath(path));
        ok = update.Begin();
        for (const uint16_t page : pages) {
            ok = ok && update.SetNote(page, "Pozn\xE1mka ke str\xE1nce " + std::to_string(page),
                                      "Str\xE1nka " + std::to_string(page));
        }
        if (!marks.empty()) ok = ok && update.SetBookmarks(marks);
        for (const uint16_t page : deleted) ok = ok && update.DeleteNote(page);
        ok = ok && update.Commit();
    }
    FuzzBytes bytes = ok ? readBytes(path) : FuzzBytes();
    fs::remove(path, ignored);
    return bytes;
}

}  // namespace

using FuzzParts = lect32_fuzz::AllLayersParts;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzParts readerParts;
    const QuietInput quiet;  // the refusals of damaged files
    const ScratchFile scratch;
    const FuzzBytes bytes(data, data + size);
    {
        std::ofstream out(scratch.path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return 0;
    }
    readNotes(windowsPath(scratch.path));
    abandonChange(scratch.path, bytes);
    return 0;
}

std::vector<FuzzBytes> fuzzSeeds() {
    const FuzzParts readerParts;
    const std::vector<lect32::Bookmark> marks{{"Z\xE1lo\x9Eka", 1}, {"Druh\xE1", 7}, {"", 0x7FFF}};
    return {written({1}, {}), written({1, 2, 7, 300}, marks), written({}, marks), written({4, 5}, {}, {4}),
            written({}, {})};
}
