/*
 * Builds the reader's table of window classes and registers it in order. Each row pairs a class
 * name and a required flag with a function that fills and registers the class only when it is
 * called. Pane rows look up their procedure in a name-keyed map when the table is built, so
 * SetWindowClassProcedure must run before WindowClassTable or RegisterWindowClasses. TopLevelClass
 * and the pane rows fill their classes through ReaderWindowClass and vary only its style, window
 * extra bytes, brush and icon.
 */
#include "shell/window_classes.h"

#include <map>

#include "page/view/banner.h"
#include "page/layout/document_view.h"
#include "page/window/page_window.h"
#include "page/media/window_class.h"
#include "shell/chrome_classes.h"
#include "shell/exit_splash.h"
#include "shell/frame_window.h"
#include "shell/main_window_proc.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: window classes");

// Falls back to 'plain' when no procedure was put in place under exactly this name; std::map
// compares the strings byte for byte, so case matters.
WNDPROC ProcedureFor(const WindowClassProcedures& procedures, const std::string& name, WNDPROC plain) {
    const auto found = procedures.find(name);
    return found == procedures.end() ? plain : found->second;
}

HBRUSH WhiteBrush() { return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)); }

// The frame and the main window carry the program's icon 1.
WNDCLASSA WithProgramIcon(HINSTANCE instance, WNDCLASSA wc) {
    // Loaded from the given instance's resources; a module without icon 1 leaves hIcon null.
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    return wc;
}

// Top-level windows repaint whole when resized in either direction and take double-clicks. The
// null brush leaves all painting to the window's own procedure, and no window words are reserved.
WNDCLASSA TopLevelClass(HINSTANCE instance, const char* name, WNDPROC procedure) {
    return WithProgramIcon(instance,
                           ReaderWindowClass(instance, name, procedure, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, 0, NullBrush()));
}

// The class is filled only when the row registers, with that call's instance, so building the
// table loads no cursor or icon.
WindowClassRow Row(const char* name, bool required, std::function<WNDCLASSA(HINSTANCE)> make) {
    return {name, required, [make](HINSTANCE instance) { return RegisterClassOnce(make(instance)); }};
}

// A pane or tip class whose own procedure may be put in place later.
WindowClassRow PaneRow(const WindowClassProcedures& procedures, const char* name, bool required, int extra,
                       HBRUSH background) {
    // The lambda owns a copy of the name, so the pointer handed to RegisterClassOnce stays valid
    // for that call. The procedure is chosen now, at table-building time, not at registration.
    const std::string key = name;
    const WNDPROC procedure = ProcedureFor(procedures, key, PlainPaneProc);
    return {name, required, [key, procedure, extra, background](HINSTANCE instance) {
                return RegisterClassOnce(ReaderWindowClass(instance, key.c_str(), procedure, CS_DBLCLKS, extra, background));
            }};
}

WindowClassRow PageLayerRow(const char* name, bool (*registerClass)()) {
    // The page layer's own function registers these classes and gets no instance; such rows are
    // always required.
    return {name, true, [registerClass](HINSTANCE) { return registerClass(); }};
}

}  // namespace

std::vector<WindowClassRow> WindowClassTable(const WindowClassProcedures& procedures) {
    // Rows register in this order, and a failing required row stops every row after it.
    return {
        Row(kFrameClass, true, [](HINSTANCE i) { return TopLevelClass(i, kFrameClass, FrameWndProc); }),
        Row(kMainClass, true, [](HINSTANCE i) { return WithProgramIcon(i, MainWindowClass(i)); }),
        PageLayerRow("LCNDOCUMENT", RegisterDocumentWindowClass),
        PageLayerRow("BANNER", RegisterBannerWindowClass),
        PageLayerRow("LCNPAGE", RegisterPageWindowClass),
        PaneRow(procedures, kTextIndexClass, true, 6, WhiteBrush()),
        PaneRow(procedures, kRelationClass, true, 6, WhiteBrush()),
        PaneRow(procedures, kTreeClass, true, 6, WhiteBrush()),
        PaneRow(procedures, "POPUPWNDCLASS", false, 6, WhiteBrush()),
        PaneRow(procedures, "TREEOWERLAY", false, 4, WhiteBrush()),
        PaneRow(procedures, "ADVOWERLAY", false, 4, WhiteBrush()),
        PaneRow(procedures, "SearchView", false, 6, NullBrush()),
        PaneRow(procedures, "LCNGroup", false, 6, NullBrush()),
        Row(kUserToolBarClass, true, UserToolBarClass),
        Row(kChapterBarClass, true, ChapterBarClass),
        Row(kSplitterClass, true, SplitterClass),
        Row(kToolTipClassName, true, ToolTipClass),
        Row(kToolBarClass, true, ToolBarClass),
        Row(kSideDockClass, true, SideDockClass),
        Row(kMenuPopupClassName, true, MenuPopupClass),
        Row(kBlackBackgroundClassName, true, BlackBackgroundClass),
        Row(kSplashClass, true, ExitSplashClass),
    };
}

WNDCLASSA ReaderWindowClass(HINSTANCE instance, const char* name, WNDPROC procedure, UINT style, int extraBytes,
                            HBRUSH background) {
    // Value-initialized, so the class has no menu, no class extra bytes and no icon unless the
    // caller sets one, as WithProgramIcon does.
    WNDCLASSA wc{};
    wc.style = style;
    wc.lpfnWndProc = procedure;
    wc.cbWndExtra = extraBytes;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return wc;
}

HBRUSH NullBrush() { return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)); }

HINSTANCE InstanceOf(HWND window) {
    // A null window answers null without calling the platform.
    return window ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)) : nullptr;
}

void SetWindowClassProcedure(WindowClassProcedures& procedures, const std::string& className, WNDPROC procedure) {
    // A second call for the same name replaces the first procedure; only rows built by PaneRow
    // read the map.
    procedures[className] = procedure;
}

bool RegisterWindowClasses(const WindowClassProcedures& procedures, HINSTANCE instance, const ClassRegistrar& registrar) {
    // The table is rebuilt from 'procedures' on each call, so a procedure set after an earlier
    // call takes effect on the next one.
    for (const WindowClassRow& row : WindowClassTable(procedures)) {
        // With a registrar, the row's own registerClass runs only if the registrar calls it.
        const bool registered = registrar ? registrar(row, instance) : row.registerClass(instance);
        if (registered) continue;
        if (row.required) {
            refuse.log("the required class \"" + row.name + "\" cannot be registered");
            // Classes registered before the failing row stay registered; nothing is undone here.
            return false;
        }
        // An optional failure is only logged, and registration goes on with the next row.
        refuse.log("the optional class \"" + row.name + "\" cannot be registered; its windows will be missing");
    }
    return true;
}

LRESULT CALLBACK PlainPaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Every message goes to the default procedure, which erases with the class brush: white for
    // most pane rows, nothing for the null-brush ones.
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace lect32
