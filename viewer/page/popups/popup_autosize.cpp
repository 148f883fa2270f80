// The size of a popup whose page names none: measured by laying the page out at trial sizes.
#include <algorithm>

#include "page/window/page_window.h"
#include "page/layout/popup_geometry.h"
#include "winplat/base.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

// A popup more than four times as wide as its text is high is narrowed.
constexpr int kWidestRatio = 40;   // width x 10 / content height
constexpr int kNarrowByThirds = 71;  // below: to 3/4, else to 2/3
// Tripling the trial height stops here, so that it stays a 16-bit window size.
constexpr int kTallestTrial = 0x2AAA;

bool WidthFollowsWindow(const PageStyle& style) { return style.widthMode == 0 || style.widthMode == 2; }

struct Measured {
    int widest = 0;   // the widest laid-out line, margins included
    int content = 0;  // the text's height
    int total = 0;    // with the banner at that width
};

class Trials {
public:
    explicit Trials(PageWindow& page) : page_(page) {}
    Measured layOut(int width, int height) {
        MoveWindow(page_.Window(), 0, 0, width, height, FALSE);
        DocumentView& view = page_.View();
        view.Layout(nullptr);
        ++layouts_;
        const int content = static_cast<int>(view.ContentHeight());
        // A line fits only when it ends before the text's right edge: the width that holds the
        // widest line again is one pixel more than it. A page of fixed width needs that width.
        int widest = view.WidestLine() + view.Style().LeftMargin() + view.Style().RightMargin() + 1;
        if (!WidthFollowsWindow(view.Style())) widest = std::max<int>(widest, view.ContentWidth());
        return {widest, content, content + page_.BannerHeight()};
    }
    int layouts() const { return layouts_; }

private:
    PageWindow& page_;
    int layouts_ = 0;
};

}  // namespace

PopupSize AutoSize(PageWindow& page, SIZE mainSize) {
    Trials trials(page);
    int width = MulDiv(mainSize.cx, 9, 10);
    int height = MulDiv(mainSize.cy, 9, 10);
    Measured measured = trials.layOut(width, height);
    width = std::min(width, measured.widest);
    // Text taller than the trial scrolls in a popup of that height.
    if (height <= measured.total) return {width, height, trials.layouts()};
    // A page of fixed width cannot be narrowed: it gets the height of its text.
    if (!WidthFollowsWindow(page.View().Style())) return {width, measured.total, trials.layouts()};
    // No text height gives no ratio: the page fits as it is.
    while (measured.content > 0) {
        const int ratio = MulDiv(width, 10, measured.content);
        if (ratio <= kWidestRatio) break;
        if (height < measured.content && height < kTallestTrial) height *= 3;
        const int narrower = ratio < kNarrowByThirds ? MulDiv(width, 3, 4) : MulDiv(width, 2, 3);
        const bool shrank = narrower < width;
        width = narrower;
        measured = trials.layOut(width, height);
        // Something in the page is wider than that: it decides the width.
        if (measured.widest > width) return {measured.widest, measured.total, trials.layouts()};
        if (!shrank) break;
    }
    width = measured.widest;
    height = std::min(height, measured.total);
    trials.layOut(width, height);
    return {width, height, trials.layouts()};
}

}  // namespace lect32
