// The popup's frame word, its modes from the page style and its place beside the link.
#include "page/layout/popup_geometry.h"

namespace lect32 {

// Width in the top byte, colour in the next, the shadow in bit 0, bits 1 to 15 left clear: width 3
// and colour 5 with a shadow pack to 0x03050001.
uint32_t PopupFrame::Pack() const {
    return (static_cast<uint32_t>(width) << 24) | (static_cast<uint32_t>(colour) << 16) | (shadow ? 1u : 0u);
}

PopupFrame PopupFrame::Unpack(uint32_t word) {
    return {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16), (word & 1u) != 0};
}

PopupFrame PopupFrame::Of(const PageStyle& style) {
    return {style.group800Bytes[1], static_cast<uint8_t>(style.group800Word), style.group800Bytes[0] != 0};
}

PopupLayout PopupLayout::Of(const PageStyle& style) {
    PopupLayout layout;
    layout.placement = style.group200Byte;
    layout.offset = {style.group200Words[0], style.group200Words[1]};
    layout.sizeMode = style.group400Byte;
    layout.size = {style.group400Words[0], style.group400Words[1]};
    return layout;
}

// Centred over the anchor and pulled back onto the screen, the left edge winning when the popup is
// wider than the screen. It sits above the anchor, or 2 pixels below it when the top would pass
// the screen's top.
POINT PlaceNearAnchor(SIZE size, const RECT& anchor, SIZE screen) {
    LONG x = (anchor.left + anchor.right) / 2 - size.cx / 2;
    if (x + size.cx > screen.cx) x = screen.cx - size.cx;
    if (x < 0) x = 0;
    LONG y = anchor.top - size.cy;
    if (y < 0) {
        y = anchor.bottom + 2;
        if (y > screen.cy - size.cy) y = screen.cy - size.cy;
        if (y < 0) y = 0;
    }
    return {x, y};
}

}  // namespace lect32
