// The reader's program: its host, the command line as the reader reads it (the words after the
// program's name, in the reader's code page) and the reader itself.
#include <string>

#include "navigate/reader_context.h"
#include "navigate/reader_wiring.h"
#include "shell/reader_startup.h"
#include "winplat/cp1250.h"
#include "winplat/host.h"
#include "winplat/module.h"

namespace {

// The words as one line: the reader finds a path with blanks in its folders itself.
std::string CommandLineOf(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (!line.empty()) line += ' ';
        line += winplat::cp1250::fromUtf8(argv[i]);
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    winplat::host::Session host;
    if (!host.ok()) return 2;
    // Made after the host and so ended before it: the reader's parts close their devices and
    // windows while the platform still holds them.
    lect32::ReaderContext context;
    lect32::WireReader(context.navigate, context.shell.services);
    return lect32::ReaderMain(context.shell, GetModuleHandleA(nullptr), CommandLineOf(argc, argv),
                              SW_SHOWNORMAL);
}
