/*
 * Shows one page of a document in a banner window above a scrolling view window, both children of
 * the window handed to Create. ShowPage reads the page into a fresh view and swaps it in only when
 * the content parses. It then merges the page's style with its defaults (a template page's style
 * when one is named) and lays out banner and view at the window's width. ShowContentsItem either
 * shows the page a contents item targets or generates a page that lists the item's children.
 * Timers are tracked as bits in timerBits_, and closePage stops them and empties the view and
 * panes before the next page.
 */
#include "page/window/page_window.h"

#include <algorithm>

#include "page/window/offscreen_page_view.h"
#include "page/model/page_style_form.h"
#include "page/media/sound_player.h"
#include "page/paint/wait_cursor.h"
#include "page/window/page_tips.h"
#include "winplat/byte_reader.h"
#include "winplat/module.h"
#include "winplat/refusal.h"
#include "winplat/user.h"

namespace lect32 {

namespace {

constexpr winplat::Refuser refuse("lect32: page window");

// Options of the view settings that showing a page follows.
constexpr uint8_t kMarkAddressesOption = 0x10;
constexpr uint8_t kSecondLayoutOption = 0x08;

bool WidthFollowsWindow(const PageStyle& style) { return style.widthMode == 0 || style.widthMode == 2; }

}  // namespace

// Modes 0 and 2 follow the window: a fixed width takes the client width as it is, otherwise the
// width is raised to at least twice the left margin plus kMinimumTextWidth. Any other mode keeps
// the style's stored width.
int16_t PageWidthFor(const PageStyle& style, int clientWidth, bool fixedWidth) {
    if (!WidthFollowsWindow(style)) return style.width;
    if (fixedWidth) return static_cast<int16_t>(clientWidth);
    return static_cast<int16_t>(std::max(clientWidth, 2 * style.LeftMargin() + PageWindow::kMinimumTextWidth));
}

PageWindow::PageWindow(const PageWindowParams& params) : params_(params), banner_(params.banner) {
    // Made once every member it reads is set.
    view_ = makeView();
}

std::unique_ptr<RichTextObject> PageWindow::makeView() const {
    auto view = std::make_unique<RichTextObject>(params_.page, params_.view, params_.input);
    view->SetMode(DocumentView::kNormal);
    view->SetToolBar(toolBar_);
    if (params_.host) view->SetMainWindow(params_.host->MainWindow());
    return view;
}

PageWindow::~PageWindow() { Destroy(); }

bool PageWindow::Create(HWND window) {
    // window_ is set first so that Destroy also tears down a Create that fails midway.
    window_ = window;
    if (!RegisterBannerWindowClass() || !RegisterDocumentWindowClass()) return false;
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    bannerWindow_ = CreateWindowExA(0, "BANNER", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window, nullptr, instance, nullptr);
    viewWindow_ = CreateWindowExA(0, "LCNDOCUMENT", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 0, 0,
                                  window, nullptr, instance, nullptr);
    if (!bannerWindow_ || !viewWindow_) return false;
    // The view's window answers the reader's tool tip while it lives.
    if (params_.page.tips && params_.page.tips->watch) params_.page.tips->watch(viewWindow_);
    banner_.SetWindow(bannerWindow_);
    if (!LendBannerToWindow(bannerWindow_, &banner_)) return false;
    // The view made by the constructor passes through takeView, so it is bound and lent to the new
    // view window.
    if (!takeView(std::move(view_))) return false;
    view_->Reset();
    return true;
}

void PageWindow::Destroy() {
    if (!window_) return;
    ClosePage();
    if (viewWindow_) {
        // The tip forgets the view window and the view is unlent before the window is destroyed.
        if (params_.page.tips && params_.page.tips->forget) params_.page.tips->forget(viewWindow_);
        LendViewToWindow(viewWindow_, nullptr);
        DestroyWindow(viewWindow_);
    }
    if (bannerWindow_) {
        LendBannerToWindow(bannerWindow_, nullptr);
        DestroyWindow(bannerWindow_);
    }
    viewWindow_ = bannerWindow_ = nullptr;
    window_ = nullptr;
}

bool PageWindow::takeView(std::unique_ptr<RichTextObject> view) {
    view_ = std::move(view);
    // Before Create there is no view window, so the view is only kept here and is bound when
    // Create runs.
    if (!viewWindow_) return true;
    view_->SetWindow(viewWindow_);
    if (LendViewToWindow(viewWindow_, view_.get())) return true;
    LendViewToWindow(viewWindow_, nullptr);  // never left showing the view it had before
    return false;
}

bool PageWindow::ShowPage(int16_t page, uint8_t document, bool unlessShown) {
    // Returns false when that page of that member is already shown, leaving the view untouched.
    if (unlessShown && page == page_ && document == document_) return false;
    return ShowPage(page, document);
}

bool PageWindow::readPage(int16_t page, uint8_t document) {
    PageContent read;
    if (!params_.host->ReadPage(page, document, read)) return false;
    // The content is read into a view of its own first: a damaged page must not leave this
    // window half emptied.
    auto fresh = makeView();
    winplat::ByteReader in(read.content);
    if (!fresh->LoadPage(in)) return refuse(false, "page " + std::to_string(page) + " has damaged content");
    params_.host->ActivateDocument(document);
    // From here the old page is dropped: if takeView then fails, the window is left with its page
    // closed.
    closePage();
    if (!takeView(std::move(fresh))) return refuse(false, "the view window cannot keep the page's view");
    view_->SetDocumentSlot(static_cast<int8_t>(document));
    view_->DoCommand(RichTextObject::kClearFlags);
    panes().TakeLists(std::move(read.lists));
    pageStyle_ = read.style;
    // The defaults are chosen before the merge, so a template page's style can stand in for the
    // document's defaults.
    defaultStyle_ = defaultsFor(pageStyle_, document);
    view_->DoCommand(RichTextObject::kLayoutAgain);
    MergePageStyle(currentStyle_, pageStyle_, defaultStyle_);
    name_ = read.name;
    banner_.SetText(name_);
    page_ = page;
    document_ = document;
    return true;
}

// A page that names a template page takes that page's style as its defaults; the document's
// default style serves the others, and a template that cannot be read.
PageStyle PageWindow::defaultsFor(const PageStyle& own, uint8_t document) {
    // kNoPage in trailingId means the page names no template page.
    if (own.trailingId == PageStyleCache::kNoPage) return params_.host->DefaultStyle(document);
    PageStyle style;
    // Each member's template pages are cached under the member as the variant.
    if (templates_.Get(*params_.host, own.trailingId, document, document, style)) return style;
    refuse.log("template page " + std::to_string(own.trailingId) + " cannot be read: the document's defaults serve");
    return params_.host->DefaultStyle(document);
}

bool PageWindow::ShowPage(int16_t page, uint8_t document) {
    if (!params_.host) return refuse(false, "a page window without a host shows no page");
    const WaitCursor wait;
    if (!readPage(page, document)) return false;
    // SelectItemFor gives kNoItem when no contents item targets the page, and then no contents
    // list is written even if group10[0] asks for one.
    item_ = panes().SelectItemFor(page, document);
    const uint8_t options = params_.input ? params_.input->ViewOptions() : 0;
    if (options & kMarkAddressesOption) view_->DoCommand(RichTextObject::kMarkAddresses);
    if (currentStyle_.group10[0] != 0 && item_ != PagePanes::kNoItem) writeContentsList(item_);
    refresh();
    // A group2000Word1 other than -1 names the page to change to. The tick count restarts at zero
    // because readPage's closePage stopped the previous timer.
    if (currentStyle_.group2000Word1 != -1) {
        timedTicks() = 0;
        startTimer(kTimedChangeTimer, kTickMs);
    }
    view_->DoCommand(RichTextObject::kShown);
    updateObjects();
    // The background sound goes on without a break when the next page names the same file.
    if (params_.page.sounds) params_.page.sounds->PlayBackground(currentStyle_.group40Word, currentStyle_.group40Byte != 0);
    if (params_.input && viewWindow_) params_.input->MakeCurrentPane(viewWindow_);
    if (options & kSecondLayoutOption) view_->DoCommand(RichTextObject::kLayoutAgain, 1);
    panes().PageShown(page_, document_);
    return true;
}

bool PageWindow::ShowContentsItem(int16_t item, uint8_t document, bool unlessShown) {
    // A page_ of -1 marks a generated contents page, so only the same item and member count as
    // already shown.
    if (unlessShown && page_ == -1 && item == item_ && document == document_) return false;
    return ShowContentsItem(item, document);
}

bool PageWindow::ShowContentsItem(int16_t item, uint8_t document) {
    if (!params_.host) return refuse(false, "a page window without a host shows no contents page");
    const std::optional<ContentsTarget> target = panes().ItemTarget(item, document);
    if (!target) return refuse(false, "contents item " + std::to_string(item) + " leads nowhere");
    if (target->page >= 0) {
        // The target's own member is shown, which may differ from the document argument.
        if (!ShowPage(target->page, target->member)) return false;
    } else {
        closePage();
        // Item -1, the whole document's contents page, gets the fixed name; other items take the
        // tree's text.
        name_ = item == PagePanes::kContentsPageItem ? std::string(kContentsPageName) : panes().ItemText(item);
        document_ = document;
        item_ = item;
        showGeneratedPage();
        // The children are listed whatever the page's style says: they are all the page holds.
        writeContentsList(item);
        refresh();
        view_->DoCommand(RichTextObject::kClearFlags);
    }
    view_->SetDocumentSlot(static_cast<int8_t>(document_));
    panes().MeasureLists();
    if (params_.input && viewWindow_) params_.input->MakeCurrentPane(viewWindow_);
    return true;
}

// A page that is only the list of a contents item's children: the document's defaults at the
// window's width, under the item's title.
void PageWindow::showGeneratedPage() {
    page_ = -1;
    view_->DoCommand(RichTextObject::kLayoutAgain);
    if (window_) SendMessageA(GetParent(window_), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name_.c_str()));
    defaultStyle_ = params_.host->DefaultStyle(document_);
    // pageStyle_ holds the empty PageStyle that closePage left, so no page style of its own enters
    // the merge.
    MergePageStyle(currentStyle_, pageStyle_, defaultStyle_);
    banner_.SetText(name_);
    // Without a window the banner is neither measured nor placed, but applyWidthRule still sets
    // the view's style.
    if (window_) {
        banner_.SetStyle(currentStyle_);
        bannerHeight_ = banner_.Measure();
        place();
    }
    applyWidthRule();
}

