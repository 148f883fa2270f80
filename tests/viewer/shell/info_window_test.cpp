// The progress window: its size from the text, the bar's percent, colours and repaints, Stop,
// and the check list that dialogs tick entries in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "store/system/store_parts.h"
#include "shell/check_list.h"
#include "shell/info_window.h"
#include "shell/shell_parts.h"
#include "shell/shell_progress.h"
#include "winplat/controls.h"
#include "winplat/draw.h"
#include "winplat/gdi.h"
#include "winplat/module.h"
#include "winplat/text.h"
#include "winplat_harness/harness.h"
#include "../store/store_parts_in_force.h"

namespace info_window_test {

using lect32::InfoWindow;

// These are the bar's two colours. The done part is filled blue and the rest white, and the
// percent text is drawn in the opposite colour of whatever lies under it.
constexpr uint32_t kBlue = 0x000000FFu;   // the screen's 0x00RRGGBB
constexpr uint32_t kWhite = 0x00FFFFFFu;

// Measures the outer rectangle, so the frame and caption count; the size tests compare
// whole-window widths and heights.
int WidthOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect.right - rect.left;
}

int HeightOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

TEST(InfoBarPercentTest, RoundsAsMulDivAndStaysWithinTheBar) {
    struct Case {
        int32_t position, maximum, percent;
    };
    // Each row is traced through InfoBarPercent. A maximum of zero or less gives 100 whatever the
    // position. 1 of 3 is 33.3 and rounds down to 33, while 2 of 3 is 66.7 and rounds up to 67.
    // Positions of 101 and 150 stay at 100, and -1 stays at 0, so the bar never runs outside its
    // frame.
    const std::vector<Case> cases = {
        {0, 0, 100},   {7, 0, 100},    {3, -5, 100},  {0, 10, 0},     {1, 3, 33}, {2, 3, 67},
        {99, 100, 99}, {100, 100, 100}, {101, 100, 100}, {150, 100, 100}, {-1, 10, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lect32::InfoBarPercent(c.position, c.maximum), c.percent) << c.position << " of " << c.maximum;
    }
}

class InfoWindowTest : public ::testing::Test {
protected:
    // Declared before info_, so the harness is built first and destroyed last; the info window's
    // teardown runs while the harness still exists.
    winplat::test::Harness h_;
    InfoWindow info_;
};

TEST_F(InfoWindowTest, ShowsTheTextUnderTheInformationCaptionWithAStopButton) {
    // No owner and true for a Stop button. The caption is always "Informace" whatever the text,
    // and the bar starts at "0%".
    ASSERT_TRUE(info_.Create(lect32::StorePartsInForce(), nullptr, "Probiha kopirovani souboru...", true));
    // Lets the show and paint messages run before the window's state is read.
    h_.pump();
    const winplat::test::WindowInfo window = h_.windowInfo(info_.window());
    EXPECT_TRUE(window.visible);
    char className[32] = {};
    GetClassNameA(info_.window(), className, sizeof className);
    EXPECT_STREQ(className, lect32::kInfoWindowClassName);
    EXPECT_EQ(window.text, "Informace");
    EXPECT_EQ(h_.windowInfo(info_.textWindow()).text, "Probiha kopirovani souboru...");
    ASSERT_NE(info_.stopButton(), nullptr);
    EXPECT_EQ(h_.windowInfo(info_.stopButton()).text, "Stop");
    EXPECT_EQ(info_.bar().text, std::string("0%"));
    // Centred on the 1024 x 768 screen.
    EXPECT_EQ(window.rect.left, (1024 - WidthOf(info_.window())) / 2);
    EXPECT_EQ(window.rect.top, (768 - HeightOf(info_.window())) / 2);
}

