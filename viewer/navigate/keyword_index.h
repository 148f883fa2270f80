// A document's keyword index: terms, each with the pages that treat it. It lies beside the
// document as a record file named like it with the extension "lix", or, for a document that
// links no others, inside the document's own file as companion container 3. Its numbered records
// 0 to 255 each hold a group of terms:
//   u16 n terms, then per term: u16 c references of 4 bytes (u16 page, 2 bytes unused), u16 L,
//   L bytes of text (cp1250).
// The reader only reads keyword indexes: nothing here creates or writes a file.
#ifndef LECT32_NAVIGATE_KEYWORD_INDEX_H
#define LECT32_NAVIGATE_KEYWORD_INDEX_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "store/records/vazazi_file.h"

namespace lect32 {

class LinkedDocumentSet;
class MemReader;

struct KeywordTerm {
    std::string text;
    std::vector<uint16_t> pages;
    bool operator==(const KeywordTerm&) const = default;
};

// One record's terms, read field by field; false (and no terms) for a record whose counts or
// lengths reach past its end.
bool ParseKeywordRecord(MemReader& reader, std::vector<KeywordTerm>& terms);

class KeywordIndexReader {
public:
    static constexpr int kRecords = 256;
    static constexpr int kCompanion = 3;

    // The index of the document at 'documentPath': the ".lix" file beside it, else, when
    // 'inside' is set, companion container 3 of the document's own file. True when one is open.
    bool Open(const std::string& documentPath, bool inside);
    void Close() { file_.Close(); }
    // Numbered record n's terms; false when it is missing or damaged.
    bool ReadRecord(int n, std::vector<KeywordTerm>& terms);

private:
    VazaziFile file_;
};

// A term of the list of all terms of a linked set: its text and where it lies.
struct KeywordEntry {
    std::string text;
    uint32_t key = 0;  // member << 24 | record << 16 | position in the record
    bool operator==(const KeywordEntry&) const = default;
};

inline uint32_t KeywordKey(uint8_t member, uint8_t record, uint16_t position) {
    return uint32_t{member} << 24 | uint32_t{record} << 16 | position;
}

// Whether some member of the set has a keyword index: a ".lix" beside it, or, in a set of one
// member, companion container 3. A member path without an extension ends the search with false.
bool DetectKeywordIndex(const LinkedDocumentSet& set);
// Every non-empty term of every member's index, in member, record and position order.
std::vector<KeywordEntry> CollectKeywordTerms(const LinkedDocumentSet& set);
// The term a key names, read again from its member's index (never creating one); false when it
// is not there.
bool ReadKeywordTerm(const LinkedDocumentSet& set, uint32_t key, KeywordTerm& term);

class DocStringTable;

// A page's title as lists show it: a tooltip page's name without its leading "#TOOLTIP#".
std::string ShownPageTitle(std::string title);

// What choosing a term leads to: nowhere (no reference: the list stays), straight to its one
// page, or to a choice among its pages, each listed by its title from the term's member (pages
// with empty titles are left out).
struct KeywordChoice {
    enum class Kind : uint8_t { Stay, Page, ChoosePage };
    Kind kind = Kind::Stay;
    uint8_t member = 0;
    uint16_t page = 0;
    std::vector<std::pair<std::string, uint16_t>> titledPages;
};
KeywordChoice ChooseKeywordTerm(DocStringTable& titles, LinkedDocumentSet& set, uint32_t key);

}  // namespace lect32

#endif
