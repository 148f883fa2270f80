// The scripts' commands on the main form: message boxes, the command line's input, the pop-up
// menu, the panel controls, hints, unit texts, the script bitmap and the window. Each "get" reads
// back what "set" gave; numbers outside their ranges stop the run with a reason.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <string>

#include "display/coordinate_readout.h"
#include "script/system_variables.h"
#include "ui/form_commands.h"
#include "ui/main_form_fixture.h"
#include "ui/simple_drafting.h"

namespace linework {
namespace {

using test::MainFormTest;
using winplat::host::ModalKind;
using winplat::host::ModalLoop;

// Runs script lines on the real main form and reads the results back through the engine's letters,
// text lines and last error; boxes and waits must be answered before the run that shows them.
struct FormCommandsTest : MainFormTest {
    // Writes the lines to T.LKP with a closing stop and runs that file; an ASSERT failing here
    // returns from this helper only.
    void Run(const std::string& lines) {
        WriteFile("T.LKP", lines + "\r\nstop\r\n");
        ASSERT_TRUE(form->RunScriptFile("T"));
    }
    double Letter(char c) { return form->Engine().variables.Letter(c); }
    std::string Line(int n) { return form->Engine().store.GetTextLine(n); }
    std::string Error() { return form->Engine().LastError(); }
    // The status word as the script saw it after its last command (kept in S).
    int StatusWord() { return static_cast<int>(Letter('S')); }
    SimpleDrafting& Side() { return *form->SimpleSide(); }

