/*
 * Drives three MCI devices of page sounds from one timer on a hidden window the player makes for
 * itself. Play, PlayBackground and PlayExclusive load a device, then either play it or pause it
 * behind a device that takes precedence, and start the timer. Each tick calls Resume, which keeps
 * the timer only while some device reports it still plays. Close takes the player back from the
 * window and destroys the window, so no later tick reaches the player.
 */
#include "page/media/sound_player.h"

#include "page/media/window_class.h"
#include "winplat/module.h"
#include "winplat/refusal.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: sound player");
constexpr char kClockClass[] = "LECT32SOUNDCLOCK";
constexpr UINT_PTR kTimerId = 1;

LRESULT CALLBACK ClockProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kTimerId) {
        // A tick on a window whose player was taken back finds no state and does nothing.
        if (const std::shared_ptr<SoundPlayer> player = winplat::user::windowState<SoundPlayer>(window)) player->Resume();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

SoundPlayer::~SoundPlayer() { Close(); }

bool SoundPlayer::MakeClock() {
    if (clock_) return true;
    if (!RegisterStateWindowClass(kClockClass, ClockProc)) return refuse(false, "the class of its timer's window cannot be registered");
    clock_ = CreateWindowExA(0, kClockClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!clock_) return refuse(false, "its timer's window cannot be made: sounds will not be polled");
    // A window that cannot hold the player is destroyed again, so no clock is left whose ticks
    // would find nothing.
    if (!LendToWindow(clock_, this)) {
        DestroyWindow(clock_);
        clock_ = nullptr;
        return refuse(false, "its timer's window cannot hold it: sounds will not be polled");
    }
    return true;
}

MciDevice& SoundPlayer::device(int n) {
    if (n == 1) return first_;
    // Any number other than 1 and 2 gives the background device.
    return n == 2 ? second_ : background_;
}

void SoundPlayer::StartTimer() {
    if (timer_ || !MakeClock()) return;
    // SetTimer gives 0 on failure, which leaves timer_ at 0 so that a later call tries again.
    timer_ = SetTimer(clock_, kTimerId, kTickMs, nullptr);
}

void SoundPlayer::StopTimer() {
    if (!timer_) return;
    KillTimer(clock_, timer_);
    timer_ = 0;
}

int SoundPlayer::Play(int16_t index) {
    if (!second_.PlayMedia(index, false, false)) return 0;
    background_.Pause();
    // While device 1 plays, the link sound just loaded waits paused and 0 is returned.
    if (first_.IsPlaying()) {
        second_.Pause();
        return 0;
    }
    const int played = second_.Play();
    StartTimer();
    return played;
}

void SoundPlayer::PlayBackground(int16_t index, bool loop) {
    if (index == -1) {
        background_.Close();
        if (!first_.IsPlaying() && !second_.IsPlaying()) StopTimer();
        return;
    }
    if (!background_.PlayMediaByName(index, loop, false)) return;
    if (first_.IsPlaying() || second_.IsPlaying()) {
        background_.Pause();
        return;
    }
    if (!background_.IsPlaying()) background_.Play();
    StartTimer();
}

void SoundPlayer::PlayExclusive(int16_t index) {
    if (!first_.PlayMedia(index, false, false)) return;
    StopTimer();
    second_.Pause();
    background_.Pause();
    first_.Play();
    StartTimer();
}

void SoundPlayer::Resume() {
    for (MciDevice* device : {&first_, &second_, &background_}) {
        // The loop stops at the first device whose Poll returns true, so the devices after it are
        // not polled on that tick.
        if (device->Poll()) {
            StartTimer();
            return;
        }
    }
    StopTimer();
}

void SoundPlayer::Close() {
    StopTimer();
    first_.Close();
    second_.Close();
    background_.Close();
    if (clock_) {
        LendToWindow<SoundPlayer>(clock_, nullptr);
        DestroyWindow(clock_);
        clock_ = nullptr;
    }
}

void SoundPlayer::Stop() {
    first_.Close();
    second_.Close();
    // An open background device keeps the timer going through Resume; without one the timer stops.
    if (background_.id()) {
        Resume();
        return;
    }
    StopTimer();
}

void SoundPlayer::Pause() {
    StopTimer();
    first_.Pause();
    second_.Pause();
    background_.Pause();
}

void SoundPlayer::ToggleSound(bool sounds, bool background) {
    SoundSwitches& switches = switches_;
    bool turnedOn = false;
    if (sounds) {
        switches.sounds = !switches.sounds;
        turnedOn = turnedOn || switches.sounds;
    }
    if (background) {
        switches.background = !switches.background;
        turnedOn = turnedOn || switches.background;
    }
    // Turning one switch off and the other on in a single call counts as turning on, and the
    // player resumes.
    if (turnedOn) {
        Resume();
    } else {
        Pause();
    }
}

}  // namespace lect32
