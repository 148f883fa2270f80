// The reader's spine: start-up in its fixed order, the message loop and the end. A program calls
// ReaderMain; tests call StartReader, drive the desktop themselves, and end with FinishReader.
#ifndef LECT32_SHELL_READER_STARTUP_H
#define LECT32_SHELL_READER_STARTUP_H

#include <string>

#include "shell/window_classes.h"
#include "winplat/user.h"

namespace lect32 {

struct ReaderServices;

inline constexpr WORD kAcceleratorTable = 1;
inline constexpr WORD kSharedBitmap = 32767;
inline constexpr int kClassRegistrationError = 2;
inline constexpr int kMainWindowError = 3;

struct ReaderStartOptions {
    // Registers the window classes instead of their own way (tests make one fail).
    ClassRegistrar registrar;
};

// Start-up up to the message loop. False when the reader must end at once (a refused document,
// a class or window that cannot be made): the exit code is then 0.
// The phases call the hooks of 'services', the reader's own, which outlive its run.
bool StartReader(ReaderServices& services, HINSTANCE instance, const std::string& commandLine, int show,
                 const ReaderStartOptions& options = {});

// Offers a message to the accelerators of the main window and then to the current modeless
// dialog; true when one of them took it (it is then not dispatched).
bool PreTranslateReaderMessage(MSG& message);

// The loop until the quit message; its wParam.
int RunReaderLoop();

// After the loop: the shared bitmap and the accelerators go, the chrome is forgotten.
void FinishReader();

// All of it: the program's exit code.
int ReaderMain(ReaderServices& services, HINSTANCE instance, const std::string& commandLine, int show);

// The window whose dialog messages the loop serves (null: none).
void SetCurrentModelessDialog(HWND dialog);
HWND CurrentModelessDialog();

// The bitmap the splitter and the dock draw from (null before the windows exist).
HBITMAP SharedBitmap();

// The instance the reader started with.
HINSTANCE ReaderInstance();

// Whether the screen has the face "Arial" for Central European text, as start-up found.
bool ArialAvailable();

// A start-up failure: string 20000 + n under caption string 1 with the warning icon; with an
// argument, the string is a format it fills.
void ShowStartupError(HWND owner, int n, const char* argument = nullptr);

}  // namespace lect32

#endif
