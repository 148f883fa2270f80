// The self-drawn menu bar and frame of the running reader on the sample document, worked through
// the reader's own loop (its keys offered to the accelerators first): F10 and a lone Alt reach the
// bar from the page, Esc closes an open drop-down and then leaves the bar without going back a
// page, and the restored frame is sized from each of its borders and corners.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "page/window/page_window.h"
#include "shell/caption_bar.h"
#include "shell/chrome_page_window.h"
#include "shell/frame_window.h"
#include "shell/main_chrome.h"
#include "shell/menu_popup.h"
#include "shell/reader_startup.h"
#include "running_reader.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "../shell/shell_parts_in_force.h"

namespace {

using lect32_tests::Chrome;

class ReaderMenuBarTest : public running_reader::OnTheSample {
protected:
    ReaderMenuBarTest() : OnTheSample({.width = 1024, .height = 768, .goldenFolder = "", .diffFolder = ""}) {}

    static void PumpThroughLoop() { running_reader::PumpThroughLoop(); }
    static void Key(UINT key) { running_reader::KeyThroughLoop(key); }
    // The title's middle on the screen.
    static POINT TitleCentre(int item) {
        RECT rect = lect32::MenuBarItemRect(Chrome().main, item);
        POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(Chrome().main, &centre);
        return centre;
    }
    static HWND DropDown() { return FindWindowA(lect32::kMenuPopupClassName, nullptr); }
    static RECT MainRect() {
        RECT rect{};
        GetWindowRect(Chrome().main, &rect);
        return rect;
    }
    // The middle of the shown caption button of that kind on the screen; {-1, -1} for none.
    static POINT ButtonCentre(int wanted) {
        const RECT caption = lect32::CaptionRect(Chrome().main);
        const int y = (caption.top + caption.bottom) / 2;
        int left = -1;
        int right = -1;
        for (int x = caption.left; x < caption.right; ++x) {
            int kind = lect32::kNoButton;
            if (!lect32::CaptionButtonAt(lect32::ShellPartsInForce().captionBar, {x, y}, &kind) || kind != wanted) continue;
            if (left < 0) left = x;
            right = x;
        }
        if (left < 0) return {-1, -1};
        POINT centre{(left + right) / 2, y};
        ClientToScreen(Chrome().main, &centre);
        return centre;
    }
    void Restore() {
        SendMessageA(Chrome().frame, WM_SYSCOMMAND, SC_RESTORE, 0);
        harness.pump();
        ASSERT_FALSE(IsZoomed(Chrome().frame));
        ASSERT_FALSE(IsIconic(Chrome().frame));
    }
    void Maximise() {
        SendMessageA(Chrome().frame, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        harness.pump();
        ASSERT_TRUE(IsZoomed(Chrome().frame));
    }
    void Press(POINT at) {
        winplat::testing::mouseMove(at.x, at.y);
        winplat::testing::mouseButton(winplat::host::MouseButton::Left, true);
        PumpThroughLoop();
    }
    void ReleaseAt(POINT at) {
        winplat::testing::mouseMove(at.x, at.y);
        winplat::testing::mouseButton(winplat::host::MouseButton::Left, false);
        PumpThroughLoop();
    }
    void MoveTo(POINT at) {
        winplat::testing::mouseMove(at.x, at.y);
        PumpThroughLoop();
    }
};

TEST_F(ReaderMenuBarTest, F10FromThePageMakesTheFirstTitleHotWithoutADropDown) {
    ASSERT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    Key(VK_F10);
    EXPECT_TRUE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 0);
    EXPECT_EQ(DropDown(), nullptr);
    Key(VK_F10);
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar)) << "a second F10 leaves the bar";
}

TEST_F(ReaderMenuBarTest, ALoneAltFromThePageReachesTheBar) {
    Key(VK_MENU);
    EXPECT_TRUE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 0);
    Key(VK_MENU);
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
}

TEST_F(ReaderMenuBarTest, AltWithAnotherKeyIsItsAcceleratorAndOpensNoMenu) {
    const int page = lect32::ChromePageWindow(lect32_tests::Chrome())->CurrentPage();
    running_reader::PressThroughLoop(VK_MENU, VK_RIGHT);  // the next page
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar)) << "the Alt of Alt+Right does not open the bar on its release";
    EXPECT_NE(lect32::ChromePageWindow(lect32_tests::Chrome())->CurrentPage(), page) << "Alt+Right still goes to the next page";
}

