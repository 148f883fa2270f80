// The checked open of a document: its steps in their one order, a refusal that stops the rest and
// closes the file, and the shell's own steps on documents the document writer builds: the format
// version, the display, the password and the tables, view settings and caption they leave.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "page/model/document_properties.h"
#include "page/model/properties_record.h"
#include "shell/document_open.h"
#include "shell/main_caption.h"
#include "shell/main_chrome.h"
#include "shell/main_window.h"
#include "shell/shell_open_steps.h"
#include "shell/view_settings.h"
#include "store/system/document_paths.h"
#include "store/records/document_tables.h"
#include "store/records/document_file_tables.h"
#include "store/system/store_parts.h"
#include "store/containers/id_list.h"
#include "store/records/vazazi_file.h"
#include "text/colour_table.h"
#include "viewer/shell/open_fixture.h"
#include "viewer/shell/stand_in_main.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "text/text_parts.h"
#include "../store/store_parts_in_force.h"
#include "../text/text_parts_in_force.h"
#include "shell_parts_in_force.h"

namespace {

using lect32::OpenContext;
using lect32::OpenStep;

// Tests DocumentOpenSequence, which holds one slot for each named step in kOpenSteps. Each slot
// holds a callable that takes an OpenContext and returns true to go on. OpenDocumentChecked runs
// the slots in list order and returns 1 when all agree or 0 at the first refusal, after which the
// file is closed and the store's document path cleared. InstallShellOpenSteps fills the slots with
// the shell's steps, bound to the tables and parts handed to it. Tests then replace chosen slots
// with recorders, so the early steps act for real while later ones only log that they were
// reached. Documents come from open_fixture::build.
const std::vector<std::string> kOrder = {
    "remove embedded fonts", "open record file", "format version", "display", "integrity", "close page",
    "search areas", "linked documents", "keyword index", "vector pictures", "properties", "password",
    "empty tables", "style sheet", "colour table", "font table", "font caches", "search areas read",
    "file-name tables", "embedded fonts", "file tables", "record 12", "contents tree", "language", "cursors",
    "panes", "caption"};

// The caption's document: the test's record file, named by its path.
class FileCaption final : public lect32::CaptionDocument {
public:
    // Lets the caption code read the test file's path and title. It holds a reference, so the file
    // must outlive it. In the fixture `document` is declared before `caption`, so it is built
    // first and destroyed last.
    explicit FileCaption(lect32::VazaziFile& file) : file_(file) {}
    bool IsOpen() const override { return file_.IsOpen(); }
    std::string FirstMemberPath() const override {
        // The buffer is zero-filled, so if GetPath writes nothing the result is an empty string.
        std::array<char, MAX_PATH> path{};
        file_.GetPath(path.data());
        return path.data();
    }
    std::string Title() const override {
        std::array<char, 256> title{};
        file_.GetTitle(title.data());
        return title.data();
    }

private:
    lect32::VazaziFile& file_;
};

class DocumentOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Creates the main window whose caption and window text the caption step sets; windowText
        // reads it back.
        main = stand_in_main::Install("DocumentOpenTestMain", caption);
        ASSERT_NE(main, nullptr);
        // The view settings in ShellPartsInForce are global, so they are reset here and in
        // TearDown, together with documentPath, to keep one test's document from leaking into the
        // next.
        lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings();
    }
    void TearDown() override {
        stand_in_main::Uninstall();
        lect32::StorePartsInForce().documentPath.clear();
        lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings();
    }

    // Every step from 'from' on notes its name instead of acting.
    void recordFrom(OpenStep from) {
        for (const lect32::OpenStepEntry& entry : lect32::kOpenSteps) {
            // Steps are compared by enum value, so `from` and every later step are replaced.
            // Earlier slots keep whatever was installed.
            if (static_cast<size_t>(entry.step) < static_cast<size_t>(from)) continue;
            // The name is copied into the lambda. The recorder only logs and agrees, so the open
            // goes on.
            sequence.SetStep(entry.step, [this, name = std::string(entry.name)](OpenContext&) {
                ran.push_back(name);
                return true;
            });
        }
    }
    std::string built(const std::string& name, const std::string& json) {
        // A writer failure is reported, but the path is still returned, so the open that follows
        // fails as well.
        if (!open_fixture::build(scratch, name, json)) ADD_FAILURE() << "the writer failed on " << name;
        return scratch.windows(name + ".lcn");
    }
    std::string windowText() const { return stand_in_main::TextOf(main); }

    winplat::test::Harness harness{open_fixture::smallScreen()};
    vazazi_test::ScratchFolder scratch;
    lect32::VazaziFile document;
    lect32::DocumentProperties properties;
    lect32::IdList ids;
    lect32::PropertiesRecord record{properties, ids, document};
    lect32::DocumentFileTables fileTables;
    lect32::DocumentOpenSequence sequence{document, lect32::StorePartsInForce(), lect32::ShellPartsInForce()};
    FileCaption caption{document};
    HWND main = nullptr;
    std::vector<std::string> ran;
    std::vector<open_fixture::SeenBox> boxes;
};

