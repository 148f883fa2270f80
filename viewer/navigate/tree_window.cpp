/*
 * Draws and drives the contents tree in its pane window. The visible rows are laid out lazily into
 * RowBox entries (top, height, icon and text columns) whenever measured_ is false, with text
 * widths cached per item in widths_; painting, hit tests, keys and scrolling all work from that
 * layout and the offsets scrollX_ and scrollY_. Tree changes arrive two ways: the window's own
 * select, toggle and collapse calls set inWatch_ so the tree's flag watcher ignores them, while
 * changes made elsewhere reach watch(). Hover tips show the hidden end of rows wider than the
 * pane, and tracking sends a pane shown outside the dock back when the pointer leaves.
 */
#include "navigate/tree_window.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "shell/draw_routines.h"
#include "shell/navigation_window.h"
#include "store/system/navigation_requests.h"
#include "winplat/draw.h"
#include "winplat/module.h"
#include "winplat/refusal.h"
#include "winplat/text.h"
#include "winplat/window_state.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: contents tree window");
constexpr COLORREF kLineColour = RGB(0x80, 0x80, 0x80);
// Scroll bars take positions up to this; a longer content scrolls in units of several pixels.
constexpr int kScrollLimit = 0x7FFF;

// GetKeyState sets the high bit while the key is down.
bool KeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Every other pixel of a line, starting on an even pixel so that neighbouring rows meet.
void DottedLine(HDC dc, int x1, int y1, int x2, int y2) {
    // Each pass steps by two from the lower end with its low bit set: from 4 to 9 it sets 5, 7 and
    // 9, so lines drawn separately for adjacent rows keep one dot pattern.
    if (x1 == x2) {
        for (int y = std::min(y1, y2) | 1; y <= std::max(y1, y2); y += 2) SetPixel(dc, x1, y, kLineColour);
    } else {
        for (int x = std::min(x1, x2) | 1; x <= std::max(x1, x2); x += 2) SetPixel(dc, x, y1, kLineColour);
    }
}

// The row holding content row 'y' (the last one for a y past them all).
int RowAt(const std::vector<TreeWindow::RowBox>& rows, int y) {
    // upper_bound finds the first row starting below y, so the row before it holds y; a y above
    // the first row gives row 0, a y past the end the last row.
    const auto after = std::upper_bound(rows.begin(), rows.end(), y, [](int at, const TreeWindow::RowBox& row) { return at < row.top; });
    return after == rows.begin() ? 0 : static_cast<int>(after - rows.begin()) - 1;
}

// The dotted frame of the selected row while the tree has not the focus.
void FocusFrame(HDC dc, const RECT& r) {
    DottedLine(dc, r.left, r.top, r.right - 1, r.top);
    DottedLine(dc, r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
    DottedLine(dc, r.left, r.top, r.left, r.bottom - 1);
    DottedLine(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1);
}

}  // namespace

TreeWindow::TreeWindow(ContentsTree& tree, TreeAppearance& appearance, NavigationRequestState& requests)
    : tree_(tree), appearance_(appearance), requests_(requests) {
    // The watcher runs on every flag change of the tree; the destructor clears it first so the
    // tree never calls a destroyed TreeWindow.
    tree_.SetFlagWatcher([this](int16_t item, uint8_t flag) { watch(item, flag); });
}

TreeWindow::~TreeWindow() {
    tree_.SetFlagWatcher({});
    DestroyTip();
    // The window's state only borrows this object, so it is detached to keep the procedure from
    // reaching it later.
    if (window) winplat::user::detachWindowState<TreeWindow>(window);
}

void TreeWindow::AttachWindow(HWND to, HWND scrollOwner) {
    // An earlier window drops its link first; with no scroll owner given, the window keeps the
    // scroll unit in its own words.
    if (window) winplat::user::detachWindowState<TreeWindow>(window);
    Rebind(to);
    scrollOwner_ = scrollOwner ? scrollOwner : to;
    if (!to) return;
    // Borrowed state: the window does not own the TreeWindow, which must outlive the attachment.
    if (!winplat::user::attachWindowState(to, winplat::user::borrowedState(*this)))
        refuse.log("the tree cannot be attached to its window");
    RECT client{};
    GetClientRect(to, &client);
    clientWidth_ = client.right;
    // The client size is taken at once and the layout marked stale, so the first Rows() measures
    // for this window.
    clientHeight_ = client.bottom;
    measured_ = false;
}

template <class Action>
void TreeWindow::withMemberZero(Action action) {
    // Member 0 is active while the action runs and the earlier member is restored after it;
    // nothing switches when 0 is already active or the hooks are not set.
    const uint8_t was = hooks_.activeMember ? hooks_.activeMember() : 0;
    if (was != 0 && hooks_.activate) hooks_.activate(0);
    action();
    if (was != 0 && hooks_.activate) hooks_.activate(was);
}

