// Every layer's parts of the reader, for the fuzz targets that go through the document group or
// the navigation: made afresh for each input, so that no input sees what another left.
#ifndef LECT32_FUZZ_READER_PARTS_H
#define LECT32_FUZZ_READER_PARTS_H

#include "navigate/navigate_parts.h"
#include "page/page_parts.h"
#include "search/search_parts.h"
#include "shell/shell_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

namespace lect32_fuzz {

struct AllLayersParts {
    lect32::StoreParts store;
    lect32::TextParts text;
    lect32::SearchParts search;
    lect32::PageParts page{store};
    lect32::ShellParts shell;
    lect32::NavigateParts navigate{store, page, shell};
};

}  // namespace lect32_fuzz

#endif
