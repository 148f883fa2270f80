#include "page/media/object_sounds.h"
#include "page/page_parts.h"

#include <utility>

namespace lect32 {
namespace {

ObjectSoundSource& source() { return PagePartsInForce().objectSoundSource; }

}  // namespace

void SetObjectSoundSource(ObjectSoundSource given) { source() = std::move(given); }

ObjectSounds DefaultObjectSounds() { return source() ? source()() : ObjectSounds{}; }

int16_t ObjectStateSound(const PageObject& o, ObjectState state) {
    // The record's bytes 31 and 33 hold the object's own sounds of the two states.
    const int16_t own = state == ObjectState::Hover ? o.reserved31 : state == ObjectState::Pressed ? o.reserved33 : -1;
    if (state == ObjectState::None || own != -1) return own;
    const ObjectSounds defaults = DefaultObjectSounds();
    return state == ObjectState::Hover ? defaults.hover : defaults.press;
}

}  // namespace lect32
