// The contents tree's window on the headless desktop with the test face: a tree of 30 rows in a
// small window, driven by the mouse, the wheel and the keys; the requests it sends to a stand-in
// navigation window are logged.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "navigate/contents_tree.h"
#include "navigate/reader_context.h"
#include "navigate/tree_appearance.h"
#include "text/text_settings.h"
#include "navigate/tree_window.h"
#include "shell/navigation_window.h"
#include "store/system/navigation_requests.h"
#include "text/font_cache.h"
#include "winplat/controls.h"
#include "winplat/module.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "text/text_parts.h"
#include "../text/text_parts_in_force.h"

namespace {

using lect32::TreeItemHead;
using lect32::TreeWindow;
using winplat::test::kCtrl;
using winplat::test::kShift;

constexpr char kNavClass[] = "TreeTestNavigation";
constexpr char kHostClass[] = "TreeTestHost";

// Item 0 a leaf, 1 a branch with a page (children 2-4, 3 with a long text), 5 a branch without a
// page (child 6), then leaves 7 to 29 on the top level.
lect32::TreeRecord SampleRecord() {
    lect32::TreeRecord record;
    const auto add = [&](int16_t page, int16_t previous, int16_t next, int16_t child, int16_t parent, std::string text) {
        lect32::StoredTreeItem item;
        item.head.flags = TreeItemHead::kUsed;
        item.head.page = page;
        item.head.previous = previous;
        item.head.next = next;
        item.head.firstChild = child;
        item.head.parent = parent;
        item.head.textLength = static_cast<uint8_t>(text.size());
        item.text = std::move(text);
        record.items.push_back(item);
    };
    add(0, -1, 1, -1, -1, "Uvod");
    add(1, 0, 5, 2, -1, "Kapitoly");
    add(2, -1, 3, -1, 1, "Prvni");
    add(3, 2, 4, -1, 1, "Druha kapitola s velmi dlouhym nazvem, ktery se nevejde");
    add(4, 3, -1, -1, 1, "Treti");
    add(-1, 1, 7, 6, -1, "Bez stranky");
    add(5, -1, -1, -1, 5, "Dite");
    for (int16_t n = 7; n < 30; ++n) add(n, n == 7 ? 5 : n - 1, n == 29 ? -1 : n + 1, -1, -1, "Tema " + std::to_string(n));
    // Item 28 grafts a linked document's tree that is not loaded.
    record.items[28].head.flags |= TreeItemHead::kGraft;
    record.items[28].head.firstChild = 1;
    return record;
}

class TreeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const HINSTANCE instance = GetModuleHandleA(nullptr);
        ASSERT_TRUE(lect32::RegisterTreeWindowClasses(instance));
        for (const char* name : {kNavClass, kHostClass}) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = DefWindowProcA;
            wc.hInstance = instance;
            wc.lpszClassName = name;
            RegisterClassA(&wc);
        }
        navigation = CreateWindowExA(0, kNavClass, "", 0, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
        requests.window = navigation;
        harness.logMessages(navigation);
        host = CreateWindowExA(0, kHostClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, instance, nullptr);
        ASSERT_EQ(tree.LoadRecord(SampleRecord(), 0, -1, false), 0);
        HDC screen = GetDC(nullptr);
        appearance.BuildFonts(screen, lect32::TextSettings{.zoom = 100}, lect32::TextPartsInForce().documentFonts.main);
        ReleaseDC(nullptr, screen);
        appearance.LoadBitmaps();
        view = std::make_unique<TreeWindow>(tree, appearance, requests);
        view->hooks().mainWindow = [this] { return host; };
        view->hooks().printing = [this] { return printing; };
        view->hooks().generatedContents = [] { return true; };
        window = CreateWindowExA(0, lect32::kTreeWindowClass, "Obsah", WS_CHILD | WS_VISIBLE, 10, 10, 160, 120, host,
                                 nullptr, instance, nullptr);
        ASSERT_NE(window, nullptr);
        view->AttachWindow(window);
        view->ResetView();
        harness.pump();
    }
    void TearDown() override {
        requests.window = nullptr;
        if (window) DestroyWindow(window);
        view.reset();
        DestroyWindow(host);
        DestroyWindow(navigation);
    }

    RECT Client() const {
        RECT r{};
        GetClientRect(window, &r);
        return r;
    }
    // A client point of the tree window on the screen.
    POINT Screen(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(window, &p);
        return p;
    }
    const TreeWindow::RowBox& RowOf(int16_t item) {
        for (const auto& row : view->Rows())
            if (row.item == item) return row;
        ADD_FAILURE() << "item " << item << " is not shown";
        static TreeWindow::RowBox none;
        return none;
    }
    // Clicks at a client x on the middle of the item's row.
    void ClickRow(int16_t item, int x, bool twice = false) {
        const auto& row = RowOf(item);
        const POINT p = Screen(x, row.top - view->ScrollY() + row.height / 2);
        twice ? harness.doubleClick(p.x, p.y) : harness.click(p.x, p.y);
    }
    int TextX(int16_t item) { return RowOf(item).textLeft - view->ScrollX() + 3; }
    int IconX(int16_t item) { return RowOf(item).iconLeft - view->ScrollX() + 8; }
    bool Expanded(int16_t item) const { return (tree.GetItem(item).flags & TreeItemHead::kExpanded) != 0; }
    // The page requests (7008) and tree-item requests (7002) sent, as (message, wParam).
    std::vector<std::pair<UINT, WPARAM>> Requests() const {
        std::vector<std::pair<UINT, WPARAM>> sent;
        for (const auto& m : harness.messages(navigation))
            if (m.message == lect32::kGoToPagePositionMessage || m.message == lect32::kGoToTreeItemMessage ||
                m.message == lect32::kGoBackMessage)
                sent.emplace_back(m.message, m.wParam);
        return sent;
    }
    int VisibleHeight() const { return Client().bottom; }

    winplat::test::Harness harness;
    lect32::ReaderContext context;
    lect32::ContentsTree tree;
    lect32::TreeAppearance appearance;
    // Where the view's requests go, as a reader's store parts hold it.
    lect32::NavigationRequestState requests;
    std::unique_ptr<TreeWindow> view;
    HWND host = nullptr;
    HWND window = nullptr;
    HWND navigation = nullptr;
    bool printing = false;
};

