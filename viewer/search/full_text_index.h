// A document's full-text index: for every word, the pages it stands on. It lies beside the document
// as "<name>.ful" or inside the document's file as companion 4.
//
// Layout (little-endian; offsets from the start of the index): a header of 16 bytes (format 2 and
// later: version at 5, stems-present byte at 13, language id at 14) or 11 bytes (formats 0 and 1);
// a 256-byte table counting, for each first byte, the distinct second bytes of words beginning
// with it; one 32-byte bitmap of those second bytes for each first byte present, in byte order;
// one 8-byte pair entry (u32 word block, u32 page block) for each present pair, by first and then
// second byte. A word block holds u16 n, a byte, n lengths and n remainders (each word without its
// first two bytes; one ending in "#" is a stem); a page block holds u16 n, a byte, n u16 page
// counts and the pages of each word in turn.
#ifndef LECT32_SEARCH_FULL_TEXT_INDEX_H
#define LECT32_SEARCH_FULL_TEXT_INDEX_H

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "search/search_folding.h"
#include "winplat/byte_reader.h"

namespace lect32 {

// Flag of LookUpWord: the index word need only begin with the query word.
inline constexpr uint8_t kIndexPrefix = 2;

// The companion number of an index stored inside its document.
inline constexpr int kFullTextIndexCompanion = 4;

class FullTextIndex {
public:
    // Opens the index (within the file's window when a length is given) and keeps its tables:
    // stems are used only when asked for and the header says the index holds them. 0, with a
    // message, when the file cannot be read or is too short for its tables.
    int Open(const char* path, bool useStems, uint32_t baseOffset = 0, uint32_t length = 0);
    // The same over bytes already read.
    int OpenBytes(std::vector<uint8_t> bytes, bool useStems);
    void Close();
    bool IsOpen() const { return open_; }

    uint16_t GetVersion() const { return version_; }
    // The language the index's stems were made in (a Windows language id); 0 without stems.
    uint16_t GetStemLanguage() const { return stemLanguage_; }

    // Marks pageFlags[p] = 1 for every page p of every index word matching the word (the query's
    // bytes as given, the index's folded through 'fold'), and returns the number of page entries
    // marked. The first two bytes are tried in both cases unless the table keeps case; with kIndexPrefix an index word need only begin with the word, and stems are
    // left out. Pages at or past pageFlags.size() are skipped. A word under 2 bytes finds nothing;
    // one over 255 is cut to 255.
    uint32_t LookUpWord(const FoldingTable& fold, const uint8_t* word, size_t length, std::span<uint8_t> pageFlags,
                        uint8_t flags) const;
    // The words' page counts the look-ups read since the index was made: each look-up reads a
    // pair's counts at most once, however many of its words match.
    uint64_t PageCountsRead() const { return countsRead_; }

private:
    struct Pair {
        uint32_t words, pages;
    };
    // A pair's page block as a look-up walks it: the words' page counts, read once, and where the
    // page list of the word reached so far begins. A prefix matching thousands of words of one
    // pair thus reads every count once, not once per match.
    struct PageWalk {
        bool opened = false;
        bool ok = false;
        uint16_t words = 0;
        winplat::ByteReader counts{nullptr, 0};  // at the count of 'word'
        uint16_t word = 0;                       // the word whose page list begins at 'at'
        uint64_t at = 0;
    };

    bool readTables();
    bool findPair(uint8_t first, uint8_t second, Pair* pair) const;
    uint32_t lookUpPair(const FoldingTable& fold, Pair pair, std::span<const uint8_t> rest,
                        std::span<uint8_t> pageFlags, bool prefix) const;
    bool openPageWalk(uint32_t pageBlock, PageWalk& walk) const;
    uint32_t markPages(PageWalk& walk, uint16_t word, std::span<uint8_t> pageFlags) const;

    std::vector<uint8_t> bytes_;
    bool open_ = false;
    bool useStems_ = false;
    uint16_t version_ = 0;
    uint16_t stemLanguage_ = 0;
    uint32_t headerSize_ = 0;
    std::array<uint8_t, 256> table_{};
    // Per first byte: where its bitmap lies, and how many pair entries come before its own.
    std::array<uint32_t, 256> bitmapAt_{};
    std::array<uint32_t, 256> pairsBefore_{};
    uint32_t pairsAt_ = 0;
    mutable uint64_t countsRead_ = 0;
};

// Whether the document at the path holds an index as its companion 4.
int HasEmbeddedIndex(const char* documentPath);

// Opens the index for the document at the path: the ".ful" file beside it first, then companion 4
// of the open document ('openDocumentPath', the reader's StoreParts::documentPath). 0 when
// neither opens.
int OpenDocumentIndex(FullTextIndex& index, const char* documentPath, const std::string& openDocumentPath,
                      bool useStems);

}  // namespace lect32

#endif
