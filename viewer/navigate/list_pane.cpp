/*
 * A scrolling pane of rows, each an icon and a text, whose content comes from the item members
 * GetItemCount, GetItemText, ItemKey, ActivateItem and DeleteItem. All geometry derives from one
 * rule: row n's top is kMargin + n * RowHeight() - scrollY_ in client pixels, and the content is
 * count * RowHeight() + 2 * kMargin high. Painting, hit testing, keys, the scroll bar and the
 * wheel all share that rule and scrollY_. The first emphasised_ rows use a second font whose
 * weight is swapped. Row text cut at the right edge is continued in a tip window while the pointer
 * hovers the row. The window procedure finds the pane through attached borrowed state and passes
 * messages to Handle.
 */
#include "navigate/list_pane.h"

#include <algorithm>
#include <cstdlib>

#include "shell/offscreen_surface.h"
#include "shell/message_texts.h"
#include "winplat/controls.h"
#include "winplat/dialogs.h"
#include "winplat/draw.h"
#include "winplat/gdi.h"
#include "winplat/module.h"
#include "winplat/refusal.h"
#include "winplat/text.h"
#include "winplat/window_state.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: list pane");
// The one-pixel border drawn around the tip.
constexpr COLORREF kTipFrame = RGB(0x80, 0x80, 0x80);
constexpr int kWarningCaptionN = 6;  // 3306
constexpr char kPageStartText[] = "Za\xE8\xE1tek str\xE1nky";  // "Začátek stránky"
// A pane font at kBoldFrom or heavier gets a normal-weight emphasised font; a lighter one gets a
// bold one. So emphasis contrasts either way: 400 becomes 700, and 700 becomes 400.
constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;
constexpr int kBoldFrom = 600;

}  // namespace

ListPane::~ListPane() {
    DestroyTip();
    // Detaching keeps the window procedure from finding a pane that no longer exists.
    if (window) winplat::user::detachWindowState<ListPane>(window);
}

void ListPane::DrawItemIcon(HDC dc, int x, int y) { appearance_.DrawPaneIcon(dc, iconKind_, x, y); }

// The tip belongs to the old window's rows, so it goes first. A null window only detaches; that is
// how WM_NCDESTROY uses it. Without a scroll owner, the window owns its own scrolling.
void ListPane::AttachWindow(HWND to, HWND scrollOwner) {
    DestroyTip();
    if (window) winplat::user::detachWindowState<ListPane>(window);
    Rebind(to);
    scrollOwner_ = scrollOwner ? scrollOwner : to;
    hover_.Forget();
    if (!to) return;
    if (!winplat::user::attachWindowState(to, winplat::user::borrowedState(*this)))
        refuse.log("the pane cannot be attached to its window");
    UpdateLayout();
}

void ListPane::makeFonts() {
    HFONT pane = appearance_.PaneFont();
    if (!pane) pane = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    // Fonts are rebuilt only when the appearance's font changes.
    if (pane == normalFont_ && emphasisedFont_) return;
    normalFont_ = pane;
    LOGFONTA font{};
    // When the font cannot be read, the previous emphasised font is kept.
    if (GetObjectA(pane, sizeof font, &font) == sizeof font) {
        font.lfWeight = font.lfWeight >= kBoldFrom ? kNormalWeight : kBoldWeight;
        emphasisedFont_.reset(CreateFontIndirectA(&font));
    }
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, normalFont_);
    TEXTMETRICA metrics{};
    // The text height comes from the normal font; when the metrics fail, the old height stays.
    if (GetTextMetricsA(dc, &metrics)) textHeight_ = metrics.tmAscent + metrics.tmDescent;
    SelectObject(dc, old);
    ReleaseDC(window, dc);
}

int ListPane::textWidth(int n) {
    const std::string text = GetItemText(n);
    HDC dc = GetDC(window);
    // Measured in the font the row is painted in, so an emphasised row can be wider than the same
    // text in a plain one.
    HGDIOBJ old = SelectObject(dc, n < emphasised_ && emphasisedFont_ ? emphasisedFont_.get() : normalFont_);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return static_cast<int>(size.cx);
}

