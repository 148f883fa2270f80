// Painting of the line the formatter laid out: line and segment backgrounds, text in its font and
// colour, shadows, link colours and link underlines, and the repair of italic ends that the next
// segment's background covered.
#include <cstdlib>

#include "store/system/printing_state.h"
#include "text/colour_table.h"
#include "text/link_colours.h"
#include "text/text_formatter.h"
#include "text/text_settings.h"
#include "winplat/draw.h"
#include "winplat/gdi.h"
#include "winplat/module.h"
#include "winplat/owners.h"
#include "winplat/text.h"
#include "winplat/text_path.h"

namespace lect32 {
namespace {

// Printed text whose red, green and blue sum above this is forced to black: pure white sums to
// 765, and a grey of 210 in each channel sums to 630.
constexpr int kPrintWhiteLimit = 600;

const ColourTable& TableOr(const ColourTable* table) {
    // A missing colour table reads as a default-constructed one that lives for the whole run.
    static const ColourTable empty;
    return table ? *table : empty;
}

// A line no formatter laid out has no link colours: links keep the text's colour, underlined.
const LinkColours& LinksOr(const LinkColours* links) {
    static const LinkColours plain;
    return links ? *links : plain;
}

// The remembered last character of an italic segment, written again after the next segment.
struct OverhangChar {
    // Set by an italic segment that leaves its last character to be repainted, and cleared once
    // the next segment has drawn it.
    bool held = false;
    uint8_t byte = 0;
    size_t font = 0;
    COLORREF colour = 0;
    // x is relative to the line's start, and paint.x is added when the character is drawn; y is
    // the segment's text top.
    int x = 0, y = 0;
};

// Dashes and gaps of twice the thickness from x while x < end x.
template <class Draw>
void ForEachDash(int x, int endX, int thickness, Draw draw) {
    if (thickness <= 0) return;  // no dash to step by
    const int dash = 2 * thickness;
    // Each step draws a dash of 2*thickness, then skips a gap of the same length. With thickness 2
    // from x 0, dashes cover 0–4, 8–12 and so on. Only a dash's start is checked against endX.
    for (; x < endX; x += 2 * dash) draw(x, x + dash);
}

}  // namespace

COLORREF SetPrintableTextColor(HDC device, COLORREF colour, bool printing) {
    if (printing) {
        const int sum = GetRValue(colour) + GetGValue(colour) + GetBValue(colour);
        // Only a printing pass changes the colour; on screen, light text is drawn as it is.
        if (sum > kPrintWhiteLimit) colour = RGB(0, 0, 0);
    }
    return SetTextColor(device, colour);
}

COLORREF SetTextColorOver(HDC device, COLORREF colour, bool filledBackground, bool printing) {
    // Text on a fill keeps its colour, because the fill stands behind it; only text on the paper
    // goes through the printing check.
    return filledBackground ? SetTextColor(device, colour) : SetPrintableTextColor(device, colour, printing);
}

void DrawDashedLine(HDC device, int endX, int y, int thickness) {
    if (thickness == 0) return;
    POINT at{};
    // Moving to 0,0 returns the current position in 'at', and the next call moves back there. The
    // first dash therefore starts where the caller left the pen.
    MoveToEx(device, 0, 0, &at);
    MoveToEx(device, at.x, at.y, nullptr);
    ForEachDash(at.x, endX, thickness, [&](int from, int to) {
        LineTo(device, to, y);
        // After each dash, the pen jumps on by the dash length to leave an equal gap.
        MoveToEx(device, to + (to - from), y, nullptr);
    });
}

namespace {

// Puts one mark picture on the device: its mask ANDed first, then the picture ORed, each a
// monochrome bitmap painted black on white.
bool PutMark(HDC device, int x, int y, int rows, const char* picture, const char* mask) {
    const HINSTANCE module = GetModuleHandleA("lect32.exe");
    const winplat::OwnedBitmap image(LoadBitmapA(module, picture));
    const winplat::OwnedBitmap andMask(LoadBitmapA(module, mask));
    const winplat::MemoryDc source(CreateCompatibleDC(device));
    // The bitmaps and the memory DC are owned wrappers, freed on return. If any of them could not
    // be made, nothing is drawn.
    if (!image || !andMask || !source) return false;
    // With a white background and black text, the monochrome bitmaps blit as plain white and
    // black. The caller's colours are restored at the end.
    const COLORREF background = SetBkColor(device, RGB(255, 255, 255));
    const COLORREF text = SetTextColor(device, RGB(0, 0, 0));
    {
        const winplat::Selection selected(source.get(), andMask.get());
        // ANDing the mask first clears the mark's shape on the device and keeps what lies outside
        // it.
        BitBlt(device, x, y, kMarkWidth, rows, source.get(), 0, 0, SRCAND);
    }
    {
        const winplat::Selection selected(source.get(), image.get());
        // ORing the picture then paints the mark into the cleared shape.
        BitBlt(device, x, y, kMarkWidth, rows, source.get(), 0, 0, SRCPAINT);
    }
    SetTextColor(device, text);
    SetBkColor(device, background);
    return true;
}

}  // namespace

bool DrawTabMark(int kind, HDC device, int x, int y) {
    // Kind 0 draws the tab mark; every other kind draws the hard-space mark with its own row
    // count.
    if (kind == 0) return PutMark(device, x, y, kTabMarkRows, "TABCODE", "TABCODET");
    return PutMark(device, x, y, kHardSpaceMarkRows, "HSPACE", "HSPACET");
}

// The running state of one PaintLine pass. Each item changes it as the item is met, and
// paintSegment reads it.
struct LaidOutLine::PaintState {
    int x = 0;
    int top = 0;
    int baseline = 0;
    bool backgrounds = false;
    COLORREF textColour = 0;
    // The colour-table index of the current segment background; kNone means segments get no fill.
    uint8_t background = ColourPair::kNone;
    winplat::GdiObject<HBRUSH> segmentBrush;
    size_t font = 0;
    // The index into colours_ of the current colour pair, advanced by each colours item.
    int colour = 0;
    Shadow shadow;
    COLORREF shadowColour = 0;
    uint8_t link = 0;
    bool groundFilled = false;  // the text stands on a fill, not on the paper
    OverhangChar overhang;
};

bool LaidOutLine::printingNow() const { return OnPaper(printing_, settings_); }

void LaidOutLine::setTextColour(const PaintState& paint, COLORREF colour) {
    SetTextColorOver(dc_, colour, paint.groundFilled, printingNow());
}

void LaidOutLine::paintShadow(int x, int y, const char* bytes, int length) {
    // On screen, the shadow is plain text. When printing, the text becomes a path that is filled
    // with a brush of the current text colour.
    if (!printingNow()) {
        TextOutA(dc_, x, y, bytes, length);
        return;
    }
    BeginPath(dc_);
    TextOutA(dc_, x, y, bytes, length);
    EndPath(dc_);
    // The caller has set the text colour to the shadow colour, so the brush takes it.
    const winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(GetTextColor(dc_)));
    const winplat::Selection brushIn(dc_, brush.get());
    FillPath(dc_);
}

