// The open document's pages through DocumentPages, over documents the document writer builds:
// every page of the demonstration document with its name, a page's keyword items, related pages
// and own style, missing and damaged page records refused with the check that refused them,
// other members reached only through the document activation, and the demonstration document's
// first page shown in an LCNPAGE window against its golden.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "page/window/document_pages.h"
#include "store/system/store_parts.h"
#include "page/layout/document_view.h"
#include "page/layout/page_record.h"
#include "page/page_parts.h"
#include "page/layout/table_object_row.h"
#include "page_test_support.h"
#include "store/system/document_paths.h"
#include "store/records/document_tables.h"
#include "store/system/file_name_table.h"
#include "store/containers/mem_writer.h"
#include "store/records/vazazi_file.h"
#include "text/colour_table.h"
#include "text/font_cache.h"
#include "text/font_faces.h"
#include "text/style_sheet.h"
#include "text/text_formatter.h"
#include "winplat/testing.h"
#include "winplat/user.h"
#include "winplat_harness/harness.h"
#include "text/text_parts.h"
#include "../store/store_parts_in_force.h"
#include "../text/text_parts_in_force.h"

namespace {

using lect32::DocumentPages;
using lect32::PageContent;
using lect32::PageKeyword;
using lect32::PageRecordParts;
using lect32::PageRelation;
using page_test::Bytes;

// Tests DocumentPages over documents the external document writer builds, checking them against
// values that Python scripts compute from the same JSON descriptions. The fixture writes
// descriptions into a scratch folder, runs the writer, opens the built document and sets it as the
// document path of the store parts in force. For damaged input it encodes one page through the
// writer's page encoder, keeps the offsets of the marked fields, and either patches or cuts those
// bytes before handing them to SplitPageRecord or writing them back as the page's record.
// Subclasses add two member documents switched through a test activation, and an LCNPAGE window
// over the sample, compared with a golden image.
const std::filesystem::path kTools = std::filesystem::path(LCNWRITER_DIR).parent_path();
// The tools folder is passed to every script as its first argument and put on sys.path, so the
// scripts import lcnwriter from there.
const std::filesystem::path kSample = kTools.parent_path() / "samples" / "ukazka.json";

// Splits one script output line at tabs. A trailing empty field yields no element: the line
// "P\t0\t1\t2\t3\t" gives five fields, not six.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) out.push_back(field);
    return out;
}

// What a description says of its pages, in the documents' own bytes (cp1250), as Python reads
// the description: the reader under test plays no part.
struct ExpectedPage {
    int16_t number = 0;
    // The script counts a page with no rows as having one, as len(rows or [0]).
    uint16_t rows = 0;
    uint16_t flags = 0;
    int16_t width = 0;
    std::string name;
    std::vector<PageKeyword> keywords;
    std::vector<PageRelation> relations;
};

// Prints a P line for each page, then a K line for each keyword and an R line for each relation. A
// page's number defaults to its index, relations are padded with zeros to three values, and the
// link number becomes 0 when the page's relationFormat is below 2 (2 by default).
constexpr char kDescribePages[] = R"(import json, sys
sys.path.insert(0, sys.argv[1])
from lcnwriter import pagestyle
d = json.load(open(sys.argv[2], encoding="utf-8"))
out = sys.stdout.buffer
for i, p in enumerate(d["pages"]):
    n = p.get("number", i)
    s = pagestyle.style(p.get("style"))
    name = d.get("names", {}).get(str(n), "").encode("cp1250")
    out.write(b"P\t%d\t%d\t%d\t%d\t%s\n" % (n, len(p.get("rows") or [0]), s["flags"], s["width"], name))
    for key, text in p.get("keywords", []):
        out.write(b"K\t%d\t%s\n" % (key, text.encode("cp1250")))
    for r in p.get("relations", []):
        page, link, number = (list(r) + [0, 0])[:3]
        out.write(b"R\t%d\t%d\t%d\n" % (page, link, number if p.get("relationFormat", 2) >= 2 else 0))
)";

// A page record as the writer encodes it (hex on the first line), then its marked fields (name,
// offset, width).
constexpr char kEncodePage[] = R"(import json, sys
sys.path.insert(0, sys.argv[1])
from lcnwriter import page
d = json.load(open(sys.argv[2], encoding="utf-8"))
b = page.page_record(d["pages"][int(sys.argv[3])])
print(b.bytes().hex())
for name, offset, width in b.marks:
    print("%s\t%d\t%d" % (name, offset, width))
)";

