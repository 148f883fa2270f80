// The tool buttons that start an interactive command: each pushes its step with prompts from the
// message table and sets the last command code, by which an empty Enter on the command line
// starts the same command again.
#ifndef LINEWORK_UI_COMMAND_BUTTONS_H
#define LINEWORK_UI_COMMAND_BUTTONS_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ui/command_states.h"

namespace linework {

// The button, the points and the rubber band are the step kind's (step_kinds.h).
struct CommandButton {
    uint8_t kind = 0;
    uint8_t code = 0;  // the last command code it sets
    // Message numbers: prompt set 1, prompt set 2 and (0: none) the idle prompt.
    int prompt1 = 0, prompt2 = 0, idlePrompt = 0;
    // Zoom window sets its code only from the idle state with no script running.
    bool codeOnlyWhenIdle = false;
    // The edits: the message of the selection step pushed over the edit (0: none), and whether
    // that selection is a crossing window (the stretch's window) instead of single picks.
    int selectionPrompt = 0;
    bool crossingSelection = false;
};

// The command button of speed button n; none for buttons of other kinds.
std::optional<CommandButton> CommandButtonOf(int n);

// The step the button pushes, its texts taken from 'message'.
PushRequest CommandButtonRequest(const CommandButton& command, const std::function<std::string(int)>& message);

// The edit button that starts the edit of that kind (rotate, stretch, scale, move, copy, erase).
std::optional<CommandButton> EditCommandButton(uint8_t kind);

// Starts an edit of the selection: the edit's step, and over it the selection step that gathers
// what it edits (erase clears the selection first; the stretch selects by a crossing window, which
// becomes its window, the others by picks that fall back to a window). False when the steps
// could not be pushed.
bool StartEditCommand(CommandStates& steps, SelectionEngine& selection, const CommandButton& command,
                      const std::function<std::string(int)>& message);

// A script's edit given without its numbers (a menu's "Posunout vybrané"): what is selected already
// is what it edits, so its step waits for its points at once; with nothing selected, and for the
// stretch, whose crossing window is part of the edit, it starts as its button does.
bool StartScriptEdit(CommandStates& steps, SelectionEngine& selection, const CommandButton& command,
                     const std::function<std::string(int)>& message);

}  // namespace linework

#endif
