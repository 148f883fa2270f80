// Two document views over the same page, each handed text parts of its own (as a preview or a
// popup of another document would be): each lays out, hit-tests and paints with its own style
// sheet and formatter, whatever parts are in force and whatever the other view did meanwhile.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "page/layout/document_view.h"
#include "text/colour_table.h"
#include "text/font_faces.h"
#include "text/style_sheet.h"
#include "text/text_parts.h"
#include "winplat/gdi.h"
#include "winplat/owners.h"
#include "winplat/testing.h"
#include "../text/text_parts_in_force.h"

namespace view_text_parts_test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kWidth = 200;
constexpr int kHeight = 240;
constexpr int kMargin = 10;
constexpr uint8_t kBodyStyle = 2;
constexpr COLORREF kBlack = RGB(0, 0, 0);

// "aaaa " then a link around "bbbb", then " cccc dddd": at 15 points (letters 10 pixels wide,
// spaces 5) it fits the 180 pixels between the margins on one line, at 30 points it takes three
// ("aaaa bbbb", " cccc", "dddd"), at 60 points five.
const std::string kText =
    std::string("aaaa ") + "\x14\x04\x01\x07\x07\x04\x14" + "bbbb" + "\x15\x15" + " cccc dddd";
constexpr uint16_t kFirstLinked = 12;  // the first 'b'
constexpr uint16_t kThirdWord = 19;    // the first 'c'

// A row of the body style whose own packed format sets nothing (mask 0), height to be laid out.
Bytes BodyRowRecord() { return {0, 0, 0, 0, kBodyStyle, 0, 0}; }

// What makes a set of parts its own: the size its body style sets text in, and the colour of links.
struct PartsLook {
    int16_t points;
    COLORREF link;
};

void Furnish(lect32::TextParts& parts, const PartsLook& look) {
    parts.documentFonts.main.Clear();
    parts.documentFonts.main.Append("Arial CE", lect32::kCharsetEastEurope);
    // Font 0, the size, normal weight, no flags, text colour 0 on no background, left aligned,
    // single spacing.
    lect32::StyleDefinition body{};
    body = {0, look.points, 3, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 0, -100};
    parts.styleSheet.Reset();
    parts.styleSheet.DefineStyle("Body", body, kBodyStyle, 0);
    parts.linkColours.Init();
    parts.linkColours.SetColour(0, GetRValue(look.link), GetGValue(look.link), GetBValue(look.link));
}

// A view of the page with the given parts, laid out and painted on a surface of its own.
class ShownView {
public:
    ShownView(lect32::TextParts& parts, const lect32::ColourTable& colours)
        : view_(lect32::PageServices{}, lect32::ViewServices{nullptr, &colours, {}, &parts}) {
        SelectObject(dc_.get(), surface_.get());
        EXPECT_TRUE(view_.AppendRow(BodyRowRecord(), Bytes(kText.begin(), kText.end())));
        lect32::PageStyle style;
        style.widthMode = 0;
        style.margins = lect32::ShortRect{kMargin, kMargin, kMargin, kMargin};
        style.backgroundColour = 1;
        view_.SetPageStyle(style);
        view_.OnSize(kWidth, kHeight);
    }

    // Laid out and painted afresh; the surface's pixels.
    std::vector<COLORREF> Show() {
        view_.Layout(dc_.get());
        RECT all{0, 0, kWidth, kHeight};
        FillRect(dc_.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        view_.OnPaint(dc_.get());
        std::vector<COLORREF> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    }
    COLORREF Pixel(int x, int y) const { return GetPixel(dc_.get(), x, y) & 0xFFFFFF; }
    // The colour just above the baseline where the letter at 'position' begins (the test face's
    // glyph is a box from the baseline up).
    COLORREF LetterColour(uint16_t position) {
        const lect32::CaretBox caret = Caret(position);
        return Pixel(caret.x, caret.baseline - 1);
    }
    lect32::CaretBox Caret(uint16_t position) {
        lect32::LineInfo line;
        lect32::CaretBox caret;
        EXPECT_TRUE(view_.PositionToPoint(0, position, &line, &caret)) << position;
        return caret;
    }
    lect32::DocumentView& View() { return view_; }

private:
    lect32::DocumentView view_;
    winplat::MemoryDc dc_{CreateCompatibleDC(nullptr)};
    winplat::OwnedBitmap surface_{CreateBitmap(kWidth, kHeight, 1, 32, nullptr)};
};

class ViewTextParts : public ::testing::Test {
protected:
    void SetUp() override {
        lect32::TextPartsInForce().settings.resolution = 96;
        lect32::TextPartsInForce().settings.zoom = 0;
        colours_.SetAll(std::vector<lect32::Rgb>{{0, 0, 0}, {255, 255, 255}});
        Furnish(a_, kLookA);
        Furnish(b_, kLookB);
        Furnish(inForce_, kLookInForce);
        ASSERT_EQ(&lect32::TextPartsInForce(), &inForce_) << "the parts made last are in force";
    }

