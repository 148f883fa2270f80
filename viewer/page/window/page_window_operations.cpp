// What the page window does besides showing pages: its commands and messages, the index mark,
// the styles the user tool bar's page takes, and what navigation asks of it.
#include "page/model/page_style_form.h"
#include "page/window/page_window.h"
#include "winplat/dialogs.h"
#include "winplat/module.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

// LoadStringA cuts a longer resource string to fit this buffer.
constexpr size_t kMessageTextSize = 256;

// The zeroed buffer makes the result an empty string when nothing is loaded for 'id'.
std::string ViewerString(UINT id) {
    char text[kMessageTextSize] = {};
    LoadStringA(GetModuleHandleA("lect32.exe"), id, text, sizeof text);
    return text;
}

}  // namespace

void PageWindow::OnCommand(UINT id) {
    // Every command other than copy goes to the view unchanged.
    if (id != kCopyCommand) {
        view_->OnCommand(id);
        return;
    }
    // Copying is refused only when a host exists and says the document forbids it; with no host,
    // copying goes ahead.
    if (params_.host && !params_.host->CopyAllowed(document_)) {
        const std::string text = ViewerString(kCopyForbiddenText);
        const std::string caption = ViewerString(kErrorCaption);
        MessageBoxA(params_.host->MainWindow(), text.c_str(), caption.c_str(), MB_ICONERROR);
        return;
    }
    // The view's copy command is tried first, and only when DoCommand answers false is the
    // selection copied directly.
    if (!view_->DoCommand(RichTextObject::kCopy, 1)) view_->CopySelection(true);
}

LRESULT PageWindow::OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kStartAnimation: startTimer(kAnimationTimer, kAnimationPeriodMs); return 0;
        // A nonzero wParam starts the object timer and zero stops it.
        case kObjectTimerSwitch:
            if (wParam) startTimer(kObjectTimer, kObjectPeriodMs);
            else stopTimer(kObjectTimer);
            return 0;
        case kObjectMessage:
            view_->DoCommand(RichTextObject::kObjectMessage, static_cast<int>(wParam), reinterpret_cast<void*>(lParam));
            return 0;
        case kObjectCommand9: view_->DoCommand(RichTextObject::kObjectsOnly9); return 0;
        case kScrollToMarkMessage: ScrollToMark(static_cast<uint16_t>(wParam)); return 0;
        case kPaintedMessage:
            // The view hears that it was shown before the objects are updated, so updateObjects
            // works on a view that knows it is on screen.
            view_->DoCommand(RichTextObject::kShown);
            updateObjects();
            return 0;
        case kActivateDocument:
            if (params_.host) params_.host->ActivateDocument(document_);
            return 0;
        case kObjectCommand13: view_->DoCommand(RichTextObject::kObjectsOnly13, static_cast<int>(wParam)); return 0;
        // Page messages not handled above go to the view window, and its answer is returned; with
        // no view window the answer is 0.
        default: return viewWindow_ ? SendMessageA(viewWindow_, message, wParam, lParam) : 0;
    }
}

void PageWindow::OnFocus(bool gained) {
    // Losing focus never does anything, and gaining it does nothing while the viewer closes or
    // when there is no host.
    if (!params_.host || params_.host->ViewerClosing()) return;
    if (gained) params_.host->ActivateDocument(document_);
}

bool PageWindow::ScrollToMark(uint16_t mark) {
    if (!view_->ScrollToMark(mark)) return false;
    // The mark timer starts only when the view found the mark, so a missing mark leaves no timer
    // running.
    startTimer(kMarkTimer, kMarkPeriodMs);
    return true;
}

void PageWindow::ApplyFixedPageStyle() {
    MergePageStyle(currentStyle_, pageStyle_, defaultStyle_);
    currentStyle_.widthMode = 2;
    // Width mode 2 is written into the own style as well, so a later merge of pageStyle_ keeps the
    // window's width.
    pageStyle_.widthMode = 2;
    fixedWidth_ = true;
    currentStyle_.group80Byte = 1;
    applyWidthRule();
}

void PageWindow::ApplyPageStyle(const PageStyle& style) {
    // Only the merged style is replaced; the own and default styles stay, so a later merge
    // discards this one.
    currentStyle_ = style;
    refresh();
}

void PageWindow::UpdateBannerHeight() {
    banner_.SetWidth(static_cast<int16_t>(clientWidth_));
    // Without a banner window the banner height is 0, and place gives the whole client area to the
    // view.
    bannerHeight_ = bannerWindow_ ? banner_.Measure() : 0;
    place();
    if (bannerWindow_) InvalidateRect(bannerWindow_, nullptr, FALSE);
}

RelatedPages PageWindow::GetRelatedPages() const {
    RelatedPages related;
    for (size_t i = 0; i < 3; ++i) {
        // The links come from the page's own style, not the merged one.
        related.page[i] = pageStyle_.links[i].id;
        related.link[i] = pageStyle_.links[i].value;
    }
    return related;
}

PagePosition PageWindow::GetPosition() const {
    return PagePosition{page_, document_, fixedWidth_, view_->ScrollY()};
}

void PageWindow::LayoutView() { view_->DoCommand(RichTextObject::kLayoutAgain); }

void PageWindow::LayOutAgainAtTextSize() {
    // The banner is measured first so the view has its final height before either layout runs.
    UpdateBannerHeight();
    LayoutView();
    view_->LayOutAgain();
}

void PageWindow::SetUserToolBar(bool toolBar) {
    toolBar_ = toolBar;
    view_->SetToolBar(toolBar);
}

}  // namespace lect32
