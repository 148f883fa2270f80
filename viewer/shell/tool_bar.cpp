// The tool bar window: its class, its buttons and its mouse. Layout and painting live beside it.
#include "shell/tool_bar.h"

#include <algorithm>
#include <cstring>

#include "shell/chrome_drawing.h"
#include "shell/chrome_fonts.h"
#include "shell/main_chrome.h"
#include "shell/chrome_texts.h"
#include "shell/shell_parts.h"
#include "shell/tool_bar_state.h"
#include "shell/view_settings.h"
#include "winplat/controls.h"
#include "winplat/memory.h"
#include "winplat/module.h"
#include "winplat/refusal.h"
#include "store/system/store_parts.h"
#include "winplat/text.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: tool bar");

constexpr int kClassWords = 20;
// The bit of the settings' toolbarFlags that turns tips off: AnswerTipRequest then answers 0 for
// every button.
constexpr uint8_t kTipsOff = 0x02;
// The tip block holds 2 bytes of command and at most 252 bytes of text, 254 in all; the zeroed
// block of 255 always keeps at least one zero byte after the text.
constexpr size_t kTipBlockSize = 255;
constexpr size_t kTipTextLimit = 252;

// A picture's width and height; (0, 0) for none.
SIZE ExtentOf(HBITMAP bitmap) {
    BITMAP info{};
    // Also (0, 0) when GetObjectA fails, so a bad handle reads as a missing picture.
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

// The face of a button without pictures: wide enough for its text, as high as a picture button.
SIZE TextFaceSize(HWND bar, HFONT font, const std::string& text) {
    constexpr int kPictureButtonWidth = 23;
    constexpr int kPictureButtonHeight = 22;
    const winplat::BorrowedDc dc(bar);
    // A text 40 pixels wide gives a face of 48 by 22; one of 10 pixels still gets the picture
    // width of 23.
    return {std::max(kPictureButtonWidth, TextWidth(dc.get(), font, text) + 8), kPictureButtonHeight};
}

void DeleteIfOwned(ToolBarButtonSpec& spec) {
    // Pictures the caller only lent are left alone; this is called on each path that refuses a
    // button, so owned pictures are deleted rather than lost.
    if (!(spec.flags & kButtonOwnsBitmaps)) return;
    for (HBITMAP bitmap : {spec.face, spec.mask, spec.disabledLook}) {
        if (bitmap) DeleteObject(bitmap);
    }
}

// The extents of a picture button, or the refusal of its pictures.
int CheckPictures(const ToolBarButtonSpec& spec, SIZE& face) {
    face = ExtentOf(spec.face);
    const SIZE mask = ExtentOf(spec.mask);
    const SIZE disabled = ExtentOf(spec.disabledLook);
    if (mask.cx != face.cx || (spec.disabledLook && disabled.cx != face.cx)) return -3;
    if (mask.cy != face.cy || (spec.disabledLook && disabled.cy != face.cy)) return -2;
    return 1;
}

}  // namespace

bool IsHorizontalOrientation(int orientation) {
    // The floating column is the only floating orientation laid out vertically.
    return orientation == kToolBarTop || orientation == kToolBarBottom || orientation == kToolBarFloatingRow;
}

// textFont is the font that TextFaceSize measures text buttons with.
ToolBarState::ToolBarState(HWND window) : ChromeWindow(window), textFont(CreateFixedChromeFont(FW_NORMAL)) {}

ToolBarState::~ToolBarState() {
    // Pictures the bar was only lent stay with whoever lent them.
    for (ToolBarButton& button : buttons) {
        // Owned pictures are deleted by their holders as the buttons go; release makes the holders
        // of lent ones forget the handle first.
        if (button.flags & kButtonOwnsBitmaps) continue;
        (void)button.face.release();
        (void)button.mask.release();
        (void)button.disabledLook.release();
    }
}

void ToolBarState::OnDestroy() { ForgetChromeWindow(&MainChrome::toolBar, window); }

void ToolBarState::OnRelayout(int, int) {
    // The layout is only marked stale here; OnPaint's EnsureLayout redoes it, so several changes
    // before a paint cost one layout.
    layoutNeeded = true;
    InvalidateRect(window, nullptr, FALSE);
}

