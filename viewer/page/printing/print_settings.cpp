/*
 * Runs the printer setup dialog with the printer settings blocks a PrinterSetup keeps, and keeps
 * whatever blocks the dialog hands back for the next run. It also copies the reader's print dialog
 * template resource into a movable global block of its own.
 */
#include "page/printing/print_settings.h"

#include <cstring>

#include "page/printing/print_options.h"
#include "winplat/commdlg.h"
#include "winplat/memory.h"
#include "winplat/module.h"
#include "winplat/resources.h"

namespace lect32 {
namespace {

constexpr char kProgramModule[] = "lect32.exe";

// A block kept before stays when the dialog wrote into it in place.
void Replace(winplat::GlobalBlock& kept, HGLOBAL given) {
    // When the dialog wrote into the kept block in place, it hands back the same handle. Only a
    // different handle replaces the kept block.
    if (given == kept.get()) return;
    kept.reset(given);
}

}  // namespace

void PrinterSetup::Keep(HGLOBAL devMode, HGLOBAL devNames) {
    Replace(devMode_, devMode);
    Replace(devNames_, devNames);
}

bool PrintSetup(HWND owner, PrinterSetup& setup) {
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.hDevMode = setup.DevMode();
    dialog.hDevNames = setup.DevNames();
    dialog.Flags = PD_PRINTSETUP;
    const BOOL chosen = PrintDlgA(&dialog);
    // The handles are kept even when the dialog is cancelled, because the record holds whatever
    // the dialog left in it after the call.
    setup.Keep(dialog.hDevMode, dialog.hDevNames);
    return chosen != FALSE;
}

winplat::GlobalBlock LoadPrintDialogTemplate() {
    const HMODULE module = GetModuleHandleA(kProgramModule);
    const HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(kPrintDialogTemplate), RT_DIALOG);
    if (!found) return {};
    const void* bytes = LockResource(LoadResource(module, found));
    const DWORD size = SizeofResource(module, found);
    if (!bytes || size == 0) return {};
    // The block is movable, so it must be pinned to get a pointer to copy into. A failed
    // allocation leaves the pin without data, and then the function returns none.
    winplat::GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, size));
    const winplat::GlobalPin pin(block.get());
    if (!pin.data()) return {};
    std::memcpy(pin.data(), bytes, size);
    return block;
}

}  // namespace lect32
