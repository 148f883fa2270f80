// The script dialog: what "dlg ... set" gives "get" reads back, the lines of DLG.LKM its
// controls and its own events run, event mode, the focus on showing, the time-out, and a dialog a
// script builds and a person answers with the mouse and the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "ui/dialog_commands.h"
#include "ui/main_form_fixture.h"
#include "winplat/cp1250.h"
#include "support/tool_runner.h"
#include "winplat/mciwnd.h"

namespace linework {
namespace {

using test::MainFormTest;
using winplat::host::ModalKind;
using winplat::host::ModalLoop;

struct ScriptDialogTest : MainFormTest {
    // DLG.LKM: line n counts its runs in N and leaves n in L.
    void WriteDialogLines() {
        std::string lines;
        for (int n = 1; n <= 125; ++n) lines += "N = N + 1; L = " + std::to_string(n) + "; stop\r\n";
        WriteFile("DLG.LKM", lines);
    }
    void StartWithLines() {
        WriteDialogLines();
        Start();
    }
    // The script written here in UTF-8 runs as the program's files hold it, in Windows-1250.
    void Run(const std::string& lines) {
        bool exact = true;
        WriteFile("T.LKP", winplat::cp1250::fromUtf8(lines + "\r\nstop\r\n", &exact));
        ASSERT_TRUE(exact) << lines;
        ASSERT_TRUE(form->RunScriptFile("T"));
    }
    // Runs a script that must be refused; the error box it shows is answered.
    void RunRefused(const std::string& lines) {
        AnswerBox(1);
        Run(lines);
    }
    double Letter(char c) { return form->Engine().variables.Letter(c); }
    // Store line n in UTF-8.
    std::string Line(int n) { return winplat::cp1250::toUtf8(form->Engine().store.GetTextLine(n)); }
    std::string Error() { return form->Engine().LastError(); }
    int Runs() { return static_cast<int>(Letter('N')); }
    int LastLine() { return static_cast<int>(Letter('L')); }
    void ClickOn(const winforms::Control& control) {
        const RECT r = ScreenRect(control);
        h.click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        h.pump();
    }
    // A small dialog at (400, 60) with button 3 shown, in event mode or not.
    void ShowWithButton3(bool eventMode) {
        Run("dlg 8 1 set -1 400 60 220 160 \"Zkouška\"\r\ndlg 4 3 set 1 20 20 80 25 1 0 \"Tři\"\r\ndlg int " +
            std::string(eventMode ? "1" : "0") + (eventMode ? "\r\ndlg show" : ""));
        if (!eventMode) {
            scriptDialog->ShowDialog(std::nullopt, 0);
        }
        h.pump();
    }
};

TEST_F(ScriptDialogTest, Button3InEventModeRunsLine50AndTheDialogStays) {
    StartWithLines();
    ShowWithButton3(true);
    ASSERT_TRUE(scriptDialog->Visible());
    ClickOn(scriptDialog->ButtonAt(3));
    EXPECT_EQ(scriptDialog->LastButton(), 3);
    EXPECT_EQ(LastLine(), 50);
    EXPECT_EQ(Runs(), 1);
    EXPECT_TRUE(scriptDialog->Visible());
    Run("dlg status A B C D");
    EXPECT_EQ(Letter('A'), 1) << "open";
    EXPECT_EQ(Letter('B'), 3);
    EXPECT_EQ(Letter('D'), 1) << "event mode";
}

TEST_F(ScriptDialogTest, ButtonOutsideEventModeClosesTheDialogAndRunsNoLine) {
    StartWithLines();
    ShowWithButton3(false);
    ASSERT_TRUE(scriptDialog->Visible());
    scriptDialog->CheckBoxAt(1).SetBounds(20, 60, 90, 18);
    scriptDialog->CheckBoxAt(1).SetVisible(true);
    ClickOn(scriptDialog->CheckBoxAt(1));
    EXPECT_TRUE(scriptDialog->CheckBoxAt(1).Checked());
    EXPECT_TRUE(scriptDialog->Visible()) << "only a button closes";
    EXPECT_EQ(scriptDialog->LastButton(), 0);
    EXPECT_EQ(LastLine(), 64) << "another control runs its line";
    ClickOn(scriptDialog->ButtonAt(3));
    EXPECT_FALSE(scriptDialog->Visible());
    EXPECT_EQ(scriptDialog->LastButton(), 3);
    EXPECT_EQ(Runs(), 1) << "neither line 50 nor the close's line 1";
    EXPECT_EQ(form->Engine().runtime.Dialog().result, 3);
    EXPECT_FALSE(form->Engine().runtime.Dialog().open);
}

TEST_F(ScriptDialogTest, TheCloseBoxInEventModeRunsLine1AndEndsEventMode) {
    StartWithLines();
    ShowWithButton3(true);
    SendMessageA(scriptDialog->Handle(), WM_CLOSE, 0, 0);  // no button pressed yet
    h.pump();
    EXPECT_EQ(LastLine(), 1);
    ASSERT_EQ(Runs(), 1);
    ShowWithButton3(true);
    ClickOn(scriptDialog->ButtonAt(3));
    ASSERT_EQ(Runs(), 2);
    SendMessageA(scriptDialog->Handle(), WM_CLOSE, 0, 0);
    h.pump();
    EXPECT_FALSE(scriptDialog->Visible());
    EXPECT_EQ(LastLine(), 1);
    EXPECT_EQ(Runs(), 3);
    EXPECT_EQ(scriptDialog->LastButton(), 0);
    EXPECT_FALSE(scriptDialog->EventMode());
    EXPECT_EQ(form->Engine().runtime.Dialog().result, 3) << "the button pressed last";
}

TEST_F(ScriptDialogTest, AForcedCloseRunsNoLineAndGivesResultMinusOne) {
    StartWithLines();
    ShowWithButton3(true);
    scriptDialog->ForceClose();
    h.pump();
    EXPECT_FALSE(scriptDialog->Visible());
    EXPECT_EQ(Runs(), 0);
    Run("dlg status A B C D");
    EXPECT_EQ(Letter('A'), 0);
    EXPECT_EQ(Letter('C'), -1);
    EXPECT_EQ(Letter('D'), 0);
}

TEST_F(ScriptDialogTest, MovedThenDeactivatedRunsLine2Once) {
    StartWithLines();
    ShowWithButton3(true);
    SetActiveWindow(scriptDialog->Handle());
    h.pump();
    SetActiveWindow(form->Handle());  // not moved: nothing
    h.pump();
    EXPECT_EQ(Runs(), 0);
    SetActiveWindow(scriptDialog->Handle());
    h.pump();
    scriptDialog->SetBounds(scriptDialog->Left() + 30, scriptDialog->Top() + 10, scriptDialog->Width(),
                            scriptDialog->Height());
    SetActiveWindow(form->Handle());
    h.pump();
    EXPECT_EQ(LastLine(), 2);
    EXPECT_EQ(Runs(), 1);
    SetActiveWindow(scriptDialog->Handle());
    h.pump();
    SetActiveWindow(form->Handle());  // still where it was moved to
    h.pump();
    EXPECT_EQ(Runs(), 1);
}

TEST_F(ScriptDialogTest, AClickOnTheFreeAreaRunsLine3) {
    StartWithLines();
    ShowWithButton3(true);
    const POINT at = scriptDialog->ClientToScreen({150, 120});
    h.click(at.x, at.y);
    h.pump();
    EXPECT_EQ(LastLine(), 3);
    EXPECT_EQ(Runs(), 1);
}

// A radio group's item clicked runs the group's line; leaving a combo box runs its line, then the
// button that took the focus runs its own.
TEST_F(ScriptDialogTest, ARadioGroupAndAComboBoxLeftRunTheirLines) {
    std::string lines;
    for (int n = 1; n <= 120; ++n) {
        lines += n == 96 ? "G = G + 1; stop\r\n" : n == 105 ? "C = C + 1; K = N; N = N + 1; stop\r\n"
               : n == 48 ? "B = N; N = N + 1; stop\r\n" : "stop\r\n";
    }
    WriteFile("DLG.LKM", lines);
    Start();
    Run("dlg 8 1 set -1 300 80 260 200\r\ndlg 7 1 set 1 10 10 200 60 1 1 1 \"Strana\" \"levá%%pravá\"\r\n"
        "dlg 9 1 set 1 10 100 120 22 1 1 \"a%%b\"\r\ndlg 4 1 set 1 10 150 80 25 1 0 \"OK\"\r\n"
        "dlg int 1\r\ndlg show\r\nN = 1");
    h.pump();
    ClickOn(scriptDialog->RadioGroupAt(1).Buttons(1));
    EXPECT_EQ(Letter('G'), 1);
    EXPECT_EQ(scriptDialog->RadioGroupAt(1).ItemIndex(), 1);
    scriptDialog->ComboBoxAt(1).SetFocus();
    h.pump();
    ClickOn(scriptDialog->ButtonAt(1));
    EXPECT_EQ(Letter('C'), 1) << "the combo box left";
    EXPECT_EQ(Letter('K'), 1) << "first";
    EXPECT_EQ(Letter('B'), 2) << "then the button";
}

// Each control runs the line of its child index; the bevels and anything past the combo boxes
// run none.
TEST_F(ScriptDialogTest, ControlEventsRunTheLineOfTheirChildIndex) {
    StartWithLines();
    ShowWithButton3(true);
    struct Case {
        int child;
        int line;  // 0: none runs
    };
    const Case cases[] = {{15, 0}, {16, 16}, {31, 31}, {32, 32}, {47, 47}, {48, 48}, {63, 63}, {64, 64},
                          {79, 79}, {80, 80}, {95, 95}, {96, 96}, {104, 104}, {105, 105}, {120, 120}, {121, 0}};
    for (const Case& c : cases) {
        form->Engine().variables.Letter('L') = 0;
        scriptDialog->SetEventMode(true);
        scriptDialog->ControlEvent(c.child);
        EXPECT_EQ(LastLine(), c.line) << "child " << c.child;
    }
    // Label 1, edit 16 and combo box 16 by their own events.
    form->Engine().variables.Letter('L') = 0;
    Run("dlg 2 1 set 1 10 100 60 16 \"Popis\"");
    ClickOn(scriptDialog->LabelAt(1));
    EXPECT_EQ(LastLine(), 16);
}

TEST_F(ScriptDialogTest, GetGivesBackWhatSetGaveForEveryKind) {
    Start();
    struct Case {
        const char* set;
        const char* get;
        std::vector<double> numbers;  // A, B, C, ... in order
        std::vector<std::string> texts;  // lines 20, 21
    };
    const Case cases[] = {
        {"dlg 1 16 set 1 5 6 70 80 3 1", "dlg 1 16 get A B C D E F G", {1, 5, 6, 70, 80, 3, 1}, {}},
        {"dlg 2 1 set 1 7 8 60 16 \"Délka\"", "dlg 2 1 get A B C D E 20$", {1, 7, 8, 60, 16}, {"Délka"}},
        {"dlg 3 16 set 1 9 10 100 22 0 \"12.5\"", "dlg 3 16 get A B C D E F 20$", {1, 9, 10, 100, 22, 0}, {"12.5"}},
        {"dlg 4 1 set 1 11 12 80 25 1 1 \"OK\"", "dlg 4 1 get A B C D E F G 20$", {1, 11, 12, 80, 25, 1, 1}, {"OK"}},
        {"dlg 5 16 set 1 13 14 90 18 1 1 \"Volba\"", "dlg 5 16 get A B C D E F G 20$", {1, 13, 14, 90, 18, 1, 1}, {"Volba"}},
        {"dlg 6 2 set 1 15 16 90 18 1 1 \"Jedna\"", "dlg 6 2 get A B C D E F G 20$", {1, 15, 16, 90, 18, 1, 1}, {"Jedna"}},
        {"dlg 7 9 set 1 17 18 150 100 1 2 2 \"Druh\" \"a%%b%%c\"", "dlg 7 9 get A B C D E F G H 20$ 21$",
         {1, 17, 18, 150, 100, 1, 2, 2}, {"Druh", "a%%b%%c"}},
        {"dlg 8 1 set 0 30 40 300 200 \"Okno\"", "dlg 8 1 get A B C D E 20$", {0, 30, 40, 300, 200}, {"Okno"}},
        {"dlg 9 16 set 1 19 20 120 22 1 3 \"x%%y%%z\" \"y\"", "dlg 9 16 get A B C D E F G 20$ 21$",
         {1, 19, 20, 120, 21, 1, 3}, {"x%%y%%z", "z"}},  // a combo box is as high as its font makes it
    };
    for (const Case& c : cases) {
        Run(std::string(c.set) + "\r\n" + c.get);
        ASSERT_EQ(Error(), "") << c.set;
        for (size_t i = 0; i < c.numbers.size(); ++i)
            EXPECT_EQ(Letter(static_cast<char>('A' + i)), c.numbers[i]) << c.get << " value " << i;
        for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(Line(20 + static_cast<int>(i)), c.texts[i]) << c.get;
    }
}

TEST_F(ScriptDialogTest, NegativeNumbersAndWordsLeftOutKeep) {
    Start();
    Run("dlg 5 3 set 1 13 14 90 18 0 1 \"Volba\"\r\ndlg 5 3 set -1 -1 50 -1 -1 1\r\ndlg 5 3 get A B C D E F G 20$");
    EXPECT_EQ(Letter('A'), 1);
    EXPECT_EQ(Letter('B'), 13);
    EXPECT_EQ(Letter('C'), 50);
    EXPECT_EQ(Letter('D'), 90);
    EXPECT_EQ(Letter('F'), 1);
    EXPECT_EQ(Letter('G'), 1) << "checked kept";
    EXPECT_EQ(Line(20), "Volba");
    Run("dlg 5 3 set -1 32767 -1 32768 -1\r\ndlg 5 3 get A B C D");
    EXPECT_EQ(Letter('B'), 32767);
    EXPECT_EQ(Letter('D'), 90) << "past the window coordinates keeps";
    Run("dlg 7 1 set -1 -1 -1 -1 -1 -1 -1 16\r\ndlg 7 1 set -1 -1 -1 -1 -1 -1 -1 17\r\ndlg 7 1 get A B C D E F G H");
    EXPECT_EQ(Letter('H'), 16) << "columns 1..16, more give 16";
    Run("dlg 7 1 set -1 -1 -1 -1 -1 -1 -1 0\r\ndlg 7 1 get A B C D E F G H");
    EXPECT_EQ(Letter('H'), 16) << "0 keeps";
    Run("dlg 9 1 set 1 -1 -1 -1 -1 1 2 \"p%%q\"\r\ndlg 9 1 set 1 -1 -1 -1 -1 1 0\r\ndlg 9 1 get A B C D E F G");
    EXPECT_EQ(Letter('G'), 0) << "item 0 chooses none";
    Run("dlg 9 1 set 1 -1 -1 -1 -1 1 3\r\ndlg 9 1 get A B C D E F G");
    EXPECT_EQ(Letter('G'), 0) << "an item past the list keeps";
}

// One control's background and text colours: get gives back what set gave, for every kind and
// the last index of each; numbers outside 0..16777215 and words left out keep.
TEST_F(ScriptDialogTest, ControlColoursGiveBackWhatWasSet) {
    Start();
    const int lastIndex[] = {16, 16, 16, 16, 16, 16, 9, 1, 16};
    for (int kind = 1; kind <= 9; ++kind) {
        for (int index : {1, lastIndex[kind - 1]}) {
            const std::string control = std::to_string(kind) + " " + std::to_string(index);
            SCOPED_TRACE(control);
            const int back = kind * 1000 + index, text = 16777215 - kind * 7 - index;
            Run("dlg clr " + control + " set " + std::to_string(back) + " " + std::to_string(text) +
                "\r\ndlg clr " + control + " get B T");
            EXPECT_EQ(Error(), "");
            EXPECT_EQ(Letter('B'), back);
            EXPECT_EQ(Letter('T'), text);
        }
    }
    EXPECT_EQ(scriptDialog->LabelAt(1).Color(), 2001u);
    EXPECT_NE(scriptDialog->LabelAt(2).Color(), 2001u) << "one control at a time";
    EXPECT_EQ(scriptDialog->Color(), 8001u) << "kind 8 is the dialog itself";
    struct Case {
        const char* set;
        double back, text;
    };
    const Case cases[] = {
        {"set 0 16777215", 0, 16777215},   {"set 16777216 -1", 0, 16777215}, {"set 255", 255, 16777215},
        {"set -1 16777216", 255, 16777215}, {"set 16777215 0", 16777215, 0},
    };
    for (const Case& c : cases) {
        Run(std::string("dlg clr 3 5 ") + c.set + "\r\ndlg clr 3 5 get B T");
        EXPECT_EQ(Letter('B'), c.back) << c.set;
        EXPECT_EQ(Letter('T'), c.text) << c.set;
    }
    // "null" gives every control (and the dialog) the colours it was made with.
    Run("dlg clr 3 2 get B T");  // an edit no script coloured
    const double madeBack = Letter('B'), madeText = Letter('T');
    Run("dlg clr 3 1 set 1 2\r\ndlg clr 8 1 set 3 4\r\ndlg null\r\ndlg clr 3 1 get B T\r\ndlg clr 8 1 get C D");
    EXPECT_EQ(Letter('B'), madeBack);
    EXPECT_EQ(Letter('T'), madeText);
    EXPECT_EQ(Letter('C'), scriptDialog->Color());
    EXPECT_NE(Letter('C'), 3);
    // A shown edit paints with its background.
    Run("dlg 8 1 set -1 300 40 320 260 \"X\"\r\ndlg 3 1 set 1 10 10 120 24 1 \"\"\r\ndlg clr 3 1 set 255 0\r\n"
        "dlg int 1\r\ndlg show");
    h.pump();
    EXPECT_EQ(h.windowImage(scriptDialog->EditAt(1).Handle(), true).at(100, 12) & 0xFFFFFF, 0xFF0000u);
    for (const char* refused : {"dlg clr 10 1 get B", "dlg clr 7 10 set 1 1", "dlg clr 2 0 get B", "dlg clr 2 1 put 1"}) {
        AnswerBox(1);
        Run(refused);
        EXPECT_FALSE(Error().empty()) << refused;
    }
}

TEST_F(ScriptDialogTest, KindsAndIndexesOutsideTheDialogAreRefused) {
    Start();
    struct Case {
        const char* line;
        bool refused;
    };
    const Case cases[] = {
        {"dlg 0 1 get A", true},    {"dlg -1 1 get A", true},   {"dlg 10 1 get A", true},
        {"dlg 1 0 get A", true},    {"dlg 1 -1 get A", true},   {"dlg 1 1 get A", false},
        {"dlg 1 16 get A", false},  {"dlg 1 17 get A", true},   {"dlg 6 16 get A", false},
        {"dlg 6 17 get A", true},   {"dlg 7 9 get A", false},   {"dlg 7 10 get A", true},
        {"dlg 8 1 get A", false},   {"dlg 8 2 get A", true},    {"dlg 9 16 get A", false},
        {"dlg 9 17 get A", true},   {"dlg 4 1 put A", true},    {"dlg focus 3 0", true},
        {"dlg focus 3 16", false},  {"dlg focus 3 17", true},   {"dlg focus 2 1", true},
        {"dlg mshow 2 20 0", true}, {"dlg mshow 2 20 1", false}, {"dlg mshow 2 20 16", false},
        {"dlg mshow 2 20 17", true}, {"dlg mshow 7 20 9", false}, {"dlg mshow 7 20 10", true},
        {"dlg mshow 1 20 1", true}, {"dlg mshow 2 -1 1", true},  {"dlg mshow 2 999 1", false},
        {"dlg mshow 2 1000 1", true}, {"dlg nic", true},
    };
    for (const Case& c : cases) {
        if (c.refused) AnswerBox(1);
        Run(c.line);
        EXPECT_EQ(!Error().empty(), c.refused) << c.line << ": " << Error();
    }
}

TEST_F(ScriptDialogTest, ShowPlacesTheDialogFromAPairOfIntegers) {
    Start();
    struct Case {
        const char* line;
        bool refused;
    };
    // Pairs 0..696 of the 698 integers; the dialog waits outside event mode, so it is in event mode.
    const Case cases[] = {{"dlg show 0 -1", true}, {"dlg show 0 0", false}, {"dlg show 0 696", false},
                          {"dlg show 0 697", true}};
    for (const Case& c : cases) {
        if (c.refused) AnswerBox(1);
        Run(std::string("dlg int 1\r\n") + c.line + "\r\ndlg close");
        EXPECT_EQ(!Error().empty(), c.refused) << c.line << ": " << Error();
    }
    form->Engine().image.SetInteger(600, 33);
    form->Engine().image.SetInteger(601, 44);
    Run("dlg int 1\r\ndlg show 0 600\r\ndlg 8 1 get A B C");
    EXPECT_EQ(Letter('A'), 1);
    EXPECT_EQ(Letter('B'), 33);
    EXPECT_EQ(Letter('C'), 44);
}

// A place the script gave the dialog is where it shows the first time, not the screen's centre.
TEST_F(ScriptDialogTest, ThePlaceAScriptGaveIsWhereTheDialogShows) {
    Start();
    Run("dlg 8 1 set -1 33 44 200 100\r\ndlg int 1\r\ndlg show");
    EXPECT_EQ(scriptDialog->Left(), 33);
    EXPECT_EQ(scriptDialog->Top(), 44);
}

TEST_F(ScriptDialogTest, MshowCaptionsFromStoreLinesAndHidesOnEmptyOnes) {
    Start();
    Run("30$ = \"První\"\r\n31$ = \"\"\r\n32$ = \"Třetí\"\r\ndlg mshow 5 30 3");
    EXPECT_EQ(winplat::cp1250::toUtf8(scriptDialog->CheckBoxAt(1).Caption()), "První");
    EXPECT_TRUE(scriptDialog->CheckBoxAt(1).Visible());
    EXPECT_FALSE(scriptDialog->CheckBoxAt(2).Visible());
    EXPECT_EQ(winplat::cp1250::toUtf8(scriptDialog->CheckBoxAt(3).Caption()), "Třetí");
    EXPECT_TRUE(scriptDialog->CheckBoxAt(3).Visible());
    EXPECT_FALSE(scriptDialog->CheckBoxAt(4).Visible()) << "only the count given";
}

TEST_F(ScriptDialogTest, ShowingFocusesTheDefaultButtonThenTheFirstVisibleEdit) {
    Start();
    Run("dlg 8 1 set -1 300 60 300 200\r\ndlg 4 2 set 1 10 150 80 25 1 1 \"OK\"\r\ndlg 3 4 set 1 10 10 100 22 1 \"a\"\r\n"
        "dlg 3 7 set 1 10 40 100 22 1 \"b\"\r\ndlg int 1\r\ndlg show");
    h.pump();
    EXPECT_EQ(h.focus(), scriptDialog->EditAt(4).Handle());
    EXPECT_FALSE(scriptDialog->EditAt(1).Visible()) << "the edit focused for a moment is put back";
    Run("dlg focus 4 2");
    h.pump();
    EXPECT_EQ(h.focus(), scriptDialog->ButtonAt(2).Handle());
    Run("dlg null");
    Run("dlg 4 2 set 1 10 150 80 25 1 1 \"OK\"\r\ndlg int 1\r\ndlg show");
    h.pump();
    EXPECT_EQ(h.focus(), scriptDialog->ButtonAt(2).Handle()) << "no edit: the default button keeps it";
}

// (When it is not yet time the runtime's own test shows; here the clock passes it while the
// script waits.)
TEST_F(ScriptDialogTest, ATimeOutClosesAWaitingDialogWithResultMinusOne) {
    Start();
    h.answer(ModalKind::Form, "Form3", [this](const ModalLoop&) -> std::optional<INT_PTR> {
        EXPECT_TRUE(scriptDialog->Visible());
        h.advance(2500);
        return std::nullopt;
    });
    Run("dlg 4 1 set 1 -1 -1 -1 -1 1 0 \"OK\"\r\ndlg show 2\r\ndlg status A B C");
    EXPECT_EQ(Error(), "");
    EXPECT_FALSE(scriptDialog->Visible());
    EXPECT_EQ(Letter('A'), 0);
    EXPECT_EQ(Letter('C'), -1);
}

// A script builds a dialog, waits on it, and reads back what the user typed, ticked and chose.
TEST_F(ScriptDialogTest, AScriptReadsBackWhatTheUserAnswered) {
    Start();
    h.answer(ModalKind::Form, "Form3", [this](const ModalLoop&) -> std::optional<INT_PTR> {
        EXPECT_EQ(h.focus(), scriptDialog->EditAt(1).Handle());
        h.type("12");
        h.key(VK_DECIMAL);
        h.type("5");
        ClickOn(scriptDialog->CheckBoxAt(2));
        ClickOn(scriptDialog->RadioGroupAt(1).Buttons(1));
        ClickOn(scriptDialog->ButtonAt(1));
        return std::nullopt;
    });
    Run("dlg 8 1 set -1 200 100 260 200 \"Rozměr\"\r\n"
        "dlg 2 1 set 1 10 12 60 16 \"Délka\"\r\ndlg 3 1 set 1 80 10 100 22 1 \"\"\r\n"
        "dlg 5 2 set 1 10 40 120 18 1 0 \"Zaoblit\"\r\n"
        "dlg 7 1 set 1 10 64 160 70 1 1 1 \"Strana\" \"levá%%pravá\"\r\n"
        "dlg 4 1 set 1 10 150 80 25 1 1 \"OK\"\r\ndlg 4 2 set 1 100 150 80 25 1 0 \"Zpět\"\r\n"
        "dlg show\r\ndlg status A B C\r\ndlg 3 1 get D D D D D D 20$\r\n"
        "dlg 5 2 get F F F F F F G\r\ndlg 7 1 get H H H H H H I");
    EXPECT_EQ(Error(), "");
    EXPECT_FALSE(scriptDialog->Visible());
    EXPECT_EQ(Letter('A'), 0);
    EXPECT_EQ(Letter('B'), 1) << "button 1";
    EXPECT_EQ(Letter('C'), 1);
    EXPECT_EQ(Line(20), "12.5") << "the keypad's decimal key gives a point";
    EXPECT_EQ(Letter('G'), 1) << "ticked";
    EXPECT_EQ(Letter('I'), 2) << "the second item chosen";
}

TEST_F(ScriptDialogTest, EscClosesTheDialog) {
    Start();
    h.answer(ModalKind::Form, "Form3", [this](const ModalLoop&) -> std::optional<INT_PTR> {
        h.key(VK_ESCAPE);
        return std::nullopt;
    });
    Run("dlg 3 1 set 1 -1 -1 -1 -1 1 \"x\"\r\ndlg show\r\ndlg status A B C");
    EXPECT_FALSE(scriptDialog->Visible());
    EXPECT_EQ(Letter('B'), 0);
    EXPECT_EQ(Letter('C'), 0);
}

TEST_F(ScriptDialogTest, NullHidesEverythingAndRestoresTheDialog) {
    CopyKit();
    Start();
    Run("dlg 8 1 set -1 -1 -1 200 100 \"Jiné\"\r\ndlg 2 3 set 1\r\ndlg 9 2 set 1\r\ndlg fnt 1 14 4\r\n"
        "dlg bmp 0 0 \"BMP\\MSG_INF.BMP\"\r\nS = sv 77\r\ndlg int 1\r\ndlg show\r\ndlg null\r\ndlg status A B C D");
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(Letter('S'), 0) << "the picture loaded";
    EXPECT_FALSE(scriptDialog->Visible());
    EXPECT_FALSE(scriptDialog->LabelAt(3).Visible());
    EXPECT_FALSE(scriptDialog->ComboBoxAt(2).Visible());
    EXPECT_FALSE(scriptDialog->HasPicture());
    EXPECT_EQ(scriptDialog->Caption(), "LKP dialog");
    EXPECT_EQ(scriptDialog->ClientWidth(), ScriptDialog::kDesignWidth);
    EXPECT_EQ(scriptDialog->GetFont().Style(), 0);
    EXPECT_EQ(Letter('D'), 0) << "event mode off";
    Run("dlg bmp 0 0 \"NEMA.BMP\"\r\nS = sv 77");
    EXPECT_EQ(Letter('S'), 2) << "a picture that does not load";
}

TEST_F(ScriptDialogTest, FntSetsStyleSizeAndColourFromTheTable) {
    Start();
    form->Engine().image.SetInteger(23 + 4, RGB(10, 20, 30));
    form->Engine().image.SetInteger(23 + 256, RGB(200, 100, 50));  // past the table: never a colour
    const COLORREF entry4 = RGB(10, 20, 30);
    Run("dlg fnt 3 12 4");
    EXPECT_EQ(scriptDialog->LabelAt(1).GetFont().Style(), 3);
    EXPECT_EQ(scriptDialog->LabelAt(1).GetFont().Size(), 12);
    EXPECT_EQ(scriptDialog->LabelAt(1).GetFont().Color(), entry4);
    Run("dlg fnt -1 -1 256");
    EXPECT_EQ(scriptDialog->GetFont().Style(), 3) << "negative and 256 keep";
    EXPECT_EQ(scriptDialog->GetFont().Size(), 12);
    EXPECT_EQ(scriptDialog->GetFont().Color(), entry4);
    Run("dlg fnt -1 -1 255");
    EXPECT_EQ(scriptDialog->GetFont().Color(), static_cast<COLORREF>(form->Engine().image.Integer(23 + 255)) & 0xFFFFFF);
    Run("dlg fnt null");
    EXPECT_EQ(scriptDialog->GetFont().Style(), 0);
}

// The colour table's entries as the system variables keep them: entry 0 the background.
TEST_F(ScriptDialogTest, ColourEntriesGiveBackWhatWasSetWithinTheirRanges) {
    Start();
    Run("dlg color 7 set 123456\r\ndlg color 7 get A\r\ndlg color 255 set 16777215\r\ndlg color 255 get B");
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(Letter('A'), 123456);
    EXPECT_EQ(Letter('B'), 16777215);
    EXPECT_EQ(form->Engine().image.Integer(23 + 7), 123456);
    struct Case {
        const char* line;
        bool refused;
    };
    const Case cases[] = {{"dlg color -1 get A", true},      {"dlg color 0 get A", false},
                          {"dlg color 255 get A", false},    {"dlg color 256 get A", true},
                          {"dlg color 3 set -1", true},      {"dlg color 3 set 0", false},
                          {"dlg color 3 set 16777216", true}, {"dlg color 3 put 1", true}};
    for (const Case& c : cases) {
        if (c.refused) AnswerBox(1);
        Run(c.line);
        EXPECT_EQ(!Error().empty(), c.refused) << c.line << ": " << Error();
    }
}

// A dialog as a script builds it, with a picture behind its controls.
TEST_F(ScriptDialogTest, ABuiltDialogLooksAsDesigned) {
    CopyKit();
    Start();
    Run("dlg 8 1 set -1 150 80 300 230 \"Kóta\"\r\ndlg bmp 250 8 \"BMP\\MSG_INF.BMP\"\r\n"
        "dlg 1 1 set 1 4 4 292 190 0 0\r\n"
        "dlg 2 1 set 1 12 14 70 16 \"Délka:\"\r\ndlg 3 1 set 1 90 10 100 22 1 \"25.4\"\r\n"
        "dlg 5 1 set 1 12 42 150 18 1 1 \"Se šipkami\"\r\n"
        "dlg 7 1 set 1 12 66 180 60 1 2 2 \"Zarovnání\" \"vlevo%%vpravo%%střed\"\r\n"
        "dlg 9 1 set 1 12 136 120 22 1 2 \"mm%%cm%%m\" \"\"\r\n"
        "dlg 4 1 set 1 120 200 80 25 1 1 \"OK\"\r\ndlg 4 2 set 1 210 200 80 25 1 0 \"Zrušit\"\r\n"
        "dlg int 1\r\ndlg show");
    ASSERT_EQ(Error(), "");
    h.pump();
    EXPECT_TRUE(h.expectImage(h.windowImage(scriptDialog->Handle(), false), "script_dialog"));
}

// In event mode the dialog stays while its lines run, and a line reads what the user typed. The
// button pressed to leave the edit runs its line after the edit's; edit 1, focused for a moment
// when the dialog shows, runs none.
TEST_F(ScriptDialogTest, AnEventModeLineReadsTheDialogWhileItStays) {
    std::string lines;
    for (int n = 1; n <= 48; ++n) lines += n == 32 ? "Z = 1; stop\r\n" : n == 33 ? "Y = 1; stop\r\n" : "stop\r\n";
    lines += "dlg 3 2 get V V V V V V 40$; dlg status A B; stop\r\n";  // line 49: button 2
    WriteFile("DLG.LKM", lines);
    Start();
    Run("dlg 8 1 set -1 300 80 240 120 \"Jméno\"\r\ndlg 3 2 set 1 10 10 150 22 1 \"\"\r\n"
        "dlg 4 2 set 1 10 60 80 25 1 0 \"Použít\"\r\ndlg int 1\r\ndlg show");
    h.pump();
    ASSERT_EQ(h.focus(), scriptDialog->EditAt(2).Handle());
    h.type(u8"Dveře");
    ClickOn(scriptDialog->ButtonAt(2));
    EXPECT_EQ(form->Engine().store.GetTextLine(40), "Dve\xF8" "e") << "typed, in Windows-1250";
    EXPECT_EQ(Letter('A'), 1) << "still open";
    EXPECT_EQ(Letter('B'), 2);
    EXPECT_TRUE(scriptDialog->Visible());
    EXPECT_EQ(Letter('Y'), 1) << "edit 2 left";
    EXPECT_EQ(Letter('Z'), 0) << "edit 1 was never the user's";
}

// A line that draws repaints the main form; the dialog keeps the focus the user gave it.
TEST_F(ScriptDialogTest, ALineThatDrawsLeavesTheFocusInTheDialog) {
    std::string lines;
    for (int n = 1; n <= 48; ++n) lines += "stop\r\n";
    lines += "line 0 0 100 100; redraw; stop\r\n";  // button 2
    WriteFile("DLG.LKM", lines);
    Start();
    Run("dlg 8 1 set -1 300 80 240 120\r\ndlg 4 2 set 1 10 60 80 25 1 0 \"Kreslit\"\r\ndlg int 1\r\ndlg show");
    h.pump();
    ClickOn(scriptDialog->ButtonAt(2));
    h.advance(100);
    h.pump();
    EXPECT_EQ(form->Engine().LastError(), "");
    EXPECT_EQ(h.activeWindow(), scriptDialog->Handle());
    EXPECT_EQ(h.focus(), scriptDialog->ButtonAt(2).Handle());
}

// The words of "dlg" it does not know go to the handler that had the word before.
TEST_F(ScriptDialogTest, UnknownWordsGoToTheEarlierDlgHandler) {
    std::string seen;
    Start();
    const ScriptEngine::CommandHandler earlier = [&seen](ScriptEngine& engine) {
        seen += std::string(engine.Words()[1].text) + ";";
        return ScriptEngine::CommandResult::Next;
    };
    AddDialogCommands(form->Engine(), {[this] { return scriptDialog; }, form->ProgramFolder(), earlier});
    Run("dlg layer\r\ndlg 2 1 set 1 -1 -1 -1 -1 \"x\"\r\ndlg tline\r\ndlg color\r\ndlg color 5 get A");
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(seen, "layer;tline;color;") << "the colour table's entries are the dialog's own";
    EXPECT_EQ(scriptDialog->LabelAt(1).Caption(), "x");
}

// The words are there before the dialog is handed over (the words that extend them wrap them);
// until then they say so.
TEST_F(ScriptDialogTest, TheWordsBeforeTheDialogIsMadeSaySo) {
    h.pump();
    app->SetTitle("Linework");
    form = &app->CreateForm<MainForm>(MainFormSetup{WindowsFolder(folder.path()), nullptr});
    form->Engine().store.SetLine(1, "dlg 2 1 get A");
    form->Engine().store.SetLine(2, "stop");
    form->Engine().RunProgram();
    EXPECT_TRUE(form->Engine().LastError().starts_with("dlg: the script dialog is not made"))
        << form->Engine().LastError();
}

// The system dialog: the first edit has the focus when it shows (after the second had it for a
// moment) and Enter moves on to the second edit.
TEST_F(ScriptDialogTest, TheSystemDialogFocusesEdit1AndEnterMovesToEdit2) {
    Start();
    h.answer(ModalKind::Form, "Form4", [this](const ModalLoop&) -> std::optional<INT_PTR> {
        EXPECT_EQ(h.focus(), dialog->Edit1().Handle());
        h.type("3");
        h.key(VK_DECIMAL);
        h.type("5");
        h.key(VK_RETURN);
        EXPECT_EQ(h.focus(), dialog->Edit2().Handle());
        h.type("7");
        h.key(VK_RETURN);
        return std::nullopt;
    });
    const auto answered = dialog->AskValues({"Mřížka", "x", "y", "1", "2"});
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(answered->value1, "3.5");
    EXPECT_EQ(answered->value2, "7");
}

// 100 ms of 8-bit mono sound at 8000 samples a second.
std::string Wave() {
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const uint32_t samples = 800;
    return "RIFF" + u32(36 + samples) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000) + u16(1) +
           u16(8) + "data" + u32(samples) + std::string(samples, '\x80');
}

// The media windows among the children of 'parent'.
std::vector<HWND> MediaWindows(HWND parent) {
    std::vector<HWND> found;
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        char name[64] = {};
        GetClassNameA(w, name, sizeof name);
        if (std::string(name) == MCIWND_WINDOW_CLASS) found.push_back(w);
    }
    return found;
}

