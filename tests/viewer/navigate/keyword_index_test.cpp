// Keyword indexes read beside a document or from inside it: records parsed field by field with
// every count and length held to the record, terms of several members listed each with its own
// key, and no index file ever made by reading.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "navigate/keyword_index.h"
#include "navigate/linked_document_set.h"
#include "store/containers/mem_reader.h"
#include "store/containers/mem_writer.h"
#include "store/records/vazazi_file.h"
#include "viewer/store/vazazi_test_support.h"

namespace {

using lect32::KeywordEntry;
using lect32::KeywordIndexReader;
using lect32::KeywordTerm;
using lect32::VazaziFile;

// Writes a 16-bit value low byte first, the byte order every record built here uses.
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Lays out a keyword record: a u16 term count, then per term a u16 reference count, two u16 words
// per reference (the page, then a second word), a u16 text length and the text bytes with no
// terminator. For example, {"ab", {1, 2}} takes 2 + 8 + 2 + 2 = 14 bytes.
std::vector<uint8_t> encode(const std::vector<KeywordTerm>& terms) {
    std::vector<uint8_t> out;
    put16(out, static_cast<uint16_t>(terms.size()));
    for (const KeywordTerm& term : terms) {
        put16(out, static_cast<uint16_t>(term.pages.size()));
        for (uint16_t page : term.pages) {
            put16(out, page);
            // The second word of each reference is filled with a value no expected page list
            // contains, so a parser that took it for a page would fail the comparisons.
            put16(out, 0xBEEF);  // not the reader's
        }
        put16(out, static_cast<uint16_t>(term.text.size()));
        out.insert(out.end(), term.text.begin(), term.text.end());
    }
    return out;
}

// An empty body is never loaded, so the "no bytes" case reaches ParseKeywordRecord with an empty
// reader instead of stopping at LoadFromMemory.
bool parse(const std::vector<uint8_t>& body, std::vector<KeywordTerm>& terms) {
    lect32::MemReader reader;
    if (!body.empty() && !reader.LoadFromMemory(body.data(), static_cast<uint32_t>(body.size()))) return false;
    return lect32::ParseKeywordRecord(reader, terms);
}

// Each record is stored under type 2 with its given number, which becomes the middle part of a
// keyword key. The ASSERTs here return only from this helper, not from the calling test.
void writeIndex(const std::string& path, const std::vector<std::pair<int, std::vector<KeywordTerm>>>& records) {
    VazaziFile file;
    ASSERT_EQ(file.Create(path.c_str(), 1), 0);
    for (const auto& [n, terms] : records) {
        lect32::MemWriter writer;
        writer.Begin();
        const std::vector<uint8_t> body = encode(terms);
        writer.WriteBytesLong(body.data(), static_cast<uint32_t>(body.size()));
        ASSERT_EQ(writer.End(), 0);
        ASSERT_TRUE(file.WriteRecord(2, static_cast<int16_t>(n), writer));
    }
    file.Close();
}

// Covers a term with no pages, one page, a repeated page, a page above 32767 (which must read back
// unsigned), and an empty text.
const std::vector<KeywordTerm> kTerms = {
    {"pr\xe1vo", {}}, {"Pravidlo", {12}}, {"p\xf8\xedklad", {3, 9, 3, 40000}}, {"", {5}}};

TEST(KeywordRecordTest, TermsWithNoneOneAndSeveralReferences) {
    std::vector<KeywordTerm> terms;
    ASSERT_TRUE(parse(encode(kTerms), terms));
    EXPECT_EQ(terms, kTerms);
    ASSERT_TRUE(parse(encode({}), terms));
    EXPECT_TRUE(terms.empty());
}

// Each case cuts or stretches one field of a record of two terms by a byte either way.
TEST(KeywordRecordTest, CountsAndLengthsAreHeldToTheRecord) {
    const std::vector<KeywordTerm> two = {{"ab", {1, 2}}, {"cde", {7}}};
    // The offsets used below follow from this layout: 0 is the term count, 2 is the first term's
    // reference count, and 22 = 2 + 14 + 2 + 4 is the last term's text length.
    const std::vector<uint8_t> good = encode(two);  // 2 + (2+8+2+2) + (2+4+2+3) = 27 bytes
    ASSERT_EQ(good.size(), 27u);
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        bool parses;
    };
    // Overwrites the two bytes at 'at' with a little-endian value, leaving the rest of the good
    // record alone.
    auto with = [&](size_t at, uint16_t value) {
        std::vector<uint8_t> body = good;
        body[at] = static_cast<uint8_t>(value);
        body[at + 1] = static_cast<uint8_t>(value >> 8);
        return body;
    };
    // With a count of 7, the 25 bytes after the count cannot hold even seven 4-byte empty terms. A
    // text one byte shorter leaves 'e' behind, which is read as trailing bytes after the terms.
    const std::vector<Case> cases = {
        {"whole", good, true},
        {"one byte short", {good.begin(), good.end() - 1}, false},
        {"a byte more after the last term", [&] { auto b = good; b.push_back(0); return b; }(), true},
        {"term count one more", with(0, 3), false},
        {"term count past every term's smallest form", with(0, 7), false},
        {"first term's references one more", with(2, 3), false},
        {"last text one byte longer", with(22, 4), false},
        {"last text one byte shorter", with(22, 2), true},  // its last byte left over, as after the terms
        {"no bytes", {}, false},
        {"count only, zero", {0, 0}, true},
        {"count only, one", {1, 0}, false},
    };
    for (const Case& c : cases) {
        // The list starts non-empty so that a failed parse is seen to clear it rather than leave
        // earlier contents.
        std::vector<KeywordTerm> terms = {{"stale", {1}}};
        EXPECT_EQ(parse(c.body, terms), c.parses) << c.what;
        if (!c.parses) {
            EXPECT_TRUE(terms.empty()) << c.what;
        }
    }
    std::vector<KeywordTerm> shorter;
    // A count of 1 reads only the first term and leaves the second term's bytes unread as trailing
    // data.
    ASSERT_TRUE(parse(with(0, 1), shorter)) << "a smaller count reads the terms it names";
    EXPECT_EQ(shorter, std::vector<KeywordTerm>{two[0]});
    ASSERT_TRUE(parse(with(22, 2), shorter));
    EXPECT_EQ(shorter.back().text, "cd");
}

