// Painting a document view: the page background in the margins, the objects behind and in front
// of the text, and each row's lines with its paragraph frame, shadow and border, list marker,
// marked ranges and the selection. Each line is drawn as and where the layout placed it, and the
// frame pieces and page fills go where the layout recorded them.
#include <algorithm>
#include <climits>

#include "page/paint/clip_scope.h"
#include "page/layout/document_geometry.h"
#include "page/layout/document_view.h"
#include "page/layout/print_sheets.h"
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

// The marker box that HideCaretMarker invalidates is this wide and high, 8 pixels left of the left
// margin.
constexpr int kMarkerWidth = 7;
constexpr int kMarkerHeight = 13;

// One function-local painter serves every view: it is empty until SetTreeIconPainter sets it, and
// while it is empty marker() draws the marker label instead.
DocumentView::TreeIconPainter& treeIconPainter() {
    static DocumentView::TreeIconPainter painter;
    return painter;
}

// Empty or inverted boxes are skipped, so callers may pass strips that narrowed to nothing.
void FillSolid(HDC device, int left, int top, int right, int bottom, HBRUSH brush) {
    if (right <= left || bottom <= top) return;
    RECT box{left, top, right, bottom};
    FillRect(device, &box, brush);
}

}  // namespace

// The low four bits of border byte 0 pick the bordered sides (1 left, 2 right, 4 top, 8 bottom),
// byte 1 is the line width, and s is the inset from RowInsets; the signed shadow offsets are split
// per side, so dx -3 and dy 4 give dxL 3 and dyB 4, and no shadow leaves them all at zero.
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
    // These are local copies because the shadow and border steps below eat strips off them in
    // turn.
    int x = piece.x;
    int w = piece.width;
    int top = piece.top;
    int h = piece.height;
    int b = piece.bottomSpace;
    // Only the paragraph's first band piece (running height 0) gets the top shadow and the top
    // border.
    const bool first = piece.runningHeight == 0;
    // Page fills skip pieces over an object, so an object behind the text stays visible; with a
    // backdrop they also paint only where it is shown.
    const auto background = [&](int left, int t, int right, int bottom) {
        if (piece.overObject || right <= left || bottom <= t) return;
        RECT box{left, t, right, bottom};
        if (backdrop) backdrop->FillIfShown(device, box, brushes.page);
        else FillRect(device, &box, brushes.page);
    };
    const bool box = piece.boxForm;
    if (g.leftIndent != 0 || g.rightIndent != 0 || g.shadowColour != Shadow::kNone || piece.extraWidth != 0) {
        // In box form the frame hugs the text between extraX and extraWidth and grows by the
        // shadow and by s on each bordered side: x 0, leftIndent 10, extraX 5, dxL 2 and a left
        // border with s 3 give x 10.
        if (box) {
            background(x, top, x + g.leftIndent + piece.extraX, top + h);
            background(x + g.leftIndent + piece.extraWidth, top, x + w, top + h);
            x = x + g.leftIndent + piece.extraX - g.dxL - ((g.sides & 1) ? g.s : 0);
            w = piece.extraWidth - piece.extraX + g.dxL + g.dxR + ((g.sides & 1) ? g.s : 0) + ((g.sides & 2) ? g.s : 0);
        } else {
            // The left page fill reaches over dxL as well, and the shadow strip painted later
            // covers that part.
            background(x, top, x + g.leftIndent + g.dxL, top + h);
            background(x + w - g.rightIndent - g.dxR, top, x + w, top + h);
            x += g.leftIndent;
            w -= g.leftIndent + g.rightIndent;
        }
        if (first && g.dyT) background(x, top, x + w, top + g.dyT);
        // Under a bottom shadow, page fills at most min(b, dyB) of the bottom space, before the
        // shadow strip is painted over it.
        if (b > 0 && g.dyB) background(x, top + h - std::min(b, g.dyB), x + w, top + h);
    }
    if (g.shadowColour != Shadow::kNone && brushes.shadow) {
        if (first && g.dyT) {
            // The top shadow strip is inset by dxR on the left and dxL on the right, and the rest
            // of the piece moves below it.
            FillSolid(device, x + g.dxR, top, x + w - g.dxL, top + g.dyT, brushes.shadow);
            top += g.dyT;
            h -= g.dyT;
        } else if (g.dyB) {
            // The bottom strip stops short of the bottom border's thickness t, and b shrinks to t
            // so the border line still fits in it.
            const int t = (g.sides & 8) ? g.s : 0;
            if (t < b) {
                FillSolid(device, x + g.dxR, top + h - b + t, x + w - g.dxL, top + h, brushes.shadow);
                h -= b - t;
                b = t;
            }
        }
        // The side strips start lower by the part of dyB not yet passed: dyB 6 and running height
        // 4 give 2, and running height 10 gives 0.
        int a = first ? g.dyB : std::max(g.dyB - piece.runningHeight, 0);
        int c = g.dyT;
        // The side strips' bottom offset c loses the border thickness where the bottom border sits
        // in the bottom space.
        if (b > 0 && b < g.s) c = g.dyT - g.s + b;
        else if (b == 0 && (g.sides & 8)) c = g.dyT - g.s;
        // Each side strip narrows x and w, so the border is drawn inside the shadow.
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
    if (g.sides == 0) return;
    // The band of width s is filled in the paragraph colour first, and then the line of width
    // lineWidth is drawn over it, so s minus lineWidth of padding shows the paragraph colour.
    const auto paragraphFill = [&](int left, int t, int right, int bottom) {
        if (piece.overObject || right <= left || bottom <= t) return;
        RECT rect{left, t, right, bottom};
        if (backdrop) backdrop->FillIfShown(device, rect, brushes.paragraph);
        else FillRect(device, &rect, brushes.paragraph);
    };
    if ((g.sides & 4) && first) {
        paragraphFill(x, top, x + w, top + g.s);
        FillSolid(device, x, top, x + w, top + g.lineWidth, brushes.border);
        top += g.lineWidth;
        h -= g.lineWidth;
    }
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

void DocumentView::SetTreeIconPainter(TreeIconPainter painter) { treeIconPainter() = std::move(painter); }

// An 8-bit device shows the document's colours through the image library's palette.
void DocumentView::selectPalette(HDC device) {
    // Only 8-bit devices need the image library's palette.
    if (GetDeviceCaps(device, BITSPIXEL) == 8) PXLSet256PaletteToDC(device, 0);
}

// The list cache starts empty on each paint; endRowPainting must follow to release the fonts and
// the backdrop.
void DocumentView::prepareRowPainting(HDC device) {
    listCache_ = ListCache{};
    TextFormatter& formatter = this->formatter();
    formatter.SetDC(device);
    formatter.SetColourTable(&colours());
    formatter.SetPageBackdrop(&background_);
}

// The formatter lets go of the fonts it made for this device and of the page background.
void DocumentView::endRowPainting() {
    TextFormatter& formatter = this->formatter();
    formatter.ReleaseFonts();
    formatter.SetPageBackdrop(nullptr);
}

// The top strip is painted only while part of the top margin is visible: scrollY 10 and tm 40 give
// a strip 30 pixels high at originY. The side strips run the whole clip height, and the area
// beside or below the page fills the rest of the view.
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
    // rows_.back() needs at least one row, and OnPaint returns before this call when there are
    // none.
    const int32_t rowsEnd = GetRowTop(static_cast<uint16_t>(rows_.size() - 1)) + static_cast<int32_t>(rows_.back().record.Height());
    if (rowsEnd < clip.bottom) {
        RECT below{originX_, std::max<int>(rowsEnd + originY_, clip.top), visibleWidth_ + originX_, clip.bottom};
        background_.FillIfShown(device, below, brush);
    }
}

