// The script commands on the main form beyond its menus and buttons: messages ("msg"), the
// command line ("input", "edit"), the scripts' own command steps ("fptp"), the pop-up menu
// ("pumenu"), the right panel's controls ("pnl"), hints ("hint"), the readout's unit texts
// ("unit"), the script bitmap ("bmp") and the form itself ("form"). Their word layouts are at the
// head of each file and in the language reference.
#ifndef LINEWORK_UI_FORM_COMMANDS_H
#define LINEWORK_UI_FORM_COMMANDS_H

#include <cstddef>

namespace linework {

class MainForm;

// The name of the main form's modal loop while "input" waits for Enter; a test answers it (kind
// Form) by typing.
inline constexpr const char* kInputWaitName = "input";

// Number of unit texts "unit" reads and sets, and the longest each may be.
inline constexpr int kUnitTexts = 7;
inline constexpr std::size_t kUnitTextLength = 10;

void AddFormCommands(MainForm& form);
void AddInputCommand(MainForm& form);
void AddScriptBitmapCommands(MainForm& form);

}  // namespace linework

#endif
