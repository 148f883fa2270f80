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
#include "navigate/list_panes.h"
#include "navigate/main_commands.h"
#include "navigate/navigate_parts.h"
#include "navigate/program_objects.h"
#include "resources/lect32_ids.h"
#include "running_reader.h"
#include "winplat/cp1250.h"
#include "winplat/dialogs.h"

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

}  // namespace