TEST_F(DocumentOpenTest, TheStepsRunInTheirOneOrder) {
    recordFrom(OpenStep::RemoveEmbeddedFonts);
    // With every slot recording, nothing touches the disk, so any path opens and the call returns
    // 1.
    EXPECT_EQ(sequence.OpenDocumentChecked("C:\\kdekoli.lcn", false), 1);
    EXPECT_EQ(ran, kOrder);
    // Checks that each name in kOrder maps through OpenStepNamed to the step at the same index of
    // kOpenSteps, so the names and the list order agree.
    for (size_t i = 0; i < kOrder.size(); ++i) EXPECT_EQ(lect32::OpenStepNamed(kOrder[i]), lect32::kOpenSteps[i].step);
}

TEST_F(DocumentOpenTest, ASlotIsSetByNameAndAnEmptySlotDoesNothing) {
    // SetStep by name returns true for a known name and false for an unknown one, such as the
    // plural below. The step sees the opened path in context.path.
    EXPECT_TRUE(sequence.SetStep("keyword index", [this](OpenContext& context) {
        ran.push_back("index of " + context.path);
        return true;
    }));
    EXPECT_FALSE(sequence.SetStep("keyword indexes", [](OpenContext&) { return false; }));
    // Only the keyword-index slot was set, and the open still returns 1, so the empty slots are
    // passed over.
    EXPECT_EQ(sequence.OpenDocumentChecked("C:\\a.lcn", true), 1);
    EXPECT_EQ(ran, std::vector<std::string>{"index of C:\\a.lcn"});
    sequence.SetStep(OpenStep::KeywordIndex, nullptr);
    // Step on the emptied slot returns false.
    EXPECT_FALSE(sequence.Step(OpenStep::KeywordIndex));
}

TEST_F(DocumentOpenTest, ARefusalStopsTheStepsAfterItAndClosesTheFile) {
    REQUIRE_DOCUMENT_WRITER();
    const std::string path = built("prvni", R"({"name": "prvni"})");
    lect32::InstallShellOpenSteps(sequence, record, properties, lect32::StorePartsInForce(), lect32::TextPartsInForce(),
                                  fileTables, lect32::ShellPartsInForce());
    // The installed steps up to format version run for real, so the file is truly open when the
    // properties recorder is reached.
    recordFrom(OpenStep::Display);
    sequence.SetStep(OpenStep::Properties, [this](OpenContext& context) {
        ran.push_back("properties");
        return !context.document.IsOpen();  // the file is open here: refused
    });
    EXPECT_EQ(sequence.OpenDocumentChecked(path.c_str(), false), 0);
    ASSERT_FALSE(ran.empty());
    EXPECT_EQ(ran.back(), "properties");
    // From display through properties is eight entries of kOrder.
    EXPECT_EQ(ran.size(), 8u);  // display .. properties
    EXPECT_FALSE(document.IsOpen());
    // A refusal clears the document path as well as closing the file.
    EXPECT_STREQ(lect32::StorePartsInForce().documentPath.c_str(), "");
}

