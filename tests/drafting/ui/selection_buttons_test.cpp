// The selection's tool buttons 66..79 clicked as a person clicks them, and the values their right
// button asks for: what gets selected, which method and button the selection step takes, and
// which answers are taken or refused.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ui/main_form_fixture.h"
#include "ui/simple_drafting.h"

namespace linework {
namespace {

using test::MainFormTest;

struct SelectionButtonsTest : MainFormTest {
    SimpleDrafting& Side() { return *form->SimpleSide(); }
    SelectionEngineCore& Core() { return Side().Selection().Core(); }
    CommandStates& Steps() { return Side().Commands(); }

    // Three lines on layer 1, one on layer 2 (the newest), and one on layer 3, which is hidden
    // when asked; the current layer is 1.
    void Draw(bool hideLayer3) {
        WriteFile("D.LKP", std::string("sv 702 3; line 0 0 5 5\r\nsv 702 1; line 0 0 10 0; line 0 0 0 10; "
                                       "line 0 0 10 10\r\nsv 702 2; line 1 1 2 2\r\nsv 702 1\r\n") +
                               (hideLayer3 ? "layer off 3\r\n" : "") + "stop\r\n");
        ASSERT_TRUE(form->RunScriptFile("D"));
        ASSERT_EQ(form->Engine().LastError(), "");
    }
    // The layers of the selected entities, newest first.
    std::vector<int> SelectedLayers() {
        std::vector<int> layers;
        const Drawing& drawing = form->Engine().drawing;
        for (EntityHandle at = drawing.head; at != 0; at = drawing[at].Next()) {
            if (!drawing[at].Erased() && drawing[at].Selected()) layers.push_back(drawing[at].Layer());
        }
        return layers;
    }
    void AnswerDialog(std::vector<std::string> typed) {
        h.answer(winplat::host::ModalKind::Form, "Form4", [this, typed](const winplat::host::ModalLoop&) -> std::optional<INT_PTR> {
            if (typed.empty()) h.key(VK_ESCAPE);
            for (const std::string& text : typed) {
                h.type(std::string_view(text));
                h.key(VK_RETURN);
            }
            return std::nullopt;
        });
    }
};

TEST_F(SelectionButtonsTest, SelectAllTakesTheActiveLayersAndSaysWhenSomeWereLeftOut) {
    Start();
    Draw(false);
    form->SpeedButton(66).Click();
    EXPECT_EQ(SelectedLayers(), (std::vector<int>{2, 1, 1, 1, 3}));
    EXPECT_EQ(Core().state.method, selection_method::kPick) << "the method there was stays";
}

TEST_F(SelectionButtonsTest, SelectAllLeavesAHiddenLayerAndShowsMessage104) {
    CopyKit();
    Start();
    Draw(true);
    BoxSeen& seen = AnswerBox(1);
    form->SpeedButton(66).Click();
    EXPECT_EQ(h.answersQueued(), 0u) << "no message box";
    EXPECT_EQ(seen.text, form->Texts().Message(104));
    EXPECT_EQ(SelectedLayers(), (std::vector<int>{2, 1, 1, 1}));
}

TEST_F(SelectionButtonsTest, LastRemoveModeAndTheFilterSelections) {
    Start();
    Draw(false);
    form->SpeedButton(77).Click();
    EXPECT_EQ(SelectedLayers(), (std::vector<int>{2})) << "the last entity";
    form->SpeedButton(73).Click();  // filter 2 off: the current layer's entities
    EXPECT_EQ(SelectedLayers(), (std::vector<int>{2, 1, 1, 1}));
    form->SpeedButton(79).Click();
    EXPECT_FALSE(Core().state.addMode);
    form->SpeedButton(66).Click();
    EXPECT_EQ(SelectedLayers(), (std::vector<int>{})) << "removing";
    form->SpeedButton(78).Click();
    EXPECT_TRUE(Core().state.addMode);
    // A filter that is on selects nothing by itself.
    form->ToolButtonRightClick(74, {false, true});
    ASSERT_TRUE(Core().state.filters[select_filter::kSameColour]);
    form->SpeedButton(74).Click();
    EXPECT_EQ(SelectedLayers(), (std::vector<int>{}));
    form->ToolButtonRightClick(74, {false, true});
    EXPECT_FALSE(Core().state.filters[select_filter::kSameColour]) << "Ctrl and the right button flip it back";
}

// The right button alone on the layer, colour and both filters picks what they select by: the
// layer list, the colour list, or the layer list and then the colour list; the filters stay as
// they were. With Ctrl it flips the filter and opens nothing; the other filter buttons open no list.
TEST_F(SelectionButtonsTest, TheRightButtonOnTheLayerAndColourFiltersOpensTheirLists) {
    CopyKit();
    Start();
    SystemVariableImage& image = form->Engine().image;
    std::vector<std::string> captions;
    // Answers the next list: item 'item' clicked twice (made current, then closing the list).
    auto pick = [&](int item) {
        h.answer(winplat::host::ModalKind::Form, "Form2", [&, item](const winplat::host::ModalLoop&) -> std::optional<INT_PTR> {
            captions.emplace_back(picker->Caption());
            const RECT r = picker->Grid().CellRect(item);
            const POINT at = picker->ClientToScreen({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            h.click(at.x, at.y);
            h.advance(1000);  // not a double click
            h.click(at.x, at.y);
            return std::nullopt;
        });
    };
    const std::string layers(form->Texts().Message(31)), colours(form->Texts().Message(12));
    struct Case {
        int button;
        std::vector<std::string> lists;
        int layer, colour;  // current afterwards
    };
    const Case cases[] = {{73, {layers}, 5, 0}, {74, {colours}, 5, 7}, {75, {layers, colours}, 9, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        captions.clear();
        if (c.button == 75) {
            pick(9);
            pick(11);
        } else {
            pick(c.button == 73 ? 5 : 7);
        }
        form->ToolButtonRightClick(c.button, {false, false});
        EXPECT_EQ(captions, c.lists);
        EXPECT_EQ(h.answersQueued(), 0u);
        EXPECT_EQ(image.Integer(CurrentProperties::kFirst), c.layer);
        EXPECT_EQ(image.Integer(CurrentProperties::kFirst + 1), c.colour);
        for (int filter = 0; filter < 6; ++filter) EXPECT_FALSE(Core().state.filters[static_cast<size_t>(filter)]);
    }
    // With Ctrl the filter flips and no list opens (an unexpected picker fails the test).
    for (int button : {73, 74, 75, 76}) {
        form->ToolButtonRightClick(button, {false, true});
        EXPECT_TRUE(Core().state.filters[static_cast<size_t>(button - 71)]) << button;
        form->ToolButtonRightClick(button, {false, true});
        EXPECT_FALSE(Core().state.filters[static_cast<size_t>(button - 71)]) << button;
    }
    captions.clear();
    form->ToolButtonRightClick(76, {false, false});  // no list of its own
    EXPECT_TRUE(captions.empty());
}

TEST_F(SelectionButtonsTest, WindowMethodsStartASelectionStepWithTheirButtonAndPrompt) {
    CopyKit();
    Start();
    struct Case {
        int button;
        uint16_t method;
        int prompt;
    };
    const Case cases[] = {{67, selection_method::kWindow, 106},
                          {69, selection_method::kCrossing, 109},
                          {70, selection_method::kFence, 111}};
    for (const Case& c : cases) {
        form->SpeedButton(c.button).Click();
        EXPECT_TRUE(Steps().SelectionStepActive()) << c.button;
        EXPECT_EQ(Side().Selection().Method(), c.method) << c.button;
        EXPECT_EQ(Steps().Stack().Top().pointsNeeded, 2) << c.button;
        EXPECT_EQ(form->Label1().Caption(), std::string(form->Texts().Message(c.prompt)) + " ") << c.button;
        EXPECT_EQ(form->Drafting().CommandDepth(), 1) << c.button << ": the step waiting took the method";
    }
    form->SpeedButton(68).Click();
    EXPECT_EQ(Side().Selection().Method(), selection_method::kPick);
    EXPECT_EQ(form->Label1().Caption(), std::string(form->Texts().Message(107)) + " ");
    EXPECT_EQ(form->Drafting().CommandDepth(), 1);
}

TEST_F(SelectionButtonsTest, SinglePickInSinglePickModeEndsTheStep) {
    Start();
    form->SpeedButton(68).Click();
    ASSERT_TRUE(Steps().SelectionStepActive());
    form->SpeedButton(68).Click();
    EXPECT_TRUE(Steps().SelectionStepActive()) << "in the usual mode the pick goes on";
    Steps().SetEditButtonsMode(2);
    form->SpeedButton(68).Click();
    EXPECT_EQ(form->Drafting().CommandDepth(), 0) << "the single pick ended";
}

TEST_F(SelectionButtonsTest, LevelRangeAndKindOfTheFilters) {
    Start();
    struct Case {
        int button;
        std::vector<std::string> typed;
        bool taken;
        double first, second;
    };
    const Case cases[] = {
        {71, {"2", "5"}, true, 2, 5},      {71, {"3", "3"}, true, 3, 3},   {71, {"5", "2"}, false, 0, 0},
        {71, {"x", "2"}, false, 0, 0},     {72, {"1.2"}, true, 1, 2},      {72, {"15.9"}, true, 15, 9},
        {72, {"16"}, false, 0, 0},         {72, {"0.5"}, false, 0, 0},     {72, {"1"}, true, 1, 0},
        {72, {"1.96"}, false, 0, 0},      {71, {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SelectionState& state = Core().state;
        state.zLower = -1;
        state.zUpper = -1;
        state.kind = 7;
        state.subKind = 7;
        AnswerDialog(c.typed);
        form->ToolButtonRightClick(c.button, {});
        EXPECT_EQ(h.answersQueued(), 0u);
        const std::string what = std::to_string(c.button) + (c.typed.empty() ? " Esc" : " " + c.typed[0]);
        if (c.button == 71) {
            EXPECT_EQ(state.zLower, c.taken ? c.first : -1) << what;
            EXPECT_EQ(state.zUpper, c.taken ? c.second : -1) << what;
        } else {
            EXPECT_EQ(state.kind, c.taken ? c.first : 7) << what;
            EXPECT_EQ(state.subKind, c.taken ? c.second : 7) << what;
        }
    }
    form->ToolButtonRightClick(71, {false, true});
    EXPECT_TRUE(Core().state.filters[select_filter::kZRange]) << "Ctrl flips instead of asking";
}

TEST_F(SelectionButtonsTest, OrthoAngleAndTheLineCount) {
    Start();
    SystemVariableImage& image = form->Engine().image;
    image.SetByte(66, 1);
    AnswerDialog({"45"});
    form->ToolButtonRightClick(29, {});
    EXPECT_NEAR(image.Double(566), std::numbers::pi / 4, 1e-12);
    EXPECT_EQ(image.Byte(66), 0);
    EXPECT_EQ(image.Byte(67), 1);
    image.SetByte(67, 0);
    AnswerDialog({"45"});
    form->ToolButtonRightClick(29, {});
    EXPECT_EQ(image.Byte(67), 0) << "the same angle changes nothing";

    struct Case {
        const char* typed;
        int limit;
    };
    const Case cases[] = {{"1", 1}, {"255", 255}, {"0", 9}, {"256", 9}, {"-3", 9}, {"x", 9}};
    for (const Case& c : cases) {
        Steps().settings.vertexLimit = 9;
        AnswerDialog({c.typed});
        form->ToolButtonRightClick(56, {});
        EXPECT_EQ(Steps().settings.vertexLimit, c.limit) << c.typed;
    }
}

// While a selection step waits, the selection keys act as the buttons: K (key 1) selects all,
// Ctrl with T (key 7) flips the kind filter, P (key 12) takes the last entity, minus (key 14)
// turns to removing. Outside a selection step the keys are letters for the command line.
TEST_F(SelectionButtonsTest, SelectionKeysActAsTheButtons) {
    Start();
    Draw(false);
    form->HotKeys().selectionKeyMode = 1;
    h.key('K');
    EXPECT_EQ(SelectedLayers(), (std::vector<int>{})) << "no selection step waits";
    form->SpeedButton(68).Click();
    ASSERT_TRUE(Steps().SelectionStepActive());
    h.key('P');
    EXPECT_EQ(SelectedLayers(), (std::vector<int>{2}));
    h.key('K');
    EXPECT_EQ(SelectedLayers(), (std::vector<int>{2, 1, 1, 1, 3}));
    h.key('T', winplat::test::kCtrl);
    EXPECT_TRUE(Core().state.filters[select_filter::kKind]);
    h.key(109);
    EXPECT_FALSE(Core().state.addMode);
}

// The window-selection button pressed while a zoom window waits for its first corner gives the
// step the point under the cursor as the kept first corner of its window.
TEST_F(SelectionButtonsTest, WindowSelectionButtonGivesTheWaitingStepThePointUnderTheCursor) {
    Start();
    form->SpeedButton(11).Click();  // zoom window: two corners
    ASSERT_TRUE(form->Drafting().CommandActive());
    const POINT at = form->PaintBox1().ClientToScreen({120, 90});
    h.mouseMove(at.x, at.y);
    const Point expected = Side().TrackedPointAt(120, 90);
    ASSERT_FALSE(Steps().Stack().Top().cornerPending);
    form->SpeedButton(41).Click();
    EXPECT_TRUE(Steps().Stack().Top().cornerPending) << "the first corner of the window is kept";
    EXPECT_DOUBLE_EQ(Steps().Stack().Top().first.x, expected.x);
    EXPECT_DOUBLE_EQ(Steps().Stack().Top().first.y, expected.y);
}

}  // namespace
}  // namespace linework
