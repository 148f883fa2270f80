// What the reader's spine asks of the parts that sit above the shell (navigation, the document
// group, search) or that later work fills in (codecs, start screens): one set of calls the program
// wires before it starts. A call that is not set does nothing and answers as "nothing happened",
// so the shell's own tests run the spine with only what they look at.
#ifndef LECT32_SHELL_READER_SERVICES_H
#define LECT32_SHELL_READER_SERVICES_H

#include <functional>
#include <string>

#include "winplat/user.h"

namespace lect32 {

struct ReaderServices {
    // Phase 0, before anything else: the codec check and the autorun start screen, each given the
    // command line.
    std::function<void(const std::string& commandLine)> installCodecs;
    std::function<void(const std::string& commandLine)> showStartScreen;
    // Phase 1 ends the start screen if it is still up.
    std::function<void()> endStartScreen;
    // Before any window exists: switches, the document's own view settings and its display check.
    // False when the user refused the document (the reader then quits).
    std::function<bool(const std::string& commandLine)> processCommandLine;
    // Phase 1: opens the first document (command line, else autorun.inf). False: none was opened.
    std::function<bool(const std::string& commandLine)> openFirstDocument;
    // Creates the hidden navigation window for the main window (null when it cannot).
    std::function<HWND(HINSTANCE instance, HWND main)> createNavigationWindow;
    // Creates the page window as a visible child of the main window (null when it cannot).
    std::function<HWND(HWND main)> createPageWindow;
    // Creates a pane of the side dock: "TextIndex", "Relation" or "Tree", titled 'title'.
    std::function<HWND(HWND main, const char* className, const char* title)> createPane;
    // A command of the main window that is not the menu bar's or a system command.
    std::function<void(UINT command)> onCommand;
    // Recomputes which commands are enabled (after start-up and after every open).
    std::function<void()> updateCommandStates;
    // A drop-down of the menu bar is about to open.
    std::function<void(HMENU menu)> enableMenuItems;
    // A search another program asks for (query text, option flags), already bounded and
    // zero-terminated. The answer goes back to the sender.
    std::function<LRESULT(const std::string& query, DWORD flags)> searchRequest;
    // Whether a document is open.
    std::function<bool()> documentOpen;
    // The document-update messages 19990-19994 of the main window.
    std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)> documentUpdate;
    // The path of the first member of the linked-document set ("" when none), for the recent list.
    std::function<std::string()> firstMemberPath;
    // Shutdown, in the order the reader ends: embedded fonts removed, the sound player closed, the
    // embedded files written out for media and programs deleted (once nothing plays them).
    std::function<void()> removeEmbeddedFonts;
    std::function<void()> closeSoundPlayer;
    std::function<void()> deleteTempFiles;
    // Last: the end screen autorun.inf names, when it names one.
    std::function<void()> showEndScreen;
    // The page window's own keys, wheel and focus: the current pane of the focus ring.
    std::function<HWND()> currentPane;
};

}  // namespace lect32

#endif