TEST_F(TreeWindowTest, RowsStackByLevelWithIconColumnAndGap) {
    tree.SetExpanded(1, true);
    view->InvalidateLayout();
    const auto& rows = view->Rows();
    ASSERT_EQ(rows.size(), 29u);
    EXPECT_EQ(rows[0].top, TreeWindow::kMargin);
    EXPECT_EQ(rows[0].height, appearance.RowHeight(0) + appearance.RowSpacing());
    EXPECT_EQ(rows[1].top, rows[0].top + rows[0].height);
    EXPECT_EQ(rows[2].item, 2);
    EXPECT_EQ(rows[2].iconLeft, TreeWindow::kMargin + appearance.Indent(1));
    EXPECT_EQ(rows[2].textLeft, rows[2].iconLeft + TreeWindow::kIconColumn + TreeWindow::kTextGap);
    const SIZE content = view->GetContentSize();
    EXPECT_EQ(content.cy, rows.back().top + rows.back().height + TreeWindow::kMargin);
    EXPECT_EQ(content.cx, rows[3].textLeft + rows[3].textWidth + 2 * TreeWindow::kTextGap + TreeWindow::kMargin);
}

TEST_F(TreeWindowTest, AWheelStepOfAnySizeScrollsOneLine) {
    SetFocus(window);
    SendMessageA(window, WM_VSCROLL, SB_LINEDOWN, 0);
    const int oneLine = view->ScrollY();
    ASSERT_GT(oneLine, 0);
    SendMessageA(window, WM_VSCROLL, SB_LINEUP, 0);
    ASSERT_EQ(view->ScrollY(), 0);
    for (int delta : {-1, -360}) {
        SCOPED_TRACE(delta);
        SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
        EXPECT_EQ(view->ScrollY(), oneLine);
        SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-delta)), 0);
        EXPECT_EQ(view->ScrollY(), 0);
    }
    const UINT registered = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
    SendMessageA(window, registered, static_cast<WPARAM>(-360), 0);
    EXPECT_EQ(view->ScrollY(), oneLine);
}

