/*
 * Keeps a paragraph's explicit tab stops in ascending order of position and answers where the next
 * tab lands during layout. Past the last explicit stop, left stops are made up on multiples of the
 * default interval. The interval is not held here but in the shared TextSettings, so Scale changes
 * it for every user of those settings.
 */
#include "text/tab_stop_list.h"

#include <algorithm>

#include "text/format_parts.h"
#include "text/text_settings.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: tab stops");

// Rounds x / d toward plus infinity for either sign of x when d > 0: CeilDiv(120, 50) is 3,
// CeilDiv(-70, 50) is -1.
int CeilDiv(int x, int d) { return x >= 0 ? (x + d - 1) / d : -((-x) / d); }

}  // namespace

TabStop TabStop::FromBytes(const uint8_t* bytes) {
    // The position is little-endian in bytes 1 and 2; byte 3 is not read.
    return TabStop{bytes[0], static_cast<int16_t>(bytes[1] | bytes[2] << 8)};
}

void TabStop::ToBytes(uint8_t* bytes) const {
    bytes[0] = kind;
    PutInt16(bytes + 1, position);
    bytes[3] = 0;
}

int16_t TabStopList::Interval() const { return settings_->tabInterval; }

int TabStopList::FindNext(int x, TabStop& out) const {
    const auto end = stops_.begin() + count_;
    // A linear search that relies on the stops being ascending; a stop exactly at x is taken.
    const auto at = std::find_if(stops_.begin(), end, [x](const TabStop& s) { return s.position >= x; });
    if (at != end) {
        out = *at;
        return static_cast<int>(at - stops_.begin());
    }
    // Clamped to 1 so that an interval of zero or less never divides by zero.
    const int interval = std::max<int>(Interval(), 1);
    const int step = CeilDiv(x, interval);
    out = TabStop{TabStop::kLeft, static_cast<int16_t>(step * interval)};
    if (count_ == 0) return step;
    // Interval 50, stops at 30 and 120, x = 200: step 4, last CeilDiv(120, 50) = 3, so index 4 + 2
    // - 3 = 3 at 200, after the made-up stop 150 at index 2.
    return step + count_ - CeilDiv(stops_[count_ - 1].position, interval);
}

void TabStopList::Scale(int percent) {
    for (int i = 0; i < count_; ++i) stops_[i].position = ScaleClamped(stops_[i].position, percent);
    // The interval comes from the 50-pixel base each time, while the positions scale in place.
    settings_->tabInterval = ScaleClamped(kBaseInterval, percent);
}

void TabStopList::SetStops(std::span<const TabStop> stops) {
    if (stops.size() > kMaxStops) refuse.log("more than 100 tab stops: the rest are left out");
    count_ = static_cast<int16_t>(std::min<size_t>(stops.size(), kMaxStops));
    std::copy_n(stops.begin(), count_, stops_.begin());
}

bool TabStopList::Insert(TabStop stop) {
    const auto end = stops_.begin() + count_;
    const auto at = std::find_if(stops_.begin(), end, [&](const TabStop& s) { return s.position >= stop.position; });
    // A stop on a position already held changes nothing and still reports success.
    if (at != end && at->position == stop.position) return true;
    if (count_ >= kMaxStops) return refuse(false, "a tab-stop list holds at most 100 stops");
    // Opens a gap at 'at' by moving the tail one place right; the full-list check above keeps end
    // + 1 inside the array.
    std::copy_backward(at, end, end + 1);
    *at = stop;
    ++count_;
    return true;
}

}  // namespace lect32
