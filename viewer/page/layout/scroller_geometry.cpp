/*
 * Converts a scroller record's track, thumb length, text height, visible height and scroll
 * position into thumb positions, scroll positions, stretched thumb lengths, hit parts and drag
 * results, and plans how a thumb picture's rows are stretched. Each function only reads the
 * record. The thumb's room (track minus thumb length) is how far it can travel, and positions
 * scale between that room and the text's scrollable span.
 */
#include "page/layout/scroller_geometry.h"

#include <algorithm>

#include "page/model/slot_records.h"
#include "winplat/base.h"

namespace lect32 {
namespace {

// Widened to 32 bits before subtracting; a thumb as long as the track or longer gives 0 or less,
// which every caller treats as no movement.
int32_t room(const ScrollerRecord& s) { return int32_t{s.track} - s.thumbLength; }

}  // namespace

int16_t ThumbPosition(const ScrollerRecord& s) {
    const int32_t span = s.textHeight - s.visibleHeight;
    if (span <= 0 || room(s) <= 0) return 0;
    // Example: scroll 50, room 100, span 200 gives 25; the clamp keeps a scroll outside [0, span]
    // inside [0, room].
    const int thumb = MulDiv(s.scroll, room(s), span);
    return static_cast<int16_t>(std::clamp<int32_t>(thumb, 0, room(s)));
}

int32_t ScrollForThumb(const ScrollerRecord& s, int16_t thumb) {
    if (room(s) <= 0) return 0;
    const int32_t span = std::max<int32_t>(s.textHeight - s.visibleHeight, 0);
    // The inverse of ThumbPosition: thumb 25, span 200, room 100 gives 50.
    return MulDiv(thumb, span, room(s));
}

int16_t StretchedThumbLength(const ScrollerRecord& s, int16_t pictureHeight) {
    if (s.textHeight <= 0) return pictureHeight;
    // Track 200, visible 50, text 400 gives 25, raised to the picture's height if that is taller;
    // a visible height above the text height is capped, so the thumb fills the track.
    const int length = MulDiv(s.track, std::min(s.visibleHeight, s.textHeight), s.textHeight);
    return static_cast<int16_t>(std::max<int>(length, pictureHeight));
}

int ScrollerPartAtY(const ScrollerRecord& s, int32_t y) {
    if (y < s.thumb) return 1;
    // A y equal to the thumb's top counts as on the thumb, and one equal to its end counts as
    // below.
    if (y < int32_t{s.thumb} + s.thumbLength) return 2;
    return 3;
}

int16_t DraggedThumb(const ScrollerRecord& s, int32_t dy) {
    if (room(s) <= 0) return -1;
    const int32_t moved = std::clamp<int32_t>(int32_t{s.thumb} + dy, 0, room(s));
    // Thumb 10 dragged by -30 clamps to 0; a drag that clamps back to the current place reports
    // -1.
    return moved == s.thumb ? int16_t{-1} : static_cast<int16_t>(moved);
}

ThumbStretch PlanThumbStretch(int height, int length) {
    if (height <= 0 || length <= 0) return {};
    const int half = height / 2;
    // Rows after the middle row: height 9 gives half 4 and tail 4, so length 20 plans 4 + 12 + 4.
    const int tail = height - half - 1;
    if (length < height) {
        // Too short for the whole picture: the top half as far as it goes, then the bottom rows.
        const int top = std::min(half, length);
        // Height 9 at length 5: top takes min(4, 5) = 4 rows and bottom min(4, 1) = 1.
        return {top, 0, std::min(tail, length - top)};
    }
    return {half, length - half - tail, tail};
}

}  // namespace lect32
