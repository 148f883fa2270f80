// Laying a document view out: each row line by line through the formatter into the text bands
// that the page's objects leave free, the row heights, the content size and the scroll bars.
#include <algorithm>
#include <array>
#include <climits>

#include "page/layout/document_view.h"
#include "page/layout/document_geometry.h"
#include "page/layout/print_sheets.h"
#include "text/font_cache.h"
#include "text/marker_label.h"
#include "text/style_sheet.h"
#include "text/text_parts.h"
#include "winplat/gdi.h"
#include "winplat/owners.h"
#include "winplat/text.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

// Guards the band walks against objects laid out so that no band ever fits (a damaged page): a
// row gives up placing a line after this many band changes and takes the band it has.
constexpr int kMaxBandChanges = 100000;
// A frame piece taller than this is painted this tall.
constexpr int kFrameHeightCap = 10000;
// Wider than any line a page holds: a line of kept length is cut from it whole.
constexpr int kKeptLineWidth = INT16_MAX / 2;

int64_t BandBottom(const TextLine& band) {
    return band.height >= TextLine::kUnlimited ? INT64_MAX : int64_t{band.top} + band.height;
}

// The parts of 'room' outside 'box' (none, one or up to four rectangles).
void CutOut(const RECT& room, const RECT& box, std::vector<RECT>& out) {
    if (box.left >= room.right || box.right <= room.left || box.top >= room.bottom || box.bottom <= room.top) {
        out.push_back(room);
        return;
    }
    const LONG top = std::max(room.top, box.top);
    const LONG bottom = std::min(room.bottom, box.bottom);
    if (room.top < box.top) out.push_back(RECT{room.left, room.top, room.right, box.top});
    if (room.left < box.left) out.push_back(RECT{room.left, top, box.left, bottom});
    if (box.right < room.right) out.push_back(RECT{box.right, top, room.right, bottom});
    if (box.bottom < room.bottom) out.push_back(RECT{room.left, box.bottom, room.right, room.bottom});
}

}  // namespace

std::vector<TabStop> StyleTabStops(const StyleSheet& sheet, uint8_t style) {
    std::array<uint8_t, 255 * TabStop::kStoredSize> raw{};
    // Reading the stops locks the table's block for the moment of the copy only.
    const uint8_t count = const_cast<StyleSheet&>(sheet).GetTabStops().GetStops(style, raw.data());
    std::vector<TabStop> stops;
    for (uint8_t i = 0; i < count; ++i) stops.push_back(TabStop::FromBytes(raw.data() + size_t{i} * TabStop::kStoredSize));
    return stops;
}

void DocumentView::fetchBand(TextLine& band, int64_t y) {
    std::vector<RECT> room;
    page_.CollectEmptyRoom(&room);
    page_.FitTextLine(static_cast<int32_t>(std::clamp<int64_t>(y, 0, INT32_MAX)), band, 0, 0);
    page_.CollectEmptyRoom(nullptr);
    // Lines over an object behind the text are drawn without their background: the span is room
    // too, painted before them wherever the object does not lie.
    if (band.behindText && band.kind == TextLine::Kind::Span)
        room.push_back(RECT{band.spanLeft, band.top, band.spanLeft + band.spanWidth,
                            static_cast<LONG>(std::min<int64_t>(BandBottom(band), INT32_MAX))});
    // An object behind the text shows through: its box is no room to paint.
    std::vector<RECT> left;
    for (const PageObject& o : page_.Objects()) {
        if (room.empty()) break;
        if (!o.behindText || o.IsParked()) continue;
        const RECT box{o.x, o.y, o.Right(), static_cast<LONG>(std::min<int64_t>(o.Bottom(), INT32_MAX))};
        left.clear();
        for (const RECT& r : room) CutOut(r, box, left);
        room.swap(left);
    }
    bandRoom_.clear();
    skippedRoom_.clear();
    for (const RECT& r : room) (r.top >= band.top ? bandRoom_ : skippedRoom_).push_back(r);
}

void DocumentView::setRowTabStops(uint16_t row, int percent) {
    TabStopList& tabs = formatter().Tabs();
    const std::vector<TabStop>& own = rows_[row].tabs;
    if (own.size() < 2) {
        tabs.SetStops(StyleTabStops(styles(), rows_[row].record.Style()));
    } else {
        tabs.SetStops(std::span<const TabStop>(own).first(own.size() - 1));
    }
    if (percent == 0) percent = Text().settings.zoom;
    if (percent != 0 && percent != 100) tabs.Scale(percent);
    rowTabsLoaded_ = true;
}

