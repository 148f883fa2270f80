// The children the main window makes when it is created: caption and menu bar, tool tip,
// chapter bar, side dock with its three panes, page window, splitter and tool bar.
#ifndef LECT32_SHELL_MAIN_CHILDREN_H
#define LECT32_SHELL_MAIN_CHILDREN_H

#include "winplat/user.h"

namespace lect32 {

inline constexpr char kNoDocumentChapter[] = "Nen\xED otev\xF8" "en \x9E\xE1" "dn\xFD soubor";
// Sizes the panes get in the dock: the keyword pane, the relations and the contents tree.
inline constexpr int kTextIndexPaneSize = 100;
inline constexpr int kRelationPaneSize = 50;
inline constexpr int kTreePaneSize = 50;

struct ShellParts;

// Makes the children into the chrome set of the main window's own 'shell' parts, and sets up
// their caption bar and tool tip for it. False when a child the reader cannot do without is
// missing (the main window then fails). The panes and the page window are made through the
// parts' services.
bool CreateMainChildren(ShellParts& shell, HWND main);

}  // namespace lect32

#endif
