#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formatter_fixture.h"
#include "store/system/printing_state.h"
#include "text/paragraph_paint.h"
#include "text/text_parts.h"
#include "text_parts_in_force.h"

namespace lect32::test {
namespace {

// Pixels are compared against these exact values. The fixture's colour indices below must
// therefore come out as these colours.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 128, 0);

// Colour indices of the fixture's table.
constexpr uint8_t kBlackIndex = 0, kRedIndex = 2, kBlueIndex = 3, kGreenIndex = 4, kPaleIndex = 5;

// With leading 0 and the 20-pixel em, the line's baseline is at y 18 and a glyph box covers rows
// 4 to 17 and the first advance less one pixel.
class RunPainter : public FormatterFixture {
protected:
    // The order is fixed: Clear, then the mode, then Split, then LayoutLine, then PaintLine. With
    // right at 0, alignment has no extra space to hand out. The 200 passed to PaintLine bounds the
    // line background: the first test finds red at x 199 and white at x 200.
    void PaintOne(const std::string& text, int mode, int right = 0,
                  TextFormatter::Alignment alignment = TextFormatter::kLeft) {
        Clear();
        SetBkMode(dc_.get(), mode);
        Split(text);
        formatter_.LayoutLine(0, right, alignment, false);
        formatter_.PaintLine(0, 0, 0, 200);
    }
};

// The paragraph pair gives a red line background. The colour code then starts a second segment,
// "cd" at x 20 to 39, with a blue background. Pixels 9 and 29 are the gaps after the glyph boxes
// of "a" and "d". The device is left in TRANSPARENT mode even though it came in OPAQUE.
TEST_F(RunPainter, OpaqueDeviceGetsLineAndSegmentBackgroundsAndEndsTransparent) {
    paragraph_.colours = ColourPair{kBlackIndex, kRedIndex};
    PaintOne("ab" + ColourCode(kBlackIndex, kBlueIndex) + "cd", OPAQUE);
    EXPECT_EQ(Pixel(150, 23), kRed) << "line background over the whole line width and height";
    EXPECT_EQ(Pixel(199, 0), kRed);
    EXPECT_EQ(Pixel(200, 0), kWhite);
    EXPECT_EQ(Pixel(9, 10), kRed) << "the first segment's background between glyphs";
    EXPECT_EQ(Pixel(29, 10), kBlue);
    EXPECT_EQ(Pixel(4, 10), kBlack);
    EXPECT_EQ(GetBkMode(dc_.get()), TRANSPARENT);
}

// Pixel 24 falls inside the glyph box of "c", which starts at x 20, so it is ink and not
// background.
TEST_F(RunPainter, TransparentDeviceGetsNoBackgrounds) {
    paragraph_.colours = ColourPair{kBlackIndex, kRedIndex};
    PaintOne("ab" + ColourCode(kBlackIndex, kBlueIndex) + "cd", TRANSPARENT);
    EXPECT_EQ(Pixel(150, 23), kWhite);
    EXPECT_EQ(Pixel(9, 10), kWhite);
    EXPECT_EQ(Pixel(29, 10), kWhite);
    EXPECT_EQ(Pixel(24, 10), kBlack);
    EXPECT_EQ(GetBkMode(dc_.get()), TRANSPARENT);
}

// The second colour code gives "cd" a blue ground. Its background 255 falls back to the
// paragraph's none, so "ef" at x 40 to 59 gets no ground at pixel 49.
TEST_F(RunPainter, BackgroundNoneStopsSegmentBackgrounds) {
    paragraph_.colours = ColourPair{kBlackIndex, ColourPair::kNone};
    PaintOne("ab" + ColourCode(kBlackIndex, kBlueIndex) + "cd" + ColourCode(kBlackIndex, 255) + "ef", OPAQUE);
    EXPECT_EQ(Pixel(9, 1), kWhite) << "no line background for none";
    EXPECT_EQ(Pixel(29, 1), kBlue);
    EXPECT_EQ(Pixel(49, 1), kWhite) << "255 takes the paragraph's none: no background after";
}

// The text is justified to right edge 100. The blue background follows the segment over its extra
// pixels up to x 99 and stops at x 100. Pixel 25 is in the widened space between the words.
TEST_F(RunPainter, JustifiedSegmentBackgroundCoversItsExtraPixels) {
    paragraph_.colours = ColourPair{kBlackIndex, ColourPair::kNone};
    PaintOne(ColourCode(kBlackIndex, kBlueIndex) + "aa bb", OPAQUE, 100, TextFormatter::kJustified);
    EXPECT_EQ(formatter_.Segments()[0].extra, 55);
    EXPECT_EQ(Pixel(99, 1), kBlue);
    EXPECT_EQ(Pixel(100, 1), kWhite);
    EXPECT_EQ(Pixel(95, 10), kBlack) << "the second word moved right by the space's share";
    EXPECT_EQ(Pixel(25, 10), kBlue);
}

// The underline sits on rows 40 and 41. Its dotted period is 8 pixels: 4 on, then 4 off, as x % 8
// < 4 checks along the 56 pixels of "mmmm".
TEST_F(RunPainter, DottedLinkUnderlineHasAPeriodOfFourThicknesses) {
    paragraph_.chars.size = 30;  // underline 2 thick, 4 below the baseline at y 36
    PaintOne(LinkStart(3) + "mmmm" + LinkEnd(), TRANSPARENT);
    for (int x = 0; x < 56; ++x) {
        const COLORREF expected = (x % 8) < 4 ? kBlack : kWhite;
        EXPECT_EQ(Pixel(x, 40), expected) << x;
        EXPECT_EQ(Pixel(x, 41), expected) << x;
    }
    EXPECT_EQ(Pixel(3, 42), kWhite) << "two rows thick";
    EXPECT_EQ(Pixel(3, 39), kWhite);
}

// The solid underline is one row at y 20, under "ab" at x 0 to 19, and stops at the link's end.
// Turning linksUnderlined off in the parts in force removes it on the next paint.
TEST_F(RunPainter, SolidLinkUnderlineAndNoneWhenLinksAreNotUnderlined) {
    PaintOne(LinkStart(0) + "ab" + LinkEnd() + "cd", TRANSPARENT);
    EXPECT_EQ(Pixel(9, 20), kBlack) << "one row at the baseline plus 2";
    EXPECT_EQ(Pixel(19, 20), kBlack);
    EXPECT_EQ(Pixel(29, 20), kWhite) << "not after the link's end";
    lect32::TextPartsInForce().linkColours.linksUnderlined = false;
    PaintOne(LinkStart(0) + "ab" + LinkEnd(), TRANSPARENT);
    EXPECT_EQ(Pixel(9, 20), kWhite);
}

// After SetColour the link's glyph comes out blue, and the paragraph's red returns after LinkEnd.
// With linksTakeColour off, the link keeps the current pair's green, set by the colour code just
// before it.
TEST_F(RunPainter, LinkColourAndItsEnd) {
    paragraph_.colours = ColourPair{kRedIndex, ColourPair::kNone};
    lect32::TextPartsInForce().linkColours.SetColour(0, 0, 0, 255);
    PaintOne("a" + LinkStart(0) + "b" + LinkEnd() + "c", TRANSPARENT);
    EXPECT_EQ(Pixel(4, 10), kRed);
    EXPECT_EQ(Pixel(14, 10), kBlue);
    EXPECT_EQ(Pixel(24, 10), kRed) << "the pair's colour again after the link";
    lect32::TextPartsInForce().linkColours.linksTakeColour = false;
    PaintOne("a" + ColourCode(kGreenIndex, 255) + LinkStart(0) + "b" + LinkEnd() + "c", TRANSPARENT);
    EXPECT_EQ(Pixel(14, 10), kGreen);
    EXPECT_EQ(Pixel(24, 10), kGreen) << "the current pair's colour, not the paragraph's";
}

// The paragraph is painted into a box 60 pixels wide, which wraps the text into 4 lines of 24 rows
// each. The link's blue and its dotted underline appear on all three lines it spans: on at x 0,
// off at x 2. The fourth line, after LinkEnd, is black again.
TEST_F(RunPainter, LinkOverSeveralLinesKeepsItsColourAndUnderline) {
    lect32::TextPartsInForce().linkColours.SetColour(0, 0, 0, 255);
    Clear();
    SetBkMode(dc_.get(), TRANSPARENT);
    const std::string text = LinkStart(3) + "aaaa bbbb cccc" + LinkEnd() + " dddd";
    text_.assign(text.begin(), text.end());
    const ParagraphResult result = PaintParagraph(formatter_, paragraph_, text_, ParagraphBox{0, 0, 60});
    ASSERT_EQ(result.lines, 4);
    for (const int line : {0, 1, 2}) {
        EXPECT_EQ(Pixel(4, line * 24 + 10), kBlue) << "line " << line;
        EXPECT_EQ(Pixel(0, line * 24 + 20), kBlue) << "dotted underline, line " << line;
        EXPECT_EQ(Pixel(2, line * 24 + 20), kWhite) << "line " << line;
    }
    EXPECT_EQ(Pixel(4, 3 * 24 + 10), kBlack) << "after the link's end";
}

// A shadow offset of -2 widens the segment from 10 to 12 pixels. The shadow stays at the segment's
// x, rows 6 to 19. The text moves 2 right, to columns 2 to 10, so column 11 is still white.
TEST_F(RunPainter, ShadowThrownLeftKeepsTheTextRightOfIt) {
    PaintOne(ShadowCode(kRedIndex, -2, 2) + "a", TRANSPARENT);
    EXPECT_EQ(formatter_.Segments()[0].width, 12);
    EXPECT_EQ(Pixel(0, 19), kRed) << "the shadow at the segment's x, 2 lower";
    EXPECT_EQ(Pixel(1, 6), kRed);
    EXPECT_EQ(Pixel(10, 4), kBlack) << "the text 2 to the right, at the top";
    EXPECT_EQ(Pixel(2, 4), kBlack);
    EXPECT_EQ(Pixel(11, 10), kWhite);
}

// An upward offset of 3 raises the ascent from 18 to 21. Column 1 row 9 is white: the text starts
// at row 10, and the shadow, 2 to the right, does not reach column 1.
TEST_F(RunPainter, ShadowThrownUpStaysInsideTheLine) {
    PaintOne(ShadowCode(kRedIndex, 2, -3) + "a", TRANSPARENT);
    EXPECT_EQ(formatter_.Metrics().ascent, 21);
    // Shadow at the segment's top (rows 7..20), the text 3 lower (rows 10..23).
    EXPECT_EQ(Pixel(10, 7), kRed);
    EXPECT_EQ(Pixel(10, 9), kRed);
    EXPECT_EQ(Pixel(1, 9), kWhite);
    EXPECT_EQ(Pixel(1, 23), kBlack);
    EXPECT_EQ(Pixel(10, 23), kWhite);
}

// The italic "b" reaches past x 20, where the next segment begins. That segment's blue background
// is filled first. The italic end is then written again, so pixel 21 is black while row 2 above
// the glyph stays blue.
TEST_F(RunPainter, ItalicEndIsWrittenAgainOverTheNextBackground) {
    paragraph_.colours = ColourPair{kBlackIndex, ColourPair::kNone};
    PaintOne(FontCode(15, CharFormat::kItalic) + "ab" + FontCode(15, 0) + ColourCode(kBlackIndex, kBlueIndex) + "cd",
             OPAQUE);
    EXPECT_EQ(formatter_.Segments()[1].x, 20);
    EXPECT_EQ(Pixel(21, 10), kBlack) << "the italic b reaches 2 pixels into the next segment";
    EXPECT_EQ(Pixel(20, 2), kBlue) << "the background is there above the glyph";
}

// Setting printDevice to the painting device makes this a print. The pale paragraph ink is written
// black, green ink is kept, and the blue segment ground is not filled even in OPAQUE mode.
TEST_F(RunPainter, PrintingWritesNearWhiteInBlackAndDrawsNoSegmentBackgrounds) {
    lect32::TextPartsInForce().settings.printDevice = dc_.get();
    paragraph_.colours = ColourPair{kPaleIndex, ColourPair::kNone};
    PaintOne("a" + ColourCode(kGreenIndex, kBlueIndex) + "b", OPAQUE);
    EXPECT_EQ(Pixel(4, 10), kBlack) << "250 + 250 + 250 is above 600";
    EXPECT_EQ(Pixel(14, 10), kGreen);
    EXPECT_EQ(Pixel(19, 2), kWhite);
}

// The reader's printing flag counts as paper as well, but only the flag of the printing state the
// formatter was handed: another reader printing leaves this one's screen colours alone.
TEST_F(RunPainter, OnlyTheFormattersOwnPrintingStateWritesPaleTextBlack) {
    // In each case only the handed state and the two printing flags change. Pale ink turns black
    // only when the handed state is the reader's own and its flag is set.
    PrintingState own, other;
    const struct {
        const char* what;
        const PrintingState* handed;
        uint8_t ownPrinting, otherPrinting;
        COLORREF ink;
    } cases[] = {
        {"its own reader prints", &own, 1, 0, kBlack},
        {"no reader prints", &own, 0, 0, RGB(250, 250, 250)},
        {"another reader prints", &own, 0, 1, RGB(250, 250, 250)},
        {"no state handed", nullptr, 1, 1, RGB(250, 250, 250)},
    };
    paragraph_.colours = ColourPair{kPaleIndex, ColourPair::kNone};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        own.printing = c.ownPrinting;
        other.printing = c.otherPrinting;
        formatter_.SetPrintingState(c.handed);
        PaintOne("a", TRANSPARENT);
        EXPECT_EQ(Pixel(4, 10), c.ink);
    }
    // Leaves the formatter without a printing state once the cases are done.
    formatter_.SetPrintingState(nullptr);
}

// On paper a pale text is written black, unless it stands on a fill of its own: the line's
// background filled under it, or a ground its caller filled (a banner on its colour).
TEST_F(RunPainter, PrintingKeepsAPaleTextOnAFilledGround) {
    // In each case black is expected unless the pale text stands on a fill. That is either a line
    // background painted in OPAQUE mode, or a ground marked as filled by SetGroundFilled.
    const struct {
        uint8_t background;
        int mode;
        bool groundFilled;
        COLORREF ink;
    } cases[] = {
        {ColourPair::kNone, OPAQUE, false, kBlack},
        {kRedIndex, TRANSPARENT, false, kBlack},  // the line's colour is not filled: paper shows
        {kRedIndex, OPAQUE, false, RGB(250, 250, 250)},
        {ColourPair::kNone, TRANSPARENT, true, RGB(250, 250, 250)},
    };
    lect32::TextPartsInForce().settings.printDevice = dc_.get();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.background} << " " << c.mode << " " << c.groundFilled);
        paragraph_.colours = ColourPair{kPaleIndex, c.background};
        Clear();
        SetBkMode(dc_.get(), c.mode);
        Split("a");
        formatter_.LayoutLine(0, 0, TextFormatter::kLeft, false);
        // The flag is set between layout and paint, so only this PaintLine sees it. It is cleared
        // again before the next case.
        formatter_.SetGroundFilled(c.groundFilled);
        formatter_.PaintLine(0, 0, 0, 200);
        formatter_.SetGroundFilled(false);
        EXPECT_EQ(Pixel(4, 10), c.ink);
    }
}