TEST_F(InfoWindowTest, WidthFollowsTheTextBetween230And300AndStopAddsHeight) {
    // Measures with the screen DC's current font, so the expected sizes hold only if the window
    // measures its text the same way.
    const auto measured = [&](const char* text) {
        const HDC dc = GetDC(nullptr);
        SIZE size{};
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::string(text).size()), &size);
        ReleaseDC(nullptr, dc);
        return size;
    };
    ASSERT_TRUE(info_.Create(lect32::StorePartsInForce(), nullptr, "Kratky", false));
    EXPECT_EQ(WidthOf(info_.window()), 230) << "a short text still gives the least width";
    const int heightWithout = HeightOf(info_.window());
    // The height is the text's height plus 95 when there is no Stop button.
    EXPECT_EQ(heightWithout, measured("Kratky").cy + 95);
    EXPECT_EQ(info_.stopButton(), nullptr);

    const std::string middle = "Probiha kopirovani souboru s delsim jmenem";
    // This text is chosen to fall strictly between the two bounds (asserted below), so the width
    // is exactly its extent plus 40 with no clamping.
    const int middleWidth = measured(middle.c_str()).cx + 40;
    ASSERT_GT(middleWidth, 230);
    ASSERT_LT(middleWidth, 300);
    // Calling Create again on the same object gives a window measured afresh for the new text.
    ASSERT_TRUE(info_.Create(lect32::StorePartsInForce(), nullptr, middle.c_str(), true));
    EXPECT_EQ(WidthOf(info_.window()), middleWidth);
    // A Stop button adds exactly 30 to the height.
    EXPECT_EQ(HeightOf(info_.window()), heightWithout + 30);

    ASSERT_TRUE(info_.Create(lect32::StorePartsInForce(), nullptr, "Probiha kopirovani velmi dlouheho souboru do vzdalene slozky na siti", false));
    EXPECT_EQ(WidthOf(info_.window()), 300) << "a long text widens the window to at most 300";
}

