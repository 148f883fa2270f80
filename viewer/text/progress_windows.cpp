/*
 * Ties a progress window to a scope: it is begun on construction and ended on destruction, or left
 * inert when no ProgressWindows is given.
 */
#include "text/progress_windows.h"

namespace lect32 {

ProgressShown::ProgressShown(ProgressWindows* windows, const std::string& text, int32_t maximum, bool stoppable)
    : windows_(windows) {
    if (windows_) windows_->Begin(text, maximum, stoppable);
}

ProgressShown::~ProgressShown() {
    if (windows_) windows_->End();
}

bool ProgressShown::Step(int32_t position) { return windows_ && windows_->Step(position); }

}  // namespace lect32
