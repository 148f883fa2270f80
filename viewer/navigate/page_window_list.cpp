/*
 * Keeps up to 32 page window handles in the order they were pushed, in a fixed array with a count
 * and the index of the current one. Push appends and makes the new window current; Remove closes
 * the gap and shifts the current index so that the same window stays current. Lookups scan the
 * first count_ slots one by one, and PageWindowOf reaches the page window object behind a handle.
 */
#include "navigate/page_window_list.h"

#include <algorithm>

#include "page/window/page_window.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: page windows");

}  // namespace

int16_t PageWindowList::Push(HWND window) {
    if (!window) return refuse(kNone, "no window to add");
    if (indexOf(window) != kNone) return refuse(kNone, "the window is in the list already");
    if (count_ == kCapacity) return refuse(kNone, "the list of page windows is full");
    windows_[count_] = window;
    current_ = static_cast<int16_t>(count_);
    ++count_;
    return current_;
}

int PageWindowList::Remove(HWND window) {
    const int16_t i = indexOf(window);
    if (i == kNone) return -1;
    // For example, with three windows and current 2, removing index 0 makes current 1, which is
    // still the same window. Removing the current index 1 keeps 1, which is now the window that
    // followed it. Removing the only window gives kNone.
    if (i < current_ || (i == current_ && i == count_ - 1)) --current_;
    std::move(windows_.begin() + i + 1, windows_.begin() + count_, windows_.begin() + i);
    --count_;
    // The freed last slot is nulled, so every slot from count_ on stays null.
    windows_[count_] = nullptr;
    return count_;
}

HWND PageWindowList::FindByPage(int16_t page, uint8_t member) const {
    for (uint16_t i = 0; i < count_; ++i) {
        const PageWindow* shown = PageWindowOf(windows_[i]);
        if (shown && shown->CurrentPage() == page && shown->Document() == member) return windows_[i];
    }
    return nullptr;
}

HWND PageWindowList::GetCurrent() const { return current_ == kNone ? nullptr : windows_[static_cast<size_t>(current_)]; }

void PageWindowList::Clear() {
    windows_.fill(nullptr);
    count_ = 0;
    current_ = kNone;
}

PageWindow* PageWindowList::PageWindowOf(HWND window) {
    return window ? lect32::PageWindowOf(window) : nullptr;
}

int16_t PageWindowList::indexOf(HWND window) const {
    for (uint16_t i = 0; i < count_; ++i) {
        if (windows_[i] == window) return static_cast<int16_t>(i);
    }
    return kNone;
}

}  // namespace lect32
