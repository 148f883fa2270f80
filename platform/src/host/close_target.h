// Which window a request to close the program's screen (the host window's close button, a
// termination signal) goes to: the top-level window at the root of the active window's owners,
// so that a drop-down menu, a tip or a dialog being active closes the program's own main window
// rather than only itself.
#ifndef WINPLAT_HOST_CLOSE_TARGET_H
#define WINPLAT_HOST_CLOSE_TARGET_H

#include "winplat/user.h"

namespace winplat::host {

// The last owner up the chain from 'active' (itself when it has none); null for null.
HWND closeTargetOf(HWND active);

}  // namespace winplat::host

#endif
