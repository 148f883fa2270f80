// Links of a page followed by mouse and keyboard, their tooltips, and the pointer's shape.
#include <algorithm>

#include "page/model/attribute_slots.h"
#include "page/view/image_viewer_start.h"
#include "page/view/link_tooltips.h"
#include "page/view/popup_stack.h"
#include "page/view/rich_text_object.h"
#include "page/view/url_marking.h"
#include "store/system/file_name_table.h"
#include "store/strings/language_file.h"
#include "store/system/navigation_requests.h"
#include "text/control_codes.h"
#include "winplat/module.h"
#include "winplat/refusal.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: page links");
// This bit of the host's view options turns all link tooltips off.
constexpr uint8_t kNoTooltipsOption = 0x2;
// Page buttons in this list never get a tooltip.
constexpr int16_t kSilentButtons[] = {114, 115};
// This step is passed to ScrollLeft and ScrollRight for the arrow keys.
constexpr int kHorizontalKeyStep = 8;
// Object commands that run at the press (scrolling, scrollers), not again at the release.
constexpr int16_t kFirstPressCommand = 108;
// The range is inclusive at both ends, and OnLButtonUp skips it.
constexpr int16_t kLastPressCommand = 114;

// Link numbers of the view's text resolved through the reader's linked documents.
class HostResolver final : public LinkResolver {
public:
    explicit HostResolver(const RichTextHost* host) : host_(host) {}
    // Without a host, the current document is 0 and a link number resolves to its own source
    // document.
    uint8_t CurrentDocumentIndex() const override { return host_ ? host_->CurrentDocument() : 0; }
    uint8_t ResolveLink(uint8_t source, uint8_t linkNumber) const override {
        return host_ ? host_->ResolveLink(source, linkNumber) : source;
    }

private:
    const RichTextHost* host_;
};

// Tooltips of these kinds come from page names. Kind 0 names a page of the current document; kinds
// 2 and 3 take the document from linkNumber.
bool IsPageNameLink(uint8_t kind) { return kind == 0 || kind == 2 || kind == 3; }

std::string LoadedString(UINT id) {
    // The buffer is zeroed and one longer than kMaxTooltipText, so a missing string gives empty
    // text. Because the array holds chars, sizeof gives its length in characters.
    char text[kMaxTooltipText + 1] = {};
    LoadStringA(GetModuleHandleA("lect32.exe"), id, text, sizeof text);
    return text;
}

}  // namespace

LinkContext RichTextObject::linkContext() const {
    // Without a host no popup counts as open, and the popup member is 0.
    LinkContext context;
    context.toolBar = toolBar_;
    context.popupOpen = host_ && host_->PopupOpen();
    context.popupMember = host_ ? host_->TopPopupMember() : 0;
    return context;
}

// The body is decoded with this view's document slot and host resolver, and a negative decode
// result counts as no link. start receives the first position of the link's run, from which
// sendAddress reads the address text.
bool RichTextObject::linkAt(uint16_t row, uint16_t position, LinkRecord& link, size_t* start) {
    std::vector<uint8_t> body;
    if (!GetLinkAt(row, position, nullptr, &body, nullptr)) return false;
    LinkTarget target;
    const HostResolver resolver(host_);
    if (target.Decode(body, false, static_cast<uint8_t>(DocumentSlot()), false, resolver) < 0) return false;
    link = LinkRecordOf(target);
    if (start) {
        uint16_t first = 0, end = 0;
        FindLink(row, position, first, end);
        *start = first;
    }
    return true;
}

void RichTextObject::FollowLink(const LinkRecord& link, const RECT* from) {
    if (IsObjectCommand(link)) {
        // On the object nearest to the link read last.
        page_.RunObjectCommand(Page::kNone, link.target);
        return;
    }
    // A link with no request does nothing. The anchor is set only for a request that opens a
    // popup, so that popup is placed by the link's rect.
    if (const auto request = RequestForLink(link, linkContext())) {
        PopupStack* popups = page_.Services().popups;
        if (from && popups && request->message == kOpenPopupPageMessage) popups->SetAnchor(*from);
        sendRequest(*request);
    }
}

