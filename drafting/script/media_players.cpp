#include "script/media_players.h"

#include <algorithm>

namespace linework {

uint32_t MediaPlayer::Play(const std::string& file) {
    Close();
    MCI_OPEN_PARMSA open{};
    open.lpstrElementName = file.c_str();
    if (MCIERROR error = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&open))) {
        return error;
    }
    device_ = open.wDeviceID;
    MCI_SET_PARMS format{};
    format.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    mciSendCommandA(device_, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&format));
    MCI_PLAY_PARMS play{};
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
    seek.dwTo = static_cast<DWORD>(std::clamp<int64_t>(int64_t{position} + ms, 0, length));
    return mciSendCommandA(device_, MCI_SEEK, MCI_TO | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&seek));
}

uint32_t MediaPlayer::Close() {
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
    value = static_cast<uint32_t>(status.dwReturn);
    return error;
}

uint32_t MediaPlayer::Status(uint32_t& mode, uint32_t& position) const {
    mode = 0;
    position = 0;
    if (!device_) return 0;
    if (uint32_t error = Query(MCI_STATUS_MODE, mode)) return error;
    return Query(MCI_STATUS_POSITION, position);
}

}  // namespace linework