void PageWindow::writeContentsList(int16_t item) {
    // Bytes 1 to 4 of group10 lay out the list; in ShowPage, byte 0 only decides whether a list is
    // written at all.
    const std::array<uint8_t, 4> params{currentStyle_.group10[1], currentStyle_.group10[2], currentStyle_.group10[3],
                                        currentStyle_.group10[4]};
    panes().WriteContentsList(item, document_, params, *view_);
}

void PageWindow::ClosePage() {
    closePage();
    // The page is closed from outside when its document goes: the next document's template
    // pages are others.
    templates_.Reset();
}

void PageWindow::closePage() {
    // Every timer this window may run is stopped, so none fires into the next page; stopTimer
    // skips the ones not running.
    for (UINT id : {1u, 2u, 4u, kTimedChangeTimer}) stopTimer(id);
    currentStyle_ = PageStyle{};
    pageStyle_ = PageStyle{};
    banner_.Reset();
    view_->DoCommand(RichTextObject::kEmpty);
    view_->Reset();
    // Tab starts again from the top of the next page.
    view_->LinkStepping() = LinkStep{};
    panes().EmptyLists();
    name_.clear();
    page_ = -1;
    document_ = 0;
    item_ = PagePanes::kNoItem;
}

void PageWindow::applyWidthRule() {
    currentStyle_.width = PageWidthFor(currentStyle_, clientWidth_, fixedWidth_);
    view_->SetPageStyle(currentStyle_);
}

