// What a page remembers of the mouse over its objects between messages: the object shown hovered
// or pressed (with the hot spot of a button), the last point, the rectangle of the link read last
// (the reference of a command run without an object), the ticks a held scroll command has waited,
// a thumb drag under way and the cursor shown.
#ifndef LECT32_PAGE_OBJECT_INPUT_STATE_H
#define LECT32_PAGE_OBJECT_INPUT_STATE_H

#include <cstdint>

#include "winplat/draw.h"
#include "winplat/types.h"

namespace lect32 {

// The look an object under the mouse takes.
enum class ObjectState : uint8_t { None = 0, Hover = 1, Pressed = 2 };

struct ObjectInputState {
    int16_t hovered = -1;
    ObjectState state = ObjectState::None;
    int16_t hotspot = -1;
    // The hovered object has been pressed: its sounds are not played again until it is let go.
    bool pressed = false;
    POINT last{};           // the last point of the mouse, owner client coordinates
    RECT lastLinkRect{};    // screen coordinates
    uint8_t repeatTicks = 0;  // 0..4: a held scroll command repeats from the fourth tick on
    bool thumbCapture = false;
    bool updatingScrollers = false;
    HCURSOR shownCursor = nullptr;
};

// The text frame a scroller follows, as a command and a thumb see it.
struct TextFrameScroll {
    int32_t total = 0;    // the height of the frame's text
    int32_t visible = 0;  // the height the frame shows
    int32_t position = 0;
};

}  // namespace lect32

#endif
