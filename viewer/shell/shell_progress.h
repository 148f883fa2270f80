// The progress windows the layers below the shell ask for (text/progress_windows.h): the info
// window with its bar, and its Stop button for what can be broken off, over the main window.
#ifndef LECT32_SHELL_SHELL_PROGRESS_H
#define LECT32_SHELL_SHELL_PROGRESS_H

#include "shell/info_window.h"
#include "text/progress_windows.h"

namespace lect32 {

struct MainChrome;

// Shown over the main window of the chrome set it is made for (its reader's own).
class ShellProgressWindows final : public ProgressWindows {
public:
    explicit ShellProgressWindows(const MainChrome& chrome) : chrome_(chrome) {}
    void Begin(const std::string& text, int32_t maximum, bool stoppable) override;
    bool Step(int32_t position) override;
    void End() override;

    const InfoWindow& window() const { return window_; }

private:
    const MainChrome& chrome_;
    InfoWindow window_;
};

}  // namespace lect32

#endif