// Measures the visible rows: their places, their text widths (kept by item, so that a toggle
// measures only the rows it brings) and the content size.
void TreeWindow::measure() {
    const std::vector<ContentsTree::Row> visible = tree_.VisibleRows();
    rows_.clear();
    rows_.reserve(visible.size());
    // resize keeps widths already measured; items added since get 0, which means not yet measured.
    widths_.resize(tree_.GetCount(), 0);
    HDC dc = window ? GetDC(window) : nullptr;
    HGDIOBJ oldFont = nullptr;
    int fontLevel = -1;
    int y = kMargin;
    int right = 0;
    // indentation[k] sums the indents of levels 1..k: with indents 20 and 16 for levels 1 and 2, a
    // 0-based level 2 row starts 36 pixels in, level 0 at 0.
    std::vector<int> indentation{0};
    withMemberZero([&] {
        for (const ContentsTree::Row& row : visible) {
            // Row levels are 1-based, the appearance's levels 0-based.
            const int level = row.level - 1;
            while (static_cast<int>(indentation.size()) <= level)
                indentation.push_back(indentation.back() + appearance_.Indent(static_cast<int>(indentation.size())));
            RowBox box;
            box.item = row.item;
            box.level = row.level;
            box.top = y;
            box.height = appearance_.RowHeight(level) + appearance_.RowSpacing();
            box.iconLeft = kMargin + indentation[static_cast<size_t>(level)];
            box.textLeft = box.iconLeft + kIconColumn + kTextGap;
            uint16_t& width = widths_[static_cast<size_t>(row.item)];
            // Widths are stored plus one so an empty text, measured as 0, is not measured again;
            // without a device context nothing is measured and textWidth stays 0.
            if (width == 0 && dc) {
                // The font changes only when the level's slot changes; oldFont keeps the first
                // font replaced so it is put back once at the end.
                if (appearance_.Slot(level) != fontLevel) {
                    fontLevel = appearance_.Slot(level);
                    HGDIOBJ previous = SelectObject(dc, appearance_.LevelFont(level) ? appearance_.LevelFont(level)
                                                                                     : GetStockObject(SYSTEM_FONT));
                    if (!oldFont) oldFont = previous;
                }
                const std::string text = tree_.GetItemText(row.item);
                SIZE size{};
                GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
                // Clamping to 0xFFFE keeps the stored width plus one within 16 bits.
                width = static_cast<uint16_t>(std::clamp<long>(size.cx, 0, 0xFFFE) + 1);
            }
            box.textWidth = width > 0 ? width - 1 : 0;
            // The content width is the widest row's text end plus a gap on either side.
            right = std::max(right, box.textLeft + box.textWidth + 2 * kTextGap);
            y += box.height;
            rows_.push_back(box);
        }
    });
    if (dc) {
        if (oldFont) SelectObject(dc, oldFont);
        ReleaseDC(window, dc);
    }
    // A margin above and below; an empty tree has no content at all, so no scroll bar shows.
    contentHeight_ = rows_.empty() ? 0 : y + kMargin;
    contentWidth_ = rows_.empty() ? 0 : right + kMargin;
    measured_ = true;
}

const std::vector<TreeWindow::RowBox>& TreeWindow::Rows() {
    // Every user of the layout goes through here, so a stale layout is measured again before use.
    if (!measured_) measure();
    return rows_;
}

int TreeWindow::HitRow(POINT client) {
    const std::vector<RowBox>& rows = Rows();
    // Client to content coordinates. A point above the first row or below the last row's bottom
    // hits none; a row's spacing counts as part of that row.
    const int y = client.y + scrollY_;
    const auto after = std::upper_bound(rows.begin(), rows.end(), y, [](int at, const RowBox& row) { return at < row.top; });
    if (after == rows.begin()) return -1;
    const RowBox& row = *(after - 1);
    return y < row.top + row.height ? static_cast<int>(after - 1 - rows.begin()) : -1;
}

int TreeWindow::rowOfItem(int16_t item) {
    const std::vector<RowBox>& rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].item == item) return static_cast<int>(i);
    return -1;
}

int TreeWindow::maxScrollY() const { return std::max(contentHeight_ - clientHeight_, 0); }
int TreeWindow::maxScrollX() const { return std::max(contentWidth_ - clientWidth_, 0); }

int TreeWindow::scrollUnit() const {
    const WORD unit = scrollOwner_ ? GetWindowWord(scrollOwner_, kScrollUnitWord) : WORD{0};
    // A stored 0 means a unit of one pixel.
    return unit == 0 ? 1 : unit;
}

// The bars show only while the content does not fit; positions past the scroll-bar limit are
// given in units of several pixels, which the owner's word 4 records for the thumb messages.
void TreeWindow::updateScrollBars() {
    if (!window) return;
    // Example: content 70000 pixels high gives (70000 + 32766) / 32767 = 3, so the vertical bar
    // spans 0..23333; the horizontal bar always counts in pixels.
    const int unit = contentHeight_ > kScrollLimit ? (contentHeight_ + kScrollLimit - 1) / kScrollLimit : 1;
    // The word stores 0 for a unit of 1; onVScroll multiplies thumb positions back by it.
    if (scrollOwner_) SetWindowWord(scrollOwner_, kScrollUnitWord, static_cast<WORD>(unit == 1 ? 0 : unit));
    const bool vertical = contentHeight_ > clientHeight_;
    const bool horizontal = contentWidth_ > clientWidth_;
    ShowScrollBar(window, SB_VERT, vertical);
    ShowScrollBar(window, SB_HORZ, horizontal);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (vertical) {
        info.nMax = contentHeight_ / unit;
        info.nPage = static_cast<UINT>(clientHeight_ / unit);
        info.nPos = scrollY_ / unit;
        SetScrollInfo(window, SB_VERT, &info, TRUE);
    }
    if (horizontal) {
        info.nMax = contentWidth_;
        info.nPage = static_cast<UINT>(clientWidth_);
        info.nPos = scrollX_;
        SetScrollInfo(window, SB_HORZ, &info, TRUE);
    }
}

