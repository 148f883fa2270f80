// The document group without windows: packages opened (in any case of their extension) with rows
// only for documents that open, the first of those shown; documents added and removed; saving
// through a renamed copy that keeps the old package on failure; the question before leaving a
// modified group.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "navigate/document_group.h"
#include "navigate/link_list.h"
#include "store/records/vazazi_file.h"
#include "store/system/disk_file.h"
#include "viewer/shell/open_fixture.h"
#include "viewer/store/vazazi_test_support.h"
#include "winplat/base.h"
#include "winplat/dialogs.h"

namespace {

using lect32::DocumentGroup;
using lect32::DocumentGroupRow;
using lect32::GroupTrouble;

// Backslashes doubled for a JSON string (the scratch paths are plain ASCII otherwise).
std::string jsonEscaped(const std::string& text) {
    std::string out;
    // Each backslash becomes two and every other character is copied, so C:\x\a.lcn becomes
    // C:\\x\\a.lcn, which a JSON reader reads back as the original path.
    for (const char c : text) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

// Reads the whole file in binary mode; the save tests compare these bytes before and after to
// prove a package file was left untouched.
std::vector<uint8_t> bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps the last rows the group gave its pane and counts Close calls; Close also empties the rows,
// so a dissolved group leaves the pane showing nothing.
class RecordingPane final : public lect32::DocumentGroupPaneLink {
public:
    void SetRows(const std::vector<DocumentGroupRow>& r) override { rows = r; }
    void Close() override {
        rows.clear();
        ++closed;
    }
    std::vector<DocumentGroupRow> rows;
    int closed = 0;
};

// Each test starts with a scratch folder holding the record files a.lcn, b.lcn and c.lcn, and a
// host whose callbacks log what the group shows, asks, names and reports.
class DocumentGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a", "b", "c"}) document(name);
    }
    // A record file titled after its name (the title comes from the file name).
    void document(const std::string& name) {
        lect32::VazaziFile file;
        // The call must return 0 here; ASSERT in a void helper stops only this helper, so a failed
        // create shows up as a failure without ending the test at once.
        ASSERT_EQ(file.Create(path(name + ".lcn").c_str(), 1), 0);
    }
    std::string path(const std::string& name) const { return scratch.windows(name); }
    // A path as a package's list gives it back: lower-cased, as documents keep their lists.
    std::string listed(const std::string& name) const {
        std::string p = path(name);
        // The cast to unsigned char keeps std::tolower defined for bytes above 127; the group's
        // document paths are compared in this lower-cased form.
        std::transform(p.begin(), p.end(), p.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return p;
    }
    std::string title(const std::string& name) {
        lect32::VazaziFile file;
        EXPECT_EQ(file.Open(path(name).c_str(), false), 1);
        // Zeroed so the returned string ends even if GetTitle writes nothing; the expected rows
        // are built from these titles.
        char buffer[256] = {};
        file.GetTitle(buffer);
        return buffer;
    }
    lect32::DocumentGroupHost host() {
        // Showing a document logs its path and succeeds only if the file exists on disk, so a
        // removed document counts as one that does not open.
        return {[this](const std::string& p) {
                    shown.push_back(p);
                    return lect32::DiskFile::Exists(p.c_str());
                },
                [this] {
                    ++asked;
                    return answer;
                },
                [this](std::string& p) {
                    ++named;
                    p = saveAs;
                    return !saveAs.empty();
                },
                [this](GroupTrouble t) { troubles.push_back(t); }};
    }
    std::filesystem::path hostPath(std::string windows) const {
        // Turns a Windows path into a host path: C:\tmp\a becomes C:/tmp/a and then, without its
        // first two characters, /tmp/a.
        std::replace(windows.begin(), windows.end(), '\\', '/');
        return windows.substr(2);
    }
    // A package of the given documents, saved by a group of its own.
    void package(const std::string& name, const std::vector<std::string>& documents) {
        RecordingPane pane;
        // Only the naming callback is given, and it always names the package after the name
        // argument, so SavePackage writes it without asking.
        DocumentGroup group({nullptr, nullptr, [&](std::string& p) { p = path(name); return true; }, nullptr}, pane);
        for (size_t i = 1; i < documents.size(); ++i) {
            // The first add pairs documents[1] with documents[0] as the open document, which forms
            // a group of two; later adds pass no open document. For a, b and c: Add(b, a), then
            // Add(c, "").
            ASSERT_EQ(group.AddDocument(path(documents[i]), i == 1 ? path(documents[0]) : ""), 1);
        }
        ASSERT_TRUE(group.SavePackage());
    }

    vazazi_test::ScratchFolder scratch;
    RecordingPane pane;
    std::vector<std::string> shown;
    std::vector<GroupTrouble> troubles;
    int asked = 0, named = 0;
    // IDNO by default, so a test that never sets the answer declines to save.
    int answer = IDNO;
    // Empty means the naming dialog is cancelled.
    std::string saveAs;
};

TEST_F(DocumentGroupTest, PackageExtensionIsComparedInLowerCase) {
    struct Case {
        const char* path;
        bool package;
    };
    for (const Case& c : {Case{"C:\\x\\balik.LNP", true}, Case{"C:\\x\\balik.lnp", true}, Case{"C:\\x\\balik.Lnp", true},
                          Case{"C:\\x\\balik.lcn", false}, Case{"C:\\x.lnp\\balik", false}, Case{"C:\\x\\lnp", false},
                          Case{"C:\\x\\balik.lnpx", false}}) {
        // Only the final name's extension counts, in any case: lnp as a folder's extension, as a
        // whole name without a dot, or as the start of lnpx does not make a package.
        EXPECT_EQ(lect32::IsPackagePath(c.path), c.package) << c.path;
    }
}

TEST_F(DocumentGroupTest, UpperCasePackageOpensAndALcnIsRefused) {
    package("balik.lnp", {"a.lcn", "b.lcn"});
    // The package was saved in lower case; renaming it checks that opening matches the upper-case
    // extension too.
    std::filesystem::rename(scratch.host("balik.lnp"), scratch.host("BALIK.LNP"));
    DocumentGroup group(host(), pane);
    // A document path is refused outright and leaves the group empty.
    EXPECT_EQ(group.OpenPackage(path("a.lcn")), 0) << "a document is no package";
    EXPECT_EQ(group.GetCount(), 0);
    ASSERT_EQ(group.OpenPackage(path("BALIK.LNP")), 1);
    EXPECT_EQ(group.GetCount(), 2);
    EXPECT_EQ(group.GetPackageName(), path("BALIK.LNP"));
    EXPECT_FALSE(group.IsModified());
    // Each row pairs a document's title with its index in the package list.
    EXPECT_EQ(pane.rows, (std::vector<DocumentGroupRow>{{title("a.lcn"), 0}, {title("b.lcn"), 1}}));
    // Opening shows only the first document, under its lower-cased listed path.
    EXPECT_EQ(shown, std::vector<std::string>{listed("a.lcn")});
}

// Entry 0 is missing: it stays in the list without a row, and the first that opens is shown.
TEST_F(DocumentGroupTest, MissingDocumentsGetNoRowsButStayAndTheFirstOpeningIsShown) {
    package("balik.lnp", {"a.lcn", "b.lcn", "c.lcn"});
    // Only b.lcn is left, so entries 0 and 2 cannot open.
    std::filesystem::remove(scratch.host("a.lcn"));
    std::filesystem::remove(scratch.host("c.lcn"));
    DocumentGroup group(host(), pane);
    ASSERT_EQ(group.OpenPackage(path("balik.lnp")), 1);
    // The missing entries are still counted and kept in the list.
    EXPECT_EQ(group.GetCount(), 3);
    EXPECT_EQ(group.GetDocumentPath(0), listed("a.lcn"));
    EXPECT_EQ(group.GetDocumentPath(2), listed("c.lcn"));
    // The row keeps index 1, b's place in the list, although it is the pane's only row.
    EXPECT_EQ(pane.rows, (std::vector<DocumentGroupRow>{{title("b.lcn"), 1}}));
    EXPECT_EQ(shown, std::vector<std::string>{listed("b.lcn")});
    EXPECT_EQ(troubles, std::vector<GroupTrouble>{GroupTrouble::DocumentsMissing}) << "told once, for both";
    EXPECT_EQ(group.LastPackageOpen().missing, (std::vector<std::string>{listed("a.lcn"), listed("c.lcn")}));

    // Kept so the failed reopen below can be shown to leave the pane unchanged.
    const std::vector<DocumentGroupRow> rowsBefore = pane.rows;
    std::filesystem::remove(scratch.host("b.lcn"));
    shown.clear();
    troubles.clear();
    // With all three documents gone the open fails as a whole: nothing is shown, one
    // NoDocumentOpens trouble is reported, and the earlier group keeps its count and rows.
    EXPECT_EQ(group.OpenPackage(path("balik.lnp")), 0) << "none opens";
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(troubles, std::vector<GroupTrouble>{GroupTrouble::NoDocumentOpens});
    EXPECT_EQ(group.LastPackageOpen().missing.size(), 3u);
    EXPECT_EQ(group.GetCount(), 3) << "the group open before stays as it was";
    EXPECT_EQ(pane.rows, rowsBefore);
}

TEST_F(DocumentGroupTest, AddingGathersTheOpenDocumentAndAPresentOneOnlyMarksModified) {
    DocumentGroup group(host(), pane);
    // A path that is not a record file is refused and no group forms.
    EXPECT_EQ(group.AddDocument(path("none.lcn"), path("a.lcn")), 0) << "not a record file";
    EXPECT_EQ(group.GetCount(), 0);
    ASSERT_EQ(group.AddDocument(path("b.lcn"), path("a.lcn")), 1);
    EXPECT_EQ(group.GetCount(), 2);
    EXPECT_EQ(group.GetPackageName(), "");
    EXPECT_TRUE(group.IsModified());
    // A new group shows the added document under the path as it was given, not lower-cased.
    EXPECT_EQ(shown, std::vector<std::string>{path("b.lcn")});
    package("p.lnp", {"a.lcn", "b.lcn"});
    ASSERT_EQ(group.OpenPackage(path("p.lnp")), 1);
    ASSERT_FALSE(group.IsModified());
    shown.clear();
    // Adding a document already in the list keeps the count at 2 and only sets the modified flag.
    EXPECT_EQ(group.AddDocument(path("b.lcn"), path("b.lcn")), 1);
    EXPECT_EQ(group.GetCount(), 2);
    EXPECT_TRUE(group.IsModified());
    EXPECT_TRUE(shown.empty()) << "nothing else changes";
}

TEST_F(DocumentGroupTest, RemovingTheSecondToLastDissolvesTheGroup) {
    package("p.lnp", {"a.lcn", "b.lcn", "c.lcn"});
    DocumentGroup group(host(), pane);
    ASSERT_EQ(group.OpenPackage(path("p.lnp")), 1);
    shown.clear();
    // An index past the list is refused without any change.
    EXPECT_EQ(group.RemoveEntry(7), 0) << "no such row";
    ASSERT_EQ(group.RemoveEntry(1), 1);
    EXPECT_EQ(group.GetCount(), 2);
    EXPECT_TRUE(group.IsModified());
    // After entry 1 of three is removed, c.lcn moves into index 1 and is shown.
    EXPECT_EQ(shown, std::vector<std::string>{listed("c.lcn")}) << "the row now in the removed one's place";
    EXPECT_EQ(pane.closed, 0);

    // Removing one of two leaves a single document, which is no group: the count drops to 0, the
    // pane is closed once, the flag and name are cleared and the remaining document is shown
    // alone.
    ASSERT_EQ(group.RemoveEntry(1), 1);
    EXPECT_EQ(group.GetCount(), 0) << "dissolved";
    EXPECT_EQ(pane.closed, 1);
    EXPECT_FALSE(group.IsModified());
    EXPECT_EQ(group.GetPackageName(), "");
    EXPECT_EQ(shown.back(), listed("a.lcn")) << "the one left, alone";
    EXPECT_EQ(group.QuerySave(), 0);
}

TEST_F(DocumentGroupTest, QuerySaveAsksOnlyForAModifiedGroup) {
    package("p.lnp", {"a.lcn", "b.lcn"});
    DocumentGroup group(host(), pane);
    // Without a group, and with an unmodified one, QuerySave returns 0 without asking.
    EXPECT_EQ(group.QuerySave(), 0) << "no group";
    ASSERT_EQ(group.OpenPackage(path("p.lnp")), 1);
    EXPECT_EQ(group.QuerySave(), 0) << "unmodified";
    EXPECT_EQ(asked, 0);

    ASSERT_EQ(group.AddDocument(path("c.lcn"), ""), 1);
    const std::vector<uint8_t> before = bytesOf(scratch.host("p.lnp"));
    // IDNO and IDCANCEL are returned as answered, leaving the flag set and the package bytes
    // unchanged.
    for (int a : {IDNO, IDCANCEL}) {
        answer = a;
        EXPECT_EQ(group.QuerySave(), a);
        EXPECT_TRUE(group.IsModified());
        EXPECT_EQ(bytesOf(scratch.host("p.lnp")), before) << a;
    }
    answer = IDYES;
    EXPECT_EQ(group.QuerySave(), IDYES);
    EXPECT_FALSE(group.IsModified());
    // Three questions: the two refusals and the final yes, which saves under the package's own
    // name without calling the naming callback.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(named, 0) << "a named package is saved under its name";

    DocumentGroup again(host(), pane);
    ASSERT_EQ(again.OpenPackage(path("p.lnp")), 1);
    EXPECT_EQ(again.GetCount(), 3);
}

TEST_F(DocumentGroupTest, SavedPackageReopensWithTheSameList) {
    DocumentGroup group(host(), pane);
    ASSERT_EQ(group.AddDocument(path("b.lcn"), path("a.lcn")), 1);
    ASSERT_EQ(group.AddDocument(path("c.lcn"), ""), 1);
    // saveAs is still empty, so the naming callback refuses and the flag stays set.
    EXPECT_FALSE(group.SavePackage()) << "the dialog cancelled";
    EXPECT_TRUE(group.IsModified());
    // A name with a byte above 127 checks that such a name survives saving and reopening.
    saveAs = path("Nov\xfd.lnp");
    ASSERT_TRUE(group.SavePackage());
    EXPECT_EQ(group.GetPackageName(), saveAs);
    // The save writes a copy with .new appended and renames it; none may remain afterwards.
    EXPECT_FALSE(std::filesystem::exists(hostPath(saveAs + ".new")));

    DocumentGroup reopened(host(), pane);
    ASSERT_EQ(reopened.OpenPackage(saveAs), 1);
    ASSERT_EQ(reopened.GetCount(), 3);
    for (uint16_t i = 0; i < 3; ++i) {
        // Compared without regard to case, since the paths read back from the package are
        // lower-cased.
        EXPECT_EQ(lstrcmpiA(reopened.GetDocumentPath(i).c_str(), group.GetDocumentPath(i).c_str()), 0) << i;
    }
    EXPECT_EQ(reopened.GetDocumentPath(2), listed("c.lcn"));
}

// The rename cannot replace the package (a folder of its name): the old one stays, the group
// stays modified and the user is told; no copy is left behind.
TEST_F(DocumentGroupTest, FailedSaveKeepsTheOldPackageAndTheFlag) {
    package("p.lnp", {"a.lcn", "b.lcn"});
    const std::vector<uint8_t> before = bytesOf(scratch.host("p.lnp"));
    DocumentGroup group(host(), pane);
    ASSERT_EQ(group.OpenPackage(path("p.lnp")), 1);
    ASSERT_EQ(group.AddDocument(path("c.lcn"), ""), 1);
    std::filesystem::create_directory(scratch.host("p.lnp.new"));
    answer = IDYES;
    // Answering yes to a save that then fails gives IDCANCEL, so a caller about to close stops
    // instead of losing the changes.
    EXPECT_EQ(group.QuerySave(), IDCANCEL) << "a failed save stops the caller";
    EXPECT_TRUE(group.IsModified());
    EXPECT_EQ(troubles, std::vector<GroupTrouble>{GroupTrouble::NotSaved});
    EXPECT_EQ(bytesOf(scratch.host("p.lnp")), before);
}

// A package the document writer made opens with its list as written.
TEST_F(DocumentGroupTest, WritersPackageOpens) {
    // The package is built by the document writer from the JSON below, with two absolute document
    // paths.
    REQUIRE_DOCUMENT_WRITER();
    const std::string json = R"({"name": "sada", "package": true, "documents": [")" + jsonEscaped(path("a.lcn")) +
                             R"(", ")" + jsonEscaped(path("c.lcn")) + R"("]})";
    ASSERT_TRUE(open_fixture::build(scratch, "sada", json));
    DocumentGroup group(host(), pane);
    ASSERT_EQ(group.OpenPackage(path("sada.lnp")), 1);
    ASSERT_EQ(group.GetCount(), 2);
    EXPECT_EQ(pane.rows, (std::vector<DocumentGroupRow>{{title("a.lcn"), 0}, {title("c.lcn"), 1}}));
}