TEST(KeywordRecordTest, TextEndsAtAZeroInsideItsLength) {
    // The stated length is 5, but the text read stops at the zero byte, so "cd" is dropped.
    std::vector<uint8_t> body = encode({{std::string("ab\0cd", 5), {4}}});
    std::vector<KeywordTerm> terms;
    ASSERT_TRUE(parse(body, terms));
    ASSERT_EQ(terms.size(), 1u);
    EXPECT_EQ(terms[0].text, "ab");
}

class KeywordIndexTest : public ::testing::Test {
protected:
    // Library calls get the scratch file's windows-form path, while std::filesystem checks use
    // scratch.host for the same file.
    std::string path(const std::string& name) const { return scratch.windows(name); }
    // Creates an empty container so that a member file exists with no index inside it.
    void document(const std::string& name) {
        VazaziFile file;
        ASSERT_EQ(file.Create(path(name).c_str(), 1), 0);
    }
    static std::vector<std::string> texts(const std::vector<KeywordEntry>& entries) {
        std::vector<std::string> out;
        for (const KeywordEntry& e : entries) out.push_back(e.text);
        return out;
    }
    vazazi_test::ScratchFolder scratch;
    // Handed to every set; it is opened only in the term-choosing test, where member 0's titles
    // come from it.
    VazaziFile openDocument;
};

TEST_F(KeywordIndexTest, TwoMembersSharingATermListItTwiceEachToItsOwnPages) {
    document("a.lcn");
    document("b.lcn");
    writeIndex(path("a.lix"), {{0, {{"spole\xe8n\xfd", {4}}, {"jen A", {1, 2}}}}, {255, {{"posledn\xed", {9}}}}});
    writeIndex(path("b.lix"), {{3, {{"", {1}}, {"spole\xe8n\xfd", {7, 8}}}}});
    lect32::LinkedDocumentSet set{openDocument};
    ASSERT_EQ(set.AddMember(path("a.lcn"), true), 0);
    ASSERT_EQ(set.AddMember(path("b.lcn"), true), 1);
    EXPECT_TRUE(lect32::DetectKeywordIndex(set));

    // Entries follow member order, then record order, then term order; a term shared by two
    // members is listed once per member. The empty text in b.lix gets no entry but still uses
    // index 0, so b's shared term is term 1.
    const std::vector<KeywordEntry> entries = lect32::CollectKeywordTerms(set);
    const std::vector<KeywordEntry> expected = {{"spole\xe8n\xfd", lect32::KeywordKey(0, 0, 0)},
                                                {"jen A", lect32::KeywordKey(0, 0, 1)},
                                                {"posledn\xed", lect32::KeywordKey(0, 255, 0)},
                                                {"spole\xe8n\xfd", lect32::KeywordKey(1, 3, 1)}};
    EXPECT_EQ(entries, expected);
    // The key packs the member into the top byte, the record number into the next byte and the
    // term index into the low 16 bits.
    EXPECT_EQ(lect32::KeywordKey(1, 3, 1), 0x01030001u);

    KeywordTerm term;
    ASSERT_TRUE(lect32::ReadKeywordTerm(set, expected[0].key, term));
    EXPECT_EQ(term.pages, std::vector<uint16_t>{4});
    ASSERT_TRUE(lect32::ReadKeywordTerm(set, expected[3].key, term));
    EXPECT_EQ(term.pages, (std::vector<uint16_t>{7, 8}));
    // Record 3 of member 1 holds two terms, so index 2 is out of range; the set has only members 0
    // and 1.
    EXPECT_FALSE(lect32::ReadKeywordTerm(set, lect32::KeywordKey(1, 3, 2), term)) << "past the record's terms";
    EXPECT_FALSE(lect32::ReadKeywordTerm(set, lect32::KeywordKey(2, 0, 0), term)) << "no such member";
}

