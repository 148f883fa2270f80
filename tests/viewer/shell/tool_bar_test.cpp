// The reader's tool bar on the headless desktop: its fourteen buttons in their order and places,
// clicks that reach the main window as commands, disabled buttons, presses dragged off and back,
// faces without pictures, tips and the note indicator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "chrome_test_support.h"
#include "shell/chrome_wrappers.h"
#include "winplat/memory.h"
#include "winplat/owners.h"
#include "shell_parts_in_force.h"

namespace {

using chrome_test::ChromeTest;
using lect32::ToolBarButtonInfo;

// One row of the expected standard layout. Each gap unit adds 7 pixels before its button, and each
// button advances 23 in a row and 22 in a column. For example, a row starts at 5, then 5 + 23 =
// 28, and the first gapped button is at 28 + 23 + 7 = 58. A column runs 5, 27, then 27 + 22 + 7 =
// 56.
struct Expected {
    UINT command;
    UINT tipId;
    int gapUnits;
    int left;  // in a row
    int top;   // in a column
};

// Offset 5 ahead of the first button, a gap unit of 7 before each group, buttons 23 x 22.
const std::vector<Expected> kStandard = {
    {1003, 8001, 0, 5, 5},     {1017, 8007, 0, 28, 27},   {1019, 8008, 1, 58, 56},   {1021, 8011, 0, 81, 78},
    {1018, 8009, 0, 104, 100}, {1004, 8003, 0, 127, 122}, {1020, 8010, 0, 150, 144}, {1002, 8006, 1, 180, 173},
    {1032, 8014, 0, 203, 195}, {1033, 8015, 0, 226, 217}, {1013, 8005, 1, 256, 246}, {1006, 8002, 0, 279, 268},
    {1027, 8012, 0, 302, 290}, {1005, 8004, 1, 332, 319},
};

// The fixture puts the reader's tool bar in a 600 x 400 main window and fills it with the standard
// buttons drawn from the test picture source. It places the bar through the view settings and only
// then starts logging the main window's messages, so Commands() sees no set-up traffic.
class ToolBarTest : public ChromeTest {
protected:
    void SetUp() override {
        ChromeTest::SetUp();
        // The source has to be set before the bar is made, because AddStandardToolbarButtons reads
        // it; the picture-less test swaps it and rebuilds the bar.
        lect32::ShellPartsInForce().toolBarBitmapSource = chrome_test::MakeToolPicture;
        MakeMain(600, 400);
        bar_ = lect32::CreateToolBar(main_);
        ASSERT_NE(bar_, nullptr);
        // The note-mark call finds the bar through this record; clearing it makes
        // SetToolbarNoteMark answer 0.
        lect32_tests::Chrome().toolBar = bar_;
        lect32::AddStandardToolbarButtons(bar_, lect32::ShellPartsInForce().toolBarBitmapSource);
        // 0x10 is one of the row placements in the layout test's table.
        PlaceAt(0x10);
        // From here on, harness_.messages(main_) collects what the main window receives;
        // clearLog() restarts the collection.
        harness_.logMessages(main_);
    }

    // The bar at an edge (tool-bar position flag) through the view settings.
    void PlaceAt(uint8_t positionFlag) {
        lect32::ViewSettings s = Settings();
        // The 0x01 bit stays set under every placement. Other bits of the same byte switch
        // features, such as 0x02 for tips in the tip test.
        s.toolbarFlags = static_cast<uint8_t>(0x01 | positionFlag);
        lect32::ShellPartsInForce().viewSettings = s;
        // The bar takes its new placement from the settings only when they are applied; pump()
        // then lets the layout messages that follow be handled before the test reads rectangles.
        lect32::ApplyViewSettings(lect32::ShellPartsInForce(), lect32::kApplyToolBar, true);
        harness_.pump();
    }

    // This is a linear search by command. An unknown command records a non-fatal failure and
    // returns a zeroed info, so a caller goes on with an empty rectangle and no flags.
    ToolBarButtonInfo Button(UINT command) const {
        for (const ToolBarButtonInfo& info : lect32::ToolBarButtons(bar_)) {
            if (info.command == command) return info;
        }
        ADD_FAILURE() << "no button " << command;
        return {};
    }

