// What each kind of interactive step is, in one table: the tool button that starts it and comes
// up when it ends, the points a push of it asks for and the points that complete it, whether a
// typed number stands for its second point, the rubber band it starts with, the handler that
// acts on its input and the drag preview of an edit. The command states look a kind up once per
// input; the tool buttons, the command line and the cursor tracking read the same entry.
#ifndef LINEWORK_UI_STEP_KINDS_H
#define LINEWORK_UI_STEP_KINDS_H

#include <array>
#include <cstdint>

#include "ui/command_state.h"
#include "ui/command_states.h"

namespace linework {

// The handler that acts on a step's input.
enum class StepHandler : uint8_t {
    None,  // the callers' own waits: erase acts when its selection ends, the key wait at the command line
    ZoomWindow,
    Pan,
    Centre,
    Polyline,
    Circle,
    ObjectSelection,
    Edit,  // rotate, stretch, scale, move and copy share one frame
    WaitValue,
    WaitEnd,
    WaitConfirm,
    ScriptPoint,
};

// Where a typed number is taken instead of being read as a coordinate entry.
enum class StepValue : uint8_t {
    None,
    // In place of the second point: a radius, an angle, a factor (not before the first point).
    SecondPoint,
};

// How the selected entities follow the cursor while an edit waits for its second point.
enum class StepPreview : uint8_t { None, Move, Rotate, Scale };

struct StepKind {
    uint8_t kind = command_kind::kIdle;
    int button = 0;  // 0: none
    // The points a push of the kind asks for; the points that complete it (0: what the push asked).
    uint8_t points = 1;
    uint8_t completeAt = 0;
    StepValue value = StepValue::None;
    // Option 5 at the push: the rubber band is a rectangle.
    bool rectangleBand = false;
    StepHandler handler = StepHandler::None;
    StepPreview preview = StepPreview::None;
};

inline constexpr std::array<StepKind, 18> kStepKinds{{
    {command_kind::kIdle, 0, 1, 0, StepValue::None, false, StepHandler::None, StepPreview::None},
    {command_kind::kZoomWindow, step_button::kZoomWindow, 2, 2, StepValue::None, true, StepHandler::ZoomWindow,
     StepPreview::None},
    {command_kind::kPan, step_button::kPan, 2, 2, StepValue::None, false, StepHandler::Pan, StepPreview::None},
    {command_kind::kCentre, step_button::kCentre, 1, 0, StepValue::None, false, StepHandler::Centre,
     StepPreview::None},
    {command_kind::kPolyline, step_button::kPolyline, 1, 0, StepValue::None, false, StepHandler::Polyline,
     StepPreview::None},
    {command_kind::kCircle, step_button::kCircle, 2, 0, StepValue::SecondPoint, false, StepHandler::Circle,
     StepPreview::None},
    {command_kind::kObjectSelection, 0, 1, 0, StepValue::None, false, StepHandler::ObjectSelection,
     StepPreview::None},
    {command_kind::kRotate, step_button::kRotate, 2, 0, StepValue::SecondPoint, false, StepHandler::Edit,
     StepPreview::Rotate},
    {command_kind::kStretch, step_button::kStretch, 2, 0, StepValue::None, false, StepHandler::Edit,
     StepPreview::Move},
    {command_kind::kScale, step_button::kScale, 2, 0, StepValue::SecondPoint, false, StepHandler::Edit,
     StepPreview::Scale},
    {command_kind::kMove, step_button::kMove, 2, 0, StepValue::None, false, StepHandler::Edit, StepPreview::Move},
    {command_kind::kCopy, step_button::kCopy, 2, 0, StepValue::None, false, StepHandler::Edit, StepPreview::Move},
    {command_kind::kErase, step_button::kErase, 0, 0, StepValue::None, false, StepHandler::None, StepPreview::None},
    {command_kind::kWaitValue, 0, 0, 0, StepValue::None, false, StepHandler::WaitValue, StepPreview::None},
    {command_kind::kWaitKey, 0, 0, 0, StepValue::None, false, StepHandler::None, StepPreview::None},
    {command_kind::kWaitEnd, 0, 0, 0, StepValue::None, false, StepHandler::WaitEnd, StepPreview::None},
    {command_kind::kWaitConfirm, 0, 0, 0, StepValue::None, false, StepHandler::WaitConfirm, StepPreview::None},
    // A distance asks for two points and takes a typed number: the script's request says so.
    {command_kind::kScriptPoint, 0, 1, 0, StepValue::None, false, StepHandler::ScriptPoint, StepPreview::None},
}};

// The entry of a kind; kinds beyond the table are the callers' own and act like the idle entry.
constexpr const StepKind& StepKindOf(uint8_t kind) {
    return kind < kStepKinds.size() ? kStepKinds[kind] : kStepKinds[command_kind::kIdle];
}

// The points that complete a step of this kind pushed as 'state'.
constexpr int PointsToComplete(const StepKind& kind, const CommandState& state) {
    return kind.completeAt != 0 ? kind.completeAt : state.pointsNeeded;
}

// Whether a typed number is the step's input (a value) rather than a coordinate entry: option 6
// bit 0 of the record asks for one at any step (a caller's own wait), and kinds that take one in
// place of their second point do so once the first point is given.
bool StepAcceptsValue(const StepKind& kind, const CommandState& state);

// A push of the kind as its entry asks: its points and its rubber band.
PushRequest StepRequest(uint8_t kind);

}  // namespace linework

#endif
