// The reader's own buttons and note indicator, and where their pictures come from.
#include <array>
#include <utility>

#include "shell/tool_bar.h"
#include "winplat/module.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: standard tool bar");

struct StandardButton {
    UINT command;
    int n;             // pictures 11000 + n, 12000 + n, 13000 + n
    UINT tipId;
    int gapUnits;
    bool disabledLook;
    const char* text;  // cp1250, the face while the pictures are missing
};

constexpr int kFaceBase = 11000;
constexpr int kMaskBase = 12000;
constexpr int kDisabledBase = 13000;
constexpr uint32_t kStandardFlags = 0x38;  // owns its pictures, sends its command, reports presses

constexpr std::array<StandardButton, 14> kStandardButtons{{
    {1003, 1, 8001, 0, true, "Zp\xECt"},
    {1017, 9, 8007, 0, true, "\xDAvod"},
    {1019, 6, 8008, 1, true, "Historie"},
    {1021, 11, 8011, 0, true, "Rejst\xF8\xEDk"},
    {1018, 7, 8009, 0, true, "Z\xE1lo\x9Eky"},
    {1004, 8, 8003, 0, true, "Pozn\xE1mky"},
    {1020, 10, 8010, 0, true, "Hledat"},
    {1002, 5, 8006, 1, true, "Otev\xF8\xEDt"},
    {1032, 13, 8014, 0, true, "P\xF8idat"},
    {1033, 14, 8015, 0, true, "Odebrat"},
    {1013, 4, 8005, 1, true, "Tisk"},
    {1006, 3, 8002, 0, true, "Kop\xEDrovat"},
    {1027, 12, 8012, 0, true, "P\xEDsmo"},
    {1005, 0, 8004, 1, false, "Konec"},
}};

HBITMAP LoadToolBarBitmap(const ToolBarBitmapSource& source, int id) {
    if (source) return source(id);
    return LoadBitmapA(GetModuleHandleA("lect32.exe"), MAKEINTRESOURCEA(id));
}

}  // namespace

void AddStandardToolbarButtons(HWND toolBar, const ToolBarBitmapSource& source) {
    for (const StandardButton& b : kStandardButtons) {
        ToolBarButtonSpec spec;
        spec.face = LoadToolBarBitmap(source, kFaceBase + b.n);
        spec.mask = LoadToolBarBitmap(source, kMaskBase + b.n);
        spec.disabledLook = b.disabledLook ? LoadToolBarBitmap(source, kDisabledBase + b.n) : nullptr;
        spec.command = b.command;
        spec.flags = kStandardFlags;
        spec.tipId = b.tipId;
        spec.gapUnits = b.gapUnits;
        spec.text = b.text;
        if (!spec.face || !spec.mask) refuse.log("a button's pictures are missing; it shows its text");
        if (AddToolBarButton(toolBar, spec) == 1) continue;
        // Pictures that do not fit each other are dropped (the bar deleted them): the text stays.
        spec.face = spec.mask = spec.disabledLook = nullptr;
        AddToolBarButton(toolBar, std::move(spec));
    }
}

void SetStandardNoteIndicator(HWND bar, const ToolBarBitmapSource& source) {
    SetNoteIndicator(bar, LoadToolBarBitmap(source, kNoteIndicatorBitmap), LoadToolBarBitmap(source, kNoteIndicatorMask), kNotesCommand,
                     false);
}

}  // namespace lect32
