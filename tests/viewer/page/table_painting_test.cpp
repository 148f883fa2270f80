// Painting a table into a memory surface and probing pixels: the shared line in the darker (or
// wider) border's colour, a width-3 line split 2 below and 1 above, the corner square where four
// cells meet, the outer frame, background above and below the text by alignment, the inverted
// cell range, the painting switch, a span repainted under a clip that misses its owner cell, and
// new sheets while printing.
#include <gtest/gtest.h>

#include "page/model/page_style.h"
#include "page/layout/table_object.h"
#include "picture_test_support.h"
#include "text/colour_table.h"
#include "table_test_support.h"

namespace lect32 {
namespace {

using picture_test::Canvas;
using table_test::Bytes;
using table_test::CountingEditor;
using table_test::described;
using table_test::EditorLog;
using table_test::readTable;
using table_test::writtenTables;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kSentinel = RGB(1, 2, 3);
constexpr COLORREF kText = CountingEditor::kText;

// Colour indexes of the tests' colour table.
constexpr int kWhiteIndex = 1, kRedIndex = 2, kBlueIndex = 3;  // green is 5

class TablePaintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        colours_.SetAll(std::vector<Rgb>{{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 255}, {128, 128, 128}, {0, 160, 0}});
        canvas_.fill(kSentinel);
    }
    // Read, given the page style (white background, margins 10) and laid out; the table then
    // stands at (10, 10) plus its outer margins.
    std::unique_ptr<TableObject> table(const Bytes& stored, EditorLog& log) {
        auto t = std::make_unique<TableObject>(&colours_, std::make_unique<CountingEditor>(log), nullptr, &reader_);
        if (stored.empty() || !readTable(*t, stored)) return nullptr;
        PageStyle style;
        style.backgroundColour = kWhiteIndex;
        t->SetPageStyle(style);
        t->Layout(canvas_.dc());
        return t;
    }
    void paint(TableObject& t) { t.Paint(canvas_.dc(), {0, 0, canvas_.width(), canvas_.height()}); }
    static std::string border(int width, int colour) {
        return "[" + std::to_string(width) + ", " + std::to_string(colour) + "]";
    }
    static std::string all(int width, int colour) {
        const std::string b = border(width, colour);
        return "[" + b + ", " + b + ", " + b + ", " + b + "]";
    }
    // Two cells of 20 by 10 side by side, the left one framed in red, the right one in blue, all
    // lines 2 wide.
    static Bytes redBesideBlue() {
        return writtenTables({described("1", "2", R"({"width": 20, "contentHeight": 10, "borders": )" + all(2, kRedIndex) +
                                                      R"(}, {"width": 20, "contentHeight": 10, "borders": )" +
                                                      all(2, kBlueIndex) + "}")})[0];
    }

    ColourTable colours_;
    Canvas canvas_{120, 80};
    lect32::ReaderTables reader_;  // the reader's, with its switch that leaves tables unpainted
};

// Two cells side by side; cell 0 stands at x 11..30, cell 1 at 31..50. Pixels 30, 31 and 32 at
// mid-height: cell 0's half of the shared line, cell 1's half, and what lies right of it.
TEST_F(TablePaintingTest, TheSharedLineTakesTheWinnersColour) {
    REQUIRE_DOCUMENT_WRITER();
    struct Case {
        std::string what;
        std::string left, right;  // the two cells' borders
        std::array<COLORREF, 3> pixels;
    };
    const std::vector<Case> cases = {
        {"blue is darker than red", all(2, kRedIndex), all(2, kBlueIndex), {kBlue, kBlue, kText}},
        {"whichever side it is on", all(2, kBlueIndex), all(2, kRedIndex), {kBlue, kBlue, kText}},
        {"the wider line wins over the darker",
         R"([[2, 3], [3, 2], [2, 3], [2, 3]])", all(2, kBlueIndex), {kRed, kRed, kRed}},
    };
    std::vector<std::string> descriptions;
    for (const Case& c : cases) {
        descriptions.push_back(described("1", "2", R"({"width": 20, "contentHeight": 10, "borders": )" + c.left +
                                                        R"(}, {"width": 20, "contentHeight": 10, "borders": )" + c.right + "}"));
    }
    const std::vector<Bytes> stored = writtenTables(descriptions);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EditorLog log;
        auto t = table(stored[i], log);
        ASSERT_TRUE(t);
        canvas_.fill(kSentinel);
        paint(*t);
        EXPECT_EQ(canvas_.pixel(30, 18), cases[i].pixels[0]);
        EXPECT_EQ(canvas_.pixel(31, 18), cases[i].pixels[1]);
        EXPECT_EQ(canvas_.pixel(32, 18), cases[i].pixels[2]);
    }
}

