// Laying a document view out: each row line by line through the formatter into the text bands
// that the page's objects leave free, the row heights, the content size and the scroll bars.
#include <algorithm>
#include <array>
#include <climits>

#include "page/document_view.h"
#include "page/document_geometry.h"
#include "page/print_sheets.h"
#include "text/font_cache.h"
#include "text/marker_label.h"
#include "text/style_sheet.h"
#include "winplat/gdi.h"
#include "winplat/owners.h"
#include "winplat/text.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

// Guards the band walks against objects laid out so that no band ever fits (a damaged page): a
// row gives up placing a line after this many band changes and takes the band it has.
constexpr int kMaxBandChanges = 100000;

// A band with a height of kUnlimited or more has no bottom, so INT64_MAX stands in for it and
// fetchBand clamps that to INT32_MAX. The top is widened to 64 bits before the height is added, so
// top + height cannot overflow 32 bits.
int64_t BandBottom(const TextLine& band) {
    return band.height >= TextLine::kUnlimited ? INT64_MAX : int64_t{band.top} + band.height;
}

}  // namespace

// Copies a style's stored tab stops out of the sheet's table into a vector. The buffer holds 255
// stops of kStoredSize bytes each, which is the most a uint8_t count can report. const_cast is
// needed because GetTabStops is reached only through a non-const sheet.
std::vector<TabStop> StyleTabStops(const StyleSheet& sheet, uint8_t style) {
    std::array<uint8_t, 255 * TabStop::kStoredSize> raw{};
    // Reading the stops locks the table's block for the moment of the copy only.
    const uint8_t count = const_cast<StyleSheet&>(sheet).GetTabStops().GetStops(style, raw.data());
    std::vector<TabStop> stops;
    for (uint8_t i = 0; i < count; ++i) stops.push_back(TabStop::FromBytes(raw.data() + size_t{i} * TabStop::kStoredSize));
    return stops;
}

// The page takes 32-bit coordinates, so y is clamped to [0, INT32_MAX] first. For example, the
// INT64_MAX that BandBottom gives for an unlimited band becomes INT32_MAX, and a negative y
// becomes 0.
void DocumentView::fetchBand(TextLine& band, int64_t y) {
    page_.FitTextLine(static_cast<int32_t>(std::clamp<int64_t>(y, 0, INT32_MAX)), band, 0, 0);
}

// Loads the formatter's tab list. A row with at least two stops of its own uses them without the
// last entry; otherwise the row's style supplies them. A percent of 0 falls back to the text zoom,
// and scaling is skipped at 0 and 100. rowTabsLoaded_ lets the layout and the painting load the
// stops once per row.
void DocumentView::setRowTabStops(uint16_t row, int percent) {
    TabStopList& tabs = GetTextFormatter().Tabs();
    const std::vector<TabStop>& own = rows_[row].tabs;
    if (own.size() < 2) {
        tabs.SetStops(StyleTabStops(styles(), rows_[row].record.Style()));
    } else {
        tabs.SetStops(std::span<const TabStop>(own).first(own.size() - 1));
    }
    if (percent == 0) percent = GetTextZoom();
    if (percent != 0 && percent != 100) tabs.Scale(percent);
    rowTabsLoaded_ = true;
}

