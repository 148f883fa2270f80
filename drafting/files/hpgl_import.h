// ImportHpgl: a plotter file's lines, arcs, circles, filled polygons and labels added to the
// drawing, in plotter units as they stand in the file. Every entity goes on the layer of the pen
// that drew it, colour "by layer", with the pen's width; the user's current properties are the
// same afterwards.
//
// A pen instruction moves the pen once, to its first pair (the rest of a coordinate list is left
// out and logged); an arc is drawn whether the pen is up or down and leaves the pen at its far
// end; a circle or arc of radius 0 ends the reading (logged), what came before it stays. A
// polygon's outline is drawn by EP as its fill is by FP (closed unless the pen was lifted before
// the polygon ended), label sizes (centimetres in the file) are converted to plotter units, and
// the plotter's device-control sequences are passed over. Instructions the import does not take
// (relative plotting, scaling, the plotter's own set-up) are counted in the log. The reasons are
// in drafting/README.md ("HPGL import").
#ifndef LINEWORK_FILES_HPGL_IMPORT_H
#define LINEWORK_FILES_HPGL_IMPORT_H

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/entity_adders.h"

namespace linework {

// The I/O result of the open, also left in the status word (integer 8, which is 2 while the
// import runs). A file that cannot be read adds nothing. After a read file the last undoable
// operation is "hpglin", which takes back everything the import added. When instructions were
// left out, their lines are written to HPGLIN.LOG beside the file (else in the program folder);
// a log that cannot be written never stops the import.
int32_t ImportHpgl(AdderContext& context, std::string_view fileName);

// The import over a file's bytes. Lines for the log (Windows-1250 text) are appended to 'log'.
void ImportHpglBytes(AdderContext& context, std::span<const uint8_t> file, std::vector<std::string>& log);

}  // namespace linework

#endif
