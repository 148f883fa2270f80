/*
 * Loads a full-text index into memory and marks the pages where a word occurs. Open reads the
 * index whole, either a file or a slice of one, and OpenBytes reads the header; readTables then
 * records, for each first byte, where its second-byte bitmap and its pair entries lie. A look-up
 * takes the word's first two bytes as a key, and the rank of the second byte in the first byte's
 * bitmap selects a pair entry holding a word-block and a page-block offset. lookUpPair compares
 * each word remainder in the block against the rest of the query, and every match marks that
 * word's pages through a forward-only page walk. OpenDocumentIndex prefers a companion file beside
 * the document and otherwise uses the index embedded in the open document.
 */
#include "search/full_text_index.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "search/search_folding.h"
#include "store/records/companion_files.h"
#include "store/records/vazazi_file.h"
#include "store/system/disk_file.h"
#include "store/system/document_paths.h"
#include "winplat/byte_reader.h"
#include "winplat/refusal.h"

namespace lect32 {

namespace {

// refuse(v, reason) answers v, so each failure path returns the failure value of its own function.
constexpr winplat::Refuser refuse("lect32: full-text index");

// Versions below 2 have the short header, which has no stems flag and no language.
constexpr uint32_t kOldHeader = 11;
constexpr uint32_t kHeader = 16;
// The bitmap has 256 bits, one for each possible second byte.
constexpr uint32_t kBitmapSize = 32;
// A pair entry is two u32 offsets: first the word block, then the page block.
constexpr uint32_t kPairSize = 8;
constexpr size_t kMaxWord = 255;
// An index is read whole; one larger than this is no index of a document of 65535 pages.
constexpr uint32_t kMaxIndexSize = 256u << 20;

// Bit 0 is the low bit of byte 0. For example, bit 13 is bit 5 of byte 1.
bool BitSet(std::span<const uint8_t> bitmap, uint8_t bit) {
    return (bitmap[bit / 8u] >> (bit % 8u) & 1u) != 0;
}

// The set bits of the bitmap below 'bit'.
uint32_t BitsBelow(std::span<const uint8_t> bitmap, uint8_t bit) {
    // Take bytes 0xFF and 0x05 and bit 10: the full byte 0 gives 8, and byte 1 masked with 0x03
    // gives 1, so the answer is 9.
    uint32_t count = 0;
    for (uint8_t i = 0; i < bit / 8u; ++i) count += static_cast<uint32_t>(std::popcount(bitmap[i]));
    const auto partial = static_cast<uint8_t>(bitmap[bit / 8u] & ((1u << (bit % 8u)) - 1u));
    return count + static_cast<uint32_t>(std::popcount(partial));
}

// The key's spellings the look-up tries: as given, and unless case is kept each letter's other
// case, in the order (c0, c1), (sw c0, c1), (sw c0, sw c1), (c0, sw c1).
size_t KeyVariants(const FoldingTable& fold, uint8_t c0, uint8_t c1, std::array<std::pair<uint8_t, uint8_t>, 4>& out) {
    out[0] = {c0, c1};
    if (FoldingKeepsCase(fold)) return 1;
    const FoldingTable& swap = CaseSwapTable();
    const uint8_t s0 = swap[c0], s1 = swap[c1];
    // Each variant is added only when the swap changes a byte, so no key is tried twice. When c0
    // is unchanged by the swap, only (c0,c1) and (c0,sw c1) are tried.
    size_t n = 1;
    if (s0 != c0) out[n++] = {s0, c1};
    if (s0 != c0 && s1 != c1) out[n++] = {s0, s1};
    if (s1 != c1) out[n++] = {c0, s1};
    return n;
}

}  // namespace

int FullTextIndex::Open(const char* path, bool useStems, uint32_t baseOffset, uint32_t length) {
    Close();
    DiskFile file;
    // Close runs first, so every failure leaves the index closed. An empty file reaches OpenBytes,
    // which refuses it for its short header.
    if (!file.Open(path, DiskFile::kRead, baseOffset, length)) return refuse(0, "the index file cannot be opened");
    const uint32_t size = file.GetSize();
    // The size is checked before the buffer for the whole file is allocated.
    if (size > kMaxIndexSize) {
        file.Close();
        return refuse(0, "the index file is larger than any index");
    }
    std::vector<uint8_t> bytes(size);
    const uint32_t read = size == 0 ? 0 : file.Read(bytes.data(), size);
    file.Close();
    if (read != size) return refuse(0, "the index file cannot be read whole");
    return OpenBytes(std::move(bytes), useStems);
}

int FullTextIndex::OpenBytes(std::vector<uint8_t> bytes, bool useStems) {
    Close();
    bytes_ = std::move(bytes);
    winplat::ByteReader header(bytes_);
    // The version is the u16 at offset 5. The reader's check fails when fewer than 7 bytes exist.
    header.skip(5);
    version_ = header.u16();
    if (!header.ok()) return refuse(0, "the index is shorter than its header");
    headerSize_ = version_ < 2 ? kOldHeader : kHeader;
    uint8_t stemsPresent = 0;
    uint16_t language = 0;
    // Only the 16-byte header has the stems flag (offset 13) and the language (offset 14), so an
    // old index never uses stems.
    if (headerSize_ == kHeader) {
        header.seek(13);
        stemsPresent = header.u8();
        language = header.u16();
    }
    if (!readTables()) {
        Close();
        return 0;
    }
    // Stems are used only when the caller asks and the index has them; otherwise the language is
    // 0.
    useStems_ = useStems && stemsPresent != 0;
    stemLanguage_ = useStems_ ? language : 0;
    open_ = true;
    return 1;
}

// Keeps the first-letter table and where each bitmap and each first byte's pair entries lie, so a
// look-up reads only its pair entry and its two blocks.
bool FullTextIndex::readTables() {
    winplat::ByteReader reader(bytes_);
    // The 256-byte table follows the header, and table_[c] is the number of pair entries for first
    // byte c.
    if (!reader.seek(headerSize_) || !reader.bytes(table_.data(), table_.size()))
        return refuse(false, "the index is shorter than its first-letter table");
    uint32_t present = 0;
    uint32_t pairs = 0;
    for (size_t c = 0; c < table_.size(); ++c) {
        // Bitmaps lie in order, one for each first byte with entries. For example, with a 16-byte
        // header and only c=3 (2 pairs) and c=7 (5 pairs): bitmapAt_[3]=272, bitmapAt_[7]=304,
        // pairsAt_=336 and pairsBefore_[7]=2.
        bitmapAt_[c] = headerSize_ + 256 + kBitmapSize * present;
        pairsBefore_[c] = pairs;
        if (table_[c] == 0) continue;
        ++present;
        pairs += table_[c];
    }
    pairsAt_ = headerSize_ + 256 + kBitmapSize * present;
    // Only the bitmaps are checked here; each pair entry is checked when it is looked up.
    if (pairsAt_ > bytes_.size()) return refuse(false, "the index is shorter than its second-letter bitmaps");
    return true;
}

void FullTextIndex::Close() {
    bytes_.clear();
    bytes_.shrink_to_fit();
    // With open_ false, LookUpWord answers 0 until the next successful open.
    open_ = false;
    useStems_ = false;
    version_ = 0;
    stemLanguage_ = 0;
    table_.fill(0);
}

bool FullTextIndex::findPair(uint8_t first, uint8_t second, Pair* pair) const {
    if (table_[first] == 0) return false;
    const std::span<const uint8_t> bitmap(bytes_.data() + bitmapAt_[first], kBitmapSize);
    if (!BitSet(bitmap, second)) return false;
    // This continues the example: first byte 7 with a second-byte rank of 9 gives entry 2+9=11, at
    // 336+88=424. The sum is 64-bit so it cannot wrap.
    const uint64_t at = pairsAt_ + uint64_t{kPairSize} * (pairsBefore_[first] + BitsBelow(bitmap, second));
    winplat::ByteReader reader(bytes_);
    if (at > bytes_.size() || !reader.seek(static_cast<size_t>(at))) return refuse(false, "a pair entry lies past the index's end");
    pair->words = reader.u32();
    pair->pages = reader.u32();
    if (!reader.ok()) return refuse(false, "a pair entry lies past the index's end");
    return true;
}

uint32_t FullTextIndex::LookUpWord(const FoldingTable& fold, const uint8_t* word, size_t length,
                                   std::span<uint8_t> pageFlags, uint8_t flags) const {
    if (!open_ || !word) return 0;
    length = std::min(length, kMaxWord);
    // A word shorter than two bytes forms no key and marks nothing.
    if (length < 2) return 0;
    const std::span<const uint8_t> rest(word + 2, length - 2);
    const bool prefix = (flags & kIndexPrefix) != 0;
    std::array<std::pair<uint8_t, uint8_t>, 4> variants;
    const size_t count = KeyVariants(fold, word[0], word[1], variants);
    // The answer counts markings, not distinct pages, summed over every key variant that finds a
    // pair.
    uint32_t marked = 0;
    for (size_t v = 0; v < count; ++v) {
        Pair pair{};
        if (findPair(variants[v].first, variants[v].second, &pair)) marked += lookUpPair(fold, pair, rest, pageFlags, prefix);
    }
    return marked;
}

// Walks the pair's word block and marks the pages of every word whose remainder matches.
uint32_t FullTextIndex::lookUpPair(const FoldingTable& fold, Pair pair, std::span<const uint8_t> rest,
                                   std::span<uint8_t> pageFlags, bool prefix) const {
    winplat::ByteReader reader(bytes_);
    if (!reader.seek(pair.words)) return refuse(0u, "a word block lies past the index's end");
    // The word block holds a u16 count, one skipped byte, one length byte per word, and then the
    // remainders in order.
    const uint16_t n = reader.u16();
    reader.skip(1);
    const std::span<const uint8_t> lengths = reader.view(n);
    if (!reader.ok()) return refuse(0u, "a word block's lengths pass the index's end");
    uint32_t marked = 0;
    PageWalk pages;
    for (uint16_t k = 0; k < n; ++k) {
        const std::span<const uint8_t> remainder = reader.view(lengths[k]);
        if (!reader.ok()) return refuse(marked, "a word block's remainders pass the index's end");
        size_t m = remainder.size();
        if (m > 0 && remainder[m - 1] == '#') {
            // A stem: for stemmed searches only, and never as the beginning of longer words.
            if (!useStems_ || prefix) continue;
            --m;
        }
        // An exact match needs equal lengths. A prefix needs only rest to be no longer: rest "ab"
        // matches remainder "abc".
        if (prefix ? rest.size() > m : rest.size() != m) continue;
        bool equal = true;
        // The fold table is applied to the index's bytes only; the query's bytes are compared as
        // given.
        for (size_t i = 0; i < rest.size() && equal; ++i) equal = rest[i] == fold[remainder[i]];
        if (!equal) continue;
        // The page walk opens at the first match of this pair only. If it fails, ok stays false
        // and later matches mark nothing.
        if (!pages.opened) pages.ok = openPageWalk(pair.pages, pages);
        // k is the word's position in the block and also its place in the page block; k only
        // rises.
        if (pages.ok) marked += markPages(pages, k, pageFlags);
    }
    return marked;
}

bool FullTextIndex::openPageWalk(uint32_t pageBlock, PageWalk& walk) const {
    walk.opened = true;
    winplat::ByteReader reader(bytes_);
    if (!reader.seek(pageBlock)) return refuse(false, "a page block lies past the index's end");
    // The page block holds a u16 word count, one skipped byte, a u16 page count per word, and then
    // the page lists back to back.
    walk.words = reader.u16();
    reader.skip(1);
    walk.counts = winplat::ByteReader(reader.view(2u * size_t{walk.words}));
    if (!reader.ok()) return refuse(false, "a page block's counts pass the index's end");
    walk.word = 0;
    walk.at = reader.position();
    return true;
}

// Words are asked for in rising order, so the walk only moves on: each count is read once.
uint32_t FullTextIndex::markPages(PageWalk& walk, uint16_t word, std::span<uint8_t> pageFlags) const {
    if (word >= walk.words || word < walk.word) return refuse(0u, "a page block holds fewer words than its word block");
    // Skipped words move 'at' past their lists. With counts 3,1,4 and word 2 asked for, 'at' moves
    // by 6 and then by 2, and word 2 has 4 pages.
    for (; walk.word < word; ++walk.word, ++countsRead_) walk.at += 2u * uint64_t{walk.counts.u16()};
    const uint16_t count = walk.counts.u16();
    ++countsRead_;
    const uint64_t start = walk.at;
    // The walk moves past this word, so the next call resumes after it.
    ++walk.word;
    walk.at += 2u * uint64_t{count};
    winplat::ByteReader reader(bytes_);
    if (!walk.counts.ok() || start > bytes_.size() || !reader.seek(static_cast<size_t>(start)))
        return refuse(0u, "a page block's counts pass the index's end");
    uint32_t marked = 0;
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t page = reader.u16();
        if (!reader.ok()) return refuse(marked, "a page list passes the index's end");
        // Pages the document does not have are skipped: the rest of the index may still serve.
        if (page >= pageFlags.size()) continue;
        pageFlags[page] = 1;
        ++marked;
    }
    return marked;
}

int HasEmbeddedIndex(const char* documentPath) {
    VazaziFile document;
    // If the document cannot be opened, the answer is 0.
    if (!document.Open(documentPath, false)) return 0;
    CompanionTable table;
    table.Load(document);
    document.Close();
    return table.Find(kFullTextIndexCompanion) ? 1 : 0;
}

int OpenDocumentIndex(FullTextIndex& index, const char* documentPath, const std::string& openDocumentPath,
                      bool useStems) {
    char besidePath[kDocumentPathBuffer];
    // A "ful" file beside documentPath wins. One that exists but fails to open falls back to the
    // index embedded in openDocumentPath.
    if (MakeCompanionPath(documentPath, "ful", besidePath) && DiskFile::Exists(besidePath) &&
        index.Open(besidePath, useStems))
        return 1;
    uint32_t base = 0, size = 0;
    if (!FindCompanionInDocument(openDocumentPath, kFullTextIndexCompanion, &base, &size)) return 0;
    // The base and size limit the file to the embedded index, so its offsets count from the
    // index's start.
    return index.Open(openDocumentPath.c_str(), useStems, base, size);
}

}  // namespace lect32