BandMerge MergeWithRest(const TextLine& rest, int64_t restTop, int64_t restHeight, TextLine& band) {
    const bool overlaps = rest.spanLeft < band.spanLeft + band.spanWidth && band.spanLeft < rest.spanLeft + rest.spanWidth;
    if (restHeight == 0 || band.top != restTop + restHeight || !overlaps) return {};
    const int left = std::max(rest.spanLeft, band.spanLeft);
    const int right = std::min(rest.spanLeft + rest.spanWidth, band.spanLeft + band.spanWidth);
    const bool narrowed = left != band.spanLeft || right != band.spanLeft + band.spanWidth;
    band.spanLeft = static_cast<int16_t>(left);
    band.spanWidth = static_cast<int16_t>(right - left);
    band.top = static_cast<int32_t>(restTop);
    if (band.kind != TextLine::Kind::NoObjects) band.height = static_cast<int32_t>(band.height + restHeight);
    return {true, narrowed};
}

RowInsets RowInsetsOf(const TextFormat& format) {
    RowInsets in;
    in.left = format.indents.left;
    in.right = format.indents.right;
    const uint8_t sides = format.border.bytes[0] & 0x0F;
    if (sides != 0) {
        const int s = format.border.bytes[1] + format.border.bytes[3];
        in.border = s;
        if (sides & 1) {
            in.left += s;
            in.shift += s;
            in.borderLeft = s;
        }
        if (sides & 2) in.right += s;
        if (sides & 4) in.top += s;
        if (sides & 8) in.below += s;
    }
    if (format.frame.colour != Shadow::kNone) {
        if (format.frame.dy < 0) in.top += -format.frame.dy;
        else in.below += format.frame.dy;
        if (format.frame.dx <= 0) {
            in.left += -format.frame.dx;
            in.frameLeft = -format.frame.dx;
        } else {
            in.left += format.frame.dx;
            in.shift += format.frame.dx;
        }
    }
    return in;
}

// The format's list marker measured on the device: its space before the first line, which also
// raises the first-line indent.
int DocumentView::markerSpace(uint16_t row, TextFormat& format, HDC device, MarkerLabel* keep) {
    if (format.marker.kind == 0) return 0;
    uint16_t number = 0;
    if (format.marker.kind == 2) number = GetListNumber(row);
    else format.marker.extra = 0;
    MarkerLabel marker;
    marker.Build(device, format, number, Text());
    int m = format.marker.extra != 0 ? format.marker.size + marker.Width() : std::max<int>(format.marker.size, marker.Width());
    m = std::max(m, format.indents.furtherLines - format.indents.firstLine);
    if (format.indents.firstLine < m) format.indents.firstLine = static_cast<int16_t>(m);
    if (keep) *keep = marker;
    return m;
}

void DocumentView::Layout(HDC device) {
    if (rows_.empty()) return;
    if (!printing_) {
        visibleWidth_ = sizeWidth_;
        visibleHeight_ = sizeHeight_;
    }
    if (window_ && !printing_) {
        RECT box{};
        GetWindowRect(window_, &box);
        visibleWidth_ = box.right - box.left;
        visibleHeight_ = box.bottom - box.top;
    }
    layingOut_ = true;
    if (style_.widthMode == 0 || style_.widthMode == 2) style_.width = static_cast<int16_t>(visibleWidth_);
    page_.SetLayoutArea(style_);

    const bool ownDevice = device == nullptr;
    if (ownDevice) device = GetDC(window_);
    const HGDIOBJ fontBefore = SelectObject(device, GetStockObject(SYSTEM_FONT));
    TextFormatter& formatter = this->formatter();
    formatter.SetDC(device);
    formatter.SetColourTable(&colours());
    const HCURSOR cursorBefore = SetCursor(LoadCursorA(nullptr, IDC_WAIT));

    layOutRows(device);
    measureContent();
    placeScrollBars();

    layingOut_ = false;
    SetCursor(cursorBefore);
    page_.PlaceAnchoredObjects();
    formatter.ReleaseFonts();
    formatter.SetPageBackdrop(nullptr);
    SelectObject(device, fontBefore);
    if (ownDevice) ReleaseDC(window_, device);
    laidOutWidth_ = static_cast<uint16_t>(style_.width);
    background_.SetScrollOrigin(static_cast<int16_t>(scrollX_), scrollY_);
    SetTablesScrollOffset(static_cast<int16_t>(scrollX_), scrollY_);
    page_.SetOrigin(static_cast<int16_t>(scrollX_), scrollY_);
    page_.MoveObjectWindows();
}

// The rows laid out from the page's top; a page of width mode 0 that turns out taller than the
// window is laid out again, narrower by the vertical bar.
void DocumentView::layOutRows(HDC device) {
    verticalBar_ = horizontalBar_ = false;
    for (int pass = 0; pass < 2; ++pass) {
        waitingAnchors_ = page_.DetachAnchoredObjects();
        widestLine_ = 0;
        listCache_ = ListCache{};
        TextLine band;
        fetchBand(band, 0);
        skippedRoom_.clear();
        int64_t height = 0;
        bool restart = false;
        // The top margin is the first thing on the printed sheet.
        if (printing_) printing_->SetPrintedOffset(printStart_ + style_.TopMargin());
        for (uint16_t row = 0; row < rows_.size(); ++row) {
            height += layoutRow(row, band, device);
            if (pass == 0 && !printing_ && style_.widthMode == 0 &&
                visibleHeight_ < style_.TopMargin() + style_.BottomMargin() + height) {
                verticalBar_ = true;
                const int thickness = GetSystemMetrics(SM_CXVSCROLL);
                visibleWidth_ -= thickness;
                style_.width = static_cast<int16_t>(style_.width - thickness);
                page_.SetLayoutArea(style_);
                page_.PlaceAnchoredObjects();
                restart = true;
                break;
            }
        }
        if (restart) continue;
        contentHeight_ = static_cast<int32_t>(
            std::min<int64_t>(height + style_.TopMargin() + style_.BottomMargin(), INT32_MAX));
        break;
    }
}

