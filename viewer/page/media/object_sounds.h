// The sounds page objects play when the mouse comes over them (hover) and presses them: the
// object's own (record bytes 31 and 33, entries of the document's sound list), else the
// document's two defaults, which the program around the pages hands in once it has the document's
// properties. Without a source the document has none.
#ifndef LECT32_PAGE_OBJECT_SOUNDS_H
#define LECT32_PAGE_OBJECT_SOUNDS_H

#include <cstdint>
#include <functional>

#include "page/model/object_input_state.h"
#include "page/model/page_object.h"

namespace lect32 {

struct ObjectSounds {
    int16_t hover = -1;
    int16_t press = -1;
};

using ObjectSoundSource = std::function<ObjectSounds()>;
void SetObjectSoundSource(ObjectSoundSource source);
ObjectSounds DefaultObjectSounds();

// The sound entry object 'o' plays on taking 'state'; -1 for none.
int16_t ObjectStateSound(const PageObject& o, ObjectState state);

}  // namespace lect32

#endif
