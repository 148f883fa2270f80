// Painting a document view: the page background in the margins, the objects behind and in front
// of the text, and each row's lines with its paragraph frame, shadow and border, list marker,
// marked ranges and the selection. Rows are walked through the text bands exactly as the layout
// walked them, so every line is drawn where it was measured.
#include <algorithm>
#include <climits>

#include "page/clip_scope.h"
#include "page/document_geometry.h"
#include "page/document_view.h"
#include "page/print_sheets.h"
#include "pixmill/pixmill.h"
#include "text/colour_table.h"
#include "text/marker_label.h"
#include "text/style_sheet.h"
#include "winplat/draw.h"
#include "winplat/gdi.h"
#include "winplat/owners.h"
#include "winplat/region.h"
#include "winplat/text.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

// Frame pieces are painted at most this tall, and the running frame height stops at the same
// value.
constexpr int kFrameHeightCap = 10000;
constexpr int kMaxBandChanges = 100000;  // as the layout: no band ever fits on a damaged page
// The size of the caret marker box that HideCaretMarker invalidates.
constexpr int kMarkerWidth = 7;
constexpr int kMarkerHeight = 13;

// One painter is shared by every view; it is created on first use.
DocumentView::TreeIconPainter& treeIconPainter() {
    static DocumentView::TreeIconPainter painter;
    return painter;
}

// Empty or inverted rectangles are skipped.
void FillSolid(HDC device, int left, int top, int right, int bottom, HBRUSH brush) {
    if (right <= left || bottom <= top) return;
    RECT box{left, top, right, bottom};
    FillRect(device, &box, brush);
}

}  // namespace

// Splits the shadow offset by sign into four non-negative parts. Example: dx −4 and dy 3 give dxL
// 4 and dyB 3. s is the border width from RowInsetsOf.
FrameGeometry FrameGeometryOf(const TextFormat& format, const RowInsets& in) {
    FrameGeometry g;
    g.leftIndent = format.indents.left;
    g.rightIndent = format.indents.right;
    g.sides = format.border.bytes[0] & 0x0F;
    g.lineWidth = format.border.bytes[1];
    g.s = in.border;
    g.shadowColour = format.frame.colour;
    if (g.shadowColour != Shadow::kNone) {
        if (format.frame.dx < 0) g.dxL = -format.frame.dx;
        if (format.frame.dx > 0) g.dxR = format.frame.dx;
        if (format.frame.dy < 0) g.dyT = -format.frame.dy;
        if (format.frame.dy > 0) g.dyB = format.frame.dy;
    }
    return g;
}

