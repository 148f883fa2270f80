// The system commands on a temporary program folder: files and folders with the status word after
// each, a registry fixture, the clipboard's text, the sounds through the platform's logs and the
// prompt texts.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>

#include "commands_fixture.h"
#include "support/drawing_writer.h"
#include "winplat/registry.h"
#include "winplat/testing.h"

namespace linework {
namespace {

class SystemCommands : public test::CommandsFixture {
protected:
    // Runs the statement and "S = sv 77" in one run, so S holds the status word the statement left
    // behind; the same preset is written to image integer 8 before every call, so each reading
    // starts alike.
    int32_t Status(const std::string& statement) {
        engine_->image.SetInteger(8, 77);
        EXPECT_EQ(RunLine(statement + "; S = sv 77"), "") << statement;
        return static_cast<int32_t>(Var('S'));
    }
    bool Exists(const std::string& name) { return std::filesystem::exists(HostPath(name)); }
    std::string Text(const std::string& name) { return test::ReadText(HostPath(name)); }
    // If stat fails, for example on a missing file, the zeroed struct makes this return 0 rather
    // than some leftover mode.
    mode_t Mode(const std::string& name) {
        struct stat info {};
        stat(HostPath(name).c_str(), &info);
        return info.st_mode;
    }
    // Reads the modification time. It gives 0 for a file that stat cannot reach.
    time_t Written(const std::string& name) {
        struct stat info {};
        stat(HostPath(name).c_str(), &info);
        return info.st_mtime;
    }
    // Sets both the access and the modification time to a fixed past moment, so a later "dt" can
    // be seen to move them forward.
    void Age(const std::string& name) {
        struct utimbuf old {946684800, 946684800};  // 1 January 2000
        utime(HostPath(name).c_str(), &old);
    }
};

TEST_F(SystemCommands, FilesAreCopiedRenamedAndDeletedWithTheStatusAfterEach) {
    WriteFile("A.TXT", "alpha");
    WriteFile("OLD.TXT", "old");
    struct Case {
        std::string statement;
        int32_t status;
    };
    const Case cases[] = {
        {"os copy a.txt B.TXT", 0},         // found without regard to case
        {"os copy A.TXT OLD.TXT", 0},       // an existing target is overwritten
        {"os copy MISSING.TXT C.TXT", 1},
        {"os copy A.TXT A.TXT", 1},
        {"os copy A.TXT a.txt", 1},         // the same file by another spelling
        {"os copy A.TXT NOWHERE\\C.TXT", 1},
        {"os ren B.TXT C.TXT", 0},
        {"os ren C.TXT OLD.TXT", 1},        // a rename never replaces
        {"os ren MISSING.TXT D.TXT", 1},
        {"os del C.TXT", 0},
        {"os del C.TXT", 1},
        {"os del *.TXT", 1},                // no pattern is expanded
        {"os del ?LD.TXT", 1},
    };
    // The cases run in order and share the folder. B.TXT is made, renamed to C.TXT and deleted,
    // OLD.TXT keeps the second copy's "alpha", and the failed rename onto OLD.TXT leaves C.TXT in
    // place until "os del" removes it.
    for (const Case& c : cases) EXPECT_EQ(Status(c.statement), c.status) << c.statement;
    EXPECT_EQ(Text("OLD.TXT"), "alpha");
    EXPECT_FALSE(Exists("B.TXT"));
    EXPECT_FALSE(Exists("C.TXT"));
    EXPECT_EQ(Text("A.TXT"), "alpha") << "a copy onto itself leaves it whole";
    EXPECT_TRUE(Exists("OLD.TXT")) << "the patterns deleted nothing";
}

// The statements run in order: after Z is removed, the same "rd" gives 2 because it is gone, while
// Q was never made, so "rd Q\\Z" gives 3.
TEST_F(SystemCommands, FoldersAreMadeWithTheirParentsAndRemovedWhenEmpty) {
    EXPECT_EQ(Status("os md X\\Y\\Z"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(HostPath("X/Y/Z")));
    EXPECT_EQ(Status("os md X\\Y"), 0) << "one that is there";
    EXPECT_EQ(Status("os rd X\\Y"), 145) << "not empty";
    EXPECT_EQ(Status("os rd X\\Y\\Z"), 0);
    EXPECT_FALSE(Exists("X/Y/Z"));
    EXPECT_EQ(Status("os rd X\\Y\\Z"), 2);
    EXPECT_EQ(Status("os rd Q\\Z"), 3);
    WriteFile("F.TXT", "f");
    EXPECT_NE(Status("os rd F.TXT"), 0) << "a file is no folder";
    EXPECT_TRUE(Exists("F.TXT"));
}

TEST_F(SystemCommands, DtGivesAFileThePresentTimeAndLeavesItsContent) {
    WriteFile("T.TXT", "content");
    Age("T.TXT");
    EXPECT_EQ(Status("os dt t.txt"), 0);
    // One year past the aged time: enough to show the time moved forward without relying on the
    // exact clock.
    EXPECT_GT(Written("T.TXT"), 946684800 + 365 * 86400);
    EXPECT_EQ(Text("T.TXT"), "content");
    EXPECT_EQ(Status("os dt MISSING.TXT"), 2);
    EXPECT_FALSE(Exists("MISSING.TXT")) << "a missing file is not made";
    WriteFile("R.TXT", "r");
    Age("R.TXT");
    // Clears every write bit, so "dt" must fail with 5 and leave the aged time as it was.
    chmod(HostPath("R.TXT").c_str(), 0444);
    EXPECT_EQ(Status("os dt R.TXT"), 5);
    EXPECT_EQ(Written("R.TXT"), 946684800) << "a read-only file is not changed";
}

TEST_F(SystemCommands, AtrMapsOnlyTheReadOnlyAttribute) {
    WriteFile("T.TXT", "t");
    EXPECT_EQ(Status("os atr 1 T.TXT"), 0);
    // 0222 covers the write bits of owner, group and others, and "atr 1" clears all of them.
    EXPECT_EQ(Mode("T.TXT") & 0222, 0u);
    // 6 is 2 + 4 without the bit of value 1, so write access comes back; 7 includes that bit and
    // removes it again.
    EXPECT_EQ(Status("os atr 6 T.TXT"), 0) << "hidden and system are ignored, read-only goes";
    EXPECT_NE(Mode("T.TXT") & S_IWUSR, 0u);
    EXPECT_EQ(Status("os atr 7 T.TXT"), 0);
    EXPECT_EQ(Mode("T.TXT") & 0222, 0u);
    EXPECT_EQ(Status("os atr 0 T.TXT"), 0);
    EXPECT_NE(Mode("T.TXT") & S_IWUSR, 0u);
    EXPECT_EQ(Status("os atr 1 MISSING.TXT"), 2);
}

TEST_F(SystemCommands, RegGetReadsAValueWithItsType) {
    test::TempFolder state("linework_registry");
    // Points the registry fixture at a temporary folder and drops what it held, so the key below
    // is made fresh; the same two steps undo this at the end.
    setenv("WINPLAT_STATE", state.path().c_str(), 1);
    winplat::testing::dropRegistry();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Linework", &key), ERROR_SUCCESS);
    // Eight bytes: the seven letters and the terminating null that REG_SZ data carries.
    RegSetValueExA(key, "text", 0, REG_SZ, reinterpret_cast<const BYTE*>("hodnota"), 8);
    DWORD number = 42;
    RegSetValueExA(key, "n", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4);
    RegCloseKey(key);
    // R carries the root key as a number: the one the key above was created under.
    const double user = 0x80000001u;
    engine_->variables.Letter('R') = user;
    EXPECT_EQ(Status("os reg get R \"Software\\Linework\" \"text\" 5$ T"), 0);
    EXPECT_EQ(engine_->store.GetTextLine(5), "hodnota");
    EXPECT_EQ(Var('T'), 1);
    EXPECT_EQ(Status("os reg get R \"Software\\Linework\" \"n\" 6$ T"), 0);
    EXPECT_EQ(engine_->store.GetTextLine(6), "42");
    EXPECT_EQ(Var('T'), 2);
    EXPECT_EQ(Status("os reg get R \"Software\\Linework\" \"none\" 7$ T"), 1);
    EXPECT_EQ(engine_->store.GetTextLine(7), "");
    EXPECT_EQ(Var('T'), 0);
    winplat::testing::dropRegistry();
    unsetenv("WINPLAT_STATE");
}

TEST_F(SystemCommands, ClipboardTextGoesAroundWhole) {
    // The text holds bytes outside ASCII, and the read-back compares it byte for byte.
    EXPECT_EQ(Status("os clipbrd set null \"text s \xEC\x9A\xE8 a mezerou\""), 0);
    EXPECT_EQ(Status("os clipbrd get null 8$"), 0);
    EXPECT_EQ(engine_->store.GetTextLine(8), "text s \xEC\x9A\xE8 a mezerou");
    EXPECT_EQ(Status("os clipbrd get bmp"), -1) << "the picture kinds are the drawing view's";
}

TEST_F(SystemCommands, MbeepSoundsItsTypeOnlyWhileSoundsAreOn) {
    winplat::testing::BeepCounter beeps;
    EXPECT_EQ(RunLine("mbeep 1"), "");
    EXPECT_EQ(beeps.count(), 0u) << "sounds are off";
    // Image byte 24 switches sounds on. The expected list maps "mbeep" 1 to 4 to their own types,
    // 5 to 0, and 0, 6 and -1 each to 0xFFFFFFFF.
    engine_->image.SetByte(24, 1);
    EXPECT_EQ(RunLine("mbeep 1; mbeep 2; mbeep 3; mbeep 4; mbeep 5; mbeep 0; mbeep 6; mbeep -1"), "");
    EXPECT_EQ(beeps.types(), (std::vector<UINT>{0x40, 0x30, 0x10, 0x20, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}));
}

// A sound file of 100 ms: 8 kHz, 8 bits, mono.
std::string Wave() {
    // Both lambdas write their value little-endian, lowest byte first, as RIFF headers need.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const uint32_t samples = 800;
    // 36 is the header size counted after the RIFF size field. The fields are PCM, one channel,
    // 8000 samples and 8000 bytes a second, one-byte blocks and 8 bits. 800 samples at 8000 a
    // second last 100 ms, and 0x80 is the midpoint of unsigned 8-bit samples.
    return "RIFF" + u32(36 + samples) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000) + u16(1) +
           u16(8) + "data" + u32(samples) + std::string(samples, '\x80');
}

TEST_F(SystemCommands, PsoundPlaysTheFileOnlyWhileSoundFilesAreOn) {
    winplat::testing::VirtualMedia media;
    WriteFile("ZVUK.WAV", Wave());
    EXPECT_EQ(RunLine("psound 1 ZVUK.WAV"), "");
    EXPECT_TRUE(media.log().empty()) << "sound files are off";
    // Image byte 35 switches sound files on. The lower-case name then finds ZVUK.WAV, and the log
    // shows the file's name and its length.
    engine_->image.SetByte(35, 1);
    EXPECT_EQ(RunLine("psound 1 zvuk.wav"), "");
    ASSERT_FALSE(media.log().empty());
    EXPECT_NE(media.log().front().find("ZVUK.WAV"), std::string::npos) << media.log().front();
    EXPECT_NE(media.log().front().find("100"), std::string::npos) << "its length: " << media.log().front();
}

TEST_F(SystemCommands, PrintSetsTheLabelOrTheStatusPrompt) {
    // The label joins the text and the value with no space between them; "status" sends the text
    // to the status prompt instead.
    EXPECT_EQ(RunLine("print \"Bod:\" 5; print status \"Vyber\""), "");
    EXPECT_EQ(host_.prompts, (std::vector<std::string>{"label Bod:5", "status Vyber"}));
}

// The player without a display, on a frozen clock: each action reaches the device, and the status
// gives its mode and position.
TEST_F(SystemCommands, AviDrivesThePlayerAndReportsItsModeAndPosition) {
    winplat::testing::VirtualClock clock;
    winplat::testing::VirtualMedia media;
    WriteFile("ZVUK.WAV", Wave());
    struct Step {
        std::string statement;
        int32_t status;
        double mode;
        double position;
    };
    const Step steps[] = {
        {"avi tmp status M P", 0, 0, 0},  // nothing open
        {"avi tmp pause", 257, 0, 0},
        {"avi tmp play zvuk.wav", 0, 526, 0},
        {"avi tmp pause", 0, 529, 0},
        {"avi tmp end", 0, 525, 100},
        {"avi tmp bwd", 0, 525, 0},
        {"avi tmp fwd", 0, 525, 100},
        {"avi tmp fwd", 0, 525, 100},  // not beyond the end
        {"avi tmp begin", 0, 525, 0},
        {"avi tmp stop", 0, 525, 0},
        {"avi tmp close", 0, 0, 0},
        {"avi tmp play MISSING.WAV", 275, 0, 0},
    };
    // The player keeps its state between runs. After each statement, a run of its own reads the
    // mode into M and the position into P, and the frozen clock keeps positions at exactly 0 or
    // 100.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.statement);
        EXPECT_EQ(Status(s.statement), s.status);
        EXPECT_EQ(RunLine("avi tmp status M P"), "");
        EXPECT_EQ(Var('M'), s.mode);
        EXPECT_EQ(Var('P'), s.position);
    }
    ASSERT_FALSE(media.log().empty());
    EXPECT_NE(media.log().front().find("ZVUK.WAV 100"), std::string::npos) << media.log().front();
    EXPECT_EQ(media.log().back(), "close");
    // "tv" names no player place, so the run reports an error text.
    EXPECT_NE(RunLine("avi tv play X"), "") << "no such player";
}

TEST_F(SystemCommands, AviPlaysInTheRectangleOfItsPlace) {
    winplat::testing::VirtualClock clock;
    winplat::testing::VirtualMedia media;
    WriteFile("ZVUK.WAV", Wave());
    // With "off" run first, the player reads Buttons() as false. The corners below zero come out
    // as 0, and the others are kept.
    EXPECT_EQ(Status("avi form off; avi form play -5 -1 200 100 ZVUK.WAV"), 0);
    const MediaPlayer& player = commands_->State().media.At(MediaPlace::Form);
    EXPECT_EQ((std::vector<int32_t>{player.rect.left, player.rect.top, player.rect.right, player.rect.bottom}),
              (std::vector<int32_t>{0, 0, 200, 100}));
    EXPECT_FALSE(player.Buttons());
    EXPECT_TRUE(player.Open());
    EXPECT_FALSE(commands_->State().media.At(MediaPlace::Panel).Open()) << "each place has its own player";
}

TEST_F(SystemCommands, PrnpltGivesThePrintersCapabilitiesAndStatus) {
    EXPECT_EQ(Status("prnplt caps W H X Y"), 0);
    EXPECT_EQ(Var('X'), 300);
    EXPECT_EQ(Var('Y'), 300);
    EXPECT_GT(Var('W'), 2000);
    EXPECT_GT(Var('H'), 2000);
    EXPECT_EQ(Status("prnplt status T"), 0);
    EXPECT_EQ(Var('T'), 0);
    // With the printer name set to "NONE", "status" gives 1 both as the status word and in T, and
    // the refused dialog leaves that name as it was.
    commands_->State().media.printer = "NONE";
    EXPECT_EQ(Status("prnplt status T"), 1);
    EXPECT_EQ(Var('T'), 1);
    EXPECT_EQ(Status("prnplt dlg"), -1) << "no dialog without windows";
    EXPECT_EQ(commands_->State().media.printer, "NONE");
}

TEST_F(SystemCommands, MemStatusFillsItsSevenTargets) {
    // The seven targets are the numbered variables 0# to 6#. The checks below test only how the
    // values relate, since the machine's figures vary.
    EXPECT_EQ(Status("os mem status 0# 1# 2# 3# 4# 5# 6#"), 0);
    const auto& n = engine_->variables.numbers;
    EXPECT_GE(n[0], 0);
    EXPECT_LE(n[0], 100);
    EXPECT_GT(n[1], 0) << "total physical memory";
    EXPECT_LE(n[2], n[1]) << "free within the total";
    EXPECT_LE(n[4], n[3]) << "free page file within its total";
    EXPECT_GE(n[3], n[1]) << "the page file counts the physical memory and the swap";
    EXPECT_GE(n[4], n[2]);
    // 4294967296 is 2^32, so the address space reported is larger than 32 bits can reach.
    EXPECT_GE(n[5], 4294967296.0) << "the process's address space";
    EXPECT_LT(n[6], n[5]) << "part of it is the process's own";
}

// "apmsg" with a time lets messages through until it has passed, or until a stop is asked for
// while a stop switch is on; the stop request stays for the run.
TEST_F(SystemCommands, ApmsgWaitsItsTimeOrUntilAStopWhenStopsAreAllowed) {
    winplat::testing::VirtualClock clock;
    // Resets the host's pump counter, runs the program and gives the number of passes it made.
    auto pumpsOf = [&](const std::vector<std::string>& program) {
        host_.pumps = 0;
        EXPECT_EQ(Run(program), "");
        return host_.pumps;
    };
    // The passes of a trivial run, subtracted below so that only those of "apmsg" are counted.
    const int base = pumpsOf({"B = 1", "stop"});
    EXPECT_EQ(pumpsOf({"apmsg", "stop"}), base + 1) << "one pass";
    const int waited = pumpsOf({"apmsg 50", "stop"});
    EXPECT_GE(waited, base + 50) << "a pass each millisecond until 50 have passed";
    // Two passes of slack over the 50 milliseconds.
    EXPECT_LE(waited, base + 52);
    struct Case {
        bool stoppable;
        bool ends;
    };
    // A run lets messages through between its lines (byte 42 on) unless it switches that off.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        // The host asks for a stop at this pass, five passes into the 1000 ms wait.
        host_.stopAtPump = base + 5;  // inside the wait
        // Cleared for each case, so the value tested is the one this run left.
        engine_->variables.Letter('A') = 0;
        const int pumps = pumpsOf({c.stoppable ? "B = 1" : "sv 42 0", "apmsg 1000", "A = 1", "stop"});
        // Reset, so later runs are not stopped.
        host_.stopAtPump = -1;
        // Fewer than 100 passes means the wait ended early. Only the case that leaves byte 42 on
        // ends it, and its run also skips "A = 1".
        EXPECT_EQ(pumps < 100, c.ends) << "stoppable " << c.stoppable << ": " << pumps;
        EXPECT_EQ(Var('A'), c.ends ? 0 : 1) << "the stop request stays for the run's own test";
    }
}

}  // namespace
}  // namespace linework