// A short move scrolls the pixels; a long one repaints the whole client area.
void TreeWindow::scrollTo(int x, int y) {
    x = std::clamp(x, 0, maxScrollX());
    y = std::clamp(y, 0, maxScrollY());
    const int dx = x - scrollX_;
    const int dy = y - scrollY_;
    if (dx == 0 && dy == 0) return;
    scrollX_ = x;
    scrollY_ = y;
    if (!window) return;
    // Moves within a quarter of the client size both ways shift the pixels and repaint only the
    // uncovered strip; larger ones repaint everything.
    if (std::abs(dy) <= clientHeight_ / 4 && std::abs(dx) <= clientWidth_ / 4)
        ScrollWindowEx(window, -dx, -dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
    else
        InvalidateRect(window, nullptr, TRUE);
    // Painting is forced before the bars are set, so the new position shows at once.
    UpdateWindow(window);
    updateScrollBars();
}

void TreeWindow::invalidateFrom(int row) {
    if (!window) return;
    RECT area{0, 0, clientWidth_, clientHeight_};
    // From the row's top to the client's bottom, since everything below a toggled row moves; a row
    // outside the layout repaints the whole client.
    if (row >= 0 && row < static_cast<int>(rows_.size())) area.top = std::max(rows_[static_cast<size_t>(row)].top - scrollY_, 0);
    InvalidateRect(window, &area, TRUE);
}

void TreeWindow::invalidateRow(int16_t item) {
    // rowOfItem may measure again; an item without a visible row, or -1, repaints nothing.
    const int row = item < 0 ? -1 : rowOfItem(item);
    if (row < 0 || !window) return;
    const RowBox& box = rows_[static_cast<size_t>(row)];
    RECT area{0, box.top - scrollY_, clientWidth_, box.top - scrollY_ + box.height};
    InvalidateRect(window, &area, TRUE);
}

// The tree's flags changed from outside the window (the page shown selected its item, opening its
// ancestors): the layout follows, the new selection is brought into view.
void TreeWindow::watch(int16_t item, uint8_t flag) {
    // inWatch_ is set by the window's own changes, which repaint for themselves, and by this
    // method, so a change it causes does not come back into it.
    if (inWatch_ || !window) return;
    // An opened or closed item changes which rows exist, so the layout is only marked stale and
    // the whole client repainted; measuring waits for the paint.
    if (flag == TreeItemHead::kExpanded) {
        measured_ = false;
        InvalidateRect(window, nullptr, TRUE);
        return;
    }
    inWatch_ = true;
    invalidateRow(item);
    if (tree_.GetItem(item).flags & TreeItemHead::kSelected) {
        updateScrollBars();
        scrollIntoView(item);
    }
    inWatch_ = false;
}

void TreeWindow::OnRelayout(int width, int height) {
    // A zero size (a minimised or hidden pane) keeps the old layout.
    if (width == 0 || height == 0) return;
    clientWidth_ = width;
    clientHeight_ = height;
    Rows();
    // A larger client can leave the offsets past the new maximum; they are pulled back and only
    // then is the client repainted, unless a print job runs.
    const int x = std::min(scrollX_, maxScrollX());
    const int y = std::min(scrollY_, maxScrollY());
    const bool moved = x != scrollX_ || y != scrollY_;
    scrollX_ = x;
    scrollY_ = y;
    updateScrollBars();
    if (moved && !printing()) InvalidateRect(window, nullptr, TRUE);
}

void TreeWindow::ResetView() {
    // All widths are dropped, as the fonts or items may have changed; the tip goes, since its row
    // may no longer exist.
    widths_.assign(tree_.GetCount(), 0);
    measured_ = false;
    scrollX_ = scrollY_ = 0;
    DestroyTip();
    Rows();
    updateScrollBars();
    if (window) InvalidateRect(window, nullptr, TRUE);
}

void TreeWindow::InvalidateLayout() {
    // Unlike ResetView, an open tip is left in place.
    scrollX_ = scrollY_ = 0;
    widths_.assign(tree_.GetCount(), 0);
    measured_ = false;
    Rows();
    updateScrollBars();
    if (window) InvalidateRect(window, nullptr, TRUE);
}

void TreeWindow::CollapseAll() {
    // inWatch_ keeps the watcher from marking and repainting once per closed item; one relayout
    // follows.
    inWatch_ = true;
    tree_.CollapseAll();
    inWatch_ = false;
    measured_ = false;
    Rows();
    // The closed tree may be shorter than the view, so the vertical offset is pulled back to the
    // new maximum.
    scrollTo(scrollX_, std::min(scrollY_, maxScrollY()));
    updateScrollBars();
    if (window) InvalidateRect(window, nullptr, TRUE);
}

SIZE TreeWindow::GetContentSize() {
    // With no document open the tree reports no size, whatever its stale rows hold.
    if (hooks_.documentOpen && !hooks_.documentOpen()) return SIZE{0, 0};
    Rows();
    return SIZE{contentWidth_, contentHeight_};
}

// ---------------------------------------------------------------------------------------------
// Painting

void TreeWindow::paint(HDC dc, const RECT& area) {
    const bool open = !hooks_.documentOpen || hooks_.documentOpen();
    // Without a document the pane is painted in the button face colour and left empty.
    const COLORREF back = open ? appearance_.Colour(TreeAppearance::kBackground) : GetSysColor(COLOR_BTNFACE);
    winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(back));
    // The tile is placed by the scroll offsets, so the background moves with the rows.
    if (open) appearance_.Background().FillTiledAt(dc, area, brush.get(), scrollX_, scrollY_);
    else FillRect(dc, &area, brush.get());
    if (!open) return;
    withMemberZero([&] {
        const std::vector<RowBox>& rows = Rows();
        const int top = area.top + scrollY_;
        // Starts at the row holding the area's top, one back so a row partly above the area is
        // drawn, and stops at the first row below the area.
        auto at = std::upper_bound(rows.begin(), rows.end(), top, [](int y, const RowBox& row) { return y < row.top; });
        if (at != rows.begin()) --at;
        SetBkMode(dc, TRANSPARENT);
        for (; at != rows.end() && at->top - scrollY_ < area.bottom; ++at) {
            // Lines go first so the icon is drawn over their ends.
            paintLines(dc, *at, static_cast<int>(at - rows.begin()));
            paintRow(dc, *at);
        }
    });
}

