// A reader's player of page sounds: device 1 for sounds that take precedence (played
// exclusively), device 2 for sounds of links and objects, device 3 for the page's background
// sound. A 110 ms timer polls them while any plays, restarting looping ones, so that a paused
// device resumes once the one in front of it has finished. The timer belongs to a hidden window
// of the player's own, made with the first timer and gone when the player closes: the window
// holds its player as its state, so a tick finds the player that started it and no other.
#ifndef LECT32_PAGE_SOUND_PLAYER_H
#define LECT32_PAGE_SOUND_PLAYER_H

#include <cstdint>

#include "page/media/embedded_files.h"
#include "page/media/mci_device.h"
#include "winplat/types.h"

namespace lect32 {

class SoundPlayer {
public:
    static constexpr UINT kTickMs = 110;

    // The player plays under 'switches', and sounds only the document holds are written out of
    // the reader's embedded 'files' (null: only sounds beside the document play); the sound list
    // and the document are those of 'store', the reader's store parts (null: the store of 'files';
    // neither: the player plays nothing). All outlive it.
    explicit SoundPlayer(SoundSwitches& switches, EmbeddedFiles* files = nullptr, StoreParts* store = nullptr)
        : switches_(switches), files_(files), store_(store ? store : files ? &files->store : nullptr) {}
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // A sound of a link or object (device 2); it waits while device 1 plays. 1 when it plays.
    int Play(int16_t index);
    // The page's background sound (-1: none); the same stored file goes on playing.
    void PlayBackground(int16_t index, bool loop);
    // A sound before all others (device 1): the other two wait for its end.
    void PlayExclusive(int16_t index);
    // The timer's tick: the first device that plays keeps the timer running; none stops it.
    void Resume();
    // At document close and exit: the timer stops and every device closes.
    void Close();
    // Devices 1 and 2 close; the background sound goes on.
    void Stop();
    void Pause();
    // Each flag set flips its switch; a switch turned on resumes, else everything pauses.
    void ToggleSound(bool sounds, bool background);
    const SoundSwitches& switches() const { return switches_; }
    // The reader's embedded files the player was made over (null: none); its media links' videos
    // are written out of them too.
    EmbeddedFiles* Files() const { return files_; }
    // The reader's store parts the player plays from (null: none).
    StoreParts* Store() const { return store_; }

    // n 1-3.
    MciDevice& device(int n);
    UINT_PTR timer() const { return timer_; }
    // The hidden window the timer runs on; null before the first timer and after Close.
    HWND clock() const { return clock_; }

private:
    void StartTimer();
    void StopTimer();
    bool MakeClock();

    SoundSwitches& switches_;
    EmbeddedFiles* files_;
    StoreParts* store_;
    HWND clock_ = nullptr;
    UINT_PTR timer_ = 0;
    MciDevice first_{1, switches_, files_, store_};
    MciDevice second_{2, switches_, files_, store_};
    MciDevice background_{MciDevice::kBackgroundKind, switches_, files_, store_};
};

}  // namespace lect32

#endif
