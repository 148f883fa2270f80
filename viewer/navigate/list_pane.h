// The reader's short owner-drawn lists (the page's keywords, its related pages, the search results
// and the documents of a group): one row per entry, an icon and the text, in the contents tree's
// pane font and colours over its background. The rows are stacked from a 10-pixel margin, each the
// text height + 2 pixels high; the icon sits in an 18-pixel column at the left margin, the text 2
// pixels after it. A row whose text is cut at the right edge shows the rest in a tip window
// ("ADVOWERLAY") while the mouse rests on it.
//
// ListPane is the common part; each pane names its rows, their icon and what choosing one does
// through the operations below, numbered as the panes' table of them numbers them. Its window
// answers through the chrome's base; the pane is kept across windows (made again with each dock)
// and bound to each in turn.
#ifndef LECT32_NAVIGATE_LIST_PANE_H
#define LECT32_NAVIGATE_LIST_PANE_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "navigate/pane_hover.h"
#include "navigate/tree_appearance.h"
#include "shell/chrome_window.h"
#include "winplat/owners.h"
#include "winplat/user.h"

namespace lect32 {

inline constexpr char kListTipClass[] = "ADVOWERLAY";
// Our own text (3300 + n) of the Delete key's question; "%s" is the row's text.
inline constexpr int kRemoveRowText = 3360;
// The side dock has shown the pane outside the dock: track the pointer until it leaves.
inline constexpr UINT kPaneTrackMessage = 0x6A0D;

class ListPane : public ChromeWindow {
public:
    static constexpr int kMargin = 10;
    static constexpr int kIconColumn = 18;
    static constexpr int kIconSize = 16;
    static constexpr int kGap = 2;
    static constexpr int kRowGap = 2;
    // Window word of the pane holding the mouse wheel's step in lines (0: one).
    static constexpr int kWheelStepWord = 4;
    static constexpr UINT_PTR kHoverTimer = PaneHover::kHoverTimer;
    static constexpr UINT kHoverMs = PaneHover::kHoverMs;
    static constexpr UINT_PTR kTrackTimer = PaneHover::kTrackTimer;
    static constexpr UINT kTrackMs = PaneHover::kTrackMs;
    static constexpr int kNoRow = -1;
    static constexpr int kAboveRows = -2;

    // What the pane asks of the reader around it; unset calls do nothing.
    struct Hooks {
        std::function<HWND()> mainWindow;            // the tip's parent and the focus after tracking
        std::function<void(HWND pane)> putPaneBack;  // back into the dock after tracking
        std::function<bool()> documentOpen;          // without a document the pane is grey; unset: open
    };

    ListPane(TreeAppearance& appearance, int iconKind) : appearance_(appearance), iconKind_(iconKind) {}
    ~ListPane() override;
    ListPane(const ListPane&) = delete;
    ListPane& operator=(const ListPane&) = delete;

    Hooks& hooks() { return hooks_; }

    // ---- the operations, in table order
    virtual int GetItemCount() = 0;                            // 0
    virtual bool DeleteItem(int n) = 0;                        // 1
    virtual void DrawItemIcon(HDC dc, int x, int y);           // 2
    virtual std::string GetItemText(int n) = 0;                // 3
    virtual void OnInsertKey() {}                              // 4
    virtual void OnUnusedHook() {}                             // 5
    // n = -1: asks, then removes the selected row; else removes row n.
    virtual void RemoveRow(int n);                             // 6
    virtual void ActivateItem(int /*n*/) {}                    // 7
    virtual void AfterClick() {}                               // 8
    // Draws the tip of the row cut at the right edge onto the tip's surface.
    virtual void PaintTip(HDC dc, const RECT& client);         // 9
    virtual void ShowTip(int n);                               // 10
    virtual void DestroyTip();                                 // 11
    virtual void HoverAtCursor();                              // 12
    virtual void OnHoverTimer(HWND timerWindow, UINT_PTR id);  // 13

    // Takes the window (its procedure routes here through Handle; null lets go) and the window
    // whose word 4 holds the scroll unit (null: the pane itself).
    void AttachWindow(HWND to, HWND scrollOwner = nullptr);
    HWND Window() const { return window; }
    // After the rows or the size changed: top of the list, content height, scroll bar, repaint.
    void UpdateLayout();
    void SelectRow(int n, bool repaint);
    void ScrollToSelection();
    // The row under a client point: kAboveRows for an empty list or above the first row, the last
    // row below them, kNoRow left of the left margin or right of the row's text.
    int HitTest(int x, int y);
    // Adds "Začátek stránky" (item data 0), then every row's text with its key.
    void FillPageCombo(HWND combo);
    // Rows 0 to n-1 are written in the emphasised font.
    void SetEmphasisedRows(int n) { emphasised_ = n; }

    int Selected() const { return selected_; }
    int ScrollY() const { return scrollY_; }
    int ContentHeight() const { return contentHeight_; }
    int RowHeight() const { return textHeight_ + kRowGap; }
    HWND TipWindow() const { return tip_; }
    int TipRow() const { return tipRow_; }
    bool HasFocus() const { return focus_; }
    bool Tracking() const { return hover_.Tracking(); }

protected:
    // The key of row n, for the page combo; 0 by default.
    virtual uint16_t ItemKey(int /*n*/) { return 0; }
    // The list emptied or refilled: the tip goes, selection and scrolling start over.
    void ResetRows();
    TreeAppearance& appearance() { return appearance_; }
    // Losing the focus ends the tracking of a pane shown outside the dock.
    bool endsTrackingOnFocusLoss_ = false;

    // ChromeWindow
    void OnRelayout(int width, int height) override;
    void OnPaint(HDC surface, const RECT& client) override;
    bool OnPress(POINT point, UINT keys, bool doubleClick) override;
    void OnMove(POINT point, UINT keys) override;
    bool OnKey(UINT key) override;
    void OnFocus(bool gained) override;
    void OnTimer(UINT_PTR id) override { OnHoverTimer(window, id); }
    void OnScroll(int bar, int code, int position) override;
    bool OnWheel(int delta) override;
    UINT DialogKeys() override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void makeFonts();
    int textWidth(int n);
    int maxScroll() const;
    void updateScrollBar();
    void scrollTo(int y);
    void invalidateRow(int n);
    void paint(HDC dc, const RECT& area);
    void paintRow(HDC dc, int n, int top);
    void pageUp();
    void pageDown();
    void lineUp();
    void lineDown();
    void onMouseMove(POINT point);
    void startTracking();
    void endTracking(bool focusLost);
    int firstFullRow() const;
    int lastFullRow() const;

    TreeAppearance& appearance_;
    const int iconKind_;
    Hooks hooks_;
    HWND scrollOwner_ = nullptr;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int scrollY_ = 0;
    int contentHeight_ = 0;
    HFONT normalFont_ = nullptr;  // the appearance's
    winplat::GdiObject<HFONT> emphasisedFont_;
    int textHeight_ = 16;
    int selected_ = kNoRow;
    bool focus_ = false;
    int tipRow_ = kNoRow;
    HWND tip_ = nullptr;
    PaneHover hover_;
    int hoverRow_ = kNoRow;
    int emphasised_ = 0;
};

// The procedures of the four pane classes and of "ADVOWERLAY": they route to the ListPane attached
// to the window (the tip to the pane that made it); a window with none takes the default one.
LRESULT CALLBACK ListPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListTipWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace lect32

#endif
