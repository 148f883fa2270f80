// The hypertext popups on the headless desktop: pages opened in popups over a main window,
// raised, reset at the 21st, sized and placed for a set screen, closed by focus loss, system keys
// and the stack's own operations, their frames and shadows painted, their input handed to the
// page on top.
#include "page/view/popup_stack.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "page/page_parts.h"

#include "page/popups/popup_window.h"
#include "page/media/window_class.h"
#include "page_window_support.h"
#include "text/text_parts.h"
#include "../store/store_parts_in_force.h"
#include "../text/text_parts_in_force.h"

namespace {

using lect32::PageContent;
using lect32::PageStyle;
using lect32::PopupStack;
using page_window_test::Row;
using page_window_test::Text;

constexpr uint32_t kRedPixel = 0xFF0000;
constexpr uint32_t kBlackPixel = 0x000000;
constexpr uint8_t kRedIndex = 2;
constexpr RECT kMain{20, 10, 300, 210};

// A page style with its own popup look: frame width, colour and shadow, and, when given, a fixed
// size and a placement.
PageStyle PopupStyle(uint8_t frame, bool shadow, SIZE fixed = {}, uint8_t placement = 0, POINT offset = {}) {
    PageStyle style;
    style.flags = PageStyle::kGroup800;
    style.group800Bytes[0] = shadow ? 1 : 0;
    style.group800Bytes[1] = frame;
    style.group800Word = kRedIndex;
    if (fixed.cx) {
        style.flags |= PageStyle::kGroup400;
        style.group400Byte = 1;
        style.group400Words[0] = static_cast<int16_t>(fixed.cx);
        style.group400Words[1] = static_cast<int16_t>(fixed.cy);
    }
    if (placement) {
        style.flags |= PageStyle::kGroup200;
        style.group200Byte = placement;
        style.group200Words[0] = static_cast<int16_t>(offset.x);
        style.group200Words[1] = static_cast<int16_t>(offset.y);
    }
    return style;
}

LRESULT CALLBACK ForeignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

class PopupStackTest : public page_window_test::PageWindowFixture {
protected:
    void SetUp() override {
        PageWindowFixture::SetUp();
        colours_.SetAll(std::vector<lect32::Rgb>{{0, 0, 0}, {255, 255, 255}, {255, 0, 0}});
        WNDCLASSA wc{};
        wc.lpfnWndProc = lect32::PopupWndProc;
        wc.cbWndExtra = 6;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = PopupStack::kClassName;
        ASSERT_TRUE(lect32::RegisterClassOnce(wc));
        wc.lpfnWndProc = ForeignProc;
        wc.lpszClassName = "POPUPTESTFOREIGN";
        ASSERT_TRUE(lect32::RegisterClassOnce(wc));
        MoveWindow(host_.main, kMain.left, kMain.top, kMain.right - kMain.left, kMain.bottom - kMain.top, FALSE);
        ShowWindow(host_.main, SW_SHOW);
        page_.popups = &stack_;
        params_ = lect32::PageWindowParams{&host_, page_.services(), lect32::ViewServices{&styles_, &colours_, {}, &lect32::TextPartsInForce()},
                                           lect32::BannerServices{&styles_, &colours_, &lect32::TextPartsInForce()}, &reader_};
        popups().SetPageParams(params_);
    }
    void TearDown() override {
        popups().SetCloseLock(false);
        popups().CloseAll();
        popups().SetPageParams({});
        if (foreign_) DestroyWindow(foreign_);
        PageWindowFixture::TearDown();
    }
    PopupStack& popups() { return stack_; }

    void AddPage(int16_t page, const PageStyle& style, const std::vector<Row>& rows = {{Text("Popup")}}) {
        host_.pages[page] = PageContent{"Strana " + std::to_string(page), style, page_window_test::Content(rows), {}};
    }
    // Pages 1..n: small fixed popups with a frame and a shadow.
    void AddPages(int n) {
        for (int i = 1; i <= n; ++i) AddPage(static_cast<int16_t>(i), PopupStyle(1, true, {60, 40}));
    }
    HWND Foreign() {
        if (!foreign_)
            foreign_ = CreateWindowExA(0, "POPUPTESTFOREIGN", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr,
                                       nullptr, nullptr);
        return foreign_;
    }
    static RECT ScreenRect(HWND window) {
        RECT rect{};
        GetWindowRect(window, &rect);
        return rect;
    }
    std::vector<int16_t> StackPages() {
        std::vector<int16_t> pages;
        for (uint16_t i = 0; i < popups().GetCount(); ++i) pages.push_back(popups().GetLevel(i).pageNumber);
        return pages;
    }