void TreeWindow::paintRow(HDC dc, const RowBox& row) {
    const TreeItemHead head = tree_.GetItem(row.item);
    // A graft whose linked tree did not load has no children, yet is a branch, greyed.
    const bool missing = head.Graft() && !tree_.HasChildren(row.item);
    const bool branch = tree_.HasChildren(row.item) || missing;
    // Example: an item with children and page 5 is kBranchWithPage; one with neither children nor
    // a page is kLeafWithoutPage.
    const int kind = branch ? (head.page != -1 ? TreeAppearance::kBranchWithPage : TreeAppearance::kBranch)
                            : (head.page != -1 ? TreeAppearance::kLeafWithPage : TreeAppearance::kLeafWithoutPage);
    const int level = row.level - 1;
    const int y = row.top - scrollY_;
    const int rowHeight = row.height - appearance_.RowSpacing();
    const int iconX = row.iconLeft - scrollX_;
    const uint8_t flags = missing ? TreeAppearance::kGreyIcon : uint8_t{0};
    appearance_.DrawTreeIcon(dc, kind, (head.flags & TreeItemHead::kExpanded) != 0, level, iconX + 1,
                             y + (rowHeight - TreeAppearance::kIconSize) / 2, flags);
    const bool selected = (head.flags & TreeItemHead::kSelected) != 0;
    // The mark spans from the end of the icon column to a gap past the text.
    RECT mark{iconX + kIconColumn, y, row.textLeft - scrollX_ + row.textWidth + kTextGap, y + rowHeight};
    // With the focus, the selected row is filled and written in the selected text colour; without
    // it, the text keeps its normal colour and the mark gets the dotted frame.
    if (selected && focus_) {
        winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(appearance_.Colour(TreeAppearance::kSelectionBackground)));
        FillRect(dc, &mark, brush.get());
    }
    SetTextColor(dc, appearance_.Colour(selected && focus_ ? TreeAppearance::kSelectedText : TreeAppearance::kText));
    HGDIOBJ old = SelectObject(dc, appearance_.LevelFont(level) ? appearance_.LevelFont(level) : GetStockObject(SYSTEM_FONT));
    const std::string text = tree_.GetItemText(row.item);
    TextOutA(dc, row.textLeft - scrollX_, y, text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, old);
    if (selected && !focus_) FocusFrame(dc, mark);
}

// Dotted lines join each row to its parent's column: from the row's top to its middle for a last
// child, down to the next row for the others; an ancestor with a sibling still to come carries
// its own column through the row.
void TreeWindow::paintLines(HDC dc, const RowBox& row, int index) {
    // Top-level rows have no parent column.
    if (row.level <= 1) return;
    const int y = row.top - scrollY_;
    const int middle = y + (row.height - appearance_.RowSpacing()) / 2;
    const int bottom = y + row.height;
    int16_t at = row.item;
    int columnRow = index;
    // The walk up the ancestors is bounded by the item count, so a cyclic parent chain ends.
    for (size_t steps = tree_.GetCount(); steps > 0; --steps) {
        const TreeItemHead head = tree_.GetItem(at);
        if (head.parent < 0) break;
        // The parent's row is above; its icon's centre is the column.
        while (columnRow > 0 && rows_[static_cast<size_t>(columnRow)].item != head.parent) --columnRow;
        if (rows_[static_cast<size_t>(columnRow)].item != head.parent) break;
        const int column = rows_[static_cast<size_t>(columnRow)].iconLeft - scrollX_ + 1 + TreeAppearance::kIconSize / 2;
        const bool more = head.next >= 0;
        // For the row itself the vertical line stops at the middle for a last child, forming the
        // corner, and a horizontal line runs to its icon; for an ancestor with a later sibling,
        // that ancestor's parent column runs the full row height.
        if (at == row.item) {
            DottedLine(dc, column, y, column, more ? bottom - 1 : middle);
            DottedLine(dc, column, middle, row.iconLeft - scrollX_, middle);
        } else if (more) {
            DottedLine(dc, column, y, column, bottom - 1);
        }
        at = head.parent;
    }
}

// ---------------------------------------------------------------------------------------------
// Selection, toggling and activation