TEST_F(TreeWindowTest, LineStepsShowTheCutRowWhole) {
    const RECT client = Client();
    SendMessageA(window, WM_VSCROLL, SB_LINEDOWN, 0);
    // The row cut at the bottom edge ends at the bottom now.
    const int bottom = view->ScrollY() + client.bottom;
    bool endsThere = false;
    for (const auto& row : view->Rows()) endsThere |= row.top + row.height == bottom;
    EXPECT_TRUE(endsThere) << "scrolled to " << view->ScrollY();
    // Line up from a position inside a row brings that row in whole, with a pixel above.
    const auto& rows = view->Rows();
    SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, rows[5].top + 4), 0);
    ASSERT_EQ(view->ScrollY(), (rows[5].top + 4) & ~1);
    SendMessageA(window, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(view->ScrollY(), rows[5].top - 1);
    // Within the top margin a line up goes to the top.
    SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, TreeWindow::kMargin), 0);
    SendMessageA(window, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(view->ScrollY(), 0);
}

TEST_F(TreeWindowTest, ThumbPositionsAreEvenAndKeptInTheContent) {
    const SIZE content = view->GetContentSize();
    const int end = content.cy - Client().bottom;
    struct Case {
        int position;
        int expected;
    };
    for (const Case c : {Case{7, 6}, Case{8, 8}, Case{end + 40, end}, Case{-3, 0}}) {
        SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(c.position)), 0);
        EXPECT_EQ(view->ScrollY(), c.expected) << c.position;
    }
}

TEST_F(TreeWindowTest, ClickOnABranchIconTogglesAndGoesToItsPageOnItsTextOnlyGoes) {
    ClickRow(1, IconX(1));
    EXPECT_TRUE(Expanded(1));
    EXPECT_EQ(Requests(), (std::vector<std::pair<UINT, WPARAM>>{{lect32::kGoToPagePositionMessage, 1}}));
    EXPECT_EQ(tree.GetSelected(), 1);
    harness.clearLog();
    ClickRow(1, TextX(1));
    EXPECT_TRUE(Expanded(1));
    EXPECT_EQ(Requests(), (std::vector<std::pair<UINT, WPARAM>>{{lect32::kGoToPagePositionMessage, 1}}));
    harness.clearLog();
    ClickRow(1, IconX(1));
    EXPECT_FALSE(Expanded(1));
    // A branch without a page: its icon only toggles; its text asks for its generated page.
    harness.clearLog();
    ClickRow(5, IconX(5));
    EXPECT_TRUE(Expanded(5));
    EXPECT_TRUE(Requests().empty());
    ClickRow(5, TextX(5));
    EXPECT_TRUE(Expanded(5));
    EXPECT_EQ(Requests(), (std::vector<std::pair<UINT, WPARAM>>{{lect32::kGoToTreeItemMessage, 5}}));
    // A double click on a branch's text toggles it.
    harness.clearLog();
    ClickRow(5, TextX(5), true);
    EXPECT_FALSE(Expanded(5));
}

// A document that does not list the children of its branches: a click on the text of a branch
// without a page opens or closes it and asks for nothing; a branch with a page still goes there.
TEST_F(TreeWindowTest, WithoutGeneratedContentsPagesABranchWithoutAPageOnlyOpensAndCloses) {
    view->hooks().generatedContents = [] { return false; };
    for (const bool expanded : {true, false}) {
        ClickRow(5, TextX(5));
        EXPECT_EQ(Expanded(5), expanded);
    }
    ClickRow(1, TextX(1));
    EXPECT_FALSE(Expanded(1)) << "the text of a branch with a page only goes to its page";
    EXPECT_EQ(Requests(), (std::vector<std::pair<UINT, WPARAM>>{{lect32::kGoToPagePositionMessage, 1}}));
}

// The navigation window of the test that takes the mouse to the host when asked for a page.
HWND gCaptureTaker = nullptr;
LRESULT CALLBACK TakingNavigation(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == lect32::kGoToPagePositionMessage && gCaptureTaker) SetCapture(gCaptureTaker);
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(TreeWindowTest, APressHoldsTheMouseFromBeforeItsClickUntilTheRelease) {
    struct Case {
        const char* what;
        bool navigationTakesTheMouse;
    };
    for (const Case& c : {Case{"the click keeps the mouse", false}, Case{"the click gives the mouse up", true}}) {
        gCaptureTaker = c.navigationTakesTheMouse ? host : nullptr;
        SetWindowLongPtrA(navigation, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TakingNavigation));
        HWND heldAtRequest = nullptr;
        const POINT p = Screen(TextX(0), RowOf(0).top + 2);
        winplat::testing::mouseMove(p.x, p.y);
        winplat::testing::mouseButton(winplat::host::MouseButton::Left, true);
        harness.pump();
        heldAtRequest = harness.capture();
        EXPECT_EQ(tree.GetSelected(), 0) << c.what;
        EXPECT_EQ(heldAtRequest, c.navigationTakesTheMouse ? host : window) << c.what;
        EXPECT_EQ(view->HoldsPress(), !c.navigationTakesTheMouse) << c.what;
        winplat::testing::mouseButton(winplat::host::MouseButton::Left, false);
        harness.pump();
        EXPECT_FALSE(view->HoldsPress()) << c.what;
        EXPECT_EQ(harness.capture(), c.navigationTakesTheMouse ? host : nullptr) << c.what;
        if (GetCapture()) ReleaseCapture();
        SetWindowLongPtrA(navigation, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA));
    }
    gCaptureTaker = nullptr;
}

