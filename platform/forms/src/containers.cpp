/*
 * Panel and RadioGroup are windowed containers built on the container class. Panel paints its
 * colour, up to two one-pixel bevels and a one-line caption, and narrows the area its aligned
 * children use by the bevel width. RadioGroup owns one RadioButton per item and lays them out in
 * columns inside an etched frame. It keeps itemIndex_ and the buttons' check states in step. A
 * click on a new button sets the index and raises the group's Click.
 */
#include "winforms/containers.h"

#include <algorithm>

#include "painting.h"
#include "window_classes.h"
#include "winplat/controls.h"
#include "winplat/draw.h"

namespace winforms {

namespace {

UINT edgeOf(BevelCut cut, bool outer) {
    // Any cut other than Raised gives a sunken edge; callers skip None.
    if (cut == BevelCut::Raised) return outer ? BDR_RAISEDOUTER : BDR_RAISEDINNER;
    return outer ? BDR_SUNKENOUTER : BDR_SUNKENINNER;
}

}  // namespace

Panel::Panel(Component* owner) : WinControl(owner) {
    bounds_ = {0, 0, 185, 41};
    // WS_CLIPCHILDREN keeps the panel's painting off its child windows.
    CreateHandle(kContainerClass, WS_CLIPCHILDREN);
}

void Panel::SetBevelOuter(BevelCut cut) {
    bevelOuter_ = cut;
    Invalidate();
    // A bevel change alters AlignArea, so the children are aligned again.
    AlignControls();
}

void Panel::SetBevelInner(BevelCut cut) {
    bevelInner_ = cut;
    Invalidate();
    AlignControls();
}

void Panel::SetAlignment(Alignment alignment) {
    alignment_ = alignment;
    Invalidate();
}

// Each bevel is one pixel, so both together make 2.
int Panel::BevelWidth() const { return (bevelOuter_ != BevelCut::None) + (bevelInner_ != BevelCut::None); }

RECT Panel::AlignArea() const {
    RECT area = ClientRect();
    // A 185x41 client with both bevels gives the area {2, 2, 183, 39}.
    InflateRect(&area, -BevelWidth(), -BevelWidth());
    return area;
}

void Panel::PaintWindow(HDC dc) {
    RECT r = ClientRect();
    fillRect(dc, r, Color());
    if (bevelOuter_ != BevelCut::None) {
        DrawEdge(dc, &r, edgeOf(bevelOuter_, true), BF_RECT);
        // Each bevel is drawn one pixel inside the last, matching BevelWidth.
        InflateRect(&r, -1, -1);
    }
    if (bevelInner_ != BevelCut::None) {
        DrawEdge(dc, &r, edgeOf(bevelInner_, false), BF_RECT);
        InflateRect(&r, -1, -1);
    }
    if (!caption_.empty()) {
        drawText(dc, GetFont(), caption_, r, alignmentFormat(alignment_) | DT_VCENTER | DT_SINGLELINE,
                 Enabled() ? CLR_INVALID : GetSysColor(COLOR_GRAYTEXT));
    }
}

RadioGroup::RadioGroup(Component* owner) : WinControl(owner) {
    bounds_ = {0, 0, 185, 105};
    SetTabStop(false);
    CreateHandle(kContainerClass, WS_CLIPCHILDREN);
}

void RadioGroup::SetItems(const std::vector<std::string>& items) {
    // The old buttons are freed (later, if an event is running), and the pointers are dropped at
    // once.
    for (RadioButton* button : buttons_) button->Free();
    buttons_.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        RadioButton& button = Add<RadioButton>();
        button.SetCaption(items[i]);
        button.SetFont(GetFont());
        button.SetColor(Color());
        button.SetParent(this);
        // Each button reports its own index, captured by value.
        button.OnClick = [this, i](Component&) { Chosen(i); };
        buttons_.push_back(&button);
    }
    itemIndex_ = -1;
    Arrange();
}

void RadioGroup::SetItemIndex(int index) {
    // Out-of-range values are ignored; -1 unchecks every button.
    if (index < -1 || index >= static_cast<int>(buttons_.size())) return;
    itemIndex_ = index;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        // Checking goes straight to the buttons, so no Click is raised here.
        SendMessageA(buttons_[i]->Handle(), BM_SETCHECK, static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void RadioGroup::SetColumns(int columns) {
    columns_ = std::clamp(columns, 1, 16);
    Arrange();
}

void RadioGroup::Chosen(size_t index) {
    // Clicking the item already chosen raises no Click.
    if (static_cast<int>(index) == itemIndex_) return;
    SetItemIndex(static_cast<int>(index));
    Click();
}

void RadioGroup::FontChanged() {
    for (RadioButton* button : buttons_) button->SetFont(GetFont());
    Arrange();
}

// The buttons fill the frame in columns, the first column first, each in a cell of equal height.
void RadioGroup::Arrange() {
    if (buttons_.empty()) return;
    const winplat::BorrowedDc dc(handle_);
    // The height of "Wg" sets the caption band and the height of the buttons.
    const int captionHeight = textExtent(dc.get(), GetFont(), "Wg").cy;
    const RECT client = ClientRect();
    const int left = 8;
    const int top = captionHeight + 2;
    const int width = std::max(0, static_cast<int>(client.right) - left - 8);
    const int height = std::max(0, static_cast<int>(client.bottom) - top - 4);
    const int count = static_cast<int>(buttons_.size());
    // Rows round up: 5 items in 2 columns give 3 rows. Because column is i / rows, items 0 to 2
    // fill column 0 and items 3 and 4 fill column 1.
    const int rows = (count + columns_ - 1) / columns_;
    const int cellWidth = width / columns_;
    // rows is never zero here, since an empty list returned above.
    const int cellHeight = rows ? height / rows : 0;
    for (int i = 0; i < count; ++i) {
        const int column = i / rows;
        const int row = i % rows;
        // Each button is at most a line plus 4 pixels high, centred in its cell. With a 185x105
        // client, a 13-pixel line and 5 items in 2 columns, the cells are 84x28, the buttons are
        // 17 high, and item 4 lands at (92, 48).
        const int buttonHeight = std::min(cellHeight, captionHeight + 4);
        buttons_[static_cast<size_t>(i)]->SetBounds(left + column * cellWidth,
                                                     top + row * cellHeight + (cellHeight - buttonHeight) / 2,
                                                     cellWidth, buttonHeight);
    }
}

void RadioGroup::PaintWindow(HDC dc) {
    const RECT client = ClientRect();
    fillRect(dc, client, Color());
    const SIZE caption = textExtent(dc, GetFont(), caption_.empty() ? "W" : caption_);
    RECT frame = client;
    // The frame starts half a line down, so its etched line runs through the caption's middle.
    frame.top = caption.cy / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (caption_.empty()) return;
    // The label's background covers the frame line with 2 pixels to spare on each side of the text
    // drawn at x 8.
    const RECT label{6, 0, 6 + caption.cx + 4, caption.cy};
    fillRect(dc, label, Color());
    drawText(dc, GetFont(), caption_, {8, 0, 8 + caption.cx, caption.cy}, DT_LEFT | DT_SINGLELINE);
}

}  // namespace winforms
