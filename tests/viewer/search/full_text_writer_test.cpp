// The document writer's full-text indexes read back by the reader and checked against a plain scan
// of the same page texts: every word, in either case, as a prefix, by its stems, and an index
// stored inside its document.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "search/full_text_index.h"
#include "store/system/store_parts.h"
#include "search/lemmatizer.h"
#include "search/search_folding.h"
#include "search/stem_search.h"
#include "search/text_buffer_search.h"
#include "store/system/document_paths.h"
#include "support/tool_runner.h"
#include "viewer/store/vazazi_test_support.h"
#include "winplat/cp1250.h"
#include "winplat/testing.h"
#include "../store/store_parts_in_force.h"

namespace {

using lect32::FullTextIndex;
using Pages = std::set<uint16_t>;

// A piece of a page's row: text (cp1250) or a control sequence stored as it stands.
struct Run {
    std::string bytes;
    bool code = false;
};

// Seven bytes stored raw inside page 1's word formát, between for and mát. The index must still
// hold formát as one word, which the end of the first written test checks.
const std::string kFormat("\x01\x00\x0A\xFF\xFF\x00\x01", 7);
// Four raw bytes on page 2, between praha and the next word.
const std::string kColour("\x02\x07\x09\x02", 4);

// Four pages of cp1250 text, one row each. Pages 0 to 2 begin with Praha, PRaha and praha, and
// page 3 begins with prahou.
const std::vector<std::vector<Run>> kPages = {
    {{"Praha je hlavn\xED m\xECsto, hrad na n\xED."}},
    {{"PRaha a for"}, {kFormat, true}, {"m\xE1t textu; hradu"}},
    {{"praha"}, {kColour, true}, {" \xC8" "as b\xEC\x9E\xED: (hradem) 12/3"}},
    {{"prahou \x9Alo hradby @home"}},
};

// The row as the writer receives it, control sequences included, which is also what ScannedPages
// scans.
std::string PageBytes(const std::vector<Run>& runs) {
    std::string out;
    for (const Run& run : runs) out += run.bytes;
    return out;
}

// Two lower-case hex digits per byte, high half first, so "\x02\x07" becomes "0207".
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15]};
    return out;
}

// The description's JSON: one row per page, control sequences as raw runs.
std::string Description(const std::string& name, bool inside, bool stems) {
    // Text runs go in as UTF-8 converted from cp1250, and control runs go in as hex under "raw".
    // The language is always 1029, and only the stems flag varies.
    std::string json = "{\"name\": \"" + name + "\", \"inside\": " + (inside ? "true" : "false") +
                       ", \"fullTextIndex\": {\"language\": 1029, \"stems\": " + (stems ? "true" : "false") +
                       "}, \"pages\": [";
    for (size_t p = 0; p < kPages.size(); ++p) {
        json += std::string(p ? ", " : "") + "{\"rows\": [{\"text\": [";
        for (size_t r = 0; r < kPages[p].size(); ++r) {
            const Run& run = kPages[p][r];
            json += r ? ", " : "";
            json += run.code ? "{\"raw\": \"" + Hex(run.bytes) + "\"}" : "\"" + winplat::cp1250::toUtf8(run.bytes) + "\"";
        }
        json += "]}]}";
    }
    return json + "]}";
}

// Runs the writer script over the description into the scratch folder. The folder then gets
// name.lcn and, unless the index is inside, name.ful. With stems, the stemmer's path goes in
// LCNWRITER_STEMMER. Returns whether the tool run succeeded.
bool Build(const vazazi_test::ScratchFolder& scratch, const std::string& name, bool inside, bool stems) {
    const std::filesystem::path description = scratch.host(name + ".json");
    std::ofstream(description) << Description(name, inside, stems);
    const std::string stemmer = stems ? std::string("LCNWRITER_STEMMER=") + LCNSTEM_PATH + " " : "";
    return tool_runner::run(stemmer + PYTHON_EXECUTABLE " -B " LCNWRITER_DIR " build " +
                            tool_runner::quoted(description) + " " + tool_runner::quoted(scratch.host("")));
}