// The steps empty and fill the file tables they were handed: those of the reader that opens the
// document, not those of another reader whose parts are in force meanwhile.
TEST_F(DocumentOpenTest, TheFileTableStepsEmptyAndFillTheTablesTheyAreHanded) {
    REQUIRE_DOCUMENT_WRITER();
    const std::string linked = built("odkazy", R"({"name": "odkazy", "fileTables": {"urls": ["www.kniha.cz"]}})");
    lect32::InstallShellOpenSteps(sequence, record, properties, lect32::StorePartsInForce(), lect32::TextPartsInForce(),
                                  fileTables, lect32::ShellPartsInForce());
    char program[] = "c:\\programy\\stary.exe";
    char noArguments[] = "";
    // A program the document lacks is put into the handed tables; after the open it must be gone.
    ASSERT_GE(fileTables.AddProgramRef(program, noArguments), 0);
    // `other` is a separate StoreParts with its own tables, filled beforehand, to show that the
    // steps touch only the tables passed to InstallShellOpenSteps.
    lect32::StoreParts other;
    char otherProgram[] = "c:\\programy\\jiny.exe";
    ASSERT_GE(other.fileTables.AddProgramRef(otherProgram, noArguments), 0);
    char otherUrl[] = "www.jina.cz";
    other.fileTables.urls().AddNew(otherUrl);
    ASSERT_EQ(sequence.OpenDocumentChecked(linked.c_str(), false), 1);
    char url[256] = {};
    ASSERT_EQ(fileTables.urls().GetCount(), 1);
    fileTables.urls().GetString(0, url);
    EXPECT_STREQ(url, "www.kniha.cz");
    EXPECT_EQ(fileTables.programs().GetCount(), 0) << "the last document's programs are let go";
    ASSERT_EQ(other.fileTables.urls().GetCount(), 1) << "the other reader's tables are neither filled nor emptied";
    other.fileTables.urls().GetString(0, url);
    EXPECT_STREQ(url, "www.jina.cz");
    EXPECT_EQ(other.fileTables.programs().GetCount(), 1);
}

TEST_F(DocumentOpenTest, AFileThatIsNoRecordFileIsRefusedQuietly) {
    lect32::InstallShellOpenSteps(sequence, record, properties, lect32::StorePartsInForce(), lect32::TextPartsInForce(),
                                  fileTables, lect32::ShellPartsInForce());
    recordFrom(OpenStep::FormatVersion);
    // Nothing was built under this name, so the open-record-file step fails. It does so before
    // format version, and without a box.
    EXPECT_EQ(sequence.OpenDocumentChecked(scratch.windows("chybi.lcn").c_str(), true), 0);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(harness.unexpectedModalLoops(), 0);
}

TEST_F(DocumentOpenTest, ADocumentOfALaterFormatIsRefusedBeforeAnyPartReadsIt) {
    REQUIRE_DOCUMENT_WRITER();
    // Version 5 is refused and version 4 accepted, as the two opens below show.
    const std::string newer = built("novy", R"({"name": "novy", "formatVersion": 5})");
    const std::string current = built("soucasny", R"({"name": "soucasny", "formatVersion": 4})");
    lect32::InstallShellOpenSteps(sequence, record, properties, lect32::StorePartsInForce(), lect32::TextPartsInForce(),
                                  fileTables, lect32::ShellPartsInForce());
    recordFrom(OpenStep::Display);
    open_fixture::answerBox(harness, boxes, IDOK);
    EXPECT_EQ(sequence.OpenDocumentChecked(newer.c_str(), true), 0);
    // Nothing from display on was reached, so the refusal came at the format-version step.
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(document.IsOpen());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Dokument byl vytvo\xF8" "en ve vy\x9A\x9A\xED verzi Tarvo Lecternu a nen\xED proto mo\x9En\xE9 jej "
              "na\xE8\xEDst do verze 4.0");
    EXPECT_EQ(boxes[0].caption, "Chyba");

    EXPECT_EQ(sequence.OpenDocumentChecked(current.c_str(), true), 1);
    // The three steps before display ran for real; the other 24 were recorded.
    EXPECT_EQ(ran.size(), kOrder.size() - 3);
    EXPECT_TRUE(document.IsOpen());
}

