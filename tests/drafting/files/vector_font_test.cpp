// The stroke font files: the header, the character lines, their limits and damage, the 17 slots
// and the fonts the build makes from the Hershey glyphs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/vector_font.h"
#include "support/drawing_writer.h"
#include "support/stroke_fonts.h"
#include "support/temp_folder.h"
#include "winplat/paths.h"

namespace linework {
namespace {

// Wraps ParseVectorFont over the text's bytes. A refusal gives an empty optional, and its reason
// is copied out only when why is given.
std::optional<VectorFont> Parse(const std::string& text, std::string* why = nullptr) {
    std::string reason;
    auto font = ParseVectorFont(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), reason);
    if (why) *why = reason;
    return font;
}

// n character lines of one point each at x = code % 100, y = 1.
std::string Lines(int n, const char* end = "\r\n") {
    std::string text;
    for (int i = 0; i < n; ++i) text += "x " + std::to_string((32 + i) % 100) + " 1" + end;
    return text;
}

TEST(VectorFontFile, TheHeaderGivesHeightAndCellAndWhatFollowsItIsIgnored) {
    // Five header numbers come first, and the words after them are not read. The one character
    // line becomes code 32, so lastCode is 32.
    auto font = Parse("0 9 0 6 0 a simplex face\r\nA 128 0 6 9\r\n");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->capLine - font->baseLine, 9);
    EXPECT_EQ(font->cellRight - font->cellLeft, 6);
    EXPECT_EQ(font->fillMode, 0);
    EXPECT_EQ(font->lastCode, 32);
    // Each header number is kept as its low byte.
    font = Parse("258 -1 0 6 2\r\n");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->baseLine, 2);
    EXPECT_EQ(font->capLine, 255);
    EXPECT_EQ(font->fillMode, 2);
    EXPECT_EQ(font->lastCode, 31) << "no character lines";
}

TEST(VectorFontFile, PointsKeepThePenUpBitAndTheAdvanceIsTheLargestX) {
    // 134 is 128 + 6: the 128 bit marks a pen-up point and X() gives 6, so the blank is a single
    // pen-up move to x 6. In A, 128 and 129 are pen-up moves to x 0 and 1, and 6 is its largest x
    // and so its advance.
    auto font = Parse("0 9 0 6 0\r\n  134 0\r\nA 128 0 3 9 6 0 129 4 5 4\r\n");
    ASSERT_TRUE(font);
    ASSERT_EQ(font->lastCode, 33);
    std::span<const StrokePoint> blank = font->Glyph(32);
    ASSERT_EQ(blank.size(), 1u);
    EXPECT_TRUE(blank[0].PenUp());
    EXPECT_EQ(font->Advance(32), 6) << "a blank takes space by a move to its advance";
    std::span<const StrokePoint> a = font->Glyph(33);
    ASSERT_EQ(a.size(), 5u);
    EXPECT_TRUE(a[0].PenUp());
    EXPECT_FALSE(a[1].PenUp());
    EXPECT_EQ(a[1].X(), 3);
    EXPECT_EQ(a[1].y, 9);
    EXPECT_TRUE(a[3].PenUp());
    EXPECT_EQ(a[3].X(), 1);
    EXPECT_EQ(font->Advance(33), 6);
    EXPECT_EQ(font->top, 9);
}

TEST(VectorFontFile, ACharacterLineWithoutPairsHasNoAdvance) {
    // Both lines still take a code, 32 and 33, though neither holds a point.
    auto font = Parse("0 9 0 6 0\r\n \r\nA\r\n");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->lastCode, 33);
    EXPECT_EQ(font->Advance(32), 0);
    EXPECT_TRUE(font->Glyph(33).empty());
}