COLORREF LaidOutLine::colourOf(uint8_t index) const { return TableOr(colourTable_).GetColour(index); }

TextSettings LaidOutLine::settings() const { return settings_ ? *settings_ : TextSettings{}; }

COLORREF LaidOutLine::pairTextColour(int pair) const {
    const LinkColours& links = LinksOr(linkColours_);
    // When a link is already open as the line starts and a link colour is set, the link colour
    // replaces the first pair's text colour.
    if (lineLinkState_ != 0 && links.Colours()) return links.colour[0];
    return colourOf(colours_[static_cast<size_t>(pair)].text);
}

void LaidOutLine::PaintLine(int16_t x, int16_t top, int16_t leading, int16_t lineWidth) {
    const DeviceScope scope(*this);
    PaintState paint;
    paint.x = x;
    // Segment backgrounds are filled only when the page painter is not showing its own background
    // and the settings name no print device.
    paint.backgrounds = !(pagePainter_ && pagePainter_->BackgroundShown()) && !settings().printDevice;
    // The caller's background mode decides about fills: a TRANSPARENT mode on entry turns segment
    // fills off further down. Text itself is always drawn transparently.
    const int mode = GetBkMode(dc_);
    SetBkMode(dc_, TRANSPARENT);
    const uint8_t startState = lineLinkState_;
    paint.link = lineLinkState_;
    paint.textColour = pairTextColour(0);
    // The line counts as filled only when the device was opaque on entry, the paragraph has a
    // background and the page painter shows none of its own.
    const bool lineFilled = mode != TRANSPARENT && format_.colours.background != ColourPair::kNone &&
                            !(pagePainter_ && pagePainter_->BackgroundShown());
    paint.groundFilled = groundFilled_ || lineFilled;
    setTextColour(paint, paint.textColour);

    const COLORREF lineColour = colourOf(format_.colours.background);
    SetBkColor(dc_, lineColour);
    winplat::GdiObject<HBRUSH> lineBrush(CreateSolidBrush(lineColour));
    const winplat::Selection brushIn(dc_, lineBrush.get());
    if (mode != TRANSPARENT && format_.colours.background != ColourPair::kNone) {
        // The rectangle spans the leading plus the line's ascent and descent: with top 100,
        // leading 4, ascent 12 and descent 3, it runs from 100 to 119.
        RECT line{x, top, x + lineWidth, top + leading + metrics_.ascent + metrics_.descent};
        // With a page painter present, the painter decides whether the fill is shown.
        if (pagePainter_) pagePainter_->FillIfShown(dc_, line, lineBrush.get());
        else FillRect(dc_, &line, lineBrush.get());
    }
    if (mode == TRANSPARENT) paint.backgrounds = false;
    paint.top = top + leading;
    // With the numbers above, text starts at 104 and the baseline lies at 116.
    paint.baseline = paint.top + metrics_.ascent;
    paint.background = colours_.front().background;
    if (paint.backgrounds && paint.background != ColourPair::kNone)
        paint.segmentBrush.reset(CreateSolidBrush(colourOf(paint.background)));

    // Each counter starts one below its first entry, so that each item's pre-increment picks the
    // next entry. The first link-start item therefore takes entry carriedLinks_ of links_.
    int font = -1, shadow = -1, link = carriedLinks_ - 1;
    size_t segment = 0;
    for (size_t item = 1; item < items_.size(); ++item) {
        switch (items_[item]) {
            case kItemText:
                // The segment counter advances even past segments_.size(), so surplus text items
                // paint nothing. Only the last segment skips the italic overhang.
                if (segment < segments_.size()) paintSegment(segment, segment + 1 == segments_.size(), paint);
                ++segment;
                break;
            case kItemFont:
                paint.font = static_cast<size_t>(++font);
                selectFont(paint.font);
                break;
            case kItemColours: switchColours(++paint.colour, paint); break;
            case kItemShadow:
                paint.shadow = shadows_[static_cast<size_t>(++shadow)];
                if (paint.shadow.colour != Shadow::kNone) paint.shadowColour = colourOf(paint.shadow.colour);
                break;
            case kItemLinkStart:
                ++link;
                // Kind 3 links get state 2, which draws a dashed underline; every other kind gets
                // state 1 and a solid underline.
                lineLinkState_ = links_[static_cast<size_t>(link)].kind == 3 ? 2 : 1;
                paint.link = lineLinkState_;
                if (LinksOr(linkColours_).Colours()) {
                    paint.textColour = LinksOr(linkColours_).colour[0];
                    setTextColour(paint, paint.textColour);
                }
                break;
            case kItemLinkEnd:
                lineLinkState_ = paint.link = 0;
                // Closing a link restores the current pair's own text colour, whatever link colour
                // was in use.
                paint.textColour = colourOf(colours_[static_cast<size_t>(paint.colour)].text);
                setTextColour(paint, paint.textColour);
                break;
            default: break;
        }
    }
    // The entry state is restored so that repainting this line starts from the same link state.
    lineLinkState_ = startState;
}