    // The centre is taken in bar client coordinates and mapped to the screen, because the harness
    // clicks at screen points. For example, the first button in a row, {5, 3, 28, 25}, gives (16,
    // 14).
    POINT Middle(UINT command) const {
        const RECT r = Button(command).rect;
        return OnScreen(bar_, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }

    void ClickButton(UINT command) {
        const POINT p = Middle(command);
        harness_.click(p.x, p.y);
    }

    // The commands the main window received since the log began.
    std::vector<UINT> Commands() const {
        // Only WM_COMMAND messages count, and the command is their low word; every one must also
        // carry the bar as its control handle.
        std::vector<UINT> commands;
        for (const auto& m : harness_.messages(main_)) {
            if (m.message != WM_COMMAND) continue;
            commands.push_back(LOWORD(m.wParam));
            EXPECT_EQ(reinterpret_cast<HWND>(m.lParam), bar_) << "a command names the bar it came from";
        }
        return commands;
    }

    HWND bar_ = nullptr;
};

// Every standard button comes with picture flags 0x38 and no text face, because the test source
// supplies every bitmap.
TEST_F(ToolBarTest, HoldsTheFourteenButtonsInTheirOrder) {
    const std::vector<ToolBarButtonInfo> buttons = lect32::ToolBarButtons(bar_);
    ASSERT_EQ(buttons.size(), kStandard.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i].command, kStandard[i].command) << "button " << i + 1;
        EXPECT_EQ(buttons[i].tipId, kStandard[i].tipId) << "button " << i + 1;
        EXPECT_EQ(buttons[i].gapUnits, kStandard[i].gapUnits) << "button " << i + 1;
        EXPECT_EQ(buttons[i].flags, 0x38u) << "button " << i + 1;
        EXPECT_FALSE(buttons[i].drawnAsText) << "button " << i + 1;
    }
}

TEST_F(ToolBarTest, LaysItsButtonsOutAlongARowOrAColumn) {
    struct Case {
        uint8_t position;
        bool row;
        SIZE preferred;
    };
    // The length: the last button's end (355 in a row, 341 in a column) + trailing offset 5 + 2;
    // the thickness: 22 or 23 and the cross offset 3 on both sides.
    for (const Case c : {Case{0x10, true, {362, 28}}, Case{0x20, true, {362, 28}}, Case{0x04, false, {29, 348}},
                         Case{0x08, false, {29, 348}}}) {
        // Each placement rebuilds the layout before the rectangles are read.
        PlaceAt(c.position);
        const std::vector<ToolBarButtonInfo> buttons = lect32::ToolBarButtons(bar_);
        ASSERT_EQ(buttons.size(), kStandard.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Expected& e = kStandard[i];
            // A button is 23 wide and 22 high in either orientation. A row puts it 3 below the top
            // (3..25), and a column puts it 3 in from the left (3..26).
            const RECT expected = c.row ? RECT{e.left, 3, e.left + 23, 25} : RECT{3, e.top, 26, e.top + 22};
            EXPECT_EQ(buttons[i].rect, expected) << "position " << int{c.position} << ", button " << i + 1;
        }
        // The preferred size is asked for the orientation the bar now has, so a row and a column
        // each get their own length.
        const SIZE size = lect32::ToolBarPreferredSize(bar_, lect32::GetToolBarOrientation(bar_));
        EXPECT_EQ(size.cx, c.preferred.cx) << "position " << int{c.position};
        EXPECT_EQ(size.cy, c.preferred.cy) << "position " << int{c.position};
    }
}

TEST_F(ToolBarTest, AClickSendsTheButtonsCommandToTheMainWindow) {
    // These are the first button, the first of the second group, a middle one and the last one.
    for (const UINT command : {1003u, 1019u, 1004u, 1005u}) {
        // Each click starts on a clean log, so exactly one command is expected.
        harness_.clearLog();
        ClickButton(command);
        EXPECT_EQ(Commands(), std::vector<UINT>{command});
    }
}

TEST_F(ToolBarTest, ADisabledButtonBeepsAndSendsNothingUntilEnabledAgain) {
    lect32::EnableToolbarButton(bar_, 1013, false);
    EXPECT_TRUE(Button(1013).flags & lect32::kButtonDisabled);
    // The beep count is relative, because earlier activity may already have beeped.
    const size_t beeps = harness_.beeps();
    ClickButton(1013);
    // The log is still empty here, so the check at 192 can expect 1006 alone without clearing it.
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(harness_.beeps(), beeps + 1);
    // Its neighbour is untouched.
    ClickButton(1006);
    EXPECT_EQ(Commands(), std::vector<UINT>{1006});

    // The disabled click and the 1006 click are dropped, so the next check sees only the
    // re-enabled button.
    harness_.clearLog();
    lect32::EnableToolbarButton(bar_, 1013, true);
    EXPECT_FALSE(Button(1013).flags & lect32::kButtonDisabled);
    ClickButton(1013);
    EXPECT_EQ(Commands(), std::vector<UINT>{1013});
    // An unknown command, or no bar, changes nothing.
    lect32::EnableToolbarButton(bar_, 4242, false);
    lect32::EnableToolbarButton(nullptr, 1013, false);
    EXPECT_FALSE(Button(1013).flags & lect32::kButtonDisabled);
}