    HWND foreign_ = nullptr;
    PopupStack stack_;  // the reader's, its pages' services name it
};

TEST_F(PopupStackTest, AnEmptyStackAnswersItsQueriesWithTheirEmptyValues) {
    uint8_t document = 0;
    EXPECT_EQ(popups().GetCount(), 0);
    EXPECT_EQ(popups().GetTopPage(&document), -1);
    EXPECT_EQ(document, 255);
    EXPECT_EQ(popups().GetTopDocument(), 255);
    EXPECT_EQ(popups().GetTopMember(), 255);
    EXPECT_EQ(popups().GetTopPopup(), nullptr);
    EXPECT_EQ(popups().GetTopPageWindow(), nullptr);
    EXPECT_TRUE(popups().IsTopOwner(host_.main));
    EXPECT_EQ(popups().Find(1, 0), -1);
    EXPECT_EQ(popups().CloseAll(), 0);
    EXPECT_EQ(popups().CloseTop(), 0);
}

TEST_F(PopupStackTest, APageOpensInAFramedPopupOwnedByTheMainWindow) {
    AddPage(1, PopupStyle(2, true, {120, 80}), {{Text("Jedna")}});
    ASSERT_EQ(popups().Open(1, 0, 0), 1);
    ASSERT_EQ(popups().GetCount(), 1);
    const HWND popup = popups().GetTopPopup();
    const winplat::test::WindowInfo info = harness_.windowInfo(popup);
    EXPECT_TRUE(info.visible);
    EXPECT_EQ(info.owner, host_.main);
    EXPECT_EQ(info.parent, nullptr);
    EXPECT_EQ(info.rect.right - info.rect.left, 120 + 2 * 2 + 8);
    EXPECT_EQ(info.rect.bottom - info.rect.top, 80 + 2 * 2 + 8);
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLongA(popup, 0)), (2u << 24) | (uint32_t{kRedIndex} << 16) | 1u);
    // The page inside at (t, t), content-sized, in the embedded view mode.
    lect32::PageWindow* page = popups().GetTopPageWindow();
    ASSERT_NE(page, nullptr);
    const winplat::test::WindowInfo inner = harness_.windowInfo(page->Window());
    EXPECT_EQ(inner.parent, popup);
    EXPECT_TRUE(inner.visible);
    EXPECT_EQ(inner.rect.left - info.rect.left, 2);
    EXPECT_EQ(inner.rect.top - info.rect.top, 2);
    EXPECT_EQ(inner.rect.right - inner.rect.left, 120);
    EXPECT_EQ(inner.rect.bottom - inner.rect.top, 80);
    EXPECT_EQ(page->View().GetMode(), lect32::DocumentView::kEmbedded);
    EXPECT_EQ(page->CurrentPage(), 1);
    EXPECT_EQ(popups().GetTopPage(), 1);
    EXPECT_EQ(popups().GetTopDocument(), 0);
    EXPECT_EQ(harness_.focus(), popup);
    // The page window joined the page windows through its host.
    EXPECT_EQ(host_.created.size(), 1u);
}

TEST_F(PopupStackTest, AZeroFrameWithoutShadowIsExactlyTheContentSize) {
    AddPage(1, PopupStyle(0, false, {100, 50}));
    ASSERT_EQ(popups().Open(1, 0, 0), 1);
    const RECT rect = ScreenRect(popups().GetTopPopup());
    EXPECT_EQ(rect.right - rect.left, 100);
    EXPECT_EQ(rect.bottom - rect.top, 50);
    const RECT inner = ScreenRect(popups().GetTopPageWindow()->Window());
    EXPECT_EQ(inner.left, rect.left);
    EXPECT_EQ(inner.top, rect.top);
}

TEST_F(PopupStackTest, ThePageShownTwiceRaisesItsPopupInsteadOfOpeningAnother) {
    AddPages(3);
    for (int16_t page : {1, 2, 3}) ASSERT_EQ(popups().Open(page, 0, 0), 1);
    const HWND first = popups().GetLevel(0).popup;
    const HWND second = popups().GetLevel(1).popup;
    const HWND third = popups().GetLevel(2).popup;
    ASSERT_EQ(popups().Find(1, 0), 0);
    EXPECT_EQ(popups().Find(1, 1), -1);  // the same page of another member is another popup

    ASSERT_EQ(popups().Open(1, 0, 0), 1);
    EXPECT_EQ(StackPages(), (std::vector<int16_t>{2, 3, 1}));
    EXPECT_EQ(popups().GetLevel(0).popup, second);
    EXPECT_EQ(popups().GetLevel(1).popup, third);
    EXPECT_EQ(popups().GetTopPopup(), first);
    EXPECT_EQ(host_.created.size(), 3u);
    EXPECT_EQ(harness_.focus(), first);
    // Raising the one on top changes nothing.
    ASSERT_EQ(popups().Open(1, 0, 0), 1);
    EXPECT_EQ(StackPages(), (std::vector<int16_t>{2, 3, 1}));
    for (const HWND popup : {first, second, third}) EXPECT_TRUE(IsWindow(popup));
}

