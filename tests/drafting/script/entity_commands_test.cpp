// The entity walk and the commands on the current entity.
#include <gtest/gtest.h>

#include <cmath>

#include "commands_fixture.h"
#include "drawing/block_definitions.h"
#include "drawing/entity_builders.h"

namespace linework::test {
namespace {

namespace var = entity_variable;
// Scripts reach integer variable i through "sv" with the number i + 69.
constexpr int32_t kScript = 69;  // script number of integer 0

// Turns a variable index into the text a script passes to "sv". For example, index 5 gives "74".
std::string ScriptNumber(int32_t integer) { return std::to_string(integer + kScript); }

struct EntityCommandsTest : CommandsFixture {
    using CommandsFixture::RunLine;
    using CommandsFixture::TheDrawing;
    // A block "B" with two attribute definitions that take values, and an insert of it whose
    // values are store lines 1 and 2.
    void InsertWithAttributes(const std::string& insert = "insert B 1 1 0 5 5") {
        // The definition "B" must exist before the attribute definitions are moved into it and
        // before any "insert B" runs.
        BlockHandle block = AddBlockDef(TheDrawing(), "B", {0, 0});
        ASSERT_EQ(RunLine("1$ = \"T1\"; 2$ = \"\"; 3$ = \"\"; atrdef 1 0 1 1 0 0 1; atrdef 2 0 1 1 0 0 1"), "");
        // Each atrdef pushes its record onto the head of the drawing list, so moving the head
        // twice carries both definitions into B. The drawing list then holds only what the later
        // Run adds.
        MoveEntityToBlock(TheDrawing(), TheDrawing().head, 0, block);
        MoveEntityToBlock(TheDrawing(), TheDrawing().head, 0, block);
        ASSERT_EQ(Run({"A = 1", "A = 2", "1$ = \"one\"; 2$ = \"two\"; " + insert + "; stop"}), "");
    }
    // Copies the record's bytes into a vector, so that a snapshot taken before a command can be
    // compared with the record afterwards.
    std::vector<uint8_t> Bytes(EntityHandle entity) {
        auto bytes = TheDrawing()[entity].Bytes();
        return {bytes.begin(), bytes.end()};
    }
};

TEST_F(EntityCommandsTest, EtsvWalksTheSelectedEntitiesInListOrder) {
    ASSERT_EQ(RunLine("line 0 0 1 1; circle 5 5 2; text 1 2 3 1 0 0 t"), "");
    // The circle stays unselected.
    SelectAll();
    // The newest entity is at the head. The text is made last and comes first, so the entity after
    // it is the circle.
    EntityHandle circle = TheDrawing()[TheDrawing().head].Next();
    // Replacing the whole kind-and-flags byte drops the selection that SelectAll gave the circle.
    TheDrawing()[circle].SetByte(entity_field::kKindAndFlags, 0x20);
    std::vector<int32_t> kinds;
    // Three steps: the text, then the line, then one past the last selected entity, which gives
    // kind 0.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(RunLine("etsv 2"), "");
        kinds.push_back(engine_->image.Integer(var::kKind));
    }
    // 3 is the text and 1 the line, in list order from the head. The 0 is the step that found
    // nothing.
    EXPECT_EQ(kinds, (std::vector<int32_t>{3, 1, 0}));
    // Walking past the end leaves no current entity, which is what lets the next walk restart.
    EXPECT_EQ(TheDrawing().current, 0u);
    // Bit 1 marked each entity found, and only those.
    EXPECT_EQ(std::count_if(host_.steps.begin(), host_.steps.end(),
                            [](const std::string& s) { return s.rfind("mark ", 0) == 0; }),
              2);
    // After the end the walk starts again at the head.
    ASSERT_EQ(RunLine("etsv 0"), "");
    // Because current is 0 again, the walk restarts at the head and finds the text first.
    EXPECT_EQ(engine_->image.Integer(var::kKind), 3);
}

TEST_F(EntityCommandsTest, EtsvWithBitZeroFreesTheCurrentEntityFirst) {
    ASSERT_EQ(RunLine("line 0 0 1 1; line 2 2 3 3; line 4 4 5 5"), "");
    SelectAll();
    // "etsv 0" makes the head, the line from (4,4), current. "etsv 1" frees it and steps on to the
    // line from (2,2).
    ASSERT_EQ(RunLine("etsv 0; etsv 1"), "");
    ASSERT_EQ(Entities().size(), 2u);
    EXPECT_EQ(List(0), 2);  // the second line is current
    // The first call frees the (2,2) line and reaches the (0,0) line. The second frees that one
    // and finds nothing more, so the list is empty.
    ASSERT_EQ(RunLine("etsv 1; etsv 1"), "");
    EXPECT_TRUE(Entities().empty());  // each step freed the entity it left
    EXPECT_EQ(TheDrawing().current, 0u);
}

TEST_F(EntityCommandsTest, EtsvCopiesOutTheValuesOfEachKind) {
    // "sv 702" and "sv 703" set the layer and colour that new entities take, which etsv then
    // reports as 6 and 9.
    ASSERT_EQ(RunLine("sv 702 6 703 9; line 1 2 3 4"), "");
    SelectAll();
    ASSERT_EQ(RunLine("etsv 0"), "");
    EXPECT_EQ(engine_->image.Integer(var::kKind), 1);
    EXPECT_EQ(engine_->image.Integer(var::kLayer), 6);
    EXPECT_EQ(engine_->image.Integer(var::kColour), 9);
    // The count is the line's two points; the list holds them as x,y pairs.
    EXPECT_EQ(engine_->image.Integer(var::kCount), 2);
    EXPECT_EQ((std::vector<double>{List(0), List(1), List(2), List(3)}), (std::vector<double>{1, 2, 3, 4}));
    // Scripts read them: the kind by its script number, the list as the "#" array.
    ASSERT_EQ(RunLine("K = sv " + ScriptNumber(var::kKind) + "; X = 23#"), "");
    EXPECT_EQ(Var('K'), 1);
    EXPECT_EQ(Var('X'), 3);
}

// Each kind: made by a script, walked to, written back unchanged, then changed through its
// variables and point list.
struct RoundTrip {
    const char* make;
    const char* change;    // statements run after "etsv 0", before "svte"
    const char* expected;  // a part of the changed entity's dump
};

TEST_F(EntityCommandsTest, SvteWritesBackWhatEtsvCopiedOut) {
    const RoundTrip cases[] = {
        {"line 1 2 3 4", "21# = 9; sv 174 3", "style=3 vertices=2 (9,2) (3,4)"},
        {"point 5 6", "22# = 7", "(5,7)"},
        {"pline 0 0 1 0 1 1", "26# = 5; sv 175 4", "end=4 style=0 vertices=3 (0,0) (1,0) (1,5)"},
        {"arc 0 0 2 0 0 2", "21# = 1; sv 174 2", "centre=(1,0) start=(2,0) end=(0,2) type=2"},
        {"text 1 2 3 4 0.5 0 abc", "23# = 8; sv 176 17", "at=(1,2) height=8 charwidth=4 angle=0.5 justify=17"},
        {"1$ = \"T\"; 2$ = \"\"; 3$ = \"\"; atrdef 1 2 3 4 0.5 0 1", "sv 177 129", "flags=0x0081"},
        {"21# = 0 22# 0 23# 4 24# 0 25# 4 26# 1 27# 0 28# 1 29# 2 30# 3 31# 4; dim 0 x", "31# = 9; sv 174 2",
         "value=9 style=2"},
        {"lkdref 1 2 3 4 0.5 F", "23# = 6", "at=(1,2) scale=(6,4) angle=0.5"},
        {"sv 170 5; line 0 0 1 1", "sv 170 12 171 3 172 2", "layer=12 colour=3 width=2"},
        {"insert B 2 3 0.5 7 8", "21# += 1; 23# = 4; sv 180 1", "at=(8,8) scale=(4,3) angle=0.5 display=1"},
        {"bmref 1 9 0.5 0.25 PIC.PCX", "24# = 2; sv 177 1040", "at=(1,9) pixel=(0.5,2) last=15,2 flags=0x0410"},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.make);
        // SetUp runs again for each case, so every case starts with a fresh drawing whose only
        // entity is the one it makes.
        SetUp();
        // The insert case needs block B, and the bmref case needs the image file. Both are made
        // for every case.
        AddBlockDef(TheDrawing(), "B", {0, 0});
        WriteFile("PIC.PCX", TinyPcx());
        ASSERT_EQ(RunLine(c.make), "");
        SelectAll();
        const EntityHandle entity = TheDrawing().head;
        const auto before = Bytes(entity);
        // Writing back without any change must reproduce the record byte for byte.
        ASSERT_EQ(RunLine("etsv 0; svte"), "");
        EXPECT_EQ(Bytes(entity), before);
        // Without this reset, the next etsv would step past the entity instead of returning to it.
        TheDrawing().current = 0;  // the walk starts again at the head
        ASSERT_EQ(RunLine(std::string("etsv 0; ") + c.change + "; svte"), "");
        EXPECT_NE(Entities()[0].find(c.expected), std::string::npos) << Entities()[0];
    }
}