// Setting a button to the state it has repaints nothing; a change repaints the button.
TEST_F(ToolBarTest, OnlyAChangedStateRepaintsTheButton) {
    // Pending paints are drained first, so the assertion starts from no update region at all.
    harness_.pump();
    RECT update{};
    ASSERT_FALSE(GetUpdateRect(bar_, &update, FALSE));
    lect32::EnableToolbarButton(bar_, 1013, true);
    // Enabling an already enabled button leaves no invalid area.
    EXPECT_FALSE(GetUpdateRect(bar_, &update, FALSE));
    lect32::EnableToolbarButton(bar_, 1013, false);
    // Disabling marks an area whose top-left corner is the button's.
    ASSERT_TRUE(GetUpdateRect(bar_, &update, FALSE));
    const RECT button = Button(1013).rect;
    EXPECT_EQ(update.left, button.left);
    EXPECT_EQ(update.top, button.top);
    harness_.pump();
    // Disabling it a second time, after the paint, must invalidate nothing.
    lect32::EnableToolbarButton(bar_, 1013, false);
    EXPECT_FALSE(GetUpdateRect(bar_, &update, FALSE));
}

// The mouse taken away from a held button (another window captures it, or the mode is cancelled)
// draws it released; a release on it afterwards runs nothing.
TEST_F(ToolBarTest, APressWhoseMouseIsTakenAwayEndsWithoutItsCommand) {
    using winplat::testing::mouseButton;
    using winplat::testing::mouseMove;
    // 1020 is the seventh button, in the first group.
    const POINT on = Middle(1020);
    for (const bool otherTakes : {true, false}) {
        SCOPED_TRACE(otherTakes ? "another window captures" : "the mode is cancelled");
        harness_.clearLog();
        mouseMove(on.x, on.y);
        mouseButton(winplat::host::MouseButton::Left, true);
        harness_.pump();
        // The press takes the mouse capture for the bar; without it the later checks would test
        // nothing.
        ASSERT_EQ(harness_.capture(), bar_);
        ASSERT_TRUE(Button(1020).flags & lect32::kButtonPressed);
        if (otherTakes) {
            // Setting capture to another window makes the bar lose capture at once, so the pressed
            // look must clear with no pump.
            SetCapture(main_);
        } else {
            // WM_CANCELMODE is sent directly, so its effect is checked straight after it.
            SendMessageA(bar_, WM_CANCELMODE, 0, 0);
        }
        EXPECT_FALSE(Button(1020).flags & lect32::kButtonPressed);
        // Capture is dropped, so the main window does not keep it into the next round.
        ReleaseCapture();
        mouseButton(winplat::host::MouseButton::Left, false);
        harness_.pump();
        EXPECT_EQ(Commands(), std::vector<UINT>{});
        harness_.advance(1000);  // the next press is no double click
    }
}

TEST_F(ToolBarTest, APressDraggedOffPostsNothingAndDraggedBackPostsTheCommand) {
    using winplat::testing::mouseButton;
    using winplat::testing::mouseMove;
    const POINT on = Middle(1020);
    // 100 pixels below the centre is well outside a bar that is 28 high.
    const POINT off{on.x, on.y + 100};
    struct Case {
        bool back;
        std::vector<UINT> commands;
    };
    // Without the move back the release posts nothing; with it the release posts 1020 once.
    for (const Case& c : {Case{false, {}}, Case{true, {1020}}}) {
        harness_.clearLog();
        mouseMove(on.x, on.y);
        mouseButton(winplat::host::MouseButton::Left, true);
        harness_.pump();
        EXPECT_EQ(harness_.capture(), bar_) << "the press holds the mouse";
        EXPECT_TRUE(Button(1020).flags & lect32::kButtonPressed);
        mouseMove(off.x, off.y);
        harness_.pump();
        EXPECT_FALSE(Button(1020).flags & lect32::kButtonPressed) << "drawn released off the button";
        // The move back is queued before the release, and the pump at 271 handles both in order.
        if (c.back) mouseMove(on.x, on.y);
        mouseButton(winplat::host::MouseButton::Left, false);
        harness_.pump();
        EXPECT_EQ(Commands(), c.commands) << (c.back ? "dragged back" : "dragged off");
        // Capture is given up whether or not a command was posted.
        EXPECT_EQ(harness_.capture(), nullptr);
        EXPECT_FALSE(Button(1020).flags & lect32::kButtonPressed);
    }
}

