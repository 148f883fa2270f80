/*
 * Plays a media file through MCI commands. Open gets a device id for fileName_ and registers it
 * with the event loop, so the device's notifications reach Notified through the loop's utility
 * window. Each command takes its MCI_NOTIFY and MCI_WAIT flags from Flags, which clears the notify
 * request after one use. Results go through Check, which keeps the last error and logs refusals,
 * and the status queries answer 0 or NotReady when no device is open.
 */
#include "winforms/media_player.h"

#include "winforms/event_loop.h"
#include "winplat/refusal.h"

namespace winforms {

namespace {
constexpr winplat::Refuser refuse("winforms: MediaPlayer");
}  // namespace

MediaPlayer::MediaPlayer(Component* owner) : Component(owner) {}

MediaPlayer::~MediaPlayer() {
    // Closes an open device so that its registration with the loop goes too.
    if (device_) Close();
}

DWORD MediaPlayer::Flags() {
    DWORD flags = 0;
    if (notify_) flags |= MCI_NOTIFY;
    if (wait_) flags |= MCI_WAIT;
    notify_ = false;  // a notification is asked for one command at a time
    return flags;
}

bool MediaPlayer::Check(MCIERROR error) {
    // error_ keeps the code of the last checked command, which is 0 after a success.
    error_ = error;
    if (error) refuse.log("the media device refused the command (MCI error " + std::to_string(error) + ")");
    return error == 0;
}

bool MediaPlayer::Open() {
    if (device_) Close();
    MCI_OPEN_PARMSA parms{};
    // Notifications for this command go to the loop's utility window, which routes MM_MCINOTIFY by
    // device id.
    parms.dwCallback = reinterpret_cast<DWORD_PTR>(EventLoop::Current().UtilityWindow());
    parms.lpstrElementName = fileName_.c_str();
    if (!Check(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | Flags(), reinterpret_cast<DWORD_PTR>(&parms)))) {
        return false;
    }
    device_ = parms.wDeviceID;
    EventLoop::Current().RegisterMediaPlayer(device_, [this](WPARAM code) { Notified(code); });
    return true;
}

bool MediaPlayer::Play() {
    if (!device_) return refuse(false, "no file is open");
    MCI_PLAY_PARMS parms{};
    parms.dwCallback = reinterpret_cast<DWORD_PTR>(EventLoop::Current().UtilityWindow());
    DWORD flags = Flags();
    // At or past the end, playing restarts from 0: position 5000 of length 5000 plays from the
    // start, while position 3000 carries on.
    if (Position() >= Length()) {
        flags |= MCI_FROM;  // at the end: from the start again
        parms.dwFrom = 0;
    }
    return Check(mciSendCommandA(device_, MCI_PLAY, flags, reinterpret_cast<DWORD_PTR>(&parms)));
}

bool MediaPlayer::Stop() {
    if (!device_) return refuse(false, "no file is open");
    MCI_GENERIC_PARMS parms{reinterpret_cast<DWORD_PTR>(EventLoop::Current().UtilityWindow())};
    return Check(mciSendCommandA(device_, MCI_STOP, Flags(), reinterpret_cast<DWORD_PTR>(&parms)));
}

bool MediaPlayer::Close() {
    if (!device_) return refuse(false, "no file is open");
    MCI_GENERIC_PARMS parms{};
    // device_ is cleared before the close command, so the player counts as closed even if the
    // command fails.
    const MCIDEVICEID device = device_;
    device_ = 0;
    // With no loop, the close goes out with no callback window and nothing to unregister.
    if (EventLoop::Exists()) {
        parms.dwCallback = reinterpret_cast<DWORD_PTR>(EventLoop::Current().UtilityWindow());
        EventLoop::Current().UnregisterMediaPlayer(device);
    }
    return Check(mciSendCommandA(device, MCI_CLOSE, Flags(), reinterpret_cast<DWORD_PTR>(&parms)));
}

unsigned MediaPlayer::Status(DWORD item) const {
    if (!device_) return 0;
    MCI_STATUS_PARMS parms{};
    parms.dwItem = item;
    // A failed status query reads as 0.
    if (mciSendCommandA(device_, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&parms))) return 0;
    return static_cast<unsigned>(parms.dwReturn);
}

MediaMode MediaPlayer::Mode() const {
    if (!device_) return MediaMode::NotReady;
    switch (Status(MCI_STATUS_MODE)) {
        case MCI_MODE_PLAY: return MediaMode::Playing;
        case MCI_MODE_STOP: return MediaMode::Stopped;
        case MCI_MODE_OPEN: return MediaMode::Open;
        // Any other mode, such as paused or seeking, reads as NotReady.
        default: return MediaMode::NotReady;
    }
}

unsigned MediaPlayer::Length() const { return Status(MCI_STATUS_LENGTH); }
unsigned MediaPlayer::Position() const { return Status(MCI_STATUS_POSITION); }

void MediaPlayer::Notified(WPARAM code) {
    // Codes other than these three count as Failure.
    notifyValue_ = code == MCI_NOTIFY_SUCCESSFUL  ? NotifyValue::Successful
                   : code == MCI_NOTIFY_SUPERSEDED ? NotifyValue::Superseded
                   : code == MCI_NOTIFY_ABORTED    ? NotifyValue::Aborted
                                                   : NotifyValue::Failure;
    // OnNotify may free the player; the scope defers that until the handler returns.
    EventLoop::EventScope scope;
    if (OnNotify) OnNotify(*this);
}

}  // namespace winforms
