// The reader's program: its host, the command line as the reader reads it (the words after the
// program's name, in the reader's code page, as the platform makes them of the arguments) and the
// reader itself.
#include "navigate/reader_context.h"
#include "navigate/reader_wiring.h"
#include "shell/reader_startup.h"
#include "winplat/host.h"
#include "winplat/module.h"

int main(int argc, char** argv) {
    winplat::host::Session host;
    if (!host.ok()) return 2;
    // Made after the host and so ended before it: the reader's parts close their devices and
    // windows while the platform still holds them.
    lect32::ReaderContext context;
    lect32::WireReader(context.navigate, context.shell.services);
    const std::string commandLine = lect32::TakeProgramArguments(context.shell, argc, argv);
    return lect32::ReaderMain(context.shell, GetModuleHandleA(nullptr), commandLine, SW_SHOWNORMAL);
}
