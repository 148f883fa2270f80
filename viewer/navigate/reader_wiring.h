// Joins the reader's spine (start-up, the main window, shutdown) with what lies above the shell:
// the document open sequence, the navigation kernel with its requests, the page windows over the
// open document and the main window's commands with their states.
#ifndef LECT32_NAVIGATE_READER_WIRING_H
#define LECT32_NAVIGATE_READER_WIRING_H

#include "winplat/user.h"

namespace lect32 {

struct NavigateParts;
struct ReaderServices;

// Fills the reader's shell 'services': the page windows, the search and the sound player they are
// handed are those of 'parts' (and of the store's and page's parts it was made over), which, with
// the services, outlive the reader's run.
void WireReader(NavigateParts& parts, ReaderServices& services);

}  // namespace lect32

#endif
