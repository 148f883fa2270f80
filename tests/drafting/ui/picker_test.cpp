// The picker form's pick lists, clicked through the harness as a user clicks them: the view
// rotation cells, the layer switches and the drag that hides, the item lists that close on their
// current item, widths within a range, the bitmap grid, the script words and buttons that open
// them; a golden of each kind.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "drawing/angles.h"
#include "drawing/layer_table.h"
#include "script/runtime_services.h"
#include "ui/main_form_fixture.h"
#include "ui/picker_rules.h"

namespace linework {
namespace {

using test::MainFormTest;
using winplat::host::ModalKind;
using winplat::host::ModalLoop;

constexpr double kDegree = kPi / 180;

struct PickerTest : MainFormTest {
    SystemVariableImage& Image() { return form->Engine().image; }
    uint32_t LayerWord(int layer) { return static_cast<uint32_t>(Image().Integer(LayerTable::kFirstWord + layer)); }
    bool Hidden(int layer) { return (LayerWord(layer) & layer_flag::kHidden) != 0; }
    bool Locked(int layer) { return (LayerWord(layer) & layer_flag::kLocked) != 0; }
    void SetHiddenBit(int layer, bool hidden) {
        const uint32_t word = LayerWord(layer);
        Image().SetInteger(LayerTable::kFirstWord + layer,
                           static_cast<int32_t>(hidden ? word | layer_flag::kHidden : word & ~layer_flag::kHidden));
    }

