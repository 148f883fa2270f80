// The page's layers' parts a fuzz target of page records reads each input with (and makes its
// seeds with): made afresh for each, so that no input sees what another left.
#ifndef LECT32_FUZZ_PAGE_PARTS_H
#define LECT32_FUZZ_PAGE_PARTS_H

#include "page/page_parts.h"
#include "search/search_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

namespace lect32_fuzz {

struct PageLayersParts {
    lect32::StoreParts store;
    lect32::TextParts text;
    lect32::SearchParts search;
    lect32::PageParts page{store};
};

}  // namespace lect32_fuzz

#endif
