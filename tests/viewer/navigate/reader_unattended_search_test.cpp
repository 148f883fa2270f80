// A page-by-page search of the reader's program run by an input script that gives no input after
// Enter: the search reads every page, closes its progress window and lists what it found by
// itself, as the reader started in-process does with the same query.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/chrome_in_force.h"
#include "navigate/navigate_parts.h"
#include "navigate/reader_search.h"
#include "running_reader.h"
#include "support/tool_runner.h"
#include "winplat/cp1250.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "navigate_parts_in_force.h"

namespace {

namespace fs = std::filesystem;

std::string Cp(const std::string& utf8) { return winplat::cp1250::fromUtf8(utf8); }

// The handbook of the samples has no full-text index: its pages are read one by one. Only its
// second page holds the word as written.
class UnattendedSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DOCUMENT_WRITER();
        REQUIRE_TOOLS("coreutils", "timeout");
        ASSERT_TRUE(running_reader::BuildSample(scratch, "prirucka"));
        ASSERT_FALSE(fs::exists(scratch.host("prirucka.ful"))) << "the search must read the pages";
        std::string program = "C:" PROGRAM_FOLDER "/lect32.exe";
        std::replace(program.begin(), program.end(), '/', '\\');
        winplat::testing::setModulePath(nullptr, program);
    }
    void TearDown() override {
        if (started) running_reader::End(harness);
        winplat::testing::clearModulePaths();
    }

    // The program run headless on a copy of the handbook with the script; the screen it leaves
    // is written to 'snapshot' once the script's time has passed.
    tool_runner::Outcome RunProgram(const std::string& script, const fs::path& snapshot) {
        const fs::path folder = scratch.host("program");
        fs::create_directories(folder);
        fs::copy_file(scratch.host("prirucka.lcn"), folder / "prirucka.lcn", fs::copy_options::overwrite_existing);
        std::ofstream(folder / "input.txt") << script;
        const std::string environment =
            "WINPLAT_HOST=headless WINPLAT_FONTS=test WINPLAT_SCREEN=800x600 WINPLAT_STATE=" +
            tool_runner::quoted(folder / "state") + " WINPLAT_INPUT=" + tool_runner::quoted(folder / "input.txt") +
            " WINPLAT_SNAPSHOT=" + tool_runner::quoted(snapshot) + "@9000" +
            " ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ";
        return tool_runner::capture(environment + "timeout -k 5 120 " + tool_runner::quoted(LECT32_PATH) + " " +
                                        tool_runner::quoted(folder / "prirucka.lcn"),
                                    tool_runner::Errors::Merge);
    }

    static std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (const auto& row : lect32::NavigatePartsInForce().search.Results()) out.push_back(row.title);
        return out;
    }

    winplat::test::Harness harness{running_reader::GoldenScreen()};
    lect32::ReaderContext context;
    vazazi_test::ScratchFolder scratch;
    bool started = false;
};

TEST_F(UnattendedSearchTest, OnlyWaitsAfterEnterStillListThePagesFound) {
    // Ctrl+F, the word, Enter, and then nothing but time: the screen at 9 s is the one the run
    // leaves, well after the search.
    const fs::path snapshot = scratch.host("program.png");
    const tool_runner::Outcome run =
        RunProgram("wait 2000\nkey ctrl+f\nwait 500\ntype bal\xC3\xAD\xC4\x8D" "ek\nkey enter\nwait 3000\nwait 5000\n",
                   snapshot);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string error;
    const auto left = winplat::test::readPng(snapshot.string(), &error);
    ASSERT_TRUE(left) << error << "\n" << run.output;

    // The same query in the reader started in-process, which lists the page and shows it.
    ASSERT_TRUE(started = running_reader::Start(scratch, harness, "prirucka.lcn"));
    harness.expectDialog("SEARCHTEXTDLG").type(101, Cp("balíček")).key(VK_RETURN);
    running_reader::PressThroughLoop(VK_CONTROL, 'F');
    harness.pump();
    EXPECT_EQ(titles(), std::vector<std::string>{Cp("Otevření balíčku")});
    const winplat::test::Image expected = harness.screenshot();
    if (const char* keep = std::getenv("LECT32_KEEP_SCREENS")) {
        winplat::test::writePng(*left, std::string(keep) + "/unattended_search_program.png");
        winplat::test::writePng(expected, std::string(keep) + "/unattended_search_in_process.png");
    }
    EXPECT_TRUE(*left == expected)
        << "the program's screen after the search differs from the reader's in-process (progress window left?)";
}

}  // namespace
