// Moving the visible part of a document view. Small moves shift the window's pixels and paint
// only the uncovered strip; large ones repaint the view. At an end a request goes on to the
// page's first text frame, so that a frame scrolls inside a page that does not.
#include <algorithm>
#include <climits>

#include "page/layout/document_view.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

// Vertical ranges above this value are divided by a scale so that the bar's range stays within it.
constexpr int kScrollLimit = 32767;

RECT ViewRect(int16_t x, int16_t y, int width, int height) { return RECT{x, y, x + width, y + height}; }

}  // namespace

// Only the vertical bar is scaled, and its scale is kept in the window's kScaleWord. For example,
// a range of 100000 gives scale 100000/32767+1 = 4 and nMax 24999. The page size is divided by the
// same scale.
void SetScaledScrollRange(HWND window, int bar, int range, int page, bool redraw) {
    if (!window) return;
    int scale = 1;
    if (bar == SB_VERT) {
        scale = range > kScrollLimit ? range / kScrollLimit + 1 : 1;
        SetWindowLongA(window, DocumentView::kScaleWord, scale);
    }
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = std::max(range / scale - 1, 0);
    info.nPage = static_cast<UINT>(std::max(page / scale, 0));
    SetScrollInfo(window, bar, &info, redraw);
}

int GetScrollScale(HWND window) {
    // A stored 0, or no window, counts as scale 1.
    const LONG scale = window ? GetWindowLongA(window, DocumentView::kScaleWord) : 0;
    return scale == 0 ? 1 : scale;
}

void SetScaledScrollPos(HWND window, int bar, int position, bool redraw) {
    if (!window) return;
    const int scale = bar == SB_VERT ? GetScrollScale(window) : 1;
    // Divides by the same scale as the range, so the thumb matches it.
    SetScrollPos(window, bar, position / scale, redraw);
}

void DocumentView::SetScrollRange(HWND window, int bar, int range, int page, bool redraw) {
    // An embedded view tells its parent first, with wParam 0 for a range change.
    if (mode_ == kEmbedded && window)
        if (const HWND parent = GetParent(window)) SendMessageA(parent, kViewChangedMessage, 0, 0);
    SetScaledScrollRange(window, bar, range, page, redraw);
}

void DocumentView::SetScrollPos(HWND window, int bar, int position, bool redraw) {
    if (mode_ == kEmbedded && window)
        if (const HWND parent = GetParent(window)) SendMessageA(parent, kViewChangedMessage, 1, 0);
    SetScaledScrollPos(window, bar, position, redraw);
}

// What follows every move of the content.
void DocumentView::scrollTail(bool vertical) {
    // The new origin is pushed to the background, the tables and the page's objects before the
    // window paints. UpdateWindow then paints what was invalidated before the bar is moved.
    background_.SetScrollOrigin(static_cast<int16_t>(scrollX_), scrollY_);
    SetTablesScrollOffset(static_cast<int16_t>(scrollX_), scrollY_);
    page_.SetOrigin(static_cast<int16_t>(scrollX_), scrollY_);
    if (window_) UpdateWindow(window_);
    if (vertical) SetScrollPos(window_, SB_VERT, scrollY_, true);
    else SetScrollPos(window_, SB_HORZ, scrollX_, true);
}

// Returns the distance moved, which is positive when moving down. The caret marker is hidden
// before pixels move, so it is not shifted with them. invalidate repaints the whole view;
// otherwise the pixels shift by -dy and only the uncovered strip is invalidated.
int DocumentView::moveVertically(int32_t to, bool invalidate) {
    const int32_t dy = to - scrollY_;
    if (dy == 0) return 0;
    HideCaretMarker(false);
    scrollY_ = to;
    if (window_) {
        const RECT view = ViewRect(originX_, originY_, visibleWidth_, visibleHeight_);
        if (invalidate) InvalidateRect(window_, &view, FALSE);
        else ScrollWindowEx(window_, 0, -dy, &view, &view, nullptr, nullptr, SW_INVALIDATE);
    }
    scrollTail(true);
    return dy;
}

// Does not clamp, so callers limit dy themselves.
int DocumentView::ScrollBy(int32_t dy) { return moveVertically(scrollY_ + dy, false); }

// Passes the same code that ScrollByCode uses to the page's first text frame. It returns 0 because
// this view did not move.
int DocumentView::handOnToFrame(int code) {
    page_.ScrollTextFrame(code);
    return 0;
}

// Summed in 64 bits so that a large scrollY_ cannot overflow.
bool DocumentView::atBottom() const { return int64_t{visibleHeight_} + scrollY_ >= contentHeight_; }

