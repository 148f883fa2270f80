// The small progress window of long operations (copying, printing, searching, installing): a line
// of text, a percentage bar and, when the operation can be broken off, a "Stop" button. The
// caller drives it step by step; each step lets waiting messages through and says whether Stop
// was pressed since the last step.
//
//     InfoWindow info;
//     if (!info.Create(store, owner, LocalizedText(store, kCopyingFileText).c_str(), true)) return false;
//     info.SetProgressRange(total);
//     for (...) { ...; if (info.SetProgress(done)) break; }   // Stop pressed: give up
//     // the destructor takes the window down
#ifndef LECT32_SHELL_INFO_WINDOW_H
#define LECT32_SHELL_INFO_WINDOW_H

#include <cstdint>
#include <memory>

#include "winplat/user.h"

namespace lect32 {

struct StoreParts;

inline constexpr char kInfoWindowClassName[] = "INFOWIN";
inline constexpr char kInfoTextClassName[] = "TEXTINFO";
inline constexpr char kInfoBarClassName[] = "INFOBAR";
inline constexpr int kInfoStopButtonId = 1;

// What the bar shows, for painting and for the window's owner to read back.
struct InfoBarState {
    COLORREF doneColour = RGB(0, 0, 255);
    COLORREF textOnRestColour = RGB(0, 0, 255);
    COLORREF restColour = RGB(255, 255, 255);
    HFONT font = nullptr;       // not owned
    int32_t maximum = 0;
    int32_t position = 0;
    int32_t percent = 0;        // 0..100
    int width = 0;
    int height = 0;
    int textX = 0;
    int textY = 0;
    int doneWidth = 0;          // pixels filled inside the frame
    char text[8] = "0%";
    int paints = 0;             // WM_PAINTs the bar has answered
};

// The bar's percent for a position: rounded as MulDiv rounds, 100 without a positive maximum, and
// kept to 0..100 (a position past the maximum would otherwise fill past the bar's end).
int32_t InfoBarPercent(int32_t position, int32_t maximum);

class InfoWindow {
public:
    InfoWindow();
    ~InfoWindow();
    InfoWindow(const InfoWindow&) = delete;
    InfoWindow& operator=(const InfoWindow&) = delete;

    // Shows the window over 'parent' with the text and, when 'withStop', a Stop button, titled in
    // the language of the reader's 'store'. False when a window class cannot be registered or a
    // window cannot be made (nothing is left then).
    bool Create(StoreParts& store, HWND parent, const char* text, bool withStop);
    // Takes the window down; nothing when none is shown. The destructor does the same.
    void Destroy();
    // Sets the bar's maximum and puts it back to the start.
    void SetProgressRange(int32_t maximum);
    // Moves the bar, then lets up to 10 waiting messages through. True exactly once after Stop was
    // pressed.
    bool SetProgress(int32_t position);
    // Replaces the line of text.
    void SetText(const char* text);

    HWND window() const { return window_; }
    HWND textWindow() const { return text_; }
    HWND barWindow() const { return bar_; }
    HWND stopButton() const { return stop_; }
    const InfoBarState& bar() const { return *barState_; }
    bool stopPressed() const { return stopPressed_; }

private:
    friend LRESULT CALLBACK InfoWindowProcedure(HWND, UINT, WPARAM, LPARAM);
    bool RegisterClasses(HINSTANCE instance);
    void UnregisterClasses();
    bool MakeChildren(HINSTANCE instance, const char* text, bool withStop, SIZE textSize);

    HWND window_ = nullptr;
    HWND text_ = nullptr;
    HWND bar_ = nullptr;
    HWND stop_ = nullptr;
    HFONT font_ = nullptr;
    HBRUSH brush_ = nullptr;
    HINSTANCE instance_ = nullptr;
    bool registered_[3] = {};
    bool stopPressed_ = false;
    std::unique_ptr<InfoBarState> barState_;
};

}  // namespace lect32

#endif