// The content's size: the rows' and the widest line's, or the objects' where they reach further.
void DocumentView::measureContent() {
    const int widest = widestLine_ + style_.LeftMargin() + style_.RightMargin();
    int contentWidth = std::max<int>(style_.width, widest);
    const ObjectExtent extent = page_.GetExtent();
    // A damaged page's objects may reach the end of the range: the sum is held to it.
    const int64_t objectsBottom = int64_t{style_.TopMargin()} + style_.BottomMargin() + extent.bottom;
    contentHeight_ = std::max(contentHeight_, static_cast<int32_t>(std::min<int64_t>(objectsBottom, INT32_MAX)));
    const int objectsRight = 2 * style_.LeftMargin() + extent.right;
    contentWidth = std::max(contentWidth, objectsRight);
    if (style_.widthMode == 0 && objectsRight > widest && objectsRight < contentWidth) contentWidth = objectsRight;
    contentWidth_ = static_cast<int16_t>(std::min(contentWidth, 0x7FFF));
}

void DocumentView::placeScrollBars() {
    // A page of fixed width (mode 1) is not laid out again for the bar, but a page taller than the
    // window still needs one to be read to its end.
    if (style_.widthMode == 1 && !verticalBar_ && visibleHeight_ < contentHeight_) {
        verticalBar_ = true;
        visibleWidth_ -= GetSystemMetrics(SM_CXVSCROLL);
    }
    if (printing_) {
        // The sheets take the whole content: no bars, and the painting starts where the layout did.
        verticalBar_ = false;
        printing_->SetPrintedOffset(printStart_);
    }
    if (style_.widthMode == 2) verticalBar_ = false;
    horizontalBar_ = visibleWidth_ < contentWidth_ && style_.widthMode != 2 && !printing_;
    if (horizontalBar_) visibleHeight_ -= GetSystemMetrics(SM_CYHSCROLL);
    if (verticalBar_) {
        if (window_) ShowScrollBar(window_, SB_VERT, TRUE);
        SetScrollRange(window_, SB_VERT, contentHeight_, visibleHeight_, true);
        scrollY_ = std::max<int32_t>(0, std::min<int32_t>(scrollY_, contentHeight_ - visibleHeight_));
        SetScrollPos(window_, SB_VERT, scrollY_, true);
    } else if (!printing_) {
        if (window_) ShowScrollBar(window_, SB_VERT, FALSE);
        scrollY_ = 0;
    }
    if (horizontalBar_) {
        if (window_) ShowScrollBar(window_, SB_HORZ, TRUE);
        SetScrollRange(window_, SB_HORZ, contentWidth_, visibleWidth_, true);
        SetScrollPos(window_, SB_HORZ, 0, true);
    } else {
        if (window_ && !printing_) ShowScrollBar(window_, SB_HORZ, FALSE);
        scrollX_ = 0;
    }
}

// Places the objects anchored to the paragraph at y; the band is fetched again there.
void DocumentView::placeAnchors(uint16_t anchor, uint8_t anchoring, TextLine& band, int64_t& used) {
    if (waitingAnchors_ == 0 || anchor == 0) return;
    uint16_t moved = 0;
    for (const PageObject& o : page_.Objects())
        if (o.anchorId == anchor && o.anchoring == anchoring && o.IsParked()) ++moved;
    if (moved == 0) return;
    const int64_t y = band.top + used;
    page_.MoveAnchoredObjects(anchor, static_cast<int32_t>(std::min<int64_t>(y, INT32_MAX)), 0, anchoring);
    waitingAnchors_ = static_cast<uint16_t>(waitingAnchors_ - std::min(moved, waitingAnchors_));
    fetchBand(band, y);
    used = 0;
}

// One text row walked through the bands: each line laid out where it fits, shaped as it is
// painted and placed; the frame pieces and the page fills around the lines recorded in the order
// they are painted. The one walk of the row: painting, hit tests and printing read its record.
class DocumentView::RowWalk {
public:
    RowWalk(DocumentView& view, uint16_t row, TextLine& band);
    uint32_t Run();

private:
    using Kind = RowMark::Kind;
    struct Seam {
        bool pending = false;
        BandPart rest;
        bool overObject = false;
    };

