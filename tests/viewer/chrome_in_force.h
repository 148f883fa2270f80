// The chrome set of the shell's parts in force, for the tests that stand in for a reader's windows
// with the parts their test program keeps in force (viewer/program_parts.h). The reader's own code
// is handed its parts and never asks which are in force.
#ifndef LECT32_TESTS_CHROME_IN_FORCE_H
#define LECT32_TESTS_CHROME_IN_FORCE_H

#include "shell/main_chrome.h"
#include "shell/shell_parts.h"
#include "shell/shell_parts_in_force.h"

namespace lect32_tests {

inline lect32::MainChrome& Chrome() { return lect32::ShellPartsInForce().chrome; }

// Forgets every handle of the set in force (a test starts afresh).
inline void ResetChrome() { Chrome() = lect32::MainChrome{.settings = &lect32::ShellPartsInForce().viewSettings}; }

}  // namespace lect32_tests

#endif