TEST_F(ToolBarTest, ThePressAndReleaseSuspendAndResumeTheToolTip) {
    // The click is a press and a release on the same button, with no clearLog, so the set-up log
    // is included too.
    ClickButton(1002);
    std::vector<WPARAM> suspends;
    for (const auto& m : harness_.messages(main_)) {
        if (m.message == lect32::kTipSuspendMessage) suspends.push_back(m.wParam);
    }
    // wParam 0 comes with the press and 1 with the release, in that order. The tip test shows that
    // 0 hides and suspends the tip and that 1 resumes it.
    EXPECT_EQ(suspends, (std::vector<WPARAM>{0, 1}));
}

TEST_F(ToolBarTest, AnswersTipRequestsWithTheButtonsText) {
    const RECT back = Button(1003).rect;
    // The point is in bar client coordinates, 2 pixels inside the first button.
    const LPARAM over = MAKELPARAM(back.left + 2, back.top + 2);
    const LRESULT answer = SendMessageA(bar_, lect32::kTipRequestMessage, 0, over);
    ASSERT_NE(answer, 0);
    ASSERT_NE(answer, -1);
    // The nonzero answer other than -1 is a global memory block: a 16-bit key, low byte first,
    // then the tip text ending in a zero byte.
    winplat::GlobalBlock block(reinterpret_cast<HGLOBAL>(answer));
    const winplat::GlobalPin pin(block.get());
    const auto* bytes = pin.as<const uint8_t>();
    // The key is the button's command, 1003, not its tip id 8001.
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), 1003);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 2)), "O str\xE1nku zp\xECt");

    // Asking with the key of the tip already shown, for the same button, gives -1 rather than a
    // new block.
    EXPECT_EQ(SendMessageA(bar_, lect32::kTipRequestMessage, 1003, over), -1) << "the tip shown is this button's";
    // At x = 3, left of the first button's edge at 5, the bar answers 0 for no tip.
    EXPECT_EQ(SendMessageA(bar_, lect32::kTipRequestMessage, 0, MAKELPARAM(back.left - 2, back.top + 2)), 0)
        << "left of the first button";
    lect32::ViewSettings s = Settings();
    // Bit 0x02 of the flags turns tips off; the bar reads the settings at request time, so no
    // apply step is needed.
    s.toolbarFlags |= 0x02;
    lect32::ShellPartsInForce().viewSettings = s;
    EXPECT_EQ(SendMessageA(bar_, lect32::kTipRequestMessage, 0, over), 0) << "tips switched off";
}

TEST_F(ToolBarTest, AnswersItsPlacement) {
    // The low word is the orientation and the high word is 1 while the bar is visible.
    EXPECT_EQ(SendMessageA(bar_, lect32::kToolBarPlacementMessage, 0, 0), MAKELRESULT(lect32::kToolBarTop, 1));
    ShowWindow(bar_, SW_HIDE);
    // Hiding the bar changes only the high word, to 0.
    EXPECT_EQ(SendMessageA(bar_, lect32::kToolBarPlacementMessage, 0, 0), MAKELRESULT(lect32::kToolBarTop, 0));
}

TEST_F(ToolBarTest, TheNoteIndicatorShowsAtTheEndAndSendsTheNotesCommand) {
    // The indicator gets its pictures here but stays hidden until the mark is set.
    lect32::SetStandardNoteIndicator(bar_, lect32::ShellPartsInForce().toolBarBitmapSource);
    EXPECT_EQ(lect32::NoteIndicatorRect(bar_), RECT{}) << "hidden at first";
    // 1 means a tool bar was found in the chrome record and given the mark.
    ASSERT_EQ(lect32::SetToolbarNoteMark(lect32_tests::Chrome(), true), 1);
    harness_.pump();
    RECT client{};
    GetClientRect(bar_, &client);
    // A square as high as the bar at its right end.
    EXPECT_EQ(lect32::NoteIndicatorRect(bar_), (RECT{client.right - 28, 0, client.right, 28}));
    const SIZE withMark = lect32::ToolBarPreferredSize(bar_, lect32::kToolBarTop);
    // 362 + 22 + 5 = 389.
    EXPECT_EQ(withMark.cx, 362 + 22 + 5) << "the indicator and 5 pixels more";
    // (right − 14, 14) is the centre of the 28-pixel square.
    const POINT p = OnScreen(bar_, {client.right - 14, 14});
    harness_.click(p.x, p.y);
    EXPECT_EQ(Commands(), std::vector<UINT>{lect32::kNotesCommand});

    lect32::SetToolbarNoteMark(lect32_tests::Chrome(), false);
    EXPECT_EQ(lect32::NoteIndicatorRect(bar_), RECT{});
    // With no bar in the record, the call below has nothing to mark and returns 0.
    lect32_tests::Chrome().toolBar = nullptr;
    EXPECT_EQ(lect32::SetToolbarNoteMark(lect32_tests::Chrome(), true), 0) << "no tool bar";
}