    int64_t fromRow(int64_t pageY) const { return pageY - rowStart_; }
    int available() const { return band_.spanWidth - in_.left - in_.right; }
    void nextBand();
    void record(Kind kind, const BandPart& part, const FramePiece& piece = {});
    // The room beside the span of the band the row is in, from 'top' down, painted before the
    // lines from 'beforeLine' on; with the room of the bands the fit passed over. Closed where the
    // row leaves the band.
    void enterBand(int64_t top, uint16_t beforeLine);
    void closeRoom(int64_t bottom);
    void roomBesideMerged(const TextLine& band, int64_t top, int64_t bottom, bool open);
    void anchors(uint8_t anchoring);
    void fill(const TextLine& band, int64_t top, int64_t height);
    void piece(int64_t height, int bottomSpace = 0, bool boxForm = false, int extraX = 0, int extraWidth = 0);
    void spaceBefore();
    void spaceAfter();
    void lines();
    int tabWidth(int width);
    LaidOutLine layOut(std::span<const uint8_t> rest, LineOptions& options, int& lineHeight);
    Seam moveToFit(std::span<const uint8_t> rest, LineOptions& options, LaidOutLine& line, int& lineHeight);
    bool passesSheet(int lineHeight) const;
    int64_t breakSheet();
    PlacedLine place(size_t position, size_t n, int lineHeight, bool firstLine, bool endsRow, const Seam& seam);
    void endLine(PlacedLine placed, bool last, bool boxForm);

    DocumentView& v_;
    const uint16_t row_;
    TextLine& band_;
    ViewRow& r_;
    TextFormatter& formatter_;
    TextFormat format_;
    RowInsets in_;
    int leading_ = 0;
    bool framed_ = false;
    int64_t rowStart_ = 0;
    int64_t used_ = 0;
    int pending_ = 0;
    bool narrowed_ = false;
    // While printing, where the row's part on the current sheet begins (its start, or its last
    // break). Kept in 64 bits: a row may be far taller than 32,767 pixels.
    int64_t sheetPartTop_ = 0;
    bool breaksSheets_ = false;
    int64_t pieceStart_ = 0;  // used height where the current frame piece began
    int running_ = 0;         // of the frame recorded so far
    // The room marks of the current band (from roomFirst_), their gaps, and where they start.
    size_t roomFirst_ = 0;
    std::vector<RECT> room_;
    int64_t roomTop_ = 0;
};

DocumentView::RowWalk::RowWalk(DocumentView& view, uint16_t row, TextLine& band)
    : v_(view), row_(row), band_(band), r_(view.rows_[row]), formatter_(view.formatter()) {
    v_.GetRowFormat(row_, format_);
    const int16_t resolution = v_.Text().settings.resolution;
    leading_ = format_.GetExtraLeading(resolution ? resolution : 96);
    in_ = RowInsetsOf(format_);
    const FrameGeometry frame = FrameGeometryOf(format_, in_);
    framed_ = frame.shadowColour != Shadow::kNone || frame.sides != 0 || frame.leftIndent != 0 || frame.rightIndent != 0;
    // Lines are shaped with the page's colour where the row has no background of its own.
    if (format_.colours.background == ColourPair::kNone) format_.colours.background = v_.style_.backgroundColour;
    rowStart_ = band_.top;
    pending_ = in_.top;
    sheetPartTop_ = rowStart_;
    breaksSheets_ = v_.printing_ && v_.mode_ == kNormal;
    // The band the row starts in was fetched before it: the room it passed over is not this row's.
    v_.skippedRoom_.clear();
    enterBand(rowStart_, 0);
}

void DocumentView::RowWalk::nextBand() {
    closeRoom(BandBottom(band_));
    v_.fetchBand(band_, BandBottom(band_));
    used_ = 0;
    pieceStart_ = 0;
    enterBand(band_.top, static_cast<uint16_t>(r_.placement.lines.size()));
}

void DocumentView::RowWalk::record(Kind kind, const BandPart& part, const FramePiece& piece) {
    r_.placement.marks.push_back(RowMark{kind, static_cast<uint16_t>(r_.placement.lines.size()), part, piece});
}

void DocumentView::RowWalk::enterBand(int64_t top, uint16_t beforeLine) {
    std::vector<RowMark>& marks = r_.placement.marks;
    const auto add = [&](const RECT& r, int64_t from, int64_t to) {
        const BandPart part{static_cast<int16_t>(r.left), static_cast<int16_t>(r.right - r.left),
                            static_cast<int32_t>(std::clamp<int64_t>(fromRow(from), INT32_MIN, INT32_MAX)),
                            static_cast<int32_t>(std::clamp<int64_t>(to - from, 0, INT32_MAX))};
        marks.push_back(RowMark{Kind::Room, beforeLine, part, {}});
    };
    for (const RECT& r : v_.skippedRoom_) add(r, r.top, r.bottom);
    v_.skippedRoom_.clear();
    roomFirst_ = marks.size();
    room_ = v_.bandRoom_;
    roomTop_ = top;
    for (const RECT& r : room_) add(r, std::max<int64_t>(r.top, top), std::max<int64_t>(r.top, top));
}

