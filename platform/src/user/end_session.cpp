// Ending the session from outside the program (a termination signal): what logging off does to a
// program, run on the UI thread by the message loop that takes the next message.
#include <atomic>
#include <vector>

#include "user/end_session.h"
#include "user/input_feed.h"
#include "winplat/user.h"

namespace winplat::user {
namespace {

// Set by a signal handler: it must be lock-free to be touched there.
std::atomic<bool> endRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

BOOL CALLBACK collectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

}  // namespace

void requestEndSession() { endRequested.store(true); }

bool endSessionPending() { return endRequested.load(); }

void endSessionIfRequested() {
    if (!endRequested.exchange(false)) return;
    // The end comes from outside: like a forced logging off it is not refused, so each window
    // is asked (and may prepare) but every one is told the session ends.
    constexpr LPARAM kWhy = static_cast<LPARAM>(ENDSESSION_LOGOFF | ENDSESSION_CRITICAL);
    std::vector<HWND> windows;
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        if (IsWindow(window)) SendMessageA(window, WM_QUERYENDSESSION, 0, kWhy);
    }
    for (HWND window : windows) {
        if (IsWindow(window)) SendMessageA(window, WM_ENDSESSION, TRUE, kWhy);
    }
    PostQuitMessage(0);
}

}  // namespace winplat::user
