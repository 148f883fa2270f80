// The reader's tool tip: a small yellow window with a text for whatever part of a watched window
// (tool bar, chapter bar, page windows) lies under the cursor. It knows nothing of what those
// windows show: every 50 ms (timer 1487 of the main window) it asks the watched window under the
// cursor with message 27139 for the tip there. The answer is 0 (no tip there), -1 (the tip for
// the key in wParam is still right) or a movable memory block, freed here: a 16-bit key (the
// command or item id) and from byte 2 the zero-terminated text. Watched windows post 27140 to
// the main window on mouse moves, which starts the timer; the tool bar sends 27138 with 0 on a
// press and 1 on the release, which suspends the tips meanwhile.
#ifndef LECT32_SHELL_TOOL_TIP_H
#define LECT32_SHELL_TOOL_TIP_H

#include <cstdint>
#include <vector>

#include "winplat/user.h"

namespace lect32 {

// What the tip keeps between ticks; the reader's context holds it (shell/shell_parts.h).
struct ToolTipState {
    HWND current = nullptr;  // the watched window whose tip shows
    uint16_t currentKey = 0;
    POINT lastCursor{};
    bool force = false;
    uint8_t suspended = 0;
    uint32_t elapsed = 0;
    bool timerRunning = false;
    HWND timerOwner = nullptr;
    std::vector<HWND> watched;
};

inline constexpr char kToolTipClassName[] = "Lcn4v:ToolTip";
inline constexpr UINT_PTR kToolTipTimer = 1487;
inline constexpr UINT kToolTipPeriod = 50;
inline constexpr UINT kTipSuspendMessage = 0x6A02;  // wParam 0 suspend, 1 resume
inline constexpr UINT kTipRequestMessage = 0x6A03;  // to a watched window: wParam key, lParam point
inline constexpr UINT kTipStartMessage = 0x6A04;    // the timer starts (again)
inline constexpr LRESULT kTipStillRight = -1;

// The class as the start-up registers it: global, byte-aligned, save-bits, arrow cursor, no
// background brush.
WNDCLASSA ToolTipClass(HINSTANCE instance);

// The tips run for a reader's main window, in the ToolTipState of its shell parts: a function
// given the main window finds them through its binding (ShellPartsOfWindow) and does nothing for
// a window of no reader; the others are handed the state.

// Sets the tool tip up for the main window (the timer's owner) with an empty watch list, and
// makes its (hidden) tip window, kept in the chrome set bound to the main window. The tip window,
// or null when it cannot be made (it is tried again when a tip is to show) or the main window is
// bound to no reader.
HWND CreateToolTip(HWND main);
// Hides the tip, stops the timer, destroys the tip window and forgets the watched windows.
void ReleaseToolTip(ToolTipState& tip);

// Adds a window to the watched ones (once; null is ignored).
void ToolTipWatchWindow(ToolTipState& tip, HWND window);
// Takes a window that is going away out of the watched ones (a tip it shows goes with it).
void ToolTipForgetWindow(ToolTipState& tip, HWND window);

// 27138 and 27140 at the main window; answers 0.
LRESULT ToolTipMessage(HWND main, UINT message, WPARAM wParam, LPARAM lParam);
// WM_TIMER 1487 at the main window.
void ToolTipTimer(HWND main);

// Suspends (resume false) or resumes the tips; the first suspension hides the tip and stops the
// timer, the others count.
void ToolTipSuspend(ToolTipState& tip, bool resume);
// Starts the timer unless suspended or running.
void ToolTipStartTimer(ToolTipState& tip);
// Stops the timer and hides the tip.
void ToolTipHide(ToolTipState& tip);

// Whether a tip shows now.
bool ToolTipShown(const ToolTipState& tip);

}  // namespace lect32

#endif