// One band piece of a paragraph's frame: the side fills of the margins, the shadow strips and
// the border lines, each in the order that lets later strips cover earlier ones.
void PaintFrameLine(HDC device, const FrameGeometry& g, const FramePiece& piece, const FrameBrushes& brushes,
                    PageBackdrop* backdrop) {
    int x = piece.x;
    int w = piece.width;
    int top = piece.top;
    int h = piece.height;
    int b = piece.bottomSpace;
    // Only the paragraph's first piece, which has nothing painted before it, gets the top shadow
    // and the top border.
    const bool first = piece.runningHeight == 0;
    // Page-coloured fills are skipped over objects, and they go through the backdrop when one is
    // given.
    const auto background = [&](int left, int t, int right, int bottom) {
        if (piece.overObject || right <= left || bottom <= t) return;
        RECT box{left, t, right, bottom};
        if (backdrop) backdrop->FillIfShown(device, box, brushes.page);
        else FillRect(device, &box, brushes.page);
    };
    const bool box = piece.boxForm;
    if (g.leftIndent != 0 || g.rightIndent != 0 || g.shadowColour != Shadow::kNone || piece.extraWidth != 0) {
        // A box-form frame hugs the line. Page fills go left of the line's start and right of
        // extraWidth, then x and w shrink to the box plus shadow and side borders. Example: indent
        // 10, extraX 30, dxL 2 and a left border of 4 give piece.x + 34.
        if (box) {
            background(x, top, x + g.leftIndent + piece.extraX, top + h);
            background(x + g.leftIndent + piece.extraWidth, top, x + w, top + h);
            x = x + g.leftIndent + piece.extraX - g.dxL - ((g.sides & 1) ? g.s : 0);
            w = piece.extraWidth - piece.extraX + g.dxL + g.dxR + ((g.sides & 1) ? g.s : 0) + ((g.sides & 2) ? g.s : 0);
        } else {
            background(x, top, x + g.leftIndent + g.dxL, top + h);
            background(x + w - g.rightIndent - g.dxR, top, x + w, top + h);
            x += g.leftIndent;
            w -= g.leftIndent + g.rightIndent;
        }
        // The top and bottom shadow strips are first painted as page; the shadow then covers only
        // the offset part.
        if (first && g.dyT) background(x, top, x + w, top + g.dyT);
        if (b > 0 && g.dyB) background(x, top + h - std::min(b, g.dyB), x + w, top + h);
    }
    if (g.shadowColour != Shadow::kNone && brushes.shadow) {
        // The top shadow is set inward by dxR and dxL, and the rest of the piece starts below it.
        // Otherwise the bottom space past the bottom border's width t takes the shadow, and the
        // piece ends above it.
        if (first && g.dyT) {
            FillSolid(device, x + g.dxR, top, x + w - g.dxL, top + g.dyT, brushes.shadow);
            top += g.dyT;
            h -= g.dyT;
        } else if (g.dyB) {
            const int t = (g.sides & 8) ? g.s : 0;
            if (t < b) {
                FillSolid(device, x + g.dxR, top + h - b + t, x + w - g.dxL, top + h, brushes.shadow);
                h -= b - t;
                b = t;
            }
        }
        // a is how far the side shadows start below the top. The first piece starts dyB down, and
        // later pieces use whatever of dyB the running height has not yet passed: dyB 6 with 4
        // painted gives 2. c cuts the bottom where the border meets it.
        int a = first ? g.dyB : std::max(g.dyB - piece.runningHeight, 0);
        int c = g.dyT;
        if (b > 0 && b < g.s) c = g.dyT - g.s + b;
        else if (b == 0 && (g.sides & 8)) c = g.dyT - g.s;
        if (g.dxL) {
            FillSolid(device, x, top + a, x + g.dxL, top + h - c, brushes.shadow);
            x += g.dxL;
            w -= g.dxL;
        }
        if (g.dxR) {
            FillSolid(device, x + w - g.dxR, top + a, x + w, top + h - c, brushes.shadow);
            w -= g.dxR;
        }
    }
    // Without border sides, the indents and shadow are all there is to paint.
    if (g.sides == 0) return;
    const auto paragraphFill = [&](int left, int t, int right, int bottom) {
        if (piece.overObject || right <= left || bottom <= t) return;
        RECT rect{left, t, right, bottom};
        if (backdrop) backdrop->FillIfShown(device, rect, brushes.paragraph);
        else FillRect(device, &rect, brushes.paragraph);
    };
    // The top border fills s in the paragraph colour, then paints the first lineWidth pixels in
    // the border colour.
    if ((g.sides & 4) && first) {
        paragraphFill(x, top, x + w, top + g.s);
        FillSolid(device, x, top, x + w, top + g.lineWidth, brushes.border);
        top += g.lineWidth;
        h -= g.lineWidth;
    }
    // The bottom border needs bottom space, and its line is no thicker than that space.
    if ((g.sides & 8) && b > 0) {
        paragraphFill(x, top + h - b, x + w, top + h);
        const int line = std::min(g.lineWidth, b);
        FillSolid(device, x, top + h - line, x + w, top + h, brushes.border);
        h -= line;
    }
    if (g.sides & 1) {
        paragraphFill(x, top, x + g.s, top + h);
        FillSolid(device, x, top, x + g.lineWidth, top + h, brushes.border);
    }
    if (g.sides & 2) {
        paragraphFill(x + w - g.s, top, x + w, top + h);
        FillSolid(device, x + w - g.lineWidth, top, x + w, top + h, brushes.border);
    }
}

// Replacing the painter affects every view, since it is shared.
void DocumentView::SetTreeIconPainter(TreeIconPainter painter) { treeIconPainter() = std::move(painter); }

// An 8-bit device shows the document's colours through the image library's palette.
void DocumentView::selectPalette(HDC device) {
    if (GetDeviceCaps(device, BITSPIXEL) == 8) PXLSet256PaletteToDC(device, 0);
}

// The list cache is cleared so list numbers are worked out afresh for this paint. The page
// backdrop is given to the formatter until endRowPainting takes it back.
void DocumentView::prepareRowPainting(HDC device) {
    listCache_ = ListCache{};
    TextFormatter& formatter = GetTextFormatter();
    formatter.SetDC(device);
    formatter.SetColourTable(&colours());
    formatter.SetPageBackdrop(&background_);
}

