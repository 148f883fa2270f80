// A printer mode as a program asks for one: a virtual printer ("PNG" or "PDF") at a resolution,
// on A4 portrait unless told otherwise; and the same in a movable block, as a program keeps the
// setup from an earlier print dialog.
#ifndef TESTS_SUPPORT_PRINTER_MODE_H
#define TESTS_SUPPORT_PRINTER_MODE_H

#include <algorithm>
#include <cstring>

#include "winplat/commdlg.h"
#include "winplat/memory.h"
#include "winplat/owners.h"

namespace printer_mode {

inline DEVMODEA At(const char* device, short dotsPerInch, short paper = DMPAPER_A4,
                   short orientation = DMORIENT_PORTRAIT) {
    DEVMODEA mode{};
    std::memcpy(mode.dmDeviceName, device, std::min(std::strlen(device), sizeof mode.dmDeviceName - 1));
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_PRINTQUALITY | DM_PAPERSIZE | DM_ORIENTATION;
    mode.dmPrintQuality = dotsPerInch;
    mode.dmPaperSize = paper;
    mode.dmOrientation = orientation;
    return mode;
}

inline HGLOBAL BlockAt(const char* device, short dotsPerInch, short paper = DMPAPER_A4,
                       short orientation = DMORIENT_PORTRAIT) {
    const HGLOBAL block = GlobalAlloc(GHND, sizeof(DEVMODEA));
    const winplat::GlobalPin pin(block);
    const DEVMODEA mode = At(device, dotsPerInch, paper, orientation);
    std::memcpy(pin.data(), &mode, sizeof mode);
    return block;
}

}  // namespace printer_mode

#endif
