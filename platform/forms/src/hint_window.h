// The small window that shows the hint of the control under the mouse: it comes up beside the
// pointer once the mouse has rested on a control with a hint for the loop's hint pause, in the
// hint colour, and goes after the hide pause, or at once when the mouse moves on to something
// with another hint or none.
#ifndef WINFORMS_SRC_HINT_WINDOW_H
#define WINFORMS_SRC_HINT_WINDOW_H

#include <string>

#include "winforms/graphics.h"
#include "winplat/user.h"

namespace winforms {

class EventLoop;

inline constexpr const char* kHintClass = "WinFormsHint";

class HintWindow {
public:
    explicit HintWindow(EventLoop& loop);
    ~HintWindow();
    HintWindow(const HintWindow&) = delete;
    HintWindow& operator=(const HintWindow&) = delete;

    // The hint under the mouse changed to 'text' ("": none).
    void Change(const std::string& text);
    HWND Handle() const { return window_; }

private:
    void Tick();
    void Show();
    void Hide();
    void Wait(int ms);
    void StopWaiting();
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    EventLoop& loop_;
    HWND window_ = nullptr;
    UINT timer_ = 0;
    bool waiting_ = false;
    std::string text_;
    // The controls' own font, so that the hint reads as they do.
    Font font_;
};

}  // namespace winforms

#endif