// Inverting characters 1 to 3 complements "b" and "c", x 10 to 29, over the full line height of
// rows 0 to 23. White ground turns black and glyph ink turns white. Columns 9 and 30 lie outside
// the range and stay white.
TEST_F(RunPainter, InvertRangeComplementsTheCharacters) {
    PaintOne("abcd", TRANSPARENT);
    formatter_.InvertRange(0, 0, 0, 1, 3);
    EXPECT_EQ(Pixel(15, 1), kBlack);
    EXPECT_EQ(Pixel(15, 10), kWhite);
    EXPECT_EQ(Pixel(29, 23), kBlack);
    EXPECT_EQ(Pixel(30, 1), kWhite);
    EXPECT_EQ(Pixel(9, 1), kWhite);
    formatter_.InvertRange(0, 0, 0, 3, 3);
    EXPECT_EQ(Pixel(15, 1), kBlack) << "an empty range changes nothing";
}

// The dashes start at the pen's current position, x 3, with 2 pixels on and 2 off. The last dash
// starts at 19 and still covers x 20. With 0 as the last argument, nothing is drawn at the start.
TEST_F(RunPainter, DashedLineFromTheCurrentPosition) {
    Clear();
    winplat::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, kBlack));
    const winplat::Selection penIn(dc_.get(), pen.get());
    MoveToEx(dc_.get(), 3, 5, nullptr);
    DrawDashedLine(dc_.get(), 20, 5, 1);
    std::string row;
    for (int x = 0; x < 26; ++x) row += Pixel(x, 5) == kBlack ? '#' : '.';
    EXPECT_EQ(row, "...##..##..##..##..##.....") << "the last dash runs past the end by up to its length - 1";
    MoveToEx(dc_.get(), 0, 7, nullptr);
    DrawDashedLine(dc_.get(), 20, 7, 0);
    EXPECT_EQ(Pixel(0, 7), kWhite);
}

