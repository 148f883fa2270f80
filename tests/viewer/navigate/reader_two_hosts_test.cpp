// The reader's program with the sample document on the SDL host under a virtual X display and on
// the headless host, driven by the same input script: the X display shows exactly what the
// headless host snapshots, and that is what the reader started in-process draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "support/tool_runner.h"
#include "running_reader.h"
#include "support/two_hosts.h"
#include "viewer/store/vazazi_test_support.h"
#include "winplat_harness/harness.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Where the menu bar's second title, "Nástroje", lies on the maximised reader, and a point of the
// drop-down it opens left of its texts (over the white "Osnova" pane while the menu is closed).
constexpr POINT kToolsTitle{62, 30};
constexpr POINT kInsideToolsMenu{52, 115};

// The program's surroundings on a host: the test face, the screen's size and a state of its own.
// Leaks are not the subject here (the SDL run is ended by a signal).
std::string ProgramEnvironment(const fs::path& folder) {
    return "WINPLAT_FONTS=test WINPLAT_SCREEN=" + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
           " WINPLAT_STATE=" + tool_runner::quoted(folder / "state") + " ASAN_OPTIONS=detect_leaks=0 ";
}

// What the X display showed, cut to the screen, and what the headless host snapshotted.
struct BothScreens {
    winplat::test::Image shown;
    winplat::test::Image expected;
};

// Runs lect32 on the sample on both hosts, with the input `script` writes for a snapshot's path.
// The first wait lets the SDL host, which plays the script in real time, finish the start-up of a
// sanitizer build on a busy machine; the last keeps the program up until the display is captured.
// With LECT32_KEEP_SCREENS set the two screens are kept there as <keepName>_sdl.png and
// <keepName>_headless.png, for looking at a difference.
void RunOnBothHosts(const vazazi_test::ScratchFolder& scratch, const std::function<std::string()>& input,
                    const std::string& keepName, BothScreens* screens, bool sampleInScratch = false) {
    const fs::path folder = scratch.host("");
    const fs::path sample = scratch.host("ukazka.lcn");
    if (!sampleInScratch) {
        // The sample with the files the build writes beside it (its keyword index among them).
        const fs::path built(READER_SAMPLE);
        for (const fs::directory_entry& entry : fs::directory_iterator(built.parent_path())) {
            if (entry.path().stem() != built.stem()) continue;
            std::error_code copyError;
            fs::copy_file(entry.path(), folder / entry.path().filename(), copyError);
            ASSERT_FALSE(copyError) << "the build writes the sample " << entry.path() << ": " << copyError.message();
        }
        ASSERT_TRUE(fs::exists(sample)) << "the build writes the sample " << READER_SAMPLE;
    }
    const fs::path sdlShot = folder / "sdl.png";
    const fs::path headlessShot = folder / "headless.png";
    const fs::path screen = folder / "screen.png";
    auto script = [&](const fs::path& snapshot) {
        return "wait 4000\n" + input() + "snap " + snapshot.string() + "\nwait 600000\n";
    };
    std::ofstream(folder / "sdl.txt") << script(sdlShot);
    std::ofstream(folder / "headless.txt") << script(headlessShot);
    // The document is the program's argument: two_hosts puts the environment's words before the
    // program, so the path goes in as the program's last word through a wrapper script.
    const fs::path program = folder / "lect32.sh";
    std::ofstream(program) << "#!/bin/sh\nexec " << tool_runner::quoted(LECT32_PATH) << " "
                           << tool_runner::quoted(sample) << "\n";
    fs::permissions(program, fs::perms::owner_exec, fs::perm_options::add);
    const auto runs = two_hosts::run({.folder = folder,
                                      .program = program,
                                      .environment = ProgramEnvironment(folder),
                                      .displaySize = std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                      .sdlInput = folder / "sdl.txt",
                                      .sdlSnapshot = sdlShot,
                                      .headlessInput = folder / "headless.txt",
                                      .screen = screen,
                                      .settleSeconds = 0.3});
    ASSERT_TRUE(runs.display.ok()) << runs.display.output;
    ASSERT_TRUE(runs.headless.ok()) << runs.headless.output;
    std::string error;
    const auto expected = winplat::test::readPng(headlessShot.string(), &error);
    ASSERT_TRUE(expected) << error << "\n" << runs.headless.output;
    const auto display = winplat::test::readPng(screen.string(), &error);
    ASSERT_TRUE(display) << error << "\n" << runs.display.output;
    screens->shown = winplat::test::crop(*display, {0, 0, kWidth, kHeight});
    screens->expected = *expected;
    if (const char* keep = std::getenv("LECT32_KEEP_SCREENS")) {
        winplat::test::writePng(screens->shown, std::string(keep) + "/" + keepName + "_sdl.png");
        winplat::test::writePng(screens->expected, std::string(keep) + "/" + keepName + "_headless.png");
    }
}