TEST_F(TreeWindowTest, ATreeMovedToAnotherWindowAnswersThereAlone) {
    const HWND second = CreateWindowExA(0, lect32::kTreeWindowClass, "Obsah", WS_CHILD | WS_VISIBLE, 200, 10, 160, 120,
                                        host, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(second, nullptr);
    view->AttachWindow(second);
    harness.pump();
    EXPECT_EQ(view->Window(), second);
    // The old window routes to no tree: its press is the default one.
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(TextX(0), RowOf(0).top + 2));
    EXPECT_EQ(harness.capture(), nullptr);
    EXPECT_EQ(tree.GetSelected(), -1);
    SendMessageA(second, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(TextX(0), RowOf(0).top + 2));
    EXPECT_EQ(tree.GetSelected(), 0);
    EXPECT_EQ(harness.capture(), second);
    SendMessageA(second, WM_LBUTTONUP, 0, MAKELPARAM(TextX(0), RowOf(0).top + 2));
    EXPECT_EQ(harness.capture(), nullptr);
    DestroyWindow(second);
    EXPECT_EQ(view->Window(), nullptr);
}

TEST_F(TreeWindowTest, ARightClickGoesBack) {
    ClickRow(0, TextX(0));
    harness.clearLog();
    const POINT p = Screen(50, 50);
    harness.rightClick(p.x, p.y);
    EXPECT_EQ(Requests(), (std::vector<std::pair<UINT, WPARAM>>{{lect32::kGoBackMessage, 0}}));
}

TEST_F(TreeWindowTest, EnterTogglesABranchAndShiftEnterActivatesIt) {
    SetFocus(window);
    harness.key(VK_DOWN);
    harness.key(VK_DOWN);
    ASSERT_EQ(tree.GetSelected(), 1);
    harness.clearLog();
    harness.key(VK_RETURN);
    EXPECT_TRUE(Expanded(1));
    EXPECT_TRUE(Requests().empty());
    harness.key(VK_RETURN);
    EXPECT_FALSE(Expanded(1));
    harness.key(VK_RETURN, kShift);
    EXPECT_FALSE(Expanded(1));
    EXPECT_EQ(Requests(), (std::vector<std::pair<UINT, WPARAM>>{{lect32::kGoToPagePositionMessage, 1}}));
    // A leaf goes to its page with Enter alone.
    harness.clearLog();
    harness.key(VK_UP);
    harness.key(VK_RETURN);
    EXPECT_EQ(Requests(), (std::vector<std::pair<UINT, WPARAM>>{{lect32::kGoToPagePositionMessage, 0}}));
}

TEST_F(TreeWindowTest, KeysWalkCollapseAndExpand) {
    SetFocus(window);
    harness.key(VK_DOWN);
    EXPECT_EQ(tree.GetSelected(), 0);  // nothing selected: the first top-level item
    harness.key(VK_DOWN);
    harness.key(VK_ADD);
    EXPECT_TRUE(Expanded(1));
    harness.key(VK_DOWN);
    EXPECT_EQ(tree.GetSelected(), 2);
    harness.key(VK_BACK);
    EXPECT_EQ(tree.GetSelected(), 1);
    EXPECT_TRUE(Expanded(1));
    harness.key(VK_DOWN);
    harness.key(VK_ESCAPE);
    EXPECT_EQ(tree.GetSelected(), 1);
    EXPECT_FALSE(Expanded(1));
    harness.key(VK_ADD);
    harness.key(VK_SUBTRACT);
    EXPECT_FALSE(Expanded(1));
    // Up at the first row scrolls to the top and keeps the selection.
    harness.key(VK_UP);
    SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 6), 0);
    harness.key(VK_UP);
    EXPECT_EQ(tree.GetSelected(), 0);
    EXPECT_EQ(view->ScrollY(), 0);
}

