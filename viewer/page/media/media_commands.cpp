/*
 * Carries out the media commands 101-107 on an MCIWnd media window and decides which of them are
 * enabled. RunMediaCommand and IsMediaCommandEnabled both first take the window's MCI device id.
 * Play, stop, pause and to-start go through window messages, while forward, back and to-end talk
 * to the device directly. stateOf sets the time format to milliseconds before it reads position,
 * length and mode, so ForwardTarget and BackTarget work in milliseconds.
 */
#include "page/media/media_commands.h"

#include <algorithm>

#include "page/media/sound_player.h"
#include "winplat/mciwnd.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: media command");
// To the owner's parent: a media window is about to play on a command.
constexpr UINT kMediaAboutToPlay = 9012;
// These run from kFirstMediaCommand to kLastMediaCommand; kToStart is handled by the default
// branch of RunMediaCommand.
constexpr int kPlay = 101, kStop = 102, kPause = 103, kForward = 104, kBack = 105, kToEnd = 106,
              kToStart = 107;

MCIDEVICEID deviceOf(HWND window) {
    return static_cast<MCIDEVICEID>(SendMessageA(window, MCIWNDM_GETDEVICEID, 0, 0));
}

// The result of the status call is not checked. parms starts zeroed, so a failed query reads as 0.
DWORD status(MCIDEVICEID id, DWORD item) {
    MCI_STATUS_PARMS parms{};
    parms.dwItem = item;
    mciSendCommandA(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&parms));
    return static_cast<DWORD>(parms.dwReturn);
}

// Where the device stands, in milliseconds (the time format set so first).
MediaDeviceState stateOf(MCIDEVICEID id) {
    MCI_SET_PARMS set{};
    set.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    mciSendCommandA(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set));
    return {status(id, MCI_STATUS_POSITION), status(id, MCI_STATUS_LENGTH), status(id, MCI_STATUS_MODE)};
}

// A seek to 'target' through the device; a play that was going on goes on from there.
void moveTo(MCIDEVICEID id, uint32_t target, bool wasPlaying) {
    MCI_SEEK_PARMS seek{0, target};
    mciSendCommandA(id, MCI_SEEK, MCI_TO, reinterpret_cast<DWORD_PTR>(&seek));
    if (!wasPlaying) return;
    MCI_PLAY_PARMS play{};
    mciSendCommandA(id, MCI_PLAY, 0, reinterpret_cast<DWORD_PTR>(&play));
}

}  // namespace

bool MediaDeviceState::playing() const {
    return mode == MCI_MODE_PLAY;
}

bool IsMediaCommand(int command) {
    return command >= kFirstMediaCommand && command <= kLastMediaCommand;
}

uint32_t ForwardTarget(uint32_t position, uint32_t length) {
    // With kMediaStepMs 3000 and a length of 10000, position 1000 gives 4000 and position 8000
    // gives 10000, because only 2000 remain. Any position at or past the length gives the length.
    // The subtraction runs only when position < length.
    return position >= length || length - position < kMediaStepMs ? length : position + kMediaStepMs;
}

uint32_t BackTarget(uint32_t position) {
    // Position 2000 gives 0, and position 5000 gives 2000.
    return position < kMediaStepMs ? 0 : position - kMediaStepMs;
}

bool RunMediaCommand(HWND window, int command, HWND parent, SoundPlayer* sounds) {
    if (!IsMediaCommand(command)) return refuse(false, "not a media command");
    const MCIDEVICEID id = deviceOf(window);
    if (!id) return refuse(false, "the media window has no device");
    switch (command) {
        case kPlay:
            // The page's sound player is closed and the parent notified before the window plays.
            if (sounds) sounds->Close();
            if (parent) SendMessageA(parent, kMediaAboutToPlay, 0, 0);
            SendMessageA(window, MCI_PLAY, 0, 0);
            return true;
        case kStop:
            SendMessageA(window, MCI_STOP, 0, 0);
            return true;
        case kPause:
            SendMessageA(window, MCI_PAUSE, 0, 0);
            return true;
        case kForward:
        case kBack: {
            const MediaDeviceState state = stateOf(id);
            const uint32_t target = command == kForward ? ForwardTarget(state.position, state.length)
                                                        : BackTarget(state.position);
            // The mode read before the seek decides whether play resumes at the target.
            moveTo(id, target, state.playing());
            return true;
        }
        case kToEnd: {
            MCI_SEEK_PARMS seek{};
            // MCI_WAIT makes the seek to the end finish before the command returns.
            mciSendCommandA(id, MCI_SEEK, MCI_SEEK_TO_END | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&seek));
            return true;
        }
        default:
            // Only kToStart reaches here, because IsMediaCommand limited the command to 101-107.
            SendMessageA(window, MCI_SEEK, 0, MCIWND_START);
            return true;
    }
}

bool MediaCommandEnabled(int command, const MediaDeviceState& state) {
    switch (command) {
        case kPlay:
            return !state.playing();
        case kStop:
        case kPause:
            return state.playing();
        case kForward:
        case kToEnd:
            // atEnd compares position with length exactly, so forward and to-end stay enabled
            // anywhere short of the end.
            return state.playing() && !state.atEnd();
        case kBack:
        case kToStart:
            return state.playing() && !state.atStart();
        // MediaCommandEnabled does not check the range itself; any other number enables nothing.
        default:
            return false;
    }
}

bool IsMediaCommandEnabled(HWND window, int command) {
    if (!IsMediaCommand(command)) return false;
    const MCIDEVICEID id = deviceOf(window);
    if (!id) return false;
    return MediaCommandEnabled(command, stateOf(id));
}

}  // namespace lect32
