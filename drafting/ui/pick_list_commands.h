// The script words that open a pick list: "dlg layer", "dlg color", "dlg width", "dlg sline" and
// "dlg tline", each the only word after "dlg". The choice becomes the current setting as the list
// makes it; every other form of "dlg" goes on to the dialog words added before these.
#ifndef LINEWORK_UI_PICK_LIST_COMMANDS_H
#define LINEWORK_UI_PICK_LIST_COMMANDS_H

namespace linework {

class MainForm;

void AddPickListCommands(MainForm& form);

}  // namespace linework

#endif
