// A page window on the headless desktop for the input tests: pages from a host that hands out
// their parts, a reader around the view that answers its questions, and a recording navigation
// window.
#ifndef LECT32_TESTS_PAGE_WINDOW_SUPPORT_H
#define LECT32_TESTS_PAGE_WINDOW_SUPPORT_H

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "page/window/page_window.h"
#include "page_test_support.h"
#include "store/system/link_target.h"
#include "store/system/navigation_requests.h"
#include "text/colour_table.h"
#include "text/font_cache.h"
#include "text/font_faces.h"
#include "text/style_sheet.h"
#include "text/text_formatter.h"
#include "winplat/clipboard.h"
#include "winplat/memory.h"
#include "winplat/testing.h"
#include "winplat/user.h"
#include "winplat_harness/harness.h"
#include "text/text_parts.h"
#include "../store/store_parts_in_force.h"
#include "../text/text_parts_in_force.h"

namespace page_window_test {

using Bytes = std::vector<uint8_t>;

// A little-endian 16-bit word: 300 becomes 0x2C then 0x01, and bits above 16 are dropped.
inline void Word(Bytes& out, int value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// The string's bytes as they stand, with no terminator and no code page conversion.
inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A link of the kind around 'text', framed as page text stores it.
inline Bytes Linked(const lect32::LinkTarget& target, const std::string& text) {
    std::array<uint8_t, lect32::LinkTarget::kMaxEncoded> frame{};
    // Encode fills the frame and returns how many of its bytes are used, and only those are
    // copied.
    const size_t length = target.Encode(frame, true);
    Bytes out(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(length));
    for (const char c : text) out.push_back(static_cast<uint8_t>(c));
    // Two bytes of 21 close the link after its text.
    out.insert(out.end(), {21, 21});
    return out;
}

inline lect32::LinkTarget Target(uint8_t kind, uint16_t a = 0, uint16_t b = 0, uint8_t document = 0, uint32_t d = 0) {
    // Arguments left out stay 0, and each field is copied as given with no check.
    lect32::LinkTarget target;
    target.kind = kind;
    target.a = a;
    target.b = b;
    target.document = document;
    target.d = d;
    return target;
}

struct Row {
    Bytes text;
    uint16_t anchor = 0;  // index mark number, 0: none
};

// Rows in style 0 and no objects, as a page record holds them.
inline Bytes Content(const std::vector<Row>& rows) {
    // A word 0, the row count, then for each row a header, the text length and the text bytes.
    // After the rows come a 0 byte, the object list version 5 and a final zero word.
    Bytes out;
    Word(out, 0);
    Word(out, static_cast<int>(rows.size()));
    for (const Row& row : rows) {
        // The header word is 9 rather than 7 when the row has an anchor. The anchor also adds a
        // count word of 1 and then its number; rows without one carry 0 in that count.
        Word(out, row.anchor ? 9 : 7);
        out.insert(out.end(), 5, 0);
        Word(out, row.anchor ? 1 : 0);
        if (row.anchor) Word(out, row.anchor);
        Word(out, 0);
        Word(out, static_cast<int>(row.text.size()));
        out.insert(out.end(), row.text.begin(), row.text.end());
    }
    out.push_back(0);
    out.push_back(5);  // object list version
    Word(out, 0);
    return out;
}

struct FakeHost : lect32::PageWindowHost {
    // A host of fixed pages: each read copies the stored PageContent. What the window asked of the
    // host is kept in the vectors below.
    std::map<int16_t, lect32::PageContent> pages;
    lect32::PageStyle defaults;
    HWND main = nullptr;
    bool copyAllowed = true;
    std::vector<uint8_t> activated;
    std::vector<lect32::PageWindow*> created, destroyed;

    // A page missing from the map fails to read. The document byte is ignored, so every document
    // has the same pages.
    bool ReadPage(int16_t page, uint8_t, lect32::PageContent& out) override {
        const auto found = pages.find(page);
        if (found == pages.end()) return false;
        out = found->second;
        return true;
    }
    lect32::PageStyle DefaultStyle(uint8_t) override { return defaults; }
    // Every link resolves to the document it starts from.
    uint8_t ResolveMember(uint8_t document, uint8_t) override { return document; }
    HWND MainWindow() override { return main; }
    bool CopyAllowed(uint8_t) override { return copyAllowed; }
    void ActivateDocument(uint8_t document) override { activated.push_back(document); }
    void PageWindowCreated(lect32::PageWindow& window) override { created.push_back(&window); }
    void PageWindowDestroyed(lect32::PageWindow& window) override { destroyed.push_back(&window); }
};

struct FakeReader : lect32::RichTextHost {
    // The reader's answers are plain fields that a test sets before the call it checks.
    bool popupOpen = false;
    uint8_t popupMember = 0;
    uint8_t options = 0;
    size_t members = 1;
    std::map<std::pair<uint8_t, int16_t>, std::string> names;
    int historyBacks = 0;

    bool PopupOpen() const override { return popupOpen; }
    uint8_t TopPopupMember() const override { return popupMember; }
    uint8_t ViewOptions() const override { return options; }
    size_t MemberCount() const override { return members; }
    // An unknown (document, page) pair gets an empty name.
    std::string PageName(uint8_t document, int16_t page) const override {
        const auto found = names.find({document, page});
        return found == names.end() ? std::string{} : found->second;
    }
    void HistoryBack() override { ++historyBacks; }
};

// The CF_TEXT text on the clipboard.
inline std::string ClipboardText() {
    // "<not open>" tells a failed OpenClipboard apart from an empty clipboard, which gives an
    // empty string.
    if (!OpenClipboard(nullptr)) return "<not open>";
    std::string text;
    if (auto data = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
        // The copy is taken while the handle is locked, and it stops at the first zero byte.
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// A point of a window as mouse messages carry it.
inline LPARAM At(int x, int y) { return static_cast<LPARAM>((static_cast<uint32_t>(y & 0xFFFF) << 16) | (x & 0xFFFF)); }

// Plain matching of each word's bytes, enough to place marks.
inline lect32::ViewWordFinder Finder(std::vector<std::string> words) {
    // The returned matcher keeps its own copy of the word list. The last argument is ignored, so
    // matching is always exact and case-sensitive.
    return [words](size_t word, std::span<const uint8_t> text, size_t from, bool) -> std::optional<lect32::FoundRange> {
        const std::string& w = words[word];
        // std::search starting beyond the end would be undefined, so a start past the text finds
        // nothing.
        if (from > text.size()) return std::nullopt;
        const auto at = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), w.begin(), w.end());
        if (at == text.end()) return std::nullopt;
        const auto start = static_cast<uint16_t>(at - text.begin());
        // The range runs from start to start plus the word's length in bytes, and both ends are
        // narrowed to 16 bits.
        return lect32::FoundRange{start, static_cast<uint16_t>(start + w.size())};
    };
}

using Request = std::tuple<UINT, WPARAM, LPARAM>;

// What the navigation window received; an address (7007) is kept with its text.
inline std::vector<Request> requests;
// Address texts sent with message 7007, copied as strings in arrival order.
inline std::vector<std::string> addresses;
// The wParam of each WM_COMMAND the main window received.
inline std::vector<WPARAM> mainCommands;

inline LRESULT CALLBACK RecordingNavigation(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages 7000 to 7099 are recorded and answered with 1; all others go to the default
    // procedure.
    if (message >= 7000 && message < 7100) {
        if (message == 7007) {
            addresses.emplace_back(reinterpret_cast<const char*>(lParam));
            // The text is copied out and the recorded lParam set to 0. The request list then keeps
            // no pointer into the sender's memory and compares equal from run to run.
            lParam = 0;
        }
        requests.emplace_back(message, wParam, lParam);
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

inline LRESULT CALLBACK RecordingMain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded, then handled by default.
    if (message == WM_COMMAND) mainCommands.push_back(wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

class PageWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        page_test::UseTestText();
        colours_.SetAll(std::vector<lect32::Rgb>{{0, 0, 0}, {255, 255, 255}});
        requests.clear();
        addresses.clear();
        mainCommands.clear();
        // Both classes are registered in every SetUp with the result unchecked, so a class left
        // from an earlier test does not fail the setup.
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingMain;
        wc.lpszClassName = "INPUTTESTMAIN";
        RegisterClassA(&wc);
        wc.lpfnWndProc = RecordingNavigation;
        wc.lpszClassName = "VOZADERAZ";
        RegisterClassA(&wc);
        host_.main = CreateWindowExA(0, "INPUTTESTMAIN", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        navigation_ = CreateWindowExA(0, "VOZADERAZ", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        // Navigation requests from the store parts in force go to the recording window. TearDown
        // clears this pointer before destroying that window.
        lect32::StorePartsInForce().navigationRequests.window = navigation_;
        // Reset so no link step from an earlier test carries over.
        page_.linkStep = lect32::LinkStep{};
        ASSERT_TRUE(lect32::RegisterPageWindowClass());
    }
    void TearDown() override {
        // A test that destroyed its window itself sets window_ to null, which keeps this from
        // destroying it twice.
        if (window_) DestroyWindow(window_);
        lect32::StorePartsInForce().navigationRequests.window = nullptr;
        DestroyWindow(navigation_);
        DestroyWindow(host_.main);
        // The fonts of the text parts in force are released, so no test starts with fonts left by
        // another.
        lect32::TextPartsInForce().formatter.ReleaseFonts();
        lect32::TextPartsInForce().textFonts.Clear();
        lect32::TextPartsInForce().documentFonts.main.Clear();
    }
    lect32::PageWindow& Open(int width = 300, int height = 200) {
        lect32::PageServices services = page_.services();
        // The test page's services, but with the fixture's empty frame maker.
        services.makeFrame = frames_;
        // params_ lives in the fixture, so the address passed to creation stays valid after Open
        // returns. OpenWithPanes and other tests reuse or copy it.
        params_ = lect32::PageWindowParams{&host_, services, lect32::ViewServices{&styles_, &colours_, {}, text()},
                                           lect32::BannerServices{&styles_, &colours_, text()}, &reader_};
        window_ = CreateWindowExA(0, "LCNPAGE", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                  nullptr, &params_);
        EXPECT_NE(window_, nullptr);
        auto& page = *lect32::PageWindowOf(window_);
        // Lays the page out for its size before any test shows a page.
        page.OnSize(width, height);
        return page;
    }
    // Shows the page's rows and lays them out.
    lect32::PageWindow& Show(const std::vector<Row>& rows, const std::string& name = "Strana") {
        host_.pages[1] = lect32::PageContent{name, lect32::PageStyle{}, Content(rows), {}};
        // Reuses an open window, so a second Show in one test replaces page 1 in place.
        lect32::PageWindow& page = window_ ? *lect32::PageWindowOf(window_) : Open();
        EXPECT_TRUE(page.ShowPage(1, 0));
        // The rows are laid out right after the show, so tests can read their positions.
        page.View().Layout(nullptr);
        return page;
    }

    // The virtual desktop and clock start at 1000 ms, and advance() moves that time so timers
    // fire.
    winplat::test::Harness harness_{{.width = 320, .height = 240, .goldenFolder = "", .diffFolder = "", .startMs = 1000}};
    winplat::testing::ScopedFontSource face_{winplat::testing::FontSource::Test};
    lect32::StyleSheet styles_;
    lect32::ColourTable colours_;
    page_test::TestPage page_;
    lect32::TextFrameMaker frames_;  // empty: the pages' text objects get the stand-in frame
    FakeHost host_;
    FakeReader reader_;
    lect32::PageWindowParams params_;
    lect32::TextParts* text_ = nullptr;  // the window's own text parts; null: those in force
    // A null text_ falls back to the text parts in force.
    lect32::TextParts* text() const { return text_ ? text_ : &lect32::TextPartsInForce(); }
    HWND window_ = nullptr;
    HWND navigation_ = nullptr;
};

}  // namespace page_window_test

#endif
