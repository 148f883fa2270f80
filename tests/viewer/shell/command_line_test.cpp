// The command line and autorun.inf as the reader reads them: the document path with blanks in its
// folders, the start page, the "$E" switch, the program's and the current folder, host paths, and
// the limits that refuse a path instead of cutting it. The program lies in a scratch folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/shell_parts.h"
#include "shell/view_settings.h"
#include "store/system/store_parts.h"
#include "viewer/shell/open_fixture.h"
#include "winplat/files.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "../store/store_parts_in_force.h"
#include "shell_parts_in_force.h"

namespace {

namespace fs = std::filesystem;
using lect32::DocumentRequest;
using lect32::PathStatus;

void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// Each test runs with the current folder set to a scratch folder apart from the program's folder,
// so a lookup that finds a file in one of them shows which folder it searched. exitOnBack lives in
// the shared shell parts and ProcessCommandLine sets it, so it is cleared before and after every
// test.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SetCurrentDirectoryA(current.windows("").c_str()));
        lect32::ShellPartsInForce().exitOnBack = false;
    }
    void TearDown() override { lect32::ShellPartsInForce().exitOnBack = false; }

    // With an empty name this gives the program's folder with its trailing backslash, which is
    // what "@" in a Case stands for.
    std::string inProgram(const std::string& name) const { return program.windows(name); }

    // Writes a one-section autorun.inf whose open= value is the given text, with CR LF line ends.
    void writeAutorun(const std::string& open) const {
        std::ofstream(program.host("autorun.inf")) << "[autorun]\r\nopen=" << open << "\r\n";
    }

    // The small screen is what ProcessCommandLineTest's display check measures a document's
    // display against.
    winplat::test::Harness harness{open_fixture::smallScreen()};
    open_fixture::ProgramFolder program;
    vazazi_test::ScratchFolder current;
};

struct Case {
    const char* commandLine;
    const char* path;  // "@" stands for the program's folder with its backslash
    // -1 when the command line gives no usable page number.
    int32_t startPage;
    bool exitOnBack;
};

// The words after the document are the page and the "$E" switch, in either order and in either
// letter case; "$X" and "$EX" are ignored. A page takes its leading digits ("7b" gives 7) and must
// fit 32767, so "32768" gives -1. Blanks and a "$" inside folder names stay in the path, a host
// path "/home/..." is named through C:, and a leading backslash is beside the program.
TEST_F(CommandLineTest, SplitsThePathTheStartPageAndTheSwitches) {
    // The document must exist beside the program for the relative names to resolve there.
    touch(program.host("doc.lcn"));
    const Case cases[] = {
        {"doc.lcn", "@doc.lcn", -1, false},
        {"doc.lcn $E", "@doc.lcn", -1, true},
        {"doc.lcn $e", "@doc.lcn", -1, true},
        {"doc.lcn 12 $E", "@doc.lcn", 12, true},
        {"doc.lcn $E 12", "@doc.lcn", 12, true},
        {"doc.lcn 12", "@doc.lcn", 12, false},
        {"doc.lcn  12 ", "@doc.lcn", 12, false},
        {"doc.lcn $X", "@doc.lcn", -1, false},
        {"doc.lcn $EX", "@doc.lcn", -1, false},
        {"doc.lcn abc", "@doc.lcn", -1, false},
        {"doc.lcn 7b", "@doc.lcn", 7, false},
        {"doc.lcn 32767", "@doc.lcn", 32767, false},
        {"doc.lcn 32768", "@doc.lcn", -1, false},
        {"C:\\My Docs\\a b\\doc.lcn 12", "C:\\My Docs\\a b\\doc.lcn", 12, false},
        {"C:\\a $b\\doc.lcn $E", "C:\\a $b\\doc.lcn", -1, true},
        {"\\\\server\\share\\doc.lcn 3", "\\\\server\\share\\doc.lcn", 3, false},
        {"/home/u/My Docs/doc.lcn 12", "C:\\home\\u\\My Docs\\doc.lcn", 12, false},
        {"\\sub\\doc.lcn", "@sub\\doc.lcn", -1, false},
    };
    const std::string folder = inProgram("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        const DocumentRequest request = lect32::ParseCommandLine(c.commandLine);
        std::string expected = c.path;
        if (expected[0] == '@') expected = folder + expected.substr(1);
        // Every case names a document, even when the words after it are unusable.
        EXPECT_EQ(request.status, PathStatus::Named);
        EXPECT_EQ(request.path, expected);
        EXPECT_EQ(request.startPage, c.startPage);
        EXPECT_EQ(request.exitOnBack, c.exitOnBack);
    }
}

