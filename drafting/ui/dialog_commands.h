// The script word "dlg" on the script dialog (its layouts are at the head of dialog_commands.cpp
// and in the language reference). Sub-words it does not know go to the "dlg" handler added
// before it, when there is one.
#ifndef LINEWORK_UI_DIALOG_COMMANDS_H
#define LINEWORK_UI_DIALOG_COMMANDS_H

#include <functional>
#include <string>

#include "script/script_engine.h"

namespace linework {

class ScriptDialog;

struct DialogCommandSetup {
    std::function<ScriptDialog*()> dialog;  // null until the dialog is made
    std::string programFolder;  // Windows path ending in "\"
    ScriptEngine::CommandHandler before;  // the "dlg" handler this one extends, or empty
};

void AddDialogCommands(ScriptEngine& engine, DialogCommandSetup setup);

}  // namespace linework

#endif
