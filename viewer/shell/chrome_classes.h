// The window classes of the main window's chrome, each filled (procedure, style, extra bytes,
// cursor, background) but not registered: start-up registers them in its table's order.
#ifndef LECT32_SHELL_CHROME_CLASSES_H
#define LECT32_SHELL_CHROME_CLASSES_H

#include "winplat/user.h"

namespace lect32 {

WNDCLASSA ChapterBarClass(HINSTANCE instance);
WNDCLASSA SplitterClass(HINSTANCE instance);
WNDCLASSA ToolTipClass(HINSTANCE instance);
WNDCLASSA ToolBarClass(HINSTANCE instance);
WNDCLASSA SideDockClass(HINSTANCE instance);
WNDCLASSA MenuPopupClass(HINSTANCE instance);
WNDCLASSA BlackBackgroundClass(HINSTANCE instance);
WNDCLASSA UserToolBarClass(HINSTANCE instance);

}  // namespace lect32

#endif
