// Laying out the main window's children: the chapter bar at the top, the standard or the user
// tool bar along the edge the view settings choose, and the splitter over the rest.
#ifndef LECT32_SHELL_MAIN_LAYOUT_H
#define LECT32_SHELL_MAIN_LAYOUT_H

#include <cstdint>

#include "winplat/user.h"

namespace lect32 {

struct MainChrome;

// The edge a tool bar stands at, from the tool-bar flags of the view settings: 0x10 top, else
// 0x20 bottom, else 0x08 right, else left.
enum class ToolBarEdge { Left, Right, Top, Bottom };
ToolBarEdge ToolBarEdgeOf(uint8_t toolbarFlags);
// The tool bar orientation of an edge.
int OrientationOf(ToolBarEdge edge);

// Places the children of the main window's own chrome set in its client area below 'top' (the
// bottom of the self-drawn caption and menu bar), then brings the splitter to the top of the
// z-order. Nothing happens while the view settings are being applied. The set is the one the
// main window was made with: another reader's bars are never moved by this one's layout.
void LayoutMainWindow(const MainChrome& chrome, HWND main, int top);
// The same within 'area' of the client area: the main window lays its children out inside its
// frame band, below the caption and the menu bar, so that its borders stay free for sizing.
void LayoutMainWindowIn(const MainChrome& chrome, HWND main, RECT area);

}  // namespace lect32

#endif