    // The screen point of a cell's centre on the picker showing now.
    POINT CellPoint(int cell) {
        const RECT r = picker->Grid().CellRect(cell);
        return picker->ClientToScreen({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    void ClickCell(int cell) {
        const POINT at = CellPoint(cell);
        h.click(at.x, at.y);
    }
    void RotationClick(int row, int column) { ClickCell(row * kRotationColumns + column); }

    // Does 'inside' while the picker shows; a picker still open afterwards is closed with Esc.
    // 'stillOpen' (when given) tells whether it was.
    void WhileOpen(std::function<void()> inside, bool* stillOpen = nullptr) {
        h.answer(ModalKind::Form, "Form2", [this, inside, stillOpen](const ModalLoop&) -> std::optional<INT_PTR> {
            inside();
            const bool open = picker->GetModalResult() == winforms::mrNone;
            if (stillOpen) *stillOpen = open;
            if (open) h.key(VK_ESCAPE);
            return std::nullopt;
        });
    }
    void Golden(const char* name) {
        EXPECT_TRUE(h.expectImage(h.windowImage(picker->Handle(), false), name));
    }
    void Run(const std::string& lines) {
        WriteFile("T.LKP", lines + "\r\nstop\r\n");
        ASSERT_TRUE(form->RunScriptFile("T"));
    }
};

// ">>" three times and "<" once turn an angle by 44 degrees; the view stays turned and is drawn
// so once the picker closes.
TEST_F(PickerTest, FifteenDegreeStepsAndOneDegreeBackTurnEachAngle) {
    CopyKit();
    Start();
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        for (int i = 0; i < 3; ++i) Image().SetDouble(pick::kViewAngleFirst + i, 0);
        WhileOpen([&] {
            for (int i = 0; i < 3; ++i) RotationClick(1, column);
            RotationClick(4, column);
        });
        form->SpeedButton(54).Click();
        h.pump();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Image().Double(pick::kViewAngleFirst + i), i == column ? 44 * kDegree : 0, 1e-12) << i;
    }
}

// The standard views set the angles; "XY" on a plan view closes the picker, and a picker closed
// without a change leaves the view as it was.
TEST_F(PickerTest, StandardViewCellsAndClosingOnTheCurrentOne) {
    CopyKit();
    Start();
    bool open = false;
    WhileOpen([&] {
        RotationClick(3, 3);
        RotationClick(3, 3);
    }, &open);
    form->SpeedButton(54).Click();
    EXPECT_TRUE(open) << "XYZ is no standard view that closes";
    EXPECT_NEAR(Image().Double(pick::kViewAngleFirst), -45 * kDegree, 1e-12);
    EXPECT_NEAR(Image().Double(pick::kViewAngleFirst + 2), 225 * kDegree, 1e-12);

    WhileOpen([&] { RotationClick(1, 3); }, &open);  // XZ: the view was XYZ, so it stays open
    form->SpeedButton(54).Click();
    EXPECT_TRUE(open);
    EXPECT_DOUBLE_EQ(Image().Double(pick::kViewAngleFirst), -kHalfPi);
    EXPECT_EQ(Image().Double(pick::kViewAngleFirst + 2), 0);

    WhileOpen([&] { RotationClick(1, 3); }, &open);  // XZ again: it is the view kind now
    form->SpeedButton(54).Click();
    EXPECT_FALSE(open) << "the current standard view closes the picker";
    EXPECT_DOUBLE_EQ(Image().Double(pick::kViewAngleFirst), -kHalfPi);

    WhileOpen([&] {
        RotationClick(0, 3);
        RotationClick(0, 3);
    }, &open);
    form->SpeedButton(54).Click();
    EXPECT_FALSE(open);
    EXPECT_EQ(Image().Double(pick::kViewAngleFirst), 0);

    Image().SetDouble(pick::kViewDistance, 500);
    WhileOpen([&] { RotationClick(4, 3); });
    form->SpeedButton(54).Click();
    EXPECT_EQ(Image().Double(pick::kViewDistance), -500) << "the display switch changes its sign";
}

TEST_F(PickerTest, ViewRotationPickerLooks) {
    CopyKit();
    Start();
    Image().SetDouble(pick::kViewAngleFirst, -45 * kDegree);
    Image().SetDouble(pick::kViewAngleFirst + 2, 225 * kDegree);
    form->Drafting().UpdateViewTransform();
    WhileOpen([&] { Golden("picker_rotation"); });
    form->ShowPickList(pick::kRotation);
}

// Right button alone: the first cell's hidden state goes to every cell the drag enters, both
// ways round.
TEST_F(PickerTest, ARightDragOverFourLayersGivesThemTheFirstOnesHiddenState) {
    CopyKit();
    Start();
    for (bool startHidden : {false, true}) {
        SCOPED_TRACE(startHidden);
        for (int layer = 20; layer <= 24; ++layer) SetHiddenBit(layer, startHidden ? layer != 21 : layer == 22);
        WhileOpen([&] {
            const POINT a = CellPoint(20), d = CellPoint(23);
            winplat::testing::mouseMove(a.x, a.y);
            winplat::testing::mouseButton(winplat::host::MouseButton::Right, true);
            h.pump();
            for (int cell = 21; cell <= 23; ++cell) {
                const POINT at = CellPoint(cell);
                winplat::testing::mouseMove(at.x, at.y);
                h.pump();
            }
            EXPECT_EQ(CellPoint(23).x, d.x);
            winplat::testing::mouseButton(winplat::host::MouseButton::Right, false);
            h.pump();
            const POINT after = CellPoint(24);
            winplat::testing::mouseMove(after.x, after.y);
            h.pump();
        });
        form->ShowPickList(pick::kLayers);
        for (int layer = 20; layer <= 23; ++layer) EXPECT_EQ(Hidden(layer), !startHidden) << layer;
        EXPECT_EQ(Hidden(24), startHidden) << "the drag ended before layer 24";
    }
}

// Alt toggles the lock, Ctrl the hidden bit, with the right button to the end of the row; a plain
// click makes a layer current with its own properties, and a click on the current one closes.
TEST_F(PickerTest, LayerSwitchesAndTheCurrentLayer) {
    CopyKit();
    Start();
    Image().SetInteger(CurrentProperties::kFirst + CurrentProperties::Colour, 5);
    Image().SetInteger(CurrentProperties::kFirst + CurrentProperties::LineType, 2);
    bool open = false;
    WhileOpen([&] {
        winplat::testing::keyDown(VK_MENU);
        ClickCell(3);
        winplat::testing::keyUp(VK_MENU);
        winplat::testing::keyDown(VK_CONTROL);
        ClickCell(4);
        const POINT at = CellPoint(29);
        h.rightClick(at.x, at.y);
        winplat::testing::keyUp(VK_CONTROL);
        h.pump();
    }, &open);
    form->ShowPickList(pick::kLayers);
    EXPECT_TRUE(open);
    EXPECT_TRUE(Locked(3));
    EXPECT_FALSE(Hidden(3));
    EXPECT_TRUE(Hidden(4));
    EXPECT_FALSE(Locked(4));
    EXPECT_FALSE(Hidden(28));
    for (int layer = 29; layer <= 31; ++layer) EXPECT_TRUE(Hidden(layer)) << layer;
    EXPECT_FALSE(Hidden(32)) << "the row ends at 31";
    EXPECT_EQ(Image().Integer(CurrentProperties::kFirst), 0) << "switches leave the current layer";

    WhileOpen([&] { ClickCell(7); }, &open);
    EXPECT_EQ(form->ShowPickList(pick::kLayers), 7);
    EXPECT_TRUE(open);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Image().Integer(CurrentProperties::kFirst + i), 0) << i;

