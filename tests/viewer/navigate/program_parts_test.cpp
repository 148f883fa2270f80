// The parts of every layer the program's tests find in force when they make no reader of their
// own: made one by one, without the context's ties between them (a test that wants a whole reader
// makes a ReaderContext).
#include "navigate/navigate_parts.h"
#include "page/page_parts.h"
#include "search/search_parts.h"
#include "shell/shell_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"
#include "viewer/program_parts.h"

namespace {

struct NavigateProgramParts {
    lect32::StoreParts store;
    lect32::TextParts text;
    lect32::SearchParts search;
    lect32::PageParts page{store};
    lect32::ShellParts shell;
    lect32::NavigateParts navigate{store, text, search, page, shell};
};

[[maybe_unused]] ::testing::Environment* const keptNavigateParts = lect32_tests::KeepProgramParts<NavigateProgramParts>();

}  // namespace
