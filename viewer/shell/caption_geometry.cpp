// Where the frame band, the caption, its buttons and the menu bar's titles lie in the main
// window's client area. Heights follow the caption and menu fonts, so every call measures them.
#include <algorithm>

#include "shell/caption_bar.h"
#include "shell/caption_bar_state.h"
#include "shell/chrome_drawing.h"
#include "shell/chrome_fonts.h"
#include "shell/main_chrome.h"
#include "winplat/text.h"

namespace lect32 {
namespace {

// Pixels added to the caption font's sample height to give the caption's height.
constexpr int kCaptionTextExtra = 5;
constexpr int kCaptionOffHeight = 15;
constexpr int kRowExtra = 8;
constexpr int kTitleExtra = 6;
constexpr int kButtonInset = 2;

// A screen DC for measuring, released on every way out.
class MeasuringDc {
public:
    // Uses the screen's DC. Copying is deleted so that each DC is released exactly once.
    MeasuringDc() : dc_(GetDC(nullptr)) {}
    ~MeasuringDc() { ReleaseDC(nullptr, dc_); }
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// The caption font may name a face of the document of the main window's reader.
int CaptionTextHeight(const ViewSettings& settings, HWND main) {
    MeasuringDc dc;
    // The font is measured again on every call, so a change to the settings shows at the next
    // layout.
    const OwnedFont font = CreateChromeFont(dc.get(), ChromeFontFaces(main), settings.captionFont, FW_BOLD);
    return SampleTextHeight(dc.get(), font.get());
}

RECT ClientOf(HWND main) {
    RECT client{};
    // A null window gives an empty rectangle, so every position reduces to frame offsets from 0.
    if (main) GetClientRect(main, &client);
    return client;
}

int FrameWidthOf(const ViewSettings& settings) {
    // A raised border adds two lines and a flat one adds one. Raised is tested first and wins when
    // both flags are set. For example, a frameBand of 4 with a raised border gives 6.
    if (settings.windowFlags & ViewSettings::kRaisedBorder) return settings.frameBand + 2;
    if (settings.windowFlags & ViewSettings::kFlatBorder) return settings.frameBand + 1;
    return settings.frameBand;
}

RECT CaptionRectOf(const RECT& client, const ViewSettings& settings, HWND main) {
    // A hidden caption yields an empty rectangle. MenuBarTop and LayOutCaptionButtons test for
    // exactly that.
    if (!(settings.windowFlags & ViewSettings::kCaptionShown)) return {};
    const int frame = FrameWidthOf(settings);
    return {client.left + frame, client.top + frame, client.right - frame,
            client.top + frame + CaptionTextHeight(settings, main) + kCaptionTextExtra};
}

int MenuBarTop(const RECT& client, const ViewSettings& settings, HWND main) {
    const RECT caption = CaptionRectOf(client, settings, main);
    return IsRectEmpty(&caption) ? client.top + FrameWidthOf(settings) : caption.bottom;
}

int TitleWidth(HDC dc, const char* text) {
    RECT measured{0, 0, 0, 0};
    // DT_CALCRECT only measures. It uses the font selected into dc, which is why LayOutTitles
    // selects the menu font before measuring.
    DrawTextA(dc, text, -1, &measured, DT_SINGLELINE | DT_CALCRECT);
    return measured.right - measured.left + kTitleExtra;
}

// Lays the titles out in rows from 'top' between the frame bands; returns the bar.
RECT LayOutTitles(CaptionBarState& bar, const RECT& client, int top, const ViewSettings& settings) {
    bar.items.clear();
    const int frame = FrameWidthOf(settings);
    const int left = client.left + frame;
    const int right = client.right - frame;
    MeasuringDc dc;
    const OwnedFont font = CreateChromeFont(dc.get(), ChromeFontFaces(bar.main), settings.menuFont, FW_NORMAL);
    const int rowHeight = SampleTextHeight(dc.get(), font.get()) + kRowExtra;
    winplat::Selection selected(dc.get(), font.get());
    int x = left;
    int rowTop = top;
    const int count = GetMenuItemCount(bar.menu.get());
    for (int item = 0; item < count; ++item) {
        char text[256] = {};
        GetMenuStringA(bar.menu.get(), static_cast<UINT>(item), text, sizeof text, MF_BYPOSITION);
        const int width = TitleWidth(dc.get(), text);
        // A row wraps only after its first title, so a title wider than the bar still gets a row
        // of its own. For example, with left 6, right 200 and widths 80, 80, 60, the third title
        // would end at 226 and starts a new row.
        if (item > 0 && x + width > right) {
            x = left;
            rowTop += rowHeight;
        }
        bar.items.push_back({x, rowTop, x + width, rowTop + rowHeight});
        x += width;
    }
    // With no titles the bar has zero height, and MenuBarRect turns that into an empty rectangle.
    const int bottom = count > 0 ? rowTop + rowHeight : top;
    return {left, top, right, bottom};
}

CaptionButton ButtonOfKind(int kind) { return {{}, kind}; }

// The kinds from the state of the main window's own frame: none when the buttons are off or the
// frame is minimised.
std::array<int, CaptionBarState::kButtons> ButtonKinds(HWND main, const ViewSettings& settings) {
    const HWND frame = FrameOfWindow(main);
    const bool minimised = frame && IsIconic(frame);
    const bool maximised = frame && IsZoomed(frame);
    // Index 0 is the rightmost button: close, then maximise or restore, then minimise. A fixed
    // window gets only close and minimise.
    if ((settings.windowFlags & ViewSettings::kNoCaptionButtons) || minimised) return {kNoButton, kNoButton, kNoButton};
    if (settings.windowFlags & ViewSettings::kFixedWindow) return {kCloseButton, kMinimiseButton, kNoButton};
    return {kCloseButton, maximised ? kRestoreButton : kMaximiseButton, kMinimiseButton};
}

}  // namespace

int CaptionFrameWidth(const ViewSettings& settings) { return FrameWidthOf(settings); }

int CaptionHeight(HWND window) { return CaptionHeight(ViewSettingsOfWindow(window), window); }

int CaptionHeight(const ViewSettings& settings, HWND window) {
    const int frame = FrameWidthOf(settings);
    const int height = (settings.windowFlags & ViewSettings::kCaptionShown) ? CaptionTextHeight(settings, window) + kCaptionTextExtra
                                                                             : kCaptionOffHeight;
    // For example, with the caption off and a frame of 20, the height is 20 rather than 15.
    return std::max(height, frame);
}

RECT CaptionRect(HWND main) { return CaptionRectOf(ClientOf(main), ViewSettingsOfWindow(main), main); }

RECT MenuBarRect(CaptionBarState& bar, HWND main) {
    const ViewSettings settings = ViewSettingsOfWindow(main);
    // Items are cleared so that hit tests find no title while the bar is hidden or has no menu.
    if (!(settings.menuFlags & kMenuBarShown) || !bar.menu) {
        bar.items.clear();
        return {};
    }
    const RECT client = ClientOf(main);
    // Every call lays the titles out again and refreshes bar.items. MenuBarItemRect and
    // MenuBarItemAt depend on this.
    const RECT laid = LayOutTitles(bar, client, MenuBarTop(client, settings, main), settings);
    return laid.bottom > laid.top ? laid : RECT{};
}

RECT MenuBarRect(HWND main) {
    CaptionBarState* bar = CaptionBarOf(main);
    return bar ? MenuBarRect(*bar, main) : RECT{};
}

RECT MenuBarItemRect(HWND main, int item) {
    CaptionBarState* bar = CaptionBarOf(main);
    if (!bar) return {};
    // Called only to refresh bar.items; the returned rectangle is not used.
    MenuBarRect(*bar, main);
    const std::vector<RECT>& items = bar->items;
    return item >= 0 && static_cast<size_t>(item) < items.size() ? items[static_cast<size_t>(item)] : RECT{};
}

RECT CaptionClientArea(HWND main) {
    const ViewSettings settings = ViewSettingsOfWindow(main);
    const RECT client = ClientOf(main);
    const RECT bar = MenuBarRect(main);
    const int frame = FrameWidthOf(settings);
    const int top = IsRectEmpty(&bar) ? MenuBarTop(client, settings, main) : bar.bottom;
    RECT area{client.left + frame, top, client.right - frame, client.bottom - frame};
    // When the window is too short, the area's height is clamped to zero.
    if (area.bottom < area.top) area.bottom = area.top;
    return area;
}

int CaptionMenuBarHeight(HWND main) { return CaptionClientArea(main).top; }

void LayOutCaptionButtons(CaptionBarState& bar, HWND main, const ViewSettings& settings) {
    const RECT caption = CaptionRectOf(ClientOf(main), settings, main);
    const std::array<int, CaptionBarState::kButtons> kinds = ButtonKinds(main, settings);
    // For a caption 24 high, size is 20, so each button is 22 wide and 20 high, and the next one
    // ends 23 pixels further left, leaving a 1-pixel gap.
    const int size = caption.bottom - caption.top - 4;
    int right = caption.right - kButtonInset;
    for (size_t i = 0; i < CaptionBarState::kButtons; ++i) {
        // If the caption is hidden or too short, every button is kNoButton with an empty
        // rectangle.
        bar.buttons[i] = ButtonOfKind(IsRectEmpty(&caption) || size <= 0 ? kNoButton : kinds[i]);
        if (bar.buttons[i].kind == kNoButton) continue;
        bar.buttons[i].rect = {right - (size + 2), caption.top + kButtonInset, right, caption.top + kButtonInset + size};
        right -= size + 2 + 1;
    }
}

bool CaptionButtonAt(CaptionBarState& bar, POINT client, int* kind) {
    // The buttons are laid out again on each test, so they follow the current frame state and
    // settings.
    LayOutCaptionButtons(bar, bar.main, ViewSettingsOfWindow(bar.main));
    for (const CaptionButton& button : bar.buttons) {
        if (button.kind == kNoButton || !PtInRect(&button.rect, client)) continue;
        if (kind) *kind = button.kind;
        return true;
    }
    return false;
}

bool InCaption(const CaptionBarState& bar, POINT client) {
    const RECT caption = CaptionRect(bar.main);
    return PtInRect(&caption, client) != FALSE;
}

int MenuBarItemAt(CaptionBarState& bar, POINT client) {
    MenuBarRect(bar, bar.main);
    for (size_t i = 0; i < bar.items.size(); ++i) {
        if (PtInRect(&bar.items[i], client)) return static_cast<int>(i);
    }
    return CaptionBarState::kNone;
}

}  // namespace lect32
