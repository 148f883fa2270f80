/*
 * Lays the banner's title out as one paragraph in its style, to measure its height and to paint it
 * with its background, its frame and its inverted search hits. Measure and Paint take one path:
 * format() gives the style's format scaled by the zoom, boxOf turns its indents, spacing and frame
 * into the area the lines break in, and forEachLine lays the text out line by line through the
 * shared formatter. Paint draws the frame and its default area from height_ as the last Measure
 * left it. So Measure comes first after any change of text, style, width or zoom.
 */
#include "page/view/banner.h"

#include <algorithm>
#include <memory>

#include "page/model/page_style.h"
#include "pixmill/pixmill.h"
#include "text/colour_table.h"
#include "text/font_cache.h"
#include "text/style_sheet.h"
#include "text/text_formatter.h"
#include "text/text_parts.h"
#include "winplat/gdi.h"
#include "winplat/owners.h"

namespace lect32 {

namespace {

// The paragraph frame: sides (bits 1 left, 2 right, 4 top, 8 bottom), line width, colour and
// spacing between the frame and the text.
constexpr uint8_t kLeftSide = 1, kRightSide = 2, kTopSide = 4, kBottomSide = 8;

int FrameSides(const TextFormat& format) { return format.border.bytes[0] & 0x0F; }
int FrameWidth(const TextFormat& format) { return format.border.bytes[1]; }
// The frame step is what each framed side takes from the text area: the line width plus its
// spacing. For example, width 2 with spacing 3 takes 5.
int FrameStep(const TextFormat& format) { return format.border.bytes[1] + format.border.bytes[3]; }

void FillSolid(HDC device, const RECT& rect, COLORREF colour) {
    winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(device, &rect, brush.get());
}

// The device the banner works on: the one given, else its window's for the scope.
class BannerDevice {
public:
    // Without a given device, the window's device is borrowed for the lifetime of the
    // BannerDevice. Measure checks for a null device.
    BannerDevice(HDC given, HWND window) : dc_(given) {
        if (!dc_) {
            borrowedDc_ = std::make_unique<winplat::BorrowedDc>(window);
            dc_ = borrowedDc_->get();
        }
    }
    HDC get() const { return dc_; }

private:
    HDC dc_;
    // Held by pointer, not in an optional: optimising g++ takes the optional's unset members for
    // uninitialised reads.
    std::unique_ptr<winplat::BorrowedDc> borrowedDc_;
};

}  // namespace

// parts_ is a reference bound once here. Every layout uses the text parts it names, so they must
// outlive the banner.
Banner::Banner(BannerServices services) : services_(services), parts_(HandedTextParts(services.text)) { Reset(); }

const StyleSheet& Banner::styles() const { return services_.styles ? *services_.styles : parts_.styleSheet; }

const ColourTable& Banner::colours() const {
    static const ColourTable none;
    // A static empty table stands in when no colours were handed in, so callers always get a
    // reference.
    return services_.colours ? *services_.colours : none;
}

void Banner::Reset() {
    text_.clear();
    bannerOn_ = 0;
    height_ = 0;
    zoomNumerator_ = 0;
    zoomDenominator_ = 0;
    found_.clear();
}

// The text is cut by bytes: a 300-byte title keeps its first 255 bytes.
void Banner::SetText(std::string_view text) { text_.assign(text.substr(0, std::min(text.size(), kMaxText))); }

void Banner::SetZoom(int16_t numerator, int16_t denominator) {
    zoomNumerator_ = numerator;
    zoomDenominator_ = denominator;
}

void Banner::SetStyle(const PageStyle& style) {
    // group20[0] switches the banner on and group20[1] names its style. kNoStyle in that field
    // keeps the banner hidden (see Shown).
    bannerOn_ = style.group20[0];
    bannerStyle_ = style.group20[1];
    backColour_ = style.backgroundColour;
}

TextFormat Banner::format() const {
    TextFormat format;
    styles().GetStyleFormat(bannerStyle_, format);
    // The zoom's ratio scales the spacing and indents; character sizes keep theirs (the
    // resolution scales text), rather than scaled to nothing.
    if (zoomNumerator_ != 0) format.ScaleByZoom(zoomNumerator_ * 100 / std::max<int16_t>(zoomDenominator_, 1), 100);
    return format;
}

Banner::Box Banner::boxOf(const TextFormat& format) const {
    Box box;
    box.left = format.indents.left;
    box.top = format.spacing.before;
    box.available = width_ - format.indents.left - format.indents.right;
    const int sides = FrameSides(format);
    const int c = FrameStep(format);
    // Left moves the text in and narrows it; right only narrows it; top pushes the text down and
    // adds frame height; bottom only adds height. For example, width 400, indents 10 and 10, left
    // and right sides with step 5: available 370, left 15.
    if (sides & kLeftSide) box.available -= c, box.left += c;
    if (sides & kRightSide) box.available -= c;
    if (sides & kTopSide) box.frameHeight += c, box.top += c;
    if (sides & kBottomSide) box.frameHeight += c;
    // Without a resolution in the parts' settings, 96 dots per inch is assumed for the extra
    // leading.
    box.leading = format.GetExtraLeading(parts_.settings.resolution ? parts_.settings.resolution : 96);
    return box;
}

int Banner::forEachLine(const TextFormat& format, const Box& box,
                        const std::function<void(LaidOutLine&, size_t, int)>& each) const {
    // The formatter belongs to the shared text parts reached through a reference, which is why
    // this const method can drive it.
    TextFormatter& formatter = parts_.formatter;
    formatter.BeginParagraph(format);
    // Tab stops left in the shared formatter are cleared, so the title lays out without any.
    formatter.Tabs().SetStops({});
    const std::span<const uint8_t> text(reinterpret_cast<const uint8_t*>(text_.data()), text_.size());
    // Only the alignment's two low bits are used.
    const auto alignment = static_cast<TextFormatter::Alignment>(format.alignment & 3);
    int height = 0;
    size_t start = 0;
    while (start < text.size()) {
        LineOptions options;
        options.left = start == 0 ? format.indents.firstLine : format.indents.furtherLines;
        // A negative available width is passed as 0.
        LaidOutLine line = LayOutLine(formatter, text.subspan(start), std::max(box.available, 0), alignment, options);
        if (line.Bytes() == 0) break;  // nothing fits: the rest is not shown
        each(line, start, box.top + height);
        // Leading is added after every line, the last one included.
        height += line.Height() + box.leading;
        start += line.Bytes();
    }
    formatter.EndParagraph();
    return height;
}

int16_t Banner::Measure(HDC device) {
    if (!Shown()) {
        height_ = 0;
        return 0;
    }
    BannerDevice dc(device, window_);
    if (!dc.get()) return height_ = 0;
    winplat::Selection systemFont(dc.get(), GetStockObject(SYSTEM_FONT));
    TextFormatter& formatter = parts_.formatter;
    formatter.SetDC(dc.get());
    formatter.SetColourTable(&colours());
    const TextFormat f = format();
    const Box box = boxOf(f);
    const int lines = forEachLine(f, box, [](LaidOutLine&, size_t, int) {});
    formatter.ReleaseFonts();
    // For example, two lines of 16 with leading 2, top and bottom sides of step 5, and spacing 4
    // before and 6 after: 36 + 10 + 10 = 56.
    height_ = static_cast<int16_t>(lines + box.frameHeight + f.spacing.before + f.spacing.after);
    return height_;
}

// Each side is a band of the line width along the banner's full width and its measured height, in
// the border's colour index.
void Banner::paintFrame(HDC device, const TextFormat& format, int x, int y) const {
    const int sides = FrameSides(format);
    if (sides == 0) return;
    const int w = FrameWidth(format);
    const COLORREF colour = colours().GetColour(format.border.bytes[2]);
    if (sides & kLeftSide) FillSolid(device, RECT{x, y, x + w, y + height_}, colour);
    if (sides & kRightSide) FillSolid(device, RECT{x + width_ - w, y, x + width_, y + height_}, colour);
    if (sides & kTopSide) FillSolid(device, RECT{x, y, x + width_, y + w}, colour);
    if (sides & kBottomSide) FillSolid(device, RECT{x, y + height_ - w, x + width_, y + height_}, colour);
}

// Each found range is clipped to this line's bytes [start, start + n) and inverted in offsets from
// the line's start. For example, a 20-byte line at 10 and a range 5..14 give first 0, end 4.
void Banner::invertFound(LaidOutLine& line, size_t start, int x, int top, int leading) const {
    const size_t n = line.Bytes();
    for (const FoundRange& range : found_) {
        if (range.end <= start || range.start >= start + n) continue;
        const size_t first = range.start > start ? range.start - start : 0;
        const size_t end = std::min(n, size_t{range.end} - start);
        line.InvertRange(static_cast<int16_t>(x), static_cast<int16_t>(top), static_cast<int16_t>(leading),
                         static_cast<uint16_t>(first), static_cast<uint16_t>(end));
    }
}

void Banner::Paint(HDC device, int x, int y) {
    PAINTSTRUCT ps{};
    RECT area{0, 0, width_, height_};
    // With no device, this paints the banner's own window for WM_PAINT and fills only its invalid
    // area. Otherwise the whole banner is filled.
    const bool begun = device == nullptr;
    if (begun) {
        device = BeginPaint(window_, &ps);
        area = ps.rcPaint;
    }
    if (!device) return;
    // On 8-bit displays the palette is set before any colour is drawn.
    if (GetDeviceCaps(device, BITSPIXEL) == 8) PXLSet256PaletteToDC(device, 0);
    if (!Shown()) {
        height_ = 0;
    } else {
        const TextFormat f = format();
        // A style without a background colour takes the page's background.
        const uint8_t back = f.colours.background == ColourPair::kNone ? backColour_ : f.colours.background;
        winplat::Selection systemFont(device, GetStockObject(SYSTEM_FONT));
        FillSolid(device, RECT{x, y + area.top, x + width_, y + area.bottom}, colours().GetColour(back));
        // Transparent mode keeps the text from painting its own background over the fill; the
        // earlier mode is restored after the lines are drawn.
        const int modeBefore = SetBkMode(device, TRANSPARENT);
        paintFrame(device, f, x, y);
        TextFormatter& formatter = parts_.formatter;
        formatter.SetDC(device);
        formatter.SetColourTable(&colours());
        const Box box = boxOf(f);
        forEachLine(f, box, [&](LaidOutLine& line, size_t start, int top) {
            const int left = x + box.left;
            line.SetGroundFilled(true);  // on its own colour, filled above: kept on paper too
            line.PaintLine(static_cast<int16_t>(left), static_cast<int16_t>(y + top), static_cast<int16_t>(box.leading),
                           static_cast<int16_t>(box.available));
            // Hits are inverted after their line is painted, so they show over its text.
            invertFound(line, start, left, y + top, box.leading);
        });
        formatter.ReleaseFonts();
        SetBkMode(device, modeBefore);
    }
    if (begun) EndPaint(window_, &ps);
}

void Banner::MarkFoundWords(size_t words, const BannerWordFinder& find) {
    found_.clear();
    const std::span<const uint8_t> text(reinterpret_cast<const uint8_t*>(text_.data()), text_.size());
    for (size_t word = 0; word < words; ++word) {
        size_t from = 0;
        // For each word, the search goes on from past the last hit. A hit that is empty, starts
        // before 'from' or runs past the text ends that word's search, so a finder cannot keep the
        // loop going.
        while (from <= text.size()) {
            const std::optional<FoundRange> hit = find(word, text, from);
            if (!hit || hit->end <= hit->start || hit->start < from || hit->end > text.size()) break;
            found_.push_back(*hit);
            // The next search starts one byte past the hit: a hit 4..9 continues at 10.
            from = size_t{hit->end} + 1;
        }
    }
}

}  // namespace lect32
