// The fixed tool buttons of the right panel clicked as a person clicks them: each acts on the
// drawing side, the switches and the drawing, and the stored-view buttons store, clear and show
// views.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/entity_builders.h"
#include "drawing/view_transform.h"
#include "ui/main_form_fixture.h"
#include "ui/simple_drafting.h"

namespace linework {
namespace {

using test::MainFormTest;
using test::RecordingDrafting;

// Also records what the plain recording side lets pass.
struct ToolDrafting : RecordingDrafting {
    // Each override only appends its name to calls, so a click can be checked against the whole
    // list. Button 16, for instance, must give exactly {"regenerate"}, and any extra call fails
    // the comparison.
    void RegenerateDrawing() override { calls.push_back("regenerate"); }
    void PreviousView() override { calls.push_back("previous"); }
    void ResetCommandState() override { calls.push_back("reset"); }
    void RefreshPanels() override { calls.push_back("refresh"); }
};

using Calls = std::vector<std::string>;

// What the system dialog showed when it opened.
struct DialogSeen {
    // The fields are filled when the dialog opens, before anything is typed, so value1 and value2
    // hold what the dialog offered, not the answer.
    std::string caption, label1, label2, value1, value2;
    // Copied from Edit2's visibility. It is false for one-value dialogs such as button 22's and
    // true for the two-value grid spacing.
    bool secondShown = false;
};

// Answers the next system dialog as a person does: each text typed over the selected value and
// Enter pressed after it; with no texts Esc leaves the dialog.
void AnswerSystemDialog(winplat::test::Harness& h, SystemDialog*& dialog, std::vector<std::string> typed,
                        DialogSeen* seen = nullptr) {
    // The lambda runs later, inside the modal loop, after this function has returned. That is why
    // typed is captured by value. dialog is captured by reference, so the pointer is read when the
    // dialog is open, not when the answer is queued.
    h.answer(winplat::host::ModalKind::Form, "Form4",
             [&h, &dialog, typed, seen](const winplat::host::ModalLoop&) -> std::optional<INT_PTR> {
                 // The snapshot comes before typing. Otherwise the edits would already hold the
                 // typed text instead of the offered value.
                 if (seen) {
                     *seen = {dialog->Caption(),      dialog->Label1().Caption(), dialog->Label2().Caption(),
                              dialog->Edit1().Text(), dialog->Edit2().Text(),     dialog->Edit2().Visible()};
                 }
                 if (typed.empty()) h.key(VK_ESCAPE);
                 // Each text gets its own Enter. With two texts the first Enter moves on to the
                 // second edit, as the grid spacing test relies on.
                 for (const std::string& text : typed) {
                     h.type(std::string_view(text));
                     h.key(VK_RETURN);
                 }
                 return std::nullopt;
             });
}

// Start(&drafting) hands this ToolDrafting to the form, so button clicks land in drafting.calls.
struct ToolButtonsTest : MainFormTest {
    ToolDrafting drafting;
    SystemVariableImage& Image() { return form->Engine().image; }
    // Calls are cleared first, so the returned list holds only this click's calls. With alt the
    // click goes through ToolButtonClick with the first flag set; otherwise it goes through the
    // button's own Click.
    Calls Click(int n, bool alt = false) {
        drafting.calls.clear();
        if (alt) {
            form->ToolButtonClick(n, {true, false});
        } else {
            form->SpeedButton(n).Click();
        }
        return drafting.calls;
    }
};

TEST_F(ToolButtonsTest, ViewButtonsZoomPanAndRegenerateWithAltTakingTheLargeStep) {
    Start(&drafting);
    struct Case {
        int button;
        bool alt;
        Calls calls;
    };
    // Alt scales each step. Zoom factor 2 becomes 10 and 0.5 becomes 0.1, and each pan component
    // of 0.25 becomes 1.0. Buttons 13 to 25 pan by the signs shown: 14 moves +x only, 24 moves -x
    // only, and 18 and 20 move along y alone.
    const Case cases[] = {
        {12, false, {"zoom 2.000000"}},
        {12, true, {"zoom 10.000000"}},
        {17, false, {"zoom 0.500000"}},
        {17, true, {"zoom 0.100000"}},
        {13, false, {"pan 0.250000 -0.250000"}},
        {13, true, {"pan 1.000000 -1.000000"}},
        {14, false, {"pan 0.250000 0.000000"}},
        {14, true, {"pan 1.000000 0.000000"}},
        {15, false, {"pan 0.250000 0.250000"}},
        {15, true, {"pan 1.000000 1.000000"}},
        {18, false, {"pan 0.000000 -0.250000"}},
        {18, true, {"pan 0.000000 -1.000000"}},
        {20, false, {"pan 0.000000 0.250000"}},
        {20, true, {"pan 0.000000 1.000000"}},
        {23, false, {"pan -0.250000 -0.250000"}},
        {23, true, {"pan -1.000000 -1.000000"}},
        {24, false, {"pan -0.250000 0.000000"}},
        {24, true, {"pan -1.000000 0.000000"}},
        {25, false, {"pan -0.250000 0.250000"}},
        {25, true, {"pan -1.000000 1.000000"}},
        {16, false, {"regenerate"}},
        {21, false, {"previous"}},
        {26, false, {"extents"}},
        {80, false, {"reset"}},
    };
    // The whole list is compared, so a click that makes an additional call fails as well as one
    // that makes the wrong call.
    for (const Case& c : cases) EXPECT_EQ(Click(c.button, c.alt), c.calls) << c.button << (c.alt ? " with Alt" : "");
    EXPECT_FALSE(form->Engine().StopRequested()) << "with no script running no stop request is left behind";
}

// The stop button clicked while a script's message box waits: the run ends after that line.
TEST_F(ToolButtonsTest, TheStopButtonStopsTheRunningScript) {
    CopyKit();
    Start(&drafting);
    // The msg line opens this Form2 modal. Inside it, stop is clicked, and then the picker is
    // closed so the script can go on and meet the stop request before its next line.
    h.answer(winplat::host::ModalKind::Form, "Form2", [this](const winplat::host::ModalLoop&) -> std::optional<INT_PTR> {
        form->SpeedButton(80).Click();
        picker->Close();
        return std::nullopt;
    });
    // A is 1 before the message and 2 after it. Finding 1 afterwards shows that the line after the
    // message never ran.
    WriteFile("S.LKP", "A = 1\r\nmsg info \"ceka\"\r\nA = 2\r\nstop\r\n");
    form->RunScriptFile("S");
    EXPECT_EQ(form->Engine().variables.Letter('A'), 1) << "the line after the stop never ran";
}

TEST_F(ToolButtonsTest, PickWindowButtonsSetTheirKindAndOneAtMostStaysDown) {
    Start(&drafting);
    // Buttons 42 to 53 map to kinds n - 41, so 42 gives "pick 1" and 53 gives "pick 12". Each pass
    // checks only the button just before, which is enough because every earlier one was checked on
    // its own pass.
    for (int n = 42; n <= 53; ++n) {
        EXPECT_EQ(Click(n), Calls{"pick " + std::to_string(n - 41)}) << n;
        EXPECT_TRUE(form->SpeedButton(n).Down()) << n;
        if (n > 42) {
            EXPECT_FALSE(form->SpeedButton(n - 1).Down()) << "the kind before " << n << " goes up";
        }
    }
    // Clicking the button that is already down sends kind 0 rather than repeating 12.
    EXPECT_EQ(Click(53), Calls{"pick 0"}) << "the down button clicked again lets the kind go";
    EXPECT_FALSE(form->SpeedButton(53).Down());
    EXPECT_EQ(Click(41), Calls{}) << "the window selection without a waiting step does nothing";
    EXPECT_FALSE(form->SpeedButton(41).Down()) << "and comes up again";
    AnswerBox(0);  // the view rotation picker, closed as it came
    EXPECT_EQ(Click(54), Calls{}) << "button 54 is no pick-window kind";
}

TEST_F(ToolButtonsTest, TheWindowSelectionGivesTheWaitingStepItsPoint) {
    // Set before Start, so the side reports a waiting step on the first click. The first click
    // puts 41 down and gives a point; the second puts it up and gives nothing.
    drafting.commandActive = true;
    Start(&drafting);
    EXPECT_EQ(Click(41), Calls{"accept point"});
    EXPECT_EQ(Click(41), Calls{}) << "going up gives no point";
}

TEST_F(ToolButtonsTest, GridOrthoAndSnapSwitchesFollowTheirButtons) {
    Start(&drafting);
    // Grid and snap start off, so the first click of each switch must turn it on.
    Image().SetByte(65, 0);
    Image().SetByte(68, 0);
    EXPECT_EQ(Click(27), Calls{"regenerate"});
    EXPECT_EQ(Image().Byte(65), 1) << "the grid goes on with its button down";
    Click(27);
    EXPECT_EQ(Image().Byte(65), 0);
    Image().SetByte(66, 0);
    // The second ortho mode starts on, so button 28 can be seen clearing it while it sets its own.
    Image().SetByte(67, 1);
    Click(28);
    EXPECT_EQ(Image().Byte(66), 1);
    EXPECT_EQ(Image().Byte(67), 0) << "one ortho mode clears the other";
    // Button 29 is the mirror of 28: it sets byte 67 and clears 66.
    Click(29);
    EXPECT_EQ(Image().Byte(66), 0);
    EXPECT_EQ(Image().Byte(67), 1);
    Click(29);
    EXPECT_EQ(Image().Byte(67), 0) << "a second click toggles it off";
    Click(30);
    EXPECT_EQ(Image().Byte(68), 1);
    Click(30);
    EXPECT_EQ(Image().Byte(68), 0);
}

TEST_F(ToolButtonsTest, AnUndefinedStoredViewSaysSoAndLeavesTheView) {
    Start(&drafting);
    // This is the slot that button 3 reads its stored view from. It is set here so that button 3
    // finds no view and shows message 34.
    Image().SetDouble(kCurrentViewDouble + 30, 0);
    BoxSeen& seen = AnswerBox(1);
    Click(3);
    EXPECT_EQ(seen.text, form->Texts().Message(34));
    // rfind with position 0 finds the text only at the start. The check is that no call begins
    // with "stored view".
    for (const std::string& call : drafting.calls) EXPECT_EQ(call.rfind("stored view", 0), std::string::npos) << call;
}

TEST_F(ToolButtonsTest, CtrlRightClickStoresAViewClearsItAndTheButtonShowsIt) {
    Start(&drafting);
    ViewTransform current;
    current.scale = 0.5;
    current.originX = 10;
    WriteView(Image(), kCurrentViewDouble, current);
    // The slot starts with no readable view, so the first right-click without Ctrl can be seen
    // storing nothing.
    Image().SetDouble(kCurrentViewDouble + 30, -1);
    form->ToolButtonRightClick(3, {false, false});
    EXPECT_FALSE(ReadView(Image(), kCurrentViewDouble + 30)) << "without Ctrl nothing is stored";
    form->ToolButtonRightClick(3, {false, true});
    ASSERT_TRUE(ReadView(Image(), kCurrentViewDouble + 30));
    EXPECT_TRUE(SameView(*ReadView(Image(), kCurrentViewDouble + 30), current));
    // The stored view equals the one shown, so only a refresh happens.
    EXPECT_EQ(Click(3), Calls{"refresh"}) << "the view shown already is not shown again";
    current.scale *= 2;
    WriteView(Image(), kCurrentViewDouble, current);
    EXPECT_EQ(Click(3), Calls{"stored view 3"}) << "another view shown: the stored one comes back";
    // The stored view is made current again, so the next Ctrl right-click finds them equal and
    // clears the slot instead of storing.
    WriteView(Image(), kCurrentViewDouble, *ReadView(Image(), kCurrentViewDouble + 30));
    form->ToolButtonRightClick(3, {false, true});
    EXPECT_FALSE(ReadView(Image(), kCurrentViewDouble + 30)) << "the view shown is cleared";
    form->ToolButtonRightClick(3, {false, true});
    EXPECT_TRUE(ReadView(Image(), kCurrentViewDouble + 30)) << "and stored again";
}

// The program's own drawing side: a button of each kind clicked once changes what it should.
struct ToolButtonsOnTheDrawingTest : MainFormTest {
    SimpleDrafting& Side() { return *form->SimpleSide(); }
    SystemVariableImage& Image() { return form->Engine().image; }
    // Dereferences ReadView without a check, so it relies on the current view always being
    // readable.
    ViewTransform View() { return *ReadView(Image(), kCurrentViewDouble); }
    // Walks the entity list from head until handle 0 and counts only entities not marked erased.
    int Visible() {
        int n = 0;
        Drawing& d = form->Commands().Adders().drawing;
        for (EntityHandle at = d.head; at != 0; at = d[at].Next()) n += d[at].Erased() ? 0 : 1;
        return n;
    }
};

TEST_F(ToolButtonsOnTheDrawingTest, PanZoomEraseAllUndoAndStopActOnTheDrawing) {
    CopyKit();
    Start();
    ASSERT_NE(form->SimpleSide(), nullptr);
    WriteFile("L.LKP", "line 0 0 100 100\r\nline 0 100 100 0\r\nstop\r\n");
    ASSERT_TRUE(form->RunScriptFile("L"));
    ASSERT_EQ(Visible(), 2);
    const ViewTransform before = View();
    // The screen width in drawing units, taken as pixels times scale.
    const double width = form->PaintBox1().Width() * before.scale;
    form->SpeedButton(14).Click();
    EXPECT_NEAR(View().originX, before.originX + 0.25 * width, 1e-9) << "a quarter of the screen";
    // Worked example: after button 14 the origin is +0.25 × width. Alt on 24 moves 1.0 × width
    // back, which leaves -0.75 × width.
    form->ToolButtonClick(24, {true, false});
    EXPECT_NEAR(View().originX, before.originX - 0.75 * width, 1e-9) << "with Alt a whole screen back";
    form->SpeedButton(12).Click();
    EXPECT_NEAR(View().scale, before.scale * 2, 1e-12) << "the same zoom as the Page Up key";
    form->SpeedButton(21).Click();
    EXPECT_NEAR(View().scale, before.scale, 1e-12) << "the previous view";
    form->SpeedButton(64).Click();
    EXPECT_EQ(Visible(), 0);
    // Both lines were erased by button 64 in one action, so a single undo restores the count of 2.
    form->SpeedButton(65).Click();
    EXPECT_EQ(Visible(), 2) << "one undo brings back all that was erased";
    form->SpeedButton(80).Click();
    EXPECT_FALSE(form->Drafting().CommandActive());
}

TEST_F(ToolButtonsOnTheDrawingTest, EveryFixedButtonClickedOnceLeavesAWorkingProgram) {
    CopyKit();
    Start();
    WriteFile("L.LKP", "line 0 0 100 100\r\nstop\r\n");
    ASSERT_TRUE(form->RunScriptFile("L"));
    for (int n = 1; n <= kToolButtons; ++n) {
        if (n <= 10) AnswerBox(1);  // stored views are undefined: message 34
        if (n == 55) AnswerSystemDialog(h, dialog, {});
        if (n >= 31 && n <= 40) AnswerBox(1);  // the presets are empty: message 62
        if (n == 54) AnswerBox(0);             // the view rotation picker closed as it came
        form->SpeedButton(n).Click();
        // Pumps the pending messages so that whatever a click posts has run before the view is
        // checked.
        h.pump();
        // Declared after the click, so the trace covers only the check below.
        SCOPED_TRACE(n);
        EXPECT_TRUE(std::isfinite(View().scale) && View().scale > 0) << "the view stays usable after button " << n;
    }
    form->SpeedButton(80).Click();
    EXPECT_FALSE(form->Drafting().CommandActive()) << "stop leaves no step waiting";
}

}  // namespace
}  // namespace linework

