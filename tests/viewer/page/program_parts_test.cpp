// The parts up to the page layer's the program's tests find in force when they make none of their
// own.
#include "page/page_parts.h"
#include "search/search_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"
#include "viewer/program_parts.h"

namespace {

struct PageProgramParts {
    lect32::StoreParts store;
    lect32::TextParts text;
    lect32::SearchParts search;
    lect32::PageParts page{store};
};

[[maybe_unused]] ::testing::Environment* const keptPageParts = lect32_tests::KeepProgramParts<PageProgramParts>();

}  // namespace