// The formatter lets go of the fonts it made for this device and of the page background.
void DocumentView::endRowPainting() {
    TextFormatter& formatter = GetTextFormatter();
    formatter.ReleaseFonts();
    formatter.SetPageBackdrop(nullptr);
}

// Page x turns into window x as x − scrollX_ + originX_. The top margin strip is painted only
// while the view is scrolled within it; the side margins, the room beside the page and the room
// below the last row span the clip's height.
void DocumentView::fillMargins(HDC device, const RECT& clip, HBRUSH brush) {
    const int lm = style_.LeftMargin(), rm = style_.RightMargin(), tm = style_.TopMargin();
    const int pageRight = style_.width - scrollX_;
    if (lm != 0 || rm != 0 || scrollY_ < tm) {
        if (scrollY_ < tm) {
            RECT top{lm - scrollX_ + originX_, originY_, pageRight - rm + originX_, tm - scrollY_ + originY_};
            background_.FillIfShown(device, top, brush);
        }
        RECT left{originX_, clip.top, lm - scrollX_ + originX_, clip.bottom};
        background_.FillIfShown(device, left, brush);
        RECT right{pageRight - rm + originX_, clip.top, pageRight + originX_, clip.bottom};
        background_.FillIfShown(device, right, brush);
    }
    if (pageRight < visibleWidth_) {
        RECT beside{pageRight + originX_, clip.top, visibleWidth_ + originX_, clip.bottom};
        background_.FillIfShown(device, beside, brush);
    }
    // Needs at least one row; OnPaint returns before this when there are none.
    const int32_t rowsEnd = GetRowTop(static_cast<uint16_t>(rows_.size() - 1)) + static_cast<int32_t>(rows_.back().record.Height());
    if (rowsEnd < clip.bottom) {
        RECT below{originX_, std::max<int>(rowsEnd + originY_, clip.top), visibleWidth_ + originX_, clip.bottom};
        background_.FillIfShown(device, below, brush);
    }
}

void DocumentView::OnPaint(HDC device, const RECT* area) {
    // A paint the window asked for lays out again first if the width changed since the last
    // layout.
    if (!device && !rows_.empty() && style_.width != laidOutWidth_) Layout(nullptr);
    PAINTSTRUCT ps{};
    // The clip is the given area or the whole visible area; a paint begun here takes the update
    // rectangle instead.
    RECT clip = area ? *area : RECT{0, 0, visibleWidth_, visibleHeight_};
    const bool begun = device == nullptr;
    if (begun) {
        device = BeginPaint(window_, &ps);
        clip = ps.rcPaint;
    }
    if (rows_.empty() || !device) {
        if (begun) EndPaint(window_, &ps);
        return;
    }
    selectPalette(device);
    page_.DrawSelectionFrame();
    const int modeBefore = SetBkMode(device, OPAQUE);
    const HGDIOBJ fontBefore = SelectObject(device, GetStockObject(SYSTEM_FONT));
    winplat::GdiObject<HBRUSH> pageBrush(CreateSolidBrush(pageColour()));
    prepareRowPainting(device);
    fillMargins(device, clip, pageBrush.get());
    // Objects behind the text are painted before the rows, and objects over the text after them.
    page_.PaintObjects(clip, device, pageBrush.get(), lect32::PaintPass::BehindText);

    int32_t top = 0;
    uint16_t row = RowFromY(0, &top);
    TextLine band;
    bool fetched = false;
    for (; row < rows_.size(); ++row) {
        const int32_t rowTop = GetRowTop(row);
        const int64_t rowBottom = int64_t{rowTop} + rows_[row].record.Height();
        if (!fetched) {
            // The walk's band is fetched once, at the first row's page y. Example: scrollY_ 500,
            // row top −20 and top margin 30 give 450.
            fetchBand(band, int64_t{scrollY_} + rowTop - style_.TopMargin());
            fetched = true;
        }
        // Rows above the clip are not painted, but the band still moves down by their height, so
        // later rows meet the bands the layout used.
        if (rowBottom + originY_ <= clip.top) {
            band.top = static_cast<int32_t>(std::min<int64_t>(int64_t{band.top} + rows_[row].record.Height(), INT32_MAX));
            fetchBand(band, band.top);
            continue;
        }
        Paint(device, row, band, clip);
        // A row reaching the clip's bottom is the last one painted.
        if (rowBottom + originY_ >= clip.bottom) break;
    }
    page_.PaintObjects(clip, device, pageBrush.get(), lect32::PaintPass::OverText);
    endRowPainting();
    SelectObject(device, fontBefore);
    SetBkMode(device, modeBefore);
    if (begun) EndPaint(window_, &ps);
    page_.DrawSelectionFrame();
    // After a paint in normal mode, the parent window is told twice.
    if (mode_ == kNormal && window_) {
        if (const HWND parent = GetParent(window_)) {
            SendMessageA(parent, kPaintedMessage, 0, 0);
            SendMessageA(parent, kViewChangedMessage, 0, 0);
        }
    }
}

