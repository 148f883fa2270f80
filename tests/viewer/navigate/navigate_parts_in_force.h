// The navigation parts a reader test program keeps in force (program_parts_test.cpp) for the tests
// that make no reader of their own. The reader's code never asks for them: whatever runs a reader
// hands its parts down from the context that owns them.
#ifndef LECT32_TESTS_NAVIGATE_PARTS_IN_FORCE_H
#define LECT32_TESTS_NAVIGATE_PARTS_IN_FORCE_H

#include "navigate/navigate_parts.h"
#include "store/system/parts_in_force.h"

namespace lect32 {

inline NavigateParts& NavigatePartsInForce() { return PartsInForce<NavigateParts>::Get(); }

}  // namespace lect32

#endif
