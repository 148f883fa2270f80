// LoadSlide: a vector slide (a picture of vectors and filled polygons in screen units, default
// extension ".SLD") added to the drawing: each vector as a two-point polyline and each filled
// polygon as a solid-patterned polyline, scaled so that the slide's aspect ratio is kept. The
// file's words are little-endian; a slide written with the other byte order is refused.
#ifndef LINEWORK_FILES_SLIDE_READER_H
#define LINEWORK_FILES_SLIDE_READER_H

#include <cstdint>
#include <span>
#include <string_view>

#include "drawing/entity_adders.h"
#include "files/drawing_file_reader.h"

namespace linework {

// The status the load leaves in the status word (integer 8, 2 while it runs): the I/O result of
// the open, 99 for a file that is not a slide (message 123 names the file and nothing changes), 100 when
// the file ends inside a record (what came before stays). The current properties are the user's
// again afterwards, and the last undoable operation is "lslide", which takes the slide back.
int32_t LoadSlide(AdderContext& context, DrawingMessages& messages, std::string_view fileName);

// The same over a file's bytes; 'fileName' (the completed name) is what a refusal names.
int32_t LoadSlideBytes(AdderContext& context, DrawingMessages& messages, std::span<const uint8_t> file,
                       std::string_view fileName = {});

}  // namespace linework

#endif
