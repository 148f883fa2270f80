// The host window "UserToolbar" of a user tool bar: a document page shown as the tool bar instead
// of the standard one. The host paints itself light grey and stretches the page window it holds
// over its client area; what loads the page into it is set by the layer that shows pages.
#ifndef LECT32_SHELL_USER_TOOL_BAR_H
#define LECT32_SHELL_USER_TOOL_BAR_H

#include <cstdint>
#include <functional>

#include "winplat/user.h"

namespace lect32 {

inline constexpr char kUserToolBarClass[] = "UserToolbar";

WNDCLASSA UserToolBarClass(HINSTANCE instance);

// A visible child of the main window, without a page yet. Null on failure.
HWND CreateUserToolBar(HWND main);

// Loads a tool bar page into a host (page id from the view settings): the loader of the reader
// whose main window holds the host (ShellParts::userToolBarLoader). Nothing is loaded while the
// reader has none, or for a host of no reader's main window.
using UserToolBarLoader = std::function<void(HWND host, uint16_t page)>;
void LoadUserToolBarPage(HWND host, uint16_t page);

// The width the page shown in the host asks for: its reader's ShellParts::userToolBarWidth, which
// the loader sets (0 while there is none, or for a host of no reader).
int UserToolBarWidth(HWND host);

}  // namespace lect32

#endif