    WhileOpen([&] { ClickCell(7); }, &open);
    form->ShowPickList(pick::kLayers);
    EXPECT_FALSE(open) << "the current layer closes the list";
}

TEST_F(PickerTest, LayerPickerLooks) {
    CopyKit();
    Start();
    Run("line 0 0 10 10");
    Image().SetInteger(CurrentProperties::kFirst, 2);
    Run("line 0 0 5 5");
    SetHiddenBit(5, true);
    Image().SetInteger(LayerTable::kFirstWord + 6, static_cast<int32_t>(LayerWord(6) | layer_flag::kLocked));
    WhileOpen([&] { Golden("picker_layers"); });
    form->ShowPickList(pick::kLayers);
}

// Colours, widths, line styles and line types: another item becomes current and the list stays;
// the current one closes it without a change.
TEST_F(PickerTest, AnItemListClosesOnItsCurrentItemWithoutAChange) {
    CopyKit();
    Start();
    struct Case {
        int kind;
        int first, second;
    };
    for (const Case& c : {Case{pick::kColours, 4, 9}, Case{pick::kWidths, 3, 17}, Case{pick::kLineStyles, 2, 40},
                          Case{pick::kLineTypes, 1, 6}}) {
        SCOPED_TRACE(c.kind);
        const int32_t variable = CurrentItemVariable(c.kind);
        Image().SetInteger(variable, c.first);
        bool open = false;
        WhileOpen([&] { ClickCell(c.first); }, &open);
        EXPECT_EQ(form->ShowPickList(c.kind), c.first);
        EXPECT_FALSE(open);
        EXPECT_EQ(Image().Integer(variable), c.first);

        WhileOpen([&] { ClickCell(c.second); }, &open);
        EXPECT_EQ(form->ShowPickList(c.kind), c.second);
        EXPECT_TRUE(open) << "another item leaves the list open";
        EXPECT_EQ(Image().Integer(variable), c.second);
    }
}

TEST_F(PickerTest, ItemPickersLook) {
    CopyKit();
    Start();
    Image().SetInteger(CurrentItemVariable(pick::kColours), 12);
    Image().SetInteger(CurrentItemVariable(pick::kWidths), 3);
    Image().SetInteger(CurrentItemVariable(pick::kLineStyles), 1);
    Image().SetInteger(CurrentItemVariable(pick::kLineTypes), 2);
    struct Case {
        int kind;
        const char* golden;
    };
    for (const Case& c : {Case{pick::kColours, "picker_colours"}, Case{pick::kWidths, "picker_widths"},
                          Case{pick::kLineStyles, "picker_line_styles"}, Case{pick::kLineTypes, "picker_line_types"}}) {
        SCOPED_TRACE(c.golden);
        std::string caption;
        WhileOpen([&] {
            caption = picker->Caption();
            Golden(c.golden);
        });
        form->ShowPickList(c.kind);
        EXPECT_FALSE(caption.empty());
    }
}

// The message box is the same form's last kind.
TEST_F(PickerTest, MessageBoxLooks) {
    CopyKit();
    Start();
    h.answer(ModalKind::Form, "Form2", [&](const ModalLoop&) -> std::optional<INT_PTR> {
        Golden("picker_message_box");
        picker->Buttons(2).Click();
        return std::nullopt;
    });
    EXPECT_EQ(form->Boxes().AskConfirmation("Ulo\x9eit v\xfdkres?", "Dotaz"), 2);
}

// Kind 6 offers only its range, gives the width chosen by a second click and keeps the current
// width; Esc chooses none.
TEST_F(PickerTest, WidthsWithinARange) {
    CopyKit();
    Start();
    const int32_t width = CurrentItemVariable(pick::kWidths);
    Image().SetInteger(width, 2);
    bool open = false;
    WhileOpen([&] {
        ClickCell(4);   // below the range
        ClickCell(21);  // above it
        ClickCell(2);   // the current width, outside the range: ignored too
    }, &open);
    EXPECT_EQ(form->ShowPickList(pick::kWidthRange, 5, 20), -1);
    EXPECT_TRUE(open);

    for (int edge : {5, 20}) {
        WhileOpen([&] {
            ClickCell(edge);
            ClickCell(edge);
        }, &open);
        EXPECT_EQ(form->ShowPickList(pick::kWidthRange, 5, 20), edge);
        EXPECT_FALSE(open);
        EXPECT_EQ(Image().Integer(width), 2) << "the current width stays";
    }
    WhileOpen([&] { Golden("picker_width_range"); });
    form->ShowPickList(pick::kWidthRange, 5, 20);
    EXPECT_EQ(picker->Grid().rows, 2) << "rows enough for widths up to 20";
}

// A click answers its column and row; the cursor starts on the preselected cell.
TEST_F(PickerTest, TheBitmapGridAnswersTheCellClicked) {
    Start();
    winforms::Bitmap bitmap(120, 60);
    bitmap.GetCanvas().GetBrush().SetColor(RGB(255, 255, 200));
    bitmap.GetCanvas().FillRect({0, 0, 120, 60});
    bitmap.GetCanvas().GetBrush().SetColor(RGB(0, 120, 200));
    bitmap.GetCanvas().FillRect({40, 20, 80, 40});
    POINT cursor{};
    form->Engine().image.SetInteger(kStatusWordElement, 5);
    h.answer(ModalKind::Form, "Form2", [&](const ModalLoop&) -> std::optional<INT_PTR> {
        cursor = picker->ScreenToClient(winforms::Mouse::CursorPos());
        Golden("picker_bitmap_grid");
        picker->SetBounds(30, 40, picker->Width(), picker->Height());  // the user moves it
        const POINT at = picker->ClientToScreen({119, 41});
        h.click(at.x, at.y);
        return std::nullopt;
    });
    const std::optional<POINT> answer = picker->ShowBitmapPicker(bitmap, 3, 3, RGB(255, 255, 255), POINT{2, 3});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->x, 3);
    EXPECT_EQ(answer->y, 3);
    EXPECT_EQ(cursor.x, 60);
    EXPECT_EQ(cursor.y, 50);
    EXPECT_EQ(form->Engine().image.Integer(kStatusWordElement), 0);

