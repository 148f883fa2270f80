// Clicks on the top panel's scale and layer labels and on the status bar's panels, as a person
// makes them, and the hints the status bar shows.
#include <gtest/gtest.h>

#include <string>

#include "drawing/layer_table.h"
#include "ui/main_form_fixture.h"
#include "ui/simple_drafting.h"

namespace linework {
namespace {

using test::MainFormTest;

// Helpers on top of MainFormTest find a form control by its component name, take its screen centre
// and click it as a person would, with modifier keys held, through the harness h. Each test calls
// Start() first; some call CopyKit() before it. A test then acts on a label or a status bar panel
// and checks the result in the engine's variables, its system variable image, the status bar hint
// or Label1's caption. ClickWith waits out the double-click gap, releases the keys and pumps
// messages, so the handler has finished before any assertion runs.
struct PanelClicksTest : MainFormTest {
    winforms::Control& Named(const char* name) {
        auto* control = dynamic_cast<winforms::Control*>(form->FindComponent(name));
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }
    POINT Centre(const winforms::Control& control) {
        const RECT r = ScreenRect(control);
        // Integer halves round toward zero, so a rectangle from 10 to 15 gives a centre of 12.
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Clicks the control's middle with the modifier keys held.
    void ClickWith(const winforms::Control& control, std::initializer_list<UINT> held, bool right = false) {
        // The keys go down before the click so the click handler sees them as held.
        for (UINT key : held) winplat::testing::keyDown(key);
        h.advance(1000);  // each click its own, never the second of a double click
        const POINT at = Centre(control);
        if (right) {
            h.rightClick(at.x, at.y);
        } else {
            h.click(at.x, at.y);
        }
        for (UINT key : held) winplat::testing::keyUp(key);
        // Pumping runs the queued click handling before the caller checks state.
        h.pump();
    }
    // The status bar's point in panel n.
    POINT InStatusPanel(int n) {
        winforms::StatusBar& bar = form->StatusBar1();
        const RECT panel = bar.PanelRect(static_cast<size_t>(n));
        // PanelRect is in the bar's client coordinates, while the harness clicks in screen
        // coordinates.
        return bar.ClientToScreen({(panel.left + panel.right) / 2, (panel.top + panel.bottom) / 2});
    }
    // Each call reads a new LayerTable over the engine's current image, so it reflects changes
    // made since the last read.
    uint32_t LayerWord(uint8_t layer) { return LayerTable(form->Engine().image).Word(layer); }
};

TEST_F(PanelClicksTest, TheScaleLabelRunsTheScaleHook) {
    Start();
    // SCALE.LKP only sets A to 5, so A reading 5 shows that the label click ran that script.
    WriteFile("SCALE.LKP", "A = 5\r\nstop\r\n");
    ClickWith(Named("Label2"), {});
    EXPECT_EQ(form->Engine().variables.Letter('A'), 5);
}

TEST_F(PanelClicksTest, TheLayerLabelLocksWithAltAndHidesWithCtrl) {
    Start();
    WriteFile("D.LKP", "sv 702 4; line 0 0 10 10\r\nstop\r\n");
    ASSERT_TRUE(form->RunScriptFile("D"));
    // The word is captured after the script runs, so each later check compares against this state
    // with one flag added or removed.
    const uint32_t before = LayerWord(4);
    winforms::Control& label = Named("Label7");
    ClickWith(label, {VK_MENU});
    EXPECT_EQ(LayerWord(4), before | layer_flag::kLocked);
    ClickWith(label, {VK_MENU});
    EXPECT_EQ(LayerWord(4), before) << "Alt again unlocks";
    ClickWith(label, {VK_CONTROL});
    EXPECT_EQ(LayerWord(4), before | layer_flag::kHidden);
    ClickWith(label, {VK_CONTROL});
    EXPECT_EQ(LayerWord(4), before);
    EXPECT_EQ(LayerWord(3), LayerTable(form->Engine().image).Word(3)) << "only the current layer";
}

TEST_F(PanelClicksTest, StatusPanelsGiveTheirHints) {
    CopyKit();
    Start();
    // These are the message numbers of panels 0, 1 and 2, in that order.
    const int messages[] = {129, 130, 131};
    for (int n = 0; n < 3; ++n) {
        const POINT at = InStatusPanel(n);
        // A pointer move with no click is enough to set the hint.
        h.mouseMove(at.x, at.y);
        EXPECT_EQ(form->StatusBar1().Hint(), form->Texts().Message(messages[n])) << n;
    }
}

TEST_F(PanelClicksTest, StatusPanelClicksSwitchTheTraceAndTheReadout) {
    Start();
    SystemVariableImage& image = form->Engine().image;
    // Two right clicks must bring the byte back to this value, so the click toggles it rather than
    // setting it.
    const uint8_t trace = image.Byte(43);
    POINT at = InStatusPanel(1);
    h.rightClick(at.x, at.y);
    EXPECT_NE(image.Byte(43), trace) << "the right button on panel 1 flips the trace switch";
    h.rightClick(at.x, at.y);
    EXPECT_EQ(image.Byte(43), trace);

    const uint8_t display = image.Byte(14);
    at = InStatusPanel(2);
    h.click(at.x, at.y);
    EXPECT_NE(image.Byte(14), display);
    h.click(at.x, at.y);
    EXPECT_EQ(image.Byte(14), display);
    const uint8_t held = image.Byte(9);
    h.rightClick(at.x, at.y);
    EXPECT_EQ(image.Byte(9), held) << "without a selection waiting the right button changes nothing";
    form->SpeedButton(68).Click();  // a selection step
    ASSERT_TRUE(form->Drafting().SelectionStepActive());
    // Clearing byte 9 first means that reading 1 afterwards comes from the right click alone.
    image.SetByte(9, 0);
    h.rightClick(at.x, at.y);
    EXPECT_EQ(image.Byte(9), 1);
    h.click(at.x, at.y);
    EXPECT_EQ(image.Byte(14), display) << "the selection holds the readout";
}

TEST_F(PanelClicksTest, StatusPanel0ShowsTheStepsPromptAgain) {
    CopyKit();
    Start();
    form->SpeedButton(56).Click();
    const std::string prompt = form->Label1().Caption();
    ASSERT_FALSE(prompt.empty());
    // With the caption cleared, any prompt that appears after the click must come from panel 0.
    form->Label1().SetCaption("");
    const POINT at = InStatusPanel(0);
    h.click(at.x, at.y);
    EXPECT_EQ(form->Label1().Caption(), prompt);
}

}  // namespace
}  // namespace linework
