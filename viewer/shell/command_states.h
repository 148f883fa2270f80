// Which of the reader's commands can be given now: the tool-bar buttons, the buttons drawn in pages
// and the items of the menu bar's drop-downs. What the states follow (the open document and what
// it allows, the package, the history, the search) is gathered above the shell into
// CommandFacts; here the facts become states and reach the windows.
//
// The keys are not looked at: an accelerator reaches its command whatever its menu item or button
// shows, and the command itself refuses what it cannot do.
#ifndef LECT32_SHELL_COMMAND_STATES_H
#define LECT32_SHELL_COMMAND_STATES_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "page/window/page_window.h"
#include "winplat/user.h"

namespace lect32 {

// The commands of keys and tool-bar buttons that have no menu item (the others are named with
// the menu, res::kCommand...).
inline constexpr UINT kCommandNextPane = 1022;
inline constexpr UINT kCommandPreviousPane = 1023;
inline constexpr UINT kCommandIntoPage = 1024;
inline constexpr UINT kCommandOutOfPage = 1025;
inline constexpr UINT kCommandFindPrevious = 1029;
inline constexpr UINT kCommandFindNextCompanion = 1031;  // set with Find next; no button shows it
inline constexpr UINT kCommandCollapseTree = 1035;
inline constexpr UINT kCommandNextPage = 1036;
inline constexpr UINT kCommandPreviousPage = 1037;
inline constexpr UINT kCommandParentPage = 1038;

// Page buttons whose states follow the document and the search.
inline constexpr size_t kFindNextPageButton = 0;
inline constexpr size_t kBackPageButton = 1;
inline constexpr size_t kHomePageButton = 2;
inline constexpr size_t kIndexPageButton = 4;
inline constexpr size_t kCopyPageButton = 7;
inline constexpr size_t kPrintPageButton = 11;
// With no document, page buttons 0 to this one are disabled.
inline constexpr size_t kLastDocumentPageButton = 10;

class LanguageStringTables;
struct MainChrome;
struct ShellParts;

struct CommandFacts {
    bool documentOpen = false;
    bool printAllowed = true;
    bool copyAllowed = true;
    bool keywordIndex = false;  // the document has a keyword index
    bool packageHasDocuments = false;
    bool findNextAvailable = false;  // the search has a next found word to show
    bool fixedTextSize = false;      // switch 1 of view-settings byte 501: the text is not zoomed
    bool exitOnBack = false;         // "$E"
    size_t historyEntries = 0;
    // Whether the part that carries out a command is in the reader; a command it answers false
    // for is disabled wherever the rules would enable it. Null: every command is carried out.
    std::function<bool(UINT command)> offered;
};

struct CommandState {
    UINT command = 0;
    bool enabled = false;
    bool operator==(const CommandState&) const = default;
};

// Back and Home: with the exit-on-back flag (Back with an empty history then quits) or a history
// of more than one entry. The menu shows them as the tool bar does: Esc and Backspace go back
// whatever the menu shows, so a grey item there would only hide what the keys do.
bool BackHomeEnabled(const CommandFacts& facts);

// The tool-bar buttons the command-state update sets, in no particular order. Buttons not listed
// (Open, Exit) are never disabled.
std::vector<CommandState> ToolBarCommandStates(const CommandFacts& facts);
// Back and Home alone, as the history changes them.
std::vector<CommandState> BackHomeCommandStates(const CommandFacts& facts);

// The page buttons: every one enabled, except as the document and the search decide.
PageButtonStates PageButtonStatesFor(const CommandFacts& facts);

// The drop-downs of the menu bar, recognised by their first item: 1002 File, 1003 Tools,
// 1001 Information.
enum class MenuDropDown : uint8_t { Other, File, Tools, Information };
MenuDropDown DropDownOf(HMENU menu);
// The string table of a loaded language file that renames the drop-down's items (0 for Other).
uint16_t RenamingTableOf(MenuDropDown dropDown);
// Whether the item stays enabled when the drop-down opens.
bool MenuItemEnabled(MenuDropDown dropDown, UINT command, const CommandFacts& facts);

// The whole update of a reader: the tool bar of its chrome, and the page-button states, kept in
// its shell parts (every button enabled before the first update) and handed to its page window
// when there is one.
void ApplyCommandStates(ShellParts& shell, const CommandFacts& facts);
// Back and Home on the tool bar and as page buttons 1 and 2; the kept states go to the page
// window again.
void ApplyBackHomeStates(ShellParts& shell, const CommandFacts& facts);
// A drop-down about to open: every item enabled, the items renamed from the language file's
// table, then the items the rules grey greyed. A menu that is none of the three is left alone.
void ApplyMenuItemStates(LanguageStringTables& tables, HMENU menu, const CommandFacts& facts);

}  // namespace lect32

#endif
