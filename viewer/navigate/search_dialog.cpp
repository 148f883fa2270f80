/*
 * Drives the search dialog's area tick list and the help box on queries. SetUpAreaList fills list
 * 1001 from the area union and shows or hides it. HandleAreaListMessage takes the owner-draw, key,
 * double-click and button messages the list needs. TakeAreaChoice reads the ticks back at OK.
 * Whether areas are on is read from whether the list is visible. ShowSearchHelp runs a modal box
 * with a bold font that it makes and frees around the box.
 */
#include "navigate/search_dialog.h"

#include <algorithm>
#include <cstdio>

#include "navigate/search_area_union.h"
#include "shell/check_list.h"
#include "shell/message_texts.h"
#include "winplat/base.h"
#include "winplat/controls.h"
#include "winplat/dialogs.h"
#include "winplat/module.h"
#include "winplat/owners.h"
#include "winplat/refusal.h"
#include "winplat/text.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: search dialog");
constexpr int kShowAreasN = 45;  // 3345 "Podle oblastí >>"
constexpr int kHideAreasN = 46;  // 3346 "<< Bez oblastí"
// Pixels between the lowest shown control and the dialog's lower edge.
constexpr int kBelowLowest = 15;
// Help controls 901 through 909 get the bold font.
constexpr int kFirstBold = 901;
constexpr int kLastBold = 909;
constexpr int kBoldPoints = 8;
constexpr int kBoldWeight = 700;

// The lower edge of a control in the dialog's client coordinates.
int BottomOf(HWND dialog, int id) {
    RECT box{};
    GetWindowRect(GetDlgItem(dialog, id), &box);
    // GetWindowRect gives screen coordinates, so the lower-left corner is turned into the dialog's
    // client coordinates.
    POINT corner{box.left, box.bottom};
    ScreenToClient(dialog, &corner);
    return corner.y;
}

// The dialog ends 15 pixels below the lower of 202 and, while shown, the list.
void FitHeight(HWND dialog, bool listShown) {
    // While the list is hidden only button 202 counts; the 0 never wins over it.
    const int bottom = std::max(BottomOf(dialog, kAreasButton), listShown ? BottomOf(dialog, kAreaList) : 0);
    RECT window{};
    RECT client{};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    // The frame is the window height less the client height. For example, with bottom 180 and
    // frame 30 the window becomes 225 high, and the client area ends 15 pixels below 180.
    const int frame = (window.bottom - window.top) - client.bottom;
    SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left, bottom + kBelowLowest + frame,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowAreaList(StoreParts& store, HWND dialog, bool shown) {
    // The two tick buttons show and hide together with the list.
    for (int id : {kAreaList, kTickAllButton, kTickNoneButton}) ShowWindow(GetDlgItem(dialog, id), shown ? SW_SHOW : SW_HIDE);
    // The button offers the opposite of the list's new state.
    SetDlgItemTextA(dialog, kAreasButton, LocalizedText(store, shown ? kHideAreasN : kShowAreasN).c_str());
    FitHeight(dialog, shown);
}

void TickAll(HWND dialog, bool ticked) {
    const HWND list = GetDlgItem(dialog, kAreaList);
    const auto count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) SetCheckListItemChecked(list, i, ticked);
    // The whole list is invalidated so that every row is redrawn with its new tick.
    InvalidateRect(list, nullptr, TRUE);
}

}  // namespace

bool AreaListShown(HWND dialog) { return IsWindowVisible(GetDlgItem(dialog, kAreaList)) != FALSE; }

void SetUpAreaList(StoreParts& store, HWND dialog, const SearchAreaUnion& areas, SearchSettings& settings) {
    const HWND list = GetDlgItem(dialog, kAreaList);
    const std::vector<std::string>& names = areas.Names();
    for (size_t row = 0; row < names.size(); ++row) {
        // A row past the remembered selection starts unticked.
        const bool ticked = row < settings.selectedAreas.size() && settings.selectedAreas[row] != 0;
        // The item data is the union row, which TakeAreaChoice reads back from its low 16 bits.
        if (AddCheckListItem(list, names[row].c_str(), static_cast<uint16_t>(row), ticked) < 0)
            refuse.log("the area list refused a row");
    }
    // With no names, areas are forced off and the list is hidden, so TakeAreaChoice also reads
    // them as off.
    if (names.empty()) settings.areasOn = 0;
    EnableWindow(GetDlgItem(dialog, kAreasButton), !names.empty());
    ShowAreaList(store, dialog, settings.areasOn != 0);
}