// The rectangle of 'w' in the client coordinates of its parent.
RECT PlacedRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

bool HasBar(HWND w) { return (SendMessageA(w, MCIWNDM_GETSTYLES, 0, 0) & MCIWNDF_NOPLAYBAR) == 0; }

struct DialogMediaTest : ScriptDialogTest {
    // Runs the lines; the status word they leave.
    int32_t RunStatus(const std::string& lines) {
        Run(lines + "\r\nS = sv 77");
        return static_cast<int32_t>(Letter('S'));
    }
    HWND Player() {
        const std::vector<HWND> found = MediaWindows(scriptDialog->Handle());
        return found.size() == 1 ? found.front() : nullptr;
    }
    winplat::testing::VirtualMedia media;
};

// "avi dlg" shows its picture in a window of the dialog's own at the rectangle the script gave
// (left and top not below 0), and each action reaches the device the window holds.
TEST_F(DialogMediaTest, TheDialogsPlayerShowsInTheDialogAtThePlacedRectangle) {
    WriteFile("KLIP.WAV", Wave());
    Start();
    EXPECT_EQ(RunStatus("dlg 8 1 set -1 300 40 320 260 \"Video\"\r\ndlg int 1\r\ndlg show\r\n"
                        "avi dlg off\r\navi dlg play 10 20 170 140 klip.wav"),
              0);
    EXPECT_EQ(Error(), "");
    HWND player = Player();
    ASSERT_NE(player, nullptr) << "one media window in the dialog";
    EXPECT_EQ(GetParent(player), scriptDialog->Handle());
    const RECT r = PlacedRect(player);
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{10, 20, 170, 140}));
    EXPECT_TRUE(IsWindowVisible(player));
    EXPECT_FALSE(HasBar(player)) << "the buttons were off";
    EXPECT_EQ(SendMessageA(player, MCIWNDM_GETMODEA, 0, 0), MCI_MODE_PLAY);
    ASSERT_FALSE(media.log().empty());
    EXPECT_NE(media.log().front().find("KLIP.WAV"), std::string::npos) << media.log().front();

    EXPECT_EQ(RunStatus("avi dlg stop\r\navi dlg on\r\navi dlg status M P"), 0);
    EXPECT_EQ(SendMessageA(player, MCIWNDM_GETMODEA, 0, 0), MCI_MODE_STOP);
    EXPECT_EQ(Letter('M'), MCI_MODE_STOP);
    EXPECT_TRUE(HasBar(player)) << "the buttons are on again";

    Run("avi dlg play -5 -8 100 60 KLIP.WAV");
    player = Player();
    ASSERT_NE(player, nullptr) << "a new play replaces the window";
    const RECT again = PlacedRect(player);
    EXPECT_EQ((std::vector<LONG>{again.left, again.top, again.right, again.bottom}),
              (std::vector<LONG>{0, 0, 100, 60}));
    EXPECT_TRUE(HasBar(player));

    EXPECT_EQ(RunStatus("avi dlg close\r\navi dlg status M P"), 0);
    EXPECT_TRUE(MediaWindows(scriptDialog->Handle()).empty()) << "closing takes the window away";
    EXPECT_EQ(Letter('M'), 0);
}