TEST_F(PopupStackTest, TheTwentyFirstPopupClosesTheTwentyAndStandsAlone) {
    AddPages(21);
    for (int16_t page = 1; page <= 20; ++page) ASSERT_EQ(popups().Open(page, 0, 0), 1) << page;
    ASSERT_EQ(popups().GetCount(), PopupStack::kMaxLevels);
    std::vector<HWND> twenty;
    for (uint16_t i = 0; i < 20; ++i) twenty.push_back(popups().GetLevel(i).popup);

    ASSERT_EQ(popups().Open(21, 0, 0), 1);
    EXPECT_EQ(popups().GetCount(), 1);
    EXPECT_EQ(popups().GetTopPage(), 21);
    for (const HWND popup : twenty) EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(host_.destroyed.size(), 20u);
    // A page of the twenty opens anew, as the second level.
    ASSERT_EQ(popups().Open(5, 0, 0), 1);
    EXPECT_EQ(StackPages(), (std::vector<int16_t>{21, 5}));
}

TEST_F(PopupStackTest, APageThatDoesNotLoadLeavesNoWindowBehind) {
    AddPages(1);
    ASSERT_EQ(popups().Open(1, 0, 0), 1);
    EXPECT_EQ(popups().Open(9, 0, 0), 0);
    EXPECT_EQ(popups().GetCount(), 1);
    EXPECT_EQ(host_.created.size(), 2u);
    EXPECT_EQ(host_.destroyed.size(), 1u);
    // Without a host nothing opens.
    popups().SetPageParams({});
    EXPECT_EQ(popups().Open(1, 1, 0), 0);
}

// With the view settings' option 0x10 the addresses of a popup's page become links, as a page's
// do; without it they stay text.
TEST_F(PopupStackTest, APopupsAddressesAreMarkedWhenTheSettingsSaySo) {
    AddPage(1, PopupStyle(1, true, {120, 60}), {{Text("Viz www.example.cz dnes")}});
    AddPage(2, PopupStyle(1, true, {120, 60}), {{Text("Viz www.example.cz dnes")}});
    ASSERT_EQ(popups().Open(1, 0, 0), 1);
    const auto& plain = popups().GetTopPageWindow()->View().Row(0).text;
    EXPECT_EQ(std::count(plain.begin(), plain.end(), uint8_t{20}), 0);
    reader_.options = 0x10;
    ASSERT_EQ(popups().Open(2, 0, 0), 1);
    const auto& marked = popups().GetTopPageWindow()->View().Row(0).text;
    EXPECT_GT(std::count(marked.begin(), marked.end(), uint8_t{20}), 0);  // a link starts there
}

TEST_F(PopupStackTest, TheMainWindowKeepsItsCaptionWhileAPopupPageLoads) {
    SetWindowTextA(host_.main, "Lektor - [Dokument]");
    AddPages(1);
    ASSERT_EQ(popups().Open(1, 0, 0), 1);
    char caption[64] = {};
    GetWindowTextA(host_.main, caption, sizeof caption);
    EXPECT_STREQ(caption, "Lektor - [Dokument]");
}