void RichTextObject::sendAddress(uint16_t row, size_t start) {
    // The address sent is the link's visible text from its start, not its decoded body.
    const std::string address = LinkText(rows_[row].text, start);
    sendRequest(RequestForAddress(address.c_str()));
}

void RichTextObject::sendRequest(const NavigationRequest& request) {
    NavigationRequestState* navigation = page_.Services().navigation;
    // Without navigation state, the refusal is logged and the request is dropped.
    if (!navigation) return refuse.log("the page sends its links nowhere");
    SendNavigationRequest(*navigation, request.message, request.wParam, request.lParam);
}

// Returns true whenever a link was decoded, even if nothing is sent.
bool RichTextObject::FollowLinkAt(uint16_t row, uint16_t position) {
    LinkRecord link;
    size_t start = 0;
    if (!linkAt(row, position, link, &start)) return false;
    // The stored rect is what a kNone object command later measures nearness from.
    if (RECT rect{}; IsObjectCommand(link) && GetLinkAt(row, position, nullptr, nullptr, &rect)) page_.SetLastLinkRect(rect);
    if (link.kind == kAddressKind) {
        // The address goes once the mouse is free: the program opening it may take the focus.
        if (capture_ && mode_ == kNormal) ReleaseCapture();
        capture_ = false;
        sendAddress(row, start);
        return true;
    }
    RECT from{};
    // If no rect is found, no anchor is passed, and a popup then opens beside the middle of the
    // main window.
    const bool placed = GetLinkAt(row, position, nullptr, nullptr, &from);
    FollowLink(link, placed ? &from : nullptr);
    return true;
}

bool RichTextObject::PositionAt(int x, int y, uint16_t& row, uint16_t& position) {
    if (rows_.empty()) return false;
    int32_t top = 0;
    row = RowFromY(y, &top);
    if (row >= rows_.size()) {
        row = static_cast<uint16_t>(rows_.size() - 1);
        position = static_cast<uint16_t>(rows_[row].text.size());
        return false;
    }
    LineInfo line;
    if (LocateLine(row, top, kNoLine, y, line) != 0) line.line = 0;
    const uint16_t at = DocumentView::HitTest(row, line.line, x, y);
    position = at == kNoLine ? 0 : at;
    return true;
}

int RichTextObject::objectAt(int x, int y) const {
    const POINT at = page_.PagePoint(x, y);
    int part = 0;
    // Callers treat a negative result as meaning no object.
    return page_.HitTestObject(at.x, at.y, part);
}

// An object's link as this view decodes its links.
bool RichTextObject::objectLink(uint16_t i, int x, int y, LinkRecord& link) {
    const POINT at = page_.PagePoint(x, y);
    const HostResolver resolver(host_);
    // The link is decoded as this view's text decodes links, in place of the page's own-document
    // default. storeRect keeps the link's screen rect.
    const LinkDecoding how{static_cast<uint8_t>(DocumentSlot()), false, resolver};
    LinkTarget target;
    if (!page_.GetObjectLink(i, at.x, at.y, target, true, &how)) return false;
    link = LinkRecordOf(target);
    return true;
}

void RichTextObject::pressObject(uint16_t i, int x, int y) {
    page_.SetCurrentObject(static_cast<int16_t>(i));
    LinkRecord link;
    if (objectLink(i, x, y, link)) {
        // Capture is released before following, since following may open other windows. An object
        // command runs on this object itself, not on the nearest one.
        if (capture_ && mode_ == kNormal) ReleaseCapture();
        capture_ = false;
        if (IsObjectCommand(link)) {
            page_.RunObjectCommand(static_cast<int16_t>(i), link.target);
            return;
        }
        RECT from = page_.WindowRect(page_.Object(i));
        // The RECT is treated as two POINTs to map it from the view window to the screen.
        if (window_) MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&from), 2);
        FollowLink(link, window_ ? &from : nullptr);
        return;
    }
    const int16_t picture = page_.GetEnlargeTarget(i);
    if (picture == Page::kNone) return;
    // Without its own viewer folder the view starts the image viewer from the program folder.
    const auto enlarged = EnlargedPictureOf(page_.DocumentPath(), page_.Pictures(), picture, page_.GetPlacement(i).enlargeSource);
    if (enlarged) StartImageViewer(viewerFolder_.empty() ? ProgramFolder() : viewerFolder_, *enlarged);
}