// With no device this answers a paint message: it lays out again if the width changed and paints
// the rcPaint area; with a device it paints the given area, or the whole view when none is given.
void DocumentView::OnPaint(HDC device, const RECT* area) {
    if (!device && !rows_.empty() && style_.width != laidOutWidth_) Layout(nullptr);
    PAINTSTRUCT ps{};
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
    // The selection mark is inverting, so this call takes it off before painting and the call
    // after EndPaint draws it again over the fresh paint.
    page_.DrawSelectionFrame();
    const int modeBefore = SetBkMode(device, OPAQUE);
    const HGDIOBJ fontBefore = SelectObject(device, GetStockObject(SYSTEM_FONT));
    winplat::GdiObject<HBRUSH> pageBrush(CreateSolidBrush(pageColour()));
    prepareRowPainting(device);
    fillMargins(device, clip, pageBrush.get());
    page_.PaintObjects(clip, device, pageBrush.get(), lect32::PaintPass::BehindText);

    int32_t top = 0;
    // Rows wholly above the clip are skipped and the loop stops after the row reaching the clip's
    // bottom: with a clip from 100 to 200, a row ending at 90 is skipped and one ending at 210 is
    // the last painted.
    for (uint16_t row = RowFromY(0, &top); row < rows_.size(); ++row) {
        const int64_t rowBottom = int64_t{GetRowTop(row)} + rows_[row].record.Height();
        if (rowBottom + originY_ <= clip.top) continue;
        Paint(device, row, clip);
        if (rowBottom + originY_ >= clip.bottom) break;
    }
    page_.PaintObjects(clip, device, pageBrush.get(), lect32::PaintPass::OverText);
    endRowPainting();
    SelectObject(device, fontBefore);
    SetBkMode(device, modeBefore);
    if (begun) EndPaint(window_, &ps);
    page_.DrawSelectionFrame();
    // The parent is told of the paint only in normal mode.
    if (mode_ == kNormal && window_) {
        if (const HWND parent = GetParent(window_)) {
            SendMessageA(parent, kPaintedMessage, 0, 0);
            SendMessageA(parent, kViewChangedMessage, 0, 0);
        }
    }
}

