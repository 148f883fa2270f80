// The reader's spine: start-up in its fixed order, the message loop and the end. A program calls
// ReaderMain; tests call StartReader, drive the desktop themselves, and end with FinishReader.
#ifndef LECT32_SHELL_READER_STARTUP_H
#define LECT32_SHELL_READER_STARTUP_H

#include <string>

#include "shell/window_classes.h"
#include "winplat/user.h"

namespace lect32 {

struct ShellParts;
struct ReaderStartupState;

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
// The windows go into the reader's 'shell' parts, what start-up loads is kept there, and the
// phases call the hooks of their services; the parts are the reader's own and outlive its run.
bool StartReader(ShellParts& shell, HINSTANCE instance, const std::string& commandLine, int show,
                 const ReaderStartOptions& options = {});

// Offers a message to the menu bar and the accelerators of the reader's main window and then to
// its current modeless dialog; true when one of them took it (it is then not dispatched).
bool PreTranslateReaderMessage(ShellParts& shell, MSG& message);

// The loop until the quit message; its wParam.
int RunReaderLoop(ShellParts& shell);

// After the loop: the shared bitmap and the accelerators go, the chrome is forgotten.
void FinishReader(ShellParts& shell);

// The program's own arguments (as the system hands them over) as the reader's command line, made
// by the platform; a word the reader's code page cannot hold is kept in 'shell' for the first
// document's open to tell, and no document opens.
std::string TakeProgramArguments(ShellParts& shell, int argc, const char* const* argv);

// All of it: the program's exit code. While it runs, a termination signal ends the reader as
// logging off would (its loops, modal ones too, unwind and it returns 0).
int ReaderMain(ShellParts& shell, HINSTANCE instance, const std::string& commandLine, int show);

// The window whose dialog messages the loop serves (null: none).
void SetCurrentModelessDialog(ReaderStartupState& startup, HWND dialog);
HWND CurrentModelessDialog(const ReaderStartupState& startup);

// A start-up failure: string 20000 + n of the module 'instance' under its caption string 1 with
// the warning icon; with an argument, the string is a format it fills.
void ShowStartupError(HINSTANCE instance, HWND owner, int n, const char* argument = nullptr);

}  // namespace lect32

#endif
