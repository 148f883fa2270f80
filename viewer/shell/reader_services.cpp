/*
 * Hands out the services of the shell parts in force.
 */
#include "shell/reader_services.h"

#include "shell/shell_parts.h"

namespace lect32 {

ReaderServices& Services() { return ShellPartsInForce().services; }

}  // namespace lect32