// Placement by the style: at an offset from the main window, centred on it, or beside the anchor
// (with room for a shadow and a 1-pixel frame, shadow or not).
TEST_F(PopupStackTest, PopupsArePlacedAsTheirPagesSay) {
    const LONG screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    ASSERT_EQ(screenWidth, 320);
    struct Case {
        const char* name;
        PageStyle style;
        std::optional<RECT> anchor;
        POINT expected;
    };
    const LONG mainX = (kMain.left + kMain.right) / 2, mainY = (kMain.top + kMain.bottom) / 2;
    const Case cases[] = {
        {"offset", PopupStyle(1, true, {60, 40}, 1, {5, 7}), std::nullopt, {kMain.left + 5, kMain.top + 7}},
        {"negative offset", PopupStyle(1, true, {60, 40}, 1, {-30, -4}), std::nullopt, {kMain.left - 30, kMain.top - 4}},
        {"centred", PopupStyle(1, true, {60, 40}, 2), std::nullopt, {mainX - 30, mainY - 20}},
        {"above the link", PopupStyle(1, true, {60, 40}), RECT{100, 120, 140, 136}, {120 - 35, 120 - 50}},
        {"above, no shadow", PopupStyle(0, false, {60, 40}), RECT{100, 120, 140, 136}, {120 - 35, 120 - 50}},
        {"below a link at the top", PopupStyle(1, true, {60, 40}), RECT{100, 20, 140, 36}, {120 - 35, 38}},
        {"at the right edge", PopupStyle(1, true, {60, 40}), RECT{300, 120, 318, 136}, {screenWidth - 70, 70}},
        {"at the left edge", PopupStyle(1, true, {60, 40}), RECT{0, 120, 10, 136}, {0, 70}},
        {"no anchor: the main window's middle", PopupStyle(1, true, {60, 40}), std::nullopt, {mainX - 35, mainY - 1 - 50}},
    };
    int16_t page = 1;
    for (const Case& c : cases) {
        AddPage(page, c.style);
        if (c.anchor) popups().SetAnchor(*c.anchor);
        ASSERT_EQ(popups().Open(page, 0, 0), 1) << c.name;
        const RECT rect = ScreenRect(popups().GetTopPopup());
        EXPECT_EQ(rect.left, c.expected.x) << c.name;
        EXPECT_EQ(rect.top, c.expected.y) << c.name;
        EXPECT_FALSE(popups().HasAnchor()) << c.name << ": the anchor serves one popup";
        popups().CloseAll();
        ++page;
    }
}

// The anchor rule alone, on a 320 x 240 screen, for a 70 x 50 box, at and beside each edge.
TEST(PlaceNearAnchorTest, KeepsTheBoxOnTheScreenBesideItsAnchor) {
    const SIZE screen{320, 240};
    const SIZE box{70, 50};
    struct Case {
        RECT anchor;
        POINT expected;
    };
    const Case cases[] = {
        {{100, 100, 140, 116}, {85, 50}},   // centred over the anchor, above it
        {{100, 50, 140, 66}, {85, 0}},      // exactly room above: stays above at 0
        {{100, 49, 140, 65}, {85, 67}},     // one pixel short: below, 2 pixels under it
        {{275, 100, 295, 116}, {250, 50}},  // centre 285: x + width = 320 exactly, stays
        {{276, 100, 296, 116}, {250, 50}},  // one further: kept at the right edge
        {{60, 100, 0 + 20, 116}, {5, 50}},  // centre 40: x = 5
        {{50, 100, 20, 116}, {0, 50}},      // centre 35: x = 0 exactly
        {{48, 100, 20, 116}, {0, 50}},      // centre 34: would be -1, kept at 0
        {{100, 10, 140, 188}, {85, 190}},   // below: 190 + 50 = 240 exactly, stays
        {{100, 10, 140, 189}, {85, 190}},   // one lower: kept at the bottom
        {{100, 10, 140, 260}, {85, 190}},   // an anchor below the screen: at the bottom
    };
    for (const Case& c : cases) {
        const POINT at = lect32::PlaceNearAnchor(box, c.anchor, screen);
        EXPECT_EQ(at.x, c.expected.x) << c.anchor.left << "," << c.anchor.top;
        EXPECT_EQ(at.y, c.expected.y) << c.anchor.left << "," << c.anchor.top;
    }
    // A box taller or wider than the screen starts at its top-left corner.
    const POINT huge = lect32::PlaceNearAnchor({400, 300}, {100, 10, 140, 30}, screen);
    EXPECT_EQ(huge.x, 0);
    EXPECT_EQ(huge.y, 0);
}

TEST(PopupFrameTest, TheFrameWordPacksWidthColourAndShadow) {
    const lect32::PopupFrame frame{200, 17, true};
    EXPECT_EQ(frame.Pack(), 0xC8110001u);
    const lect32::PopupFrame back = lect32::PopupFrame::Unpack(0xC8110001u);
    EXPECT_EQ(back.width, 200);
    EXPECT_EQ(back.colour, 17);
    EXPECT_TRUE(back.shadow);
    EXPECT_FALSE(lect32::PopupFrame::Unpack(0x03020000u).shadow);
    EXPECT_EQ(lect32::PopupFrame{}.ShadowBand(), 0);
    EXPECT_EQ(back.ShadowBand(), 8);
}