// An empty, a blank-only and a null command line all give nothing to open.
TEST_F(CommandLineTest, NothingToOpenFromABlankCommandLine) {
    EXPECT_EQ(lect32::ParseCommandLine("").status, PathStatus::None);
    EXPECT_EQ(lect32::ParseCommandLine("   ").status, PathStatus::None);
    EXPECT_EQ(lect32::ParseCommandLine(nullptr).status, PathStatus::None);
}

// C: holds the host root and D: the program's host folder; the path is expected through D:, though
// C: holds it too.
TEST_F(CommandLineTest, AHostPathIsNamedThroughTheDriveHoldingIt) {
    winplat::testing::setDrives("C:/;D:" + program.host("").string());
    const DocumentRequest request =
        lect32::ParseCommandLine((program.host("My Docs").string() + "/doc.lcn 4").c_str());
    EXPECT_EQ(request.path, "D:\\My Docs\\doc.lcn");
    EXPECT_EQ(request.startPage, 4);
}

// both.lcn exists in both folders and the program's copy wins; sub\here.lcn exists only in the
// current folder.
TEST_F(CommandLineTest, ARelativePathIsLookedForBesideTheProgramThenInTheCurrentFolder) {
    touch(program.host("both.lcn"));
    touch(current.host("both.lcn"));
    touch(current.host("sub/here.lcn"));
    EXPECT_EQ(lect32::ResolveDocumentPath("both.lcn").path, inProgram("both.lcn"));
    EXPECT_EQ(lect32::ResolveDocumentPath("sub\\here.lcn").path, current.windows("sub\\here.lcn"));
    // Found nowhere: the program's folder, where the open then fails on its own.
    EXPECT_EQ(lect32::ResolveDocumentPath("nowhere.lcn").path, inProgram("nowhere.lcn"));
}

// fits is "C:\" plus kDocumentPathLimit - 3 characters, so exactly kDocumentPathLimit long; one
// character more is refused with an empty path and a debug message, none being written for the
// path that fits.
TEST_F(CommandLineTest, APathIsHeldUpToItsLimitAndRefusedPastIt) {
    winplat::testing::DebugCapture debug;
    const std::string fits = "C:\\" + std::string(lect32::kDocumentPathLimit - 3, 'x');
    EXPECT_EQ(lect32::ResolveDocumentPath(fits).status, PathStatus::Named);
    EXPECT_EQ(lect32::ResolveDocumentPath(fits).path, fits);
    EXPECT_FALSE(debug.contains("characters"));
    const DocumentRequest refused = lect32::ResolveDocumentPath(fits + "x");
    EXPECT_EQ(refused.status, PathStatus::TooLong);
    EXPECT_TRUE(refused.path.empty());
    EXPECT_TRUE(debug.contains("more than 511"));
    // A relative path that becomes too long below the program's folder.
    const std::string relative(lect32::kDocumentPathLimit - inProgram("").size() + 1, 'r');
    EXPECT_EQ(lect32::ResolveDocumentPath(relative).status, PathStatus::TooLong);
    EXPECT_EQ(lect32::ResolveDocumentPath(relative.substr(1)).status, PathStatus::Named);
}

// 3 + 496 + 1 = 500 characters is exactly kProgramFolderLimit and named; with 497 the folder is
// 501, refused and left empty.
TEST_F(CommandLineTest, TheProgramsFolderIsHeldUpToItsLimitAndRefusedPastIt) {
    // "C:\" + name + "\" is the folder: 500 characters with a name of 496.
    std::string folder;
    winplat::testing::setModulePath(nullptr, "C:\\" + std::string(496, 'p') + "\\lect32.exe");
    EXPECT_EQ(lect32::ProgramFolderOf(folder), PathStatus::Named);
    EXPECT_EQ(folder.size(), lect32::kProgramFolderLimit);
    winplat::testing::setModulePath(nullptr, "C:\\" + std::string(497, 'p') + "\\lect32.exe");
    EXPECT_EQ(lect32::ProgramFolderOf(folder), PathStatus::TooLong);
    EXPECT_TRUE(folder.empty());
    // With no program folder a relative document cannot be resolved either, so the whole command
    // line is refused.
    EXPECT_EQ(lect32::ParseCommandLine("doc.lcn 3").status, PathStatus::TooLong);
}