TEST_F(DocumentOpenTest, TheDisplayIsCheckedOnlyWhenAsked) {
    REQUIRE_DOCUMENT_WRITER();
    const std::string loose = built("velky", R"({"name": "velky", "viewSettings": {"display": 0}})");
    const std::string strict = built("prisny", R"({"name": "prisny", "viewSettings": {"display": 64}})");
    lect32::InstallShellOpenSteps(sequence, record, properties, lect32::StorePartsInForce(), lect32::TextPartsInForce(),
                                  fileTables, lect32::ShellPartsInForce());
    // Steps up to and including display act for real. With the second argument false the display
    // is not checked. With true, the loose byte 0 (1024x768) asks yes/no on the small screen, and
    // byte 64 (0x40, strict) gives an error.
    recordFrom(OpenStep::Integrity);
    EXPECT_EQ(sequence.OpenDocumentChecked(loose.c_str(), false), 1);  // no question: none queued
    open_fixture::answerBox(harness, boxes, IDNO);
    EXPECT_EQ(sequence.OpenDocumentChecked(loose.c_str(), true), 0);
    EXPECT_FALSE(document.IsOpen());
    open_fixture::answerBox(harness, boxes, IDYES);
    EXPECT_EQ(sequence.OpenDocumentChecked(loose.c_str(), true), 1);
    open_fixture::answerBox(harness, boxes, IDOK);
    EXPECT_EQ(sequence.OpenDocumentChecked(strict.c_str(), true), 0);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_TRUE(boxes[0].yesNo);
    EXPECT_FALSE(boxes[2].yesNo);
    EXPECT_EQ(boxes[2].caption, "Chyba");
}

class PasswordOpenTest : public DocumentOpenTest {
protected:
    // The steps are installed for real, then the password slot is replaced so the prompt goes
    // through the test's dialog module. documentReopened lets PasswordAllowsOpen skip asking for a
    // reopened path, and `asked` counts each prompt.
    void SetUp() override {
        DocumentOpenTest::SetUp();
        REQUIRE_DOCUMENT_WRITER();
        lect32::InstallShellOpenSteps(sequence, record, properties, lect32::StorePartsInForce(), lect32::TextPartsInForce(),
                                  fileTables, lect32::ShellPartsInForce());
        // The password step as the shell has it, asking with the tests' template.
        sequence.SetStep(OpenStep::Password, [this](OpenContext& context) {
            const std::string& reopened = lect32::ShellPartsInForce().documentReopened;
            return lect32::PasswordAllowsOpen(properties, context.path, reopened, [this](const char* password) {
                ++asked;
                return dialogs.ask(main, password);
            });
        });
    }

    open_fixture::PasswordDialogModule dialogs;
    int asked = 0;
};

TEST_F(PasswordOpenTest, APasswordThatDoesNotGuardViewingIsNotAsked) {
    // With passwordScope 0 the password is still read into the properties, but the user is not
    // asked for it.
    const std::string path = built("heslo0", R"({"name": "heslo0",
        "properties": {"version": 10, "password": "Tajne", "passwordScope": 0}})");
    EXPECT_EQ(sequence.OpenDocumentChecked(path.c_str(), false), 1);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(properties.HasPassword);
}

TEST_F(PasswordOpenTest, TheRightPasswordOpensAWrongOneClosesTheFile) {
    const std::string path = built("heslo1", R"({"name": "heslo1",
        "properties": {"version": 10, "password": "Tajne", "passwordScope": 1}})");
    recordFrom(OpenStep::EmptyTables);
    // The queued dialog types a lower-case variant. It is refused, so the comparison tells case
    // apart; a box is shown and the file is closed.
    harness.expectDialog(lect32::kViewPasswordDialog).type(lect32::kViewPasswordEdit, "tajne").press(IDOK);
    open_fixture::answerBox(harness, boxes, IDOK);
    EXPECT_EQ(sequence.OpenDocumentChecked(path.c_str(), false), 0);
    EXPECT_FALSE(document.IsOpen());
    // Nothing from empty tables on ran, so the password refusal stopped everything after it.
    EXPECT_TRUE(ran.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Heslo nesouhlas\xED.");

    harness.expectDialog(lect32::kViewPasswordDialog).type(lect32::kViewPasswordEdit, "Tajne").press(IDOK);
    EXPECT_EQ(sequence.OpenDocumentChecked(path.c_str(), false), 1);
    EXPECT_EQ(asked, 2);
    // The second open prompted again, and the 15 recorded steps after password all ran.
    EXPECT_EQ(ran.size(), kOrder.size() - 12);
}

