// Every layer's parts of the reader, for the fuzz targets that go through the document group or
// the navigation: a whole reader's context, made afresh for each input, so that no input sees
// what another left.
#ifndef LECT32_FUZZ_READER_PARTS_H
#define LECT32_FUZZ_READER_PARTS_H

#include "navigate/reader_context.h"

namespace lect32_fuzz {

using AllLayersParts = lect32::ReaderContext;

}  // namespace lect32_fuzz

#endif