void ListPane::UpdateLayout() {
    if (!window) return;
    RECT client{};
    GetClientRect(window, &client);
    clientWidth_ = client.right;
    clientHeight_ = client.bottom;
    makeFonts();
    // The content height may have shrunk below the old offset, so the pane returns to the top.
    scrollY_ = 0;
    contentHeight_ = GetItemCount() * RowHeight() + 2 * kMargin;
    updateScrollBar();
    InvalidateRect(window, nullptr, TRUE);
}

void ListPane::ResetRows() {
    DestroyTip();
    selected_ = kNoRow;
    hoverRow_ = kNoRow;
    UpdateLayout();
}

// 0 when the content fits, so every scroll then clamps to 0.
int ListPane::maxScroll() const { return std::max(contentHeight_ - clientHeight_, 0); }

void ListPane::updateScrollBar() {
    const bool shown = contentHeight_ > clientHeight_;
    ShowScrollBar(window, SB_VERT, shown);
    if (!shown) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // With nMax the content height and nPage the client height, the thumb's highest position
    // equals maxScroll().
    info.nMax = contentHeight_;
    info.nPage = static_cast<UINT>(clientHeight_);
    info.nPos = scrollY_;
    SetScrollInfo(window, SB_VERT, &info, TRUE);
}

// A move of more than a quarter of the pane repaints it whole; a shorter one scrolls the pixels.
void ListPane::scrollTo(int y) {
    y = std::clamp(y, 0, maxScroll());
    const int dy = y - scrollY_;
    // The offset is stored only when it changes and a window exists.
    if (dy == 0 || !window) return;
    scrollY_ = y;
    if (std::abs(dy) > clientHeight_ / 4) InvalidateRect(window, nullptr, TRUE);
    else ScrollWindowEx(window, 0, -dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
    updateScrollBar();
}

void ListPane::invalidateRow(int n) {
    // Negative rows, kNoRow among them, repaint nothing, so SelectRow can pass an old selection of
    // none.
    if (n < 0 || !window) return;
    const int top = kMargin + n * RowHeight() - scrollY_;
    RECT row{0, top, clientWidth_, top + RowHeight()};
    InvalidateRect(window, &row, TRUE);
}

void ListPane::SelectRow(int n, bool repaint) {
    if (n == selected_) return;
    const int old = selected_;
    selected_ = n;
    if (!repaint) return;
    invalidateRow(old);
    invalidateRow(n);
}

void ListPane::ScrollToSelection() {
    if (selected_ < 0) return;
    const int top = kMargin + selected_ * RowHeight();
    // Scrolls as little as needed: a row above is brought to the top, a row below to the bottom.
    if (top < scrollY_) scrollTo(top);
    else if (top + RowHeight() > scrollY_ + clientHeight_) scrollTo(top + RowHeight() - clientHeight_);
}

int ListPane::HitTest(int x, int y) {
    const int count = GetItemCount();
    const int inList = y + scrollY_ - kMargin;
    // kAboveRows covers an empty list and the top margin. Below the last row the division is
    // clamped to the last row, so callers recheck y themselves.
    if (count == 0 || inList < 0) return kAboveRows;
    const int row = std::min(inList / RowHeight(), count - 1);
    // Only the span from the margin to the text's end hits; to the right of the text, or in the
    // left margin, is kNoRow.
    if (x < kMargin || x > kMargin + kIconColumn + kGap + textWidth(row)) return kNoRow;
    return row;
}

void ListPane::FillPageCombo(HWND combo) {
    const auto add = [combo](const std::string& text, uint16_t key) {
        const LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (at >= 0) SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), key);
    };
    // The page-start entry comes first, with key 0, followed by each row with its own key.
    add(kPageStartText, 0);
    for (int n = 0; n < GetItemCount(); ++n) add(GetItemText(n), ItemKey(n));
}

// ---------------------------------------------------------------------------------------------
// Painting

