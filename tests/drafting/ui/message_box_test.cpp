// The program's own message box answered through the harness: texts, pictures, captions,
// beeps, its remembered place, and the questions asked when the main form closes.
#include "ui/main_form_fixture.h"
#include "winplat/dialogs.h"
#include "winplat/dlgs.h"

namespace linework::test {
namespace {

TEST_F(MainFormTest, EachEntryPointShowsItsPictureCaptionsAndBeep) {
    CopyKit();
    Start();
    winplat::testing::BeepCounter beeps;
    MessageBoxes& boxes = form->Boxes();

    // AnswerBox queues the button for the next box and returns the record that box fills, so it
    // must be called before the call that shows the box.
    BoxSeen& info = AnswerBox(1);
    boxes.ShowInfoMessage("Hotovo");
    EXPECT_EQ(info.text, "Hotovo");
    EXPECT_EQ(info.caption, "Linework");
    EXPECT_EQ(info.buttons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(info.pictureWidth, 32);

    BoxSeen& error = AnswerBox(1);
    boxes.ShowErrorMessage("Soubor chyb\xED");
    EXPECT_EQ(error.caption, "Chyba");
    EXPECT_EQ(error.buttons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(error.pictureWidth, 32);

    BoxSeen& question = AnswerBox(3);
    // AskConfirmation returns the number of the button that answered, here the third of its three.
    EXPECT_EQ(boxes.AskConfirmation("Opravdu?", "Dotaz"), 3);
    EXPECT_EQ(question.caption, "Dotaz");
    EXPECT_EQ(question.buttons, (std::vector<std::string>{"Ano", "Ne", "Storno"}));

    // AskInfoQuestion is true on button 2 and false on button 1.
    AnswerBox(2);
    EXPECT_TRUE(boxes.AskInfoQuestion("Pokra\xE8ovat?"));
    AnswerBox(1);
    EXPECT_FALSE(boxes.AskInfoQuestion("Pokra\xE8ovat?"));
    AnswerBox(0);
    // An answer of 0 closes the box without a button, and the confirmation returns 0.
    EXPECT_EQ(boxes.AskConfirmation("Zav\xF8\xEDt?", ""), 0) << "a box closed without a button";

    EXPECT_EQ(beeps.types(), (std::vector<UINT>{MB_ICONEXCLAMATION, MB_ICONQUESTION, MB_ICONQUESTION}));
}

// Enter presses the default button (the one the last box was answered with, else button 1) and
// Esc closes the box without a button; the key goes to whichever control has the focus.
TEST_F(MainFormTest, EnterPressesTheDefaultButtonAndEscCloses) {
    // Each case first sets the default button by answering an earlier box with 'previous', then
    // sends one key to a box with 'buttons' buttons and expects 'result'.
    struct Case {
        const char* what;
        int previous;  // the button that answered the box before: it is the default now
        int buttons;   // 1: info, 2: question, 3: confirmation
        UINT key;
        int result;
    };
    const Case cases[] = {
        {"one button", 0, 1, VK_RETURN, 1},
        {"question, default 1", 0, 2, VK_RETURN, 1},
        {"question, default 2", 2, 2, VK_RETURN, 2},
        {"confirmation, default 3", 3, 3, VK_RETURN, 3},
        {"confirmation, default 2", 2, 3, VK_RETURN, 2},
        {"a default the box does not show: the first button", 3, 1, VK_RETURN, 1},
        {"Esc on a question", 2, 2, VK_ESCAPE, 0},
        {"Esc on a confirmation", 1, 3, VK_ESCAPE, 0},
    };
    Start();
    MessageBoxes& boxes = form->Boxes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This answer stays in Result() and becomes the next box's default; the assert checks that
        // before the key is sent.
        AnswerBox(c.previous);
        boxes.AskConfirmation("before", "x");
        ASSERT_EQ(boxes.Result(), c.previous);
        // unexpectedModalLoops grows when a box stays open with no answer queued, so an unchanged
        // count means the key alone closed the box.
        const int loopsBefore = h.unexpectedModalLoops();
        bool shown = false;
        // The handler sends the key while the box is up and returns nullopt, leaving the key as
        // the only way the box can close.
        h.answer(winplat::host::ModalKind::Form, "Form2", [&](const winplat::host::ModalLoop&) -> std::optional<INT_PTR> {
            shown = true;
            h.key(c.key);
            return std::nullopt;
        });
        if (c.buttons == 1) boxes.ShowInfoMessage("a");
        if (c.buttons == 2) boxes.AskInfoQuestion("b");
        if (c.buttons == 3) boxes.AskConfirmation("c", "y");
        EXPECT_TRUE(shown);
        EXPECT_EQ(boxes.Result(), c.result);
        EXPECT_EQ(h.unexpectedModalLoops(), loopsBefore) << "the key left the box open";
    }
}

// With empty text no box is shown: the confirmation returns 1 and stores it as Result(), the
// question counts as yes, and neither beeps nor opens a modal loop.
TEST_F(MainFormTest, EmptyTextsNeedNoBox) {
    Start();
    winplat::testing::BeepCounter beeps;
    EXPECT_EQ(form->Boxes().AskConfirmation("", "x"), 1);
    EXPECT_EQ(form->Boxes().Result(), 1);
    EXPECT_TRUE(form->Boxes().AskInfoQuestion(""));
    form->Boxes().ShowInfoMessage("");
    EXPECT_EQ(beeps.count(), 0u);
    EXPECT_EQ(h.unexpectedModalLoops(), 0);
}

// CopyKit is not called, so the folder has no pictures and the captions come straight from the
// message table's lookup.
TEST_F(MainFormTest, BeepsAreOffWithTheBeepSwitchAndMissingPicturesAreLeftOut) {
    Start();
    // Setting this byte to 0 turns every beep off, including the error box's exclamation.
    form->Engine().image.SetByte(kBeepSwitch, 0);
    winplat::testing::BeepCounter beeps;
    BoxSeen& seen = AnswerBox(1);
    form->Boxes().ShowErrorMessage("x");
    EXPECT_EQ(beeps.count(), 0u);
    EXPECT_EQ(seen.pictureWidth, 0) << "no BMP folder: no picture";
    EXPECT_EQ(seen.caption, "lkt8") << "the error caption is message 7";
    EXPECT_EQ(seen.buttons, (std::vector<std::string>{"lkt1"}));
}

TEST_F(MainFormTest, TheSaveQuestionIsAskedOnlyAfterALoad) {
    CopyKit();
    Start();
    SystemVariableImage& image = form->Engine().image;
    EXPECT_FALSE(form->Boxes().AskSaveQuestion("A.LKD")) << "no drawing loaded: no box";
    image.SetByte(kDrawingLoadedFlag, 1);
    BoxSeen& seen = AnswerBox(2);
    EXPECT_TRUE(form->Boxes().AskSaveQuestion("A.LKD"));
    // The message text is followed by a blank and the file name passed in.
    EXPECT_EQ(seen.text, "Ulo\x9eit zm\xECny v\xFDkresu? A.LKD");
    EXPECT_EQ(image.Byte(kDrawingLoadedFlag), 0);
}

// The first box is moved to (40, 50) before its button is pressed; on closing, its left and top go
// into the image at kBoxPositionPair and the integer after it.
TEST_F(MainFormTest, TheBoxReappearsWhereTheUserLeftIt) {
    Start();
    SystemVariableImage& image = form->Engine().image;
    h.answer(winplat::host::ModalKind::Form, "Form2", [this](const winplat::host::ModalLoop&) -> std::optional<INT_PTR> {
        picker->SetBounds(40, 50, picker->Width(), picker->Height());
        picker->Buttons(1).Click();
        return std::nullopt;
    });
    form->Boxes().ShowInfoMessage("a");
    EXPECT_EQ(image.Integer(kBoxPositionPair), 40);
    EXPECT_EQ(image.Integer(kBoxPositionPair + 1), 50);
    POINT shownAt{};
    // The second box is read as it opens, so its place comes only from the stored pair.
    h.answer(winplat::host::ModalKind::Form, "Form2", [&](const winplat::host::ModalLoop&) -> std::optional<INT_PTR> {
        shownAt = {picker->Left(), picker->Top()};
        picker->Buttons(1).Click();
        return std::nullopt;
    });
    form->Boxes().ShowInfoMessage("b");
    EXPECT_EQ(shownAt.x, 40);
    EXPECT_EQ(shownAt.y, 50);
}

// A negative coordinate centres that axis, and other values are clamped to screen minus box: -1
// gives (800-200)/2 = 300 and (600-100)/2 = 250, while 601 or 5000 clamp to 800-200 = 600 and 4000
// to 500.
TEST(MessageBoxPlace, CentredWhenNegativeAndKeptOnTheScreen) {
    struct Case {
        int left, top;
        LONG x, y;
    };
    const SIZE box{200, 100};
    const SIZE screen{800, 600};
    const Case cases[] = {
        {-1, -1, 300, 250}, {10, 20, 10, 20},     {-1, 20, 300, 20},   {600, 500, 600, 500},
        {601, 500, 600, 500}, {600, 501, 600, 500}, {5000, 4000, 600, 500}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const POINT at = PlaceMessageBox(c.left, c.top, box, screen);
        EXPECT_EQ(at.x, c.x) << c.left << "," << c.top;
        EXPECT_EQ(at.y, c.y) << c.left << "," << c.top;
    }
    // With a 900 x 700 box, screen minus box is negative on both axes, and the box lands at (0,
    // 0).
    const POINT bigger = PlaceMessageBox(10, 10, {900, 700}, screen);
    EXPECT_EQ(bigger.x, 0) << "a box larger than the screen goes to its corner";
    EXPECT_EQ(bigger.y, 0);
}

// An unmodified drawing gets only the end question: button 2 keeps the form open, button 1 lets it
// close.
TEST_F(MainFormTest, ClosingAnUnmodifiedDrawingAsksOnlyWhetherToEnd) {
    CopyKit();
    RecordingDrafting drafting;
    Start(&drafting);
    BoxSeen& seen = AnswerBox(2);
    form->Close();
    EXPECT_EQ(seen.text, form->Texts().Message(134));
    EXPECT_FALSE(form->Closing()) << "no: the program stays";
    AnswerBox(1);
    form->Close();
    EXPECT_TRUE(form->Closing());
}

// The answers are queued in the order the boxes appear.
TEST_F(MainFormTest, AModifiedDrawingIsNeverDroppedWithoutTheUserChoosingIt) {
    CopyKit();
    RecordingDrafting drafting;
    drafting.modified = true;
    // The drawing's name is taken by a folder: no save can succeed.
    std::filesystem::create_directory(folder.path() + "/NONAME.LKD");
    Start(&drafting);
    std::vector<std::string> asked;
    auto answer = [&](int button) {
        h.answer(winplat::host::ModalKind::Form, "Form2", [&, button](const winplat::host::ModalLoop&)
                     -> std::optional<INT_PTR> {
            asked.push_back(picker->Label1().Caption());
            picker->Buttons(button).Click();
            return std::nullopt;
        });
    };
    // Save (fails, said so), save again (fails), then cancel: still open.
    answer(1);
    answer(1);
    answer(1);
    answer(1);
    answer(3);
    form->Close();
    const std::string save = form->Texts().Message(133);
    const std::string notSaved = form->Texts().Message(kDrawingNotSavedMessage);
    EXPECT_EQ(asked, (std::vector<std::string>{save, notSaved, save, notSaved, save}));
    EXPECT_FALSE(form->Closing());
    // Don't save, then yes to the end.
    asked.clear();
    // Button 2 drops the changes without saving, and button 1 answers the end question, so the
    // form closes.
    answer(2);
    answer(1);
    form->Close();
    EXPECT_EQ(asked, (std::vector<std::string>{save, form->Texts().Message(134)}));
    EXPECT_TRUE(form->Closing());
}

// A drawing the loader cannot read is reported in the error box with the message table's text,
// the file's name and the cause.
TEST_F(MainFormTest, ADamagedDrawingIsReportedInTheErrorBox) {
    CopyKit();
    // The file's content is too short to be a drawing, so the loader rejects it.
    WriteFile("BAD.LKD", "not a drawing at all, too short for one");
    WriteFile("T.LKP", "load BAD\r\nA = sv 77\r\nstop\r\n");
    Start();
    BoxSeen& seen = AnswerBox(1);
    // The script still runs to its end after the failed load, so RunScriptFile succeeds and the
    // line after the load sets A.
    EXPECT_TRUE(form->RunScriptFile("T"));
    // The error text is message 122, the file's full Windows path, and message 153 in parentheses.
    EXPECT_EQ(seen.text, form->Texts().Message(122) + WindowsFolder(folder.path()) + "BAD.LKD (" +
                             form->Texts().Message(153) + ")");
    EXPECT_EQ(form->Engine().variables.Letter('A'), 99);
}

// "prnplt dlg" and "prnplt setup" choose the printer the scripts use through the form's dialogs;
// cancelled, the printer stays.
TEST_F(MainFormTest, ThePrintDialogsChooseTheScriptsPrinter) {
    CopyKit();
    WriteFile("T.LKP", "prnplt dlg\r\nA = sv 77\r\nstop\r\n");
    WriteFile("S.LKP", "prnplt setup\r\nA = sv 77\r\nstop\r\n");
    Start();
    // A cancelled print dialog leaves -1 in A, where OK leaves 0.
    h.expectCommonDialog("PrintDlg").press(IDCANCEL);
    EXPECT_TRUE(form->RunScriptFile("T"));
    EXPECT_EQ(form->Engine().variables.Letter('A'), -1);
    const std::string before = form->Commands().State().media.printer;
    h.expectCommonDialog("PrintDlg").press(IDOK);
    EXPECT_TRUE(form->RunScriptFile("T"));
    EXPECT_EQ(form->Engine().variables.Letter('A'), 0);
    EXPECT_EQ(form->Commands().State().media.printer, before) << "OK without a change keeps the printer";
    // Moving focus to the printer combo and pressing up selects the entry above the current one
    // before OK.
    h.expectCommonDialog("PrintSetupDlg")
        .call([](HWND d) { SetFocus(GetDlgItem(d, cmb4)); })
        .key(VK_UP)
        .press(IDOK);
    EXPECT_TRUE(form->RunScriptFile("S"));
    EXPECT_EQ(form->Engine().variables.Letter('A'), 0);
    EXPECT_EQ(form->Commands().State().media.printer, "PNG") << "the printer above in the list";
}

TEST_F(MainFormTest, AScriptEndingWithQuitAsksBeforeTheProgramEnds) {
    CopyKit();
    Start();
    BoxSeen& seen = AnswerBox(1);
    // The quit menu item asks the end question, and answering button 1 closes the form.
    form->MenuItemAt(0, 7).Click();  // Soubor / Konec: "quit"
    EXPECT_EQ(seen.text, form->Texts().Message(134));
    EXPECT_TRUE(form->Closing());
}

TEST_F(MainFormTest, AScriptErrorShowsTheErrorBox) {
    CopyKit();
    WriteFile("LK.LKP", "A = 1 / 0\r\nstop\r\n");
    // The answer is queued before Start because Start runs LK.LKP, whose division by zero shows
    // the error box during start-up.
    BoxSeen& seen = AnswerBox(1);
    Start();
    EXPECT_EQ(seen.caption, "Chyba");
    // The error text is followed by CRLF and the script line and column where the error occurred.
    EXPECT_EQ(seen.text, "Division by zero\r\non LKP line 1:1");
}

}  // namespace
}  // namespace linework::test