// A field of the encoded record by its dotted name, such as "relations.count", with its byte
// offset and width.
struct Mark {
    std::string name;
    size_t offset = 0;
    size_t width = 0;
};

// Two hex digits per byte, so "0a1f" gives {0x0A, 0x1F}; an odd last digit is dropped.
Bytes fromHex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Fields of one page, in cp1250.
const std::string kPartsDocument = R"({"name": "casti",
  "names": {"0": "Strana s částmi", "1": "Jedna", "2": "Dvě", "3": "Tři", "4": "Čtyři"},
  "properties": {"allowCopy": 0},
  "pageDefaults": {"flags": 6, "width": 480, "backColour": 7},
  "pages": [
    {"number": 0, "rows": [{"text": "Text strany"}, {"style": 1, "text": "a druhý řádek"}],
     "objects": [{"kind": "picture", "width": 10, "height": 10}],
     "keywords": [[7, "kotva"], [300, "slovo s háčky"]],
     "relations": [[3, 0, 0], [4, 1, 2]],
     "style": {"flags": 12326, "width": 333, "backColour": 5, "bannerOn": 1, "bannerStyle": 3,
               "pageLinks": [[1, 0], [2, 1], [-1, 0]], "timedPage": 1, "timedLink": 2, "timedTicks": 20,
               "templatePage": 4}},
    {"number": 1, "relations": [[2, 0, 9]], "relationFormat": 1, "style": {"flags": 2, "width": 250}},
    {"number": 2}, {"number": 3}, {"number": 4}]})";

class DocumentPagesTest : public ::testing::Test {
protected:
    // The subclasses test IsSkipped after calling this, since it may skip the test.
    void SetUp() override { REQUIRE_DOCUMENT_WRITER(); }
    // The document path lives in the shared store parts, so clearing it keeps later tests from
    // seeing this test's document.
    void TearDown() override {
        document_.Close();
        lect32::StorePartsInForce().documentPath.clear();
    }

    std::filesystem::path describe(const std::string& name, const std::string& json) const {
        const auto description = scratch_.host(name + ".json");
        std::ofstream(description) << json;
        return description;
    }
    // The writer builds into the scratch folder, where path() looks for the document.
    bool build(const std::filesystem::path& description) const {
        return tool_runner::run(page_test::writer() + " build " + tool_runner::quoted(description) + " " +
                                tool_runner::quoted(scratch_.host("")));
    }
    bool build(const std::string& name, const std::string& json) const { return build(describe(name, json)); }
    std::string path(const std::string& name) const { return scratch_.windows(name + ".lcn"); }
    // The path is set only when the open succeeds, leaving an earlier path as it was otherwise.
    bool open(const std::string& name, bool writable = false) {
        if (document_.Open(path(name).c_str(), writable) != 1) return false;
        lect32::StorePartsInForce().documentPath = path(name).c_str();
        return true;
    }
    // The script file is overwritten on every call; -B stops Python writing a bytecode cache
    // beside it.
    std::string python(const char* script, const std::string& arguments) const {
        const auto file = scratch_.host("script.py");
        std::ofstream(file) << script;
        return tool_runner::output(std::string(PYTHON_EXECUTABLE) + " -B " + tool_runner::quoted(file) + " " +
                                   tool_runner::quoted(kTools) + " " + arguments);
    }
    // A P line starts a page; the K and R lines after it go to that page, the most recently added.
    std::vector<ExpectedPage> expectedPages(const std::filesystem::path& description) const {
        std::vector<ExpectedPage> pages;
        std::stringstream lines(python(kDescribePages, tool_runner::quoted(description)));
        for (std::string line; std::getline(lines, line);) {
            const std::vector<std::string> f = fields(line);
            if (f[0] == "P") {
                // The name is the sixth field; when it is empty the line has only five fields, so
                // it falls back to "".
                pages.push_back({static_cast<int16_t>(std::stoi(f[1])), static_cast<uint16_t>(std::stoi(f[2])),
                                 static_cast<uint16_t>(std::stoi(f[3])), static_cast<int16_t>(std::stoi(f[4])),
                                 f.size() > 5 ? f[5] : "", {}, {}});
            } else if (f[0] == "K") {
                pages.back().keywords.push_back({static_cast<uint16_t>(std::stoi(f[1])), f[2]});
            } else if (f[0] == "R") {
                pages.back().relations.push_back({static_cast<int16_t>(std::stoi(f[1])), static_cast<uint8_t>(std::stoi(f[2])),
                                                  static_cast<uint16_t>(std::stoi(f[3]))});
            }
        }
        return pages;
    }
    // Page 'page' of the description as the writer encodes it, and its marked fields.
    Bytes encodedPage(const std::filesystem::path& description, int page, std::vector<Mark>& marks) const {
        std::stringstream lines(python(kEncodePage, tool_runner::quoted(description) + " " + std::to_string(page)));
        std::string hex;
        std::getline(lines, hex);
        for (std::string line; std::getline(lines, line);) {
            const std::vector<std::string> f = fields(line);
            marks.push_back({f[0], std::stoul(f[1]), std::stoul(f[2])});
        }
        return fromHex(hex);
    }
    // Replaces page record 'page' of the open (writable) document.
    void storePage(int16_t page, const Bytes& record) {
        lect32::MemWriter writer;
        vazazi_test::fill(writer, record);
        ASSERT_EQ(document_.WriteRecord(DocumentPages::kPageTable, page, writer), 1);
    }
    // The rows the content holds, read as the page window's view reads them.
    static uint16_t rowsOf(const Bytes& content) {
        lect32::DocumentView view(lect32::PageServices{}, lect32::ViewServices{nullptr, nullptr, lect32::TableObjectReader(nullptr, {}, &lect32::TextPartsInForce()), &lect32::TextPartsInForce()});
        winplat::ByteReader in(content);
        EXPECT_TRUE(view.LoadPage(in));
        EXPECT_EQ(in.remaining(), 0u) << "the content is exactly what the view reads";
        return view.RowCount();
    }

