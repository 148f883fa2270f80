// Program links, the program table, addresses and the association look-up, with a launch recorder
// in place of starting programs: which program, which argument vector, which folder, what the user
// is told, and that no text of a document is ever taken apart as a command line would be.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "page/media/embedded_files.h"
#include "page/media/mci_device.h"
#include "page/media/sound_player.h"
#include "page/page_parts.h"
#include "platform/mci/wave_bytes.h"
#include "platform/registry/registry_fixture.h"
#include "store/records/document_tables.h"
#include "store/system/file_dialog.h"
#include "store/system/store_parts.h"
#include "support/tool_runner.h"
#include "shell/external_programs.h"
#include "shell/info_window.h"
#include "viewer/shell/open_fixture.h"
#include "winplat/files.h"
#include "winplat/mciwnd.h"
#include "winplat/registry.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "../store/store_parts_in_force.h"
#include "../page/page_parts_in_force.h"

namespace external_programs_test {

namespace fs = std::filesystem;
using lect32::ProgramLinkWords;
using Arguments = std::vector<std::string>;

// Parent folders are created first. A program is given mode 0755 so the launch code and the
// fixture scripts on PATH can run it.
void writeFile(const fs::path& path, const std::string& bytes, bool program = false) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    if (program) chmod(path.c_str(), 0755);
}

// Reads the whole file in binary, so a copy can be compared byte for byte.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The document's side of a link: files as written or beside the document's folder, a fallback
// page when the test gives one, and the documents it was asked to open.
class FakeDocument final : public lect32::LinkDocument {
public:
    explicit FakeDocument(std::string folder) : folder_(std::move(folder)) {}
    std::string FindFile(const std::string& path) override {
        if (path.empty()) return {};
        // A path is taken as it stands only if it exists and contains a colon; otherwise it is
        // looked for beside folder_. The two are joined with a backslash unless the path starts
        // with one, so "\\readme.txt" and "readme.txt" name the same file. When neither exists,
        // the result is empty.
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES && path.find(':') != std::string::npos) return path;
        const std::string beside = folder_ + (path[0] == '\\' ? "" : "\\") + path;
        return GetFileAttributesA(beside.c_str()) != INVALID_FILE_ATTRIBUTES ? beside : std::string();
    }
    bool ShowFallbackPage() override {
        // Adding the bool counts only the calls made while a fallback page exists.
        fallbackShown += hasFallback;
        return hasFallback;
    }
    void OpenDocumentAtPage(const std::string& path, int32_t page, bool fresh) override {
        opened.push_back({path, page, fresh});
    }
    struct Opened {
        std::string path;
        int32_t page;
        bool fresh;
        // The defaulted comparison lets EXPECT_EQ compare whole vectors of Opened.
        bool operator==(const Opened&) const = default;
    };
    bool hasFallback = false;
    int fallbackShown = 0;
    std::vector<Opened> opened;

private:
    std::string folder_;
};