// The outer line halves: the frame paints the part outside the grid, the cell the part inside.
TEST_F(TablePaintingTest, TheOuterFrameCarriesTheOutsideHalfOfTheEdgeBorders) {
    REQUIRE_DOCUMENT_WRITER();
    const Bytes stored = redBesideBlue();
    EditorLog log;
    auto t = table(stored, log);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->Margins(), (OuterMargins{1, 1, 1, 1}));
    paint(*t);
    EXPECT_EQ(canvas_.pixel(9, 18), kSentinel) << "nothing left of the outer margin";
    EXPECT_EQ(canvas_.pixel(10, 18), kRed) << "the frame's part of cell 0's left border";
    EXPECT_EQ(canvas_.pixel(11, 18), kRed) << "the cell's own part";
    EXPECT_EQ(canvas_.pixel(50, 18), kBlue);
    EXPECT_EQ(canvas_.pixel(51, 18), kBlue) << "the frame's part of cell 1's right border";
    EXPECT_EQ(canvas_.pixel(52, 18), kSentinel);
    EXPECT_EQ(canvas_.pixel(20, 10), kRed) << "the frame above cell 0";
    EXPECT_EQ(canvas_.pixel(40, 10), kBlue) << "the frame above cell 1";
    EXPECT_EQ(canvas_.pixel(20, 9), kSentinel);
    EXPECT_EQ(canvas_.pixel(20, 15), kText);
}

