// Pages for the document view's tests: page records the independent document writer builds from
// JSON descriptions, and a view in an LCNDOCUMENT window of the headless desktop, laid out and
// painted with the synthetic test face (a 15-point letter 10 pixels wide, a space 5, lines 24
// pixels high).
#ifndef LECT32_TESTS_DOCUMENT_VIEW_SUPPORT_H
#define LECT32_TESTS_DOCUMENT_VIEW_SUPPORT_H

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "page/layout/document_view.h"
#include "page/layout/table_object_row.h"
#include "page_test_support.h"
#include "support/tool_runner.h"
#include "text/colour_table.h"
#include "text/control_codes.h"
#include "text/font_cache.h"
#include "text/font_faces.h"
#include "text/style_sheet.h"
#include "winplat/gdi.h"
#include "winplat/testing.h"
#include "winplat/user.h"
#include "winplat_harness/harness.h"
#include "text/text_parts.h"
#include "../text/text_parts_in_force.h"

namespace document_view_test {

using page_test::Bytes;

// The writer's 'page' command over one description; empty when the writer failed.
inline Bytes writtenPage(const std::string& description) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("lect32_document_view_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "page.json") << description;
    Bytes page;
    if (tool_runner::run(page_test::writer() + " page " + tool_runner::quoted(folder / "page.json") + " " +
                         tool_runner::quoted(folder / "page.bin")))
        page = vazazi_test::fileBytes(folder / "page.bin");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return page;
}

// A row description in the writer's terms: 15-point black text on white, of single spacing, with more format
// parts when given ("\"border\": [...]" and so on).
inline std::string row(const std::string& text, const std::string& moreFormat = "", const std::string& more = "") {
    std::string format = "\"char\": {\"font\": 0, \"size\": 15, \"weight\": 3, \"flags\": 0}, \"line\": -100, \"colours\": [0, 1]";
    if (!moreFormat.empty()) format += ", " + moreFormat;
    return "{\"text\": \"" + text + "\", \"format\": {" + format + "}" + (more.empty() ? "" : ", " + more) + "}";
}

inline std::string pageOf(const std::vector<std::string>& rows, const std::string& objects = "[]") {
    std::string out = "{\"rows\": [";
    for (size_t i = 0; i < rows.size(); ++i) out += (i ? ", " : "") + rows[i];
    return out + "], \"objects\": " + objects + "}";
}

// A view with its window on the headless desktop: 200 x 150 pixels, page width following the
// window, margins of 10, white page.
class WindowedView : public ::testing::Test {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 150;
    static constexpr int kLine = 24;

    void SetUp() override {
        page_test::UseTestText();
        auto& markers = lect32::TextPartsInForce().documentFonts.markers;
        markers.Clear();
        markers.Append("Wingdings", lect32::kCharsetSymbol);
        colours_.SetAll(std::vector<lect32::Rgb>{{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 255}, {0, 160, 0}, {200, 200, 200}});
        ASSERT_TRUE(lect32::RegisterDocumentWindowClass());
        parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth + 40, kHeight + 40, nullptr, nullptr,
                                  nullptr, nullptr);
        window_ = CreateWindowExA(0, "LCNDOCUMENT", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kWidth, kHeight,
                                  parent_, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(lect32::LendViewToWindow(window_, &view_));
        view_.SetWindow(window_);
        style_.widthMode = 0;
        style_.margins = lect32::ShortRect{10, 10, 10, 10};
        style_.backgroundColour = 1;
        view_.SetPageStyle(style_);
        view_.OnSize(kWidth, kHeight);
    }
    void TearDown() override {
        if (window_) lect32::LendViewToWindow(window_, nullptr);
        DestroyWindow(parent_);
        lect32::TextPartsInForce().formatter.ReleaseFonts();
        lect32::TextPartsInForce().textFonts.Clear();
        lect32::TextPartsInForce().documentFonts.main.Clear();
        lect32::TextPartsInForce().documentFonts.markers.Clear();
    }
    // Loads the described page (the test is skipped without the writer) and paints it whole.
    bool Show(const std::string& description) {
        if (!page_test::pythonRuns()) return false;
        const Bytes page = writtenPage(description);
        if (page.empty()) {
            ADD_FAILURE() << "the writer made no page of " << description;
            return false;
        }
        winplat::ByteReader in(page);
        if (!view_.LoadPage(in)) {
            ADD_FAILURE() << "the page did not load";
            return false;
        }
        view_.SetPageStyle(style_);
        RepaintAll();
        return true;
    }
    void RepaintAll() {
        InvalidateRect(window_, nullptr, FALSE);
        UpdateWindow(window_);
    }
    winplat::test::Image Client() const { return harness_.windowImage(window_, true); }

    winplat::test::Harness harness_{{.width = 320, .height = 240, .goldenFolder = PAGE_GOLDEN_DIR, .diffFolder = "", .startMs = 1000}};
    winplat::testing::ScopedFontSource face_{winplat::testing::FontSource::Test};
    lect32::StyleSheet styles_;
    lect32::ColourTable colours_;
    lect32::PageStyle style_;
    page_test::TestPage page_;
    lect32::DocumentView view_{page_.services(), lect32::ViewServices{&styles_, &colours_, lect32::TableObjectReader(&colours_, {}, &lect32::TextPartsInForce()), &lect32::TextPartsInForce()}};
    HWND parent_ = nullptr;
    HWND window_ = nullptr;
};

// Every letter of the laid-out view that the surface shows, drawn where its caret box says it
// begins: the test face's glyph is a box from the baseline up, one column narrower than its
// advance, so the caret's column holds ink just above the baseline and the column before it none
// (nor the caret's column just below the baseline). 'ink(x, y)' says whether the painted surface
// shows text there; 'width' and 'height' bound it. Returns the letters checked.
template <class Ink>
int ExpectLettersAtTheirCarets(lect32::DocumentView& view, Ink ink, int width, int height) {
    int checked = 0;
    for (uint16_t r = 0; r < view.RowCount(); ++r) {
        const std::vector<uint8_t>& text = view.Row(r).text;
        for (size_t p = 0; p < text.size(); ++p) {
            if (lect32::IsControlCode(text[p])) {
                p += std::max<size_t>(lect32::SequenceLength(text, p), 1) - 1;
                continue;
            }
            if (!std::isalpha(text[p])) continue;
            lect32::LineInfo line;
            lect32::CaretBox caret;
            if (!view.PositionToPoint(r, static_cast<uint16_t>(p), &line, &caret)) {
                ADD_FAILURE() << "no caret box for row " << r << " position " << p;
                continue;
            }
            const int x = caret.x, y = caret.baseline;
            if (x < 1 || x >= width || y - 1 < 0 || y + 1 >= height) continue;
            EXPECT_TRUE(ink(x, y - 1)) << "row " << r << " position " << p << " at " << x << "," << y;
            EXPECT_FALSE(ink(x - 1, y - 1)) << "row " << r << " position " << p << " at " << x << "," << y;
            EXPECT_FALSE(ink(x, y + 1)) << "row " << r << " position " << p << " at " << x << "," << y;
            ++checked;
        }
    }
    return checked;
}

#define REQUIRE_PAGE(description)                                                             \
    do {                                                                                      \
        if (!::page_test::pythonRuns()) GTEST_SKIP() << "python3 is missing: no document writer"; \
        ASSERT_TRUE(Show(description));                                                       \
    } while (0)

}  // namespace document_view_test

#endif