// An environment variable set for the owner's life.
class EnvWhile {
public:
    // Any earlier value is saved so the destructor can restore it; a variable that was unset is
    // unset again.
    EnvWhile(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvWhile() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    // Not copyable: two owners would both restore the same variable.
    EnvWhile(const EnvWhile&) = delete;
    EnvWhile& operator=(const EnvWhile&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals passed
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

// The desktop's associations as a fixture xdg-mime on the PATH tells them: files ending in ".ntz"
// are notes that "notes-editor" opens; nothing else opens with anything.
constexpr const char* kDesktopXdgMime =
    "#!/bin/sh\n"
    "case \"$1 $2 $3\" in\n"
    "'query filetype '*.ntz) echo text/x-notes ;;\n"
    "'query default text/x-notes') echo notes.desktop ;;\n"
    "*) exit 1 ;;\n"
    "esac\n";

class ExternalProgramsTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        // The viewer is a shell script that exits with 0, and it sits in the document's tools
        // folder where links look for it.
        writeFile(folder.host("doc/tools/viewer.exe"), "#!/bin/sh\nexit 0\n", true);
        writeFile(folder.host("doc/readme.txt"), "text");
        writeFile(folder.host("bin/xdg-mime"), kDesktopXdgMime, true);
        writeFile(folder.host("bin/notes-editor"), "#!/bin/sh\nexit 0\n", true);
        writeFile(folder.host("share/applications/notes.desktop"), "[Desktop Entry]\nExec=notes-editor %f\n");
        // The fixture's bin comes first on PATH, so its xdg-mime script answers before any system
        // one. XDG_DATA_HOME points at share, where notes.desktop is found.
        path.emplace("PATH", host("bin") + ":/usr/bin:/bin");
        data.emplace("XDG_DATA_HOME", host("share"));
    }
    // Optional so the variables are set only in SetUp, after the folder exists; they are restored
    // when the fixture is destroyed.
    std::optional<EnvWhile> path, data;
    void setClass(const std::string& key, const std::string& value) {
        ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(), static_cast<DWORD>(value.size())),
                  ERROR_SUCCESS)
            << key;
    }
    lect32::FileDialogMemory dialogs;
    bool run(const std::string& program, const std::string& parameters) {
        // No owner window. The links resolve files through the fake document and save through the
        // fixture's dialog memory.
        return lect32::RunProgramLink(lect32::StorePartsInForce(), nullptr, program, parameters, document, dialogs);
    }
    std::string host(const std::string& name) const { return folder.host(name).string(); }
    std::string win(const std::string& name) const { return folder.windows(name); }

    open_fixture::ProgramFolder folder;
    winplat::test::Harness h;
    winplat::testing::LaunchRecorder recorder;
    // Declared after folder, so the folder is built before its Windows path is read here.
    FakeDocument document{folder.windows("doc")};
    std::vector<open_fixture::SeenBox> boxes;
};

TEST(ProgramLinkWordsTest, TakesTheOptionWordsOutWhereverTheyStand) {
    struct Case {
        const char* parameters;
        const char* target;
        const char* further;
        bool quit, save;
        int32_t page;
    };
    // $x (in any case) sets quit and $save sets save, wherever they stand. #N sets the page only
    // when N is all digits, so "#12a" and "#" stay ordinary words. Of the remaining words, the
    // first is the target and the rest form further, with inner spacing kept and the ends trimmed.
    // Words that only contain $x, such as "x$x", stay text. With no # word, page is -1.
    const Case cases[] = {
        {"file.txt", "file.txt", "", false, false, -1},
        {"file.txt $x", "file.txt", "", true, false, -1},
        {"$X file.txt #12 -a  -b ", "file.txt", "-a  -b", true, false, 12},
        {"target #12 $x", "target", "", true, false, 12},
        {"file.bin $SAVE", "file.bin", "", false, true, -1},
        {"#12a file", "#12a", "file", false, false, -1},
        {"# file", "#", "file", false, false, -1},
        {"file x$x $xx", "file", "x$x $xx", false, false, -1},
        {"", "", "", false, false, -1},
        {"  $x  ", "", "", true, false, -1},
    };
    for (const Case& c : cases) {
        const ProgramLinkWords words = lect32::ParseProgramLinkWords(c.parameters);
        EXPECT_EQ(words.target, c.target) << c.parameters;
        EXPECT_EQ(words.further, c.further) << c.parameters;
        EXPECT_EQ(words.quit, c.quit) << c.parameters;
        EXPECT_EQ(words.save, c.save) << c.parameters;
        EXPECT_EQ(words.page, c.page) << c.parameters;
    }
}

