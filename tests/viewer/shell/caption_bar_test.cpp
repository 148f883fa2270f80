// The main window's self-drawn caption and menu bar on the headless desktop with the test face.
// The numbers below come from its metrics: the DC's system font is 16 pixels high, so the default
// caption and menu fonts are 80 % of it, 12 pixels (em 10); "Čy" measures 12 pixels, the caption
// is 12 + 5 = 17 high and a bar row 12 + 8 = 20. The default frame band is 2 pixels inside a 3-D
// border of 2, 4 in all. In a 400 x 300 main window the caption runs from (4, 4) to (396, 21),
// its buttons are 13 high and 15 wide from 2 inside its right edge with 1 between them, and the
// bar lies from y 21 to 41.
#include <gtest/gtest.h>

#include <algorithm>

#include "chrome_windows.h"
#include "shell/caption_bar.h"
#include "shell/caption_bar_state.h"
#include "shell/caption_glyphs.h"
#include "shell/draw_routines.h"
#include "shell/main_chrome.h"
#include "shell/menu_popup.h"
#include "shell/view_settings.h"
#include "shell_parts_in_force.h"

namespace {

using chrome_test::ChromeWindows;
using chrome_test::Recorded;
using chrome_test::ReaderLikeMenu;

// Assigns a freshly built ViewSettings to the shared parts, so every setting other than the window
// flags and the frame band goes back to its ViewSettings default. The caption and frame functions
// below read these settings from ShellPartsInForce().
void StoreFlags(uint8_t windowFlags, uint8_t frameBand = 2) {
    lect32::ViewSettings settings;
    settings.windowFlags = windowFlags;
    settings.frameBand = frameBand;
    lect32::ShellPartsInForce().viewSettings = settings;
}

::testing::AssertionResult SameRect(const RECT& actual, const RECT& expected) {
    // Returning an AssertionResult rather than a bool lets a failing EXPECT_TRUE print both
    // rectangles in the form {left, top, right, bottom}.
    if (EqualRect(&actual, &expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "{" << actual.left << ", " << actual.top << ", " << actual.right << ", "
                                         << actual.bottom << "} instead of {" << expected.left << ", " << expected.top
                                         << ", " << expected.right << ", " << expected.bottom << "}";
}

class CaptionBarTest : public ::testing::Test {
protected:
    // The main window is placed at the screen origin, so its points line up with screen points
    // here. For example, the first title's bottom-left corner (4, 41) is also where its drop-down
    // opens on the screen.
    void Open(int width = 400, int height = 300) { windows_.Create(0, 0, width, height, ReaderLikeMenu()); }

    // Gives the drop-down the shared caption bar has open, or nullptr when none is open. Most
    // tests use that null to tell whether a drop-down is showing.
    HWND Popup() const { return lect32::OpenMenuPopup(lect32::ShellPartsInForce().captionBar); }
    // The title's rectangle is in the main window's own coordinates, the same ones that
    // CaptionRect and MenuBarRect use.
    RECT Title(int item) const { return lect32::MenuBarItemRect(windows_.main(), item); }
    // CentreOf turns the title's centre into a screen point, and ClickAt presses and releases the
    // left button there.
    void ClickTitle(int item) { windows_.ClickAt(windows_.CentreOf(Title(item))); }
    // A drop-down item's centre on the screen.
    POINT ItemCentre(HWND popup, int item) const {
        // The item rectangle is relative to the drop-down, so its centre has to be mapped to the
        // screen before the harness can move or click the mouse there.
        const RECT rect = lect32::MenuPopupItemRect(popup, item);
        POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(popup, &point);
        return point;
    }
    winplat::test::Harness& H() { return windows_.harness(); }

    ChromeWindows windows_;
};

// The caption is 17 high from y 4, so the bar starts at 21 and its 20-pixel row ends at 41. The
// client area keeps the 4-pixel frame on the left, right and bottom: 400 - 4 = 396 and 300 - 4 =
// 296.
TEST_F(CaptionBarTest, TheCaptionAndTheBarTakeTheTopOfTheClientArea) {
    Open();
    const HWND main = windows_.main();
    EXPECT_EQ(lect32::CaptionFrameWidth(lect32::ShellPartsInForce().viewSettings), 4);
    EXPECT_EQ(lect32::CaptionHeight(windows_.main()), 17);
    EXPECT_TRUE(SameRect(lect32::CaptionRect(main), {4, 4, 396, 21}));
    EXPECT_TRUE(SameRect(lect32::MenuBarRect(main), {4, 21, 396, 41}));
    EXPECT_EQ(lect32::CaptionMenuBarHeight(main), 41);
    EXPECT_TRUE(SameRect(lect32::CaptionClientArea(main), {4, 41, 396, 296}));
    // Title widths: text + 6; "Soubor" six letters of 5, "Nástroje" seven of 5 and a "j" of 3,
    // "Informace" an "I" of 3, an "m" of 8 and seven of 5.
    EXPECT_TRUE(SameRect(Title(0), {4, 21, 40, 41}));
    // Nástroje is 7 * 5 + 3 = 38 plus 6, so 44, and it starts where Soubor ends: 40 + 44 = 84.
    EXPECT_TRUE(SameRect(Title(1), {40, 21, 84, 41}));
    // Informace is 3 + 8 + 7 * 5 = 46 plus 6, so 52: 84 + 52 = 136.
    EXPECT_TRUE(SameRect(Title(2), {84, 21, 136, 41}));
}

TEST_F(CaptionBarTest, TheFrameWidthCountsTheBorderLines) {
    struct Case {
        uint8_t flags;
        uint8_t band;
        int width;
    };
    // The frame width is the band plus the border lines: raised 2 + 2 = 4, flat 1 + 2 = 3, none 0
    // + 2 = 2, and no border with no band gives 0.
    const Case cases[] = {{lect32::ViewSettings::kRaisedBorder, 2, 4}, {lect32::ViewSettings::kFlatBorder, 2, 3}, {0, 2, 2}, {0, 0, 0}};
    for (const Case& c : cases) {
        // kCaptionShown is added to every case, so only the border flags and the band change.
        StoreFlags(c.flags | lect32::ViewSettings::kCaptionShown, c.band);
        EXPECT_EQ(lect32::CaptionFrameWidth(lect32::ShellPartsInForce().viewSettings), c.width) << int{c.flags};
    }
}

TEST_F(CaptionBarTest, TheCaptionHeightIsNeverBelowTheFrameWidth) {
    struct Case {
        uint8_t flags;
        uint8_t band;
        int height;
    };
    using VS = lect32::ViewSettings;
    // With the caption shown, the height is the larger of 17 and the frame width, where the frame
    // is band + 2. Band 14 gives max(17, 16) = 17, and band 16 gives max(17, 18) = 18. Without the
    // caption the floor is 15, and the band still wins once it is larger, as in band 16 giving 16.
    const Case cases[] = {
        {VS::kCaptionShown | VS::kRaisedBorder, 14, 17},  // frame 16
        {VS::kCaptionShown | VS::kRaisedBorder, 15, 17},  // frame 17
        {VS::kCaptionShown | VS::kRaisedBorder, 16, 18},  // frame 18
        {0, 2, 15},                                       // no caption: 15
        {0, 15, 15},
        {0, 16, 16},
    };
    for (const Case& c : cases) {
        StoreFlags(c.flags, c.band);
        // This overload takes the settings explicitly, while the first test's one-argument call
        // takes them by the window.
        EXPECT_EQ(lect32::CaptionHeight(lect32::ShellPartsInForce().viewSettings, windows_.main()), c.height) << int{c.flags} << " band " << int{c.band};
    }
}

TEST_F(CaptionBarTest, HitZonesOfTheCaptionAndItsButtons) {
    Open();
    struct Case {
        POINT point;
        bool inCaption;
        int kind;  // 0: on no button
    };
    // The close button spans x 379 to 393 (15 wide, ending 2 inside 396). Then come a 1-pixel gap
    // at 378, maximise from 363 to 377, a gap at 362 and minimise from 347 to 361. The buttons are
    // 13 high, centred in the 17-pixel caption: (17 - 13) / 2 = 2 below its top 4, so y runs from
    // 6 to 18.
    const Case cases[] = {
        {{200, 10}, true, 0},
        {{386, 12}, true, lect32::kCloseButton},
        {{379, 12}, true, lect32::kCloseButton},  // its left edge
        {{393, 12}, true, lect32::kCloseButton},
        {{394, 12}, true, 0},                     // right of it
        {{378, 12}, true, 0},                     // the pixel between two buttons
        {{377, 12}, true, lect32::kMaximiseButton},
        {{363, 12}, true, lect32::kMaximiseButton},
        {{354, 12}, true, lect32::kMinimiseButton},
        {{346, 12}, true, 0},
        {{386, 5}, true, 0},                      // above the buttons
        {{386, 6}, true, lect32::kCloseButton},
        {{386, 18}, true, lect32::kCloseButton},
        {{386, 19}, true, 0},                     // below them
        {{4, 4}, true, 0},
        {{3, 10}, false, 0},                      // the frame band
        {{200, 21}, false, 0},                    // the menu bar
        {{200, 3}, false, 0},
    };
    for (const Case& c : cases) {
        // kind is reset to 0 for each point and is compared only when a button is expected, since
        // CaptionButtonAt sets it only on a hit.
        int kind = 0;
        // The caption's right and bottom edges are exclusive: y 21 already belongs to the bar. Its
        // left edge at x 4 is inclusive, and x 3 is the frame.
        EXPECT_EQ(lect32::InCaption(lect32::ShellPartsInForce().captionBar, c.point), c.inCaption) << c.point.x << "," << c.point.y;
        EXPECT_EQ(lect32::CaptionButtonAt(lect32::ShellPartsInForce().captionBar, c.point, &kind), c.kind != 0) << c.point.x << "," << c.point.y;
        if (c.kind != 0) {
            EXPECT_EQ(kind, c.kind) << c.point.x << "," << c.point.y;
        }
    }
}

TEST_F(CaptionBarTest, TheButtonsFollowTheFrameAndTheFlags) {
    using VS = lect32::ViewSettings;
    struct Case {
        uint8_t flags;
        bool maximised;
        int kinds[3];  // at the close, maximise and minimise places
    };
    // A fixed window loses the maximise/restore button, so minimise moves into the second place
    // and the third place is empty. Without kCaptionShown, or with kNoCaptionButtons, no place
    // holds a button.
    const Case cases[] = {
        {VS::kCaptionShown | VS::kRaisedBorder, false, {lect32::kCloseButton, lect32::kMaximiseButton, lect32::kMinimiseButton}},
        {VS::kCaptionShown | VS::kRaisedBorder, true, {lect32::kCloseButton, lect32::kRestoreButton, lect32::kMinimiseButton}},
        {VS::kCaptionShown | VS::kRaisedBorder | VS::kFixedWindow, true, {lect32::kCloseButton, lect32::kMinimiseButton, 0}},
        {VS::kCaptionShown | VS::kRaisedBorder | VS::kNoCaptionButtons, false, {0, 0, 0}},
        {VS::kRaisedBorder, false, {0, 0, 0}},
    };
    Open();
    // These are the centres of the three buttons for a 400-wide window: 386 for close, 370 for
    // maximise and 354 for minimise.
    const POINT places[] = {{386, 12}, {370, 12}, {354, 12}};
    for (const Case& c : cases) {
        // StoreFlags keeps the default band of 2, so with the raised border the frame stays 4 and
        // the places above still line up.
        StoreFlags(c.flags);
        // The maximised state is taken from the frame window, and it decides between the maximise
        // and restore kinds in the middle place.
        ShowWindow(windows_.frame(), c.maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        for (size_t i = 0; i < 3; ++i) {
            int kind = 0;
            const bool found = lect32::CaptionButtonAt(lect32::ShellPartsInForce().captionBar, places[i], &kind);
            // A place with no button is reported as kind 0, so a miss and an expected 0 compare
            // equal.
            EXPECT_EQ(found ? kind : 0, c.kinds[i]) << "flags " << int{c.flags} << " place " << i;
        }
    }
}

TEST_F(CaptionBarTest, AButtonReleasedOverItselfSendsItsCommandToTheFrame) {
    Open();
    struct Case {
        POINT point;
        bool maximised;
        UINT command;
    };
    // With the frame maximised, the middle button is restore, so the same point sends SC_RESTORE
    // instead of SC_MAXIMIZE.
    const Case cases[] = {{{386, 12}, false, SC_CLOSE}, {{370, 12}, false, SC_MAXIMIZE}, {{354, 12}, false, SC_MINIMIZE},
                          {{370, 12}, true, SC_RESTORE}};
    for (const Case& c : cases) {
        // Each case sets the frame's state and activates the main window before its click.
        ShowWindow(windows_.frame(), c.maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        SetActiveWindow(windows_.main());
        // The list is cleared for each case, so exactly one system command must come from each
        // click.
        Recorded().systemCommands.clear();
        windows_.ClickAt(windows_.ScreenOf(c.point));
        EXPECT_EQ(Recorded().systemCommands, std::vector<UINT>{c.command}) << c.point.x;
        // The button takes the mouse on the press and must give it back on the release.
        EXPECT_EQ(H().capture(), nullptr);
    }
}

TEST_F(CaptionBarTest, AButtonReleasedElsewhereSendsNothing) {
    Open();
    const POINT close = windows_.ScreenOf({386, 12});
    const POINT title = windows_.ScreenOf({200, 12});
    // The mouse is first moved onto the close button and then pressed, so the press falls on that
    // button.
    winplat::testing::mouseMove(close.x, close.y);
    winplat::testing::mouseButton(winplat::host::MouseButton::Left, true);
    H().pump();
    EXPECT_EQ(H().capture(), windows_.main()) << "the pressed button holds the mouse";
    // The release happens over the caption's blank middle, off the button that was pressed.
    H().mouseMove(title.x, title.y);
    winplat::testing::mouseButton(winplat::host::MouseButton::Left, false);
    H().pump();
    // A press on a button and a release anywhere else sends no command.
    EXPECT_TRUE(Recorded().systemCommands.empty());
    EXPECT_EQ(H().capture(), nullptr);

    // Out and back in before the release: the press still counts.
    winplat::testing::mouseMove(close.x, close.y);
    winplat::testing::mouseButton(winplat::host::MouseButton::Left, true);
    H().pump();
    H().mouseMove(title.x, title.y);
    // Moving back over the pressed button before the release makes it count again, so exactly one
    // SC_CLOSE arrives.
    H().mouseMove(close.x, close.y);
    winplat::testing::mouseButton(winplat::host::MouseButton::Left, false);
    H().pump();
    EXPECT_EQ(Recorded().systemCommands, std::vector<UINT>{SC_CLOSE});
}

TEST_F(CaptionBarTest, AClickOnATitleOpensItsDropDownBelowIt) {
    Open();
    ClickTitle(0);
    // A single click (press and release) is enough to leave the drop-down open.
    const HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar)) << "the release of the opening click keeps the menu open";
    const winplat::test::WindowInfo info = H().windowInfo(popup);
    EXPECT_TRUE(info.visible);
    EXPECT_EQ(info.owner, windows_.main());
    // The drop-down opens at the title's bottom-left corner, (4, 41), as a topmost window owned by
    // the main window.
    EXPECT_EQ(info.rect.left, 4);
    EXPECT_EQ(info.rect.top, 41);
    EXPECT_TRUE(info.exStyle & WS_EX_TOPMOST);

    // Told before it showed, with the drop-down's menu and the title's index.
    ASSERT_EQ(Recorded().initMenus.size(), 1u);
    // The init notice names the title's sub-menu, taken from the bar's current menu by index 0.
    EXPECT_EQ(Recorded().initMenus[0].menu, GetSubMenu(lect32::MainMenuBarMenu(lect32::ShellPartsInForce().captionBar), 0));
    EXPECT_EQ(Recorded().initMenus[0].item, 0);
    EXPECT_FALSE(Recorded().initMenus[0].popupVisible);

    // Five items under a 3-pixel border (band 1 and the 3-D lines): commands 12 + 4 high,
    // separators 8, all as wide.
    const int tops[] = {3, 19, 27, 43, 51};
    const int bottoms[] = {19, 27, 43, 51, 67};
    const RECT first = lect32::MenuPopupItemRect(popup, 0);
    for (int i = 0; i < 5; ++i) {
        const RECT item = lect32::MenuPopupItemRect(popup, i);
        EXPECT_EQ(item.top, tops[i]) << i;
        EXPECT_EQ(item.bottom, bottoms[i]) << i;
        EXPECT_EQ(item.left, 3) << i;
        EXPECT_EQ(item.right, first.right) << i;
    }
    // The window adds the same 3-pixel border below the last item and to the right of the items:
    // 67 + 3 = 70 high.
    EXPECT_EQ(info.rect.bottom - info.rect.top, 67 + 3);
    EXPECT_EQ(info.rect.right - info.rect.left, first.right + 3);
    EXPECT_EQ(lect32::MenuPopupSelection(popup), -1) << "opened by the mouse: nothing selected";
}

TEST_F(CaptionBarTest, ChoosingAnItemSendsItsCommandAfterTheNotice) {
    Open();
    ClickTitle(0);
    const HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    // Item 4 is the last command of the first drop-down, and it carries id 1005.
    const POINT exit = ItemCentre(popup, 4);
    windows_.ClickAt(exit);
    EXPECT_EQ(Recorded().commands, std::vector<WORD>{1005});
    // The order list holds the chosen notice as its negated code, followed by the command id. This
    // shows that the notice arrives before the command.
    EXPECT_EQ(Recorded().order, (std::vector<int>{-lect32::kPopupChosen, 1005}));
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    // After the choice, activation goes back to the main window.
    EXPECT_EQ(H().activeWindow(), windows_.main());
}

TEST_F(CaptionBarTest, AGreyItemIsNotChosen) {
    // The recorder greys command 1013 when the init notice arrives, so item 2 is already grey when
    // the drop-down first shows.
    Recorded().greyOnInit = 1013;
    Open();
    ClickTitle(0);
    const HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    windows_.ClickAt(ItemCentre(popup, 2));
    EXPECT_TRUE(Recorded().commands.empty());
    EXPECT_TRUE(IsWindow(popup)) << "the drop-down stays open";
    // Item 0 still works in the same open drop-down, and it sends 1002.
    windows_.ClickAt(ItemCentre(popup, 0));
    EXPECT_EQ(Recorded().commands, std::vector<WORD>{1002});
}

TEST_F(CaptionBarTest, F10DownDownEnterChoosesTheSecondCommand) {
    Open();
    H().key(VK_F10);
    // The first title is hot, but no drop-down is open yet.
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 0);
    EXPECT_EQ(Popup(), nullptr) << "F10 only highlights the first title";
    H().key(VK_DOWN);
    const HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    // Down on a hot title opens its drop-down; a drop-down opened from the keyboard starts on item
    // 0, while one opened by a click starts with nothing selected.
    EXPECT_EQ(lect32::MenuPopupSelection(popup), 0) << "from the keyboard the first item is selected";
    EXPECT_EQ(Recorded().initMenus.size(), 1u);
    H().key(VK_DOWN);
    // Item 1 is a separator, so Down moves from item 0 straight to item 2.
    EXPECT_EQ(lect32::MenuPopupSelection(popup), 2) << "over the separator";
    H().key(VK_RETURN);
    EXPECT_EQ(Recorded().commands, std::vector<WORD>{1013});
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
}

TEST_F(CaptionBarTest, UpFromTheFirstItemWrapsToTheLast) {
    Open();
    H().key(VK_F10);
    H().key(VK_DOWN);
    // Up from item 0 wraps round to the last item, 4; Down from 4 wraps back to 0.
    H().key(VK_UP);
    EXPECT_EQ(lect32::MenuPopupSelection(Popup()), 4);
    H().key(VK_DOWN);
    EXPECT_EQ(lect32::MenuPopupSelection(Popup()), 0);
}

TEST_F(CaptionBarTest, EscClosesTheDropDownThenTheBar) {
    Open();
    H().key(VK_F10);
    H().key(VK_DOWN);
    const HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    // The first Esc closes only the drop-down and sends kPopupEscape. Menu mode stays on, with the
    // title still hot and the focus back on the main window.
    H().key(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(Recorded().notifications, std::vector<WORD>{lect32::kPopupEscape});
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 0) << "the title stays hot";
    EXPECT_EQ(H().focus(), windows_.main());
    // The second Esc leaves menu mode, and no command is ever sent.
    H().key(VK_ESCAPE);
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    EXPECT_TRUE(Recorded().commands.empty());
}

TEST_F(CaptionBarTest, F10InADropDownLeavesMenuMode) {
    Open();
    H().key(VK_F10);
    H().key(VK_DOWN);
    const HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    // Unlike Esc, F10 inside a drop-down closes it with kPopupMenuKey and leaves menu mode in one
    // step.
    H().key(VK_F10);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(Recorded().notifications, std::vector<WORD>{lect32::kPopupMenuKey});
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
}

TEST_F(CaptionBarTest, OnlyARealMouseMoveChangesTheHotTitle) {
    Open();
    const POINT second = windows_.CentreOf(Title(1));
    // The mouse rests over title 1 before menu mode starts, yet F10 still makes title 0 hot.
    H().mouseMove(second.x, second.y);
    H().key(VK_F10);
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 0);
    // The centre of Title(1) in main-window coordinates, (62, 31), is the client point that
    // WM_MOUSEMOVE carries.
    const POINT client{(Title(1).left + Title(1).right) / 2, (Title(1).top + Title(1).bottom) / 2};
    SendMessageA(windows_.main(), WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    // The first move in menu mode counts even though the mouse has not moved, so it makes title 1
    // hot.
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 1) << "the first move in menu mode counts";
    // Right moves the hot title from 1 to 2, so a later move that is ignored leaves the hot title
    // at 2.
    H().key(VK_RIGHT);
    SendMessageA(windows_.main(), WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 2) << "a move by zero pixels does not";
    // A move of one pixel counts again, and the mouse's title 1 becomes hot.
    SendMessageA(windows_.main(), WM_MOUSEMOVE, 0, MAKELPARAM(client.x + 1, client.y));
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 1);
}