// A video keeps the rectangle the script gave (not its own 64 x 48) and its picture area fills
// it; on the logging backend the picture is plain black.
TEST_F(DialogMediaTest, AVideoFillsThePlacedRectangle) {
    if (!tool_runner::have("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed: no video to play";
    ASSERT_TRUE(tool_runner::run("ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=15:duration=1 -c:v mpeg4 " +
                                 tool_runner::quoted(folder.path() + "/UVOD.AVI")));
    Start();
    EXPECT_EQ(RunStatus("dlg 8 1 set -1 300 40 320 260 \"Video\"\r\ndlg int 1\r\ndlg show\r\n"
                        "avi dlg off\r\navi dlg play 20 30 220 180 UVOD.AVI"),
              0);
    HWND player = Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(SendMessageA(player, MCIWNDM_CAN_WINDOW, 0, 0), TRUE);
    const RECT r = PlacedRect(player);
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{20, 30, 220, 180}));
    h.pump();
    const auto image = h.windowImage(player, true);
    EXPECT_EQ(image.at(190, 140) & 0xFFFFFF, 0u) << "the picture reaches the far corner";
}

// A file that does not open: the status word says why, the log names the file, no window stays
// in the dialog and the script goes on.
TEST_F(DialogMediaTest, AFileThatDoesNotOpenGivesTheStatusAndAMessage) {
    Start();
    winplat::testing::DebugCapture debug;
    EXPECT_EQ(RunStatus("dlg int 1\r\ndlg show\r\navi dlg play 0 0 100 100 CHYBI.AVI\r\nA = 5"),
              MCIERR_FILE_NOT_FOUND);
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(Letter('A'), 5) << "the run goes on";
    EXPECT_TRUE(MediaWindows(scriptDialog->Handle()).empty());
    EXPECT_TRUE(debug.contains("CHYBI.AVI does not play (media error 275)")) << debug.text();
    EXPECT_EQ(RunStatus("avi dlg pause"), MCIERR_INVALID_DEVICE_ID) << "nothing is open";
}

// The other places: the main form's and the button panel's players show on them, the one
// without a display makes no window.
TEST_F(DialogMediaTest, EachPlaceShowsInItsOwnWindow) {
    WriteFile("KLIP.WAV", Wave());
    Start();
    EXPECT_EQ(RunStatus("avi form play 5 6 50 40 KLIP.WAV\r\navi pnl play 1 2 60 30 KLIP.WAV\r\n"
                        "avi tmp play KLIP.WAV"),
              0);
    EXPECT_EQ(MediaWindows(form->Handle()).size(), 1u);
    EXPECT_EQ(MediaWindows(form->RightPanel().Handle()).size(), 1u);
    EXPECT_TRUE(MediaWindows(scriptDialog->Handle()).empty()) << "the dialog's player was not asked";
    const std::vector<std::string> log = media.log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("open "); }), 3)
        << "three devices opened";
}

}  // namespace
}  // namespace linework