void RichTextObject::OnLButtonDown(int x, int y) {
    if (host_) host_->MakeCurrentPane(window_);
    if (window_) SendMessageA(GetParent(window_), kClickedMessage, 0, 0);
    // In normal mode a press while already captured is ignored. In other modes only the flag is
    // set, and SetCapture is not called.
    if (mode_ == kNormal) {
        if (capture_) return;
        capture_ = true;
        if (window_) SetCapture(window_);
    } else {
        capture_ = true;
    }
    CollapseSelection(false);
    // Objects that take a press themselves (states, scroll commands, scrollers, text frames) get
    // it first; the others' links are followed here.
    const bool taken = page_.OnLeftButtonDown(x, y, MK_LBUTTON) != 0;
    // Any press on an object ends here, whether or not the page took it, without moving the caret.
    if (const int object = objectAt(x, y); object >= 0) {
        if (!taken) pressObject(static_cast<uint16_t>(object), x, y);
        return;
    }
    uint16_t row = 0, position = 0;
    const bool onText = PositionAt(x, y, row, position);
    // The caret and selection anchor are set even below the text, where they land at the end.
    // Links are followed only on text, and never in table rows.
    SetCaret(row, position);
    anchorRow_ = row;
    anchorPos_ = position;
    if (onText && !rows_[row].table) FollowLinkAt(row, position);
}

void RichTextObject::OnLButtonUp(int x, int y) {
    // In normal mode only a press that this view captured is handled.
    if (mode_ == kNormal && !capture_) return;
    const bool completed = page_.OnLeftButtonUp(x, y) != 0;
    if (capture_ && mode_ == kNormal) ReleaseCapture();
    capture_ = false;
    const int object = completed ? objectAt(x, y) : -1;
    LinkRecord link;
    if (object < 0 || !objectLink(static_cast<uint16_t>(object), x, y, link)) return;
    // A completed press of an object that takes the mouse runs its link; the scroll commands
    // and scrollers ran at the press.
    if (!IsObjectCommand(link)) FollowLink(link);
    else if (link.target < kFirstPressCommand || link.target > kLastPressCommand)
        page_.RunObjectCommand(static_cast<int16_t>(object), link.target);
}

void RichTextObject::OnRButtonDown() {
    // Without a host, a right press does nothing.
    if (host_) host_->HistoryBack();
}

void RichTextObject::OnMouseMove(int x, int y, WPARAM keys) {
    // Under an open popup only the top popup's page follows the mouse.
    if (!followsMouse()) return;
    // The message is posted, not sent, so the main window never blocks the move.
    if (main_ && window_) PostMessageA(main_, kPointerMovedMessage, reinterpret_cast<WPARAM>(window_), 0);
    // A move that the page's objects take never extends the selection.
    if (page_.OnMouseMove(x, y, keys)) return;
    if (!(keys & MK_LBUTTON) || !capture_) return;
    uint16_t row = 0, position = 0;
    PositionAt(x, y, row, position);
    // The pointer outside the window still reaches the view while it holds the capture, so the
    // selection follows it there without a loop that would stop painting and timers.
    SetSelection(anchorRow_, anchorPos_, row, position, true);
    SetCaret(row, position);
    // The caret's line is brought into view: a pointer past an edge scrolls the page.
    LineInfo line;
    CaretBox caret;
    const bool placed = PositionToPoint(row, position, &line, &caret);
    ScrollIntoView(row, placed ? &line : nullptr, placed ? &caret : nullptr);
}

void RichTextObject::OnKeyDown(WPARAM key) {
    switch (key) {
        // Return follows the link at the caret. Keys not listed here are ignored.
        case VK_RETURN: FollowLinkAt(caretRow_, caretPos_); break;
        case VK_PRIOR: PageUp(); break;
        case VK_NEXT: PageDown(); break;
        case VK_END: ScrollToBottom(); break;
        case VK_HOME: ScrollToTop(); break;
        case VK_LEFT: ScrollLeft(kHorizontalKeyStep, 0); break;
        case VK_RIGHT: ScrollRight(kHorizontalKeyStep, 0); break;
        case VK_UP: LineUp(); break;
        case VK_DOWN: LineDown(); break;
        default: break;
    }
}