void DocumentView::paintTableRow(HDC device, uint16_t row, const RECT& clip) {
    if (TableRow* table = rows_[row].table.get()) {
        fillBesideTable(device, row, *table, clip);
        const int tm = style_.TopMargin();
        const int64_t tableTop = int64_t{tm} + table->OriginY() - scrollY_;
        if (printing_ && mode_ == kNormal) {
            // The table breaks its own rows over the sheets; the rows after it go on where it ended.
            const int ended = printing_->SheetsEnded();
            // The printed offset cannot go below 0: a table top of -50 gives 0.
            printing_->SetPrintedOffset(static_cast<int32_t>(std::clamp<int64_t>(tableTop, 0, INT32_MAX)));
            table->Paint(device, clip, printing_, static_cast<int32_t>(tableTop));
            // If the table ended sheets, the next sheet's top becomes the table's bottom in the
            // page less the printed offset, so the rows after it go on from there.
            if (printing_->SheetsEnded() != ended)
                setPrintedSheetTop(int64_t{table->OriginY()} + table->TotalSize().cy - printing_->PrintedOffset());
        } else {
            table->Paint(device, clip, nullptr, 0);
        }
    }
}

// The table paints only its own box: the rest of its row (the space before and after it and the
// room beside it) is page.
void DocumentView::fillBesideTable(HDC device, uint16_t row, const TableRow& table, const RECT& clip) {
    // Four strips are filled, above, left of, right of and below the table, each clamped to the
    // row, the clip and the visible width, and empty strips are skipped.
    uint32_t height = 0;
    const int64_t top = int64_t{GetRowTop(row, &height)} + originY_;
    const int64_t bottom = top + height;
    const SIZE size = table.TotalSize();
    const int64_t tableTop = int64_t{style_.TopMargin()} + table.OriginY() - scrollY_ + originY_;
    const int64_t tableLeft = int64_t{style_.LeftMargin()} + table.OriginX() - scrollX_ + originX_;
    const int left = std::max<int>(clip.left, originX_);
    const int right = std::min<int>(clip.right, visibleWidth_ + originX_);
    const winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(pageColour()));
    const auto fill = [&](int64_t l, int64_t t, int64_t r, int64_t b) {
        RECT box{static_cast<LONG>(std::clamp<int64_t>(l, left, right)), static_cast<LONG>(std::clamp<int64_t>(t, clip.top, clip.bottom)),
                 static_cast<LONG>(std::clamp<int64_t>(r, left, right)), static_cast<LONG>(std::clamp<int64_t>(b, clip.top, clip.bottom))};
        if (box.right > box.left && box.bottom > box.top) background_.FillIfShown(device, box, brush.get());
    };
    const int64_t tableBottom = std::min(tableTop + size.cy, bottom);
    fill(left, top, right, std::min(tableTop, bottom));
    fill(left, std::max(tableTop, top), tableLeft, tableBottom);
    fill(tableLeft + size.cx, std::max(tableTop, top), right, tableBottom);
    fill(left, std::max(tableBottom, top), right, bottom);
}