    POINT place{};
    h.answer(ModalKind::Form, "Form2", [&](const ModalLoop&) -> std::optional<INT_PTR> {
        place = {picker->Left(), picker->Top()};
        const POINT at = picker->ClientToScreen({39, 40});
        h.click(at.x, at.y);
        return std::nullopt;
    });
    const std::optional<POINT> second = picker->ShowBitmapPicker(bitmap, 3, 3, RGB(255, 255, 255), std::nullopt);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->x, 1);
    EXPECT_EQ(second->y, 3);
    EXPECT_EQ(place.x, 30) << "the picker opens where it was left";
    EXPECT_EQ(place.y, 40);

    h.answer(ModalKind::Form, "Form2", [&](const ModalLoop&) -> std::optional<INT_PTR> {
        h.key(VK_ESCAPE);
        return std::nullopt;
    });
    EXPECT_FALSE(picker->ShowBitmapPicker(bitmap, 3, 3, 0, std::nullopt).has_value());
}

// The script words open their lists; other forms of "dlg" go on to the words added before.
TEST_F(PickerTest, DlgWordsOpenTheirPickLists) {
    CopyKit();
    Start();
    struct Case {
        const char* word;
        int kind;
    };
    for (const Case& c : {Case{"layer", pick::kLayers}, Case{"color", pick::kColours}, Case{"width", pick::kWidths},
                          Case{"sline", pick::kLineStyles}, Case{"tline", pick::kLineTypes}}) {
        SCOPED_TRACE(c.word);
        std::string caption;
        WhileOpen([&] {
            caption = picker->Caption();
            ClickCell(6);
        });
        // The script reads the choice on its next line (script numbers of integers start at 69).
        Run(std::string("dlg ") + c.word + "\r\nA = sv " + std::to_string(69 + CurrentItemVariable(c.kind)));
        EXPECT_EQ(form->Engine().LastError(), "");
        EXPECT_EQ(Image().Integer(CurrentItemVariable(c.kind)), 6);
        EXPECT_EQ(form->Engine().variables.Letter('A'), 6);
        EXPECT_EQ(caption, std::string(form->Texts().Message(c.kind == pick::kLayers ? 31 : 6 + 3 * c.kind)));
    }
    AnswerBox(1);  // the error box
    Run("dlg colour");
    EXPECT_NE(form->Engine().LastError(), "") << "an unknown form without other dlg words";
    Run("dlg color 3 get A");
    EXPECT_EQ(form->Engine().LastError(), "") << "a longer color form is the colour table's entry, not a pick list";
}

