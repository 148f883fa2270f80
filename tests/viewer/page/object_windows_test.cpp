// Child windows of media objects kept on their objects' content boxes, on the headless desktop.
#include <gtest/gtest.h>

#include "page/window/object_window_hooks.h"
#include "page/model/page.h"
#include "page/model/page_style.h"
#include "page_test_support.h"
#include "winplat/controls.h"
#include "winplat/owners.h"
#include "winplat/region.h"
#include "winplat/user.h"
#include "winplat_harness/harness.h"

namespace {

using page_test::object;

// GetWindowRect gives screen coordinates; MapWindowPoints from the desktop (nullptr) into the
// owner turns both corners into owner client coordinates.
RECT inOwner(HWND window, HWND owner) {
    RECT rect{};
    GetWindowRect(window, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    MapWindowPoints(nullptr, owner, corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// RECT has no equality operator, so the four edges are compared one by one.
bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class ObjectWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A visible 400 x 300 popup owns a 10 x 10 child placed at its top left, which is the
        // window the page must move.
        owner = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
        ASSERT_NE(child, nullptr);
        lect32::PageStyle style;
        style.margins = {5, 5, 7, 7};  // left 5, right 5, top 7, bottom 7
        t.page.SetLayoutArea(style);
        t.page.SetOwner(owner, 0);
        // The tests treat index 1 as this video and index 0 as the windowless object inserted
        // after it.
        lect32::PageObject video = object(50, 60, 40, 30, lect32::ObjectKind::Video);
        video.borderWidth = 2;
        video.SetWindow(child);
        t.page.InsertObject(video);
        t.page.InsertObject(object(0, 0, 10, 10));  // no window
        // Pending messages are handled here, so later tests start from a settled desktop before
        // clearing update regions.
        harness.pump();
    }

    // Clearing both update regions means any region found later was made by the call under test.
    void validateAll() {
        ValidateRect(owner, nullptr);
        ValidateRect(child, nullptr);
    }

    // With FALSE nothing is erased; the result is nonzero only while the owner has a nonempty
    // update region.
    bool ownerNeedsPaint() {
        RECT dirty{};
        return GetUpdateRect(owner, &dirty, FALSE) != FALSE;
    }

    winplat::test::Harness harness;
    page_test::TestPage t;
    HWND owner = nullptr;
    HWND child = nullptr;
};

TEST_F(ObjectWindowsTest, AWindowFollowsItsObjectAndWhatItUncoversRepaints) {
    validateAll();
    t.page.MoveObjectWindows();
    // The content box: (5 + 50 + 2, 7 + 60 + 2) to (5 + 90 - 2, 7 + 90 - 2).
    EXPECT_TRUE(sameRect(inOwner(child, owner), RECT{57, 69, 93, 95}));
    EXPECT_TRUE(sameRect(t.page.ContentBox(1), inOwner(child, owner)));
    winplat::OwnedRegion dirty(CreateRectRgn(0, 0, 0, 0));
    GetUpdateRgn(owner, dirty.get(), FALSE);
    // (3, 3) lies in the child's old rect (0, 0)-(10, 10), so the owner must repaint the area the
    // window left.
    EXPECT_TRUE(PtInRegion(dirty.get(), 3, 3)) << "where the window stood before";
    EXPECT_TRUE(PtInRegion(dirty.get(), 60, 70)) << "under the window's new place";
    EXPECT_FALSE(PtInRegion(dirty.get(), 200, 200));

    validateAll();
    // A second move with nothing changed must dirty nothing in the owner.
    t.page.MoveObjectWindows();
    EXPECT_FALSE(ownerNeedsPaint()) << "a window that did not move is left alone";
}

TEST_F(ObjectWindowsTest, ScrollingTheOriginMovesTheWindows) {
    t.page.MoveObjectWindows();
    // Origin (10, 20) shifts the content box {57, 69, 93, 95} by -10 and -20, giving {47, 49, 83,
    // 75}.
    t.page.SetOrigin(10, 20);
    EXPECT_TRUE(sameRect(inOwner(child, owner), RECT{47, 49, 83, 75}));
}

TEST_F(ObjectWindowsTest, OneObjectsWindowIsMovedAndRepainted) {
    validateAll();
    t.page.MoveObjectWindow(1);
    EXPECT_TRUE(sameRect(inOwner(child, owner), RECT{57, 69, 93, 95}));
    RECT dirty{};
    // Moving one object's window also marks the child itself for painting.
    EXPECT_TRUE(GetUpdateRect(child, &dirty, FALSE));
    validateAll();
    t.page.MoveObjectWindow(0);  // the object without a window
    // Object 0 has no window, so the call leaves the owner clean.
    EXPECT_FALSE(ownerNeedsPaint());
}

// The parent records what reaches it.
std::vector<std::pair<UINT, LPARAM>> received;

// Only the three mouse messages and kMediaClickMessage are recorded, with their lParam; all
// messages still get default processing.
LRESULT CALLBACK recordingParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_RBUTTONUP ||
        message == lect32::kMediaClickMessage)
        received.emplace_back(message, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

class ObjectWindowHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // received is shared by every test in the file, so it is emptied before each one.
        received.clear();
        WNDCLASSA type{};
        type.lpfnWndProc = recordingParent;
        type.lpszClassName = "PageHookParent";
        // The class is registered per test and unregistered in TearDown, so each test starts with
        // a fresh registration.
        RegisterClassA(&type);
        parent = CreateWindowExA(0, "PageHookParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        // The child sits at (30, 40) in the parent; forwarded points must include that offset.
        child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 30, 40, 50, 50, parent, nullptr, nullptr, nullptr);
        ASSERT_NE(child, nullptr);
    }
    void TearDown() override { UnregisterClassA("PageHookParent", nullptr); }

