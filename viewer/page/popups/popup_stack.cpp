// Opening, raising and closing the levels of the popup stack, and what it answers about them.
#include "page/view/popup_stack.h"

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>

#include "page/window/page_window.h"
#include "text/colour_table.h"
#include "text/text_parts.h"
#include "winplat/base.h"
#include "winplat/module.h"
#include "winplat/refusal.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: popups");
// GetWindowTextA copies at most 511 characters into a buffer of this size, so longer captions are
// kept cut short.
constexpr int kCaptionSize = 512;

// IsWindow is checked first, since the window may already be gone when its owner lets go of it.
struct WindowDestroyer {
    void operator()(HWND window) const {
        if (IsWindow(window)) DestroyWindow(window);
    }
};
// A window made for a level that is not yet the stack's.
using OwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

PageWindow* PageWindowIn(HWND window) {
    return window ? PageWindowOf(window) : nullptr;
}

RECT WindowRectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// Showing a page sets its window's parent's caption to the page's name; a popup's page is loaded
// while the main window is its parent, and the main window's caption must stay as it was.
class KeptCaption {
public:
    // The caption is read once here; the destructor writes it back only when it differs, so an
    // unchanged caption is not set again.
    explicit KeptCaption(HWND window) : window_(window) { GetWindowTextA(window_, text_, kCaptionSize); }
    ~KeptCaption() {
        char now[kCaptionSize] = {};
        GetWindowTextA(window_, now, kCaptionSize);
        if (std::string(now) != text_) SetWindowTextA(window_, text_);
    }
    KeptCaption(const KeptCaption&) = delete;
    KeptCaption& operator=(const KeptCaption&) = delete;

private:
    HWND window_;
    char text_[kCaptionSize] = {};
};

void Activate(HWND popup) {
    SetActiveWindow(popup);
    SetFocus(popup);
}

}  // namespace

// A counter, not a flag, so nested scopes (Open calling CloseAll) keep Switching() true until the
// outermost ends; focus lost meanwhile does not close the popups.
class PopupStack::SwitchScope {
public:
    explicit SwitchScope(PopupStack& stack) : stack_(stack) { ++stack_.switching_; }
    ~SwitchScope() { --stack_.switching_; }
    SwitchScope(const SwitchScope&) = delete;
    SwitchScope& operator=(const SwitchScope&) = delete;

private:
    PopupStack& stack_;
};

// The anchor is taken and cleared first, so it serves this call only, even when the page is merely
// raised or the open is refused. A page and member pair already open is raised, not opened twice.
// Gives 1 when a popup is shown, 0 when refused.
int PopupStack::Open(int16_t page, uint8_t document, uint16_t mark) {
    const std::optional<RECT> anchor = std::exchange(anchor_, std::nullopt);
    if (const int level = Find(page, document); level >= 0) return raise(level);
    PageWindowHost* host = params_.host;
    const HWND main = host ? host->MainWindow() : nullptr;
    if (!main) return refuse(0, "popups have no main window to open over");
    const SwitchScope switching(*this);
    // The 21st popup starts a new stack.
    if (count_ == kMaxLevels) CloseAll(nullptr);
    // CloseAll refuses under closeLock_, leaving the stack full.
    if (count_ == kMaxLevels) return refuse(0, "the stack is full and locked open");
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    // Made hidden and zero-sized as a child of the main window, and owned here until it joins the
    // stack, so every early return destroys it.
    OwnedWindow pageWindow(CreateWindowExA(0, "LCNPAGE", "", WS_CHILD, 0, 0, 0, 0, main, nullptr, instance, &params_));
    PageWindow* shown = PageWindowIn(pageWindow.get());
    if (!shown) return refuse(0, "no page window can be made for the popup");
    host->ActivateDocument(document);
    bool loaded = false;
    {
        // Only the load runs under the kept caption; the scope ends before the style is read.
        const KeptCaption caption(main);
        loaded = shown->ShowPage(page, document);
    }
    if (!loaded) return refuse(0, "page " + std::to_string(page) + " of member " + std::to_string(document) + " does not load");
    const PageStyle& style = shown->CurrentStyle();
    const PopupLayout layout = PopupLayout::Of(style);
    const PopupFrame frame = PopupFrame::Of(style);
    SIZE content = layout.size;
    if (layout.sizeMode != PopupLayout::kFixedSize) {
        const RECT mainRect = WindowRectOf(main);
        // AutoSize trials start from the main window's outer size.
        const PopupSize fitted = AutoSize(*shown, {mainRect.right - mainRect.left, mainRect.bottom - mainRect.top});
        content = {fitted.width, fitted.height};
    }
    const POINT at = place(layout, content, anchor);
    // Popup size is content plus the frame on both sides plus the shadow band once: content 200
    // wide with a frame of 2 gives 204 plus the band.
    const int t = frame.width;
    const int s = frame.ShadowBand();
    OwnedWindow popup(CreateWindowExA(0, kClassName, "", WS_POPUP | WS_VISIBLE, at.x, at.y, content.cx + 2 * t + s,
                                      content.cy + 2 * t + s, main, nullptr, instance, this));
    if (!popup) return refuse(0, "no popup window can be made");
    // Window word 0 holds the frame word that the popup's painting unpacks.
    SetWindowLongA(popup.get(), 0, static_cast<LONG>(frame.Pack()));
    SetParent(pageWindow.get(), popup.get());
    MoveWindow(pageWindow.get(), t, t, content.cx, content.cy, TRUE);
    // Laid out again after the move, so the layout holds the popup's final size before any scroll
    // to the mark.
    shown->View().SetMode(DocumentView::kEmbedded);
    shown->View().Layout(nullptr);
    if (mark != 0) shown->ScrollToMark(mark);
    ShowWindow(pageWindow.get(), SW_SHOW);
    // Ownership passes to the stack only once every step has succeeded; destroyLevel frees these
    // windows later.
    levels_[count_] = {popup.release(), pageWindow.release(), page, document};
    ++count_;
    Activate(levels_[count_ - 1].popup);
    return 1;
}

