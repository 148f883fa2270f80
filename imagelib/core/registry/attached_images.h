// The images an image owns beside its picture: its mask and its transparency image. Attaching one
// is refused when it would make a chain of owners lead back to the image itself.
#ifndef PIXMILL_CORE_ATTACHED_IMAGES_H
#define PIXMILL_CORE_ATTACHED_IMAGES_H

#include <cstdint>

#include "pixmill/pixmill.h"

namespace pixmill {

enum class AttachedField { Mask, TransparencyImage };

// Gives up the field's old image, then owns the candidate when it fits (1 or 8 bits, the picture's
// size, not owning the picture already): 1, or 0 when refused. The caller hands its reference
// over either way; id 0 just clears the field.
int16_t attachImage(PxlImageId id, PxlImageId candidate, AttachedField field);

// The image's transparency image (not a new reference), or 0.
PxlImageId transparencyImageOf(PxlImageId id);

}  // namespace pixmill

#endif