// A size of nothing (the dock hiding the pane) keeps the last layout.
void ListPane::OnRelayout(int width, int height) {
    if (width != 0 && height != 0) UpdateLayout();
}

void ListPane::OnPaint(HDC surface, const RECT& client) { paint(surface, client); }

void ListPane::paint(HDC dc, const RECT& area) {
    makeFonts();
    // Without the hook, a document counts as open.
    if (hooks_.documentOpen && !hooks_.documentOpen()) {
        // No document, no appearance of its own: grey as the contents tree is.
        winplat::GdiObject<HBRUSH> grey(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
        FillRect(dc, &area, grey.get());
        return;
    }
    winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(appearance_.Colour(TreeAppearance::kBackground)));
    // The background is tiled from an offset of scrollY_, so the tiles move with the rows.
    appearance_.Background().FillTiledAt(dc, area, brush.get(), 0, scrollY_);
    const int count = GetItemCount();
    if (count == 0) return;
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, normalFont_);
    // Rows above the dirty area are skipped. Scrolled three and a half rows down with the area at
    // the top, painting starts at row 3.
    const int first = std::max((area.top + scrollY_ - kMargin) / RowHeight(), 0);
    for (int n = first; n < count; ++n) {
        const int top = kMargin + n * RowHeight() - scrollY_;
        if (top >= area.bottom) break;
        paintRow(dc, n, top);
    }
    SelectObject(dc, old);
}

void ListPane::paintRow(HDC dc, int n, int top) {
    SelectObject(dc, n < emphasised_ && emphasisedFont_ ? emphasisedFont_.get() : normalFont_);
    DrawItemIcon(dc, kMargin, top + (RowHeight() - kIconSize) / 2);
    const std::string text = GetItemText(n);
    const int textLeft = kMargin + kIconColumn + kGap;
    // The mark spans from the icon column to one gap past the text, not the whole width.
    RECT mark{kMargin + kIconColumn, top, textLeft + textWidth(n) + kGap, top + RowHeight()};
    const bool selected = n == selected_;
    // With focus the selection is filled; without it only a dotted frame is drawn, at the end.
    if (selected && focus_) {
        winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(appearance_.Colour(TreeAppearance::kSelectionBackground)));
        FillRect(dc, &mark, brush.get());
    }
    SetTextColor(dc, appearance_.Colour(selected && focus_ ? TreeAppearance::kSelectedText : TreeAppearance::kText));
    TextOutA(dc, textLeft, top + kRowGap / 2, text.c_str(), static_cast<int>(text.size()));
    if (selected && !focus_) DrawFocusRect(dc, &mark);
}

// ---------------------------------------------------------------------------------------------
// Keys and scrolling

int ListPane::firstFullRow() const {
    const int inList = scrollY_ - kMargin;
    // Ceiling division finds the first row whose top is not above the view. With a row height of
    // 20 and 45 pixels scrolled into the list, row 3 (starting at 60) is first.
    return inList <= 0 ? 0 : (inList + RowHeight() - 1) / RowHeight();
}

// The last row whose bottom is inside the view. A visible list bottom at 140, with rows 20 high,
// gives row 6. It is -1 when the pane is shorter than one row, which callers clamp.
int ListPane::lastFullRow() const { return (scrollY_ + clientHeight_ - kMargin) / RowHeight() - 1; }

// Every key is the pane's: a dialog around it gives it all of them.
UINT ListPane::DialogKeys() { return DLGC_WANTALLKEYS; }

bool ListPane::OnKey(UINT key) {
    const int count = GetItemCount();
    // On an empty list every key is taken and nothing happens.
    if (count == 0) return true;
    switch (key) {
        case VK_RETURN:
            if (selected_ >= 0) ActivateItem(selected_);
            break;
        case VK_PRIOR: pageUp(); break;
        case VK_NEXT: pageDown(); break;
        case VK_UP:
        case VK_DOWN: {
            const int step = key == VK_UP ? -1 : 1;
            // Without a selection either arrow selects row 0.
            SelectRow(selected_ < 0 ? 0 : std::clamp(selected_ + step, 0, count - 1), true);
            ScrollToSelection();
            break;
        }
        case VK_INSERT: OnInsertKey(); break;
        // -1 asks before removing the selected row.
        case VK_DELETE: RemoveRow(-1); break;
        default: break;
    }
    return true;
}

