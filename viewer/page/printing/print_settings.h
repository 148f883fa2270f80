// What printing keeps between runs besides its options: the printer's settings blocks the print
// dialog handed back (DEVMODEA and DEVNAMES), given to the next dialog; and the reader's print
// dialog template as the block the dialog takes.
#ifndef LECT32_PAGE_PRINT_SETTINGS_H
#define LECT32_PAGE_PRINT_SETTINGS_H

#include "winplat/owners.h"
#include "winplat/types.h"

namespace lect32 {

class PrinterSetup {
public:
    // Takes the blocks a dialog handed back; a block that replaces a kept one frees it.
    void Keep(HGLOBAL devMode, HGLOBAL devNames);
    HGLOBAL DevMode() const { return devMode_.get(); }
    HGLOBAL DevNames() const { return devNames_.get(); }

private:
    winplat::GlobalBlock devMode_;
    winplat::GlobalBlock devNames_;
};

// The printer setup dialog with the settings kept in 'setup', which keeps what it hands back;
// false when cancelled.
bool PrintSetup(HWND owner, PrinterSetup& setup);

// The print dialog template (resource 1538) copied into a block of its own; none when the
// program has no such resource.
winplat::GlobalBlock LoadPrintDialogTemplate();

}  // namespace lect32

#endif