TEST_F(CaptionBarTest, AMenuThatDoesNotLoadLeavesTheBarItsMenu) {
    Open();
    const HMENU before = lect32::MainMenuBarMenu(lect32::ShellPartsInForce().captionBar);
    // The first call asks for a resource id the module lacks, and the second passes a null module.
    // Both return false.
    EXPECT_FALSE(lect32::LoadMenuBarMenu(lect32::ShellPartsInForce().captionBar, GetModuleHandleA("lect32.exe"), MAKEINTRESOURCEA(4321)));
    EXPECT_FALSE(lect32::LoadMenuBarMenu(lect32::ShellPartsInForce().captionBar, nullptr, MAKEINTRESOURCEA(1)));
    // A failed load leaves the bar's menu handle as it was, and that menu is still valid.
    EXPECT_EQ(lect32::MainMenuBarMenu(lect32::ShellPartsInForce().captionBar), before);
    EXPECT_TRUE(IsMenu(before));
    const HMENU other = CreateMenu();
    AppendMenuA(other, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&Jin\xE9");
    // Setting a new menu destroys the one the bar held before.
    lect32::SetMainMenuBarMenu(lect32::ShellPartsInForce().captionBar, other);
    EXPECT_FALSE(IsMenu(before)) << "the bar's old menu is destroyed with it";
    EXPECT_EQ(lect32::MainMenuBarMenu(lect32::ShellPartsInForce().captionBar), other);
}

TEST_F(CaptionBarTest, LeftAndRightMoveAlongTheTitlesAndWrap) {
    Open();
    H().key(VK_F10);
    // Right steps from title 0 to 1 to 2, then wraps round to 0.
    const int expected[] = {1, 2, 0};
    for (int item : expected) {
        H().key(VK_RIGHT);
        EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), item);
    }
    // Left from title 0 wraps round to the last title, 2.
    H().key(VK_LEFT);
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 2);
    // Moving along the bar in menu mode opens no drop-down.
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(CaptionBarTest, RightInADropDownOpensTheNextOne) {
    Open();
    H().key(VK_F10);
    H().key(VK_DOWN);
    const HWND first = Popup();
    // Right inside a drop-down destroys it and opens the next title's drop-down, starting on item
    // 0 because the keyboard opened it.
    H().key(VK_RIGHT);
    const HWND second = Popup();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 1);
    // Each drop-down that opens sends its own init notice, so the second one names sub-menu 1.
    ASSERT_EQ(Recorded().initMenus.size(), 2u);
    EXPECT_EQ(Recorded().initMenus[1].menu, GetSubMenu(lect32::MainMenuBarMenu(lect32::ShellPartsInForce().captionBar), 1));
    EXPECT_EQ(lect32::MenuPopupSelection(second), 0);
    H().key(VK_LEFT);
    // Left goes from title 1 to 0, then from 0 round to 2. The drop-down follows the hot title, so
    // one stays open.
    H().key(VK_LEFT);
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 2) << "left of the first is the last";
    EXPECT_NE(Popup(), nullptr);
}