void TreeWindow::select(int16_t item) {
    const int16_t old = tree_.GetSelected();
    // inWatch_ keeps this change from reaching watch, which would repaint and scroll on its own;
    // the window does both here.
    inWatch_ = true;
    tree_.SelectItem(item);
    inWatch_ = false;
    // The layout is rebuilt after the selection changes, before the old and new rows are
    // repainted.
    measured_ = false;
    Rows();
    updateScrollBars();
    invalidateRow(old);
    invalidateRow(item);
    scrollIntoView(item);
}

void TreeWindow::scrollIntoView(int16_t item) {
    const int index = rowOfItem(item);
    if (index < 0) return;
    const RowBox& row = rows_[static_cast<size_t>(index)];
    int y = scrollY_;
    // The row's top goes to the top edge when it lies above the view, or its bottom to the bottom
    // edge when it lies below.
    if (row.top < scrollY_) y = row.top;
    else if (row.top + row.height > scrollY_ + clientHeight_) y = row.top + row.height - clientHeight_;
    int x = scrollX_;
    const int width = row.textWidth;
    // The margin left beside the text: none when it is at least as wide as the client, a quarter
    // of the client when the text is under half of it, else an eighth.
    const int margin = width >= clientWidth_ ? 0 : clientWidth_ > 2 * width ? clientWidth_ / 4 : clientWidth_ / 8;
    const int end = row.textLeft + width;
    // A tenth of the text width may stick out unscrolled. Example: client 200, text 60 wide at
    // 300, scrollX 0: 360 > 206, margin 50, x = 360 + 50 - 200 = 210 if within the maximum; text
    // wider than the client moves by a third of its width.
    if (end > scrollX_ + clientWidth_ + width / 10) {
        x = width > clientWidth_ ? scrollX_ + width / 3 : std::min(end + margin - clientWidth_, maxScrollX());
    } else if (row.textLeft < scrollX_ - width / 10) {
        x = width > clientWidth_ ? scrollX_ - width / 3 : std::max(row.textLeft - margin, 0);
    }
    scrollTo(x, y);
}

void TreeWindow::toggle(int16_t item) {
    const bool expand = (tree_.GetItem(item).flags & TreeItemHead::kExpanded) == 0;
    // Taken before the change; rows above the toggled one do not move, so it still marks where
    // repainting starts.
    const int index = rowOfItem(item);
    inWatch_ = true;
    tree_.SetExpanded(item, expand);
    inWatch_ = false;
    measured_ = false;
    Rows();
    // After closing, a view reaching past the new end is pulled up so the content's end sits at
    // the bottom.
    if (!expand && contentHeight_ < scrollY_ + clientHeight_) scrollTo(scrollX_, std::max(contentHeight_ - clientHeight_, 0));
    invalidateFrom(index);
    updateScrollBars();
}

void TreeWindow::activate(int16_t item) {
    DestroyTip();
    const TreeItemHead head = tree_.GetItem(item);
    const bool children = tree_.HasChildren(item);
    // An item with a page asks for that page, packed with the item's member, and is selected; a
    // leaf activated while the pane is shown outside the dock sends the pane back.
    if (head.page != -1) {
        SendNavigationRequest(requests_, kGoToPagePositionMessage, static_cast<WPARAM>(static_cast<uint16_t>(head.page)),
                              PackPagePosition(head.member, 0));
        select(item);
        if (!children && hover_.Tracking()) {
            endTracking(false);
        }
    } else if (children && hooks_.generatedContents && hooks_.generatedContents()) {
        if (!hover_.Tracking()) SendNavigationRequest(requests_, kGoToTreeItemMessage, static_cast<WPARAM>(static_cast<uint16_t>(item)), 0);
        select(item);
    }
    // The layout may have changed, so the tip is worked out again for the row now under the
    // cursor.
    HoverAtCursor();
}

void TreeWindow::onClick(POINT point, bool doubleClick) {
    if (empty()) return;
    const int index = HitRow(point);
    if (index < 0) return;
    const RowBox row = rows_[static_cast<size_t>(index)];
    const bool pageless = tree_.GetItem(row.item).page == -1;
    // A branch without a page has nothing to show unless the document lists its children: a
    // click anywhere on it opens or closes it.
    const bool listed = hooks_.generatedContents && hooks_.generatedContents();
    // A branch toggles on a double click, on a click left of its text (icon or lines), or on any
    // click when it has no page and no list. Example: a single click on the text of a branch with
    // a page only activates it; a double click toggles and activates it.
    if (tree_.HasChildren(row.item) && (doubleClick || point.x < row.textLeft - scrollX_ || (pageless && !listed))) {
        toggle(row.item);
        // A pageless branch only toggles.
        if (pageless) return;
    }
    activate(row.item);
}

// ---------------------------------------------------------------------------------------------
// Keys and scrolling

