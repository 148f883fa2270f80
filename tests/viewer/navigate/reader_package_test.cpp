// Packages in the running reader: the open dialog hands a package to the document group, which
// shows its first document that opens; Cancel in the group's save question stops the next open
// and keeps the group; Yes saves it over the package; a plain document then ends the group.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "navigate/document_group.h"
#include "navigate/linked_document_set.h"
#include "navigate/link_list.h"
#include "navigate/list_panes.h"
#include "navigate/main_commands.h"
#include "navigate/navigate_parts.h"
#include "navigate/program_objects.h"
#include "resources/lect32_ids.h"
#include "store/records/vazazi_file.h"
#include "winplat/files.h"
#include "running_reader.h"
#include "winplat/cp1250.h"
#include "winplat/dialogs.h"
#include "navigate_parts_in_force.h"

namespace {

std::string Cp(const std::string& utf8) {
    return winplat::cp1250::fromUtf8(utf8);
}

class ListedRows final : public lect32::DocumentGroupPaneLink {
  public:
    void SetRows(const std::vector<lect32::DocumentGroupRow>& shown) override { rows = shown; }
    void Close() override { rows.clear(); }
    std::vector<lect32::DocumentGroupRow> rows;
};

class ReaderPackageTest : public running_reader::OnTheSample {
  protected:
    ReaderPackageTest() : OnTheSample(running_reader::GoldenScreen()) {}
    void SetUp() override {
        OnTheSample::SetUp();
        std::filesystem::copy_file(scratch.host("ukazka.lcn"), scratch.host("kopie.lcn"));
        // The package as another reader saved it: the sample and its copy.
        ListedRows pane;
        lect32::DocumentGroupHost host;
        host.showDocument = [](const std::string&) { return true; };
        host.choosePackageName = [this](std::string& path) {
            path = scratch.windows("SADA.LNP");
            return true;
        };
        lect32::DocumentGroup writer(host, pane);
        ASSERT_EQ(writer.AddDocument(scratch.windows("kopie.lcn"), scratch.windows("ukazka.lcn")), 1);
        ASSERT_TRUE(writer.SavePackage());
        lect32::NavigatePartsInForce().documentGroup.SetPane(&rows);
    }
    static lect32::DocumentGroup& group() { return lect32::NavigatePartsInForce().documentGroup.group(); }
    static std::string shownDocument() {
        char path[MAX_PATH] = {};
        lect32::NavigatePartsInForce().program.linkedDocuments.GetMemberPath(0, path);
        return path;
    }
    void openFromDialog(const std::string& path) {
        harness.answerOpenFile(path);
        lect32::OnMainCommand(lect32::NavigatePartsInForce(), lect32::res::kCommandOpen);
        harness.pump();
    }
    ListedRows rows;
};

TEST_F(ReaderPackageTest, APackageOpensThroughTheGroupAndCancelKeepsIt) {
    openFromDialog(scratch.windows("SADA.LNP"));
    ASSERT_EQ(group().GetCount(), 2);
    EXPECT_EQ(group().GetPackageName(), scratch.windows("SADA.LNP"));
    EXPECT_EQ(rows.rows.size(), 2u) << "a row per document, on the pane that registered";
    EXPECT_FALSE(group().IsModified());
    EXPECT_TRUE(lect32::CurrentCommandFacts(lect32::NavigatePartsInForce()).packageHasDocuments);
    EXPECT_NE(shownDocument().find("ukazka"), std::string::npos) << "the first document is shown";

    // An unmodified group asks nothing: opening the same package again needs no answer.
    openFromDialog(scratch.windows("SADA.LNP"));
    EXPECT_EQ(group().GetCount(), 2);

    // A document added (command 1032, the document open dialog) marks the group modified.
    std::filesystem::copy_file(scratch.host("ukazka.lcn"), scratch.host("treti.lcn"));
    harness.answerOpenFile(scratch.windows("treti.lcn"));
    lect32::OnMainCommand(lect32::NavigatePartsInForce(), lect32::res::kCommandAddToPackage);
    harness.pump();
    ASSERT_EQ(group().GetCount(), 3);
    EXPECT_TRUE(group().IsModified());
    EXPECT_EQ(lect32::NavigatePartsInForce().program.linkedDocuments.GetMemberCount(), 1);
    EXPECT_NE(shownDocument().find("treti"), std::string::npos) << "the added document is shown";

    const std::string question = Cp("Balíček dokumentů se změnil. Chcete jej uložit?");
    harness.answerMessageBox(question, IDCANCEL);
    openFromDialog(scratch.windows("ukazka.lcn"));
    EXPECT_EQ(group().GetCount(), 3) << "Cancel keeps the group";
    EXPECT_TRUE(group().IsModified());
    EXPECT_NE(shownDocument().find("treti"), std::string::npos) << "and the document shown";

    harness.answerMessageBox(question, IDYES);
    openFromDialog(scratch.windows("ukazka.lcn"));
    EXPECT_EQ(group().GetCount(), 0) << "a plain document ends the group";
    EXPECT_TRUE(rows.rows.empty());
    EXPECT_NE(shownDocument().find("ukazka"), std::string::npos);

    // The saved package lists the three documents.
    openFromDialog(scratch.windows("SADA.LNP"));
    EXPECT_EQ(group().GetCount(), 3);
    EXPECT_EQ(lect32::NavigatePartsInForce().program.linkedDocuments.GetMemberCount(), 1);
}

// The reader's own "Otevřené dokumenty" pane: it lists the package's documents, choosing a row
// shows that document, and command 1033 takes the selected row's document out of the group (with
// one document left the group ends and that one stays shown). Without a selection 1033 does nothing.
TEST_F(ReaderPackageTest, TheGroupPaneShowsAndRemovesTheChosenDocument) {
    lect32::DocumentGroupPane& pane = lect32::NavigatePartsInForce().listPanes.group;
    lect32::NavigatePartsInForce().documentGroup.SetPane(&pane);
    openFromDialog(scratch.windows("SADA.LNP"));
    ASSERT_EQ(pane.GetItemCount(), 2);
    EXPECT_NE(shownDocument().find("ukazka"), std::string::npos);

    pane.ActivateItem(1);
    harness.pump();
    EXPECT_NE(shownDocument().find("kopie"), std::string::npos) << "the chosen row's document is shown";

    pane.SelectRow(lect32::ListPane::kNoRow, false);
    lect32::OnMainCommand(lect32::NavigatePartsInForce(), lect32::res::kCommandRemoveFromPackage);
    harness.pump();
    EXPECT_EQ(group().GetCount(), 2) << "nothing selected: nothing removed";

    pane.SelectRow(1, false);
    ASSERT_EQ(pane.SelectedEntry(), std::optional<uint16_t>(1));
    lect32::OnMainCommand(lect32::NavigatePartsInForce(), lect32::res::kCommandRemoveFromPackage);
    harness.pump();
    EXPECT_EQ(group().GetCount(), 0) << "one document left ends the group";
    EXPECT_EQ(pane.GetItemCount(), 0);
    EXPECT_NE(shownDocument().find("ukazka"), std::string::npos) << "the one left is shown alone";
}

// The samples' package "balik.lnp" names its three documents by bare names; the reader is started
// on it from another folder, as "lect32 /some/dir/balik.lnp" would be. A fourth document is added
// from a third folder (whose dialog makes that folder the current one), removed again, and the
// package saved over keeps its stored title.
class ReaderSamplePackageTest : public ::testing::Test {
  protected:
    ReaderSamplePackageTest() : harness(running_reader::GoldenScreen()) {}
    void SetUp() override {
        REQUIRE_DOCUMENT_WRITER();
        for (const char* name : {"ukazka", "prirucka", "chranene", "balik"}) ASSERT_TRUE(running_reader::BuildSample(scratch, name));
        ASSERT_TRUE(open_fixture::build(scratch, "ctvrty", kFourth));
        std::filesystem::create_directories(scratch.host("jinde"));
        std::filesystem::create_directories(scratch.host("dalsi"));
        std::filesystem::rename(scratch.host("ctvrty.lcn"), scratch.host("dalsi/ctvrty.lcn"));
        GetCurrentDirectoryA(MAX_PATH, started);
        ASSERT_TRUE(SetCurrentDirectoryA(scratch.windows("jinde").c_str()));
        ASSERT_TRUE(running_reader::Start(scratch, harness, "balik.lnp"));
        ended = false;
    }
    void TearDown() override {
        if (!ended) running_reader::End(harness);
        SetCurrentDirectoryA(started);
    }
    static lect32::DocumentGroup& group() { return lect32::NavigatePartsInForce().documentGroup.group(); }
    static lect32::DocumentGroupPane& pane() { return lect32::NavigatePartsInForce().listPanes.group; }
    static std::string shownDocument() {
        char path[MAX_PATH] = {};
        lect32::NavigatePartsInForce().program.linkedDocuments.GetMemberPath(0, path);
        return path;
    }
    static std::vector<std::string> paneRows() {
        std::vector<std::string> rows;
        for (int n = 0; n < pane().GetItemCount(); ++n) rows.push_back(pane().GetItemText(n));
        return rows;
    }
    void command(UINT id) {
        lect32::OnMainCommand(lect32::NavigatePartsInForce(), id);
        harness.pump();
    }
    void addFourth() {
        harness.answerOpenFile(scratch.windows("dalsi\\ctvrty.lcn"));
        command(lect32::res::kCommandAddToPackage);
    }