TEST(ReduceCommandTest, KeepsTheProgramPathAlone) {
    const std::pair<const char*, const char*> cases[] = {
        {"\"C:\\Prog\\br.exe\" \"%1\"", "C:\\Prog\\br.exe"},
        {"C:\\Prog\\br.exe /dde", "C:\\Prog\\br.exe"},
        {"C:\\Prog\\br.exe %1", "C:\\Prog\\br.exe"},
        {"\"C:\\Program Files\\Br\\br.exe\" -nohome \"%1\"", "C:\\Program Files\\Br\\br.exe"},
        {"xdg-open \"%1\"", "xdg-open"},
        {"C:\\Prog\\ed.exe", "C:\\Prog\\ed.exe"},
    };
    // A quoted program gives the text between the quotes, spaces included; otherwise the program
    // runs up to the first space.
    for (const auto& [command, program] : cases) EXPECT_EQ(lect32::ReduceCommandToProgram(command), program) << command;
}

TEST_F(ExternalProgramsTest, APlainLinkStartsTheProgramInItsFolderWithItsArguments) {
    // The current folder is taken before the run, to prove starting in the program's folder does
    // not change the reader's own.
    const std::string before = [] {
        char text[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, text);
        return std::string(text);
    }();
    EXPECT_TRUE(run("tools\\viewer.exe", "readme.txt -p"));
    const auto requests = recorder.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].program, host("doc/tools/viewer.exe"));
    // The first argument is the resolved program itself, then the parameters word by word.
    EXPECT_EQ(requests[0].arguments, (Arguments{host("doc/tools/viewer.exe"), "readme.txt", "-p"}));
    EXPECT_EQ(requests[0].folder, host("doc/tools")) << "the program's folder, in its own case";
    char after[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, after);
    EXPECT_EQ(after, before) << "the reader's own folder stays";
    h.pump();
    // Without $x, no quit is posted even after the queue is pumped.
    EXPECT_FALSE(h.quitCode().has_value());
}

TEST_F(ExternalProgramsTest, DocumentTextStaysTheArgumentsItWasWrittenAs) {
    EXPECT_TRUE(run("tools\\viewer.exe", "notes.txt ; rm -rf x"));
    EXPECT_TRUE(run("tools\\viewer.exe", "a\"b c\\\" `id` $(id)"));
    const auto requests = recorder.requests();
    ASSERT_EQ(requests.size(), 2u);
    // Only the target is split off; the rest is passed as one argument, and its semicolons,
    // quotes, backticks and $( ) reach the program as literal text.
    EXPECT_EQ(requests[0].arguments, (Arguments{host("doc/tools/viewer.exe"), "notes.txt", "; rm -rf x"}));
    EXPECT_EQ(requests[1].arguments, (Arguments{host("doc/tools/viewer.exe"), "a\"b", "c\\\" `id` $(id)"}));
}

TEST_F(ExternalProgramsTest, ArgumentsSurviveTheCommandLineExactly) {
    // The cases cover a space, a quote, a trailing backslash, an empty argument, backslashes
    // before a quote and a tab: each must arrive exactly as given.
    const Arguments arguments = {"a b", "x\"y", "end\\", "", "two\\\\\"q", "tab\there", "plain"};
    ASSERT_TRUE(lect32::StartProgram(win("doc\\tools\\viewer.exe"), arguments, ""));
    const auto requests = recorder.requests();
    ASSERT_EQ(requests.size(), 1u);
    Arguments expected{host("doc/tools/viewer.exe")};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(requests[0].arguments, expected);
}

TEST_F(ExternalProgramsTest, QuitFollowsOnlyAStartThatSucceeded) {
    EXPECT_TRUE(run("tools\\viewer.exe", "readme.txt $x"));
    h.pump();
    EXPECT_EQ(h.quitCode(), 0) << "started: the reader quits";
}

TEST_F(ExternalProgramsTest, AFailedStartIsReportedAndDoesNotQuit) {
    // The recorder now reports the start as failed, and one box is answered ahead of time so the
    // error message does not block.
    recorder.setAnswer({ERROR_ACCESS_DENIED, 0, 0});
    open_fixture::answerBox(h, boxes, IDOK);
    EXPECT_FALSE(run("tools\\viewer.exe", "readme.txt $x"));
    h.pump();
    EXPECT_FALSE(h.quitCode().has_value());
    ASSERT_EQ(boxes.size(), 1u);
    // The message names the program as written in the link, in upper case.
    EXPECT_EQ(boxes[0].text, "Soubor TOOLS\\VIEWER.EXE nebyl nalezen");
    EXPECT_EQ(boxes[0].caption, "Chyba");
}