int DocumentView::LineDown() {
    if (atBottom()) return handOnToFrame(1);
    // The step is capped at the room left, so the view stops exactly at the bottom.
    return ScrollBy(std::min<int32_t>(kLineStep, contentHeight_ - visibleHeight_ - scrollY_));
}

int DocumentView::LineUp() {
    if (scrollY_ == 0) return handOnToFrame(0);
    // Inside the top margin, one step goes straight to 0.
    int32_t step = scrollY_ <= style_.TopMargin() ? scrollY_ : kLineStep;
    step = std::min<int32_t>({step, visibleHeight_, scrollY_});
    return ScrollBy(-step);
}

int DocumentView::PageDown() {
    if (atBottom()) return handOnToFrame(3);
    const int32_t maxPos = std::max<int32_t>(contentHeight_ - visibleHeight_, 0);
    uint16_t row = 0;
    // Finds the line at the view's bottom edge, even if it is cut off, with kNoLine when below the
    // content.
    const uint16_t line = LineFromY(visibleHeight_ - 1, row, true, true);
    int32_t to = scrollY_ + visibleHeight_;
    // rowOut is past the end only when there are no rows.
    if (row >= rows_.size()) to = maxPos;
    else if (line != kNoLine) {
        LineInfo info;
        // Puts that line's top at the view's top, so a line cut at the bottom is shown whole. For
        // example, with scrollY_ 100 and the line's top at 380, the target is 480. A line starting
        // at or above the top falls back to a full page.
        if (LocateLine(row, GetRowTop(row), line, 0, info) == 0 && info.top > 0) to = scrollY_ + info.top;
    }
    return moveVertically(std::min(to, maxPos), false);
}

int DocumentView::PageUp() {
    if (scrollY_ == 0) return handOnToFrame(2);
    // Inside the top margin, the view jumps to the very top.
    if (scrollY_ <= style_.TopMargin()) return ScrollToTop();
    uint16_t row = 0;
    const uint16_t line = LineFromY(0, row, true, true);
    int32_t to = scrollY_ - visibleHeight_;
    if (row < rows_.size() && line != kNoLine) {
        LineInfo info;
        // The line cut at the top edge is placed just below the new view. For example, with
        // scrollY_ 1000, height 400 and the line's top at -30, the target is 570.
        if (LocateLine(row, GetRowTop(row), line, 0, info) == 0) to = scrollY_ + info.top - visibleHeight_;
    }
    return moveVertically(std::max(to, 0), false);
}

int DocumentView::ScrollToTop() {
    if (scrollY_ == 0) return handOnToFrame(4);
    // Large jumps repaint the view instead of shifting pixels.
    return moveVertically(0, true);
}

int DocumentView::ScrollToBottom() {
    if (atBottom()) return handOnToFrame(5);
    return moveVertically(std::max<int32_t>(contentHeight_ - visibleHeight_, 0), true);
}

// The same codes 0 to 5 are what handOnToFrame passes on at an end.
int DocumentView::ScrollByCode(int code) {
    switch (code) {
        case 0: return LineUp();
        case 1: return LineDown();
        case 2: return PageUp();
        case 3: return PageDown();
        case 4: return ScrollToTop();
        case 5: return ScrollToBottom();
        default: return 0;
    }
}

int DocumentView::ScrollTo(int32_t position) {
    // Does nothing when all the content fits in the view.
    if (visibleHeight_ >= contentHeight_ || position == scrollY_) return 0;
    position = std::clamp<int32_t>(position, 0, contentHeight_ - visibleHeight_);
    const int32_t distance = position > scrollY_ ? position - scrollY_ : scrollY_ - position;
    // A move of more than a quarter of the visible height repaints everything. For example, with
    // height 400, a move of 150 repaints.
    return moveVertically(position, distance > visibleHeight_ / 4);
}

int DocumentView::ScrollRight(int divisor, int amount) {
    const int room = contentWidth_ - visibleWidth_;
    if (room < 1 || scrollX_ == room) return 0;
    // The step is the visible width divided by divisor, at least 1, and amount is rounded up to
    // whole steps. For example, width 800 with divisor 8 gives 100, and amount 150 becomes 200.
    int step = std::max(visibleWidth_ / std::max(divisor, 1), 1);
    if (amount > 0) step = (amount + step - 1) / step * step;
    step = std::min(step, room - scrollX_);
    if (step <= 0) return 0;
    return moveHorizontally(scrollX_ + step);
}

int DocumentView::ScrollLeft(int divisor, int amount) {
    const int room = contentWidth_ - visibleWidth_;
    if (room < 1 || scrollX_ == 0) return 0;
    int step = std::max(visibleWidth_ / std::max(divisor, 1), 1);
    if (amount > 0) step = (amount + step - 1) / step * step;
    step = std::min<int>(step, scrollX_);
    // moveHorizontally returns a negative dx here, so the result is the positive distance moved.
    return -moveHorizontally(scrollX_ - step);
}