TEST_F(CaptionBarTest, ALoneAltEntersAndLeavesMenuMode) {
    Open();
    // A press and release of Alt alone enters menu mode with title 0 hot; a second lone Alt leaves
    // it.
    H().key(VK_MENU);
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 0);
    H().key(VK_MENU);
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    H().key(VK_F10);
    // F10 toggles menu mode in the same way: the second F10 leaves.
    H().key(VK_F10);
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
}

TEST_F(CaptionBarTest, AltAndAMnemonicOpenThatDropDown) {
    Open();
    // Alt with a title's mnemonic makes that title hot and opens its drop-down in one step,
    // starting on item 0.
    H().key('N', winplat::test::kAlt);
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 1);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(lect32::MenuPopupSelection(Popup()), 0);
}

TEST_F(CaptionBarTest, AMnemonicInADropDownChoosesItsItem) {
    Open();
    H().key(VK_F10);
    H().key(VK_RIGHT);
    H().key(VK_DOWN);
    // The fourth item of the second drop-down has command id 1017.
    H().type(std::string_view("U"));  // "Úvodní stránka dok&umentu", case-insensitive
    EXPECT_EQ(Recorded().commands, std::vector<WORD>{1017});
}

TEST_F(CaptionBarTest, ASecondClickOnAnOpenTitleClosesIt) {
    Open();
    ClickTitle(1);
    ASSERT_NE(Popup(), nullptr);
    // The second click on the title of the open drop-down closes it and ends menu mode, and no
    // drop-down window of that class is left.
    ClickTitle(1);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    EXPECT_EQ(FindWindowA(lect32::kMenuPopupClassName, nullptr), nullptr);
    // After the close, the bar is back to its first state, so the next click opens the drop-down
    // again.
    ClickTitle(1);
    EXPECT_NE(Popup(), nullptr) << "a third click opens it again";
}