TEST_F(ExternalProgramsTest, LecternOpensTheDocumentAndStartsNothing) {
    // $lectern, in either case, opens the target instead of starting a program. With #12 and $x
    // the document opens at page 12 as fresh; with neither, the page is -1 and fresh is false.
    EXPECT_TRUE(run("$lectern", "target.lcn #12 $x"));
    EXPECT_TRUE(run("$LECTERN", "other.lcn"));
    EXPECT_TRUE(recorder.requests().empty());
    EXPECT_EQ(document.opened,
              (std::vector<FakeDocument::Opened>{{"target.lcn", 12, true}, {"other.lcn", -1, false}}));
    h.pump();
    EXPECT_FALSE(h.quitCode().has_value()) << "$x with $lectern means a fresh history, not quitting";
}

TEST_F(ExternalProgramsTest, FindAppRunsTheTargetsAssociatedProgram) {
    // The extension's class leads to its shell\open\command value, and that command's program
    // receives the target's full path as found beside the document.
    setClass(".txt", "txtfile");
    setClass("txtfile\\shell\\open\\command", "\"" + win("doc\\tools\\viewer.exe") + "\" \"%1\"");
    EXPECT_TRUE(run("$findapp", "readme.txt"));
    const auto requests = recorder.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].arguments, (Arguments{host("doc/tools/viewer.exe"), host("doc/readme.txt")}));
}

TEST_F(ExternalProgramsTest, WithoutARegisteredProgramTheDesktopsOpensTheTarget) {
    writeFile(folder.host("doc/poznamky.ntz"), "x");
    // .ntz has no registry class, so the fixture xdg-mime names notes.desktop, and its Exec
    // program is found on PATH.
    EXPECT_TRUE(run("$findapp", "poznamky.ntz $x"));
    const auto requests = recorder.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].arguments, (Arguments{host("bin/notes-editor"), host("doc/poznamky.ntz")}));
    setClass(".ntz", "ntzfile");
    setClass("ntzfile\\shell\\open\\command", "\"" + win("doc\\tools\\viewer.exe") + "\" \"%1\"");
    EXPECT_TRUE(run("$findapp", "poznamky.ntz"));
    ASSERT_EQ(recorder.requests().size(), 2u);
    // Once .ntz is registered, the registry's program is used instead of the desktop's.
    EXPECT_EQ(recorder.requests()[1].program, host("doc/tools/viewer.exe")) << "the registry comes first";
}

TEST_F(ExternalProgramsTest, TheProgramTableFallsBackToTheDesktopToo) {
    writeFile(folder.host("doc/poznamky.ntz"), "x");
    EXPECT_TRUE(lect32::RunProgramByPath(lect32::StorePartsInForce(), nullptr, "poznamky.ntz", document));
    ASSERT_EQ(recorder.requests().size(), 1u);
    EXPECT_EQ(recorder.requests()[0].program, host("bin/notes-editor"));
}

TEST_F(ExternalProgramsTest, FindAppTellsWhatIsMissing) {
    writeFile(folder.host("doc/data.xyz"), "x");
    writeFile(folder.host("doc/data.abcdefghi"), "x");
    // Two boxes are answered ahead of time; a third would have no answer and block the test.
    open_fixture::answerBox(h, boxes, IDOK);
    open_fixture::answerBox(h, boxes, IDOK);
    EXPECT_FALSE(run("$findapp", "data.xyz"));
    EXPECT_FALSE(run("$findapp", "missing.txt"));
    // The nine-character extension fails without a box, which is why only two were needed.
    EXPECT_FALSE(run("$findapp", "data.abcdefghi")) << "an extension of 9 characters: nothing happens";
    EXPECT_TRUE(recorder.requests().empty());
    ASSERT_EQ(boxes.size(), 2u);
    // The first box names the unassociated extension in upper case.
    EXPECT_EQ(boxes[0].text,
              "Nen\xED mo\x9En\xE9 spustit extern\xED program, k p\xF8\xEDpon\xEC .XYZ nen\xED v syst\xE9mu "
              "asociov\xE1na \x9E\xE1" "dn\xE1 aplikace.");
    EXPECT_EQ(boxes[1].text, "Soubor MISSING.TXT nebyl nalezen");
}