    vazazi_test::ScratchFolder scratch_;
    lect32::VazaziFile document_;
    // Declared after document_, so it is built over a document object that already exists.
    DocumentPages pages_{document_};
};

TEST_F(DocumentPagesTest, EveryPageOfTheSampleReadsWithItsName) {
    ASSERT_TRUE(build(kSample));
    ASSERT_TRUE(open("ukazka"));
    const std::vector<ExpectedPage> expected = expectedPages(kSample);
    // The sample's description holds nine pages.
    ASSERT_EQ(expected.size(), 9u);
    for (const ExpectedPage& e : expected) {
        SCOPED_TRACE(e.number);
        PageContent content;
        ASSERT_TRUE(pages_.ReadPage(e.number, 0, content));
        EXPECT_EQ(content.name, e.name);
        EXPECT_EQ(pages_.PageName(0, e.number), e.name);
        EXPECT_EQ(rowsOf(content.content), e.rows);
        // Unary plus promotes the narrow fields to int, so both sides compare and print as
        // numbers.
        EXPECT_EQ(+content.style.flags, e.flags);
        EXPECT_EQ(+content.style.width, e.width);
        // LastRead keeps the page number, keywords and relations of the most recent successful
        // read.
        EXPECT_EQ(pages_.LastRead().page, e.number);
        EXPECT_EQ(pages_.LastRead().keywords, e.keywords);
        EXPECT_EQ(pages_.LastRead().relations, e.relations);
    }
}

TEST_F(DocumentPagesTest, KeywordsRelatedPagesAndOwnStyleArrive) {
    const auto description = describe("casti", kPartsDocument);
    ASSERT_TRUE(build(description));
    ASSERT_TRUE(open("casti"));
    const std::vector<ExpectedPage> expected = expectedPages(description);
    ASSERT_EQ(expected.size(), 5u);

    PageContent content;
    ASSERT_TRUE(pages_.ReadPage(0, DocumentPages::kActiveMember, content));
    // The name arrives in the document's cp1250 bytes, not in UTF-8.
    EXPECT_EQ(content.name, "Strana s \xE8\xE1stmi");
    EXPECT_EQ(pages_.LastRead().keywords, (std::vector<PageKeyword>{{7, "kotva"}, {300, "slovo s h\xE1\xE8ky"}}));
    EXPECT_EQ(pages_.LastRead().keywords, expected[0].keywords);
    EXPECT_EQ(pages_.LastRead().relations, (std::vector<PageRelation>{{3, 0, 0}, {4, 1, 2}}));
    // These values are those of page 0's style in kPartsDocument: bannerOn and bannerStyle land in
    // group20, pageLinks in links, the timed page, link and ticks in the group2000 fields,
    // templatePage in trailingId.
    const lect32::PageStyle& s = content.style;
    EXPECT_EQ(+s.flags, 12326);
    EXPECT_EQ(+s.width, 333);
    EXPECT_EQ(+s.backgroundColour, 5);
    EXPECT_EQ(+s.group20[0], 1);
    EXPECT_EQ(+s.group20[1], 3);
    EXPECT_EQ(+s.links[0].id, 1);
    EXPECT_EQ(+s.links[1].id, 2);
    EXPECT_EQ(+s.links[1].value, 1);
    EXPECT_EQ(+s.links[2].id, -1);
    EXPECT_EQ(+s.group2000Word1, 1);
    EXPECT_EQ(+s.group2000Byte, 2);
    EXPECT_EQ(+s.group2000Word2, 20);
    EXPECT_EQ(+s.trailingId, 4);
    // The description's two rows; the picture object does not add a row.
    EXPECT_EQ(rowsOf(content.content), 2);

    // The whole record the same way, the objects inside the content.
    PageRecordParts parts;
    // ReadPageRecord splits the same record into its parts; its content must equal what ReadPage
    // returned.
    ASSERT_TRUE(pages_.ReadPageRecord(0, 0, parts));
    EXPECT_EQ(parts.content, content.content);
    EXPECT_EQ(parts.keywords, expected[0].keywords);

    // The format before 2 stores no link numbers: the style after the list still reads whole.
    ASSERT_TRUE(pages_.ReadPage(1, 0, content));
    EXPECT_EQ(pages_.LastRead().relations, (std::vector<PageRelation>{{2, 0, 0}}));
    EXPECT_EQ(+content.style.width, 250);
    EXPECT_EQ(content.name, "Jedna");
}

