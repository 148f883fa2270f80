// "load", "save", "end" and the other formats' entries as scripts use them: the status word after
// each, the modified state, and "end" never dropping a modified drawing without asking.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands_fixture.h"
#include "drawing/entity_dump.h"
#include "script/script_functions.h"

namespace linework {
namespace {

class DrawingFileCommands : public test::CommandsFixture {
protected:
    std::string Windows(const std::string& name) const { return winplat::files::toWindows(folder_) + "\\" + name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(HostPath(name)); }
};

TEST_F(DrawingFileCommands, ADrawingSavedUnderANameLoadsBackIntoANewDrawing) {
    EXPECT_EQ(RunLine("line 0 0 1 1; circle 5 5 2; save PLAN; A = sv 77"), "");
    EXPECT_EQ(Var('A'), 0) << "the status word after the save";
    EXPECT_FALSE(engine_->undo.Modified());
    EXPECT_EQ(engine_->runtime.drawingName, Windows("PLAN.LKD"));
    const std::vector<std::string> drawn = Entities();

    ClearDrawing(TheDrawing());
    engine_->image.SetByte(8, 1);  // a new drawing
    EXPECT_EQ(RunLine("load plan; A = sv 77"), "");
    EXPECT_EQ(Var('A'), 0);
    EXPECT_EQ(Entities(), drawn);
    EXPECT_FALSE(engine_->undo.Modified()) << "a drawing just opened holds no changes";
    EXPECT_EQ(drawn_.drawn.size(), 4u) << "two drawn as made, two as loaded";
}

TEST_F(DrawingFileCommands, ALoadIntoADrawingThatHoldsSomethingChangesIt) {
    ASSERT_EQ(RunLine("line 0 0 1 1; save PART"), "");
    ASSERT_FALSE(engine_->undo.Modified());
    EXPECT_EQ(RunLine("load PART"), "");
    EXPECT_TRUE(engine_->undo.Modified());
    EXPECT_EQ(Entities().size(), 2u);
}

TEST_F(DrawingFileCommands, EachEntryLeavesItsStatusAndTheRunGoesOn) {
    struct Case {
        std::string line;
        int32_t status;
    };
    const Case cases[] = {
        {"load MISSING", 2},
        {"load NOWHERE\\X", 3},
        {"save NOWHERE\\X", 3},
        {"save OK", 0},
        {"dxfout X", -1},
        {"hpglout 1 2 3 4 5 6", -1},
        {"dxfin X", 2},
        {"hpglin X", 2},
        {"lslide X", 2},
        {"dxfin NOWHERE\\X", 3},
        {"hpglin NOWHERE\\X", 3},
        {"lslide NOWHERE\\X", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        engine_->image.SetInteger(8, 77);
        EXPECT_EQ(RunLine(c.line + "; A = sv 77; B = 5"), "");
        EXPECT_EQ(Var('A'), c.status) << "the status word after it";
        EXPECT_EQ(Var('B'), 5) << "the statement after it ran";
        engine_->variables.Letter('B') = 0;
    }
    EXPECT_TRUE(Exists("OK.LKD"));
}

// A file menu's "new drawing": "kill new" empties the drawing and forgets its name, so a plain
// "save" no longer writes over the file it came from, and opening that file again is not taken
// for another program's. A plain "kill" keeps the name.
TEST_F(DrawingFileCommands, KillNewMakesANewUnnamedDrawing) {
    struct InUseNotes : DrawingMessages {
        std::vector<int> infos;
        void ShowInfo(int message, std::string_view) override { infos.push_back(message); }
    } notes;
    commands_->Files().SetMessages(notes);
    struct Case {
        const char* kill;
        bool named;           // the drawing keeps its file's name
        const char* savedAs;  // what the plain "save" after it writes
        size_t kept;          // entities in the first file after that save
        bool modified;        // emptying the drawing is a change; a new drawing holds none
    };
    const Case cases[] = {{"kill", true, "PLAN.LKD", 2, true}, {"kill new", false, "NONAME.LKD", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kill);
        std::filesystem::remove(HostPath("PLAN.LKD"));
        std::filesystem::remove(HostPath("NONAME.LKD"));
        ClearDrawing(TheDrawing());
        ASSERT_EQ(RunLine("line 0 0 1 1; save PLAN"), "");
        EXPECT_EQ(RunLine(c.kill), "");
        EXPECT_TRUE(Entities().empty());
        EXPECT_EQ(engine_->DrawingModified(), c.modified);
        EXPECT_EQ(engine_->runtime.drawingName, c.named ? Windows("PLAN.LKD") : "NONAME.LKD");
        EXPECT_EQ(RunLine("line 5 5 6 6; line 7 7 8 8; save; A = sv 77"), "");
        EXPECT_EQ(Var('A'), 0);
        EXPECT_TRUE(Exists(c.savedAs));
        // The file the drawing came from holds what was saved into it.
        ClearDrawing(TheDrawing());
        notes.infos.clear();
        EXPECT_EQ(RunLine("sv 8 1; load PLAN; A = sv 77"), "");
        EXPECT_EQ(Var('A'), 0);
        EXPECT_EQ(Entities().size(), c.kept);
        EXPECT_TRUE(notes.infos.empty()) << "PLAN taken for another program's";
    }
}

// "end" saves a modified drawing under its name; when that fails the user is asked and decides.
TEST_F(DrawingFileCommands, EndSavesAModifiedDrawingOrAsksBeforeDroppingIt) {
    struct Case {
        const char* name;
        bool modified;        // by the script
        bool modifiedBeside;  // with the mouse
        bool canSave;
        std::vector<int> answers;
        bool quits;
        int questions;
        bool saved;
    };
    const Case cases[] = {
        {"nothing to save", false, false, true, {}, true, 0, false},
        {"saved", true, false, true, {}, true, 0, true},
        {"mouse changes saved", false, true, true, {}, true, 0, true},
        {"not saved, stay", true, false, false, {}, false, 1, false},
        {"not saved, cancel", true, false, false, {3}, false, 1, false},
        {"not saved, don't save", true, false, false, {2}, true, 1, false},
        {"not saved, again, then don't save", true, false, false, {1, 2}, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.quit = false;
        host_.saveAnswers = c.answers;
        host_.saveQuestions = 0;
        host_.modifiedBeside = c.modifiedBeside;
        host_.savesHeard = 0;
        engine_->undo.SetModified(c.modified);
        const std::string name = std::string(c.canSave ? "" : "NOWHERE\\") + "END" + std::to_string(&c - cases) + ".LKD";
        engine_->runtime.drawingName = Windows(name);
        engine_->variables.Letter('B') = 0;
        EXPECT_EQ(Run({"end", "B = 1", "stop"}), "");
        EXPECT_EQ(host_.quit, c.quits);
        EXPECT_EQ(host_.saveQuestions, c.questions);
        EXPECT_EQ(Exists(name), c.saved);
        EXPECT_EQ(host_.savesHeard, c.saved ? 1 : 0);
        EXPECT_EQ(engine_->DrawingModified(), (c.modified || c.modifiedBeside) && !c.saved);
        EXPECT_EQ(Var('B'), 0) << "the run ends at end whatever is decided";
    }
}

// "modif" tells a script whether closing the drawing would lose changes: those of scripts and
// those made with the mouse, until a save has put them in a file.
TEST_F(DrawingFileCommands, ModifSaysWhetherTheDrawingHoldsUnsavedChanges) {
    struct Case {
        const char* name;
        bool modifiedBeside;  // with the mouse
        const char* script;
        int modif;
    };
    const Case cases[] = {
        {"nothing changed", false, "B = 0", 0},
        {"a line drawn", false, "line 0 0 10 10", 1},
        {"changed with the mouse", true, "B = 0", 1},
        {"a line drawn, then saved", false, "line 0 0 10 10; save MODIF", 0},
        {"mouse changes saved", true, "save MODIF", 0},
    };
    ScriptServices services;
    const ScriptFunctions functions(*engine_, services);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDrawing(TheDrawing());
        engine_->undo.SetModified(false);
        host_.modifiedBeside = c.modifiedBeside;
        EXPECT_EQ(RunLine(c.script), "");
        EXPECT_EQ(RunLine("A = modif"), "");
        EXPECT_EQ(Var('A'), c.modif);
    }
}

}  // namespace
}  // namespace linework