std::optional<INT_PTR> HandleAreaListMessage(StoreParts* store, HWND dialog, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    switch (message) {
        case WM_MEASUREITEM:
            // Only the area list is owner-drawn here; measure and draw messages for other controls
            // are left to the caller.
            if (wParam != kAreaList) return std::nullopt;
            MeasureCheckListItem(dialog, kAreaList, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_DRAWITEM:
            if (wParam != kAreaList) return std::nullopt;
            DrawCheckListItem(dialog, kAreaList, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_VKEYTOITEM:
            // Only Space on the area list is taken; HIWORD is the caret row it toggles.
            if (reinterpret_cast<HWND>(lParam) != GetDlgItem(dialog, kAreaList) || LOWORD(wParam) != VK_SPACE) return std::nullopt;
            ToggleCheckListItem(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            // A result of -2 tells the list box the key is fully handled, so no default action
            // follows.
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, -2);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kAreaList:
                    if (HIWORD(wParam) != LBN_DBLCLK) return std::nullopt;
                    // A double click toggles the row under the cursor.
                    ToggleCheckListItemAtCursor(reinterpret_cast<HWND>(lParam));
                    return TRUE;
                case kAreasButton:
                    if (!store) return std::nullopt;
                    // Each press flips the list's visibility, and the dialog refits its height.
                    ShowAreaList(*store, dialog, !AreaListShown(dialog));
                    return TRUE;
                case kTickAllButton: TickAll(dialog, true); return TRUE;
                case kTickNoneButton: TickAll(dialog, false); return TRUE;
                case kHelpButton: ShowSearchHelp(dialog); return TRUE;
                default: return std::nullopt;
            }
        default: return std::nullopt;
    }
}

void TakeAreaChoice(HWND dialog, SearchSettings& settings) {
    settings.areasOn = AreaListShown(dialog) ? 1 : 0;
    if (!settings.areasOn) return;
    const HWND list = GetDlgItem(dialog, kAreaList);
    const auto count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    // The selection is sized to the list's rows; a negative count gives an empty selection.
    settings.selectedAreas.assign(static_cast<size_t>(std::max(count, 0)), 0);
    for (int i = 0; i < count; ++i) {
        const auto data = static_cast<ULONG_PTR>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
        // The low 16 bits hold the union row set in SetUpAreaList, so selectedAreas stays indexed
        // by union row, as GetAreaMask expects.
        const size_t row = data & 0xFFFF;
        if (row < settings.selectedAreas.size()) settings.selectedAreas[row] = (data & kCheckListChecked) ? 1 : 0;
    }
}

// ---- help

namespace {

INT_PTR CALLBACK HelpDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            // lParam is the font passed to DialogBoxParamA; it is set without a redraw because the
            // box is not shown yet.
            for (int id = kFirstBold; id <= kLastBold; ++id)
                SendDlgItemMessageA(dialog, id, WM_SETFONT, static_cast<WPARAM>(lParam), FALSE);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                // OK and Cancel both end the box with IDOK.
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

}  // namespace

void ShowSearchHelp(HWND owner) {
    HDC screen = GetDC(nullptr);
    // Points are turned into pixels; the negative height asks for character height. At 96 dpi, 8
    // points gives -MulDiv(8,96,72) = -11.
    const int height = -MulDiv(kBoldPoints, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    LOGFONTA request{};
    request.lfHeight = height;
    request.lfWeight = kBoldWeight;
    std::snprintf(request.lfFaceName, sizeof request.lfFaceName, "%s", "MS Sans Serif");
    // Made before the dialog and gone after it.
    winplat::GdiObject<HFONT> bold(CreateFontIndirectA(&request));
    // Only a box that cannot be made (-1) is logged.
    if (DialogBoxParamA(GetModuleHandleA("lect32.exe"), "SEARCHHELP", owner, HelpDialogProc,
                        reinterpret_cast<LPARAM>(bold.get())) == -1)
        refuse.log("the search help cannot be shown");
}

}  // namespace lect32