namespace linework {
namespace {

struct ToolValuesTest : MainFormTest {
    SystemVariableImage& Image() { return form->Engine().image; }
};

// Button 22 with the right button: the size only changes to a new positive value.
TEST_F(ToolValuesTest, ThePickBoxSizeTakesOnlyANewPositiveValue) {
    CopyKit();
    Start();
    // Starts at 5. Entering 0, the same 5, -2, text or Esc all leave it at 5. Then 7 is taken, and
    // "3+1" is evaluated to 4, so the edit accepts expressions.
    Image().SetDouble(0, 5);
    struct Case {
        std::vector<std::string> typed;
        double after;
    };
    const Case cases[] = {
        {{"0"}, 5}, {{"5"}, 5}, {{"-2"}, 5}, {{"x"}, 5}, {{}, 5}, {{"7"}, 7}, {{"3+1"}, 4},
    };
    for (const Case& c : cases) {
        DialogSeen seen;
        AnswerSystemDialog(h, dialog, c.typed, &seen);
        const double before = Image().Double(0);
        form->ToolButtonRightClick(22, {});
        EXPECT_EQ(Image().Double(0), c.after) << (c.typed.empty() ? "Esc" : c.typed[0]);
        EXPECT_EQ(seen.caption, form->Texts().Message(47));
        EXPECT_EQ(seen.label1, form->Texts().Message(48));
        // The offered text is the value before the click, cut to an integer. The last case
        // therefore sees "7", left by the case before it.
        EXPECT_EQ(seen.value1, std::to_string(static_cast<int>(before))) << "the present value is offered";
        EXPECT_FALSE(seen.secondShown) << "one value: the second edit is hidden";
    }
}

// Enter in the first edit goes on to the second; the grid takes both and comes on.
TEST_F(ToolValuesTest, TheGridSpacingIsAskedInTwoEditsAndSwitchesTheGridOn) {
    CopyKit();
    Start();
    // Spacing 10 by 10 with the grid off, so answering 10 and 10 can show that nothing changes,
    // including the grid switch.
    Image().SetDouble(581, 10);
    Image().SetDouble(582, 10);
    Image().SetByte(65, 0);
    DialogSeen seen;
    AnswerSystemDialog(h, dialog, {"10", "10"}, &seen);
    form->ToolButtonRightClick(27, {});
    EXPECT_TRUE(seen.secondShown);
    EXPECT_EQ(seen.label2, form->Texts().Message(53));
    EXPECT_EQ(Image().Byte(65), 0) << "the same spacing changes nothing";
    AnswerSystemDialog(h, dialog, {"2.5", "4"});
    form->ToolButtonRightClick(27, {});
    EXPECT_EQ(Image().Double(581), 2.5);
    EXPECT_EQ(Image().Double(582), 4);
    EXPECT_EQ(Image().Byte(65), 1);
    EXPECT_TRUE(form->SpeedButton(27).Down());
    // Button 30 asks the same two values. A second value of 0 refuses the whole answer, so 582
    // stays 4 and snap stays off.
    AnswerSystemDialog(h, dialog, {"3", "0"});
    form->ToolButtonRightClick(30, {});
    EXPECT_EQ(Image().Double(582), 4) << "a spacing of 0 is refused";
    EXPECT_EQ(Image().Byte(68), 0);
}

// Button 55: the number, then the value under "number = "; numbers outside 0..1498 ask no more.
TEST_F(ToolValuesTest, TheSystemVariableDialogReadsAndWritesTheNumberedVariable) {
    CopyKit();
    Start();
    DialogSeen seen;
    // Two answers are queued in order: the first answers the number dialog and the second the
    // value dialog. seen is passed only with the second, so label1 shows the number typed first.
    AnswerSystemDialog(h, dialog, {"100"});
    AnswerSystemDialog(h, dialog, {"42"}, &seen);
    form->SpeedButton(55).Click();
    EXPECT_EQ(seen.label1, "100" + std::string(form->Texts().Message(66)));
    EXPECT_EQ(form->Engine().systemVariables.Read(100), 42);
    // Here seen records the number dialog, which offers the number used last time. The Esc queued
    // after it leaves the value dialog without writing anything.
    AnswerSystemDialog(h, dialog, {"1498"}, &seen);
    AnswerSystemDialog(h, dialog, {}, nullptr);
    form->SpeedButton(55).Click();
    EXPECT_EQ(seen.value1, "100") << "the last number is offered";
    for (const char* refused : {"1499", "-1"}) {
        // Only one answer is queued. An empty queue afterwards shows the number dialog took it.
        AnswerSystemDialog(h, dialog, {refused});
        form->SpeedButton(55).Click();
        EXPECT_EQ(h.answersQueued(), 0u) << refused << " asks no value";
    }
}

}  // namespace
}  // namespace linework

