// What the benchmarks of the running reader share: a temporary folder for the documents the
// document writer makes (removed at exit), the reader's state kept out of the user's own, and a spy
// in front of the LCNPAGE class that sees the page layer say its rows were painted.
// The including benchmark defines PYTHON_EXECUTABLE (its build does).
#ifndef BENCH_RUNNING_READER_BENCH_H
#define BENCH_RUNNING_READER_BENCH_H

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "page/window/page_window.h"
#include "shell/window_classes.h"
#include "winplat/module.h"
#include "winplat/user.h"

namespace running_reader_bench {

namespace fs = std::filesystem;

inline bool Run(const std::string& command) { return std::system((command + " >/dev/null").c_str()) == 0; }

inline std::string Quoted(const std::string& text) { return "'" + text + "'"; }

inline std::string Python() { return std::string(PYTHON_EXECUTABLE) + " -B "; }

// A new temporary folder whose name starts with `prefix`, and python able to run the document
// writer in it; otherwise `why` says what is missing (the folder may then be empty).
inline fs::path MakeDocumentFolder(const char* prefix, const char* documents, std::string& why) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        why = "no temporary folder";
        return {};
    }
    if (!Run(Python() + "-c pass 2>&1")) why = std::string("python3 is missing: the document writer cannot make ") + documents;
    return pattern;
}

// The reader's recent list and settings stay out of the user's own state folder; it runs headless
// on a screen of a fixed size.
inline void KeepReaderStateIn(const fs::path& folder) {
    setenv("WINPLAT_STATE", (folder / "state").string().c_str(), 1);
    setenv("WINPLAT_HOST", "headless", 1);
    setenv("WINPLAT_SCREEN", "1024x768", 1);
}

// Removes the folder when the program ends.
struct RemovedAtExit {
    fs::path folder;
    ~RemovedAtExit() {
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
};

// --- Rows painted, as the page layer tells its page window ---------------------------------------

inline WNDPROC pageProcedure = nullptr;
inline bool pagePainted = false;

inline LRESULT CALLBACK PaintSpy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == lect32::PageWindow::kPaintedMessage) pagePainted = true;
    return CallWindowProcA(pageProcedure, window, message, wParam, lParam);
}

// Registers each class as start-up would, then puts the spy in front of LCNPAGE's procedure (at
// each start: the class may have gone with the windows of the run before).
inline bool RegisterWithSpy(const lect32::WindowClassRow& row, HINSTANCE instance) {
    if (!row.registerClass(instance)) return false;
    if (row.name != "LCNPAGE") return true;
    const HINSTANCE module = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    if (!GetClassInfoA(module, "LCNPAGE", &wc)) return false;
    if (wc.lpfnWndProc == PaintSpy) return true;
    pageProcedure = wc.lpfnWndProc;
    UnregisterClassA("LCNPAGE", module);
    wc.lpfnWndProc = PaintSpy;
    wc.lpszClassName = "LCNPAGE";
    wc.hInstance = module;
    return RegisterClassA(&wc) != 0;
}

}  // namespace running_reader_bench

#endif
