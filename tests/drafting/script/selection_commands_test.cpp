// "sel" with the selection engine behind it, wired as the batch runner wires it: each method marks
// what it takes, and the commands that work on the selection (erase, copy, killdup, toplist,
// etsv) find it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/engine_selection_edits.h"
#include "drawing/entity_views.h"
#include "drawing/layer_table.h"
#include "script/script_commands.h"
#include "support/script_fixture.h"

namespace linework::test {
namespace {

class SelectionCommandsTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        commands_ = std::make_unique<ScriptCommands>(*engine_);
        selection_ = std::make_unique<QuietSelection>(commands_->Adders());
        commands_->SetSelectionEdits(selection_->Edits());
    }

    std::string RunLine(const std::string& line) { return Run({line + "; stop"}); }
    Drawing& TheDrawing() { return engine_->drawing; }

    // The drawing list, newest first: for each entity "S" selected, "e" erased, "-" neither.
    std::string Marks() {
        std::string marks;
        ForEachEntity(TheDrawing(), TheDrawing().head, [&](EntityHandle at) {
            const EntityView entity(TheDrawing()[at]);
            marks += entity.Erased() ? 'e' : entity.Selected() ? 'S' : '-';
        });
        return marks;
    }
    // The entity 'back' places behind the head (0: the newest).
    EntityRecord& Nth(int back) {
        EntityHandle at = TheDrawing().head;
        for (int n = 0; n < back; ++n) at = TheDrawing()[at].Next();
        return TheDrawing()[at];
    }

    std::unique_ptr<ScriptCommands> commands_;
    std::unique_ptr<QuietSelection> selection_;
};

// The drawing of the method table, oldest first (so the list reads: text, circle, short line,
// long line): a line from (0,0) to (1,0); a line from (10,10) to (20,10) on layer 3 in colour 5
// at level 2; a circle about (5,5) of radius 1; a text at (30,30).
constexpr char kFourEntities[] = "line 0 0 1 0; line 10 10 20 10; circle 5 5 1; text 30 30 2 1 0 0 \"A\"";

