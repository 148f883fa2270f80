// The page windows that exist, in the order they were made, and the current one: the window that
// navigation shows pages in. A window joins when it is made (and becomes the current one) and
// leaves when it is destroyed.
#ifndef LECT32_NAVIGATE_PAGE_WINDOW_LIST_H
#define LECT32_NAVIGATE_PAGE_WINDOW_LIST_H

#include <array>
#include <cstdint>

#include "winplat/user.h"

namespace lect32 {

class PageWindow;

class PageWindowList {
public:
    // The page window, the user tool bar's while it is listed, and a full stack of popups.
    static constexpr uint16_t kCapacity = 32;
    static constexpr int16_t kNone = -1;

    // Appends the window and makes it the current one: its index, or kNone when the list is full
    // or the window is in it already.
    int16_t Push(HWND window);
    // Takes the window out: the new count, or -1 when it is not in the list. The current window
    // stays current; when it is the one going, the one after it becomes current, or the one
    // before it when it was the last, none when it was the only one. (As windows are pushed,
    // the current one is always the last.)
    int Remove(HWND window);
    // The window that shows page 'page' of member 'member'; null when none does.
    HWND FindByPage(int16_t page, uint8_t member) const;
    // Null when there is none.
    HWND GetCurrent() const;
    int16_t CurrentIndex() const { return current_; }
    uint16_t GetCount() const { return count_; }
    void Clear();

    // The page window object of an LCNPAGE window (its window word 0); null for another window.
    static PageWindow* PageWindowOf(HWND window);

private:
    int16_t indexOf(HWND window) const;

    std::array<HWND, kCapacity> windows_{};
    uint16_t count_ = 0;
    int16_t current_ = kNone;
};

}  // namespace lect32

#endif
