// The script commands on the main menu ("pdmenu") and the tool buttons ("icon"); their word
// layouts are at the head of menu_commands.cpp and in the language reference. TOP 1..12 names a
// top item ("a".."l"), ITEM 0 that top item itself and 1..32 its items; a number outside its
// range stops the script with "Invalid menu item" ("Invalid button number").
#ifndef LINEWORK_UI_MENU_COMMANDS_H
#define LINEWORK_UI_MENU_COMMANDS_H

namespace linework {

class MainForm;

void AddMenuCommands(MainForm& form);

}  // namespace linework

#endif