// One text row painted from its placement: the row's format gives the colours, brushes and list
// marker; where each line, frame piece and fill goes is the layout's.
class DocumentView::RowPaint {
public:
    RowPaint(DocumentView& view, HDC device, uint16_t row, const RECT& clip);
    void Run();

private:
    // fromRow is measured in the page, and the result is clamped so very tall documents cannot
    // overflow int.
    int screenY(int64_t fromRow) const {
        return static_cast<int>(std::clamp<int64_t>(tm_ + rowPage_ + fromRow - v_.scrollY_ + v_.originY_, INT32_MIN, INT32_MAX));
    }
    int bandX(int left) const { return lm_ + left - v_.scrollX_ + v_.originX_; }
    // A band's room reaches to the content's right edge when that lies beyond the band.
    int bandWidth(const BandPart& part) const { return std::max<int>(part.width, v_.contentWidth_ - lm_ - rm_ - part.left); }
    // While printing nothing counts as outside the clip.
    bool outsideClip(int top, int bottom) const { return !v_.printing_ && (bottom <= clip_.top || top >= clip_.bottom); }
    void mark(const RowMark& mark);
    void line(PlacedLine& line, bool first);
    void paintShape(PlacedLine& line, int x, int y, int width);
    void marker();

    DocumentView& v_;
    HDC device_;
    const uint16_t row_;
    const RECT& clip_;
    ViewRow& r_;
    TextFormat format_;
    FrameGeometry frame_;
    MarkerLabel marker_;
    int markerSpace_ = 0;
    int markerX_ = 0, markerY_ = 0;
    int lm_, rm_, tm_;
    int64_t rowPage_ = 0;  // the row's top in the page: kept while a printed sheet turns
    std::pair<int, int> selection_;
    winplat::GdiObject<HBRUSH> pageBrush_, shadowBrush_, paragraphBrush_, borderBrush_;
};

// A row with no background of its own takes the style's background; a row that has one hides the
// page backdrop until Run shows it again. Marker colour 255 means the text colour, and rowPage_
// turns the row's view top back into page space.
DocumentView::RowPaint::RowPaint(DocumentView& view, HDC device, uint16_t row, const RECT& clip)
    : v_(view), device_(device), row_(row), clip_(clip), r_(view.rows_[row]), lm_(view.style_.LeftMargin()),
      rm_(view.style_.RightMargin()), tm_(view.style_.TopMargin()) {
    v_.GetRowFormat(row_, format_);
    frame_ = FrameGeometryOf(format_, RowInsetsOf(format_));
    if (format_.colours.background == ColourPair::kNone) format_.colours.background = v_.style_.backgroundColour;
    else v_.background_.SetShown(false);
    if (format_.marker.kind != 0 && format_.marker.colour == 255) format_.marker.colour = format_.colours.text;
    markerSpace_ = v_.markerSpace(row_, format_, device_, &marker_);
    rowPage_ = int64_t{v_.GetRowTop(row_)} + v_.scrollY_ - tm_;
    selection_ = v_.selectionPart(row_);
    const ColourTable& colours = v_.colours();
    pageBrush_.reset(CreateSolidBrush(v_.pageColour()));
    if (frame_.shadowColour != Shadow::kNone) shadowBrush_.reset(CreateSolidBrush(colours.GetColour(frame_.shadowColour)));
    // Only a bordered paragraph's frame pieces fill with these.
    if (frame_.sides != 0) {
        paragraphBrush_.reset(CreateSolidBrush(colours.GetColour(format_.colours.background)));
        borderBrush_.reset(CreateSolidBrush(colours.GetColour(format_.border.bytes[2])));
    }
}

