// The entity-creating commands: what each makes from its words, the temporary adds of switch 55,
// undo after a script's additions, the interactive forms and the errors of bad numbers.
#include <gtest/gtest.h>

#include <fstream>

#include "commands_fixture.h"
#include "drawing/block_definitions.h"
#include "drawing/entity_builders.h"
#include "drawing/undo_operations.h"

namespace linework::test {
namespace {

struct DrawCommandsTest : CommandsFixture {
    // Defines block "DOOR", based at the origin, holding one two-point polyline. The tests that
    // insert DOOR call this first, because an insert naming an unknown block adds nothing.
    void AddDoorBlock() {
        BlockHandle door = AddBlockDef(TheDrawing(), "DOOR", {0, 0});
        const Point leaf[] = {{0, 0}, {0, 10}};
        AppendToBlock(TheDrawing(), door, MakePolyline(leaf));
    }
};

// One run of six script lines makes twelve entities, one of each kind the commands build.
// Entities() lists the newest first, so the expected list runs in the reverse order of the
// commands.
TEST_F(DrawCommandsTest, AScriptBuildsEveryKind) {
    AddDoorBlock();
    // The picture is written before the run because bmref reads its size from the file. The image
    // entity's last=15,2 comes from this header's xmax and ymax.
    WriteFile("PIC.PCX", TinyPcx());
    // Only the attdef, made while sv 702 held 4, shows layer=4. The dim takes its five points and
    // its value from slots 21# to 31#. The text's trailing word A adds the variable's value 0,
    // giving "Hi0".
    ASSERT_EQ(Run({"line 0 0 10 10; point 5 5; circle 20 20 5; arc 0 0 3 0 0 3",
                   "pline 0 0 10 0 10 10 0 10; hatch 30 0 40 0 40 10; text 1 2 3 1.5 0 16 \"Hi\" A",
                   "sv 702 4; 1$ = \"TAG\"; 2$ = \"def\"; 3$ = \"Prompt?\"",
                   "atrdef 4 5 2 1 0 1 65537; sv 702 0",
                   "21# = 0 22# 0 23# 50 24# 0 25# 50 26# 10 27# 0 28# 10 29# 25 30# 12 31# 50; dim 2 \"50\"",
                   "insert DOOR 2 3 0 60 0; lkdref 70 0 1 2 0 PLAN; bmref 80 10 0.5 0.25 PIC.PCX; stop"}),
              "");
    // The dump shows how the commands store entities. A point is a one-vertex polyline with aux=2
    // style=1, and a hatch is a polyline with aux=10 style=40. A circle of radius 5 at (20,20)
    // keeps (25,20) as both its start and its end.
    const std::vector<std::string> expected = {
        "image flags=0x00 layer=0 colour=0 width=0 at=(80,10) pixel=(0.5,0.25) last=15,2 flags=0x0001 "
        "file=\"" + engine_->ProgramFolder() + "PIC.PCX\"",
        "reference flags=0x00 layer=0 colour=0 width=0 at=(70,0) scale=(1,2) angle=0 file=\"" +
            engine_->ProgramFolder() + "PLAN.LKD\"",
        "insert flags=0x00 layer=0 colour=0 width=0 block=\"DOOR\" at=(60,0) scale=(2,3) angle=0 display=0 "
        "attributes=0",
        "dimension flags=0x00 layer=0 colour=0 width=0 p1=(0,0) p2=(50,0) p3=(50,10) p4=(0,10) p5=(25,12) "
        "value=50 style=2 text=\"50\"",
        "attdef flags=0x00 layer=4 colour=0 width=0 at=(4,5) height=2 charwidth=1 angle=0 justify=1 tag=\"TAG\" "
        "default=\"def\" prompt=\"Prompt?\" flags=0x0001",
        "text flags=0x00 layer=0 colour=0 width=0 at=(1,2) height=3 charwidth=1.5 angle=0 justify=16 text=\"Hi0\"",
        "polyline flags=0x00 layer=0 colour=0 width=0 aux=10 end=0 style=40 vertices=3 (30,0) (40,0) (40,10)",
        "polyline flags=0x00 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=4 (0,0) (10,0) (10,10) (0,10)",
        "arc flags=0x00 layer=0 colour=0 width=0 centre=(0,0) start=(3,0) end=(0,3) type=0",
        "circle flags=0x00 layer=0 colour=0 width=0 centre=(20,20) start=(25,20) end=(25,20) type=0",
        "point flags=0x00 layer=0 colour=0 width=0 aux=2 end=0 style=1 vertices=1 (5,5)",
        "line flags=0x00 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=2 (0,0) (10,10)",
    };
    // Each line of the dump is checked whole, and their order is checked too.
    EXPECT_EQ(Entities(), expected);
    // Every entity was drawn as it was added.
    EXPECT_EQ(drawn_.drawn.size(), expected.size());
    // The bmref ran last, so its undo code is the one kept.
    EXPECT_EQ(engine_->undo.LastOperation(), undo_code::kRasterImage);
    EXPECT_TRUE(engine_->undo.Modified());
}

// What the refusals of pictures tell the user, as the main form's boxes would show them.
struct RecordedMessages : DrawingMessages {
    // Each refusal is recorded as "error <number> <suffix>", in the order it was shown.
    std::vector<std::string> shown;
    void ShowError(int message, std::string_view suffix) override {
        shown.push_back("error " + std::to_string(message) + " " + std::string(suffix));
    }
    // Returning "cause <number>" lets the expected strings show which cause text was looked up.
    std::string MessageText(int message) override { return "cause " + std::to_string(message); }
};

// "bmref" and "svte create" place only a picture the drawing draws (a PCX file of one plane with 1
// or 4 bits per pixel); any other file is refused with a message naming it, nothing is added or
// drawn, the undo stays, and the status word says why.
TEST_F(DrawCommandsTest, OnlyPicturesTheDrawingShowsArePlaced) {
    // These messages outlive each SetUp below, so they are attached again after every SetUp.
    RecordedMessages messages;
    // A picture of bits per pixel and planes, 16 pixels wide and 3 rows high, rows stored whole.
    auto pcx = [](int bits, int planes, int bytesPerLine, int rows) {
        std::string bytes = TinyPcx().substr(0, 128);
        bytes[3] = static_cast<char>(bits);
        bytes[65] = static_cast<char>(planes);
        bytes[66] = static_cast<char>(bytesPerLine);
        // For example, pcx(4, 1, 8, 3) adds 8 * 1 * 3 = 24 body bytes after the header.
        return bytes + std::string(static_cast<size_t>(bytesPerLine * planes * rows), '\x11');
    };
    struct Case {
        const char* name;
        std::string bytes;  // none: no such file
        std::string message;  // empty: placed
        // CUT.PCX has 2 rows of data where its header says 3, so it is short. It and the empty
        // file both leave 100 in the status word, but each has its own cause text.
        int status;  // 101: an empty file, whose status is 100
    };
    // Every file that is refused as a kind the drawing cannot show leaves 99 and adds no cause to
    // the message. A missing file leaves 2.
    const Case cases[] = {
        {"MONO.PCX", pcx(1, 1, 2, 3), "", 0},
        {"COLOUR4.PCX", pcx(4, 1, 8, 3), "", 0},
        {"PLANES4.PCX", pcx(1, 4, 2, 3), "error 157 ", 99},
        {"COLOUR8.PCX", pcx(8, 1, 16, 3), "error 157 ", 99},
        {"RGB24.PCX", pcx(8, 3, 16, 3), "error 157 ", 99},
        {"TEXT.PCX", "only words", "error 157 ", 99},
        {"PIC.BMP", TinyBitmap(), "error 157 ", 99},
        {"CUT.PCX", pcx(1, 1, 2, 2), "error 146 ", 100},
        {"EMPTY.PCX", "", "error 146 ", 101},
        {"NONE.PCX", "-", "error 146 ", 2},
    };
    for (const Case& c : cases) {
        // Each file is tried with both commands. The svte form first fills slots 21# to 24#.
        for (const char* command : {"bmref 0 10 1 1 ", "21# = 0 22# 10 23# 1 24# 1; svte create 15 0 "}) {
            SCOPED_TRACE(std::string(command) + c.name);
            // SetUp makes new commands for each pass, so the drawing list holds only what this
            // pass adds.
            SetUp();
            commands_->Files().SetMessages(messages);
            messages.shown.clear();
            if (c.bytes != "-") WriteFile(c.name, c.bytes);
            // The line gives undo something to keep, so the check at the end can show that a
            // refused picture leaves undo alone.
            ASSERT_EQ(RunLine("line 0 0 1 1"), "");
            // Clearing here means only the picture's own drawing is counted.
            drawn_.drawn.clear();
            ASSERT_EQ(RunLine(std::string(command) + c.name + "; S = sv 77"), "");
            EXPECT_EQ(engine_->variables.Letter('S'), c.status == 101 ? 100 : c.status);
            const std::vector<std::string> entities = Entities();
            if (c.message.empty()) {
                ASSERT_EQ(entities.size(), 2u);
                // rfind with a start of 0 checks only the prefix. The picture is the newest
                // entity, so it comes first.
                EXPECT_EQ(entities[0].rfind("image ", 0), 0u) << entities[0];
                EXPECT_EQ(drawn_.drawn.size(), 1u);
                EXPECT_TRUE(messages.shown.empty());
                continue;
            }
            // The message carries the full path, the program folder joined to the file name.
            // Missing, short and empty files also carry their cause in brackets.
            std::string expected = c.message + engine_->ProgramFolder() + c.name;
            if (c.status == 2) expected += " (cause 150)";
            if (c.status == 100) expected += " (cause 154)";
            if (c.status == 101) expected += " (cause 152)";
            EXPECT_EQ(messages.shown, std::vector<std::string>{expected});
            ASSERT_EQ(entities.size(), 1u) << entities[0];
            EXPECT_TRUE(drawn_.drawn.empty());
            EXPECT_EQ(engine_->undo.LastOperation(), undo_code::kLine) << "the line is what undo takes back";
        }
    }
}

// The line and the pline come from one run. The undo marks only the pline, with flag 0x08, and
// keeps it in the list rather than freeing it.
TEST_F(DrawCommandsTest, AnUndoTakesBackExactlyTheLastCommandsEntity) {
    ASSERT_EQ(RunLine("line 0 0 1 1; pline 0 0 2 0 2 2"), "");
    ASSERT_EQ(RunLine("u"), "");
    auto entities = Entities();
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_NE(entities[0].find("polyline flags=0x08"), std::string::npos) << entities[0];
    EXPECT_NE(entities[1].find("line flags=0x00"), std::string::npos) << entities[1];
    // Undo again brings it back; a third time erases it once more.
    ASSERT_EQ(RunLine("u"), "");
    EXPECT_NE(Entities()[0].find("polyline flags=0x00"), std::string::npos);
    EXPECT_EQ(engine_->undo.LastOperation(), undo_code::kNothing);
}

// Erase only marks the selected entities as pending, so both stay listed. Adding the next line
// frees them.
TEST_F(DrawCommandsTest, EraseThenLineThenUndoTakesBackOnlyTheLine) {
    ASSERT_EQ(RunLine("line 0 0 1 1; circle 0 0 4"), "");
    SelectAll();
    ASSERT_EQ(RunLine("erase"), "");
    ASSERT_EQ(Entities().size(), 2u);
    ASSERT_EQ(RunLine("line 5 5 6 6"), "");
    // The erased entities were freed as the line began.
    ASSERT_EQ(Entities().size(), 1u);
    // The first undo marks the new line.
    ASSERT_EQ(RunLine("u"), "");
    EXPECT_EQ(Entities(),
              std::vector<std::string>{"line flags=0x08 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=2 (5,5) (6,6)"});
    // After the second undo, one unmarked line remains, and the freed entities do not come back.
    ASSERT_EQ(RunLine("u"), "");
    EXPECT_EQ(Entities().size(), 1u);
    EXPECT_NE(Entities()[0].find("line flags=0x00"), std::string::npos);
}

struct TemporaryCase {
    const char* name;
    std::vector<std::string> before;  // runs before, switch 55 off
    std::string temporary;            // run with switch 55 on
    // The entities the hook drew meanwhile are counted from a cleared list.
    size_t drawnByTheTemporary;       // entities the hook drew meanwhile
};

// The list, undo code, hint and modified state are all taken before each temporary command and
// compared after it. A temporary add must be drawn but leave every one of them as it was.
TEST_F(DrawCommandsTest, TemporaryAddsAreDrawnButNotKept) {
    const TemporaryCase cases[] = {
        {"line on an empty drawing", {}, "line 0 0 10 10", 1},
        {"circle on an empty drawing", {}, "circle 0 0 5", 1},
        {"line after a line", {"line 1 1 2 2"}, "line 0 0 10 10", 1},
        {"text after a circle", {"circle 3 3 1"}, "text 0 0 1 1 0 0 t", 1},
        // A command that adds nothing leaves the list as it was: the head is not taken for its entity.
        {"a missing picture after a line", {"line 1 1 2 2"}, "bmref 0 0 1 1 NONE.BMP", 0},
        {"a zero-scale reference after a circle", {"circle 3 3 1"}, "lkdref 0 0 0 1 0 X", 0},
    };
    for (const TemporaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const std::string& line : c.before) ASSERT_EQ(RunLine(line), "");
        const auto list = Entities();
        const uint8_t code = engine_->undo.LastOperation();
        const std::string hint = engine_->undo.Hint();
        const bool modified = engine_->undo.Modified();
        drawn_.drawn.clear();
        // The switch is set in the same line because every run starts with it off.
        ASSERT_EQ(RunLine("sv 55 1; " + c.temporary), "");
        EXPECT_EQ(Entities(), list);
        EXPECT_EQ(engine_->undo.LastOperation(), code);
        EXPECT_EQ(engine_->undo.Hint(), hint);
        EXPECT_EQ(engine_->undo.Modified(), modified);
        EXPECT_EQ(drawn_.drawn.size(), c.drawnByTheTemporary);
        // Undo must still be recording after the temporary add.
        EXPECT_TRUE(engine_->undo.Recording());
    }
}

// Unlike a kept add, a temporary line does not free the erased line that is still pending.
TEST_F(DrawCommandsTest, TemporaryAddsLeavePendingDeletionsAndUndoAsTheyWere) {
    ASSERT_EQ(RunLine("line 0 0 1 1"), "");
    SelectAll();
    ASSERT_EQ(RunLine("erase; sv 55 1; line 5 5 6 6"), "");
    ASSERT_EQ(Entities().size(), 1u);  // the erased line is still there, pending
    ASSERT_EQ(RunLine("u"), "");      // and undo still restores it
    EXPECT_NE(Entities()[0].find("line flags=0x00"), std::string::npos);
}

// Byte 55 stays 1 in the image after its run, yet the next run's line is kept, so the switch is
// cleared when a run starts.
TEST_F(DrawCommandsTest, SwitchFiftyFiveIsOffAtTheStartOfEveryRun) {
    ASSERT_EQ(RunLine("sv 55 1"), "");
    EXPECT_EQ(engine_->image.Byte(55), 1);
    ASSERT_EQ(RunLine("line 0 0 1 1"), "");
    EXPECT_EQ(Entities().size(), 1u);
}

TEST_F(DrawCommandsTest, PlineAndHatchWithOneWordTakeThePointList) {
    // Fills the first eight slots of the point list, giving the points (0,10), (20,30), (40,50)
    // and (60,70).
    for (int i = 0; i < 8; ++i) List(i) = i * 10;
    // A single word n takes points 0 to n, so n + 1 of them. "pline 0" yields one point, stored as
    // a point entity.
    ASSERT_EQ(RunLine("pline 2; hatch 3; pline 0"), "");
    EXPECT_EQ(Entities(), (std::vector<std::string>{
                              "point flags=0x00 layer=0 colour=0 width=0 aux=2 end=0 style=1 vertices=1 (0,10)",
                              "polyline flags=0x00 layer=0 colour=0 width=0 aux=10 end=0 style=40 vertices=4 "
                              "(0,10) (20,30) (40,50) (60,70)",
                              "polyline flags=0x00 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=3 "
                              "(0,10) (20,30) (40,50)",
                          }));
    // The whole list: 256 points.
    ASSERT_EQ(RunLine("pline 255"), "");
    // 255 is the largest word allowed, and "pline 256" is refused as out of range.
    EXPECT_NE(Entities()[0].find("vertices=256"), std::string::npos);
}

TEST_F(DrawCommandsTest, InsertWithoutAPointAsksTheInsertStep) {
    AddDoorBlock();
    // Without a point, the insert step is asked. The host gives no point yet, so nothing is added.
    ASSERT_EQ(RunLine("insert DOOR 1 1 0"), "");
    EXPECT_TRUE(Entities().empty());  // the step gave no point
    host_.insertPoint = Point{7, 8};
    ASSERT_EQ(RunLine("insert DOOR 2 2 1"), "");
    ASSERT_EQ(Entities().size(), 1u);
    EXPECT_NE(Entities()[0].find("at=(7,8) scale=(2,2) angle=1"), std::string::npos) << Entities()[0];
    // The step names the block and the scales and angle, each printed with six decimals.
    EXPECT_NE(std::find(host_.steps.begin(), host_.steps.end(), "insert step DOOR 2.000000 2.000000 1.000000"),
              host_.steps.end());
    // No such block, or a zero scale product: nothing, and no step is asked.
    host_.steps.clear();
    // An unknown block, a zero x scale, and a zero y scale even with a point given. None of these
    // adds an entity or asks a step.
    ASSERT_EQ(RunLine("insert WINDOW 1 1 0; insert DOOR 0 1 0; insert DOOR 1 0 0 5 5"), "");
    EXPECT_EQ(Entities().size(), 1u);
    EXPECT_TRUE(host_.steps.empty());
}

TEST_F(DrawCommandsTest, ScriptAddsHideTheCursorAndRepaintTheGrid) {
    ASSERT_EQ(RunLine("line 0 0 1 1"), "");
    // An add inside a script asks exactly these two host steps, in this order.
    EXPECT_EQ(host_.steps, (std::vector<std::string>{"hide cursor", "repaint grid"}));
}

TEST_F(DrawCommandsTest, BmrefWithSaveOrExplodeDoesNothing) {
    WriteFile("SAVE", TinyBitmap());
    // A file named SAVE exists, so the save and explode words are not refused for a missing file.
    ASSERT_EQ(RunLine("bmref save 0 1 1 SAVE; bmref explode 0 1 1 SAVE"), "");
    EXPECT_TRUE(Entities().empty());
    EXPECT_TRUE(host_.steps.empty());
}

TEST_F(DrawCommandsTest, SketchStartsItsStepAndWaitsForIt) {
    ASSERT_EQ(RunLine("line 0 0 1 1"), "");
    host_.steps.clear();
    ASSERT_EQ(RunLine("sketch 2 \"free\" \"hand\""), "");
    // The two strings are joined into one, and the run waits for the step before the grid is
    // repainted.
    EXPECT_EQ(host_.steps, (std::vector<std::string>{"sketch 2.000000 freehand", "wait", "repaint grid"}));
    // The sketch's lines are an addition of their own: the walk position is the head before them.
    EXPECT_EQ(TheDrawing().walkPosition, TheDrawing().head);
}

struct ErrorCase {
    const char* line;
    const char* error;  // "" for none
};

// The place after "on LKP line" is the line and then the statement within it. "A = 1; text ..."
// fails in statement 2, which gives 1:2.
TEST_F(DrawCommandsTest, BadNumbersStopTheRunWithTheirPlace) {
    const ErrorCase cases[] = {
        {"A = 1; text 0 0 1 1 0 256 x", "Value out of range\r\non LKP line 1:2"},
        {"A = 1; text 0 0 1 1 0 255 x", ""},
        {"text 0 0 1 1 0 -1 x", "Value out of range\r\non LKP line 1:1"},
        {"text 0 0 1 1 0 0 1000$", "1000$ out of range\r\non LKP line 1:1"},
        {"atrdef 0 0 1 1 0 256 0", "Value out of range\r\non LKP line 1:1"},
        {"dim 256 x", "Value out of range\r\non LKP line 1:1"},
        {"dim 255 x", ""},
        {"pline 256", "Value out of range\r\non LKP line 1:1"},
        {"pline -1", "Value out of range\r\non LKP line 1:1"},
        {"line 0 0 1000# 1", "1000# out of range\r\non LKP line 1:1"},
        {"lkdref 0 0 1 1 0 -1$", "-1$ out of range\r\non LKP line 1:1"},
    };
    // Each line is run on its own. "" means the run finished without an error.
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(RunLine(c.line), c.error);
    }
}

}  // namespace
}  // namespace linework::test