TEST_F(ReaderMenuBarTest, EscClosesTheDropDownThenLeavesTheBarWithoutGoingBack) {
    const POINT tools = TitleCentre(1);
    harness.click(tools.x, tools.y);
    PumpThroughLoop();
    const HWND dropDown = DropDown();
    ASSERT_NE(dropDown, nullptr) << "a click on \"Nástroje\" opens its drop-down";
    const int page = lect32::ChromePageWindow(lect32_tests::Chrome())->CurrentPage();
    Key(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(dropDown)) << "Esc closes the drop-down";
    EXPECT_TRUE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 1) << "its title stays hot";
    Key(VK_ESCAPE);
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar)) << "a second Esc leaves the bar";
    EXPECT_EQ(lect32::ChromePageWindow(lect32_tests::Chrome())->CurrentPage(), page) << "neither Esc went back a page";
}

TEST_F(ReaderMenuBarTest, InMenuModeTheKeysTheBarLeavesReachNoOtherWindow) {
    const HWND page = Chrome().pageWindow;
    ASSERT_NE(page, nullptr);
    Key(VK_F10);
    ASSERT_TRUE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    harness.logMessages(page);
    Key(VK_NEXT);
    Key(VK_HOME);
    for (const UINT message : harness.messageNumbers(page)) {
        EXPECT_NE(message, static_cast<UINT>(WM_KEYDOWN)) << "a key of the bar's time went to the page";
    }
    harness.stopLogging(page);
    EXPECT_TRUE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    Key(VK_ESCAPE);
    harness.logMessages(page);
    Key(VK_NEXT);
    bool reached = false;
    for (const UINT message : harness.messageNumbers(page)) reached = reached || message == WM_KEYDOWN;
    EXPECT_TRUE(reached) << "out of menu mode the page has its keys";
    harness.stopLogging(page);
}

// A drop-down opened from the keyboard lights its first live item, so Enter runs it: by Alt and
// the title's letter, by F10 and Down, by F10, Right and Enter on the lit title. On the sample's
// first page Back and Home are grey (one history entry), so "Nástroje" lights "Historie...".
// Each item's dialog is cancelled; its answer taken shows the item ran.
TEST_F(ReaderMenuBarTest, ADropDownOpenedFromTheKeyboardLightsItsFirstLiveItemAndEnterRunsIt) {
    using winplat::host::ModalKind;
    const auto cancel = [](const winplat::host::ModalLoop&) -> std::optional<INT_PTR> { return IDCANCEL; };
    const struct {
        const char* what;
        std::vector<std::pair<UINT, UINT>> keys;  // (held, key); held 0 for none
        int lit;                                   // the item lit in the drop-down
        ModalKind kind;
        const char* dialog;
    } cases[] = {
        {"Alt+N", {{VK_MENU, 'N'}}, 3, ModalKind::Dialog, "FULLHISTDLG"},
        {"Alt+S", {{VK_MENU, 'S'}}, 0, ModalKind::CommonDialog, "GetOpenFileName"},
        {"Alt+I", {{VK_MENU, 'I'}}, 0, ModalKind::Dialog, "DABOUT"},
        {"F10, Down", {{0, VK_F10}, {0, VK_DOWN}}, 0, ModalKind::CommonDialog, "GetOpenFileName"},
        {"F10, Right, Enter", {{0, VK_F10}, {0, VK_RIGHT}, {0, VK_RETURN}}, 3, ModalKind::Dialog, "FULLHISTDLG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [held, key] : c.keys) {
            if (held) {
                running_reader::PressThroughLoop(held, key);
            } else {
                Key(key);
            }
        }
        const HWND dropDown = DropDown();
        ASSERT_NE(dropDown, nullptr);
        EXPECT_EQ(lect32::MenuPopupSelection(dropDown), c.lit);
        harness.answer(c.kind, c.dialog, cancel);
        Key(VK_RETURN);
        EXPECT_EQ(harness.answersQueued(), 0u) << "Enter ran the lit item";
        EXPECT_FALSE(IsWindow(dropDown));
        EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    }
}

