// The page parts a reader test program keeps in force (its program_parts_test.cpp) for the tests
// that make no reader of their own, and the ones a test's own parts or context put in force while
// they live. The reader's code never asks for them: whatever runs a reader hands its parts down
// from the context that owns them.
#ifndef LECT32_TESTS_PAGE_PARTS_IN_FORCE_H
#define LECT32_TESTS_PAGE_PARTS_IN_FORCE_H

#include "page/page_parts.h"
#include "store/system/parts_in_force.h"

namespace lect32 {

inline PageParts& PagePartsInForce() { return PartsInForce<PageParts>::Get(); }

}  // namespace lect32

#endif
