// The drawing edited with the kit's menus, its buttons and the mouse alone, as a person does it on
// the headless screen: a click picks what lies under it (a click on nothing begins a window, Shift
// takes out, Esc lets go) and the selected show in the selection colour at once; every edit of the
// selection and its undo show at once; each step of the menus and buttons takes its points by click
// as its prompt says, never from a click outside the drawing; the menus reach dimensions, hatches,
// turning and scaling, and a text reads at the zoom it is written at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "drawing/entity_dump.h"
#include "ui/form_commands.h"
#include "ui/form_script_services.h"
#include "ui/main_form_fixture.h"
#include "ui/simple_drafting.h"
#include "winplat/cp1250.h"

namespace linework {
namespace {

using winplat::host::ModalKind;
using winplat::host::ModalLoop;
using winplat::host::MouseButton;

// The three figures the tests work on, at the start-up view (one unit a pixel, the origin at the
// paint box's bottom-left corner): a line low down, a slanted line and a circle to the right.
constexpr char kFigures[] = "line 40 40 140 40; line 200 200 300 260; circle 320 100 30";
constexpr char kLowLine[] = "(40,40) (140,40)";
constexpr char kSlantedLine[] = "(200,200) (300,260)";
constexpr char kCircle[] = "centre=(320,100)";

struct MouseEditingTest : test::MainFormTest {
    void SetUp() override {
        CopyKit();
        Start();
        Run(kFigures);
    }
    int Bottom() { return form->PaintBox1().Height() - 1; }
    // The screen point of world (x, y) at the start-up view.
    POINT Screen(int x, int y) { return form->PaintBox1().ClientToScreen({x, Bottom() - y}); }
    void MoveTo(int x, int y) {
        const POINT at = Screen(x, y);
        h.mouseMove(at.x, at.y);
        h.pump();
    }
    void Press(MouseButton button) {
        winplat::testing::mouseButton(button, true);
        winplat::testing::mouseButton(button, false);
    }
    void Click(int x, int y, MouseButton button = MouseButton::Left, bool shift = false) {
        MoveTo(x, y);
        if (shift) winplat::testing::keyDown(VK_SHIFT);
        Press(button);
        if (shift) winplat::testing::keyUp(VK_SHIFT);
        h.pump();
    }
    // The click a waiting step of a menu item gets (queued before the item is clicked).
    void StepClick(int x, int y, MouseButton button = MouseButton::Left) {
        h.answer(ModalKind::Form, kStepWaitName, [this, x, y, button](const ModalLoop&) -> std::optional<INT_PTR> {
            const POINT at = Screen(x, y);
            h.mouseMove(at.x, at.y);
            Press(button);
            return std::nullopt;
        });
    }
    void Menu(int top, int item) {
        form->MenuItemAt(top, item).Click();
        h.pump();
        EXPECT_EQ(form->Engine().LastError(), "") << "menu " << top << " " << item;
        EXPECT_EQ(h.answersQueued(), 0u) << "menu " << top << " " << item;
    }
    void Button(int n) {
        form->SpeedButton(n).Click();
        h.pump();
    }
    void Run(const std::string& lines) {
        WriteFile("T.LKP", lines + "\r\nstop\r\n");
        ASSERT_TRUE(form->RunScriptFile("T"));
        ASSERT_EQ(form->Engine().LastError(), "");
        h.pump();
    }
    std::string Dump() { return DumpDrawing(form->Engine().drawing); }
    // The dump's line of the entity that shows 'what', "" when none does.
    std::string EntityLine(const std::string& what) {
        std::istringstream in(Dump());
        for (std::string line; std::getline(in, line);)
            if (line.find(what) != std::string::npos) return line;
        return {};
    }
    bool Selected(const std::string& what) {
        const std::string line = EntityLine(what);
        const size_t flags = line.find("flags=0x");
        return flags != std::string::npos && (std::stoi(line.substr(flags + 8, 2), nullptr, 16) & 0x01) != 0;
    }
    bool Erased(const std::string& what) {
        const std::string line = EntityLine(what);
        const size_t flags = line.find("flags=0x");
        return flags != std::string::npos && (std::stoi(line.substr(flags + 8, 2), nullptr, 16) & 0x08) != 0;
    }
    winplat::test::Image Shot() {
        MoveTo(380, 340);  // the cross-hair away from the figures
        return winplat::test::crop(h.screenshot(), ScreenRect(form->PaintBox1()));
    }
    // Pixels of the selection colour (red) in the paint box.
    int SelectionPixels() {
        const winplat::test::Image shot = Shot();
        int n = 0;
        for (uint32_t pixel : shot.pixels) n += (pixel & 0xFFFFFF) == 0xFF0000u;
        return n;
    }
    // What the screen shows now against the drawing drawn afresh (the regenerate button).
    void ExpectScreenIsTheDrawing(const std::string& what) {
        const winplat::test::Image now = Shot();
        Button(16);
        EXPECT_TRUE(now == Shot()) << what << ": the screen still showed the drawing as it was";
    }
};

// ---------------------------------------------------------------- picking

TEST_F(MouseEditingTest, AClickPicksWhatLiesUnderItAndShowsItSelectedAtOnce) {
    ASSERT_EQ(SelectionPixels(), 0);
    Click(90, 41);  // a pixel above the low line: within the pick box
    EXPECT_TRUE(Selected(kLowLine));
    EXPECT_FALSE(Selected(kSlantedLine));
    EXPECT_FALSE(form->Drafting().CommandActive()) << "one pick ends the selection";
    const int red = SelectionPixels();
    EXPECT_GE(red, 90) << "the line is red without a redraw asked for";
    ExpectScreenIsTheDrawing("the pick");

    Click(250, 230);  // on the slanted line: added to the selection
    EXPECT_TRUE(Selected(kLowLine));
    EXPECT_TRUE(Selected(kSlantedLine));
    EXPECT_GT(SelectionPixels(), red);

    Click(90, 41, MouseButton::Left, true);  // Shift takes the line out again
    EXPECT_FALSE(Selected(kLowLine));
    EXPECT_TRUE(Selected(kSlantedLine));

    form->Edit1().SetFocus();
    h.key(VK_ESCAPE);  // Esc lets go of all
    h.pump();
    EXPECT_FALSE(Selected(kSlantedLine));
    EXPECT_EQ(SelectionPixels(), 0);
}

// A click on nothing is a window's first corner; the second click selects by the window: above
// the first a crossing window (what lies inside it or crosses it), at or below it a fence (what
// crosses the line between the two clicks).
TEST_F(MouseEditingTest, AClickOnNothingBeginsAWindowThatSelects) {
    struct Case {
        const char* name;
        POINT first, second;
        bool low, slanted, circle;
    };
    const Case cases[] = {
        {"round the low line", {30, 20}, {150, 60}, true, false, false},
        {"over part of the slanted line and the circle", {250, 90}, {360, 250}, false, true, true},
        {"over nothing", {10, 300}, {30, 330}, false, false, false},
        {"dragged down: a fence across the low line", {60, 80}, {120, 20}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run("sel 0");
        Click(c.first.x, c.first.y);
        EXPECT_TRUE(form->Drafting().CommandActive()) << "the window waits for its other corner";
        Click(c.second.x, c.second.y);
        EXPECT_FALSE(form->Drafting().CommandActive());
        EXPECT_EQ(Selected(kLowLine), c.low);
        EXPECT_EQ(Selected(kSlantedLine), c.slanted);
        EXPECT_EQ(Selected(kCircle), c.circle);
    }
    // Pressed on nothing and released away from the press, the drag is the window; released where
    // it was pressed, the window waits for its other corner.
    Run("sel 0");
    MoveTo(30, 20);
    winplat::testing::mouseButton(MouseButton::Left, true);
    h.pump();
    MoveTo(150, 60);
    winplat::testing::mouseButton(MouseButton::Left, false);
    h.pump();
    EXPECT_FALSE(form->Drafting().CommandActive());
    EXPECT_TRUE(Selected(kLowLine));
    EXPECT_FALSE(Selected(kSlantedLine));
    Click(10, 300);
    EXPECT_TRUE(form->Drafting().CommandActive()) << "a click is no drag";
    h.key(VK_ESCAPE);
    h.pump();
}

// A Shift-click takes out only what it clicks: the plain clicks after it add again.
TEST_F(MouseEditingTest, AfterAShiftClickAPlainClickSelectsAgain) {
    Click(90, 41);
    Click(90, 41, MouseButton::Left, true);
    ASSERT_FALSE(Selected(kLowLine));
    Click(250, 230);
    EXPECT_TRUE(Selected(kSlantedLine)) << "a plain click after a Shift-click adds";
    Click(90, 41);
    EXPECT_TRUE(Selected(kLowLine)) << "and adds what the Shift-click took out";
    EXPECT_TRUE(Selected(kSlantedLine));
    EXPECT_FALSE(form->Drafting().CommandActive());
}

// A press on nothing released more than 4 pixels away along either axis is a dragged window,
// which ends the step; released within 4 pixels along both it is a click, and the window waits
// for its other corner.
TEST_F(MouseEditingTest, ADragAlongEitherAxisIsTheWindow) {
    struct Case {
        const char* name;
        POINT from, to;
        bool ends, low;
    };
    const Case cases[] = {
        {"long and 4 high, round the low line", {20, 38}, {160, 42}, true, true},
        {"4 wide and tall, across the low line", {38, 20}, {42, 60}, true, true},
        {"5 across, nothing inside", {30, 20}, {35, 20}, true, false},
        {"5 up, nothing inside", {30, 20}, {30, 25}, true, false},
        {"4 by 4: a click", {30, 20}, {34, 24}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run("sel 0");
        MoveTo(c.from.x, c.from.y);
        winplat::testing::mouseButton(MouseButton::Left, true);
        h.pump();
        MoveTo(c.to.x, c.to.y);
        winplat::testing::mouseButton(MouseButton::Left, false);
        h.pump();
        EXPECT_EQ(form->Drafting().CommandActive(), !c.ends);
        EXPECT_EQ(Selected(kLowLine), c.low);
        EXPECT_FALSE(Selected(kSlantedLine));
        h.key(VK_ESCAPE);
        h.pump();
    }
}

// The selection buttons and the Upravit items act on what the clicks picked.
TEST_F(MouseEditingTest, WhatWasPickedIsWhatTheButtonsAndItemsActOn) {
    Button(68);  // Výběr jednoho objektu, then a click on the circle
    Click(350, 100);
    EXPECT_TRUE(Selected(kCircle));
    Click(0, 0, MouseButton::Right);  // the right button ends the selection step
    EXPECT_FALSE(form->Drafting().CommandActive());

    Click(250, 230);  // and the slanted line by an idle click
    Menu(3, 4);       // Upravit > Smazat vybrané
    EXPECT_TRUE(Erased(kCircle));
    EXPECT_TRUE(Erased(kSlantedLine));
    EXPECT_FALSE(Erased(kLowLine));
    ExpectScreenIsTheDrawing("the erase");
}

// ---------------------------------------------------------------- edits on the screen at once

TEST_F(MouseEditingTest, EveryEditAndItsUndoShowsOnTheScreenAtOnce) {
    struct Case {
        const char* name;
        int top, item;
        std::vector<POINT> clicks;  // the item's points
        const char* gone;           // what the dump no longer shows after the edit
        POINT pick{90, 41};         // the click that selects: the low line, else the circle
    };
    const Case cases[] = {
        {"Posunout vybrané", 3, 7, {{100, 40}, {100, 120}}, kLowLine},
        {"Kopírovat vybrané", 3, 6, {{100, 40}, {160, 300}}, nullptr},
        {"Otočit vybrané", 3, 10, {{40, 40}, {40, 140}}, kLowLine},
        {"Změnit měřítko vybraných", 3, 11, {{40, 40}, {42, 40}}, kLowLine},
        {"Smazat vybrané", 3, 4, {}, nullptr},
        {"Rozložit vybrané", 3, 5, {}, nullptr, {350, 100}},
        {"Vlastnosti vybraným", 3, 8, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run("kill; " + std::string(kFigures) + "; sv 703 3");
        Click(c.pick.x, c.pick.y);
        ASSERT_NE(Dump().find("flags=0x01"), std::string::npos) << "picked";
        const std::string before = Dump();
        Menu(c.top, c.item);
        for (const POINT& p : c.clicks) Click(p.x, p.y);
        EXPECT_FALSE(form->Drafting().CommandActive());
        EXPECT_NE(Dump(), before) << "the edit changed the drawing";
        if (c.gone) {
            EXPECT_EQ(EntityLine(c.gone), "");
        }
        ExpectScreenIsTheDrawing(c.name);
        Menu(3, 0);  // Upravit > Zpět
        ExpectScreenIsTheDrawing(std::string(c.name) + ", taken back");
    }
}

// While the last point of an edit waits, the selection follows the resting cursor as the edit
// would leave it (moved, copied, turned, scaled), with the band from the first point; the click
// puts it there and the picture is the drawing. The places looked at lie off the cross-hair and
// the band, which the overlay draws inverting too.
TEST_F(MouseEditingTest, TheSelectionFollowsTheCursorWhileTheLastPointWaits) {
    struct Case {
        const char* name;
        int item;
        POINT base, cursor;
        // World points on the low line where the edit would leave it, from 'from' to 'to'.
        POINT from, to;
        const char* made;    // what the dump shows after the click, or nullptr: the low line is gone
        const char* prompt;  // what the last point's wait says
    };
    const Case cases[] = {
        {"Posunout vybrané", 7, {100, 20}, {160, 100}, {105, 120}, {195, 120}, "(100,120) (200,120)",
         "Posunout: cílový bod"},
        {"Kopírovat vybrané", 6, {100, 20}, {160, 100}, {105, 120}, {195, 120}, "(100,120) (200,120)",
         "Kopírovat: cílový bod"},
        {"Otočit vybrané: a quarter turn about (90, 20)", 10, {90, 20}, {90, 200}, {70, 5}, {70, 65}, nullptr,
         "Otočit: úhel"},
        {"Změnit měřítko vybraných: twice about (40, 40)", 11, {40, 40}, {40, 42}, {150, 40}, {235, 40},
         "(40,40) (240,40)", "Změna měřítka: poměr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run("kill; " + std::string(kFigures));
        Click(90, 41);
        ASSERT_TRUE(Selected(kLowLine));
        const winplat::test::Image before = Shot();
        Menu(3, c.item);
        ASSERT_TRUE(form->Drafting().CommandActive()) << "the edit waits for its points";
        Click(c.base.x, c.base.y);
        const std::string prompt = form->Label1().Caption();
        EXPECT_NE(prompt.find(winplat::cp1250::fromUtf8(c.prompt)), std::string::npos) << prompt;
        MoveTo(c.cursor.x, c.cursor.y);  // and rests there
        const winplat::test::Image now = winplat::test::crop(h.screenshot(), ScreenRect(form->PaintBox1()));
        // Whether the resting picture changed the pixel of a world point.
        const auto changed = [&](int x, int y) { return now.at(x, Bottom() - y) != before.at(x, Bottom() - y); };
        const int steps = std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y));
        int shown = 0;
        for (int k = 0; k <= steps; ++k) {
            shown += changed(c.from.x + (c.to.x - c.from.x) * k / steps, c.from.y + (c.to.y - c.from.y) * k / steps);
        }
        EXPECT_EQ(shown, steps + 1) << "the selection where the edit would leave it";
        // The band from the first point: its middle.
        const POINT middle{(c.base.x + c.cursor.x) / 2, (c.base.y + c.cursor.y) / 2};
        if (middle.x != c.base.x && middle.y != c.base.y) {
            EXPECT_TRUE(changed(middle.x, middle.y)) << "the band";
        }
        Click(c.cursor.x, c.cursor.y);
        EXPECT_FALSE(form->Drafting().CommandActive());
        if (c.made) {
            EXPECT_NE(EntityLine(c.made), "") << Dump();
        } else {
            EXPECT_EQ(EntityLine(kLowLine), "") << Dump();
        }
        ExpectScreenIsTheDrawing(c.name);
    }
}

// With nothing selected, the menu's edit asks for the objects first: a click picks, the right
// button ends the picking, and the two points follow.
TEST_F(MouseEditingTest, AnEditFromTheMenuWithNothingSelectedAsksForTheObjectsFirst) {
    const auto prompt = [this] { return form->Label1().Caption(); };
    Menu(3, 7);  // Upravit > Posunout vybrané
    EXPECT_NE(prompt().find(winplat::cp1250::fromUtf8("Posunout: vyberte objekty")), std::string::npos) << prompt();
    Click(90, 41);
    Click(380, 340, MouseButton::Right);
    EXPECT_NE(prompt().find(winplat::cp1250::fromUtf8("Posunout: výchozí bod")), std::string::npos) << prompt();
    Click(100, 20);
    EXPECT_NE(prompt().find(winplat::cp1250::fromUtf8("Posunout: cílový bod")), std::string::npos) << prompt();
    Click(100, 100);
    EXPECT_FALSE(form->Drafting().CommandActive());
    EXPECT_NE(EntityLine("(40,120) (140,120)"), "") << Dump();
}

// Šrafa shows its outline as the points come: the line through the first two, then the hatch
// through all of them; the right button keeps the last, and only it. Two points and the right
// button leave nothing.
TEST_F(MouseEditingTest, AHatchShowsItsOutlineWhileItsPointsAreClicked) {
    Run("kill");
    Button(16);  // the picture drawn afresh: the figures are gone
    const winplat::test::Image empty = Shot();
    // Whether a picture differs from the empty one on the side from (20, 150) to (120, 200), a
    // pixel above or below counting (the slope is 1/2).
    const auto onFirstSide = [&](const winplat::test::Image& now) {
        int n = 0;
        for (int x = 25; x <= 110; ++x) {
            const int y = Bottom() - (150 + (x - 20) / 2);
            n += now.at(x, y) != empty.at(x, y) || now.at(x, y - 1) != empty.at(x, y - 1) ||
                 now.at(x, y + 1) != empty.at(x, y + 1);
        }
        return n;
    };
    std::vector<winplat::test::Image> waiting;  // the screen as each point waits
    for (const POINT p : {POINT{20, 150}, POINT{120, 200}, POINT{70, 250}}) {
        h.answer(ModalKind::Form, kStepWaitName, [this, p, &waiting](const ModalLoop&) -> std::optional<INT_PTR> {
            waiting.push_back(winplat::test::crop(h.screenshot(), ScreenRect(form->PaintBox1())));
            const POINT at = Screen(p.x, p.y);
            h.mouseMove(at.x, at.y);
            Press(MouseButton::Left);
            return std::nullopt;
        });
    }
    StepClick(380, 340, MouseButton::Right);
    Menu(2, 6);  // Kreslit > Šrafa
    ASSERT_EQ(waiting.size(), 3u);
    EXPECT_EQ(onFirstSide(waiting[1]), 0) << "one point draws nothing yet";
    EXPECT_EQ(onFirstSide(waiting[2]), 86) << "the outline through the first two points";
    EXPECT_FALSE(form->Drafting().CommandActive());
    const std::string dump = Dump();
    std::istringstream in(dump);
    int live = 0;
    for (std::string line; std::getline(in, line);) live += line.find("flags=0x") != std::string::npos && !Erased(line);
    EXPECT_EQ(live, 1) << dump;
    EXPECT_NE(EntityLine("(20,150) (120,200) (70,250)"), "") << dump;
    ExpectScreenIsTheDrawing("the hatch");

    Run("kill");
    StepClick(20, 150);
    StepClick(120, 200);
    StepClick(380, 340, MouseButton::Right);
    Menu(2, 6);
    EXPECT_TRUE(Shot() == empty) << "two points make no hatch, and their line goes";
}

// ---------------------------------------------------------------- steps by click

// Each item and button takes its points by click as its prompts ask, and what it makes lies where
// the clicks were.
TEST_F(MouseEditingTest, EachStepTakesItsPointsByClick) {
    struct Case {
        const char* name;
        int top = -1, item = 0;  // a menu item, or
        int button = 0;          // a tool button
        std::vector<POINT> clicks;
        bool endWithRight = false;  // the right button ends the input
        const char* made;           // what the dump shows afterwards
    };
    const Case cases[] = {
        {"Kreslit > Úsečka", 2, 0, 0, {{60, 300}, {160, 320}}, false, "(60,300) (160,320)"},
        {"Kreslit > Kružnice by its centre and a point of it", 2, 1, 0, {{100, 250}, {100, 290}}, false,
         "centre=(100,250) start=(140,250)"},
        {"Kreslit > Oblouk", 2, 2, 0, {{200, 100}, {230, 100}, {200, 130}}, false,
         "centre=(200,100) start=(230,100) end=(200,130)"},
        {"Kreslit > Kóta", 2, 5, 0, {{40, 300}, {140, 300}, {90, 330}}, false, "dimension"},
        {"Kreslit > Šrafa", 2, 6, 0, {{20, 150}, {80, 150}, {50, 190}}, true, "(20,150) (80,150) (50,190)"},
        {"the line button", -1, 0, 56, {{60, 280}, {160, 290}, {170, 330}}, true, "(60,280) (160,290) (170,330)"},
        {"the circle button by two points", -1, 0, 57, {{250, 300}, {250, 330}}, false,
         "centre=(250,300) start=(280,300)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run("kill");
        if (c.top >= 0) {
            for (const POINT& p : c.clicks) StepClick(p.x, p.y);
            if (c.endWithRight) StepClick(380, 340, MouseButton::Right);
            Menu(c.top, c.item);
        } else {
            Button(c.button);
            for (const POINT& p : c.clicks) Click(p.x, p.y);
            if (c.endWithRight) Click(380, 340, MouseButton::Right);
        }
        EXPECT_FALSE(form->Drafting().CommandActive());
        EXPECT_NE(Dump().find(c.made), std::string::npos) << Dump();
    }
}

// The view buttons take their two corners by click: the zoom window shows what it framed, the pan
// moves the drawing by the distance between its clicks.
TEST_F(MouseEditingTest, TheViewStepsTakeTheirCornersByClick) {
    SimpleDrafting& side = *form->SimpleSide();
    const ViewTransform start = side.View().GetViewTransform();
    Button(19);  // Posun
    Click(100, 100);
    Click(150, 80);
    ViewTransform panned = side.View().GetViewTransform();
    EXPECT_DOUBLE_EQ(panned.originX, start.originX - 50);
    EXPECT_DOUBLE_EQ(panned.originY, start.originY + 20);
    Button(11);  // Zvětšit výřez: a window 100 units wide over the 413-pixel paint box
    Click(0, 20);
    Click(100, 40);
    const ViewTransform zoomed = side.View().GetViewTransform();
    EXPECT_LT(zoomed.scale, start.scale / 3);
    EXPECT_FALSE(form->Drafting().CommandActive());
}

// A click outside the drawing area (a press the paint box still hears about, at a place outside
// it) never gives a waiting step its point: the radius is the one clicked inside.
TEST_F(MouseEditingTest, AClickOutsideTheDrawingNeverFeedsAWaitingStep) {
    Run("kill");
    StepClick(100, 200);
    h.answer(ModalKind::Form, kStepWaitName, [this](const ModalLoop&) -> std::optional<INT_PTR> {
        for (const POINT outside : {POINT{-40, 10}, POINT{10, -30}, POINT{form->PaintBox1().Width() + 5, 10},
                                    POINT{10, form->PaintBox1().Height()}}) {
            form->PaintBox1().MouseDown(winforms::MouseButton::Left, {}, outside.x, outside.y);
            form->PaintBox1().MouseUp(winforms::MouseButton::Left, {}, outside.x, outside.y);
        }
        const POINT at = Screen(100, 230);
        h.mouseMove(at.x, at.y);
        Press(MouseButton::Left);
        return std::nullopt;
    });
    Menu(2, 1);  // Kreslit > Kružnice
    EXPECT_NE(Dump().find("centre=(100,200) start=(130,200)"), std::string::npos) << Dump();
}

// ---------------------------------------------------------------- the kit's menus

TEST_F(MouseEditingTest, TheMenusAndIconsReachDimensionsHatchesTurningAndScaling) {
    struct Item {
        int top, item;
        const char* caption;
    };
    for (const Item& i : {Item{2, 5, "Kót&a"}, Item{2, 6, "Š&rafa"}, Item{3, 10, "O&točit vybrané"},
                          Item{3, 11, "Změnit &měřítko vybraných"}}) {
        const std::string caption = form->MenuItemAt(i.top, i.item).Caption();
        EXPECT_EQ(caption, winplat::cp1250::fromUtf8(i.caption));
        EXPECT_TRUE(form->MenuItemAt(i.top, i.item).Visible()) << i.caption;
    }
    // Their icon buttons follow the ten the kit showed before.
    for (int icon = 11; icon <= 14; ++icon) {
        winforms::SpeedButton& button = form->SpeedButton(80 + icon);
        EXPECT_TRUE(button.Visible()) << "icon " << icon;
        EXPECT_FALSE(button.Hint().empty()) << "icon " << icon;
    }
}

// A text is written at the height that reads at the zoom it is written at (15 pixels) unless a
// height is typed or clicked: at two zooms two heights.
TEST_F(MouseEditingTest, ATextReadsAtTheZoomItIsWrittenAt) {
    auto write = [this](const char* text, int x, int y) {
        h.answer(ModalKind::Form, kInputWaitName, [this, text](const ModalLoop&) -> std::optional<INT_PTR> {
            form->Edit1().SetText(text);
            h.key(VK_RETURN);
            return std::nullopt;
        });
        StepClick(x, y);
        StepClick(380, 340, MouseButton::Right);  // no height given
        Menu(2, 4);                               // Kreslit > Text...
    };
    Run("kill");
    write("A", 100, 100);
    const double first = form->SimpleSide()->View().GetViewTransform().scale;
    Button(17);  // zoomed by a half: half the units a pixel
    const double second = form->SimpleSide()->View().GetViewTransform().scale;
    ASSERT_DOUBLE_EQ(second, first / 2);
    write("B", 100, 100);
    std::istringstream in(Dump());
    std::vector<double> heights;
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(" height=");
        if (at != std::string::npos) heights.push_back(std::stod(line.substr(at + 8)));
    }
    ASSERT_EQ(heights.size(), 2u) << Dump();
    EXPECT_DOUBLE_EQ(heights[1], 15 * first) << "the first text, newest last in the list";
    EXPECT_DOUBLE_EQ(heights[0], 15 * second);
}


// ---------------------------------------------------------------- a session with the sample

// The sample opened from the menu, then the mouse and the menus alone: a wall clicked turns red,
// moved by two clicks it shows moved at once, Zpět puts it back; a window selects the line and the
// circle it crosses, Smazat vybrané erases just those; a circle and a dimension drawn by clicks.
struct SampleSessionTest : MouseEditingTest {
    void SetUp() override {
        CopyKit();
        Start();
    }
    POINT Pixel(double x, double y) {
        const ViewState& view = form->SimpleSide()->View();
        return {view.WorldToScreenX(x), view.WorldToScreenY(y)};
    }
    void ClickWorld(double x, double y) {
        const POINT at = form->PaintBox1().ClientToScreen(Pixel(x, y));
        h.mouseMove(at.x, at.y);
        h.pump();
        Press(MouseButton::Left);
        h.pump();
    }
    // The click a waiting step gets, the prompt it showed kept in 'prompt'.
    void StepClickWorld(double x, double y, std::string* prompt = nullptr, MouseButton button = MouseButton::Left) {
        h.answer(ModalKind::Form, kStepWaitName, [this, x, y, prompt, button](const ModalLoop&) -> std::optional<INT_PTR> {
            if (prompt) *prompt = Prompt();
            const POINT at = form->PaintBox1().ClientToScreen(Pixel(x, y));
            h.mouseMove(at.x, at.y);
            Press(button);
            return std::nullopt;
        });
    }
    bool Looks(const char* golden) { return h.expectImage(Shot(), golden); }
    std::string Where(const std::string& name) const { return WindowsFolder(folder.path()) + name; }
    // The world point a click at (x, y) gives: the pixel that shows it, taken back.
    Point Clicked(double x, double y) {
        const ViewState& view = form->SimpleSide()->View();
        const POINT at = Pixel(x, y);
        return {view.ScreenToWorldX(at.x), view.ScreenToWorldY(at.y)};
    }
    // The drawing's entities (not those of its blocks), newest first.
    std::vector<std::string> Entities() {
        std::vector<std::string> lines;
        std::istringstream in(Dump());
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != ' ' && line.rfind("block ", 0) != 0) lines.push_back(line);
        return lines;
    }
    int Count(uint8_t flag) {
        int n = 0;
        for (const std::string& line : Entities()) {
            const size_t at = line.find("flags=0x");
            n += (std::stoi(line.substr(at + 8, 2), nullptr, 16) & flag) != 0;
        }
        return n;
    }
    // The n-th "(x,y)" pair after 'field' in the line, or all of a polyline's vertices.
    static std::vector<Point> Pairs(const std::string& line, const std::string& field = "") {
        std::vector<Point> points;
        size_t at = field.empty() ? 0 : line.find(" " + field + "=(");
        if (at == std::string::npos) return points;
        while ((at = line.find('(', at)) != std::string::npos) {
            const size_t comma = line.find(',', at), close = line.find(')', at);
            if (comma == std::string::npos || close == std::string::npos || comma > close) break;
            points.push_back({std::stod(line.substr(at + 1, comma - at - 1)), std::stod(line.substr(comma + 1, close - comma - 1))});
            at = close;
            if (!field.empty()) break;
        }
        return points;
    }
    // The prompt beside the command line (shown with a blank after it).
    std::string Prompt() {
        std::string text = form->Label1().Caption();
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    // The entities not erased.
    int Live() { return static_cast<int>(Entities().size()) - Count(0x08); }
    double Unit() { return form->SimpleSide()->View().GetViewTransform().scale; }
    void ExpectNear(Point got, Point wanted, const char* what) {
        EXPECT_NEAR(got.x, wanted.x, 1e-9) << what;
        EXPECT_NEAR(got.y, wanted.y, 1e-9) << what;
    }
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }
    // Types the answer to the next line asked for ("input"), keeping the prompt it showed.
    void Type(const std::string& text, std::string* prompt = nullptr) {
        h.answer(ModalKind::Form, kInputWaitName, [this, text, prompt](const ModalLoop&) -> std::optional<INT_PTR> {
            if (prompt) *prompt = Prompt();
            form->Edit1().SetText(text);
            h.key(VK_RETURN);
            return std::nullopt;
        });
    }
};

TEST_F(SampleSessionTest, PickMoveUndoWindowEraseAndDrawWithTheMouse) {
    if (!std::filesystem::exists(folder.path() + "/KRESBA.LKD")) GTEST_SKIP() << "the kit's sample drawing was not made";
    h.answerOpenFile(WindowsFolder(folder.path()) + "KRESBA.LKD");
    Menu(0, 1);  // Soubor > Otevřít...
    constexpr char kWall[] = "(0,20) (40,20) (40,60) (80,60)";
    ASSERT_NE(EntityLine(kWall), "");

    ClickWorld(60, 60);  // on the wall's last segment
    EXPECT_TRUE(Selected(kWall));
    EXPECT_TRUE(Looks("pick_wall_selected"));

    Menu(3, 7);  // Upravit > Posunout vybrané: up by about 20 (the clicks are pixels)
    ClickWorld(60, 60);
    ClickWorld(60, 80);
    EXPECT_EQ(EntityLine(kWall), "");
    EXPECT_NE(EntityLine("end=1 style=1 vertices=4"), "") << Dump();
    EXPECT_TRUE(Looks("pick_wall_moved"));
    Menu(3, 0);  // Upravit > Zpět
    EXPECT_NE(EntityLine(kWall), "");

    ClickWorld(52, -5);  // beside everything: a window's first corner
    ClickWorld(68, 36);  // above it: a crossing window over the line at y 0 and the circle
    EXPECT_TRUE(Selected("(0,0) (100,0)"));
    EXPECT_TRUE(Selected("centre=(60,30)"));
    EXPECT_FALSE(Selected(kWall));
    Menu(3, 4);  // Upravit > Smazat vybrané
    EXPECT_TRUE(Erased("(0,0) (100,0)"));
    EXPECT_TRUE(Erased("centre=(60,30)"));
    EXPECT_FALSE(Erased(kWall));

    StepClickWorld(120, 40);
    StepClickWorld(130, 40);
    Menu(2, 1);  // Kreslit > Kružnice
    EXPECT_NE(EntityLine("circle flags=0x00 layer=3"), "") << "a circle on the current layer";
    StepClickWorld(110, 10);
    StepClickWorld(150, 10);
    StepClickWorld(130, 0);
    Menu(2, 5);  // Kreslit > Kóta
    const std::string drawn = Dump();
    EXPECT_NE(drawn.find("dimension"), drawn.rfind("dimension")) << "the sample's dimension and the new one";
    EXPECT_TRUE(Looks("pick_session_drawn"));
}

// The guide's first drawing with the menus and the mouse alone, each stage checked in the drawing
// and on the screen: the sample opens with its walls and the drawing it refers to; a wall clicked
// turns red, moves by two clicks and shows moved at once, Zpět puts it back; a window picks two
// entities and Smazat vybrané erases just those; a circle and a dimension drawn by clicks; Uložit
// jako names the drawing; a damaged drawing opened (unchanged, then changed) is named with its
// cause and costs nothing: the drawing, its name, its state, the screen and every file stay;
// Konec asks to save the changes.
TEST_F(SampleSessionTest, AFirstDrawingFromTheSampleToTheEnd) {
    if (!std::filesystem::exists(folder.path() + "/KRESBA.LKD")) GTEST_SKIP() << "the kit's sample drawing was not made";
    const std::string sample = Files().at(folder.path() + "/KRESBA.LKD");
    WriteFile("PULKA.LKD", sample.substr(0, sample.size() / 2));
    h.answerOpenFile(Where("KRESBA.LKD"));
    Menu(0, 1);  // Soubor > Otevřít...
    ASSERT_EQ(Live(), 11) << Dump();
    EXPECT_EQ(Count(0x01), 0);
    EXPECT_EQ(SelectionPixels(), 0);
    EXPECT_TRUE(Looks("first_drawing_opened")) << "the walls in double lines and the referenced drawing";

    constexpr char kWall[] = "(0,20) (40,20) (40,60) (80,60)";
    ClickWorld(60, 60);
    EXPECT_TRUE(Selected(kWall));
    EXPECT_EQ(Count(0x01), 1);
    const int red = SelectionPixels();
    EXPECT_GE(red, 200) << "the wall's two lines in the selection colour";

    const Point from = Clicked(60, 60), to = Clicked(60, 80);
    Menu(3, 7);  // Upravit > Posunout vybrané
    ClickWorld(60, 60);
    ClickWorld(60, 80);
    const std::string moved = EntityLine("end=1 style=1 vertices=4");
    const std::vector<Point> vertices = Pairs(moved);
    ASSERT_EQ(vertices.size(), 4u) << moved;
    const Point wall[] = {{0, 20}, {40, 20}, {40, 60}, {80, 60}};
    for (size_t i = 0; i < 4; ++i)
        ExpectNear(vertices[i], {wall[i].x + (to.x - from.x), wall[i].y + (to.y - from.y)}, "a moved vertex");
    EXPECT_EQ(Live(), 11);
    EXPECT_TRUE(Looks("pick_wall_moved")) << "moved on the screen at once";

    Menu(3, 0);  // Upravit > Zpět
    EXPECT_NE(EntityLine(kWall), "");
    ExpectScreenIsTheDrawing("the move taken back");
    form->Edit1().SetFocus();
    h.key(VK_ESCAPE);  // let go of the wall
    h.pump();
    EXPECT_EQ(Count(0x01), 0);
    EXPECT_EQ(SelectionPixels(), 0);

    ClickWorld(52, -5);  // beside everything: a window's first corner
    ClickWorld(68, 36);  // above it: what the window touches, the line at y 0 and the circle
    EXPECT_EQ(Count(0x01), 2);
    EXPECT_TRUE(Selected("(0,0) (100,0)"));
    EXPECT_TRUE(Selected("centre=(60,30)"));
    EXPECT_GT(SelectionPixels(), 0);
    Menu(3, 4);  // Upravit > Smazat vybrané
    EXPECT_EQ(Count(0x08), 2);
    EXPECT_EQ(Live(), 9);
    EXPECT_TRUE(Erased("(0,0) (100,0)"));
    EXPECT_TRUE(Erased("centre=(60,30)"));
    EXPECT_EQ(SelectionPixels(), 0);
    ExpectScreenIsTheDrawing("the erase");

    StepClickWorld(120, 40);
    StepClickWorld(130, 40);
    const Point centre = Clicked(120, 40), rim = Clicked(130, 40);
    Menu(2, 1);  // Kreslit > Kružnice
    ASSERT_EQ(Live(), 10);
    const std::string circle = Entities()[0];
    EXPECT_EQ(circle.rfind("circle flags=0x00 layer=3", 0), 0u) << circle;
    ExpectNear(Pairs(circle, "centre")[0], centre, "the circle's centre");
    EXPECT_NEAR(Pairs(circle, "start")[0].x - centre.x, std::hypot(rim.x - centre.x, rim.y - centre.y), 1e-9);

    StepClickWorld(110, 10);
    StepClickWorld(150, 10);
    StepClickWorld(130, 0);
    const Point first = Clicked(110, 10), second = Clicked(150, 10);
    Menu(2, 5);  // Kreslit > Kóta
    ASSERT_EQ(Live(), 11);
    const std::string dimension = Entities()[0];
    EXPECT_EQ(dimension.rfind("dimension flags=0x00", 0), 0u) << dimension;
    ExpectNear(Pairs(dimension, "p1")[0], first, "the first point measured");
    ExpectNear(Pairs(dimension, "p4")[0], second, "the second point measured");
    EXPECT_TRUE(Looks("first_drawing_drawn"));

    h.answerSaveFile(Where("NOVY.LKD"));
    Menu(0, 3);  // Soubor > Uložit jako...
    const std::string name = form->Engine().runtime.drawingName;
    EXPECT_EQ(name, Where("NOVY.LKD"));
    EXPECT_FALSE(form->Engine().DrawingModified());
    ASSERT_TRUE(Files().contains(folder.path() + "/NOVY.LKD"));

    // The damaged drawing opened twice: with the drawing as saved, then changed (the changes are
    // asked about first and given up, "Ne", as the open would drop them).
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "as saved");
        if (changed) {
            StepClickWorld(120, 80);
            StepClickWorld(160, 90);
            Menu(2, 0);  // Kreslit > Úsečka
            ASSERT_TRUE(form->Engine().DrawingModified());
        }
        const std::string drawing = Dump();
        const std::map<std::string, std::string> files = Files();
        const winplat::test::Image screen = Shot();
        BoxSeen unasked;
        BoxSeen& question = changed ? AnswerBox(2) : unasked;
        h.answerOpenFile(Where("PULKA.LKD"));
        BoxSeen& error = AnswerBox(1);
        Menu(0, 1);  // Soubor > Otevřít...
        if (changed) {
            EXPECT_NE(question.text.find(winplat::cp1250::fromUtf8("Uložit změny")), std::string::npos);
        }
        EXPECT_NE(error.text.find(Where("PULKA.LKD")), std::string::npos) << error.text;
        EXPECT_NE(error.text.find(winplat::cp1250::fromUtf8("(soubor je zkrácený)")), std::string::npos) << error.text;
        EXPECT_EQ(Dump(), drawing);
        EXPECT_EQ(form->Engine().runtime.drawingName, name);
        EXPECT_EQ(form->Engine().DrawingModified(), changed);
        EXPECT_TRUE(Files() == files) << "a file on disk changed";
        EXPECT_TRUE(Shot() == screen) << "the screen changed";
    }

