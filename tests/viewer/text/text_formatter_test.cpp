#include "text/text_formatter.h"
#include "text/text_parts.h"

#include <gtest/gtest.h>

#include <vector>

#include "formatter_fixture.h"
#include "text/marker_label.h"
#include "text_parts_in_force.h"

namespace lect32::test {
namespace {

using Items = std::vector<uint8_t>;
using Ints = std::vector<int>;

class Formatter : public FormatterFixture {};

// The first segment ends at byte 5 and the second starts at 12, so the font code takes 7 bytes;
// 'ef' brings it to 14, and the newline at 14 ends the paragraph, so Split returns 15.
TEST_F(Formatter, SplitCutsSegmentsAtCodesAndEndsAfterTheEndCode) {
    EXPECT_EQ(Split("ab cd" + FontCode(30) + "ef\nzz"), 15u);
    EXPECT_EQ(formatter_.Items(), (Items{2, 3, 1, 0, 1, 0, 10}));
    ASSERT_EQ(formatter_.Segments().size(), 2u);
    const TextSegment& first = formatter_.Segments()[0];
    const TextSegment& second = formatter_.Segments()[1];
    // 'ab cd' is four letters and one space: 4 x 10 + 5 = 45 pixels.
    EXPECT_EQ((Ints{first.start, first.length, first.width, first.spaces}), (Ints{0, 5, 45, 1}));
    // 'ef' in the 30-point font is 2 x 20 = 40 pixels.
    EXPECT_EQ((Ints{second.start, second.length, second.width, second.spaces}), (Ints{12, 2, 40, 0}));
    EXPECT_EQ(formatter_.Metrics().ascent, 36) << "raised to the 30-point font";
    EXPECT_EQ(formatter_.Metrics().descent, 12);
}

TEST_F(Formatter, SplitCountsNoBreakSpacesAndStopsAtAWidth) {
    Split("a\xA0" "b c");
    // The no-break space counts as a space just as the plain one does, so 'a', no-break space,
    // 'b', space, 'c' gives two.
    EXPECT_EQ(formatter_.Segments()[0].spaces, 2);
    // Words of 40 pixels and spaces of 5: the walk stops at the first space where the run
    // measured so far reaches the width.
    EXPECT_EQ(Split("aaaa aaaa aaaa aaaa", 100), 14u) << "'aaaa aaaa aaaa ' is 135 wide; 'aaaa aaaa ' is 90";
    EXPECT_EQ(formatter_.Segments().back().length, 15);
    // Without a width the walk runs to the end, and without an end code the result is the item
    // count, not a byte count.
    EXPECT_EQ(Split("aaaa aaaa"), 3u + 1u) << "no width, no end code: the number of items";
}

TEST_F(Formatter, EmptyParagraphIsOneEmptySegmentAndTakesNoBytes) {
    // An empty paragraph still yields one segment, so the layout and break code always have a
    // segment to work on.
    EXPECT_EQ(Split(""), 0u);
    ASSERT_EQ(formatter_.Segments().size(), 1u);
    EXPECT_EQ(formatter_.Segments()[0].length, 0);
    EXPECT_EQ(formatter_.BreakLine(100), 0u);
}

TEST_F(Formatter, WholeLineGivesItsBytesAndTheEndCodeOneMore) {
    Split("ab" + ColourCode(2, 255) + "cd");
    formatter_.LayoutLine(0, 0, TextFormatter::kLeft, false);
    // 'ab' and 'cd' take 4 bytes, so the colour code takes 4; a line that fits whole gives all 8
    // bytes.
    EXPECT_EQ(formatter_.BreakLine(200), 8u);
    EXPECT_EQ(formatter_.Segments().size(), 2u) << "nothing cut";
    Split("ab" + ColourCode(2, 255) + "cd\n");
    formatter_.LayoutLine(0, 0, TextFormatter::kLeft, false);
    // The newline adds one byte, 9 in all.
    EXPECT_EQ(formatter_.BreakLine(200), 9u);
}

// Each case splits, lays out from x 0 and breaks at 'right'. 'bytes' is what BreakLine returns and
// 'lengths' is the segment lengths left after the cut.
TEST_F(Formatter, BreakCases) {
    const struct {
        const char* name;
        std::string text;
        uint16_t right;
        size_t bytes;
        Ints lengths;
    } cases[] = {
        // "aaaa bbbb" is 85 wide: it fits only below a right x of 86.
        {"fits strictly", "aaaa bbbb", 86, 9, {9}},
        {"ends exactly at right x", "aaaa bbbb", 85, 5, {5}},
        {"prefix with its space", "aaaa bbbb", 46, 5, {5}},
        {"prefix without its space", "aaaa bbbb", 45, 4, {4}},
        {"over-long word stays whole", "aaaaaaaaaa", 50, 10, {10}},
        {"ends at the candidate before", "aa " + FontCode(30) + "bbbbbbbbbb", 100, 3, {3}},
        {"candidate is the part up to its last space", "aa bb" + FontCode(30) + "cccccccc", 100, 3, {3}},
        {"segment followed by a space is a candidate", "aa" + FontCode(30) + " bbbbbbbbbb", 25, 2, {2}},
        {"a leading space fits before the word", "aa" + FontCode(30) + " bbbbbbbbbb", 60, 10, {2, 1}},
        // A word after a tab stays on the line even with a candidate before it.
        {"space-less word after a tab", "a a\tbbbbbbbbbbbb", 100, 16, {3, 12}},
    };
    for (const auto& c : cases) {
        Split(c.text);
        formatter_.LayoutLine(0, 0, TextFormatter::kLeft, false);
        // A line must end strictly before the right x: 85 pixels at right 85 falls back to 'aaaa '
        // (45 wide), which is under 85.
        EXPECT_EQ(formatter_.BreakLine(c.right), c.bytes) << c.name;
        EXPECT_EQ(Lengths(), c.lengths) << c.name;
    }
}

// The break falls after 'aa ' (25 wide), before the font and colour codes. The cut must undo what
// those codes pushed, so the next line starts in the format that held at the break.
TEST_F(Formatter, BreakCutsTheStacksAndItemsToTheBreak) {
    Split("aa " + FontCode(30) + ColourCode(2, 3) + "bbbbbbbbbb");
    formatter_.LayoutLine(0, 0, TextFormatter::kLeft, false);
    EXPECT_EQ(formatter_.Fonts().size(), 2u);
    EXPECT_EQ(formatter_.BreakLine(100), 3u);
    EXPECT_EQ(formatter_.Items(), (Items{2, 3, 1, 0}));
    // The 30-point font pushed by the cut-off code is popped again.
    EXPECT_EQ(formatter_.Fonts().size(), 1u);
    EXPECT_EQ(formatter_.Colours().size(), 1u);
    // Back to the default font's 18, not the 30-point font's 36.
    EXPECT_EQ(formatter_.Metrics().ascent, 18) << "the metrics where the candidate stood";
}

TEST_F(Formatter, WordAfterATabCutsTheTablesAfterIt) {
    Split("a a\tbbbbbbbbbbbb" + ColourCode(2, 3) + "cc dd");
    formatter_.LayoutLine(0, 0, TextFormatter::kLeft, false);
    // The whole 16-byte text up to the colour code stays on the line, and nothing after the word
    // is taken.
    EXPECT_EQ(formatter_.BreakLine(100), 16u);
    EXPECT_EQ(formatter_.Items(), (Items{2, 3, 1, 0, 9, 0})) << "the colour change after the word waits";
    EXPECT_EQ(formatter_.Colours().size(), 1u);
}

// Only one of the two trailing spaces goes: length 6 to 5, width 50 to 45, spaces 2 to 1.
TEST_F(Formatter, TrimTakesOneTrailingSpace) {
    Split("aaaa  ");
    formatter_.TrimTrailingSpace();
    EXPECT_EQ(formatter_.Segments()[0].length, 5);
    EXPECT_EQ(formatter_.Segments()[0].width, 45);
    EXPECT_EQ(formatter_.Segments()[0].spaces, 1);
    Split("aa" + ColourCode(2, 3) + " ");
    formatter_.TrimTrailingSpace();
    // 'aa', colour code, then a space alone in the second segment: trimming the space empties that
    // segment, and both it and its item are removed.
    EXPECT_EQ(formatter_.Segments().size(), 1u) << "an emptied segment goes with its item";
    EXPECT_EQ(formatter_.Items(), (Items{2, 3, 1, 0, 2}));
}

// The line runs from x 10 to 200 with text 85 wide. Right gives 200 - 85 = 115, centred 10 + (190
// - 85) / 2 = 62 after integer division, and justified spreads 190 - 85 = 105 over the spaces
// unless it is the paragraph's last line.
TEST_F(Formatter, Alignments) {
    const struct {
        TextFormatter::Alignment alignment;
        bool last;
        int x;
        int extra;
    } cases[] = {
        {TextFormatter::kLeft, false, 10, 0},      {TextFormatter::kRight, false, 115, 0},
        {TextFormatter::kCentred, false, 62, 0},   {TextFormatter::kJustified, false, 10, 105},
        {TextFormatter::kJustified, true, 10, 0},
    };
    for (const auto& c : cases) {
        Split("aaaa bbbb");
        // LayoutLine returns where the text ends, the first segment's x plus 85.
        EXPECT_EQ(formatter_.LayoutLine(10, 200, c.alignment, c.last), c.x + 85) << int{c.alignment};
        EXPECT_EQ(formatter_.Segments()[0].x, c.x) << int{c.alignment};
        EXPECT_EQ(formatter_.Segments()[0].extra, c.extra) << int{c.alignment};
    }
    Split("aaaaaaaaa");
    formatter_.LayoutLine(0, 200, TextFormatter::kJustified, false);
    // Without a space there is nowhere to put extra width, so the extra stays 0.
    EXPECT_EQ(formatter_.Segments()[0].extra, 0) << "no spaces, no justification";
}

TEST_F(Formatter, JustificationSharesFollowTheSpacesBefore) {
    // Three segments with 1, 2 and 0 spaces: 45 + 40 + 20 = 105 wide, 95 extra over 3 spaces.
    Split("aa bb" + ColourCode(2, 255) + "c d e" + ColourCode(3, 255) + "ff");
    formatter_.LayoutLine(0, 200, TextFormatter::kJustified, false);
    // Each segment starts where the one before ended, plus that one's extra.
    EXPECT_EQ(Xs(), (Ints{0, 45 + 31, 85 + 95}));
    std::vector<int> extras;
    for (const TextSegment& s : formatter_.Segments()) extras.push_back(s.extra);
    // Shares are cumulative, total x spaces so far / all spaces, minus what earlier segments took.
    // Rounding losses therefore never add up, and the last share brings the sum to exactly 95.
    EXPECT_EQ(extras, (Ints{31, 64, 0})) << "95 x 1 / 3 = 31, 95 x 3 / 3 - 31 = 64, the last 95 - 95";
}

// One stop at 100, with 'bbbb' 40 wide after the tab. Right ends the text at 100 (start 60),
// centred puts its middle there (start 80), and left and justified start it there.
TEST_F(Formatter, TabKinds) {
    const struct {
        const char* name;
        uint8_t kind;
        std::string after;
        int x;
    } cases[] = {
        {"left", TabStop::kLeft, "bbbb", 100},
        {"right", TabStop::kRight, "bbbb", 60},
        {"centred", TabStop::kCentred, "bbbb", 80},
        {"decimal at the separator's middle", TabStop::kDecimal, "bb.bb", 100 - 20 - 2},
        {"decimal without separator", TabStop::kDecimal, "bbbb", 60},
        {"justified", TabStop::kJustified, "bbbb", 100},
    };
    for (const auto& c : cases) {
        formatter_.Tabs().SetStops(std::vector<TabStop>{{c.kind, 100}});
        Split("aa\t" + c.after);
        formatter_.LayoutLine(0, 0, TextFormatter::kLeft, false);
        EXPECT_EQ(Xs(), (Ints{0, c.x})) << c.name;
    }
}

TEST_F(Formatter, DefaultStopsAndTwoTabsInARow) {
    Split("aa\tb\t\tc");
    formatter_.LayoutLine(0, 0, TextFormatter::kLeft, false);
    // 'aa' ends at 20, and the first tab goes to 50. 'b' runs from 50 to 60, the next tab goes to
    // 100, and the one after to 150.
    EXPECT_EQ(Xs(), (Ints{0, 50, 150})) << "stops every 50: 50, then 100 passed over by the second tab";
    EXPECT_TRUE(formatter_.Metrics().tab);
}

TEST_F(Formatter, TabMakesRightAlignedLineLeftAndJustifiesOnlyAfterAJustifiedStop) {
    Split("aa\tbb");
    formatter_.LayoutLine(0, 200, TextFormatter::kRight, false);
    // With a tab on the line, right alignment is dropped: the text stays at the left and the tab
    // goes to the default stop at 50.
    EXPECT_EQ(Xs(), (Ints{0, 50}));

    formatter_.Tabs().SetStops(std::vector<TabStop>{{TabStop::kJustified, 100}});
    Split("a a\tbb cc");
    formatter_.LayoutLine(0, 200, TextFormatter::kJustified, false);
    EXPECT_EQ(Xs(), (Ints{0, 100}));
    EXPECT_EQ(formatter_.Segments()[0].extra, 0) << "the text before the stop stays";
    // 'bb cc' is 45 wide from 100, so it gets 200 - 100 - 45 = 55 extra. Justification applies
    // only to the text after the justified stop.
    EXPECT_EQ(formatter_.Segments()[1].extra, 100 - 45);

    formatter_.Tabs().SetStops(std::vector<TabStop>{{TabStop::kLeft, 100}});
    Split("a a\tbb cc");
    formatter_.LayoutLine(0, 200, TextFormatter::kJustified, false);
    // After a left stop the same text gets no extra.
    EXPECT_EQ(formatter_.Segments()[1].extra, 0) << "after a left stop nothing is justified";
}

// A negative shift moves text up. Raised and lowered together act as raised, and no flag leaves
// the text on the baseline.
TEST_F(Formatter, RaisedAndLoweredShifts) {
    const struct {
        int16_t size;
        uint8_t flags;
        int dpi;
        int shift;
    } cases[] = {
        {10, CharFormat::kRaised, 96, -6},  // h 13, offset 5
        {10, CharFormat::kLowered, 96, 4},
        {7, CharFormat::kRaised, 96, -4},   // offset 3 up to 7 points
        {14, CharFormat::kRaised, 96, -7},  // h 19, 3/10 -> 6
        {12, CharFormat::kLowered, 96, 4},  // h 16, 3/10 -> 5
        {11, CharFormat::kLowered, 96, 5},  // h 15, 4/10 -> 6
        {10, CharFormat::kRaised | CharFormat::kLowered, 96, -6},
        {10, 0, 96, 0},
        {10, CharFormat::kRaised, 300, -18},  // h 42, offset 17
    };
    for (const auto& c : cases)
        EXPECT_EQ(BaselineShift(CharFormat{0, c.size, 3, c.flags}, c.dpi), c.shift) << c.size << " " << int{c.flags};
}

TEST_F(Formatter, RaisedTextRaisesTheLineAscent) {
    Split("a" + FontCode(15, CharFormat::kRaised) + "b");
    const StackedFont& raised = formatter_.Fonts().back();
    // 15 points at 96 dpi is a 20-pixel em: 20 x 3 / 10 = 6, plus 1 gives a shift of -7.
    EXPECT_EQ(raised.shift, -(MulDiv(20, 3, 10) + 1));
    // The line ascent rises to the raised font's ascent plus the 7 pixels it moved up, whenever
    // that beats the default 18.
    EXPECT_EQ(formatter_.Metrics().ascent, std::max(18, raised.ascent - raised.shift));
}

TEST_F(Formatter, ShadowWidensSegmentsAndLineMetrics) {
    Split(ShadowCode(2, -2, 3) + "ab");
    // The shadow code adds 2 to the 20-pixel width of 'ab' and 3 to the line's descent.
    EXPECT_EQ(formatter_.Segments()[0].width, 20 + 2);
    EXPECT_EQ(formatter_.Metrics().descent, 6 + 3);
    Split(ShadowCode(2, 1, -4) + "ab");
    // This shadow code adds 4 to the ascent instead.
    EXPECT_EQ(formatter_.Metrics().ascent, 18 + 4);
}

TEST_F(Formatter, ItalicEndRecordsItsOverhang) {
    Split(FontCode(15, CharFormat::kItalic) + "ab");
    const TextSegment& s = formatter_.Segments()[0];
    // A 15-point italic font has a 20-pixel em, so the overhang is 20 / 10 = 2.
    EXPECT_EQ(s.overhang, 2) << "C = -em / 10";
    EXPECT_EQ(s.lastFullWidth, 10);
}

TEST_F(Formatter, UnderlineProbeFindsTheFaceUnderline) {
    // 40-pixel em: underline 2 rows thick, 4 below the baseline. (The probe's fallback is 2 and 1.)
    paragraph_.chars.size = 30;
    Split("a");
    const StackedFont& font = formatter_.UnderlineOf(0);
    EXPECT_EQ(font.underlineOffset, 4);
    EXPECT_EQ(font.underlineThickness, 2);
}

// h / 20 rows thick and h / 15 below the baseline for a font h pixels high, and never thinner than
// one row: fonts of 10 to 19 pixels would otherwise underline with nothing, and a dashed link
// underline of no thickness never ends.
TEST_F(Formatter, UnderlineWhilePrintingByFormula) {
    // The device set here makes the formatter take the formula instead of probing the face.
    lect32::TextPartsInForce().settings.printDevice = dc_.get();
    struct Case {
        int16_t points;  // at 96 dpi
        int offset, thickness;
    };
    // Pixel heights come from points x 96 / 72, rounded down: 14 points gives 18 pixels, 8 gives
    // 10, 6 gives 8.
    for (const Case c : {Case{30, 40 / 15, 2}, Case{15, 20 / 15, 1}, Case{14, 18 / 15, 1}, Case{8, 10 / 15, 1},
                         Case{6, 8 / 15, 1}}) {
        SCOPED_TRACE(c.points);
        paragraph_.chars.size = c.points;
        Split("a");
        const StackedFont& font = formatter_.UnderlineOf(0);
        EXPECT_EQ(font.underlineOffset, c.offset);
        EXPECT_EQ(font.underlineThickness, c.thickness);
    }
}

// Byte 13 is 'f': the 30-point segment starts at byte 12 and x 45, and 'e' is 20 wide, so 'f' is
// at 65.
TEST_F(Formatter, PositionsOnTheLine) {
    Split("ab cd" + FontCode(30) + "ef");
    formatter_.LayoutLine(0, 0, TextFormatter::kLeft, false);
    EXPECT_EQ(formatter_.GetCharX(0).x, 0);
    EXPECT_EQ(formatter_.GetCharX(3).x, 25);
    EXPECT_EQ(formatter_.GetCharX(13).x, 45 + 20);
    EXPECT_EQ(formatter_.GetCharX(13).ascent, 36);
    // Between 25 (byte 3) and 35 (byte 4), x 27 is nearest 25.
    EXPECT_EQ(formatter_.GetPositionAtX(27), 3u);
    EXPECT_EQ(formatter_.GetPositionAtX(74), 13u) << "nearest to 65";
    EXPECT_EQ(formatter_.GetLineExtent(), (std::pair<int, int>{0, 85}));
    formatter_.OffsetSegments(7);
    // OffsetSegments moves every segment, so both ends of the extent grow by 7.
    EXPECT_EQ(formatter_.GetLineExtent(), (std::pair<int, int>{7, 92}));
}

// At 120 pixels wide: 'aaaa ' is 45 and 'bbbb' in 30 points is 80, together 125, so line one is 5
// bytes. Line two is the 7-byte font code plus 'bbbb ', 12 bytes; then come 'cccc ' (5) and 'dddd'
// (4).
TEST_F(Formatter, LinesOfAParagraphCarryTheFormatInForce) {
    const std::string text = "aaaa " + FontCode(30) + "bbbb cccc dddd";
    Split(text);
    size_t from = 0;
    std::vector<size_t> lines;
    while (from < text_.size()) {
        const size_t n = LayLine(from, 120);
        // A zero count would loop forever, so the loop stops the test at once.
        ASSERT_GT(n, 0u);
        lines.push_back(n);
        from += n;
    }
    EXPECT_EQ(lines, (std::vector<size_t>{5, 12, 5, 4}));
    EXPECT_EQ(formatter_.Segments()[0].width, 80) << "the 30-point font stays in force on later lines";
}

TEST_F(Formatter, TenThousandFormatChangesLayOutWhole) {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += ColourCode(static_cast<uint8_t>(i % 5), 255) + (i % 3 ? "ab " : "cd");
    Split(text);
    size_t from = 0, lines = 0, segments = 0;
    while (from < text_.size()) {
        // Each of the 10,000 colour codes starts a run of its own, and the loop must consume every
        // byte in steps greater than zero.
        const size_t n = LayLine(from, 600);
        ASSERT_GT(n, 0u) << "at " << from;
        from += n;
        ++lines;
        segments += formatter_.Segments().size();
    }
    EXPECT_EQ(from, text_.size());
    EXPECT_GT(segments, 9999u) << "every run placed on some line";
    EXPECT_GT(lines, 50u);
}

TEST_F(Formatter, ScanSetsThePartsTheCodesSet) {
    const std::string text = "a" + FontCode(12, CharFormat::kItalic) + ColourCode(3, 255) + "b" + LinkStart(0) + "c";
    text_.assign(text.begin(), text.end());
    TextFormat format;
    format.Reset();
    // ScanControlCodes reads the codes of a whole byte span into 'format' without laying anything
    // out.
    TextFormatter::ScanControlCodes(text_, format);
    EXPECT_TRUE(format.Has(kPartChar));
    EXPECT_EQ(format.chars.size, 12);
    EXPECT_TRUE(format.Has(kPartColours));
    EXPECT_EQ(format.colours, (ColourPair{3, 255}));
    EXPECT_FALSE(format.Has(kPartShadow)) << "no shadow code";
    EXPECT_TRUE(format.present[20]) << "a link still open at the end";
    format.Reset();
    // The two appended bytes end the link, so after a fresh Reset the scan no longer reports it
    // open.
    text_.push_back(0x15);
    text_.push_back(0x15);
    TextFormatter::ScanControlCodes(text_, format);
    EXPECT_FALSE(format.present[20]);
}

TEST_F(Formatter, TabPositionAndNoBreakSpaceShare) {
    Split("aa\tbb");
    formatter_.LayoutLine(0, 0, TextFormatter::kLeft, false);
    // A tab reports the x of the stop it jumped to, not where it began.
    EXPECT_EQ(formatter_.GetCharX(2).x, 50) << "a tab answers with its stop";
    EXPECT_EQ(formatter_.GetCharX(4).x, 60);
    Split("a\xA0" "b c");
    formatter_.LayoutLine(0, 100, TextFormatter::kJustified, false);
    // 'a', no-break space, 'b', space, 'c' is 10 + 5 + 10 + 5 + 10 = 40 wide, leaving 60 of the
    // 100.
    EXPECT_EQ(formatter_.Segments()[0].extra, 100 - 40);
    // 60 extra over 2 spaces: the platform widens the no-break space and the plain space by 30
    // each, as the formatter counted them.
    EXPECT_EQ(formatter_.GetCharX(2).x, 10 + 5 + 30);
    EXPECT_EQ(formatter_.GetCharX(4).x, 10 + 5 + 30 + 10 + 5 + 30);
}

// With letter numbering, 28 comes out as 'AB'. Two letters and the dot are 10 + 10 + 5 wide.
TEST_F(Formatter, ListMarkers) {
    MarkerLabel marker;
    paragraph_.marker.kind = 2;
    paragraph_.marker.bytes = {1, '.', 0};
    marker.Build(dc_.get(), paragraph_, 28, lect32::TextPartsInForce());
    EXPECT_EQ(marker.Text(), "AB.");
    EXPECT_EQ(marker.Width(), 10 + 10 + 5);
    EXPECT_EQ(marker.Ascent(), 18);
    paragraph_.marker.kind = 1;
    paragraph_.marker.bytes = {0, 0x6C, 0};
    paragraph_.chars.size = 10;  // 3/4 is 7 points, raised to 8: an 11-pixel em
    marker.Build(dc_.get(), paragraph_, 1, lect32::TextPartsInForce());
    EXPECT_EQ(marker.Text(), "\x6C");
    EXPECT_EQ(marker.Ascent(), MulDiv(900, 11, 1000));
    Clear();
    marker.Draw(dc_.get(), 0, 0, colours_);
    // The marker draws in its own colour 0, here black, not in any text colour.
    EXPECT_EQ(Pixel(1, 9), RGB(0, 0, 0)) << "drawn in the marker's colour 0";
}

// A bullet is the style's own character in the marker face; 0 there means no character at all.
TEST_F(Formatter, BulletsDrawTheStylesCharacter) {
    paragraph_.marker.kind = 1;
    paragraph_.chars.size = 10;
    // Builds a bullet marker of kind 1 at size 10 around the given character and returns it by
    // value.
    const auto build = [&](uint8_t character) {
        paragraph_.marker.bytes = {2, character, 0};  // the numbering style byte does not matter
        MarkerLabel marker;
        marker.Build(dc_.get(), paragraph_, 3, lect32::TextPartsInForce());
        return marker;
    };
    const MarkerLabel round = build(0x6C);
    const MarkerLabel square = build(0x6F);
    EXPECT_EQ(round.Text(), "\x6C");
    EXPECT_EQ(square.Text(), "\x6F");
    EXPECT_NE(round.Width(), square.Width()) << "each measured as itself";
    EXPECT_EQ(square.Ascent(), round.Ascent()) << "the same marker face and size";

    const MarkerLabel none = build(0);
    EXPECT_EQ(none.Text(), "");
    EXPECT_EQ(none.Width(), 0);
    EXPECT_EQ(none.Ascent(), round.Ascent()) << "the line still has the marker's height";
    Clear();
    none.Draw(dc_.get(), 0, 0, colours_);
    // A marker with no character draws nothing at all in the 12 x 12 corner.
    for (int x = 0; x < 12; ++x) {
        for (int y = 0; y < 12; ++y) ASSERT_EQ(Pixel(x, y), RGB(255, 255, 255)) << x << "," << y;
    }
    square.Draw(dc_.get(), 0, 0, colours_);
    int inked = 0;
    for (int x = 0; x < 12; ++x) {
        for (int y = 0; y < 12; ++y) inked += Pixel(x, y) == RGB(0, 0, 0);
    }
    EXPECT_GT(inked, 0) << "a bullet that is drawn";
}

TEST_F(Formatter, DamagedCodesAreCountedNotRead) {
    // 'ab' then a code cut short by the end of the text. Its bytes are stepped over as counted,
    // not read as a code.
    EXPECT_EQ(Split(std::string("ab\x01\x00", 4)), 3u + 3u) << "items: three, the segment, two passed bytes";
    formatter_.LayoutLine(0, 0, TextFormatter::kLeft, false);
    // All four bytes belong to the line, so the break takes the whole text.
    EXPECT_EQ(formatter_.BreakLine(200), 4u);
}

}  // namespace
}  // namespace lect32::test
