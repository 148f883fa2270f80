// A Windows command line cut into its arguments, for programs that read their own command line
// (GetCommandLineA) the way the platform cuts it when it starts a program.
#ifndef WINPLAT_COMMAND_LINE_H
#define WINPLAT_COMMAND_LINE_H

#include <string>
#include <string_view>
#include <vector>

#include "winplat/types.h"

namespace winplat::shell {

// The arguments of a command line. The first, the program's name, ends at a blank or tab outside
// double quotes, which are dropped; nothing else is special in it (a path keeps its
// backslashes). In the others, 2n backslashes before a quote give n and the quote opens or closes
// a quoted part, 2n + 1 give n and a literal quote, backslashes before anything else stay as
// written; "" inside a quoted part gives one quote and ends the part. A line that ends inside
// quotes ends its last argument there.
WINPLAT_API std::vector<std::string> splitCommandLine(std::string_view line);

// This program's own arguments after its name (UTF-8, as the host hands them over) as a Windows
// program's WinMain gets its command line: each in cp1250, an absolute host path that exists in
// the drive form that names it, joined with blanks as they came (no quotes are added: a program
// that reads the line finds blanks inside a path itself). GetCommandLineA makes its line of the
// same words.
struct ProgramArguments {
    std::string line;
    // The first argument cp1250 cannot hold, named by cp1250::fromUtf8Marked; empty when every
    // one fits. It stands in 'line' with a '?' for each character that does not fit.
    std::string unheld;
};
WINPLAT_API ProgramArguments programArguments(int argc, const char* const* argv);

}  // namespace winplat::shell

#endif