// Opened by the mouse, a drop-down lights nothing; Down then lights the first item.
TEST_F(ReaderMenuBarTest, ADropDownOpenedByTheMouseLightsNothing) {
    const POINT file = TitleCentre(0);
    harness.click(file.x, file.y);
    PumpThroughLoop();
    const HWND dropDown = DropDown();
    ASSERT_NE(dropDown, nullptr);
    EXPECT_EQ(lect32::MenuPopupSelection(dropDown), -1);
    Key(VK_DOWN);
    EXPECT_EQ(lect32::MenuPopupSelection(dropDown), 0) << "Down lights the first item";
}

TEST_F(ReaderMenuBarTest, TheRestoredFrameIsSizedFromEveryBorderAndCorner) {
    SendMessageA(Chrome().frame, WM_SYSCOMMAND, SC_RESTORE, 0);
    harness.pump();
    ASSERT_FALSE(IsZoomed(Chrome().frame));
    struct Case {
        const char* what;
        double fx, fy;  // where on the window's rectangle: 0 left or top, 1 right or bottom, 0.5 middle
        int dl, dt, dr, db;  // how far the left, top, right and bottom side move
    };
    // Each drag goes 20 pixels inwards from the border: the sides held follow it, the others stay.
    const Case cases[] = {
        {"left", 0, 0.5, 20, 0, 0, 0},        {"right", 1, 0.5, 0, 0, -20, 0},    {"top", 0.5, 0, 0, 20, 0, 0},
        {"bottom", 0.5, 1, 0, 0, 0, -20},     {"top left", 0, 0, 20, 20, 0, 0},   {"top right", 1, 0, 0, 20, -20, 0},
        {"bottom left", 0, 1, 20, 0, 0, -20}, {"bottom right", 1, 1, 0, 0, -20, -20},
    };
    for (const Case& c : cases) {
        const RECT before = MainRect();
        const int x = c.fx == 0 ? before.left + 1 : c.fx == 1 ? before.right - 2 : (before.left + before.right) / 2;
        const int y = c.fy == 0 ? before.top + 1 : c.fy == 1 ? before.bottom - 2 : (before.top + before.bottom) / 2;
        const int dx = c.fx == 1 ? -20 : 20;
        const int dy = c.fy == 1 ? -20 : 20;
        const POINT to{x + (c.fx == 0.5 ? 0 : dx), y + (c.fy == 0.5 ? 0 : dy)};
        // The press starts the sizing loop, which takes the rest of the drag as its own input.
        winplat::testing::mouseMove(x, y);
        winplat::testing::mouseButton(winplat::host::MouseButton::Left, true);
        harness.answer(winplat::host::ModalKind::MoveSize, "size", [to](const winplat::host::ModalLoop&) -> std::optional<INT_PTR> {
            winplat::testing::mouseMove(to.x, to.y);
            winplat::testing::mouseButton(winplat::host::MouseButton::Left, false);
            return std::nullopt;
        });
        harness.pump();
        EXPECT_EQ(harness.answersQueued(), 0u) << c.what << ": the press began sizing";
        const RECT after = MainRect();
        EXPECT_EQ(after.left - before.left, c.dl) << c.what;
        EXPECT_EQ(after.top - before.top, c.dt) << c.what;
        EXPECT_EQ(after.right - before.right, c.dr) << c.what;
        EXPECT_EQ(after.bottom - before.bottom, c.db) << c.what;
        RECT frame{};
        GetWindowRect(Chrome().frame, &frame);
        EXPECT_TRUE(EqualRect(&frame, &after)) << c.what << ": the frame follows";
    }
}

TEST_F(ReaderMenuBarTest, TheRestoredFrameMovesByItsCaption) {
    SendMessageA(Chrome().frame, WM_SYSCOMMAND, SC_RESTORE, 0);
    harness.pump();
    const RECT before = MainRect();
    const RECT caption = lect32::CaptionRect(Chrome().main);
    POINT grab{(caption.left + caption.right) / 3, (caption.top + caption.bottom) / 2};
    ClientToScreen(Chrome().main, &grab);
    winplat::testing::mouseMove(grab.x, grab.y);
    winplat::testing::mouseButton(winplat::host::MouseButton::Left, true);
    harness.answer(winplat::host::ModalKind::MoveSize, "move", [grab](const winplat::host::ModalLoop&) -> std::optional<INT_PTR> {
        winplat::testing::mouseMove(grab.x - 30, grab.y + 40);
        winplat::testing::mouseButton(winplat::host::MouseButton::Left, false);
        return std::nullopt;
    });
    harness.pump();
    EXPECT_EQ(harness.answersQueued(), 0u) << "the press on the caption began moving";
    const RECT after = MainRect();
    EXPECT_EQ(after.left - before.left, -30);
    EXPECT_EQ(after.top - before.top, 40);
    EXPECT_EQ(after.right - after.left, before.right - before.left) << "the size is kept";
    RECT frame{};
    GetWindowRect(Chrome().frame, &frame);
    EXPECT_TRUE(EqualRect(&frame, &after)) << "the frame follows";
}

