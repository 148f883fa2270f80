// The commands a test sees enabled: the items of a drop-down and the buttons of a tool bar that
// are not greyed.
#ifndef LECT32_TESTS_SHELL_ENABLED_COMMANDS_H
#define LECT32_TESTS_SHELL_ENABLED_COMMANDS_H

#include <set>

#include "shell/tool_bar.h"
#include "winplat/user.h"

namespace enabled_commands {

// Separators and drop-downs are no commands.
inline std::set<UINT> EnabledItems(HMENU menu) {
    std::set<UINT> enabled;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const UINT id = GetMenuItemID(menu, i);
        if (id == 0 || id == static_cast<UINT>(-1)) continue;
        if (!(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)))
            enabled.insert(id);
    }
    return enabled;
}

inline std::set<UINT> EnabledButtons(HWND toolBar) {
    std::set<UINT> enabled;
    for (const lect32::ToolBarButtonInfo& b : lect32::ToolBarButtons(toolBar))
        if (!(b.flags & lect32::kButtonDisabled)) enabled.insert(b.command);
    return enabled;
}

}  // namespace enabled_commands

#endif