    winplat::test::Harness harness;
    HWND parent = nullptr;
    HWND child = nullptr;
};

TEST_F(ObjectWindowHooksTest, TheMouseReachesTheParentInItsOwnCoordinates) {
    ASSERT_TRUE(lect32::HookObjectWindow(child, lect32::ObjectWindowHook::ForwardMouse));
    // A window that already has a hook refuses a second one, of either kind.
    EXPECT_FALSE(lect32::HookObjectWindow(child, lect32::ObjectWindowHook::ReportClick)) << "one hook a window";
    SendMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 3));
    SendMessageA(child, WM_MOUSEMOVE, 0, MAKELPARAM(10, 0));
    SendMessageA(child, WM_KEYDOWN, 'A', 0);
    ASSERT_EQ(received.size(), 2u);
    // Child point (2, 3) plus the offset (30, 40) gives (32, 43); (10, 0) gives (40, 40). The key
    // press adds nothing to what is recorded.
    EXPECT_EQ(received[0], std::make_pair(UINT{WM_LBUTTONDOWN}, LPARAM{MAKELPARAM(32, 43)}));
    EXPECT_EQ(received[1], std::make_pair(UINT{WM_MOUSEMOVE}, LPARAM{MAKELPARAM(40, 40)}));
    // The replaced procedure still runs: the static control keeps its text.
    SetWindowTextA(child, "film");
    char text[8] = {};
    GetWindowTextA(child, text, sizeof text);
    EXPECT_STREQ(text, "film");
    // The hooked window must still be destroyable with its hook in place.
    EXPECT_TRUE(DestroyWindow(child));
}

TEST_F(ObjectWindowHooksTest, AClickEndIsReportedToTheParent) {
    ASSERT_TRUE(lect32::HookObjectWindow(child, lect32::ObjectWindowHook::ReportClick));
    SendMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 3));
    SendMessageA(child, WM_LBUTTONUP, 0, MAKELPARAM(2, 3));
    // Only one message arrives: under ReportClick the button-down is not passed on, and the
    // button-up becomes kMediaClickMessage.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, lect32::kMediaClickMessage);
    EXPECT_TRUE(DestroyWindow(child));
    // Once the window is destroyed, hooking it fails.
    EXPECT_FALSE(lect32::HookObjectWindow(child, lect32::ObjectWindowHook::ReportClick)) << "the window is gone";
}

}  // namespace
