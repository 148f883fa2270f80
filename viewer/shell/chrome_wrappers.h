// What other parts of the reader ask of the side dock and the tool bar of the chrome set, without
// holding either window: each acts on the windows of the chrome set it is given, and answers 0
// (does nothing) while its window there does not exist.
#ifndef LECT32_SHELL_CHROME_WRAPPERS_H
#define LECT32_SHELL_CHROME_WRAPPERS_H

#include "winplat/user.h"

namespace lect32 {

struct MainChrome;

// The height n panes of the dock share: its client height less their gaps, captions and frames.
// While the dock has no height yet the extent is 100, so that sizes given against it are shares
// in percent.
int GetDockPaneExtent(const MainChrome& chrome, int n);

// Gives a pane 'size' of the extent the dock's panes share (see GetDockPaneExtent), as its share
// in percent with the others rebalanced; a pane not in the dock is inserted at position 'a'.
// 'b' repaints the dock. 1 on success.
int SetDockPaneSize(const MainChrome& chrome, HWND pane, int size, int a, int b);

// The pane whose caption shows the active colours.
int SelectDockPane(const MainChrome& chrome, HWND pane);
// Puts a pane back into the dock: a pane of the dock becomes its shown child again, another one
// is appended with the share of a restored pane.
int AddDockPane(const MainChrome& chrome, HWND pane);
// Takes a pane out of the dock (hidden); the other panes share its height.
int RemoveDockPane(const MainChrome& chrome, HWND pane);

// Shows or hides the tool bar's note indicator.
int SetToolbarNoteMark(const MainChrome& chrome, bool on);

}  // namespace lect32

#endif
