/*
 * Passes navigation's popup requests to the popup stack and reports its nonzero results as true;
 * an open without a rectangle keeps an anchor the stack already holds.
 */
#include "navigate/stacked_popups.h"

#include "page/view/popup_stack.h"
#include "winplat/user.h"

namespace lect32 {

bool StackedPopups::CloseAll() { return stack_.CloseAll(nullptr) != 0; }

bool StackedPopups::CloseTop() { return stack_.CloseTop() != 0; }

bool StackedPopups::Open(int16_t page, uint8_t member, uint16_t mark, const RECT* anchor) {
    if (anchor) {
        stack_.SetAnchor(*anchor);
    } else if (!stack_.HasAnchor()) {
        POINT pointer{};
        GetCursorPos(&pointer);
        stack_.SetAnchor({pointer.x, pointer.y, pointer.x + 1, pointer.y + 1});
    }
    return stack_.Open(page, member, mark) != 0;
}

}  // namespace lect32