void DocumentView::RowPaint::mark(const RowMark& m) {
    const int x = bandX(m.part.left);
    const int width = bandWidth(m.part);
    const int top = screenY(m.part.top);
    const int bottom = screenY(int64_t{m.part.top} + m.part.height);
    if (outsideClip(top, bottom)) return;
    // Fill always paints page colour and PageFill only where the backdrop is shown; Room fills
    // whether or not it is shown, and it is m.part.width wide rather than the band width.
    switch (m.kind) {
        case RowMark::Kind::Piece: {
            FramePiece piece = m.piece;
            piece.x = x;
            piece.width = width;
            piece.top = top;
            const FrameBrushes brushes{pageBrush_.get(), shadowBrush_.get(), paragraphBrush_.get(), borderBrush_.get()};
            PaintFrameLine(device_, frame_, piece, brushes, &v_.background_);
            break;
        }
        case RowMark::Kind::Fill: FillSolid(device_, x, top, x + width, bottom, pageBrush_.get()); break;
        case RowMark::Kind::PageFill: {
            const RECT box{x, top, x + width, bottom};
            v_.background_.FillIfShown(device_, box, pageBrush_.get());
            break;
        }
        case RowMark::Kind::Room: {
            // Beside the span: no wider than the gap, since an object may stand next to it. The
            // page's background shows there whatever the row's own colour.
            const RECT box{x, top, x + m.part.width, bottom};
            v_.background_.Fill(device_, box, pageBrush_.get());
            break;
        }
    }
}

// The line in its band's mode: over an object behind the text it leaves the object showing; a
// line across the seam of two such bands is drawn in each band's mode within that band's part.
void DocumentView::RowPaint::paintShape(PlacedLine& line, int x, int y, int width) {
    const auto paint = [&](bool overObject) {
        // TRANSPARENT leaves the object behind the line showing between the glyphs.
        SetBkMode(device_, overObject ? TRANSPARENT : OPAQUE);
        line.shape.PaintLine(static_cast<int16_t>(x), static_cast<int16_t>(y), line.leading, static_cast<int16_t>(width));
    };
    if (!line.seam) {
        paint(line.overObject);
        return;
    }
    const int left = bandX(line.seamRest.left);
    const int top = screenY(line.seamRest.top);
    const RECT rest{left, top, left + line.seamRest.width, screenY(int64_t{line.seamRest.top} + line.seamRest.height)};
    {
        ClipScope inRest(device_);
        inRest.Intersect(rest);
        paint(line.seamOverObject);
    }
    ClipScope outside(device_);
    outside.Exclude(rest);
    paint(line.overObject);
}

