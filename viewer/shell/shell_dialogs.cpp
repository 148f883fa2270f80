/*
 * Runs the shell's three modal dialogs (About box, text size, document information) and two
 * helpers they sit beside: the embedded-font file name and a timed wait that keeps messages
 * flowing. Each public entry point packs a small state struct on its own stack and passes its
 * address as the dialog's init parameter. The dialog procedure reads that state on WM_INITDIALOG,
 * and DialogBoxParamA does not return until the dialog ends, so the state outlives the dialog.
 * Every dialog is localized from a string table, centred, and announced shown and closed through
 * NotifyDialogShown and NotifyDialogClosed.
 */
#include "shell/shell_dialogs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pixmill/pixmill.h"
#include "shell/message_texts.h"
#include "pixmill/pixmill_draw.h"
#include "store/strings/language_string_tables.h"
#include "store/system/store_parts.h"
#include "store/system/dialog_setup.h"
#include "winplat/controls.h"
#include "winplat/draw.h"
#include "winplat/dialogs.h"
#include "winplat/gdi.h"
#include "winplat/module.h"
#include "winplat/refusal.h"
#include "winplat/text.h"
#include "winplat/time.h"
#include "winplat/window_state.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: shell dialogs");
// String-table numbers that ApplyToDialog uses to rename each dialog's items.
constexpr uint16_t kTextZoomTable = 17;
constexpr uint16_t kDocumentInfoTable = 6;
// At most 20 characters of the zoom edit are read; the buffer adds one for the terminator.
constexpr int kZoomEditRoom = 20;
// The longest sleep while waiting, so a message arriving during a sleep waits at most this long.
constexpr DWORD kIdleSliceMs = 5;

struct ZoomChoice {
    int radio;
    int percent;
};
// The radio button each fixed size checks; a size not listed here is shown under "other".
constexpr std::array<ZoomChoice, 3> kFixedZooms = {{{kZoomSmall, 80}, {kZoomNormal, 100}, {kZoomLarge, 120}}};

// The size the dialog starts from, and the one OK leaves.
struct ZoomAnswer {
    // In: the size the dialog opens with. Out: the size OK accepted, already checked against the
    // allowed range.
    int percent;
    // Supplies the localized texts for the out-of-range warning.
    StoreParts* store;
};

// Resources are loaded from the module loaded under this name; if none is, the handle is null.
HINSTANCE ProgramModule() { return GetModuleHandleA("lect32.exe"); }

void EnableOtherZoom(HWND dialog, bool enable) {
    EnableWindow(GetDlgItem(dialog, kZoomEdit), enable);
    EnableWindow(GetDlgItem(dialog, kZoomEditCompanion), enable);
}

// For example, 120 checks Large and disables the edit, while 150 checks Other and enables it so
// the user can change the value.
void ShowZoom(HWND dialog, int zoom) {
    SetDlgItemInt(dialog, kZoomEdit, static_cast<UINT>(zoom), TRUE);
    const auto fixed = std::find_if(kFixedZooms.begin(), kFixedZooms.end(), [zoom](const ZoomChoice& c) {
        return c.percent == zoom;
    });
    CheckRadioButton(dialog, kZoomSmall, kZoomOther, fixed == kFixedZooms.end() ? kZoomOther : fixed->radio);
    EnableOtherZoom(dialog, fixed == kFixedZooms.end());
}

// A fixed size goes into the edit, which only "other" lets the user change.
void ChooseZoom(HWND dialog, int radio) {
    for (const ZoomChoice& choice : kFixedZooms) {
        if (choice.radio == radio) {
            SetDlgItemInt(dialog, kZoomEdit, static_cast<UINT>(choice.percent), TRUE);
            EnableOtherZoom(dialog, false);
            return;
        }
    }
    EnableOtherZoom(dialog, true);
}

// The edit's text as a decimal number; what is no number reads as 0, and a number too long for
// an int as its nearest end: both lie outside the sizes allowed.
long ReadZoom(HWND dialog) {
    // A longer entry is cut at 20 characters before it is parsed.
    char text[kZoomEditRoom + 1] = {};
    GetDlgItemTextA(dialog, kZoomEdit, text, sizeof text);
    return std::strtol(text, nullptr, 10);
}

bool ZoomAllowed(long percent) { return percent >= kMinimumTextZoom && percent <= kMaximumTextZoom; }

// A size outside the range is not taken: the user is told the range and the edit keeps the
// focus, its text selected, for another try.
void RefuseZoom(HWND dialog, StoreParts& store) {
    const std::string text = FillTextPlaces(LocalizedText(store, kTextZoomRangeText),
                                            {std::to_string(kMinimumTextZoom), std::to_string(kMaximumTextZoom)});
    ShowTextBox(store, dialog, text, kWarningCaptionText, MB_OK | MB_ICONEXCLAMATION);
    const HWND edit = GetDlgItem(dialog, kZoomEdit);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
}

// Announces the close before EndDialog, while the dialog window still exists.
void EndShellDialog(HWND dialog, INT_PTR result) {
    NotifyDialogClosed(dialog);
    EndDialog(dialog, result);
}