void PageWindow::place() {
    if (!window_) return;
    MoveWindow(bannerWindow_, 0, 0, clientWidth_, bannerHeight_, TRUE);
    // The view fills what the banner leaves; a banner taller than the client area leaves the view
    // zero high rather than negative.
    MoveWindow(viewWindow_, 0, bannerHeight_, clientWidth_, std::max(clientHeight_ - bannerHeight_, 0), TRUE);
}

void PageWindow::refresh() {
    if (window_) SendMessageA(GetParent(window_), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name_.c_str()));
    applyWidthRule();
    banner_.SetStyle(currentStyle_);
    banner_.SetWidth(static_cast<int16_t>(clientWidth_));
    // Without a banner window the banner takes no height. place runs only when the height changed,
    // and both windows are invalidated without erasing.
    const int16_t height = bannerWindow_ ? banner_.Measure() : 0;
    if (height != bannerHeight_) {
        bannerHeight_ = height;
        place();
    }
    if (bannerWindow_) InvalidateRect(bannerWindow_, nullptr, FALSE);
    if (viewWindow_) InvalidateRect(viewWindow_, nullptr, FALSE);
}

void PageWindow::OnSize(int width, int height) {
    clientWidth_ = static_cast<uint16_t>(width);
    clientHeight_ = static_cast<uint16_t>(height);
    applyWidthRule();
    banner_.SetWidth(static_cast<int16_t>(width));
    // The banner is measured again at the new width, since its height is measured against that
    // width.
    bannerHeight_ = bannerWindow_ ? banner_.Measure() : 0;
    place();
    if (bannerWindow_) InvalidateRect(bannerWindow_, nullptr, FALSE);
}