void DocumentView::RowPaint::line(PlacedLine& line, bool first) {
    // The sheet turns before the line is drawn, so the line lands on the new sheet.
    if (line.turnsSheet && v_.breaksPrintedSheets()) v_.turnPrintedSheet(device_, rowPage_ + line.sheetTop);
    line.shape.SetDevice(device_);
    const int y = screenY(line.top);
    const int x = bandX(line.textX + line.inkLeft);
    // The marker position comes from the first line even when that line is outside the clip,
    // because marker() draws after the loop. A centred line takes its left extent and other
    // alignments the first-line indent, and markerY lines the marker's baseline up with the text.
    if (first) {
        const auto [left, right] = line.shape.GetLineExtent();
        (void)right;
        markerX_ = bandX(line.textX) - markerSpace_ + ((format_.alignment & 3) == TextFormatter::kCentred ? left : format_.indents.firstLine);
        markerY_ = y + line.shape.Metrics().ascent + line.leading - marker_.Ascent();
    }
    if (outsideClip(y, y + line.height)) return;
    // A negative ink width lets the line run to the content's right edge, as bandWidth does.
    const int width = line.inkWidth >= 0 ? line.inkWidth : std::max<int>(line.width, v_.contentWidth_ - lm_ - rm_ - line.textX);
    paintShape(line, x, y, width);
    // Marked ranges are inverted first and then the selection; invertPart does nothing for a range
    // that misses the line.
    for (const auto& [start, end] : r_.marked) v_.invertPart(line.shape, start, end, line.start, line.chars, x, y, line.leading);
    if (selection_.first >= 0)
        v_.invertPart(line.shape, static_cast<uint16_t>(selection_.first), static_cast<uint16_t>(selection_.second), line.start,
                      line.chars, x, y, line.leading);
}

void DocumentView::RowPaint::marker() {
    if (format_.marker.kind == 0) return;
    // The tree icon painter is used only for rows of the global default style, and only once one
    // has been set.
    if (r_.record.Style() == StyleSheet::kGlobalDefault && treeIconPainter()) treeIconPainter()(device_, markerX_, markerY_, format_);
    else marker_.Draw(device_, markerX_, markerY_, v_.colours());
}

void DocumentView::RowPaint::Run() {
    std::vector<PlacedLine>& lines = r_.placement.lines;
    const std::vector<RowMark>& marks = r_.placement.marks;
    size_t next = 0;
    // The loop runs one step past the last line so marks recorded after it get painted; it halts
    // at the first PageFill, so that mark and all marks after it wait until the marker is drawn.
    for (size_t i = 0; i <= lines.size(); ++i) {
        // Marks before the line, in the order the layout recorded them; the page fills of the
        // space after the row come after its marker.
        for (; next < marks.size() && marks[next].beforeLine <= i && marks[next].kind != RowMark::Kind::PageFill; ++next)
            mark(marks[next]);
        if (i < lines.size()) line(lines[i], i == 0);
    }
    marker();
    v_.background_.SetShown(true);
    // The window is never erased: the space after is painted as page, as the space before is.
    for (; next < marks.size(); ++next) mark(marks[next]);
}

void DocumentView::Paint(HDC device, uint16_t row, const RECT& clip) {
    // Table rows are painted by their table, not from a placement.
    if (rows_[row].record.Flags() & RowRecord::kTableBit) {
        paintTableRow(device, row, clip);
        return;
    }
    RowPaint(*this, device, row, clip).Run();
}

// With the selection from row 2 position 5 to row 4 position 3, row 2 gives (5, its text length),
// row 3 (0, its length) and row 4 (0, 3).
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
    // A line starting at 10 with 8 bytes covers 10 to 18; the range [12, 30) gives from 2 and to
    // min(8, 20) = 8.
    if (!(start < lineStart + lineBytes && lineStart < end)) return;
    const size_t from = start > lineStart ? start - lineStart : 0;
    const size_t to = std::min<size_t>(lineBytes, end - lineStart);
    line.InvertRange(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(leading),
                     static_cast<uint16_t>(from), static_cast<uint16_t>(to));
}

void DocumentView::InvertRange(uint16_t startRow, uint16_t startPos, uint16_t endRow, uint16_t endPos, bool show) {
    (void)show;
    // show is ignored: every row in the range is invalidated across the full visible width, and
    // rows above the view are skipped until one starts below it.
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

void DocumentView::HideCaretMarker(bool keep) {
    // The marker box is erased and repainted at once; with keep the marker's row position stays
    // for the next hide.
    if (window_ && markerY_ != kNoMarker) {
        const int x = style_.LeftMargin() - scrollX_ - 8;
        RECT box{x, markerY_, x + kMarkerWidth, markerY_ + kMarkerHeight};
        InvalidateRect(window_, &box, TRUE);
        UpdateWindow(window_);
    }
    if (!keep) markerY_ = kNoMarker;
}

}  // namespace lect32
