// FindExecutableA over a fixture xdg-mime first on the PATH (it answers from a table and notes
// each argument vector it was given) and desktop entries in a data folder of the test's own: the
// file's type, the type's entry, the entry's program; the answers when any of them is missing. A
// last test asks the host's own xdg-mime, when there is one.
#include <optional>
#include <string>
#include <vector>

#include "process_fixture.h"
#include "shell/find_executable.h"
#include "support/tool_runner.h"
#include "winplat/shell.h"
#include "winplat/testing.h"

namespace {

using processtest::ProcessTest;

// "query filetype F": text/plain for *.txt, text/html for *.htm, a failure for *.zz, else a type
// nobody opens. "query default T": the entry of the type. Each call's arguments go to calls.txt.
constexpr const char* kFakeXdgMime =
    "#!/bin/sh\n"
    "for a in \"$@\"; do printf '%s|' \"$a\" >> \"$(dirname \"$0\")/calls.txt\"; done\n"
    "echo >> \"$(dirname \"$0\")/calls.txt\"\n"
    "case \"$1 $2\" in\n"
    "'query filetype') case \"$3\" in *.txt) echo text/plain ;; *.htm) echo text/html ;; *.zz) exit 1 ;; *.brk) echo application/x-broken ;;"
    " *) echo application/x-nobody ;; esac ;;\n"
    "'query default') case \"$3\" in text/plain) echo editor.desktop ;; text/html) echo browser.desktop ;;"
    " application/x-broken) echo ../escape.desktop ;; esac ;;\n"
    "esac\n";

struct Answer {
    uintptr_t code;
    std::string program;
};

class FindExecutableTest : public ProcessTest {
protected:
    void SetUp() override {
        script("bin/xdg-mime", kFakeXdgMime);
        path.emplace("PATH", (drive.host("bin") + ":/usr/bin:/bin").c_str());
        dataHome.emplace("XDG_DATA_HOME", drive.host("home").c_str());
        dataDirs.emplace("XDG_DATA_DIRS", drive.host("system").c_str());
        drive.file("home/applications/editor.desktop",
                   "[Desktop Action new]\nExec=wrong\n[Desktop Entry]\nName=Editor\r\nExec=\"" +
                       drive.host("apps/my editor") + "\" --new %F\n");
        drive.file("system/applications/browser.desktop", "[Desktop Entry]\nExec=  firefox-esr %u\n");
        drive.file("Docs/a b;rm -rf x.txt", "text");
        drive.file("Docs/page.htm", "<p>");
        drive.file("Docs/data.zz", "z");
        drive.file("Docs/data.qq", "q");
        drive.file("Docs/data.brk", "b");
    }
    static Answer find(const char* file, const char* directory = nullptr) {
        char out[MAX_PATH] = "unchanged";
        const auto code = reinterpret_cast<uintptr_t>(FindExecutableA(file, directory, out));
        return {code, out};
    }
    std::optional<filetest::ScopedEnv> path, dataHome, dataDirs;
};

TEST(ExecLineTest, TheProgramIsTheFirstWordQuotedOrNot) {
    const std::pair<const char*, const char*> cases[] = {
        {"gedit %U", "gedit"},
        {"  /usr/bin/vlc --started-from-file %U", "/usr/bin/vlc"},
        {"\"/opt/My App/app\" %f", "/opt/My App/app"},
        {"\"/opt/a \\\"b\\\"/c\\\\d\" %f", "/opt/a \"b\"/c\\d"},
        {"solo", "solo"},
        {"", ""},
    };
    for (const auto& [line, program] : cases) EXPECT_EQ(winplat::shell::programOfExecLine(line), program) << line;
}

TEST_F(FindExecutableTest, TheFilesTypeGivesTheEntryAndTheEntryTheProgram) {
    const Answer editor = find("T:\\Docs\\a b;rm -rf x.txt");
    EXPECT_GT(editor.code, 32u);
    EXPECT_EQ(editor.program, "T:\\apps\\my editor") << "a path in drive form, quoted in the entry";
    const Answer browser = find("page.htm", "T:\\Docs");
    EXPECT_GT(browser.code, 32u);
    EXPECT_EQ(browser.program, "firefox-esr") << "a bare name from the system's entries";
    const std::vector<std::string> calls = lines("bin/calls.txt");
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "query|filetype|" + drive.host("Docs/a b;rm -rf x.txt") + "|") << "one argument, no shell";
    EXPECT_EQ(calls[1], "query|default|text/plain|");
}

