// The store's and the text engine's parts the program's tests find in force when they make none
// of their own.
#include "store/system/store_parts.h"
#include "text/text_parts.h"
#include "viewer/program_parts.h"

namespace {

struct TextProgramParts {
    lect32::StoreParts store;
    lect32::TextParts text;
};

[[maybe_unused]] ::testing::Environment* const keptTextParts = lect32_tests::KeepProgramParts<TextProgramParts>();

}  // namespace