void LaidOutLine::switchColours(int pair, PaintState& paint) {
    const ColourPair& colours = colours_[static_cast<size_t>(pair)];
    const LinkColours& links = LinksOr(linkColours_);
    // Inside a link with a link colour set, the link colour wins over the pair's text colour.
    paint.textColour = paint.link != 0 && links.Colours() ? links.colour[0] : colourOf(colours.text);
    setTextColour(paint, paint.textColour);
    paint.background = colours.background;
    // A pair without a background keeps the old brush, but paintSegment checks paint.background
    // first, so no fill is made.
    if (paint.backgrounds && colours.background != ColourPair::kNone)
        paint.segmentBrush.reset(CreateSolidBrush(colourOf(colours.background)));
}

// The link underline as a band of the font's underline rows, so that thick underlines keep their
// rows and their dash pattern exactly.
void LaidOutLine::underline(int fromX, int toX, int y, int thickness, uint8_t state, COLORREF colour) {
    winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    const auto band = [&](int from, int to) {
        RECT rows{from, y, to, y + thickness};
        FillRect(dc_, &rows, brush.get());
    };
    // State 2 draws dashes two thicknesses long; any other state draws one solid band.
    if (state == 2) ForEachDash(fromX, toX, thickness, band);
    else band(fromX, toX);
}