TEST_F(InfoWindowTest, StopMakesExactlyOneFollowingStepAnswerYes) {
    ASSERT_TRUE(info_.Create(lect32::StorePartsInForce(), nullptr, "Hledam...", true));
    info_.SetProgressRange(10);
    h_.pump();
    EXPECT_FALSE(info_.SetProgress(1));
    const RECT button = h_.windowInfo(info_.stopButton()).rect;
    // Clicks the centre of the button's screen rectangle through the harness, so the click arrives
    // as real mouse input.
    h_.click((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    // The click is latched. The next SetProgress reports it and clears it, so the call after that
    // answers no again.
    EXPECT_TRUE(info_.SetProgress(2)) << "the step after Stop";
    EXPECT_FALSE(info_.SetProgress(3)) << "and only that one";
    // A command of another control with the same notification is no Stop.
    SendMessageA(info_.window(), WM_COMMAND, MAKEWPARAM(lect32::kInfoStopButtonId, BN_CLICKED), 0);
    EXPECT_FALSE(info_.SetProgress(4));
}

TEST_F(InfoWindowTest, StopPressedWhileTheStepPumpsIsSeenByThatStep) {
    ASSERT_TRUE(info_.Create(lect32::StorePartsInForce(), nullptr, "Hledam...", true));
    // Queues a click carrying the real button handle without delivering it yet.
    PostMessageA(info_.window(), WM_COMMAND, MAKEWPARAM(lect32::kInfoStopButtonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(info_.stopButton()));
    // SetProgress pumps waiting messages before it answers, so the queued click is seen by this
    // same call. The second call then finds the flag already cleared.
    EXPECT_TRUE(info_.SetProgress(0)) << "the step lets the waiting click through and reports it";
    EXPECT_FALSE(info_.SetProgress(0));
}

TEST_F(InfoWindowTest, AZeroMaximumShowsAFullBar) {
    ASSERT_TRUE(info_.Create(lect32::StorePartsInForce(), nullptr, "Tisk", false));
    // A maximum of zero counts as finished, giving 100%.
    info_.SetProgressRange(0);
    h_.pump();
    EXPECT_EQ(info_.bar().text, std::string("100%"));
    // The done width is the bar's width less 2: one frame column on each side.
    EXPECT_EQ(info_.bar().doneWidth, info_.bar().width - 2);
    const winplat::test::Image bar = h_.windowImage(info_.barWindow(), true);
    // Column width-2 is the last one inside the frame, and column width-1 is the black frame
    // itself.
    EXPECT_EQ(bar.at(bar.width - 2, 2), kBlue) << "filled to the far end";
    EXPECT_EQ(bar.at(bar.width - 1, 2), 0u) << "inside the black frame";
}

TEST_F(InfoWindowTest, APositionPastTheMaximumFillsTheBarAndNoMore) {
    ASSERT_TRUE(info_.Create(lect32::StorePartsInForce(), nullptr, "Tisk", false));
    info_.SetProgressRange(100);
    // 150 of 100 stops at 100% and at the full inner width, so the fill never covers the frame.
    info_.SetProgress(150);
    EXPECT_EQ(info_.bar().percent, 100);
    EXPECT_EQ(info_.bar().text, std::string("100%"));
    EXPECT_EQ(info_.bar().doneWidth, info_.bar().width - 2);
}

TEST_F(InfoWindowTest, TheSamePercentTwiceRepaintsNothing) {
    ASSERT_TRUE(info_.Create(lect32::StorePartsInForce(), nullptr, "Tisk", false));
    info_.SetProgressRange(200);
    h_.pump();
    info_.SetProgress(20);  // 10 %
    // paints counts the bar's repaints. Only a change in the rounded percent triggers one; a
    // change in position alone does not.
    const int paints = info_.bar().paints;
    info_.SetProgress(20);
    info_.SetProgress(21);  // 10.5 %, which MulDiv rounds to 11 %
    const int afterSame = info_.bar().paints;
    EXPECT_EQ(info_.bar().percent, 11);
    EXPECT_EQ(afterSame, paints + 1) << "the repeated position none, the changed percent one";
    info_.SetProgress(22);  // 11 %
    EXPECT_EQ(info_.bar().paints, afterSame);
}

TEST_F(InfoWindowTest, TheTextChangesColourWhereTheDonePartEnds) {
    ASSERT_TRUE(info_.Create(lect32::StorePartsInForce(), nullptr, "Tisk", false));
    info_.SetProgressRange(100);
    info_.SetProgress(50);
    h_.pump();
    const lect32::InfoBarState& state = info_.bar();
    // The first column to the right of the done part; the 1 is the left frame column.
    const int edge = 1 + state.doneWidth;
    // The text must start inside the done part, so that both colour regions contain letters.
    ASSERT_LT(state.textX, edge);
    const winplat::test::Image bar = h_.windowImage(info_.barWindow(), true);
    int whiteOnDone = 0, blueOnRest = 0, other = 0;
    // Skips the outer row and column on every side, which belong to the frame.
    for (int y = 1; y < bar.height - 1; ++y) {
        for (int x = 1; x < bar.width - 1; ++x) {
            const uint32_t pixel = bar.at(x, y);
            if (x < edge) {
                whiteOnDone += pixel == kWhite;
                other += pixel != kWhite && pixel != kBlue;
            } else {
                blueOnRest += pixel == kBlue;
                other += pixel != kWhite && pixel != kBlue;
            }
        }
    }
    EXPECT_GT(whiteOnDone, 0) << "the text over the done part is drawn in the rest colour";
    EXPECT_GT(blueOnRest, 0) << "the text over the rest is drawn in the done colour";
    EXPECT_EQ(other, 0) << "two colours only, without anti-aliasing";
    // Pixel (2,2) lies inside the blue done part at 50%, and column width-3 lies in the white
    // rest.
    EXPECT_EQ(bar.at(2, 2), kBlue);
    EXPECT_EQ(bar.at(bar.width - 3, 2), kWhite);
}

// The line of text is written over the window's face, which shows round its letters; a new text
// replaces the old one whole.
TEST_F(InfoWindowTest, TheTextIsWrittenOverTheWindowsFaceAndANewOneReplacesIt) {
    ASSERT_TRUE(info_.Create(lect32::StorePartsInForce(), nullptr, "Tisk stranky cislo sedm", false));
    h_.pump();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // GetSysColor gives 0x00BBGGRR. Swapping the red and blue bytes gives the 0x00RRGGBB layout
    // the harness images use.
    const uint32_t faceRgb = (face & 0xFF) << 16 | (face & 0xFF00) | (face >> 16 & 0xFF);
    const auto look = [&] {
        const winplat::test::Image text = h_.windowImage(info_.textWindow(), true);
        int faceCount = 0;
        int letters = 0;
        int rightmost = -1;
        for (int y = 0; y < text.height; ++y) {
            for (int x = 0; x < text.width; ++x) {
                // Masks off the top byte so that only the colour is compared.
                const uint32_t pixel = text.at(x, y) & 0xFFFFFF;
                faceCount += pixel == faceRgb ? 1 : 0;
                letters += pixel == 0 ? 1 : 0;
                if (pixel == 0) rightmost = std::max(rightmost, x);
            }
        }
        // Every pixel is either the face colour or black. So the text window fills its background
        // with the face colour and draws letters without anti-aliasing.
        EXPECT_EQ(faceCount + letters, text.width * text.height) << "the face and black letters only";
        EXPECT_GT(faceCount, text.width * text.height / 2) << "mostly the face";
        EXPECT_GT(letters, 10);
        return rightmost;
    };
    const int longEnd = look();
    info_.SetText("Tisk");
    h_.pump();
    const int shortEnd = look();
    EXPECT_GT(shortEnd, 0);
    // The rightmost black column moves left by more than 10. This means the end of the old, longer
    // text was erased, not drawn over.
    EXPECT_LT(shortEnd + 10, longEnd) << "nothing of the long text is left";
}

TEST_F(InfoWindowTest, DestroyTakesEverythingDownAndAllowsAnotherWindow) {
    ASSERT_TRUE(info_.Create(lect32::StorePartsInForce(), nullptr, "Tisk", true));
    const HWND window = info_.window();
    // Destroy removes the window and also unregisters all three window classes. GetClassInfoA on
    // the module checks each class, and a second Create then has to register them again.
    info_.Destroy();
    EXPECT_FALSE(IsWindow(window));
    WNDCLASSA known{};
    for (const char* name : {lect32::kInfoWindowClassName, lect32::kInfoTextClassName, lect32::kInfoBarClassName}) {
        EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), name, &known)) << name << " stays registered";
    }
    ASSERT_TRUE(info_.Create(lect32::StorePartsInForce(), nullptr, "Znovu", false));
    EXPECT_TRUE(IsWindow(info_.window()));
}