void TreeWindow::onKey(UINT key) {
    if (empty()) return;
    // A key also gives the tree the focus.
    if (window) SetFocus(window);
    const std::vector<RowBox>& rows = Rows();
    const int16_t selected = tree_.GetSelected();
    const int index = selected < 0 ? -1 : rowOfItem(selected);
    const int16_t parent = selected < 0 ? int16_t{-1} : tree_.GetItem(selected).parent;
    switch (key) {
        case VK_BACK:
            if (parent >= 0) select(parent);
            break;
        // Escape goes to the parent and closes it when open.
        case VK_ESCAPE:
            if (parent >= 0) {
                select(parent);
                if (tree_.GetItem(parent).flags & TreeItemHead::kExpanded) toggle(parent);
            }
            break;
        case VK_RETURN:
            if (selected < 0) break;
            scrollIntoView(selected);
            // Return opens or closes a branch; Shift+Return, or Return on a leaf, activates the
            // item.
            if (tree_.HasChildren(selected) && !KeyHeld(VK_SHIFT)) toggle(selected);
            else activate(selected);
            break;
        case VK_PRIOR: pageUp(KeyHeld(VK_CONTROL), true); break;
        case VK_NEXT: pageDown(KeyHeld(VK_CONTROL), true); break;
        // Home and End scroll horizontally, to the left edge and to the content's right end.
        case VK_HOME: scrollTo(0, scrollY_); break;
        case VK_END: scrollTo(maxScrollX(), scrollY_); break;
        case VK_LEFT: scrollTo(scrollX_ - clientWidth_ / 8, scrollY_); break;
        case VK_RIGHT: scrollTo(scrollX_ + clientWidth_ / 8, scrollY_); break;
        case VK_UP:
            // With no selection both arrows select the first item; on the first or last row they
            // scroll to that end of the view instead.
            if (index < 0) select(tree_.GetFirstItem());
            else if (index == 0) scrollTo(scrollX_, 0);
            else select(rows[static_cast<size_t>(index - 1)].item);
            break;
        case VK_DOWN:
            if (index < 0) select(tree_.GetFirstItem());
            else if (index + 1 == static_cast<int>(rows.size())) scrollTo(scrollX_, maxScrollY());
            else select(rows[static_cast<size_t>(index + 1)].item);
            break;
        // Keypad plus opens a closed branch, keypad minus closes an open one.
        case VK_ADD:
            if (selected >= 0 && tree_.HasChildren(selected) && !(tree_.GetItem(selected).flags & TreeItemHead::kExpanded))
                toggle(selected);
            break;
        case VK_SUBTRACT:
            if (selected >= 0 && (tree_.GetItem(selected).flags & TreeItemHead::kExpanded)) toggle(selected);
            break;
        default: break;
    }
}

void TreeWindow::pageUp(bool ctrl, bool choose) {
    const std::vector<RowBox>& rows = Rows();
    // Ctrl scrolls to the top; with Ctrl or at the top already, choosing selects the first item.
    if (ctrl || scrollY_ == 0) {
        if (ctrl) scrollTo(scrollX_, 0);
        if (choose) select(tree_.GetFirstItem());
        return;
    }
    // One client height up, then adjusted so the row cut by the new bottom edge is whole. Example:
    // scrollY 300, client 200: y 100; a row at 290..310 holds pixel 299, so y becomes 110 and the
    // view ends at 310.
    int y = std::max(scrollY_ - clientHeight_, 0);
    // The row cut at the bottom edge is brought in whole.
    const RowBox& cut = rows[static_cast<size_t>(RowAt(rows, y + clientHeight_ - 1))];
    if (cut.top + cut.height > y + clientHeight_) y = std::min(y + cut.top + cut.height - (y + clientHeight_), maxScrollY());
    scrollTo(scrollX_, y);
    if (!choose) return;
    // The last row wholly in view is chosen, the one above when the bottom row is cut.
    int last = RowAt(rows, scrollY_ + clientHeight_ - 1);
    const RowBox& bottom = rows[static_cast<size_t>(last)];
    if (bottom.top + bottom.height > scrollY_ + clientHeight_ && last > 0) --last;
    select(rows[static_cast<size_t>(last)].item);
}

void TreeWindow::pageDown(bool ctrl, bool choose) {
    const std::vector<RowBox>& rows = Rows();
    if (ctrl || scrollY_ >= maxScrollY()) {
        if (ctrl) scrollTo(scrollX_, maxScrollY());
        if (choose) select(rows.back().item);
        return;
    }
    // Example: scrollY 0, client 200: y 200; a row at 190..210 is cut by the top edge, so y
    // becomes 189, one pixel above it.
    int y = std::min(scrollY_ + clientHeight_, maxScrollY());
    // The row cut at the top edge is brought in whole, with a pixel above it.
    const RowBox& cut = rows[static_cast<size_t>(RowAt(rows, y))];
    if (cut.top < y) y = std::max(cut.top - 1, 0);
    scrollTo(scrollX_, y);
    if (!choose) return;
    // The first row wholly in view is chosen, the next one when the top row is cut.
    int first = RowAt(rows, scrollY_);
    if (rows[static_cast<size_t>(first)].top < scrollY_ && first + 1 < static_cast<int>(rows.size())) ++first;
    select(rows[static_cast<size_t>(first)].item);
}

void TreeWindow::lineUp() {
    if (scrollY_ == 0) return;
    // Inside the top margin the view goes straight to 0.
    if (scrollY_ <= kMargin) return scrollTo(scrollX_, 0);
    const std::vector<RowBox>& rows = Rows();
    const int index = RowAt(rows, scrollY_);
    const RowBox& row = rows[static_cast<size_t>(index)];
    // A row cut by the top edge is shown whole with one pixel above it (row.top - 1); otherwise
    // the view steps back to the previous row's top.
    if (row.top < scrollY_) return scrollTo(scrollX_, scrollY_ - (scrollY_ - row.top) - 1);
    scrollTo(scrollX_, index > 0 ? rows[static_cast<size_t>(index - 1)].top : 0);
}