    // Konec asks to save the changes: Storno stays with the drawing, Ne ends the program after
    // its own question.
    BoxSeen& save = AnswerBox(3);
    Menu(0, 7);  // Soubor > Konec
    EXPECT_NE(save.text.find(winplat::cp1250::fromUtf8("Uložit")), std::string::npos) << save.text;
    EXPECT_EQ(save.buttons.size(), 3u);
    EXPECT_FALSE(form->Closing());
    EXPECT_TRUE(form->Engine().DrawingModified());
    AnswerBox(2);
    BoxSeen& end = AnswerBox(1);
    form->MenuItemAt(0, 7).Click();
    EXPECT_EQ(end.text, form->Texts().Message(134));
    EXPECT_TRUE(form->Closing());
}

// Kreslit > Blok... and Obrázek... take their places by click: the block follows the cursor
// until its point is clicked, the attributes that ask for a value are asked with their prompts;
// the picture fills the two corners clicked, in whatever order, or takes a screen pixel a picture
// pixel when the right button answers the second; one Zpět takes either back.
TEST_F(SampleSessionTest, ABlockAndAPicturePlacedByClicks) {
    if (!std::filesystem::exists(folder.path() + "/KRESBA.LKD")) GTEST_SKIP() << "the kit's sample drawing was not made";
    h.answerOpenFile(Where("KRESBA.LKD"));
    Menu(0, 1);
    const int opened = Live();

    std::string asked, where;
    Type("ZNACKA");
    Type("42", &asked);
    StepClickWorld(150, 50, &where);
    const Point at = Clicked(150, 50);
    Menu(2, 7);  // Kreslit > Blok...
    EXPECT_EQ(asked, winplat::cp1250::fromUtf8("Číslo bodu (Enter: 1)"));
    EXPECT_EQ(where, winplat::cp1250::fromUtf8("Blok: bod vložení"));
    ASSERT_EQ(Live(), opened + 1);
    const std::string insert = Entities()[0];
    EXPECT_EQ(insert.rfind("insert flags=0x00", 0), 0u) << insert;
    EXPECT_NE(insert.find("block=\"ZNACKA\""), std::string::npos) << insert;
    ExpectNear(Pairs(insert, "at")[0], at, "the insertion point");
    EXPECT_NE(insert.find("scale=(1,1) angle=0"), std::string::npos) << insert;
    EXPECT_NE(insert.find("attributes=2"), std::string::npos) << insert;
    EXPECT_NE(insert.find(" \"42\" "), std::string::npos) << "the value typed: " << insert;
    ExpectScreenIsTheDrawing("the block placed");
    Type("ZNACKA");
    Type("");  // the default taken
    StepClickWorld(170, 50);
    Menu(2, 7);
    EXPECT_NE(Entities()[0].find(" \"1\" "), std::string::npos) << Entities()[0];
    Menu(3, 0);  // Upravit > Zpět: the newer taken back
    EXPECT_EQ(Entities()[0].rfind("insert flags=0x08", 0), 0u) << Entities()[0];
    EXPECT_EQ(Live(), opened + 1);

    // A name no block has is said so; nothing is added.
    Type("NENI");
    BoxSeen& seen = AnswerBox(1);
    Menu(2, 7);
    EXPECT_EQ(seen.text, winplat::cp1250::fromUtf8("Blok nebyl nalezen: NENI"));
    EXPECT_EQ(Live(), opened + 1);

    if (!std::filesystem::exists(folder.path() + "/SAMPLE.PCX")) GTEST_SKIP() << "the kit's sample picture was not made";
    struct Case {
        const char* name;
        Point first, second;
    };
    const Case cases[] = {
        {"upper left, then lower right", {100, 140}, {164, 108}},
        {"lower right, then upper left", {164, 108}, {100, 140}},
        {"lower left, then upper right", {100, 108}, {164, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = Live();
        h.answerOpenFile(Where("SAMPLE.PCX"));
        std::string prompt;
        StepClickWorld(c.first.x, c.first.y);
        StepClickWorld(c.second.x, c.second.y, &prompt);
        const Point a = Clicked(c.first.x, c.first.y), b = Clicked(c.second.x, c.second.y);
        Menu(2, 3);  // Kreslit > Obrázek...
        EXPECT_EQ(prompt, winplat::cp1250::fromUtf8("Obrázek: protější roh (pravé tlačítko: pixel za pixel)"));
        ASSERT_EQ(Live(), before + 1);
        const std::string picture = Entities()[0];
        EXPECT_EQ(picture.rfind("image flags=0x", 0), 0u) << picture;
        EXPECT_FALSE(Selected(picture)) << "placed, not left selected";
        EXPECT_NE(picture.find("last=63,31"), std::string::npos) << picture;
        ExpectNear(Pairs(picture, "at")[0], {std::min(a.x, b.x), std::max(a.y, b.y)}, "the upper-left corner");
        ExpectNear(Pairs(picture, "pixel")[0], {std::fabs(b.x - a.x) / 64, std::fabs(b.y - a.y) / 32}, "the pixel size");
        ExpectScreenIsTheDrawing("the picture placed");
        Menu(3, 0);  // Upravit > Zpět: the picture goes in one step
        EXPECT_EQ(Live(), before) << "the picture taken back whole";
        EXPECT_EQ(Entities()[0].rfind("image", 0), 0u) << Entities()[0];
        EXPECT_EQ(Count(0x08), 1) << Dump();
    }
    h.answerOpenFile(Where("SAMPLE.PCX"));
    StepClickWorld(100, 140);
    StepClickWorld(0, 0, nullptr, MouseButton::Right);
    const Point a = Clicked(100, 140);
    Menu(2, 3);
    const std::string picture = Entities()[0];
    ExpectNear(Pairs(picture, "at")[0], a, "the corner");
    ExpectNear(Pairs(picture, "pixel")[0], {Unit(), Unit()}, "a screen pixel a picture pixel");
}

}  // namespace
}  // namespace linework
