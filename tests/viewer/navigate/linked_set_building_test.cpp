// Building the linked-document set from the link lists of documents that the document writer
// makes: members in the order they are first named, link maps, found flags, each file read once,
// paths resolved against the folder of the document that links them, the bound of 255 members,
// and activation of the members built.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "navigate/document_open_steps.h"
#include "store/system/store_parts.h"
#include "navigate/linked_document_set.h"
#include "navigate/search_area_union.h"
#include "shell/document_open.h"
#include "store/system/document_paths.h"
#include "store/records/vazazi_file.h"
#include "viewer/store/vazazi_test_support.h"
#include "winplat/base.h"
#include "winplat/testing.h"
#include "written_documents.h"
#include "../store/store_parts_in_force.h"
#include "../shell/shell_parts_in_force.h"

namespace {

using lect32::LinkedDocumentSet;

std::string pathOf(const lect32::VazaziFile& file) {
    char path[MAX_PATH] = {};
    file.GetPath(path);
    return path;
}

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Each member document the set reads, in order.
struct ReadSpy final : lect32::MemberDocumentSink {
    void AddMember(uint8_t member, lect32::VazaziFile& document) override {
        reads.emplace_back(member, pathOf(document));
    }
    std::vector<uint8_t> members() const {
        std::vector<uint8_t> out;
        for (const auto& read : reads) out.push_back(read.first);
        return out;
    }
    std::vector<std::pair<uint8_t, std::string>> reads;
};

struct ReloadSpy final : lect32::ActiveDocumentState {
    void Reload(lect32::VazaziFile& document) override { reloads.push_back(pathOf(document)); }
    std::vector<std::string> reloads;
};

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

class LinkedSetBuildingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_DOCUMENT_WRITER();
        set.SetMemberSink(&spy);
    }
    void TearDown() override { lect32::StorePartsInForce().documentPath.clear(); }

    // "<folder>/<name>.lcn" linking 'links' (stored lower-cased unless keepCase); its path as
    // the program names it.
    std::string build(const std::string& name, const std::vector<std::string>& links,
                      const std::string& folder = "", bool keepCase = false) {
        std::filesystem::create_directories(scratch.host(folder));
        std::string json =
            "{\"name\": " + jsonString(name) + ", \"linksKeepCase\": " + (keepCase ? "true" : "false");
        if (!links.empty()) {
            json += ", \"links\": [";
            for (size_t i = 0; i < links.size(); ++i) json += (i ? ", " : "") + jsonString(links[i]);
            json += "]";
        }
        json += "}";
        EXPECT_TRUE(open_fixture::build(scratch.host(folder), name, json)) << "the writer failed on " << name;
        return path(name, folder);
    }
    std::string path(const std::string& name, const std::string& folder = "") const {
        return scratch.windows(folder.empty() ? name + ".lcn" : folder + "/" + name + ".lcn");
    }

    // Opens the document as the program's and builds the set from it.
    int load(const std::string& documentPath) {
        EXPECT_EQ(document.Open(documentPath.c_str(), false), 1);
        lect32::StorePartsInForce().documentPath = documentPath.c_str();
        set.Clear();
        return set.LoadLinks(nullptr, 0, 0);
    }

    // Member m's links 1..count+1 resolved: the last is one past its map.
    std::vector<uint8_t> links(uint8_t m, uint8_t count) {
        std::vector<uint8_t> out;
        for (uint8_t k = 1; k <= count + 1; ++k) out.push_back(set.ResolveLink(m, k));
        return out;
    }
    std::string memberPath(uint8_t n) const {
        char buffer[MAX_PATH];
        set.GetMemberPath(n, buffer);
        return buffer;
    }

    vazazi_test::ScratchFolder scratch;
    lect32::VazaziFile document;
    ReloadSpy reloads;
    LinkedDocumentSet set{document, &reloads, &lect32::StorePartsInForce().documentPath};
    ReadSpy spy;
};

TEST_F(LinkedSetBuildingTest, DocumentWithoutLinksIsTheOnlyMember) {
    const std::string alfa = build("alfa", {});
    ASSERT_EQ(load(alfa), 1);
    EXPECT_EQ(set.GetMemberCount(), 1);
    EXPECT_TRUE(set.IsMemberPresent(0));
    EXPECT_EQ(memberPath(0), alfa);
    EXPECT_EQ(links(0, 0), std::vector<uint8_t>{0});
    EXPECT_EQ(spy.reads, (std::vector<std::pair<uint8_t, std::string>>{{0, alfa}}));
}