    // Answers the next wait of "input": the text typed into the command line, then the key.
    void AnswerInput(const std::string& text, UINT key = VK_RETURN, std::string* prompt = nullptr) {
        // Answers the form wait named kInputWaitName. The prompt is read from Label1 before
        // anything is typed, then the text goes into Edit1 and the key is pressed.
        h.answer(ModalKind::Form, kInputWaitName, [this, text, key, prompt](const ModalLoop&) -> std::optional<INT_PTR> {
            if (prompt) *prompt = form->Label1().Caption();
            form->Edit1().SetText(text);
            h.key(key);
            return std::nullopt;
        });
    }
    // Runs one line that must be refused (its error box answered) or taken.
    void ExpectRefused(const std::string& line, bool refused) {
        // A refused line shows an error box, so button 1 is queued for it before the run; a taken
        // line queues nothing.
        if (refused) AnswerBox(1);
        Run(line);
        EXPECT_EQ(!Error().empty(), refused) << line << ": " << Error();
    }
};

TEST_F(FormCommandsTest, MessagesShowTheirTextPictureAndButtons) {
    Start();
    // The box is answered with its single button; the "%%" in the script text comes out as the
    // line break "\r\n".
    BoxSeen& seen = AnswerBox(1);
    Run("msg info \"Prvni%%druhy\"");
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(seen.text, "Prvni\r\ndruhy");
    EXPECT_EQ(seen.buttons.size(), 1u);

    struct Case {
        const char* line;
        size_t buttons;  // 0: refused
        int pressed;
    };
    // Each case first sets A to 9, so a refused line shows both as an error and as A still being
    // 9; a shown box stores the pressed button in A, e.g. "msg 32" shows three buttons and
    // pressing the third gives A = 3.
    const Case cases[] = {
        {"msg 0 A \"Zprava\"", 1, 1},  {"msg 11 A \"Zprava\"", 2, 2}, {"msg 32 A \"Zprava\"", 3, 3},
        {"msg 22 A \"Zprava\"", 3, 1}, {"msg 3 A \"Zprava\"", 0, 0},  {"msg 40 A \"Zprava\"", 0, 0},
        {"msg -1 A \"Zprava\"", 0, 0}, {"msg nic A \"Zprava\"", 0, 0},
    };
    for (const Case& c : cases) {
        // Refused cases still queue button 1, which answers their error box.
        BoxSeen& shown = AnswerBox(c.buttons ? c.pressed : 1);
        Run(std::string("A = 9\r\n") + c.line);
        if (c.buttons == 0) {
            EXPECT_NE(Error(), "") << c.line;
            EXPECT_EQ(Letter('A'), 9) << c.line;
            continue;
        }
        EXPECT_EQ(Error(), "") << c.line;
        EXPECT_EQ(shown.text, "Zprava") << c.line;
        EXPECT_EQ(shown.buttons.size(), c.buttons) << c.line;
        EXPECT_EQ(Letter('A'), c.pressed) << c.line;
    }
}

TEST_F(FormCommandsTest, ConfirmationGivesTheButtonOrItsPresetWhenClosed) {
    Start();
    // Button 2 of the three lands in A; when the box is closed with no button (answer 0), A gets
    // the preset 3 from the line.
    BoxSeen& seen = AnswerBox(2);
    Run("msg cnf A 3 \"Smazat?\"");
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(seen.text, "Smazat?");
    EXPECT_EQ(seen.buttons.size(), 3u);
    EXPECT_EQ(Letter('A'), 2);
    AnswerBox(0);  // closed without a button
    Run("msg cnf A 3 \"Smazat?\"");
    EXPECT_EQ(Letter('A'), 3);
}

TEST_F(FormCommandsTest, SendmsgKeepsTheMessageOnlyWithAllFourNumbers) {
    Start();
    // With exactly four numbers the message is kept on the form; three or five numbers clear what
    // was kept.
    Run("msg sendmsg 11 1024 5 6");
    ASSERT_TRUE(form->quitMessage.has_value());
    EXPECT_EQ(form->quitMessage->window, 11);
    EXPECT_EQ(form->quitMessage->message, 1024u);
    EXPECT_EQ(form->quitMessage->wParam, 5);
    EXPECT_EQ(form->quitMessage->lParam, 6);
    Run("msg sendmsg 11 1024 5");
    EXPECT_FALSE(form->quitMessage.has_value()) << "three numbers drop the message kept";
    Run("msg sendmsg 11 1024 5 6 7");
    EXPECT_FALSE(form->quitMessage.has_value());
}

// The message kept goes out when "quit" ends the program, to the window named: here the main
// form's own.
TEST_F(FormCommandsTest, SendmsgGoesOutWhenQuitEndsTheProgram) {
    CopyKit();
    Start();
    // Logging starts on the form's own window before the run, and "H = handle" makes that same
    // window the target.
    h.logMessages(form->Handle());
    AnswerBox(1);  // the end confirmed
    WriteFile("Q.LKP", "H = handle\r\nmsg sendmsg H 1031 5 6\r\nquit\r\n");
    form->RunScriptFile("Q");
    // Only messages matching all three numbers count; exactly one means quit sent it once, and the
    // kept message is cleared afterwards.
    int sent = 0;
    for (const winplat::test::LoggedMessage& m : h.messages(form->Handle())) {
        if (m.message == 1031 && m.wParam == 5 && m.lParam == 6) ++sent;
    }
    h.stopLogging(form->Handle());
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(form->quitMessage.has_value()) << "sent once";
}

TEST_F(FormCommandsTest, InputTakesTheTypedLineIntoATextTarget) {
    Start();
    std::string prompt;
    AnswerInput("Dvere 2", VK_RETURN, &prompt);
    Run("input 30$ 0 \"Jmeno bloku\"\r\nL = 1");
    EXPECT_EQ(Error(), "");
    // With no answer left queued, the wait happened and used the one answer; the prompt shows the
    // given text with a trailing space.
    EXPECT_EQ(h.answersQueued(), 0u);
    EXPECT_EQ(prompt, "Jmeno bloku ");
    EXPECT_EQ(Line(30), "Dvere 2");
    EXPECT_EQ(Letter('L'), 1);
    EXPECT_EQ(form->Drafting().CommandDepth(), 0) << "the step is gone";
    // With no target the run continues to L = 2 without any wait.
    Run("input\r\nL = 2");
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(Letter('L'), 2) << "without a target nothing is asked";
}

TEST_F(FormCommandsTest, InputOfANumberAsksAgainUntilOneIsTyped) {
    Start();
    // Two answers are queued: the first text is not a number, so input asks again, and the second,
    // an expression, gives 2 × 6.25 = 12.5.
    AnswerInput("deset");
    AnswerInput("2*6.25");
    Run("input R 0 \"Polomer\"\r\nL = 1");
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(h.answersQueued(), 0u) << "the word was taken for a number";
    EXPECT_DOUBLE_EQ(Letter('R'), 12.5);
    EXPECT_EQ(Letter('L'), 1);
}

// Whatever the bytes that let a stop end other waits say, Esc ends "input" and the run.
TEST_F(FormCommandsTest, EscAlwaysStopsInputAndTheRun) {
    Start();
    // Under each settings variant Esc ends both the wait and the script, so L keeps 0 and no error
    // is recorded; R ends up as the engine's last number entered, not the 7 set before.
    for (const char* bytes : {"sv 42 0; sv 43 0", "sv 42 1; sv 43 0", "sv 42 0; sv 43 1"}) {
        SCOPED_TRACE(bytes);
        AnswerInput("3", VK_ESCAPE);
        Run(std::string("R = 7; L = 0\r\n") + bytes + "\r\ninput R 0 \"Polomer\"\r\nL = 1");
        EXPECT_EQ(h.answersQueued(), 0u);
        EXPECT_EQ(Error(), "") << "Esc is no error";
        EXPECT_EQ(Letter('L'), 0) << "the run went on after Esc";
        EXPECT_EQ(Letter('R'), form->Engine().numberInput.real) << "the last number entered";
        EXPECT_NE(Letter('R'), 7);
        EXPECT_EQ(form->Drafting().CommandDepth(), 0);
    }
}

TEST_F(FormCommandsTest, EditReadsAndWritesTheCommandLineAndItsLabels) {
    Start();
    Run("edit set \"line 0 0 10 10\"\r\nedit get 40$");
    EXPECT_EQ(form->Edit1().Text(), "line 0 0 10 10");
    EXPECT_EQ(Line(40), "line 0 0 10 10");
    // mshow n addresses label n: set changes Label3's caption and get reads it back; label 7
    // already carries a caption of its own.
    Run("edit mshow 3 set \"Barvy\"\r\nedit mshow 3 get 41$\r\nedit mshow 7 get 42$");
    EXPECT_EQ(Line(41), "Barvy");
    EXPECT_EQ(form->FindComponent("Label3") ? static_cast<winforms::Control*>(form->FindComponent("Label3"))->Caption()
                                           : std::string(),
              "Barvy");
    EXPECT_FALSE(Line(42).empty()) << "Label7 has the layer's caption";
    // mshow takes labels 1 to 7 and refuses 0 and 8; an unknown verb such as put is refused with
    // or without mshow.
    for (auto [line, refused] : std::initializer_list<std::pair<const char*, bool>>{
             {"edit mshow 0 get 100$", true}, {"edit mshow 1 get 100$", false}, {"edit mshow 7 get 100$", false},
             {"edit mshow 8 get 100$", true}, {"edit mshow 2 put 1$", true}, {"edit put 1$", true}}) {
        ExpectRefused(line, refused);
    }
}

TEST_F(FormCommandsTest, FptpStartsAStepOfTheKindWithItsPrompt) {
    Start();
    // The first number becomes the kind of the step pushed, and its prompt shows in Label1 with a
    // space appended.
    Run("fptp 17 0 \"Vyber bod\"");
    EXPECT_EQ(Error(), "");
    ASSERT_EQ(form->Drafting().CommandDepth(), 1);
    EXPECT_EQ(Side().Commands().Stack().Top().kind, 17);
    EXPECT_EQ(form->Label1().Caption(), "Vyber bod ");
    // Clears the stack so each following line starts again from depth 0.
    Side().Commands().ResetCommandState();
    // Kinds 1 to 17 are taken; 0 and 18 are refused.
    for (auto [line, refused] : std::initializer_list<std::pair<const char*, bool>>{
             {"fptp 0 0 \"x\"", true}, {"fptp 1 0 \"x\"", false}, {"fptp 18 0 \"x\"", true}}) {
        ExpectRefused(line, refused);
        Side().Commands().ResetCommandState();
    }
}

TEST_F(FormCommandsTest, PumenuSetsThePopupItems) {
    Start();
    // Item 32 given "1 0 1" is captioned, disabled and checked; item 1 given -1 for each number
    // stays enabled.
    Run("pumenu 32 1 0 1 \"Posledni\"\r\npumenu 1 -1 -1 -1 \"Prvni\"");
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(form->PopupItem(32).Caption(), "Posledni");
    EXPECT_FALSE(form->PopupItem(32).Enabled());
    EXPECT_TRUE(form->PopupItem(32).Checked());
    EXPECT_EQ(form->PopupItem(1).Caption(), "Prvni");
    EXPECT_TRUE(form->PopupItem(1).Enabled()) << "a negative number keeps";
    // Item 0 alone clears the captions of the items; 0 followed by more words, 33 and -1 are
    // refused.
    Run("pumenu 0");
    EXPECT_EQ(form->PopupItem(32).Caption(), "");
    EXPECT_EQ(form->PopupItem(1).Caption(), "");
    for (auto [line, refused] : std::initializer_list<std::pair<const char*, bool>>{
             {"pumenu 0 1", true}, {"pumenu 33 1", true}, {"pumenu -1 1", true}, {"pumenu 1 1", false}}) {
        ExpectRefused(line, refused);
    }
}

TEST_F(FormCommandsTest, PanelControlsGiveBackWhatWasSet) {
    Start();
    Run("pnl 4 16 set 1 10 20 60 22 \"OK\"\r\npnl 4 16 get A B C D E 50$");
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(Letter('A'), 1);
    EXPECT_EQ(Letter('B'), 10);
    EXPECT_EQ(Letter('C'), 20);
    EXPECT_EQ(Letter('D'), 60);
    EXPECT_EQ(Letter('E'), 22);
    EXPECT_EQ(Line(50), "OK");
    // Kind 4, number 16 sits two groups of kPanelControlsEach past kFirstPanelLabelChild and 15
    // further in, and is named PanelButton16.
    winforms::Control& button = form->PanelControl(kFirstPanelLabelChild + 2 * kPanelControlsEach + 15);
    EXPECT_EQ(button.Name(), "PanelButton16");
    EXPECT_TRUE(button.Visible());
    // Kind 3, control 1, set with -1 for every number, still takes the caption "12".
    Run("pnl 3 1 set 1 -1 -1 -1 -1 \"12\"\r\npnl 3 1 get A B C D E 51$");
    EXPECT_EQ(Line(51), "12");
    // fnt sets the panel font (style bold, colour 255); null then hides the controls and empties
    // their captions, so get gives 0 and "".
    Run("pnl fnt 1 12 255\r\npnl null\r\npnl 4 16 get A B C D E 50$");
    EXPECT_EQ(Letter('A'), 0) << "null hides";
    EXPECT_EQ(Line(50), "");
    EXPECT_EQ(button.GetFont().Style(), winforms::FontBold);
    EXPECT_EQ(button.GetFont().Color(), 255u);
    // Kinds 1 to 6 and numbers 1 to 16 are taken; anything outside them, or an unknown verb, is
    // refused.
    for (auto [line, refused] : std::initializer_list<std::pair<const char*, bool>>{
             {"pnl 0 1 get A", true}, {"pnl 1 1 get A", false}, {"pnl 6 16 get A", false}, {"pnl 7 1 get A", true},
             {"pnl 1 0 get A", true}, {"pnl 1 17 get A", true}, {"pnl 1 1 put A", true}}) {
        ExpectRefused(line, refused);
    }
    // status reads 0 while no panel button has been clicked.
    Run("pnl status A");
    EXPECT_EQ(Letter('A'), 0) << "no panel button clicked yet";
}

TEST_F(FormCommandsTest, HintsGiveBackWhatWasSet) {
    Start();
    // get returns the four numbers in the order set; in the second set, -1 keeps the earlier
    // value, so B stays 700 while A becomes 1.
    Run("hint set 0 700 3000 65280\r\nhint get A B C D");
    EXPECT_EQ(Letter('A'), 0);
    EXPECT_EQ(Letter('B'), 700);
    EXPECT_EQ(Letter('C'), 3000);
    EXPECT_EQ(Letter('D'), 65280);
    Run("hint set 1 -1 -1 -1\r\nhint get A B C D");
    EXPECT_EQ(Letter('A'), 1);
    EXPECT_EQ(Letter('B'), 700);
    ExpectRefused("hint put A", true);
}

TEST_F(FormCommandsTest, UnitTextsReachTheReadout) {
    Start();
    Run("unit set \"km\" \"m\" \"deg\" \"gon\" \"r\" \"@\" \":\"\r\nunit get 101$ 102$ 103$ 104$ 105$ 106$ 107$");
    EXPECT_EQ(Error(), "");
    const char* expected[] = {"km", "m", "deg", "gon", "r", "@", ":"};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(Line(k + 101), expected[k]);
    // The tracker's readout settings are copied, and a cursor at (1, 2) is formatted with one
    // decimal and prefix G; the ":" and "deg" set above show up in "G1.0:2.0:deg".
    ReadoutSettings settings = Side().Tracker().readout;
    settings.display = true;
    settings.relative = false;
    settings.alwaysPolar = false;
    settings.absolutePrefix = 'G';
    settings.lengthDecimals = 1;
    settings.angleUnit = 0;
    ReadoutState state;
    state.cursor = {1, 2};
    EXPECT_EQ(FormatReadout(state, settings), "G1.0:2.0:deg");
    // An eleven-character text is cut to its first ten; a text left out keeps its earlier value.
    Run("unit set \"12345678901\"\r\nunit get 101$ 102$");
    EXPECT_EQ(Line(101), "1234567890") << "ten characters at most";
    EXPECT_EQ(Line(102), "m") << "a text left out keeps";
}

TEST_F(FormCommandsTest, ScriptBitmapSizeAndItsRanges) {
    Start();
    // Before any create, size reports -1 for both sides.
    Run("bmp size A B");
    EXPECT_EQ(Letter('A'), -1);
    EXPECT_EQ(Letter('B'), -1);
    Run("bmp create 30 20\r\nbmp size A B");
    EXPECT_EQ(Letter('A'), 30);
    EXPECT_EQ(Letter('B'), 20);
    // Width and height each run from 1 to 8192; 0 and 8193 are refused, as is the unknown verb
    // paint.
    for (auto [line, refused] : std::initializer_list<std::pair<const char*, bool>>{
             {"bmp create 0 5", true}, {"bmp create 1 1", false}, {"bmp create 8192 1", false},
             {"bmp create 8193 1", true}, {"bmp create 1 8193", true}, {"bmp paint 1 1", true}}) {
        ExpectRefused(line, refused);
    }
}

TEST_F(FormCommandsTest, ScriptBitmapSavesAndLoadsAgain) {
    Start();
    // "sv 77", read into S after each command, gives 0 when save or load worked and -1 when it
    // failed.
    Run("bmp create 17 9\r\nbmp save \"KOPIE\"\r\nS = sv 77");
    EXPECT_EQ(StatusWord(), 0);
    ASSERT_TRUE(std::filesystem::exists(folder.path() + "/KOPIE.BMP"));
    // The load replaces the 3 × 3 bitmap with the saved 17 × 9 one.
    Run("bmp create 3 3\r\nbmp load \"KOPIE\"\r\nS = sv 77\r\nbmp size A B");
    EXPECT_EQ(StatusWord(), 0);
    EXPECT_EQ(Letter('A'), 17);
    EXPECT_EQ(Letter('B'), 9);
    // A failed load removes the current bitmap, so the next save has nothing, reports -1 and
    // writes no file.
    Run("bmp load \"CHYBI\"\r\nS = sv 77\r\nbmp size A B");
    EXPECT_EQ(StatusWord(), -1);
    EXPECT_EQ(Letter('A'), -1) << "a failed load leaves no bitmap";
    Run("bmp save \"NIC\"\r\nS = sv 77");
    EXPECT_EQ(StatusWord(), -1) << "nothing to save";
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/NIC.BMP"));
}

// A square drawn by a script is copied into the bitmap (corners given backwards) and drawn
// twice more beside it, once stretched over the whole view underneath.
TEST_F(FormCommandsTest, ScriptBitmapCopiesAndRedrawsTheScreen) {
    Start();
    // These runs only prepare: a first redraw with zall, then a failed load which, as the test
    // above shows, leaves no bitmap.
    Run("bmp create 40 40\r\nbmp redraw zall");
    Run("bmp create 60 60\r\nbmp load \"CHYBI\"");
    winforms::Canvas& canvas = form->PaintBox1().GetCanvas();
    // The square is painted straight onto the paint box: red over 10..30 with a blue quarter over
    // 20..30 at its lower right, so the picture shows which way the copy turned out.
    canvas.GetBrush().SetColor(RGB(255, 0, 0));
    canvas.FillRect(RECT{10, 10, 30, 30});
    canvas.GetBrush().SetColor(RGB(0, 0, 255));
    canvas.FillRect(RECT{20, 20, 30, 30});
    // The first copy gives its corners as 30 30 then 10 10; each redraw draws the bitmap at the
    // point given, and the cropped paint box is compared with the golden.
    Run("bmp create 40 40\r\nbmp copy 30 30 10 10 5 5\r\nbmp redraw 100 50\r\nbmp copy 10 10 30 30 0 20 1 2 3\r\n"
        "bmp redraw 200 50");
    EXPECT_EQ(Error(), "");
    h.expectImage(winplat::test::crop(h.screenshot(), ScreenRect(form->PaintBox1())), "script_bitmap_copies");
}

// The picture menu's numbers are bounded on both sides; a refused line opens nothing and leaves
// its target; a missing picture says which.
TEST_F(FormCommandsTest, PictureMenuRangesAndAMissingPicture) {
    Start();
    AnswerBox(1);
    // With no bitmap the bmp word is refused with a reason naming the script bitmap; a missing
    // file is named in its error; A stays 9 either way.
    Run("A = 9\r\ngmenu 2 2 0 A bmp");
    EXPECT_NE(Error().find("no script bitmap"), std::string::npos) << Error();
    EXPECT_EQ(Letter('A'), 9);
    AnswerBox(1);
    Run("A = 9\r\ngmenu 2 2 0 A \"CHYBI\"");
    EXPECT_NE(Error().find("CHYBI"), std::string::npos) << Error();
    EXPECT_EQ(Letter('A'), 9);

    Run("bmp create 40 20");
    // Columns and rows each run from 1 to 256 and the colour entry from 0 to 255, and a word in
    // any place is refused. Taken lines open Form2, which is answered with Esc, and Esc sets A to
    // -1.
    for (auto [words, refused] : std::initializer_list<std::pair<const char*, bool>>{
             {"0 2 0", true},   {"1 2 0", false},   {"256 2 0", false}, {"257 2 0", true},  {"2 0 0", true},
             {"2 1 0", false},  {"2 256 0", false}, {"2 257 0", true},  {"2 2 -1", true},   {"2 2 0", false},
             {"2 2 255", false}, {"2 2 256", true}, {"nic 2 0", true},  {"2 nic 0", true},  {"2 2 nic", true}}) {
        const std::string line = std::string("A = 9\r\ngmenu ") + words + " A bmp";
        if (refused) {
            AnswerBox(1);
        } else {
            h.answer(ModalKind::Form, "Form2", [this](const ModalLoop&) -> std::optional<INT_PTR> {
                h.key(VK_ESCAPE);
                return std::nullopt;
            });
        }
        Run(line);
        EXPECT_EQ(!Error().empty(), refused) << words << ": " << Error();
        EXPECT_EQ(Letter('A'), refused ? 9 : -1) << words << " (Esc gives -1)";
    }
    // Without a picture word the line is refused; nothing left queued afterwards shows that every
    // queued answer was used.
    ExpectRefused("gmenu 2 2 0 A", true);
    EXPECT_EQ(h.answersQueued(), 0u);
}

// The target's value puts the mouse on its cell (when it numbers one) and receives the cell
// clicked, counted by rows from the top left.
TEST_F(FormCommandsTest, PictureMenuPreselectsAndAnswersTheCellByRows) {
    Start();
    // gmenu 4 3 splits 120 × 60 into cells of 30 × 20, numbered from 1 along each row: a click at
    // (119, 59) is column 3, row 2 counted from 0, so 2·4 + 3 + 1 = 12.
    Run("bmp create 120 60");  // 4 columns of 30 pixels, 3 rows of 20
    struct Case {
        int preset;
        std::optional<POINT> cursor;  // in the picture; none: the mouse stays where it was
        POINT click;
        int answer;
    };
    // A preset from 1 to 12 puts the mouse on the centre of its cell: 7 is row 1, column 2, centre
    // (75, 30); presets 0, 13 and -1 number no cell and leave the mouse where it was.
    const Case cases[] = {
        {0, std::nullopt, {0, 0}, 1},     {1, POINT{15, 10}, {119, 59}, 12}, {7, POINT{75, 30}, {30, 0}, 2},
        {12, POINT{105, 50}, {29, 20}, 5}, {13, std::nullopt, {60, 19}, 3},  {-1, std::nullopt, {90, 40}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        const POINT away{3, 4};
        // The mouse starts at a known point, so an unmoved cursor can be told from a moved one.
        winforms::Mouse::SetCursorPos(away);
        POINT cursor{};
        h.answer(ModalKind::Form, "Form2", [&](const ModalLoop&) -> std::optional<INT_PTR> {
            // The cursor is read when the picture form is shown, before the click moves it.
            cursor = winforms::Mouse::CursorPos();
            const POINT at = picker->ClientToScreen(c.click);
            h.click(at.x, at.y);
            return std::nullopt;
        });
        Run("A = " + std::to_string(c.preset) + "\r\ngmenu 4 3 0 A bmp");
        EXPECT_EQ(Error(), "");
        EXPECT_EQ(Letter('A'), c.answer);
        const POINT expected = c.cursor ? picker->ClientToScreen(*c.cursor) : away;
        EXPECT_EQ(cursor.x, expected.x);
        EXPECT_EQ(cursor.y, expected.y);
    }
}

// A file is shown in place of the script bitmap, its grid in XOR with the colour table's entry.
TEST_F(FormCommandsTest, PictureMenuShowsAFileWithItsGridInTheColourEntry) {
    Start();
    // A 50 × 30 picture is saved, then a 10 × 10 bitmap is created, so a shown size of 50 × 30
    // proves the file was used.
    Run("bmp create 50 30\r\nbmp save \"NABIDKA\"\r\nbmp create 10 10");
    // Colour entry 7, the third number given to gmenu below, is set to green.
    form->Engine().image.SetInteger(sysvar::kBackground + 7, RGB(0, 255, 0));
    Run("20$ = \"NABIDKA\"");
    for (const char* name : {"\"NABIDKA\"", "\"NABIDKA.BMP\"", "20$", "\"NAB\" \"IDKA\""}) {
        SCOPED_TRACE(name);
        int width = 0, height = 0;
        uint32_t line = 0, inside = 0;
        h.answer(ModalKind::Form, "Form2", [&](const ModalLoop&) -> std::optional<INT_PTR> {
            width = picker->ClientWidth();
            height = picker->ClientHeight();
            const winplat::test::Image image = h.windowImage(picker->Handle(), true);
            // Five columns over 50 pixels are 10 wide, so x = 10 lies on the grid line between the
            // first two columns, where the white picture is XORed with the green entry.
            line = image.at(10, 5);    // the line between columns 1 and 2
            inside = image.at(5, 5);
            h.key(VK_ESCAPE);
            return std::nullopt;
        });
        Run(std::string("gmenu 5 3 7 A ") + name);
        EXPECT_EQ(Error(), "");
        EXPECT_EQ(width, 50);
        EXPECT_EQ(height, 30);
        EXPECT_EQ(line, 0xFF00FFu) << "white XOR green";
        EXPECT_EQ(inside, 0xFFFFFFu);
    }
}

TEST_F(FormCommandsTest, FormGivesBackItsPlaceAndState) {
    Start();
    // get returns the state, left, top, width and height as set, then the right panel's visibility
    // and width, and the screen width.
    Run("form set 0 30 40 700 500\r\nform get S L T W H P V X");
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(Letter('S'), 0);
    EXPECT_EQ(Letter('L'), 30);
    EXPECT_EQ(Letter('T'), 40);
    EXPECT_EQ(Letter('W'), 700);
    EXPECT_EQ(Letter('H'), 500);
    EXPECT_EQ(Letter('P'), form->RightPanel().Visible() ? 1 : 0);
    EXPECT_EQ(Letter('V'), form->RightPanel().Width());
    EXPECT_EQ(Letter('X'), winforms::Screen::Width());
    Run("form set 2\r\nform get S");
    EXPECT_EQ(Letter('S'), 2);
    // State 3 leaves the state at 2.
    Run("form set 3 1 1 100 100\r\nform get S L");
    EXPECT_EQ(Letter('S'), 2) << "a state of 3 keeps";
    Run("form set 0\r\nform get S");
    EXPECT_EQ(Letter('S'), 0);
    ExpectRefused("form put", true);
}

TEST_F(FormCommandsTest, FormNullShowsThePanelsAgain) {
    Start();
    // Both are hidden first, so null is seen showing them again.
    form->RightPanel().SetVisible(false);
    form->StatusBar1().SetVisible(false);
    Run("form null");
    EXPECT_TRUE(form->RightPanel().Visible());
    EXPECT_TRUE(form->StatusBar1().Visible());
}

TEST_F(FormCommandsTest, PriorityOfTheProcessIsReadAsItsClass) {
    // getpriority can return -1 as a real value, so errno is cleared before the call and checked
    // after; an error or any nice other than 0 skips the test.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    if (errno != 0 || nice != 0) GTEST_SKIP() << "the tests run at nice " << nice << ", not the normal class";
    Start();
    // At the normal class get gives 2; setting 2 reports 0 in the status word, and the class then
    // reads 2 again.
    Run("form get prior A\r\nform set prior 2\r\nS = sv 77\r\nform get prior B");
    EXPECT_EQ(Letter('A'), 2);
    EXPECT_EQ(StatusWord(), 0);
    EXPECT_EQ(Letter('B'), 2);
}

}  // namespace
}  // namespace linework
