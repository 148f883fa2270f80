// The reader's program ends cleanly however its parts were left: it is started on the headless
// host with a document whose first page plays a background sound, and its input script ends while
// the sound still plays, so the program quits with the sound player's device open and its timer
// running. Everything the reader keeps must be gone before the platform's own tables are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/tool_runner.h"
#include "viewer/shell/open_fixture.h"
#include "viewer/store/vazazi_test_support.h"

namespace {

namespace fs = std::filesystem;

// One page with a sound of 30 seconds as its background (the page style's flag 0x40 and sound 0),
// so that it still plays when the program ends half a second in.
constexpr const char* kSoundDocument = R"({"name": "zvuk", "title": "Zvuk", "names": {"0": "Zvuk"},
    "sounds": [{"path": "zvuk.wav", "tag": 1}],
    "embeddedFiles": [{"draw": "wav", "seconds": 30.0, "tone": 440}],
    "pages": [{"rows": [{"text": "Stránka se zvukem v pozadí."}],
               "style": {"flags": 64, "soundIndex": 0, "soundMode": 1}}]})";

// Runs the program on `document` of the folder until its input script ends: the headless host
// then quits the program's loop, whether the script ends on an input step or on a wait, while
// the sound's timer still runs. A program that does not end by itself is killed after a minute.
tool_runner::Outcome RunUntilTheScriptEnds(const fs::path& folder, const std::string& document,
                                           const std::string& script) {
    std::ofstream(folder / "input.txt") << script;
    const std::string environment = "WINPLAT_HOST=headless WINPLAT_FONTS=test WINPLAT_STATE=" +
                                    tool_runner::quoted(folder / "state") +
                                    " WINPLAT_INPUT=" + tool_runner::quoted(folder / "input.txt") +
                                    " ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ";
    return tool_runner::capture(environment + "timeout -k 5 60 " + tool_runner::quoted(LECT32_PATH) + " " +
                                    tool_runner::quoted(folder / document),
                                tool_runner::Errors::Merge);
}

TEST(ReaderExit, EndsCleanlyWhileThePagesBackgroundSoundPlays) {
    REQUIRE_DOCUMENT_WRITER();
    REQUIRE_TOOLS("coreutils", "timeout");
    vazazi_test::ScratchFolder scratch;
    ASSERT_TRUE(open_fixture::build(scratch, "zvuk", kSoundDocument));
    // Each ends within the sound's 30 seconds: on an input step, on a wait, on a wait alone.
    for (const char* script : {"wait 500\nmove 10 10\n", "move 10 10\nwait 500\n", "wait 500\n"}) {
        const tool_runner::Outcome run = RunUntilTheScriptEnds(scratch.host(""), "zvuk.lcn", script);
        EXPECT_EQ(run.exitCode, 0) << script << run.output;
        EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << script << run.output;
        EXPECT_EQ(run.output.find("AddressSanitizer"), std::string::npos) << script << run.output;
    }
}

}  // namespace