// The row leaves the band at 'bottom': its room marks end there; those the row never reached go.
void DocumentView::RowWalk::closeRoom(int64_t bottom) {
    std::vector<RowMark>& marks = r_.placement.marks;
    for (size_t i = 0; i < room_.size() && roomFirst_ + i < marks.size(); ++i) {
        const int64_t top = std::max<int64_t>(room_[i].top, roomTop_);
        const int64_t end = std::min<int64_t>(room_[i].bottom, bottom);
        marks[roomFirst_ + i].part.height = static_cast<int32_t>(std::clamp<int64_t>(end - top, 0, INT32_MAX));
    }
    const auto empty = [](const RowMark& m) { return m.kind == Kind::Room && m.part.height == 0; };
    marks.erase(std::remove_if(marks.begin() + static_cast<ptrdiff_t>(std::min(roomFirst_, marks.size())), marks.end(), empty),
                marks.end());
    room_.clear();
    roomFirst_ = marks.size();
}

// The parts of a band's span beside the narrower span a line took where two bands meet: room no
// text takes, kept open with the band's own room while the row stays in it.
void DocumentView::RowWalk::roomBesideMerged(const TextLine& band, int64_t top, int64_t bottom, bool open) {
    if (band.behindText || bottom <= top) return;
    const int32_t clampedBottom = static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX));
    const RECT sides[] = {{band.spanLeft, static_cast<LONG>(top), band_.spanLeft, clampedBottom},
                          {band_.spanLeft + band_.spanWidth, static_cast<LONG>(top), band.spanLeft + band.spanWidth, clampedBottom}};
    std::vector<RowMark>& marks = r_.placement.marks;
    for (const RECT& side : sides) {
        if (side.right <= side.left) continue;
        const int64_t from = open ? std::max<int64_t>(top, roomTop_) : top;
        const BandPart part{static_cast<int16_t>(side.left), static_cast<int16_t>(side.right - side.left),
                            static_cast<int32_t>(std::clamp<int64_t>(fromRow(from), INT32_MIN, INT32_MAX)),
                            open ? 0 : static_cast<int32_t>(std::clamp<int64_t>(bottom - from, 0, INT32_MAX))};
        if (open) {
            // Kept with the band's room: its mark follows theirs, and is closed with them.
            marks.insert(marks.begin() + static_cast<ptrdiff_t>(std::min(roomFirst_ + room_.size(), marks.size())),
                         RowMark{Kind::Room, static_cast<uint16_t>(r_.placement.lines.size()), part, {}});
            room_.push_back(side);
        } else {
            marks.push_back(RowMark{Kind::Room, static_cast<uint16_t>(r_.placement.lines.size()), part, {}});
        }
    }
}

// The objects anchored to the row go in where it has got to; the band is fetched again there.
void DocumentView::RowWalk::anchors(uint8_t anchoring) {
    const int64_t at = band_.top + used_;
    closeRoom(at);
    v_.placeAnchors(r_.record.AnchorNumber(), anchoring, band_, used_);
    enterBand(at, static_cast<uint16_t>(r_.placement.lines.size()));
}

// Room of a band the text leaves, painted as the page unless an object lies behind it.
void DocumentView::RowWalk::fill(const TextLine& band, int64_t top, int64_t height) {
    if (band.behindText || height <= 0) return;
    record(Kind::Fill, BandPart{band.spanLeft, band.spanWidth, static_cast<int32_t>(fromRow(top)),
                                static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX))});
}

void DocumentView::RowWalk::piece(int64_t height, int bottomSpace, bool boxForm, int extraX, int extraWidth) {
    if (!framed_ || height <= 0) return;
    FramePiece p;
    p.height = static_cast<int>(std::min<int64_t>(height, kFrameHeightCap));
    p.bottomSpace = bottomSpace;
    p.runningHeight = running_;
    p.overObject = band_.behindText != 0;
    p.boxForm = boxForm;
    p.extraX = extraX;
    p.extraWidth = extraWidth;
    record(Kind::Piece, BandPart{band_.spanLeft, band_.spanWidth, static_cast<int32_t>(fromRow(band_.top + pieceStart_)), p.height}, p);
    running_ = p.height >= kFrameHeightCap ? kFrameHeightCap : std::min(running_ + p.height, kFrameHeightCap);
}

// Space before, through whole bands.
void DocumentView::RowWalk::spaceBefore() {
    int64_t before = std::max<int16_t>(format_.spacing.before, 0);
    if (before == 0) return;
    for (int guard = 0; band_.height < before && guard < kMaxBandChanges; ++guard) {
        fill(band_, band_.top, band_.height);
        before -= band_.height;
        nextBand();
    }
    fill(band_, band_.top, before);
    used_ += before;
    pieceStart_ = used_;
    if (used_ >= band_.height) nextBand();
}

