// The scripts' commands on the main form's menus and tool buttons: what "set" gives, "get" reads
// back; negative numbers and words left out keep what there is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ui/main_form_fixture.h"

namespace linework {
namespace {

using test::MainFormTest;

// Run writes the lines to script T.LKP with a closing stop and runs it by name; Letter, Line and
// Error read back a letter variable, a text line and the engine's last error.
struct UiCommandsTest : MainFormTest {
    void Run(const std::string& lines) {
        WriteFile("T.LKP", lines + "\r\nstop\r\n");
        // ASSERT_TRUE only returns from Run, so a failed run still lets the calling test go on to
        // its checks.
        ASSERT_TRUE(form->RunScriptFile("T"));
    }
    double Letter(char c) { return form->Engine().variables.Letter(c); }
    std::string Line(int n) { return form->Engine().store.GetTextLine(n); }
    std::string Error() { return form->Engine().LastError(); }
};

TEST_F(UiCommandsTest, PdmenuItemsGiveBackWhatWasSet) {
    Start();
    Run("pdmenu 3 5 set 1 0 1 2 \"&Kresli\"\r\npdmenu 3 5 get A B C D 20$");
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(Letter('A'), 1);
    EXPECT_EQ(Letter('B'), 0);
    EXPECT_EQ(Letter('C'), 1);
    EXPECT_EQ(Letter('D'), 2);
    EXPECT_EQ(Line(20), "&Kresli");
    // The form's item sits at (2, 4), one below the script's 3 and 5 in each number, and break
    // kind 2 reads there as a bar break.
    EXPECT_EQ(form->MenuItemAt(2, 4).Break(), winforms::MenuBreak::BarBreak);
    // Negative numbers and a break kind of 3 keep; a caption left out keeps.
    Run("pdmenu 3 5 set 0 -1 -1 3\r\npdmenu 3 5 get A B C D 20$");
    EXPECT_EQ(Letter('A'), 0);
    EXPECT_EQ(Letter('B'), 0);
    EXPECT_EQ(Letter('C'), 1);
    EXPECT_EQ(Letter('D'), 2);
    EXPECT_EQ(Line(20), "&Kresli");
    Run("pdmenu 3 5 set -1 1 0 0\r\npdmenu 3 5 get A B C D");
    EXPECT_EQ(Letter('B'), 1);
    EXPECT_EQ(Letter('C'), 0);
    EXPECT_EQ(Letter('D'), 0);
}

TEST_F(UiCommandsTest, PdmenuTitlesAndTheShortForm) {
    Start();
    // Item 0 is the menu's own title; its set takes one number, read back in A, before the
    // caption.
    Run("pdmenu 12 0 set 1 \"Konec\"\r\npdmenu 12 0 get A 7$");
    EXPECT_EQ(Letter('A'), 1);
    EXPECT_EQ(Line(7), "Konec");
    Run("pdmenu 12 0 set \"\"\r\npdmenu 12 0 get A 7$");
    EXPECT_EQ(Letter('A'), 0) << "the short form's empty caption hides";
    EXPECT_EQ(Line(7), "");
    // Item 32 is the last one taken (33 is refused below), and a caption given alone there leaves
    // A at 1.
    Run("pdmenu 1 32 set \"Posledni\"\r\npdmenu 1 32 get A B C D 8$");
    EXPECT_EQ(Line(8), "Posledni");
    EXPECT_EQ(Letter('A'), 1);
}

TEST_F(UiCommandsTest, PdmenuRefusesNumbersOutsideItsMenus) {
    Start();
    struct Case {
        const char* line;
        bool refused;
    };
    // Menus 1 to 12 and items 0 to 32 are taken; past either end, a negative item or an unknown
    // word such as put is refused.
    const Case cases[] = {
        {"pdmenu 0 1 get A", true},   {"pdmenu 1 0 get A", false},  {"pdmenu 12 32 get A", false},
        {"pdmenu 13 1 get A", true},  {"pdmenu 1 33 get A", true},  {"pdmenu 1 -1 get A", true},
        {"pdmenu 1 1 put A", true},
    };
    for (const Case& c : cases) {
        // The accepted cases expect an empty error after refused ones, so each run must start
        // without the last run's error.
        if (c.refused) AnswerBox(1);  // the error box
        Run(c.line);
        EXPECT_EQ(!Error().empty(), c.refused) << c.line << ": " << Error();
    }
}

TEST_F(UiCommandsTest, IconButtonsGiveBackPlaceSizeHintAndPicture) {
    CopyKit();
    std::filesystem::copy_file(folder.path() + "/BMP/MSG_INF.BMP", folder.path() + "/PIC.BMP");
    Start();
    // The five numbers come back in letters A to E in order; the hint's %% comes back as a CRLF
    // line break.
    Run("icon 4 set 1 5 6 30 31 \"Kreslit%%čáru\" \"pic\"\r\nicon 4 get A B C D E 9$");
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(Letter('A'), 1);
    EXPECT_EQ(Letter('B'), 5);
    EXPECT_EQ(Letter('C'), 6);
    EXPECT_EQ(Letter('D'), 30);
    EXPECT_EQ(Letter('E'), 31);
    EXPECT_EQ(Line(9), "Kreslit\r\nčáru");
    // Speed button 84 is where icon 4's settings show; with its picture loaded the caption stays
    // empty.
    winforms::SpeedButton& button = form->SpeedButton(84);
    EXPECT_FALSE(button.Glyph().Empty()) << "the picture, named from the program folder";
    EXPECT_EQ(button.Caption(), "");
    // All -1s keep the numbers; NEMA names no file, so the glyph is emptied and the name shows as
    // the caption.
    Run("icon 4 set -1 -1 -1 -1 -1 \"x\" \"NEMA\"\r\nicon 4 get A B C D E");
    EXPECT_EQ(Letter('A'), 1);
    EXPECT_EQ(Letter('B'), 5);
    EXPECT_EQ(Letter('D'), 30);
    EXPECT_TRUE(button.Glyph().Empty()) << "a picture that does not load is cleared";
    EXPECT_EQ(button.Caption(), "NEMA");
}

TEST_F(UiCommandsTest, NegativeIconNumbersAreTheFixedButtons) {
    Start();
    // A negative number names speed button 80 itself, hidden here by the leading 0; the three
    // numbers come back in A to C.
    Run("icon -80 set 0 3 4\r\nicon -80 get A B C D");
    EXPECT_FALSE(form->SpeedButton(80).Visible());
    EXPECT_EQ(Letter('A'), 0);
    EXPECT_EQ(Letter('B'), 3);
    EXPECT_EQ(Letter('C'), 4);
    struct Case {
        const char* line;
        bool refused;
    };
    // Taken numbers run from -80 to -1 and from 1 to 60; 0, -81 and 61 are refused.
    const Case cases[] = {{"icon -81 get A", true}, {"icon -1 get A", false}, {"icon 0 get A", true},
                          {"icon 1 get A", false},  {"icon 60 get A", false}, {"icon 61 get A", true}};
    for (const Case& c : cases) {
        if (c.refused) AnswerBox(1);  // the error box
        Run(c.line);
        EXPECT_EQ(!Error().empty(), c.refused) << c.line << ": " << Error();
    }
}

}  // namespace
}  // namespace linework
