// Navigation's popups are the program's popup stack: a popup opened from a link is placed beside
// the link (the view hands its rectangle to the stack as it sends the request), one opened from
// elsewhere beside the rectangle navigation gives, else beside the mouse pointer.
#ifndef LECT32_NAVIGATE_STACKED_POPUPS_H
#define LECT32_NAVIGATE_STACKED_POPUPS_H

#include "navigate/navigation_parts.h"

namespace lect32 {

class PopupStack;

class StackedPopups final : public NavigationPopups {
public:
    explicit StackedPopups(PopupStack& stack) : stack_(stack) {}
    bool CloseAll() override;
    bool CloseTop() override;
    bool Open(int16_t page, uint8_t member, uint16_t mark, const RECT* anchor) override;

private:
    PopupStack& stack_;
};

}  // namespace lect32

#endif