TEST_F(LinkedSetBuildingTest, MembersAreNumberedAsFirstNamedAndEachFileIsReadOnce) {
    const std::string alfa = build("alfa", {"beta.lcn", "gama.lcn"});
    const std::string beta = build("beta", {"alfa.lcn", "gama.lcn"});
    const std::string gama = build("gama", {"beta.lcn"});
    ASSERT_EQ(load(alfa), 1);
    ASSERT_EQ(set.GetMemberCount(), 3);
    EXPECT_EQ(lowered(memberPath(1)), lowered(beta));
    EXPECT_EQ(lowered(memberPath(2)), lowered(gama));
    EXPECT_EQ(links(0, 2), (std::vector<uint8_t>{1, 2, 0}));
    EXPECT_EQ(links(1, 2), (std::vector<uint8_t>{0, 2, 1}));
    EXPECT_EQ(links(2, 1), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(spy.members(), (std::vector<uint8_t>{0, 1, 2}));
    for (uint8_t n = 0; n < 3; ++n) EXPECT_TRUE(set.IsMemberPresent(n)) << int{n};
    EXPECT_EQ(set.openMember(), LinkedDocumentSet::kNoMember);
    EXPECT_EQ(pathOf(document), alfa);
    EXPECT_EQ(set.GetActiveMember(), 0);
}

TEST_F(LinkedSetBuildingTest, FindLinkNumberNamesTheFirstLinkToAMember) {
    build("beta", {});
    build("gama", {});
    ASSERT_EQ(load(build("alfa", {"gama.lcn", "beta.lcn", "gama.lcn"})), 1);
    struct Case {
        uint8_t from, to, expected;
    };
    const Case cases[] = {{0, 2, 2},    {0, 1, 1},  // gama is named twice: the first link counts
                          {0, 0, 255},              // alfa does not link itself
                          {1, 0, 255},              // beta links nothing
                          {0, 7, 255},              // no such member
                          {3, 0, 255},              // past the members
                          {255, 0, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(set.FindLinkNumber(c.from, c.to), c.expected) << int{c.from} << "->" << int{c.to};
}

TEST_F(LinkedSetBuildingTest, SamePathInOtherLetterCaseIsOneMember) {
    build("beta", {});
    const std::string alfa =
        build("alfa", {"beta.lcn", "BETA.LCN", "Beta.lcn", lowered(path("alfa"))}, "", true);
    ASSERT_EQ(load(alfa), 1);
    EXPECT_EQ(set.GetMemberCount(), 2);
    EXPECT_EQ(links(0, 4), (std::vector<uint8_t>{1, 1, 1, 0, 0}));
    EXPECT_EQ(spy.members(), (std::vector<uint8_t>{0, 1}));
}

TEST_F(LinkedSetBuildingTest, PathsResolveAgainstTheFolderOfTheLinkingDocument) {
    // y.lcn and z.lcn lie both beside alfa and in the subfolder: the ones beside x, which links
    // them, are meant. z is named where it is not, so it is looked for by name beside x.
    for (const std::string folder : {"", "podslozka"}) {
        build("y", {}, folder);
        build("z", {}, folder);
    }
    build("x", {"\\y.lcn", "c:\\nikde\\z.lcn"}, "podslozka");
    build("gama", {});
    const std::string alfa = build("alfa", {"\\podslozka\\x.lcn", "c:\\nikde\\gama.lcn"});
    ASSERT_EQ(load(alfa), 1);
    ASSERT_EQ(set.GetMemberCount(), 5);
    EXPECT_EQ(lowered(memberPath(1)), lowered(path("x", "podslozka")));
    EXPECT_EQ(lowered(memberPath(2)), lowered(path("gama")));
    EXPECT_EQ(lowered(memberPath(3)), lowered(path("y", "podslozka")));
    EXPECT_EQ(lowered(memberPath(4)), lowered(path("z", "podslozka")));
    for (uint8_t n = 0; n < 5; ++n) EXPECT_TRUE(set.IsMemberPresent(n)) << int{n};
    EXPECT_EQ(links(0, 2), (std::vector<uint8_t>{1, 2, 0}));
    EXPECT_EQ(links(1, 2), (std::vector<uint8_t>{3, 4, 1}));
    EXPECT_EQ(spy.members(), (std::vector<uint8_t>{0, 1, 3, 4, 2}));  // depth first
}

TEST_F(LinkedSetBuildingTest, MissingMemberStaysButIsNotPresentAndDoesNotActivate) {
    build("beta", {});
    std::ofstream(scratch.host("pokazeny.lcn")) << "not a record file";
    const std::string alfa = build("alfa", {"chybi.lcn", "pokazeny.lcn", "beta.lcn"});
    const std::string beta = path("beta");
    ASSERT_EQ(load(alfa), 1);
    ASSERT_EQ(set.GetMemberCount(), 4);
    EXPECT_EQ(links(0, 3), (std::vector<uint8_t>{1, 2, 3, 0}));
    EXPECT_FALSE(set.IsMemberPresent(1));
    EXPECT_TRUE(set.IsMemberPresent(2));  // there, though it adds no links
    EXPECT_EQ(spy.members(), (std::vector<uint8_t>{0, 3}));

    EXPECT_EQ(set.Activate(1), 0);
    EXPECT_EQ(set.GetActiveMember(), 0);
    EXPECT_EQ(pathOf(document), alfa);
    EXPECT_TRUE(reloads.reloads.empty());

    ASSERT_EQ(set.Activate(3), 1);
    EXPECT_EQ(lowered(pathOf(document)), lowered(beta));
    EXPECT_EQ(lowered(lect32::StorePartsInForce().documentPath.c_str()), lowered(beta));
    ASSERT_EQ(reloads.reloads.size(), 1u);
    for (const uint8_t member : {1, 2}) {
        SCOPED_TRACE(int{member});
        EXPECT_EQ(set.Activate(member), 0);
        EXPECT_EQ(set.GetActiveMember(), 3);
        ASSERT_TRUE(document.IsOpen());
        EXPECT_EQ(lowered(pathOf(document)), lowered(beta));
        EXPECT_EQ(lowered(lect32::StorePartsInForce().documentPath.c_str()), lowered(beta));
        EXPECT_EQ(reloads.reloads.size(), 1u);
    }
}

TEST_F(LinkedSetBuildingTest, ActivatingTheActiveMemberReopensAndReloadsNothing) {
    build("beta", {});
    ASSERT_EQ(load(build("alfa", {"beta.lcn"})), 1);
    const uint32_t generation = document.generation();
    EXPECT_EQ(set.Activate(0), 1);
    EXPECT_EQ(document.generation(), generation);
    EXPECT_TRUE(reloads.reloads.empty());
    ASSERT_EQ(set.Activate(1), 1);
    ASSERT_EQ(reloads.reloads.size(), 1u);
    EXPECT_EQ(set.Activate(1), 1);
    EXPECT_EQ(reloads.reloads.size(), 1u);
    EXPECT_EQ(set.Activate(0), 1);
    ASSERT_EQ(reloads.reloads.size(), 2u);
    EXPECT_EQ(reloads.reloads[1], path("alfa"));
}

// Members are bytes and 255 is none: the set stops at 255 members. Alfa links n documents, all
// missing but link 254 (n = 254) or 255 (n = 255, 256), which is beta; beta links alfa back.
TEST_F(LinkedSetBuildingTest, SetStopsAt255MembersAndLaterLinksStayOnTheirDocument) {
    build("beta", {"alfa.lcn"});
    for (const int count : {254, 255, 256}) {
        SCOPED_TRACE(count);
        const int betaLink = std::min(count, 255);
        std::vector<std::string> names;
        for (int k = 1; k <= count; ++k)
            names.push_back(k == betaLink ? "beta.lcn" : "m" + std::to_string(k) + ".lcn");
        spy.reads.clear();
        ASSERT_EQ(load(build("alfa", names)), 1);
        EXPECT_EQ(set.GetMemberCount(), 255);
        EXPECT_EQ(set.ResolveLink(0, 253), 253);
        EXPECT_FALSE(set.IsMemberPresent(253));
        EXPECT_EQ(set.ResolveLink(0, 254), 254);
        EXPECT_EQ(set.FindLinkNumber(0, 254), 254);
        if (count == 254) {
            // The last member that fits: beta, read, and its link back found in the full set.
            EXPECT_TRUE(set.IsMemberPresent(254));
            EXPECT_EQ(set.ResolveLink(254, 1), 0);
            EXPECT_EQ(spy.members(), (std::vector<uint8_t>{0, 254}));
        } else {
            EXPECT_FALSE(set.IsMemberPresent(254));
            EXPECT_EQ(set.ResolveLink(0, 255), 0);
            EXPECT_EQ(spy.members(), std::vector<uint8_t>{0});
        }
    }
}

TEST_F(LinkedSetBuildingTest, LinkToAMemberAlreadyThereStillResolvesInAFullSet) {
    std::vector<std::string> names;
    for (int k = 1; k <= 254; ++k) names.push_back("m" + std::to_string(k) + ".lcn");
    names.push_back("m7.lcn");
    ASSERT_EQ(load(build("alfa", names)), 1);
    EXPECT_EQ(set.GetMemberCount(), 255);
    EXPECT_EQ(set.ResolveLink(0, 255), 7);
}

// Out of memory anywhere while building: no crash, the members kept form a set whose links name
// members, and the same set builds whole again once memory is there.
TEST_F(LinkedSetBuildingTest, RunningOutOfMemoryKeepsAConsistentSet) {
    build("beta", {"alfa.lcn", "gama.lcn"});
    build("gama", {});
    const std::string alfa = build("alfa", {"beta.lcn", "gama.lcn"});
    ASSERT_EQ(document.Open(alfa.c_str(), false), 1);
    bool refused = false, whole = false;
    for (int first = 1; first <= 400 && !whole; ++first) {
        SCOPED_TRACE(first);
        set.Clear();
        int built = 0;
        {
            winplat::testing::GlobalAllocFailure failure(first);
            built = set.LoadLinks(nullptr, 0, 0);
            whole = failure.failures() == 0;
        }
        refused |= built == 0;
        ASSERT_LE(set.GetMemberCount(), 3);
        for (uint8_t m = 0; m < set.GetMemberCount(); ++m) {
            for (uint8_t k = 1; k <= 3; ++k) EXPECT_LT(set.ResolveLink(m, k), set.GetMemberCount());
        }
        if (whole) {
            EXPECT_EQ(built, 1);
        }
    }
    EXPECT_TRUE(whole) << "every run met a failure";
    EXPECT_TRUE(refused) << "no run reported running out of memory";
    set.Clear();
    ASSERT_EQ(set.LoadLinks(nullptr, 0, 0), 1);
    EXPECT_EQ(set.GetMemberCount(), 3);
    EXPECT_EQ(links(1, 2), (std::vector<uint8_t>{0, 2, 1}));
}

// Opening builds the set afresh and hands each member document that opens to the union of the
// members' search areas once, emptied first.
TEST_F(LinkedSetBuildingTest, OpeningADocumentBuildsItsSet) {
    const std::string beta = build("beta", {"alfa.lcn", "chybi.lcn"});
    const std::string alfa = build("alfa", {"beta.lcn"});
    lect32::DocumentOpenSequence sequence{document, lect32::StorePartsInForce(), lect32::ShellPartsInForce()};
    sequence.SetStep(lect32::OpenStep::OpenRecordFile, [](lect32::OpenContext& context) {
        return context.document.Open(context.path.c_str(), false) == 1;
    });
    lect32::SearchAreaUnion areas;
    set.SetMemberSink(&areas);
    lect32::InstallNavigateOpenSteps(sequence, set, areas);
    for (int open = 0; open < 2; ++open) {
        ASSERT_EQ(sequence.OpenDocumentChecked(alfa.c_str(), false), 1);
        EXPECT_EQ(set.GetMemberCount(), 3);
        EXPECT_EQ(memberPath(0), alfa);
        EXPECT_EQ(links(0, 1), (std::vector<uint8_t>{1, 0}));
        EXPECT_EQ(links(1, 2), (std::vector<uint8_t>{0, 2, 1}));
        ASSERT_EQ(areas.Members().size(), 2u) << "open " << open << ": the missing member has no areas";
        EXPECT_EQ(areas.Members()[0].index, 0);
        EXPECT_EQ(lowered(areas.Members()[0].path), lowered(alfa));
        EXPECT_EQ(areas.Members()[1].index, 1);
        EXPECT_EQ(lowered(areas.Members()[1].path), lowered(beta));
    }
    // Another document: its set alone.
    const std::string gama = build("gama", {});
    ASSERT_EQ(sequence.OpenDocumentChecked(gama.c_str(), false), 1);
    ASSERT_EQ(areas.Members().size(), 1u);
    EXPECT_EQ(lowered(areas.Members()[0].path), lowered(gama));
}

}  // namespace
