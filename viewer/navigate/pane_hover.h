// The two timers the dock's panes and the contents tree share: the hover timer runs while the
// pointer is over the window and finds it gone (the tip goes with it), and the tracking timer
// runs while the dock shows the pane outside itself and finds the pointer gone from the pane
// (the pane goes back). The tip a pane shows meanwhile is a PaneTip.
#ifndef LECT32_NAVIGATE_PANE_HOVER_H
#define LECT32_NAVIGATE_PANE_HOVER_H

#include <functional>
#include <utility>

#include "shell/chrome_window.h"
#include "winplat/user.h"

namespace lect32 {

class PaneHover {
public:
    static constexpr UINT_PTR kHoverTimer = 100;
    static constexpr UINT kHoverMs = 100;
    static constexpr UINT_PTR kTrackTimer = 2;
    static constexpr UINT kTrackMs = 55;

    // On a move over the window: true when the hover timer was not running, so that no row
    // counts as the one under the pointer before.
    bool StartHover(HWND window);
    // On the hover timer: true when the pointer has left the client area of that size (the
    // timer is stopped then).
    bool PointerLeft(HWND window, int width, int height);
    // On the tracking timer: true when tracking and the pointer is outside the tracked pane.
    bool TrackedPointerLeft() const;
    void StartTracking(HWND window);
    // Stops the tracking; false when there was none.
    bool StopTracking(HWND window);
    // A window of its own again: neither timer counts as running.
    void Forget() { hovering_ = tracking_ = false; }
    bool Tracking() const { return tracking_; }

private:
    bool hovering_ = false;
    bool tracking_ = false;
    RECT trackRect_{};
};

// The tip window of a pane (the rest of a row cut at the pane's right edge) on the chrome's base:
// the pane that made it paints it. The tip classes' procedure is PaneTipProc.
class PaneTip : public ChromeWindow {
public:
    using Painter = std::function<void(HDC surface, const RECT& client)>;

    PaneTip(HWND tip, Painter paint) : ChromeWindow(tip), paint_(std::move(paint)) {}

    // Binds a tip window just made to its painter; false when it cannot be bound.
    static bool Bind(HWND tip, Painter paint);

protected:
    void OnPaint(HDC surface, const RECT& client) override { paint_(surface, client); }

private:
    Painter paint_;
};

// Routes to the PaneTip bound to the window; a window with none takes the default procedure.
LRESULT CALLBACK PaneTipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace lect32

#endif