TEST_F(FindExecutableTest, WhatIsMissingGivesItsAnswer) {
    winplat::testing::DebugCapture log;
    const Answer missing = find("T:\\Docs\\gone.txt");
    EXPECT_EQ(missing.code, uintptr_t{SE_ERR_FNF});
    EXPECT_EQ(missing.program, "") << "the answer is emptied";
    EXPECT_EQ(find("T:\\Docs\\data.zz").code, uintptr_t{SE_ERR_NOASSOC}) << "xdg-mime fails";
    EXPECT_EQ(find("T:\\Docs\\data.qq").code, uintptr_t{SE_ERR_NOASSOC}) << "no entry for the type";
    drive.file("home/escape.desktop", "[Desktop Entry]\nExec=escaped\n");
    EXPECT_EQ(find("T:\\Docs\\data.brk").code, uintptr_t{SE_ERR_NOASSOC}) << "an entry outside the folders";
    drive.file("home/applications/editor.desktop",
               "[Desktop Entry]\nExec=\"" + drive.host("apps/my \\\"editor\\\"") + "\" %F\n");
    EXPECT_EQ(find("T:\\Docs\\a b;rm -rf x.txt").code, uintptr_t{SE_ERR_NOASSOC}) << "no Windows name holds a quote";
    drive.file("home/applications/editor.desktop", "[Desktop Entry]\nName=Editor\n");
    EXPECT_EQ(find("T:\\Docs\\page.htm").code, 42u);
    EXPECT_EQ(find("T:\\Docs\\a b;rm -rf x.txt").code, uintptr_t{SE_ERR_NOASSOC}) << "an entry without Exec";
    path.emplace("PATH", "/nonexistent");
    EXPECT_EQ(find("T:\\Docs\\page.htm").code, uintptr_t{SE_ERR_NOASSOC}) << "no xdg-mime";
}

// The host's own xdg-mime, where it can tell a file's type: the program FindExecutableA names is
// the first word of the Exec line of the entry the host's xdg-mime gives for that type.
TEST_F(FindExecutableTest, TheHostsOwnXdgMimeGivesTheSameProgram) {
    path.reset();
    dataHome.reset();
    dataDirs.reset();
    if (!tool_runner::have("xdg-mime")) GTEST_SKIP() << "xdg-mime is not installed on this host";
    const std::string file = drive.host("Docs/page.txt");
    drive.file("Docs/page.txt", "plain text\n");
    if (!tool_runner::runTo("xdg-mime query filetype " + tool_runner::quoted(file), drive.host("type.txt"))) {
        GTEST_SKIP() << "the host's xdg-mime cannot tell a file's type (no shared MIME database?)";
    }
    const std::vector<std::string> type = lines("type.txt");
    ASSERT_FALSE(type.empty());
    const bool hasDefault = tool_runner::runTo("xdg-mime query default " + tool_runner::quoted(type[0]), drive.host("entry.txt")) &&
                            !lines("entry.txt").empty() && !lines("entry.txt")[0].empty();
    const Answer answer = find("T:\\Docs\\page.txt");
    if (!hasDefault) {
        EXPECT_EQ(answer.code, uintptr_t{SE_ERR_NOASSOC}) << "no program for " << type[0];
        return;
    }
    ASSERT_GT(answer.code, 32u) << lines("entry.txt")[0];
    EXPECT_FALSE(answer.program.empty());
    const std::string entry = lines("entry.txt")[0];
    const bool named = tool_runner::run("grep -qs " + tool_runner::quoted(answer.program.substr(answer.program.find_last_of('\\') + 1)) +
                                        " \"$HOME/.local/share/applications/" + entry + "\" /usr/local/share/applications/" +
                                        entry + " /usr/share/applications/" + entry);
    EXPECT_TRUE(named) << answer.program << " in " << entry;
}

}  // namespace
