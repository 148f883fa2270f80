// The panes Ctrl+Tab and Ctrl+Shift+Tab move the keyboard focus round: the contents tree, the
// list panes and the search result pane, in the order they were put in, with one of them current.
#ifndef LECT32_SHELL_PANE_FOCUS_RING_H
#define LECT32_SHELL_PANE_FOCUS_RING_H

#include <array>
#include <cstdint>
#include <functional>

#include "winplat/user.h"

namespace lect32 {

class PaneFocusRing {
public:
    static constexpr uint16_t kCapacity = 10;

    // What moving the focus does besides the keyboard focus; each may be left empty.
    struct Hooks {
        std::function<bool()> popupHoldsInput;        // while true the ring does not move
        std::function<void(HWND, bool)> markFocus;    // a pane shows (or loses) its focus mark
        std::function<void(HWND)> selectInDock;       // the dock shows the pane's page
    };
    void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // After 'after' when it is in the ring, else at the end. False when the ring is full or the
    // window is in it already.
    bool Insert(HWND window, HWND after = nullptr);
    // Takes the window out; when it was current, the window that moved into its place becomes
    // current (the one before it when it was the last).
    void Remove(HWND window);
    // Makes the window current: the old one loses its mark, the new one gets the mark and the
    // keyboard focus. Nothing while a popup holds the input, or for a window already current or
    // not in the ring.
    void SetCurrent(HWND window);
    // The pane loses its focus mark (it stays current).
    void Deactivate(HWND window);
    // The next pane (after the last, or with none current: the first) and the previous one
    // (before the first, or with none current: the last).
    void Next();
    void Previous();

    HWND Current() const { return current_ < count_ ? windows_[current_] : nullptr; }
    uint16_t Count() const { return count_; }
    HWND At(uint16_t index) const { return index < count_ ? windows_[index] : nullptr; }

private:
    static constexpr uint16_t kNone = 0xFFFF;
    uint16_t IndexOf(HWND window) const;
    void DropDeadWindows();

    std::array<HWND, kCapacity> windows_{};
    uint16_t count_ = 0;
    uint16_t current_ = kNone;
    Hooks hooks_;
};

}  // namespace lect32

#endif