TEST_F(PickerTest, OtherDlgFormsGoToTheWordsAddedBefore) {
    std::vector<std::string> handed;
    Start(nullptr, [&handed](MainForm& made) {
        made.Engine().AddCommand("dlg", [&handed](ScriptEngine& engine) {
            handed.emplace_back(engine.Words()[1].text);
            return ScriptEngine::CommandResult::Next;
        });
    });
    WhileOpen([] {});
    Run("dlg null\r\ndlg color 3 get A\r\ndlg width");
    EXPECT_EQ(form->Engine().LastError(), "");
    EXPECT_EQ(handed, (std::vector<std::string>{"null", "color"}));
}

// Preset A unset says so; Ctrl with the right button stores the current properties, a click
// brings them back, and storing the same again empties the preset.
TEST_F(PickerTest, PropertyPresetsStoreRecallAndClear) {
    CopyKit();
    Start();
    auto setCurrent = [&](std::array<int32_t, 5> values) {
        for (int i = 0; i < 5; ++i) Image().SetInteger(CurrentProperties::kFirst + i, values[static_cast<size_t>(i)]);
    };
    auto current = [&] {
        std::array<int32_t, 5> values{};
        for (int i = 0; i < 5; ++i) values[static_cast<size_t>(i)] = Image().Integer(CurrentProperties::kFirst + i);
        return values;
    };
    BoxSeen& seen = AnswerBox(1);
    form->ToolButtonClick(31, {});
    EXPECT_EQ(seen.text, std::string(form->Texts().Message(62)));

    setCurrent({3, 4, 5, 1, 2});
    form->ToolButtonRightClick(40, {false, false});  // without Ctrl: nothing
    form->ToolButtonRightClick(31, {false, true});
    setCurrent({0, 0, 0, 0, 0});
    form->ToolButtonClick(31, {});
    EXPECT_EQ(current(), (std::array<int32_t, 5>{3, 4, 5, 1, 2}));

    BoxSeen& second = AnswerBox(1);
    form->ToolButtonClick(40, {});
    EXPECT_EQ(second.text, std::string(form->Texts().Message(62))) << "J was not stored";

    form->ToolButtonRightClick(31, {false, true});  // the same properties: emptied
    setCurrent({9, 9, 9, 0, 0});
    BoxSeen& third = AnswerBox(1);
    form->ToolButtonClick(31, {});
    EXPECT_EQ(third.text, std::string(form->Texts().Message(62)));
    EXPECT_EQ(current(), (std::array<int32_t, 5>{9, 9, 9, 0, 0}));
}