TEST_F(SelectionCommandsTest, EveryMethodMarksWhatItTakes) {
    struct Case {
        const char* line;
        const char* marks;  // text, circle, long line, short line
    };
    const Case cases[] = {
        {"sel 1", "SSSS"},
        // Window: wholly inside, bounds inclusive on every side.
        {"sel 2 -1 -1 2 2", "---S"},
        {"sel 2 0 0 1 0", "---S"},
        {"sel 2 0.001 -1 2 2", "----"},
        {"sel 2 -1 -1 0.999 2", "----"},
        {"sel 2 -1 0.001 2 2", "----"},
        {"sel 2 -1 -1 2 -0.001", "----"},
        {"sel 2 2 2 -1 -1", "---S"},  // corners in either order
        {"sel 2 4 4 6 6", "-S--"},
        {"sel 2 4 4 6 5", "----"},
        // Crossing: inside or crossing; a border that only touches an end still takes it.
        {"sel 4 0.5 -1 2 2", "---S"},
        {"sel 4 1 -1 2 2", "---S"},
        {"sel 4 1.001 -1 2 2", "----"},
        {"sel 4 -1 0 2 2", "---S"},
        {"sel 4 -1 0.001 2 2", "----"},
        {"sel 4 15 0 16 20", "--S-"},
        // Pick: the first entity touched ends the pass (the newest first).
        {"sel 3 -100 -100 100 100", "S---"},
        {"sel 3 0.5 -0.1 0.6 0.1", "---S"},
        // Fence: crosses the segment between the corners; never a text.
        {"sel 5 0.5 -1 0.5 1", "---S"},
        {"sel 5 15 0 15 20", "--S-"},
        {"sel 5 29 29 31 31", "----"},
        // Z range, inclusive.
        {"sel 6 2 2", "--S-"},
        {"sel 6 0 1.999", "SS-S"},
        {"sel 6 2.001 5", "----"},
        // Same layer, colour, both: the current ones are layer 0 colour 0.
        {"sel 8", "SS-S"},
        {"sel 9", "SS-S"},
        {"sel 10", "SS-S"},
        // Last: the newest; newest n: that many from the newest.
        {"sel 12", "S---"},
        {"sel 14 1", "S---"},
        {"sel 14 3", "SSS-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(RunLine("kill"), "");
        ASSERT_EQ(RunLine(kFourEntities), "");
        Nth(2).SetByte(entity_field::kLayer, 3);
        Nth(2).SetByte(entity_field::kColour, 5);
        Nth(2).Store<float>(entity_field::kLevel, 2.0f);
        ASSERT_EQ(RunLine(c.line), "");
        EXPECT_EQ(Marks(), c.marks);
    }
}

TEST_F(SelectionCommandsTest, TheKindAndPreviousMethodsAndRemoving) {
    ASSERT_EQ(RunLine(kFourEntities), "");
    // The kind filter's number (word 10 of "set") names arcs; method 7 takes them.
    ASSERT_EQ(RunLine("sel set 0 0 0 0 0 0 0 0 2; sel 7"), "");
    EXPECT_EQ(Marks(), "-S--");
    // Cleared and kept as the previous selection, then taken back by method 11.
    ASSERT_EQ(RunLine("sel 0; sel 11"), "");
    EXPECT_EQ(Marks(), "-S--");
    ASSERT_EQ(RunLine("sel 1"), "");
    EXPECT_EQ(Marks(), "SSSS");
    // Removing: the window's entity goes out of the selection, the others stay.
    ASSERT_EQ(RunLine("sel -; sel 2 -1 -1 2 2"), "");
    EXPECT_EQ(Marks(), "SSS-");
    ASSERT_EQ(RunLine("sel +; sel 2 -1 -1 2 2"), "");
    EXPECT_EQ(Marks(), "SSSS");
}

TEST_F(SelectionCommandsTest, EntitiesOnHiddenLayersWaitForTheAllLayersSwitch) {
    ASSERT_EQ(RunLine("line 0 0 1 0; line 5 5 6 6"), "");
    Nth(0).SetByte(entity_field::kLayer, 3);
    LayerTable(engine_->image).SetWord(3, layer_flag::kHidden);
    ASSERT_EQ(RunLine("sel 1"), "");
    EXPECT_EQ(Marks(), "-S");
    // Word 14 of "set" is the all-layers switch.
    ASSERT_EQ(RunLine("sel set 0 0 0 0 0 0 0 0 0 0 0 0 1; sel 1"), "");
    EXPECT_EQ(Marks(), "SS");
}

TEST_F(SelectionCommandsTest, TheCommandsOnTheSelectionFindWhatSelWindowTook) {
    struct Case {
        const char* line;
        const char* marks;  // after the line, newest first
    };
    const Case cases[] = {
        {"line 0 0 1 0; sel 1; erase", "e"},
        {"line 0 0 1 0; line 5 5 6 6; sel 2 -1 -1 2 2; erase", "-e"},
        {"line 0 0 1 0; line 5 5 6 6; sel 4 -1 -1 2 2; erase", "-e"},
        {"line 0 0 1 0; line 5 5 6 6; sel 12; erase", "e-"},
        {"line 0 0 1 0; line 5 5 6 6; sel 14 1; erase", "e-"},
        // The copy of the selected line stands first.
        {"line 0 0 1 0; line 5 5 6 6; sel 2 -1 -1 2 2; copy 10 0", "--S"},
        // The later duplicate of the selected line goes.
        {"line 0 0 1 0; line 0 0 1 0; sel 14 1; killdup 1 1 1 1", "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(RunLine("kill"), "");
        ASSERT_EQ(RunLine(c.line), "");
        EXPECT_EQ(Marks(), c.marks);
    }
}

TEST_F(SelectionCommandsTest, TheEntityWalkStepsThroughTheSelectedEntities) {
    ASSERT_EQ(RunLine("line 0 0 1 0; circle 5 5 1; sel 2 -1 -1 2 2; etsv 0"), "");
    EXPECT_EQ(engine_->image.Integer(entity_variable::kKind), 1) << "the selected line became current";
    ASSERT_EQ(RunLine("etsv 0"), "");
    EXPECT_EQ(engine_->image.Integer(entity_variable::kKind), 0) << "no other entity is selected";
}

}  // namespace
}  // namespace linework::test