void TreeWindow::lineDown() {
    if (scrollY_ >= maxScrollY()) return;
    const std::vector<RowBox>& rows = Rows();
    const int bottom = scrollY_ + clientHeight_;
    const RowBox& row = rows[static_cast<size_t>(RowAt(rows, bottom - 1))];
    // A row cut by the bottom edge is brought in until its bottom meets the edge; when none is cut
    // there, the view moves a whole client height, up to the end.
    if (row.top + row.height > bottom && row.top < bottom) return scrollTo(scrollX_, scrollY_ + row.top + row.height - bottom);
    scrollTo(scrollX_, scrollY_ + std::min(clientHeight_, maxScrollY() - scrollY_));
}

void TreeWindow::onVScroll(int code, int position) {
    switch (code) {
        case SB_LINEUP: lineUp(); break;
        case SB_LINEDOWN: lineDown(); break;
        case SB_PAGEUP: pageUp(false, false); break;
        case SB_PAGEDOWN: pageDown(false, false); break;
        case SB_THUMBPOSITION:
        // Thumb positions are multiplied by the scroll unit and made even: position 1000 with unit
        // 3 gives 3000.
        case SB_THUMBTRACK: scrollTo(scrollX_, std::clamp((position * scrollUnit()) & ~1, 0, maxScrollY())); break;
        default: break;
    }
}