TEST_F(PopupStackTest, FocusGoingOutsideThePopupsClosesThemAll) {
    AddPages(3);
    for (int16_t page : {1, 2}) ASSERT_EQ(popups().Open(page, 0, 0), 1);
    const HWND top = popups().GetTopPopup();
    const HWND below = popups().GetLevel(0).popup;
    // To the page inside, to the view inside, to the popup below: the popups stay.
    const HWND inside[] = {popups().GetTopPageWindow()->Window(), popups().GetTopPageWindow()->ViewWindow(), below};
    for (const HWND window : inside) {
        SendMessageA(top, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
        ASSERT_EQ(popups().GetCount(), 2);
    }
    // While the stack switches itself nothing closes: the third opens over the focused second.
    ASSERT_EQ(popups().Open(3, 0, 0), 1);
    EXPECT_EQ(popups().GetCount(), 3);
    // To a window of its own: all close, also when the focus leaves from a lower level.
    SetFocus(below);
    EXPECT_EQ(popups().GetCount(), 3);
    SetFocus(Foreign());
    EXPECT_EQ(popups().GetCount(), 0);
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(below));
}

TEST_F(PopupStackTest, FocusGoingToTheMainWindowOrNowhereClosesThePopup) {
    AddPages(2);
    ASSERT_EQ(popups().Open(1, 0, 0), 1);
    SetFocus(host_.main);
    EXPECT_EQ(popups().GetCount(), 0);
    ASSERT_EQ(popups().Open(2, 0, 0), 1);
    SendMessageA(popups().GetTopPopup(), WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(popups().GetCount(), 0);
}

TEST_F(PopupStackTest, ASystemKeyClosesTheWholeStack) {
    AddPages(2);
    for (int16_t page : {1, 2}) ASSERT_EQ(popups().Open(page, 0, 0), 1);
    SendMessageA(popups().GetTopPopup(), WM_SYSKEYDOWN, VK_MENU, 0);
    EXPECT_EQ(popups().GetCount(), 0);
}

TEST_F(PopupStackTest, CloseTopLeavesTheLevelBelowFocusedAndCloseAllOnlyFromTheTop) {
    AddPages(3);
    for (int16_t page : {1, 2, 3}) ASSERT_EQ(popups().Open(page, 0, 0), 1);
    const HWND third = popups().GetTopPopup();
    EXPECT_EQ(popups().CloseAll(popups().GetLevel(1).popup), 0);  // not the top one
    EXPECT_EQ(popups().GetCount(), 3);
    ASSERT_EQ(popups().CloseTop(), 1);
    EXPECT_FALSE(IsWindow(third));
    EXPECT_EQ(StackPages(), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(harness_.focus(), popups().GetTopPopup());
    EXPECT_EQ(popups().CloseAll(popups().GetTopPopup()), 1);
    EXPECT_EQ(popups().GetCount(), 0);
    ASSERT_EQ(popups().Open(1, 0, 0), 1);
    EXPECT_EQ(popups().CloseTop(), 1);  // the last one closes as CloseAll closes it
    EXPECT_EQ(popups().GetCount(), 0);
    EXPECT_EQ(host_.created.size(), host_.destroyed.size());
}

TEST_F(PopupStackTest, TheCloseLockKeepsThePopupsOpen) {
    AddPages(2);
    for (int16_t page : {1, 2}) ASSERT_EQ(popups().Open(page, 0, 0), 1);
    popups().SetCloseLock(true);
    EXPECT_EQ(popups().CloseAll(), 0);
    SetFocus(Foreign());
    EXPECT_EQ(popups().CloseTop(), 1);  // closing one level is not closing them all
    EXPECT_EQ(popups().CloseTop(), 0);
    EXPECT_EQ(popups().GetCount(), 1);
    popups().SetCloseLock(false);
    EXPECT_EQ(popups().CloseAll(), 1);
}

TEST_F(PopupStackTest, OnlyTheTopPopupsPageOwnsTheMouse) {
    AddPages(2);
    lect32::PageWindow& main = Open();
    EXPECT_TRUE(popups().IsTopOwner(main.ViewWindow()));
    for (int16_t page : {1, 2}) ASSERT_EQ(popups().Open(page, 0, 0), 1);
    EXPECT_FALSE(popups().IsTopOwner(main.ViewWindow()));
    EXPECT_FALSE(popups().IsTopOwner(nullptr));
    const HWND lowerView = lect32::PageWindowOf(popups().GetLevel(0).page)->ViewWindow();
    EXPECT_FALSE(popups().IsTopOwner(lowerView));
    EXPECT_TRUE(popups().IsTopOwner(popups().GetTopPageWindow()->ViewWindow()));
    EXPECT_TRUE(popups().IsTopOwner(popups().GetTopPopup()));

    // The main page's view does not follow the mouse under the popups: no pointer report.
    harness_.logMessages(host_.main);
    main.View().OnMouseMove(5, 5, 0);
    popups().GetTopPageWindow()->View().OnMouseMove(5, 5, 0);
    harness_.pump();
    std::vector<WPARAM> reported;
    for (const auto& logged : harness_.messages(host_.main))
        if (logged.message == lect32::RichTextObject::kPointerMovedMessage) reported.push_back(logged.wParam);
    EXPECT_EQ(reported, (std::vector<WPARAM>{reinterpret_cast<WPARAM>(popups().GetTopPageWindow()->ViewWindow())}));
}

// Two readers' stacks side by side: a popup opened in one is not in the other, the other reader's
// page keeps following the mouse, and a system key in the other's popup closes only its own stack,
// whichever reader's parts are in force.
TEST_F(PopupStackTest, TwoReadersStacksEachKeepTheirOwnPopups) {
    lect32::PageParts inForce{lect32::StorePartsInForce()};  // a third reader's parts, in force from here on
    AddPages(2);
    lect32::PageWindow& main = Open();
    PopupStack other;
    lect32::PageWindowParams otherParams = params_;
    otherParams.page.popups = &other;
    other.SetPageParams(otherParams);
    const HWND otherMain = CreateWindowExA(0, "LCNPAGE", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                           nullptr, &otherParams);
    ASSERT_NE(otherMain, nullptr);
    lect32::PageWindow& otherPage = *lect32::PageWindowOf(otherMain);
    otherPage.OnSize(300, 200);
    ASSERT_EQ(popups().Open(1, 0, 0), 1);
    EXPECT_EQ(other.GetCount(), 0);
    EXPECT_EQ(inForce.popups.GetCount(), 0);

    harness_.logMessages(host_.main);
    main.View().OnMouseMove(5, 5, 0);
    otherPage.View().OnMouseMove(5, 5, 0);
    harness_.pump();
    std::vector<WPARAM> reported;
    for (const auto& logged : harness_.messages(host_.main))
        if (logged.message == lect32::RichTextObject::kPointerMovedMessage) reported.push_back(logged.wParam);
    EXPECT_EQ(reported, (std::vector<WPARAM>{reinterpret_cast<WPARAM>(otherPage.ViewWindow())}))
        << "only the page under its own reader's popup stops following the mouse";

    popups().SetCloseLock(true);
    ASSERT_EQ(other.Open(2, 0, 0), 1);
    EXPECT_EQ(StackPages(), (std::vector<int16_t>{1}));
    SendMessageA(other.GetTopPopup(), WM_SYSKEYDOWN, VK_MENU, 0);
    EXPECT_EQ(other.GetCount(), 0) << "the key closes the stack of the popup it reached";
    EXPECT_EQ(popups().GetCount(), 1);
    other.SetPageParams({});
    DestroyWindow(otherMain);
}

TEST_F(PopupStackTest, KeysScrollingAndTheRightButtonGoToThePageOnTop) {
    std::vector<Row> rows;
    for (int i = 0; i < 60; ++i) rows.push_back({Text("Radek " + std::to_string(i))});
    AddPage(1, PopupStyle(1, true, {120, 60}), rows);
    ASSERT_EQ(popups().Open(1, 0, 0), 1);
    const HWND popup = popups().GetTopPopup();
    lect32::RichTextObject& view = popups().GetTopPageWindow()->View();
    ASSERT_EQ(view.ScrollY(), 0);
    SendMessageA(popup, WM_KEYDOWN, VK_NEXT, 0);
    const int32_t paged = view.ScrollY();
    EXPECT_GT(paged, 0);
    SendMessageA(popup, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_GT(view.ScrollY(), paged);
    SendMessageA(popup, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(view.ScrollY(), 0);
    SendMessageA(popup, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint32_t>(-120) << 16), 0);
    EXPECT_GT(view.ScrollY(), 0);
    SendMessageA(popup, WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(reader_.historyBacks, 1);
}

TEST_F(PopupStackTest, AMarkScrollsThePopupsPageToItsRow) {
    std::vector<Row> rows;
    for (int i = 0; i < 40; ++i) rows.push_back({Text("Radek " + std::to_string(i)), static_cast<uint16_t>(i == 30 ? 7 : 0)});
    AddPage(1, PopupStyle(1, true, {120, 60}), rows);
    AddPage(2, PopupStyle(1, true, {120, 60}), rows);
    ASSERT_EQ(popups().Open(1, 0, 7), 1);
    EXPECT_GT(popups().GetTopPageWindow()->View().ScrollY(), 0);
    ASSERT_EQ(popups().Open(2, 0, 0), 1);
    EXPECT_EQ(popups().GetTopPageWindow()->View().ScrollY(), 0);
}

// The frame bands in the frame colour around the page, the shadow's halftone ANDed over the right
// and bottom bands, and nothing of it in the corners it leaves out.
TEST_F(PopupStackTest, TheFrameAndTheShadowArePaintedAroundThePage) {
    AddPage(1, PopupStyle(3, true, {40, 30}), {{Text("")}});
    ASSERT_EQ(popups().Open(1, 0, 0), 1);
    const HWND popup = popups().GetTopPopup();
    harness_.pump();
    const winplat::test::Image image = harness_.windowImage(popup, true);
    const int w = image.width, h = image.height;
    ASSERT_EQ(w, 40 + 6 + 8);
    ASSERT_EQ(h, 30 + 6 + 8);
    const int inner = w - 8, innerH = h - 8;
    auto frameAt = [&](int x, int y) { return x < 3 || y < 3 || x >= inner - 3 || y >= innerH - 3; };
    for (int y = 0; y < innerH; ++y) {
        for (int x = 0; x < inner; ++x) {
            if (frameAt(x, y)) {
                ASSERT_EQ(image.at(x, y), kRedPixel) << x << "," << y;
            } else {
                ASSERT_NE(image.at(x, y), kRedPixel) << x << "," << y;
            }
        }
    }
    // The shadow: black on every other pixel of the two bands, up to one pixel short of the edges.
    int dark = 0;
    for (int y = 8; y < h - 1; ++y) {
        for (int x = inner; x < w - 1; ++x) {
            if ((x + y) % 2 == 0) {
                ASSERT_EQ(image.at(x, y), kBlackPixel) << x << "," << y;
            }
            dark += image.at(x, y) == kBlackPixel;
        }
    }
    for (int y = innerH; y < h - 1; ++y) {
        for (int x = 8; x < inner; ++x) {
            if ((x + y) % 2 == 0) {
                ASSERT_EQ(image.at(x, y), kBlackPixel) << x << "," << y;
            }
        }
    }
    EXPECT_GT(dark, 0);
    // The corners beside the bands are left as they were: no halftone there.
    for (int y = 0; y < 8; ++y)
        for (int x = inner; x < w; ++x) EXPECT_NE(image.at(x, y), kRedPixel) << x << "," << y;
}

TEST_F(PopupStackTest, WithoutFrameOrShadowNothingIsPaintedButThePage) {
    AddPage(1, PopupStyle(0, false, {40, 30}), {{Text("")}});
    ASSERT_EQ(popups().Open(1, 0, 0), 1);
    harness_.pump();
    const winplat::test::Image image = harness_.windowImage(popups().GetTopPopup(), true);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) ASSERT_NE(image.at(x, y), kRedPixel) << x << "," << y;
}

TEST_F(PopupStackTest, PumpingTakesAtMostTheCountOfWaitingMessages) {
    harness_.pump();
    for (int i = 0; i < 3; ++i) PostMessageA(host_.main, WM_NULL, 0, 0);
    EXPECT_EQ(lect32::PumpPopupMessages(2), 2);
    EXPECT_EQ(lect32::PumpPopupMessages(5), 1);
    EXPECT_EQ(lect32::PumpPopupMessages(5), 0);
}

}  // namespace

namespace {

// Sizing to the content, in a main window of 280 x 200 (trials start at 252 x 180).
class PopupAutoSizeTest : public PopupStackTest {
protected:
    // The page shown in a page window of its own, sized as AutoSize leaves it.
    lect32::PopupSize Fit(const std::vector<Row>& rows, PageStyle style = {},
                          SIZE main = {kMain.right - kMain.left, kMain.bottom - kMain.top}) {
        host_.pages[1] = PageContent{"Strana", style, page_window_test::Content(rows), {}};
        if (window_) DestroyWindow(std::exchange(window_, nullptr));
        lect32::PageWindow& page = Open();
        EXPECT_TRUE(page.ShowPage(1, 0));
        return lect32::AutoSize(page, main);
    }
    lect32::PageWindow& Shown() { return *lect32::PageWindowOf(window_); }
    // The width that holds the widest line: with the page's margins on either side, and a pixel
    // to spare, as a line must end before the edge.
    static int Widest(const lect32::RichTextObject& view) {
        return view.WidestLine() + view.Style().LeftMargin() + view.Style().RightMargin() + 1;
    }
    static std::vector<Row> Paragraph(int words) {
        std::string text;
        for (int i = 0; i < words; ++i) text += (i ? " " : "") + std::string("slovo");
        return {{Text(text)}};
    }
};

TEST_F(PopupAutoSizeTest, AShortTextGetsItsOwnWidthAndHeight) {
    const lect32::PopupSize size = Fit({{Text("Kratce")}});
    const lect32::RichTextObject& view = Shown().View();
    EXPECT_EQ(size.width, Widest(view));
    EXPECT_EQ(size.height, view.ContentHeight() + Shown().BannerHeight());
    EXPECT_LT(size.width, 252);
    EXPECT_LT(size.height, 180);
    EXPECT_EQ(view.GetLineCount(0), 1);
    EXPECT_FALSE(view.VerticalBarShown());
    // Laid out at the trial size, then once more at the size found.
    EXPECT_EQ(size.layouts, 2);
}

TEST_F(PopupAutoSizeTest, AWideShortParagraphIsNarrowedToAtMostFourTimesItsHeight) {
    // A main window of 600 x 300: one line of the trial's 540 pixels.
    const lect32::PopupSize size = Fit(Paragraph(12), {}, {600, 300});
    const lect32::RichTextObject& view = Shown().View();
    EXPECT_GE(size.layouts, 3) << size.width << "x" << size.height;
    EXPECT_GT(view.GetLineCount(0), 1);
    EXPECT_LE(size.width * 10, 40 * view.ContentHeight());
    EXPECT_EQ(size.height, view.ContentHeight());
    EXPECT_FALSE(view.VerticalBarShown());
    // One step wider would have been more than four times as wide as the text is high.
    EXPECT_GT(size.width * 3 / 2 * 10, 40 * view.ContentHeight());
}

TEST_F(PopupAutoSizeTest, AWordWiderThanTheNarrowedWidthDecidesTheWidth) {
    const lect32::PopupSize size = Fit({{Text(std::string(60, 'x'))}}, {}, {600, 300});
    const lect32::RichTextObject& view = Shown().View();
    EXPECT_EQ(size.layouts, 2);
    EXPECT_EQ(view.GetLineCount(0), 1);
    EXPECT_EQ(size.width, Widest(view));
    EXPECT_GT(size.width, 540 * 2 / 3);
    EXPECT_EQ(size.height, view.ContentHeight());
}

TEST_F(PopupAutoSizeTest, TextTallerThanTheTrialKeepsTheTrialHeightAndScrolls) {
    std::vector<Row> rows;
    for (int i = 0; i < 40; ++i) rows.push_back({Text("Radek " + std::to_string(i))});
    const lect32::PopupSize size = Fit(rows);
    EXPECT_EQ(size.height, 180);
    EXPECT_LT(size.width, 252);
    EXPECT_EQ(size.layouts, 1);
}

TEST_F(PopupAutoSizeTest, APageOfFixedWidthIsNotNarrowed) {
    PageStyle style;
    style.flags = PageStyle::kWidthGroup;
    style.widthMode = 1;
    style.width = 240;
    const lect32::PopupSize size = Fit(Paragraph(3), style);
    EXPECT_EQ(size.layouts, 1);
    EXPECT_EQ(size.height, Shown().View().ContentHeight());
    EXPECT_LT(Widest(Shown().View()), 240);
    EXPECT_EQ(size.width, 240);  // the page's own width, though its text is narrower
    // Wider than the trial width, the trial width.
    style.width = 300;
    EXPECT_EQ(Fit(Paragraph(3), style).width, 252);
}

TEST_F(PopupAutoSizeTest, AnOpenedPopupTakesTheSizeItsPageAsks) {
    AddPage(1, PopupStyle(1, false), Paragraph(24));
    ASSERT_EQ(popups().Open(1, 0, 0), 1);
    const RECT popup = ScreenRect(popups().GetTopPopup());
    const RECT page = ScreenRect(popups().GetTopPageWindow()->Window());
    const lect32::RichTextObject& view = popups().GetTopPageWindow()->View();
    EXPECT_EQ(page.bottom - page.top, view.ContentHeight());
    EXPECT_EQ(page.right - page.left, PopupAutoSizeTest::Widest(view));
    EXPECT_EQ(popup.right - popup.left, page.right - page.left + 2);
    EXPECT_EQ(popup.bottom - popup.top, page.bottom - page.top + 2);
}

}  // namespace
