// The page windows' part in the reader's tool tip, which lives in a layer above: the window that
// shows a page's content answers the tip's requests for the text under the cursor, and the tip is
// told when that window is made, when it goes and when the mouse moves over it (which starts the
// tip's timer). The layer above hands the three actions to its reader's pages (PageServices::tips);
// without them nothing is told.
#ifndef LECT32_PAGE_PAGE_TIPS_H
#define LECT32_PAGE_PAGE_TIPS_H

#include <functional>

#include "winplat/user.h"

namespace lect32 {

struct PageTipHooks {
    std::function<void(HWND)> watch;   // a window that answers tip requests was made
    std::function<void(HWND)> forget;  // it is being destroyed
    std::function<void(HWND)> moved;   // the mouse moved over it
};

}  // namespace lect32

#endif