// Only the mark's own pixels may change. A '?' in a row means any other colour, such as the green
// or blue set on the device, and would fail the comparison. Each check takes one row more than the
// mark's height, to prove the row below is untouched.
TEST_F(RunPainter, TabAndHardSpaceMarksChangeOnlyTheirOwnPixels) {
    // The marks' rows as drawn at (10, 20) over a red ground: '#' black, '.' the ground as it was.
    const auto rows = [&](int count) {
        std::vector<std::string> out;
        for (int y = 20; y < 20 + count; ++y) {
            std::string row;
            for (int x = 10; x < 10 + kMarkWidth; ++x) row += Pixel(x, y) == kBlack ? '#' : Pixel(x, y) == kRed ? '.' : '?';
            out.push_back(row);
        }
        return out;
    };
    const winplat::GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
    const RECT all{0, 0, 100, 40};
    FillRect(dc_.get(), &all, red.get());
    SetTextColor(dc_.get(), kGreen);
    SetBkColor(dc_.get(), kBlue);
    // Mark 0 is the tab arrow. Columns 9 and 18 on either side are checked to stay red.
    ASSERT_TRUE(DrawTabMark(0, dc_.get(), 10, 20));
    EXPECT_EQ(rows(kTabMarkRows + 1),
              (std::vector<std::string>{"....#...", "....##..", "#######.", "....##..", "....#...", "........"}));
    EXPECT_EQ(Pixel(9, 22), kRed);
    EXPECT_EQ(Pixel(18, 22), kRed);
    EXPECT_EQ(GetTextColor(dc_.get()) & 0xFFFFFF, kGreen) << "the device's colours are given back";
    EXPECT_EQ(GetBkColor(dc_.get()) & 0xFFFFFF, kBlue);

    FillRect(dc_.get(), &all, red.get());
    // Mark 7 is the hard-space mark, drawn over a fresh red ground.
    ASSERT_TRUE(DrawTabMark(7, dc_.get(), 10, 20));
    EXPECT_EQ(rows(kHardSpaceMarkRows + 1), (std::vector<std::string>{"..#..#..", "..####..", "........"}));
}

// Writes 10000 colour codes, cycling through indices 0 to 4 and 0 to 3. Every third piece is "cd"
// with no space, so words join up. The paragraph must consume every byte and wrap to more than 100
// lines at width 230.
TEST_F(RunPainter, TenThousandFormatChangesPaintWhole) {
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += ColourCode(static_cast<uint8_t>(i % 5), static_cast<uint8_t>(i % 4)) + (i % 3 ? "ab " : "cd");
    text_.assign(text.begin(), text.end());
    SetBkMode(dc_.get(), OPAQUE);
    const ParagraphResult result = PaintParagraph(formatter_, paragraph_, text_, ParagraphBox{0, 0, 230});
    EXPECT_EQ(result.bytes, text_.size());
    EXPECT_GT(result.lines, 100);
}

}  // namespace
}  // namespace lect32::test