// The space after every row but the last, through whole bands, painted as the page.
void DocumentView::RowWalk::spaceAfter() {
    int64_t after = std::max<int16_t>(format_.spacing.after, 0);
    if (after == 0 || size_t{row_} + 1 >= v_.rows_.size()) return;
    const auto pageFill = [&](int64_t height) {
        if (band_.behindText || height <= 0) return;
        record(Kind::PageFill, BandPart{band_.spanLeft, band_.spanWidth, static_cast<int32_t>(fromRow(band_.top + used_)),
                                        static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX))});
    };
    for (int guard = 0; after > band_.height - used_ && guard < kMaxBandChanges; ++guard) {
        pageFill(band_.height - used_);
        after -= band_.height - used_;
        nextBand();
    }
    pageFill(after);
    used_ += after;
    if (used_ >= band_.height) nextBand();
}

int DocumentView::RowWalk::tabWidth(int width) {
    if (v_.rowTabsLoaded_) return width;
    v_.setRowTabStops(row_, v_.zoomNumerator_);
    const TabStopList& tabs = formatter_.Tabs();
    if (tabs.GetCount() <= 0) return width;
    const TabStop& last = tabs.GetStop(tabs.GetCount() - 1);
    const int w = last.position + (last.kind == TabStop::kRight ? 0 : 1) - (band_.spanLeft + in_.shift);
    return static_cast<uint16_t>(w) > static_cast<uint16_t>(width) ? w : width;
}

LaidOutLine DocumentView::RowWalk::layOut(std::span<const uint8_t> rest, LineOptions& options, int& lineHeight) {
    // A line whose length is kept is cut from a width it always fits in: all its bytes, no more.
    const size_t kept = v_.keptLineLength(row_, r_.lines.size(), rest.size());
    LaidOutLine line = kept ? LayOutLine(formatter_, rest.first(kept), kKeptLineWidth, TextFormatter::kLeft, options)
                            : LayOutLine(formatter_, rest, available(), TextFormatter::kLeft, options);
    lineHeight = line.Height() + leading_;
    options.again = true;
    return line;
}

// The line goes on in the next band while it does not fit, merged with the rest of this one
// where they meet; the piece of frame so far ends before it moves.
DocumentView::RowWalk::Seam DocumentView::RowWalk::moveToFit(std::span<const uint8_t> rest, LineOptions& options,
                                                             LaidOutLine& line, int& lineHeight) {
    Seam seam;
    if (band_.height < pending_ + lineHeight + used_) piece(used_ - pieceStart_);
    for (int guard = 0; band_.height < pending_ + lineHeight + used_ && guard < kMaxBandChanges; ++guard) {
        const TextLine saved = band_;
        const int64_t restTop = band_.top + used_;
        const int64_t restHeight = band_.height - used_;
        nextBand();
        const TextLine fetched = band_;
        const BandMerge merge = MergeWithRest(saved, restTop, restHeight, band_);
        narrowed_ = merge.narrowed;
        if (merge.merged) {
            roomBesideMerged(saved, restTop, restTop + restHeight, false);
            roomBesideMerged(fetched, fetched.top, BandBottom(fetched), true);
        }
        seam = Seam{};
        // A line across the seam of bands that lie over and off objects is drawn in each band's
        // mode within that band's part.
        if (merge.merged && (saved.behindText != 0) != (band_.behindText != 0))
            seam = Seam{true, BandPart{saved.spanLeft, saved.spanWidth, static_cast<int32_t>(fromRow(restTop)),
                                       static_cast<int32_t>(std::min<int64_t>(restHeight, INT32_MAX))},
                        saved.behindText != 0};
        // The rest of a band that does not go on is page.
        if (!merge.merged) fill(saved, restTop, restHeight);
        line = layOut(rest, options, lineHeight);
    }
    return seam;
}

bool DocumentView::RowWalk::passesSheet(int lineHeight) const {
    if (!breaksSheets_) return false;
    const int64_t onSheet = v_.printing_->PrintedOffset() + (band_.top + used_ - sheetPartTop_);
    // A line taller than a whole sheet stays where it is: an empty sheet would not take it either.
    return onSheet > 0 && onSheet + pending_ + lineHeight > v_.printing_->PrintableHeight();
}

// The sheet ends before the line; returns where the next one starts, from the row's top.
int64_t DocumentView::RowWalk::breakSheet() {
    piece(used_ - pieceStart_);
    const int64_t sheetEnd = sheetPartTop_ + v_.printing_->PrintableHeight() - v_.printing_->PrintedOffset();
    sheetPartTop_ = std::max<int64_t>(sheetEnd, band_.top + used_);
    closeRoom(sheetPartTop_);
    v_.fetchBand(band_, sheetPartTop_);
    // The room on the next sheet is painted once the line before it has turned the sheet.
    enterBand(sheetPartTop_, static_cast<uint16_t>(r_.placement.lines.size() + 1));
    used_ = 0;
    pieceStart_ = 0;
    v_.printing_->SetPrintedOffset(0);
    return fromRow(sheetPartTop_);
}

