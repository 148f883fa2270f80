// Joins the reader's spine (start-up, the main window, shutdown) with what lies above the shell:
// the document open sequence, the navigation kernel with its requests, the page windows over the
// open document and the main window's commands with their states.
#ifndef LECT32_NAVIGATE_READER_WIRING_H
#define LECT32_NAVIGATE_READER_WIRING_H

#include "winplat/user.h"

namespace lect32 {

// Fills the shell's services for the program.
void WireReader();

}  // namespace lect32

#endif