TEST(VectorFontFile, LfAndCrLfLineEndsReadAlike) {
    auto crlf = Parse("0 9 0 6 0\r\n" + Lines(10, "\r\n"));
    auto lf = Parse("0 9 0 6 0\n" + Lines(10, "\n"));
    // Without a line end after the last line, that line still counts.
    std::string cut = "0 9 0 6 0\n" + Lines(10, "\n");
    // Drops the final LF, so the tenth line ends at the end of the file.
    cut.pop_back();
    auto unended = Parse(cut);
    ASSERT_TRUE(crlf && lf && unended);
    for (const VectorFont* font : {&*lf, &*unended}) {
        EXPECT_EQ(font->lastCode, crlf->lastCode);
        ASSERT_EQ(font->points.size(), crlf->points.size());
        for (size_t i = 0; i < font->points.size(); ++i) EXPECT_EQ(font->points[i].x, crlf->points[i].x) << i;
    }
    // Ten character lines after the header give codes 32 to 41.
    EXPECT_EQ(crlf->lastCode, 41);
}

TEST(VectorFontFile, LinesBeyondCode255AreIgnored) {
    struct Case {
        int lines;
        int lastCode;
        size_t points;
    };
    // Each line here holds one point. 224 lines fill codes 32 to 255 exactly, and a 225th line or
    // later adds neither a code nor a point. glyphs holds one entry per code plus a closing one,
    // for example 225 entries for lastCode 255.
    for (Case c : {Case{223, 254, 223}, Case{224, 255, 224}, Case{225, 255, 224}, Case{300, 255, 224}}) {
        auto font = Parse("0 9 0 6 0\r\n" + Lines(c.lines));
        ASSERT_TRUE(font) << c.lines;
        EXPECT_EQ(font->lastCode, c.lastCode) << c.lines;
        EXPECT_EQ(font->points.size(), c.points) << c.lines;
        EXPECT_EQ(font->glyphs.size(), static_cast<size_t>(c.lastCode - 31 + 1)) << "one closing entry";
    }
}

TEST(VectorFontFile, AFontOfMoreThan65535PointsIsRefused) {
    // Two character lines: the first with 'first' points, the second with 5 more.
    auto font = [](size_t first) {
        std::string text = "0 9 0 6 0\r\nA";
        for (size_t i = 0; i < first; ++i) text += " 1 2";
        return text + "\r\nB 1 1 2 2 3 3 4 4 5 5\r\n";
    };
    std::string why;
    auto fits = Parse(font(65530), &why);
    ASSERT_TRUE(fits) << why;
    // 65530 points on A's line and 5 on B's make 65535.
    EXPECT_EQ(fits->points.size(), 65535u);
    EXPECT_EQ(fits->Glyph(33).size(), 5u);
    EXPECT_EQ(fits->glyphs.back().firstPoint, 65535u) << "the closing index still fits in 16 bits";
    EXPECT_FALSE(Parse(font(65531), &why));
    EXPECT_NE(why.find("more than 65535 points"), std::string::npos) << why;
    EXPECT_NE(why.find("line 3"), std::string::npos) << why;
}

TEST(VectorFontFile, DamagedFilesAreRefusedWithTheirReason) {
    struct Case {
        const char* text;
        const char* why;
    };
    for (Case c : {Case{"", "empty"}, Case{"0 9 0 6\r\n A 1 1\r\n", "five numbers"},
                   Case{"0 9 x 6 0\r\n", "five numbers"}, Case{"0 9 0 6 0\r\nA 1 2 3\r\n", "without its pair"},
                   Case{"0 9 0 6 0\r\nA 1 2\r\nB 1 q\r\n", "line 3: a word that is no number"},
                   Case{"0 9 0 6 0\r\nA 1 99999999999\r\n", "too large"},
                   Case{"0 9 0 6 0\r\nA 1 2x\r\n", "no number"}}) {
        std::string why;
        EXPECT_FALSE(Parse(c.text, &why)) << c.text;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
    }
}

