// What the reader puts in order as it ends: the document's embedded fonts removed, the sound
// player closed, the document put at the head of the recent list, the cursors destroyed.
#ifndef LECT32_SHELL_READER_SHUTDOWN_H
#define LECT32_SHELL_READER_SHUTDOWN_H

#include "winplat/user.h"

namespace lect32 {

class CursorSet;
struct ReaderServices;

// Calls the shutdown hooks of 'services', the reader's own, and destroys its 'cursors' (null:
// none); the recent list is rebuilt in the File menu of its 'main' window (null: none).
void ShutdownCleanup(const ReaderServices& services, CursorSet* cursors, HWND main);

}  // namespace lect32

#endif
