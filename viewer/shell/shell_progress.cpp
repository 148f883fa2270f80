#include "shell/shell_progress.h"

#include "shell/main_chrome.h"

namespace lect32 {

void ShellProgressWindows::Begin(const std::string& text, int32_t maximum, bool stoppable) {
    // Creating takes down a window shown before. Without a window (a class or window that cannot
    // be made, or no store to title it) the work goes on unshown.
    if (!store_ || !window_.Create(*store_, chrome_.main, text.c_str(), stoppable)) return;
    window_.SetProgressRange(maximum);
}

bool ShellProgressWindows::Step(int32_t position) { return window_.window() && window_.SetProgress(position); }

void ShellProgressWindows::End() { window_.Destroy(); }

}  // namespace lect32
