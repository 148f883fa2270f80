// A reader's main window bound to its shell parts: every window inside it (a child, a popup it
// owns) finds those parts, and the caption bar's and the tips' functions given such a window act
// on that reader's state alone.
#include <gtest/gtest.h>

#include "shell/caption_bar.h"
#include "shell/main_chrome.h"
#include "shell/main_window.h"
#include "shell/shell_parts.h"
#include "shell/tool_tip.h"
#include "winplat_harness/harness.h"

namespace {

constexpr char kClass[] = "ShellBindingTestWindow";

// Two top-level main windows, each bound to its own ShellParts, plus a child of the first and a
// popup owned by the second. Only the main windows are bound, so a lookup from the child or the
// popup has to reach its main window.
class ShellBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = kClass;
        RegisterClassA(&windowClass);
        // WS_POPUP with no parent makes a top-level window.
        mainA_ = Make(WS_POPUP, nullptr);
        mainB_ = Make(WS_POPUP, nullptr);
        childA_ = Make(WS_CHILD, mainA_);
        // For a WS_POPUP window the parent argument sets its owner, so popupB_ has no parent link
        // to mainB_, only an owner link.
        popupB_ = Make(WS_POPUP, mainB_);  // owned, not a child
        lect32::BindMainShell(mainA_, a_);
        lect32::BindMainShell(mainB_, b_);
    }

    // IsWindow guards each call because a window may already be gone, for example destroyed along
    // with its parent or owner.
    void TearDown() override {
        for (const HWND window : {childA_, popupB_, mainA_, mainB_})
            if (IsWindow(window)) DestroyWindow(window);
    }

    static HWND Make(DWORD style, HWND parent) {
        return CreateWindowExA(0, kClass, "", style, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
    }

    // Declared first, so the harness is built before and destroyed after the parts and windows.
    winplat::test::Harness harness_;
    lect32::ShellParts a_;
    lect32::ShellParts b_;
    HWND mainA_ = nullptr;
    HWND mainB_ = nullptr;
    HWND childA_ = nullptr;
    HWND popupB_ = nullptr;
};

TEST_F(ShellBindingTest, EveryWindowOfAMainWindowFindsItsReadersParts) {
    struct Case {
        const char* what;
        HWND window;
        lect32::ShellParts* parts;
    };
    // A top-level window that is never bound, so every lookup from it must give null.
    const HWND unbound = Make(WS_POPUP, nullptr);
    for (const Case& c : {Case{"main window", mainA_, &a_}, Case{"its child", childA_, &a_},
                          Case{"the other main window", mainB_, &b_}, Case{"a popup it owns", popupB_, &b_},
                          Case{"a window of no main window", unbound, nullptr}, Case{"no window", nullptr, nullptr}}) {
        // All three lookups must agree for each case: the reader's parts, or null for an unbound
        // window and for a null handle.
        EXPECT_EQ(lect32::ShellPartsOfWindow(c.window), c.parts) << c.what;
        // The chrome and the caption bar are members of the ShellParts that is found, so their
        // expected addresses follow from it.
        EXPECT_EQ(lect32::ChromeOfWindow(c.window), c.parts ? &c.parts->chrome : nullptr) << c.what;
        EXPECT_EQ(lect32::CaptionBarOf(c.window), c.parts ? &c.parts->captionBar : nullptr) << c.what;
    }
    DestroyWindow(unbound);
}

// Binding only a MainChrome makes the chrome lookup succeed while every lookup that needs whole
// ShellParts gives null.
TEST_F(ShellBindingTest, AMainWindowBoundToAChromeSetAloneHasNoShellParts) {
    lect32::MainChrome chrome;
    const HWND main = Make(WS_POPUP, nullptr);
    lect32::BindMainChrome(main, chrome);
    EXPECT_EQ(lect32::ChromeOfWindow(main), &chrome);
    EXPECT_EQ(lect32::ShellPartsOfWindow(main), nullptr);
    EXPECT_EQ(lect32::CaptionBarOf(main), nullptr);
    EXPECT_EQ(lect32::CreateToolTip(main), nullptr) << "no reader's tips to set up";
    DestroyWindow(main);
}

TEST_F(ShellBindingTest, TheTipsOfAMainWindowAreItsReadersOwn) {
    // Only reader B's tip state records the main window as its timer owner.
    lect32::CreateToolTip(mainB_);
    EXPECT_EQ(b_.toolTip.timerOwner, mainB_);
    EXPECT_EQ(a_.toolTip.timerOwner, nullptr);
    // Each suspend message with wParam 0 adds one to the suspend count of mainA_'s reader; wParam
    // 1 takes one away, so the count goes to 2 and then 1, and B's stays 0.
    lect32::ToolTipMessage(mainA_, lect32::kTipSuspendMessage, 0, 0);
    lect32::ToolTipMessage(mainA_, lect32::kTipSuspendMessage, 0, 0);
    EXPECT_EQ(a_.toolTip.suspended, 2);
    EXPECT_EQ(b_.toolTip.suspended, 0);
    lect32::ToolTipMessage(mainA_, lect32::kTipSuspendMessage, 1, 0);
    EXPECT_EQ(a_.toolTip.suspended, 1);
    lect32::ReleaseToolTip(b_.toolTip);
}

TEST_F(ShellBindingTest, TheCaptionBarOfAMainWindowIsItsReadersOwn) {
    // Sets up the caption bar for B only; A's bar keeps no main window.
    lect32::SetUpCaptionMenuBar(mainB_, lect32::kMainMenuId);
    EXPECT_EQ(b_.captionBar.main, mainB_);
    EXPECT_EQ(a_.captionBar.main, nullptr);
    const HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&Soubor");
    lect32::SetMainMenuBarMenu(a_.captionBar, bar);
    // F10 sent to A's main window puts only A's bar into menu mode.
    lect32::CaptionMenuBarKey(mainA_, WM_KEYDOWN, VK_F10, 0);
    EXPECT_TRUE(lect32::InMenuMode(a_.captionBar)) << "F10 at the first reader's main window";
    EXPECT_FALSE(lect32::InMenuMode(b_.captionBar));
    EXPECT_NE(lect32::MainMenuBarMenu(b_.captionBar), bar) << "the other bar keeps its own menu";
    lect32::ReleaseCaptionMenuBar(a_.captionBar);
    lect32::ReleaseCaptionMenuBar(b_.captionBar);
}

}  // namespace
