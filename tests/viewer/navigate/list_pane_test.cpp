// The reader's list panes on the headless desktop with the test face: rows of keywords, related
// pages, search results and group documents in a small pane, driven by the mouse, the keys and the
// virtual clock; what choosing a row does is recorded through the panes' hooks.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "navigate/list_panes.h"
#include "navigate/reader_context.h"
#include "navigate/tree_appearance.h"
#include "text/text_settings.h"
#include "shell/side_dock.h"
#include "store/containers/mem_reader.h"
#include "store/containers/mem_writer.h"
#include "winplat/byte_reader.h"
#include "winplat/controls.h"
#include "winplat/cp1250.h"
#include "winplat/module.h"
#include "winplat/text.h"
#include "winplat_harness/harness.h"
#include "text/text_parts.h"
#include "../text/text_parts_in_force.h"

namespace {

using lect32::ListPane;

// The classes SetUp registers: the pane's own, and a plain host that only runs the default window
// procedure.
constexpr char kPaneClass[] = "ListPaneTestPane";
constexpr char kHostClass[] = "ListPaneTestHost";
// The pane's offset inside the host; Screen turns client points into screen points by way of this
// offset.
constexpr int kPaneLeft = 10;
constexpr int kPaneTop = 10;

// Converts a UTF-8 literal to code page 1250, so expected texts compare with the strings the pane
// puts in message boxes and combo items.
std::string Cp(const std::string& utf8) { return winplat::cp1250::fromUtf8(utf8); }

class ListPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const HINSTANCE instance = GetModuleHandleA(nullptr);
        // Registers the pane, its tip under the library's own class name kListTipClass, and the
        // host.
        for (auto [name, procedure] : {std::pair<const char*, WNDPROC>{kPaneClass, lect32::ListPaneWndProc},
                                       std::pair<const char*, WNDPROC>{lect32::kListTipClass, lect32::ListTipWndProc},
                                       std::pair<const char*, WNDPROC>{kHostClass, DefWindowProcA}}) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = procedure;
            wc.hInstance = instance;
            wc.lpszClassName = name;
            // Six extra bytes per window; the wheel test stores the pane's step word in them with
            // SetWindowWord at ListPane::kWheelStepWord.
            wc.cbWndExtra = 6;
            RegisterClassA(&wc);
        }
        // A 400x300 popup at the screen's origin, so points such as (390, 290) lie inside it but
        // outside any pane attached at (10, 10).
        host = CreateWindowExA(0, kHostClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, instance, nullptr);
        HDC screen = GetDC(nullptr);
        // The fonts must exist before any pane is attached, because TextWidth measures with
        // PaneFont; they are built for the screen at zoom 100.
        appearance.BuildFonts(screen, lect32::TextSettings{.zoom = 100}, lect32::TextPartsInForce().documentFonts.main);
        ReleaseDC(nullptr, screen);
        appearance.LoadBitmaps();
    }
    void TearDown() override {
        // A test may destroy and clear the pane window itself, hence the null check; the host goes
        // last, after its child.
        if (window) DestroyWindow(window);
        DestroyWindow(host);
    }

    // The pane's window, 'width' x 'height', attached to 'pane'.
    void Attach(ListPane& pane, int width = 160, int height = 120) {
        // Each call makes a new child window, so tests that attach twice destroy the previous
        // window first.
        window = CreateWindowExA(0, kPaneClass, "", WS_CHILD | WS_VISIBLE, kPaneLeft, kPaneTop, width, height, host,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        // The pane asks this hook for its main window, which here is the host.
        pane.hooks().mainWindow = [this] { return host; };
        pane.AttachWindow(window);
        // Handles the messages that creating the window queued before the test looks at the pane.
        harness.pump();
    }
    void Keywords(const std::vector<std::string>& texts) {
        std::vector<lect32::PageKeyword> keywords;
        // Row i gets the key 100 + i, which is why the marks expected later are 101 and 102.
        for (size_t i = 0; i < texts.size(); ++i) keywords.push_back({static_cast<uint16_t>(100 + i), texts[i]});
        keywordPane.LoadKeywords(keywords);
    }
    // A screen point of the pane's client point.
    POINT Screen(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(window, &p);
        return p;
    }
    int RowMiddle(const ListPane& pane, int row) const {
        // Client y of the row's middle: the top margin, the rows above, half a row, minus the
        // scrolled distance; unscrolled, row 2 lies at kMargin plus 2.5 row heights.
        return ListPane::kMargin + row * pane.RowHeight() + pane.RowHeight() / 2 - pane.ScrollY();
    }
    // The default x is 4 pixels past the icon column.
    void ClickRow(const ListPane& pane, int row, int x = ListPane::kMargin + ListPane::kIconColumn + 4) {
        const POINT p = Screen(x, RowMiddle(pane, row));
        harness.click(p.x, p.y);
    }
    void Key(UINT key) {
        // Keys go to the focused window, so the pane takes the focus before each key.
        SetFocus(window);
        harness.key(key);
    }
    // Width of the text in the pane font, as the pane measures it.
    int TextWidth(const std::string& text) const {
        // Measures with the pane font selected into the pane's own DC and restores the previous
        // object before the DC is released, so widths match the pane's text layout.
        HDC dc = GetDC(window);
        HGDIOBJ old = SelectObject(dc, appearance.PaneFont());
        SIZE size{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        return size.cx;
    }
    // The vertical bar is shown or hidden through the WS_VSCROLL style bit.
    bool ScrollBarShown() const { return (GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL) != 0; }

    winplat::test::Harness harness;
    lect32::ReaderContext context;
    lect32::TreeAppearance appearance{&context.store};
    lect32::KeywordPane keywordPane{appearance};
    HWND host = nullptr;
    HWND window = nullptr;
};

TEST_F(ListPaneTest, AnEmptyListPaintsOnlyItsBackgroundAndTakesNoKeysOrClicks) {
    std::vector<uint16_t> marks;
    keywordPane.scrollToMark = [&](uint16_t key) { marks.push_back(key); };
    Attach(keywordPane);
    const winplat::test::Image image = harness.windowImage(window, true);
    const uint32_t background = appearance.Colour(lect32::TreeAppearance::kBackground);
    // A COLORREF holds 0x00BBGGRR while the image's pixels compare as 0xRRGGBB, so red and blue
    // swap: 0x00FFEEDD becomes 0xDDEEFF.
    const uint32_t rgb = (background & 0xFF) << 16 | (background & 0xFF00) | (background >> 16 & 0xFF);
    for (uint32_t pixel : image.pixels) ASSERT_EQ(pixel, rgb);
    // Every key and the click must leave the selection empty and call no hook.
    for (UINT key : {VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_RETURN, VK_DELETE}) Key(key);
    ClickRow(keywordPane, 0);
    EXPECT_EQ(keywordPane.Selected(), ListPane::kNoRow);
    EXPECT_TRUE(marks.empty());
    // With no rows, even the point where row 0 would be counts as above the rows.
    EXPECT_EQ(keywordPane.HitTest(ListPane::kMargin + 20, RowMiddle(keywordPane, 0)), ListPane::kAboveRows);
}

TEST_F(ListPaneTest, UpAtTheFirstRowAndDownAtTheLastStay) {
    Attach(keywordPane);
    Keywords({"alfa", "beta", "gama"});
    Key(VK_UP);
    EXPECT_EQ(keywordPane.Selected(), 0) << "from no selection to the first row";
    Key(VK_UP);
    EXPECT_EQ(keywordPane.Selected(), 0);
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(keywordPane.Selected(), 2);
    Key(VK_DOWN);
    EXPECT_EQ(keywordPane.Selected(), 2);
}

TEST_F(ListPaneTest, EnterAndAClickScrollThePageToTheRowsMark) {
    std::vector<uint16_t> marks;
    keywordPane.scrollToMark = [&](uint16_t key) { marks.push_back(key); };
    Attach(keywordPane);
    Keywords({"alfa", "beta", "gama"});
    // The click selects row 1 and scrolls to its mark 101; Down then Enter moves to row 2 and
    // scrolls to 102.
    ClickRow(keywordPane, 1);
    EXPECT_EQ(keywordPane.Selected(), 1);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(marks, (std::vector<uint16_t>{101, 102}));
}

// A double click is two clicks: the row's mark is scrolled to on each. The reader's pane classes
// hear double clicks; so does this one.
TEST_F(ListPaneTest, ADoubleClickChoosesTheRowOnEachOfItsClicks) {
    std::vector<uint16_t> marks;
    keywordPane.scrollToMark = [&](uint16_t key) { marks.push_back(key); };
    WNDCLASSA doubleClicks{};
    // With CS_DBLCLKS, the second click of a pair arrives as a double-click message, which the
    // pane must treat as a click too.
    doubleClicks.style = CS_DBLCLKS;
    doubleClicks.lpfnWndProc = lect32::ListPaneWndProc;
    doubleClicks.hInstance = GetModuleHandleA(nullptr);
    doubleClicks.lpszClassName = "ListPaneTestDoubleClicks";
    doubleClicks.cbWndExtra = 6;
    RegisterClassA(&doubleClicks);
    // Made here rather than through Attach, which only creates windows of kPaneClass; no
    // mainWindow hook is set.
    window = CreateWindowExA(0, doubleClicks.lpszClassName, "", WS_CHILD | WS_VISIBLE, kPaneLeft, kPaneTop, 160, 120,
                             host, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    keywordPane.AttachWindow(window);
    harness.pump();
    Keywords({"alfa", "beta", "gama"});
    const POINT p = Screen(ListPane::kMargin + ListPane::kIconColumn + 4, RowMiddle(keywordPane, 2));
    harness.doubleClick(p.x, p.y);
    EXPECT_EQ(keywordPane.Selected(), 2);
    EXPECT_EQ(marks, (std::vector<uint16_t>{102, 102}));
    EXPECT_EQ(harness.capture(), nullptr) << "a click holds nothing";
}

// The scroll bar shows only for content higher than the client area: rows x row height + the
// top and bottom margins.
TEST_F(ListPaneTest, AScrollBarOnlyForContentHigherThanThePane) {
    Attach(keywordPane);
    Keywords({"a", "b", "c", "d", "e"});
    // The expected content height, from the row count and both margins.
    const int content = 5 * keywordPane.RowHeight() + 2 * ListPane::kMargin;
    EXPECT_EQ(keywordPane.ContentHeight(), content);
    // At exactly the content height no bar shows; one pixel less needs the bar, and one pixel more
    // does not.
    for (const auto& [height, shown] : {std::pair{content, false}, std::pair{content - 1, true}, std::pair{content + 1, false}}) {
        SCOPED_TRACE(height);
        MoveWindow(window, kPaneLeft, kPaneTop, 160, height, TRUE);
        // UpdateLayout lays the pane out for the new size before the bar is checked.
        keywordPane.UpdateLayout();
        EXPECT_EQ(ScrollBarShown(), shown);
    }
}

TEST_F(ListPaneTest, PageKeysSelectTheRowsWholeAtTheEdges) {
    // The pane is 100 pixels high, so twenty rows overflow it and the page keys must scroll.
    Attach(keywordPane, 160, 100);
    std::vector<std::string> texts;
    for (int i = 0; i < 20; ++i) texts.push_back("radek " + std::to_string(i));
    Keywords(texts);
    const int rh = keywordPane.RowHeight();
    // With no selection and the list at its top, PageUp selects row 0.
    Key(VK_PRIOR);
    EXPECT_EQ(keywordPane.Selected(), 0) << "at the top already";
    Key(VK_NEXT);
    ASSERT_GT(keywordPane.ScrollY(), 0);
    const int first = keywordPane.Selected();
    // Row first's top is at or below the scroll position, so it shows whole; the row before it
    // starts above the top, so first is the topmost whole row.
    EXPECT_GE(ListPane::kMargin + first * rh, keywordPane.ScrollY()) << "whole at the top";
    EXPECT_LT(ListPane::kMargin + (first - 1) * rh, keywordPane.ScrollY()) << "the first such row";
    for (int i = 0; i < 10; ++i) Key(VK_NEXT);
    EXPECT_EQ(keywordPane.Selected(), 19) << "at the end";
    Key(VK_PRIOR);
    const int last = keywordPane.Selected();
    // With a client height of 100, row last's bottom lies within the view and the next row's
    // bottom lies past it, so last is the lowest whole row.
    EXPECT_LE(ListPane::kMargin + (last + 1) * rh, keywordPane.ScrollY() + 100) << "whole at the bottom";
    EXPECT_GT(ListPane::kMargin + (last + 2) * rh, keywordPane.ScrollY() + 100) << "the last such row";
}

TEST_F(ListPaneTest, HitTestTellsRowsFromTheMarginsAndBeyond) {
    Attach(keywordPane);
    Keywords({"alfa", "beta"});
    // The row's text ends after the margin, icon column, gap and text width; hits count from the
    // margin's column up to and including that end.
    const int textEnd = ListPane::kMargin + ListPane::kIconColumn + ListPane::kGap + TextWidth("beta");
    const int y = RowMiddle(keywordPane, 1);
    EXPECT_EQ(keywordPane.HitTest(ListPane::kMargin, y), 1);
    EXPECT_EQ(keywordPane.HitTest(ListPane::kMargin - 1, y), ListPane::kNoRow);
    EXPECT_EQ(keywordPane.HitTest(textEnd, y), 1);
    EXPECT_EQ(keywordPane.HitTest(textEnd + 1, y), ListPane::kNoRow);
    EXPECT_EQ(keywordPane.HitTest(20, ListPane::kMargin - 1), ListPane::kAboveRows);
    EXPECT_EQ(keywordPane.HitTest(20, ListPane::kMargin), 0);
    // A point below the last row still hits the last row.
    EXPECT_EQ(keywordPane.HitTest(20, 110), 1) << "below the rows: the last row";
}

// The tip opens only for a row whose end does not lie inside the pane, and closes on the hover
// timer's next tick after the pointer left.
TEST_F(ListPaneTest, OnlyACutRowHasATipAndItClosesWithinATickAfterLeaving) {
    lect32::PageItemPane pane(appearance);
    // Row 0's title is short and fits; row 1's title is long enough to be cut in a narrow pane.
    pane.pageHooks().pageTitle = [](int16_t page, uint8_t) { return page == 0 ? std::string("Kratky") : std::string("Dlouhy nazev stranky"); };
    const int rowEnd = ListPane::kMargin + ListPane::kIconColumn + ListPane::kGap + TextWidth("Dlouhy nazev stranky");
    // At width rowEnd + 1, the column rowEnd lies inside the client area and the row is whole; at
    // width rowEnd that column lies just outside, so the row is cut.
    for (const auto& [width, tip] : {std::pair{rowEnd + 1, false}, std::pair{rowEnd, true}}) {
        SCOPED_TRACE(width);
        Attach(pane, width, 120);
        // Two relations, on pages 0 and 1, which the title hook names.
        pane.LoadRelations(std::vector<lect32::PageRelation>{{0, 0, 0}, {1, 0, 0}}, 0);
        harness.pump();
        POINT p = Screen(30, RowMiddle(pane, 0));
        harness.mouseMove(p.x, p.y);
        EXPECT_EQ(pane.TipWindow(), nullptr) << "the short title fits";
        p = Screen(30, RowMiddle(pane, 1));
        harness.mouseMove(p.x, p.y);
        EXPECT_EQ(pane.TipWindow() != nullptr, tip);
        if (tip) {
            EXPECT_EQ(pane.TipRow(), 1);
            // A point in the host, away from the pane; the tip stays open until the hover timer's
            // next tick checks the pointer.
            harness.mouseMove(300, 250);
            EXPECT_NE(pane.TipWindow(), nullptr) << "until the timer looks";
            harness.advance(ListPane::kHoverMs);
            EXPECT_EQ(pane.TipWindow(), nullptr);
        }
        // Each pass attaches a fresh window of the new width.
        DestroyWindow(window);
        window = nullptr;
    }
}

// The tip continues the cut row: inside its grey frame it shows what a pane wide enough for the
// row shows past the narrow pane's edge, pixel for pixel.
TEST_F(ListPaneTest, TheTipShowsTheRestOfTheCutRowInAGreyFrame) {
    lect32::PageItemPane pane(appearance);
    const std::string title = "Dlouhy nazev stranky";
    pane.pageHooks().pageTitle = [&](int16_t, uint8_t) { return title; };
    const int rowEnd = ListPane::kMargin + ListPane::kIconColumn + ListPane::kGap + TextWidth(title);
    // The row's last 40 columns lie past the narrow pane's edge, so the tip, frame included, is
    // wider than 40.
    const int narrow = rowEnd - 40;
    Attach(pane, narrow, 120);
    pane.LoadRelations(std::vector<lect32::PageRelation>{{0, 0, 0}, {1, 0, 0}}, 0);
    harness.pump();
    const POINT over = Screen(30, RowMiddle(pane, 1));
    harness.mouseMove(over.x, over.y);
    ASSERT_NE(pane.TipWindow(), nullptr);
    UpdateWindow(pane.TipWindow());
    const winplat::test::Image tip = harness.windowImage(pane.TipWindow(), true);
    // Top of row 1 in client coordinates, unscrolled.
    const int rowTop = ListPane::kMargin + pane.RowHeight();
    // The tip is one row high, plus one frame pixel above and one below.
    ASSERT_EQ(tip.height, pane.RowHeight() + 2);
    ASSERT_GT(tip.width, 40);

    DestroyWindow(window);
    // A pane 60 pixels wider than the row shows the whole row; its pixels are what the tip must
    // continue.
    Attach(pane, rowEnd + 60, 120);
    const winplat::test::Image wide = harness.windowImage(window, true);
    int differing = 0;
    int frame = 0;
    int text = 0;
    // A point in row 1 past the end of its text in the wide pane gives the row's background
    // colour.
    const uint32_t background = wide.at(rowEnd + 30, rowTop + 2) & 0xFFFFFF;
    for (int y = 0; y < tip.height; ++y) {
        for (int x = 0; x < tip.width; ++x) {
            const uint32_t pixel = tip.at(x, y) & 0xFFFFFF;
            // Tip pixel (x, y) continues the wide pane's pixel x columns past the narrow edge and
            // one row higher up, because the tip's first row is its frame.
            const uint32_t continued = wide.at(narrow + x, rowTop - 1 + y) & 0xFFFFFF;
            // The top row, right column and bottom row form the frame, so each corner is counted
            // only once.
            if (y == 0 || x == tip.width - 1 || y == tip.height - 1) {
                frame += pixel == 0x808080 ? 1 : 0;
            } else if (x == 0) {
                // The text starts left of the tip and is written over the frame's left side.
                differing += pixel != 0x808080 && pixel != continued ? 1 : 0;
            } else {
                differing += pixel != continued ? 1 : 0;
                text += pixel != background ? 1 : 0;
            }
        }
    }
    // Two full rows, plus the right column without its two corners: 2 × width + height − 2.
    EXPECT_EQ(frame, 2 * tip.width + tip.height - 2);
    EXPECT_EQ(differing, 0);
    // More than ten pixels differ from the background, so the tip shows text and not only the
    // fill.
    EXPECT_GT(text, 10) << "the end of the title shows";
}

TEST_F(ListPaneTest, DeleteAsksAndRemovesTheSelectedRowOnlyOnOk) {
    Attach(keywordPane);
    Keywords({"alfa", "beta", "gama"});
    ClickRow(keywordPane, 1);
    // The harness answers the confirmation that names the selected row; Cancel must remove
    // nothing.
    harness.answerMessageBox(Cp("Opravdu chcete odstranit položku beta ?"), IDCANCEL);
    Key(VK_DELETE);
    ASSERT_EQ(keywordPane.GetItemCount(), 3);
    harness.answerMessageBox(Cp("Opravdu chcete odstranit položku beta ?"), IDOK);
    Key(VK_DELETE);
    ASSERT_EQ(keywordPane.GetItemCount(), 2);
    EXPECT_EQ(keywordPane.GetItemText(0), "alfa");
    EXPECT_EQ(keywordPane.GetItemText(1), "gama");
    // Row 1 now holds the former row 2 and stays selected.
    EXPECT_EQ(keywordPane.Selected(), 1);
    // The last row removed: the row before it is the selected one.
    harness.answerMessageBox(Cp("Opravdu chcete odstranit položku gama ?"), IDOK);
    Key(VK_DELETE);
    ASSERT_EQ(keywordPane.GetItemCount(), 1);
    EXPECT_EQ(keywordPane.Selected(), 0);
}

// Related pages as a page record holds them: format 1 without link numbers, 2 with them; a link
// byte leads to another member; the count may not pass the bytes there are.
TEST_F(ListPaneTest, RelationsOfBothFormatsAndTheirCountsBound) {
    lect32::PageItemPane pane(appearance);
    // The title names both page and member, so each row shows which member its link led to.
    pane.pageHooks().pageTitle = [](int16_t page, uint8_t member) {
        return "strana " + std::to_string(page) + "/" + std::to_string(member);
    };
    // A link byte resolves to the loading member plus the byte, so when member 1 loads, link 2
    // gives member 3, as in "strana 7/3".
    pane.pageHooks().resolveLink = [](uint8_t member, uint8_t link) { return static_cast<uint8_t>(member + link); };
    struct Case {
        std::vector<uint8_t> bytes;
        bool read;
        std::vector<lect32::PageRefEntry> rows;
    };
    // The first two cases read; in the last three, the bytes end before the count or the rows it
    // announces, so the load fails and the pane is left with no rows.
    const std::vector<Case> cases = {
        {{1, 2, 0, 5, 0, 0, 7, 0, 2}, true, {{"strana 5/1", 5, 1, 0}, {"strana 7/3", 7, 3, 0}}},
        {{2, 2, 0, 5, 0, 0, 9, 0, 7, 0, 1, 4, 1}, true, {{"strana 5/1", 5, 1, 9}, {"strana 7/2", 7, 2, 0x104}}},
        {{1, 3, 0, 5, 0, 0, 7, 0, 2}, false, {}},
        {{2, 2, 0, 5, 0, 0, 9, 0, 7, 0, 1, 4}, false, {}},
        {{2, 0}, false, {}},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        winplat::ByteReader in(cases[k].bytes);
        // Loaded for member 1, the base that each link byte is added to.
        EXPECT_EQ(pane.LoadRelations(in, 1), cases[k].read);
        std::vector<lect32::PageRefEntry> rows;
        // Row gives a pointer to each row, and the rows are compared by value with the expected
        // entries.
        for (int n = 0; n < pane.GetItemCount(); ++n) rows.push_back(*pane.Row(n));
        EXPECT_EQ(rows, cases[k].rows);
    }
}

TEST_F(ListPaneTest, AClickOnARelatedPageGoesThereAndOutsideTheTextDoesNot) {
    lect32::PageItemPane pane(appearance);
    std::vector<std::pair<int16_t, uint8_t>> visits;
    pane.pageHooks().pageTitle = [](int16_t page, uint8_t) { return "s" + std::to_string(page); };
    pane.pageHooks().goToPage = [&](int16_t page, uint8_t member) { visits.emplace_back(page, member); };
    Attach(pane);
    // Loaded for member 2, which each visit reports together with the page.
    pane.LoadRelations(std::vector<lect32::PageRelation>{{4, 0, 0}, {6, 0, 0}}, 2);
    ClickRow(pane, 1);
    // x = 150 lies past row 0's short text and x = 3 lies inside the left margin, so neither click
    // visits.
    ClickRow(pane, 0, 150);
    ClickRow(pane, 0, 3);
    EXPECT_EQ(visits, (std::vector<std::pair<int16_t, uint8_t>>{{6, 2}}));
}

TEST_F(ListPaneTest, TheResultsPaneStepsToTheNextAndPreviousRowsButNotPastTheEnds) {
    lect32::SearchViewPane pane(appearance);
    std::vector<int16_t> shown;
    pane.showHit = [&](int16_t page, uint8_t) { shown.push_back(page); };
    Attach(pane);
    // AddRow answers whether the row was added; the layout is updated once, after all three rows.
    for (int16_t page : {3, 8, 5}) ASSERT_TRUE(pane.AddRow("v" + std::to_string(page), page, 0));
    pane.UpdateLayout();
    // The calls below show that -1 steps to the next row and -2 to the previous one; with no row
    // selected, -2 shows nothing.
    pane.ActivateItem(-2);
    EXPECT_TRUE(shown.empty()) << "nothing before the first row";
    pane.ActivateItem(0);
    pane.ActivateItem(-1);
    pane.ActivateItem(-1);
    // At the last row, a further step shows nothing and the selection stays on row 2.
    pane.ActivateItem(-1);
    EXPECT_EQ(pane.Selected(), 2);
    pane.ActivateItem(-2);
    // 3, 8 and 5 come from selecting row 0 and the two steps on; the last 8 comes from the step
    // back.
    EXPECT_EQ(shown, (std::vector<int16_t>{3, 8, 5, 8}));
    EXPECT_EQ(pane.Selected(), 1);
}

TEST_F(ListPaneTest, TheGroupPaneIsDockedWithItsRowsAndChoosesTheRowsDocument) {
    lect32::DocumentGroupPane pane(appearance);
    std::vector<uint16_t> entries;
    HWND undocked = nullptr;
    // SetRows asks this hook to dock the pane, and here the hook attaches the pane to a window in
    // the host.
    pane.dock = [&](lect32::DocumentGroupPane& p) {
        Attach(p);
        return true;
    };
    pane.undock = [&](HWND w) { undocked = w; };
    pane.showEntry = [&](uint16_t entry) { entries.push_back(entry); };
    // Each row has a text and the entry number that choosing it reports.
    pane.SetRows({{"Prvni", 0}, {"Treti", 2}});
    ASSERT_NE(pane.Window(), nullptr);
    EXPECT_EQ(pane.GetItemText(1), "Treti");
    ClickRow(pane, 1);
    EXPECT_EQ(entries, std::vector<uint16_t>{2});
    const HWND made = pane.Window();
    // Close is reached through the link interface; it hands the window to undock and empties the
    // pane.
    static_cast<lect32::DocumentGroupPaneLink&>(pane).Close();
    EXPECT_EQ(undocked, made);
    EXPECT_EQ(pane.Window(), nullptr);
    EXPECT_EQ(pane.GetItemCount(), 0);
}

// Shown outside the dock, the pane goes back once a tick of its tracking timer finds the pointer
// outside it.
TEST_F(ListPaneTest, APaneShownOutsideTheDockGoesBackWhenThePointerLeaves) {
    int putBack = 0;
    Attach(keywordPane);
    // Set after Attach, which only sets the main-window hook.
    keywordPane.hooks().putPaneBack = [&](HWND) { ++putBack; };
    Keywords({"alfa"});
    const POINT inside = Screen(40, 40);
    harness.mouseMove(inside.x, inside.y);
    // Starts tracking the pointer through the pane's own message.
    SendMessageA(window, lect32::kPaneTrackMessage, 0, 0);
    EXPECT_TRUE(keywordPane.Tracking());
    // Three timer periods with the pointer inside change nothing.
    harness.advance(3 * ListPane::kTrackMs);
    EXPECT_EQ(putBack, 0);
    // This point is inside the host but outside the pane, so the next tick puts the pane back once
    // and stops tracking.
    harness.mouseMove(390, 290);
    harness.advance(ListPane::kTrackMs);
    EXPECT_EQ(putBack, 1);
    EXPECT_FALSE(keywordPane.Tracking());
}

// The wheel moves the list as the scroll bar's line steps do, as many of them a notch as the
// pane's word says (none: one), and the turn stays in the pane rather than going on to the
// window around it. The older registered wheel message does the same; a horizontal bar's request
// moves nothing, the pane having no such bar.
TEST_F(ListPaneTest, TheWheelScrollsByTheBarsLineStepsAndTheTurnStaysInThePane) {
    Attach(keywordPane, 160, 100);
    std::vector<std::string> texts;
    for (int i = 0; i < 20; ++i) texts.push_back("radek " + std::to_string(i));
    Keywords(texts);
    // Thumb position 0 scrolls back to the top before each measurement.
    const auto top = [&] { SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0); };
    // The scroll position after n line steps down from the top.
    const auto lineDowns = [&](int n) {
        top();
        for (int i = 0; i < n; ++i) SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        return keywordPane.ScrollY();
    };
    const int one = lineDowns(1);
    const int three = lineDowns(3);
    ASSERT_GT(one, 0);
    ASSERT_GT(three, one);
    SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    const int threeThenUp = keywordPane.ScrollY();
    // One line step up from three lines down, the position that a notch up must reach.
    ASSERT_LT(threeThenUp, three);

    // Logs the messages reaching the host, to show that no wheel message passes on to it.
    harness.logMessages(host);
    // The older wheel message is registered by name, and the same name gives the same number
    // inside the pane.
    const UINT rolled = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
    // -120 as a WORD in the high half of wParam is one notch down.
    const auto down = static_cast<WORD>(-120);
    const struct {
        const char* what;
        UINT message;
        WPARAM wParam;
        WORD stepWord;
        int from;
        int expected;
    } cases[] = {
        {"a notch down", WM_MOUSEWHEEL, MAKEWPARAM(0, down), 0, 0, one},
        {"a notch down, three lines a notch", WM_MOUSEWHEEL, MAKEWPARAM(0, down), 3, 0, three},
        {"a notch up", WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0, three, threeThenUp},
        {"no turn", WM_MOUSEWHEEL, MAKEWPARAM(0, 0), 3, 0, 0},
        {"the older message, down", rolled, static_cast<WPARAM>(-120), 0, 0, one},
        {"the older message, three lines", rolled, static_cast<WPARAM>(-1), 3, 0, three},
        {"the horizontal bar", WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0, 0, 0},
        {"the horizontal bar's thumb", WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Three line steps from the top, or the top alone, give the case's starting position.
        lineDowns(c.from == three ? 3 : 0);
        ASSERT_EQ(keywordPane.ScrollY(), c.from);
        // The step word in the pane's window bytes gives the lines per notch; 0 moves one line.
        SetWindowWord(window, ListPane::kWheelStepWord, c.stepWord);
        // Each message is handled and answers 0.
        EXPECT_EQ(SendMessageA(window, c.message, c.wParam, 0), 0);
        EXPECT_EQ(keywordPane.ScrollY(), c.expected);
    }
    // No wheel message reached the host, so the turn stayed in the pane.
    for (UINT message : harness.messageNumbers(host)) EXPECT_NE(message, static_cast<UINT>(WM_MOUSEWHEEL));
    harness.stopLogging(host);
}

// Resized, the pane lays itself out for its new height (the list back at its top, the bar as
// the rows need it); a size of nothing, as the dock gives a hidden pane, keeps its layout.
TEST_F(ListPaneTest, AResizeLaysThePaneOutAgainButASizeOfNothingDoesNot) {
    Attach(keywordPane, 160, 100);
    // Eight rows in 100 pixels need a bar, which the zero-size cases must keep.
    Keywords({"a", "b", "c", "d", "e", "f", "g", "h"});
    const int content = keywordPane.ContentHeight();
    ASSERT_TRUE(ScrollBarShown());
    const struct {
        int width;
        int height;
        bool laidOut;
        bool bar;
    } cases[] = {{160, 0, false, true}, {0, 60, false, true}, {160, content, true, false}, {160, content - 1, true, true},
                 {40, 1, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // Each case starts from the 160x100 layout scrolled one line, so a new layout shows up as
        // the scroll returning to 0.
        MoveWindow(window, kPaneLeft, kPaneTop, 160, 100, TRUE);
        keywordPane.UpdateLayout();
        SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        const int scrolled = keywordPane.ScrollY();
        ASSERT_GT(scrolled, 0);
        // A zero width or height keeps the scroll position; any other size resets it and shows the
        // bar only for content higher than the new height, as in the 40x1 case.
        MoveWindow(window, kPaneLeft, kPaneTop, c.width, c.height, TRUE);
        EXPECT_EQ(keywordPane.ScrollY(), c.laidOut ? 0 : scrolled);
        if (c.laidOut) {
            EXPECT_EQ(ScrollBarShown(), c.bar);
        }
    }
}

// The selected row is filled while the pane has the focus and framed when it has not; the
// results and group panes shown outside the dock go back when the focus leaves them, the others
// stay out until the pointer leaves. The pane takes every key a dialog around it would keep.
TEST_F(ListPaneTest, TheFocusFillsTheSelectedRowAndItsLossSendsAResultsPaneBack) {
    Attach(keywordPane);
    Keywords({"alfa", "beta"});
    // Asked with Tab, the pane still answers DLGC_WANTALLKEYS.
    EXPECT_EQ(SendMessageA(window, WM_GETDLGCODE, VK_TAB, 0), static_cast<LRESULT>(DLGC_WANTALLKEYS));
    keywordPane.SelectRow(1, true);
    const COLORREF fill = appearance.Colour(lect32::TreeAppearance::kSelectionBackground);
    // The same red and blue swap as for the background.
    const uint32_t rgb = (fill & 0xFF) << 16 | (fill & 0xFF00) | (fill >> 16 & 0xFF);
    const int textLeft = ListPane::kMargin + ListPane::kIconColumn + ListPane::kGap;
    const auto filled = [&] {
        UpdateWindow(window);
        const winplat::test::Image image = harness.windowImage(window, true);
        // The pixel just right of "beta" in row 1 holds the fill colour only when the selection is
        // filled rather than framed.
        return (image.at(textLeft + TextWidth("beta") + 1, RowMiddle(keywordPane, 1)) & 0xFFFFFF) == rgb;
    };
    // The focus moves back and forth, so the fill must come back after it was lost.
    for (const bool focused : {true, false, true}) {
        SCOPED_TRACE(focused);
        SetFocus(focused ? window : host);
        EXPECT_EQ(keywordPane.HasFocus(), focused);
        EXPECT_EQ(filled(), focused);
    }

    for (const bool results : {true, false}) {
        SCOPED_TRACE(results);
        lect32::SearchViewPane resultsPane(appearance);
        // The results pane and then the keyword pane; only the results pane goes back when the
        // focus leaves.
        ListPane& pane = results ? static_cast<ListPane&>(resultsPane) : keywordPane;
        DestroyWindow(window);
        Attach(pane);
        int putBack = 0;
        pane.hooks().putPaneBack = [&](HWND) { ++putBack; };
        SetFocus(window);
        // Tracking starts through the pane's own message, as in the tracking test.
        SendMessageA(window, lect32::kPaneTrackMessage, 0, 0);
        ASSERT_TRUE(pane.Tracking());
        SetFocus(host);
        // The results pane goes back once and stops tracking; the keyword pane keeps tracking
        // until the pointer leaves.
        EXPECT_EQ(putBack, results ? 1 : 0);
        EXPECT_EQ(pane.Tracking(), !results);
        EXPECT_EQ(harness.focus(), host);
        // The window is destroyed while resultsPane still exists, because resultsPane goes out of
        // scope at the end of the iteration.
        DestroyWindow(window);
        window = nullptr;
    }
}

TEST_F(ListPaneTest, ThePageComboStartsWithTheTopOfThePageThenTheKeywords) {
    Attach(keywordPane);
    Keywords({"alfa", "beta"});
    const HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 200, 100, 80, host, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
    // The combo gets a first item for the page's top, with data 0, then each keyword with its key
    // as item data.
    keywordPane.FillPageCombo(combo);
    ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
    const std::vector<std::pair<std::string, LRESULT>> expected = {{Cp("Začátek stránky"), 0}, {"alfa", 100}, {"beta", 101}};
    for (int i = 0; i < 3; ++i) {
        char text[64] = {};
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(text, expected[static_cast<size_t>(i)].first);
        EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0), expected[static_cast<size_t>(i)].second);
    }
    DestroyWindow(combo);
}

// The keyword items as a page record holds them: the pane's byte, the keyed-text list, then the
// rest of the record; a list cut short leaves the pane empty.
TEST_F(ListPaneTest, KeywordItemsLoadFromTheRecordsForm) {
    lect32::KeyedTextList keyed;
    ASSERT_TRUE(keyed.Add("alfa", 7));
    ASSERT_TRUE(keyed.Add("beta", 8));
    lect32::MemWriter writer;
    writer.Begin();
    ASSERT_TRUE(keyed.Save(writer));
    ASSERT_EQ(writer.End(), 0);
    // One byte before the saved list and one after it, both filled with 0xAB.
    std::vector<uint8_t> bytes(1 + writer.GetLength() + 1, 0xAB);
    writer.CopyTo(bytes.data() + 1);
    Attach(keywordPane);
    winplat::ByteReader in(bytes);
    ASSERT_TRUE(keywordPane.LoadTextItems(in));
    // The leading byte and the whole list are read, leaving only the one trailing byte.
    EXPECT_EQ(in.remaining(), 1u) << "just past the list";
    ASSERT_EQ(keywordPane.GetItemCount(), 2);
    EXPECT_EQ(keywordPane.GetItemText(1), "beta");
    // Drops the trailing byte and the list's last byte, so the list is cut short.
    bytes.resize(bytes.size() - 2);
    winplat::ByteReader cut(bytes);
    // The failed load keeps no rows from the previous one.
    EXPECT_FALSE(keywordPane.LoadTextItems(cut));
    EXPECT_EQ(keywordPane.GetItemCount(), 0);
}

TEST(KeyedLists, KeysAndPageEntriesSurviveTheStoredForm) {
    lect32::KeyedTextList keyed;
    ASSERT_TRUE(keyed.Add("alfa", 7));
    // A 300-character text with the largest key checks both the stored text's bound and the key's
    // range.
    ASSERT_TRUE(keyed.Add(std::string(300, 'x'), 0xFFFF));
    ASSERT_TRUE(keyed.Add("nulta", 1, 0));
    lect32::MemWriter writer;
    writer.Begin();
    ASSERT_TRUE(keyed.Save(writer));
    ASSERT_EQ(writer.End(), 0);
    std::vector<uint8_t> bytes(writer.GetLength());
    writer.CopyTo(bytes.data());
    lect32::MemReader reader;
    ASSERT_TRUE(reader.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    lect32::KeyedTextList loaded;
    ASSERT_TRUE(loaded.Load(reader));
    std::vector<lect32::KeyedText> entries;
    ASSERT_TRUE(loaded.Entries(entries));
    // The entries come back as 1, 7 and 0xFFFF here, and the long text is cut to 255 characters.
    EXPECT_EQ(entries, (std::vector<lect32::KeyedText>{{1, "nulta"}, {7, "alfa"}, {0xFFFF, std::string(255, 'x')}}));
    EXPECT_EQ(loaded.GetKey(2), 0xFFFF);
    // GetKey answers nothing for the index one past the three entries.
    EXPECT_EQ(loaded.GetKey(3), std::nullopt);

    lect32::PageRefList pages;
    // An entry with an empty text is refused.
    EXPECT_FALSE(pages.Add({"", 1, 0, 0})) << "a row needs a text";
    // Extreme values in each numeric field must come back unchanged.
    ASSERT_TRUE(pages.Add({"prvni", 0x7FFF, 2, -3}));
    ASSERT_TRUE(pages.Add({"druha", -1, 255, 0x1234}));
    ASSERT_TRUE(pages.Add({"treti", 9, 0, 0}));
    // Removing row 0 moves the others down; with two rows left, index 2 is past the end, so Remove
    // fails.
    ASSERT_TRUE(pages.Remove(0));
    EXPECT_FALSE(pages.Remove(2));
    EXPECT_EQ(pages.Get(0), (lect32::PageRefEntry{"druha", -1, 255, 0x1234}));
    EXPECT_EQ(pages.Get(1), (lect32::PageRefEntry{"treti", 9, 0, 0}));
    EXPECT_EQ(pages.Get(2), std::nullopt);
}

// The hover timer's look finds the pointer gone exactly when it leaves the client area: the last
// column and row are still inside, one past them and one before the first are outside.
TEST_F(ListPaneTest, TheHoverLookFindsThePointerGoneAtTheClientAreasEdges) {
    // Away from the screen's corner, so that the points before its first row and column exist.
    window = CreateWindowExA(0, kHostClass, "", WS_POPUP | WS_VISIBLE, 50, 50, 100, 80, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    lect32::PaneHover hover;
    // StartHover refuses a second start while its timer runs.
    EXPECT_TRUE(hover.StartHover(window));
    EXPECT_FALSE(hover.StartHover(window)) << "already running";
    // The client area is 100x80, so (99, 79) is its last pixel, and (100, 40) and (40, 80) lie one
    // past its edges.
    const struct {
        POINT at;
        bool left;
    } cases[] = {{{0, 0}, false},   {{99, 79}, false}, {{100, 40}, true},
                 {{40, 80}, true},  {{-1, 40}, true},  {{40, -1}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        POINT screen = c.at;
        ClientToScreen(window, &screen);
        harness.mouseMove(screen.x, screen.y);
        // PointerLeft is given the client size, and it answers false for points inside it.
        EXPECT_EQ(hover.PointerLeft(window, 100, 80), c.left);
        if (c.left) {
            // StartHover succeeding again shows the timer was stopped when the pointer was found
            // gone.
            EXPECT_TRUE(hover.StartHover(window)) << "the timer stopped when the pointer left";
        }
    }
}

}  // namespace