TEST_F(DocumentPagesTest, DefaultStyleAndCopyingComeFromTheProperties) {
    ASSERT_TRUE(build("casti", kPartsDocument));
    ASSERT_TRUE(build(kSample));
    ASSERT_TRUE(build(kSample.parent_path() / "chranene.json"));
    struct Case {
        const char* document;
        bool copy;
        int16_t width;
        uint8_t back;
    };
    // The parts document's defaults come from its pageDefaults (width 480, background 7) and its
    // copying from allowCopy 0.
    for (const Case& c : {Case{"casti", false, 480, 7}, Case{"ukazka", true, 560, 15}, Case{"chranene", false, 560, 3}}) {
        SCOPED_TRACE(c.document);
        ASSERT_TRUE(open(c.document));
        EXPECT_EQ(pages_.CopyAllowed(0), c.copy);
        const lect32::PageStyle defaults = pages_.DefaultStyle(0);
        EXPECT_EQ(+defaults.width, c.width);
        EXPECT_EQ(+defaults.backgroundColour, c.back);
    }
}

TEST_F(DocumentPagesTest, MissingPagesAreRefused) {
    ASSERT_TRUE(build("casti", kPartsDocument));
    ASSERT_TRUE(open("casti"));
    // Page 5 is one past the last page; -1 and 32767 are the signed extremes tried.
    for (const int16_t page : {int16_t{5}, int16_t{-1}, int16_t{32767}}) {
        SCOPED_TRACE(page);
        winplat::testing::DebugCapture log;
        // Filled beforehand so a refused read can be seen to leave the content as it was.
        PageContent content{"untouched", {}, {1, 2}, {}};
        EXPECT_FALSE(pages_.ReadPage(page, 0, content));
        EXPECT_TRUE(log.contains("page " + std::to_string(page) + " has no record that can be read")) << log.text();
        EXPECT_EQ(content.name, "untouched");
        EXPECT_EQ(content.content, (Bytes{1, 2}));
    }
    // With the document closed the same call fails for a different reason, which the log names.
    document_.Close();
    winplat::testing::DebugCapture log;
    PageContent content;
    EXPECT_FALSE(pages_.ReadPage(0, 0, content));
    EXPECT_TRUE(log.contains("no document is open")) << log.text();
}