TEST(VectorFontFile, ACodeBeyondTheLastIsTheBlank) {
    // The blank's line plus 99 more lines give codes 32 to 131.
    auto font = Parse("0 9 0 6 0\r\n" + std::string("  134 0\r\n") + Lines(99));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->lastCode, 131);
    EXPECT_EQ(font->DrawnCode(131), 131);
    EXPECT_EQ(font->DrawnCode(132), 32);
    EXPECT_EQ(font->DrawnCode(200), 32);
    EXPECT_EQ(font->DrawnCode(31), 32);
    // Advance of an out-of-range code goes through the blank and gives its 6, while Glyph of that
    // code gives no points at all.
    EXPECT_EQ(font->Advance(200), 6);
    EXPECT_TRUE(font->Glyph(200).empty());
}

class VectorFontSlotsTest : public ::testing::Test {
protected:
    test::TempFolder folder_{"linework_fonts"};
    // Declared after folder_ so that the folder exists before its path is turned into Windows form
    // with a trailing backslash.
    std::string windows_ = winplat::files::toWindows(folder_.path()) + "\\";
    void Write(const std::string& name, const std::string& text) { test::WriteText(folder_.path() + "/" + name, text); }
};

TEST_F(VectorFontSlotsTest, SlotsAreBoundedTo17AndLoadedOnFirstUse) {
    // 17.LKF and 31.LKF exist too, so their null results below come from the slot bound, not from
    // a missing file.
    for (int n : {0, 15, 16, 17, 31}) Write(std::to_string(n) + ".LKF", "0 9 0 6 0\r\nA 1 1\r\n");
    VectorFontSlots slots(windows_);
    // Building the slots reads no file. The mask, one bit per loaded slot, stays 0 until a Font
    // call.
    EXPECT_EQ(slots.LoadedMask(), 0u);
    EXPECT_NE(slots.Font(16), nullptr);
    EXPECT_EQ(slots.LoadedMask(), 1u << 16);
    EXPECT_NE(slots.Font(15), nullptr);
    EXPECT_NE(slots.Font(0), nullptr);
    EXPECT_EQ(slots.LoadedMask(), (1u << 16) | (1u << 15) | 1u);
    // The file name rule goes up to 31, the slots to 16.
    EXPECT_EQ(slots.Font(17), nullptr);
    EXPECT_EQ(slots.Font(31), nullptr);
    EXPECT_EQ(slots.Font(-1), nullptr);
    EXPECT_FALSE(slots.Load(17));
    EXPECT_EQ(slots.LoadedMask(), (1u << 16) | (1u << 15) | 1u);
}

TEST_F(VectorFontSlotsTest, AMissingOrDamagedFontIsTriedAgainAtEachUse) {
    VectorFontSlots slots(windows_);
    EXPECT_EQ(slots.Font(3), nullptr);
    EXPECT_EQ(slots.LastIoResult(), 2) << "file not found";
    // With only four header numbers the file is refused, and the slot stays unloaded.
    Write("3.LKF", "0 9 0 6\r\n");
    EXPECT_EQ(slots.Font(3), nullptr) << "damaged";
    EXPECT_EQ(slots.LoadedMask(), 0u);
    // Now a whole font: the same slot loads, since the failed loads left nothing behind.
    Write("3.LKF", "0 9 0 6 0\r\nA 1 1\r\n");
    const VectorFont* font = slots.Font(3);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(slots.LoadedMask(), 1u << 3);
    // Loaded once, the slot is kept even when the file changes.
    Write("3.LKF", "0 20 0 6 0\r\n");
    EXPECT_EQ(slots.Font(3), font);
    EXPECT_EQ(font->capLine, 9);
}

