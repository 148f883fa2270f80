#include "page/media/object_sounds.h"

namespace lect32 {

int16_t ObjectStateSound(const PageObject& o, ObjectState state, const ObjectSoundSource* defaults) {
    // The record's bytes 31 and 33 hold the object's own sounds of the two states.
    const int16_t own = state == ObjectState::Hover ? o.reserved31 : state == ObjectState::Pressed ? o.reserved33 : -1;
    if (state == ObjectState::None || own != -1) return own;
    const ObjectSounds sounds = defaults && *defaults ? (*defaults)() : ObjectSounds{};
    return state == ObjectState::Hover ? sounds.hover : sounds.press;
}

}  // namespace lect32