TEST_F(TreeWindowTest, PageKeysSelectTheWholeRowsAtTheEdges) {
    SetFocus(window);
    const int height = VisibleHeight();
    const auto& rows = view->Rows();
    harness.key(VK_DOWN);
    // Page Down: one client height down, then back so that the row cut at the top shows whole
    // with a pixel above it; that row is selected.
    harness.key(VK_NEXT);
    int cut = 0;
    while (rows[static_cast<size_t>(cut + 1)].top <= height) ++cut;
    ASSERT_LT(rows[static_cast<size_t>(cut)].top, height) << "the fixture's row at the edge should be cut";
    EXPECT_EQ(view->ScrollY(), rows[static_cast<size_t>(cut)].top - 1);
    EXPECT_EQ(tree.GetSelected(), rows[static_cast<size_t>(cut)].item);
    // Page Up: one client height up (not above 0), the row cut at the bottom brought in whole and
    // selected.
    harness.key(VK_NEXT);
    const int before = view->ScrollY();
    harness.key(VK_PRIOR);
    int y = std::max(before - height, 0);
    size_t bottom = 0;
    while (bottom + 1 < rows.size() && rows[bottom + 1].top < y + height) ++bottom;
    if (rows[bottom].top + rows[bottom].height > y + height) y += rows[bottom].top + rows[bottom].height - (y + height);
    EXPECT_EQ(view->ScrollY(), y);
    EXPECT_EQ(tree.GetSelected(), rows[bottom].item);
    EXPECT_LE(rows[bottom].top + rows[bottom].height, view->ScrollY() + height);
    // Ctrl+Page Down: the end and the last visible row; Ctrl+Page Up: the top and the first item.
    harness.key(VK_NEXT, kCtrl);
    EXPECT_EQ(view->ScrollY(), view->GetContentSize().cy - height);
    EXPECT_EQ(tree.GetSelected(), 29);
    harness.key(VK_NEXT);
    EXPECT_EQ(tree.GetSelected(), 29);
    harness.key(VK_PRIOR, kCtrl);
    EXPECT_EQ(view->ScrollY(), 0);
    EXPECT_EQ(tree.GetSelected(), 0);
    harness.key(VK_DOWN);
    harness.key(VK_PRIOR);
    EXPECT_EQ(tree.GetSelected(), 0);  // already at the top: the first item
}

TEST_F(TreeWindowTest, ATipShowsOnlyForACutRow) {
    tree.SetExpanded(1, true);
    view->InvalidateLayout();
    harness.pump();
    const auto move = [&](int16_t item) {
        const auto& row = RowOf(item);
        const POINT p = Screen(TextX(item), row.top - view->ScrollY() + row.height / 2);
        harness.mouseMove(p.x, p.y);
    };
    move(2);
    EXPECT_EQ(view->TipWindow(), nullptr);
    move(3);
    ASSERT_NE(view->TipWindow(), nullptr);
    EXPECT_EQ(view->TipItem(), 3);
    RECT tip{};
    GetWindowRect(view->TipWindow(), &tip);
    const POINT edge = Screen(Client().right, RowOf(3).top - view->ScrollY() - 1);
    EXPECT_EQ(tip.left, edge.x);
    EXPECT_EQ(tip.top, edge.y);
    const auto& row = RowOf(3);
    EXPECT_EQ(tip.right - tip.left, row.textLeft + row.textWidth + 2 * TreeWindow::kTextGap - Client().right + 1);
    move(4);
    EXPECT_EQ(view->TipWindow(), nullptr);
    move(3);
    ASSERT_NE(view->TipWindow(), nullptr);
    // The pointer leaves the window: the next tick of the hover timer ends the tip.
    harness.mouseMove(380, 280);
    harness.advance(150);
    EXPECT_EQ(view->TipWindow(), nullptr);
}