TEST_F(CaptionBarTest, TheMouseSlidesFromOneOpenTitleToTheNext) {
    Open();
    ClickTitle(0);
    const HWND first = Popup();
    const POINT next = windows_.CentreOf(Title(2));
    // While a drop-down is open, moving the mouse over another title without a press makes that
    // title hot and swaps in its drop-down.
    H().mouseMove(next.x, next.y);
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 2);
    EXPECT_NE(Popup(), first);
    EXPECT_NE(Popup(), nullptr);
}

TEST_F(CaptionBarTest, ALostActivationClosesTheDropDown) {
    Open();
    ClickTitle(0);
    ASSERT_NE(Popup(), nullptr);
    // Activating the frame takes the activation from the drop-down, which closes it with
    // kPopupDismissed and ends menu mode.
    SetActiveWindow(windows_.frame());
    H().pump();
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    EXPECT_EQ(Recorded().notifications, std::vector<WORD>{lect32::kPopupDismissed});
}

TEST_F(CaptionBarTest, TitlesThatDoNotFitWrapOntoAnotherRow) {
    // 92 pixels between the bands: Soubor (36) and Nástroje (44) fit, Informace (52) does not.
    Open(100, 200);
    const HWND main = windows_.main();
    EXPECT_TRUE(SameRect(Title(1), {40, 21, 84, 41}));
    // The title that does not fit starts a new 20-pixel row at the left, y 41 to 61, and the bar
    // grows to 61.
    EXPECT_TRUE(SameRect(Title(2), {4, 41, 56, 61}));
    EXPECT_TRUE(SameRect(lect32::MenuBarRect(main), {4, 21, 96, 61}));
    EXPECT_EQ(lect32::CaptionMenuBarHeight(main), 61);
    // 80 pixels still hold the first two; 79 do not.
    MoveWindow(main, 0, 0, 88, 200, TRUE);
    EXPECT_EQ(Title(1).top, 21);
    // At 87 the space is 79, one pixel short, so Nástroje moves to the second row.
    MoveWindow(main, 0, 0, 87, 200, TRUE);
    EXPECT_EQ(Title(1).top, 41);
}

