// Opening from the command line, autorun.inf, the open dialog and the recent documents: what the
// new navigation is asked to open, and the document group's and the recent list's turns.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "navigate/first_document.h"
#include "store/system/store_parts.h"
#include "shell/command_line.h"
#include "shell/main_window.h"
#include "shell/recent_documents.h"
#include "shell/shell_parts.h"
#include "store/system/file_dialog.h"
#include "store/system/registry_key.h"
#include "viewer/shell/open_fixture.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "../store/store_parts_in_force.h"

namespace {

// Logs each open request as path, an optional +display mark and the start page, and answers with
// answer.
class SpyNavigation final : public lect32::NavigationStart {
public:
    int OpenDocument(const char* path, bool checkDisplay, int32_t startPage) override {
        opens.push_back(std::string(path) + (checkDisplay ? " +display" : "") + " at " + std::to_string(startPage));
        log.push_back("open");
        return answer;
    }
    std::vector<std::string> opens;
    // Shared with RecordingParts, so one list shows the order of calls across the navigation and
    // the opening's parts.
    std::vector<std::string>& log;
    int answer = 1;
    explicit SpyNavigation(std::vector<std::string>& sharedLog) : log(sharedLog) {}
};

class RecordingParts final : public lect32::OpenCommandParts {
public:
    explicit RecordingParts(std::vector<std::string>& sharedLog) : log(sharedLog) {}
    // Returns false when the user cancels the save question, which stops the open.
    bool OfferGroupSave() override {
        log.push_back("save?");
        return !keepGroup;
    }
    // Logs every package attempt; isPackage decides whether the path was taken as a package.
    bool OpenPackage(const std::string& path) override {
        log.push_back("package? " + path);
        return isPackage;
    }
    void EmptyGroup() override { log.push_back("empty group"); }
    std::string PackagePath() const override { return package; }
    std::string DocumentPath() const override { return document; }
    void RememberRecent(const std::string& path) override { log.push_back("recent " + path); }
    void UpdateCommandStates() override { log.push_back("commands"); }

    std::vector<std::string>& log;
    bool isPackage = false;
    bool keepGroup = false;  // the user cancels the group's save question
    std::string package;
    std::string document;
};

class FirstDocumentTest : public ::testing::Test {
protected:
    std::string inProgram(const std::string& name) const { return program.windows(name); }