#define REQUIRE_DISPLAY_TOOLS()                                                                         \
    do {                                                                                                \
        if (!WINPLAT_SDL_BUILT) GTEST_SKIP() << "the SDL host is not built (libsdl2-dev was missing)"; \
        REQUIRE_TOOLS("xvfb", "xvfb-run");                                                              \
        REQUIRE_TOOLS("imagemagick", "import");                                                         \
    } while (0)

// Nothing of the reader's screen blinks or follows the pointer while it rests: the screens are
// compared whole.
TEST(ReaderOnTwoHosts, TheSampleShowsOnTheDisplayAsTheHeadlessHostAndTheInProcessStartDrawIt) {
    REQUIRE_DISPLAY_TOOLS();
    vazazi_test::ScratchFolder scratch;
    BothScreens screens;
    ASSERT_NO_FATAL_FAILURE(RunOnBothHosts(scratch, [] { return std::string(); }, "reader_sample", &screens));
    EXPECT_TRUE(screens.shown == screens.expected) << "the SDL screen differs from the headless snapshot";
    std::string error;
    const auto golden = winplat::test::readPng(std::string(NAVIGATE_GOLDEN_DIR) + "/reader_sample.png", &error);
    ASSERT_TRUE(golden) << error;
    EXPECT_TRUE(screens.expected == *golden) << "the program's snapshot differs from the reader started in-process";
}

// A click on the menu bar opens the self-drawn drop-down on both hosts alike. The pointer then
// rests on the menu bar's title, where both hosts put it. The two runs share their state folder,
// and the SDL run, ended by a signal, remembers the sample among the recent documents before the
// headless run starts: "Nástroje" is the drop-down that does not list them.
TEST(ReaderOnTwoHosts, TheToolsMenuOpensAlikeOnBothHosts) {
    REQUIRE_DISPLAY_TOOLS();
    vazazi_test::ScratchFolder scratch;
    BothScreens screens;
    auto input = [] {
        return "click " + std::to_string(kToolsTitle.x) + " " + std::to_string(kToolsTitle.y) + "\nwait 1000\n";
    };
    ASSERT_NO_FATAL_FAILURE(RunOnBothHosts(scratch, input, "reader_tools_menu", &screens));
    EXPECT_TRUE(screens.shown == screens.expected) << "the SDL screen differs from the headless snapshot";
    std::string error;
    const auto closed = winplat::test::readPng(std::string(NAVIGATE_GOLDEN_DIR) + "/reader_sample.png", &error);
    ASSERT_TRUE(closed) << error;
    EXPECT_NE(screens.shown.at(kInsideToolsMenu.x, kInsideToolsMenu.y), closed->at(kInsideToolsMenu.x, kInsideToolsMenu.y))
        << "the drop-down is not over the pane";
    EXPECT_NE(screens.expected.at(kInsideToolsMenu.x, kInsideToolsMenu.y),
              closed->at(kInsideToolsMenu.x, kInsideToolsMenu.y));
}

// The menu bar's keys and the frame's borders on both hosts: F10 makes the first title hot; Esc in
// an open drop-down closes it and leaves its title hot; the restored frame is narrowed by its right
// border. Each screen is the SDL host's and the headless host's alike.
constexpr POINT kFileTitle{22, 30};

std::unique_ptr<winplat::test::Image> ClosedSample() {
    std::string error;
    auto closed = winplat::test::readPng(std::string(NAVIGATE_GOLDEN_DIR) + "/reader_sample.png", &error);
    EXPECT_TRUE(closed) << error;
    return closed ? std::make_unique<winplat::test::Image>(*closed) : nullptr;
}