int DocumentView::SetHorizontalPos(int position) {
    const int room = contentWidth_ - visibleWidth_;
    if (room < 1 || position == scrollX_) return 0;
    return moveHorizontally(std::clamp(position, 0, room));
}

// Always shifts pixels, with no full repaint. scrollX_ is 16-bit, so to must stay within that
// range.
int DocumentView::moveHorizontally(int to) {
    const int dx = to - scrollX_;
    if (dx == 0) return 0;
    HideCaretMarker(false);
    scrollX_ = static_cast<uint16_t>(to);
    if (window_) {
        const RECT view = ViewRect(originX_, originY_, visibleWidth_, visibleHeight_);
        ScrollWindowEx(window_, -dx, 0, &view, &view, nullptr, nullptr, SW_INVALIDATE);
    }
    scrollTail(false);
    return dx;
}

int DocumentView::OnMouseWheel(bool down) {
    // When the content fits, the wheel goes to the page's text frame as +1 or -1.
    if (visibleHeight_ >= contentHeight_) {
        page_.WheelTextFrame(down ? 1 : -1);
        return 0;
    }
    return down ? LineDown() : LineUp();
}

int DocumentView::GetScrollState() {
    // Lays out again first if the style's width has changed since the last layout.
    if (style_.width != laidOutWidth_) Layout(nullptr);
    int state = 0;
    // Bit 2 marks the top and bit 4 the bottom. Content that fits at scroll 0 sets both.
    if (scrollY_ == 0) state |= 2;
    if (atBottom()) state |= 4;
    return state;
}

int DocumentView::ScrollIntoView(int row, LineInfo* line, CaretBox* caret) {
    // Returns 1 when the view is inactive. When line or caret is missing, it only hides the
    // marker.
    if (mode_ == kInactive) return 1;
    if (row == -1) row = caretRow_;
    if (mode_ == kNormal) HideCaretMarker(false);
    if (!line || !caret) return 0;
    int32_t dy = 0;
    if (line->top < 0) {
        // Scrolls up by whole kLineSteps, but never above 0.
        dy = -((-line->top + kLineStep - 1) / kLineStep * kLineStep);
        dy = std::max<int32_t>(dy, -scrollY_);
    } else if (line->top + caret->height > visibleHeight_) {
        const int32_t need = line->top + caret->height - visibleHeight_;
        // Scrolls down by whole kLineSteps so the caret's full height fits, capped at the
        // remaining content.
        dy = (need + kLineStep - 1) / kLineStep * kLineStep;
        dy = std::min<int32_t>(dy, std::max<int32_t>(contentHeight_ - visibleHeight_ - scrollY_, 0));
    }
    int dx = 0;
    const int eighth = std::max(visibleWidth_ / 8, 1);
    if (caret->x < 0) {
        dx = -((-caret->x + eighth - 1) / eighth * eighth);
        dx = std::max<int>(dx, -scrollX_);
    } else if (caret->x + 2 > visibleWidth_) {
        const int need = caret->x - visibleWidth_ + 2;
        dx = (need + eighth - 1) / eighth * eighth;
        dx = std::min(dx, std::max(contentWidth_ - visibleWidth_ - scrollX_, 0));
    }
    if (dy == 0 && dx == 0) return 0;
    // A move of more than half the view in either direction repaints instead of shifting.
    const bool repaint = std::abs(dy) > visibleHeight_ / 2 || std::abs(dx) > visibleWidth_ / 2;
    scrollY_ += dy;
    scrollX_ = static_cast<uint16_t>(scrollX_ + dx);
    if (window_) {
        const RECT view = ViewRect(originX_, originY_, visibleWidth_, visibleHeight_);
        if (repaint) InvalidateRect(window_, &view, FALSE);
        else ScrollWindowEx(window_, -dx, -dy, &view, &view, nullptr, nullptr, SW_INVALIDATE);
    }
    scrollTail(true);
    // scrollTail(true) updates only the vertical bar, so the horizontal one is set here.
    if (mode_ == kNormal) SetScrollPos(window_, SB_HORZ, scrollX_, true);
    // line and caret are moved by the scroll, so the caller can use them directly in the new
    // coordinates.
    line->top -= dy;
    line->left = static_cast<int16_t>(line->left - dx);
    caret->x = static_cast<int16_t>(caret->x - dx);
    caret->top = static_cast<int16_t>(caret->top - dy);
    caret->baseline = static_cast<int16_t>(caret->baseline - dy);
    page_.MoveObjectWindows();
    return dy;
}

}  // namespace lect32
