// The wait cursor for a scope: shown while it lives, the cursor before it back when it goes.
#ifndef LECT32_PAGE_WAIT_CURSOR_H
#define LECT32_PAGE_WAIT_CURSOR_H

#include "winplat/user.h"

namespace lect32 {

class WaitCursor {
public:
    WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) { ShowCursor(TRUE); }
    ~WaitCursor() {
        ShowCursor(FALSE);
        SetCursor(previous_);
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

}  // namespace lect32

#endif