void DocumentView::paintTableRow(HDC device, uint16_t row, TextLine& band, const RECT& clip) {
    // In page pixels: a sheet the table ends while printing moves the view's position.
    const int64_t rowPageTop = int64_t{GetRowTop(row)} + scrollY_ - style_.TopMargin();
    if (TableRow* table = rows_[row].table.get()) {
        fillBesideTable(device, row, *table, clip);
        const int tm = style_.TopMargin();
        const int64_t tableTop = int64_t{tm} + table->OriginY() - scrollY_;
        // The table breaks its own rows over the sheets; the rows after it go on where it ended.
        if (printing_ && mode_ == kNormal) {
            // The table breaks its own rows over the sheets; the rows after it go on where it ended.
            const int ended = printing_->SheetsEnded();
            printing_->SetPrintedOffset(static_cast<int32_t>(std::clamp<int64_t>(tableTop, 0, INT32_MAX)));
            table->Paint(device, clip, printing_, static_cast<int32_t>(tableTop));
            // When the table ended a sheet, the printed sheet's top becomes the table's bottom
            // less what the table put on the current sheet.
            if (printing_->SheetsEnded() != ended)
                setPrintedSheetTop(int64_t{table->OriginY()} + table->TotalSize().cy - printing_->PrintedOffset());
        } else {
            table->Paint(device, clip, nullptr, 0);
        }
    }
    // Whether or not a table exists, the band moves below the row's stored height.
    band.top = static_cast<int32_t>(std::min<int64_t>(rowPageTop + rows_[row].record.Height(), INT32_MAX));
    fetchBand(band, band.top);
}

// The table paints only its own box: the rest of its row (the space before and after it and the
// room beside it) is page.
void DocumentView::fillBesideTable(HDC device, uint16_t row, const TableRow& table, const RECT& clip) {
    uint32_t height = 0;
    const int64_t top = int64_t{GetRowTop(row, &height)} + originY_;
    const int64_t bottom = top + height;
    const SIZE size = table.TotalSize();
    const int64_t tableTop = int64_t{style_.TopMargin()} + table.OriginY() - scrollY_ + originY_;
    const int64_t tableLeft = int64_t{style_.LeftMargin()} + table.OriginX() - scrollX_ + originX_;
    const int left = std::max<int>(clip.left, originX_);
    const int right = std::min<int>(clip.right, visibleWidth_ + originX_);
    const winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(pageColour()));
    // Each strip is clamped to the clip and the visible width, and empty strips are skipped.
    const auto fill = [&](int64_t l, int64_t t, int64_t r, int64_t b) {
        RECT box{static_cast<LONG>(std::clamp<int64_t>(l, left, right)), static_cast<LONG>(std::clamp<int64_t>(t, clip.top, clip.bottom)),
                 static_cast<LONG>(std::clamp<int64_t>(r, left, right)), static_cast<LONG>(std::clamp<int64_t>(b, clip.top, clip.bottom))};
        if (box.right > box.left && box.bottom > box.top) background_.FillIfShown(device, box, brush.get());
    };
    // Four strips inside the row: above the table, left of it, right of it and below it. The
    // table's bottom is held to the row's bottom.
    const int64_t tableBottom = std::min(tableTop + size.cy, bottom);
    fill(left, top, right, std::min(tableTop, bottom));
    fill(left, std::max(tableTop, top), tableLeft, tableBottom);
    fill(tableLeft + size.cx, std::max(tableTop, top), right, tableBottom);
    fill(left, std::max(tableBottom, top), right, bottom);
}

