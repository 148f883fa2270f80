// The plotter-file import: what each instruction adds, with which properties, the limits of the
// values it reads, what it leaves out (and logs), the status word and the undo of the whole import.
#include "files/hpgl_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <vector>

#include "drawing/deletion_and_undo.h"
#include "drawing/layer_table.h"
#include "drawing/selection_edits.h"
#include "support/entity_text.h"
#include "support/temp_folder.h"
#include "winplat/paths.h"

namespace linework {
namespace {

using namespace entity_field;

class HpglImport : public ::testing::Test {
protected:
    void SetUp() override { ResetDrawingSettings(variables_); }

    // The entities the text added, oldest first.
    std::vector<std::string> Import(std::string_view text) {
        std::vector<uint8_t> bytes(text.begin(), text.end());
        log_.clear();
        ImportHpglBytes(context_, bytes, log_);
        return AllEntities();
    }
    std::vector<std::string> AllEntities() {
        return test::ListText(drawing_, drawing_.head);
    }

    Drawing drawing_;
    SystemVariableImage variables_;
    UndoRecorder undo_;
    AdderContext context_{.drawing = drawing_, .variables = variables_, .undo = undo_, .programFolder = "C:\\LK\\", .textLine = {}, .drawMode = 0};
    std::vector<std::string> log_;
};

using Entities = std::vector<std::string>;

TEST_F(HpglImport, EachInstructionAddsWhatAPlotterWouldDraw) {
    struct Case {
        std::string_view hpgl;
        Entities expected;
    };
    const Case cases[] = {
        // A pen instruction goes to its first pair only, on the selected pen's layer; PU and PA
        // with a list move once too.
        {"SP1;PU100,100;PD200,100,200,200;", {"line 1/0/0/1: (100,100) (200,100)"}},
        {"PU10,0,20,0;PD30,0;PA40,0,50,0;PU;PA60,0,70,0;PD80,0;",
         {"line 0/0/0/1: (10,0) (30,0)", "line 0/0/0/1: (30,0) (40,0)", "line 0/0/0/1: (60,0) (80,0)"}},
        // An absolute move draws with the pen down and only moves with it up; PD alone makes a dot.
        {"PA50,50;PD;PA60,60;PU;PA70,70;PD80,70;",
         {"point 0/0/0/1: (50,50)", "line 0/0/0/1: (50,50) (60,60)", "line 0/0/0/1: (70,70) (80,70)"}},
        // A label at the pen, ended by character 3, its size in plotter units.
        {"PU10,10;LBHELLO\x03;", {"text 0/0/0/0: (10,10) h150 w114 a0 \"HELLO\""}},
        // A circle around the pen through (x + r, y).
        {"PU5,5;CI50;", {"arc 0/0/0/1: (5,5) (55,5) (55,5)"}},
        // An arc starts at the pen and leaves it at its far end.
        {"PU0,-10;PD10,0;AA0,0,90;PD0,20;",
         {"line 0/0/0/1: (0,-10) (10,0)", "arc 0/0/0/1: (0,0) (10,0) (0,10)", "line 0/0/0/1: (0,10) (0,20)"}},
        // A clockwise arc is stored counter-clockwise, from its far end back to the pen.
        {"PU10,0;PD;AA0,0,-90;PD-10,-10;",
         {"point 0/0/0/1: (10,0)", "arc 0/0/0/1: (0,0) (0,-10) (10,0)", "line 0/0/0/1: (0,-10) (-10,-10)"}},
        // An arc is drawn with the pen up as well, and leaves it at its far end; a full turn is a
        // circle.
        {"PU10,0;AA0,0,90;PD0,20;", {"arc 0/0/0/1: (0,0) (10,0) (0,10)", "line 0/0/0/1: (0,10) (0,20)"}},
        {"PU5,0;PD;AA0,0,360;", {"point 0/0/0/1: (5,0)", "arc 0/0/0/1: (0,0) (5,0) (5,0)"}},
        {"PU;PA10,0;AA0,0,-90;", {"arc 0/0/0/1: (0,0) (0,-10) (10,0)"}},
        // A polygon's vertices are collected, not drawn, and FP fills them with the solid pattern.
        {"PU0,0;PM0;PD10,0,10,10,0,10;PM2;FP;", {"polyline 0/0/0/240: (0,0) (10,0) (10,10) (0,10)"}},
        // Pen, width (millimetres x 40) and line type (mapped: 2 -> 2, 7 and LT alone -> 1).
        {"SP3;PW0.5;LT2;PD10,0;LT;PD20,0;LT-4;PD30,0;",
         {"line 3/0/20/2: (0,0) (10,0)", "line 3/0/20/1: (10,0) (20,0)", "line 3/0/20/4: (20,0) (30,0)"}},
        // Label origin, character set, size (centimetres) and direction.
        {"LO3;CS2;SI0.5,1;DI0,1;LBX\x03", {"text 0/0/0/44: (0,0) h400 w200 a1.571 \"X\""}},
        // SI with a zero product goes back to the default size; DI alone to angle 0.
        {"SI0.5,1;SI0,2;DI0,1;DI;LBY\x03", {"text 0/0/0/0: (0,0) h150 w114 a0 \"Y\""}},
        // The terminator DT sets; ";" belongs to the label.
        {"DT$;LBAB;C$PD1,1;", {"text 0/0/0/0: (0,0) h150 w114 a0 \"AB;C\"", "line 0/0/0/1: (0,0) (1,1)"}},
        // Lower-case instructions, spaces between numbers and a last instruction without ';'.
        {"sp2;pu 1 2;pd 3 4", {"line 2/0/0/1: (1,2) (3,4)"}},
        // A label the file ends in still counts; an empty label adds nothing.
        {"LB\x03LBEND", {"text 0/0/0/0: (0,0) h150 w114 a0 \"END\""}},
        // A circle or arc of radius 0 ends the reading; what came before it stays.
        {"PD10,0;CI0;PD20,0;CI5;", {"line 0/0/0/1: (0,0) (10,0)"}},
        {"PD10,0;AA10,0,90;PD20,0;", {"line 0/0/0/1: (0,0) (10,0)"}},
        {"CI0;PD10,0;", {}},
        // Any other radius draws, a negative one too.
        {"CI-1;PU1,0;AA0,0,90;", {"arc 0/0/0/1: (0,0) (-1,0) (-1,0)", "arc 0/0/0/1: (0,0) (1,0) (0,1)"}},
        // EP draws the last polygon's outline, closed.
        {"PU0,0;PM0;PD;PA10,0,10,10;PM2;PU;EP;", {"polyline 0/0/0/1: (0,0) (10,0) (10,10) (0,0)"}},
        // With the pen lifted before the polygon ended, the outline stays open.
        {"PU0,0;PM0;PD;PA10,0,10,10;PU;PM2;EP;", {"polyline 0/0/0/1: (0,0) (10,0) (10,10)"}},
        // Device-control sequences of plot drivers are passed over, with their parameters.
        {"\x1b.Y\n\x1b.I81;;17:\x1b.N;19:\x1b.M500:\nPD5,5;\x1b.Z", {"line 0/0/0/1: (0,0) (5,5)"}},
        // Control characters between letters and digits are dropped.
        {"P\nD1\r\n0,5;", {"line 0/0/0/1: (0,0) (10,5)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hpgl);
        drawing_ = Drawing();
        EXPECT_EQ(Import(c.hpgl), c.expected);
    }
}

TEST_F(HpglImport, ValuesAreKeptWithinTheirRanges) {
    struct Case {
        std::string_view hpgl;
        std::string_view expected;
    };
    const Case cases[] = {
        // Label origins 1..19 but 10; others are 1 (justification 0). Origin 19 -> 9 -> 14.
        {"LO1;LBa\x03", "0/0/0/0:"},      {"LO19;LBa\x03", "0/0/0/14:"},   {"LO0;LBa\x03", "0/0/0/0:"},
        {"LO20;LBa\x03", "0/0/0/0:"},     {"LO10;LBa\x03", "0/0/0/0:"},     {"LO9;LBa\x03", "0/0/0/14:"},
        // Character sets 0..15 (16 x set added), others 0.
        {"CS15;LBa\x03", "0/0/0/240:"},   {"CS16;LBa\x03", "0/0/0/0:"},     {"CS-1;LBa\x03", "0/0/0/0:"},
        // Pen widths: millimetres x 40, truncated, at most 255.
        {"PW6.34375;PD1,0;", "1/0/253/1:"}, {"PW6.375;PD1,0;", "1/0/255/1:"}, {"PW7;PD1,0;", "1/0/255/1:"},
        {"PW;PD1,0;", "1/0/0/1:"},
        // Pens 0..255.
        {"SP255;PD1,0;", "255/0/0/1:"},   {"SP256;PD1,0;", "255/0/0/1:"},   {"SP-3;PD1,0;", "0/0/0/1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hpgl);
        drawing_ = Drawing();
        // The pen-width cases draw with pen 1 unless they select another.
        std::string hpgl = std::string(c.hpgl).starts_with("PW") ? "SP1;" + std::string(c.hpgl) : std::string(c.hpgl);
        Entities added = Import(hpgl);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_NE(added[0].find(c.expected), std::string::npos) << added[0];
    }
}

TEST_F(HpglImport, APolygonKeepsThePenPlaceAndAtMost255MoreVertices) {
    for (int more : {254, 255, 256, 300}) {
        SCOPED_TRACE(more);
        drawing_ = Drawing();
        std::string hpgl = "PU1,1;PM0;";
        for (int i = 0; i < more; ++i) hpgl += "PD" + std::to_string(i) + ",7;";
        Import(hpgl + "PM2;FP;");
        ASSERT_NE(drawing_.head, 0u);
        const EntityRecord& fill = drawing_[drawing_.head];
        EXPECT_EQ(fill.Byte(kLastVertex), std::min(more, 255));
        EXPECT_EQ(fill.Double(kVertices), 1.0) << "the first vertex is where the pen was";
    }
}

TEST_F(HpglImport, AnOutlineTooLongForOneRecordIsClosedByALine) {
    for (int more : {254, 255}) {
        SCOPED_TRACE(more);
        drawing_ = Drawing();
        std::string hpgl = "PU0,0;PM0;";
        for (int i = 1; i <= more; ++i) hpgl += "PD" + std::to_string(i) + "," + std::to_string(i % 2) + ";";
        Entities added = Import(hpgl + "PM2;PU;EP;");
        if (more == 254) {
            ASSERT_EQ(added.size(), 1u) << "255 vertices and the first again fit one record";
            EXPECT_EQ(drawing_[drawing_.head].Byte(kLastVertex), 255);
        } else {
            ASSERT_EQ(added.size(), 2u);
            EXPECT_EQ(added[1], "line 0/0/0/1: (255,1) (0,0)");
        }
    }
}

TEST_F(HpglImport, FillNeedsAPolygonAndUsesTheLastOne) {
    EXPECT_TRUE(Import("FP;").empty()) << "no polygon yet";
    // FP inside polygon mode is an instruction without numbers there, not a fill.
    EXPECT_TRUE(Import("PM0;PD1,0;PD1,1;FP;").empty());
    EXPECT_EQ(Import("PM0;PD1,0;PD1,1;FP;PM2;FP;"), (Entities{"polyline 0/0/0/240: (0,0) (1,0) (1,1)"}))
        << "the last polygon, after PM2";
}

TEST_F(HpglImport, TheUsersPropertiesAreTheSameAfterwards) {
    CurrentProperties properties(variables_);
    properties.Set(CurrentProperties::Layer, 9);
    properties.Set(CurrentProperties::Colour, 4);
    properties.Set(CurrentProperties::Width, 3);
    properties.Set(CurrentProperties::EndSymbol, 6);
    properties.Set(CurrentProperties::LineType, 5);
    properties.Set(CurrentProperties::Pattern, 7);
    Import("SP2;PW1;LT3;PD5,5;PM0;PD1,1;PD2,0;PM2;FP;");
    EXPECT_EQ(properties.Get(CurrentProperties::Layer), 9);
    EXPECT_EQ(properties.Get(CurrentProperties::Colour), 4);
    EXPECT_EQ(properties.Get(CurrentProperties::Width), 3);
    EXPECT_EQ(properties.Get(CurrentProperties::EndSymbol), 6);
    EXPECT_EQ(properties.Get(CurrentProperties::LineType), 5);
    EXPECT_EQ(properties.Get(CurrentProperties::Pattern), 7);
    for (EntityHandle at = drawing_.head; at != 0; at = drawing_[at].Next()) {
        EXPECT_EQ(drawing_[at].Byte(kColour), 0) << "colour by layer";
        EXPECT_EQ(drawing_[at].Byte(kEndSymbol), 0);
    }
}

TEST_F(HpglImport, OneUndoTakesBackTheWholeImportAndNothingBefore) {
    const std::array<Point, 2> before{Point{0, 0}, Point{1, 1}};
    AddPolyline(context_, before, false, true);
    EXPECT_EQ(Import("PD10,0;PD10,10;CI3;LBx\x03").size(), 5u);
    EXPECT_EQ(UndoOperationName(undo_.LastOperation()), "hpglin");
    SelectionEdits& none = NoSelectionEdits();
    ASSERT_TRUE(UndoLastOperation(context_, none));
    CommitPendingDeletes(context_);
    EXPECT_EQ(AllEntities(), (Entities{"line 0/0/0/0: (0,0) (1,1)"}));
}

TEST_F(HpglImport, InstructionsLeftOutAreCountedInTheLog) {
    EXPECT_EQ(Import("IN;SC0,100,0,100;PR10,10;PR5,5;PD1,1,2,2;PA3,3,4;CI0;PD1,1;").size(), 2u)
        << "reading stops at the circle";
    std::vector<std::string> expected{"CI: kru\x9Enice s nulov\xFDm polom\xECrem, \xE8ten\xED skon\xE8ilo (1x)",
                                      "PA: sou\xF8" "adnice za prvn\xED dvojic\xED vynech\xE1ny (1x)",
                                      "PD: sou\xF8" "adnice za prvn\xED dvojic\xED vynech\xE1ny (1x)",
                                      "IN: p\xF8\xEDkaz se nep\xF8" "ev\xE1" "d\xED (1x)",
                                      "PR: relativn\xED sou\xF8" "adnice se nep\xF8" "ev\xE1" "d\xECj\xED (2x)",
                                      "SC: p\xF8\xEDkaz se nep\xF8" "ev\xE1" "d\xED (1x)"};
    EXPECT_EQ(log_, expected);
    Import("PD1,0;AA1,0,90;");
    EXPECT_EQ(log_, std::vector<std::string>{"AA: oblouk s nulov\xFDm polom\xECrem, \xE8ten\xED skon\xE8ilo (1x)"});
    Import("PD1,1;");
    EXPECT_TRUE(log_.empty()) << "a file the import takes whole leaves nothing to log";
}

TEST_F(HpglImport, TheFileIsReadByItsCompletedNameAndTheStatusWordSaysHowItWent) {
    test::TempFolder folder("linework_hpgl");
    const std::string windows = winplat::files::toWindows(folder.path()) + "\\";
    context_.programFolder = windows;
    EXPECT_EQ(ImportHpgl(context_, "MISSING.PLT"), 2);
    EXPECT_EQ(variables_.Integer(8), 2);
    EXPECT_EQ(drawing_.head, 0u) << "nothing added";
    EXPECT_EQ(undo_.LastOperation(), 0) << "nothing to undo";

    std::ofstream(folder.path() + "/PLOT.PLT", std::ios::binary) << "SP1;PD10,0;PR1,1;";
    EXPECT_EQ(ImportHpgl(context_, "PLOT.PLT"), 0);
    EXPECT_EQ(variables_.Integer(8), 0);
    EXPECT_EQ(AllEntities(), (Entities{"line 1/0/0/1: (0,0) (10,0)"}));
    std::ifstream log(folder.path() + "/HPGLIN.LOG", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "PR: relativn\xED sou\xF8" "adnice se nep\xF8" "ev\xE1" "d\xECj\xED (1x)\r\n");
}

TEST_F(HpglImport, AnImportStopsWhenMemoryRunsOut) {
    drawing_.memoryError = true;
    EXPECT_TRUE(Import("PD1,1,2,2;").empty());
}

}  // namespace
}  // namespace linework