void ToolBarState::OnPaint(HDC dc, const RECT& client) {
    EnsureLayout();
    Paint(dc, client);
}

// std::nullopt hands the message to the default handling.
std::optional<LRESULT> ToolBarState::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kTipRequestMessage:
            return AnswerTipRequest(wParam, lParam);
        case kToolBarPlacementMessage:
            // The low word is the orientation, the high word 1 when the bar is visible.
            return MAKELRESULT(orientation, IsWindowVisible(window) ? 1 : 0);
        case WM_NCHITTEST:
            return HitTest(lParam);
        case WM_GETMINMAXINFO:
            // A null MINMAXINFO is skipped.
            if (lParam) LimitTracking(*reinterpret_cast<MINMAXINFO*>(lParam));
            return 0;
        default:
            return std::nullopt;
    }
}

// An enabled button is held down until the release; the note indicator answers at once. A double
// click is two presses.
bool ToolBarState::OnPress(POINT point, UINT, bool) {
    // The indicator is tested before the buttons, so a button under it cannot be pressed there.
    const RECT indicatorRect = IndicatorRect();
    if (indicatorShown && PtInRect(&indicatorRect, point)) {
        PostMessageA(owner, WM_COMMAND, indicatorCommand, reinterpret_cast<LPARAM>(window));
        return false;
    }
    const int index = ButtonAt(point);
    if (index == kNoButton) return false;
    if (buttons[index].flags & kButtonDisabled) {
        MessageBeep(0);
        return false;
    }
    // Tips are suspended (wParam 0) for as long as the button is held; EndPress resumes them with
    // wParam 1.
    SendMessageA(GetParent(window), kTipSuspendMessage, 0, 0);
    pressed = index;
    pressedInside = true;
    buttons[index].flags |= kButtonPressed;
    ReportPress(buttons[index], true);
    InvalidateButton(index);
    return true;
}

void ToolBarState::OnMove(POINT point, UINT) {
    // Posted on every move, pressed or not, so the parent can time the tip for whatever is under
    // the cursor.
    PostMessageA(GetParent(window), kTipTimerMessage, reinterpret_cast<WPARAM>(window), 0);
    if (pressed == kNoButton) return;
    ToolBarButton& button = buttons[pressed];
    const bool inside = PtInRect(&button.rect, point) != FALSE;
    // Only a crossing of the pressed button's edge changes its look and reports; moves on the same
    // side do nothing.
    if (inside == pressedInside) return;
    pressedInside = inside;
    if (inside) {
        button.flags |= kButtonPressed;
    } else {
        button.flags &= ~kButtonPressed;
    }
    ReportPress(button, inside);
    InvalidateButton(pressed);
}

void ToolBarState::OnRelease(POINT point, UINT) {
    // The command goes only when the release is inside the pressed button; released outside, the
    // press is simply dropped.
    if (pressed != kNoButton) {
        ToolBarButton& button = buttons[pressed];
        if (PtInRect(&button.rect, point)) {
            button.flags &= ~kButtonPressed;
            ReportPress(button, false);
            InvalidateButton(pressed);
            if (button.flags & kButtonSendsCommand) {
                // Command buttons send WM_COMMAND with the command's low word; the others post
                // their command as the message itself with their own wParam and lParam.
                PostMessageA(owner, WM_COMMAND, LOWORD(button.command), reinterpret_cast<LPARAM>(window));
            } else {
                PostMessageA(owner, button.command, button.wParam, button.lParam);
            }
        }
    }
    // Runs even without a press, so the tips are resumed after every release.
    EndPress();
}

// Forgets the press (the button drawn released) and lets the tool tip resume.
void ToolBarState::EndPress() {
    const int was = std::exchange(pressed, kNoButton);
    if (was != kNoButton) {
        buttons[was].flags &= ~kButtonPressed;
        InvalidateButton(was);
    }
    SendMessageA(GetParent(window), kTipSuspendMessage, 1, 0);
}

void ToolBarState::ReportPress(const ToolBarButton& button, bool drawnPressed) {
    if (button.flags & kButtonReportsPresses) {
        // The last argument is 1 when the button is now drawn pressed, 2 when drawn released.
        SendMessageA(owner, kToolBarPressMessage, button.command, drawnPressed ? 1 : 2);
    }
}