// The top panel's fields open their lists; the layer field switches the current layer's lock
// with Alt and its visibility with Ctrl, and opens the layer list without either.
TEST_F(PickerTest, TheTopPanelFieldsOpenTheirLists) {
    CopyKit();
    Start();
    auto clickField = [&](const char* name) {
        const RECT r = ScreenRect(*dynamic_cast<winforms::Control*>(form->FindComponent(name)));
        h.advance(1000);  // not a double click
        h.click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    struct Case {
        const char* field;
        int caption;
    };
    for (const Case& c : {Case{"Label3", 12}, Case{"Panel1", 12}, Case{"Label4", 15}, Case{"Image1", 15},
                          Case{"Label5", 18}, Case{"Image2", 18}, Case{"Label6", 21}, Case{"Image3", 21},
                          Case{"Label7", 31}}) {
        SCOPED_TRACE(c.field);
        std::string caption;
        WhileOpen([&] { caption = picker->Caption(); });
        clickField(c.field);
        EXPECT_EQ(caption, std::string(form->Texts().Message(c.caption)));
    }
    Image().SetInteger(CurrentProperties::kFirst, 9);
    winplat::testing::keyDown(VK_CONTROL);
    clickField("Label7");
    winplat::testing::keyUp(VK_CONTROL);
    h.pump();
    EXPECT_TRUE(Hidden(9));
    EXPECT_FALSE(Locked(9));
    // Alt held for the click is its modifier: letting it go afterwards opens no menu.
    winplat::testing::keyDown(VK_MENU);
    clickField("Label7");
    winplat::testing::keyUp(VK_MENU);
    h.pump();
    EXPECT_TRUE(Locked(9));
    EXPECT_TRUE(Hidden(9));
    EXPECT_EQ(h.answersQueued(), 0u);
}

// A list opened with the mouse (top panel fields, the filter buttons' right button, Ctrl with the
// right button on the drawing) is its hook script's when the program folder has that script; a
// list without one opens itself.
TEST_F(PickerTest, AHookScriptStandsInForTheListTheMouseOpens) {
    CopyKit();
    Start();
    auto fieldClick = [&](const char* name) {
        const RECT r = ScreenRect(*dynamic_cast<winforms::Control*>(form->FindComponent(name)));
        h.advance(1000);  // not a double click
        h.click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        h.pump();
    };
    auto ctrlRightOnDrawing = [&] {
        const RECT r = ScreenRect(form->PaintBox1());
        winplat::testing::keyDown(VK_CONTROL);
        h.advance(1000);
        h.rightClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        winplat::testing::keyUp(VK_CONTROL);
        h.pump();
    };
    struct Case {
        const char* what;
        std::function<void()> open;
        std::vector<int> lists;  // captions of the lists that open
        int layer, colour;       // current afterwards
    };
    const std::vector<Case> withoutHooks = {
        {"Label3", [&] { fieldClick("Label3"); }, {12}, 0, 0},
        {"73", [&] { form->ToolButtonRightClick(73, {false, false}); }, {31}, 0, 0},
        {"drawing", ctrlRightOnDrawing, {31}, 0, 0},
    };
    const std::vector<Case> withHooks = {
        {"Label3", [&] { fieldClick("Label3"); }, {}, 0, 9},
        {"Label7", [&] { fieldClick("Label7"); }, {}, 4, 0},
        {"74", [&] { form->ToolButtonRightClick(74, {false, false}); }, {}, 0, 9},
        {"75", [&] { form->ToolButtonRightClick(75, {false, false}); }, {}, 4, 9},
        {"drawing", ctrlRightOnDrawing, {}, 4, 0},
        {"Label4 (no hook)", [&] { fieldClick("Label4"); }, {15}, 0, 0},
    };
    auto run = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Image().SetInteger(CurrentProperties::kFirst, 0);
            Image().SetInteger(CurrentProperties::kFirst + 1, 0);
            std::vector<std::string> seen, expected;
            for (int caption : c.lists) {
                expected.emplace_back(form->Texts().Message(caption));
                WhileOpen([&] { seen.push_back(picker->Caption()); });
            }
            c.open();
            EXPECT_EQ(seen, expected);
            EXPECT_EQ(h.answersQueued(), 0u);
            EXPECT_EQ(Image().Integer(CurrentProperties::kFirst), c.layer);
            EXPECT_EQ(Image().Integer(CurrentProperties::kFirst + 1), c.colour);
        }
    };
    run(withoutHooks);
    WriteFile("TOPLAYER.LKP", "sv 702 4\r\nstop\r\n");
    WriteFile("TOPCOLOR.LKP", "sv 703 9\r\nstop\r\n");
    run(withHooks);
}

// What the form asks of the drawing side around a pick list: the view recomputed after each
// rotation click, the drawing drawn again only when the view or the layers changed, the panels
// refreshed after the property lists.
struct CountingDrafting : test::RecordingDrafting {
    int regenerations = 0, viewUpdates = 0, panelRefreshes = 0;
    void RegenerateDrawing() override { ++regenerations; }
    void UpdateViewTransform() override { ++viewUpdates; }
    void RefreshPanels() override { ++panelRefreshes; }
};

