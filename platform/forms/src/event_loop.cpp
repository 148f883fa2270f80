/*
 * Keeps the one current application loop in a file-wide pointer, through which forms, menu items,
 * timers, media players and the hint window reach it. Messages come in through HandleMessage,
 * which blocks, or ProcessMessages, which drains what is queued, and each goes to OnMessage before
 * translation and dispatch. EventScope counts how deep the program is inside event handlers, and
 * objects handed to FreeLater are freed only when the outermost scope closes, so a handler can
 * free its own sender. A hidden utility window receives timer and media notifications and routes
 * them by id to the callbacks registered here.
 */
#include "winforms/event_loop.h"

#include <algorithm>

#include "hint_window.h"
#include "window_classes.h"
#include "winplat/mci.h"
#include "winplat/refusal.h"

namespace winforms {

namespace {

EventLoop* current = nullptr;
constexpr winplat::Refuser refuse("winforms: EventLoop");

}  // namespace

EventLoop::EventLoop() {
    // A second loop does not fail: it logs and takes over current, so Current() then answers the
    // newest one.
    if (current) refuse.log("a second application while one lives: the newest one is current");
    current = this;
    registerWindowClass(kUtilityClass, UtilityProcedure, 0);
    utility_ = CreateWindowExA(0, kUtilityClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!utility_) refuse.log("the utility window could not be made: timers will not run");
    // Made after the utility window, because the hint window registers a timer here at once and
    // later sets it on that window.
    hintWindow_ = std::make_unique<HintWindow>(*this);
}

EventLoop::~EventLoop() {
    // Pending objects are dropped from the list without FreeNow being called on them.
    freed_.clear();
    // The newest first, as members go.
    while (!kept_.empty()) kept_.pop_back();
    // The hint window goes before the utility window, since its destructor kills its timer on that
    // window and unregisters the timer here.
    hintWindow_.reset();
    if (utility_) DestroyWindow(utility_);
    UnregisterClassA(kUtilityClass, nullptr);
    // Cleared only if no newer loop has taken current since.
    if (current == this) current = nullptr;
}

// Callers must know a loop exists; Exists tells them.
EventLoop& EventLoop::Current() { return *current; }
bool EventLoop::Exists() { return current != nullptr; }

void EventLoop::Terminate() {
    // Repeated calls post only one quit message.
    if (terminated_) return;
    terminated_ = true;
    PostQuitMessage(0);
}

bool EventLoop::HandleMessage() {
    MSG message{};
    // GetMessage returns 0 on WM_QUIT and -1 on error; both end the loop and mark it terminated.
    if (GetMessageA(&message, nullptr, 0, 0) <= 0) {
        terminated_ = true;
        return false;
    }
    Dispatch(message);
    return true;
}

void EventLoop::ProcessMessages() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            terminated_ = true;
            // The peek took WM_QUIT off the queue, so it is posted again with the same exit code.
            PostQuitMessage(static_cast<int>(message.wParam));  // the outer loop must see it too
            return;
        }
        Dispatch(message);
    }
}