// The line as it is painted: the row's bytes of it laid out again from the line's start without
// breaking, its trailing space trimmed unless a space follows or it ends the row, placed with the
// row's alignment in the band it went to.
PlacedLine DocumentView::RowWalk::place(size_t position, size_t n, int lineHeight, bool firstLine, bool endsRow,
                                        const Seam& seam) {
    const std::vector<uint8_t>& text = r_.text;
    const size_t start = std::min(position, text.size());
    const std::span<const uint8_t> bytes = std::span<const uint8_t>(text).subspan(start, std::min(n, text.size() - start));
    if (!v_.rowTabsLoaded_ && std::find(bytes.begin(), bytes.end(), '\t') != bytes.end()) v_.setRowTabStops(row_, v_.zoomNumerator_);
    formatter_.SplitIntoSegmentsAgain(bytes, 0);
    const bool trim = !endsRow && (start + bytes.size() >= text.size() || text[start + bytes.size()] != ' ');
    if (trim) formatter_.TrimTrailingSpace();
    const int indent = firstLine ? format_.indents.firstLine : format_.indents.furtherLines;
    formatter_.LayoutLine(indent, available(), static_cast<TextFormatter::Alignment>(format_.alignment & 3), endsRow);
    PlacedLine placed;
    placed.shape = formatter_.TakeLine(bytes.size());
    placed.start = static_cast<uint16_t>(start);
    placed.chars = static_cast<uint16_t>(bytes.size());
    placed.height = static_cast<uint16_t>(std::clamp(lineHeight, 0, 0xFFFF));
    placed.leading = static_cast<int16_t>(leading_);
    placed.top = static_cast<int32_t>(std::clamp<int64_t>(fromRow(band_.top + used_) + pending_, INT32_MIN, INT32_MAX));
    placed.left = static_cast<int16_t>(format_.indents.left + band_.spanLeft);
    placed.width = static_cast<int16_t>(available());
    placed.textX = static_cast<int16_t>(placed.left + in_.borderLeft + in_.frameLeft);
    placed.bandLeft = band_.spanLeft;
    placed.overObject = band_.behindText != 0;
    placed.seam = seam.pending;
    placed.seamRest = seam.rest;
    placed.seamOverObject = seam.overObject;
    return placed;
}

// The line taken: the frame piece it ends (a box that hugs its only line, a band it fills or
// narrowed to it), and the next band when this one is full.
void DocumentView::RowWalk::endLine(PlacedLine placed, bool last, bool boxForm) {
    if (boxForm) {
        const auto [left, right] = placed.shape.GetLineExtent();
        placed.shape.OffsetSegments(-left);
        placed.inkLeft = static_cast<int16_t>(left);
        placed.inkWidth = static_cast<int16_t>(right - left);
    }
    r_.placement.lines.push_back(std::move(placed));
    const PlacedLine& line = r_.placement.lines.back();
    if (boxForm) {
        const int bottomSpace = static_cast<int>(std::min<int64_t>(in_.below, band_.height - used_));
        piece(used_ - pieceStart_ + bottomSpace, bottomSpace, true, line.inkLeft + in_.borderLeft + in_.frameLeft,
              line.inkLeft + line.inkWidth + in_.borderLeft + in_.frameLeft);
    }
    if (narrowed_) {
        if (last && used_ < band_.height) used_ = std::min<int64_t>(used_ + in_.below, band_.height);
        if (!boxForm) piece(used_ - pieceStart_);
        band_.height = static_cast<int32_t>(used_);
        if (!last) narrowed_ = false;
        pieceStart_ = used_;
    }
    if (used_ >= band_.height) {
        if (!boxForm) piece(used_ - pieceStart_);
        nextBand();
    }
}

void DocumentView::RowWalk::lines() {
    std::vector<LineEntry>& lines = r_.lines;
    const std::vector<uint8_t>& text = r_.text;
    const bool boxBit = (format_.border.bytes[0] & 0x80) != 0;
    size_t position = 0;
    bool lfLine = false;
    for (;;) {
        const bool firstLine = lines.empty();
        const std::span<const uint8_t> rest = lfLine ? std::span<const uint8_t>() : std::span<const uint8_t>(text).subspan(position);
        LineOptions options{firstLine ? format_.indents.firstLine : format_.indents.furtherLines, -1,
                            [this](int width) { return tabWidth(width); }, false};
        int lineHeight = 0;
        LaidOutLine line = layOut(rest, options, lineHeight);
        const Seam seam = moveToFit(rest, options, line, lineHeight);
        bool turnsSheet = false;
        int64_t sheetTop = 0;
        if (passesSheet(lineHeight)) {
            sheetTop = breakSheet();
            turnsSheet = true;
            line = layOut(rest, options, lineHeight);
        }
        const size_t n = line.Bytes();
        const auto [lineLeft, lineRight] = line.GetLineExtent();
        (void)lineLeft;
        v_.widestLine_ = static_cast<int16_t>(std::max<int>(v_.widestLine_, format_.indents.left + band_.spanLeft + lineRight - in_.shift));
        const bool last = lfLine || n == 0 || position + n >= text.size();
        const bool endsRow = lfLine || n == 0 || text.empty() || (position + n >= text.size() && text.back() != '\n');
        PlacedLine placed = place(position, n, lineHeight, firstLine, endsRow, seam);
        placed.turnsSheet = turnsSheet;
        placed.sheetTop = sheetTop;
        used_ += pending_ + lineHeight;
        pending_ = 0;
        lines.push_back(LineEntry{static_cast<uint16_t>(n), placed.height});
        endLine(std::move(placed), last, boxBit && firstLine && endsRow);
        position += n;
        if (endsRow) break;
        if (position >= text.size()) lfLine = true;
    }
}

