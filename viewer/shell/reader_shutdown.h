// What the reader puts in order as it ends: the document's embedded fonts removed, the sound
// player closed, the document put at the head of the recent list, the cursors destroyed.
#ifndef LECT32_SHELL_READER_SHUTDOWN_H
#define LECT32_SHELL_READER_SHUTDOWN_H

namespace lect32 {

struct ReaderServices;

// Calls the shutdown hooks of 'services', the reader's own.
void ShutdownCleanup(const ReaderServices& services);

}  // namespace lect32

#endif
