// Page buttons as the navigation window receives them (7010): the reader's commands at the main
// window, its size, the related pages, the sound switches and the popups, with the popups closed
// by buttons 1-18 only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigate/navigation_messages.h"
#include "page/media/sound_player.h"
#include "shell/navigation_window.h"
#include "store/system/navigation_requests.h"
#include "viewer/navigate/navigation_fixture.h"
#include "../store/store_parts_in_force.h"
#include "../shell/shell_parts_in_force.h"

namespace {

using navigation_fixture::MainLog;

// Fixture that makes a navigation window on the store's navigation request channel, hands it
// 'sink', and gives the kernel the fixture's popups before openAlfa runs, so every test starts
// with a document open.
class PageButtonsTest : public navigation_fixture::NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        if (IsSkipped()) return;
        // 'sink' must point at 'messages' before CreateNavigationWindow is given it, because the
        // window reads the sink at each request.
        sink = &messages;
        window = lect32::CreateNavigationWindow(GetModuleHandleA(nullptr), lect32::StorePartsInForce().navigationRequests, sink);
        ASSERT_NE(window, nullptr);
        kernel.SetPopups(&popups);
        openAlfa();
    }
    void TearDown() override {
        // A skipped base SetUp returns before the window is made, leaving it null, so
        // DestroyWindow is only called on a real window.
        if (window) DestroyWindow(window);
        NavigationTest::TearDown();
    }
    void press(int16_t button) {
        // The button is widened through intptr_t so a negative int16_t stays negative in WPARAM:
        // -1 arrives as all ones, not as 65535.
        lect32::SendNavigationRequest(lect32::StorePartsInForce().navigationRequests, lect32::kPageButtonMessage, static_cast<WPARAM>(static_cast<intptr_t>(button)), 0);
    }
    // Counts the "close all" entries in the popup log; in these tests each press of buttons 1-18
    // adds one and buttons 19-22 add none.
    size_t popupClosings() const {
        size_t n = 0;
        for (const std::string& call : popups.calls) n += call == "close all" ? 1 : 0;
        return n;
    }

    // Members are built in declaration order, so the switches exist before 'sounds' takes them and
    // 'sounds' exists before 'messages' takes it.
    lect32::SoundSwitches soundSwitches;
    lect32::SoundPlayer sounds{soundSwitches};
    lect32::NavigationMessages messages{kernel, sounds, lect32::ShellPartsInForce()};
    // This reader's slot for its sink, which the navigation window reads at each request.
    lect32::NavigationSink* sink = nullptr;
    HWND window = nullptr;
};

TEST_F(PageButtonsTest, ButtonsOneToThirteenAreTheReadersCommands) {
    for (int16_t button = 1; button <= 13; ++button) press(button);
    EXPECT_EQ(MainLog().commands,
              (std::vector<UINT>{1003, 1017, 1019, 1021, 1018, 1004, 1006, 1020, 1028, 1013, 1005, 1027}));
    // Thirteen presses log only twelve commands, yet every press still closes the popups.
    EXPECT_EQ(popupClosings(), 13u);
}

TEST_F(PageButtonsTest, ButtonsPastTheTableDoNothing) {
    // 0, 23, 100 and -1 all fall outside 1-22, so nothing reaches any log, not even a popup
    // closing.
    for (const int16_t button : {0, 23, 100, -1}) press(button);
    EXPECT_TRUE(MainLog().commands.empty());
    EXPECT_TRUE(MainLog().systemCommands.empty());
    EXPECT_TRUE(popups.calls.empty());
    EXPECT_TRUE(pages.calls.empty());
}

TEST_F(PageButtonsTest, TheReaderIsMinimisedMaximisedOrRestored) {
    press(14);
    press(15);
    // Button 15 gives SC_MAXIMIZE while the window is not maximised and SC_RESTORE once it is.
    ShowWindow(main, SW_MAXIMIZE);
    press(15);
    EXPECT_EQ(MainLog().systemCommands, (std::vector<WPARAM>{SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE}));
    EXPECT_EQ(popupClosings(), 3u);
}

TEST_F(PageButtonsTest, NextPreviousAndParentPageButtons) {
    // Buttons 16, 17 and 18 show related.page[0], [1] and [2] as member 0, each adding to the
    // history after its starting entry "2@0".
    pages.related.page[0] = 5;
    pages.related.page[1] = 7;
    pages.related.page[2] = 3;
    for (const int16_t button : {16, 17, 18}) press(button);
    EXPECT_EQ(pages.calls, (std::vector<std::string>{"show 5 of 0", "show 7 of 0", "show 3 of 0"}));
    EXPECT_EQ(history(), (std::vector<std::string>{"2@0", "5@0", "7@0", "3@0"}));
    EXPECT_EQ(popupClosings(), 3u);
}

TEST_F(PageButtonsTest, SoundAndPopupButtonsLeaveTheOtherPopupsOpen) {
    const lect32::SoundSwitches& switches = soundSwitches;
    press(19);
    EXPECT_FALSE(switches.sounds);
    EXPECT_FALSE(switches.background);
    press(20);
    EXPECT_FALSE(switches.sounds);
    EXPECT_TRUE(switches.background);
    press(22);
    popups.open = 2;
    // Button 21 closes one popup (2 to 1), not all of them; after 19 turns both switches off, 20
    // turns only the background back on.
    press(21);
    EXPECT_EQ(popups.open, 1);
    EXPECT_EQ(popupClosings(), 0u);
    EXPECT_TRUE(MainLog().commands.empty());
}

}  // namespace
