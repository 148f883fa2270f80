// Cutting Windows command lines into arguments, and quoting arguments so that the cut gives them
// back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "winplat/paths.h"

namespace {

using winplat::shell::joinCommandLine;
using winplat::shell::quoteArgument;
using winplat::shell::splitCommandLine;
using Arguments = std::vector<std::string>;

struct SplitCase {
    const char* line;
    Arguments arguments;
};

TEST(CommandLineTest, SplitsByTheWindowsRules) {
    const SplitCase cases[] = {
        // The rules' own examples, after a program name.
        {R"(p "a b c" d e)", {"p", "a b c", "d", "e"}},
        {R"(p "ab\"c" "\\" d)", {"p", "ab\"c", "\\", "d"}},
        {R"(p a\\\b d"e f"g h)", {"p", R"(a\\\b)", "de fg", "h"}},
        {R"(p a\\\"b c d)", {"p", R"(a\"b)", "c", "d"}},
        {R"(p a\\\\"b c" d e)", {"p", R"(a\\b c)", "d", "e"}},
        {R"(p a"b"" c d)", {"p", "ab\"", "c", "d"}},
        // The program's name: quotes group and go, backslashes stay, even before a quote.
        {R"("C:\Program Files\x.exe" /f:"C:\a b\c.bmp" /s:10)", {R"(C:\Program Files\x.exe)", R"(/f:C:\a b\c.bmp)", "/s:10"}},
        {R"(C:\dir\\"x y" z)", {R"(C:\dir\\x y)", "z"}},
        // Blanks and tabs, runs of them, at both ends.
        {"  p\t a \t\tb  ", {"p", "a", "b"}},
        // An empty quoted argument is an argument; a line ending inside quotes ends the argument.
        {R"(p "" x)", {"p", "", "x"}},
        {R"(p "open end)", {"p", "open end"}},
        {R"(p a\)", {"p", R"(a\)"}},
        // Shell syntax is text like any other.
        {"p ; rm -rf x `id` $(id) |&>", {"p", ";", "rm", "-rf", "x", "`id`", "$(id)", "|&>"}},
        {"", {}},
        {" \t ", {}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(splitCommandLine(c.line), c.arguments);
    }
}

TEST(CommandLineTest, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(quoteArgument("plain"), "plain");
    EXPECT_EQ(quoteArgument(R"(C:\a\b)"), R"(C:\a\b)") << "backslashes not before a quote stay single";
    EXPECT_EQ(quoteArgument(""), R"("")");
    EXPECT_EQ(quoteArgument("a b"), R"("a b")");
    EXPECT_EQ(quoteArgument(R"(say "hi")"), R"("say \"hi\"")");
    EXPECT_EQ(quoteArgument(R"(C:\a b\)"), R"("C:\a b\\")") << "a backslash before the closing quote is doubled";
}

TEST(CommandLineTest, AQuotedLineCutsBackIntoItsArguments) {
    const Arguments vectors[] = {
        {"p", "a"},
        {"C:\\Program Files\\x.exe", "a b", ""},
        {"p", "\\", "\\\\", "x\\", "x\\\\ y", "\\\"", "\"", "\"\"", "a\"b\"\" c"},
        {"p", "\t", "tab\there", "; rm -rf x"},
    };
    for (const Arguments& arguments : vectors) {
        const std::string line = joinCommandLine(arguments);
        SCOPED_TRACE(line);
        EXPECT_EQ(splitCommandLine(line), arguments);
    }
}

// The words after the program's name as the host hands them over (UTF-8): a path of a file that
// is there in its drive form, anything else in cp1250 as it stands; the first word cp1250 cannot
// hold is named with its characters marked, and stands in the line with '?'.
TEST(CommandLineTest, ProgramArgumentsComeInTheCodePage) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("winplat_arguments_" + std::to_string(std::random_device{}()));
    const std::filesystem::path czech = folder / u8"Příručky čeština";
    std::filesystem::create_directories(czech);
    std::ofstream(czech / "a.lcn") << "x";
    const std::string drive = winplat::files::toWindows(folder.string());
    ASSERT_FALSE(drive.empty());
    const std::string file = (czech / "a.lcn").string();
    struct Case {
        std::vector<std::string> words;
        std::string line;
        std::string unheld;
    };
    const Case cases[] = {
        {{}, "", ""},
        {{file, "12", "$E"}, drive + "\\P\xF8\xEDru\xE8ky \xE8" "e\x9Atina\\a.lcn 12 $E", ""},
        {{"/nikde/\xC5\xBDlu\xC5\xA5.lcn", "/p"}, "/nikde/\x8Elu\x9D.lcn /p", ""},
        {{"cen\xC3\xADk \xE2\x82\xAC.lcn"}, "cen\xEDk \x80.lcn", ""},
        {{"a", "\xC5\xB5.lcn", "\xE6\x96\x87"}, "a ?.lcn ?", "<U+0175>.lcn"},
        {{"\xFF"}, "?", "<0xFF>"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"program"};
        for (const std::string& word : c.words) argv.push_back(word.c_str());
        const winplat::shell::ProgramArguments made =
            winplat::shell::programArguments(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(made.line, c.line) << c.line;
        EXPECT_EQ(made.unheld, c.unheld) << c.line;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