bool RichTextObject::OnSetCursor(UINT hitCode) {
    // Returning false leaves the cursor to default handling outside the client area, while the
    // host is closing, or when there is no window.
    if (hitCode != HTCLIENT || (host_ && host_->Closing()) || !window_) return false;
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(window_, &point);
    UpdateCursor(point.x, point.y);
    return true;
}

bool RichTextObject::followsMouse() const {
    const PopupStack* popups = page_.Services().popups;
    // With no popup stack, the view always follows the mouse.
    return !popups || popups->IsTopOwner(window_);
}

void RichTextObject::UpdateCursor(int x, int y) {
    if (!followsMouse()) return;
    if (page_.SetCursorAt(x, y)) {
        // Recording the page's choice lets the comparison below notice when the view must change
        // the cursor back.
        shownCursor_ = GetCursor();
        return;
    }
    // Margins are shifted by the scroll offsets into view coordinates, so a left margin of 10 with
    // scrollX_ 4 puts the edge at 6. Outside normal mode the whole window counts as text.
    const int left = style_.LeftMargin() - scrollX_;
    const int right = style_.width - style_.RightMargin() - scrollX_;
    const int32_t top = style_.TopMargin() - scrollY_;
    const bool inText = mode_ != kNormal || (x >= left && x < right && y >= top && y < top + contentHeight_);
    bool overLink = false;
    uint16_t row = 0, position = 0;
    if (inText && PositionAt(x, y, row, position)) {
        LinkRecord link;
        overLink = linkAt(row, position, link, nullptr);
    }
    const HCURSOR cursor = overLink ? LoadCursorA(GetModuleHandleA("lect32.exe"), "hand") : LoadCursorA(nullptr, IDC_ARROW);
    if (cursor == shownCursor_) return;
    shownCursor_ = cursor;
    SetCursor(cursor);
}

// The id is returned with the text so that ShowTooltip can tell when the same tip is already
// showing. Page buttons use their string resource id. Page-name tips need a host with exactly one
// member, and use target + 1 as the id, so page 0 gives id 1.
std::optional<std::pair<uint16_t, std::string>> RichTextObject::TooltipOf(const LinkRecord& link) const {
    const bool noTips = host_ && (host_->ViewOptions() & kNoTooltipsOption);
    if (noTips) return std::nullopt;
    if (link.kind == kPageButtonKind) {
        if (std::ranges::find(kSilentButtons, link.target) != std::end(kSilentButtons)) return std::nullopt;
        const UINT id = PageButtonStringId(link.target);
        std::string text = LoadedString(id);
        if (text.empty()) return std::nullopt;
        return std::pair{static_cast<uint16_t>(id), std::move(text)};
    }
    if (!IsPageNameLink(link.kind) || !host_ || host_->MemberCount() != 1) return std::nullopt;
    const uint8_t document = link.kind == 0 ? host_->CurrentDocument() : link.linkNumber;
    const auto text = TooltipOfPageName(host_->PageName(document, link.target));
    if (!text || text->empty()) return std::nullopt;
    return std::pair{static_cast<uint16_t>(link.target + 1), *text};
}

// Returns 0 when there is no tip, kTooltipShown when shownId already matches, and otherwise the
// new block's address as an integer.
uintptr_t RichTextObject::ShowTooltip(uint16_t shownId, int x, int y) {
    uint16_t row = 0, position = 0;
    if (!PositionAt(x, y, row, position)) return 0;
    LinkRecord link;
    if (!linkAt(row, position, link, nullptr)) return 0;
    const auto tip = TooltipOf(link);
    if (!tip) return 0;
    if (tip->first == shownId) return kTooltipShown;
    return reinterpret_cast<uintptr_t>(MakeTooltipBlock(tip->first, tip->second));
}

}  // namespace lect32