// kAtOffset counts from the main window's top-left corner; kCentred centres on it: a main window
// from 100 to 900 and content 200 wide give x 400. Other placements go beside the anchor.
POINT PopupStack::place(const PopupLayout& layout, SIZE content,
                        const std::optional<RECT>& anchor) const {
    const RECT main = WindowRectOf(params_.host->MainWindow());
    switch (layout.placement) {
        case PopupLayout::kAtOffset: return {main.left + layout.offset.x, main.top + layout.offset.y};
        case PopupLayout::kCentred:
            return {(main.left + main.right) / 2 - content.cx / 2, (main.top + main.bottom) / 2 - content.cy / 2};
        default: break;
    }
    // Beside the link; without one, beside the middle of the main window.
    const LONG x = (main.left + main.right) / 2, y = (main.top + main.bottom) / 2;
    // Without an anchor, a 2 by 2 box around the main window's centre stands in for the link.
    const RECT near = anchor.value_or(RECT{x - 1, y - 1, x + 1, y + 1});
    // The shadow's band is counted whether the popup has one or not.
    const SIZE box{content.cx + PopupFrame::kShadowWidth + 2, content.cy + PopupFrame::kShadowWidth + 2};
    return PlaceNearAnchor(box, near, {GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)});
}

// The rotation moves the raised level to the top and keeps the others in order: A B C D raising
// level 1 becomes A C D B.
int PopupStack::raise(int level) {
    const SwitchScope switching(*this);
    const auto at = levels_.begin() + level;
    std::rotate(at, at + 1, levels_.begin() + count_);
    Activate(levels_[count_ - 1].popup);
    return 1;
}

// The page window goes before the popup that holds it.
void PopupStack::destroyLevel(const Level& level) {
    if (IsWindow(level.page)) DestroyWindow(level.page);
    if (IsWindow(level.popup)) DestroyWindow(level.popup);
}

// A null popup closes the stack from anywhere; a popup that is not the top one leaves it open and
// gives 0. Each level's slot is cleared and count_ lowered before its windows are destroyed.
int PopupStack::CloseAll(HWND popup) {
    if (count_ == 0) return 0;
    if (popup && popup != GetTopPopup()) return 0;
    if (closeLock_) return refuse(0, "the popups are locked open");
    const SwitchScope switching(*this);
    while (count_ > 0) {
        --count_;
        const Level level = std::exchange(levels_[count_], Level{});
        destroyLevel(level);
    }
    return 1;
}

// The last level closes through CloseAll, so closeLock_ applies to it; lower levels are closed
// without that check, and the one below becomes active.
int PopupStack::CloseTop() {
    if (count_ == 0) return 0;
    if (count_ == 1) return CloseAll(nullptr);
    const SwitchScope switching(*this);
    --count_;
    destroyLevel(std::exchange(levels_[count_], Level{}));
    Activate(levels_[count_ - 1].popup);
    return 1;
}

// Gives the index of the first match, or -1 when none.
int PopupStack::Find(int16_t page, uint8_t document) const {
    for (uint16_t i = 0; i < count_; ++i) {
        if (levels_[i].pageNumber == page && levels_[i].document == document) return i;
    }
    return -1;
}

HWND PopupStack::GetTopPopup() const { return count_ ? levels_[count_ - 1].popup : nullptr; }

// Gives -1 and kNoDocument when the stack is empty.
int16_t PopupStack::GetTopPage(uint8_t* document) const {
    if (document) *document = GetTopDocument();
    return count_ ? levels_[count_ - 1].pageNumber : -1;
}

uint8_t PopupStack::GetTopDocument() const { return count_ ? levels_[count_ - 1].document : kNoDocument; }

PageWindow* PopupStack::GetTopPageWindow() const { return count_ ? PageWindowIn(levels_[count_ - 1].page) : nullptr; }

// With no popups, every window counts as owner; otherwise only the top popup or a window inside
// it.
bool PopupStack::IsTopOwner(HWND window) const {
    if (count_ == 0) return true;
    const HWND top = GetTopPopup();
    return window && (window == top || IsChild(top, window));
}

// IsChild counts windows nested at any depth inside a level's popup.
bool PopupStack::Holds(HWND window) const {
    if (!window) return false;
    return std::any_of(levels_.begin(), levels_.begin() + count_,
                       [window](const Level& level) { return window == level.popup || IsChild(level.popup, window); });
}

// The view's own table when it has one, else the one in its handed text parts.
const ColourTable& PopupStack::Colours() const {
    return params_.view.colours ? *params_.view.colours : HandedTextParts(params_.view.text).colours;
}

}  // namespace lect32