void ToolBarState::InvalidateButton(int index) {
    // An index outside the buttons, kNoButton among them, is ignored.
    if (index >= 0 && index < static_cast<int>(buttons.size())) InvalidateRect(window, &buttons[index].rect, FALSE);
}

// The tip of the button under the cursor: 0 none, -1 the tip shown is this button's, else a
// movable block with the command id (16 bits) and the text from byte 2; the receiver frees it.
LRESULT ToolBarState::AnswerTipRequest(WPARAM shownCommand, LPARAM cursor) {
    // The answer is 0 both when tips are off and when no button is under the cursor.
    if (ViewSettingsOfWindow(window).toolbarFlags & kTipsOff) return 0;
    const int index = ButtonAt({GET_X_LPARAM(cursor), GET_Y_LPARAM(cursor)});
    if (index == kNoButton) return 0;
    const ToolBarButton& button = buttons[index];
    // 0 means no tip is shown, so it never matches a button.
    if (shownCommand != 0 && shownCommand == button.command) return -1;
    // GHND gives a movable, zeroed block, so the text needs no terminator of its own; if pinning
    // fails, GlobalBlock still holds the block.
    winplat::GlobalBlock block(GlobalAlloc(GHND, kTipBlockSize));
    const winplat::GlobalPin pin(block.get());
    if (!pin) return refuse(0, "no memory for a tip");
    auto* bytes = pin.as<uint8_t>();
    // Command 1003 is 0x03EB: byte 0 gets 0xEB, byte 1 gets 0x03.
    bytes[0] = static_cast<uint8_t>(button.command & 0xFF);
    bytes[1] = static_cast<uint8_t>((button.command >> 8) & 0xFF);
    const ShellParts* shell = ShellPartsOfWindow(window);
    // Without a store the text comes from TextById with no language texts.
    const std::string text = TextById(shell && shell->store ? &shell->store->languageTexts : nullptr, button.tipId);
    std::memcpy(bytes + 2, text.data(), std::min(text.size(), kTipTextLimit));
    // release hands the block to the receiver, who frees it.
    return reinterpret_cast<LRESULT>(block.release());
}