// Rows of 12 and 14 at y 10; the line between them is 3 wide: one pixel (y 21) in the cell
// above, two (y 22, 23) in the cell below.
TEST_F(TablePaintingTest, AWidthThreeLineSplitsOneAboveTwoBelow) {
    REQUIRE_DOCUMENT_WRITER();
    const Bytes stored = writtenTables({described("2", "1", R"(
        {"width": 20, "contentHeight": 10, "borders": [[0, 0], [0, 0], [0, 0], [3, 0]]},
        {"width": 20, "contentHeight": 10, "borders": [[0, 0], [0, 0], [3, 0], [0, 0]]})")})[0];
    EditorLog log;
    auto t = table(stored, log);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->RowHeight(0), 12);
    ASSERT_EQ(t->RowHeight(1), 14);
    paint(*t);
    std::vector<COLORREF> column;
    for (int y = 19; y <= 24; ++y) column.push_back(canvas_.pixel(15, y));
    EXPECT_EQ(column, (std::vector<COLORREF>{kText, kWhite, kBlack, kBlack, kBlack, kText}));
}

// Four cells of 20 x 12 at (10, 10); only cell 0 has borders, right and bottom, 2 black. The
// lines cross at (29..30, 21..22): the pixel at (30, 22) belongs to cell 3, which has no borders
// of its own, and is black only by its corner square taking the diagonal neighbour's pair; (30,
// 21) is cell 1's corner square, taken from cell 2's resolved top.
TEST_F(TablePaintingTest, CornerSquaresFillTheCrossingOfTwoLines) {
    REQUIRE_DOCUMENT_WRITER();
    const Bytes stored = writtenTables({described("2", "2", R"(
        {"width": 20, "contentHeight": 10, "borders": [[0, 0], [2, 0], [0, 0], [2, 0]]},
        {"width": 20, "contentHeight": 10}, {"width": 20, "contentHeight": 10}, {"width": 20, "contentHeight": 10})")})[0];
    EditorLog log;
    auto t = table(stored, log);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->RowHeight(0), 12);
    paint(*t);
    const std::map<COLORREF, char> legend = {{kBlack, '#'}, {kWhite, '.'}, {kText, 't'}, {kSentinel, ' '}};
    std::vector<std::string> around;
    for (const std::string& row : canvas_.rows(legend)) around.push_back(row.substr(27, 6));
    const std::vector<std::string> crossing(around.begin() + 19, around.begin() + 25);
    EXPECT_EQ(crossing, (std::vector<std::string>{
                            "tt##tt",  // y 19: cell 0's right half, cell 1's left half (resolved)
                            "..##..",  // y 20: below the text of cells 0 and 1 (rows of 12, text 10)
                            "####..",  // y 21: cell 0's bottom half and cell 1's corner square
                            "####..",  // y 22: cell 2's top half (resolved) and cell 3's corner square
                            "tt..tt",  // y 23: the line's halves in cells 2 and 3 are background
                            "tt..tt",
                        }));
}

TEST_F(TablePaintingTest, BackgroundFillsTheSpareHeightByAlignment) {
    REQUIRE_DOCUMENT_WRITER();
    // Cell 1's 30 pixels make the row 30 tall; cell 0's text is 10 (rows from y 10).
    struct Case {
        std::string what;
        std::string cell;
        std::array<COLORREF, 3> pixels;  // at y 15, 25, 35
    };
    const std::vector<Case> cases = {
        {"top", R"("valign": 0)", {kText, kWhite, kWhite}},
        {"centred", R"("valign": 1)", {kWhite, kText, kWhite}},
        {"bottom", R"("valign": 2)", {kWhite, kWhite, kText}},
        {"any other value is bottom", R"("valign": 9)", {kWhite, kWhite, kText}},
        {"a cell colour of its own", R"("valign": 2, "background": 5)", {kGreen, kGreen, kText}},
    };
    std::vector<std::string> descriptions;
    for (const Case& c : cases) {
        descriptions.push_back(described("1", "2", R"({"width": 20, "contentHeight": 10, )" + c.cell +
                                                        R"(}, {"width": 20, "contentHeight": 30})"));
    }
    const std::vector<Bytes> stored = writtenTables(descriptions);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EditorLog log;
        auto t = table(stored[i], log);
        ASSERT_TRUE(t);
        canvas_.fill(kSentinel);
        paint(*t);
        EXPECT_EQ(canvas_.pixel(15, 15), cases[i].pixels[0]);
        EXPECT_EQ(canvas_.pixel(15, 25), cases[i].pixels[1]);
        EXPECT_EQ(canvas_.pixel(15, 35), cases[i].pixels[2]);
    }
}

TEST_F(TablePaintingTest, ASelectedCellRangeIsInverted) {
    REQUIRE_DOCUMENT_WRITER();
    const Bytes stored = writtenTables({described("1", "3", R"({"width": 20, "contentHeight": 10},
        {"width": 20, "contentHeight": 10}, {"width": 20, "contentHeight": 10})")})[0];
    EditorLog log;
    auto t = table(stored, log);
    ASSERT_TRUE(t);
    t->SetRangeSelection(2, 1);
    paint(*t);
    const COLORREF inverted = RGB(255 - GetRValue(kText), 255 - GetGValue(kText), 255 - GetBValue(kText));
    EXPECT_EQ(canvas_.pixel(15, 15), kText) << "cell 0 lies outside the range";
    EXPECT_EQ(canvas_.pixel(35, 15), inverted);
    EXPECT_EQ(canvas_.pixel(55, 15), inverted);
    t->ClearRangeSelection();
    paint(*t);
    EXPECT_EQ(canvas_.pixel(35, 15), kText);
}

TEST_F(TablePaintingTest, TheSwitchLeavesTablesUnpainted) {
    REQUIRE_DOCUMENT_WRITER();
    const Bytes stored = writtenTables({described("1", "1", R"({"width": 20, "contentHeight": 10, "borders": )" +
                                                                    all(2, kRedIndex) + "}")})[0];
    EditorLog log;
    auto t = table(stored, log);
    ASSERT_TRUE(t);
    reader_.paintingSuppressed = true;
    paint(*t);
    reader_.paintingSuppressed = false;
    for (COLORREF pixel : canvas_.pixels()) ASSERT_EQ(pixel, kSentinel);
    paint(*t);
    EXPECT_EQ(canvas_.pixel(11, 18), kRed);
}

// A paint makes one brush per colour and keeps a few: more colours than it keeps, colours that
// come back after their brush gave way, a cell's colour changed between paints and a colour
// table entry changed between paints all paint in the colour asked for, and black, the colour a
// brush slot holds before it is first used, is black. Thirteen cells of 8 x 20 at (10, 10), each
// with a black left border of 1 (its column x); cells 0..11 stand their text (4 tall) at the
// bottom, so each one's own background fills y 10..25 right of its border; cell 12 is 20 tall.
TEST_F(TablePaintingTest, EachCellPaintsItsOwnColourWhateverTheBrushesKept) {
    REQUIRE_DOCUMENT_WRITER();
    std::vector<Rgb> entries = {{0, 0, 0}, {255, 255, 255}};
    for (int i = 2; i < 14; ++i) entries.push_back(Rgb{static_cast<uint8_t>(18 * i), static_cast<uint8_t>(250 - 17 * i), static_cast<uint8_t>(3 * i)});
    colours_.SetAll(entries);
    const auto rgb = [&](int index) { return RGB(entries[size_t(index)].red, entries[size_t(index)].green, entries[size_t(index)].blue); };
    // Ten colours, then the first two again after eight others have taken the brushes.
    std::vector<int> backgrounds;
    for (int i = 0; i < 12; ++i) backgrounds.push_back(2 + i % 10);
    std::string cells;
    const std::string leftLine = R"(, "borders": [[1, 0], [0, 0], [0, 0], [0, 0]])";
    for (const int b : backgrounds)
        cells += R"({"width": 8, "contentHeight": 4, "valign": 2, "background": )" + std::to_string(b) + leftLine + "}, ";
    cells += R"({"width": 8, "contentHeight": 20)" + leftLine + "}";
    const Bytes stored = writtenTables({described("1", "13", cells)})[0];
    EditorLog log;
    auto t = table(stored, log);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->RowHeight(0), 20);
    const auto probe = [&](const char* when) {
        SCOPED_TRACE(when);
        canvas_.fill(kSentinel);
        paint(*t);
        for (size_t i = 0; i < backgrounds.size(); ++i) {
            const int x = 10 + 8 * int(i);
            EXPECT_EQ(canvas_.pixel(x, 15), kBlack) << "cell " << i << "'s border";
            EXPECT_EQ(canvas_.pixel(x + 1, 10), rgb(backgrounds[i])) << "cell " << i << " at its top left";
            EXPECT_EQ(canvas_.pixel(x + 7, 25), rgb(backgrounds[i])) << "cell " << i << " above its text";
            EXPECT_EQ(canvas_.pixel(x + 7, 26), kText) << "cell " << i;
        }
    };
    probe("first paint");
    for (const int cell : {0, 5, 11}) {
        TableCell c = t->Cell(cell);
        c.background = static_cast<uint8_t>(c.background == 13 ? 12 : 13);
        t->SetCell(cell, c);
        backgrounds[size_t(cell)] = c.background;
    }
    probe("three cells given other colours");
    entries[3] = Rgb{1, 99, 201};
    colours_.SetAll(entries);
    probe("colour 3 changed in the table");
}

// The line between two cells is resolved from both cells' records as they are when painted: a
// change of the right cell's border after a paint changes the left cell's half too (pixels 30
// and 31 as in the test of the shared line).
TEST_F(TablePaintingTest, ANeighboursBorderChangeRecoloursTheSharedLine) {
    REQUIRE_DOCUMENT_WRITER();
    const Bytes stored = redBesideBlue();
    EditorLog log;
    auto t = table(stored, log);
    ASSERT_TRUE(t);
    paint(*t);
    ASSERT_EQ(canvas_.pixel(30, 18), kBlue);
    ASSERT_EQ(canvas_.pixel(31, 18), kBlue);
    TableCell right = t->Cell(1);
    for (CellBorder& b : right.borders) b.colour = kWhiteIndex;  // as wide, lighter than red
    t->SetCell(1, right);
    canvas_.fill(kSentinel);
    paint(*t);
    EXPECT_EQ(canvas_.pixel(30, 18), kRed) << "the left cell's half";
    EXPECT_EQ(canvas_.pixel(31, 18), kRed) << "the right cell's half";
    EXPECT_EQ(canvas_.pixel(32, 18), kText);
}

// Only the cells that meet the clip are painted, and each that does is. Four cells of 20 x 12 at
// (10, 10), each with a black left and top border of 1: columns at x 10..29 and 30..49 (borders at
// 10 and 30, text from 11 and 31), rows at y 10..21 and 22..33 (borders at 10 and 22, text 11..20
// and 23..32, background at 21 and 33). Each clip edge stands on a cell's boundary (the cell
// beyond unpainted, its border too), one pixel past it (its border painted, its text not yet) or
// two (its text painted).
TEST_F(TablePaintingTest, ACellIsPaintedExactlyWhenItMeetsTheClip) {
    REQUIRE_DOCUMENT_WRITER();
    const std::string cell = R"({"width": 20, "contentHeight": 10, "borders": [[1, 0], [0, 0], [1, 0], [0, 0]]})";
    const Bytes stored = writtenTables({described("2", "2", cell + ", " + cell + ", " + cell + ", " + cell)})[0];
    constexpr POINT kNone{-1, -1};
    struct Case {
        RECT clip;
        std::vector<LONG> lefts, tops;  // of the painted cells' text, in painting order
        POINT in, out;                  // a pixel of a painted cell at the edge and its neighbour past it
        POINT skipped;                  // a border pixel of a cell the clip does not meet
    };
    const std::vector<Case> cases = {
        {{0, 0, 120, 22}, {11, 31}, {11, 11}, {15, 21}, {15, 22}, {15, 22}},
        {{0, 0, 120, 23}, {11, 31}, {11, 11}, {15, 22}, {15, 23}, kNone},
        {{0, 0, 120, 24}, {11, 31, 11, 31}, {11, 11, 23, 23}, {15, 23}, {15, 24}, kNone},
        {{0, 22, 120, 80}, {11, 31}, {23, 23}, {15, 22}, {15, 21}, {15, 10}},
        {{0, 21, 120, 80}, {11, 31, 11, 31}, {11, 11, 23, 23}, {15, 21}, {15, 20}, kNone},
        {{0, 0, 30, 80}, {11, 11}, {11, 23}, {29, 15}, {30, 15}, {30, 15}},
        {{0, 0, 31, 80}, {11, 11}, {11, 23}, {30, 15}, {31, 15}, kNone},
        {{0, 0, 32, 80}, {11, 31, 11, 31}, {11, 11, 23, 23}, {31, 15}, {32, 15}, kNone},
        {{30, 0, 120, 80}, {31, 31}, {11, 23}, {30, 15}, {29, 15}, {10, 15}},
        {{29, 0, 120, 80}, {11, 31, 11, 31}, {11, 11, 23, 23}, {29, 15}, {28, 15}, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("clip " + std::to_string(c.clip.left) + ", " + std::to_string(c.clip.top) + ", " +
                     std::to_string(c.clip.right) + ", " + std::to_string(c.clip.bottom));
        EditorLog log;
        auto t = table(stored, log);
        ASSERT_TRUE(t);
        ASSERT_EQ(t->RowHeight(0), 12);
        canvas_.fill(kSentinel);
        t->Paint(canvas_.dc(), c.clip);
        std::vector<LONG> lefts, tops;
        for (const RECT& r : log.painted) {
            lefts.push_back(r.left);
            tops.push_back(r.top);
        }
        EXPECT_EQ(lefts, c.lefts);
        EXPECT_EQ(tops, c.tops);
        EXPECT_NE(canvas_.pixel(c.in.x, c.in.y), kSentinel) << "the clip's edge pixel";
        EXPECT_EQ(canvas_.pixel(c.out.x, c.out.y), kSentinel) << "the pixel past the clip";
        if (c.skipped.x >= 0) {
            EXPECT_EQ(canvas_.pixel(c.skipped.x, c.skipped.y), kSentinel) << "a cell the clip does not meet";
        }
    }
}

// A spanning cell's text is painted whenever its whole area meets the clip, though its owner
// row or column lies outside it: a repaint of a part of the table gives inside the clip exactly
// what painting the whole table gives. Three rows and three columns of 20 wide at (10, 10), each
// cell with a black left and top border of 1: cell 0 spans the three rows of column 0 with text
// 36 tall at its bottom, cell 1 spans columns 1 and 2 of row 0. Clips start on the boundary between the owner
// row (or column) and the next, one pixel before and after it, on the span's last row and on its
// last pixel row, and just below it.
TEST_F(TablePaintingTest, ARepaintOfASpansLowerPartPaintsItAsAWholePaintDoes) {
    REQUIRE_DOCUMENT_WRITER();
    const std::string lines = R"("borders": [[1, 0], [0, 0], [1, 0], [0, 0]])";
    const std::string plain = R"({"width": 20, "contentHeight": 10, )" + lines + "}";
    const Bytes stored = writtenTables({described("3", "3", R"({"width": 20, "contentHeight": 36, "valign": 2, "rowspan": 3, )" + lines +
                                                                    R"(}, {"width": 20, "contentHeight": 10, "colspan": 2, )" + lines +
                                                                    R"(}, {"width": 20, "owner": 1}, {"owner": 0}, )" + plain + ", " +
                                                                    plain + R"(, {"owner": 0}, )" + plain + ", " + plain)})[0];
    EditorLog log;
    auto t = table(stored, log);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->Cell(0).rowSpan, 3);
    ASSERT_EQ(t->Cell(1).columnSpan, 2);
    paint(*t);
    const std::vector<COLORREF> whole = canvas_.pixels();
    const int below0 = 10 + t->RowHeight(0);              // the first row under the owner row
    const int below1 = below0 + t->RowHeight(1);          // the span's last row
    const int spanBottom = below1 + t->RowHeight(2);      // past the span
    const int column2 = 10 + 2 * t->ColumnWidth(0);       // right of the wide cell's owner column
    ASSERT_EQ(canvas_.pixel(15, spanBottom - 1), kText) << "the tall text reaches the span's last pixel row";
    ASSERT_EQ(canvas_.pixel(column2 + 5, 15), kText) << "the wide text reaches the last column";
    const int right = canvas_.width(), bottom = canvas_.height();
    const std::vector<RECT> clips = {
        {0, below0 - 1, right, bottom}, {0, below0, right, bottom},     {0, below0 + 1, right, bottom},
        {0, below1, right, bottom},     {0, spanBottom - 1, right, bottom}, {0, spanBottom, right, bottom},
        {0, below0, right, below1},     {column2 - 1, 0, right, bottom}, {column2, 0, right, bottom},
        {column2 + 1, 0, right, bottom}, {column2, 0, right, below0},
    };
    for (const RECT& clip : clips) {
        SCOPED_TRACE("clip " + std::to_string(clip.left) + ", " + std::to_string(clip.top) + ", " +
                     std::to_string(clip.right) + ", " + std::to_string(clip.bottom));
        canvas_.fill(kSentinel);
        t->Paint(canvas_.dc(), clip);
        int differing = 0;
        POINT first{-1, -1};
        for (int y = clip.top; y < clip.bottom; ++y) {
            for (int x = clip.left; x < clip.right; ++x) {
                if (canvas_.pixel(x, y) == whole[size_t(y * right + x)]) continue;
                if (differing++ == 0) first = {x, y};
            }
        }
        EXPECT_EQ(differing, 0) << "first at " << first.x << ", " << first.y;
    }
}

class SheetPrint final : public TablePrinting {
public:
    int32_t printable = 0;
    int32_t offset = 0;
    int breaks = 0;
    int32_t PrintableHeight() const override { return printable; }
    int32_t PrintedOffset() const override { return offset; }
    void SetPrintedOffset(int32_t value) override { offset = value; }
    void BreakPage() override { ++breaks; }
};

// Three rows of 20: a row that would pass the sheet starts a new one at the sheet's top.
TEST_F(TablePaintingTest, PrintingBreaksTheSheetBeforeARowThatWouldPassIt) {
    REQUIRE_DOCUMENT_WRITER();
    const Bytes stored = writtenTables({described("3", "1", R"({"width": 20, "contentHeight": 20},
        {"width": 20, "contentHeight": 20}, {"width": 20, "contentHeight": 20})")})[0];
    struct Case {
        int32_t printable, offset;
        int breaks;
        int32_t after;  // the sheet's used height after the table
        std::vector<LONG> tops;  // where each row's text was painted
    };
    const std::vector<Case> cases = {
        {30, 0, 2, 20, {10, 10, 10}},
        {40, 0, 1, 20, {10, 30, 10}},
        {60, 0, 0, 60, {10, 30, 50}},
        {60, 10, 1, 20, {10, 30, 10}},
        {61, 1, 0, 61, {10, 30, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("printable " + std::to_string(c.printable) + " from " + std::to_string(c.offset));
        EditorLog log;
        auto t = table(stored, log);
        ASSERT_TRUE(t);
        SheetPrint print;
        print.printable = c.printable;
        print.offset = c.offset;
        t->Paint(canvas_.dc(), {0, -1000, 120, 1000}, &print, 0);
        EXPECT_EQ(print.breaks, c.breaks);
        EXPECT_EQ(print.offset, c.after);
        std::vector<LONG> tops;
        for (const RECT& r : log.painted) tops.push_back(r.top);
        EXPECT_EQ(tops, c.tops);
    }
}

}  // namespace
}  // namespace lect32
