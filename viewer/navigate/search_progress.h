// The search run's progress shown in the reader's progress window: the text, the bar over the
// run's steps and the Stop button, whose press the next step reports.
#ifndef LECT32_NAVIGATE_SEARCH_PROGRESS_H
#define LECT32_NAVIGATE_SEARCH_PROGRESS_H

#include <cstdint>
#include <functional>

#include "navigate/search_run.h"
#include "shell/info_window.h"

namespace lect32 {

struct StoreParts;

class WindowProgress final : public SearchProgress {
public:
    // 'owner' answers the window the progress window stands over; the texts are those of the
    // reader's 'store', which outlives the progress.
    WindowProgress(StoreParts& store, std::function<HWND()> owner) : store_(store), owner_(std::move(owner)) {}

    // Text 'textId' (3300 + n) over a bar of 'range' steps. Without a window the run goes on
    // unshown (and cannot be stopped).
    void Open(int textId, uint32_t range) override;
    // Each step moves the bar and lets waiting messages through; false once Stop was pressed.
    bool Advance(uint32_t by) override;
    void Close() override;

    InfoWindow& Window() { return window_; }
    bool IsOpen() const { return open_; }

private:
    StoreParts& store_;
    std::function<HWND()> owner_;
    InfoWindow window_;
    uint32_t position_ = 0;
    bool open_ = false;
    bool stopped_ = false;
};

}  // namespace lect32

#endif
