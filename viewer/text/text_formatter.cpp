/*
 * Lays out a paragraph line by line on a device context. BeginParagraph seeds stacks of fonts,
 * colours, shadows and links with the paragraph's values. split then walks a line's bytes:
 * printable runs become measured TextSegments, control sequences push stack entries, and items_
 * with the parallel itemLengths_ records the order. Between lines, keepInForce keeps only the
 * entries in force; SplitIntoSegmentsAgain rolls back to them so the same line can be cut at
 * another width. Each stacked font is held from the FontCache and given back when it leaves the
 * stack.
 */
#include "text/text_formatter.h"

#include <algorithm>
#include <cstdlib>

#include "text/code_edits.h"
#include "text/control_codes.h"
#include "text/text_settings.h"
#include "winplat/base.h"
#include "winplat/owners.h"
#include "winplat/draw.h"
#include "winplat/gdi.h"
#include "winplat/text.h"

namespace lect32 {
namespace {

constexpr uint8_t kSpace = ' ';
constexpr uint8_t kNoBreakSpace = 160;
constexpr size_t kMaxLineText = 0xFFFF;  // segment offsets are 16-bit
constexpr int kPointsPerInch = 72;

int ShiftOffset(int points, int pixels) {
    // Below 8 points the shift is a fixed 3 pixels; larger fonts take 40% (up to 11 points) or 30%
    // of their pixel height.
    if (points <= 7) return 3;
    return MulDiv(pixels, points <= 11 ? 4 : 3, 10);
}

}  // namespace

int CountSpaces(std::span<const uint8_t> bytes) {
    return static_cast<int>(
        std::count_if(bytes.begin(), bytes.end(), [](uint8_t b) { return b == kSpace || b == kNoBreakSpace; }));
}

int BaselineShift(const CharFormat& format, int pixelsPerInch) {
    const bool raised = format.TestFlag(CharFormat::kRaised);
    if (!raised && !format.TestFlag(CharFormat::kLowered)) return 0;
    // Size 15 at 96 dpi is 20 pixels, so the offset is 6; raised text moves by -7 and lowered text
    // by 5.
    const int offset = ShiftOffset(format.size, MulDiv(format.size, pixelsPerInch, kPointsPerInch));
    return raised ? -(offset + 1) : offset - 1;
}

TextFormatter::TextFormatter(FontCache& fonts, const LinkColours& links, TextSettings& settings)
    : tabs_(settings) {
    fontCache_ = &fonts;
    linkColours_ = &links;
    settings_ = &settings;
    format_.SetParagraphDefaults();
}

void TextFormatter::SetDC(HDC device) { dc_ = device; }

// ---- stacks ---------------------------------------------------------------------------------

void TextFormatter::pushFont(const CharFormat& asked) {
    // Starts from the paragraph's character format and overrides only the fields the code sets.
    CharFormat format = format_.chars;
    if (asked.font != CharFormat::kUnsetFont) format.font = asked.font;
    if (asked.HasSize()) format.size = asked.size;
    if (asked.weightClass != CharFormat::kUnsetWeight) format.weightClass = asked.weightClass;
    if (!asked.TestFlag(CharFormat::kFlagsUnset)) format.flags = asked.flags;

    CharFormat zoomed = format;
    const int zoom = settings_->zoom;
    // Only the font asked of the cache is zoomed. The stored format keeps the unzoomed size for
    // the baseline shift and underline.
    if (zoom != 0 && zoom != 100) zoomed.size = static_cast<int16_t>(MulDiv(format.size, zoom, 100));

    StackedFont entry;
    entry.format = format;
    entry.font = fontCache_->GetFont(dc_, zoomed);
    entry.shift = BaselineShift(format, settings_->resolution ? settings_->resolution : 96);
    fonts_.push_back(std::move(entry));
    // The new font must be selected before GetTextMetricsA so that the metrics are its own.
    selectFont(fonts_.size() - 1);
    StackedFont& top = fonts_.back();
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc_, &metrics);
    top.ascent = metrics.tmAscent;
    top.descent = metrics.tmDescent;
    top.averageWidth = metrics.tmAveCharWidth;
    ABC abc{};
    // The flag records whether ABC widths are available, which measure needs for the overhang; it
    // is never set for a print device.
    top.abcWidths = !settings_->printDevice && GetCharABCWidthsA(dc_, 'A', 'A', &abc);
}

