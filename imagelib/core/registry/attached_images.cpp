// The mask and transparency image an image owns, and the check that keeps owners from forming a
// circle.
#include "core/registry/attached_images.h"

#include <algorithm>
#include <vector>

#include "core/registry/image_registry.h"

namespace pixmill {
namespace {

// Whether 'target' can be reached from 'from' through the images that 'from' owns (frames, mask,
// transparency image, rotated copy, saved area), 'from' itself included. Owning such a chain back
// would make an image release itself. An image that cannot be looked at counts as reaching, so a
// doubtful attachment is refused rather than risked.
bool ownsTransitively(PxlImageId from, PxlImageId target) {
    std::vector<PxlImageId> pending{from};
    std::vector<PxlImageId> seen;
    while (!pending.empty()) {
        const PxlImageId id = pending.back();
        pending.pop_back();
        if (id == target) return true;
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        seen.push_back(id);
        ImageLock image = lockImage(id, Access::Read);
        if (!image) return true;
        for (PxlImageId link : {image->nextFrame.get(), image->mask.get(), image->transparencyImage.get(),
                                image->rotatedImage.get(), image->savedArea.get()}) {
            if (link) pending.push_back(link);
        }
    }
    return false;
}

// Whether 'candidate' may become a mask or transparency image of 'image': 1 or 8 bits, the
// picture's size, and not owning the picture already.
bool attachable(const ImageRecord& image, PxlImageId candidate) {
    {
        ImageLock c = lockImage(candidate, Access::Read);
        if (!c || !c->header) return false;
        if (c->bitCount() != 1 && c->bitCount() != 8) return false;
        if (c->width() != image.width() || c->height() != image.height()) return false;
    }
    return !ownsTransitively(candidate, image.id);
}

}  // namespace

int16_t attachImage(PxlImageId id, PxlImageId candidate, AttachedField field) {
    ImageLock image = lockImage(id, Access::Write);
    if (!image || !image->header) return 0;
    OwnedImageId& slot = field == AttachedField::Mask ? image->mask : image->transparencyImage;
    slot.reset();
    if (candidate == 0 || !attachable(*image, candidate)) return 0;
    slot.reset(candidate);
    return 1;
}

PxlImageId transparencyImageOf(PxlImageId id) {
    ImageLock image = lockImage(id, Access::Read);
    return image ? image->transparencyImage : 0;
}

}  // namespace pixmill