TEST_F(KeywordIndexTest, NoIndexAnywhereIsDetectedAsNoneAndCreatesNothing) {
    document("a.lcn");
    lect32::LinkedDocumentSet set{openDocument};
    set.AddMember(path("a.lcn"), true);
    EXPECT_FALSE(lect32::DetectKeywordIndex(set));
    EXPECT_TRUE(lect32::CollectKeywordTerms(set).empty());
    KeywordTerm term;
    EXPECT_FALSE(lect32::ReadKeywordTerm(set, 0, term));
    // Looking for an index and reading nothing must leave no a.lix behind.
    EXPECT_FALSE(std::filesystem::exists(scratch.host("a.lix")));

    lect32::LinkedDocumentSet dotless{openDocument};
    dotless.AddMember(path("bez"), true);
    writeIndex(path("bez.lix"), {{0, {{"x", {1}}}}});
    // bez.lix exists on disk, yet a member named without an extension is still not given an index.
    EXPECT_FALSE(lect32::DetectKeywordIndex(dotless)) << "a name without an extension has no index";
}

// The index stored inside the document as companion container 3 counts for a set of one member
// only, and reading it makes no file beside the document.
class InsideIndexTest : public KeywordIndexTest {
protected:
    // Builds an index in a scratch file, takes its bytes and deletes the file, so that the only
    // copy of the index sits inside one.lcn.
    void SetUp() override {
        writeIndex(path("inner.lix"), {{1, {{"uvnit\xf8", {6}}}}});
        std::ifstream in(scratch.host("inner.lix"), std::ios::binary);
        const std::vector<uint8_t> inner{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::filesystem::remove(scratch.host("inner.lix"));

        constexpr uint32_t kBase = 1 << 20;
        VazaziFile outer;
        ASSERT_EQ(outer.Create(path("one.lcn").c_str(), 1), 0);
        // The table is a leading zero byte, a u16 entry count of 4, then a (base, size) pair of
        // u32 values for each entry. Only entry 3 is non-zero, pointing at kBase.
        std::vector<uint8_t> table = {0};
        put16(table, 4);
        for (int n = 0; n < 4; ++n) {
            const uint32_t base = n == 3 ? kBase : 0, size = n == 3 ? static_cast<uint32_t>(inner.size()) : 0;
            for (uint32_t v : {base, size}) {
                for (int b = 0; b < 4; ++b) table.push_back(static_cast<uint8_t>(v >> (8 * b)));
            }
        }
        lect32::MemWriter writer;
        writer.Begin();
        writer.WriteBytesLong(table.data(), static_cast<uint32_t>(table.size()));
        ASSERT_EQ(writer.End(), 0);
        // The table is stored as record type 14, number 0.
        ASSERT_TRUE(outer.WriteRecordByType(14, 0, writer));
        outer.Close();
        // The index bytes are written at kBase through a plain stream after Close, outside any
        // record the container keeps.
        std::fstream file(scratch.host("one.lcn"), std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(kBase);
        file.write(reinterpret_cast<const char*>(inner.data()), static_cast<std::streamsize>(inner.size()));
        ASSERT_TRUE(file.good());
    }
};

TEST_F(InsideIndexTest, SingleMemberReadsItsInsideIndex) {
    lect32::LinkedDocumentSet set{openDocument};
    set.AddMember(path("one.lcn"), true);
    EXPECT_TRUE(lect32::DetectKeywordIndex(set));
    const std::vector<KeywordEntry> entries = lect32::CollectKeywordTerms(set);
    EXPECT_EQ(entries, (std::vector<KeywordEntry>{{"uvnit\xf8", lect32::KeywordKey(0, 1, 0)}}));
    KeywordTerm term;
    // Record 1 of the inner index becomes key (0, 1, 0), exactly as a beside-the-document index
    // would.
    ASSERT_TRUE(lect32::ReadKeywordTerm(set, lect32::KeywordKey(0, 1, 0), term));
    EXPECT_EQ(term.pages, std::vector<uint16_t>{6});
    EXPECT_FALSE(std::filesystem::exists(scratch.host("one.lix"))) << "choosing a term creates no index file";
}

TEST_F(InsideIndexTest, InsideIndexIsIgnoredInASetOfSeveral) {
    document("other.lcn");
    lect32::LinkedDocumentSet set{openDocument};
    set.AddMember(path("one.lcn"), true);
    set.AddMember(path("other.lcn"), true);
    // The same one.lcn with its inside index is not used once a second member joins the set.
    EXPECT_FALSE(lect32::DetectKeywordIndex(set));
    EXPECT_TRUE(lect32::CollectKeywordTerms(set).empty());
    KeywordTerm term;
    EXPECT_FALSE(lect32::ReadKeywordTerm(set, lect32::KeywordKey(0, 1, 0), term));
}

}  // namespace

// The document writer's keyword index of a small document, beside it and inside it, read back
// term for term with the pages the description gives.
#include "viewer/shell/open_fixture.h"

namespace {

// "keywordIndex" lists records in order, each record a list of terms, so the expected keys use
// record 0 for the first list and record 1 for the second. The %s is replaced before building.
const char* const kWrittenIndex = R"({"name": "kniha", "title": "Kniha",
  "pages": [{"title": "Jedna", "rows": [{"text": "a"}]}, {"title": "Dva", "rows": [{"text": "b"}]}],
  "keywordIndex": [[{"term": "hypertext", "pages": [0, 1]}, {"term": "jeden", "pages": [1]}],
                   [{"term": "bez stran", "pages": []}]]%s})";

