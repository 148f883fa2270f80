/*
 * Registers the library's window classes, each with the arrow as its class cursor, and turns the
 * library's Cursor values into system cursor handles.
 */
#include "window_classes.h"

namespace winforms {

void registerWindowClass(const char* name, WNDPROC procedure, UINT style) {
    // Zero-initialised, so every field not set below (icon, background, extra bytes, instance)
    // stays null or zero.
    WNDCLASSA wc{};
    wc.style = style;
    wc.lpfnWndProc = procedure;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

HCURSOR cursorHandle(Cursor cursor) {
    const char* id = nullptr;
    switch (cursor) {
        case Cursor::Default:
        // Default and None both give a null handle, with no system cursor loaded for them.
        case Cursor::None: return nullptr;
        case Cursor::Arrow: id = IDC_ARROW; break;
        case Cursor::Cross: id = IDC_CROSS; break;
        case Cursor::IBeam: id = IDC_IBEAM; break;
        case Cursor::HourGlass: id = IDC_WAIT; break;
        case Cursor::SizeAll: id = IDC_SIZEALL; break;
        case Cursor::SizeNS: id = IDC_SIZENS; break;
        case Cursor::SizeWE: id = IDC_SIZEWE; break;
        case Cursor::Hand: id = IDC_HAND; break;
        case Cursor::No: id = IDC_NO; break;
        case Cursor::UpArrow: id = IDC_UPARROW; break;
    }
    return LoadCursorA(nullptr, id);
}

}  // namespace winforms
