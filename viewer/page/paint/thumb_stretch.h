// A scroller's thumb picture stretched to a new length (PlanThumbStretch): the top half of its
// rows copied, its middle row repeated, its bottom rows copied below, into a 24-bit image of the
// picture's width; a transparent picture's mask (or transparency image) is stretched the same
// way and attached to the new image.
#ifndef LECT32_PAGE_THUMB_STRETCH_H
#define LECT32_PAGE_THUMB_STRETCH_H

#include <cstdint>

namespace lect32 {

// The new image's id (the caller owns it); 0 when the picture or an image cannot be had.
uint16_t StretchThumbPicture(uint16_t picture, int length);

}  // namespace lect32

#endif