// The tip continues the cut row: it shows what a window wide enough for the row shows past the
// narrow window's edge.
TEST_F(TreeWindowTest, TheTipShowsTheRestOfTheCutRow) {
    tree.SetExpanded(1, true);
    view->InvalidateLayout();
    harness.pump();
    const auto& row = RowOf(3);
    const POINT over = Screen(TextX(3), row.top - view->ScrollY() + row.height / 2);
    harness.mouseMove(over.x, over.y);
    ASSERT_NE(view->TipWindow(), nullptr);
    UpdateWindow(view->TipWindow());
    const winplat::test::Image tip = harness.windowImage(view->TipWindow(), true);
    const int narrow = Client().right;
    const int top = row.top - view->ScrollY() - 1;
    view->DestroyTip();
    MoveWindow(host, 0, 0, 800, 300, TRUE);
    MoveWindow(window, 10, 10, 780, 280, TRUE);
    UpdateWindow(window);
    ASSERT_EQ(view->ScrollX(), 0);
    ASSERT_EQ(view->ScrollY(), 0);
    const winplat::test::Image wide = harness.windowImage(window, true);
    ASSERT_LE(narrow + tip.width, wide.width);
    const uint32_t background = wide.at(wide.width - 1, top + 1) & 0xFFFFFF;
    int differing = 0;
    int text = 0;
    for (int y = 1; y < tip.height; ++y) {
        for (int x = 0; x < tip.width; ++x) {
            const uint32_t pixel = tip.at(x, y) & 0xFFFFFF;
            differing += pixel != (wide.at(narrow + x, top + y) & 0xFFFFFF) ? 1 : 0;
            text += pixel != background ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(text, 10) << "the end of the text shows";
}

TEST_F(TreeWindowTest, WhilePrintingTheTreeNeitherPaintsNorTakesTheMouse) {
    tree.SetExpanded(5, true);
    view->InvalidateLayout();
    harness.pump();
    const winplat::test::Image painted = harness.windowImage(window, true);
    printing = true;
    // Whatever covers the window stays there: no paint comes from the tree.
    HDC dc = GetDC(window);
    const RECT all = Client();
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(dc, &all, magenta);
    DeleteObject(magenta);
    ReleaseDC(window, dc);
    InvalidateRect(window, nullptr, TRUE);
    harness.pump();
    const winplat::test::Image held = harness.windowImage(window, true);
    EXPECT_EQ(held.at(5, 5), 0xFF00FFu);
    EXPECT_EQ(held.at(all.right / 2, all.bottom / 2), 0xFF00FFu);
    ClickRow(1, IconX(1));
    ClickRow(5, IconX(5));
    harness.rightClick(Screen(50, 50).x, Screen(50, 50).y);
    EXPECT_FALSE(Expanded(1));
    EXPECT_TRUE(Expanded(5));
    EXPECT_TRUE(Requests().empty());
    harness.mouseMove(Screen(TextX(0), RowOf(0).top + 2).x, Screen(TextX(0), RowOf(0).top + 2).y);
    EXPECT_TRUE(harness.timers().empty());
    EXPECT_EQ(view->TipWindow(), nullptr);
    printing = false;
    InvalidateRect(window, nullptr, TRUE);
    harness.pump();
    EXPECT_EQ(harness.windowImage(window, true), painted);
}

TEST_F(TreeWindowTest, CollapsingPullsTheViewBackToTheContentsEnd) {
    tree.SetExpanded(1, true);
    tree.SetExpanded(5, true);
    view->InvalidateLayout();
    SetFocus(window);
    harness.key(VK_NEXT, kCtrl);
    const int end = view->ScrollY();
    ASSERT_GT(end, 0);
    ASSERT_EQ(end, view->GetContentSize().cy - VisibleHeight());
    // Item 5 selected, the view at the end: Num - closes it and the view ends where the content
    // ends now.
    tree.SelectItem(5);
    const int child = RowOf(6).height;
    SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(end)), 0);
    ASSERT_EQ(view->ScrollY(), end & ~1);
    harness.key(VK_SUBTRACT);
    ASSERT_FALSE(Expanded(5));
    EXPECT_EQ(view->ScrollY(), view->GetContentSize().cy - VisibleHeight());
    EXPECT_EQ(view->ScrollY(), end - child);
    harness.key(VK_ADD);
    ASSERT_TRUE(Expanded(5));
    const int hidden = RowOf(2).height + RowOf(3).height + RowOf(4).height + RowOf(6).height;
    view->CollapseAll();
    EXPECT_FALSE(Expanded(1));
    EXPECT_FALSE(Expanded(5));
    const int newEnd = view->GetContentSize().cy - VisibleHeight();
    EXPECT_EQ(view->ScrollY(), newEnd);
    EXPECT_LE(newEnd, end - hidden);
    // At the top a toggle leaves the place as it is.
    harness.key(VK_PRIOR, kCtrl);
    ClickRow(1, IconX(1));
    EXPECT_TRUE(Expanded(1));
    EXPECT_EQ(view->ScrollY(), 0);
}

