// The value and file commands on a temporary program folder: the status word after each step,
// text and binary files, truncation and store-line blocks, "ftxt" in every mode, "get" and "swp".
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "commands_fixture.h"
#include "support/drawing_writer.h"

namespace linework {
namespace {

class ValueFileCommands : public test::CommandsFixture {
protected:
    std::string Text(const std::string& name) { return test::ReadText(HostPath(name)); }
    // Runs the statement and gives the status word it left.
    int32_t Status(const std::string& statement) {
        // Runs the statement and "S = sv 77" in one run, with the same preset written to image
        // integer 8 first. Because the run ends straight after, any file the statement opened is
        // closed again.
        engine_->image.SetInteger(8, 77);
        EXPECT_EQ(RunLine(statement + "; S = sv 77"), "") << statement;
        return static_cast<int32_t>(Var('S'));
    }
    // The script's files are closed at the end of every run: steps on one file run in one program,
    // one statement a line, and give the status word after each.
    std::vector<int32_t> Steps(const std::vector<std::string>& statements) {
        std::vector<std::string> lines;
        for (size_t i = 0; i < statements.size(); ++i) {
            lines.push_back(statements[i] + "; " + std::to_string(900 + i) + "# = sv 77");
        }
        lines.emplace_back("stop");
        engine_->image.SetInteger(8, 77);
        EXPECT_EQ(Run(lines), "");
        std::vector<int32_t> statuses;
        for (size_t i = 0; i < statements.size(); ++i) {
            statuses.push_back(static_cast<int32_t>(engine_->variables.numbers[900 + i]));
        }
        return statuses;
    }
    using Statuses = std::vector<int32_t>;
    std::string Line(int n) { return engine_->store.GetTextLine(n); }
};

TEST_F(ValueFileCommands, TextFilesAreWrittenAppendedAndReadWithTheStatusAfterEachStep) {
    EXPECT_EQ(Steps({"wopen 1 T.TXT", "write 1 \"abc\"", "B = 1"}), (Statuses{0, 0, 0}));
    EXPECT_EQ(Text("T.TXT"), "abc") << "the run's end closed it; nothing was added";
    // "write 1" with no items ends the line with CR LF. Items follow one another with no
    // separator: "d e" and 5 give "d e5".
    EXPECT_EQ(Steps({"wopen 1 T.TXT", "write 1 \"abc\"", "write 1", "write 1 \"d e\" 5", "close 1"}),
              (Statuses{0, 0, 0, 0, 0}));
    EXPECT_EQ(Text("T.TXT"), "abc\r\nd e5");
    // "aopen 7" opens slot 3, so "write 3" succeeds while slot 2, never opened, gives 103.
    EXPECT_EQ(Steps({"aopen 7 t.txt", "write 3 \"!\"", "write 2 \"?\"", "close 3"}), (Statuses{0, 0, 103, 0}))
        << "any slot but 1 and 2 is 3; the name found without regard to case";
    EXPECT_EQ(Text("T.TXT"), "abc\r\nd e5!");
    // The same slot is reopened for reading, so the write is refused with 105, and the file stays
    // as "wopen" emptied it.
    EXPECT_EQ(Steps({"wopen 2 T.TXT", "ropen 2 T.TXT", "write 2 \"x\"", "close 2"}), (Statuses{0, 0, 105, 0}))
        << "wopen empties the file; a file open for reading takes no writing";
    EXPECT_EQ(Text("T.TXT"), "");
    // "aopen" creates the missing file, and the end of the run closes it.
    EXPECT_EQ(Steps({"aopen 1 NEW.TXT", "write 1 \"n\""}), (Statuses{0, 0}));
    EXPECT_EQ(Text("NEW.TXT"), "n") << "aopen creates a missing file";
}

TEST_F(ValueFileCommands, FailedFileStepsLeaveTheirIoResultAndTheRunGoesOn) {
    std::filesystem::create_directory(HostPath("DIR"));
    struct Case {
        std::string statement;
        int32_t status;
    };
    const Case cases[] = {
        {"ropen 1 MISSING.TXT", 2},
        {"ropen 1 NOWHERE\\X.TXT", 3},
        {"wopen 1 NOWHERE\\X.TXT", 3},
        {"wopen 1 DIR", 5},
        {"close 1; write 1 \"x\"", 103},
        {"close bin; write bin \"x\"", 103},
        {"close bin; write bin \"x\" 0 P", 103},
        {"ftxt 0 \"MISSING.TXT\" 1 1 1 T", 2},
        {"ftxt 4 \"MISSING.TXT\" 1 1 1 T", 2},
    };
    // B is cleared before each case, and the "B = 1" after the failing step shows the run went on
    // past it.
    for (const Case& c : cases) {
        engine_->variables.Letter('B') = 0;
        EXPECT_EQ(Status(c.statement + "; B = 1"), c.status) << c.statement;
        EXPECT_EQ(Var('B'), 1) << c.statement;
    }
}

TEST_F(ValueFileCommands, TheBinaryFileIsWrittenAtPositionsCutAtEofAndTakesStoreLineBlocks) {
    engine_->store.SetLine(10, "12");
    engine_->store.SetLine(11, "34");
    engine_->store.SetLine(12, "56");
    // "ABCDEF", then "xy" at 2 gives ABxyEF with P 2, "z" at 6 is placed at the end with P 6, and
    // "w" at 100 is placed at the size, 7, giving ABxyEFzw.
    EXPECT_EQ(Steps({"bopen B.BIN", "write bin \"ABCDEF\"", "write bin \"xy\" 2 P; 0# = P",
                     "write bin \"z\" 6 P; 1# = P", "write bin \"w\" 100 P; 2# = P"}),
              (Statuses{0, 0, 0, 0, 0}));
    EXPECT_EQ(Text("B.BIN"), "ABxyEFzw");
    EXPECT_EQ(engine_->variables.numbers[0], 2);
    EXPECT_EQ(engine_->variables.numbers[1], 6) << "the end itself";
    EXPECT_EQ(engine_->variables.numbers[2], 7) << "at most the file's size";
    EXPECT_EQ(Steps({"bopen b.bin", "write bin eof 3 P; 0# = P", "write bin \"Q\" eof P; 1# = P",
                     "write bin 10$ eof P 2 11; 2# = P", "close bin"}),
              (Statuses{0, 0, 0, 0, 0}));
    EXPECT_EQ(engine_->variables.numbers[0], 3);
    EXPECT_EQ(engine_->variables.numbers[1], 3) << "cut at 3, so the end is 3";
    EXPECT_EQ(engine_->variables.numbers[2], 4);
    EXPECT_EQ(Text("B.BIN"), "ABxQ123456") << "cut, then line 10's data and lines 11 and 12";
    EXPECT_EQ(Steps({"bopen B.BIN", "write bin \"-\" 1 P"}), (Statuses{0, 0}));
    EXPECT_EQ(Text("B.BIN"), "A-xQ123456") << "bopen keeps what the file holds";
    // Cutting at 0 leaves an empty file.
    EXPECT_EQ(Steps({"bopen B.BIN", "write bin eof 0 P"}), (Statuses{0, 0}));
    EXPECT_EQ(Text("B.BIN"), "") << "cut at the start";
}

TEST_F(ValueFileCommands, FtxtExchangesLinesInEachMode) {
    const std::string five = "L1\r\nL2\r\nL3\r\nL4\r\nL5\r\n";
    struct Case {
        const char* name;
        std::string statement;
        std::string file;
        int32_t lastStoreLine;
    };
    const Case cases[] = {
        {"delete 2..3", "ftxt 0 \"F.TXT\" 2 3 20 T", "L1\r\nL4\r\nL5\r\n", 19},
        {"replace 2..3", "ftxt 1 \"F.TXT\" 2 3 20 T", "L1\r\nA\r\nB\r\nL4\r\nL5\r\n", 21},
        {"insert before 2", "ftxt 2 \"F.TXT\" 2 3 20 T", "L1\r\nA\r\nB\r\nL2\r\nL3\r\nL4\r\nL5\r\n", 21},
        {"insert after the end", "ftxt 2 \"F.TXT\" 9 9 20 T", five + "A\r\n", 20},
        {"insert before line 0: before the first", "ftxt 2 \"F.TXT\" 0 0 20 T", "A\r\n" + five, 20},
        {"append store lines 20..21", "ftxt 3 \"F.TXT\" 20 21 0 T", five + "A\r\nB\r\n", 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("F.TXT", five);
        engine_->store.SetLine(20, "A");
        engine_->store.SetLine(21, "B");
        EXPECT_EQ(Status(c.statement), 0);
        EXPECT_EQ(Text("F.TXT"), c.file);
        EXPECT_EQ(Var('T'), c.lastStoreLine);
    }
    // Lines ending in LF alone and in CR LF are both split.
    WriteFile("F.TXT", "L1\nL2\r\nL3\nL4\n");
    EXPECT_EQ(Status("ftxt 4 \"F.TXT\" 2 2 30 T"), 0);
    EXPECT_EQ(Line(30), "L2");
    EXPECT_EQ(Line(31), "L3");
    EXPECT_EQ(Line(32), "") << "at most w4 lines";
    EXPECT_EQ(Var('T'), 31);
    EXPECT_EQ(Status("ftxt 4 \"F.TXT\" 1 9 998 T"), 0);
    EXPECT_EQ(Line(999), "L2") << "stops at store line 999";
    EXPECT_EQ(Var('T'), 999);
    EXPECT_EQ(Status("ftxt 3 \"NEW.TXT\" 20 20 0 T"), 0);
    EXPECT_EQ(Text("NEW.TXT"), "A\r\n") << "append creates a missing file";
}

// The rewritten file is made beside the target, not in the temporary folder (often another file
// system, where the rename would fail).
TEST_F(ValueFileCommands, FtxtNeedsNoTemporaryFolder) {
    WriteFile("F.TXT", "L1\r\nL2\r\n");
    // The old TMPDIR is kept and put back before the checks, so a failing check cannot leave it
    // pointing nowhere.
    const char* was = getenv("TMPDIR");
    const std::string kept = was ? was : "";
    setenv("TMPDIR", "/nonexistent/linework", 1);
    const int32_t status = Status("ftxt 0 \"F.TXT\" 1 1 0 T");
    if (was) setenv("TMPDIR", kept.c_str(), 1); else unsetenv("TMPDIR");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Text("F.TXT"), "L2\r\n");
    // No file of the ".~lk" kind is left behind in the program folder after the rewrite.
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        EXPECT_EQ(entry.path().filename().string().find(".~lk"), std::string::npos) << entry.path();
    }
}

TEST_F(ValueFileCommands, GetSplitsATextIntoItsTargets) {
    // The items split on spaces, and the quotes keep "x y" together. "abc" gives B 0, and "2*3"
    // gives D 6. C, preset to 9, is left with no item and becomes 0.
    engine_->store.SetLine(40, R"(  12 "x y" abc 2*3  )");
    engine_->variables.Letter('C') = 9;
    EXPECT_EQ(RunLine("get A 41$ B D C from 40$"), "");
    EXPECT_EQ(Var('A'), 12);
    EXPECT_EQ(Line(41), "x y");
    EXPECT_EQ(Var('B'), 0) << "no number";
    EXPECT_EQ(Var('D'), 6) << "read by the number grammar";
    EXPECT_EQ(Var('C'), 0) << "no item left";
    EXPECT_EQ(RunLine("set 5# from \"7\""), "");
    EXPECT_EQ(engine_->variables.numbers[5], 7);
    EXPECT_NE(RunLine("get A B"), "") << "without from";
}

TEST_F(ValueFileCommands, SwpExchangesTargetsOrReversesStoreLines) {
    EXPECT_EQ(RunLine("A = 1; B = 2; swp A B"), "");
    EXPECT_EQ(Var('A'), 2);
    EXPECT_EQ(Var('B'), 1);
    engine_->store.SetLine(50, "a");
    engine_->store.SetLine(51, "b");
    EXPECT_EQ(RunLine("swp 50$ 51$"), "");
    EXPECT_EQ(Line(50), "b");
    EXPECT_EQ(Line(51), "a");
    for (int n = 0; n < 5; ++n) engine_->store.SetLine(60 + n, std::to_string(n));
    engine_->store.SetLine(998, "x");
    engine_->store.SetLine(999, "y");
    EXPECT_EQ(RunLine("swp lkp 60 64 lkp 998 999"), "");
    EXPECT_EQ((std::vector<std::string>{Line(60), Line(61), Line(62), Line(63), Line(64)}),
              (std::vector<std::string>{"4", "3", "2", "1", "0"}));
    EXPECT_EQ(Line(998), "y");
    EXPECT_EQ(RunLine("swp lkp 60 61 lkp 0 0"), "") << "0 is a line too";
    EXPECT_EQ(Line(60), "3");
    EXPECT_NE(RunLine("swp lkp 1 1000"), "");
    EXPECT_NE(RunLine("swp lkp -1 5"), "");
}

}  // namespace
}  // namespace linework