TEST_F(EntityCommandsTest, SvteRefusesAByteVariableOutsideItsField) {
    ASSERT_EQ(RunLine("line 0 0 1 1"), "");
    SelectAll();
    const auto before = Bytes(TheDrawing().head);
    // 256 does not fit the byte field. The error names statement 3, the svte, and the record keeps
    // its old bytes.
    EXPECT_EQ(RunLine("etsv 0; sv 170 256; svte"), "Value out of range\r\non LKP line 1:3");
    EXPECT_EQ(Bytes(TheDrawing().head), before);
    // 255, the largest value a byte holds, is taken.
    EXPECT_EQ(RunLine("sv 170 255; svte"), "");
    EXPECT_EQ(TheDrawing()[TheDrawing().head].Layer(), 255);
}

TEST_F(EntityCommandsTest, SvteCreateMakesAnEntityWithItsOwnProperties) {
    // Three points go in 21# to 26#. The entity variables sv 170 to 174 give the new polyline's
    // layer, colour, width and style, apart from the user's properties set by sv 702.
    ASSERT_EQ(RunLine("sv 702 1; 21# = 0 22# 0 23# 5 24# 5 25# 9 26# 9; sv 170 7 171 2 172 3 174 2"), "");
    // Kind 1 with 3 vertices gives the polyline dumped below, with 21#..26# as its points.
    ASSERT_EQ(RunLine("svte create 1 3"), "");
    ASSERT_EQ(Entities().size(), 1u);
    EXPECT_EQ(Entities()[0],
              "polyline flags=0x00 layer=7 colour=2 width=3 aux=0 end=0 style=2 vertices=3 (0,0) (5,5) (9,9)");
    // The current properties are the user's again.
    ASSERT_EQ(RunLine("line 0 0 1 1"), "");
    // A plain line after svte create takes layer 1 from "sv 702 1", not layer 7, so create left
    // the user's properties as they were.
    EXPECT_NE(Entities()[0].find("layer=1 colour=0 width=0"), std::string::npos) << Entities()[0];
    // A text from words 4.., a kind number that is no kind is refused.
    ASSERT_EQ(RunLine("21# = 1 22# 2 23# 3 24# 0 25# 1; svte create 3 0 \"new\" 5"), "");
    EXPECT_NE(Entities()[0].find("text=\"new5\""), std::string::npos) << Entities()[0];
    // The error names statement 1, the only one on the line.
    EXPECT_EQ(RunLine("svte create 16 1"), "Value out of range\r\non LKP line 1:1");
    // Without a kind it takes the current entity's.
    SelectAll();
    // The new text is at the head, so "etsv 0" makes it current. Kind 0 copies its kind and text,
    // while 21# = 50 moves its x.
    ASSERT_EQ(RunLine("etsv 0; 21# = 50; svte create 0 0"), "");
    EXPECT_NE(Entities()[0].find("at=(50,2)"), std::string::npos) << Entities()[0];
    EXPECT_NE(Entities()[0].find("text=\"new5\""), std::string::npos) << Entities()[0];
}