TEST_F(ExternalProgramsTest, AnExtensionOfEightStillCountsForALink) {
    writeFile(folder.host("doc/data.abcdefgh"), "x");
    setClass(".abcdefgh", "longfile");
    // Eight characters are accepted for a link; the program table below refuses eight and accepts
    // seven.
    setClass("longfile\\shell\\open\\command", win("doc\\tools\\viewer.exe") + " %1");
    EXPECT_TRUE(run("$findapp", "data.abcdefgh"));
    EXPECT_EQ(recorder.requests().size(), 1u);
}

TEST_F(ExternalProgramsTest, AMissingProgramShowsTheFallbackPageOrSaysSo) {
    open_fixture::answerBox(h, boxes, IDOK);
    EXPECT_FALSE(run("tools\\absent.exe", "x"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Soubor TOOLS\\ABSENT.EXE nebyl nalezen");
    document.hasFallback = true;
    // With a fallback page, the run succeeds by showing that page once, with no new box and no
    // start.
    EXPECT_TRUE(run("tools\\absent.exe", "x"));
    EXPECT_EQ(document.fallbackShown, 1);
    EXPECT_EQ(boxes.size(), 1u) << "no message with a fallback page";
    EXPECT_TRUE(recorder.requests().empty());
}

TEST_F(ExternalProgramsTest, SaveCopiesTheFileAndStartsNothing) {
    // 70003 bytes, so the copy is checked over more than 65536 bytes, byte for byte.
    writeFile(folder.host("doc/setup.bin"), std::string(70000, 'q') + "end");
    // The save dialog's answer is set before the run asks for it.
    h.answerSaveFile(win("saved.bin"));
    EXPECT_TRUE(run("setup.bin", "$save"));
    EXPECT_TRUE(recorder.requests().empty());
    EXPECT_EQ(readFile(folder.host("saved.bin")), std::string(70000, 'q') + "end");
}

TEST_F(ExternalProgramsTest, ABackslashTargetIsFoundBesideTheDocument) {
    EXPECT_TRUE(run("tools\\viewer.exe", "\\readme.txt"));
    EXPECT_TRUE(run("tools\\viewer.exe", "\\absent.txt"));
    const auto requests = recorder.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].arguments[1], host("doc/readme.txt"));
    // A target not found beside the document is passed as it was written, leading backslash
    // included.
    EXPECT_EQ(requests[1].arguments[1], "\\absent.txt") << "left as written when not found";
}

TEST_F(ExternalProgramsTest, TheProgramTableOpensAFileWithItsProgram) {
    setClass(".abcdefg", "sevenfile");
    setClass("sevenfile\\shell\\open\\command", win("doc\\tools\\viewer.exe") + " /dde");
    writeFile(folder.host("doc/my file.abcdefg"), "x");
    writeFile(folder.host("doc/my file.abcdefgh"), "x");
    open_fixture::answerBox(h, boxes, IDOK);
    EXPECT_TRUE(lect32::RunProgramByPath(lect32::StorePartsInForce(), nullptr, "my file.abcdefg", document));
    // Eight characters are refused here, without a box, so the single answered box belongs to the
    // missing file.
    EXPECT_FALSE(lect32::RunProgramByPath(lect32::StorePartsInForce(), nullptr, "my file.abcdefgh", document)) << "8 characters: nothing";
    EXPECT_FALSE(lect32::RunProgramByPath(lect32::StorePartsInForce(), nullptr, "gone.abcdefg", document));
    const auto requests = recorder.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].arguments, (Arguments{host("doc/tools/viewer.exe"), host("doc/my file.abcdefg")}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Soubor GONE.ABCDEFG nebyl nalezen");
}

