// The list panes as the reader wires them: the dock's "TextIndex" and "Relation" panes show the
// keyword items and related pages of each page read; the search results and the document group
// panes are made when they have rows.
#ifndef LECT32_NAVIGATE_LIST_PANE_WIRING_H
#define LECT32_NAVIGATE_LIST_PANE_WIRING_H

#include "winplat/types.h"

namespace lect32 {

class ListPane;
struct ListPanes;
struct MainChrome;
struct NavigateParts;
class ReaderSearch;

// The procedures of the panes' classes and of their tip, and the panes' questions answered by the
// program. Before the reader's windows are made.
void WireListPanes(NavigateParts& parts);
// Once the dock of the chrome is made: its close button on the results pane ends the results.
void WireDockCloseHandler(const MainChrome& chrome, ReaderSearch& search);
// The pane's window as the dock makes it for the class: attached to the pane of that class among
// the reader's 'panes'; false for a class of no list pane.
bool AttachListPaneWindow(ListPanes& panes, HWND window, const char* className);

}  // namespace lect32

#endif
