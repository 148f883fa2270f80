// What the person chose in the print dialog, kept between print runs: the range (the current
// page, the current contents item with its sub-items, the whole document or the marked block),
// the scale, whether every page starts a new sheet and whether page backgrounds are left out.
// The dialog is the platform's print dialog with the reader's own controls (template "#1538")
// around its standard ones; the hook below fills them from the options and reads them back.
#ifndef LECT32_PAGE_PRINT_OPTIONS_H
#define LECT32_PAGE_PRINT_OPTIONS_H

#include <cstdint>

#include "winplat/types.h"

namespace lect32 {

struct PrintOptions {
    // Input flags: what the dialog must not offer this time.
    static constexpr uint8_t kNoCurrentPage = 0x01;
    static constexpr uint8_t kNoContentsItem = 0x02;
    static constexpr uint8_t kNoMarkedBlock = 0x04;
    static constexpr uint8_t kTextObject = 0x10;
    // Ranges.
    static constexpr uint8_t kCurrentPage = 1;
    static constexpr uint8_t kContentsItem = 2;
    static constexpr uint8_t kWholeDocument = 3;
    static constexpr uint8_t kMarkedBlock = 4;
    static constexpr int16_t kMinScale = 10;
    static constexpr int16_t kMaxScale = 500;

    uint8_t inputFlags = 0;
    uint8_t range = kCurrentPage;
    int16_t scale = 100;
    uint8_t newSheet = 0;
    uint8_t ignoreBackgrounds = 0;
};

// The dialog's controls of its own.
inline constexpr int kPrintPageRadio = 3001;
inline constexpr int kPrintContentsRadio = 3002;
inline constexpr int kPrintDocumentRadio = 3003;
inline constexpr int kPrintBlockRadio = 3004;
inline constexpr int kPrintNewSheetCheck = 2001;
inline constexpr int kPrintNoBackgroundsCheck = 2002;
inline constexpr int kPrintScaleEdit = 2003;
// The reader's print dialog template.
inline constexpr WORD kPrintDialogTemplate = 1538;

// A scale typed in percent held to 10..500.
int16_t ClampPrintScale(long typed);

// The print dialog's hook. PRINTDLGA's lCustData points to the PrintOptions it fills the controls
// from on WM_INITDIALOG and reads them back into on OK; it answers 0 so that the dialog's own
// handling goes on.
UINT_PTR CALLBACK PrintDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace lect32

#endif