// Each caption button clicked takes the frame, and the main window over it, to its state.
TEST_F(ReaderMenuBarTest, EachCaptionButtonClickedTakesTheFrameToItsState) {
    struct Case {
        const char* what;
        bool maximisedBefore;
        int button;
        bool zoomed, iconic;
    };
    const Case cases[] = {
        {"maximise", false, lect32::kMaximiseButton, true, false},
        {"restore", true, lect32::kRestoreButton, false, false},
        {"minimise", false, lect32::kMinimiseButton, false, true},
    };
    for (const Case& c : cases) {
        if (c.maximisedBefore) {
            Maximise();
        } else {
            Restore();
        }
        const POINT button = ButtonCentre(c.button);
        ASSERT_GE(button.x, 0) << c.what << ": the button shows";
        Press(button);
        EXPECT_EQ(harness.capture(), Chrome().main) << c.what << ": the pressed button holds the mouse";
        EXPECT_FALSE(IsZoomed(Chrome().frame) != c.maximisedBefore || IsIconic(Chrome().frame)) << c.what << ": not on the press";
        ReleaseAt(button);
        EXPECT_EQ(harness.capture(), nullptr) << c.what;
        EXPECT_EQ(IsZoomed(Chrome().frame) != FALSE, c.zoomed) << c.what;
        EXPECT_EQ(IsIconic(Chrome().frame) != FALSE, c.iconic) << c.what;
        if (!c.iconic) {
            const RECT over = lect32::MainRectOverFrame(Chrome(), Chrome().frame);
            const RECT main = MainRect();
            EXPECT_TRUE(EqualRect(&over, &main)) << c.what << ": the main window lies over the frame";
        }
    }
    Restore();
}

// A press on a button runs nothing until its release over the same button; dragged off, the
// release runs nothing, and back on, it does.
TEST_F(ReaderMenuBarTest, ACaptionButtonRunsOnlyWhenReleasedOverItself) {
    Restore();
    const POINT maximise = ButtonCentre(lect32::kMaximiseButton);
    const POINT minimise = ButtonCentre(lect32::kMinimiseButton);
    ASSERT_GE(maximise.x, 0);
    ASSERT_GE(minimise.x, 0);
    const POINT away{maximise.x - 200, maximise.y + 200};
    Press(maximise);
    MoveTo(away);
    ReleaseAt(away);
    EXPECT_FALSE(IsZoomed(Chrome().frame)) << "released away";
    EXPECT_EQ(harness.capture(), nullptr);
    Press(maximise);
    ReleaseAt(minimise);
    EXPECT_FALSE(IsZoomed(Chrome().frame)) << "released over another button";
    EXPECT_FALSE(IsIconic(Chrome().frame)) << "released over another button";
    Press(maximise);
    MoveTo(away);
    MoveTo(maximise);
    ReleaseAt(maximise);
    EXPECT_TRUE(IsZoomed(Chrome().frame)) << "dragged away and back";
}

// A press on a button soon after another at the same place comes as a double click: it is still
// a press of its own, as the system's own caption buttons take it (one changed mind, then a click).
TEST_F(ReaderMenuBarTest, ASecondPressOnACaptionButtonSoonAfterTheFirstIsAPressOfItsOwn) {
    Restore();
    const POINT maximise = ButtonCentre(lect32::kMaximiseButton);
    ASSERT_GE(maximise.x, 0);
    const POINT away{maximise.x - 200, maximise.y + 200};
    Press(maximise);
    ReleaseAt(away);
    ASSERT_FALSE(IsZoomed(Chrome().frame));
    Press(maximise);
    EXPECT_EQ(harness.capture(), Chrome().main) << "the second press holds the mouse too";
    ReleaseAt(maximise);
    EXPECT_TRUE(IsZoomed(Chrome().frame));
}

