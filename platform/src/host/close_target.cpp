#include "host/close_target.h"

namespace winplat::host {

HWND closeTargetOf(HWND active) {
    if (!active) return nullptr;
    // A child window is not active itself; its top-level ancestor carries the owner chain.
    while (GetWindowLongA(active, GWL_STYLE) & WS_CHILD) {
        HWND parent = GetParent(active);
        if (!parent) break;
        active = parent;
    }
    // Owner chains are short and cannot loop (an owner exists before what it owns); the bound
    // only guards a damaged window tree.
    for (int depth = 0; depth < 64; ++depth) {
        HWND owner = GetWindow(active, GW_OWNER);
        if (!owner) break;
        active = owner;
    }
    return active;
}

}  // namespace winplat::host