TEST_F(PasswordOpenTest, ADocumentReopenedIsNotAskedAgain) {
    const std::string path = built("heslo2", R"({"name": "heslo2",
        "properties": {"version": 10, "password": "Tajne", "passwordScope": 1}})");
    {
        // While this object lives, documentReopened names the path, so the open does not ask.
        // After the block the same path prompts again, and cancel refuses it.
        const lect32::ReopenWithoutPassword reopening(lect32::ShellPartsInForce().documentReopened, path);
        EXPECT_EQ(sequence.OpenDocumentChecked(path.c_str(), false), 1);
    }
    EXPECT_EQ(asked, 0);
    harness.expectDialog(lect32::kViewPasswordDialog).press(IDCANCEL);
    EXPECT_EQ(sequence.OpenDocumentChecked(path.c_str(), false), 0);
    EXPECT_EQ(asked, 1);
}

// No slot is recorded here, so every installed step acts. The second document holds none of the
// first one's colours, pictures or window title.
TEST_F(DocumentOpenTest, TheShellsPartsReadTheNewDocumentAndForgetThePrevious) {
    REQUIRE_DOCUMENT_WRITER();
    const std::string rich = built("bohaty", R"({"name": "bohaty", "title": "Bohat\u00fd",
        "colours": [[0, 0, 0], [255, 255, 255], [9, 9, 9]],
        "pictures": [{"path": "obrazek.png"}],
        "viewSettings": {"width": 900, "title": "Okno knihy"}})");
    const std::string bare = built("prosty", R"({"name": "prosty", "title": "Prost\u00fd"})");
    lect32::InstallShellOpenSteps(sequence, record, properties, lect32::StorePartsInForce(), lect32::TextPartsInForce(),
                                  fileTables, lect32::ShellPartsInForce());

    ASSERT_EQ(sequence.OpenDocumentChecked(rich.c_str(), false), 1);
    // The three colours give three table entries, and the one picture gives one document file
    // name.
    EXPECT_EQ(lect32::TextPartsInForce().colours.GetCount(), 3);
    EXPECT_EQ(lect32::StorePartsInForce().documentFileNames.GetCount(), 1);
    lect32::ViewSettings settings;
    settings = lect32::ShellPartsInForce().viewSettings;
    // The unary plus promotes narrow fields so that gtest prints them as numbers.
    EXPECT_EQ(+settings.width, 900);
    EXPECT_EQ(windowText(), "Okno knihy");
    EXPECT_STREQ(lect32::StorePartsInForce().documentPath.c_str(), rich.c_str());

    ASSERT_EQ(sequence.OpenDocumentChecked(bare.c_str(), false), 1);
    EXPECT_EQ(lect32::TextPartsInForce().colours.GetCount(), 0);
    EXPECT_EQ(lect32::StorePartsInForce().documentFileNames.GetCount(), 0);
    // A document without its own view settings keeps the chrome as it was, but not what named
    // the document before: its window title and its cursors.
    settings = lect32::ShellPartsInForce().viewSettings;
    EXPECT_EQ(+settings.width, 900);
    EXPECT_STREQ(settings.title, "");
    EXPECT_EQ(+settings.cursorIds[0], lect32::ViewSettings::kNoId);
    // With no window title of its own, the window text falls back to the program name and the
    // document title in brackets.
    EXPECT_EQ(windowText(), "Tarvo Lectern 4 - [Prost\xFD]");
}

}  // namespace