// --- the check list

class CheckListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An owner-drawn list box that keeps its strings. It is a visible popup at screen position
        // 100,100, size 200 by 120, so that cursor positions map straight onto its rows.
        list_ = CreateWindowExA(0, "LISTBOX", "", WS_POPUP | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 100, 100,
                                200, 120, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(list_, nullptr);
    }
    winplat::test::Harness h_;
    HWND list_ = nullptr;
};

TEST_F(CheckListTest, MaskHasABitPerTickedValue) {
    lect32::AddCheckListItem(list_, "nula", 0, false);
    lect32::AddCheckListItem(list_, "tri", 3, true);
    lect32::AddCheckListItem(list_, "pet", 5, true);
    // Each ticked value sets its own bit. Values 3 and 5 give (1<<3)|(1<<5) = 0x28. Toggling row 0
    // adds bit 0 for 0x29, and unticking row 1 drops bit 3 for 0x21.
    EXPECT_EQ(lect32::CheckedMask(list_), 0x28u);
    lect32::ToggleCheckListItem(list_, 0);
    EXPECT_EQ(lect32::CheckedMask(list_), 0x29u);
    lect32::SetCheckListItemChecked(list_, 1, false);
    lect32::SetCheckListItemChecked(list_, 2, true);  // already ticked: stays
    EXPECT_EQ(lect32::CheckedMask(list_), 0x21u);
    // An index past the last row is ignored, and the mask is unchanged.
    lect32::SetCheckListItemChecked(list_, 3, true);  // no such row
    EXPECT_EQ(lect32::CheckedMask(list_), 0x21u);
}

TEST_F(CheckListTest, FindsTheFirstRowOfAValue) {
    lect32::AddCheckListItem(list_, "a", 7, false);
    lect32::AddCheckListItem(list_, "b", 9, true);
    lect32::AddCheckListItem(list_, "c", 9, false);
    EXPECT_EQ(lect32::FindCheckListItem(list_, 7), 0);
    // With a value on two rows, the first row is returned; a value on no row gives -1.
    EXPECT_EQ(lect32::FindCheckListItem(list_, 9), 1);
    EXPECT_EQ(lect32::FindCheckListItem(list_, 8), -1);
    EXPECT_EQ(lect32::FindCheckListItem(list_, 9 + 0x10000 - 0x10000), 1);
}