// The build's fonts: every one reads, holds codes 32..255, and the Czech and Slovak letters are
// their base letter with an accent added.
TEST(BuiltStrokeFonts, EveryFontReadsWithAllCodesAndComposedLetters) {
    // The built fonts may be absent; in that case the skip carries the helper's reason.
    if (!test::BuiltFontsPresent()) GTEST_SKIP() << test::BuiltFontsWhy();
    VectorFontSlots slots(test::BuiltFontsFolder());
    // Slot 16 is checked here for reading and codes, but it is left out of the accent checks
    // below.
    for (int n : {0, 1, 2, 16}) {
        const VectorFont* font = slots.Font(n);
        ASSERT_NE(font, nullptr) << n;
        EXPECT_EQ(font->lastCode, 255) << n;
        EXPECT_GT(font->capLine, font->baseLine) << n;
        EXPECT_GT(font->cellRight, font->cellLeft) << n;
        EXPECT_EQ(font->fillMode, 0) << n;
        EXPECT_GT(font->Advance(' '), 0) << "the blank takes space in font " << n;
    }
    // Windows-1250 letter, its base letter.
    struct Case {
        uint8_t accented;
        char base;
    };
    const Case letters[] = {{0xE1, 'a'}, {0xE8, 'c'}, {0xEF, 'd'}, {0xE9, 'e'}, {0xEC, 'e'}, {0xED, 'i'},
                            {0xF2, 'n'}, {0xF3, 'o'}, {0xF8, 'r'}, {0x9A, 's'}, {0x9D, 't'}, {0xFA, 'u'},
                            {0xF9, 'u'}, {0xFD, 'y'}, {0x9E, 'z'}, {0xC1, 'A'}, {0xC8, 'C'}, {0xCF, 'D'},
                            {0xC9, 'E'}, {0xCC, 'E'}, {0xCD, 'I'}, {0xD2, 'N'}, {0xD3, 'O'}, {0xD8, 'R'},
                            {0x8A, 'S'}, {0x8D, 'T'}, {0xDA, 'U'}, {0xD9, 'U'}, {0xDD, 'Y'}, {0x8E, 'Z'},
                            {0xE4, 'a'}, {0xE5, 'l'}, {0xBE, 'l'}, {0xF4, 'o'}, {0xE0, 'r'}, {0xC4, 'A'},
                            {0xC5, 'L'}, {0xBC, 'L'}, {0xD4, 'O'}, {0xC0, 'R'}};
    for (int n : {0, 1, 2}) {
        const VectorFont* font = slots.Font(n);
        for (Case c : letters) {
            std::span<const StrokePoint> accented = font->Glyph(c.accented), base = font->Glyph(c.base);
            // An i loses its dot to the accent.
            if (c.base != 'i') {
                ASSERT_GT(accented.size(), base.size()) << "font " << n << " code " << int(c.accented);
            }
            // The base letter's strokes come first, as they are (i loses its dot).
            if (c.base != 'i') {
                // All but the base glyph's last point must match the start of the accented glyph,
                // in both x and y.
                for (size_t i = 0; i + 1 < base.size(); ++i) {
                    EXPECT_EQ(accented[i].x, base[i].x) << "font " << n << " code " << int(c.accented) << " point " << i;
                    EXPECT_EQ(accented[i].y, base[i].y) << "font " << n << " code " << int(c.accented) << " point " << i;
                }
            }
            // The accent lies above the letter's top or below its base line.
            int baseTop = 0;
            for (StrokePoint p : base) baseTop = std::max(baseTop, int(p.y));
            int accentedTop = 0, accentedBottom = 255;
            for (StrokePoint p : accented) {
                accentedTop = std::max(accentedTop, int(p.y));
                accentedBottom = std::min(accentedBottom, int(p.y));
            }
            // The top check is waived for d, t, l and L, whose accent need not rise above the base
            // glyph, and for i, which loses its dot.
            EXPECT_TRUE(accentedTop > baseTop || c.base == 'i' || c.base == 'd' || c.base == 't' || c.base == 'l' ||
                        c.base == 'L')
                << "font " << n << " code " << int(c.accented);
        }
    }
}

}  // namespace
}  // namespace linework