// Every record cut short, and every count or length of it set past its end, is refused through
// the whole path, a record file and all (the sanitizers watch the reads).
TEST_F(DocumentPagesTest, DamagedRecordsAreRefused) {
    const auto description = describe("casti", kPartsDocument);
    ASSERT_TRUE(build(description));
    std::vector<Mark> marks;
    const Bytes record = encodedPage(description, 0, marks);
    ASSERT_GT(record.size(), 100u);
    ASSERT_TRUE(open("casti", true));
    PageContent content;
    ASSERT_TRUE(pages_.ReadPage(0, 0, content));

    // Every prefix shorter than the whole record, from empty upward, must fail both when split
    // directly and when stored and read back.
    for (size_t cut = 0; cut < record.size(); ++cut) {
        SCOPED_TRACE(cut);
        PageRecordParts parts;
        EXPECT_FALSE(lect32::SplitPageRecord(std::span(record).first(cut), parts));
        if (cut == 0) continue;  // the record file keeps no empty body to read back
        storePage(0, Bytes(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_FALSE(pages_.ReadPage(0, 0, content));
    }
    int patched = 0;
    // Only fields whose last name part is count, length or size are patched. Each gets 0x7FFF and
    // 0xFFFF, low byte first, so 0x7FFF is written as FF 7F.
    for (const Mark& m : marks) {
        const std::string last = m.name.substr(m.name.rfind('.') + 1);
        if (last != "count" && last != "length" && last != "size") continue;
        for (const int value : {0x7FFF, 0xFFFF}) {
            SCOPED_TRACE(m.name + " " + std::to_string(value));
            Bytes damaged = record;
            damaged[m.offset] = static_cast<uint8_t>(value);
            damaged[m.offset + 1] = static_cast<uint8_t>(value >> 8);
            storePage(0, damaged);
            winplat::testing::DebugCapture log;
            EXPECT_FALSE(pages_.ReadPage(0, 0, content));
            EXPECT_TRUE(log.contains("page 0 is damaged")) << log.text();
            ++patched;
        }
    }
    // Two values for each of at least nine such fields gives 18 patches.
    EXPECT_GE(patched, 2 * 9) << "rows, row parts, objects, object parts, keywords and relations";
}

// Each part's own check says it refused.
TEST_F(DocumentPagesTest, RefusalsNameTheirCheck) {
    const auto description = describe("casti", kPartsDocument);
    ASSERT_TRUE(build(description));
    std::vector<Mark> marks;
    const Bytes record = encodedPage(description, 0, marks);
    PageRecordParts intact;
    ASSERT_TRUE(lect32::SplitPageRecord(record, intact));
    // The intact record splits with nothing left over: its length is the whole encoding.
    ASSERT_EQ(intact.length, record.size());
    const auto markAt = [&](const std::string& name) {
        for (const Mark& m : marks) {
            if (m.name == name) return m.offset;
        }
        ADD_FAILURE() << "no mark " << name;
        return size_t{0};
    };
    // Cuts are measured from the content's size; cut(content) ends the record where the keyword
    // items would begin.
    const size_t content = intact.content.size();
    const size_t relations = markAt("relations.count");
    // Entries of five bytes from after the count to the record's end, less the style's own bytes.
    const size_t fitting = (record.size() - relations - 2) / 5;
    // Writes the value over two bytes, low byte first, into a copy of the record.
    const auto patched = [&](size_t offset, int value) {
        Bytes b = record;
        b[offset] = static_cast<uint8_t>(value);
        b[offset + 1] = static_cast<uint8_t>(value >> 8);
        return b;
    };
    const auto cut = [&](size_t length) { return Bytes(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length)); };
    struct Case {
        const char* what;
        Bytes record;
        const char* says;
        bool said = true;
    };
    // Each case must be refused; said tells whether its message must appear in the log or must
    // not.
    const Case cases[] = {
        {"rows past the record", patched(markAt("rows.count"), 0x7FFF), "page record refused: row count"},
        {"objects past the record", patched(markAt("objects.count"), 0x7FFF), "lect32: page objects: refused"},
        {"cut after the content", cut(content), "the record ends before its keyword items"},
        {"cut inside the keyword bytes", cut(content + 1), "the record ends before its keyword items"},
        {"cut after the keyword bytes", cut(content + 2), "keyword items damaged"},
        {"keywords past the record", patched(markAt("keywords.keyed.count"), 0x7FFF), "keyword items damaged"},
        {"cut before the relation format", cut(relations - 1), "the record ends before its related pages"},
        {"relations past the record", patched(relations, 0x7FFF), "related-page count 32767 larger than the record holds"},
        {"one relation too many", patched(relations, static_cast<int>(fitting + 1)), "larger than the record holds"},
        {"as many relations as fit", patched(relations, static_cast<int>(fitting)), "larger than the record holds", false},
        {"cut before the style", cut(markAt("style.flags") - 2), "the record ends before the page's own style"},
        {"cut inside the style", cut(record.size() - 1), "the page's own style is cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        winplat::testing::DebugCapture log;
        PageRecordParts parts;
        EXPECT_FALSE(lect32::SplitPageRecord(c.record, parts));
        EXPECT_EQ(log.contains(c.says), c.said) << log.text();
    }
}

// Bytes after the style are not the page's: the parts end where the style does.
TEST_F(DocumentPagesTest, BytesAfterTheStyleAreLeftAlone) {
    const auto description = describe("casti", kPartsDocument);
    ASSERT_TRUE(build(description));
    std::vector<Mark> marks;
    Bytes record = encodedPage(description, 0, marks);
    const size_t length = record.size();
    // Three extra bytes after the style; the split must still report the encoding's own length and
    // read the style from its place.
    record.insert(record.end(), {9, 9, 9});
    PageRecordParts parts;
    ASSERT_TRUE(lect32::SplitPageRecord(record, parts));
    EXPECT_EQ(parts.length, length);
    EXPECT_EQ(+parts.style.width, 333);
}

// Two members, the document activation switching the open record file between them.
class MemberPagesTest : public DocumentPagesTest {
protected:
    // alfa and beta each have one page named after them, with default widths 300 and 400; only
    // beta forbids copying. alfa is left open.
    void SetUp() override {
        DocumentPagesTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(build("alfa", R"({"name": "alfa", "names": {"0": "Alfa"}, "pageDefaults": {"flags": 2, "width": 300},
                                      "pages": [{"number": 0}]})"));
        ASSERT_TRUE(build("beta", R"({"name": "beta", "names": {"0": "Beta"}, "pageDefaults": {"flags": 2, "width": 400},
                                      "properties": {"allowCopy": 0}, "pages": [{"number": 0}]})"));
        ASSERT_TRUE(open("alfa"));
    }
    // Members 0 and 1 open; any other member fails to open and leaves the active one.
    void activation() {
        // The getter reports active_. The setter records every requested member and only reopens
        // for members 0 and 1, changing active_ only when that open succeeds.
        pages_.activation = {[this] { return active_; },
                             [this](int8_t member) {
                                 switches_.push_back(member);
                                 if (member != 0 && member != 1) return;
                                 if (document_.Open(path(member ? "beta" : "alfa").c_str(), false) == 1) active_ = member;
                             }};
    }
    // Starts at 0 because SetUp opened alfa.
    int8_t active_ = 0;
    std::vector<int8_t> switches_;
};

TEST_F(MemberPagesTest, WithoutTheActivationOnlyTheOpenDocumentIsRead) {
    PageContent content;
    winplat::testing::DebugCapture log;
    // Member 1 cannot be read while no activation is set, and its page name comes back empty.
    EXPECT_FALSE(pages_.ReadPage(0, 1, content));
    EXPECT_TRUE(log.contains("another member of the linked documents cannot be reached")) << log.text();
    EXPECT_EQ(pages_.PageName(1, 0), "");
    // Member 0 and the active-member value both read the open alfa.
    for (const uint8_t member : {uint8_t{0}, DocumentPages::kActiveMember}) {
        ASSERT_TRUE(pages_.ReadPage(0, member, content));
        EXPECT_EQ(content.name, "Alfa");
    }
}

TEST_F(MemberPagesTest, AnotherMemberIsReadActiveAndThePreviousOneComesBack) {
    activation();
    PageContent content;
    ASSERT_TRUE(pages_.ReadPage(0, 1, content));
    EXPECT_EQ(content.name, "Beta");
    EXPECT_EQ(+pages_.DefaultStyle(1).width, 400);
    EXPECT_FALSE(pages_.CopyAllowed(1));
    EXPECT_EQ(pages_.PageName(1, 0), "Beta");
    // Reading member 1 switched to beta and back, leaving alfa active.
    EXPECT_EQ(active_, 0);
    EXPECT_EQ(pages_.PageName(DocumentPages::kActiveMember, 0), "Alfa");
    EXPECT_EQ(+pages_.DefaultStyle(0).width, 300);
    EXPECT_TRUE(pages_.CopyAllowed(0));
    // The active member itself is read without a switch.
    switches_.clear();
    ASSERT_TRUE(pages_.ReadPage(0, 0, content));
    EXPECT_TRUE(switches_.empty());
}

TEST_F(MemberPagesTest, AMemberThatCannotBeActivatedIsRefused) {
    activation();
    winplat::testing::DebugCapture log;
    PageContent content;
    // Member 2 is refused by the setter, so the read fails and alfa stays active.
    EXPECT_FALSE(pages_.ReadPage(0, 2, content));
    EXPECT_TRUE(log.contains("the member cannot be made the active document")) << log.text();
    EXPECT_EQ(active_, 0);
    ASSERT_TRUE(pages_.ReadPage(0, DocumentPages::kActiveMember, content));
    EXPECT_EQ(content.name, "Alfa");
}

TEST_F(MemberPagesTest, ActivatingSwitchesAndTellsTheHook) {
    activation();
    std::vector<uint8_t> told;
    pages_.hooks.documentActivated = [&](uint8_t member) { told.push_back(member); };
    // Only the first call switches; the active-member value and the already active member call no
    // setter, yet the hook is told of every call.
    pages_.ActivateDocument(1);
    EXPECT_EQ(active_, 1);
    pages_.ActivateDocument(DocumentPages::kActiveMember);
    pages_.ActivateDocument(1);
    EXPECT_EQ(switches_, (std::vector<int8_t>{1})) << "255 and the active member switch nothing";
    EXPECT_EQ(told, (std::vector<uint8_t>{1, DocumentPages::kActiveMember, 1}));
    PageContent content;
    ASSERT_TRUE(pages_.ReadPage(0, DocumentPages::kActiveMember, content));
    // After switching to 1, the active member is beta.
    EXPECT_EQ(content.name, "Beta");
}

// The document's page windows lay out, paint and print with the text parts they are given, not
// with those in force: their views, banners and tables take them.
TEST_F(DocumentPagesTest, PageWindowParamsCarryTheTextPartsGiven) {
    lect32::TextParts own;
    lect32::TextParts inForce;
    // The parts in force must be inForce, so params pointing at own show the given parts were used
    // rather than those in force.
    ASSERT_EQ(&lect32::TextPartsInForce(), &inForce);
    lect32::PageParts pageParts{lect32::StorePartsInForce()};
    const lect32::PageWindowParams params = lect32::DocumentPageParams(pages_, own, pageParts);
    EXPECT_EQ(params.view.text, &own);
    EXPECT_EQ(params.view.styles, &own.styleSheet);
    EXPECT_EQ(params.view.colours, &own.colours);
    EXPECT_EQ(params.banner.text, &own);
    EXPECT_EQ(params.banner.styles, &own.styleSheet);
    EXPECT_EQ(params.banner.colours, &own.colours);
    EXPECT_TRUE(params.view.readTable);
}

// The sample open with its tables loaded, as opening a document loads them, and an LCNPAGE window
// made with DocumentPageParams.
class SamplePageWindowTest : public DocumentPagesTest {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    // Loads the style sheet, colours, fonts and file names from the sample as opening a document
    // does, then registers the LCNPAGE class the windows are made from.
    void SetUp() override {
        DocumentPagesTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(build(kSample));
        ASSERT_TRUE(open("ukazka"));
        page_test::UseTestText();
        ASSERT_TRUE(lect32::TextPartsInForce().styleSheet.Load(document_));
        ASSERT_TRUE(lect32::TextPartsInForce().colours.Load(document_));
        ASSERT_TRUE(lect32::TextPartsInForce().documentFonts.Load(document_, lect32::PlatformFaceProbe()));
        lect32::StorePartsInForce().documentFileNames.LoadFromDocument(1, nullptr, &document_);
        ASSERT_TRUE(lect32::RegisterPageWindowClass());
    }
    // Destroys the window before releasing fonts and tables in force, so they are emptied for
    // later tests that share them.
    void TearDown() override {
        if (window_) DestroyWindow(window_);
        lect32::TextPartsInForce().formatter.ReleaseFonts();
        lect32::TextPartsInForce().textFonts.Clear();
        lect32::TextPartsInForce().markerFonts.Clear();
        lect32::TextPartsInForce().documentFonts.main.Clear();
        lect32::TextPartsInForce().styleSheet.Reset();
        lect32::TextPartsInForce().colours.Clear();
        lect32::StorePartsInForce().documentFileNames.Clear();
        lect32::StorePartsInForce().documentFileNames.folders().Clear();
        DocumentPagesTest::TearDown();
    }
    lect32::PageWindow& Open() {
        // The params go to CreateWindowExA as the creation parameter; OnSize is called directly so
        // the page lays out at the test size.
        lect32::PageWindowParams params = lect32::DocumentPageParams(pages_, lect32::TextPartsInForce(), parts_);
        window_ = CreateWindowExA(0, "LCNPAGE", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                  nullptr, &params);
        EXPECT_NE(window_, nullptr);
        auto* page = lect32::PageWindowOf(window_);
        page->OnSize(kWidth, kHeight);
        return *page;
    }

    winplat::test::Harness harness_{
        {.width = kWidth, .height = kHeight, .goldenFolder = PAGE_GOLDEN_DIR, .diffFolder = "", .startMs = 1000}};
    // The test font source makes the text drawn match the goldens.
    winplat::testing::ScopedFontSource face_{winplat::testing::FontSource::Test};
    lect32::PageParts parts_{lect32::StorePartsInForce()};  // the reader's: its sound player and clipboard view
    HWND window_ = nullptr;
};

// The window's pages play on its reader's player, copy through its reader's clipboard view, show
// its reader's cursors, list temporary files in its reader's table, answer to its reader's popups
// and switch members with its pages' switch; they take their reader's default object sounds,
// printer of text objects, embedded files, link stepping and timed ticks: a second reader's window
// is handed its own.
TEST_F(SamplePageWindowTest, TheWindowsPagesAreHandedTheirReadersParts) {
    lect32::PageWindow& window = Open();
    const lect32::PageServices& services = window.View().GetPage().Services();
    EXPECT_EQ(services.sounds, &parts_.soundPlayer);
    EXPECT_EQ(services.clipboardView, &parts_.clipboardView);
    EXPECT_EQ(services.cursors, &parts_.cursors);
    EXPECT_EQ(services.tempFiles, &parts_.tempFiles);
    EXPECT_EQ(services.popups, &parts_.popups);
    EXPECT_EQ(services.activation, &pages_.activation);
    EXPECT_EQ(services.objectSounds, &parts_.objectSoundSource);
    EXPECT_EQ(services.textObjectPrinter, &parts_.textObjectPrinter);
    EXPECT_EQ(services.embeddedFiles, &parts_.embeddedFiles);
    EXPECT_EQ(services.timedTicks, &parts_.timedTicks);
    EXPECT_EQ(&window.View().LinkStepping(), &parts_.linkStep);
}

// The reader's question whether the viewer is closing reaches the banner of its page window, even
// when handed in after the window was made: the banner then stops painting.
TEST_F(SamplePageWindowTest, TheBannerAsksItsReadersClosingQuestion) {
    lect32::PageWindow& window = Open();
    EXPECT_FALSE(window.GetBanner().ViewerClosing());
    // Unary plus turns each captureless lambda into a function pointer; set after the window was
    // made, the banner still sees each change, so it asks the parts on every call.
    parts_.bannerClosingQuery = +[] { return true; };
    EXPECT_TRUE(window.GetBanner().ViewerClosing());
    parts_.bannerClosingQuery = +[] { return false; };
    EXPECT_FALSE(window.GetBanner().ViewerClosing());
}

TEST_F(SamplePageWindowTest, FirstPageMatchesItsGolden) {
    lect32::PageWindow& page = Open();
    ASSERT_TRUE(page.ShowPage(0, 0));
    // Pumping messages lets the window paint before its image is taken.
    harness_.pump();
    EXPECT_EQ(page.GetBanner().Text(), "\xDAvod");
    EXPECT_TRUE(page.GetBanner().Shown());
    EXPECT_GT(page.BannerHeight(), 0);
    EXPECT_EQ(page.View().RowCount(), 5);
    EXPECT_TRUE(harness_.expectImage(harness_.windowImage(window_, true), "document_pages_sample_page"));

    // A page that is not there leaves the window as it was.
    EXPECT_FALSE(page.ShowPage(99, 0));
    EXPECT_EQ(page.CurrentPage(), 0);
    EXPECT_EQ(page.GetBanner().Text(), "\xDAvod");
}

TEST_F(SamplePageWindowTest, TheWindowListFollowsThePageWindows) {
    std::vector<lect32::PageWindow*> made, gone;
    // The hooks record each page window made and destroyed through these pages.
    pages_.hooks.windowCreated = [&](lect32::PageWindow& w) { made.push_back(&w); };
    pages_.hooks.windowDestroyed = [&](lect32::PageWindow& w) { gone.push_back(&w); };
    lect32::PageWindow& page = Open();
    EXPECT_EQ(pages_.CurrentWindow(), &page);
    EXPECT_EQ(made, (std::vector<lect32::PageWindow*>{&page}));
    // Page 2 of the sample is named "Tabulka".
    ASSERT_TRUE(page.ShowPage(2, 0));
    EXPECT_EQ(pages_.CurrentDocument(), 0);
    EXPECT_EQ(page.PageName(), "Tabulka");
    DestroyWindow(window_);
    window_ = nullptr;
    // Destroying the window clears the current window and tells the hook of that same window.
    EXPECT_EQ(pages_.CurrentWindow(), nullptr);
    EXPECT_EQ(gone, made);
}

}  // namespace