    winplat::test::Harness harness{open_fixture::smallScreen()};
    open_fixture::ProgramFolder program;
    std::vector<std::string> log;
    SpyNavigation navigation{log};
    RecordingParts parts{log};
    // The reader's shell parts the opening sets the "$E" switch of.
    lect32::ShellParts shell;
    std::vector<open_fixture::SeenBox> boxes;
};

TEST_F(FirstDocumentTest, TheCommandLineOpensItsDocumentAtItsPageWithTheDisplayChecked) {
    // Any content will do: the spy navigation answers for the open, so the file only needs to
    // exist in the program folder.
    std::ofstream(program.host("doc.lcn")) << "x";
    struct Case {
        const char* commandLine;
        std::string opened;
        bool exitOnBack;
    };
    // A number after the path gives the start page, otherwise -1; $E sets exitOnBack and $X does
    // not; spaces inside a path are kept; a slash path is turned into C: with backslashes; a bare
    // name resolves to the program folder.
    const Case cases[] = {
        {"doc.lcn $E", inProgram("doc.lcn") + " +display at -1", true},
        {"doc.lcn 12 $E", inProgram("doc.lcn") + " +display at 12", true},
        {"doc.lcn 12", inProgram("doc.lcn") + " +display at 12", false},
        {"doc.lcn $X", inProgram("doc.lcn") + " +display at -1", false},
        {"C:\\My Docs\\a b\\doc.lcn 12", "C:\\My Docs\\a b\\doc.lcn +display at 12", false},
        {"/home/u/My Docs/doc.lcn 12", "C:\\home\\u\\My Docs\\doc.lcn +display at 12", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        navigation.opens.clear();
        // Reset for each case, so a case without $E must leave it false.
        shell.exitOnBack = false;
        EXPECT_EQ(lect32::OpenFirstDocument(c.commandLine, navigation, parts, lect32::StorePartsInForce(), shell), 1);
        EXPECT_EQ(navigation.opens, std::vector<std::string>{c.opened});
        EXPECT_EQ(shell.exitOnBack, c.exitOnBack);
    }
}

TEST_F(FirstDocumentTest, AutorunOpensBesideTheProgramWithoutTheDisplayCheck) {
    // Without a command line and without autorun.inf there is nothing to open.
    EXPECT_EQ(lect32::OpenFirstDocument("", navigation, parts, lect32::StorePartsInForce(), shell), 0);  // no autorun.inf
    std::ofstream(program.host("autorun.inf")) << "[autorun]\nopen=lect32.exe\n";
    // An open line naming only the program gives nothing to open and calls nothing.
    EXPECT_EQ(lect32::OpenFirstDocument("", navigation, parts, lect32::StorePartsInForce(), shell), 0);
    EXPECT_TRUE(log.empty());
    std::ofstream(program.host("autorun.inf")) << "[autorun]\nopen=lect32.exe doc.lcn\n";
    // The document named after the program opens from the program folder at page -1, without the
    // +display check.
    EXPECT_EQ(lect32::OpenFirstDocument("", navigation, parts, lect32::StorePartsInForce(), shell), 1);
    EXPECT_EQ(navigation.opens, std::vector<std::string>{inProgram("doc.lcn") + " at -1"});
}

TEST_F(FirstDocumentTest, TheGroupHasTheFirstTurn) {
    parts.isPackage = true;
    EXPECT_EQ(lect32::OpenFirstDocument("C:\\balik.lnp", navigation, parts, lect32::StorePartsInForce(), shell), 1);
    // An accepted package ends the open: the group is not emptied and no document opens.
    EXPECT_EQ(log, (std::vector<std::string>{"save?", "package? C:\\balik.lnp"}));
    log.clear();
    parts.isPackage = false;
    navigation.answer = 0;
    EXPECT_EQ(lect32::OpenFirstDocument("C:\\kniha.lcn", navigation, parts, lect32::StorePartsInForce(), shell), 0);
    // A path not taken as a package empties the group and then opens the document; the result is
    // the navigation's answer, 0 here.
    EXPECT_EQ(log, (std::vector<std::string>{"save?", "package? C:\\kniha.lcn", "empty group", "open"}));
    // A package that does not open (the group told why) leaves the group and the document shown.
    log.clear();
    // A refused path with the package extension does not fall back to opening a document, and the
    // result is 0.
    EXPECT_EQ(lect32::OpenFirstDocument("C:\\balik.LNP", navigation, parts, lect32::StorePartsInForce(), shell), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"save?", "package? C:\\balik.LNP"}));
}

// Cancel in the group's save question keeps the group: neither a package nor a document opens.
TEST_F(FirstDocumentTest, CancellingTheGroupSaveStopsTheOpen) {
    parts.keepGroup = true;
    for (const char* path : {"C:\\balik.lnp", "C:\\kniha.lcn"}) {
        log.clear();
        EXPECT_EQ(lect32::OpenFirstDocument(path, navigation, parts, lect32::StorePartsInForce(), shell), 0) << path;
        // Only the save question is logged; the cancel stops both paths before the package check.
        EXPECT_EQ(log, std::vector<std::string>{"save?"}) << path;
    }
}

TEST_F(FirstDocumentTest, APathTooLongIsRefusedWithAMessage) {
    // Three characters of drive and backslash plus the limit less two is one character over
    // kDocumentPathLimit.
    const std::string tooLong = "C:\\" + std::string(lect32::kDocumentPathLimit - 2, 'd');
    open_fixture::answerBox(harness, boxes, IDOK);
    EXPECT_EQ(lect32::OpenFirstDocument(tooLong.c_str(), navigation, parts, lect32::StorePartsInForce(), shell), 0);
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(boxes.size(), 1u);
    // The message names the rejected path; nothing reaches the parts or the navigation.
    EXPECT_EQ(boxes[0].text, "Soubor " + tooLong + " nebyl nalezen");
    EXPECT_EQ(boxes[0].caption, "Chyba");
    // One shorter fits and is opened.
    EXPECT_EQ(lect32::OpenFirstDocument(tooLong.substr(0, tooLong.size() - 1).c_str(), navigation, parts, lect32::StorePartsInForce(), shell), 1);
}