void EventLoop::Dispatch(MSG& message) {
    // OnMessage sees each dispatched message first; setting handled keeps it from being translated
    // and sent to its window procedure, and the scope defers any frees the handler asks for until
    // it returns.
    if (OnMessage) {
        bool handled = false;
        EventScope scope;
        OnMessage(message, handled);
        if (handled) return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

void EventLoop::SetShowHint(bool show) {
    showHint_ = show;
    // Turning hints off hides a hint that is showing and clears its text, so no pending pause
    // brings it up.
    if (!show && hintWindow_) hintWindow_->Change({});
}

HWND EventLoop::HintWindowHandle() const { return hintWindow_ ? hintWindow_->Handle() : nullptr; }

void EventLoop::SetHint(const std::string& hint) {
    // The same hint set again does nothing, so the hint window's pause is not restarted while the
    // mouse stays on one control.
    if (hint == hint_) return;
    hint_ = hint;
    if (hintWindow_) hintWindow_->Change(hint_);
    if (OnHint) {
        EventScope scope;
        // There is no component for the loop: the application names one (its main form).
        if (Component* sender = MainComponent()) OnHint(*sender);
    }
}

EventLoop::EventScope::EventScope() {
    // A scope made with no current loop counts nothing, and its destructor then flushes nothing.
    if (current) ++current->eventDepth_;
}

EventLoop::EventScope::~EventScope() {
    if (!current) return;
    // Only the outermost scope flushes: a handler closing at depth 2 leaves 1 and frees nothing.
    if (--current->eventDepth_ == 0) current->FlushFreed();
}

void EventLoop::FreeLater(DeferredFree& freed) {
    // Duplicates are ignored, so an object asked to go twice is freed once.
    if (std::find(freed_.begin(), freed_.end(), &freed) == freed_.end()) freed_.push_back(&freed);
}

void EventLoop::Forget(DeferredFree& freed) {
    // Removes every entry of the object, so a later flush does not call FreeNow on it.
    freed_.erase(std::remove(freed_.begin(), freed_.end(), &freed), freed_.end());
}

void EventLoop::FlushFreed() {
    ++eventDepth_;  // messages sent while windows go are handled without flushing again
    while (!freed_.empty()) {
        // Each entry is taken off the list before FreeNow runs, so entries that FreeNow adds are
        // freed in this same pass.
        DeferredFree* next = freed_.front();
        freed_.erase(freed_.begin());
        next->FreeNow();
    }
    --eventDepth_;
}

UINT EventLoop::RegisterMenuItem(MenuItem& item) {
    // Commands stay below 0xF000, where the system menu's begin; a number still in use is skipped.
    do {
        // After 0xEFFF the next number is 100.
        nextCommand_ = nextCommand_ >= 0xEFFF ? 100 : nextCommand_ + 1;
    } while (menuItems_.count(nextCommand_));
    menuItems_[nextCommand_] = &item;
    return nextCommand_;
}

void EventLoop::UnregisterMenuItem(UINT command) { menuItems_.erase(command); }

MenuItem* EventLoop::FindMenuItem(UINT command) const {
    auto found = menuItems_.find(command);
    return found == menuItems_.end() ? nullptr : found->second;
}

UINT EventLoop::RegisterTimer(std::function<void()> tick) {
    do {
        // Timer ids cycle the same way between 1 and 0x7FFF and are never 0.
        nextTimer_ = nextTimer_ >= 0x7FFF ? 1 : nextTimer_ + 1;
    } while (timers_.count(nextTimer_));
    timers_[nextTimer_] = std::move(tick);
    return nextTimer_;
}

void EventLoop::UnregisterTimer(UINT id) { timers_.erase(id); }

void EventLoop::RegisterMediaPlayer(UINT device, std::function<void(WPARAM code)> notified) {
    // A device id registered again replaces its callback.
    players_[device] = std::move(notified);
}

// Held parts are released newest first in the destructor, before the hint window and the utility
// window go.
void EventLoop::KeepUntilEnd(std::shared_ptr<void> part) { kept_.push_back(std::move(part)); }

LRESULT CALLBACK EventLoop::UtilityProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && current) {
        // wParam carries the id passed to SetTimer on this window, which is an id that
        // RegisterTimer gave out.
        auto found = current->timers_.find(static_cast<UINT>(wParam));
        if (found != current->timers_.end()) {
            const std::function<void()> tick = found->second;  // the timer may go while it ticks
            EventScope scope;
            tick();
        }
        return 0;
    }
    if (message == MM_MCINOTIFY && current) {
        // For MM_MCINOTIFY, lParam is the device id and wParam the notify code.
        auto found = current->players_.find(static_cast<UINT>(lParam));
        if (found != current->players_.end()) {
            const std::function<void(WPARAM)> notified = found->second;
            notified(wParam);
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace winforms
