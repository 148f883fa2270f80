// The main window's commands: the menu bar's items, the keys of accelerator table 1, the tool-bar
// buttons and the page buttons all arrive here as command ids. One table says what each command
// does; a command the table does not hold is the current page window's (copy, the focus moving
// into and out of the page). The command states follow the program's open document, its
// properties, the exit-on-back switch, the view settings and what the command targets report.
#ifndef LECT32_NAVIGATE_MAIN_COMMANDS_H
#define LECT32_NAVIGATE_MAIN_COMMANDS_H

#include <span>

#include "shell/command_states.h"
#include "winplat/user.h"

namespace lect32 {

struct NavigateParts;

// One row of the command table: the commands first..last and what carries them out. A row
// 'throughTargets' is carried out by a part reached through the command targets, and its
// command is offered only when the targets offer it.
struct MainCommandEntry {
    UINT first = 0;
    UINT last = 0;
    void (*run)(NavigateParts& reader, UINT command) = nullptr;
    bool throughTargets = false;
};

std::span<const MainCommandEntry> MainCommandTable();

// Performs the command for 'reader' (its row of the table, else the current page window's).
void OnMainCommand(NavigateParts& reader, UINT command);

// Whether the reader carries out the command: a command of a row through the targets when the
// targets offer it, every other command always.
bool CommandOffered(const NavigateParts& reader, UINT command);

// The facts 'reader's command states follow, as they are now.
CommandFacts CurrentCommandFacts(const NavigateParts& reader);

// Sets the tool bar and the page buttons (after start-up, an open, a package change, a search).
void UpdateCommandStates(const NavigateParts& reader);
// Back and Home alone (whenever the history changes).
void UpdateBackHomeStates(const NavigateParts& reader);
// A drop-down of the menu bar about to open.
void EnableMenuItems(const NavigateParts& reader, HMENU menu);

}  // namespace lect32

#endif