// A page up selects the last row whole at the bottom; at the top already, the first row.
void ListPane::pageUp() {
    const int count = GetItemCount();
    if (scrollY_ == 0) {
        SelectRow(0, true);
        return;
    }
    // One pane height up, rounded down to a whole row; then the last whole row at the bottom is
    // selected.
    scrollTo(std::max(scrollY_ - clientHeight_, 0) / RowHeight() * RowHeight());
    SelectRow(std::clamp(lastFullRow(), 0, count - 1), true);
}

// A page down selects the first row whole at the top; at the end already, the last row.
void ListPane::pageDown() {
    const int count = GetItemCount();
    if (scrollY_ >= maxScroll()) {
        SelectRow(count - 1, true);
        return;
    }
    // One pane height down, rounded down to a whole row.
    scrollTo((scrollY_ + clientHeight_) / RowHeight() * RowHeight());
    SelectRow(std::clamp(firstFullRow(), 0, count - 1), true);
}

// A line moves by the part of the top row that is cut, or by a whole row.
void ListPane::lineUp() {
    // 'cut' is how far the top row is scrolled past its top. At 45 pixels into the list with rows
    // 20 high, cut is 5, and a line up aligns on row 2.
    const int cut = std::max(scrollY_ - kMargin, 0) % RowHeight();
    scrollTo(scrollY_ - (cut > 0 ? cut : RowHeight()));
}

void ListPane::lineDown() {
    // From the same place a line down moves 15 pixels and aligns on row 3.
    const int cut = std::max(scrollY_ - kMargin, 0) % RowHeight();
    scrollTo(scrollY_ + (cut > 0 ? RowHeight() - cut : RowHeight()));
}

// The pane has no horizontal bar: a row cut at the right edge shows its end in the tip.
void ListPane::OnScroll(int bar, int code, int position) {
    if (bar != SB_VERT) return;
    switch (code) {
        case SB_LINEUP: lineUp(); break;
        case SB_LINEDOWN: lineDown(); break;
        case SB_PAGEUP: scrollTo(std::max(scrollY_ - clientHeight_, 0) / RowHeight() * RowHeight()); break;
        case SB_PAGEDOWN: scrollTo((scrollY_ + clientHeight_) / RowHeight() * RowHeight()); break;
        case SB_THUMBPOSITION:
        // The thumb position is rounded down to an even pixel and clamped.
        case SB_THUMBTRACK: scrollTo(std::clamp(position & ~1, 0, maxScroll())); break;
        default: break;
    }
}