TEST_F(CheckListTest, TogglesTheRowUnderTheCursorOnly) {
    lect32::AddCheckListItem(list_, "a", 1, false);
    lect32::AddCheckListItem(list_, "b", 2, false);
    RECT second{};
    // The row rectangle is relative to the list, so the list's 100,100 screen origin is added to
    // turn it into a cursor position.
    SendMessageA(list_, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    h_.mouseMove(100 + 5, 100 + second.top + 1);
    lect32::ToggleCheckListItemAtCursor(list_);
    // Only row 1, value 2, is ticked: bit 2 gives 0x4. The three moves that follow land outside
    // every row and toggle nothing.
    EXPECT_EQ(lect32::CheckedMask(list_), 0x4u);
    h_.mouseMove(99, 100 + second.top + 1);  // left of the list
    lect32::ToggleCheckListItemAtCursor(list_);
    h_.mouseMove(105, 99);  // above it
    lect32::ToggleCheckListItemAtCursor(list_);
    h_.mouseMove(105, 100 + 110);  // below the last row
    lect32::ToggleCheckListItemAtCursor(list_);
    EXPECT_EQ(lect32::CheckedMask(list_), 0x4u);
}

TEST_F(CheckListTest, DrawsATickOnlyInATickedRow) {
    // A 60 by 20, 24-bit display DC, drawn on directly with no window involved.
    const HDC dc = winplat::testing::createDisplayDc(60, 20, 24);
    ASSERT_NE(dc, nullptr);
    const auto rowImage = [&](bool checked, bool selected) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_LISTBOX;
        draw.itemID = 0;
        draw.itemState = selected ? ODS_SELECTED : 0;
        draw.hwndItem = list_;
        draw.hDC = dc;
        draw.rcItem = {0, 0, 60, 18};
        // The row's value and its tick share the item data. kCheckListChecked is ORed onto the
        // value 4, and DrawCheckListItem reads the tick from there.
        draw.itemData = 4 | (checked ? lect32::kCheckListChecked : 0);
        lect32::DrawCheckListItem(nullptr, 0, &draw);
        std::vector<COLORREF> box;
        for (int y = 0; y < 16; ++y)
            for (int x = 1; x < 17; ++x) box.push_back(GetPixel(dc, x, y));
        return box;
    };
    lect32::AddCheckListItem(list_, "x", 4, false);
    const std::vector<COLORREF> ticked = rowImage(true, false);
    const std::vector<COLORREF> empty = rowImage(false, false);
    const std::vector<COLORREF> emptySelected = rowImage(false, true);
    // A pixel of the tick (x 6, y 8 of the picture) is black when ticked, the window colour when not.
    EXPECT_EQ(ticked[8 * 16 + 6], RGB(0, 0, 0));
    EXPECT_EQ(empty[8 * 16 + 6], GetSysColor(COLOR_WINDOW));
    // Selection changes nothing inside the box.
    EXPECT_EQ(empty, emptySelected) << "the box keeps the window colour behind it in a selected row";
    EXPECT_EQ(ticked[1 * 16 + 1], RGB(0, 0, 0)) << "the box's outline";
    EXPECT_EQ(ticked[0], GetSysColor(COLOR_WINDOW)) << "the corner outside the box";
    DeleteDC(dc);
}

}  // namespace info_window_test

namespace {

// The progress windows the layers below the shell ask for: one window at a time over the main
// window of their own reader (not of one made after it), Stop only where the work can be broken
// off, gone at the end.
TEST(ShellProgressTest, OneWindowAtATimeOverTheMainWindowWithStopWhereAsked) {
    winplat::test::Harness h;
    lect32::ShellParts parts;
    lect32::ShellParts later;  // another reader, made last, without a main window
    // Begin takes its text and colours from parts.store and its owner from parts.chrome.main.
    parts.store = &lect32::StorePartsInForce();
    WNDCLASSA mainClass{};
    mainClass.lpfnWndProc = DefWindowProcA;
    mainClass.lpszClassName = "ProgressMain";
    RegisterClassA(&mainClass);
    parts.chrome.main = CreateWindowExA(0, "ProgressMain", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                        nullptr, nullptr, nullptr, nullptr);
    lect32::ShellProgressWindows& progress = parts.progress;
    // A maximum of 4 with false for Stop, so no Stop button is shown.
    progress.Begin("Instaluji...", 4, false);
    const HWND first = progress.window().window();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(progress.window().stopButton(), nullptr) << "fonts cannot be stopped";
    // The progress window is owned by the reader's main window.
    EXPECT_EQ(GetWindow(first, GW_OWNER), parts.chrome.main);
    // A second Begin destroys the window of the first before showing its own.
    progress.Begin("Tisk...", 3, true);
    EXPECT_FALSE(IsWindow(first)) << "the window before goes";
    ASSERT_NE(progress.window().stopButton(), nullptr);
    // The bar's maximum is the count given to Begin.
    EXPECT_EQ(progress.window().bar().maximum, 3);
    h.pump();
    EXPECT_FALSE(progress.Step(1));
    const RECT button = h.windowInfo(progress.window().stopButton()).rect;
    h.click((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    // Step answers yes once after the click and no on the next call, the same way as
    // InfoWindow::SetProgress.
    EXPECT_TRUE(progress.Step(2));
    EXPECT_FALSE(progress.Step(3));
    const HWND second = progress.window().window();
    // End destroys the window; a Step afterwards finds no window and answers no.
    progress.End();
    EXPECT_FALSE(IsWindow(second));
    EXPECT_FALSE(progress.Step(3)) << "nothing shown: never stopped";
    // Clears the handle as well, so parts no longer refers to a destroyed window.
    DestroyWindow(parts.chrome.main);
    parts.chrome.main = nullptr;
}

}  // namespace
