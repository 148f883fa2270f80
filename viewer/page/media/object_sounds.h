// The sounds page objects play when the mouse comes over them (hover) and presses them: the
// object's own (record bytes 31 and 33, entries of the document's sound list), else the
// document's two defaults (page_services.h). Without a source the document has none.
#ifndef LECT32_PAGE_OBJECT_SOUNDS_H
#define LECT32_PAGE_OBJECT_SOUNDS_H

#include <cstdint>

#include "page/model/object_input_state.h"
#include "page/model/page_object.h"
#include "page/model/page_services.h"

namespace lect32 {

// The sound entry object 'o' plays on taking 'state', its own else the source's default
// ('defaults' null or empty: none); -1 for none.
int16_t ObjectStateSound(const PageObject& o, ObjectState state, const ObjectSoundSource* defaults);

}  // namespace lect32

#endif