    static constexpr const char* kFourth = R"({"name": "ctvrty", "title": "Čtvrtý", "names": {"0": "Čtvrtý"},
        "pages": [{"rows": [{"text": "Čtvrtý dokument balíčku."}]}]})";
    winplat::test::Harness harness;
    lect32::ReaderContext context;
    vazazi_test::ScratchFolder scratch;
    char started[MAX_PATH] = {};
    bool ended = true;
};

const std::vector<std::string> kSampleTitles{Cp("Ukázkový dokument"), Cp("Příručka"), Cp("Chráněný dokument")};

TEST_F(ReaderSamplePackageTest, APackageOpensFromAnotherFolderWithEveryDocumentListed) {
    ASSERT_EQ(group().GetCount(), 3);
    EXPECT_EQ(group().GetDocumentPath(1), scratch.windows("prirucka.lcn")) << "found in the package's folder";
    EXPECT_EQ(shownDocument(), scratch.windows("ukazka.lcn"));
    EXPECT_EQ(paneRows(), kSampleTitles);
}

TEST_F(ReaderSamplePackageTest, AddedAndRemovedDocumentsKeepTheGroupListed) {
    addFourth();
    std::vector<std::string> four = kSampleTitles;
    four.push_back(Cp("Čtvrtý"));
    EXPECT_EQ(paneRows(), four) << "every document of the group keeps its row";
    EXPECT_EQ(shownDocument(), scratch.windows("dalsi\\ctvrty.lcn"));

    // Each removal shows the document of the row selected then: the row that took the removed
    // one's place, or the last; with one document left it is shown alone and the pane goes.
    const struct {
        int row;
        const char* shown;
        std::vector<std::string> rows;
    } removals[] = {{3, "chranene.lcn", kSampleTitles},
                    {0, "prirucka.lcn", {kSampleTitles[1], kSampleTitles[2]}},
                    {1, "prirucka.lcn", {}}};
    for (const auto& removal : removals) {
        SCOPED_TRACE(removal.row);
        pane().SelectRow(removal.row, false);
        command(lect32::res::kCommandRemoveFromPackage);
        EXPECT_EQ(paneRows(), removal.rows);
        EXPECT_EQ(shownDocument(), scratch.windows(removal.shown));
    }
    EXPECT_EQ(group().GetCount(), 0) << "one document left ends the group";
}

