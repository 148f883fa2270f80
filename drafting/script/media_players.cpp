/*
 * Plays a media file for a script through MCI, either as a bare device opened by file name or
 * inside an MCI window made as a child of a display window. OpenDevice picks between the two and
 * records the device id, and also the window, which then owns the device. Play closes what was
 * open, opens anew, switches to milliseconds and starts playing. The transport calls and Query act
 * only on a recorded device and otherwise answer MCIERR_INVALID_DEVICE_ID, while Close undoes
 * either kind of opening and zeroes the id.
 */
#include "script/media_players.h"

#include <algorithm>

#include "winplat/mciwnd.h"

namespace linework {
namespace {

// The media window's own styles: it keeps the placed size, says nothing itself (the script
// reads the error from its status word) and shows its bar only with the buttons on.
DWORD WindowStyle(bool buttons) {
    // MCIWNDF_NOPLAYBAR is added only when buttons are off; SetButtons later toggles the same flag
    // on a live window.
    return WS_CHILD | WS_VISIBLE | MCIWNDF_NOAUTOSIZEWINDOW | MCIWNDF_NOERRORDLG | (buttons ? 0 : MCIWNDF_NOPLAYBAR);
}

}  // namespace

uint32_t MediaPlayer::OpenDevice(const std::string& file, HWND display) {
    if (!display) {
        MCI_OPEN_PARMSA open{};
        open.lpstrElementName = file.c_str();
        const MCIERROR error =
            mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&open));
        if (error == 0) device_ = open.wDeviceID;
        return error;
    }
    HWND window = MCIWndCreateA(display, nullptr, WindowStyle(buttons_), nullptr);
    if (!window) return MCIERR_OUT_OF_MEMORY;
    // A rectangle whose right or bottom lies before its left or top gives a width or height of 0
    // rather than a negative size.
    SetWindowPos(window, nullptr, rect.left, rect.top, std::max(rect.right - rect.left, 0),
                 std::max(rect.bottom - rect.top, 0), SWP_NOZORDER | SWP_NOACTIVATE);
    const auto error = static_cast<uint32_t>(SendMessageA(window, MCIWNDM_OPENA, 0, reinterpret_cast<LPARAM>(file.c_str())));
    if (error != 0) {
        DestroyWindow(window);
        return error;
    }
    window_ = window;
    // Only a successful open records the window; the device id is read from the window, so Close
    // need not send MCI_CLOSE for it.
    device_ = static_cast<MCIDEVICEID>(SendMessageA(window, MCIWNDM_GETDEVICEID, 0, 0));
    return 0;
}

uint32_t MediaPlayer::Play(const std::string& file, HWND display) {
    Close();
    if (uint32_t error = OpenDevice(file, display)) return error;
    MCI_SET_PARMS format{};
    format.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    // The result of setting the time format is not checked; Step and Status read positions in the
    // unit set here.
    mciSendCommandA(device_, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&format));
    MCI_PLAY_PARMS play{};
    // Without MCI_WAIT the play command returns at once while the medium plays on.
    return mciSendCommandA(device_, MCI_PLAY, 0, reinterpret_cast<DWORD_PTR>(&play));
}

uint32_t MediaPlayer::Pause() {
    MCI_GENERIC_PARMS none{};
    return device_ ? mciSendCommandA(device_, MCI_PAUSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&none))
                   : MCIERR_INVALID_DEVICE_ID;
}

uint32_t MediaPlayer::Stop() {
    MCI_GENERIC_PARMS none{};
    return device_ ? mciSendCommandA(device_, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&none))
                   : MCIERR_INVALID_DEVICE_ID;
}

uint32_t MediaPlayer::SeekToEnd(bool end) {
    MCI_SEEK_PARMS seek{};
    return device_ ? mciSendCommandA(device_, MCI_SEEK, (end ? MCI_SEEK_TO_END : MCI_SEEK_TO_START) | MCI_WAIT,
                                     reinterpret_cast<DWORD_PTR>(&seek))
                   : MCIERR_INVALID_DEVICE_ID;
}

uint32_t MediaPlayer::Step(int32_t ms) {
    uint32_t position = 0;
    uint32_t length = 0;
    if (uint32_t error = Query(MCI_STATUS_POSITION, position)) return error;
    if (uint32_t error = Query(MCI_STATUS_LENGTH, length)) return error;
    MCI_SEEK_PARMS seek{};
    // The sum is signed 64-bit, so a backward step cannot wrap: position 300 with ms -500 gives
    // -200, which is clamped to 0, and a step past the length stops at the length.
    seek.dwTo = static_cast<DWORD>(std::clamp<int64_t>(int64_t{position} + ms, 0, length));
    return mciSendCommandA(device_, MCI_SEEK, MCI_TO | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&seek));
}

void MediaPlayer::SetButtons(bool on) {
    buttons_ = on;
    if (window_ && IsWindow(window_)) SendMessageA(window_, MCIWNDM_CHANGESTYLES, MCIWNDF_NOPLAYBAR, on ? 0 : MCIWNDF_NOPLAYBAR);
}

uint32_t MediaPlayer::Close() {
    if (window_) {
        // The window closes its device as it goes; gone already when its display went first.
        if (IsWindow(window_)) DestroyWindow(window_);
        window_ = nullptr;
        device_ = 0;
        return 0;
    }
    if (!device_) return 0;
    MCI_GENERIC_PARMS none{};
    const uint32_t error = mciSendCommandA(device_, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&none));
    device_ = 0;
    return error;
}

uint32_t MediaPlayer::Query(uint32_t item, uint32_t& value) const {
    if (!device_) return MCIERR_INVALID_DEVICE_ID;
    MCI_STATUS_PARMS status{};
    status.dwItem = item;
    const MCIERROR error =
        mciSendCommandA(device_, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&status));
    // The value is written whether or not the query succeeded.
    value = static_cast<uint32_t>(status.dwReturn);
    return error;
}

uint32_t MediaPlayer::Status(uint32_t& mode, uint32_t& position) const {
    mode = 0;
    position = 0;
    // No open device is not an error here: both figures stay 0 and the result is 0.
    if (!device_) return 0;
    if (uint32_t error = Query(MCI_STATUS_MODE, mode)) return error;
    return Query(MCI_STATUS_POSITION, position);
}

}  // namespace linework
