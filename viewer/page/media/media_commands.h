// The media commands that buttons and hot spots give a media window (101 play, 102 stop, 103
// pause, 104 forward, 105 back, 106 to the end, 107 to the start), and when each makes sense.
// Forward and back move by 3 s and stop at the ends of the file.
#ifndef LECT32_PAGE_MEDIA_COMMANDS_H
#define LECT32_PAGE_MEDIA_COMMANDS_H

#include <cstdint>

#include "winplat/types.h"

namespace lect32 {

class SoundPlayer;

inline constexpr int kFirstMediaCommand = 101;
inline constexpr int kLastMediaCommand = 107;
inline constexpr uint32_t kMediaStepMs = 3000;

// Where a media window's device stands (milliseconds) and its MCI mode.
struct MediaDeviceState {
    uint32_t position = 0;
    uint32_t length = 0;
    DWORD mode = 0;
    bool playing() const;
    bool atStart() const { return position == 0; }
    bool atEnd() const { return position == length; }
};

// Whether 'command' is one of the media commands.
bool IsMediaCommand(int command);

// Carries the command out on the window; 'parent' hears 9012 before a play, and the page's sound
// player ('sounds', null: none) is closed first. False for a command that is not a media command
// or a window without device.
bool RunMediaCommand(HWND window, int command, HWND parent, SoundPlayer* sounds);

// 101 while not playing; 102 and 103 while playing; 104 and 106 while playing short of the end;
// 105 and 107 while playing past the start.
bool MediaCommandEnabled(int command, const MediaDeviceState& state);
// The same for the window's device; a window without device enables none.
bool IsMediaCommandEnabled(HWND window, int command);

// Where forward and back move from 'position' in a file of 'length' (ms): 3 s on, never past the
// end; 3 s back, never before the start.
uint32_t ForwardTarget(uint32_t position, uint32_t length);
uint32_t BackTarget(uint32_t position);

}  // namespace lect32

#endif