TEST_F(ExternalProgramsTest, AMailAddressGoesToTheMailClient) {
    writeFile(folder.host("mail/mail.exe"), "#!/bin/sh\n", true);
    setClass("mailto\\shell\\open\\command", "\"" + win("mail\\mail.exe") + "\" /m \"%1\"");
    // An address without a scheme goes to the mailto class with "mailto:" put in front. The
    // command's own words, such as /m, are kept, and the program starts in its own folder.
    EXPECT_TRUE(lect32::OpenUrlLink("jan.novak@example.cz"));
    const auto requests = recorder.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].arguments, (Arguments{host("mail/mail.exe"), "/m", "mailto:jan.novak@example.cz"}));
    EXPECT_EQ(requests[0].folder, host("mail"));
}

TEST_F(ExternalProgramsTest, AnAddressGoesToTheBrowserAsOneArgument) {
    writeFile(folder.host("br/br.exe"), "#!/bin/sh\n", true);
    setClass(".htm", "brfile");
    setClass("brfile\\shell\\open\\command", "\"" + win("br\\br.exe") + "\" \"%1\"");
    // The whole address is one argument, with its space, backticks and semicolon kept as text.
    EXPECT_TRUE(lect32::OpenUrlLink("http://example.cz/a b?c=`id`;x"));
    const auto requests = recorder.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].arguments, (Arguments{host("br/br.exe"), "http://example.cz/a b?c=`id`;x"}));
}

TEST_F(ExternalProgramsTest, TheBrowserFallsBackFromHtmToHtml) {
    // A class name of one character counts as no class, so the lookup moves on to .html.
    setClass(".htm", "x");  // one character: no class
    setClass(".html", "brfile");
    setClass("brfile\\shell\\open\\command", "C:\\Prog\\br.exe \"%1\"");
    std::string browser;
    ASSERT_TRUE(lect32::FindBrowser(&browser));
    EXPECT_EQ(browser, "C:\\Prog\\br.exe");
    setClass(".html", "nocommand");
    // A class without a command gives no browser.
    EXPECT_FALSE(lect32::FindBrowser(&browser));
}

// --- copying

// Sound and video links over the logging media backend: the entry of the document's list plays,
// a video in a window of its own that the main window owns; a video in neither place is named.
class MediaLinkTest : public ::testing::Test {
protected:
    // The file-name tables belong to the reader the tests run in, so each test clears them to keep
    // entries from reaching the next.
    void TearDown() override {
        sounds.Close();
        lect32::StorePartsInForce().soundFileNames.Clear();
        lect32::StorePartsInForce().videoFileNames.Clear();
    }
    static int16_t add(lect32::FileNameTable& list, std::string path) {
        // Returns the entry's index in the list as the id a link refers to.
        return static_cast<int16_t>(list.AddPath(path.data()));
    }
    int count(const std::string& word) const {
        int n = 0;
        // Counts log lines that are the word alone or begin with the word and a space.
        for (const std::string& line : media.log()) n += line == word || line.starts_with(word + " ");
        return n;
    }
    HWND owner() {
        WNDCLASSA owner{};
        owner.lpfnWndProc = DefWindowProcA;
        owner.lpszClassName = "MediaLinkOwner";
        RegisterClassA(&owner);
        return CreateWindowExA(0, "MediaLinkOwner", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                               nullptr);
    }

    open_fixture::ProgramFolder folder;
    winplat::test::Harness h;
    winplat::testing::VirtualMedia media;
    // Both switches on, so a sound link is not refused for being switched off.
    lect32::SoundSwitches switches;  // both on
    lect32::SoundPlayer sounds{switches, nullptr, &lect32::StorePartsInForce()};  // the reader the tests run in
    // The reader's embedded files, which its video links write stored videos out of (the sound
    // player above has none of its own).
    lect32::EmbeddedFiles files{lect32::StorePartsInForce(), lect32::PagePartsInForce().embeddedFiles.associated,
                                lect32::PagePartsInForce().embeddedFiles.temporary};
    std::vector<open_fixture::SeenBox> boxes;
};