// Renames the items from the table first, so that centring happens after the localized texts are
// in place.
void SetUpShellDialog(LanguageStringTables& tables, HWND dialog, uint16_t table) {
    tables.ApplyToDialog(dialog, table);
    NormalizeCancelButtonText(dialog);
    CenterWindowOnScreen(dialog);
}

INT_PTR CALLBACK TextZoomProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // The answer lives on AskTextZoom's stack. It is attached to the window as borrowed state
        // so that IDOK can find it later, when lParam no longer carries it.
        auto& answer = *reinterpret_cast<ZoomAnswer*>(lParam);
        winplat::user::attachWindowState(dialog, winplat::user::borrowedState(answer));
        SetUpShellDialog(answer.store->languageTables, dialog, kTextZoomTable);
        ShowZoom(dialog, answer.percent);
        NotifyDialogShown(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    // Only clicks on the four radios (101..104) change the choice; other notifications from them
    // are ignored.
    if (id >= kZoomSmall && id <= kZoomOther && HIWORD(wParam) == BN_CLICKED) {
        ChooseZoom(dialog, id);
        return TRUE;
    }
    if (id == IDOK) {
        const auto answer = winplat::user::windowState<ZoomAnswer>(dialog);
        if (!answer) {
            refuse.log("the text size dialog has lost its answer");
            EndShellDialog(dialog, 0);
            return TRUE;
        }
        // For example, "abc" reads as 0 and "350" as 350; both fail the 20..300 check, so the
        // dialog stays open.
        const long percent = ReadZoom(dialog);
        if (!ZoomAllowed(percent)) {
            RefuseZoom(dialog, *answer->store);
            return TRUE;
        }
        answer->percent = static_cast<int>(percent);
        // A result of 1 tells AskTextZoom that OK was accepted. Cancel, or a lost answer, ends
        // with 0.
        EndShellDialog(dialog, 1);
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndShellDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

struct InfoDialogState {
    const DocumentInfo* info;
    HFONT bold;
    LanguageStringTables* tables;
};

INT_PTR CALLBACK DocumentInfoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // The state is read only here, while DialogBoxParamA still holds the caller's struct.
        const auto* state = reinterpret_cast<const InfoDialogState*>(lParam);
        SetUpShellDialog(*state->tables, dialog, kDocumentInfoTable);
        SetDlgItemTextA(dialog, kInfoTitle, state->info->title.c_str());
        SetDlgItemTextA(dialog, kInfoFile, state->info->file.c_str());
        SetDlgItemInt(dialog, kInfoTotalPages, state->info->totalPages, FALSE);
        for (int id : {kInfoTitle, kInfoFile}) {
            // The bold font is owned by ShowDocumentInfoDialog, which deletes it only after the
            // dialog has ended, so the controls never use a deleted font.
            SendDlgItemMessageA(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(state->bold), FALSE);
        }
        NotifyDialogShown(dialog);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        // The dialog result is the button's id, IDOK or IDCANCEL.
        EndShellDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

constexpr uint16_t kAboutTable = 5;
constexpr char kBuildNumber[] = "114";
constexpr int kAboutBoldTitle = 172;
constexpr int kAboutBoldMaker = 201;
// Items 2001 to 2007 (seven controls) are hidden every time the About box is set up.
constexpr int kFirstHiddenAbout = 2001;
constexpr int kLastHiddenAbout = 2007;
constexpr POINT kLogoAt{50, 15};
constexpr POINT kEmblemAt{178, 15};
// Displays with more bits per pixel than this get the 256-colour emblem.
constexpr int kManyColourBits = 8;

HFONT MakeBoldFont() {
    return CreateFontA(8, 0, 0, 0, FW_BOLD, 0, 0, 0, EASTEUROPE_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
}

// A picture of the program's resources through its mask: the mask ANDed, then the picture ORed,
// through the image library.
void DrawMaskedPicture(HDC dc, const std::string& name, POINT at) {
    const HBITMAP picture = LoadBitmapA(ProgramModule(), name.c_str());
    const HBITMAP mask = LoadBitmapA(ProgramModule(), (name + "_T").c_str());
    // Each loaded bitmap is turned into an image of the image library; a missing bitmap gives id
    // 0, which skips the drawing below.
    const PxlImageId pictureId = picture ? PXLCreateImageFromBitmap(picture) : PxlImageId{0};
    const PxlImageId maskId = mask ? PXLCreateImageFromBitmap(mask) : PxlImageId{0};
    if (pictureId && maskId) {
        const int width = PXLWidth(pictureId);
        const int height = PXLHeight(pictureId);
        const RECT place{at.x, at.y, at.x + width, at.y + height};
        // The mask is ANDed first to clear the shape, then the picture is ORed into that hole, so
        // the dialog's background shows around it.
        PXLBitBlt(dc, place.left, place.top, place.right, place.bottom, maskId, place.left, place.top, place.right,
                  place.bottom, PXL_DRAW_WHOLE, SRCAND, 0);
        PXLBitBlt(dc, place.left, place.top, place.right, place.bottom, pictureId, place.left, place.top, place.right,
                  place.bottom, PXL_DRAW_WHOLE, SRCPAINT, 0);
    } else {
        refuse.log("the About box's picture " + name + " is missing");
    }
    // Images and bitmaps are freed whether or not drawing took place, each only if it was made.
    if (maskId) PXLDeleteImage(maskId);
    if (pictureId) PXLDeleteImage(pictureId);
    if (mask) DeleteObject(mask);
    if (picture) DeleteObject(picture);
}

void PaintAbout(HWND dialog) {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(dialog, &paint);
    DrawMaskedPicture(dc, "APPLOGO", kLogoAt);
    // For example, a 16-bit display (16 bits × 1 plane) exceeds 8 and gets "CTYRKA256", while a
    // 4-bit display gets "CTYRKA16".
    const bool manyColours = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) > kManyColourBits;
    DrawMaskedPicture(dc, manyColours ? "CTYRKA256" : "CTYRKA16", kEmblemAt);
    EndPaint(dialog, &paint);
}

struct AboutState {
    HFONT bold;
    LanguageStringTables* tables;
};

void SetUpAbout(HWND dialog, const AboutState& state) {
    state.tables->ApplyToDialog(dialog, kAboutTable);
    for (int id = kFirstHiddenAbout; id <= kLastHiddenAbout; ++id) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
    NormalizeCancelButtonText(dialog);
    CenterWindowOnScreen(dialog);
    char version[128] = {};
    // The read is shortened by the size of the build number, so the version text plus "114" still
    // fits in the 128-character buffer.
    GetDlgItemTextA(dialog, kAboutVersion, version, sizeof version - sizeof kBuildNumber);
    SetDlgItemTextA(dialog, kAboutVersion, (std::string(version) + kBuildNumber).c_str());
    for (int id : {kAboutBoldTitle, kAboutBoldMaker}) {
        SendDlgItemMessageA(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(state.bold), FALSE);
    }
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            SetUpAbout(dialog, *reinterpret_cast<const AboutState*>(lParam));
            NotifyDialogShown(dialog);
            return TRUE;
        case WM_PAINT: PaintAbout(dialog); return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndShellDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

}  // namespace

void ShowAboutDialog(LanguageStringTables& tables, HWND owner) {
    const HFONT bold = MakeBoldFont();
    const AboutState state{bold, &tables};
    // A result of -1 means the dialog could not be created. The font is freed after the call
    // either way.
    if (DialogBoxParamA(ProgramModule(), kAboutDialog, owner, AboutProc, reinterpret_cast<LPARAM>(&state)) == -1) {
        refuse.log("the About box cannot be made");
    }
    if (bold) DeleteObject(bold);
}

int ClampTextZoom(int percent) { return std::clamp(percent, kMinimumTextZoom, kMaximumTextZoom); }

bool AskTextZoom(StoreParts& store, HWND owner, bool fixedResolution, int* zoom) {
    // With a fixed resolution no dialog is shown and 'zoom' stays unchanged.
    if (fixedResolution) return false;
    ZoomAnswer chosen{*zoom, &store};
    const INT_PTR answer =
        DialogBoxParamA(ProgramModule(), kTextZoomDialog, owner, TextZoomProc, reinterpret_cast<LPARAM>(&chosen));
    // -1 is the failure to create the dialog. The refusal carries false back after recording the
    // reason.
    if (answer == -1) return refuse(false, "the text size dialog cannot be made");
    // Cancel, or an answer the dialog lost, returns 0 and leaves 'zoom' untouched.
    if (answer != 1) return false;
    *zoom = ClampTextZoom(chosen.percent);
    return true;
}

void ShowDocumentInfoDialog(LanguageStringTables& tables, HWND owner, const DocumentInfo& info) {
    // Bold 8-point text for the title and the file, for the dialog's life.
    const HFONT bold = MakeBoldFont();
    InfoDialogState state{&info, bold, &tables};
    if (DialogBoxParamA(ProgramModule(), kDocumentInfoDialog, owner, DocumentInfoProc, reinterpret_cast<LPARAM>(&state)) ==
        -1) {
        refuse.log("the document information dialog cannot be made");
    }
    if (bold) DeleteObject(bold);
}

std::string BuildEmbeddedFontFileName(uint16_t number, std::string folder) {
    // For example, folder "C:\fonts" and number 7 give "C:\fonts\lnef0007". An empty folder
    // becomes "\" first.
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    char name[16];
    std::snprintf(name, sizeof name, "lnef%04u", static_cast<unsigned>(number));
    return folder + name;
}

void WaitPumpingMessages(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    // The unsigned subtraction still measures the elapsed time correctly when the tick count
    // wraps.
    while (GetTickCount() - start < milliseconds) {
        MSG message{};
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // WM_QUIT is posted again so that the outer message loop still sees it and the
                // program ends.
                PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else {
            // Sleeps at most 5 ms, and less near the end: with 12 ms asked and 10 gone, it sleeps
            // 2.
            Sleep(std::min(kIdleSliceMs, milliseconds - (GetTickCount() - start)));
        }
    }
}

}  // namespace lect32
