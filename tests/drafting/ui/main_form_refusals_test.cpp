// What the program refuses when driven through its window, and what it says then: a picture the
// drawing cannot show, placed by Kreslit > Obrázek... or by the script command, is refused with a
// message and nothing is added, while the kit's sample picture draws; a typed line too long is
// refused with its length and the limit and stays on the command line; and every message that
// names a file names it in the same drive-letter form, the DXF import's log included.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/entity_dump.h"
#include "ui/form_script_services.h"
#include "ui/main_form_fixture.h"
#include "winplat/cp1250.h"

namespace linework::test {
namespace {

using winplat::host::ModalKind;
using winplat::host::ModalLoop;

// The 128-byte header of a run-length PCX picture of this kind, with rows of bytes that are no
// run bytes (all below 0xC0), so each row is stored as it stands.
std::string Pcx(int width, int height, int bits, int planes, int bytesPerLine, int rowsStored) {
    std::string file(128, '\0');
    file[0] = 10;
    file[1] = 5;
    file[2] = 1;
    file[3] = static_cast<char>(bits);
    file[8] = static_cast<char>((width - 1) & 0xFF);
    file[9] = static_cast<char>((width - 1) >> 8);
    file[10] = static_cast<char>((height - 1) & 0xFF);
    file[11] = static_cast<char>((height - 1) >> 8);
    file[65] = static_cast<char>(planes);
    file[66] = static_cast<char>(bytesPerLine);
    file[68] = 1;
    for (int row = 0; row < rowsStored; ++row) file += std::string(static_cast<size_t>(bytesPerLine * planes), '\x2A');
    return file;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class MainFormRefusalsTest : public MainFormTest {
protected:
    void SetUp() override {
        CopyKit();
        Start();
    }
    std::string Where(const std::string& name) const { return WindowsFolder(folder.path()) + name; }
    std::string Host(const std::string& name) const { return folder.path() + "/" + name; }
    std::string Message(int n) { return form->Texts().Message(n); }
    std::string Utf(const char* text) { return winplat::cp1250::fromUtf8(text); }
    void Menu(int top, int item) {
        form->MenuItemAt(top, item).Click();
        h.pump();
        EXPECT_EQ(form->Engine().LastError(), "") << "menu " << top << " " << item;
        EXPECT_EQ(h.answersQueued(), 0u) << "menu " << top << " " << item << " asked less than was answered";
    }
    // Runs the lines as a script, as a menu line would.
    void Run(const std::string& lines) {
        WriteFile("T.LKP", lines + "\r\nstop\r\n");
        ASSERT_TRUE(form->RunScriptFile("T"));
        h.pump();
        EXPECT_EQ(form->Engine().LastError(), "") << lines;
        EXPECT_EQ(h.answersQueued(), 0u) << lines << ": asked less than was answered";
    }
    // The click a waiting step gets, in the paint box's pixels.
    void StepClick(int x, int y) {
        h.answer(ModalKind::Form, kStepWaitName, [this, x, y](const ModalLoop&) -> std::optional<INT_PTR> {
            const POINT at = form->PaintBox1().ClientToScreen({x, y});
            h.click(at.x, at.y);
            return std::nullopt;
        });
    }
    // Kreslit > Obrázek... with the file and two clicked corners.
    void PlaceByMenu(const std::string& name) {
        h.answerOpenFile(Where(name));
        StepClick(100, 100);
        StepClick(228, 164);
        Menu(2, 3);
    }
    std::vector<std::string> Entities() {
        std::vector<std::string> lines;
        std::istringstream in(DumpDrawing(form->Engine().drawing));
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != ' ' && line.rfind("block ", 0) != 0) lines.push_back(line);
        return lines;
    }
    // The status word as the script left it in its variable S (the hooks that run after a script
    // load files, and the status word with them).
    int StatusSeen() { return static_cast<int>(form->Engine().variables.Letter('S')); }
    int PixelsOf(uint32_t colour) {
        const winplat::test::Image shot = winplat::test::crop(h.screenshot(), ScreenRect(form->PaintBox1()));
        int n = 0;
        for (uint32_t pixel : shot.pixels) n += (pixel & 0xFFFFFF) == colour;
        return n;
    }
    void TypeLine(const std::string& text) {
        form->Edit1().SetText("");
        form->Edit1().SetFocus();
        h.type(text);
        h.key(VK_RETURN);
        h.pump();
    }
};

// ------------------------------------------------------------------------------------- pictures

// Kreslit > Obrázek... with the kit's SAMPLE.PCX draws the picture in its own colours.
TEST_F(MainFormRefusalsTest, TheKitsSamplePictureIsDrawnByObrazek) {
    if (!std::filesystem::exists(Host("SAMPLE.PCX"))) GTEST_SKIP() << "the kit's sample picture was not made";
    constexpr uint32_t kSun = 0xFFDC28, kWalls = 0xC8281E;
    ASSERT_EQ(PixelsOf(kSun), 0);
    PlaceByMenu("SAMPLE.PCX");
    const std::vector<std::string> entities = Entities();
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(entities[0].rfind("image ", 0), 0u) << entities[0];
    EXPECT_NE(entities[0].find("last=63,31"), std::string::npos) << entities[0];
    // Two screen pixels a picture pixel: the sun's 49 pixels and the walls' 123 about fourfold.
    EXPECT_GE(PixelsOf(kSun), 4 * 40);
    EXPECT_GE(PixelsOf(kWalls), 4 * 100);
}

// A picture of a kind the drawing does not draw is refused, by the menu and by the script command
// alike: the message names the file and what the drawing shows, nothing is added, the status word
// says why, and the entity the menu's sizing would take stays as it was. The kinds it draws are
// placed without a word.
TEST_F(MainFormRefusalsTest, APictureTheDrawingCannotShowIsRefusedWithAMessage) {
    WriteFile("RGB24.PCX", Pcx(8, 4, 8, 3, 8, 4));      // 24 bits: three planes of 8 bits
    WriteFile("PLANES4.PCX", Pcx(16, 4, 1, 4, 2, 4));   // 16 colours as four planes of 1 bit
    WriteFile("COLOUR8.PCX", ReadFile(std::string(DRAFTING_RASTER_DIR) + "/COLOUR8.PCX"));  // 8 bits
    WriteFile("TEXT.PCX", "not a picture at all, only words");
    WriteFile("PICTURE.BMP", ReadFile(Host("BMP/MSG_INF.BMP")));
    WriteFile("MONO.PCX", ReadFile(std::string(DRAFTING_RASTER_DIR) + "/MONO.PCX"));
    WriteFile("COLOUR4.PCX", ReadFile(std::string(DRAFTING_RASTER_DIR) + "/COLOUR4.PCX"));
    Run("line 10 10 60 60");
    const std::string line = Entities().at(0);
    struct Case {
        const char* file;
        bool placed;
    };
    const Case cases[] = {
        {"RGB24.PCX", false}, {"PLANES4.PCX", false}, {"COLOUR8.PCX", false}, {"TEXT.PCX", false},
        {"PICTURE.BMP", false}, {"MONO.PCX", true},  {"COLOUR4.PCX", true},
    };
    for (const Case& c : cases) {
        for (const bool byMenu : {true, false}) {
            SCOPED_TRACE(std::string(c.file) + (byMenu ? " by the menu" : " by bmref"));
            const size_t before = Entities().size();
            BoxSeen none;
            const BoxSeen& seen = (!c.placed) ? AnswerBox(1) : none;
            if (byMenu) {
                PlaceByMenu(c.file);
            } else {
                Run(std::string("bmref 0 100 1 1 ") + c.file + "; S = sv 77");
            }
            const std::vector<std::string> after = Entities();
            if (c.placed) {
                ASSERT_EQ(after.size(), before + 1);
                EXPECT_EQ(after[0].rfind("image ", 0), 0u) << after[0];
                if (!byMenu) {
                    EXPECT_EQ(StatusSeen(), 0);
                }
                continue;
            }
            EXPECT_EQ(seen.text, Message(157) + Where(c.file));
            EXPECT_NE(seen.text.find(Utf("PCX s 1 nebo 4 bity na bod")), std::string::npos) << seen.text;
            EXPECT_EQ(after.size(), before) << "nothing is added, not even an invisible picture";
            EXPECT_EQ(after.back(), line) << "the line drawn first stays as it was";
            if (!byMenu) {
                EXPECT_EQ(StatusSeen(), 99);
            }
        }
    }
}

// A picture file that is not there or ends early is not placed either, and the message says so
// with the cause; the status word is the I/O result.
TEST_F(MainFormRefusalsTest, APictureThatCannotBeReadIsRefusedWithItsCause) {
    WriteFile("CUT.PCX", Pcx(16, 8, 1, 1, 2, 3));  // a 1-bit picture of 8 rows holding 3
    struct Case {
        const char* file;
        int cause;
        int status;
    };
    const Case cases[] = {{"NOPE.PCX", 150, 2}, {"CUT.PCX", 154, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const BoxSeen& seen = AnswerBox(1);
        Run(std::string("bmref 0 100 1 1 ") + c.file + "; S = sv 77");
        EXPECT_EQ(seen.text, Message(146) + Where(c.file) + " (" + Message(c.cause) + ")");
        EXPECT_TRUE(Entities().empty());
        EXPECT_EQ(StatusSeen(), c.status);
    }
}

// A drawing saved with a picture of another kind in it (as drawings made before the refusal hold
// them) still opens, with the picture in it.
TEST_F(MainFormRefusalsTest, ADrawingHoldingAPictureOfAnotherKindStillOpens) {
    WriteFile("MONO.PCX", ReadFile(std::string(DRAFTING_RASTER_DIR) + "/MONO.PCX"));
    Run("bmref 0 100 1 1 MONO.PCX; save KEEP; S = sv 77");
    ASSERT_EQ(StatusSeen(), 0);
    // The stored name turned into that of a 24-bit picture of the same name length.
    std::string bytes = ReadFile(Host("KEEP.LKD"));
    const size_t at = bytes.find("MONO.PCX");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 8, "RGB2.PCX");
    WriteFile("KEEP.LKD", bytes);
    WriteFile("RGB2.PCX", Pcx(8, 4, 8, 3, 8, 4));
    Run("sv 8 1; load new KEEP; S = sv 77");
    EXPECT_EQ(StatusSeen(), 0);
    const std::vector<std::string> entities = Entities();
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(entities[0].rfind("image ", 0), 0u) << entities[0];
    EXPECT_NE(entities[0].find("RGB2.PCX"), std::string::npos) << entities[0];
}

// ------------------------------------------------------------------------------- typed lines

// A typed line is a program line of at most 127 characters once cleaned: one longer is refused
// with its length and the limit, runs nothing and stays on the command line to be shortened.
TEST_F(MainFormRefusalsTest, ATypedLineTooLongIsRefusedWithItsLengthAndTheLimit) {
    std::string issue = "circle 50 50 40; ";
    for (int i = 0; i < 20; ++i) issue += "B = 1; ";
    const std::string fits = "5$ = \"" + std::string(120, 'x') + "\"";  // 127 characters
    const std::string blanks = "5$   =   \"" + std::string(120, 'y') + "\"      ";  // 137 typed, 127 cleaned
    struct Case {
        const char* name;
        std::string typed;
        size_t cleaned;  // 0: accepted
    };
    const Case cases[] = {
        {"the circle and twenty assignments", issue, 135},
        {"127 characters", fits, 0},
        {"128 characters", fits + "z", 128},
        {"137 typed, 127 once cleaned", blanks, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->Engine().store.SetLine(5, "");
        const std::string storeLine0 = form->Engine().store.GetTextLine(0);
        BoxSeen none;
        const BoxSeen& seen = (c.cleaned != 0) ? AnswerBox(1) : none;
        TypeLine(c.typed);
        EXPECT_EQ(h.answersQueued(), 0u);
        EXPECT_EQ(form->Engine().LastError(), "");
        if (c.cleaned == 0) {
            EXPECT_EQ(form->Engine().store.GetTextLine(5).size(), 120u) << "the line ran";
            continue;
        }
        EXPECT_EQ(seen.text, Message(158) + std::to_string(c.cleaned) + Message(159) + "127\r\n" + c.typed.substr(0, 60) +
                                 "\x85");
        EXPECT_NE(seen.text.find(Utf("příliš dlouhý")), std::string::npos) << seen.text;
        EXPECT_EQ(form->Edit1().Text(), c.typed) << "the line stays to be shortened";
        EXPECT_EQ(form->Engine().store.GetTextLine(0), storeLine0) << "nothing of it ran";
        EXPECT_EQ(form->Engine().store.GetTextLine(5), "");
        EXPECT_TRUE(Entities().empty()) << "no circle";
    }
}

// ------------------------------------------------------------------------------------- paths

// The DXF import's message names its log with its full path, where the import wrote it.
TEST_F(MainFormRefusalsTest, TheImportsMessageNamesItsLogWithItsFullPath) {
    // A line the drawing takes, and one it leaves out (the log names it).
    WriteFile("OBROVSKY.DXF",
              "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n50\n"
              "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1e300\n21\n1e300\n0\nENDSEC\n0\nEOF\n");
    h.answerOpenFile(Where("OBROVSKY.DXF"));
    const BoxSeen& seen = AnswerBox(1);
    Menu(0, 4);  // Soubor > Import DXF...
    EXPECT_EQ(seen.text, Utf("Import DXF skončil s chybami, viz ") + Where("DXFIN.LOG"));
    EXPECT_TRUE(std::filesystem::exists(Host("DXFIN.LOG")));
}

// Whatever form a file's name was given in (the host's, as from the command line; relative to the
// program folder; the drive form with a detour), the message names it in one drive-letter form.
TEST_F(MainFormRefusalsTest, EveryMessageNamesFilesInOneDriveLetterForm) {
    WriteFile("BAD.LKD", "this is no drawing");
    WriteFile("BAD.SLD", "this is no slide");
    std::filesystem::create_directories(Host("SUB"));
    const std::string detour = Where("SUB\\..\\");
    struct Case {
        std::string line;
        std::string text;
    };
    const std::string missing = " (" + Message(150) + ")";
    const Case cases[] = {
        {"load new \"" + Host("NOPE.LKD") + "\"", Message(136) + Where("NOPE.LKD") + missing},
        {"load new NOPE", Message(136) + Where("NOPE.LKD") + missing},
        {"load new \"" + detour + "NOPE.LKD\"", Message(136) + Where("NOPE.LKD") + missing},
        {"load new \"" + Host("BAD.LKD") + "\"", Message(122) + Where("BAD.LKD") + " (" + Message(153) + ")"},
        {"load \"" + Host("BAD.LKD") + "\"", Message(122) + Where("BAD.LKD") + " (" + Message(153) + ")"},
        {"lslide \"" + Host("BAD.SLD") + "\"", Message(123) + Where("BAD.SLD")},
        {"bmref 0 0 1 1 \"" + Host("NOPE.PCX") + "\"", Message(146) + Where("NOPE.PCX") + missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const BoxSeen& seen = AnswerBox(1);
        Run(c.line);
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(seen.text.find('/'), std::string::npos) << seen.text;
    }
}

}  // namespace
}  // namespace linework::test
