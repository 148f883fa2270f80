// The progress windows the layers below the shell ask for (text/progress_windows.h): the info
// window with its bar, and its Stop button for what can be broken off, over the main window.
#ifndef LECT32_SHELL_SHELL_PROGRESS_H
#define LECT32_SHELL_SHELL_PROGRESS_H

#include "shell/info_window.h"
#include "text/progress_windows.h"

namespace lect32 {

struct MainChrome;
struct StoreParts;

// Shown over the main window of the chrome set it is made for (its reader's own), titled in the
// language of the store 'store' points at (the shell's pointer to its reader's store, set when the
// reader is wired); while it points at none the work goes on unshown.
class ShellProgressWindows final : public ProgressWindows {
public:
    ShellProgressWindows(const MainChrome& chrome, StoreParts* const& store) : chrome_(chrome), store_(store) {}
    void Begin(const std::string& text, int32_t maximum, bool stoppable) override;
    bool Step(int32_t position) override;
    void End() override;

    const InfoWindow& window() const { return window_; }

private:
    const MainChrome& chrome_;
    StoreParts* const& store_;
    InfoWindow window_;
};

}  // namespace lect32

#endif