// A press whose mouse is taken away (a cancelled mode, another window) comes up and runs
// nothing at a later release over the button.
TEST_F(ReaderMenuBarTest, ACaptionButtonThatLosesTheMouseRunsNothing) {
    Restore();
    const POINT maximise = ButtonCentre(lect32::kMaximiseButton);
    ASSERT_GE(maximise.x, 0);
    for (const bool cancel : {true, false}) {
        Press(maximise);
        ASSERT_EQ(harness.capture(), Chrome().main) << cancel;
        if (cancel) {
            SendMessageA(Chrome().main, WM_CANCELMODE, 0, 0);
        } else {
            SetCapture(Chrome().pageWindow);
            ReleaseCapture();
        }
        EXPECT_FALSE(lect32::CaptionButtonHeld(lect32::ShellPartsInForce().captionBar)) << cancel;
        ReleaseAt(maximise);
        EXPECT_FALSE(IsZoomed(Chrome().frame)) << (cancel ? "mode cancelled" : "captured elsewhere");
    }
}

// A double click on the caption maximises the restored frame and restores the maximised one; on
// a caption button it is one click.
TEST_F(ReaderMenuBarTest, ADoubleClickOnTheCaptionMaximisesAndRestores) {
    Maximise();
    const RECT caption = lect32::CaptionRect(Chrome().main);
    POINT title{(caption.left + caption.right) / 3, (caption.top + caption.bottom) / 2};
    ClientToScreen(Chrome().main, &title);
    harness.doubleClick(title.x, title.y);
    PumpThroughLoop();
    EXPECT_FALSE(IsZoomed(Chrome().frame)) << "restored";
    const RECT main = MainRect();
    title = {main.left + (caption.left + caption.right) / 3, main.top + (caption.top + caption.bottom) / 2};
    harness.doubleClick(title.x, title.y);
    PumpThroughLoop();
    EXPECT_TRUE(IsZoomed(Chrome().frame)) << "maximised";
}

// In menu mode the mouse over a title makes it hot; with a drop-down open, it opens that
// title's drop-down instead.
TEST_F(ReaderMenuBarTest, TheMouseOverATitleInMenuModeMakesItHotAndMovesTheOpenDropDown) {
    Key(VK_F10);
    ASSERT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 0);
    MoveTo(TitleCentre(2));
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 2) << "hot under the mouse";
    EXPECT_EQ(DropDown(), nullptr) << "without a drop-down";
    Key(VK_ESCAPE);
    ASSERT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    const POINT tools = TitleCentre(1);
    harness.click(tools.x, tools.y);
    PumpThroughLoop();
    const HWND first = DropDown();
    ASSERT_NE(first, nullptr);
    MoveTo(TitleCentre(0));
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 0);
    EXPECT_FALSE(IsWindow(first)) << "the first title's drop-down closed";
    EXPECT_NE(DropDown(), nullptr) << "the hot title's opened";
}

// A press on a title leaves the mouse free: held down and dragged into the drop-down, it selects
// the item under it, and released there it chooses the item ("Historie...", its dialog).
TEST_F(ReaderMenuBarTest, APressOnATitleHoldsNothingAndItsDragChoosesInTheDropDown) {
    Press(TitleCentre(1));
    const HWND dropDown = DropDown();
    ASSERT_NE(dropDown, nullptr);
    EXPECT_NE(harness.capture(), Chrome().main) << "the main window does not hold the mouse";
    const RECT item = lect32::MenuPopupItemRect(dropDown, 3);
    POINT over{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(dropDown, &over);
    MoveTo({over.x, over.y - 1});
    MoveTo(over);
    EXPECT_EQ(lect32::MenuPopupSelection(dropDown), 3);
    harness.answer(winplat::host::ModalKind::Dialog, "FULLHISTDLG",
                   [](const winplat::host::ModalLoop&) -> std::optional<INT_PTR> { return IDCANCEL; });
    ReleaseAt(over);
    EXPECT_EQ(harness.answersQueued(), 0u) << "the release chose the item";
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    EXPECT_FALSE(IsWindow(dropDown));
}

}  // namespace