void DocumentView::Paint(HDC device, uint16_t row, TextLine& band, const RECT& clip) {
    TextFormat format;
    GetRowFormat(row, format);
    if (rows_[row].record.Flags() & RowRecord::kTableBit) {
        paintTableRow(device, row, band, clip);
        return;
    }
    const ViewRow& r = rows_[row];
    const RowInsets in = RowInsetsOf(format);
    const int leading = format.GetExtraLeading(GetTextResolution() ? GetTextResolution() : 96);
    // A paragraph without its own background takes the page colour. One with its own background
    // hides the page backdrop until the row is done.
    if (format.colours.background == ColourPair::kNone) format.colours.background = style_.backgroundColour;
    else background_.SetShown(false);
    MarkerLabel marker;
    // A marker colour of 255 uses the paragraph's text colour.
    if (format.marker.kind != 0 && format.marker.colour == 255) format.marker.colour = format.colours.text;
    // Raises the first-line indent exactly as the layout did, so the lines fit where they were
    // measured.
    const int m = markerSpace(row, format, device, &marker);
    const FrameGeometry frame = FrameGeometryOf(format, in);
    const bool frameGeometry = frame.shadowColour != Shadow::kNone || frame.sides != 0 || frame.leftIndent != 0 || frame.rightIndent != 0;
    // Box form needs the format's 0x80 border bit and a single-line row.
    const bool boxForm = (format.border.bytes[0] & 0x80) && r.lines.size() == 1;

    winplat::GdiObject<HBRUSH> pageBrush(CreateSolidBrush(pageColour()));
    winplat::GdiObject<HBRUSH> shadowBrush(frame.shadowColour != Shadow::kNone ? CreateSolidBrush(colours().GetColour(frame.shadowColour)) : nullptr);
    winplat::GdiObject<HBRUSH> paragraphBrush(CreateSolidBrush(colours().GetColour(format.colours.background)));
    winplat::GdiObject<HBRUSH> borderBrush(CreateSolidBrush(colours().GetColour(format.border.bytes[2])));
    const FrameBrushes brushes{pageBrush.get(), shadowBrush.get(), paragraphBrush.get(), borderBrush.get()};

    const int lm = style_.LeftMargin(), rm = style_.RightMargin(), tm = style_.TopMargin();
    // screenTop turns page y into window y without originY_. pieceWidth reaches at least to the
    // content's right edge, so frames and page fills cover the scrolled width.
    const auto screenTop = [&](int64_t pageY) { return static_cast<int>(tm + pageY - scrollY_); };
    const auto pieceX = [&] { return lm + band.spanLeft - scrollX_ + originX_; };
    const auto pieceWidth = [&] { return std::max<int>(band.spanWidth, contentWidth_ - lm - rm - band.spanLeft); };
    int64_t used = 0;
    int pending = in.top;
    int running = 0;
    int64_t pieceStart = 0;  // used height where the current frame piece began
    bool narrowed = false;
    const auto nextBand = [&] {
        fetchBand(band, band.height >= TextLine::kUnlimited ? INT32_MAX : int64_t{band.top} + band.height);
        used = 0;
        pieceStart = 0;
    };
    // Paints the frame from pieceStart down by height in the current band. Nothing is painted
    // without frame geometry or height. The running height then grows, capped at kFrameHeightCap.
    const auto paintPiece = [&](int64_t height, int bottomSpace, int extraX, int extraWidth) {
        if (!frameGeometry || height <= 0) return;
        FramePiece piece;
        piece.x = pieceX();
        piece.width = pieceWidth();
        piece.top = screenTop(band.top + pieceStart) + originY_;
        piece.height = static_cast<int>(std::min<int64_t>(height, kFrameHeightCap));
        piece.bottomSpace = bottomSpace;
        piece.runningHeight = running;
        piece.overObject = band.behindText != 0;
        piece.boxForm = boxForm;
        piece.extraX = extraX;
        piece.extraWidth = extraWidth;
        PaintFrameLine(device, frame, piece, brushes, &background_);
        running = piece.height >= kFrameHeightCap ? kFrameHeightCap : std::min(running + piece.height, kFrameHeightCap);
    };

    // The space before is painted as page, band by band, as the layout consumed it.
    int64_t before = std::max<int16_t>(format.spacing.before, 0);
    if (before != 0) {
        while (band.height < before) {
            if (!band.behindText) FillSolid(device, pieceX(), screenTop(band.top) + originY_, pieceX() + pieceWidth(), screenTop(band.top + band.height) + originY_, pageBrush.get());
            before -= band.height;
            nextBand();
        }
        if (!band.behindText) FillSolid(device, pieceX(), screenTop(band.top) + originY_, pieceX() + pieceWidth(), screenTop(band.top + before) + originY_, pageBrush.get());
        used += before;
        pieceStart = used;
        if (used >= band.height) nextBand();
    }

    TextFormatter& formatter = GetTextFormatter();
    rowTabsLoaded_ = false;
    bool begun = false;
    size_t lineStart = 0;
    int markerX = 0, markerY = 0;
    // Both values are −1 when no selection shows in this row.
    const int selectionFrom = selectionPart(row).first;
    const int selectionTo = selectionPart(row).second;
    struct Seam {
        bool pending = false;
        RECT rest{};            // the old band's rest, where the line starts
        bool overObject = false;  // of the old band
    } seam;
    for (size_t i = 0; i < r.lines.size(); ++i) {
        const LineEntry entry = r.lines[i];
        const int lineHeight = entry.height;
        // Before the line leaves this band, the frame piece painted so far is closed.
        if (band.height < pending + lineHeight + used) paintPiece(used - pieceStart, 0, 0, 0);
        // The line goes to the next band, merged with the rest of this one as the layout did.
        for (int guard = 0; band.height < pending + lineHeight + used && guard < kMaxBandChanges; ++guard) {
            seam.pending = false;
            const TextLine saved = band;
            const int64_t restTop = band.top + used, restHeight = band.height - used;
            nextBand();
            const BandMerge merge = MergeWithRest(saved, restTop, restHeight, band);
            narrowed = merge.narrowed;
            // A line across the seam of bands that lie over and off objects is drawn in each
            // band's mode within that band's part.
            if (merge.merged && (saved.behindText != 0) != (band.behindText != 0)) {
                const int left = lm + saved.spanLeft - scrollX_ + originX_;
                const int top = screenTop(restTop) + originY_;
                seam = Seam{true, RECT{left, top, left + saved.spanWidth, static_cast<LONG>(std::min<int64_t>(int64_t{top} + restHeight, INT32_MAX))},
                            saved.behindText != 0};
            }
            // The rest of a band that does not go on is filled as the page.
            if (!merge.merged && restHeight > 0 && !saved.behindText) {
                const int left = lm + saved.spanLeft - scrollX_ + originX_;
                FillSolid(device, left, screenTop(restTop) + originY_,
                          left + std::max<int>(saved.spanWidth, contentWidth_ - lm - rm - saved.spanLeft),
                          screenTop(std::min<int64_t>(restTop + restHeight, INT32_MAX)) + originY_, pageBrush.get());
            }
        }
        // A line that would pass the printed sheet closes the frame piece and turns the sheet; the
        // band continues from the sheet's end or the current position, whichever is lower.
        if (breaksPrintedSheets()) {
            const int64_t lineTop = int64_t{screenTop(band.top + used)} + originY_;
            if (lineTop > 0 && lineTop + pending + lineHeight > printing_->PrintableHeight()) {
                paintPiece(used - pieceStart, 0, 0, 0);
                const int64_t sheetEnd = std::max<int64_t>(int64_t{scrollY_} - tm + printing_->PrintableHeight(), band.top + used);
                turnPrintedSheet(device, sheetEnd);
                fetchBand(band, sheetEnd);
                used = 0;
                pieceStart = 0;
            }
        }
        const int y = screenTop(band.top + used) + pending + originY_;
        const int bottom = y + lineHeight;
        const bool last = i + 1 == r.lines.size();
        // Lines above the clip are counted but not drawn. Printing draws every line, and a
        // box-form last line is always drawn for its frame.
        if (printing_ || bottom > clip.top || (boxForm && last)) {
            // The paragraph begins at the first drawn line, with the control codes before that
            // line scanned into the format, so the formatter's state matches that line.
            if (!begun) {
                TextFormat atLine = format;
                TextFormatter::ScanControlCodes(std::span<const uint8_t>(r.text).first(std::min(lineStart, r.text.size())), atLine);
                formatter.BeginParagraph(atLine);
                begun = true;
            }
            const std::span<const uint8_t> bytes = std::span<const uint8_t>(r.text).subspan(std::min(lineStart, r.text.size()),
                                                                                          std::min<size_t>(entry.chars, r.text.size() - std::min(lineStart, r.text.size())));
            const bool trim = !last && (lineStart + entry.chars >= r.text.size() || r.text[lineStart + entry.chars] != ' ');
            const int avail = band.spanWidth - in.left - in.right;
            const int indent = i == 0 ? format.indents.firstLine : format.indents.furtherLines;
            // Tab stops are loaded only when a drawn line holds a tab.
            if (!rowTabsLoaded_ && std::find(bytes.begin(), bytes.end(), '\t') != bytes.end()) setRowTabStops(row, zoomNumerator_);
            LaidOutLine line = LayOutStoredLine(formatter, bytes, trim, indent, avail,
                                                static_cast<TextFormatter::Alignment>(format.alignment & 3), last);
            // x is the line's window start past the left indent, border and left shadow. lineWidth
            // reaches at least to the content's right edge.
            int x = lm + format.indents.left + band.spanLeft - scrollX_ + in.borderLeft + in.frameLeft + originX_;
            int lineWidth = std::max<int>(avail, contentWidth_ - lm - rm - band.spanLeft - in.borderLeft - in.frameLeft - format.indents.left);
            int extraX = 0, extraWidth = 0;
            // In box form the segments are shifted to start at 0, x moves to the line's left end,
            // and the box's edges go to the frame piece as extraX and extraWidth.
            if (boxForm) {
                const auto [left, right] = line.GetLineExtent();
                line.OffsetSegments(-left);
                x += left;
                lineWidth = right - left;
                extraX = left + in.borderLeft + in.frameLeft;
                extraWidth = right + in.borderLeft + in.frameLeft;
            }
            const auto paintLine = [&](bool overObject) {
                SetBkMode(device, overObject ? TRANSPARENT : OPAQUE);
                line.PaintLine(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(leading), static_cast<int16_t>(lineWidth));
            };
            // A line across a seam is drawn twice: clipped into the old band's rest in that band's
            // mode, and then outside it in the new band's mode. The inner scope lifts the first
            // clip before the second is set.
            if (seam.pending) {
                {
                    ClipScope inRest(device);
                    inRest.Intersect(seam.rest);
                    paintLine(seam.overObject);
                }
                ClipScope outside(device);
                outside.Exclude(seam.rest);
                paintLine(band.behindText != 0);
                seam.pending = false;
            } else {
                paintLine(band.behindText != 0);
            }
            // The marker takes its place from the first line. Centred paragraphs use the line's
            // left end, others the first-line indent, both less the marker space m. The marker's
            // ascent is aligned with the line's ascent plus leading.
            if (i == 0) {
                const auto [left, right] = line.GetLineExtent();
                (void)right;
                markerX = lm - scrollX_ + format.indents.left + band.spanLeft + in.borderLeft + in.frameLeft - m +
                          ((format.alignment & 3) == TextFormatter::kCentred ? left : format.indents.firstLine) + originX_;
                markerY = y + line.Metrics().ascent + leading - marker.Ascent();
            }
            // Marked ranges and the selection are inverted on each drawn line.
            for (const auto& [start, end] : r.marked) invertPart(line, start, end, lineStart, entry.chars, x, y, leading);
            if (selectionFrom >= 0) invertPart(line, static_cast<uint16_t>(selectionFrom), static_cast<uint16_t>(selectionTo), lineStart, entry.chars, x, y, leading);
            // The single box-form line gets its frame piece with the room below straight away and
            // skips the band steps below.
            if (boxForm) {
                used += pending + lineHeight;
                pending = 0;
                const int bottomSpace = static_cast<int>(std::min<int64_t>(in.below, band.height - used));
                paintPiece(used - pieceStart + bottomSpace, bottomSpace, extraX, extraWidth);
                used += bottomSpace;
                lineStart += entry.chars;
                continue;
            }
        }
        seam.pending = false;  // only the line at the seam straddles it
        used += pending + lineHeight;
        pending = 0;
        // A narrowed band is closed at used, exactly as the layout did, with its frame piece
        // painted first.
        if (narrowed) {
            if (last && used < band.height) used = std::min<int64_t>(used + in.below, band.height);
            paintPiece(used - pieceStart, 0, 0, 0);
            band.height = static_cast<int32_t>(used);
            if (!last) narrowed = false;
            pieceStart = used;
        }
        lineStart += entry.chars;
        if (used >= band.height) {
            paintPiece(used - pieceStart, 0, 0, 0);
            nextBand();
        }
        // On screen, lines below the clip are not walked; the band is set again from the row's
        // stored height at the end.
        if (!printing_ && bottom >= clip.bottom) break;
    }
    // The room below closes the last frame piece, within the current band only.
    if (!boxForm && !narrowed) {
        const int bottomSpace = static_cast<int>(std::min<int64_t>(in.below, std::max<int64_t>(band.height - used, 0)));
        if (frameGeometry || bottomSpace > 0) paintPiece(used - pieceStart + bottomSpace, bottomSpace, 0, 0);
        used += bottomSpace;
    }
    if (format.marker.kind != 0) {
        // Marker rows in the global default style go to the tree icon painter when one is set; all
        // others draw their label.
        if (r.record.Style() == StyleSheet::kGlobalDefault && treeIconPainter()) treeIconPainter()(device, markerX, markerY, format);
        else marker.Draw(device, markerX, markerY, colours());
    }
    background_.SetShown(true);
    // The layout gives every row but the last its space after; the window is never erased, so it
    // is painted as page, as the space before is.
    if (size_t{row} + 1 < rows_.size()) {
        int64_t after = std::max<int16_t>(format.spacing.after, 0);
        for (int guard = 0; after > 0 && guard < kMaxBandChanges; ++guard) {
            const int64_t part = std::min<int64_t>(after, std::max<int64_t>(int64_t{band.height} - used, 0));
            if (part > 0 && !band.behindText) {
                RECT box{pieceX(), screenTop(band.top + used) + originY_, pieceX() + pieceWidth(),
                         screenTop(band.top + used + part) + originY_};
                background_.FillIfShown(device, box, pageBrush.get());
            }
            after -= part;
            used += part;
            if (after > 0) nextBand();
        }
    }
    // The walk goes on from where the layout put the next row.
    band.top = static_cast<int32_t>(std::min<int64_t>(int64_t{GetRowTop(row)} + scrollY_ - tm + r.record.Height(), INT32_MAX));
    fetchBand(band, band.top);
}

