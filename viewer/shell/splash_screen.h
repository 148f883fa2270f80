// The start and end screens a disc's autorun.inf or the document itself asks for: a picture (an
// animated GIF plays its frames) shown centred for a number of seconds, or a video played to its
// end or for its seconds, whichever comes first, over an optional full-screen background, in a
// message loop of its own that any key ends at once. The background stays until the reader's
// main window stands (DestroySplashBackground).
#ifndef LECT32_SHELL_SPLASH_SCREEN_H
#define LECT32_SHELL_SPLASH_SCREEN_H

#include <cstdint>
#include <string>
#include <vector>

#include "shell/splash_choice.h"
#include "winplat/user.h"

namespace lect32 {

struct EmbeddedFiles;

inline constexpr char kSplashClassName[] = "SPLASHCLASS";
inline constexpr char kSplashBackgroundClassName[] = "BLACKWINDOWCLASS";
inline constexpr UINT_PTR kSplashTimer = 1000;
inline constexpr UINT kSplashPeriodMs = 50;
// The screen's length is counted in ticks of 55 ms, though the timer ticks every 50 ms: a delay
// of 5 s shows 90 ticks, 4.5 s. Kept so, as documents were timed with it.
inline constexpr uint32_t kSplashTickMs = 55;
// A video without a delay plays to its end.
inline constexpr uint16_t kUntilTheVideoEnds = 0xFFFF;

// Ticks a picture shows for a delay in seconds.
uint16_t SplashTickLimit(uint32_t delaySeconds);
// Ticks a video may play for: the delay's, or until it ends when there is none.
uint16_t VideoTickLimit(uint32_t delaySeconds);
// Whether an animation's frame of 'delay' (in 10 ms) is over after 'ticks' ticks.
bool SplashFrameOver(uint16_t ticks, int32_t delay);

struct SplashScreen {
    HWND timerWindow = nullptr;
    HWND pictureWindow = nullptr;
    HWND background = nullptr;
    HBRUSH backgroundBrush = nullptr;
    bool running = false;
    int16_t image = 0;
    bool video = false;      // the picture window is a media window playing the video
    std::string extracted;   // a file written out of the document for this screen, deleted after it
    int16_t frameCount = 1;
    std::vector<int32_t> frameDelays;
    int16_t currentFrame = 0;
    uint16_t ticksInFrame = 0;
    uint16_t limit = 0;
    uint16_t ticks = 0;  // since this screen began
    int framesShown = 0;  // frame changes, for the reader's owner to read back
    std::string commandLine;  // the start screen's, for the end screen at exit
};

// Shows the end screen (mode kEndScreen) or the splash (else; the start screen when the splash
// names no file) that autorun.inf beside the command line's document, or beside the program,
// names, or else the splash the command line's document carries. Returns when the screen is over: the ticks it was shown for, 0 when none was shown.
// A file the document carries is written out of the reader's embedded 'files' for the screen.
// 'splash' is the reader's screen (its shell parts hold it), which keeps the windows, the count
// and the start screen's command line.
uint16_t ShowAutorunScreen(SplashScreen& splash, const std::string& commandLine, int mode, EmbeddedFiles& files);

// The end screen of the command line the reader's start screen was given, and its background
// taken down after it (the reader is ending).
uint16_t ShowEndScreen(SplashScreen& splash, EmbeddedFiles& files);

// The background the reader's last screen left, taken down.
void DestroySplashBackground(SplashScreen& splash);

}  // namespace lect32

#endif
