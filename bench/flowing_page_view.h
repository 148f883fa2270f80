// The pages the document view benchmarks show, and the view they show them in: rows of formatted
// text (a colour or font code about every 40 bytes) with pictures down the sides for the text to
// flow around, laid out in "Arial CE" at 10 points, 96 dpi, on an 800-pixel page. The including
// benchmark's build puts the tests' folder on the include path (the quiet page tables).
#ifndef BENCH_FLOWING_PAGE_VIEW_H
#define BENCH_FLOWING_PAGE_VIEW_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "page/layout/document_view.h"
#include "support/quiet_page_tables.h"
#include "text/colour_table.h"
#include "text/font_cache.h"
#include "text/font_faces.h"
#include "text/style_sheet.h"
#include "winplat/gdi.h"
#include "winplat/owners.h"
#include "text/text_parts.h"

namespace flowing_page {

inline constexpr int kRowBytes = 200;
inline constexpr int kPageWidth = 800;
inline constexpr int kScreen = 1080;
inline constexpr int kScrollStrip = 30;

// False under WINPLAT_FONTS=test, where the view would measure and paint boxes.
inline bool RealFontsInUse() {
    const char* source = std::getenv("WINPLAT_FONTS");
    return !(source && std::string(source) == "test");
}

inline std::string Words(std::mt19937& random, size_t size) {
    static const char* const words[] = {"text", "\xE8\x65sk\xFD", "odstavec", "Ko\xE8ka", "\xFAloha",
                                        "p\xF8\xEDklad", "a", "v", "ve\xE8\x65r", "dlouh\xE9"};
    static const std::string codes[] = {std::string("\x02\x01\xFF\x02", 4), std::string("\x02\x00\xFF\x02", 4),
                                        std::string("\x01\xFF\x00\x7F\x06\x00\x01", 7),
                                        std::string("\x01\xFF\x00\x7F\xFF\x02\x01", 7)};
    std::string text;
    size_t sinceCode = 0;
    while (text.size() < size) {
        const std::string word = words[random() % std::size(words)];
        text += word + ' ';
        sinceCode += word.size() + 1;
        if (sinceCode >= 40) {
            text += codes[random() % std::size(codes)];
            sinceCode = 0;
        }
    }
    return text;
}

// 'rows' paragraphs of kRowBytes each, the same on every run.
inline std::vector<std::string> Paragraphs(int rows) {
    std::mt19937 random(5);
    std::vector<std::string> out;
    for (int i = 0; i < rows; ++i) out.push_back(Words(random, kRowBytes));
    return out;
}

// How many rows make a page 'screens' screens tall: a row takes about three 16-pixel lines.
inline int RowsFor(int screens) { return screens * kScreen / 48; }

inline void Word(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// A page record of the paragraphs (10-point rows) and 'objects' pictures down both sides, spread
// over 'height' pixels.
inline std::vector<uint8_t> PageRecord(const std::vector<std::string>& paragraphs, int objects, int32_t height) {
    std::vector<uint8_t> page{0, 0};
    Word(page, static_cast<int>(paragraphs.size()));
    for (const std::string& text : paragraphs) {
        const uint8_t record[] = {0, 0, 0, 0, 0, 0x02, 0x00, 0, 10, 0, 3, 0};
        Word(page, sizeof record);
        page.insert(page.end(), std::begin(record), std::end(record));
        Word(page, 0);
        Word(page, static_cast<int>(text.size()));
        page.insert(page.end(), text.begin(), text.end());
    }
    page.push_back(0);
    page.push_back(6);
    Word(page, objects);
    for (int i = 0; i < objects; ++i) {
        std::vector<uint8_t> o(36, 0);
        const int32_t y = height / std::max(objects, 1) * i;
        const int x = (i % 2) * 500;
        o[0] = 200;  // width
        o[2] = 150;  // height
        o[4] = static_cast<uint8_t>(x), o[5] = static_cast<uint8_t>(x >> 8);
        for (int b = 0; b < 4; ++b) o[6 + b] = static_cast<uint8_t>(y >> (8 * b));
        o[26] = 1;  // a picture, of no file
        o[27] = o[28] = o[31] = o[32] = o[33] = o[34] = 0xFF;
        page.insert(page.end(), o.begin(), o.end());
        Word(page, 0);
        Word(page, 0);
    }
    return page;
}

// The document view on a page of kPageWidth, black text on white, painting into a memory bitmap.
struct ViewBench {
    ViewBench() {
        text.documentFonts.main.Clear();
        text.documentFonts.main.Append("Arial CE", lect32::kCharsetEastEurope);
        text.settings.resolution = 96;
        colours.SetAll(std::vector<lect32::Rgb>{{0, 0, 0}, {255, 255, 255}, {0, 0, 160}});
        style.widthMode = 1;
        style.width = kPageWidth;
        style.backgroundColour = 1;
        view.SetPageStyle(style);
    }
    bool Load(const std::vector<uint8_t>& record) {
        winplat::ByteReader in(record);
        return view.LoadPage(in);
    }
    void Surface(int width, int height) {
        surface.reset(CreateBitmap(width, height, 1, 32, nullptr));
        SelectObject(dc.get(), surface.get());
        view.OnSize(width, height);
    }
    lect32::TextParts text;  // the view's own, made before it
    page_support::QuietTables tables;
    lect32::StyleSheet styles;
    lect32::ColourTable colours;
    lect32::PageStyle style;
    lect32::DocumentView view{tables.services(), lect32::ViewServices{&styles, &colours, {}, &text}};
    winplat::MemoryDc dc{CreateCompatibleDC(nullptr)};
    winplat::OwnedBitmap surface;
};

}  // namespace flowing_page

#endif