// The words of the page texts, as the index should hold them: runs of letters, codes passed over.
std::set<std::string> TextWords() {
    std::set<std::string> words;
    for (const auto& runs : kPages) {
        std::string word;
        for (const Run& run : runs) {
            // A control run is skipped without ending the word, so for and mát join into formát.
            if (run.code) continue;
            // A space after the page's last run ends that page's last word.
            for (const char c : run.bytes + (&run == &runs.back() ? " " : "")) {
                if (!lect32::IsSearchSeparator(static_cast<uint8_t>(c))) {
                    word += c;
                } else {
                    // One-byte words are dropped, since the index finds nothing for a single byte.
                    if (word.size() >= 2) words.insert(word);
                    word.clear();
                }
            }
        }
    }
    return words;
}

// A view of the string's bytes, valid only while the string lives. In ScannedPages the page string
// is a temporary that lasts until the call returns.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The pages found folding through 'fold', as a reader's searches fold unless told to keep case.
Pages IndexPages(const FullTextIndex& index, std::string word, uint8_t flags,
                 const lect32::FoldingTable& fold = lect32::LowerCaseTable()) {
    // The query is folded first with the same table, so when folding, a capitalised query such as
    // Praha finds what praha finds.
    lect32::FoldText(fold, reinterpret_cast<uint8_t*>(word.data()), static_cast<int>(word.size()));
    std::vector<uint8_t> map(kPages.size(), 0);
    // The returned count is not needed; only the map is read.
    index.LookUpWord(fold, reinterpret_cast<const uint8_t*>(word.data()), word.size(), map, flags);
    Pages pages;
    for (size_t p = 0; p < map.size(); ++p)
        if (map[p]) pages.insert(static_cast<uint16_t>(p));
    return pages;
}

// The standard the index is held to: a plain search of each page's bytes, codes included.
Pages ScannedPages(const std::string& word, uint8_t flags, const lect32::FoldingTable& fold) {
    Pages pages;
    for (size_t p = 0; p < kPages.size(); ++p)
        if (lect32::SearchTextBuffer(fold, Bytes(PageBytes(kPages[p])), Bytes(word), flags, 0, nullptr))
            pages.insert(static_cast<uint16_t>(p));
    return pages;
}

class WrittenIndex : public ::testing::Test {
protected:
    void SetUp() override {
        // The writer is a Python script, so without python every test in this fixture is skipped.
        if (!tool_runner::run(PYTHON_EXECUTABLE " -c pass")) GTEST_SKIP() << "python3 cannot be run";
    }
    // The embedded-index test sets documentPath in StorePartsInForce, which all tests share, so it
    // is cleared after each one.
    void TearDown() override { lect32::StorePartsInForce().documentPath.clear(); }
    vazazi_test::ScratchFolder scratch;
};

TEST_F(WrittenIndex, FindsWhatAScanOfThePagesFinds) {
    ASSERT_TRUE(Build(scratch, "kniha", false, false));
    FullTextIndex index;
    // Stems are asked for, but none were written, so no stem language is reported.
    ASSERT_EQ(index.Open(scratch.windows("kniha.ful").c_str(), true), 1);
    EXPECT_EQ(index.GetStemLanguage(), 0) << "no stems were asked for";
    const std::set<std::string> words = TextWords();
    ASSERT_GE(words.size(), 20u);
    for (const int keepCase : {0, 1}) {
        const lect32::FoldingTable& fold = lect32::FoldingFor(keepCase);
        for (std::string word : words) {
            // Each word is tried as written, in cp1250 lower case, and by its first two and three
            // bytes. A prefix lookup is held to a scan with kTermMayEndInsideWord.
            for (const std::string& query : {word, winplat::cp1250::lower(word), word.substr(0, 2), word.substr(0, 3)}) {
                SCOPED_TRACE(query + (keepCase ? " keeping case" : " folded"));
                if (query.size() < 2) continue;
                EXPECT_EQ(IndexPages(index, query, 0, fold), ScannedPages(query, 0, fold));
                EXPECT_EQ(IndexPages(index, query, lect32::kIndexPrefix, fold),
                          ScannedPages(query, lect32::kTermMayEndInsideWord, fold));
            }
        }
    }
    // prahou on page 3 is not found by an exact lookup of praha.
    EXPECT_EQ(IndexPages(index, "praha", 0), (Pages{0, 1, 2})) << "Praha, PRaha, praha";
    EXPECT_EQ(IndexPages(index, "form\xE1t", 0), Pages{1}) << "a code inside the word";
}