// The bitmaps of the program are drawn by hand and may be missing: the bar then draws each face
// as its short text, and it still works.
TEST_F(ToolBarTest, ButtonsWithoutPicturesShowTheirTextAndStillWork) {
    // Every id now gets a null bitmap.
    lect32::ShellPartsInForce().toolBarBitmapSource = [](int) { return HBITMAP{}; };
    // The bar is rebuilt, because pictures are taken when the buttons are added.
    DestroyWindow(bar_);
    bar_ = lect32::CreateToolBar(main_);
    lect32_tests::Chrome().toolBar = bar_;
    lect32::AddStandardToolbarButtons(bar_, lect32::ShellPartsInForce().toolBarBitmapSource);
    PlaceAt(0x10);
    const std::vector<ToolBarButtonInfo> buttons = lect32::ToolBarButtons(bar_);
    ASSERT_EQ(buttons.size(), kStandard.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_TRUE(buttons[i].drawnAsText) << "button " << i + 1;
        // A text face may be wider than 23 but is always 22 high.
        EXPECT_GE(buttons[i].rect.right - buttons[i].rect.left, 23) << "button " << i + 1;
        EXPECT_EQ(buttons[i].rect.bottom - buttons[i].rect.top, 22) << "button " << i + 1;
        // With uneven widths, positions are checked as a chain: each button starts at the previous
        // right edge plus 7 per gap unit, and the first starts at 5.
        const int expectedLeft = i == 0 ? 5 : buttons[i - 1].rect.right + 7 * kStandard[i].gapUnits;
        EXPECT_EQ(buttons[i].rect.left, expectedLeft) << "button " << i + 1 << " follows the one before";
    }
    harness_.clearLog();
    ClickButton(1021);
    EXPECT_EQ(Commands(), std::vector<UINT>{1021});
}

TEST_F(ToolBarTest, RefusesPicturesThatDoNotFitTogether) {
    // The face is 20 x 19 at 32 bits; masks and disabled looks are 1-bit pictures.
    const auto picture = [](int width, int height, int bits) { return CreateBitmap(width, height, 1, bits, nullptr); };
    struct Case {
        SIZE mask;
        SIZE disabled;
        int result;
    };
    // A width that differs from the face (mask 19, or disabled look 21) gives -3. A height that
    // differs (mask 18, or disabled look 20) gives -2. Only sizes that match all round give 1.
    for (const Case c : {Case{{19, 19}, {20, 19}, -3}, Case{{20, 19}, {21, 19}, -3}, Case{{20, 18}, {20, 19}, -2},
                         Case{{20, 19}, {20, 20}, -2}, Case{{20, 19}, {20, 19}, 1}}) {
        lect32::ToolBarButtonSpec spec;
        spec.face = picture(20, 19, 32);
        spec.mask = picture(c.mask.cx, c.mask.cy, 1);
        spec.disabledLook = picture(c.disabled.cx, c.disabled.cy, 1);
        spec.command = 2000;
        spec.flags = lect32::kButtonOwnsBitmaps | lect32::kButtonSendsCommand;
        const size_t before = lect32::ToolBarButtons(bar_).size();
        EXPECT_EQ(lect32::AddToolBarButton(bar_, spec), c.result) << c.mask.cx << "x" << c.mask.cy;
        // The button count grows by one only on success.
        EXPECT_EQ(lect32::ToolBarButtons(bar_).size(), before + (c.result == 1 ? 1 : 0));
    }
    lect32::ToolBarButtonSpec bare;
    bare.command = 2001;
    EXPECT_EQ(lect32::AddToolBarButton(bar_, bare), -5) << "neither pictures nor text";
    // Any window that is not a tool bar gives -4, checked before the -5 for an empty spec.
    EXPECT_EQ(lect32::AddToolBarButton(main_, bare), -4) << "not a tool bar";
}