TEST_F(EntityCommandsTest, EtextReplacesTheRecordAndTheWalkGoesOn) {
    ASSERT_EQ(RunLine("line 0 0 1 1; text 0 0 1 1 0 0 a; line 2 2 3 3"), "");
    SelectAll();
    // The list runs from the head: the (2,2) line, the text, then the (0,0) line. Two steps make
    // the text current.
    ASSERT_EQ(RunLine("etsv 0; etsv 0"), "");
    const EntityHandle text = TheDrawing().current;
    // Setting picked as well checks that both handles still name the record after it is replaced
    // by a longer one.
    TheDrawing().picked = text;
    // The second word, 1, is joined onto the new text.
    ASSERT_EQ(RunLine("etext \"a much longer text than the one it replaces\" 1"), "");
    EXPECT_EQ(TheDrawing().current, text);
    EXPECT_EQ(TheDrawing().picked, text);
    EXPECT_NE(DumpEntity(TheDrawing(), TheDrawing()[text]).find("text=\"a much longer text than the one it replaces1\""),
              std::string::npos);
    // The longer record replaces the old one in place, and the list keeps three entities.
    ASSERT_EQ(Entities().size(), 3u);
    ASSERT_EQ(RunLine("etsv 0"), "");
    // The walk goes on from the same handle, so the next entity is the (0,0) line.
    EXPECT_EQ(List(0), 0);  // the first line follows the text in the list
    // edim on a text does nothing.
    ASSERT_EQ(RunLine("edim z"), "");
    EXPECT_EQ(Entities()[2].find("line"), 0u);
}

