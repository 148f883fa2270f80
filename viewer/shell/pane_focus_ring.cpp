/*
 * Keeps up to kCapacity pane windows in insertion order in a fixed array, with current_ as the
 * index of the current one or kNone. Insert and Remove shift the entries and adjust current_ so
 * that it keeps naming the same window. SetCurrent runs the hooks and moves the keyboard focus.
 * Next and Previous first drop destroyed windows, then wrap around the ends.
 */
#include "shell/pane_focus_ring.h"


namespace lect32 {

uint16_t PaneFocusRing::IndexOf(HWND window) const {
    for (uint16_t i = 0; i < count_; ++i) {
        if (windows_[i] == window) return i;
    }
    return kNone;
}

bool PaneFocusRing::Insert(HWND window, HWND after) {
    if (!window || count_ >= kCapacity || IndexOf(window) != kNone) return false;
    const uint16_t afterIndex = after ? IndexOf(after) : kNone;
    // For example, with three panes and 'after' at index 1, the window goes in at index 2 and the
    // old index 2 moves to 3.
    const uint16_t at = afterIndex == kNone ? count_ : static_cast<uint16_t>(afterIndex + 1);
    for (uint16_t i = count_; i > at; --i) windows_[i] = windows_[i - 1];
    windows_[at] = window;
    ++count_;
    // Entries from 'at' on moved up one, so a current index there follows its window.
    if (current_ != kNone && current_ >= at) ++current_;
    return true;
}

void PaneFocusRing::Remove(HWND window) {
    const uint16_t index = IndexOf(window);
    if (index == kNone) return;
    for (uint16_t i = index; i + 1 < count_; ++i) windows_[i] = windows_[i + 1];
    windows_[--count_] = nullptr;
    if (current_ == kNone) return;
    // A removed current window leaves its index naming the successor; if it was last, the index
    // falls to the new last entry, or kNone when the ring is empty.
    if (current_ > index) --current_;
    else if (current_ == index && current_ >= count_) current_ = count_ == 0 ? kNone : static_cast<uint16_t>(count_ - 1);
}

void PaneFocusRing::Deactivate(HWND window) {
    if (window && hooks_.markFocus) hooks_.markFocus(window, false);
}

void PaneFocusRing::SetCurrent(HWND window) {
    if (hooks_.popupHoldsInput && hooks_.popupHoldsInput()) return;
    const uint16_t index = IndexOf(window);
    if (index == kNone || index == current_) return;
    // Current() still reads the old index here, because current_ changes only at the end.
    Deactivate(Current());
    if (hooks_.markFocus) hooks_.markFocus(window, true);
    if (hooks_.selectInDock) hooks_.selectInDock(window);
    SetFocus(window);
    current_ = index;
}

// A pane destroyed without leaving the ring leaves it now.
void PaneFocusRing::DropDeadWindows() {
    // Walks from the end so that Remove's shifting never skips an unchecked entry.
    for (uint16_t i = count_; i > 0; --i) {
        if (!IsWindow(windows_[i - 1])) Remove(windows_[i - 1]);
    }
}

void PaneFocusRing::Next() {
    DropDeadWindows();
    if (count_ == 0) return;
    SetCurrent(windows_[current_ == kNone || current_ + 1 >= count_ ? 0 : current_ + 1]);
}

void PaneFocusRing::Previous() {
    DropDeadWindows();
    if (count_ == 0) return;
    SetCurrent(windows_[current_ == kNone || current_ == 0 ? count_ - 1 : current_ - 1]);
}


}  // namespace lect32
