/*
 * Turns CommandFacts into enabled states for the tool-bar buttons, the page buttons and the items
 * of the menu drop-downs, and pushes them into the windows. ToolBarCommandStates and
 * PageButtonStatesFor compute the states. ApplyCommandStates writes the tool bar, replaces the
 * page-button states kept in the shell parts and hands them to the current page window.
 * ApplyBackHomeStates redoes only Back and Home in both places. A drop-down is recognised by the
 * command of its first item, re-enabled, renamed from a language table, then greyed item by item.
 */
#include "shell/command_states.h"

#include <algorithm>

#include "resources/lect32_ids.h"
#include "shell/chrome_page_window.h"
#include "shell/main_chrome.h"
#include "shell/tool_bar.h"
#include "store/strings/language_string_tables.h"
#include "shell/shell_parts.h"

namespace lect32 {
namespace {

using namespace res;


// A null 'offered' counts as offering every command; otherwise its answer alone decides, and the
// callers AND it with their rules.
bool Offered(const CommandFacts& facts, UINT command) {
    return !facts.offered || facts.offered(command);
}

// The buttons only a document enables.
constexpr UINT kDocumentButtons[] = {kCommandBack,
                                     kCommandHome,
                                     kCommandHistory,
                                     kCommandIndex,
                                     kCommandBookmarks,
                                     kCommandNotes,
                                     kCommandSearch,
                                     kCommandFindNext,
                                     kCommandFindNextCompanion,
                                     kCommandPrint,
                                     kCommandCopy,
                                     kCommandAddToPackage,
                                     kCommandRemoveFromPackage,
                                     kCommandFontSize};

// The rule for a button while a document is open.
bool ToolBarEnabledWithDocument(UINT command, const CommandFacts& facts) {
    // Called only for an open document (ToolBarCommandStates ANDs the result with documentOpen),
    // so no case tests documentOpen. History, Bookmarks, Notes, Search and Add to package fall to
    // the default and are enabled. The companion of Find next shares its case, so the two always
    // change together.
    switch (command) {
        case kCommandBack:
        case kCommandHome:
            return BackHomeEnabled(facts);
        case kCommandFindNext:
        case kCommandFindNextCompanion:
            return facts.findNextAvailable;
        case kCommandIndex:
            return facts.keywordIndex;
        case kCommandPrint:
            return facts.printAllowed;
        case kCommandCopy:
            return facts.copyAllowed;
        case kCommandRemoveFromPackage:
            return facts.packageHasDocuments;
        case kCommandFontSize:
            return !facts.fixedTextSize;
        default:
            return true;
    }
}

// Open, Exit and every other unlisted item stay enabled with or without a document. Example: a
// document open but an empty package leaves Add to package enabled and greys Remove from package
// and Save package.
bool FileItemEnabled(UINT command, const CommandFacts& facts) {
    switch (command) {
        case kCommandPrint:
            return facts.documentOpen && facts.printAllowed;
        case kCommandAddToPackage:
            return facts.documentOpen;
        case kCommandRemoveFromPackage:
        case kCommandSavePackage:
            return facts.documentOpen && facts.packageHasDocuments;
        default:
            return true;
    }
}

// Without a document every Tools item is greyed, even those the switch would default to enabled.
bool ToolsItemEnabled(UINT command, const CommandFacts& facts) {
    if (!facts.documentOpen) return false;
    switch (command) {
        case kCommandBack:
        case kCommandHome:
            return BackHomeEnabled(facts);
        case kCommandIndex:
            return facts.keywordIndex;
        case kCommandCopy:
            return facts.copyAllowed;
        case kCommandFindNext:
            return facts.findNextAvailable;
        case kCommandFontSize:
            return !facts.fixedTextSize;
        default:
            return true;
    }
}

// Only the buttons in 'states' are touched; every other button keeps what it shows.
void SetToolBar(const MainChrome& chrome, const std::vector<CommandState>& states) {
    const HWND bar = chrome.toolBar;
    for (const CommandState& s : states) EnableToolbarButton(bar, s.command, s.enabled);
}

// Without a current page window the states are only kept in the shell parts.
void HandKeptStatesToPageWindow(const ShellParts& shell) {
    if (PageWindow* page = ChromePageWindow(shell.chrome)) page->SetButtonStates(shell.keptPageButtonStates);
}

// A separator (0) or an item that opens a drop-down (-1) carries no command.
bool IsCommandItem(UINT id) {
    return id != 0 && id != static_cast<UINT>(-1);
}

}  // namespace

// Example: one history entry without "$E" disables both; with "$E" both are enabled even with no
// history, since Back then quits.
bool BackHomeEnabled(const CommandFacts& facts) {
    return facts.exitOnBack || facts.historyEntries > 1;
}

// The list always holds the 14 commands of kDocumentButtons. Without a document every one of them
// comes out disabled, whatever 'offered' says.
std::vector<CommandState> ToolBarCommandStates(const CommandFacts& facts) {
    std::vector<CommandState> states;
    for (UINT command : kDocumentButtons) {
        const bool enabled = facts.documentOpen && ToolBarEnabledWithDocument(command, facts);
        states.push_back({command, enabled && Offered(facts, command)});
    }
    return states;
}

// Back and Home share one rule, so they differ only when 'offered' tells them apart.
std::vector<CommandState> BackHomeCommandStates(const CommandFacts& facts) {
    const bool enabled = BackHomeEnabled(facts);
    return {{kCommandBack, enabled && Offered(facts, kCommandBack)},
            {kCommandHome, enabled && Offered(facts, kCommandHome)}};
}

// Starts from every button enabled, so buttons not named here keep that state.
PageButtonStates PageButtonStatesFor(const CommandFacts& facts) {
    PageButtonStates states = kAllPageButtonsEnabled;
    if (!facts.documentOpen) {
        // Clears indices 0 through 10 inclusive, hence the + 1; buttons from index 11 on keep the
        // state they started with.
        std::fill(states.begin(), states.begin() + kLastDocumentPageButton + 1, uint8_t{0});
        return states;
    }
    states[kFindNextPageButton] = facts.findNextAvailable;
    states[kIndexPageButton] = facts.keywordIndex;
    states[kPrintPageButton] = facts.printAllowed;
    states[kCopyPageButton] = facts.copyAllowed;
    states[kBackPageButton] = states[kHomePageButton] = BackHomeEnabled(facts);
    return states;
}

// Only the first item's ID decides, so the File drop-down must keep Open first, Tools must keep
// Back first and Information must keep About first. A null or empty menu is Other.
MenuDropDown DropDownOf(HMENU menu) {
    if (!menu || GetMenuItemCount(menu) <= 0) return MenuDropDown::Other;
    switch (GetMenuItemID(menu, 0)) {
        case kCommandOpen:
            return MenuDropDown::File;
        case kCommandBack:
            return MenuDropDown::Tools;
        case kCommandAbout:
            return MenuDropDown::Information;
        default:
            return MenuDropDown::Other;
    }
}

// The table number is passed to LanguageStringTables::ApplyToMenu. The 0 of Other is never used
// there, since ApplyMenuItemStates returns early for Other.
uint16_t RenamingTableOf(MenuDropDown dropDown) {
    switch (dropDown) {
        case MenuDropDown::File:
            return 2;
        case MenuDropDown::Tools:
            return 3;
        case MenuDropDown::Information:
            return 4;
        default:
            return 0;
    }
}

// Offered is checked before the drop-down rules, so a command the reader lacks is greyed in any
// drop-down. In Information, only Document info depends on an open document.
bool MenuItemEnabled(MenuDropDown dropDown, UINT command, const CommandFacts& facts) {
    if (!Offered(facts, command)) return false;
    switch (dropDown) {
        case MenuDropDown::File:
            return FileItemEnabled(command, facts);
        case MenuDropDown::Tools:
            return ToolsItemEnabled(command, facts);
        case MenuDropDown::Information:
            return command != kCommandDocumentInfo || facts.documentOpen;
        default:
            return true;
    }
}

// The kept states are replaced whole, so the Back and Home states from an earlier
// ApplyBackHomeStates are recomputed here too.
void ApplyCommandStates(ShellParts& shell, const CommandFacts& facts) {
    SetToolBar(shell.chrome, ToolBarCommandStates(facts));
    shell.keptPageButtonStates = PageButtonStatesFor(facts);
    HandKeptStatesToPageWindow(shell);
}

// Only the Back and Home entries of the kept states change; the rest keep the values of the last
// full update.
void ApplyBackHomeStates(ShellParts& shell, const CommandFacts& facts) {
    SetToolBar(shell.chrome, BackHomeCommandStates(facts));
    PageButtonStates& kept = shell.keptPageButtonStates;
    kept[kBackPageButton] = kept[kHomePageButton] = BackHomeEnabled(facts);
    HandKeptStatesToPageWindow(shell);
}

void ApplyMenuItemStates(LanguageStringTables& tables, HMENU menu, const CommandFacts& facts) {
    const MenuDropDown dropDown = DropDownOf(menu);
    if (dropDown == MenuDropDown::Other) return;
    const int count = GetMenuItemCount(menu);
    // Every item is re-enabled by position first, because the greying of the previous opening
    // stays on the menu and the facts may have changed since.
    for (int i = 0; i < count; ++i) EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_ENABLED);
    // Renaming sets an item's whole state, so it comes before the greying.
    tables.ApplyToMenu(menu, RenamingTableOf(dropDown));
    // Separators and items opening a submenu are skipped and stay enabled; only command items the
    // rules refuse are greyed.
    for (int i = 0; i < count; ++i) {
        const UINT command = GetMenuItemID(menu, i);
        if (!IsCommandItem(command) || MenuItemEnabled(dropDown, command, facts)) continue;
        EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_GRAYED);
    }
}

}  // namespace lect32