std::string writtenIndex(bool inside) {
    std::string json = kWrittenIndex;
    // Replaces the placeholder with the "inside" flag, or removes it for an index beside the
    // document.
    json.replace(json.find("%s"), 2, inside ? R"(, "inside": true)" : "");
    return json;
}

// A parameter of true builds the index inside the document, false builds kniha.lix beside it.
class WrittenIndexTest : public KeywordIndexTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WrittenIndexTest, ReaderFindsTheWrittenTermsAndPages) {
    REQUIRE_DOCUMENT_WRITER();
    ASSERT_TRUE(open_fixture::build(scratch, "kniha", writtenIndex(GetParam())));
    EXPECT_EQ(std::filesystem::exists(scratch.host("kniha.lix")), !GetParam());
    lect32::LinkedDocumentSet set{openDocument};
    set.AddMember(path("kniha.lcn"), true);
    EXPECT_TRUE(lect32::DetectKeywordIndex(set));
    const std::vector<KeywordEntry> entries = lect32::CollectKeywordTerms(set);
    EXPECT_EQ(entries, (std::vector<KeywordEntry>{{"hypertext", lect32::KeywordKey(0, 0, 0)},
                                                  {"jeden", lect32::KeywordKey(0, 0, 1)},
                                                  {"bez stran", lect32::KeywordKey(0, 1, 0)}}));
    const std::vector<std::vector<uint16_t>> pages = {{0, 1}, {1}, {}};
    // The loop is bounded by both sizes so that a count mismatch, already reported above, cannot
    // index past either vector.
    for (size_t i = 0; i < entries.size() && i < pages.size(); ++i) {
        KeywordTerm term;
        ASSERT_TRUE(lect32::ReadKeywordTerm(set, entries[i].key, term)) << i;
        EXPECT_EQ(term.pages, pages[i]) << i;
    }
    EXPECT_EQ(std::filesystem::exists(scratch.host("kniha.lix")), !GetParam()) << "nothing made beside it";
}

INSTANTIATE_TEST_SUITE_P(BesideAndInside, WrittenIndexTest, ::testing::Bool());

}  // namespace

#include "store/strings/doc_string_table.h"

