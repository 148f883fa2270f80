// A request to close the screen reaches the root of the active window's owners: the program's
// frame when its drop-down menu or a window it owns is active, the window itself when it is alone.
#include <gtest/gtest.h>

#include "host/close_target.h"
#include "winplat_harness/harness.h"

namespace {

constexpr char kClass[] = "CloseTargetTestWindow";

class CloseTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = kClass;
        RegisterClassA(&wc);
    }
    HWND Make(DWORD style, HWND ownerOrParent) {
        return CreateWindowExA(0, kClass, "", style | WS_VISIBLE, 0, 0, 100, 100, ownerOrParent, nullptr, nullptr,
                               nullptr);
    }
    winplat::test::Harness h;
};

TEST_F(CloseTargetTest, GoesToTheRootOfTheOwners) {
    HWND frame = Make(WS_OVERLAPPEDWINDOW, nullptr);
    HWND main = Make(WS_POPUP, frame);
    HWND dropDown = Make(WS_POPUP, main);
    HWND child = Make(WS_CHILD, main);
    EXPECT_EQ(winplat::host::closeTargetOf(dropDown), frame);
    EXPECT_EQ(winplat::host::closeTargetOf(main), frame);
    EXPECT_EQ(winplat::host::closeTargetOf(frame), frame);
    EXPECT_EQ(winplat::host::closeTargetOf(child), frame);
    EXPECT_EQ(winplat::host::closeTargetOf(nullptr), nullptr);
}

}  // namespace