TEST_F(EntityCommandsTest, EdimReplacesADimensionsText) {
    ASSERT_EQ(RunLine("dim 0 old"), "");
    SelectAll();
    ASSERT_EQ(RunLine("etsv 0; edim \"new text\""), "");
    EXPECT_NE(Entities()[0].find("text=\"new text\""), std::string::npos) << Entities()[0];
}

TEST_F(EntityCommandsTest, EbatrReplacesOneAttributeValue) {
    InsertWithAttributes();
    SelectAll();
    ASSERT_EQ(RunLine("etsv 0"), "");
    // The count is the insert's two attribute values.
    EXPECT_EQ(engine_->image.Integer(var::kCount), 2);
    ASSERT_EQ(RunLine("ebatr 2 \"second\""), "");
    const std::string insert = Entities()[0];
    ASSERT_NE(insert.find("attributes=2"), std::string::npos) << insert;
    // Value 1 keeps its place before the replaced value 2.
    EXPECT_LT(insert.find("\"one\""), insert.find("\"second\"")) << insert;
    EXPECT_EQ(insert.find("\"two\""), std::string::npos) << insert;
    // Only indices 1 to the count, here 2, are taken.
    EXPECT_EQ(RunLine("ebatr 3 x"), "Value out of range\r\non LKP line 1:1");
    EXPECT_EQ(RunLine("ebatr 0 x"), "Value out of range\r\non LKP line 1:1");
    // Values beyond 256 bytes in all set the overflow switch and change nothing.
    const std::string before = Entities()[0];
    // Three copies of a 100-byte 5$ make 300 bytes.
    ASSERT_EQ(Run({"5$ = \"" + std::string(100, 'x') + "\"", "ebatr 1 5$ 5$ 5$; stop"}), "");
    EXPECT_EQ(Entities()[0], before);
    EXPECT_EQ(engine_->image.Byte(3), 1);
}

TEST_F(EntityCommandsTest, EbnameRefusesABlockThatWouldContainItself) {
    Drawing& d = TheDrawing();
    BlockHandle a = AddBlockDef(d, "A", {0, 0});
    BlockHandle b = AddBlockDef(d, "B", {0, 0});
    BlockHandle c = AddBlockDef(d, "C", {0, 0});
    // Block A holds an insert of B, and block C holds an insert of A. The current entity is the
    // insert inside A.
    EntityHandle inA = AppendToBlock(d, a, MakeInsert(b, {}));
    AppendToBlock(d, c, MakeInsert(a, {}));
    d.current = inA;
    EXPECT_EQ(RunLine("ebname A"), "Block would contain itself: A\r\non LKP line 1:1");
    // A would then insert C, which already inserts A, so this name is refused as well.
    EXPECT_EQ(RunLine("ebname C"), "Block would contain itself: C\r\non LKP line 1:1");  // C inserts A
    EXPECT_EQ(InsertView(d[inA]).Block(), b);
    // B contains no insert of A, so this one is taken.
    ASSERT_EQ(RunLine("ebname B"), "");
    // An insert of the drawing list may show any definition.
    ASSERT_EQ(RunLine("insert B 1 1 0 0 0"), "");
    SelectAll();
    ASSERT_EQ(RunLine("etsv 0; ebname C"), "");
    EXPECT_EQ(InsertView(d[d.head]).Block(), c);
    // A block name with no definition is passed over, and the insert still shows C.
    ASSERT_EQ(RunLine("ebname NONE"), "");
    EXPECT_EQ(InsertView(d[d.head]).Block(), c);
}