uint32_t DocumentView::RowWalk::Run() {
    spaceBefore();
    anchors(2);
    pieceStart_ = std::min(pieceStart_, used_);
    v_.markerSpace(row_, format_, formatter_.GetDC(), nullptr);

    r_.lines.clear();
    r_.lines.reserve(20);
    v_.rowTabsLoaded_ = false;
    formatter_.SetColourTable(&v_.colours());
    formatter_.SetPageBackdrop(&v_.background_);
    formatter_.BeginParagraph(format_);
    lines();
    formatter_.EndParagraph();

    const bool boxForm = (format_.border.bytes[0] & 0x80) && r_.placement.lines.size() == 1;
    if (!narrowed_ && !boxForm) {
        const int bottomSpace = static_cast<int>(std::min<int64_t>(in_.below, std::max<int64_t>(int64_t{band_.height} - used_, 0)));
        piece(used_ - pieceStart_ + bottomSpace, bottomSpace);
    }
    if (!narrowed_ && in_.below != 0 && used_ < band_.height) {
        used_ = std::min<int64_t>(used_ + in_.below, band_.height);
        if (used_ >= band_.height) nextBand();
    }
    anchors(3);
    spaceAfter();
    closeRoom(band_.top + used_);
    band_.top = static_cast<int32_t>(std::min<int64_t>(band_.top + used_, INT32_MAX));
    if (band_.height < TextLine::kUnlimited) band_.height = static_cast<int32_t>(band_.height - used_);
    const uint32_t height = static_cast<uint32_t>(std::clamp<int64_t>(band_.top - rowStart_, 0, UINT32_MAX));
    v_.SetRowHeight(row_, height);
    if (breaksSheets_)
        v_.printing_->SetPrintedOffset(static_cast<int32_t>(
            std::min<int64_t>(v_.printing_->PrintedOffset() + (band_.top - sheetPartTop_), INT32_MAX)));
    return height;
}

uint32_t DocumentView::layoutRow(uint16_t row, TextLine& band, HDC device) {
    // Emptied, not replaced: a layout again (each resize) reuses the row's room for its record.
    rows_[row].placement.lines.clear();
    rows_[row].placement.marks.clear();
    if (rows_[row].record.Flags() & RowRecord::kTableBit) return layoutTableRow(row, band, device);
    return RowWalk(*this, row, band).Run();
}

// A table row: the table laid out, placed by the paragraph's alignment and consumed through the
// bands. Without a table (none was read) the row is empty and takes no height.
uint32_t DocumentView::layoutTableRow(uint16_t row, TextLine& band, HDC device) {
    rows_[row].lines.clear();
    TableRow* table = rows_[row].table.get();
    if (!table) {
        SetRowHeight(row, 0);
        return 0;
    }
    TextFormat format;
    GetRowFormat(row, format);
    const int64_t rowStart = band.top;
    int64_t used = std::max<int16_t>(format.spacing.before, 0);
    TablePrinting* sheets = printing_ && mode_ == kNormal ? printing_ : nullptr;
    const auto addToSheet = [&](int64_t height) {
        if (sheets) sheets->SetPrintedOffset(static_cast<int32_t>(std::min<int64_t>(sheets->PrintedOffset() + height, INT32_MAX)));
    };
    addToSheet(used);
    table->Layout(device, sheets);
    const SIZE size = table->TotalSize();
    int x = format.indents.left;
    if (format.alignment == 1) x = band.spanLeft + band.spanWidth - format.indents.right - size.cx;
    else if (format.alignment == 3) x = std::max<int>(0, format.indents.left + (band.spanWidth - size.cx) / 2);
    table->SetOrigin(static_cast<int16_t>(x), static_cast<int32_t>(band.top + used));
    widestLine_ = static_cast<int16_t>(std::max<int>(widestLine_, x + size.cx));
    used += size.cy;
    if (size_t{row} + 1 < rows_.size()) {
        used += std::max<int16_t>(format.spacing.after, 0);
        addToSheet(std::max<int16_t>(format.spacing.after, 0));
    }
    fetchBand(band, band.top + used);
    skippedRoom_.clear();  // within the table's row, which is page beside the table
    const uint32_t height = static_cast<uint32_t>(std::clamp<int64_t>(band.top - rowStart, 0, UINT32_MAX));
    SetRowHeight(row, height);
    return height;
}

}  // namespace lect32