TEST_F(CaptionBarTest, ADropDownNearTheScreenCornerStaysOnTheScreen) {
    // The first title's bottom left corner is at (964, 741); the drop-down, 70 high and wider
    // than 60, would pass both edges.
    windows_.Create(960, 700, 64, 60, ReaderLikeMenu());
    ClickTitle(0);
    ASSERT_NE(Popup(), nullptr);
    const winplat::test::WindowInfo info = H().windowInfo(Popup());
    EXPECT_EQ(info.rect.right, 1024);
    EXPECT_EQ(info.rect.bottom, 768);
    // Shifting the drop-down up puts an item under the mouse, but the release of the click that
    // opened it chooses nothing.
    EXPECT_TRUE(Recorded().commands.empty()) << "the opening click's release, now over an item, chose nothing";
}

TEST_F(CaptionBarTest, WithoutAMenuTheBarIsEmpty) {
    // With a null menu, the bar has no titles.
    windows_.Create(0, 0, 400, 300, nullptr);
    const RECT bar = lect32::MenuBarRect(windows_.main());
    EXPECT_TRUE(IsRectEmpty(&bar));
    // The height stops at the caption's bottom, 4 + 17 = 21, because the bar takes no rows.
    EXPECT_EQ(lect32::CaptionMenuBarHeight(windows_.main()), 21);
    // With no titles, neither F10 nor a click where the bar would be (20, 30) enters menu mode or
    // opens a drop-down.
    H().key(VK_F10);
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    H().click(20, 30);
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(CaptionBarTest, TheCaptionAndTheOpenMenuLookRight) {
    Recorded().greyOnInit = 1013;  // drawn embossed
    Open();
    ClickTitle(0);
    ASSERT_NE(Popup(), nullptr);
    const winplat::test::Image screen = H().screenshot();
    // The crop of 400 by 120 covers the caption, the bar and the 70-high drop-down from y 41 to
    // 111. It is compared with the stored image of that name.
    H().expectImage(winplat::test::crop(screen, {0, 0, 400, 120}), "caption_bar_open_menu");
}

// --- the glyph sets, the notifications, the keys and the mouse, case by case

TEST_F(CaptionBarTest, TheGlyphSetFollowsTheButtonSize) {
    // A button of b pixels takes the set whose limit (7, 10, 15, 21) is nearest below b - 4; the
    // caption is b + 4 high. Each set's glyphs are 7, 10, 14 or 19 pixels square.
    struct Case {
        int caption;
        uint8_t set;
    };
    // Caption 17 gives a button of 13, and 13 - 4 = 9 reaches only limit 7, so set 0. Caption 18
    // gives 14 - 4 = 10, so set 1. Caption 29 gives 25 - 4 = 21, so set 3. Captions 12 and 14
    // (values 4 and 6) stay below every limit and still get set 0.
    const Case cases[] = {{12, 0}, {14, 0}, {17, 0}, {18, 1}, {22, 1}, {23, 2}, {25, 2}, {28, 2}, {29, 3}, {40, 3}};
    const int glyphSizes[] = {7, 10, 14, 19};
    for (const Case& c : cases) {
        lect32::CaptionGlyphs glyphs;
        // The fixture's caption is 4 higher than its button, so subtracting 4 gives the button
        // size.
        glyphs.UseForButton(c.caption - 4);
        EXPECT_EQ(glyphs.LoadedSet(), c.set) << "caption " << c.caption;
        for (auto glyph : {lect32::CaptionGlyph::Minimise, lect32::CaptionGlyph::Maximise, lect32::CaptionGlyph::Restore,
                           lect32::CaptionGlyph::Close}) {
            // The four glyphs of a set all have that set's size.
            EXPECT_EQ(lect32::GetBitmapExtent(glyphs.Get(glyph), 1), glyphSizes[c.set]) << "caption " << c.caption;
        }
    }
    Open();
    // The opened window's 17-pixel caption gives a 13-pixel button: 13 - 4 = 9, so set 0 was
    // loaded when it painted.
    EXPECT_EQ(lect32::ShellPartsInForce().captionBar.glyphs.LoadedSet(), 0) << "the 17-pixel caption painted with set 0";
}

TEST_F(CaptionBarTest, TheNotificationsOfTheDropDownsByTheirCodes) {
    Open();
    const HWND main = windows_.main();
    // The notice goes as WM_COMMAND, with the drop-down notification id in the low word, the code
    // in the high word and the sender in lParam. The pump afterwards lets any posted work run.
    const auto notify = [&](WORD code, HWND from) {
        SendMessageA(main, WM_COMMAND, MAKEWPARAM(lect32::kMenuPopupNotification, code), reinterpret_cast<LPARAM>(from));
        H().pump();
    };
    // 1: the title stays hot, no drop-down.
    ClickTitle(1);
    HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    // Closing the drop-down directly with the Esc code sends code 1 to the main window, just as
    // the key would.
    lect32::CloseMenuPopup(popup, lect32::kPopupEscape);
    H().pump();
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 1);
    // 10 and 11 move only while a drop-down is open.
    notify(lect32::kPopupRight, nullptr);
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 1);
    // Down on the hot title opens its drop-down, so the Right that follows comes from an open
    // drop-down.
    H().key(VK_DOWN);
    ASSERT_NE(Popup(), nullptr);
    notify(lect32::kPopupRight, Popup());
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 2);
    EXPECT_NE(Popup(), nullptr) << "the next title's drop-down opened";
    notify(lect32::kPopupLeft, Popup());
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 1);
    // A code of no meaning changes nothing; nor does a closing code from a drop-down not open.
    popup = Popup();
    notify(7, popup);
    EXPECT_EQ(Popup(), popup);
    // kPopupChosen is sent with the main window as the sender, and it still closes the open
    // drop-down.
    notify(lect32::kPopupChosen, reinterpret_cast<HWND>(main));
    EXPECT_EQ(Popup(), nullptr) << "3 ends menu mode whoever sent it";
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    // 2 ends menu mode and the Alt release that follows opens nothing.
    H().key(VK_F10);
    // F10 enters menu mode first, so code 2 has menu mode to end.
    notify(lect32::kPopupMenuKey, nullptr);
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    // A bare Alt release is sent without a press before it.
    SendMessageA(main, WM_SYSKEYUP, VK_MENU, 0);
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar)) << "Alt state 1 after code 2";
    // 4 ends menu mode.
    H().key(VK_F10);
    // Code 4 ends menu mode entered by F10 even when no drop-down is open.
    notify(lect32::kPopupDismissed, nullptr);
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
}