namespace linework {
namespace {

struct ToolPicturesTest : MainFormTest {};

// Each button shows its own cell of the strip of the size its pitch fits, without its number.
TEST_F(ToolPicturesTest, EachFixedButtonShowsItsCellOfTheStrip) {
    CopyKit();
    Start();
    // Width 26 or more selects the 24-pixel strip, TOOLS24.BMP; anything smaller selects
    // TOOLS16.BMP.
    const int size = form->SpeedButton(1).Width() >= 26 ? 24 : 16;
    winforms::Bitmap strip;
    ASSERT_TRUE(strip.LoadFromFile(form->ProgramFolder() + "BMP\\TOOLS" + std::to_string(size) + ".BMP"));
    // Rows are compared as 3 bytes per pixel. Button 3 at size 24, for example, starts at byte
    // (3-1) × 24 × 3 = 144 of the strip row and spans 72 bytes.
    const int bytes = 3;
    for (int n = 1; n <= kToolButtons; ++n) {
        winforms::SpeedButton& button = form->SpeedButton(n);
        ASSERT_EQ(button.Glyph().Width(), size) << n;
        ASSERT_EQ(button.Glyph().Height(), size) << n;
        EXPECT_EQ(button.Caption(), "") << n;
        for (int y = 0; y < size; ++y) {
            const auto row = button.Glyph().Row(y);
            const auto cell = strip.Row(y).subspan(static_cast<size_t>((n - 1) * size * bytes), size_t(size) * bytes);
            ASSERT_TRUE(std::equal(cell.begin(), cell.end(), row.begin())) << "button " << n << " row " << y;
        }
    }
    // The screenshot is cropped to the right panel and compared with the stored image named
    // "tool_buttons".
    EXPECT_TRUE(h.expectImage(winplat::test::crop(h.screenshot(), ScreenRect(form->RightPanel())), "tool_buttons"));
}

TEST_F(ToolPicturesTest, WithoutTheStripsTheButtonsKeepTheirNumbers) {
    // There is no CopyKit here, so no strip file is found. The buttons keep empty glyphs and show
    // their numbers as captions.
    Start();
    for (int n : {1, 40, 80}) {
        EXPECT_TRUE(form->SpeedButton(n).Glyph().Empty()) << n;
        EXPECT_EQ(form->SpeedButton(n).Caption(), std::to_string(n));
    }
}

}  // namespace
}  // namespace linework