// A floating bar is dragged by its body and sized at its two ends: 2 pixels at the start, 4 at
// the end; a button keeps the client answer so that it can be pressed. A docked bar is all client.
LRESULT ToolBarState::HitTest(LPARAM screenPoint) {
    POINT point{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    ScreenToClient(window, &point);
    const bool floatingRow = orientation == kToolBarFloatingRow;
    // A button on a floating bar answers HTCLIENT so it stays pressable.
    if ((!floatingRow && orientation != kToolBarFloatingColumn) || ButtonAt(point) != kNoButton) return HTCLIENT;
    RECT client{};
    GetClientRect(window, &client);
    const int along = floatingRow ? point.x : point.y;
    const int length = floatingRow ? client.right : client.bottom;
    // On a floating row 100 wide, x 0 and 1 size the start, x 96 to 99 size the end, and the rest
    // drags the bar.
    if (along < 2) return floatingRow ? HTLEFT : HTTOP;
    if (along >= length - 4) return floatingRow ? HTRIGHT : HTBOTTOM;
    return HTCAPTION;
}

// Never shorter than its buttons (and the shown indicator) need, never thinner than its buttons.
void ToolBarState::LimitTracking(MINMAXINFO& info) {
    const SIZE least = PreferredSize(orientation);
    // Only the minimum is set; the maximum stays the system's.
    info.ptMinTrackSize = {least.cx, least.cy};
}

int ToolBarOrientationFor(int placementCode) {
    switch (placementCode) {
        case 1:
        case 3:
            return kToolBarLeft;
        case 2:
        case 13:
            return kToolBarRight;
        case 4:
        case 5:
            return kToolBarTop;
        case 6:
        case 7:
            return kToolBarBottom;
        case 10:
        case 11:
            return kToolBarFloatingColumn;
        // Every code not listed, including 0, 8, 9 and 12, gives the floating row.
        default:
            return kToolBarFloatingRow;
    }
}

bool ToolBarShownFor(int placementCode) {
    // Code 3, for instance, places the bar on the left but starts it hidden; code 8 is a floating
    // row that shows.
    switch (placementCode) {
        case 1:
        case 2:
        case 4:
        case 6:
        case 8:
        case 11:
            return true;
        default:
            return false;
    }
}

// CS_DBLCLKS makes a double click arrive as presses; OnPress treats it as one.
WNDCLASSA ToolBarClass(HINSTANCE instance) { return ChromeWindowClass<ToolBarState>(instance, CS_DBLCLKS, kClassWords); }

HWND CreateToolBar(HWND owner, const ToolBarPlacement& placement) {
    const DWORD shown = ToolBarShownFor(placement.code) ? WS_VISIBLE : 0;
    const HWND bar = CreateWindowExA(0, kToolBarClass, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | shown, 0, 0, 0,
                                     0, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!bar) return refuse(HWND{}, "the tool bar window cannot be created (class not registered?)");
    // The state is used without a check: a window just made of this class is taken to have one.
    const auto state = StateOf<ToolBarState>(bar);
    state->orientation = ToolBarOrientationFor(placement.code);
    state->relief = placement.relief;
    state->gapUnit = placement.gapUnit;
    state->buttonGap = placement.buttonGap;
    state->margins = placement.margins;
    state->offsets = placement.offsets;
    // Runs after all placement fields are copied, since it places the bar from them.
    state->PlaceInOwner();
    return bar;
}

// The bar with a default placement.
HWND CreateToolBar(HWND main) { return CreateToolBar(main, ToolBarPlacement{}); }

// 0 for a window that is not a tool bar.
int GetToolBarWidth(HWND bar) {
    const auto state = StateOf<ToolBarState>(bar);
    return state ? state->Extents().cx : 0;
}

int GetToolBarHeight(HWND bar) {
    const auto state = StateOf<ToolBarState>(bar);
    return state ? state->Extents().cy : 0;
}

// Returns 1 on success, -4 for a window that is no tool bar, -3 or -2 for pictures that differ in
// width or height, and -5 for a button with neither pictures nor text. On every refusal owned
// pictures are deleted, so the caller may retry with text only.
int AddToolBarButton(HWND bar, ToolBarButtonSpec spec) {
    const auto state = StateOf<ToolBarState>(bar);
    if (!state) {
        DeleteIfOwned(spec);
        return refuse(-4, "not a tool bar");
    }
    ToolBarButton button;
    SIZE face{};
    // Both face and mask are needed for a picture button; a face or mask given alone is deleted if
    // owned, and the text is used.
    if (spec.face && spec.mask) {
        if (const int checked = CheckPictures(spec, face); checked != 1) {
            DeleteIfOwned(spec);
            return refuse(checked, checked == -3 ? "a button's pictures differ in width" : "a button's pictures differ in height");
        }
        button.face.reset(spec.face);
        button.mask.reset(spec.mask);
        button.disabledLook.reset(spec.disabledLook);
        // Three pixels round the picture: a 20 by 19 face makes a 23 by 22 button, the size of the
        // smallest text button.
        button.width = face.cx + 3;
        button.height = face.cy + 3;
    } else {
        DeleteIfOwned(spec);
        if (spec.text.empty()) return refuse(-5, "a button has neither its pictures nor a text");
        face = TextFaceSize(bar, state->textFont.get(), spec.text);
        button.width = face.cx;
        button.height = face.cy;
    }
    button.text = std::move(spec.text);
    button.command = spec.command;
    button.wParam = spec.wParam;
    button.lParam = spec.lParam;
    // A button never enters the bar already drawn pressed.
    button.flags = spec.flags & ~kButtonPressed;
    // A disabled button with no disabled look has nothing to show.
    if ((button.flags & kButtonDisabled) && button.hasPicture() && !button.disabledLook) button.flags |= kButtonHidden;
    button.gapUnits = spec.gapUnits;
    button.tipId = spec.tipId;
    state->buttons.push_back(std::move(button));
    state->layoutNeeded = true;
    // The layout is redone at the next paint, but a floating bar is resized now.
    state->FitFloating();
    InvalidateRect(bar, nullptr, FALSE);
    return 1;
}

void EnableToolbarButton(HWND toolBar, UINT command, bool enable) {
    const auto state = StateOf<ToolBarState>(toolBar);
    if (!state) return;
    // Only the first button with this command changes.
    const auto found = std::find_if(state->buttons.begin(), state->buttons.end(),
                                    [command](const ToolBarButton& b) { return b.command == command; });
    if (found == state->buttons.end()) return;
    const auto flags = enable ? (found->flags & ~kButtonDisabled) : (found->flags | kButtonDisabled);
    // Every page jump sets Back and Home again: only a change of state costs a repaint.
    if (flags == found->flags) return;
    found->flags = flags;
    InvalidateRect(toolBar, &found->rect, FALSE);
}

void SetToolBarOffsets(HWND bar, int leading, int horizontalCross, int trailing, int verticalCross) {
    const auto state = StateOf<ToolBarState>(bar);
    if (!state) return;
    // Offsets are stored in this order whatever the orientation.
    state->offsets = {leading, horizontalCross, trailing, verticalCross};
    state->layoutNeeded = true;
    InvalidateRect(bar, nullptr, FALSE);
}

void SetToolBarOrientation(HWND bar, int orientation) {
    const auto state = StateOf<ToolBarState>(bar);
    if (!state) return;
    switch (orientation) {
        case kToolBarLeft:
        case kToolBarRight:
        case kToolBarTop:
        case kToolBarBottom:
        case kToolBarFloatingRow:
        case kToolBarFloatingColumn:
            break;
        default:
            // An unknown orientation is logged and the bar keeps its present one.
            return refuse.log("no such tool bar orientation");
    }
    state->orientation = orientation;
    state->layoutNeeded = true;
    InvalidateRect(bar, nullptr, FALSE);
}

int GetToolBarOrientation(HWND bar) {
    const auto state = StateOf<ToolBarState>(bar);
    // 0 for a window that is not a tool bar.
    return state ? state->orientation : 0;
}

SIZE ToolBarPreferredSize(HWND bar, int orientation) {
    const auto state = StateOf<ToolBarState>(bar);
    return state ? state->PreferredSize(orientation) : SIZE{0, 0};
}

void SetNoteIndicator(HWND bar, HBITMAP bitmap, HBITMAP mask, UINT command, bool show) {
    const auto state = StateOf<ToolBarState>(bar);
    if (!state) {
        // The pictures are deleted even for a window that is not a tool bar, so the caller gives
        // them up in every case.
        for (HBITMAP b : {bitmap, mask}) {
            if (b) DeleteObject(b);
        }
        return;
    }
    state->indicator.reset(bitmap);
    state->indicatorMask.reset(mask);
    state->indicatorCommand = command;
    state->indicatorShown = show;
    state->layoutNeeded = true;
    InvalidateRect(bar, nullptr, FALSE);
}

void ShowNoteIndicator(HWND bar, bool show) {
    const auto state = StateOf<ToolBarState>(bar);
    // Showing what is already shown, or hiding what is hidden, costs no layout.
    if (!state || state->indicatorShown == show) return;
    state->indicatorShown = show;
    state->layoutNeeded = true;
    InvalidateRect(bar, nullptr, FALSE);
}

std::vector<ToolBarButtonInfo> ToolBarButtons(HWND bar) {
    std::vector<ToolBarButtonInfo> infos;
    const auto state = StateOf<ToolBarState>(bar);
    if (!state) return infos;
    // The layout is brought up to date first so the rectangles returned are current.
    state->EnsureLayout();
    for (const ToolBarButton& b : state->buttons) {
        // The last field is true for a text button.
        infos.push_back({b.command, b.gapUnits, b.tipId, b.flags, b.rect, !b.hasPicture()});
    }
    return infos;
}

RECT NoteIndicatorRect(HWND bar) {
    const auto state = StateOf<ToolBarState>(bar);
    // An empty rectangle when the indicator is hidden or the window is no tool bar.
    if (!state || !state->indicatorShown) return {};
    state->EnsureLayout();
    return state->IndicatorRect();
}

}  // namespace lect32
