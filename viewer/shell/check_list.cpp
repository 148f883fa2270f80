/*
 * Helpers for an owner-drawn list box used as a check list. Each item's data keeps a 16-bit value
 * in its low bits together with a checked flag. AddCheckListItem stores both. MeasureCheckListItem
 * and DrawCheckListItem answer the dialog's owner-draw messages by painting a box bitmap and the
 * item text. The toggle and set functions change only the flag and repaint that row. CheckedMask
 * gathers the checked items' values into one bit mask.
 */
#include "shell/check_list.h"

#include <string>

#include "shell/frame_lines.h"
#include "winplat/draw.h"
#include "winplat/gdi.h"
#include "winplat/module.h"
#include "winplat/text.h"

namespace lect32 {
namespace {

constexpr int kBoxSize = 16;
// The box covers x from 1 to 17, so the text starts 2 pixels after it.
constexpr int kTextLeft = 19;
// The low 16 bits hold the item's value, matching the uint16_t taken by AddCheckListItem.
constexpr ULONG_PTR kValueBits = 0xFFFF;

ULONG_PTR DataOf(HWND list, int index) {
    return static_cast<ULONG_PTR>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

int CountOf(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); }

void Repaint(HWND list, int index) {
    RECT row{};
    if (SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row)) != LB_ERR) {
        // No erase is needed; DrawCheckListItem fills the whole row.
        InvalidateRect(list, &row, FALSE);
    }
}

// The box: the state's mask ANDed (black the box), then the face ORed.
void DrawBox(HDC dc, int x, int y, bool checked) {
    // The bitmaps are loaded on every draw and deleted before returning. If any resource or the
    // memory DC is missing, the box is skipped but the row is still drawn.
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    const HBITMAP mask = LoadBitmapA(instance, checked ? "CHECK_T" : "UNCHECK_T");
    const HBITMAP face = LoadBitmapA(instance, "CHECK");
    const HDC memory = CreateCompatibleDC(dc);
    if (mask && face && memory) {
        const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
        const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
        const HGDIOBJ old = SelectObject(memory, mask);
        BitBlt(dc, x, y, kBoxSize, kBoxSize, memory, 0, 0, SRCAND);
        SelectObject(memory, face);
        BitBlt(dc, x, y, kBoxSize, kBoxSize, memory, 0, 0, SRCPAINT);
        SelectObject(memory, old);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBack);
    }
    if (memory) DeleteDC(memory);
    if (face) DeleteObject(face);
    if (mask) DeleteObject(mask);
}

}  // namespace

int AddCheckListItem(HWND list, const char* text, uint16_t value, bool checked) {
    const auto index = static_cast<int>(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    // LB_ADDSTRING reports failure as a negative value. In a sorted list the returned index is
    // where the item landed, not necessarily the end.
    if (index < 0) return -1;
    SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(index),
                 static_cast<LPARAM>(value | (checked ? kCheckListChecked : 0)));
    return index;
}

int FindCheckListItem(HWND list, uint16_t value) {
    const int count = CountOf(list);
    for (int i = 0; i < count; ++i) {
        // With duplicate values, the first matching item is returned.
        if ((DataOf(list, i) & kValueBits) == value) return i;
    }
    return -1;
}

bool IsCheckListItemChecked(HWND list, int index) { return (DataOf(list, index) & kCheckListChecked) != 0; }

void MeasureCheckListItem(HWND dialog, int /*listId*/, MEASUREITEMSTRUCT* measure) {
    const HDC dc = GetDC(dialog);
    const auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    // Without a dialog font the DC's default font is measured.
    const HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    if (old) SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    measure->itemHeight = static_cast<UINT>(metrics.tmHeight);
}

void DrawCheckListItem(HWND /*dialog*/, int /*listId*/, const DRAWITEMSTRUCT* draw) {
    if (static_cast<int>(draw->itemID) < 0) return;  // an empty list's focus row
    const HDC dc = draw->hDC;
    const RECT& row = draw->rcItem;
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    if (selected) {
        // When selected, the box column keeps the window colour and only the text part is
        // highlighted.
        FillWithColour(dc, {row.left, row.top, row.left + kCheckBoxRoom, row.bottom}, GetSysColor(COLOR_WINDOW));
        FillWithColour(dc, {row.left + kCheckBoxRoom, row.top, row.right, row.bottom}, GetSysColor(COLOR_HIGHLIGHT));
    } else {
        FillWithColour(dc, row, GetSysColor(COLOR_WINDOW));
    }
    DrawBox(dc, row.left + 1, row.top, (draw->itemData & kCheckListChecked) != 0);
    char text[256] = {};
    // Text too long for the buffer is left empty and not cut.
    if (SendMessageA(draw->hwndItem, LB_GETTEXTLEN, draw->itemID, 0) < static_cast<LRESULT>(sizeof text)) {
        SendMessageA(draw->hwndItem, LB_GETTEXT, draw->itemID, reinterpret_cast<LPARAM>(text));
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    TextOutA(dc, row.left + kTextLeft, row.top + 1, text, static_cast<int>(std::char_traits<char>::length(text)));
}

void ToggleCheckListItemAtCursor(HWND list) {
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(list, &cursor);
    // A cursor left of or above the list is ignored.
    if (cursor.x < 0 || cursor.y < 0) return;
    const LRESULT hit = SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(cursor.x, cursor.y));
    if (HIWORD(hit) != 0) return;  // outside every row
    // The low word is the nearest item's index.
    ToggleCheckListItem(list, LOWORD(hit));
}

void ToggleCheckListItem(HWND list, int index) {
    SetCheckListItemChecked(list, index, !IsCheckListItemChecked(list, index));
}

void SetCheckListItemChecked(HWND list, int index, bool checked) {
    // Out-of-range indexes are ignored. The value bits are kept and only the checked flag changes.
    if (index < 0 || index >= CountOf(list)) return;
    const ULONG_PTR data = DataOf(list, index);
    const ULONG_PTR changed = checked ? (data | kCheckListChecked) : (data & ~kCheckListChecked);
    SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(changed));
    Repaint(list, index);
}

uint32_t CheckedMask(HWND list) {
    uint32_t mask = 0;
    const int count = CountOf(list);
    for (int i = 0; i < count; ++i) {
        const ULONG_PTR data = DataOf(list, i);
        // The low five bits of the item data pick the bit: value 5 sets 0x20.
        if (data & kCheckListChecked) mask |= 1u << (data & 31);
    }
    return mask;
}

}  // namespace lect32
