/*
 * Reads keyword indexes and turns their terms into entries and page choices. An index is a record
 * file with the extension .lix beside a document, or, for a set with one member, a companion
 * section inside the document. KeywordIndexReader opens either form and parses one of its type-2
 * records into terms. CollectKeywordTerms walks every member and record and keys each term by
 * member, record and position. ReadKeywordTerm and ChooseKeywordTerm read that key back as member
 * in the top byte, record in the next and position in the low 16 bits, then reread the single
 * record.
 */
#include "navigate/keyword_index.h"

#include <cstring>

#include "navigate/linked_document_set.h"
#include "navigate/member_strings.h"
#include "page/view/link_tooltips.h"
#include "store/containers/mem_reader.h"
#include "store/records/companion_files.h"
#include "store/strings/doc_string_table.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: keyword index");
// A reference is a page word followed by two bytes that are skipped.
constexpr uint32_t kReferenceSize = 4;
// A term's smallest stored form: its reference count and its text length.
constexpr uint32_t kSmallestTerm = 4;

// Example: "C:\docs\book.dat" gives "C:\docs\book.lix". A path with no dot, or whose last dot lies
// in a folder name, gives an empty path.
std::string indexPathBeside(const std::string& documentPath) {
    const size_t name = documentPath.find_last_of("\\/:");
    const size_t dot = documentPath.rfind('.');
    if (dot == std::string::npos || (name != std::string::npos && dot < name)) return {};
    return documentPath.substr(0, dot) + ".lix";
}

std::string memberPath(const LinkedDocumentSet& set, uint8_t member) {
    char path[MAX_PATH] = {};
    set.GetMemberPath(member, path);
    return path;
}

bool readTerm(MemReader& reader, KeywordTerm& term) {
    uint16_t references = 0;
    if (!reader.ReadWord(references)) return false;
    // Checked before the resize, so a damaged count cannot make the vector grow past what the
    // record can hold.
    if (uint32_t{references} * kReferenceSize > reader.remaining()) return false;
    term.pages.resize(references);
    for (uint16_t& page : term.pages) {
        if (!reader.ReadWord(page) || !reader.Skip(2)) return false;
    }
    uint16_t length = 0;
    if (!reader.ReadWord(length) || length > reader.remaining()) return false;
    const auto* text = reinterpret_cast<const char*>(reader.data() + reader.position());
    // The text need not end in a zero byte: strnlen stops at 'length'. Example: length 6 holding
    // "abc" and three zeros gives "abc", and all 6 bytes are skipped.
    term.text.assign(text, strnlen(text, length));
    return reader.Skip(length) != 0;
}

}  // namespace

bool ParseKeywordRecord(MemReader& reader, std::vector<KeywordTerm>& terms) {
    terms.clear();
    uint16_t count = 0;
    if (!reader.ReadWord(count)) return refuse(false, "the record has no term count");
    // Every term takes at least 4 bytes, so a count that needs more than remains is refused before
    // anything is resized.
    if (uint32_t{count} * kSmallestTerm > reader.remaining()) {
        return refuse(false, "the term count is larger than the record holds");
    }
    terms.resize(count);
    for (KeywordTerm& term : terms) {
        if (!readTerm(reader, term)) {
            // Emptied on failure, so callers never see a part of the record's terms.
            terms.clear();
            return refuse(false, "a term reaches past the end of its record");
        }
    }
    return true;
}

bool KeywordIndexReader::Open(const std::string& documentPath, bool inside) {
    // Closed first, so that a failed open leaves the reader with no file.
    file_.Close();
    const std::string beside = indexPathBeside(documentPath);
    if (beside.empty()) return false;
    // A file beside the document is used in preference to one inside it, and 'inside' is consulted
    // only when no such file exists.
    if (DiskFile::Exists(beside.c_str())) return file_.Open(beside.c_str(), false) == 1;
    if (!inside) return false;
    VazaziFile document;
    if (document.Open(documentPath.c_str(), false) != 1) return false;
    CompanionTable table;
    table.Load(document);
    document.Close();
    const std::optional<CompanionPlace> place = table.Find(kCompanion);
    // The index is opened as the region of the document file given by the companion table's base
    // and size.
    return place && file_.Open(documentPath.c_str(), false, place->base, place->size) == 1;
}