// Joins a new band with the unused rest of the previous one, but only when the band starts exactly
// at restTop + restHeight and the two spans overlap. The merged band spans their intersection and
// starts at restTop. Example: a rest spanning 0–400 and a band spanning 100–500 give 100–400;
// narrowed is true because the band's right edge moved in. An empty rest, a gap or no overlap
// returns the default {} and leaves the band alone.
BandMerge MergeWithRest(const TextLine& rest, int64_t restTop, int64_t restHeight, TextLine& band) {
    const bool overlaps = rest.spanLeft < band.spanLeft + band.spanWidth && band.spanLeft < rest.spanLeft + rest.spanWidth;
    if (restHeight == 0 || band.top != restTop + restHeight || !overlaps) return {};
    const int left = std::max(rest.spanLeft, band.spanLeft);
    const int right = std::min(rest.spanLeft + rest.spanWidth, band.spanLeft + band.spanWidth);
    const bool narrowed = left != band.spanLeft || right != band.spanLeft + band.spanWidth;
    band.spanLeft = static_cast<int16_t>(left);
    band.spanWidth = static_cast<int16_t>(right - left);
    band.top = static_cast<int32_t>(restTop);
    // A band of kind NoObjects keeps its own height; any other kind grows by the rest's height.
    if (band.kind != TextLine::Kind::NoObjects) band.height = static_cast<int32_t>(band.height + restHeight);
    return {true, narrowed};
}

// Works out the room a paragraph's border and shadow take around its text.
RowInsets RowInsetsOf(const TextFormat& format) {
    RowInsets in;
    in.left = format.indents.left;
    in.right = format.indents.right;
    // The low four bits select the sides: 1 left, 2 right, 4 top, 8 below, and every chosen side
    // is s = bytes[1] + bytes[3] wide. Example: sides 0x5 with bytes 2 and 3 gives s = 5, adding 5
    // on the left (also to shift and borderLeft) and 5 on top.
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
    // A negative dy puts the shadow above, and any other dy puts it below. A dx of 0 or less
    // widens the left side and is recorded in frameLeft; a positive dx widens the left side and is
    // recorded in shift.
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
    // With no marker there is no space and the format is left unchanged.
    if (format.marker.kind == 0) return 0;
    uint16_t number = 0;
    // Only kind 2 takes a list number; for every other kind extra is cleared, so the space below
    // becomes the larger of size and label width.
    if (format.marker.kind == 2) number = GetListNumber(row);
    else format.marker.extra = 0;
    MarkerLabel marker;
    marker.Build(device, format, number);
    // Example: size 20, label width 14 and extra 0 give m = 20. The lower bound just after makes m
    // at least furtherLines − firstLine, so with firstLine 0 and furtherLines 30 m becomes 30, and
    // firstLine is raised to 30.
    int m = format.marker.extra != 0 ? format.marker.size + marker.Width() : std::max<int>(format.marker.size, marker.Width());
    m = std::max(m, format.indents.furtherLines - format.indents.firstLine);
    if (format.indents.firstLine < m) format.indents.firstLine = static_cast<int16_t>(m);
    // Paint keeps the built label so it can draw it at the first line.
    if (keep) *keep = marker;
    return m;
}