TEST_F(CaptionBarTest, ADismissalWhileADropDownIsBeingOpenedKeepsMenuMode) {
    // The drop-down being made takes the activation; the one it took it from says 4 meanwhile.
    Recorded().onInit = [](HWND main, HMENU) {
        SendMessageA(main, WM_COMMAND, MAKEWPARAM(lect32::kMenuPopupNotification, lect32::kPopupDismissed), 0);
    };
    Open();
    ClickTitle(0);
    // That notice neither ends menu mode nor stops the drop-down from opening, and it is recorded
    // once.
    EXPECT_TRUE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    EXPECT_NE(Popup(), nullptr);
    EXPECT_EQ(Recorded().notifications, std::vector<WORD>{lect32::kPopupDismissed});
}

TEST_F(CaptionBarTest, AltSequences) {
    Open();
    const HWND main = windows_.main();
    // Messages go straight to the main window's procedure, so only the key order given here
    // counts.
    const auto send = [&](UINT message, WPARAM key, LPARAM lParam = 0) { SendMessageA(main, message, key, lParam); };
    // Bit 30 of a key message's lParam is the previous key state; when it is set, the press is a
    // repeat of a key already down.
    constexpr LPARAM kHeld = 1 << 30;
    // Alt with another key between its press and its release: nothing.
    send(WM_SYSKEYDOWN, VK_MENU);
    // Any other key pressed while Alt is down cancels the entering on Alt's release.
    send(WM_SYSKEYDOWN, VK_LEFT);
    send(WM_SYSKEYUP, VK_LEFT);
    send(WM_SYSKEYUP, VK_MENU);
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    // A lone Alt, held with repeats: its release enters.
    send(WM_SYSKEYDOWN, VK_MENU);
    // A repeat of the held Alt does not count as another key, so the release still enters.
    send(WM_SYSKEYDOWN, VK_MENU, kHeld);
    send(WM_SYSKEYUP, VK_MENU);
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 0);
    EXPECT_EQ(Popup(), nullptr);
    // Alt pressed in menu mode leaves at once, and its release does not enter again; a repeat
    // while held does nothing.
    send(WM_SYSKEYDOWN, VK_MENU);
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    send(WM_SYSKEYDOWN, VK_MENU, kHeld);
    send(WM_SYSKEYUP, VK_MENU);
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    // ... and the next lone Alt enters.
    send(WM_SYSKEYDOWN, VK_MENU);
    // After the release that did not enter, a plain Alt press and release enters again.
    send(WM_SYSKEYUP, VK_MENU);
    EXPECT_TRUE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
}

