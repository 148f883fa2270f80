#include "shell/reader_startup.h"

#include <cstdio>

#include "page/view/cursor_set.h"
#include "shell/caption_bar.h"
#include "shell/exit_splash.h"
#include "shell/main_caption.h"
#include "shell/main_chrome.h"
#include "shell/main_windows.h"
#include "shell/reader_services.h"
#include "shell/shell_parts.h"
#include "shell/view_settings.h"
#include "text/font_faces.h"
#include "winplat/command_line.h"
#include "winplat/dialogs.h"
#include "winplat/host.h"
#include "winplat/owners.h"
#include "winplat/module.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: start-up");

// Phase 0: what runs before anything else of the reader.
void RunPhase0(ReaderStartupState& startup, const ReaderServices& services, const std::string& commandLine) {
    startup.arialExists = PlatformFaceProbe().ExistsInCharset("Arial", kCharsetEastEurope);
    if (services.installCodecs) services.installCodecs(commandLine);
    if (services.showStartScreen) services.showStartScreen(commandLine);
}

// Phase 1: the first document, the end of the start screen, the commands' states.
void RunPhase1(const ReaderServices& services, const std::string& commandLine) {
    if (services.openFirstDocument) services.openFirstDocument(commandLine);
    if (services.endStartScreen) services.endStartScreen();
    if (services.updateCommandStates) services.updateCommandStates();
}

void CreateNavigation(ShellParts& shell, HINSTANCE instance) {
    const ReaderServices& services = shell.services;
    HWND main = shell.chrome.main;
    if (services.createNavigationWindow && !services.createNavigationWindow(instance, main))
        refuse.log("the navigation window cannot be made: links will go nowhere");
    if (CursorSet* cursors = shell.cursors) cursors->Init(instance, main);
}

bool IsKeyMessage(UINT message) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR: return true;
        default: return false;
    }
}

// The keys typed in the main window or any window inside it (the page, the panes, the bars) go
// to the self-drawn menu bar first, as a system menu bar would see them: every system key (so
// that Alt with another key never opens the bar on its release), F10, and in menu mode every
// key. A key the bar leaves in menu mode still makes its characters (for the titles' mnemonics)
// but reaches no other window. The drop-downs are not inside the main window: their keys are
// their own.
bool OfferKeyToMenuBar(ShellParts& shell, MSG& message) {
    const HWND main = shell.chrome.main;
    if (!main || !IsKeyMessage(message.message)) return false;
    if (message.hwnd != main && !IsChild(main, message.hwnd)) return false;
    const bool system = message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP || message.message == WM_SYSCHAR;
    const bool menuMode = InMenuMode(shell.captionBar);
    if (!system && !menuMode && message.wParam != VK_F10) return false;
    if (CaptionMenuBarKey(main, message.message, message.wParam, message.lParam)) return true;
    if (!menuMode || system) return false;
    if (message.message == WM_KEYDOWN) TranslateMessage(&message);
    return true;
}

}  // namespace

bool StartReader(ShellParts& shell, HINSTANCE instance, const std::string& commandLine, int show,
                 const ReaderStartOptions& options) {
    ReaderStartupState& startup = shell.startup;
    const ReaderServices& services = shell.services;
    startup.instance = instance;
    ResetExitSplashTicks(shell.chrome);
    RunPhase0(startup, services, commandLine);
    startup.accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(kAcceleratorTable));
    shell.viewSettings = ViewSettings();
    if (services.processCommandLine && !services.processCommandLine(commandLine)) {
        PostQuitMessage(0);
        return false;
    }
    if (!RegisterWindowClasses(shell.windowClassProcedures, instance, options.registrar)) {
        ShowStartupError(instance, nullptr, kClassRegistrationError);
        return false;
    }
    if (!CreateMainWindows(instance, show, shell)) {
        ShowStartupError(instance, nullptr, kMainWindowError);
        return false;
    }
    startup.sharedBitmap = LoadBitmapA(instance, MAKEINTRESOURCEA(kSharedBitmap));
    CreateNavigation(shell, instance);
    SetMainCaption(shell, 0, nullptr);
    RunPhase1(services, commandLine);
    return true;
}

bool PreTranslateReaderMessage(ShellParts& shell, MSG& message) {
    if (OfferKeyToMenuBar(shell, message)) return true;
    // In menu mode the keys belong to the bar and its drop-down: Esc closes the drop-down rather
    // than going back a page.
    const ReaderStartupState& kept = shell.startup;
    const HWND main = shell.chrome.main;
    if (kept.accelerators && main && !InMenuMode(shell.captionBar) && TranslateAcceleratorA(main, kept.accelerators, &message))
        return true;
    return kept.modelessDialog && IsDialogMessageA(kept.modelessDialog, &message);
}

int RunReaderLoop(ShellParts& shell) {
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (PreTranslateReaderMessage(shell, message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

void FinishReader(ShellParts& shell) {
    ReaderStartupState& kept = shell.startup;
    if (kept.sharedBitmap) DeleteObject(kept.sharedBitmap);
    kept.sharedBitmap = nullptr;
    if (kept.accelerators) DestroyAcceleratorTable(kept.accelerators);
    kept.accelerators = nullptr;
    kept.modelessDialog = nullptr;
    shell.chrome = MainChrome{.settings = &shell.viewSettings};
}

std::string TakeProgramArguments(ShellParts& shell, int argc, const char* const* argv) {
    winplat::shell::ProgramArguments arguments = winplat::shell::programArguments(argc, argv);
    shell.unheldArgument = std::move(arguments.unheld);
    return std::move(arguments.line);
}

int ReaderMain(ShellParts& shell, HINSTANCE instance, const std::string& commandLine, int show) {
    // SIGTERM, SIGINT and SIGHUP end the reader as logging off would, at any time: in its own
    // loop and in a message box's or a dialog's, the start-up's warning about the screen included.
    const winplat::host::EndSessionOnSignals endOnSignals;
    if (!StartReader(shell, instance, commandLine, show)) {
        FinishReader(shell);
        return 0;
    }
    const int code = RunReaderLoop(shell);
    FinishReader(shell);
    return code;
}

void SetCurrentModelessDialog(ReaderStartupState& startup, HWND dialog) { startup.modelessDialog = dialog; }
HWND CurrentModelessDialog(const ReaderStartupState& startup) { return startup.modelessDialog; }

void ShowStartupError(HINSTANCE instance, HWND owner, int n, const char* argument) {
    char caption[256] = {};
    LoadStringA(instance, 1, caption, sizeof caption);
    char text[2048] = {};
    LoadStringA(instance, static_cast<UINT>(20000 + n), text, sizeof text);
    if (argument) {
        char filled[2048] = {};
        std::snprintf(filled, sizeof filled, text, argument);
        MessageBoxA(owner, filled, caption, MB_OK | MB_ICONWARNING);
        return;
    }
    MessageBoxA(owner, text, caption, MB_OK | MB_ICONWARNING);
}

}  // namespace lect32
