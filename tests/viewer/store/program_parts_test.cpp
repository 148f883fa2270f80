// The store's parts the program's tests find in force when they make none of their own.
#include "store/system/store_parts.h"
#include "viewer/program_parts.h"

namespace {

struct StoreProgramParts {
    lect32::StoreParts store;
};

[[maybe_unused]] ::testing::Environment* const keptStoreParts = lect32_tests::KeepProgramParts<StoreProgramParts>();

}  // namespace
