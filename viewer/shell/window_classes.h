// The reader's window classes, registered at start-up in one fixed order. A class marked required
// stops the registration when it fails; the optional ones (popups, tips, search and group panes)
// only lose their windows. Classes whose own windows are built elsewhere (the contents tree, the
// list panes, the search and group panes) start with a plain pane procedure; the part that
// builds them puts its procedure in place before start-up registers the table.
#ifndef LECT32_SHELL_WINDOW_CLASSES_H
#define LECT32_SHELL_WINDOW_CLASSES_H

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "winplat/user.h"

namespace lect32 {

inline constexpr char kFrameClass[] = "Lcn4v:Frame";
inline constexpr char kMainClass[] = "Lcn4v:Main";
inline constexpr char kSplashClass[] = "Lcn4v:Splash";
inline constexpr char kTextIndexClass[] = "TextIndex";
inline constexpr char kRelationClass[] = "Relation";
inline constexpr char kTreeClass[] = "Tree";

struct WindowClassRow {
    std::string name;
    bool required = true;
    // Registers the class; true when it is registered now or already was.
    std::function<bool(HINSTANCE)> registerClass;
};

// The procedures a reader's builders put in place of table classes' plain ones, by class name
// (kept in the reader's shell parts).
using WindowClassProcedures = std::map<std::string, WNDPROC>;

// The table in its order, with the procedures put in place.
std::vector<WindowClassRow> WindowClassTable(const WindowClassProcedures& procedures);

// Puts another procedure in place of a table class's plain one (before registration).
void SetWindowClassProcedure(WindowClassProcedures& procedures, const std::string& className, WNDPROC procedure);

// Registers the table in order; false at the first required class that fails (its name on the
// debug output). 'registrar', when given, registers instead of the table's own way (tests make
// it fail).
using ClassRegistrar = std::function<bool(const WindowClassRow& row, HINSTANCE instance)>;
bool RegisterWindowClasses(const WindowClassProcedures& procedures, HINSTANCE instance,
                           const ClassRegistrar& registrar = {});

// A class of the reader's one shape, filled but not registered: the arrow cursor, with the style,
// extra bytes and background of the class's own windows.
WNDCLASSA ReaderWindowClass(HINSTANCE instance, const char* name, WNDPROC procedure, UINT style, int extraBytes = 0,
                            HBRUSH background = nullptr);

// The stock brush that paints nothing: the background of a class whose windows paint all of
// themselves, so that nothing is erased before they do.
HBRUSH NullBrush();

// The instance a window was made with, which the popups it owns are made with too; null for no
// window.
HINSTANCE InstanceOf(HWND window);

// The plain procedure of a pane whose own behaviour is not built: it paints its background.
LRESULT CALLBACK PlainPaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace lect32

#endif