// The start row runs from startPos, the end row up to endPos, and rows between take their whole
// text. Example: selection rows 2 to 4 give row 3 {0, text size}.
std::pair<int, int> DocumentView::selectionPart(uint16_t row) const {
    if (!selection_.active || !selection_.shown) return {-1, -1};
    if (row < selection_.startRow || row > selection_.endRow) return {-1, -1};
    const int from = row == selection_.startRow ? selection_.startPos : 0;
    const int to = row == selection_.endRow ? selection_.endPos : static_cast<int>(rows_[row].text.size());
    return {from, to};
}

// Inverts the characters of [start, end) that lie on the line beginning at lineStart.
void DocumentView::invertPart(LaidOutLine& line, uint16_t start, uint16_t end, size_t lineStart, size_t lineBytes,
                              int x, int y, int leading) {
    // Ranges missing the line are skipped, and the rest become line-relative. Example: lineStart
    // 10, 8 bytes, range 5–14 gives 0–4.
    if (!(start < lineStart + lineBytes && lineStart < end)) return;
    const size_t from = start > lineStart ? start - lineStart : 0;
    const size_t to = std::min<size_t>(lineBytes, end - lineStart);
    line.InvertRange(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(leading),
                     static_cast<uint16_t>(from), static_cast<uint16_t>(to));
}