bool KeywordIndexReader::ReadRecord(int n, std::vector<KeywordTerm>& terms) {
    terms.clear();
    // Only record numbers below kRecords that exist with type 2 are read.
    if (!file_.IsOpen() || n < 0 || n >= kRecords || !file_.HasRecord(static_cast<int16_t>(n), 2)) return false;
    MemReader reader;
    if (!file_.ReadRecord(2, static_cast<int16_t>(n), reader)) return refuse(false, "a record cannot be read");
    return ParseKeywordRecord(reader, terms);
}

bool DetectKeywordIndex(const LinkedDocumentSet& set) {
    const uint16_t members = set.GetMemberCount();
    for (uint16_t m = 0; m < members; ++m) {
        const std::string path = memberPath(set, static_cast<uint8_t>(m));
        const std::string beside = indexPathBeside(path);
        // A member whose path has no extension ends the search at once with false.
        if (beside.empty()) return false;
        if (DiskFile::Exists(beside.c_str())) return true;
        KeywordIndexReader reader;
        // An index inside the document counts only for a set with one member, as in
        // CollectKeywordTerms.
        if (members == 1 && reader.Open(path, true)) return true;
    }
    return false;
}

std::vector<KeywordEntry> CollectKeywordTerms(const LinkedDocumentSet& set) {
    std::vector<KeywordEntry> entries;
    const uint16_t members = set.GetMemberCount();
    std::vector<KeywordTerm> terms;
    // The member must fit the single byte it gets in the key.
    for (uint16_t m = 0; m < members && m <= 0xFF; ++m) {
        KeywordIndexReader reader;
        if (!reader.Open(memberPath(set, static_cast<uint8_t>(m)), members == 1)) continue;
        for (int record = 0; record < KeywordIndexReader::kRecords; ++record) {
            if (!reader.ReadRecord(record, terms)) continue;
            for (size_t at = 0; at < terms.size(); ++at) {
                // Empty terms are skipped but 'at' still counts them, so each key holds the term's
                // true position in its record.
                if (terms[at].text.empty()) continue;
                entries.push_back({std::move(terms[at].text),
                                   KeywordKey(static_cast<uint8_t>(m), static_cast<uint8_t>(record),
                                              static_cast<uint16_t>(at))});
            }
        }
    }
    return entries;
}

bool ReadKeywordTerm(const LinkedDocumentSet& set, uint32_t key, KeywordTerm& term) {
    const auto member = static_cast<uint8_t>(key >> 24);
    const auto record = static_cast<int>((key >> 16) & 0xFF);
    const auto position = static_cast<size_t>(key & 0xFFFF);
    // A key whose member lies past the set's members reads as no term.
    if (member >= set.GetMemberCount()) return false;
    KeywordIndexReader reader;
    std::vector<KeywordTerm> terms;
    if (!reader.Open(memberPath(set, member), set.GetMemberCount() == 1) || !reader.ReadRecord(record, terms) ||
        position >= terms.size()) {
        return false;
    }
    term = std::move(terms[position]);
    return true;
}

std::string ShownPageTitle(std::string title) {
    // The tooltip mark is removed only from the start of the title.
    if (title.starts_with(kTooltipPrefix)) title.erase(0, kTooltipPrefix.size());
    return title;
}

KeywordChoice ChooseKeywordTerm(DocStringTable& titles, LinkedDocumentSet& set, uint32_t key) {
    KeywordChoice choice;
    choice.member = static_cast<uint8_t>(key >> 24);
    KeywordTerm term;
    // When the term cannot be read or has no pages, the choice keeps its default kind and carries
    // only the member.
    if (!ReadKeywordTerm(set, key, term) || term.pages.empty()) return choice;
    if (term.pages.size() == 1) {
        choice.kind = KeywordChoice::Kind::Page;
        choice.page = term.pages[0];
        return choice;
    }
    choice.kind = KeywordChoice::Kind::ChoosePage;
    char title[DocStringTable::kBufferSize];
    for (const uint16_t page : term.pages) {
        if (page > 0x7FFF) continue;  // no string number names it
        std::string shown;
        // A page whose title reads empty is left out of the list, so the list can hold fewer
        // entries than the term has pages.
        if (ReadMemberString(titles, set, static_cast<int16_t>(page), title, choice.member) > 0)
            shown = ShownPageTitle(title);
        if (!shown.empty()) choice.titledPages.emplace_back(std::move(shown), page);
    }
    return choice;
}

}  // namespace lect32