TEST(ReaderOnTwoHosts, F10MakesTheFirstTitleHotOnBothHosts) {
    REQUIRE_DISPLAY_TOOLS();
    vazazi_test::ScratchFolder scratch;
    BothScreens screens;
    ASSERT_NO_FATAL_FAILURE(RunOnBothHosts(scratch, [] { return std::string("key f10\nwait 1000\n"); }, "reader_f10", &screens));
    EXPECT_TRUE(screens.shown == screens.expected) << "the SDL screen differs from the headless snapshot";
    const auto closed = ClosedSample();
    ASSERT_TRUE(closed);
    EXPECT_NE(screens.shown.at(kFileTitle.x, kFileTitle.y), closed->at(kFileTitle.x, kFileTitle.y)) << "\"Soubor\" is hot";
    EXPECT_EQ(screens.shown.at(kInsideToolsMenu.x, kInsideToolsMenu.y), closed->at(kInsideToolsMenu.x, kInsideToolsMenu.y))
        << "no drop-down";
}

TEST(ReaderOnTwoHosts, EscClosesTheOpenDropDownOnBothHosts) {
    REQUIRE_DISPLAY_TOOLS();
    vazazi_test::ScratchFolder scratch;
    BothScreens screens;
    auto input = [] {
        return "click " + std::to_string(kToolsTitle.x) + " " + std::to_string(kToolsTitle.y) + "\nwait 1000\nkey esc\nwait 1000\n";
    };
    ASSERT_NO_FATAL_FAILURE(RunOnBothHosts(scratch, input, "reader_tools_esc", &screens));
    EXPECT_TRUE(screens.shown == screens.expected) << "the SDL screen differs from the headless snapshot";
    const auto closed = ClosedSample();
    ASSERT_TRUE(closed);
    EXPECT_EQ(screens.shown.at(kInsideToolsMenu.x, kInsideToolsMenu.y), closed->at(kInsideToolsMenu.x, kInsideToolsMenu.y))
        << "the drop-down is gone";
    EXPECT_NE(screens.shown.at(kToolsTitle.x, kToolsTitle.y), closed->at(kToolsTitle.x, kToolsTitle.y))
        << "\"Nástroje\" stays hot";
}

// The reader starts maximised; its restore button (the middle one at the caption's right end)
// brings it to the document's 640 x 480 in the middle of the screen, (192, 144)-(832, 624). The
// right border is then dragged 100 pixels left: where the page was, the desktop shows.
TEST(ReaderOnTwoHosts, TheRestoredFrameIsNarrowedByItsRightBorderOnBothHosts) {
    REQUIRE_DISPLAY_TOOLS();
    vazazi_test::ScratchFolder scratch;
    BothScreens screens;
    auto input = [] { return std::string("click 994 12\nwait 1500\ndrag 830 384 730 384\nwait 1500\n"); };
    ASSERT_NO_FATAL_FAILURE(RunOnBothHosts(scratch, input, "reader_sized", &screens));
    EXPECT_TRUE(screens.shown == screens.expected) << "the SDL screen differs from the headless snapshot";
    const uint32_t desktop = screens.expected.at(100, 300);  // left of the restored frame
    EXPECT_EQ(screens.expected.at(780, 300), desktop) << "the frame ends left of where it did";
    EXPECT_NE(screens.expected.at(700, 300), desktop) << "... and still shows its page there";
    EXPECT_EQ(screens.shown.at(780, 300), desktop);
}

// The sample written with custom frame colours and document fonts, and with a flat border and a
// caption picture, shows on the display as the headless host snapshots it, a title hot.
TEST(ReaderOnTwoHosts, TheDocumentsOwnFrameLooksShowAlikeOnBothHosts) {
    REQUIRE_DISPLAY_TOOLS();
    REQUIRE_DOCUMENT_WRITER();
    struct Variant {
        const char* settings;
        const char* name;
    };
    for (const Variant& v : {Variant{running_reader::kCustomFrameSettings, "reader_frame_custom"},
                             Variant{running_reader::kFlatPictureFrameSettings, "reader_frame_flat_picture"}}) {
        SCOPED_TRACE(v.name);
        vazazi_test::ScratchFolder scratch;
        ASSERT_TRUE(running_reader::BuildSampleWith(scratch, v.settings));
        BothScreens screens;
        ASSERT_NO_FATAL_FAILURE(
            RunOnBothHosts(scratch, [] { return std::string("key f10\nkey right\nwait 1000\n"); }, v.name, &screens, true));
        EXPECT_TRUE(screens.shown == screens.expected) << "the SDL screen differs from the headless snapshot";
    }
}

}  // namespace
