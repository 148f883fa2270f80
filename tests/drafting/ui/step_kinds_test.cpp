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
    // The edit buttons start no step of their own here; the selection has no button.
    for (int n : {22, 55, 58, 63, 68}) EXPECT_FALSE(CommandButtonOf(n).has_value()) << n;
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

}  // namespace
}  // namespace linework::test