void LaidOutLine::selectFont(size_t index) {
    if (index >= fonts_.size() || index == selectedFont_) return;
    // An entry without a font falls back to the stock system font.
    const HFONT font = fonts_[index].font ? fonts_[index].font->get() : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    const HGDIOBJ before = SelectObject(dc_, font);
    // Records only the first earlier selection, which tells ReleaseFonts that a font was selected.
    if (!fontBeforePush_) fontBeforePush_ = before;
    selectedFont_ = index;
}

void TextFormatter::raiseMetrics(const StackedFont& font, const Shadow& shadow) {
    // A raised font has a negative shift: ascent 12 with shift -6 gives 18.
    int ascent = font.ascent - font.shift;
    int descent = font.descent + font.shift;
    if (shadow.colour != Shadow::kNone) {
        if (shadow.dy > 0) descent += shadow.dy;
        if (shadow.dy < 0) ascent -= shadow.dy;
    }
    metrics_.ascent = std::max(metrics_.ascent, ascent);
    metrics_.descent = std::max(metrics_.descent, descent);
}

void TextFormatter::resetMetrics() {
    metrics_ = LineMetrics{};
    // Metrics restart from the first font and shadow on the stacks, which are those in force at
    // the line's start.
    if (!fonts_.empty()) raiseMetrics(fonts_.front(), shadows_.empty() ? Shadow{} : shadows_.front());
}

void TextFormatter::ReleaseFonts() {
    if (fontBeforePush_) SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    fontBeforePush_ = nullptr;
    // SIZE_MAX makes the next selectFont select whatever index it is given.
    selectedFont_ = SIZE_MAX;
    for (const StackedFont& font : fonts_) fontCache_->ReleaseFont(font.font);
    fonts_.clear();
}

void TextFormatter::BeginParagraph(const TextFormat& format) {
    ReleaseFonts();
    format_ = format;
    colours_.assign(1, format_.colours);
    shadows_.assign(1, format_.shadow);
    links_.clear();
    // A link carried from earlier text starts the paragraph with one open entry; carriedLinks_
    // counts the entries the rollback keeps.
    linkOpen_ = format_.present[kItemLinkStart];
    if (linkOpen_) links_.push_back(LinkEntry{});
    carriedLinks_ = static_cast<int>(links_.size());
    pushFont(format_.chars);
    // Items always begin with three zero-length entries for the colour, shadow and font in force.
    items_ = {kItemColours, kItemShadow, kItemFont};
    itemLengths_.assign(3, 0);
    segments_.clear();
    resetMetrics();
}

// A copy is passed because BeginParagraph assigns format_ from its argument.
void TextFormatter::EndParagraph() { BeginParagraph(TextFormat(format_)); }

// What is in force where the last line ended becomes the first entry of each stack for the next.
void TextFormatter::keepInForce() {
    // Scans back to the fourth item; the last link start or end seen decides whether a link stays
    // open.
    for (size_t i = items_.size(); i-- > 3;) {
        if (items_[i] == kItemLinkStart || items_[i] == kItemLinkEnd) {
            linkOpen_ = items_[i] == kItemLinkStart;
            break;
        }
    }
    if (fonts_.size() > 1) {
        // The surviving font is selected first so that no released font is left selected in the
        // DC.
        selectFont(fonts_.size() - 1);  // the font in force stays selected while the others go
        for (size_t i = 0; i + 1 < fonts_.size(); ++i) fontCache_->ReleaseFont(fonts_[i].font);
        fonts_.erase(fonts_.begin(), fonts_.end() - 1);
        selectedFont_ = 0;
    }
    if (colours_.size() > 1) colours_.erase(colours_.begin(), colours_.end() - 1);
    if (shadows_.size() > 1) shadows_.erase(shadows_.begin(), shadows_.end() - 1);
    if (!linkOpen_) links_.clear();
    if (links_.size() > 1) links_.erase(links_.begin(), links_.end() - 1);
    carriedLinks_ = static_cast<int>(links_.size());
    // 0 when no link is open, 2 when the open link's kind is 3, else 1.
    lineLinkState_ = !linkOpen_ || links_.empty() ? 0 : links_.back().kind == 3 ? 2 : 1;
}