TEST_F(CaptionBarTest, TheMnemonicNOpensNastroje) {
    Open();
    H().key(VK_F10);
    // In menu mode a plain lowercase character matches a title's mnemonic, with no Alt needed.
    H().type(std::string_view("n"));
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 1);
    const HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Recorded().initMenus.back().menu, GetSubMenu(lect32::MainMenuBarMenu(lect32::ShellPartsInForce().captionBar), 1));
    // The first Esc closes the drop-down and the second leaves menu mode, so the "i" that follows
    // is typed outside it.
    H().key(VK_ESCAPE);
    H().key(VK_ESCAPE);
    H().type(std::string_view("i"));
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar)) << "outside menu mode a plain character is the page's";
    H().key('X', winplat::test::kAlt);
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar)) << "no title has X";
}

TEST_F(CaptionBarTest, TheReleaseOfTheEnteringPressKeepsMenuModeTheNextEndsIt) {
    Open();
    // 150 is far below the bar's bottom of 41, in the client area.
    const POINT off = windows_.ScreenOf({200, 150});  // below the bar
    ClickTitle(0);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    // Esc closes the drop-down and leaves title 0 hot, and the click's release has already
    // happened.
    H().key(VK_ESCAPE);  // title hot, no drop-down
    // Because the click on the title already had its release, this click off the bar ends menu
    // mode.
    windows_.ClickAt(off);
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar)) << "a click off the bar in menu mode ends it";
    H().key(VK_F10);
    // After F10 no release has come yet, so this click's release is the first one and does not end
    // menu mode; it is the release, not the press, that is counted.
    windows_.ClickAt(off);
    EXPECT_TRUE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar)) << "the first release after entering keeps menu mode";
    windows_.ClickAt(off);
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
}

TEST_F(CaptionBarTest, AClickOnAHotTitleWithoutItsDropDownOpensItAndKeepsItOpen) {
    Open();
    ClickTitle(1);
    // Title 1 stays hot in menu mode, with no drop-down open.
    H().key(VK_ESCAPE);  // the title stays hot, its drop-down closed
    ASSERT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 1);
    // A click on the hot title opens its drop-down, and its release counts as the entering one, so
    // the drop-down stays.
    ClickTitle(1);
    EXPECT_NE(Popup(), nullptr) << "the release of the click that opened it keeps it";
    EXPECT_TRUE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
    ClickTitle(1);
    EXPECT_EQ(Popup(), nullptr) << "a click on the open title closes it";
}

TEST_F(CaptionBarTest, InANarrowWindowEachTitleTakesARowAndTheAreaIsNeverNegative) {
    // 30 - 8 = 22 is narrower than the narrowest title, 36, so each title takes its own row.
    Open(30, 300);  // 22 pixels between the bands: no title fits
    const HWND main = windows_.main();
    EXPECT_TRUE(SameRect(Title(0), {4, 21, 40, 41})) << "the first title on the first row, clipped";
    EXPECT_TRUE(SameRect(Title(1), {4, 41, 48, 61}));
    // The rows run 21 to 41, 41 to 61 and 61 to 81, and each title keeps its full width from x 4.
    EXPECT_TRUE(SameRect(Title(2), {4, 61, 56, 81}));
    EXPECT_EQ(lect32::CaptionClientArea(main).top, 81);
    // At 60 high the client bottom would be 60 - 4 = 56, above the bar's bottom of 81.
    MoveWindow(main, 0, 0, 30, 60, TRUE);
    const RECT area = lect32::CaptionClientArea(main);
    EXPECT_EQ(area.top, 81);
    EXPECT_EQ(area.bottom, 81) << "empty, not upside down";
}

// --- the drop-down

class DropDownTest : public CaptionBarTest {
protected:
    // Opens "Soubor" by a click: nothing selected. Its items: Otevřít, -, Tisk, -, Konec.
    HWND OpenFile() {
        // Opens the standard window and clicks the first title, so the drop-down starts with
        // nothing selected.
        Open();
        ClickTitle(0);
        return Popup();
    }
    // Asks the currently open drop-down each time, so the value follows whichever one is open.
    int Selection() { return lect32::MenuPopupSelection(Popup()); }
};

TEST_F(DropDownTest, DownFromNoneIsTheFirstUpFromNoneTheLastAndMovesWrapOverSeparators) {
    ASSERT_NE(OpenFile(), nullptr);
    // Down from no selection goes to item 0. Then it steps 0 to 2 to 4 and wraps to 0, skipping
    // separators. Up goes 0 to 4 to 2.
    ASSERT_EQ(Selection(), -1);
    H().key(VK_DOWN);
    EXPECT_EQ(Selection(), 0);
    H().key(VK_DOWN);
    EXPECT_EQ(Selection(), 2) << "over the separator";
    H().key(VK_DOWN);
    H().key(VK_DOWN);
    EXPECT_EQ(Selection(), 0) << "past the last to the first";
    H().key(VK_UP);
    EXPECT_EQ(Selection(), 4);
    H().key(VK_UP);
    EXPECT_EQ(Selection(), 2);
    H().key(VK_ESCAPE);
    // After Esc the title is still hot, so Down reopens its drop-down from the keyboard, with item
    // 0 selected.
    H().key(VK_DOWN);  // the title still hot: Down opens it again, from the keyboard
    EXPECT_EQ(Selection(), 0);
    H().key(VK_ESCAPE);
    // The first Esc closes the drop-down and the second leaves menu mode, so the next click opens
    // it from the mouse.
    H().key(VK_ESCAPE);
    ClickTitle(0);  // from the mouse: nothing selected
    ASSERT_NE(Popup(), nullptr);
    ASSERT_EQ(Selection(), -1);
    H().key(VK_UP);
    EXPECT_EQ(Selection(), 4) << "Up from none is the last";
}

