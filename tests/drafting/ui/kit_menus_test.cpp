// The shipped kit used as a newcomer uses it: every line of the menu file and of the icon menu is
// either unused ("/") or a script that, clicked once in the started program with its dialogs and
// point requests answered, runs without an error. The samples the kit carries are what the
// answers choose.
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "drawing/entity_dump.h"
#include "ui/form_commands.h"
#include "ui/form_script_services.h"
#include "ui/main_form_fixture.h"
#include "winplat/files.h"

namespace linework::test {
namespace {

using winplat::host::ModalKind;
using winplat::host::ModalLoop;

std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The command word of each statement of a line (assignments and comments have none; the words
// after "else" are a statement of their own).
std::vector<std::string> CommandWords(const std::string& line) {
    std::vector<std::string> commands;
    std::istringstream statements(line);
    for (std::string statement; std::getline(statements, statement, ';');) {
        std::istringstream in(statement);
        std::vector<std::string> words;
        for (std::string word; in >> word;) words.push_back(word);
        if (!words.empty() && words[0] == "else") words.erase(words.begin());
        if (words.empty() || words[0][0] == '/' || words[0][0] == '@') continue;
        if (words.size() > 1 && words[1].back() == '=') continue;
        commands.push_back(words[0]);
    }
    return commands;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A line whose last "stop" ends the run whatever its conditions gave: one under the line's last
// "if" stops only when that holds, and the lines after it run otherwise.
bool EndsTheRun(const std::string& line) {
    if (!line.ends_with("stop")) return false;
    const size_t lastIf = line.rfind("if ");
    return lastIf == std::string::npos || line.find("else", lastIf) != std::string::npos;
}

class KitMenusTest : public MainFormTest {
protected:
    std::string Kit(const std::string& name) const { return std::string(LINEWORK_KIT_DIR) + "/" + name; }

    // The program lines a menu line runs: its own, and those of a script it starts with "run":
    // from line 1 up to the name tables, or from the label to the line that stops. A subroutine
    // the entry calls (to the end of the file) runs as well when 'modified' (the one the kit has
    // asks about unsaved changes, and only a changed drawing is asked about).
    std::string RunText(const std::string& line, bool modified = false) const {
        std::string text = line;
        std::istringstream in(line);
        std::string run, target, first, file;
        if (!(in >> run >> target >> first >> file) || run != "run") return text;
        const std::vector<std::string> lines = FileLines(Kit(file));
        if (target[0] != '@') {
            for (const std::string& l : lines) {
                if (l.rfind("/STANDARD", 0) == 0) break;
                text += "; " + l;
            }
            return text;
        }
        auto from = [&lines](const std::string& label) {
            for (size_t n = 0; n < lines.size(); ++n) {
                if (lines[n] == label || lines[n].rfind(label + ";", 0) == 0) return n;
            }
            ADD_FAILURE() << "no label " << label;
            return lines.size();
        };
        for (size_t n = from(target); n < lines.size(); ++n) {
            text += "; " + lines[n];
            const size_t call = lines[n].find("call @");
            if (call != std::string::npos && modified) {
                for (size_t k = from(lines[n].substr(call + 5)); k < lines.size(); ++k) text += "; " + lines[k];
            }
            if (EndsTheRun(lines[n])) break;
        }
        return text;
    }

    // The command of the dialog family that the line uses and the program does not have yet
    // (the layer dialog, the message box, the typed answer), or "". Any other unknown command
    // fails the item when it runs.
    std::string MissingCommand(const std::string& text) {
        static const std::set<std::string> kComing = {"dlg", "msg", "input"};
        for (const std::string& command : CommandWords(text)) {
            if (kComing.contains(command) && !form->Engine().KnowsCommand(command)) return command;
        }
#if !__has_include("ui/pick_list_commands.h")
        // The pick lists "dlg" opens come with the picker form's lists, beside the dialog's words.
        for (const char* pickList : {"dlg layer", "dlg color;", "dlg width", "dlg sline", "dlg tline"}) {
            if (text.find(pickList) != std::string::npos) return pickList;
        }
#endif
        return {};
    }

    // Queues what a person answers to the line's dialogs and point requests: the kit's sample of
    // the asked extension, a new drawing name, and clicks spread over the drawing.
    void QueueAnswers(const std::string& text) {
        const std::string where = WindowsFolder(folder.path());
        for (size_t n = Count(text, "foname"); n > 0; --n) {
            std::string sample = "KRESBA.LKD";
            for (const char* ext : {"DXF", "PLT", "SLD", "PCX"}) {
                if (text.find(std::string("*.") + ext) != std::string::npos) sample = std::string("SAMPLE.") + ext;
            }
            h.answerOpenFile(where + sample);
        }
        // A save that asks for a name only for a drawing without one.
        const bool named = form->Engine().runtime.drawingName != "NONAME.LKD";
        const bool asksUnnamed = text.find("== \"NONAME.LKD\"") != std::string::npos;
        for (size_t n = named && asksUnnamed ? 0 : Count(text, "fsname"); n > 0; --n) {
            h.answerSaveFile(where + "ULOZENO.LKD");
        }
        // A pick list is left with Esc.
        for (const char* list : {"dlg layer", "dlg color", "dlg width", "dlg sline", "dlg tline"}) {
            for (size_t n = Count(text, list); n > 0; --n) {
                h.answer(ModalKind::Form, "Form2", [this](const ModalLoop&) -> std::optional<INT_PTR> {
                    h.key(VK_ESCAPE);
                    return std::nullopt;
                });
            }
        }
        // A message is read and closed; a line asked for gets a text, a number 5.
        for (size_t n = Count(text, "msg "); n > 0; --n) {
            h.answer(ModalKind::Form, "Form2", [this](const ModalLoop&) -> std::optional<INT_PTR> {
                picker->Buttons(1).Click();
                return std::nullopt;
            });
        }
        for (size_t at = text.find("input "); at != std::string::npos; at = text.find("input ", at + 1)) {
            const bool line = text.compare(at + 6, 4, "900$") == 0;
            h.answer(ModalKind::Form, kInputWaitName, [this, line](const ModalLoop&) -> std::optional<INT_PTR> {
                form->Edit1().SetText(line ? "Linework" : "5");
                h.key(VK_RETURN);
                return std::nullopt;
            });
        }
        // A distance is two points (one from the last point given); a point asked again and again
        // (the outline of a hatch) is given three times and then ended with the right button.
        const bool again = text.find("jmp -@bod") != std::string::npos;
        const size_t clicks = Count(text, "getd") + Count(text, "getd 1 ") + (again ? 2 : 0);
        for (size_t n = clicks; n > 0; --n) {
            const int x = 100 + 40 * static_cast<int>(n);
            const int y = n % 2 == 0 ? 210 : 150;  // off one line, so that an outline has an inside
            h.answer(ModalKind::Form, kStepWaitName, [this, x, y](const ModalLoop&) -> std::optional<INT_PTR> {
                const POINT at = form->PaintBox1().ClientToScreen({x, y});
                h.click(at.x, at.y);
                return std::nullopt;
            });
        }
        if (again) {
            h.answer(ModalKind::Form, kStepWaitName, [this](const ModalLoop&) -> std::optional<INT_PTR> {
                const POINT at = form->PaintBox1().ClientToScreen({300, 300});
                h.mouseMove(at.x, at.y);
                winplat::testing::mouseButton(winplat::host::MouseButton::Right, true);
                winplat::testing::mouseButton(winplat::host::MouseButton::Right, false);
                return std::nullopt;
            });
        }
    }

    void AnswerQuit(std::string* asked) {
        h.answer(ModalKind::Form, "Form2", [this, asked](const ModalLoop&) -> std::optional<INT_PTR> {
            *asked = picker->Label1().Caption();
            const std::string wanted = asked->find("Uložit") != std::string::npos ? "Ne" : "Ano";
            for (int n = 1; n <= 3; ++n) {
                if (picker->Buttons(n).Visible() && picker->Buttons(n).Caption() == wanted) {
                    picker->Buttons(n).Click();
                    return std::nullopt;
                }
            }
            ADD_FAILURE() << "no button " << wanted << " in: " << *asked;
            picker->Close();
            return std::nullopt;
        });
    }

    struct Item {
        std::string file;
        int line = 0;
        std::string text;
    };

    // Clicks each used line once; what stops with an error fails, and an item whose command
    // the program does not have yet is named and left out.
    void ClickEach(const std::vector<Item>& items, const std::function<void(const Item&)>& click) {
        std::vector<std::string> leftOut;
        int clicked = 0;
        for (const Item& item : items) {
            const std::string text = RunText(item.text, form->Engine().DrawingModified());
            if (const std::string missing = MissingCommand(text); !missing.empty()) {
                leftOut.push_back(item.file + " line " + std::to_string(item.line) + " needs " + missing);
                continue;
            }
            SCOPED_TRACE(item.file + " line " + std::to_string(item.line) + ": " + item.text);
            QueueAnswers(text);
            // Ending the program asks first: a changed drawing is not saved, the end is confirmed.
            std::string asked;
            if (item.text == "quit") AnswerQuit(&asked);
            click(item);
            if (item.text == "quit") {
                EXPECT_FALSE(asked.empty()) << "the end was not asked";
            }
            ++clicked;
            EXPECT_EQ(form->Engine().LastError(), "") << item.file << " line " << item.line << ": " << item.text;
            EXPECT_EQ(h.answersQueued(), 0u) << item.file << " line " << item.line << " asked less than it says";
            EXPECT_FALSE(form->Engine().Running()) << item.file << " line " << item.line;
        }
        EXPECT_GT(clicked, 0);
        if (!leftOut.empty()) {
            std::string names;
            for (const std::string& l : leftOut) names += "\n  " + l;
            GTEST_SKIP() << clicked << " items ran; left out, their commands not in the program yet:" << names;
        }
    }

    std::vector<Item> UsedLines(const std::string& name, size_t expected) const {
        const std::vector<std::string> lines = FileLines(Kit(name));
        EXPECT_EQ(lines.size(), expected) << name;
        std::vector<Item> used, last;
        for (size_t n = 0; n < lines.size(); ++n) {
            if (lines[n] == "/") continue;
            // Ending the program comes last, after every other item had its turn.
            (lines[n] == "quit" ? last : used).push_back({name, static_cast<int>(n + 1), lines[n]});
        }
        used.insert(used.end(), last.begin(), last.end());
        return used;
    }
};

TEST_F(KitMenusTest, EveryMenuItemRunsWithoutAnError) {
    CopyKit();
    Start();
    ClickEach(UsedLines("PDMENU.LKM", 384), [this](const Item& item) {
        form->MenuItemAt((item.line - 1) / kMenuItems, (item.line - 1) % kMenuItems).Click();
    });
}

TEST_F(KitMenusTest, EveryIconButtonRunsWithoutAnError) {
    CopyKit();
    Start();
    ClickEach(UsedLines("ICONMENU.LKM", 168), [this](const Item& item) {
        form->SpeedButton(kToolButtons + item.line).Click();
    });
}

// A newcomer's session from the menus and the mouse alone: open the sample through its dialog,
// draw a line with two clicks and take it back, import the sample DXF, show the whole drawing,
// save it under a new name, and open that again: the same entities come back.
class KitSessionTest : public KitMenusTest {
protected:
    void SetUp() override {
        CopyKit();
        Start();
    }
    // Clicks the item; 'questions' boxes it raises are answered "Ne" and their texts kept.
    void Menu(int top, int item, int questions = 0) {
        for (int n = 0; n < questions; ++n) {
            h.answer(ModalKind::Form, "Form2", [this](const ModalLoop&) -> std::optional<INT_PTR> {
                asked.push_back(picker->Label1().Caption());
                picker->Buttons(2).Click();
                return std::nullopt;
            });
        }
        form->MenuItemAt(top, item).Click();
        EXPECT_EQ(form->Engine().LastError(), "") << "menu " << top << " " << item;
        EXPECT_EQ(h.answersQueued(), 0u) << "menu " << top << " " << item;
    }
    void ClickAt(int x, int y) {
        h.answer(ModalKind::Form, kStepWaitName, [this, x, y](const ModalLoop&) -> std::optional<INT_PTR> {
            const POINT at = form->PaintBox1().ClientToScreen({x, y});
            h.click(at.x, at.y);
            return std::nullopt;
        });
    }
    // The right button ends the waiting step without a point.
    void RightClickAt(int x, int y) {
        h.answer(ModalKind::Form, kStepWaitName, [this, x, y](const ModalLoop&) -> std::optional<INT_PTR> {
            const POINT at = form->PaintBox1().ClientToScreen({x, y});
            h.mouseMove(at.x, at.y);
            winplat::testing::mouseButton(winplat::host::MouseButton::Right, true);
            winplat::testing::mouseButton(winplat::host::MouseButton::Right, false);
            return std::nullopt;
        });
    }
    std::string Dump() const { return DumpDrawing(form->Engine().drawing); }
    std::vector<std::string> asked;
    static size_t Entities(const std::string& dump) {
        size_t n = 0;
        std::istringstream in(dump);
        // Erased entities (flag 0x08) stay in the list until freed.
        for (std::string line; std::getline(in, line);) {
            const size_t flags = line.find(" flags=0x");
            if (line.empty() || line[0] == ' ' || flags == std::string::npos) continue;
            n += (std::stoi(line.substr(flags + 9, 2), nullptr, 16) & 0x08) == 0;
        }
        return n;
    }
    std::string Where(const std::string& name) const { return WindowsFolder(folder.path()) + name; }
};

TEST_F(KitSessionTest, OpenDrawUndoImportSaveAndOpenAgainFromTheMenus) {
    h.answerOpenFile(Where("KRESBA.LKD"));
    Menu(0, 1);  // Soubor > Otevřít...
    h.pump();
    EXPECT_TRUE(h.expectImage(h.screenshot(), "kit_sample_opened"));
    const std::string sample = Dump();
    ASSERT_GT(Entities(sample), 10u);

    ClickAt(200, 150);
    ClickAt(300, 250);
    Menu(2, 0);  // Kreslit > Úsečka
    const std::string drawn = Dump();
    EXPECT_EQ(Entities(drawn), Entities(sample) + 1);
    EXPECT_NE(drawn.find("vertices=2"), std::string::npos);
    // Its point requests have ended: the command line is labelled as before, not left bare.
    EXPECT_EQ(form->Label1().Caption(), std::string(form->Texts().Message(8)) + " ");
    EXPECT_TRUE(form->Label1().Visible());

    Menu(3, 0);  // Upravit > Zpět
    EXPECT_EQ(Entities(Dump()), Entities(sample)) << "the line is taken back";

    h.answerOpenFile(Where("SAMPLE.DXF"));
    Menu(0, 4);  // Soubor > Import DXF...
    for (const std::string& a : asked) std::printf("ASKED %s\n", a.c_str());
    const std::string imported = Dump();
    EXPECT_GT(Entities(imported), Entities(sample)) << "the DXF's entities were added";

    Menu(1, 0);  // Zobrazit > Celý výkres
    for (const std::string& a : asked) std::printf("ASKED %s\n", a.c_str());
    h.pump();
    EXPECT_TRUE(h.expectImage(h.screenshot(), "kit_dxf_imported"));

    h.answerSaveFile(Where("ULOZENO.LKD"));
    Menu(0, 3);  // Soubor > Uložit jako...
    for (const std::string& a : asked) std::printf("ASKED %s\n", a.c_str());
    ASSERT_TRUE(std::filesystem::exists(folder.path() + "/ULOZENO.LKD"));
    EXPECT_FALSE(form->Engine().DrawingModified());

    h.answerOpenFile(Where("ULOZENO.LKD"));
    Menu(0, 1);  // Soubor > Otevřít... the saved drawing, its blocks not defined twice
    EXPECT_EQ(Dump(), imported) << "what was saved opens again";
}

// Kreslit > Text asks the text on the command line, then its place with a click; Upravit >
// Posunout vybrané o... asks both distances as numbers, asking again after a word; Esc ends an
// item without a trace.
TEST_F(KitSessionTest, TextAndMoveByTypedDistancesFromTheMenus) {
    auto answerInput = [this](const std::string& typed, UINT key = VK_RETURN) {
        h.answer(ModalKind::Form, kInputWaitName, [this, typed, key](const ModalLoop&) -> std::optional<INT_PTR> {
            form->Edit1().SetText(typed);
            h.key(key);
            return std::nullopt;
        });
    };
    const std::string idle = form->Label1().Caption();
    ASSERT_FALSE(idle.empty());
    answerInput("Dve\xF8" "e");
    ClickAt(200, 150);
    RightClickAt(250, 150);  // the height: the one that reads at this zoom
    Menu(2, 4);  // Kreslit > Text...
    EXPECT_EQ(form->Label1().Caption(), idle) << "the idle prompt is back when the item has ended";
    const std::string drawn = Dump();
    ASSERT_EQ(Entities(drawn), 1u);
    EXPECT_NE(drawn.find("Dve\xF8" "e"), std::string::npos) << drawn;

    answerInput("", VK_ESCAPE);
    Menu(2, 4);  // left with Esc: nothing drawn
    EXPECT_EQ(Dump(), drawn);
    EXPECT_EQ(form->Label1().Caption(), idle);

    WriteFile("S.LKP", "sel 1\r\nstop\r\n");
    ASSERT_TRUE(form->RunScriptFile("S"));
    answerInput("deset");
    answerInput("10");
    answerInput("-2.5");
    Menu(3, 9);  // Upravit > Posunout vybrané o...
    EXPECT_EQ(h.answersQueued(), 0u);
    EXPECT_NE(Dump(), drawn) << "the text moved";
}

// The menu bar from the keyboard, as a newcomer works it: a drop-down opened by Alt and a title's
// letter, or by F10 and the arrows, lights its first item, and Enter runs it; one opened by the
// mouse lights nothing, so Enter runs nothing. The keys go into the menu loops as they wait.
class KitMenuKeysTest : public KitSessionTest {
protected:
    void Pressing(const char* loop, UINT key) {
        h.answer(ModalKind::PopupMenu, loop, [key](const ModalLoop&) -> std::optional<INT_PTR> {
            winplat::testing::keyDown(key);
            winplat::testing::keyUp(key);
            return std::nullopt;
        });
    }
    // Kreslit > Úsečka's two points, clicked when it asks.
    void LinePoints() {
        ClickAt(200, 150);
        ClickAt(300, 250);
    }
    // A point on the menu bar, over its first title.
    POINT OnBar() const {
        RECT r{};
        GetWindowRect(form->Handle(), &r);
        return {r.left + GetSystemMetrics(SM_CXFRAME) + 10,
                r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) / 2};
    }
};

constexpr const char* kDrawTitle = "Kreslit";
constexpr const char* kHelpTitle = "N\xE1pov\xEC" "da";

TEST_F(KitMenuKeysTest, AltAndATitlesLetterThenEnterRunsTheFirstItem) {
    const size_t before = Entities(Dump());
    LinePoints();
    Pressing(kDrawTitle, VK_RETURN);
    h.key('K', winplat::test::kAlt);
    EXPECT_EQ(h.answersQueued(), 0u) << "Enter ran Úsečka, which asked its two points";
    EXPECT_EQ(Entities(Dump()), before + 1);

    const BoxSeen& seen = AnswerBox(1);
    Pressing(kHelpTitle, VK_RETURN);
    h.key('V', winplat::test::kAlt);
    EXPECT_EQ(h.answersQueued(), 0u);
    EXPECT_EQ(seen.text.rfind("Soubor > Otev", 0), 0u) << "Jak začít: " << seen.text;
}

TEST_F(KitMenuKeysTest, F10LightsATitleAndDownOrEnterOpensItWithTheFirstItemLit) {
    const struct {
        const char* what;
        std::vector<std::pair<const char*, UINT>> keys;  // each loop as it waits, and the key
    } cases[] = {
        {"F10, Left, Down, Enter", {{"Soubor", VK_LEFT}, {kHelpTitle, VK_DOWN}, {kHelpTitle, VK_RETURN}}},
        {"F10, Left, Enter, Enter", {{"Soubor", VK_LEFT}, {kHelpTitle, VK_RETURN}, {kHelpTitle, VK_RETURN}}},
        {"Alt+K, Esc, Right three times, Down, Enter",
         {{kDrawTitle, VK_ESCAPE}, {kDrawTitle, VK_RIGHT}, {"Upravit", VK_RIGHT}, {"Nastaven\xED", VK_RIGHT},
          {kHelpTitle, VK_DOWN}, {kHelpTitle, VK_RETURN}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BoxSeen& seen = AnswerBox(1);
        for (const auto& [loop, key] : c.keys) Pressing(loop, key);
        if (c.keys.front().first == kDrawTitle) {
            h.key('K', winplat::test::kAlt);
        } else {
            h.key(VK_F10);
        }
        EXPECT_EQ(h.answersQueued(), 0u);
        EXPECT_EQ(seen.text.rfind("Soubor > Otev", 0), 0u) << "Jak začít: " << seen.text;
    }
}

TEST_F(KitMenuKeysTest, ADropDownOpenedByTheMouseLightsNothing) {
    h.logMessages(form->Handle());
    h.answer(ModalKind::PopupMenu, "Soubor", [](const ModalLoop&) -> std::optional<INT_PTR> {
        winplat::testing::keyDown(VK_RETURN);
        winplat::testing::keyUp(VK_RETURN);
        return std::nullopt;
    });
    h.answer(ModalKind::PopupMenu, "Soubor", [](const ModalLoop&) -> std::optional<INT_PTR> { return 0; });
    const POINT at = OnBar();
    h.click(at.x, at.y);
    EXPECT_EQ(h.answersQueued(), 0u) << "Enter chose nothing: the drop-down waited again";
    for (const UINT message : h.messageNumbers(form->Handle())) {
        EXPECT_NE(message, static_cast<UINT>(WM_COMMAND)) << "no item ran";
    }
    h.stopLogging(form->Handle());
}

// Soubor > Nový empties the drawing and forgets its name: Uložit then asks for one, and the drawing
// that was open keeps what it held.
TEST_F(KitSessionTest, ANewDrawingIsSavedUnderTheNameAskedFor) {
    h.answerOpenFile(Where("KRESBA.LKD"));
    Menu(0, 1);  // Soubor > Otevřít...
    const std::string sample = Dump();
    Menu(0, 2);  // Soubor > Uložit: a named drawing asks nothing
    Menu(0, 0);  // Soubor > Nový
    EXPECT_EQ(Entities(Dump()), 0u);
    EXPECT_EQ(form->Engine().runtime.drawingName, "NONAME.LKD");
    ClickAt(200, 150);
    ClickAt(300, 250);
    Menu(2, 0);  // Kreslit > Úsečka
    h.answerSaveFile(Where("NOVY.LKD"));
    Menu(0, 2);  // Soubor > Uložit
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/NOVY.LKD"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/NONAME.LKD"));
    EXPECT_FALSE(form->Engine().DrawingModified());
    h.answerOpenFile(Where("KRESBA.LKD"));
    Menu(0, 1);
    EXPECT_EQ(Dump(), sample) << "the sample was not written over";
}

// Nový and Otevřít replace the drawing: one with unsaved changes is asked about first (Ano saves
// it, under a name asked for when it has none; Ne drops the changes; Storno, or a name not given,
// keeps it as it was), and one without changes is replaced without a word.
TEST_F(KitSessionTest, ReplacingAChangedDrawingAsksWhetherToSaveIt) {
    struct Case {
        const char* name;
        bool unnamed;            // a new drawing, never saved
        bool changed;            // a line drawn into it
        int item;                // Soubor > Nový (0), Otevřít... (1), the icon Otevřít výkres (2)
        const char* answer;      // the button pressed, "" when nothing is to be asked
        const char* saveAs;      // the name given when one is asked, "" cancelled, nullptr not asked
        bool replaced;           // the drawing gave way to a new one or the one opened
        size_t entitiesInFile;   // what the drawing's file (or saveAs) holds afterwards
    };
    const Case cases[] = {
        {"unchanged, Nový", false, false, 0, "", nullptr, true, 0},
        {"unchanged, Otevřít", false, false, 1, "", nullptr, true, 0},
        {"changed, Storno", false, true, 0, "Storno", nullptr, false, 0},
        {"changed, Ne", false, true, 0, "Ne", nullptr, true, 0},
        {"changed, Ano", false, true, 0, "Ano", nullptr, true, 1},
        {"changed, Otevřít, Ano", false, true, 1, "Ano", nullptr, true, 1},
        {"changed, Otevřít, Storno", false, true, 1, "Storno", nullptr, false, 0},
        {"changed, icon Otevřít, Ne", false, true, 2, "Ne", nullptr, true, 0},
        {"changed, icon Otevřít, Storno", false, true, 2, "Storno", nullptr, false, 0},
        {"new and changed, Ano, named", true, true, 0, "Ano", "NOVY1.LKD", true, 1},
        {"new and changed, Ano, no name given", true, true, 0, "Ano", "", false, 0},
    };
    std::filesystem::copy_file(folder.path() + "/KRESBA.LKD", folder.path() + "/K.LKD");
    h.answerOpenFile(Where("K.LKD"));
    Menu(0, 1);  // Soubor > Otevřít...
    const size_t sample = Entities(Dump());
    ASSERT_GT(sample, 0u);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the sample, unchanged, under a name of its own (or none).
        const std::string file = "K" + std::to_string(++n) + ".LKD";
        std::filesystem::copy_file(folder.path() + "/KRESBA.LKD", folder.path() + "/" + file);
        WriteFile("R.LKP", "kill new; purge; sv 8 1; load " + file + (c.unnamed ? "; kill new" : "") + "; stop\r\n");
        ASSERT_TRUE(form->RunScriptFile("R"));
        ASSERT_FALSE(form->Engine().DrawingModified());
        ASSERT_EQ(Entities(Dump()), c.unnamed ? 0u : sample);
        if (c.changed) {
            ClickAt(200, 150);
            ClickAt(300, 250);
            Menu(2, 0);  // Kreslit > Úsečka
            ASSERT_TRUE(form->Engine().DrawingModified());
        }
        const std::string changed = Dump();
        std::string asked;
        if (*c.answer) {
            h.answer(ModalKind::Form, "Form2", [this, &asked, &c](const ModalLoop&) -> std::optional<INT_PTR> {
                asked = picker->Label1().Caption();
                for (int b = 1; b <= 3; ++b) {
                    if (picker->Buttons(b).Visible() && picker->Buttons(b).Caption() == c.answer) {
                        picker->Buttons(b).Click();
                        return std::nullopt;
                    }
                }
                ADD_FAILURE() << "no button " << c.answer;
                picker->Close();
                return std::nullopt;
            });
        }
        if (c.saveAs && *c.saveAs) h.answerSaveFile(Where(c.saveAs));
        if (c.saveAs && !*c.saveAs) h.expectCommonDialog("GetSaveFileName").press(IDCANCEL);
        const bool opens = c.item != 0 && c.replaced;
        if (opens) h.answerOpenFile(Where("KRESBA.LKD"));
        if (c.item == 2) {
            form->SpeedButton(kToolButtons + 1).Click();
            EXPECT_EQ(form->Engine().LastError(), "");
            EXPECT_EQ(h.answersQueued(), 0u);
        } else {
            Menu(0, c.item);
        }
        EXPECT_EQ(asked, *c.answer ? "Ulo\x9Eit zm\xECny v\xFDkresu?" : "") << "the program's own save question";
        if (!c.replaced) {
            EXPECT_EQ(Dump(), changed) << "the drawing stays as it was";
            EXPECT_TRUE(form->Engine().DrawingModified());
        } else {
            EXPECT_EQ(Entities(Dump()), opens ? sample : 0u);
            EXPECT_FALSE(form->Engine().DrawingModified());
        }
        // What the file holds: the line when the changes were saved, else what it held before.
        const std::string saved = c.saveAs && *c.saveAs ? c.saveAs : file;
        if (c.unnamed && !(c.saveAs && *c.saveAs)) {
            EXPECT_FALSE(std::filesystem::exists(folder.path() + "/NONAME.LKD"));
            continue;
        }
        WriteFile("R.LKP", "kill new; purge; sv 8 1; load " + saved + "; stop\r\n");
        ASSERT_TRUE(form->RunScriptFile("R"));
        EXPECT_EQ(Entities(Dump()), (c.unnamed ? 0u : sample) + c.entitiesInFile) << saved;
    }
}

// The sample's picture (OBRAZEK.PCX, named without a folder) lies in the program folder and is
// shown from there whatever the process's current folder: the start-up opens the sample before
// any file dialog has made the program folder current.
TEST_F(KitMenusTest, TheSamplesPictureShowsWhateverTheCurrentFolder) {
    CopyKit();
    Start();
    std::filesystem::create_directory(folder.path() + "/JINDE");
    char before[MAX_PATH] = {};
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, before), 0u);
    auto openedFrom = [this](const std::string& current) {
        EXPECT_TRUE(SetCurrentDirectoryA(WindowsFolder(current).c_str()));
        int n = 1;
        for (const char* line : {"kill", "purge", "sv 8 1", "load KRESBA.LKD", "zall", "stop"}) {
            form->Engine().store.SetLine(n++, line);
        }
        form->Engine().RunProgram();
        EXPECT_EQ(form->Engine().LastError(), "");
        h.pump();
        // The drawing only: the command line's caret blinks.
        return winplat::test::crop(h.screenshot(), ScreenRect(form->PaintBox1()));
    };
    const winplat::test::Image elsewhere = openedFrom(folder.path() + "/JINDE");
    const winplat::test::Image there = openedFrom(folder.path());
    EXPECT_TRUE(elsewhere == there) << "the picture was looked for in the current folder";
    SetCurrentDirectoryA(before);
}