namespace {

// Choosing a term: none, one or several references; the page list titled from the term's own
// member, pages with empty titles left out.
TEST_F(KeywordIndexTest, ChoosingATermLeadsByItsReferences) {
    // Both members get titles for pages 1, 3 and 300, with prefix A or B so the test can see which
    // member a title came from.
    for (const char* name : {"a.lcn", "b.lcn"}) {
        VazaziFile file;
        ASSERT_EQ(file.Create(path(name).c_str(), 1), 0);
        lect32::DocStringTable names(file);
        const std::string prefix = name[0] == 'a' ? "A" : "B";
        for (int16_t page : {1, 3, 300}) {
            const std::string title = prefix + std::to_string(page);
            ASSERT_EQ(names.WriteString(page, title.c_str(), static_cast<uint8_t>(title.size())), 1);
        }
        // Tooltip pages, listed by their names alone; one with nothing after the prefix is not.
        ASSERT_EQ(names.WriteString(7, "#TOOLTIP#Tip", 12), 1);
        // A tooltip name with nothing after the prefix is meant to give page 8 no title.
        ASSERT_EQ(names.WriteString(8, "#TOOLTIP#", 9), 1);
    }
    // The a.lix terms have none, one, several and tooltip references in that order. Page 2 and
    // page 5 get no title in either member.
    writeIndex(path("a.lix"), {{0, {{"nic", {}}, {"jedna", {5}}, {"v\xed" "ce", {3, 2, 1, 300}}, {"tip", {7, 8, 1}}}}});
    writeIndex(path("b.lix"), {{9, {{"v\xed" "ce", {1, 2, 3}}, {"mimo", {0x8000, 2}}}}});
    // ChooseKeywordTerm reads titles through 'titles', which is built on this open document.
    ASSERT_EQ(openDocument.Open(path("a.lcn").c_str(), false), 1) << "member 0 is the open document";
    lect32::LinkedDocumentSet set{openDocument};
    set.AddMember(path("a.lcn"), true);
    set.AddMember(path("b.lcn"), true);
    lect32::DocStringTable titles(openDocument);
    using Kind = lect32::KeywordChoice::Kind;
    using Titled = std::vector<std::pair<std::string, uint16_t>>;

    // A term with no references gives Stay.
    EXPECT_EQ(lect32::ChooseKeywordTerm(titles, set, lect32::KeywordKey(0, 0, 0)).kind, Kind::Stay);
    const lect32::KeywordChoice one = lect32::ChooseKeywordTerm(titles, set, lect32::KeywordKey(0, 0, 1));
    EXPECT_EQ(one.kind, Kind::Page);
    EXPECT_EQ(one.page, 5) << "straight to its page, whatever its title";
    const lect32::KeywordChoice several = lect32::ChooseKeywordTerm(titles, set, lect32::KeywordKey(0, 0, 2));
    EXPECT_EQ(several.kind, Kind::ChoosePage);
    EXPECT_EQ(several.member, 0);
    // References keep their stored order (3, 2, 1, 300), and untitled page 2 is left out.
    EXPECT_EQ(several.titledPages, (Titled{{"A3", 3}, {"A1", 1}, {"A300", 300}}));
    EXPECT_EQ(lect32::ChooseKeywordTerm(titles, set, lect32::KeywordKey(0, 0, 3)).titledPages,
              (Titled{{"Tip", 7}, {"A1", 1}}));
    const lect32::KeywordChoice other = lect32::ChooseKeywordTerm(titles, set, lect32::KeywordKey(1, 9, 0));
    EXPECT_EQ(other.member, 1);
    // The B titles show that pages of member 1 are titled from b.lcn even though 'titles' reads
    // a.lcn.
    EXPECT_EQ(other.titledPages, (Titled{{"B1", 1}, {"B3", 3}}));
    const lect32::KeywordChoice beyond = lect32::ChooseKeywordTerm(titles, set, lect32::KeywordKey(1, 9, 1));
    // Both references lack titles, yet the kind is still ChoosePage with an empty list rather than
    // Stay.
    EXPECT_EQ(beyond.kind, Kind::ChoosePage);
    EXPECT_TRUE(beyond.titledPages.empty()) << "page 2 has no title, 0x8000 no string";
    // Record 9 of member 1 holds two terms, so index 2 names nothing and gives Stay.
    EXPECT_EQ(lect32::ChooseKeywordTerm(titles, set, lect32::KeywordKey(1, 9, 2)).kind, Kind::Stay);
}

}  // namespace