// The main form's own paint after a list closes draws the drawing too, so each case counts the
// regenerations beyond those of the same list left without a change.
TEST_F(PickerTest, TheDrawingIsDrawnAgainOnlyWhenTheListChangedIt) {
    CountingDrafting drafting;
    CopyKit();
    Start(&drafting);
    Image().SetDouble(kCurrentViewDouble, 1);  // a usable view to remember
    struct Case {
        const char* what;
        int kind;
        std::function<void()> inside;
        int extraRegenerations, viewUpdates, panelRefreshes;
    };
    auto hideLayer3 = [&] {
        const POINT at = CellPoint(3);
        winplat::testing::keyDown(VK_CONTROL);
        h.click(at.x, at.y);
        winplat::testing::keyUp(VK_CONTROL);
    };
    const Case cases[] = {
        {"rotation unchanged (put back)", pick::kRotation, [] {}, 0, 1, 0},
        {"rotation turned", pick::kRotation, [&] { RotationClick(0, 0); RotationClick(0, 1); }, 1, 2, 0},
        {"layers unchanged", pick::kLayers, [] {}, 0, 0, 1},
        {"a layer hidden", pick::kLayers, hideLayer3, 1, 0, 1},
        {"colours", pick::kColours, [&] { ClickCell(4); }, 0, 0, 1},
        {"line types", pick::kLineTypes, [&] { ClickCell(3); }, 0, 0, 1},
        {"widths in a range", pick::kWidthRange, [&] { ClickCell(4); }, 0, 0, 0},
    };
    auto open = [&](int kind, const std::function<void()>& inside) {
        drafting.regenerations = drafting.viewUpdates = drafting.panelRefreshes = 0;
        WhileOpen(inside);
        if (kind == pick::kRotation) {
            form->ToolButtonClick(54, {});
        } else {
            form->ShowPickList(kind, 0, 10);
        }
        h.pump();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.kind, [] {});
        const int baseline = drafting.regenerations;
        open(c.kind, c.inside);
        EXPECT_EQ(drafting.regenerations - baseline, c.extraRegenerations);
        EXPECT_EQ(drafting.viewUpdates, c.viewUpdates);
        EXPECT_EQ(drafting.panelRefreshes, c.panelRefreshes);
    }
}

// The list's top-right corner goes to the cursor, kept on the screen; the cursor moves along.
// A hook script that stands in for a list changes the current properties as the list would, so
// the top panel is refreshed after it, once.
TEST_F(PickerTest, TheTopPanelIsRefreshedAfterAHookScriptStoodInForAList) {
    CountingDrafting drafting;
    CopyKit();
    Start(&drafting);
    WriteFile("TOPWIDTH.LKP", "sv 704 3\r\nstop\r\n");
    const RECT r = ScreenRect(*dynamic_cast<winforms::Control*>(form->FindComponent("Label4")));
    h.advance(1000);
    h.pump();
    const int before = drafting.panelRefreshes;
    h.click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    h.pump();
    EXPECT_EQ(Image().Integer(CurrentItemVariable(pick::kWidths)), 3);
    EXPECT_EQ(drafting.panelRefreshes, before + 1);
}

TEST(PickListPlaceTest, KeptOnTheScreenWithTheCursorAlong) {
    struct Case {
        POINT cursor;
        POINT form, moved;
    };
    const SIZE size{100, 80}, screen{800, 600};
    const Case cases[] = {
        {{300, 200}, {200, 200}, {300, 200}},
        {{100, 200}, {0, 200}, {100, 200}},   // left edge exactly at 0
        {{99, 200}, {0, 200}, {100, 200}},    // it would go below 0
        {{300, 520}, {200, 520}, {300, 520}},  // bottom exactly at the screen's
        {{300, 521}, {200, 520}, {300, 520}},  // moved up by one
        {{50, 590}, {0, 520}, {100, 520}},
    };
    for (const Case& c : cases) {
        const PickListPlace place = PlacePickList(c.cursor, size, screen);
        EXPECT_EQ(place.form.x, c.form.x) << c.cursor.x << "," << c.cursor.y;
        EXPECT_EQ(place.form.y, c.form.y) << c.cursor.x << "," << c.cursor.y;
        EXPECT_EQ(place.cursor.x, c.moved.x) << c.cursor.x << "," << c.cursor.y;
        EXPECT_EQ(place.cursor.y, c.moved.y) << c.cursor.x << "," << c.cursor.y;
    }
}

}  // namespace
}  // namespace linework