TEST_F(ToolBarTest, ADisabledButtonWithoutADisabledLookTakesNoPlace) {
    lect32::ToolBarButtonSpec spec;
    spec.face = chrome_test::MakeToolPicture(11001);
    spec.mask = chrome_test::MakeToolPicture(12001);
    spec.command = 2002;
    // The button starts disabled and has no disabled look in its spec.
    spec.flags = lect32::kButtonOwnsBitmaps | lect32::kButtonSendsCommand | lect32::kButtonDisabled;
    ASSERT_EQ(lect32::AddToolBarButton(bar_, spec), 1);
    lect32::ToolBarButtonSpec next;
    next.face = chrome_test::MakeToolPicture(11002);
    next.mask = chrome_test::MakeToolPicture(12002);
    next.command = 2003;
    next.flags = lect32::kButtonOwnsBitmaps | lect32::kButtonSendsCommand;
    ASSERT_EQ(lect32::AddToolBarButton(bar_, next), 1);
    // Such a button is marked hidden and given an empty rectangle.
    EXPECT_TRUE(Button(2002).flags & lect32::kButtonHidden);
    EXPECT_EQ(Button(2002).rect, RECT{});
    // The next button starts at 355, where the last standard one ends (332 + 23), so the hidden
    // one adds neither width nor a gap.
    EXPECT_EQ(Button(2003).rect.left, 355) << "right after the Exit button";
}

}  // namespace

namespace {

// What the parent of a floating bar answers, and what it was asked.
struct FloatAnswers {
    // This is the length the parent answers when asked.
    int length = 0;
    // This is the place the parent answers, packed as x in the low word and y in the high word.
    POINT place{};
    // This counts the place questions the parent has answered since Make reset it.
    int placeAsked = 0;
    int lengthAsked = 0;
    // This is the bar that asked for its place, taken from the wParam of that message.
    HWND asker = nullptr;
};

// A bar of the test's own beside the reader's: made with a placement, given the fourteen buttons.
class PlacedToolBarTest : public ToolBarTest {
protected:
    // Each call resets answers_, so the counters belong to this bar alone. A placement with only
    // its code filled in creates the bar under the test's parent; a failure is recorded but still
    // returned, as null.
    HWND Make(int code, int floatingLength = 0, POINT floatingPlace = {}) {
        answers_ = {floatingLength, floatingPlace, 0, 0, nullptr};
        lect32::ToolBarPlacement placement;
        placement.code = code;
        const HWND bar = lect32::CreateToolBar(Parent(), placement);
        EXPECT_NE(bar, nullptr) << "code " << code;
        return bar;
    }

    // A parent that answers a floating bar's two questions and counts them.
    HWND Parent() {
        // The parent is made once per test and reused for every bar that test makes.
        if (parent_) return parent_;
        WNDCLASSA wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ToolBarTestParent";
        lect32::RegisterClassOnce(wc);
        // This is a borderless child of the main window, so its client area is the full 600 x 400
        // that the margin tests measure against.
        parent_ = CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, main_, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        return parent_;
    }