// The show flag is not used, and an empty range invalidates nothing. Rows below the window end the
// walk; rows wholly above it are passed over.
void DocumentView::InvertRange(uint16_t startRow, uint16_t startPos, uint16_t endRow, uint16_t endPos, bool show) {
    (void)show;
    if (!window_ || (startRow == endRow && startPos == endPos)) return;
    // The window is painted again over the rows concerned: inversion is part of every paint.
    for (uint16_t row = startRow; row <= endRow && row < rows_.size(); ++row) {
        uint32_t height = 0;
        const int32_t top = GetRowTop(row, &height);
        if (top >= visibleHeight_) break;
        if (top + static_cast<int64_t>(height) < 0) continue;
        RECT box{originX_, top + originY_, visibleWidth_ + originX_, static_cast<LONG>(top + height + originY_)};
        InvalidateRect(window_, &box, FALSE);
    }
}

// The box 8 pixels left of the left margin is invalidated with erasing and repainted at once. keep
// leaves markerY_ as it was.
void DocumentView::HideCaretMarker(bool keep) {
    if (window_ && markerY_ != kNoMarker) {
        const int x = style_.LeftMargin() - scrollX_ - 8;
        RECT box{x, markerY_, x + kMarkerWidth, markerY_ + kMarkerHeight};
        InvalidateRect(window_, &box, TRUE);
        UpdateWindow(window_);
    }
    if (!keep) markerY_ = kNoMarker;
}

}  // namespace lect32