// An empty command line reads autorun.inf and sets fromAutorun even when the file is missing. The
// first word of the open= value is the program and is skipped; the rest resolves like a command
// line, so doc.lcn lands beside the program with no start page, an absolute path stays as given
// and a value with only the program names nothing.
TEST_F(CommandLineTest, AnEmptyCommandLineTakesTheDocumentAutorunNames) {
    bool fromAutorun = false;
    EXPECT_EQ(lect32::CommandLineDocument("", &fromAutorun).status, PathStatus::None);  // no autorun.inf
    EXPECT_TRUE(fromAutorun);

    writeAutorun("lect32.exe doc.lcn");
    const DocumentRequest named = lect32::CommandLineDocument("", &fromAutorun);
    EXPECT_EQ(named.status, PathStatus::Named);
    EXPECT_EQ(named.path, inProgram("doc.lcn"));
    EXPECT_EQ(named.startPage, -1);

    writeAutorun("lect32.exe C:\\Jinde\\kniha.lcn");
    EXPECT_EQ(lect32::ReadAutorunOpen().path, "C:\\Jinde\\kniha.lcn");

    writeAutorun("lect32.exe");
    EXPECT_EQ(lect32::ReadAutorunOpen().status, PathStatus::None);

    // A command line that names a document does not look at autorun.inf.
    writeAutorun("lect32.exe doc.lcn");
    EXPECT_EQ(lect32::CommandLineDocument("C:\\x.lcn", &fromAutorun).path, "C:\\x.lcn");
    EXPECT_FALSE(fromAutorun);
}

// fits is exactly kAutorunValueLimit characters and gives the text after its first space; one more
// character is refused and reported in the debug output.
TEST_F(CommandLineTest, TheAutorunValueIsHeldUpToItsLimitAndRefusedPastIt) {
    const std::string program = "lect32.exe C:\\";
    const std::string fits = program + std::string(lect32::kAutorunValueLimit - program.size(), 'a');
    writeAutorun(fits);
    EXPECT_EQ(lect32::ReadAutorunOpen().status, PathStatus::Named);
    EXPECT_EQ(lect32::ReadAutorunOpen().path, fits.substr(fits.find(' ') + 1));
    winplat::testing::DebugCapture debug;
    writeAutorun(fits + "a");
    EXPECT_EQ(lect32::ReadAutorunOpen().status, PathStatus::TooLong);
    EXPECT_TRUE(debug.contains("autorun value is longer than 300"));
}

// ProcessCommandLine opens the document before any window exists, only for its view settings.
class ProcessCommandLineTest : public CommandLineTest {
protected:
    void SetUp() override {
        CommandLineTest::SetUp();
        REQUIRE_DOCUMENT_WRITER();
        // ProcessCommandLine writes the document's view settings into the shared shell parts, so
        // they are reset to the defaults around each test.
        lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings();
    }
    void TearDown() override {
        lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings();
        CommandLineTest::TearDown();
    }
    static uint16_t globalWidth() {
        lect32::ViewSettings settings;
        settings = lect32::ShellPartsInForce().viewSettings;
        return +settings.width;
    }
    std::vector<open_fixture::SeenBox> boxes;
};

// ProcessCommandLine returns 1, takes exitOnBack from "$E" and copies the document's width of 900.
TEST_F(ProcessCommandLineTest, TakesTheDocumentsViewSettingsAndTheExitSwitch) {
    ASSERT_TRUE(open_fixture::build(program, "doc", R"({"name": "doc", "viewSettings": {"width": 900, "display": 9}})"));
    EXPECT_EQ(lect32::ProcessCommandLine("doc.lcn $E", lect32::StorePartsInForce(), lect32::ShellPartsInForce()), 1);
    EXPECT_TRUE(lect32::ShellPartsInForce().exitOnBack);
    EXPECT_EQ(globalWidth(), 900);
}

// A missing document still returns 1; the width stays at the default 640 and exitOnBack stays off,
// as no "$E" was given.
TEST_F(ProcessCommandLineTest, ADocumentThatDoesNotOpenLeavesTheDefaults) {
    EXPECT_EQ(lect32::ProcessCommandLine("missing.lcn 3", lect32::StorePartsInForce(), lect32::ShellPartsInForce()), 1);
    EXPECT_EQ(globalWidth(), 640);
    EXPECT_FALSE(lect32::ShellPartsInForce().exitOnBack);
}

TEST_F(ProcessCommandLineTest, TheUserMayRefuseADisplayTooSmall) {
    // 1024 x 768 and 32768 colours on the 800 x 600 screen, not strict: the user is asked.
    ASSERT_TRUE(open_fixture::build(program, "big", R"({"name": "big", "viewSettings": {"width": 1000, "display": 0}})"));
    // Answering No returns 0 and keeps the default width; answering Yes returns 1 and takes the
    // width of 1000. Both questions are recorded, the first as a yes/no box.
    open_fixture::answerBox(harness, boxes, IDNO);
    EXPECT_EQ(lect32::ProcessCommandLine("big.lcn", lect32::StorePartsInForce(), lect32::ShellPartsInForce()), 0);
    EXPECT_EQ(globalWidth(), 640);
    open_fixture::answerBox(harness, boxes, IDYES);
    EXPECT_EQ(lect32::ProcessCommandLine("big.lcn", lect32::StorePartsInForce(), lect32::ShellPartsInForce()), 1);
    EXPECT_EQ(globalWidth(), 1000);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].yesNo);
}

}  // namespace