TEST_F(DropDownTest, EscGivesCode1AndTheTitleStaysHot) {
    const HWND popup = OpenFile();
    ASSERT_NE(popup, nullptr);
    H().key(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(Recorded().notifications, std::vector<WORD>{lect32::kPopupEscape});
    EXPECT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 0);
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(DropDownTest, AGreyItemChosenByKeyOrMouseLeavesItOpen) {
    Recorded().greyOnInit = 1013;
    const HWND popup = OpenFile();
    ASSERT_NE(popup, nullptr);
    H().key(VK_DOWN);
    // Down twice from no selection goes 0, then 2 over the separator, landing on the greyed item.
    H().key(VK_DOWN);
    ASSERT_EQ(Selection(), 2);
    // Enter, the item's mnemonic and a click on it are each ignored for the grey item.
    H().key(VK_RETURN);
    H().type(std::string_view("t"));  // its mnemonic
    windows_.ClickAt(ItemCentre(popup, 2));
    EXPECT_TRUE(IsWindow(popup));
    EXPECT_TRUE(Recorded().commands.empty());
    // Nothing is sent: no command and not even a closing notice.
    EXPECT_TRUE(Recorded().notifications.empty());
}

TEST_F(DropDownTest, AnItemWithoutACommandClosesByEnterButNotByTheMouse) {
    // "Další" opens a sub-menu: it has no command of its own.
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    const HMENU more = CreatePopupMenu();
    AppendMenuA(more, MF_STRING, 1100, "Prvn\xED");
    AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "&Dal\x9A\xED");
    AppendMenuA(file, MF_STRING, 1005, "&Konec");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Soubor");
    windows_.Create(0, 0, 400, 300, bar);
    ClickTitle(0);
    HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    // A click on the sub-menu item neither closes the drop-down nor sends a notice.
    windows_.ClickAt(ItemCentre(popup, 0));
    EXPECT_TRUE(IsWindow(popup)) << "the mouse on it does nothing";
    EXPECT_TRUE(Recorded().notifications.empty());
    H().key(VK_ESCAPE);
    H().key(VK_DOWN);
    popup = Popup();
    ASSERT_EQ(Selection(), 0);
    // Esc has already sent kPopupEscape. Enter on the same item then closes with kPopupDismissed
    // and ends menu mode without a command.
    H().key(VK_RETURN);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(Recorded().notifications, (std::vector<WORD>{lect32::kPopupEscape, lect32::kPopupDismissed}));
    EXPECT_TRUE(Recorded().commands.empty());
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
}

TEST_F(DropDownTest, TheCodeGoesOnceHoweverOftenItCloses) {
    const HWND popup = OpenFile();
    ASSERT_NE(popup, nullptr);
    // Two closes happen before the pump; the second, with another code, changes nothing, and only
    // the first code is sent.
    lect32::CloseMenuPopup(popup, lect32::kPopupEscape);
    lect32::CloseMenuPopup(popup, lect32::kPopupDismissed);
    H().pump();
    // Closing a drop-down that is already destroyed sends nothing more.
    lect32::CloseMenuPopup(popup, lect32::kPopupDismissed);  // already gone
    EXPECT_EQ(Recorded().notifications, std::vector<WORD>{lect32::kPopupEscape});
    EXPECT_FALSE(IsWindow(popup));
}

TEST_F(DropDownTest, TheLabelStartsAndTheKeysEnd20PixelsInsideTheItem) {
    const HWND popup = OpenFile();
    ASSERT_NE(popup, nullptr);
    const RECT item = lect32::MenuPopupItemRect(popup, 0);  // "Otevřít...", "Ctrl+O"
    const winplat::test::Image image = H().windowImage(popup, true);
    // The pixel one in from the item's corner is taken as the background colour.
    const uint32_t back = image.at(item.left + 1, item.top + 1);
    int first = -1;
    int last = -1;
    // The scan goes column by column, and first and last end up as the leftmost and rightmost
    // columns holding any pixel that is not background.
    for (int x = item.left; x < item.right; ++x) {
        for (int y = item.top; y < item.bottom; ++y) {
            if (image.at(x, y) == back) continue;
            if (first < 0) first = x;
            last = x;
        }
    }
    EXPECT_EQ(first, item.left + 20) << "the label from 20 pixels in";
    // The key text's last lit column falls within the two columns before item.right - 20.
    EXPECT_GE(last, item.right - 20 - 2) << "the keys end at 20 pixels from the right";
    EXPECT_LT(last, item.right - 20);
    // Between them only the background: the label and the keys are two texts.
    int gap = 0;
    // This counts every blank column between the first and last lit ones, not only a single run of
    // them.
    for (int x = first; x <= last; ++x) {
        bool blank = true;
        for (int y = item.top; y < item.bottom && blank; ++y) blank = image.at(x, y) == back;
        gap = blank ? gap + 1 : gap;
    }
    EXPECT_GT(gap, 10);
}

// The press that opened the drop-down fell on the bar: the drop-down holds the mouse from the
// moment it comes over an item, over a separator too, and lets it go when it leaves.
TEST_F(DropDownTest, TheMouseOverAnItemIsHeldWithoutAPressUntilItLeavesTheDropDown) {
    const HWND popup = OpenFile();
    ASSERT_NE(popup, nullptr);
    // The press that opened the drop-down fell on the bar, so the drop-down does not hold the
    // mouse yet.
    ASSERT_NE(H().capture(), popup);
    const POINT over = ItemCentre(popup, 2);
    H().mouseMove(over.x, over.y);
    // Moving over item 2 with no button down selects it, and the drop-down takes the mouse.
    EXPECT_EQ(Selection(), 2);
    EXPECT_EQ(H().capture(), popup);
    const POINT separator = ItemCentre(popup, 1);
    H().mouseMove(separator.x, separator.y);
    // Over the separator nothing is selected, but the mouse stays held because it is still inside
    // the drop-down.
    EXPECT_EQ(Selection(), -1);
    EXPECT_EQ(H().capture(), popup) << "still inside";
    RECT outside{};
    GetWindowRect(popup, &outside);
    // 30 pixels right of the drop-down is outside it, so it lets the mouse go.
    H().mouseMove(outside.right + 30, outside.top + 5);
    EXPECT_NE(H().capture(), popup);
}

TEST_F(DropDownTest, ADeactivatedDropDownSaysCode4) {
    const HWND popup = OpenFile();
    ASSERT_NE(popup, nullptr);
    // WM_ACTIVATE is sent straight to the drop-down, with no real change of activation.
    SendMessageA(popup, WM_ACTIVATE, WA_INACTIVE, 0);
    H().pump();
    // Losing activation closes the drop-down with code 4, which ends menu mode.
    EXPECT_EQ(Recorded().notifications, std::vector<WORD>{lect32::kPopupDismissed});
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_FALSE(lect32::InMenuMode(lect32::ShellPartsInForce().captionBar));
}

}  // namespace