TEST_F(EntityCommandsTest, EunselAndEdrawWorkOnTheCurrentEntity) {
    ASSERT_EQ(RunLine("line 0 0 1 1"), "");
    SelectAll();
    drawn_.drawn.clear();
    // eunsel clears the selected flag, and "edraw 1" draws the entity once, in mode 1.
    ASSERT_EQ(RunLine("etsv 0; eunsel; edraw 1"), "");
    EXPECT_EQ(TheDrawing()[TheDrawing().head].KindAndFlags() & entity_flag::kSelected, 0);
    ASSERT_EQ(drawn_.drawn.size(), 1u);
    EXPECT_NE(drawn_.drawn[0].find(" mode 1"), std::string::npos);
    // Without a current entity nothing happens.
    ASSERT_EQ(RunLine("etsv 0; eunsel; edraw 0"), "");
    EXPECT_EQ(drawn_.drawn.size(), 1u);
    EXPECT_EQ(TheDrawing()[TheDrawing().head].KindAndFlags() & entity_flag::kSelected, 0);
}

}  // namespace
}  // namespace linework::test

namespace linework::test {
namespace {

// The walk as the language reference shows it: every selected polyline's first point moves.
TEST_F(EntityCommandsTest, TheReferencesWalkExampleRuns) {
    // From the head the list holds the polyline, the text and the line. Both the polyline and the
    // line report kind 1 to the walk, so both move.
    ASSERT_EQ(RunLine("line 0 0 1 1; text 5 5 1 1 0 0 t; pline 2 2 3 3 4 2"), "");
    SelectAll();
    ASSERT_EQ(Run({"@next; etsv 0; K = sv 169; if K == 0; jmp +@done",
                   "if K == 1; 21# += 10; svte; / move each selected polyline's first point", "jmp -@next",
                   "@done; stop"}),
              "");
    auto entities = Entities();
    // The polyline's first x goes from 2 to 12. The text at [1] stays, and the line at [2] goes
    // from 0 to 10.
    EXPECT_NE(entities[0].find("(12,2) (3,3) (4,2)"), std::string::npos) << entities[0];
    EXPECT_NE(entities[1].find("at=(5,5)"), std::string::npos) << entities[1];
    EXPECT_NE(entities[2].find("(10,0) (1,1)"), std::string::npos) << entities[2];
}

}  // namespace
}  // namespace linework::test

