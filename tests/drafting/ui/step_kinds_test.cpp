// The step kinds as the tool buttons and the command states use them: what each button pushes,
// and which button comes up when each edit ends.
#include "ui/step_kinds.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/command_buttons.h"
#include "ui/command_states_fixture.h"

namespace linework::test {
namespace {

using namespace command_kind;

TEST(StepKindsTest, TheToolButtonsPushTheirStepsWithTheirPointsAndBands) {
    struct Case {
        int button;
        uint8_t kind;
        uint8_t points;
        uint8_t rectangle;  // option 5
        uint8_t code;
    };
    const Case cases[] = {
        {11, kZoomWindow, 2, 1, 1},
        {19, kPan, 2, 0, 2},
        {56, kPolyline, 1, 0, 11},
        {57, kCircle, 2, 0, 5},
    };
    const auto message = [](int n) { return "m" + std::to_string(n); };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        const std::optional<CommandButton> command = CommandButtonOf(c.button);
        ASSERT_TRUE(command.has_value());
        EXPECT_EQ(command->code, c.code);
        const PushRequest request = CommandButtonRequest(*command, message);
        EXPECT_EQ(request.kind, c.kind);
        EXPECT_EQ(request.pointsNeeded, c.points);
        EXPECT_EQ(request.option5, c.rectangle);
    }
    // Buttons of other kinds start no step; the single pick (68) is the selection's own.
    for (int n : {22, 55, 64, 68}) EXPECT_FALSE(CommandButtonOf(n).has_value()) << n;
}

TEST(StepKindsTest, TheEditButtonsSelectFirst) {
    struct Case {
        int button;
        uint8_t kind;
        uint8_t code;
        int prompt, selectionPrompt;
        bool crossing;
    } cases[] = {
        {58, kRotate, 30, 82, 80, false}, {59, kStretch, 32, 87, 85, true}, {60, kScale, 31, 91, 89, false},
        {61, kMove, 29, 95, 93, false},   {62, kCopy, 20, 99, 97, false},   {63, kErase, 25, 100, 101, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        const std::optional<CommandButton> command = CommandButtonOf(c.button);
        ASSERT_TRUE(command.has_value());
        EXPECT_EQ(command->kind, c.kind);
        EXPECT_EQ(command->code, c.code);
        EXPECT_EQ(command->prompt1, c.prompt);
        EXPECT_EQ(command->selectionPrompt, c.selectionPrompt);
        EXPECT_EQ(command->crossingSelection, c.crossing);
        ASSERT_TRUE(EditCommandButton(c.kind).has_value());
        EXPECT_EQ(EditCommandButton(c.kind)->selectionPrompt, c.selectionPrompt);
    }
    EXPECT_FALSE(EditCommandButton(kPolyline).has_value());
}

using StepKindsStatesTest = CommandStatesTest;

TEST_F(StepKindsStatesTest, EachEditEndsWithItsOwnButtonUp) {
    struct Case {
        uint8_t kind;
        int button;
    };
    const Case cases[] = {{kRotate, 58}, {kStretch, 59}, {kScale, 60}, {kMove, 61}, {kCopy, 62}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        surface.down.clear();
        for (int n = 55; n <= 64; ++n) surface.down[n] = true;
        ASSERT_EQ(Push(c.kind, 2, "edit"), PushResult::Pushed);
        states.AcceptPoint({1, 1});
        states.AcceptPoint({2, 3});
        EXPECT_EQ(Depth(), 0);
        for (int n = 55; n <= 64; ++n) EXPECT_EQ(surface.down[n], n != c.button) << "button " << n;
    }
}

// A window or a pan needs both corners: pushed for one point, the step ends at it and the view
// stays.
TEST_F(StepKindsStatesTest, ZoomWindowAndPanChangeNothingWithOneCorner) {
    for (uint8_t kind : {kZoomWindow, kPan}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        ASSERT_EQ(Push(kind, 1, "view"), PushResult::Pushed);
        states.AcceptPoint({20, 10});
        EXPECT_FALSE(states.CommandActive());
        EXPECT_TRUE(view.changes.empty());
        ASSERT_EQ(Push(kind, 2, "view"), PushResult::Pushed);
        states.AcceptPoint({20, 10});
        states.AcceptPoint({50, 40});
        EXPECT_EQ(view.changes.size(), 1u);
        view.changes.clear();
    }
}

// An edit starts with its own record below a selection step; erase clears the selection first,
// and the stretch gathers by a crossing window of two corners in edit-buttons mode 3.
TEST_F(StepKindsStatesTest, AnEditButtonPushesItsEditUnderASelection) {
    const auto message = [](int n) { return "m" + std::to_string(n); };
    struct Case {
        uint8_t kind;
        const char* firstCall;
        const char* lastCall;  // the method the selection starts with
        int editButtonsMode;
        uint8_t selectionPoints;
    } cases[] = {{kMove, "pick method", "pick method", 1, 1},
                 {kErase, "clear", "pick method", 1, 1},
                 {kStretch, "pick method", "method 38", 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        selection.calls.clear();
        ASSERT_TRUE(StartEditCommand(states, selection, *EditCommandButton(c.kind), message));
        ASSERT_EQ(Depth(), 2);
        EXPECT_EQ(states.Stack().At(1).kind, c.kind);
        EXPECT_EQ(states.Stack().Top().kind, kObjectSelection);
        EXPECT_EQ(states.Stack().Top().set1.prompt, "m" + std::to_string(EditCommandButton(c.kind)->selectionPrompt));
        ASSERT_FALSE(selection.calls.empty());
        EXPECT_EQ(selection.calls.front(), c.firstCall);
        EXPECT_EQ(selection.calls.back(), c.lastCall);
        EXPECT_EQ(states.Stack().Top().pointsNeeded, c.selectionPoints);
        EXPECT_EQ(states.EditButtonsMode(), c.editButtonsMode);
        states.ResetCommandState();
    }
}

}  // namespace
}  // namespace linework::test
