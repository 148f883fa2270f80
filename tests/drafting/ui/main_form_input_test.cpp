// Keys, the wheel and menu items of the main form: key hooks by name, the hot-key escape, stored
// views, wheel factors, and the lines of the menu files that items run.
#include <cmath>

#include "ui/main_form_fixture.h"

namespace linework::test {
namespace {

using winplat::test::kAlt;
using winplat::test::kCtrl;
using winplat::test::kShift;

// std::to_string prints six decimals, so Zoom(0.5) is "zoom 0.500000". The expected calls are
// built this way so they compare exactly with the recorded text.
std::string Zoom(double factor) { return "zoom " + std::to_string(factor); }

// Hook files are named by modifier letters and then the key. "ACSF12" answers Alt+Ctrl+Shift+F12,
// "CX" answers Ctrl+X and "CS5" answers Ctrl+Shift+5. The files "SA" and "A" exist, yet the cases
// expect K to stay 0 for Shift+A and plain A.
TEST_F(MainFormTest, KeyHooksRunByTheirNames) {
    // Each hook leaves its number in K.
    const std::vector<std::pair<std::string, int>> hooks = {
        {"ACSF12", 1}, {"F3", 2}, {"SA", 3}, {"A", 4}, {"CX", 5}, {"AX", 6}, {"CS5", 7}, {"F12", 8}};
    for (const auto& [name, number] : hooks) WriteFile(name + ".LKP", "K = " + std::to_string(number) + "\r\nstop\r\n");
    Start();
    struct Case {
        UINT key;
        unsigned modifiers;
        int ran;  // K after the key, 0 for no hook
    };
    const Case cases[] = {
        {VK_F12, kAlt | kCtrl | kShift, 1},
        {VK_F3, 0, 2},
        {'A', kShift, 0},
        {'A', 0, 0},
        {'X', kCtrl, 5},
        {'X', kAlt, 6},
        {'5', kCtrl | kShift, 7},
        {VK_F12, 0, 8},
        {VK_F4, 0, 0},  // a mode toggle key without a hook file
    };
    for (const Case& c : cases) {
        // K is reset before each key so a value left by the previous case cannot pass for a hook
        // run.
        form->Engine().variables.Letter('K') = 0;
        // The command line is emptied and focused so the key reaches the form with nothing typed
        // before it.
        form->Edit1().SetText("");
        form->Edit1().SetFocus();
        h.key(c.key, c.modifiers);
        EXPECT_EQ(form->Engine().variables.Letter('K'), c.ran) << "key " << c.key << " modifiers " << c.modifiers;
    }
}

// Hook file names are matched whatever their case, so "f5.lkp" answers F5.
TEST_F(MainFormTest, AHookFileInLowerCaseIsFound) {
    WriteFile("f5.lkp", "K = 55\r\nstop\r\n");
    Start();
    form->Edit1().SetFocus();
    h.key(VK_F5);
    EXPECT_EQ(form->Engine().variables.Letter('K'), 55);
}

// Shift+B has no hook file, so it reaches Edit1 as typed text. Ctrl+Q has CQ.LKP, so it runs the
// hook and leaves the text at "B".
TEST_F(MainFormTest, ALetterWithoutAHookIsTypedAndOneWithAHookIsNot) {
    WriteFile("CQ.LKP", "K = 1\r\nstop\r\n");
    Start();
    form->Edit1().SetFocus();
    h.key('B', kShift);
    EXPECT_EQ(form->Edit1().Text(), "B");
    h.key('Q', kCtrl);
    EXPECT_EQ(form->Engine().variables.Letter('K'), 1);
    EXPECT_EQ(form->Edit1().Text(), "B") << "the hooked key is not passed on to the command line";
}

// Each pick-window key has its own pick number whatever digits are on the line: V is 1, S is 2, G
// is 12 and space is 0, and W asks for window selection. A line beginning with "$" makes them do
// nothing.
TEST_F(MainFormTest, TheHotKeyEscapeDisablesThePickWindowKeys) {
    RecordingDrafting drafting;
    drafting.commandActive = true;
    drafting.commandCode = true;
    Start(&drafting);
    struct Case {
        const char* line;
        UINT key;
        const char* call;  // "" for none
    };
    const Case cases[] = {
        {"", 'V', "pick 1"},
        {"12", 'S', "pick 2"},
        {"$", 'V', ""},
        {"$12", 'G', ""},
        {"", 'G', "pick 12"},
        {"", VK_SPACE, "pick 0"},
        {"", 'W', "window selection"},
        {"$", 'W', ""},
        {"", 'A', ""},  // not a pick-window key
    };
    for (const Case& c : cases) {
        drafting.calls.clear();
        form->Edit1().SetText(c.line);
        form->Edit1().SetFocus();
        h.key(c.key);
        // An empty call string stands for no call, so the expected vector is empty.
        const std::vector<std::string> expected = *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{};
        EXPECT_EQ(drafting.calls, expected) << "line '" << c.line << "' key " << c.key;
    }
    // commandActive stays true here, so this case shows that the command code alone decides
    // whether V is a pick key.
    drafting.commandCode = false;
    drafting.calls.clear();
    form->Edit1().SetText("");
    h.key('V');
    EXPECT_TRUE(drafting.calls.empty()) << "without a command code the keys are plain keys";
}

// A view counts as stored only when its scale is positive; both -1 and 0 mark it as empty. From 1,
// Ctrl+Left passes the empty views 10, 9 and 8 to reach 7. From 7, Ctrl+Right passes 8, 9, 10, 1
// and 2 to reach 3.
TEST_F(MainFormTest, CtrlArrowsStepThroughTheStoredViewsWithWrapping) {
    RecordingDrafting drafting;
    Start(&drafting);
    SystemVariableImage& image = form->Engine().image;
    // Each view keeps its scale ten slots apart, so view 3 is at kCurrentViewDouble + 30.
    auto define = [&](int v, double scale) { image.SetDouble(kCurrentViewDouble + 10 * v, scale); };
    for (int v = 1; v <= 10; ++v) define(v, -1);
    define(3, 1);
    define(7, 2);
    form->Edit1().SetFocus();
    struct Case {
        int from;
        UINT key;
        const char* call;
    };
    const Case cases[] = {
        {1, VK_LEFT, "stored view 7"},
        {7, VK_RIGHT, "stored view 3"},
        {3, VK_LEFT, "stored view 7"},
        {8, VK_RIGHT, "stored view 3"},
    };
    for (const Case& c : cases) {
        drafting.calls.clear();
        drafting.storedView = c.from;
        h.key(c.key, kCtrl);
        EXPECT_EQ(drafting.calls, std::vector<std::string>{c.call}) << c.from;
    }
    // With view 10 now stored, stepping left from 1 wraps straight to 10.
    define(10, 5);
    drafting.calls.clear();
    drafting.storedView = 1;
    h.key(VK_LEFT, kCtrl);
    EXPECT_EQ(drafting.calls, std::vector<std::string>{"stored view 10"}) << "from 1 back to 10";
    // With every scale at 0 there is no view to step to, and neither direction makes a call.
    for (int v = 1; v <= 10; ++v) define(v, 0);
    drafting.calls.clear();
    h.key(VK_LEFT, kCtrl);
    h.key(VK_RIGHT, kCtrl);
    EXPECT_TRUE(drafting.calls.empty()) << "no stored view: nothing changes";
}

TEST_F(MainFormTest, NavigationKeysActOnlyOnAnEmptyCommandLine) {
    RecordingDrafting drafting;
    Start(&drafting);
    form->Edit1().SetFocus();
    struct Case {
        UINT key;
        unsigned modifiers;
        std::string call;
    };
    // Alt enlarges the step. PageUp zooms by 2 alone and by 10 with Alt. The arrows pan by a
    // quarter alone and by a whole with Alt. Ctrl+Up and Ctrl+Down step the history by +1 and -1.
    const Case cases[] = {
        {VK_PRIOR, 0, Zoom(2)},       {VK_PRIOR, kAlt, Zoom(10)},   {VK_NEXT, 0, Zoom(0.5)},
        {VK_NEXT, kAlt, Zoom(0.1)},   {VK_END, 0, "extents"},       {VK_LEFT, 0, "pan -0.250000 0.000000"},
        {VK_RIGHT, kAlt, "pan 1.000000 0.000000"}, {VK_UP, 0, "pan 0.000000 0.250000"},
        {VK_DOWN, kAlt, "pan 0.000000 -1.000000"}, {VK_UP, kCtrl, "history 1"}, {VK_DOWN, kCtrl, "history -1"},
    };
    for (const Case& c : cases) {
        drafting.calls.clear();
        form->Edit1().SetText("");
        h.key(c.key, c.modifiers);
        EXPECT_EQ(drafting.calls, std::vector<std::string>{c.call}) << c.key << " " << c.modifiers;
    }
    drafting.calls.clear();
    // Any text on the line, here "10", keeps the navigation keys from acting.
    form->Edit1().SetText("10");
    h.key(VK_PRIOR);
    EXPECT_TRUE(drafting.calls.empty()) << "a typed line keeps the keys for itself";
}

TEST_F(MainFormTest, SteppingOutOfTheViewHistoryShowsMessage33) {
    RecordingDrafting drafting;
    drafting.historyAvailable = false;
    // CopyKit before Start loads the kit's texts, so message 33 carries its wording rather than a
    // placeholder.
    CopyKit();
    Start(&drafting);
    // The box that the key opens is answered with 1, and its text is kept in seen.
    BoxSeen& seen = AnswerBox(1);
    form->Edit1().SetFocus();
    h.key(VK_UP, kCtrl);
    EXPECT_EQ(seen.text, form->Texts().Message(33));
    EXPECT_EQ(seen.text, "Dal\x9a\xED pohled v historii nen\xED");
}

TEST_F(MainFormTest, TheWheelZoomsByTwoWithCtrlAndByItsEighthRootWithout) {
    RecordingDrafting drafting;
    Start(&drafting);
    form->Edit1().SetFocus();
    auto wheel = [&](int delta, bool ctrl) {
        drafting.calls.clear();
        // Ctrl is held only around the wheel event and released before the pump that handles it.
        if (ctrl) winplat::testing::keyDown(VK_CONTROL);
        h.wheel(delta);
        if (ctrl) winplat::testing::keyUp(VK_CONTROL);
        h.pump();
        return drafting.calls;
    };
    EXPECT_EQ(wheel(120, true), std::vector<std::string>{Zoom(2)});
    EXPECT_EQ(wheel(-120, true), std::vector<std::string>{Zoom(0.5)});
    // One plain notch zooms by 2 to the power 0.125, about 1.090508, so eight plain notches equal
    // one Ctrl notch.
    EXPECT_EQ(wheel(120, false), std::vector<std::string>{Zoom(std::pow(2.0, 0.125))});
    EXPECT_EQ(wheel(-120, false), std::vector<std::string>{Zoom(std::pow(0.5, 0.125))});
    SystemVariableImage& image = form->Engine().image;
    // Bit 29 is ORed into the input options, leaving the other bits as they were.
    image.SetInteger(kInputOptions, image.Integer(kInputOptions) | (1 << 29));
    EXPECT_EQ(wheel(120, true), std::vector<std::string>{Zoom(0.5)}) << "bit 29 reverses the wheel";
}

// A click runs line top × 32 + item + 1 of pdmenu.lkm. Top 2, item 4 gives 2 × 32 + 4 + 1 = 69,
// and top 11, item 31 gives 384, the last line of the file.
TEST_F(MainFormTest, MenuItemsRunTheirLineOfTheMenuFile) {
    std::string menu;
    // Each line sets W to its own number, so W after a click names the line that ran.
    for (int line = 1; line <= 384; ++line) menu += "W = " + std::to_string(line) + "; stop\r\n";
    WriteFile("pdmenu.lkm", menu);
    Start();
    struct Case {
        int top, item, line;
    };
    for (const Case& c : {Case{2, 4, 69}, Case{0, 0, 1}, Case{11, 31, 384}, Case{1, 0, 33}, Case{0, 31, 32}}) {
        // W is reset before each click so a stale value cannot match the expected line.
        form->Engine().variables.Letter('W') = 0;
        form->MenuItemAt(c.top, c.item).Click();
        EXPECT_EQ(form->Engine().variables.Letter('W'), c.line) << "top " << c.top << " item " << c.item;
    }
}

TEST_F(MainFormTest, IconButtonsAndPanelControlsRunTheirLines) {
    std::string icons, panel;
    for (int line = 1; line <= 168; ++line) icons += "I = " + std::to_string(line) + "; stop\r\n";
    for (int line = 1; line <= 80; ++line) panel += "P = " + std::to_string(line) + "; stop\r\n";
    WriteFile("ICONMENU.LKM", icons);
    WriteFile("PNL.LKM", panel);
    Start();
    ScriptVariables& v = form->Engine().variables;
    form->SpeedButton(81).Click();
    EXPECT_EQ(v.Letter('I'), 1);
    form->SpeedButton(140).Click();
    EXPECT_EQ(v.Letter('I'), 60);
    form->SpeedButton(141).Click();
    EXPECT_EQ(v.Letter('I'), 61);
    form->SpeedButton(248).Click();
    EXPECT_EQ(v.Letter('I'), 168);
    form->PanelControl(kFirstPanelLabelChild).Click();
    EXPECT_EQ(v.Letter('P'), 16);
    form->PanelControl(188 + 4).Click();  // PanelButton5
    EXPECT_EQ(v.Letter('P'), 52);
    // PanelButton5 leaves 5 as the last panel button.
    EXPECT_EQ(form->LastPanelButton(), 5);
    form->PanelControl(kLastPanelClickChild).Click();
    EXPECT_EQ(v.Letter('P'), 79);
    EXPECT_EQ(form->LastPanelButton(), 5) << "only panel buttons set the number";
}

TEST_F(MainFormTest, EnableMenusAndIconsSwitchesTheMenusAndButtons) {
    Start();
    // The checks take the ends of each range. Tops 0 and 11, buttons 56 and 64, and buttons 81 and
    // 248 go off, while buttons 55 and 65, just outside, stay on.
    form->EnableMenusAndIcons(false);
    EXPECT_FALSE(form->TopMenu(0).Enabled());
    EXPECT_FALSE(form->TopMenu(11).Enabled());
    EXPECT_FALSE(form->SpeedButton(56).Enabled());
    EXPECT_FALSE(form->SpeedButton(64).Enabled());
    EXPECT_TRUE(form->SpeedButton(55).Enabled());
    EXPECT_TRUE(form->SpeedButton(65).Enabled());
    EXPECT_FALSE(form->SpeedButton(81).Enabled());
    EXPECT_FALSE(form->SpeedButton(248).Enabled());
    // Switching back on is checked at points inside the same ranges.
    form->EnableMenusAndIcons(true);
    EXPECT_TRUE(form->TopMenu(5).Enabled());
    EXPECT_TRUE(form->SpeedButton(60).Enabled());
    EXPECT_TRUE(form->SpeedButton(200).Enabled());
}

}  // namespace
}  // namespace linework::test