void DocumentView::Layout(HDC device) {
    if (rows_.empty()) return;
    // On screen the stored size gives the visible area unless a window exists, in which case the
    // window's rectangle replaces it. When printing, both are left as set.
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
    // Width modes 0 and 2 lay out to the visible width; mode 1 keeps the style's own width.
    if (style_.widthMode == 0 || style_.widthMode == 2) style_.width = static_cast<int16_t>(visibleWidth_);
    page_.SetLayoutArea(style_);

    // Without a caller's device, the window's DC is borrowed here and released at the end. The
    // system font is selected so every layout starts from the same font, and the previous font is
    // put back afterwards.
    const bool ownDevice = device == nullptr;
    if (ownDevice) device = GetDC(window_);
    const HGDIOBJ fontBefore = SelectObject(device, GetStockObject(SYSTEM_FONT));
    TextFormatter& formatter = GetTextFormatter();
    formatter.SetDC(device);
    formatter.SetColourTable(&colours());
    const HCURSOR cursorBefore = SetCursor(LoadCursorA(nullptr, IDC_WAIT));

    verticalBar_ = horizontalBar_ = false;
    // At most two passes. On screen in width mode 0, the first pass stops as soon as the rows plus
    // margins grow taller than the window. It then takes the scroll bar's thickness off the width
    // and runs again. The second pass cannot restart, since the restart is tied to pass 0.
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass detaches the anchored objects again; placeAnchors puts them back as their rows
        // are reached, and waitingAnchors_ counts those still parked.
        waitingAnchors_ = page_.DetachAnchoredObjects();
        widestLine_ = 0;
        // The list cache is cleared so list numbers are worked out afresh in each pass.
        listCache_ = ListCache{};
        TextLine band;
        fetchBand(band, 0);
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
        // Content height is the rows plus both margins, held to the 32-bit range.
        contentHeight_ = static_cast<int32_t>(
            std::min<int64_t>(height + style_.TopMargin() + style_.BottomMargin(), INT32_MAX));
        break;
    }
    const int widest = widestLine_ + style_.LeftMargin() + style_.RightMargin();
    int contentWidth = std::max<int>(style_.width, widest);
    const ObjectExtent extent = page_.GetExtent();
    // A damaged page's objects may reach the end of the range: the sum is held to it.
    const int64_t objectsBottom = int64_t{style_.TopMargin()} + style_.BottomMargin() + extent.bottom;
    contentHeight_ = std::max(contentHeight_, static_cast<int32_t>(std::min<int64_t>(objectsBottom, INT32_MAX)));
    const int objectsRight = 2 * style_.LeftMargin() + extent.right;
    contentWidth = std::max(contentWidth, objectsRight);
    if (style_.widthMode == 0 && objectsRight > widest && objectsRight < contentWidth) contentWidth = objectsRight;
    // Held to the int16_t range of contentWidth_.
    contentWidth_ = static_cast<int16_t>(std::min(contentWidth, 0x7FFF));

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
    // Width mode 2 never shows a vertical bar.
    if (style_.widthMode == 2) verticalBar_ = false;
    // A horizontal bar appears only on screen, outside mode 2, and when the content is wider than
    // the visible area; its thickness then comes off the visible height.
    horizontalBar_ = visibleWidth_ < contentWidth_ && style_.widthMode != 2 && !printing_;
    if (horizontalBar_) visibleHeight_ -= GetSystemMetrics(SM_CYHSCROLL);
    if (verticalBar_) {
        if (window_) ShowScrollBar(window_, SB_VERT, TRUE);
        SetScrollRange(window_, SB_VERT, contentHeight_, visibleHeight_, true);
        // The scroll position is kept within [0, content − visible]. Example: content 1000,
        // visible 400 and scrollY_ 700 give 600. Content shorter than the window gives 0.
        scrollY_ = std::max<int32_t>(0, std::min<int32_t>(scrollY_, contentHeight_ - visibleHeight_));
        SetScrollPos(window_, SB_VERT, scrollY_, true);
    } else if (!printing_) {
        if (window_) ShowScrollBar(window_, SB_VERT, FALSE);
        // Without a vertical bar, the screen view goes back to the top.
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

    // After the layout, the anchored objects are placed and the fonts released. The scroll origins
    // are then passed to the background, the tables and the page before the object windows move.
    layingOut_ = false;
    SetCursor(cursorBefore);
    page_.PlaceAnchoredObjects();
    formatter.ReleaseFonts();
    SelectObject(device, fontBefore);
    if (ownDevice) ReleaseDC(window_, device);
    // OnPaint compares this width with style_.width and lays out again when they differ.
    laidOutWidth_ = static_cast<uint16_t>(style_.width);
    background_.SetScrollOrigin(static_cast<int16_t>(scrollX_), scrollY_);
    SetTablesScrollOffset(static_cast<int16_t>(scrollX_), scrollY_);
    page_.SetOrigin(static_cast<int16_t>(scrollX_), scrollY_);
    page_.MoveObjectWindows();
}