    // The procedure is static to serve as a window procedure, so it reports through the static
    // answers_, shared across the fixture.
    static LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == lect32::kToolBarFloatPlaceMessage) {
            ++answers_.placeAsked;
            answers_.asker = reinterpret_cast<HWND>(wParam);
            return MAKELRESULT(answers_.place.x, answers_.place.y);
        }
        if (message == lect32::kToolBarFloatLengthMessage) {
            ++answers_.lengthAsked;
            return answers_.length;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    // The bar's screen rectangle is mapped into its parent's client coordinates, two points at
    // once.
    static RECT InParent(HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    static inline FloatAnswers answers_;
    HWND parent_ = nullptr;
};

TEST_F(PlacedToolBarTest, APlacementCodeGivesTheOrientationAndWhetherTheBarShows) {
    struct Case {
        int code;
        int orientation;
        bool shown;
    };
    const Case cases[] = {{1, 1, true},   {3, 1, false},  {2, 2, true},  {13, 2, false}, {4, 4, true},
                          {5, 4, false},  {6, 6, true},   {7, 6, false}, {11, 11, true}, {10, 11, false},
                          {8, 8, true},   {0, 8, false},  {9, 8, false}, {12, 8, false}};
    for (const Case c : cases) {
        EXPECT_EQ(lect32::ToolBarOrientationFor(c.code), c.orientation) << "code " << c.code;
        EXPECT_EQ(lect32::ToolBarShownFor(c.code), c.shown) << "code " << c.code;
        // A floating length and place are given, so codes that float can also be created.
        const HWND bar = Make(c.code, 200, {10, 10});
        // The bar's own answer must agree with both free functions for the same code.
        EXPECT_EQ(SendMessageA(bar, lect32::kToolBarPlacementMessage, 0, 0), MAKELRESULT(c.orientation, c.shown ? 1 : 0))
            << "code " << c.code;
        DestroyWindow(bar);
    }
}

// Margins -1: the bar's edges lie one pixel outside the parent's 600 x 400 client area.
TEST_F(PlacedToolBarTest, ADockedBarStandsAtItsEdgeByItsMargins) {
    // Without buttons, a bar's thickness and length both come from the caption height.
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    struct Case {
        int code;
        RECT expected;
    };
    // Each rectangle starts or ends 1 outside the parent: 601 on the right and 401 at the bottom,
    // with −1 on the other edges.
    for (const Case c : {Case{1, {-1, -1, caption - 1, caption - 1}}, Case{2, {601 - caption, -1, 601, caption - 1}},
                         Case{4, {-1, -1, caption - 1, caption - 1}}, Case{6, {-1, 401 - caption, caption - 1, 401}}}) {
        const HWND bar = Make(c.code);
        EXPECT_EQ(InParent(bar), c.expected) << "code " << c.code << ": without buttons both extents are a caption's";
        DestroyWindow(bar);
    }
    // Four docked bars were made, and the shared counters stay at zero.
    EXPECT_EQ(answers_.placeAsked + answers_.lengthAsked, 0) << "a docked bar asks its parent nothing";
}

// A column spans the parent's height less both margins; a row its width, but never shorter than
// its buttons: the last one ends at 355, with the trailing 5 and 2 more that is 362.
TEST_F(PlacedToolBarTest, TheExtentsFollowTheParentButNeverCutTheButtons) {
    const HWND column = Make(1);
    lect32::AddStandardToolbarButtons(column, lect32::ShellPartsInForce().toolBarBitmapSource);
    // A column is 23 + 3 + 3 = 29 wide.
    EXPECT_EQ(lect32::GetToolBarWidth(column), 29);
    // 402 = 400 + 1 + 1, the parent's height less two margins of −1.
    EXPECT_EQ(lect32::GetToolBarHeight(column), 402);
    const HWND row = Make(4);
    lect32::AddStandardToolbarButtons(row, lect32::ShellPartsInForce().toolBarBitmapSource);
    EXPECT_EQ(lect32::GetToolBarHeight(row), 28);
    // The row length is the parent width + 2, but never under 362: 600 → 602, 361 → 363, 360 →
    // 362, then 359 and 200 stay at 362.
    for (const auto& [parentWidth, length] : {std::pair{600, 602}, std::pair{361, 363}, std::pair{360, 362},
                                             std::pair{359, 362}, std::pair{200, 362}}) {
        MoveWindow(Parent(), 0, 0, parentWidth, 400, TRUE);
        EXPECT_EQ(lect32::GetToolBarWidth(row), length) << "parent " << parentWidth << " wide";
    }
    // A window that is not a bar, and null, both measure 0.
    EXPECT_EQ(lect32::GetToolBarWidth(main_ /* no bar */), 0);
    EXPECT_EQ(lect32::GetToolBarHeight(nullptr), 0);
}

TEST_F(PlacedToolBarTest, AFloatingBarAsksItsParentForItsPlaceAndLength) {
    // The counters are zeroed before the bar is made, so the asserts count only its creation.
    answers_ = {};
    const HWND bar = Make(8, 400, {40, 30});
    ASSERT_NE(bar, nullptr);
    // Each question is asked exactly once, during creation.
    EXPECT_EQ(answers_.placeAsked, 1);
    EXPECT_EQ(answers_.lengthAsked, 1);
    EXPECT_EQ(answers_.asker, bar);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // Without buttons it is 40 + 400 = 440 long and one caption thick.
    EXPECT_EQ(InParent(bar), (RECT{40, 30, 440, 30 + caption})) << "as thick as a caption without buttons";
    lect32::AddStandardToolbarButtons(bar, lect32::ShellPartsInForce().toolBarBitmapSource);
    // Adding the buttons keeps the place and the length and sets the thickness to 28.
    EXPECT_EQ(InParent(bar), (RECT{40, 30, 440, 58})) << "then as thick as its buttons, at its place";

    const HWND column = Make(11, 300, {5, 6});
    lect32::AddStandardToolbarButtons(column, lect32::ShellPartsInForce().toolBarBitmapSource);
    // It was asked for 300 but got 348, so it ends at 6 + 348 = 354, and 5 + 29 = 34 across.
    EXPECT_EQ(InParent(column), (RECT{5, 6, 34, 354})) << "a column's length never below its buttons' 348";
}

// The two ends of a floating bar size it (2 pixels at the start, 4 at the end), its body drags
// it, its buttons are pressed; a docked bar is all client.
TEST_F(PlacedToolBarTest, AFloatingBarAnswersTheHitTestByItsEnds) {
    const HWND row = Make(8, 400, {0, 0});
    lect32::AddStandardToolbarButtons(row, lect32::ShellPartsInForce().toolBarBitmapSource);
    const HWND column = Make(11, 400, {0, 100});
    lect32::AddStandardToolbarButtons(column, lect32::ShellPartsInForce().toolBarBitmapSource);
    const HWND docked = Make(4);
    lect32::AddStandardToolbarButtons(docked, lect32::ShellPartsInForce().toolBarBitmapSource);
    // WM_NCHITTEST takes screen coordinates, so the client point is mapped first.
    const auto hit = [](HWND bar, int x, int y) {
        const POINT p = OnScreen(bar, {x, y});
        return SendMessageA(bar, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    };
    struct Case {
        int along;
        LRESULT row;
        LRESULT column;
    };
    // On a length of 400, positions 0 and 1 are the start edge, 2 through 395 drag, and 396
    // through 399 are the end edge. A row reports left and right, a column top and bottom.
    for (const Case c : {Case{0, HTLEFT, HTTOP}, Case{1, HTLEFT, HTTOP}, Case{2, HTCAPTION, HTCAPTION},
                         Case{395, HTCAPTION, HTCAPTION}, Case{396, HTRIGHT, HTBOTTOM}, Case{399, HTRIGHT, HTBOTTOM}}) {
        EXPECT_EQ(hit(row, c.along, 1), c.row) << "x " << c.along;
        EXPECT_EQ(hit(column, 1, c.along), c.column) << "y " << c.along;
    }
    // (10, 10) lies inside the first button, which starts at 5, so buttons answer as client.
    EXPECT_EQ(hit(row, 10, 10), HTCLIENT) << "the first button";
    EXPECT_EQ(hit(column, 10, 10), HTCLIENT) << "the first button";
    // The same offsets on a docked bar never give an edge or a caption.
    EXPECT_EQ(hit(docked, 0, 1), HTCLIENT);
    EXPECT_EQ(hit(docked, 395, 1), HTCLIENT);
}

TEST_F(PlacedToolBarTest, TheBarCannotBeTrackedSmallerThanItsButtonsAndIndicator) {
    const HWND row = Make(8, 400, {0, 0});
    lect32::AddStandardToolbarButtons(row, lect32::ShellPartsInForce().toolBarBitmapSource);
    MINMAXINFO info{};
    SendMessageA(row, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The minimum track size matches the preferred size, 362 x 28.
    EXPECT_EQ(info.ptMinTrackSize.x, 362);
    EXPECT_EQ(info.ptMinTrackSize.y, 28);
    lect32::SetNoteIndicator(row, chrome_test::MakeToolPicture(32000), chrome_test::MakeToolPicture(32001), 1004, true);
    SendMessageA(row, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // With an indicator shown, the minimum grows to 362 + 22 + 5 = 389.
    EXPECT_EQ(info.ptMinTrackSize.x, 362 + 22 + 5);
}

// In a main window narrower than the buttons the indicator stays at the bar's end, over the last
// buttons, and answers there instead of them.
TEST_F(ToolBarTest, TheNoteIndicatorNeverLiesPastTheOwnersEdge) {
    lect32::SetStandardNoteIndicator(bar_, lect32::ShellPartsInForce().toolBarBitmapSource);
    lect32::ShowNoteIndicator(bar_, true);
    // The main window is narrowed to 300, under the 362 the buttons need.
    MoveWindow(main_, 0, 0, 300, 400, TRUE);
    harness_.pump();
    RECT client{};
    GetClientRect(bar_, &client);
    ASSERT_EQ(client.right, 300);
    const RECT square = lect32::NoteIndicatorRect(bar_);
    // The square keeps to the client's right end: 300 − 28 = 272.
    EXPECT_EQ(square, (RECT{272, 0, 300, 28}));
    // InMain gives the bar's rectangle in main-window coordinates, so adding the square's right
    // edge tests the square against the main window's edge.
    const RECT inMain = InMain(bar_);
    EXPECT_LE(inMain.left + square.right, 300) << "inside the main window";
    const LPARAM over = MAKELPARAM(280, 10);  // on the Copy button (279..302) under the indicator
    // The request falls inside the indicator square, so the button beneath it gives no tip.
    EXPECT_EQ(SendMessageA(bar_, lect32::kTipRequestMessage, 0, over), 0) << "the covered button has no tip there";
    harness_.clearLog();
    const POINT p = OnScreen(bar_, {280, 10});
    harness_.click(p.x, p.y);
    // The click at the same point goes to the indicator and not to 1006.
    EXPECT_EQ(Commands(), std::vector<UINT>{lect32::kNotesCommand});
}

}  // namespace
