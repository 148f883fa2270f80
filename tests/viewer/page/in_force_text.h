// What a view of a test that makes no reader of its own lays out and paints with: the text parts
// the test program keeps in force (a view is never made without parts).
#ifndef LECT32_TESTS_PAGE_IN_FORCE_TEXT_H
#define LECT32_TESTS_PAGE_IN_FORCE_TEXT_H

#include "page/layout/document_view.h"
#include "text/text_parts.h"
#include "../text/text_parts_in_force.h"

namespace page_support {

inline lect32::ViewServices InForceText() { return lect32::ViewServices{nullptr, nullptr, {}, &lect32::TextPartsInForce()}; }

}  // namespace page_support

#endif
