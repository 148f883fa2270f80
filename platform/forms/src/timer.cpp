/*
 * Runs a handler at an interval through a platform timer set on the event loop's utility window,
 * under an id the loop registered for this Timer, which the loop uses to reach Tick. Update sets
 * the platform timer only while the timer is enabled, has a nonzero interval and has a handler,
 * and kills it otherwise; running_ records whether it is set.
 */
#include "winforms/timer.h"

#include "winforms/event_loop.h"
#include "winplat/refusal.h"

namespace winforms {

namespace {
constexpr winplat::Refuser refuse("winforms: Timer");
}  // namespace

Timer::Timer(Component* owner) : Component(owner) {
    if (EventLoop::Exists()) id_ = EventLoop::Current().RegisterTimer([this] { Tick(); });
}

Timer::~Timer() {
    if (!EventLoop::Exists()) return;
    if (running_) KillTimer(EventLoop::Current().UtilityWindow(), id_);
    EventLoop::Current().UnregisterTimer(id_);
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Update();
}

void Timer::SetInterval(unsigned ms) {
    if (ms == interval_) return;
    interval_ = ms;
    // The timer is killed first so that Update, seeing running_ false, sets it again with the new
    // interval.
    if (running_) {
        KillTimer(EventLoop::Current().UtilityWindow(), id_);
        running_ = false;
    }
    Update();
}

void Timer::SetOnTimer(NotifyEvent handler) {
    onTimer_ = std::move(handler);
    Update();
}

void Timer::Update() {
    if (!EventLoop::Exists() || !id_) return;
    HWND window = EventLoop::Current().UtilityWindow();
    // Example: enabled with interval 0 is not wanted, so a running timer is killed.
    const bool wanted = enabled_ && interval_ > 0 && onTimer_ != nullptr;
    if (wanted == running_) return;
    if (!wanted) {
        KillTimer(window, id_);
        running_ = false;
        return;
    }
    if (!SetTimer(window, id_, interval_, nullptr)) {
        refuse.log("the platform refused the timer");
        return;
    }
    running_ = true;
}

void Timer::Tick() {
    if (!running_ || !onTimer_) return;
    EventLoop::EventScope scope;
    NotifyEvent handler = onTimer_;  // the handler may replace itself
    handler(*this);
}

}  // namespace winforms
