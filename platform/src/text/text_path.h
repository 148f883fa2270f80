// Text taken into a path: between BeginPath and EndPath text output draws nothing and its glyph
// runs are kept in the DC; FillPath then fills their outlines with the DC's brush. A vector device
// takes them as shapes, so a copy of a word drawn that way (a shadow) is no text a reader of the
// page finds or copies. Only text goes into a path here; lines, fills and pictures drawn inside the
// bracket draw as they do outside it.
#ifndef WINPLAT_SRC_TEXT_TEXT_PATH_H
#define WINPLAT_SRC_TEXT_TEXT_PATH_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gdi/objects.h"
#include "gdi/vector_device.h"

namespace winplat::text {

// One text output of the bracket, in device coordinates: its characters at their pens on the
// baseline, in the font they were drawn with, and the same as outlines when the face has them.
struct PathRun {
    std::shared_ptr<gdi::FontObject> font;
    std::string text;
    std::vector<int64_t> penX;
    int64_t baseline = 0;
    std::optional<gdi::VectorGlyphs> outlines;
    std::vector<gdi::DeviceRect> lines;  // the font's underline and strike-out
};

struct TextPath {
    bool open = true;  // between BeginPath and EndPath
    std::vector<PathRun> runs;
};

// The DC's path while its bracket is open, taking text output; null otherwise.
TextPath* openPath(gdi::DeviceContextObject& dc);

}  // namespace winplat::text

#endif
