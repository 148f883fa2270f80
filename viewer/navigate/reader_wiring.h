// Joins the reader's spine (start-up, the main window, shutdown) with what lies above the shell:
// the document open sequence, the navigation kernel with its requests, the page windows over the
// open document and the commands the reader has so far.
#ifndef LECT32_NAVIGATE_READER_WIRING_H
#define LECT32_NAVIGATE_READER_WIRING_H

#include "winplat/user.h"

namespace lect32 {

// Fills the shell's services for the program.
void WireReader();

// The main window's commands as far as the reader has them: open (1002), exit (1005), the
// recent documents (1100-1105); everything else goes to the current page window.
void OnReaderCommand(UINT command);

}  // namespace lect32

#endif