TEST_F(WrittenIndex, InsideTheDocumentAsCompanionFour) {
    ASSERT_TRUE(Build(scratch, "vnitrni", true, false));
    ASSERT_TRUE(Build(scratch, "vedle", false, false));
    // Built inside, the index goes into the .lcn, and no .ful is written beside it.
    ASSERT_FALSE(std::filesystem::exists(scratch.host("vnitrni.ful")));
    EXPECT_EQ(lect32::HasEmbeddedIndex(scratch.windows("vnitrni.lcn").c_str()), 1);
    EXPECT_EQ(lect32::HasEmbeddedIndex(scratch.windows("vedle.lcn").c_str()), 0);
    EXPECT_EQ(lect32::HasEmbeddedIndex(scratch.windows("none.lcn").c_str()), 0);

    FullTextIndex index;
    lect32::StorePartsInForce().documentPath = scratch.windows("vnitrni.lcn").c_str();
    // The index is read from inside the document itself.
    ASSERT_EQ(lect32::OpenDocumentIndex(index, scratch.windows("vnitrni.lcn").c_str(), lect32::StorePartsInForce().documentPath, false), 1);
    EXPECT_EQ(IndexPages(index, "hradby", 0), Pages{3});
    lect32::StorePartsInForce().documentPath = scratch.windows("vedle.lcn").c_str();
    // vedle.lcn holds no index, so the .ful beside it is opened instead.
    ASSERT_EQ(lect32::OpenDocumentIndex(index, scratch.windows("vedle.lcn").c_str(), lect32::StorePartsInForce().documentPath, false), 1) << "the file beside";
    EXPECT_EQ(IndexPages(index, "hradby", 0), Pages{3});
    std::filesystem::remove(scratch.host("vedle.ful"));
    // With neither an embedded index nor a .ful beside the document, opening returns 0.
    EXPECT_EQ(lect32::OpenDocumentIndex(index, scratch.windows("vedle.lcn").c_str(), lect32::StorePartsInForce().documentPath, false), 0) << "neither";
}

TEST_F(WrittenIndex, StemsMadeByTheWordFormsLibraryMatchTheStemWalk) {
    // Skipped, not failed, when the library or the Czech dictionary is missing.
    if (!MLIB_BUILT) GTEST_SKIP() << "libmlib.so was not built: libhunspell-dev is not installed";
    if (!std::filesystem::exists("/usr/share/hunspell/cs_CZ.dic")) GTEST_SKIP() << "hunspell-cs is not installed";
    ASSERT_TRUE(Build(scratch, "kmeny", false, true));
    FullTextIndex index;
    ASSERT_EQ(index.Open(scratch.windows("kmeny.ful").c_str(), true), 1);
    ASSERT_EQ(index.GetStemLanguage(), 1029);

    // A Windows-style path to the program in the build's program folder, set as the module path so
    // that Load looks for the library there.
    std::string program = "C:" PROGRAM_FOLDER "/lect32.exe";
    std::replace(program.begin(), program.end(), '/', '\\');
    winplat::testing::setModulePath(nullptr, program);
    lect32::Lemmatizer lemmatizer;
    ASSERT_EQ(lemmatizer.Load(), 1);
    ASSERT_EQ(lemmatizer.OpenDictionary(index.GetStemLanguage(), false), 1);
    for (const char* query : {"hradem", "hradu", "hrad", "hradby", "m\xECsta"}) {
        SCOPED_TRACE(query);
        // Zeroed so the query ends with a NUL. StemWord replaces it in place with the stem and
        // sets length.
        uint8_t stem[lect32::kMaxStem + 1] = {};
        std::memcpy(stem, query, std::strlen(query));
        uint8_t length = 0;
        ASSERT_EQ(lemmatizer.StemWord(stem, &length), 1);
        const std::string term(reinterpret_cast<const char*>(stem), length);
        Pages walked;
        // The pages where the stem walk over each page finds the stem, to compare with an exact
        // index lookup of the same stem.
        for (size_t p = 0; p < kPages.size(); ++p)
            if (lect32::SearchTextBufferByStems(lect32::LowerCaseTable(), Bytes(PageBytes(kPages[p])), Bytes(term), 0, 0, nullptr, lemmatizer))
                walked.insert(static_cast<uint16_t>(p));
        // Every query finds at least one page, so the comparison is never between two empty sets.
        EXPECT_FALSE(walked.empty());
        EXPECT_EQ(IndexPages(index, term, 0), walked) << "stem " << term;
    }
    winplat::testing::clearModulePaths();
}

}  // namespace
