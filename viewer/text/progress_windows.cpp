#include "text/progress_windows.h"

#include "text/text_parts.h"

namespace lect32 {

ProgressShown::ProgressShown(const std::string& text, int32_t maximum, bool stoppable)
    : windows_(TextPartsInForce().progress) {
    if (windows_) windows_->Begin(text, maximum, stoppable);
}

ProgressShown::~ProgressShown() {
    if (windows_) windows_->End();
}

bool ProgressShown::Step(int32_t position) { return windows_ && windows_->Step(position); }

}  // namespace lect32