class RecentDocumentTest : public FirstDocumentTest {
protected:
    // Writes entries 0 and 1 of the recent list: a built record file and a plain text file with
    // the .lcn extension.
    void SetUp() override {
        FirstDocumentTest::SetUp();
        REQUIRE_DOCUMENT_WRITER();
        ASSERT_TRUE(open_fixture::build(program, "prvni", R"({"name": "prvni"})"));
        std::ofstream(program.host("jen_text.lcn")) << "no record file";
        lect32::RegistryKey key;
        ASSERT_EQ(key.Create("MRU", true), 1);
        const std::string values[] = {inProgram("prvni.lcn"), inProgram("jen_text.lcn")};
        for (size_t n = 0; n < 2; ++n) key.WriteString(std::to_string(n).c_str(), values[n].c_str(), 0);
        // The document shown now, which a recent open must remember first.
        parts.document = "C:\\dosavadni.lcn";
    }
};

TEST_F(RecentDocumentTest, ARecentDocumentOpensAfterTheCurrentOneIsRemembered) {
    lect32::OpenRecentDocument(lect32::kFirstRecentCommand, navigation, parts, lect32::StorePartsInForce(), shell);
    // Order: the current document is remembered, the group is offered a save, the path is tried as
    // a package, the group is emptied, the document opens and the command states are updated.
    EXPECT_EQ(log, (std::vector<std::string>{"recent C:\\dosavadni.lcn", "save?", "package? " + inProgram("prvni.lcn"),
                                             "empty group", "open", "commands"}));
    EXPECT_EQ(navigation.opens, std::vector<std::string>{inProgram("prvni.lcn") + " +display at -1"});
}

TEST_F(RecentDocumentTest, TheCurrentPackageIsRememberedBeforeTheDocument) {
    parts.package = "C:\\balik.lnp";
    lect32::OpenRecentDocument(lect32::kFirstRecentCommand, navigation, parts, lect32::StorePartsInForce(), shell);
    ASSERT_FALSE(log.empty());
    // With a package open its path is remembered in place of the document's.
    EXPECT_EQ(log[0], "recent C:\\balik.lnp");
}

TEST_F(RecentDocumentTest, NothingHappensForAnEntryThatIsNoRecordFileOrNoEntry) {
    // +1 is the text file, +2, +5 and +6 have no entries and -1 is below the range; none of them
    // even remembers the current document.
    for (const UINT command : {lect32::kFirstRecentCommand + 1, lect32::kFirstRecentCommand + 2,
                               lect32::kFirstRecentCommand + 5, lect32::kFirstRecentCommand + 6,
                               lect32::kFirstRecentCommand - 1}) {
        SCOPED_TRACE(command);
        lect32::OpenRecentDocument(command, navigation, parts, lect32::StorePartsInForce(), shell);
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(RecentDocumentTest, TheOpenDialogsChoiceIsOpened) {
    lect32::FileDialogMemory dialogs;
    harness.answerOpenFile(inProgram("prvni.lcn"));
    lect32::OpenDocumentFromDialog(navigation, parts, dialogs, shell);
    // The chosen document opens with the display check at page -1.
    EXPECT_EQ(navigation.opens, std::vector<std::string>{inProgram("prvni.lcn") + " +display at -1"});
    log.clear();
    harness.expectCommonDialog("GetOpenFileName").press(IDCANCEL);
    // A cancelled dialog calls nothing.
    lect32::OpenDocumentFromDialog(navigation, parts, dialogs, shell);
    EXPECT_TRUE(log.empty());
}

}  // namespace
