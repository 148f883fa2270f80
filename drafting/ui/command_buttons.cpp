#include "ui/command_buttons.h"

#include <array>

#include "ui/step_kinds.h"

namespace linework {
namespace {

constexpr std::array<CommandButton, 4> kCommandButtons{{
    {command_kind::kZoomWindow, 1, 35, 36, 37, true},
    {command_kind::kPan, 2, 40, 41, 42, false},
    {command_kind::kPolyline, 11, 69, 70, 0, false},
    {command_kind::kCircle, 5, 75, 76, 0, false},
}};

}  // namespace

std::optional<CommandButton> CommandButtonOf(int n) {
    for (const CommandButton& command : kCommandButtons)
        if (StepKindOf(command.kind).button == n) return command;
    return std::nullopt;
}

PushRequest CommandButtonRequest(const CommandButton& command, const std::function<std::string(int)>& message) {
    PushRequest request = StepRequest(command.kind);
    request.set1.prompt = message(command.prompt1);
    request.set2.prompt = message(command.prompt2);
    if (command.idlePrompt != 0) request.idlePrompt = message(command.idlePrompt);
    return request;
}

}  // namespace linework