// The turn is the pane's even when it scrolls nothing: it does not go on to the parent.
bool ListPane::OnWheel(int delta) {
    if (delta == 0) return true;
    // The number of lines per wheel message comes from the window word, 0 meaning one. Only the
    // delta's sign is used, not its size.
    const WORD word = GetWindowWord(window, kWheelStepWord);
    const int lines = word == 0 ? 1 : word;
    for (int i = 0; i < lines; ++i) delta > 0 ? lineUp() : lineDown();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Removing a row

void ListPane::RemoveRow(int n) {
    if (n == -1) {
        if (selected_ < 0 || selected_ >= GetItemCount()) return;
        StoreParts* store = appearance_.Store();
        // Without the reader's texts no question can be asked, so nothing is removed.
        if (!store) return refuse.log("no reader's texts to ask with: the row stays");
        const std::string question =
            FillTextPlaces(LocalizedText(*store, kRemoveRowText - 3300), {GetItemText(selected_)});
        // The question carries the row's text; any answer but OK keeps the row.
        if (ShowTextBox(*store, window, question, kWarningCaptionN, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
        n = selected_;
    }
    if (n < 0 || n >= GetItemCount() || !DeleteItem(n)) return;
    const int count = GetItemCount();
    // A selection below the removed row moves up one, so 5 becomes 4 when row 2 goes. Otherwise it
    // stays, but is clamped to the new last row; none stays none.
    const int keep = selected_ > n ? selected_ - 1 : std::min(selected_, count - 1);
    DestroyTip();
    // UpdateLayout scrolls to the top, so ScrollToSelection afterwards brings the kept row back
    // into view.
    UpdateLayout();
    selected_ = keep;
    ScrollToSelection();
}

// ---------------------------------------------------------------------------------------------
// Mouse, hover tip and tracking

// A click chooses at once: the pane takes no press to hold (a double click is two clicks).
bool ListPane::OnPress(POINT point, UINT /*keys*/, bool /*doubleClick*/) {
    // Focus is taken even when the list is empty or nothing is hit.
    if (window) SetFocus(window);
    if (GetItemCount() == 0) return false;
    const int row = HitTest(point.x, point.y);
    if (row < 0) return false;
    SelectRow(row, true);
    // Below the last row the last row is chosen but nothing is done.
    if (point.y + scrollY_ < kMargin + GetItemCount() * RowHeight()) ActivateItem(row);
    AfterClick();
    return false;
}

void ListPane::OnMove(POINT point, UINT /*keys*/) { onMouseMove(point); }

void ListPane::onMouseMove(POINT point) {
    if (!window) return;
    // A new hover period forgets the old row, so a tip can appear again.
    if (hover_.StartHover(window)) hoverRow_ = kNoRow;
    const int row = HitTest(point.x, point.y);
    // Below the last row HitTest still answers the last row, so the pointer counts as over no row
    // there.
    const int under = point.y + scrollY_ < kMargin + GetItemCount() * RowHeight() ? row : kNoRow;
    // The same row keeps its tip instead of having it rebuilt.
    if (under == hoverRow_) return;
    DestroyTip();
    if (under >= 0) ShowTip(under);
    hoverRow_ = under;
}

void ListPane::HoverAtCursor() {
    if (!window) return;
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(window, &point);
    hoverRow_ = kAboveRows;  // looked at afresh
    onMouseMove(point);
}

// The tip continues the row past the pane's right edge, one pixel above it.
void ListPane::ShowTip(int n) {
    if (!window || n < 0 || n >= GetItemCount()) return;
    // No tip is shown for a hidden pane, or for one shown as a popup.
    if (!IsWindowVisible(window) || (GetWindowLongA(window, GWL_STYLE) & WS_POPUP)) return;
    const int width = textWidth(n);
    const int rowEnd = kMargin + kIconColumn + kGap + width;
    // A tip appears only when the row's text reaches the right edge.
    if (rowEnd < clientWidth_) return;
    HWND parent = hooks_.mainWindow ? hooks_.mainWindow() : GetParent(window);
    if (!parent) return;
    // The tip is a child of the main window, so that it can extend past the pane. Its corner is
    // the pane's right edge at the row's top minus one pixel, mapped into the parent.
    POINT corner{clientWidth_, kMargin + n * RowHeight() - scrollY_ - 1};
    MapWindowPoints(window, parent, &corner, 1);
    // The overhang, plus a gap on each side, plus one pixel for the frame. A row ending at 230 in
    // a 200-wide pane gives 31 + 2 * kGap.
    const int tipWidth = rowEnd + 2 * kGap - clientWidth_ + 1;
    // Set before the window exists, so the tip's first paint knows its row.
    tipRow_ = n;
    tip_ = CreateWindowExA(WS_EX_TOPMOST, kListTipClass, "", WS_CHILD | WS_VISIBLE, corner.x, corner.y, tipWidth,
                           RowHeight() + 2, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!tip_) {
        tipRow_ = kNoRow;
        return refuse.log("the tip window cannot be made");
    }
    // The lambda holds 'this'. The tip is destroyed in DestroyTip, which the destructor calls, so
    // it never paints for a pane that is gone.
    PaneTip::Bind(tip_, [this](HDC surface, const RECT& client) { PaintTip(surface, client); });
    SetWindowPos(tip_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ListPane::DestroyTip() {
    if (!tip_) return;
    HWND tip = tip_;
    // The members are cleared before DestroyWindow, so messages sent while the window is destroyed
    // see no tip.
    tip_ = nullptr;
    tipRow_ = kNoRow;
    DestroyWindow(tip);
}

void ListPane::PaintTip(HDC dc, const RECT& client) {
    // The tip copies its row's look: selection colours only when that row is selected and the pane
    // has focus.
    const bool selected = tipRow_ == selected_ && focus_;
    winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(
        appearance_.Colour(selected ? TreeAppearance::kSelectionBackground : TreeAppearance::kBackground)));
    FillRect(dc, &client, brush.get());
    winplat::GdiObject<HBRUSH> frame(CreateSolidBrush(kTipFrame));
    const RECT sides[] = {{0, 0, client.right, 1},
                          {0, client.bottom - 1, client.right, client.bottom},
                          {0, 0, 1, client.bottom},
                          {client.right - 1, 0, client.right, client.bottom}};
    for (const RECT& side : sides) FillRect(dc, &side, frame.get());
    if (tipRow_ >= 0 && tipRow_ < GetItemCount()) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, appearance_.Colour(selected ? TreeAppearance::kSelectedText : TreeAppearance::kText));
        HGDIOBJ old = SelectObject(dc, tipRow_ < emphasised_ && emphasisedFont_ ? emphasisedFont_.get() : normalFont_);
        const std::string text = GetItemText(tipRow_);
        // The text starts at the row's text x shifted left by the pane's width, so only the part
        // past the edge shows, continuing the row.
        TextOutA(dc, kMargin + kIconColumn + kGap - clientWidth_, 1 + kRowGap / 2, text.c_str(), static_cast<int>(text.size()));
        SelectObject(dc, old);
    }
}

void ListPane::OnHoverTimer(HWND timerWindow, UINT_PTR id) {
    // The hover timer removes the tip once the pointer has left the pane.
    if (id == kHoverTimer && hover_.PointerLeft(timerWindow, clientWidth_, clientHeight_)) {
        DestroyTip();
        hoverRow_ = kNoRow;
    } else if (id == kTrackTimer && hover_.TrackedPointerLeft()) {
        endTracking(false);
    }
}

// The dock has shown the pane outside itself: it goes back when the pointer leaves it.
void ListPane::startTracking() {
    if (window) hover_.StartTracking(window);
}

void ListPane::endTracking(bool focusLost) {
    // Nothing happens unless tracking was under way.
    if (!hover_.StopTracking(window)) return;
    if (hooks_.putPaneBack) hooks_.putPaneBack(window);
    // Focus goes back to the main window unless tracking ended because focus was lost.
    if (!focusLost && hooks_.mainWindow && hooks_.mainWindow()) SetFocus(hooks_.mainWindow());
}

// ---------------------------------------------------------------------------------------------
// Focus, the dock's message and the procedure

void ListPane::OnFocus(bool gained) {
    focus_ = gained;
    // The selected row is drawn differently with and without focus, so it is repainted.
    invalidateRow(selected_);
    if (!focus_ && endsTrackingOnFocusLoss_) endTracking(true);
}

// The dock's own message beyond the chrome's.
std::optional<LRESULT> ListPane::OnMessage(UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (message != kPaneTrackMessage) return std::nullopt;
    startTracking();
    return 0;
}

LRESULT CALLBACK ListPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::shared_ptr<ListPane> pane = winplat::user::windowState<ListPane>(window);
    // A window without an attached pane gets default handling.
    if (!pane) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Detaching here, before the window goes, also destroys the tip, and no later message
        // finds the pane.
        pane->AttachWindow(nullptr);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (const std::optional<LRESULT> answer = pane->Handle(message, wParam, lParam)) return *answer;
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ListTipWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Tip windows use the common tip procedure.
    return PaneTipProc(window, message, wParam, lParam);
}

}  // namespace lect32