// A package that names one document more than once (another case, a name relative to the
// package's folder) holds it once, as adding it again would: the list it saves is the list it
// opened with, and the pane shows the document in one row.
TEST_F(DocumentGroupTest, ADocumentListedTwiceIsHeldOnce) {
    REQUIRE_DOCUMENT_WRITER();
    // The same path upper-cased, the bare name a.lcn relative to the package's folder and a second
    // c.lcn all name documents already listed.
    std::string upper = path("a.lcn");
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const std::string json = R"({"name": "dvakrat", "package": true, "documents": [")" + jsonEscaped(path("a.lcn")) +
                             R"(", ")" + jsonEscaped(upper) + R"(", "a.lcn", ")" + jsonEscaped(path("c.lcn")) + R"(", "c.lcn"]})";
    ASSERT_TRUE(open_fixture::build(scratch, "dvakrat", json));
    DocumentGroup group(host(), pane);
    ASSERT_EQ(group.OpenPackage(path("dvakrat.lnp")), 1);
    // Duplicates are dropped at open, so the first occurrences of a.lcn and c.lcn are the only
    // entries, in that order.
    ASSERT_EQ(group.GetCount(), 2);
    EXPECT_EQ(group.GetDocumentPath(0), listed("a.lcn"));
    EXPECT_EQ(group.GetDocumentPath(1), listed("c.lcn"));
    EXPECT_EQ(pane.rows, (std::vector<DocumentGroupRow>{{title("a.lcn"), 0}, {title("c.lcn"), 1}}));

    // Saving and reopening gives the same two entries, so the duplicates do not return.
    ASSERT_TRUE(group.SavePackage());
    DocumentGroup again(host(), pane);
    ASSERT_EQ(again.OpenPackage(path("dvakrat.lnp")), 1);
    ASSERT_EQ(again.GetCount(), 2);
    EXPECT_EQ(again.GetDocumentPath(0), group.GetDocumentPath(0));
    EXPECT_EQ(again.GetDocumentPath(1), group.GetDocumentPath(1));
}

}  // namespace

namespace {

// A package that cannot be written under a new name (its copy's name taken by a folder) is not
// made at all, and the group keeps its flag and has no name.
TEST_F(DocumentGroupTest, FailedFirstSaveMakesNoPackage) {
    DocumentGroup group(host(), pane);
    ASSERT_EQ(group.AddDocument(path("b.lcn"), path("a.lcn")), 1);
    saveAs = path("novy.lnp");
    // The folder takes the copy's name, so the first save cannot write anything under novy.lnp.
    std::filesystem::create_directory(scratch.host("novy.lnp.new"));
    // The failed save neither creates novy.lnp nor names the group, and it reports NotSaved once.
    EXPECT_FALSE(group.SavePackage());
    EXPECT_FALSE(std::filesystem::exists(scratch.host("novy.lnp")));
    EXPECT_TRUE(group.IsModified());
    EXPECT_EQ(group.GetPackageName(), "");
    EXPECT_EQ(troubles, std::vector<GroupTrouble>{GroupTrouble::NotSaved});
}

}  // namespace
