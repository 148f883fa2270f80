// The built program on the headless host, driven by an input script as a user would drive it: one
// session opens the sample drawing, draws a line and saves it under a new name; the next session
// opens the saved drawing and saves it again. The drawing writer's own reading of that file, with
// its layer names, must be the golden.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "drawing/layer_names.h"
#include "support/drawing_writer.h"
#include "support/tool_runner.h"
#include "winplat/cp1250.h"

namespace linework::test {
namespace {

namespace fs = std::filesystem;

// One session of the program with the program folder 'home' and the typed lines, each let run.
void Session(const fs::path& folder, const std::string& name, const std::vector<std::string>& typed,
             const std::string& argument = "") {
    std::ofstream input(folder / (name + ".txt"));
    input << "wait 4000\n";
    for (const std::string& line : typed) input << "type " << line << "\nkey enter\nwait 1500\n";
    input.close();
    const std::string command = "WINPLAT_FONTS=test WINPLAT_STATE=" + (folder / "state").string() +
                                " LINEWORK_HOME=" + (folder / "home").string() + " LINEWORK_KIT=" LINEWORK_KIT_DIR
                                " ASAN_OPTIONS=detect_leaks=0 WINPLAT_HOST=headless WINPLAT_INPUT=" +
                                tool_runner::quoted(folder / (name + ".txt")) + " " + tool_runner::quoted(LINEWORK_PATH) +
                                (argument.empty() ? "" : " " + tool_runner::quoted(argument));
    const tool_runner::Outcome run = tool_runner::capture(command, tool_runner::Errors::Merge);
    ASSERT_TRUE(run.ok()) << run.output;
}

TEST(LineworkSession, ADrawingSavedInOneSessionOpensInTheNextWithTheLineDrawn) {
    if (!PythonPresent()) GTEST_SKIP() << "no Python to run the drawing writer";
    DrawingWriter writer("linework_session");
    const fs::path folder = writer.HostFolder();
    const fs::path home = folder / "home";
    fs::create_directories(home);
    ASSERT_TRUE(writer.Run("build '" LINEWORK_SAMPLES_DIR "/PODKLAD.json' '" + (home / "PODKLAD.LKD").string() + "'"));
    ASSERT_TRUE(writer.Run("build '" LINEWORK_SAMPLES_DIR "/kresba.json' '" + (home / "KRESBA.LKD").string() +
                           "' --pictures '" + home.string() + "'"));
    ASSERT_NO_FATAL_FAILURE(Session(folder, "first", {"sv 8 1; load KRESBA", "line 1 2 3 4", "save NOVY"}));
    ASSERT_TRUE(fs::exists(home / "NOVY.LKD"));
    ASSERT_NO_FATAL_FAILURE(Session(folder, "second", {"sv 8 1; load NOVY", "save NOVY2"}));
    ASSERT_TRUE(writer.Run("read '" + (home / "NOVY2.LKD").string() + "' '" + (folder / "read.txt").string() + "'"));
    std::string shown = winplat::cp1250::toUtf8(ReadText((folder / "read.txt").string()));
    const std::string drawing = winplat::files::toWindows((home / "NOVY2.LKD").string());
    for (int layer = 0; layer < 256; ++layer) {
        const std::string name = ReadLayerName(drawing, static_cast<uint8_t>(layer));
        if (!name.empty()) shown += "layer " + std::to_string(layer) + ": " + winplat::cp1250::toUtf8(name) + "\n";
    }
    EXPECT_EQ(shown, ReadText(DRAFTING_UI_GOLDEN_DIR "/../../fixtures/SAVED_SAMPLE.txt"));
}

// What a session saved, as the drawing writer reads it, with the layer names of its side file.
std::string SavedDrawing(DrawingWriter& writer, const fs::path& folder, const fs::path& drawing) {
    EXPECT_TRUE(writer.Run("read '" + drawing.string() + "' '" + (folder / "read.txt").string() + "'"));
    std::string shown = winplat::cp1250::toUtf8(ReadText((folder / "read.txt").string()));
    const std::string windowsName = winplat::files::toWindows(drawing.string());
    for (int layer = 0; layer < 256; ++layer) {
        const std::string name = ReadLayerName(windowsName, static_cast<uint8_t>(layer));
        if (!name.empty()) shown += "layer " + std::to_string(layer) + ": " + winplat::cp1250::toUtf8(name) + "\n";
    }
    return shown;
}

// The kit's start-up opens the drawing named on the command line: the sample the kit carries,
// by its name in the program folder or by a full path, is there before anything is typed; without
// a name the drawing starts empty. A name of no file says so: its message box takes the first
// line typed (and the Enter that closes it), so only the second line is drawn.
TEST(LineworkSession, TheStartUpOpensTheDrawingNamedOnTheCommandLine) {
    if (!PythonPresent()) GTEST_SKIP() << "no Python to run the drawing writer";
    if (!fs::exists(LINEWORK_KIT_DIR "/KRESBA.LKD")) GTEST_SKIP() << "the kit's sample drawing was not made";
    const std::string withSample = ReadText(DRAFTING_UI_GOLDEN_DIR "/../../fixtures/SAVED_SAMPLE.txt");
    struct Case {
        std::string argument;
        bool opened;
        bool says = false;
    };
    int n = 0;
    for (const Case& c : {Case{"KRESBA.LKD", true}, Case{"", false}, Case{"{HOME}/KRESBA.LKD", true},
                          Case{"CHYBI.LKD", false, true}}) {
        SCOPED_TRACE("argument " + c.argument);
        DrawingWriter writer("linework_argument" + std::to_string(++n));
        const fs::path folder = writer.HostFolder();
        const fs::path home = folder / "home";
        std::string argument = c.argument;
        if (argument.rfind("{HOME}", 0) == 0) argument = home.string() + argument.substr(6);
        std::vector<std::string> typed = {"line 1 2 3 4", "save NOVY"};
        if (c.says) typed.insert(typed.begin() + 1, "line 5 6 7 8");
        ASSERT_NO_FATAL_FAILURE(Session(folder, "first", typed, argument));
        const std::string saved = SavedDrawing(writer, folder, home / "NOVY.LKD");
        if (c.says) {
            EXPECT_EQ(saved.find("(1,2) (3,4)"), std::string::npos) << "no message took the first line: " << saved;
            EXPECT_NE(saved.find("(5,6) (7,8)"), std::string::npos) << saved;
        } else if (c.opened) {
            EXPECT_EQ(saved, withSample);
        } else {
            EXPECT_NE(saved, withSample);
            EXPECT_EQ(saved.find("P\xC5\xAF""dorys"), std::string::npos) << saved;
            EXPECT_NE(saved.find("(1,2) (3,4)"), std::string::npos) << saved;
        }
    }
}

// The clipboard's text on the SDL host under a virtual X display: what a script puts there another
// X program reads (xclip), and what that program puts there the script takes.
TEST(LineworkSession, ClipboardTextGoesBetweenTheProgramAndTheDesktop) {
    if (!WINPLAT_SDL_BUILT) GTEST_SKIP() << "the SDL host is not built (libsdl2-dev was missing)";
    REQUIRE_TOOLS("xvfb", "xvfb-run");
    REQUIRE_TOOLS("xclip", "xclip");
    TempFolder scratch{"linework_clipboard"};
    const fs::path folder = scratch.path();
    using tool_runner::quoted;
    const fs::path set = folder / "set.png", got = folder / "got.png";
    std::ofstream(folder / "input.txt") << "wait 4000\ntype os clipbrd set null \"z programu\"\nkey enter\nwait 500\n"
                                        << "snap " << set.string() << "\nwait 3000\n"
                                        << "type os clipbrd get null 5$; wopen 1 \"OUT.TXT\"; write 1 5$; close 1\n"
                                        << "key enter\nwait 1000\nsnap " << got.string() << "\nwait 600000\n";
    auto waitFor = [&](const fs::path& file) {
        return "tries=0; while [ ! -s " + quoted(file) + " ] && [ $tries -lt 1200 ]; do sleep 0.05; tries=$((tries+1)); done\n";
    };
    std::ofstream(folder / "run.sh")
        << "WINPLAT_FONTS=test WINPLAT_STATE=" << quoted(folder / "state") << " LINEWORK_HOME=" << quoted(folder / "home")
        << " LINEWORK_KIT=" LINEWORK_KIT_DIR " ASAN_OPTIONS=detect_leaks=0 WINPLAT_HOST=sdl WINPLAT_INPUT="
        << quoted(folder / "input.txt") << " " << quoted(LINEWORK_PATH) << " &\npid=$!\n"
        << waitFor(set) << "xclip -o -selection clipboard > " << quoted(folder / "desktop.txt") << "\n"
        << "printf 'z plochy' | xclip -i -selection clipboard\n"
        << waitFor(got) << "kill $pid\n(exec >/dev/null 2>&1; sleep 3; kill -9 $pid) &\nwait $pid\nexit 0\n";
    const tool_runner::Outcome run = tool_runner::capture(
        "xvfb-run -a -s '-screen 0 800x600x24' sh " + quoted(folder / "run.sh"), tool_runner::Errors::Merge);
    ASSERT_TRUE(run.ok()) << run.output;
    EXPECT_EQ(ReadText((folder / "desktop.txt").string()), "z programu");
    EXPECT_EQ(ReadText((folder / "home" / "OUT.TXT").string()), "z plochy");
}

}  // namespace
}  // namespace linework::test
