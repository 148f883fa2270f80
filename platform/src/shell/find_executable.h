// What FindExecutableA reads of a desktop entry.
#ifndef WINPLAT_SRC_SHELL_FIND_EXECUTABLE_H
#define WINPLAT_SRC_SHELL_FIND_EXECUTABLE_H

#include <string>
#include <string_view>

namespace winplat::shell {

// The program of an Exec line: its first word, which may be quoted (a backslash inside the quotes
// takes the next character as it is); "" for an empty line.
std::string programOfExecLine(std::string_view line);

}  // namespace winplat::shell

#endif
