// Windows command lines and argument vectors: cut as Windows programs cut theirs, and quoted so
// that the cut gives the arguments back.
#ifndef WINPLAT_SRC_SHELL_COMMAND_LINE_H
#define WINPLAT_SRC_SHELL_COMMAND_LINE_H

#include <string>
#include <string_view>
#include <vector>

#include "winplat/command_line.h"  // splitCommandLine

namespace winplat::shell {

// The argument as a command line holds it: unchanged unless it is empty or holds a blank, a tab
// or a quote; then quoted, with backslashes doubled where they come before a quote.
std::string quoteArgument(std::string_view argument);

// The arguments quoted and joined with blanks; the program's name (the first) only quoted when it
// holds a blank or a tab.
std::string joinCommandLine(const std::vector<std::string>& arguments);

}  // namespace winplat::shell

#endif
