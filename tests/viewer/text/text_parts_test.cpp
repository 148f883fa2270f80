// The parts of one set reach each other through the set that owns them: its formatter takes fonts
// from its own cache, made from its own faces, and hands out lines that keep its link colours,
// whichever set is in force.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "text/font_faces.h"
#include "text/link_colours.h"
#include "text/text_format.h"
#include "text/text_formatter.h"
#include "text/text_parts.h"
#include "winplat/gdi.h"
#include "winplat/owners.h"
#include "winplat/testing.h"
#include "text_parts_in_force.h"

namespace text_parts_test {
namespace {

struct Look {
    const char* face;
    COLORREF link;
};

void Furnish(lect32::TextParts& parts, const Look& look) {
    parts.documentFonts.main.Clear();
    parts.documentFonts.main.Append(look.face, lect32::kCharsetEastEurope);
    parts.linkColours.Init();
    parts.linkColours.SetColour(0, GetRValue(look.link), GetGValue(look.link), GetBValue(look.link));
}

class TextPartsSiblings : public ::testing::Test {
protected:
    void SetUp() override {
        lect32::TextPartsInForce().settings.resolution = 96;
        lect32::TextPartsInForce().settings.zoom = 0;
        Furnish(a_, {"Arial CE", RGB(0, 160, 0)});
        Furnish(b_, {"Times New Roman CE", RGB(0, 0, 160)});
        Furnish(inForce_, {"Courier New CE", RGB(160, 0, 160)});
        ASSERT_EQ(&lect32::TextPartsInForce(), &inForce_);
    }
    void TearDown() override {
        for (lect32::TextParts* parts : {&a_, &b_, &inForce_}) parts->formatter.ReleaseFonts();
    }

    // One line of "a", a link around "b", then "c", laid out by the parts' formatter.
    lect32::LaidOutLine LayOut(lect32::TextParts& parts) {
        static const std::string text = std::string("a\x14\x04\x01\x07\x07\x04\x14" "b\x15\x15" "c");
        lect32::TextFormat format;
        format.SetParagraphDefaults();
        format.chars.size = 15;
        parts.formatter.SetDC(dc_.get());
        parts.formatter.BeginParagraph(format);
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        lect32::LaidOutLine line =
            lect32::LayOutLine(parts.formatter, bytes, 200, lect32::TextFormatter::kLeft);
        parts.formatter.EndParagraph();
        return line;
    }
    COLORREF Pixel(int x, int y) const { return GetPixel(dc_.get(), x, y) & 0xFFFFFF; }

    winplat::testing::ScopedFontSource face_{winplat::testing::FontSource::Test};
    winplat::MemoryDc dc_{CreateCompatibleDC(nullptr)};
    winplat::OwnedBitmap surface_{CreateBitmap(60, 30, 1, 32, nullptr)};
    lect32::TextParts a_;
    lect32::TextParts b_;
    lect32::TextParts inForce_;
};

TEST_F(TextPartsSiblings, EachFormatterTakesItsOwnFacesAndLinkColours) {
    SelectObject(dc_.get(), surface_.get());
    const struct {
        lect32::TextParts& parts;
        const char* face;
        COLORREF link;
    } cases[] = {{a_, "Arial CE", RGB(0, 160, 0)}, {b_, "Times New Roman CE", RGB(0, 0, 160)}};
    for (const auto& c : cases) {
        lect32::LaidOutLine line = LayOut(c.parts);
        ASSERT_FALSE(line.Fonts().empty()) << c.face;
        EXPECT_STREQ(line.Fonts()[0].font->request().lfFaceName, c.face) << "the cache of its own parts";
        EXPECT_EQ(c.parts.textFonts.SlotFont(0), line.Fonts()[0].font) << c.face;
        // The kept line paints the link in its parts' colour, "a" and "c" in the text's black.
        RECT all{0, 0, 60, 30};
        FillRect(dc_.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetBkMode(dc_.get(), TRANSPARENT);
        line.SetDevice(dc_.get());
        line.PaintLine(0, 0, 0, 60);
        const int baseline = line.Metrics().ascent;
        EXPECT_EQ(Pixel(line.GetCharX(0).x, baseline - 1), RGB(0, 0, 0)) << c.face;
        EXPECT_EQ(Pixel(line.GetCharX(8).x, baseline - 1), c.link) << c.face;
    }
    EXPECT_FALSE(inForce_.textFonts.SlotFont(0)) << "the parts in force made no font for either";
}

// What one set's settings say (zoom, resolution, the printer of a job, the tab interval) changes
// the work of that set's formatter and fonts only: the sibling and the set in force keep the
// screen's settings and lay the same text out as before.
struct SettingCase {
    const char* name;
    std::function<void(lect32::TextParts&)> set;
    // What the parts' formatter or fonts give for the case, each call from a clean start.
    std::function<int(lect32::TextParts&)> measure;
};

TEST_F(TextPartsSiblings, EachSetWorksWithItsOwnSettings) {
    SelectObject(dc_.get(), surface_.get());
    const winplat::MemoryDc printer(CreateCompatibleDC(nullptr));
    const auto lineHeight = [this](lect32::TextParts& parts) { return LayOut(parts).Height(); };
    const SettingCase cases[] = {
        {"zoom", [](lect32::TextParts& p) { p.settings.zoom = 200; }, lineHeight},
        {"resolution", [](lect32::TextParts& p) { p.settings.resolution = 192; }, lineHeight},
        {"printer of a job", [&printer](lect32::TextParts& p) { p.settings.printDevice = printer.get(); },
         [this](lect32::TextParts& parts) {
             const lect32::FontRef font = parts.textFonts.GetFont(dc_.get(), lect32::CharFormat{0, 15, 3, 0});
             return font && font->get() == GetStockObject(SYSTEM_FONT) ? 1 : 0;
         }},
        {"tab interval", [](lect32::TextParts& p) { p.formatter.Tabs().Scale(150); },
         [](lect32::TextParts& parts) {
             lect32::TabStop out;
             parts.formatter.Tabs().FindNext(51, out);
             return static_cast<int>(out.position);
         }},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clean = [](lect32::TextParts& parts) {
            parts.formatter.ReleaseFonts();
            parts.textFonts.Clear();
        };
        const auto measure = [&](lect32::TextParts& parts) {
            clean(parts);
            return c.measure(parts);
        };
        const int screen = measure(b_);
        ASSERT_EQ(measure(a_), screen) << "both sets start alike";
        c.set(a_);
        EXPECT_NE(measure(a_), screen) << "the set's own settings changed nothing it does";
        EXPECT_EQ(measure(b_), screen) << "the sibling took the other set's settings";
        EXPECT_EQ(measure(inForce_), screen) << "the set in force took the other set's settings";
        EXPECT_EQ(inForce_.settings.zoom, 0);
        EXPECT_EQ(b_.settings.tabInterval, lect32::TabStopList::kBaseInterval);
        clean(a_);
        a_.settings = lect32::TextSettings{};
    }
}

}  // namespace
}  // namespace text_parts_test
