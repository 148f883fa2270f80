// The contents tree's window (class "Tree"): one row per visible item - the top-level items and
// the children of expanded ones - each with its icon, indented by level, in its level's font,
// scrolled in pixels both ways. A click or Enter goes to the item's page through the navigation
// window, a right click goes back; a row whose text is cut at the right edge shows the rest in a
// tip window ("TREEOWERLAY") while the mouse rests on it. It lives as a pane of the side dock, a
// child window of whatever parent it is created under.
//
// Rows are stacked from the top margin; a row is its level's row height plus the row spacing
// high; each level down adds that level's indent. The icon sits at the left margin plus the
// indentation in an 18-pixel column, the text 2 pixels after it. Branches are joined to their
// parents by dotted lines.
#ifndef LECT32_NAVIGATE_TREE_WINDOW_H
#define LECT32_NAVIGATE_TREE_WINDOW_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "navigate/contents_tree.h"
#include "navigate/pane_hover.h"
#include "navigate/tree_appearance.h"
#include "shell/chrome_window.h"
#include "store/system/navigation_requests.h"
#include "winplat/user.h"

namespace lect32 {

inline constexpr char kTreeWindowClass[] = "Tree";
inline constexpr char kTreeTipClass[] = "TREEOWERLAY";
// The side dock has shown the pane out of the dock: track the pointer until it leaves.
inline constexpr UINT kPaneShownMessage = 0x6A0D;
inline constexpr UINT_PTR kHoverTimer = PaneHover::kHoverTimer;
inline constexpr UINT_PTR kTrackTimer = PaneHover::kTrackTimer;

class TreeWindow : public ChromeWindow {
public:
    static constexpr int kMargin = 10;
    static constexpr int kIconColumn = 18;
    static constexpr int kTextGap = 2;
    // Window word of the scroll-bar owner holding the scroll unit (pixels per scroll-bar step).
    static constexpr int kScrollUnitWord = 4;

    // What the window asks of the reader around it; unset calls answer "no" and do nothing.
    struct Hooks {
        std::function<bool()> printing;            // a print job runs: no paint, no mouse
        std::function<bool()> documentOpen;
        std::function<bool()> generatedContents;   // the document asks for generated contents pages
        std::function<uint8_t()> activeMember;     // measuring and painting run with member 0
        std::function<void(uint8_t)> activate;
        std::function<void()> putPaneBack;         // back into the dock after tracking
        std::function<HWND()> mainWindow;          // the tip's parent and the focus after tracking
    };

    // A row as laid out: content coordinates (without scrolling).
    struct RowBox {
        int16_t item = -1;
        uint16_t level = 1;  // 1 for the top
        int top = 0;
        int height = 0;
        int iconLeft = 0;
        int textLeft = 0;
        int textWidth = 0;
    };

    // An item's page, and Back, are asked for through the reader's navigation 'requests'.
    TreeWindow(ContentsTree& tree, TreeAppearance& appearance, NavigationRequestState& requests);
    ~TreeWindow() override;
    TreeWindow(const TreeWindow&) = delete;
    TreeWindow& operator=(const TreeWindow&) = delete;

    Hooks& hooks() { return hooks_; }

    // Takes the window (its procedure routes here through Handle) and the window whose word 4
    // holds the scroll unit (null: the tree window itself).
    void AttachWindow(HWND to, HWND scrollOwner = nullptr);
    HWND Window() const { return window; }

    void ResetView();
    void InvalidateLayout();
    void CollapseAll();
    SIZE GetContentSize();
    void HoverAtCursor();
    void DestroyTip();

    // What tests and the dock look at.
    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }
    HWND TipWindow() const { return tip_; }
    int16_t TipItem() const { return tipItem_; }
    bool HasFocus() const { return focus_; }
    bool Tracking() const { return hover_.Tracking(); }
    const std::vector<RowBox>& Rows();
    // The row under a client point; -1 for none.
    int HitRow(POINT client);

    // The tip window's painting onto its surface.
    void PaintTip(HDC dc, const RECT& client);

protected:
    void OnRelayout(int width, int height) override;
    bool ReadyToPaint() override;
    void OnPaint(HDC surface, const RECT& client) override;
    bool OnPress(POINT point, UINT keys, bool doubleClick) override;
    void OnMove(POINT point, UINT keys) override;
    bool OnKey(UINT key) override;
    void OnFocus(bool gained) override;
    void OnTimer(UINT_PTR id) override { onTimer(id); }
    void OnScroll(int bar, int code, int position) override;
    bool OnWheel(int delta) override;
    void OnRightPress(POINT point, UINT keys) override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool printing() const { return hooks_.printing && hooks_.printing(); }
    bool empty() const { return tree_.VisibleRows().empty(); }
    void measure();
    int rowOfItem(int16_t item);
    int clientHeight() const { return clientHeight_; }
    int maxScrollY() const;
    int maxScrollX() const;
    void updateScrollBars();
    int scrollUnit() const;
    void scrollTo(int x, int y);
    void invalidateRow(int16_t item);
    void invalidateFrom(int row);
    void paint(HDC dc, const RECT& area);
    void paintRow(HDC dc, const RowBox& row);
    void paintLines(HDC dc, const RowBox& row, int index);
    void onKey(UINT key);
    void pageUp(bool ctrl, bool choose);
    void pageDown(bool ctrl, bool choose);
    void lineUp();
    void lineDown();
    void onVScroll(int code, int position);
    void onHScroll(int code, int position);
    void onClick(POINT point, bool doubleClick);
    void toggle(int16_t item);
    void activate(int16_t item);
    void select(int16_t item);
    void scrollIntoView(int16_t item);
    void onMouseMove(POINT point);
    void onWheel(int delta);
    void startTracking();
    void onTimer(UINT_PTR id);
    void showTip(int row);
    void endTracking(bool focusLost);
    void watch(int16_t item, uint8_t flag);
    template <class Action>
    void withMemberZero(Action action);

    ContentsTree& tree_;
    TreeAppearance& appearance_;
    Hooks hooks_;
    NavigationRequestState& requests_;
    HWND scrollOwner_ = nullptr;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int scrollX_ = 0;
    int scrollY_ = 0;
    int contentWidth_ = 0;
    int contentHeight_ = 0;
    bool measured_ = false;
    std::vector<RowBox> rows_;
    std::vector<uint16_t> widths_;  // measured text width + 1 by item (0: not measured)
    PaneHover hover_;
    int16_t hoverItem_ = -1;
    int16_t tipItem_ = -1;
    HWND tip_ = nullptr;
    bool focus_ = false;
    bool inWatch_ = false;
};

// The window procedures of "Tree" and "TREEOWERLAY": they route to the TreeWindow attached to the
// window (the tip to the tree that made it); a window with none takes the default procedure.
LRESULT CALLBACK TreeWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TreeTipWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Registers both classes unless they are registered already. False when one cannot be.
bool RegisterTreeWindowClasses(HINSTANCE instance);

}  // namespace lect32

#endif
