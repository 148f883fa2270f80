// The window classes of the main window's chrome, each filled (procedure, style, extra bytes,
// cursor, background) but not registered: start-up registers them in its table's order.
#ifndef LECT32_SHELL_CHROME_CLASSES_H
#define LECT32_SHELL_CHROME_CLASSES_H

#include "shell/black_background.h"
#include "shell/chapter_bar.h"
#include "shell/menu_popup.h"
#include "shell/side_dock.h"
#include "shell/splitter.h"
#include "shell/tool_bar.h"
#include "shell/tool_tip.h"
#include "shell/user_tool_bar.h"

#endif