namespace linework::test {
namespace {

std::string N(double v) { return RecordingEdits::N(v); }
// Formats a point as "x,y", using the numbers as RecordingEdits writes them.
std::string P(Point p) { return N(p.x) + "," + N(p.y); }

// One record of each kind with a distinct value in every field "etsv" copies out: what it copies
// out, and what the record's views read after "svte" wrote back a distinct value for each field.
struct KindCase {
    const char* name;
    void (*make)(EntityCommandsTest&);
    // Twelve values in index order: kind, layer, colour, width, count, style, end symbol, justify,
    // flags, last column, last row, display.
    std::vector<int32_t> out;   // system variables kKind..kDisplay after "etsv"
    std::vector<double> list;   // the point list after "etsv", exactly this long
    std::vector<int32_t> back;  // the same variables after the written record is walked to again
    std::string (*read)(const EntityRecord&);
    std::string written;        // what 'read' gives after "svte"
};

// What every case writes: the head bytes, each kind's own byte or word fields, and 100 + i in
// slot i of the point list.
constexpr int32_t kWrittenHead[] = {11, 12, 13};
// 0x0417 is 1047, the flags the attribute definition and raster views read back below.
constexpr int32_t kWrittenStyle = 14, kWrittenEnd = 15, kWrittenJustify = 16, kWrittenFlags = 0x0417,
                  kWrittenDisplay = 18;

std::string Head(const EntityRecord& r) {
    EntityView v(r);
    return "head=" + N(v.Layer()) + "," + N(v.Colour()) + "," + N(v.Width()) + " ";
}

// Declared ahead because the case table's lambdas call Push before its definition further down.
EntityHandle Push(EntityCommandsTest& t, EntityRecord record);

const KindCase kKindCases[] = {
    {"polyline",
     [](EntityCommandsTest& t) {
         const Point vertices[] = {{1, 2}, {3, 4}, {5, 6}};
         // The count comes back as 3 although 99 is written, and the auxiliary size 1.5 stays
         // unchanged.
         Push(t, MakePolyline(vertices, {2, 3, 4}, 5, 0x0A, 1.5f));
     },
     {1, 2, 3, 4, 3, 0x0A, 5, 0, 0, 0, 0, 0},
     {1, 2, 3, 4, 5, 6},
     {1, 11, 12, 13, 3, 14, 15, 0, 0, 0, 0, 0},
     [](const EntityRecord& r) {
         PolylineView v(r);
         return Head(r) + P(v.Vertex(0)) + " " + P(v.Vertex(1)) + " " + P(v.Vertex(2)) + " style=" + N(v.Style()) +
                " end=" + N(v.EndSymbol()) + " aux=" + N(v.AuxiliarySize()) + " n=" + N(v.VertexCount());
     },
     "head=11,12,13 100,101 102,103 104,105 style=14 end=15 aux=1.5 n=3"},
    {"polyline 3-D",
     [](EntityCommandsTest& t) {
         const Point3 vertices[] = {{1, 2, 7}, {3, 4, 8}};
         // The list holds only x and y, so the z values 7 and 8 survive the write.
         Push(t, MakePolyline3D(vertices, {2, 3, 4}, 6));
     },
     {7, 2, 3, 4, 2, 6, 0, 0, 0, 0, 0, 0},
     {1, 2, 3, 4},
     {7, 11, 12, 13, 2, 14, 15, 0, 0, 0, 0, 0},
     [](const EntityRecord& r) {
         Polyline3DView v(r);
         auto p3 = [](Point3 p) { return N(p.x) + "," + N(p.y) + "," + N(p.z); };
         return Head(r) + p3(v.Vertex(0)) + " " + p3(v.Vertex(1)) + " style=" + N(v.Style()) +
                " end=" + N(v.EndSymbol());
     },
     "head=11,12,13 100,101,7 102,103,8 style=14 end=15"},
    {"arc",
     [](EntityCommandsTest& t) { Push(t, MakeArc({1, 2}, {3, 2}, {1, 4}, {2, 3, 4}, 3)); },
     {2, 2, 3, 4, 0, 3, 0, 0, 0, 0, 0, 0},
     {1, 2, 3, 2, 1, 4},
     {2, 11, 12, 13, 0, 14, 0, 0, 0, 0, 0, 0},
     [](const EntityRecord& r) {
         ArcView v(r);
         // The arc's list is centre, start, end. Its line type is written from the style variable,
         // so it reads 14.
         return Head(r) + P(v.Centre()) + " " + P(v.Start()) + " " + P(v.End()) + " type=" + N(v.LineType());
     },
     "head=11,12,13 100,101 102,103 104,105 type=14"},
    {"text",
     [](EntityCommandsTest& t) { Push(t, MakeText("abc", {1, 2}, {2, 3, 4}, 3, 4, 0.5, 0x21)); },
     {3, 2, 3, 4, 0, 0, 0, 0x21, 0, 0, 0, 0},
     {1, 2, 3, 0.5, 4},
     {3, 11, 12, 13, 0, 0, 0, 16, 0, 0, 0, 0},
     [](const EntityRecord& r) {
         // The list slots are x, y, height, angle and character width, so 102, 103 and 104 land in
         // height, angle and width.
         TextView v(r);
         return Head(r) + P(v.Insertion()) + " h=" + N(v.Height()) + " a=" + N(v.Angle()) + " w=" +
                N(v.CharWidth()) + " j=" + N(v.JustifyAndFont()) + " " + std::string(v.Text());
     },
     "head=11,12,13 100,101 h=102 a=103 w=104 j=16 abc"},
    {"attribute definition",
     [](EntityCommandsTest& t) {
         // The ASSERT can only end this lambda. The test loop checks HasFatalFailure after calling
         // it.
         ASSERT_EQ(t.RunLine("sv 702 2 703 3; 1$ = \"T\"; 2$ = \"D\"; 3$ = \"P\"; atrdef 1 2 3 4 0.5 33 5"), "");
     },
     {5, 2, 3, 0, 0, 0, 0, 33, 5, 0, 0, 0},
     {1, 2, 3, 0.5, 4},
     {5, 11, 12, 13, 0, 0, 0, 16, kWrittenFlags, 0, 0, 0},
     [](const EntityRecord& r) {
         AttributeDefinitionView v(r);
         return Head(r) + P(v.Insertion()) + " h=" + N(v.Height()) + " a=" + N(v.Angle()) + " w=" +
                N(v.CharWidth()) + " j=" + N(v.JustifyAndFont()) + " flags=" + N(v.Flags()) + " " +
                std::string(v.Tag()) + std::string(v.Default()) + std::string(v.Prompt());
     },
     "head=11,12,13 100,101 h=102 a=103 w=104 j=16 flags=1047 TDP"},
    {"dimension",
     [](EntityCommandsTest& t) {
         const Point points[] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
         // The five points fill list slots 0 to 9, and the value 9.5 fills slot 10, which is
         // written as 110.
         Push(t, MakeDimension(std::span<const Point, 5>(points), 9.5, 3, "x", {2, 3, 4}));
     },
     {4, 2, 3, 4, 0, 3, 0, 0, 0, 0, 0, 0},
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9.5},
     {4, 11, 12, 13, 0, 14, 0, 0, 0, 0, 0, 0},
     [](const EntityRecord& r) {
         DimensionView v(r);
         std::string s = Head(r);
         for (int i = 0; i < DimensionView::kPointCount; ++i) s += P(v.DimensionPoint(i)) + " ";
         return s + "value=" + N(v.Value()) + " style=" + N(v.Style()) + " " + std::string(v.Text());
     },
     "head=11,12,13 100,101 102,103 104,105 106,107 108,109 value=110 style=14 x"},
    {"insert with attributes",
     [](EntityCommandsTest& t) {
         // Made by script with layer 2 and colour 3. The list holds the insertion, two scales, the
         // rotation, then each attribute position.
         t.InsertWithAttributes("sv 702 2 703 3; insert B 2 3 0.5 7 8");
     },
     {10, 2, 3, 0, 2, 0, 0, 0, 0, 0, 0, 0},
     // The definitions at (2,0) and (1,0), scaled by 2 and turned by 0.5.
     {7, 8, 2, 3, 0.5, 7 + 4 * std::cos(0.5), 8 + 4 * std::sin(0.5), 7 + 2 * std::cos(0.5), 8 + 2 * std::sin(0.5)},
     {10, 11, 12, 13, 2, 0, 0, 0, 0, 0, 0, 18},
     [](const EntityRecord& r) {
         InsertView v(r);
         // Block and values are not written back. Display takes 18 from its variable.
         return Head(r) + P(v.Insertion()) + " scale=" + N(v.XScale()) + "," + N(v.YScale()) + " rot=" +
                N(v.Rotation()) + " " + P(v.AttributePosition(0)) + " " + P(v.AttributePosition(1)) +
                " display=" + N(v.Display()) + " block=" + N(v.Block()) + " " + std::string(v.AttributeValue(0)) +
                std::string(v.AttributeValue(1));
     },
     "head=11,12,13 100,101 scale=102,103 rot=104 105,106 107,108 display=18 block=1 onetwo"},
    {"drawing reference",
     [](EntityCommandsTest& t) {
         EntityRecord record = MakeReference("F.LKD", {1, 2}, {2, 3, 4});
         record.SetDouble(entity_field::kXScale, 5);
         record.SetDouble(entity_field::kYScale, 6);
         record.SetDouble(entity_field::kRotation, 0.25);
         Push(t, std::move(record));
     },
     {14, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0},
     {1, 2, 5, 6, 0.25},
     {14, 11, 12, 13, 0, 0, 0, 0, 0, 0, 0, 0},
     [](const EntityRecord& r) {
         ReferenceView v(r);
         return Head(r) + P(v.Insertion()) + " scale=" + N(v.XScale()) + "," + N(v.YScale()) + " rot=" +
                N(v.Rotation()) + " " + std::string(v.FileName());
     },
     "head=11,12,13 100,101 scale=102,103 rot=104 F.LKD"},
    {"raster image",
     [](EntityCommandsTest& t) { Push(t, MakeRasterImage("P.BMP", {1, 9}, 4, 5, 0.5, 0.25, 0x0410, {2, 3, 4})); },
     {15, 2, 3, 4, 0, 0, 0, 0, 0x0410, 4, 5, 0},
     {1, 9, 0.5, 0.25},
     {15, 11, 12, 13, 0, 0, 0, 0, kWrittenFlags, 4, 5, 0},
     [](const EntityRecord& r) {
         // The last column and row stay 4 and 5 although 98 and 97 are written; the flags take
         // 1047.
         RasterImageView v(r);
         return Head(r) + P(v.TopLeft()) + " pixel=" + N(v.PixelWidth()) + "," + N(v.PixelHeight()) +
                " flags=" + N(v.Flags()) + " last=" + N(v.LastColumn()) + "," + N(v.LastRow()) + " " +
                std::string(v.FileName());
     },
     "head=11,12,13 100,101 pixel=102,103 flags=1047 last=4,5 P.BMP"},
};

EntityHandle Push(EntityCommandsTest& t, EntityRecord record) { return PushEntity(t.TheDrawing(), std::move(record)); }

// The loop assumes kKind to kDisplay are consecutive indices, in the same order as a case's out
// and back.
std::vector<int32_t> EntityVariables(const SystemVariableImage& image) {
    std::vector<int32_t> values;
    for (int32_t k = var::kKind; k <= var::kDisplay; ++k) values.push_back(image.Integer(k));
    return values;
}

// Every field of every kind: copied out, written back unchanged byte for byte, then written back
// changed and read again by the kind's view and by a second walk.
TEST_F(EntityCommandsTest, EtsvAndSvteCarryEveryFieldOfEveryKind) {
    // The marker -1 shows which list slots etsv left alone.
    constexpr double kUntouched = -1;
    for (const KindCase& k : kKindCases) {
        SCOPED_TRACE(k.name);
        SetUp();
        k.make(*this);
        // Stops this case if the make lambda's own ASSERT failed.
        ASSERT_FALSE(HasFatalFailure());
        SelectAll();
        const EntityHandle entity = TheDrawing().head;
        for (int i = 0; i < 40; ++i) List(i) = kUntouched;
        ASSERT_EQ(RunLine("etsv 0"), "");
        ASSERT_EQ(TheDrawing().current, entity);
        EXPECT_EQ(EntityVariables(engine_->image), k.out);
        const int n = static_cast<int>(k.list.size());
        for (int i = 0; i < n; ++i) EXPECT_NEAR(List(i), k.list[static_cast<size_t>(i)], 1e-12) << "slot " << i;
        // The slot just past the kind's list must still hold the marker.
        EXPECT_EQ(List(n), kUntouched) << "the list is longer than the kind's";

        const auto before = Bytes(entity);
        ASSERT_EQ(RunLine("svte"), "");
        EXPECT_EQ(Bytes(entity), before);

        SystemVariableImage& image = engine_->image;
        // The layer, colour and width variables are consecutive, starting at kLayer.
        for (int i = 0; i < 3; ++i) image.SetInteger(var::kLayer + i, kWrittenHead[i]);
        // Count, last column and last row get values that no kind takes back, which shows that
        // svte ignores them.
        image.SetInteger(var::kCount, 99);
        image.SetInteger(var::kStyle, kWrittenStyle);
        image.SetInteger(var::kEndSymbol, kWrittenEnd);
        image.SetInteger(var::kJustifyFont, kWrittenJustify);
        image.SetInteger(var::kFlags, kWrittenFlags);
        image.SetInteger(var::kLastColumn, 98);
        image.SetInteger(var::kLastRow, 97);
        image.SetInteger(var::kDisplay, kWrittenDisplay);
        for (int i = 0; i < 40; ++i) List(i) = 100 + i;
        ASSERT_EQ(RunLine("svte"), "");
        EXPECT_EQ(k.read(TheDrawing()[entity]), k.written);

        // Restarting the walk makes etsv return to the same record, now as written.
        TheDrawing().current = 0;
        for (int i = 0; i < 40; ++i) List(i) = kUntouched;
        ASSERT_EQ(RunLine("etsv 0"), "");
        EXPECT_EQ(EntityVariables(engine_->image), k.back);
        for (int i = 0; i < n; ++i) EXPECT_EQ(List(i), 100 + i) << "slot " << i;
        EXPECT_EQ(List(n), kUntouched);
    }
}

}  // namespace
}  // namespace linework::test