void PageWindow::startTimer(UINT id, UINT period) {
    // The id is used as its own bit in timerBits_: a timer whose bit is set is not started twice,
    // and a failed SetTimer leaves the bit clear.
    if (timerBits_ & id) return;
    if (window_ && SetTimer(window_, id, period, nullptr)) timerBits_ |= static_cast<uint16_t>(id);
}

void PageWindow::stopTimer(UINT id) {
    if (!(timerBits_ & id)) return;
    KillTimer(window_, id);
    timerBits_ &= static_cast<uint16_t>(~id);
}

void PageWindow::OnTimer(UINT id) {
    // Messages for a timer whose bit was cleared are ignored, such as a WM_TIMER already posted
    // before KillTimer.
    if (!(timerBits_ & id)) return;
    switch (id) {
        // The timer runs while an animation of the page does.
        case kAnimationTimer:
            // With no view, or when AnimationTick reports nothing more to do, the timer stops.
            if (!(view_ && view_->GetPage().AnimationTick())) stopTimer(kAnimationTimer);
            break;
        case kObjectTimer: view_->DoCommand(RichTextObject::kStep, 2); break;
        case kMarkTimer:
            if (!view_->MarkStep()) stopTimer(kMarkTimer);
            break;
        case kTimedChangeTimer: timedChange(); break;
        default: break;
    }
}

void PageWindow::SetButtonStates(const PageButtonStates& states) {
    buttonStates_ = states;
    // The states are kept even without a view, so updateObjects applies them to each page shown
    // later.
    if (view_) view_->GetPage().UpdateCommandStates(buttonStates_.data());
}

void PageWindow::updateObjects() {
    Page& page = view_->GetPage();
    page.UpdateCommandStates(buttonStates_.data());
    page.UpdateScrollers();
}

void PageWindow::timedChange() {
    ++timedTicks();
    // Counts kTickMs ticks against group2000Word2: with a value of 3, the first two ticks return
    // and the third changes the page.
    if (timedTicks() < static_cast<uint16_t>(currentStyle_.group2000Word2)) return;
    stopTimer(kTimedChangeTimer);
    // A page named kExitPageName asks the main window to exit instead of changing page.
    if (name_ == kExitPageName) {
        SendMessageA(params_.host->MainWindow(), WM_COMMAND, kExitCommand, 0);
        return;
    }
    const int16_t target = currentStyle_.group2000Word1;
    // The member comes from ResolveMember, given the current document and the style's byte.
    // ShowPage starts the timer again if the next page is timed too.
    ShowPage(target, params_.host->ResolveMember(document_, currentStyle_.group2000Byte));
}

}  // namespace lect32
