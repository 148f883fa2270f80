/*
 * Maps tool buttons to interactive commands and starts those commands on the command-state stack.
 * A fixed table holds each command's kind, code and prompt message numbers. Entries are found
 * either by the button of their step kind or by their edit kind. Starting an edit pushes the
 * edit's step first and then the object-selection step above it, so the selection is answered
 * before the edit asks for its points.
 */
#include "ui/command_buttons.h"

#include <array>

#include "drawing/selection_settings.h"
#include "ui/step_kinds.h"

namespace linework {
namespace {

// Each entry lists kind, code, prompt1, prompt2, idlePrompt, codeOnlyWhenIdle, selectionPrompt and
// crossingSelection; trailing fields default to 0 or false. Only entries with a nonzero
// selectionPrompt count as edits.
constexpr std::array<CommandButton, 10> kCommandButtons{{
    {command_kind::kZoomWindow, 1, 35, 36, 37, true},
    {command_kind::kPan, 2, 40, 41, 42, false},
    {command_kind::kPolyline, 11, 69, 70, 0, false},
    {command_kind::kCircle, 5, 75, 76, 0, false},
    {command_kind::kRotate, 30, 82, 83, 0, false, 80},
    {command_kind::kStretch, 32, 87, 88, 0, false, 85, true},
    {command_kind::kScale, 31, 91, 92, 0, false, 89},
    {command_kind::kMove, 29, 95, 96, 0, false, 93},
    // The copy's target has a text of its own: message 100 is the erase's.
    {command_kind::kCopy, 20, 99, 98, 0, false, 97},
    {command_kind::kErase, 25, 100, 0, 0, false, 101},
}};

constexpr int32_t kCrossingSound = 32;

}  // namespace

std::optional<CommandButton> CommandButtonOf(int n) {
    // Returns the first entry whose step kind has button n.
    for (const CommandButton& command : kCommandButtons)
        if (StepKindOf(command.kind).button == n) return command;
    return std::nullopt;
}

PushRequest CommandButtonRequest(const CommandButton& command, const std::function<std::string(int)>& message) {
    PushRequest request = StepRequest(command.kind);
    request.set1.prompt = message(command.prompt1);
    request.set2.prompt = message(command.prompt2);
    // An idle prompt of 0 leaves whatever idle prompt StepRequest put in the request.
    if (command.idlePrompt != 0) request.idlePrompt = message(command.idlePrompt);
    return request;
}

std::optional<CommandButton> EditCommandButton(uint8_t kind) {
    for (const CommandButton& command : kCommandButtons)
        if (command.kind == kind && command.selectionPrompt != 0) return command;
    return std::nullopt;
}

bool StartEditCommand(CommandStates& steps, SelectionEngine& selection, const CommandButton& command,
                      const std::function<std::string(int)>& message) {
    // Erase clears the selection before pushing, so it acts only on what the new selection step
    // gathers.
    if (command.kind == command_kind::kErase) selection.ClearSelection(false);
    // A refused edit step means no selection step is pushed. If the selection push fails
    // afterwards, the edit step stays on the stack and false is returned.
    if (steps.PushCommandState(CommandButtonRequest(command, message)) != PushResult::Pushed) return false;
    selection.SelectPickMethod();
    // Edit-buttons mode 3 is used for the crossing window and mode 1 for single picks.
    steps.SetEditButtonsMode(command.crossingSelection ? 3 : 1);
    PushRequest select = StepRequest(command_kind::kObjectSelection);
    select.set1.prompt = message(command.selectionPrompt);
    if (steps.PushCommandState(select) != PushResult::Pushed) return false;
    // The stretch's window: a crossing window of two corners, with its button down.
    if (command.crossingSelection)
        steps.SetWindowSelectionMethod(selection_method::kCrossing, step_button::kCrossingMethod, kCrossingSound,
                                       command.selectionPrompt);
    return true;
}

bool StartScriptEdit(CommandStates& steps, SelectionEngine& selection, const CommandButton& command,
                     const std::function<std::string(int)>& message) {
    // The selection step is skipped only when something is already selected and the command is
    // neither the stretch nor the erase. A move with 3 objects selected, for example, pushes just
    // its own step.
    if (selection.Count() <= 0 || command.crossingSelection || command.kind == command_kind::kErase)
        return StartEditCommand(steps, selection, command, message);
    return steps.PushCommandState(CommandButtonRequest(command, message)) == PushResult::Pushed;
}

}  // namespace linework
