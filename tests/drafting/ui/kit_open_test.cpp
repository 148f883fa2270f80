// Opening, importing and taking back from the kit's menus, as a user does it with the mouse: a file
// that cannot be read never costs the drawing that is open, nor any file on disk; the drawing
// opened is where undo starts; a DXF with coordinates no view can show is imported without them and
// the whole drawing still shows; the sample shows its walls and the drawing it refers to.
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>
#include <sstream>

#include "drawing/entity_dump.h"
#include "drawing/layer_names.h"
#include "drawing/layer_table.h"
#include "support/drawing_writer.h"
#include "drawing/undo_operations.h"
#include "ui/form_script_services.h"
#include "ui/main_form_fixture.h"
#include "ui/simple_drafting.h"

namespace linework::test {
namespace {

namespace fs = std::filesystem;
using winplat::host::ModalKind;
using winplat::host::ModalLoop;

class KitOpenTest : public MainFormTest {
protected:
    void SetUp() override {
        CopyKit();
        Start();
    }
    std::string Where(const std::string& name) const { return WindowsFolder(folder.path()) + name; }
    void Menu(int top, int item) {
        form->MenuItemAt(top, item).Click();
        EXPECT_EQ(form->Engine().LastError(), "") << "menu " << top << " " << item;
        EXPECT_EQ(h.answersQueued(), 0u) << "menu " << top << " " << item << " asked less than was answered";
    }
    void ClickAt(int x, int y) {
        h.answer(ModalKind::Form, kStepWaitName, [this, x, y](const ModalLoop&) -> std::optional<INT_PTR> {
            const POINT at = form->PaintBox1().ClientToScreen({x, y});
            h.click(at.x, at.y);
            return std::nullopt;
        });
    }
    // Soubor > Otevřít... the file; a changed drawing is asked about first and its changes given up
    // ("Ne"); with 'boxFollows' the box that follows the open is answered, and what it showed is
    // the answer.
    BoxSeen Open(const std::string& name, bool boxFollows = false) {
        if (form->Engine().DrawingModified()) AnswerBox(2);
        h.answerOpenFile(Where(name));
        BoxSeen none;
        BoxSeen& seen = boxFollows ? AnswerBox(1) : none;
        Menu(0, 1);
        return seen;
    }
    void DrawLine() {
        ClickAt(200, 150);
        ClickAt(300, 250);
        Menu(2, 0);  // Kreslit > Úsečka
    }
    std::string Dump() const { return DumpDrawing(form->Engine().drawing); }
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }
    std::string Sample() const {
        std::ifstream in(folder.path() + "/KRESBA.LKD", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// With the sample open and changed, each damaged or missing drawing is refused with its name and
// its cause; the sample stays on the screen under its own name, changed, with its undo; no file
// on disk changes. Uložit then writes the sample, not the damaged file; Uložit jako over a file
// that could not be read asks first.
TEST_F(KitOpenTest, AFailedOpenKeepsTheDrawingAndEveryFile) {
    const std::string sample = Sample();
    ASSERT_GT(sample.size(), 100u);
    WriteFile("PRAZDNY.LKD", "");
    WriteFile("SUM.LKD", std::string("\x13\x77\xA0 nahodne bajty \x01\x02\xFF\xFE", 22) + std::string(300, '\x5A'));
    WriteFile("PULKA.LKD", sample.substr(0, sample.size() / 2));
    WriteFile("PODPIS.LKD", sample.substr(0, 10));
    Open("KRESBA.LKD");
    const std::string name = form->Engine().runtime.drawingName;
    ASSERT_EQ(name, Where("KRESBA.LKD"));
    DrawLine();
    ASSERT_TRUE(form->Engine().DrawingModified());
    const std::string drawn = Dump();
    const uint8_t undo = form->Engine().undo.LastOperation();
    ASSERT_EQ(undo, undo_code::kLine);
    const std::map<std::string, std::string> before = Files();
    struct Case {
        const char* file;
        const char* cause;
    };
    for (const Case& c : {Case{"PRAZDNY.LKD", "soubor je pr\xE1zdn\xFD"}, Case{"SUM.LKD", "soubor nen\xED v\xFDkres"},
                          Case{"PULKA.LKD", "soubor je zkr\xE1" "cen\xFD"}, Case{"PODPIS.LKD", "soubor je zkr\xE1" "cen\xFD"},
                          Case{"CHYBI.LKD", "soubor neexistuje"}}) {
        SCOPED_TRACE(c.file);
        const BoxSeen seen = Open(c.file, true);
        EXPECT_NE(seen.text.find(Where(c.file)), std::string::npos) << seen.text;
        EXPECT_NE(seen.text.find(std::string("(") + c.cause + ")"), std::string::npos) << seen.text;
        EXPECT_EQ(Dump(), drawn);
        EXPECT_EQ(form->Engine().runtime.drawingName, name);
        EXPECT_TRUE(form->Engine().DrawingModified());
        EXPECT_EQ(form->Engine().undo.LastOperation(), undo);
    }
    EXPECT_EQ(Files(), before) << "a file on disk changed";

    Menu(0, 2);  // Soubor > Uložit: the sample, under its own name
    EXPECT_FALSE(form->Engine().DrawingModified());
    EXPECT_NE(Sample(), sample);
    std::map<std::string, std::string> after = Files();
    after.erase(folder.path() + "/KRESBA.LKD");
    for (const auto& [file, bytes] : after) {
        if (before.contains(file)) {
            EXPECT_EQ(bytes, before.at(file)) << file;
        }
    }

    // Uložit jako over a file that could not be read: "Ne" keeps it, "Ano" writes it.
    for (int answer : {1, 2}) {
        SCOPED_TRACE(answer == 2 ? "Ano" : "Ne");
        h.answerSaveFile(Where("PULKA.LKD"));
        BoxSeen& seen = AnswerBox(answer);
        Menu(0, 3);  // Soubor > Uložit jako...
        EXPECT_NE(seen.text.find(Where("PULKA.LKD")), std::string::npos) << seen.text;
        EXPECT_EQ(Files().at(folder.path() + "/PULKA.LKD") == before.at(folder.path() + "/PULKA.LKD"), answer == 1);
    }
}

// Straight after opening, Upravit > Zpět and Smazat poslední find nothing to take back; after a
// line is drawn, Zpět takes the line back, and the drawing is the one opened again.
TEST_F(KitOpenTest, TheDrawingOpenedIsWhereUndoStarts) {
    Open("KRESBA.LKD");
    const std::string opened = Dump();
    ASSERT_NE(opened, "");
    EXPECT_FALSE(form->Engine().DrawingModified());
    for (int item : {0, 1}) {  // Upravit > Zpět, Smazat poslední
        SCOPED_TRACE(item);
        Menu(3, item);
        EXPECT_EQ(Dump(), opened);
        EXPECT_FALSE(form->Engine().DrawingModified());
    }
    // What the drawing holds beyond the drawing opened, line by line.
    auto added = [&opened](const std::string& dump) {
        std::multiset<std::string> base;
        std::istringstream in(opened);
        for (std::string line; std::getline(in, line);) base.insert(line);
        std::vector<std::string> extra;
        std::istringstream now(dump);
        for (std::string line; std::getline(now, line);) {
            if (auto at = base.find(line); at != base.end()) {
                base.erase(at);
            } else {
                extra.push_back(line);
            }
        }
        EXPECT_TRUE(base.empty()) << "an entity of the drawing opened changed";
        return extra;
    };
    for (int item : {0, 1}) {  // Zpět, Smazat poslední: the line drawn goes, the drawing opened stays
        SCOPED_TRACE(item);
        DrawLine();
        ASSERT_EQ(added(Dump()).size(), 1u);
        EXPECT_EQ(added(Dump())[0].rfind("line flags=0x00", 0), 0u) << added(Dump())[0];
        Menu(3, item);
        const std::vector<std::string> extra = added(Dump());
        ASSERT_EQ(extra.size(), 1u);
        EXPECT_EQ(extra[0].rfind("line flags=0x08", 0), 0u) << extra[0];
    }
}

// The sample's walls are drawn in the double-line style its table defines for their code, and the
// drawing it refers to shows beside it: with the style's record zeroed, or the referenced drawing
// emptied, the picture of the opened sample is not the same.
TEST_F(KitOpenTest, TheSampleShowsItsWallsAndTheDrawingItRefersTo) {
    if (!test::PythonPresent()) GTEST_SKIP() << "no Python to run the drawing writer";
    test::DrawingWriter writer("linework_sample");
    std::string kresba = test::ReadText(LINEWORK_SAMPLES_DIR "/kresba.json");
    const size_t s4 = kresba.find(R"("s4": {)");
    ASSERT_NE(s4, std::string::npos);
    kresba.replace(s4, kresba.find('}', kresba.find("singles", s4)) + 2 - s4, R"("s4": {"length": 5100})");
    test::WriteText(writer.Host("BEZSTYLU.json"), kresba);
    ASSERT_TRUE(writer.Run("build '" + writer.Host("BEZSTYLU.json") + "' '" + folder.path() + "/BEZSTYLU.LKD'"));
    auto picture = [this](const std::string& name) {
        Open(name);
        h.pump();
        return winplat::test::crop(h.screenshot(), ScreenRect(form->PaintBox1()));
    };
    const winplat::test::Image sample = picture("KRESBA.LKD");
    EXPECT_FALSE(picture("BEZSTYLU.LKD") == sample) << "the walls look the same without their style";
    test::WriteText(writer.Host("PRAZDNY.json"), "{}");
    ASSERT_TRUE(writer.Run("build '" + writer.Host("PRAZDNY.json") + "' '" + folder.path() + "/PODKLAD.LKD'"));
    EXPECT_FALSE(picture("KRESBA.LKD") == sample) << "the referenced drawing does not show";
}

// The DXF groups of one entity, code and value on lines of their own.
std::string DxfEntity(const std::string& kind, const std::vector<std::pair<int, std::string>>& groups) {
    std::string text = "0\n" + kind + "\n8\n0\n";
    for (const auto& [code, value] : groups) text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

// A view one can work in: a positive scale no larger than the view allows, its centre within
// the world's limits.
void ExpectUsableView(DraftingOperations& drafting) {
    auto& simple = dynamic_cast<SimpleDrafting&>(drafting);
    const ViewTransform view = simple.View().GetViewTransform();
    EXPECT_GT(view.scale, 0);
    EXPECT_LE(view.scale, simple.View().MaxScale());
    EXPECT_LE(std::fabs(view.originX), 1.1e19);
    EXPECT_LE(std::fabs(view.originY), 1.1e19);
}

// A DXF whose circle has a radius of 1e250 and whose line reaches 1e300: Import DXF takes the
// rest, says that it left something out, and its log names what; the view shows the drawing.
TEST_F(KitOpenTest, AnImportLeavesOutWhatNoViewCanShowAndSaysSo) {
    const std::string dxf = "0\nSECTION\n2\nENTITIES\n" +
                            DxfEntity("LINE", {{10, "0"}, {20, "0"}, {11, "100"}, {21, "50"}}) +
                            DxfEntity("CIRCLE", {{10, "5"}, {20, "5"}, {40, "1e250"}}) +
                            DxfEntity("LINE", {{10, "0"}, {20, "0"}, {11, "1e300"}, {21, "1e300"}}) +
                            DxfEntity("LINE", {{10, "1E15"}, {20, "0"}, {11, "0"}, {21, "-1E15"}}) +
                            DxfEntity("LINE", {{10, "-1.000001E15"}, {20, "0"}, {11, "0"}, {21, "0"}}) +
                            "0\nENDSEC\n0\nEOF\n";
    WriteFile("OBROVSKY.DXF", dxf);
    h.answerOpenFile(Where("OBROVSKY.DXF"));
    BoxSeen& seen = AnswerBox(1);
    Menu(0, 4);  // Soubor > Import DXF...
    EXPECT_NE(seen.text.find("DXFIN.LOG"), std::string::npos) << seen.text;
    const std::string dump = Dump();
    EXPECT_NE(dump.find("(0,0) (100,50)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("(1e+15,0) (0,-1e+15)"), std::string::npos) << "the largest coordinate taken: " << dump;
    EXPECT_EQ(dump.find("circle"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("e+300"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("1e+15) (0,0)"), std::string::npos) << "just beyond the largest: " << dump;
    const std::string log = test::ReadText(folder.path() + "/DXFIN.LOG");
    EXPECT_NE(log.find("CIRCLE"), std::string::npos) << log;
    size_t named = 0;
    for (size_t at = log.find("> 1E15"); at != std::string::npos; at = log.find("> 1E15", at + 1)) ++named;
    EXPECT_EQ(named, 3u) << "the circle and the two lines beyond the largest coordinate: " << log;
    EXPECT_EQ(log.rfind(Where("OBROVSKY.DXF"), 0), 0u) << log;
    ExpectUsableView(form->Drafting());
}

// A drawing that holds coordinates near the largest numbers: Zobrazit > Celý výkres still gives a
// view to work in, whatever the drawing holds.
TEST_F(KitOpenTest, TheWholeDrawingAlwaysGivesAUsableView) {
    if (!test::PythonPresent()) GTEST_SKIP() << "no Python to run the drawing writer";
    struct Case {
        const char* name;
        const char* far;
    };
    for (const Case& c : {Case{"1e300", "1e300"}, Case{"the largest", "1.7e308"}}) {
        SCOPED_TRACE(c.name);
        test::DrawingWriter writer("linework_far");
        const std::string json = std::string(R"({"entities": [)") +
                                 R"({"kind": "polyline", "vertices": [[0, 0], [100, 50]]},)" +
                                 R"({"kind": "polyline", "vertices": [[-)" + c.far + ", -" + c.far + "], [" + c.far +
                                 ", " + c.far + "]]}]}";
        ASSERT_TRUE(writer.Build("DALEKO", json));
        std::filesystem::copy_file(writer.Host("DALEKO.LKD"), folder.path() + "/DALEKO.LKD",
                                   std::filesystem::copy_options::overwrite_existing);
        Open("DALEKO.LKD");
        ASSERT_NE(Dump().find("(100,50)"), std::string::npos);
        Menu(1, 0);  // Zobrazit > Celý výkres
        ExpectUsableView(form->Drafting());
    }
}


// The layer of each entity line of the dump that holds 'what' (-1 for a line without a layer).
std::vector<int> LayersOf(const std::string& dump, const std::string& what) {
    std::vector<int> layers;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(what) == std::string::npos) continue;
        const size_t at = line.find(" layer=");
        layers.push_back(at == std::string::npos ? -1 : std::stoi(line.substr(at + 7)));
    }
    return layers;
}

// Soubor > Import DXF... of the kit's DXF into the kit's floor plan, as a user does it: the DXF's
// layers take numbers the drawing neither names (its side file: layers 0..6, and 9 here) nor uses
// (the reference and the picture on the unnamed layers 7 and 8), so every layer of the drawing
// keeps its word (layer 0, which the DXF's layer "0" is, too) and only the new layers take the
// DXF's colours. The new names are kept beside the drawing, so a second import finds the same
// layers.
TEST_F(KitOpenTest, ADxfImportKeepsTheDrawingsLayers) {
    if (!fs::exists(folder.path() + "/SAMPLE.DXF")) GTEST_SKIP() << "the kit has no SAMPLE.DXF (ezdxf missing)";
    // Layer 9, which holds nothing, is named with a name that fills its record: a name keeps its
    // layer whether entities use it or not, and a name is read whole from where its record begins.
    const std::string longName(127, 'N');
    {
        std::fstream side(folder.path() + "/KRESBA.LKL", std::ios::in | std::ios::out | std::ios::binary);
        side.seekp(9 * 128);
        side.write(longName.data(), static_cast<std::streamsize>(longName.size()));
        ASSERT_TRUE(side.good());
    }
    Open("KRESBA.LKD");
    const std::string drawing = Where("KRESBA.LKD");
    ASSERT_EQ(form->Engine().runtime.drawingName, drawing);
    ASSERT_EQ(ReadLayerName(drawing, 9), longName);
    LayerTable layers(form->Engine().image);
    // The sample's layer words are 0, which no script may write; layer 0 gets a word of its own so
    // that what the import does to it shows.
    layers.SetWord(0, 0x00010102);
    std::array<uint32_t, 256> before{};
    for (int n = 0; n < 256; ++n) before[static_cast<size_t>(n)] = layers.Word(static_cast<uint8_t>(n));
    const std::vector<std::string> drawingNames = {"Podklad", "Zdi", "Okna a dve\xF8" "e", "\x8A" "rafy", "Texty",
                                                   "K\xF3ty", "Zna\xE8ky"};
    for (size_t n = 0; n < drawingNames.size(); ++n) {
        ASSERT_EQ(ReadLayerName(drawing, static_cast<uint8_t>(n)), drawingNames[n]) << n;
    }

    h.answerOpenFile(Where("SAMPLE.DXF"));
    Menu(0, 4);  // Soubor > Import DXF...
    const std::string dump = Dump();
    ASSERT_EQ(LayersOf(dump, "text=\"Kuchyn\""), std::vector<int>{13}) << dump;
    ASSERT_EQ(LayersOf(dump, "block=\"DOOR\""), (std::vector<int>{12, 12})) << dump;
    struct NewLayer {
        int layer;
        const char* name;
        uint32_t colour;
    };
    for (const NewLayer& l : {NewLayer{10, "Defpoints", 7}, NewLayer{11, "WALLS", 7}, NewLayer{12, "DOORS", 3},
                              NewLayer{13, "TEXTS", 5}}) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(layers.Word(static_cast<uint8_t>(l.layer)) & 0xFF, l.colour);
        EXPECT_EQ(ReadLayerName(drawing, static_cast<uint8_t>(l.layer)), l.name) << "the name is kept with the drawing";
    }
    for (int n = 0; n < 256; ++n) {
        if (n >= 10 && n <= 13) continue;  // the DXF's four layers
        EXPECT_EQ(layers.Word(static_cast<uint8_t>(n)), before[static_cast<size_t>(n)]) << "layer " << n;
    }
    for (size_t n = 0; n < drawingNames.size(); ++n) {
        EXPECT_EQ(ReadLayerName(drawing, static_cast<uint8_t>(n)), drawingNames[n]) << n;
    }
    EXPECT_EQ(ReadLayerName(drawing, 9), longName);
    for (int n : {7, 8, 14, 255}) EXPECT_EQ(ReadLayerName(drawing, static_cast<uint8_t>(n)), "") << n;
    EXPECT_FALSE(fs::exists(folder.path() + "/KRESBA.LKL.~lk")) << "the copy the names were written to is left";

    // Again: the names beside the drawing lead the DXF's layers to the same numbers.
    const std::string sideFile = test::ReadText(folder.path() + "/KRESBA.LKL");
    h.answerOpenFile(Where("SAMPLE.DXF"));
    const BoxSeen& seen = AnswerBox(1);  // the block the first import defined is there already
    Menu(0, 4);
    EXPECT_NE(seen.text.find("$Model_Space"), std::string::npos) << seen.text;
    EXPECT_EQ(LayersOf(Dump(), "text=\"Kuchyn\""), (std::vector<int>{13, 13}));
    EXPECT_EQ(test::ReadText(folder.path() + "/KRESBA.LKL"), sideFile);
}

}  // namespace
}  // namespace linework::test
