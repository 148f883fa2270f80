/*
 * Reaches the program objects of the reader context currently in force.
 */
#include "navigate/program_objects.h"

#include "navigate/navigate_parts.h"

namespace lect32 {

ProgramObjects& Program() { return NavigatePartsInForce().program; }

}  // namespace lect32
