// The parts up to the shell's the program's tests find in force when they make none of their own.
#include "page/page_parts.h"
#include "search/search_parts.h"
#include "shell/shell_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"
#include "viewer/program_parts.h"

namespace {

// The chrome's fonts take the faces of the program's text parts, and the main window's menu hooks
// go to the program's store, as a reader's context ties them.
struct ShellProgramParts {
    ShellProgramParts() {
        shell.documentFonts = &text.documentFonts;
        shell.store = &store;
    }
    lect32::StoreParts store;
    lect32::TextParts text;
    lect32::SearchParts search;
    lect32::PageParts page{store};
    lect32::ShellParts shell;
};

[[maybe_unused]] ::testing::Environment* const keptShellParts = lect32_tests::KeepProgramParts<ShellProgramParts>();

}  // namespace
