// Where a hypertext popup goes and how large it is: the frame and shadow it draws around its page
// (packed in the popup window's word 0), its place beside the link that opened it, and the size
// its page asks for when the page names none.
//
// A page style carries its popup's look in three groups:
//   group 0x200: option byte = placement (1 at an offset from the main window's top-left corner,
//                2 centred on the main window, any other value beside the link), words = x, y offset;
//   group 0x400: option byte = size mode (1 fixed, else sized to the content), words = width,
//                height of the content;
//   group 0x800: bytes = shadow flag, frame width in pixels; word = frame colour index.
#ifndef LECT32_PAGE_POPUP_GEOMETRY_H
#define LECT32_PAGE_POPUP_GEOMETRY_H

#include <cstdint>

#include "page/model/page_style.h"
#include "winplat/draw.h"

namespace lect32 {

class PageWindow;

// The packed window word 0 of a popup: bits 24-31 frame width, 16-23 frame colour index, bit 0
// shadow.
struct PopupFrame {
    static constexpr int kShadowWidth = 8;
    uint8_t width = 0;
    uint8_t colour = 0;
    bool shadow = false;

    uint32_t Pack() const;
    static PopupFrame Unpack(uint32_t word);
    static PopupFrame Of(const PageStyle& style);
    // The band the shadow adds on the right and at the bottom: 8 with the shadow, else 0.
    int ShadowBand() const { return shadow ? kShadowWidth : 0; }
};

// The popup's placement and size modes as a style gives them.
struct PopupLayout {
    static constexpr uint8_t kAtOffset = 1;
    static constexpr uint8_t kCentred = 2;
    static constexpr uint8_t kFixedSize = 1;
    uint8_t placement = 0;
    POINT offset{};
    uint8_t sizeMode = 0;
    SIZE size{};

    static PopupLayout Of(const PageStyle& style);
};

// The top-left corner of a box of 'size' beside 'anchor' (screen coordinates) on a screen of
// 'screen': centred over the anchor's middle and kept on the screen sideways; above the anchor,
// or 2 pixels below it when it does not fit above, kept on the screen downwards and never above
// its top. A box wider than the screen starts at its left edge.
POINT PlaceNearAnchor(SIZE size, const RECT& anchor, SIZE screen);

// The content size a page wants when its style names none, found by laying the page out in its
// page window: at most 9/10 of 'mainSize'; a wide and short text is narrowed step by step until
// it is at most four times as wide as it is high, or narrower would not hold it. 'layouts'
// counts the view's layouts it took.
struct PopupSize {
    int width = 0;
    int height = 0;
    int layouts = 0;
};
PopupSize AutoSize(PageWindow& page, SIZE mainSize);

}  // namespace lect32

#endif
