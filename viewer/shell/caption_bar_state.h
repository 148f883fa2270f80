// The state behind the caption and menu bar functions of caption_bar.h, shared by the files that
// implement them (menu and menu mode, geometry, painting, input). Not for other users.
#ifndef LECT32_SHELL_CAPTION_BAR_STATE_H
#define LECT32_SHELL_CAPTION_BAR_STATE_H

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "page/model/page_background.h"
#include "shell/caption_bar.h"
#include "shell/caption_glyphs.h"
#include "shell/view_settings.h"
#include "winplat/owners.h"

namespace lect32 {

// ViewSettings::menuFlags
inline constexpr uint8_t kMenuBarShown = 0x01;
inline constexpr uint8_t kPopupRaisedBorder = 0x02;
inline constexpr uint8_t kPopupFlatBorder = 0x04;

struct CaptionButton {
    RECT rect{};
    int kind = kNoButton;
};

struct CaptionBarState {
    static constexpr int kNone = -1;
    static constexpr size_t kButtons = 3;  // button 0 is the rightmost

    HWND main = nullptr;
    winplat::OwnedMenu menu;
    std::vector<RECT> items;    // the titles' rectangles as the last layout placed them
    int hot = kNone;            // the hot title; not kNone means menu mode
    HWND popup = nullptr;       // the open drop-down
    bool openingPopup = false;  // a drop-down is being created (it takes the activation)
    POINT lastMouse{INT_MIN, INT_MIN};
    bool justEntered = false;   // menu mode began with this press; its release keeps it
    int dismissedItem = kNone;  // the title whose drop-down a press on that title just closed
    uint8_t activity = 0;       // 1 draw active, 2 inactive, 0 as the activation says
    std::array<CaptionButton, kButtons> buttons;
    CaptionGlyphs glyphs;
    int pressedButton = kNone;
    int capturedButton = kNone;
    uint8_t altState = 1;       // 0 while a lone Alt press may open the bar on its release
    PageBackground captionPicture;
};

// Menu mode, driven by the mouse and keys (caption_bar.cpp).
void SetHotItem(CaptionBarState& bar, bool show, int item, bool open, int mode);
void MoveHotItem(CaptionBarState& bar, bool forward);
bool HotItemByMnemonic(CaptionBarState& bar, char character, bool open);
bool HotItemAtPoint(CaptionBarState& bar, int x, int y, bool open);
void OpenDropDown(CaptionBarState& bar, int item, bool open, int mode);
bool IsMainActive(const CaptionBarState& bar);

// Geometry (caption_geometry.cpp).
void LayOutCaptionButtons(CaptionBarState& bar, HWND main, const ViewSettings& settings);
int MenuBarItemAt(CaptionBarState& bar, POINT client);
// The bar's titles laid out in the client area of its main window, as MenuBarRect(main) does.
RECT MenuBarRect(CaptionBarState& bar, HWND main);

}  // namespace lect32

#endif
