// The parts up to the search core's the program's tests find in force when they make none of
// their own.
#include "search/search_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"
#include "viewer/program_parts.h"

namespace {

struct SearchProgramParts {
    lect32::StoreParts store;
    lect32::TextParts text;
    lect32::SearchParts search;
};

[[maybe_unused]] ::testing::Environment* const keptSearchParts = lect32_tests::KeepProgramParts<SearchProgramParts>();

}  // namespace