    // Pure red is no link colour (LinkColours::kNone): links keep the text's colour then.
    static constexpr PartsLook kLookA{15, RGB(0, 160, 0)};
    static constexpr PartsLook kLookB{30, RGB(0, 0, 255)};
    // In force, and handed to no view: a view that falls back on it lays out lines of 60 points
    // with purple links.
    static constexpr PartsLook kLookInForce{60, RGB(160, 0, 160)};

    winplat::testing::ScopedFontSource face_{winplat::testing::FontSource::Test};
    lect32::ColourTable colours_;
    lect32::TextParts a_;
    lect32::TextParts b_;
    lect32::TextParts inForce_;
};

TEST_F(ViewTextParts, EachViewLaysOutHitTestsAndPaintsWithItsOwnParts) {
    ShownView a(a_, colours_);
    ShownView b(b_, colours_);
    const std::vector<COLORREF> paintedA = a.Show();
    const uint32_t heightA = a.View().GetRowHeight(0);
    const std::vector<COLORREF> paintedB = b.Show();

    // The style sheets: 15 points on one line of the test face's 24 pixels, 30 points on three
    // of 48.
    EXPECT_EQ(a.View().GetLineCount(0), 1);
    EXPECT_EQ(heightA, 24u);
    EXPECT_EQ(b.View().GetLineCount(0), 3);
    EXPECT_EQ(b.View().GetRowHeight(0), 3 * 48u);
    // Hit tests answer from each view's own lines: "cccc" follows on the first line at 15 points
    // (four letters, a space, four letters, a space), on the second at 30 after its space.
    EXPECT_EQ(a.Caret(kThirdWord).x, kMargin + 8 * 10 + 2 * 5);
    EXPECT_EQ(a.Caret(kThirdWord).top, kMargin);
    EXPECT_EQ(b.Caret(kThirdWord).x, kMargin + 10);
    EXPECT_EQ(b.Caret(kThirdWord).top, kMargin + 48);
    EXPECT_EQ(a.Caret(kFirstLinked).x, kMargin + 4 * 10 + 5);
    EXPECT_EQ(b.Caret(kFirstLinked).x, kMargin + 4 * 20 + 10);
    // The formatters: links in each parts' own colour, other text in the style's black.
    EXPECT_EQ(a.LetterColour(kFirstLinked), kLookA.link);
    EXPECT_EQ(b.LetterColour(kFirstLinked), kLookB.link);
    EXPECT_EQ(a.LetterColour(0), kBlack);
    EXPECT_EQ(b.LetterColour(kThirdWord), kBlack);
    EXPECT_NE(paintedA, paintedB);

    // B laid out and painted in between leaves A as it was: laid out and painted again, the same.
    EXPECT_EQ(a.Show(), paintedA);
    EXPECT_EQ(a.View().GetLineCount(0), 1);
    EXPECT_EQ(a.View().GetRowHeight(0), heightA);
    EXPECT_EQ(b.Show(), paintedB);
}

// Changing one set of parts (a document opened into it) reaches its view only.
TEST_F(ViewTextParts, ChangingOnePartsSetLeavesTheOtherViewAlone) {
    ShownView a(a_, colours_);
    ShownView b(b_, colours_);
    const std::vector<COLORREF> paintedA = a.Show();
    Furnish(b_, PartsLook{15, RGB(0, 0, 160)});
    b.Show();
    EXPECT_EQ(b.View().GetLineCount(0), 1);
    EXPECT_EQ(b.LetterColour(kFirstLinked), RGB(0, 0, 160));
    EXPECT_EQ(a.Show(), paintedA);
    EXPECT_EQ(a.LetterColour(kFirstLinked), kLookA.link);
}

}  // namespace
}  // namespace view_text_parts_test