// The kit's start-up turns the wheel round: away from the user it zooms in, as CAD users expect.
TEST_F(KitMenusTest, TheKitMakesTheWheelZoomInWhenTurnedAway) {
    CopyKit();
    Start();
    EXPECT_NE(form->Engine().image.Integer(kInputOptions) & (1 << 29), 0);
    EXPECT_EQ(form->Engine().LastError(), "");
}

TEST_F(KitMenusTest, WithoutTheKitTheWheelKeepsItsDirection) {
    Start();
    EXPECT_EQ(form->Engine().image.Integer(kInputOptions) & (1 << 29), 0);
}

// The start-up shows the icon buttons the icon menu uses, each with its hint and its picture from
// the kit's BMP folder instead of a caption; the others stay hidden.
TEST_F(KitMenusTest, TheUsedIconButtonsShowTheirPicturesAndHints) {
    CopyKit();
    Start();
    h.pump();
    const std::vector<std::string> lines = FileLines(Kit("ICONMENU.LKM"));
    ASSERT_EQ(lines.size(), 168u);
    int shown = 0;
    for (int n = 1; n <= kRightIcons; ++n) {
        SCOPED_TRACE("icon button " + std::to_string(n));
        winforms::SpeedButton& button = form->SpeedButton(kToolButtons + n);
        const bool used = lines[static_cast<size_t>(n - 1)] != "/";
        ASSERT_EQ(button.Visible(), used);
        if (!used) continue;
        ++shown;
        EXPECT_EQ(button.Caption(), "") << "the picture did not load";
        // The picture fits inside the button's border, as the fixed buttons' pictures do.
        EXPECT_GT(button.Glyph().Width(), 0);
        EXPECT_LE(button.Glyph().Width() + 2, button.Width());
        EXPECT_LE(button.Glyph().Height() + 2, button.Height());
        EXPECT_EQ(button.Glyph().Width(), form->SpeedButton(1).Glyph().Width());
        EXPECT_FALSE(button.Hint().empty());
        EXPECT_TRUE(button.ShowHint());
        // Inside the panel, below the fixed buttons.
        EXPECT_GE(button.Top(), form->SpeedButton(kToolButtons).Top());
        EXPECT_LE(button.Top() + button.Height(), form->RightPanel().ClientRect().bottom);
    }
    EXPECT_EQ(shown, 14);
    EXPECT_EQ(form->Engine().LastError(), "");
    EXPECT_TRUE(h.expectImage(winplat::test::crop(h.screenshot(), ScreenRect(form->RightPanel())), "kit_icon_buttons"));
}

// Every used line ends its run itself: a line that ran on would run whatever the store holds
// after it.
TEST_F(KitMenusTest, EveryUsedLineEndsItsRun) {
    for (const char* name : {"PDMENU.LKM", "ICONMENU.LKM"}) {
        for (const std::string& line : FileLines(Kit(name))) {
            if (line == "/") continue;
            const std::vector<std::string> commands = CommandWords(line);
            ASSERT_FALSE(commands.empty()) << line;
            EXPECT_TRUE(std::set<std::string>({"stop", "quit", "end", "run"}).contains(commands.back()))
                << name << ": " << line;
        }
    }
}

}  // namespace
}  // namespace linework::test