void TreeWindow::onHScroll(int code, int position) {
    switch (code) {
        case SB_LINELEFT: scrollTo(scrollX_ - clientWidth_ / 8, scrollY_); break;
        case SB_LINERIGHT: scrollTo(scrollX_ + clientWidth_ / 8, scrollY_); break;
        case SB_PAGELEFT: scrollTo(scrollX_ - clientWidth_, scrollY_); break;
        case SB_PAGERIGHT: scrollTo(scrollX_ + clientWidth_, scrollY_); break;
        case SB_THUMBPOSITION:
        // Horizontal thumb positions are pixels, made even.
        case SB_THUMBTRACK: scrollTo(std::clamp(position & ~1, 0, maxScrollX()), scrollY_); break;
        default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Hover tips and pane tracking

void TreeWindow::onMouseMove(POINT point) {
    if (printing() || !window) return;
    // When StartHover returns true the row last shown is forgotten, so a tip appears again even
    // over the same row.
    if (hover_.StartHover(window)) hoverItem_ = -1;
    const int index = HitRow(point);
    const int16_t item = index < 0 ? int16_t{-1} : rows_[static_cast<size_t>(index)].item;
    // Moves within one row change nothing; a new row replaces the tip.
    if (item == hoverItem_) return;
    DestroyTip();
    if (index >= 0) showTip(index);
    hoverItem_ = item;
}

void TreeWindow::HoverAtCursor() {
    if (!window) return;
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(window, &point);
    hoverItem_ = -2;  // no row is the row shown before: the tip is looked at afresh
    onMouseMove(point);
}

void TreeWindow::showTip(int index) {
    // No tip while the pane is hidden or has the popup style.
    if (!IsWindowVisible(window) || (GetWindowLongA(window, GWL_STYLE) & WS_POPUP)) return;
    const RowBox& row = rows_[static_cast<size_t>(index)];
    const int textEnd = row.textLeft - scrollX_ + row.textWidth;
    // Only a text whose end lies past the right edge gets a tip.
    if (textEnd < clientWidth_) return;
    HWND parent = hooks_.mainWindow ? hooks_.mainWindow() : GetParent(window);
    if (!parent) return;
    // The tip sits against the pane's right edge, one pixel above the row, in the main window's
    // coordinates.
    POINT corner{clientWidth_, row.top - scrollY_ - 1};
    MapWindowPoints(window, parent, &corner, 1);
    // As wide as the hidden part of the text plus two gaps and a pixel, as high as the row without
    // spacing plus one.
    const int width = textEnd + 2 * kTextGap - clientWidth_ + 1;
    const int height = row.height - appearance_.RowSpacing() + 1;
    // The item is set before the window is made; a failure clears it again.
    tipItem_ = row.item;
    tip_ = CreateWindowExA(WS_EX_TOPMOST, kTreeTipClass, "", WS_CHILD | WS_VISIBLE, corner.x, corner.y, width, height, parent,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!tip_) {
        tipItem_ = -1;
        return refuse.log("the tip window cannot be made");
    }
    PaneTip::Bind(tip_, [this](HDC surface, const RECT& client) { PaintTip(surface, client); });
    SetWindowPos(tip_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TreeWindow::DestroyTip() {
    if (!tip_) return;
    HWND tip = tip_;
    // tip_ and tipItem_ are cleared before DestroyWindow, so a call made while the window is being
    // destroyed finds no tip.
    tip_ = nullptr;
    tipItem_ = -1;
    DestroyWindow(tip);
}

void TreeWindow::PaintTip(HDC dc, const RECT& client) {
    const int index = tipItem_ < 0 ? -1 : rowOfItem(tipItem_);
    const TreeItemHead head = tree_.GetItem(tipItem_);
    // The tip takes the row's selected look only while the tree has the focus.
    const bool selected = (head.flags & TreeItemHead::kSelected) != 0 && focus_;
    winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(
        appearance_.Colour(selected ? TreeAppearance::kSelectionBackground : TreeAppearance::kBackground)));
    FillRect(dc, &client, brush.get());
    if (index >= 0) {
        const RowBox& row = rows_[static_cast<size_t>(index)];
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, appearance_.Colour(selected ? TreeAppearance::kSelectedText : TreeAppearance::kText));
        HFONT font = appearance_.LevelFont(row.level - 1);
        HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
        const std::string text = tree_.GetItemText(row.item);
        // Shifted left by the client width so the text goes on where the pane cuts it; y of 1
        // matches the tip starting one pixel above the row.
        TextOutA(dc, row.textLeft - scrollX_ - clientWidth_, 1, text.c_str(), static_cast<int>(text.size()));
        SelectObject(dc, old);
    }
}

void TreeWindow::onTimer(UINT_PTR id) {
    // The hover timer removes the tip once the pointer has left the client; the track timer sends
    // a pane shown outside the dock back once the pointer leaves it.
    if (id == kHoverTimer && hover_.PointerLeft(window, clientWidth_, clientHeight_)) {
        DestroyTip();
        hoverItem_ = -1;
    } else if (id == kTrackTimer && hover_.TrackedPointerLeft()) {
        endTracking(false);
    }
}

void TreeWindow::endTracking(bool focusLost) {
    if (!hover_.StopTracking(window)) return;
    if (hooks_.putPaneBack) hooks_.putPaneBack();
    // The focus goes to the main window unless tracking ends because the tree lost the focus.
    if (!focusLost && hooks_.mainWindow && hooks_.mainWindow()) SetFocus(hooks_.mainWindow());
}

// ---------------------------------------------------------------------------------------------
// The procedure

// A wheel step of any size is one line.
void TreeWindow::onWheel(int delta) {
    if (delta > 0) lineUp();
    else if (delta < 0) lineDown();
}

// The tree holds the mouse from the press on, so that the click's own work finds it held; the
// press stays held while the click left the capture here (a click that opened a window or moved
// the pane out of the dock gave it up).
bool TreeWindow::OnPress(POINT point, UINT /*keys*/, bool doubleClick) {
    // While printing, the press is refused.
    if (printing()) return false;
    SetFocus(window);
    SetCapture(window);
    onClick(point, doubleClick);
    return window && GetCapture() == window;
}

void TreeWindow::OnMove(POINT point, UINT /*keys*/) { onMouseMove(point); }

// A print job owns the screen's look of the reader meanwhile.
bool TreeWindow::ReadyToPaint() { return !printing(); }

void TreeWindow::OnPaint(HDC surface, const RECT& client) { paint(surface, client); }

// The dock has shown the pane outside itself: the pane goes back when the pointer leaves it.
void TreeWindow::startTracking() {
    if (printing() || !window) return;
    hover_.StartTracking(window);
}

bool TreeWindow::OnKey(UINT key) {
    onKey(key);
    return true;
}

void TreeWindow::OnFocus(bool gained) {
    focus_ = gained;
    // The selected row's look depends on the focus, so it is repainted; losing the focus also
    // sends an outside pane back without moving the focus.
    invalidateRow(tree_.GetSelected());
    if (!focus_) endTracking(true);
}

void TreeWindow::OnScroll(int bar, int code, int position) {
    if (bar == SB_VERT) onVScroll(code, position);
    else onHScroll(code, position);
}

bool TreeWindow::OnWheel(int delta) {
    onWheel(delta);
    return true;
}

// A right click goes back, as the page's does.
void TreeWindow::OnRightPress(POINT /*point*/, UINT /*keys*/) {
    if (!printing()) SendNavigationRequest(requests_, kGoBackMessage, 0, 0);
}

// The dock's own message beyond the chrome's.
std::optional<LRESULT> TreeWindow::OnMessage(UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (message != kPaneShownMessage) return std::nullopt;
    startTracking();
    return 0;
}

LRESULT CALLBACK TreeWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The shared pointer holds the TreeWindow for the length of the message; a window without one
    // gets the default handling.
    const std::shared_ptr<TreeWindow> tree = winplat::user::windowState<TreeWindow>(window);
    if (!tree) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // On the window's last message its state is detached, so no later message reaches the
        // TreeWindow.
        tree->AttachWindow(nullptr);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (const std::optional<LRESULT> answer = tree->Handle(message, wParam, lParam)) return *answer;
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK TreeTipWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return PaneTipProc(window, message, wParam, lParam);
}

bool RegisterTreeWindowClasses(HINSTANCE instance) {
    for (const auto& [name, procedure] : {std::pair<const char*, WNDPROC>{kTreeWindowClass, TreeWndProc},
                                          std::pair<const char*, WNDPROC>{kTreeTipClass, TreeTipWndProc}}) {
        WNDCLASSA existing{};
        // Classes already registered for the instance are left as they are.
        if (GetClassInfoA(instance, name, &existing)) continue;
        WNDCLASSA wc{};
        // CS_DBLCLKS lets the window receive double clicks, which onClick takes as a toggle.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = procedure;
        // Six extra bytes per window make room for window words such as the scroll unit word.
        wc.cbWndExtra = 6;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = name;
        // The first class that fails to register stops the loop and fails the call.
        if (!RegisterClassA(&wc)) return refuse(false, std::string("the class ") + name + " cannot be registered");
    }
    return true;
}

}  // namespace lect32
