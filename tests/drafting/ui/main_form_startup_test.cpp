// The drafting program's start-up: with no files at all, with the shipped kit, and the start-up
// hook run once; the component tree under its program names.
#include "ui/main_form_fixture.h"

namespace linework::test {
namespace {

TEST_F(MainFormTest, WithoutFilesItShowsTheIdlePromptAndPlaceholders) {
    Start();
    EXPECT_EQ(form->Label1().Caption(), "lkt9 ") << "the idle prompt is message 8";
    EXPECT_TRUE(form->Label1().Visible());
    EXPECT_EQ(form->Edit1().Hint(), "lkt176");
    EXPECT_EQ(form->SpeedButton(65).Hint(), "lkt252");
    EXPECT_EQ(form->Engine().image.Byte(5), 1) << "the text file did not match";
    EXPECT_EQ(form->Engine().image.Integer(8), 2) << "the status word says the file was not found";
    for (int top = 0; top < kTopMenus; ++top) {
        EXPECT_EQ(form->TopMenu(top).Caption(), std::string(1, static_cast<char>('a' + top)));
    }
    EXPECT_FALSE(form->FirstPaintPending());
    EXPECT_FALSE(form->Timer1().Enabled()) << "Timer1 ticks again only when a script sets it";
    EXPECT_TRUE(form->TimerHookSwitch());
}

// The menu bar as the screen shows it, and the captions it carries.
struct MenuBarSeen {
    winplat::test::Image strip;
    std::vector<std::string> captions;
};

struct MenuBarTest : MainFormTest {
    MenuBarSeen SeeMenuBar() {
        MenuBarSeen seen;
        const POINT origin = form->ClientToScreen({0, 0});
        const int height = GetSystemMetrics(SM_CYMENU);
        seen.strip = winplat::test::crop(h.screenshot(), {origin.x, origin.y - height,
                                                          origin.x + form->ClientRect().right, origin.y});
        HMENU bar = GetMenu(form->Handle());
        for (int i = 0; i < GetMenuItemCount(bar); ++i) {
            char text[64] = {};
            GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            seen.captions.emplace_back(text);
        }
        return seen;
    }
    // Starts with a start-up script of 'lines' and a command "look" that notes the menu bar as a
    // screen painted at that point of the script would show it.
    void StartWithScript(const std::string& lines) {
        WriteFile("LK.LKP", lines + "stop\r\n");
        Start(nullptr, [this](MainForm& made) {
            made.Engine().AddCommand("look", [this](ScriptEngine&) {
                winforms::Application::Current().ProcessMessages();
                during.push_back(SeeMenuBar());
                return ScriptEngine::CommandResult::Next;
            });
        });
        ASSERT_EQ(form->Engine().LastError(), "");
        h.pump();
    }
    // One past the last column with ink in it (a pixel other than the strip's right end), 0 for
    // a strip without any: where the bar's last caption ends, whatever colour its text has.
    static int InkEnd(const winplat::test::Image& image) {
        if (image.pixels.empty()) return 0;
        const uint32_t background = image.at(image.width - 1, 0);
        for (int x = image.width - 1; x >= 0; --x) {
            for (int y = 0; y < image.height; ++y) {
                if (image.at(x, y) != background) return x + 1;
            }
        }
        return 0;
    }
    static bool Blank(const winplat::test::Image& image) {
        for (uint32_t pixel : image.pixels) {
            if (pixel != image.pixels.front()) return false;
        }
        return !image.pixels.empty();
    }
    std::vector<MenuBarSeen> during;
};

// While the start-up script runs, a screen painted between its lines shows only the tops the
// script has captioned; the letters that name the others never show.
TEST_F(MenuBarTest, ThePlaceholderCaptionsNeverShowWhileTheStartUpScriptRuns) {
    StartWithScript(
        "look\r\n"
        "pdmenu 1 0 set \"Soubor\"\r\npdmenu 2 0 set \"Nastaveni\"\r\nlook\r\n"
        "pdmenu 3 0 set \"\"; pdmenu 4 0 set \"\"; pdmenu 5 0 set \"\"; pdmenu 6 0 set \"\"\r\n"
        "pdmenu 7 0 set \"\"; pdmenu 8 0 set \"\"; pdmenu 9 0 set \"\"; pdmenu 10 0 set \"\"\r\n"
        "look\r\npdmenu 11 0 set \"\"; pdmenu 12 0 set \"\"\r\n");
    ASSERT_EQ(during.size(), 3u);
    const MenuBarSeen after = SeeMenuBar();
    EXPECT_EQ(after.captions, (std::vector<std::string>{"Soubor", "Nastaveni"}));
    EXPECT_GT(InkEnd(after.strip), 0) << "the bar shows the script's captions";
    EXPECT_TRUE(during[0].captions.empty());
    EXPECT_TRUE(Blank(during[0].strip)) << "before the script captions a top, the bar is empty";
    for (size_t i = 1; i < during.size(); ++i) {
        EXPECT_EQ(during[i].captions, after.captions) << "look " << i;
        // While a script runs the tops are greyed, and grey text is etched one pixel further.
        EXPECT_GE(InkEnd(during[i].strip), InkEnd(after.strip)) << "look " << i;
        EXPECT_LE(InkEnd(during[i].strip), InkEnd(after.strip) + 1) << "look " << i;
    }
    // What the script set of the tops is what they hold.
    EXPECT_EQ(form->TopMenu(0).Caption(), "Soubor");
    EXPECT_EQ(form->TopMenu(11).Caption(), "");
    EXPECT_FALSE(form->TopMenu(11).Visible());
}

// A top the start-up script leaves alone shows its letter once the script has run, as one that
// no script captions at all does.
TEST_F(MenuBarTest, TopsTheStartUpScriptLeavesAloneShowAfterIt) {
    StartWithScript("pdmenu 1 0 set \"Soubor\"\r\npdmenu 2 0 set \"\"\r\nlook\r\n");
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(during[0].captions, (std::vector<std::string>{"Soubor"}));
    EXPECT_EQ(SeeMenuBar().captions,
              (std::vector<std::string>{"Soubor", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}));
}

TEST_F(MenuBarTest, WithoutAStartUpScriptEveryTopShowsItsLetter) {
    Start();
    const MenuBarSeen seen = SeeMenuBar();
    ASSERT_EQ(seen.captions.size(), static_cast<size_t>(kTopMenus));
    EXPECT_EQ(seen.captions.front(), "a");
    EXPECT_EQ(seen.captions.back(), "l");
}

TEST_F(MainFormTest, WithoutAStartUpScriptTheCommandStateIsPoppedOnce) {
    RecordingDrafting drafting;
    Start(&drafting);
    EXPECT_EQ(std::count(drafting.calls.begin(), drafting.calls.end(), "pop"), 1);
}

TEST_F(MainFormTest, WithTheKitCaptionsAndMenusComeFromItsFiles) {
    CopyKit();
    Start();
    EXPECT_EQ(form->Label1().Caption(), "P\xF8\xEDkaz: ");
    EXPECT_EQ(form->Engine().image.Byte(5), 0) << "the shipped table has exactly 267 lines";
    EXPECT_EQ(form->SpeedButton(65).Hint(), "Zp\xECt");
    EXPECT_EQ(form->Edit1().Hint(), "P\xF8\xEDkazov\xFD \xF8\xE1""dek: p\xF8\xEDkaz, sou\xF8""adnice nebo jm\xE9no objektu");
    EXPECT_EQ(form->TopMenu(0).Caption(), "&Soubor");
    EXPECT_EQ(form->MenuItemAt(0, 0).Caption(), "&Nov\xFD");
    EXPECT_EQ(form->MenuItemAt(0, 1).Caption(), "&Otev\xF8\xEDt...");
    EXPECT_EQ(form->MenuItemAt(0, 7).Caption(), "&Konec");
    EXPECT_TRUE(form->MenuItemAt(0, 7).Visible());
    EXPECT_FALSE(form->MenuItemAt(0, 8).Visible()) << "items without a caption stay hidden";
    EXPECT_EQ(form->TopMenu(5).Caption(), "N\xE1po&v\xEC""da");
    EXPECT_TRUE(form->TopMenu(5).Visible());
    EXPECT_FALSE(form->TopMenu(6).Visible()) << "unused top menus are hidden";
    EXPECT_EQ(form->Engine().LastError(), "");
}

TEST_F(MainFormTest, TheStartUpScriptRunsExactlyOnce) {
    WriteFile("LK.LKP", "M = M + 1\r\nstop\r\n");
    Start();
    for (int i = 0; i < 5; ++i) {
        form->Invalidate();
        h.pump();
        h.advance(50);
    }
    EXPECT_EQ(form->Engine().variables.Letter('M'), 1);
}

TEST_F(MainFormTest, TheStartUpScriptIsFoundWhateverItsCase) {
    WriteFile("lk.lkp", "M = 7\r\nstop\r\n");
    Start();
    EXPECT_EQ(form->Engine().variables.Letter('M'), 7);
}

// The program's scripts reach the script functions, not only the batch runner's.
TEST_F(MainFormTest, ScriptsOfTheProgramCallTheScriptFunctions) {
    WriteFile("LK.LKP", "M = sqrt 16\r\n5$ = chr 72 105\r\nstop\r\n");
    Start();
    EXPECT_EQ(form->Engine().LastError(), "");
    EXPECT_EQ(form->Engine().variables.Letter('M'), 4);
    EXPECT_EQ(form->Engine().store.GetTextLine(5), "Hi");
}

TEST_F(MainFormTest, TheTimerHookRunsOnEachTickOnceAScriptSetsTheInterval) {
    WriteFile("LK.LKP", "sv 394 100\r\nstop\r\n");
    WriteFile("TIMER.LKP", "T = T + 1\r\nstop\r\n");
    Start();
    h.advance(350);
    const double ticks = form->Engine().variables.Letter('T');
    EXPECT_GE(ticks, 3);
    EXPECT_LE(ticks, 4);
}

// At the design size and when the form is made smaller or larger, no tool button is cut off by the
// panel's edges, and none overlaps another.
TEST_F(MainFormTest, EveryToolButtonShowsWholeInTheRightPanel) {
    Start();
    for (int height : {480, 400, 700}) {
        form->SetHeight(height);
        h.pump();
        const RECT area = form->RightPanel().ClientRect();
        ASSERT_GT(area.bottom, 0);
        for (int n = 1; n <= kToolButtons; ++n) {
            const winforms::SpeedButton& b = form->SpeedButton(n);
            EXPECT_GE(b.Left(), area.left) << "button " << n << " at height " << height;
            EXPECT_GE(b.Top(), area.top) << "button " << n << " at height " << height;
            EXPECT_LE(b.Left() + b.Width(), area.right) << "button " << n << " at height " << height;
            EXPECT_LE(b.Top() + b.Height(), area.bottom) << "button " << n << " at height " << height;
            EXPECT_GE(b.Width(), 12);
        }
        const winforms::SpeedButton& first = form->SpeedButton(1);
        const winforms::SpeedButton& second = form->SpeedButton(2);
        EXPECT_GE(second.Left(), first.Left() + first.Width()) << "buttons overlap at height " << height;
    }
    EXPECT_EQ(form->SpeedButton(1).Width(), 24) << "at 700 pixels the buttons keep their full size";
}

// The program ends whatever it is doing between events: timers ticking, hooks set, icon buttons
// and panel controls shown, the left panel hidden, a box answered. Its windows all go.
TEST_F(MainFormTest, TheProgramEndsCleanlyWithItsPartsInUse) {
    WriteFile("LK.LKP", "sv 394 50\r\nstop\r\n");
    WriteFile("TIMER.LKP", "T = T + 1\r\nstop\r\n");
    Start();
    form->Timer2().SetInterval(30);
    form->Timer2().SetEnabled(true);
    for (int n : {81, 140, 141, 248}) form->SpeedButton(n).SetVisible(true);
    for (int child : {kFirstPanelLabelChild, 188, 220}) form->PanelControl(child).SetVisible(true);
    form->LeftPanel().SetVisible(false);
    AnswerBox(1);
    form->Boxes().ShowInfoMessage("Hotovo");
    h.advance(200);
    ASSERT_GT(form->Engine().variables.Letter('T'), 0);
    ASSERT_NE(h.findWindow(nullptr, "Linework"), nullptr);
    form = nullptr;
    picker = nullptr;
    app.reset();
    EXPECT_EQ(h.findWindow(nullptr, "Linework"), nullptr);
    EXPECT_EQ(h.findWindow(nullptr, "BMP dialog"), nullptr);
}

TEST_F(MainFormTest, TheComponentTreeCarriesTheProgramNames) {
    Start();
    for (const char* name : {"PaintBox1", "HorniPanel", "DolniPanel", "LevyPanel", "PravyPanel", "StatusBar1", "Edit1",
                             "Label1", "Label7", "Panel1", "Image3", "SpeedButton1", "SpeedButton80", "SpeedButton140",
                             "SpeedButton141", "SpeedButton248", "PanelBevel1", "PanelComboBox16", "MainMenu1", "mma",
                             "mml", "mm1", "mm384", "PopupMenu1", "ppm32", "Timer1", "Timer2", "MediaPlayer1",
                             "MediaPlayer2", "MediaPlayer3", "OpenDialog1", "PrinterSetupDialog1"}) {
        EXPECT_NE(form->FindComponent(name), nullptr) << name;
    }
    EXPECT_EQ(form->FindComponent("SpeedButton249"), nullptr);
    EXPECT_EQ(form->FindComponent("mm385"), nullptr);
    // The right panel's children in their order: the panel labels begin at child 156.
    EXPECT_EQ(form->PanelControl(0).Name(), "SpeedButton1");
    EXPECT_EQ(form->PanelControl(139).Name(), "SpeedButton140");
    EXPECT_EQ(form->PanelControl(140).Name(), "PanelBevel1");
    EXPECT_EQ(form->PanelControl(kFirstPanelLabelChild).Name(), "PanelLabel1");
    EXPECT_EQ(form->PanelControl(188).Name(), "PanelButton1");
    EXPECT_EQ(form->PanelControl(kLastPanelClickChild).Name(), "PanelCheckBox16");
    EXPECT_EQ(form->PanelControl(220).Name(), "PanelComboBox1");
    EXPECT_EQ(form->StatusBar1().PanelCount(), 4u);
    EXPECT_EQ(app->FormCount(), 4u);
    EXPECT_EQ(app->Forms(1).Caption(), "BMP dialog");
}

}  // namespace
}  // namespace linework::test
