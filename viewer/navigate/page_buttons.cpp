/*
 * Carries out a page button by its number. Buttons 1-13 become WM_COMMAND messages to the main
 * window through a table, 14 and 15 become WM_SYSCOMMAND sizing, 16-18 move through the navigation
 * kernel, and 19, 20 and 22 drive the sound player. Popups are closed before any button 1-18 acts.
 */
#include "navigate/page_buttons.h"

#include <array>

#include "navigate/navigation_kernel.h"
#include "page/media/sound_player.h"
#include "winplat/refusal.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: page buttons");

// The commands of buttons 1-13, by number; 0: none.
constexpr std::array<UINT, 14> kButtonCommands = {0, 1003, 1017, 1019, 1021, 1018, 1004, 1006, 1020, 1028, 0, 1013, 1005, 1027};
constexpr int16_t kLastCommandButton = 13;
constexpr int16_t kLastClosingButton = 18;

enum : int16_t {
    kButtonMinimise = 14,
    kButtonMaximise = 15,
    kButtonNextPage = 16,
    kButtonPreviousPage = 17,
    kButtonParentPage = 18,
    kButtonBothSounds = 19,
    kButtonBackgroundSound = 20,
    kButtonClosePopup = 21,
    kButtonStopSound = 22,
};

int SendCommand(HWND main, UINT command) {
    if (command == 0) return 0;
    if (!main) return refuse(0, "there is no main window for command " + std::to_string(command));
    SendMessageA(main, WM_COMMAND, command, 0);
    return 1;
}

// The frame carries the reader's maximised state; the main window lies over it.
bool ReaderMaximised(HWND main) {
    // GW_OWNER gives the frame; without one, the main window's own state is used.
    const HWND frame = GetWindow(main, GW_OWNER);
    return IsZoomed(frame ? frame : main) != 0;
}

int SystemCommand(HWND main, WPARAM command) {
    if (!main) return refuse(0, "there is no main window to size");
    // Maximise works as a toggle: when the reader is already maximised, button 15 restores it
    // instead.
    if (command == SC_MAXIMIZE && ReaderMaximised(main)) command = SC_RESTORE;
    SendMessageA(main, WM_SYSCOMMAND, command, 0);
    return 1;
}

int Sound(SoundPlayer& player, int16_t button) {
    switch (button) {
        case kButtonBothSounds: player.ToggleSound(true, true); return 1;
        case kButtonBackgroundSound: player.ToggleSound(false, true); return 1;
        // Only button 22 reaches this default, because DoButtonCommand passes only 19, 20 and 22
        // here.
        default: player.Stop(); return 1;
    }
}

}  // namespace

int DoButtonCommand(NavigationKernel& kernel, SoundPlayer& sounds, HWND main, int16_t button) {
    // Closing comes before the action, so Back (button 1) acts on the page without its popups.
    // Button 21 lies outside this range because it closes only the top popup.
    if (button >= 1 && button <= kLastClosingButton) kernel.CloseAllPopups();
    if (button >= 1 && button <= kLastCommandButton) return SendCommand(main, kButtonCommands[static_cast<size_t>(button)]);
    switch (button) {
        case kButtonMinimise: return SystemCommand(main, SC_MINIMIZE);
        case kButtonMaximise: return SystemCommand(main, SC_MAXIMIZE);
        case kButtonNextPage: return kernel.GoToRelatedPage(NavigationKernel::kNextPage);
        case kButtonPreviousPage: return kernel.GoToRelatedPage(NavigationKernel::kPreviousPage);
        case kButtonParentPage: return kernel.GoToRelatedPage(NavigationKernel::kParentPage);
        case kButtonBothSounds:
        case kButtonBackgroundSound:
        case kButtonStopSound: return Sound(sounds, button);
        case kButtonClosePopup: return kernel.CloseTopPopup() ? 1 : 0;
        default: return refuse(0, "no page button " + std::to_string(button));
    }
}

}  // namespace lect32