// Showing another document applies that document's pane sizes; the group's pane, docked the
// whole time, keeps its height, so its rows stay in sight.
TEST_F(ReaderSamplePackageTest, TheGroupPaneKeepsItsHeightAsTheShownDocumentChanges) {
    const auto height = [] {
        RECT r{};
        GetClientRect(pane().Window(), &r);
        return r.bottom - r.top;
    };
    const int opened = height();
    ASSERT_GT(opened, 0);
    addFourth();
    EXPECT_EQ(height(), opened) << "after Pridat";
    // A click on the first row shows its document, then Odebrat removes it.
    pane().SelectRow(0, false);
    lect32::NavigatePartsInForce().documentGroup.ShowEntry(0);
    harness.pump();
    ASSERT_EQ(shownDocument(), scratch.windows("ukazka.lcn"));
    EXPECT_EQ(height(), opened) << "after a row's document is shown";
    command(lect32::res::kCommandRemoveFromPackage);
    ASSERT_EQ(shownDocument(), scratch.windows("prirucka.lcn"));
    EXPECT_EQ(height(), opened) << "after Odebrat shows another document";
}

TEST_F(ReaderSamplePackageTest, SavingOverThePackageKeepsItsTitle) {
    addFourth();
    command(lect32::res::kCommandSavePackage);
    EXPECT_FALSE(group().IsModified());
    running_reader::End(harness);
    ended = true;
    lect32::VazaziFile package;
    ASSERT_EQ(package.Open(scratch.windows("balik.lnp").c_str(), false), 1);
    char title[256] = {};
    package.GetTitle(title);
    EXPECT_STREQ(title, Cp("Balíček ukázek").c_str());
    std::vector<std::string> listed;
    ASSERT_EQ(lect32::ReadDocumentLinks(package, listed), lect32::LinkListRead::Read);
    EXPECT_EQ(listed.size(), 4u);
}

}  // namespace
