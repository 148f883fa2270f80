// The scripts' media players ("avi") and printer choice ("prnplt"): four players by their place
// (the main form, the button panel, the script dialog, one without a display), each an MCI
// device that the player owns and closes. Which window a player shows its picture in is the
// program's (ScriptHost::MediaDisplay); there the player puts a media window of its own, which
// holds the device, at the rectangle the script placed it.
#ifndef LINEWORK_SCRIPT_MEDIA_PLAYERS_H
#define LINEWORK_SCRIPT_MEDIA_PLAYERS_H

#include <array>
#include <cstdint>
#include <string>

#include "drawing/geometry.h"
#include "winplat/mci.h"

namespace linework {

enum class MediaPlace : uint8_t { Form, Panel, Dialog, Hidden };

struct MediaRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class MediaPlayer {
public:
    MediaPlayer() = default;
    ~MediaPlayer() { Close(); }
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // Opens the file (closing what was open) in milliseconds and plays it; the MCI result. With a
    // display window the picture shows in a child of it at 'rect', with the play bar when
    // 'buttons' is on; a file that does not open leaves no child behind.
    uint32_t Play(const std::string& file, HWND display = nullptr);
    uint32_t Pause();
    uint32_t Stop();
    uint32_t SeekToEnd(bool end);
    // A step of 'ms' forward (or back when negative), within the medium.
    uint32_t Step(int32_t ms);
    uint32_t Close();
    // The MCI mode (MCI_MODE_*) and position in milliseconds; mode 0 without an open device.
    uint32_t Status(uint32_t& mode, uint32_t& position) const;
    bool Open() const { return device_ != 0; }
    // The media window showing the picture, none without a display.
    HWND Window() const { return window_; }
    // Shows or hides the play bar, also on the window of what is playing.
    void SetButtons(bool on);
    bool Buttons() const { return buttons_; }

    MediaRect rect;

private:
    uint32_t OpenDevice(const std::string& file, HWND display);
    uint32_t Query(uint32_t item, uint32_t& value) const;
    MCIDEVICEID device_ = 0;
    HWND window_ = nullptr;  // owns device_ when set
    bool buttons_ = true;
};

struct MediaPlayers {
    std::array<MediaPlayer, 4> players;
    std::string printer = "PDF";  // the printer "prnplt" and printing use

    MediaPlayer& At(MediaPlace place) { return players[static_cast<size_t>(place)]; }
};

}  // namespace linework

#endif