TEST_F(MediaLinkTest, ASoundLinkPlaysItsEntryOfTheSoundList) {
    vazazi_test::putFileBytes(folder.host("zvonek.wav"), wavetest::waveFile({.dataBytes = 8000}));
    add(lect32::StorePartsInForce().soundFileNames, folder.windows("jiny.wav"));
    // Two entries, so linking the second proves the id picks its own entry, not the one before it.
    const int16_t bell = add(lect32::StorePartsInForce().soundFileNames, folder.windows("zvonek.wav"));
    EXPECT_TRUE(lect32::RunMediaLink(nullptr, lect32::kSoundLinkKind, bell, sounds, files));
    const std::vector<std::string> log = media.log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "open zvonek.wav 1000") << "the entry linked, not the one before it";
    EXPECT_EQ(count("play"), 1);
    // Only two entries exist, so id 7 finds none and the link returns false.
    EXPECT_FALSE(lect32::RunMediaLink(nullptr, lect32::kSoundLinkKind, 7, sounds, files)) << "no such entry";
}

TEST_F(MediaLinkTest, AVideoLinkOpensItsVideoInAWindowOfItsOwnPlaying) {
    if (!tool_runner::have("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed: no video to show";
    // A one-second 64 x 48 clip, written into the program folder where the video list points.
    ASSERT_TRUE(tool_runner::run("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=10:duration=1 -c:v mpeg4 " +
                                 tool_runner::quoted(folder.host("klip.avi"))));
    const int16_t clip = add(lect32::StorePartsInForce().videoFileNames, folder.windows("klip.avi"));
    const HWND main = owner();
    EXPECT_TRUE(lect32::RunMediaLink(main, lect32::kVideoLinkKind, clip, sounds, files));
    const HWND video = h.findWindow(MCIWND_WINDOW_CLASS, nullptr);
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(IsWindowVisible(video));
    // The video window is owned by the main window, and Windows destroys owned windows with their
    // owner, which the last check relies on.
    EXPECT_EQ(GetWindow(video, GW_OWNER), main);
    EXPECT_EQ(SendMessageA(video, MCIWNDM_GETMODEA, 0, 0), MCI_MODE_PLAY);
    DestroyWindow(main);
    EXPECT_FALSE(IsWindow(video)) << "it goes with the main window";
}

// A video not beside the document is written out of the embedded files the link is handed, the
// reader's own (the sound player's are not asked).
TEST_F(MediaLinkTest, AVideoNotBesideTheDocumentIsWrittenOutOfTheReadersFiles) {
    // The entry names a file that does not exist, so the video must come from the embedded files.
    const int16_t stored = add(lect32::StorePartsInForce().videoFileNames, folder.windows("ulozeny.avi"));
    std::vector<std::string> asked;
    // The extractor records each request as kind:id, writes a path into the buffer and returns 1.
    files.extractor = [&](int kind, uint16_t id, char* path, int slot) {
        (void)slot;
        asked.push_back(std::to_string(kind) + ":" + std::to_string(id));
        std::snprintf(path, lect32::kDocumentPathBuffer, "%s", folder.windows("vypsany.avi").c_str());
        return 1;
    };
    // No box is answered: one naming the video missing fails the test as a modal loop unasked for.
    lect32::RunMediaLink(nullptr, lect32::kVideoLinkKind, stored, sounds, files);
    // Exactly one request, for the video kind and the entry's own id.
    EXPECT_EQ(asked, std::vector<std::string>{std::to_string(lect32::kVideoFiles) + ":" + std::to_string(stored)});
}

TEST_F(MediaLinkTest, AVideoInNeitherPlaceIsNamedInUpperCase) {
    // Neither beside the document nor in the embedded files, so the link fails, names the path in
    // upper case and opens no video window.
    const int16_t gone = add(lect32::StorePartsInForce().videoFileNames, folder.windows("media\\Chybi.avi"));
    open_fixture::answerBox(h, boxes, IDOK);
    EXPECT_FALSE(lect32::RunMediaLink(nullptr, lect32::kVideoLinkKind, gone, sounds, files));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("MEDIA\\CHYBI.AVI nebyl nalezen"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(boxes[0].caption, "Chyba");
    EXPECT_EQ(h.findWindow(MCIWND_WINDOW_CLASS, nullptr), nullptr);
}

class FileCopyTest : public ::testing::Test {
protected:
    vazazi_test::ScratchFolder folder;
    open_fixture::ProgramFolder program;
    winplat::test::Harness h;
};

TEST_F(FileCopyTest, CopiesEveryBlockAndFollowsItOnTheBar) {
    std::string bytes;
    // 150000 bytes cycling through the alphabet, so a misplaced or repeated block shows up as
    // wrong content.
    for (int i = 0; i < 150000; ++i) bytes += static_cast<char>('a' + i % 26);
    writeFile(folder.host("in.bin"), bytes);
    // An existing target shows that it is replaced, not appended to.
    writeFile(folder.host("out.bin"), "old");
    lect32::InfoWindow info;
    ASSERT_TRUE(info.Create(lect32::StorePartsInForce(), nullptr, "Kopirovani", true));
    EXPECT_TRUE(lect32::CopyFileWithProgress(folder.windows("in.bin"), folder.windows("out.bin"), &info));
    EXPECT_EQ(readFile(folder.host("out.bin")), bytes);
    // The bar's maximum and final position are both the byte count.
    EXPECT_EQ(info.bar().maximum, 150000);
    EXPECT_EQ(info.bar().position, 150000);
    // Only in.bin and out.bin remain in the folder, so any temporary file was removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.host("")), fs::directory_iterator()), 2)
        << "no temporary file left";
}

TEST_F(FileCopyTest, AStoppedCopyLeavesTheOldTarget) {
    writeFile(folder.host("in.bin"), std::string(200000, 'x'));
    writeFile(folder.host("out.bin"), "old");
    lect32::InfoWindow info;
    ASSERT_TRUE(info.Create(lect32::StorePartsInForce(), nullptr, "Kopirovani", true));
    // The stop click is queued before the copy begins; the false result and the unchanged target
    // show it was seen during the copy.
    PostMessageA(info.window(), WM_COMMAND, MAKEWPARAM(lect32::kInfoStopButtonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(info.stopButton()));
    EXPECT_FALSE(lect32::CopyFileWithProgress(folder.windows("in.bin"), folder.windows("out.bin"), &info));
    EXPECT_EQ(readFile(folder.host("out.bin")), "old");
    // Two files again: the stopped copy left no partial file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.host("")), fs::directory_iterator()), 2);
}

TEST_F(FileCopyTest, RefusesAFileOntoItselfAndAMissingSource) {
    writeFile(folder.host("same.bin"), "keep me");
    EXPECT_FALSE(lect32::CopyFileWithProgress(folder.windows("same.bin"), folder.windows("same.bin"), nullptr));
    // Names differing only in case are refused as the same file, and the file keeps its content.
    EXPECT_FALSE(lect32::CopyFileWithProgress(folder.windows("same.bin"), folder.windows("SAME.BIN"), nullptr))
        << "the same file under another case";
    EXPECT_EQ(readFile(folder.host("same.bin")), "keep me");
    // A missing source fails and creates no target.
    EXPECT_FALSE(lect32::CopyFileWithProgress(folder.windows("none.bin"), folder.windows("x.bin"), nullptr));
    EXPECT_FALSE(fs::exists(folder.host("x.bin")));
    // A null info window is accepted, and the copy then runs without showing progress.
    EXPECT_TRUE(lect32::CopyFileWithProgress(folder.windows("same.bin"), folder.windows("copy.bin"), nullptr));
    EXPECT_EQ(readFile(folder.host("copy.bin")), "keep me");
}

}  // namespace external_programs_test