// The icons by kind: a closed book for a branch without a page, the page for a leaf, and the book
// greyed for a graft whose tree is missing.
TEST_F(TreeWindowTest, AGraftWithoutItsTreeShowsAGreyedBook) {
    SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    const auto icon = [&](int16_t item) {
        harness.key(VK_NEXT, kCtrl);
        if (item < 20) harness.key(VK_PRIOR, kCtrl);
        harness.pump();
        const winplat::test::Image image = harness.windowImage(window, true);
        const auto& row = RowOf(item);
        const int x = row.iconLeft - view->ScrollX() + 1;
        const int y = row.top - view->ScrollY() + (appearance.RowHeight(0) - 16) / 2;
        std::vector<uint32_t> pixels;
        for (int dy = 0; dy < 16; ++dy)
            for (int dx = 0; dx < 16; ++dx) pixels.push_back(image.at(x + dx, y + dy));
        return pixels;
    };
    const auto has = [](const std::vector<uint32_t>& pixels, uint32_t colour) {
        return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
    };
    SetFocus(window);
    const auto book = icon(5);
    const auto leaf = icon(27);
    const auto graft = icon(28);
    // The book: a navy outline and no grey; the page: no navy.
    EXPECT_TRUE(has(book, 0x103078u));
    EXPECT_FALSE(has(book, 0xC0C0C0u));
    EXPECT_FALSE(has(leaf, 0x103078u));
    // The graft (it has a page: the book with a page) under the grey veil: every other pixel.
    EXPECT_TRUE(has(graft, 0x103078u));
    EXPECT_GE(std::count(graft.begin(), graft.end(), 0xC0C0C0u), 128);
    EXPECT_NE(graft, book);
}

// Shown out of the dock, the pane goes back when the pointer leaves it, when it loses the focus,
// or when a leaf is activated.
TEST_F(TreeWindowTest, APaneShownOutOfTheDockGoesBackWhenThePointerLeaves) {
    int putBack = 0;
    view->hooks().putPaneBack = [&putBack] { ++putBack; };
    const POINT inside = Screen(50, 50);
    harness.mouseMove(inside.x, inside.y);
    SetFocus(window);
    SendMessageA(window, lect32::kPaneShownMessage, 0, 0);
    EXPECT_TRUE(view->Tracking());
    harness.advance(120);
    EXPECT_TRUE(view->Tracking());  // the pointer rests inside
    EXPECT_EQ(putBack, 0);
    harness.mouseMove(380, 280);
    harness.advance(60);
    EXPECT_FALSE(view->Tracking());
    EXPECT_EQ(putBack, 1);
    EXPECT_EQ(harness.focus(), host);
    // Losing the focus ends it too, without taking the focus anywhere.
    SetFocus(window);
    SendMessageA(window, lect32::kPaneShownMessage, 0, 0);
    SetFocus(nullptr);
    EXPECT_FALSE(view->Tracking());
    EXPECT_EQ(putBack, 2);
    EXPECT_EQ(harness.focus(), nullptr);
    // A leaf activated while tracking: back into the dock; a branch's page keeps it out.
    SendMessageA(window, lect32::kPaneShownMessage, 0, 0);
    ClickRow(1, TextX(1));
    EXPECT_TRUE(view->Tracking());
    ClickRow(0, TextX(0));
    EXPECT_FALSE(view->Tracking());
    EXPECT_EQ(putBack, 3);
}

TEST_F(TreeWindowTest, TheTreeFollowsASelectionMadeElsewhere) {
    // The page shown selects its item: its ancestors open and its row comes into view.
    tree.SelectPageItem(5, 0, false);
    EXPECT_EQ(tree.GetSelected(), 6);
    EXPECT_TRUE(Expanded(5));
    const auto& row = RowOf(6);
    EXPECT_GE(row.top, view->ScrollY());
    tree.SelectPageItem(29, 0, false);
    const auto& last = RowOf(29);
    EXPECT_EQ(last.top + last.height, view->ScrollY() + VisibleHeight());
}

}  // namespace