void TextFormatter::ScanControlCodes(std::span<const uint8_t> text, TextFormat& format) {
    CharFormat chars;
    ColourPair colours;
    Shadow shadow;
    bool linkOpen = false;
    // For each kind, only the last sequence counts, because each one overwrites the one before.
    ForEachSequence(text, [&](size_t at, size_t length) {
        // The payload leaves out the sequence's first and last bytes.
        winplat::ByteReader payload(text.subspan(at + 1, length - 2));
        switch (text[at]) {
            case kCodeCharFormat: chars = CharFormat::Read(payload); break;
            case kCodeColourPair: colours = ColourPair::Read(payload); break;
            case kCodeShadow: shadow = Shadow::Read(payload); break;
            case kCodeLinkStart: linkOpen = true; break;
            case kCodeLinkEnd: linkOpen = false; break;
            default: break;
        }
    });
    if (!chars.IsUnset()) {
        format.chars = chars;
        format.present[kPartChar] = true;
    }
    if (!colours.IsUnset()) {
        format.colours = colours;
        format.present[kPartColours] = true;
    }
    // A shadow is reported only when it has a colour.
    if (shadow.colour != Shadow::kNone) {
        format.shadow = shadow;
        format.present[kPartShadow] = true;
    }
    if (linkOpen) format.present[kItemLinkStart] = true;
}

// ---- measuring ------------------------------------------------------------------------------

int LaidOutLine::measure(size_t start, size_t count, const Shadow& shadow, TextSegment* into) {
    if (into) {
        into->overhang = 0;
        into->lastFullWidth = 0;
    }
    if (count == 0) return 0;
    const char* bytes = reinterpret_cast<const char*>(text_.data() + start);
    SIZE extent{};
    GetTextExtentPoint32A(dc_, bytes, static_cast<int>(count), &extent);
    int width = extent.cx;
    // The overhang is worked out only when ABC widths exist and a segment is asked for.
    if (selectedFont_ < fonts_.size() && fonts_[selectedFont_].abcWidths && into) {
        const uint8_t last = text_[start + count - 1];
        ABC abc{};
        if (GetCharABCWidthsA(dc_, last, last, &abc) && abc.abcC < 0) {
            // With A = 1, B = 8, C = -2 the last character is 7 wide and overhangs by 2.
            into->lastFullWidth = abc.abcA + static_cast<int>(abc.abcB) + abc.abcC;
            into->overhang = -abc.abcC;
        }
    }
    // A shadow widens the run by its horizontal offset in either direction.
    if (shadow.colour != Shadow::kNone) width += std::abs(shadow.dx);
    return width;
}

