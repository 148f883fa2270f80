// The tool buttons that start interactive commands. While a script runs they start nothing: the
// edit buttons only come up again.
#include "ui/command_buttons.h"
#include "ui/form_command_line.h"
#include "ui/main_form.h"
#include "ui/simple_drafting.h"
#include "ui/step_kinds.h"

namespace linework {

void MainForm::CommandButtonClick(int n) {
    const std::optional<CommandButton> command = CommandButtonOf(n);
    if (!command || !simpleDrafting_) return;
    if (engine_->Running()) {
        for (const StepKind& edit : kStepKinds)
            if (command_kind::IsEditCommand(edit.kind)) SpeedButton(edit.button).SetDown(false);
        return;
    }
    const bool idle = !drafting_->CommandActive();
    if (commandLine_ && (idle || !command->codeOnlyWhenIdle)) commandLine_->Line().SetLastCommandCode(command->code);
    const auto message = [this](int number) { return std::string(texts_.Message(number)); };
    if (command->selectionPrompt != 0) {
        StartEditCommand(simpleDrafting_->Commands(), simpleDrafting_->Selection(), *command, message);
        return;
    }
    simpleDrafting_->Commands().PushCommandState(CommandButtonRequest(*command, message));
}

// A script's edit given without its numbers: the steps of its button, on the selection made before
// when there is one; the mode kept.
void MainForm::StartEditStep(EditStep step, int /*editMode: the script's state keeps it*/) {
    static constexpr uint8_t kKinds[] = {command_kind::kCopy, command_kind::kMove, command_kind::kRotate,
                                         command_kind::kScale, command_kind::kStretch};
    const std::optional<CommandButton> command = EditCommandButton(kKinds[static_cast<size_t>(step)]);
    if (!command || !simpleDrafting_) return;
    StartScriptEdit(simpleDrafting_->Commands(), simpleDrafting_->Selection(), *command,
                    [this](int number) { return std::string(texts_.Message(number)); });
}

}  // namespace linework
