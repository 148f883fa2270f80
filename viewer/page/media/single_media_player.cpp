/*
 * Plays one sound-list entry at a time through an MCI device opened on the file, and watches it
 * with a timer on the main window. SetWindow attaches the player as that window's state. OnTimer
 * finds the player through that state and calls Poll, which closes an ended play and then starts
 * it again or clears the selection. The timer reaches the player only after SetWindow has attached
 * it.
 */
#include "page/media/single_media_player.h"

#include <cstring>
#include <memory>

#include "store/system/document_paths.h"
#include "store/records/document_tables.h"
#include "winplat/mci.h"
#include "winplat/refusal.h"
#include "winplat/user.h"
#include "winplat/window_state.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: media player");

}  // namespace

SingleMediaPlayer::~SingleMediaPlayer() { SetWindow(nullptr); }

void SingleMediaPlayer::SetWindow(HWND mainWindow) {
    // Only state that points at this player is detached, so a window that keeps another player
    // goes on keeping it.
    if (window_ && winplat::user::windowState<SingleMediaPlayer>(window_).get() == this)
        winplat::user::detachWindowState<SingleMediaPlayer>(window_);
    window_ = mainWindow;
    if (window_ && !winplat::user::attachWindowState(window_, winplat::user::borrowedState(*this)))
        refuse.log("the main window cannot keep the player: its timer will find none");
}

int SingleMediaPlayer::Select(int16_t index, bool loop) {
    if (index == -1) {
        if (mode_) Close(true);
        selected_ = -1;
        return 0;
    }
    // Selecting the entry that is already playing leaves its play running; only loop_ changes.
    if (mode_ == kStartedMode && index != selected_) Close(true);
    selected_ = index;
    loop_ = loop;
    return 1;
}

void SingleMediaPlayer::Start() {
    if (selected_ == -1 || mode_ == kStartedMode) return;
    char path[FileNameTable::kPathBuffer];
    if (!sounds_.GetPath(selected_, path) || std::strlen(path) >= kDocumentPathBuffer) {
        refuse.log("the sound list has no such entry");
        return;
    }
    if (!ResolveDocumentFile(path, documentPath_.c_str())) {
        refuse.log("the selected file is not beside the document");
        return;
    }
    Open(path, kStartedMode);
}

void SingleMediaPlayer::Open(const char* file, uint8_t mode) {
    if (mode_) Close(true);
    MCI_OPEN_PARMSA parms{};
    parms.lpstrElementName = file;
    if (mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&parms)) != 0) {
        refuse.log("the file does not open");
        return;
    }
    device_ = parms.wDeviceID;
    MCI_PLAY_PARMS play{};
    mciSendCommandA(device_, MCI_PLAY, 0, reinterpret_cast<DWORD_PTR>(&play));
    mode_ = mode;
    // The timer is set even when the play command failed. Poll then finds the device not playing
    // and closes it on the next tick.
    SetTimer(window_, kTimerId, kTickMs, &SingleMediaPlayer::OnTimer);
    timerRunning_ = true;
}

void SingleMediaPlayer::Close(bool stop) {
    if (timerRunning_) {
        KillTimer(window_, kTimerId);
        timerRunning_ = false;
    }
    // The timer is killed before the mode check, so Close also ends a timer left running after the
    // device closed.
    if (!mode_) return;
    MCI_GENERIC_PARMS parms{};
    if (stop) mciSendCommandA(device_, MCI_STOP, 0, reinterpret_cast<DWORD_PTR>(&parms));
    mciSendCommandA(device_, MCI_CLOSE, 0, reinterpret_cast<DWORD_PTR>(&parms));
    device_ = 0;
    mode_ = 0;
}

void CALLBACK SingleMediaPlayer::OnTimer(HWND window, UINT, UINT_PTR id, DWORD) {
    if (id != kTimerId) return;
    if (const std::shared_ptr<SingleMediaPlayer> player = winplat::user::windowState<SingleMediaPlayer>(window))
        player->Poll();
}

void SingleMediaPlayer::Poll() {
    if (!mode_) {
        if (timerRunning_) Close(false);
        return;
    }
    MCI_STATUS_PARMS status{};
    status.dwItem = MCI_STATUS_MODE;
    mciSendCommandA(device_, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status));
    // Any mode other than playing, paused included, counts as ended.
    if (status.dwReturn == MCI_MODE_PLAY) return;
    Close(true);
    if (selected_ == -1) return;
    if (loop_) {
        // Close has just cleared mode_, so Start's check for an open started play passes and the
        // same entry opens again.
        Start();
    } else {
        selected_ = -1;
    }
}

void SingleMediaPlayer::Reset() {
    if (timerRunning_ || mode_) Close(true);
    selected_ = -1;
}

}  // namespace lect32