const StackedFont& LaidOutLine::UnderlineOf(size_t index) {
    StackedFont& font = fonts_.at(index);
    // The result is cached: a negative offset means it is not yet worked out.
    if (font.underlineOffset >= 0) return font;
    const TextSettings settings = this->settings();
    if (settings.printDevice) {
        // Size 12 at 300 dpi: h = 50, so the thickness is 2 and the offset 3.
        const int h = MulDiv(font.format.size, settings.resolution ? settings.resolution : 96, kPointsPerInch);
        // Never thinner than a row: h / 20 is 0 for fonts of 10 to 19 pixels.
        font.underlineThickness = std::max(h / 20, 1);
        font.underlineOffset = h / 15;
        return font;
    }
    font.underlineOffset = 2;
    font.underlineThickness = 1;
    CharFormat underlined = font.format;
    // Clears the unset marker and adds underline while keeping the other flags.
    underlined.flags = static_cast<uint8_t>((underlined.flags & ~CharFormat::kFlagsUnset) | CharFormat::kUnderline);
    const int zoom = settings.zoom;
    if (zoom != 0 && zoom != 100) underlined.size = static_cast<int16_t>(MulDiv(underlined.size, zoom, 100));
    if (!fontCache_) return font;
    const FontRef probeFont = fontCache_->GetFont(dc_, underlined);
    constexpr int kProbeWidth = 16, kProbeRows = 50;
    winplat::MemoryDc probe(CreateCompatibleDC(dc_));
    winplat::OwnedBitmap bitmap(CreateBitmap(kProbeWidth, kProbeRows, 1, 1, nullptr));
    if (!probe || !bitmap || !probeFont) return font;
    const winplat::Selection bitmapIn(probe.get(), bitmap.get());
    const winplat::Selection fontIn(probe.get(), probeFont->get());
    RECT all{0, 0, kProbeWidth, kProbeRows};
    FillRect(probe.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(probe.get(), RGB(0, 0, 0));
    SetBkMode(probe.get(), TRANSPARENT);
    // Drawing at y = -ascent puts the baseline on row 0, so the body of the "a" falls outside the
    // bitmap. The first inked row is then the underline's distance below the baseline.
    TextOutA(probe.get(), 0, -font.ascent, "a", 1);
    const auto rowInked = [&](int y) {
        for (int x = 0; x < kProbeWidth; ++x)
            if ((GetPixel(probe.get(), x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
        return false;
    };
    int row = 0;
    while (row < kProbeRows && !rowInked(row)) ++row;
    if (row < kProbeRows) {
        int end = row;
        while (end < kProbeRows && rowInked(end)) ++end;
        font.underlineOffset = row;
        // Ink that runs to the bottom row is taken as 1 pixel thick.
        font.underlineThickness = end == kProbeRows ? 1 : end - row;
    }
    fontCache_->ReleaseFont(probeFont);
    return font;
}

// ---- splitting ------------------------------------------------------------------------------

void TextFormatter::closeSegment(size_t start, size_t end, int& used, bool link) {
    TextSegment segment;
    // The 16-bit offsets hold because split caps the text at 0xFFFF bytes.
    segment.start = static_cast<uint16_t>(start);
    segment.length = static_cast<uint16_t>(end - start);
    segment.spaces = CountSpaces(text_.subspan(start, end - start));
    segment.width = measure(start, end - start, shadows_.back(), &segment);
    segment.link = link;
    used += segment.width;
    segments_.push_back(segment);
    items_.push_back(kItemText);
    itemLengths_.push_back(segment.length);
}

size_t TextFormatter::SplitIntoSegments(std::span<const uint8_t> text, int width) {
    // The stacks collapse to what the last line left in force before the next line is cut.
    keepInForce();
    return split(text, width);
}

// Each stack back to what was in force at the line's start (its first entry), so that a line cut
// once can be cut again at another width.
size_t TextFormatter::SplitIntoSegmentsAgain(std::span<const uint8_t> text, int width) {
    if (!fonts_.empty()) {
        selectFont(0);
        for (size_t i = 1; i < fonts_.size(); ++i) fontCache_->ReleaseFont(fonts_[i].font);
        fonts_.resize(1);
    }
    colours_.resize(std::min<size_t>(colours_.size(), 1));
    shadows_.resize(std::min<size_t>(shadows_.size(), 1));
    // Link entries go back to the carried count, with a negative count taken as 0.
    links_.resize(std::min(links_.size(), static_cast<size_t>(std::max(carriedLinks_, 0))));
    return split(text, width);
}

size_t TextFormatter::split(std::span<const uint8_t> text, int width) {
    text_ = text.first(std::min(text.size(), kMaxLineText));
    segments_.clear();
    items_ = {kItemColours, kItemShadow, kItemFont};
    itemLengths_.assign(3, 0);
    resetMetrics();
    // Measuring uses the font on top of the stack.
    selectFont(fonts_.size() - 1);
    if (text_.empty()) {
        // An empty line still yields one empty segment and text item, and returns 0.
        segments_.push_back(TextSegment{});
        items_.push_back(kItemText);
        itemLengths_.push_back(0);
        return 0;
    }
    // Tracks whether the text being cut belongs to a link, so that each segment is marked.
    bool open = linkOpen_;
    int used = 0;
    size_t start = 0;
    size_t at = 0;
    const auto addItem = [&](uint8_t kind, size_t bytes) {
        items_.push_back(kind);
        itemLengths_.push_back(static_cast<uint16_t>(bytes));
    };
    while (at < text_.size()) {
        const uint8_t byte = text_[at];
        if (byte >= 32) {
            if (width > 0 && byte == kSpace) {
                // A cheap average-width estimate comes first; exact measuring is done only once
                // the estimate reaches the width. Breaks are tried only at spaces and only when a
                // width is given.
                const int estimate = static_cast<int>(at + 1 - start) * fonts_.back().averageWidth;
                if (used + estimate >= width) {
                    TextSegment probe;
                    // An overflowing run closes with its space included, and the space's offset is
                    // returned as the break.
                    if (used + measure(start, at + 1 - start, shadows_.back(), &probe) >= width) {
                        closeSegment(start, at + 1, used, open);
                        return at;
                    }
                }
            }
            ++at;
            continue;
        }
        // Printable text before a control byte closes as its own segment.
        if (at > start) {
            closeSegment(start, at, used, open);
        }
        if (byte == '\t' || byte == '\n') {
            addItem(byte == '\t' ? kItemTab : kItemEnd, 1);
            // A newline ends the line, and the offset just past it is returned.
            if (byte == '\n') return at + 1;
            metrics_.tab = true;
            start = ++at;
            continue;
        }
        const size_t length = SequenceLength(text_, at);
        // A length of 0 marks a damaged sequence.
        if (length == 0) {
            addItem(kItemSkipped, 1);  // damaged: the byte is passed over, nothing read past the text
            start = ++at;
            continue;
        }
        winplat::ByteReader payload(text_.subspan(at + 1, length - 2));
        switch (byte) {
            case kCodeCharFormat:
                pushFont(CharFormat::Read(payload));
                raiseMetrics(fonts_.back(), shadows_.back());
                addItem(kItemFont, length);
                break;
            case kCodeColourPair: {
                ColourPair pair = ColourPair::Read(payload);
                // Parts of a colour pair left as kNone fall back to the paragraph's colours.
                if (pair.text == ColourPair::kNone) pair.text = format_.colours.text;
                if (pair.background == ColourPair::kNone) pair.background = format_.colours.background;
                colours_.push_back(pair);
                addItem(kItemColours, length);
                break;
            }
            case kCodeShadow: {
                Shadow shadow = Shadow::Read(payload);
                // A shadow without a colour restores the paragraph's shadow. kKeepColour keeps the
                // new offsets with the paragraph's shadow colour.
                if (shadow.colour == Shadow::kNone) shadow = format_.shadow;
                else if (shadow.colour == static_cast<uint8_t>(Shadow::kKeepColour)) shadow.colour = format_.shadow.colour;
                shadows_.push_back(shadow);
                raiseMetrics(fonts_.back(), shadow);
                addItem(kItemShadow, length);
                break;
            }
            case kCodeLinkStart:
                // The entry takes the sequence's third and then its second byte.
                links_.push_back(LinkEntry{text_[at + 2], text_[at + 1]});
                open = true;
                addItem(kItemLinkStart, length);
                break;
            case kCodeLinkEnd:
                open = false;
                addItem(kItemLinkEnd, length);
                break;
            default: addItem(kItemSkipped, length); break;
        }
        at += length;
        start = at;
    }
    if (at > start) {
        closeSegment(start, at, used, open);
    }
    // With a width, split returns every byte as consumed; without one, it returns the number of
    // items recorded.
    return width > 0 ? text_.size() : items_.size();
}

}  // namespace lect32