void LaidOutLine::paintSegment(size_t index, bool lastOfLine, PaintState& paint) {
    const TextSegment& s = segments_[index];
    const StackedFont& font = fonts_[paint.font];
    // Only text inside a link is underlined, and only when links are set to be underlined.
    const bool underlined = paint.link != 0 && LinksOr(linkColours_).linksUnderlined;
    int thickness = 0, offset = 0;
    if (underlined) {
        const StackedFont& geometry = UnderlineOf(paint.font);
        thickness = geometry.underlineThickness;
        offset = geometry.underlineOffset;
    }
    const int width = s.width + s.extra;
    // With baseline 116, shift 0, ascent 12 and descent 3, the box runs from 104 to 119.
    int top = paint.baseline + font.shift - font.ascent;
    const int bottom = paint.baseline + font.shift + font.descent;
    int u = paint.baseline - font.shift + offset;
    // The next TextOutA spreads s.extra units over s.spaces break characters. Justification is
    // reset afterwards so that later output is not stretched.
    SetTextJustification(dc_, s.extra, s.extra != 0 ? s.spaces : 0);
    const int segmentX = paint.x + s.x;
    if (paint.backgrounds && paint.background != ColourPair::kNone && paint.segmentBrush) {
        RECT box{segmentX, top, segmentX + width, bottom};
        FillRect(dc_, &box, paint.segmentBrush.get());
    }
    const char* bytes = reinterpret_cast<const char*>(text_.data() + s.start);
    const bool shadowed = paint.shadow.colour != Shadow::kNone;
    int textX = segmentX;
    if (shadowed) {
        // The shadow keeps to the room the offsets took: text right of a shadow thrown left, and
        // below one thrown up.
        const int dx = paint.shadow.dx, dy = paint.shadow.dy;
        // A shadow thrown left (dx -2) moves the text 2 right, and the shadow is drawn at the
        // segment's x. A shadow thrown up (dy -3) keeps the shadow at the old top and moves the
        // text and its underline 3 down. With dx 2 and dy 3, the text stays put and the shadow
        // goes to x+2, top+3.
        if (dx < 0) textX -= dx;
        const int shadowTop = dy < 0 ? top : top + dy;
        if (dy < 0) {
            top -= dy;
            u -= dy;
        }
        setTextColour(paint, paint.shadowColour);
        paintShadow(textX + dx, shadowTop, bytes, s.length);
        if (underlined)
            underline(textX + dx, textX + dx + width, u + (shadowTop - top), thickness, paint.link, paint.shadowColour);
        setTextColour(paint, paint.textColour);
    }
    TextOutA(dc_, textX, top, bytes, s.length);
    if (underlined) underline(textX, textX + width, u, thickness, paint.link, paint.textColour);
    if (s.extra != 0) SetTextJustification(dc_, 0, 0);

    // The italic character held from the previous segment is written again after this segment's
    // background fill has covered its overhang. Its own font and colour are used, and then the
    // current ones are selected back.
    if (paint.overhang.held) {
        const OverhangChar& held = paint.overhang;
        selectFont(held.font);
        setTextColour(paint, held.colour);
        TextOutA(dc_, paint.x + held.x, held.y, reinterpret_cast<const char*>(&held.byte), 1);
        selectFont(paint.font);
        setTextColour(paint, paint.textColour);
        paint.overhang.held = false;
    }
    // The last segment of the line holds nothing, since no later segment would repaint it. heldX
    // is the start of the last character: the segment's end minus that character's full width,
    // less a positive shadow dx.
    if (s.overhang > 0 && s.length > 0 && !lastOfLine) {
        int heldX = s.x + width - s.lastFullWidth;
        if (shadowed && paint.shadow.dx > 0) heldX -= paint.shadow.dx;
        paint.overhang = OverhangChar{true, text_[s.start + s.length - 1], paint.font, paint.textColour, heldX, top};
    }
}

void LaidOutLine::InvertRange(int16_t x, int16_t top, int16_t leading, uint16_t first, uint16_t end) {
    const DeviceScope scope(*this);
    // An empty or reversed range inverts nothing.
    if (first >= end) return;
    const int left = x + GetCharX(first).x;
    const int right = x + GetCharX(end).x;
    // DSTINVERT flips the pixels, so inverting the same range twice restores it.
    PatBlt(dc_, left, top, right - left, leading + metrics_.ascent + metrics_.descent, DSTINVERT);
}

void LinkColours::Init() {
    // Colour 1 is left as it was.
    colour[0] = kNone;
    linksTakeColour = true;
    linksUnderlined = true;
    mode = 0;
}

void LinkColours::SetColour(int which, uint8_t first, uint8_t second, uint8_t third) {
    // -1 and 255 both clear colour 0 and reset the mode; colour 1 is untouched.
    if (which == -1 || which == 255) {
        colour[0] = kNone;
        mode = 0;
        return;
    }
    // The first byte becomes the low byte: 255,0,0 gives 0x0000FF, which is red as a COLORREF. Any
    // other index is ignored.
    if (which == 0 || which == 1) colour[which] = first | second << 8 | third << 16;
}

}  // namespace lect32