// Places the objects anchored to the paragraph at y; the band is fetched again there.
void DocumentView::placeAnchors(uint16_t anchor, uint8_t anchoring, TextLine& band, int64_t& used) {
    // Nothing waits when no anchored objects remain parked or when the row carries no anchor
    // number.
    if (waitingAnchors_ == 0 || anchor == 0) return;
    uint16_t moved = 0;
    // layoutRow calls this with anchoring 2 after the space before and with 3 after the lines.
    // Only parked objects with the same anchor and anchoring are counted.
    for (const PageObject& o : page_.Objects())
        if (o.anchorId == anchor && o.anchoring == anchoring && o.IsParked()) ++moved;
    if (moved == 0) return;
    const int64_t y = band.top + used;
    page_.MoveAnchoredObjects(anchor, static_cast<int32_t>(std::min<int64_t>(y, INT32_MAX)), 0, anchoring);
    // Held so the count of waiting objects cannot wrap below zero.
    waitingAnchors_ = static_cast<uint16_t>(waitingAnchors_ - std::min(moved, waitingAnchors_));
    // The moved objects change the free bands, so the band at y is fetched again and starts with
    // nothing used.
    fetchBand(band, y);
    used = 0;
}

uint32_t DocumentView::layoutRow(uint16_t row, TextLine& band, HDC device) {
    TextFormat format;
    GetRowFormat(row, format);
    // Table rows are laid out by layoutTableRow and do not go through the line walk below.
    if (rows_[row].record.Flags() & RowRecord::kTableBit) return layoutTableRow(row, band, device);
    // When the text resolution reads 0, a resolution of 96 is used for the extra leading.
    const int leading = format.GetExtraLeading(GetTextResolution() ? GetTextResolution() : 96);
    const RowInsets in = RowInsetsOf(format);
    TextFormatter& formatter = GetTextFormatter();
    // The row's height is how far band.top has moved from here by the end.
    const int64_t rowStart = band.top;
    int64_t used = 0;
    // pending is the room above the first line (top border and shadow). It counts toward the first
    // line's fit, is added to used with that line, and is then cleared.
    int pending = in.top;
    bool narrowed = false;
    // The next band begins at the bottom of the current one, and nothing of it is used yet.
    const auto nextBand = [&] {
        fetchBand(band, BandBottom(band));
        used = 0;
    };
    const auto available = [&] { return band.spanWidth - in.left - in.right; };
    // While printing, where the row's part on the current sheet begins (its start, or its last
    // break). Kept in 64 bits: a row may be far taller than 32,767 pixels.
    int64_t sheetPartTop = rowStart;
    const bool breaksSheets = printing_ && mode_ == kNormal;
    // Example: printable height 1000, printed offset 100 and 850 laid out since sheetPartTop give
    // onSheet = 950. A 60-pixel line then reaches 1010 and passes the sheet.
    const auto passesSheet = [&](int lineHeight) {
        if (!breaksSheets) return false;
        const int64_t onSheet = printing_->PrintedOffset() + (band.top + used - sheetPartTop);
        // A line taller than a whole sheet stays where it is: an empty sheet would not take it either.
        return onSheet > 0 && onSheet + pending + lineHeight > printing_->PrintableHeight();
    };
    // The current sheet ends at sheetPartTop + printable − offset, for example 0 + 1000 − 100 =
    // 900. The next part starts there, or at the current position if that is lower, and the new
    // sheet starts at offset 0.
    const auto breakSheet = [&] {
        const int64_t sheetEnd = sheetPartTop + printing_->PrintableHeight() - printing_->PrintedOffset();
        sheetPartTop = std::max<int64_t>(sheetEnd, band.top + used);
        fetchBand(band, sheetPartTop);
        used = 0;
        printing_->SetPrintedOffset(0);
    };

    // Space before, through whole bands.
    int64_t before = std::max<int16_t>(format.spacing.before, 0);
    if (before != 0) {
        for (int guard = 0; band.height < before && guard < kMaxBandChanges; ++guard) {
            before -= band.height;
            nextBand();
        }
        used += before;
        if (used >= band.height) nextBand();
    }
    placeAnchors(rows_[row].record.AnchorNumber(), 2, band, used);
    // Raises the first-line indent for the marker before the paragraph begins, so the lines are
    // laid out where Paint will draw them.
    markerSpace(row, format, formatter.GetDC(), nullptr);

    std::vector<LineEntry>& lines = rows_[row].lines;
    lines.clear();
    lines.reserve(20);
    // The tab stops load lazily, at the first tab width the line layout asks for.
    rowTabsLoaded_ = false;
    formatter.BeginParagraph(format);
    const std::vector<uint8_t>& text = rows_[row].text;
    size_t position = 0;
    // When the text ends in '\n', one more empty line follows it, laid out from an empty span.
    bool lfLine = false;
    // The line layout reaches this through the options. The first call of a row loads the stops
    // and widens the width to just past the last stop, measured from the band's left plus shift; a
    // right stop adds no extra pixel. Later calls return the width unchanged. Example: last stop
    // 300, spanLeft 20, shift 5 and width 200 give 276.
    const auto tabWidth = [&](int width) {
        if (rowTabsLoaded_) return width;
        setRowTabStops(row, zoomNumerator_);
        const TabStopList& tabs = formatter.Tabs();
        if (tabs.GetCount() <= 0) return width;
        const TabStop& last = tabs.GetStop(tabs.GetCount() - 1);
        const int w = last.position + (last.kind == TabStop::kRight ? 0 : 1) - (band.spanLeft + in.shift);
        return static_cast<uint16_t>(w) > static_cast<uint16_t>(width) ? w : width;
    };
    for (;;) {
        const bool firstLine = lines.empty();
        const std::span<const uint8_t> rest = lfLine ? std::span<const uint8_t>() : std::span<const uint8_t>(text).subspan(position);
        LineOptions options{firstLine ? format.indents.firstLine : format.indents.furtherLines, -1, tabWidth, false};
        LaidOutLine line = LayOutLine(formatter, rest, available(), TextFormatter::kLeft, options);
        int lineHeight = line.Height() + leading;
        // While the line plus pending does not fit under used, the line moves to the next band,
        // merged with this band's rest. It is laid out again with again set, because the width
        // there may differ. The guard ends the search on a page where nothing fits.
        for (int guard = 0; band.height < pending + lineHeight + used && guard < kMaxBandChanges; ++guard) {
            const TextLine saved = band;
            const int64_t restTop = band.top + used;
            const int64_t restHeight = band.height - used;
            nextBand();
            narrowed = MergeWithRest(saved, restTop, restHeight, band).narrowed;
            options.again = true;
            line = LayOutLine(formatter, rest, available(), TextFormatter::kLeft, options);
            lineHeight = line.Height() + leading;
        }
        // A line that would pass the printed sheet starts the next sheet and is laid out again
        // there.
        if (passesSheet(lineHeight)) {
            breakSheet();
            options.again = true;
            line = LayOutLine(formatter, rest, available(), TextFormatter::kLeft, options);
            lineHeight = line.Height() + leading;
        }
        const size_t n = line.Bytes();
        const auto [lineLeft, lineRight] = line.GetLineExtent();
        (void)lineLeft;
        // Records the line's right end in page terms, counting the left indent and removing the
        // frame shift.
        widestLine_ = static_cast<int16_t>(std::max<int>(widestLine_, format.indents.left + band.spanLeft + lineRight - in.shift));
        used += pending + lineHeight;
        pending = 0;
        const bool last = lfLine || n == 0 || position + n >= text.size();
        // A line in a narrowed merged band closes that band at used, so the next line fetches a
        // fresh band. The last line also takes the room below inside the band, and narrowed stays
        // set only then, which skips the room-below step after the loop.
        if (narrowed) {
            if (last && used < band.height) used = std::min<int64_t>(used + in.below, band.height);
            band.height = static_cast<int32_t>(used);
            if (!last) narrowed = false;
        }
        // Byte counts and heights are stored in 16 bits; the height is clamped to 0xFFFF.
        lines.push_back(LineEntry{static_cast<uint16_t>(n), static_cast<uint16_t>(std::clamp(lineHeight, 0, 0xFFFF))});
        position += n;
        if (used >= band.height) nextBand();
        // The walk ends on a line that took no bytes, on empty text (which still records one
        // line), or on the extra line after a final '\n'.
        if (n == 0 || text.empty() || lfLine) break;
        if (position >= text.size()) {
            if (text.back() != '\n') break;
            lfLine = true;
        }
    }
    formatter.EndParagraph();

    // The room below goes into the current band only and never spills into the next one.
    if (!narrowed && in.below != 0 && used < band.height) {
        used = std::min<int64_t>(used + in.below, band.height);
        if (used >= band.height) nextBand();
    }
    placeAnchors(rows_[row].record.AnchorNumber(), 3, band, used);
    int64_t after = std::max<int16_t>(format.spacing.after, 0);
    // Only rows before the last get their space after; Paint mirrors this.
    if (after != 0 && size_t{row} + 1 < rows_.size()) {
        for (int guard = 0; after > band.height - used && guard < kMaxBandChanges; ++guard) {
            after -= band.height - used;
            nextBand();
        }
        used += after;
        if (used >= band.height) nextBand();
    }
    // The next row continues in what is left of this band: its top moves down by used, and a
    // limited height shrinks by the same amount.
    band.top = static_cast<int32_t>(std::min<int64_t>(band.top + used, INT32_MAX));
    if (band.height < TextLine::kUnlimited) band.height = static_cast<int32_t>(band.height - used);
    const uint32_t height = static_cast<uint32_t>(std::clamp<int64_t>(band.top - rowStart, 0, UINT32_MAX));
    SetRowHeight(row, height);
    // The printed offset moves on by this row's part on the current sheet.
    if (breaksSheets)
        printing_->SetPrintedOffset(static_cast<int32_t>(
            std::min<int64_t>(printing_->PrintedOffset() + (band.top - sheetPartTop), INT32_MAX)));
    return height;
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
    // The table starts below the paragraph's space before, and that space also counts on the
    // printed sheet.
    int64_t used = std::max<int16_t>(format.spacing.before, 0);
    // Sheets are passed only while printing in normal mode; otherwise the table lays out without
    // them.
    TablePrinting* sheets = printing_ && mode_ == kNormal ? printing_ : nullptr;
    const auto addToSheet = [&](int64_t height) {
        if (sheets) sheets->SetPrintedOffset(static_cast<int32_t>(std::min<int64_t>(sheets->PrintedOffset() + height, INT32_MAX)));
    };
    addToSheet(used);
    table->Layout(device, sheets);
    const SIZE size = table->TotalSize();
    int x = format.indents.left;
    // Alignment 1 puts the table against the band's right edge less the right indent. Alignment 3
    // centres it, never left of 0: span 600, table 200 and left indent 10 give 210. Any other
    // value uses the left indent.
    if (format.alignment == 1) x = band.spanLeft + band.spanWidth - format.indents.right - size.cx;
    else if (format.alignment == 3) x = std::max<int>(0, format.indents.left + (band.spanWidth - size.cx) / 2);
    table->SetOrigin(static_cast<int16_t>(x), static_cast<int32_t>(band.top + used));
    widestLine_ = static_cast<int16_t>(std::max<int>(widestLine_, x + size.cx));
    used += size.cy;
    if (size_t{row} + 1 < rows_.size()) {
        used += std::max<int16_t>(format.spacing.after, 0);
        addToSheet(std::max<int16_t>(format.spacing.after, 0));
    }
    // The table ignores the band's spans, so the band is fetched again under the table and its
    // space after.
    fetchBand(band, band.top + used);
    const uint32_t height = static_cast<uint32_t>(std::clamp<int64_t>(band.top - rowStart, 0, UINT32_MAX));
    SetRowHeight(row, height);
    return height;
}

}  // namespace lect32
