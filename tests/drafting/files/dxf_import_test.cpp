// The DXF import over small files written here group by group: layer names and the store lines
// they take, the LAYER table, line types and end symbols by name, blocks (missing, duplicate,
// used before they are defined), inserts with attributes, the log, damaged files, and what each
// entity kind becomes.
#include "files/dxf_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "drawing/block_definitions.h"
#include "drawing/layer_table.h"
#include "support/entity_text.h"
#include "support/temp_folder.h"
#include "winplat/paths.h"

namespace linework {
namespace {

using namespace entity_field;
using Added_t = std::vector<std::string>;
using Groups = std::vector<std::pair<int, std::string>>;

// Fake services for the import. Store lines live in a map, and each question or error is recorded
// in `shown` as its kind, message number and suffix. Every question gets `answer`, and status
// refreshes are counted. Tests set `answer` before an import to steer it, and they check `shown`
// afterwards.
struct Services : DxfServices {
    std::map<int32_t, std::string> store;
    std::vector<std::string> shown;  // errors and questions, in order
    bool answer = true;
    int refreshed = 0;
    std::string StoreLine(int32_t n) override { return store.count(n) ? store[n] : std::string(); }
    void SetStoreLine(int32_t n, std::string_view text) override { store[n] = std::string(text); }
    // The third argument is ignored. Every question, whatever its message, gets the same `answer`.
    bool AskQuestion(int message, std::string_view suffix, bool) override {
        shown.push_back("ask " + std::to_string(message) + " " + std::string(suffix));
        return answer;
    }
    void ShowError(int message, std::string_view suffix) override {
        shown.push_back("error " + std::to_string(message) + " " + std::string(suffix));
    }
    void RefreshStatusPanel() override { ++refreshed; }
};

// A DXF text of the groups, each code right-aligned in three places as writers do.
std::string Text(const Groups& groups, std::string_view lineEnd = "\n") {
    // Each group becomes two text lines, the code and then its value. For example, {0, "LINE"}
    // gives "  0", then "LINE", each followed by `lineEnd`.
    std::string out;
    for (const auto& [code, value] : groups) {
        std::string number = std::to_string(code);
        // Codes shorter than three digits are padded: 8 becomes "  8" and 10 becomes " 10". The
        // `size() < 3` guard keeps the unsigned subtraction from wrapping for codes of three or
        // more digits, which get no padding.
        out += std::string(number.size() < 3 ? 3 - number.size() : 0, ' ') + number + std::string(lineEnd) + value +
               std::string(lineEnd);
    }
    return out;
}

// Joins the group lists in the order given, keeping each list's own order.
Groups Concat(std::initializer_list<Groups> parts) {
    Groups out;
    for (const Groups& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// `Section` wraps items in an ENTITIES section and `Blocks` wraps them in a BLOCKS section. `File`
// appends the EOF group after all sections, with no header section.
Groups Section(const Groups& items) { return Concat({{{0, "SECTION"}, {2, "ENTITIES"}}, items, {{0, "ENDSEC"}}}); }
Groups Blocks(const Groups& items) { return Concat({{{0, "SECTION"}, {2, "BLOCKS"}}, items, {{0, "ENDSEC"}}}); }
Groups File(std::initializer_list<Groups> sections) {
    Groups out = Concat(sections);
    out.push_back({0, "EOF"});
    return out;
}
// `std::to_string` writes six decimals, so 7.25 becomes "7.250000". Groups 10/20 are the start and
// 11/21 the end, with no z groups.
Groups Line(std::string layer, double x0, double y0, double x1, double y1) {
    return {{0, "LINE"}, {8, std::move(layer)}, {10, std::to_string(x0)}, {20, std::to_string(y0)},
            {11, std::to_string(x1)},           {21, std::to_string(y1)}};
}

// Fixture with one drawing, variable image, undo recorder and fake services shared by every import
// in a test. Tests reset `drawing_` between runs but keep `services_`, so layer names stored by
// one import are still found by the next.
class DxfImport : public ::testing::Test {
protected:
    // Settings are reset and the current font set to 0 before each test, so text fonts come only
    // from what the file and store lines give.
    void SetUp() override {
        ResetDrawingSettings(variables_);
        CurrentProperties(variables_).Set(CurrentProperties::Font, 0);
    }

    // The path passed here is only a name. It heads any log the import returns and is never
    // opened.
    std::string Import(const std::string& text) {
        std::vector<uint8_t> bytes(text.begin(), text.end());
        return ImportDxfBytes(context_, services_, bytes, "C:\\IN\\PLAN.DXF");
    }
    std::string Import(const Groups& groups) { return Import(Text(groups)); }
    // Lists the entities oldest first, even though `drawing_.head` is the newest entity. Loops
    // that walk `Next()` from the head therefore see the entities in reverse of the file.
    Added_t Added() { return test::ListText(drawing_, drawing_.head); }
    void Options(int32_t options) { variables_.SetInteger(kDxfImportOptions, options); }
    // Layer words are read as unsigned so that expectations with the top bits set, such as
    // 0x80030103, compare as written.
    uint32_t LayerWord(int layer) { return static_cast<uint32_t>(variables_.Integer(375 + layer)); }

    Drawing drawing_;
    SystemVariableImage variables_;
    UndoRecorder undo_;
    Services services_;
    // Declared after the members it names, so the drawing, variables, undo recorder and services
    // are constructed before it.
    AdderContext context_{.drawing = drawing_, .variables = variables_, .undo = undo_, .programFolder = "C:\\LK\\",
                          .textLine = {}, .drawMode = 0};
};

TEST_F(DxfImport, LayerNamesTakeStoreLinesAndAreFoundThereAgain) {
    Import(File({Section(Concat({Line("0", 0, 0, 1, 0), Line("WALLS", 0, 0, 1, 0), Line("DOORS", 0, 0, 1, 0),
                                  Line("12", 0, 0, 1, 0), Line("0012", 0, 0, 1, 0)}))}));
    std::vector<int> layers;
    for (const std::string& e : Added()) layers.push_back(std::stoi(e.substr(5)));
    EXPECT_EQ(layers, (std::vector<int>{0, 1, 2, 12, 3})) << "12 is a number, 0012 a name";
    EXPECT_EQ(services_.store[745], "WALLS");
    EXPECT_EQ(services_.store[746], "DOORS");
    EXPECT_EQ(services_.store[747], "0012");
    EXPECT_EQ(services_.store.count(756), 0u) << "layer 12 takes no line";
    // A later import finds the names, and its own new one takes the next empty line.
    drawing_ = Drawing();
    Import(File({Section(Concat({Line("DOORS", 0, 0, 1, 0), Line("ROOF", 0, 0, 1, 0), Line("WALLS", 0, 0, 1, 0)}))}));
    layers.clear();
    for (const std::string& e : Added()) layers.push_back(std::stoi(e.substr(5)));
    EXPECT_EQ(layers, (std::vector<int>{2, 4, 1}));
    EXPECT_EQ(services_.store[748], "ROOF");
}

TEST_F(DxfImport, WhenEveryLayerLineIsTakenANewNameKeepsTheLayerItHad) {
    // Fills every store line from 745 to 999. L746 is then found as layer 2 (746 − 744), but NEW
    // has nowhere to go.
    for (int n = 745; n <= 999; ++n) services_.store[n] = "L" + std::to_string(n);
    Import(File({Section(Concat({Line("L746", 0, 0, 1, 0), Line("NEW", 0, 0, 1, 0)}))}));
    const Added_t added = Added();
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].substr(0, 7), "line 2/");
    EXPECT_EQ(added[1].substr(0, 7), "line 0/") << "reset to 0 for each entity, no line for the new name";
}

TEST_F(DxfImport, TheLayerTableSetsColoursHidesAndLineTypesWhenAsked) {
    // Line-type names are given between slashes, as the import looks them up.
    services_.store[486] = "/DASHED/HIDDEN/";
    const Groups table = {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "3"},
                          {0, "LAYER"},   {2, "5"},      {62, "-3"},   {6, "HIDDEN"},
                          {0, "LAYER"},   {2, "6"},      {62, "256"},
                          {0, "LAYER"},   {2, "7"},      {62, "4"},
                          {0, "ENDTAB"},  {0, "ENDSEC"}};
    // Preset layer words that the table may or may not change. The option value decides whether
    // the LAYER table is applied at all.
    variables_.SetInteger(375 + 5, 0x00010105);  // line type 1, bit 8, colour 5
    variables_.SetInteger(375 + 6, 0x40000005);  // locked, colour 5
    variables_.SetInteger(375 + 7, static_cast<int32_t>(0xC0000009u));
    Options(0);
    Import(File({table}));
    EXPECT_EQ(LayerWord(5), 0x00010105u) << "without the option the table is not read";
    Options(0x04);
    Import(File({table}));
    // Trace for layer 5: colour −3 sets the hidden bit 31 and colour 3, and HIDDEN puts 3 into
    // bits 16 to 18. Bit 8 survives from the old word 0x00010105, giving 0x80030103.
    EXPECT_EQ(LayerWord(5), 0x80030103u) << "hidden, line type 3 in bits 16-18, bit 8 kept, colour 3";
    EXPECT_EQ(LayerWord(6), 0x40000005u) << "colour 256 leaves the layer as it was";
    // Layer 7 started as 0xC0000009. The positive colour 4 clears both top bits and replaces the
    // colour, giving 0x00000004.
    EXPECT_EQ(LayerWord(7), 0x00000004u) << "a positive colour shows and unlocks the layer";
    // The counter runs across both imports, so exactly one refresh is expected in total.
    EXPECT_EQ(services_.refreshed, 1);
}

TEST_F(DxfImport, LineTypesAndEndSymbolsAreFoundByNameBetweenSlashes) {
    services_.store[486] = "/DASHED/HIDDEN/";
    services_.store[500] = "/ARROWS/";
    services_.store[470] = "/ROMANS/";
    // Three lines named by exact store names, one line with DASH, and a TEXT styled ROMANS. DASH
    // is a prefix of DASHED but has no slashes around it in the store text.
    Import(File({Section(Concat({Concat({Line("0", 0, 0, 1, 0), {{6, "DASHED"}}}),
                                  Concat({Line("0", 0, 0, 1, 0), {{6, "HIDDEN"}}}),
                                  Concat({Line("0", 0, 0, 1, 0), {{6, "ARROWS"}}}),
                                  Concat({Line("0", 0, 0, 1, 0), {{6, "DASH"}}}),
                                  {{0, "TEXT"}, {7, "ROMANS"}, {1, "A"}, {40, "1"}}}))}));
    ASSERT_EQ(drawing_.head != 0, true);
    std::vector<std::pair<int, int>> styles;  // (line type, end symbol)
    // The walk starts at the newest entity. Inserting at the front turns `styles` back into file
    // order, so the expected pairs follow the order of the groups above.
    for (EntityHandle at = drawing_.head; at != 0; at = drawing_[at].Next()) {
        const EntityRecord& r = drawing_[at];
        if (r.Kind() == EntityKind::Polyline) styles.insert(styles.begin(), {r.Byte(kStyle), r.Byte(kEndSymbol)});
        if (r.Kind() == EntityKind::Text) {
            // The expected 32 is font 2 times 16, with nothing added in the byte for
            // justification.
            EXPECT_EQ(r.Byte(kJustifyAndFont), 2 * 16) << "font 2 from store line 470";
        }
    }
    // ARROWS, found in the end-symbol line, gives end symbol 11 and no line type. DASH finds
    // neither list, so it gets (0, 0).
    EXPECT_EQ(styles, (std::vector<std::pair<int, int>>{{3, 0}, {3, 0}, {0, 11}, {0, 0}}));
}

TEST_F(DxfImport, AMissingBlockIsAskedAboutUntilTheUserSaysNoMore) {
    Options(0);
    const Groups insert = {{0, "INSERT"}, {2, "CHAIR"}, {10, "1"}, {20, "2"}};
    services_.answer = false;
    // The first INSERT of the unknown block asks message 125 with its name. The answer false stops
    // the question for the second INSERT. No insert is added.
    Import(File({Section(Concat({insert, insert}))}));
    EXPECT_EQ(services_.shown, (std::vector<std::string>{"ask 125 CHAIR"}));
    EXPECT_EQ(drawing_.head, 0u);
    services_.shown.clear();
    services_.answer = true;
    Import(File({Section(Concat({insert, insert}))}));
    // With the answer true, both INSERTs ask, so the question recurs for as long as the user
    // agrees.
    EXPECT_EQ(services_.shown.size(), 2u) << "each run asks again, as long as the user lets it";
}

// A BLOCK group with its name and base point (x as six decimals, y 0), then the members, then
// ENDBLK.
Groups Block(std::string name, const Groups& members, double baseX = 0) {
    return Concat({{{0, "BLOCK"}, {2, std::move(name)}, {10, std::to_string(baseX)}, {20, "0"}}, members, {{0, "ENDBLK"}}});
}

TEST_F(DxfImport, ABlockUsingALaterBlockIsReadAgainAndEntitiesOnce) {
    // Option 0x08 is set in every block test here.
    Options(0x08);
    // A inserts B, which is defined only after A. The expectations show A completed on a second
    // pass, after B exists.
    const Groups blocks = Blocks(Concat({Block("A", Concat({Line("0", 0, 0, 1, 1), {{0, "INSERT"}, {2, "B"}}})),
                                         Block("B", Line("0", 5, 5, 6, 6))}));
    Import(File({blocks, Section({{0, "INSERT"}, {2, "A"}})}));
    const BlockHandle a = FindBlockDef(drawing_, "A"), b = FindBlockDef(drawing_, "B");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(drawing_.blockHead, a) << "newest first: A was completed in the second pass";
    // The forward reference to B raises no missing-block question, since `shown` stays empty.
    EXPECT_TRUE(services_.shown.empty()) << "B passed over without a report";
    int inserts = 0;
    for (EntityHandle at = drawing_.head; at != 0; at = drawing_[at].Next()) inserts += drawing_[at].Kind() == EntityKind::BlockInsert;
    EXPECT_EQ(inserts, 1) << "the entities are read once";
    // A's definition holds its own line and the insert of B.
    EXPECT_EQ(test::ListText(drawing_, drawing_.Block(a).head).size(), 2u);
}

TEST_F(DxfImport, BlocksStandNewestFirstWithAttributeDefinitionsAtTheirHead) {
    Options(0x08);
    const Groups attdef1 = {{0, "ATTDEF"}, {2, "T1"}, {1, "a"}, {3, "P1"}, {40, "1"}};
    const Groups attdef2 = {{0, "ATTDEF"}, {2, "T2"}, {1, "b"}, {3, "P2"}, {40, "1"}};
    // Two attribute definitions are interleaved with two lines inside FIRST.
    Import(File({Blocks(Concat({Block("FIRST", Concat({Line("0", 1, 1, 2, 2), attdef1, Line("0", 3, 3, 4, 4), attdef2})),
                                Block("SECOND", Line("0", 0, 0, 1, 0))}))}));
    const BlockHandle first = FindBlockDef(drawing_, "FIRST");
    ASSERT_NE(first, 0u);
    EXPECT_EQ(drawing_.blockHead, FindBlockDef(drawing_, "SECOND"));
    std::vector<std::string> order;
    for (EntityHandle at = drawing_.Block(first).head; at != 0; at = drawing_[at].Next()) {
        const EntityRecord& r = drawing_[at];
        order.push_back(r.Kind() == EntityKind::AttributeDefinition ? std::string(r.ShortString(kText))
                                                                     : test::PointAt(r, kVertices));
    }
    // The attribute definitions come first, in file order (T1 then T2). The lines follow newest
    // first, (3,3) before (1,1).
    EXPECT_EQ(order, (std::vector<std::string>{"T1", "T2", "(3,3)", "(1,1)"}));
}

TEST_F(DxfImport, ADuplicateBlockIsPassedOverAndReportedWhileAllowed) {
    Options(0x08);
    // An empty DUP definition already exists before the import, so both DUP blocks in the file are
    // duplicates.
    AddBlockDef(drawing_, "DUP", {0, 0});
    variables_.SetByte(kDxfAskDuplicates, 1);
    services_.answer = false;
    const Groups dup = Block("DUP", Line("0", 0, 0, 1, 0));
    Import(File({Blocks(Concat({dup, dup}))}));
    // Only the first duplicate asks. Answering false (button 2) stops the question for the second
    // duplicate.
    EXPECT_EQ(services_.shown, (std::vector<std::string>{"ask 126 DUP"})) << "button 2 silences the rest";
    EXPECT_EQ(drawing_.Block(FindBlockDef(drawing_, "DUP")).head, 0u) << "the existing definition is untouched";
    // The variable is 1 again after the run, even though the answer turned the question off during
    // it.
    EXPECT_EQ(variables_.Byte(kDxfAskDuplicates), 1) << "set again at the end of the run";
}

Groups AttributeBlock() {
    // The defaults are NO = "1" at (2,0) and NAME = "x" at (0,3), relative to the base point
    // (0,0).
    return Blocks(Block("TAG", Concat({{{0, "ATTDEF"}, {2, "NO"}, {1, "1"}, {3, "Number?"}, {10, "2"}, {20, "0"}, {40, "1"}},
                                       {{0, "ATTDEF"}, {2, "NAME"}, {1, "x"}, {3, "Name?"}, {10, "0"}, {20, "3"}, {40, "1"}},
                                       Line("0", 0, 0, 1, 0)})));
}

// Reads the attribute layout of an insert record. A count byte gives the number of attributes, and
// 16 bytes per attribute hold the points starting at `kAttributePositions`. After the points come
// the values, packed back to back, each with a length byte. For two attributes, the first value
// starts at `kAttributePositions` + 32. Each result is "value@(x,y)".
std::vector<std::string> InsertValues(const EntityRecord& insert) {
    std::vector<std::string> out;
    const int count = insert.Byte(kAttributeCount);
    size_t at = kAttributePositions + 16 * static_cast<size_t>(count);
    for (int i = 0; i < count; ++i) {
        const size_t length = insert.Byte(at);
        std::string value;
        for (size_t k = 0; k < length; ++k) value += static_cast<char>(insert.Byte(at + 1 + k));
        out.push_back(value + "@" + test::PointAt(insert, kAttributePositions + 16 * static_cast<size_t>(i)));
        at += 1 + length;
    }
    return out;
}

TEST_F(DxfImport, AnInsertTakesItsAttributesAtItsSequenceEnd) {
    Options(0x08);
    // Group 66 "1" says ATTRIBs follow. The INSERT's own layer 5 and colour 3 are the ones to
    // keep.
    const Groups insert = {{0, "INSERT"}, {8, "5"}, {62, "3"}, {66, "1"}, {2, "TAG"}, {10, "10"}, {20, "10"}};
    const Groups attribs = {{0, "ATTRIB"}, {8, "9"}, {2, "NAME"}, {1, "Door"}, {10, "11"}, {20, "14"}, {40, "1"},
                            {0, "ATTRIB"}, {2, "NO"},  {1, "7"},    {10, "12"},  {20, "10"}, {40, "1"}};
    Import(File({AttributeBlock(), Section(Concat({insert, attribs, {{0, "SEQEND"}}}))}));
    ASSERT_NE(drawing_.head, 0u);
    const EntityRecord& record = drawing_[drawing_.head];
    ASSERT_EQ(record.Kind(), EntityKind::BlockInsert);
    EXPECT_EQ(record.Next(), 0u) << "the matched ATTRIBs add no texts";
    // NAME comes first in the file but second in the result, so values follow the order of the
    // block's definitions. The points are the ATTRIBs' own.
    EXPECT_EQ(InsertValues(record), (std::vector<std::string>{"7@(12,10)", "Door@(11,14)"}));
    EXPECT_EQ(record.Byte(kLayer), 5) << "the INSERT's layer and colour, not the last ATTRIB's";
    EXPECT_EQ(record.Byte(kColour), 3);
    // Without its SEQEND the insert is never added.
    drawing_.head = 0;
    Import(File({Section(Concat({insert, attribs}))}));
    EXPECT_EQ(drawing_.head, 0u);
}

TEST_F(DxfImport, AnInsertWithoutAttributesOfItsOwnTakesTheDefaultsAtOnce) {
    Options(0x08);
    // There is no group 66, and the scale is 2 in x and y.
    const Groups insert = {{0, "INSERT"}, {2, "TAG"}, {10, "10"}, {20, "10"}, {41, "2"}, {42, "2"}};
    Import(File({AttributeBlock(), Section(Concat({insert, Line("0", 0, 0, 1, 0), {{0, "SEQEND"}}}))}));
    Added_t added = Added();
    ASSERT_EQ(added.size(), 2u) << "the insert, then the line";
    // The head is the newest entity, the line, so the insert is the next one.
    const EntityRecord& insertRecord = drawing_[drawing_[drawing_.head].Next()];
    ASSERT_EQ(insertRecord.Kind(), EntityKind::BlockInsert);
    // Trace: base (10,10) + 2 × (2,0) = (14,10) for NO, and (10,10) + 2 × (0,3) = (10,16) for
    // NAME.
    EXPECT_EQ(InsertValues(insertRecord), (std::vector<std::string>{"1@(14,10)", "x@(10,16)"}))
        << "the definitions' values at their points, scaled with the block";
}

TEST_F(DxfImport, UnknownKeywordsAreLoggedOnceEach) {
    // HATCH and SPLINE are kinds the import does not take. Each is logged with the text line where
    // its keyword stands.
    Groups items = Concat({Line("0", 0, 0, 1, 0), {{0, "HATCH"}, {8, "0"}}, Line("0", 0, 0, 1, 0), {{0, "SPLINE"}}});
    const std::string log = Import(File({Section(items)}));
    // Lines: SECTION 1-2, ENTITIES 3-4, the LINE 5-16, HATCH on 18, its layer 19-20, LINE 21-32, SPLINE 34.
    EXPECT_EQ(log, "C:\\IN\\PLAN.DXF\r\n18: HATCH\r\n34: SPLINE\r\nEOF");
    // A file with nothing unknown returns an empty string, without even the path or EOF.
    EXPECT_EQ(Import(File({Section(Line("0", 0, 0, 1, 0))})), "") << "nothing to log: an empty log";
}

TEST_F(DxfImport, ADamagedFileIsReportedWithItsLastLineAndKeepsWhatWasRead) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::string good = Text(Concat({{{0, "SECTION"}, {2, "ENTITIES"}}, Line("0", 0, 0, 1, 0)}));
    const Case cases[] = {
        {"no EOF", good + Text({{0, "ENDSEC"}}), "error 121 18"},
        {"a code that is no number", good + "  0\nLINE\n  x\nLINE\n", "error 121 19"},
        {"a code without its value", good + "  0\nLINE\n  0", "error 121 19"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawing_ = Drawing();
        services_.shown.clear();
        Import(c.text);
        EXPECT_EQ(services_.shown, std::vector<std::string>{c.message});
        EXPECT_EQ(Added().size(), 1u) << "the line read before stays; the one the file breaks in is not added";
        // The import is recorded as one undoable operation even when the file is damaged.
        EXPECT_EQ(UndoOperationName(undo_.LastOperation()), "dxfin");
    }
}

TEST_F(DxfImport, CrLfAndLfFilesImportAlike) {
    const Groups file = File({Section(Concat({Line("WALLS", 0, 0, 10, 0), {{0, "TEXT"}, {1, "Hi"}, {40, "2"}}}))});
    Import(Text(file, "\n"));
    const Added_t lf = Added();
    drawing_ = Drawing();
    // Clearing the store makes WALLS take the same store line and layer again, so both runs give
    // identical texts.
    services_.store.clear();
    Import(Text(file, "\r\n"));
    EXPECT_EQ(Added(), lf);
    EXPECT_EQ(lf.size(), 2u);
}

TEST_F(DxfImport, EachEntityKindBecomesItsRecord) {
    struct Case {
        const char* name;
        Groups groups;
        Added_t expected;
    };
    const std::string closedFlag = "1";
    // Group 42 is written only for a nonzero bulge, so a vertex without one has no bulge group at
    // all.
    auto vertex = [](double x, double y, double bulge = 0) {
        Groups g{{0, "VERTEX"}, {10, std::to_string(x)}, {20, std::to_string(y)}};
        if (bulge != 0) g.push_back({42, std::to_string(bulge)});
        return g;
    };
    Groups lw300 = {{0, "LWPOLYLINE"}};
    // 300 vertices at x = 0 to 299, more than one polyline record holds.
    for (int i = 0; i < 300; ++i) lw300.insert(lw300.end(), {{10, std::to_string(i)}, {20, "0"}});
    // In these cases, z groups are dropped, and a SOLID takes its corners in the order 10, 11, 13,
    // 12. A SOLID whose fourth corner repeats the third is a triangle. SOLID gets pattern 240,
    // while 3DFACE gets none. Bulge 1 between (10,0) and (20,0) becomes a half circle about
    // (15,0), and bulge −1 swaps its ends. A one-vertex LWPOLYLINE adds nothing, and a y before
    // the first x is ignored. A full ARC, a CIRCLE and an ARC without angles all start and end at
    // the same point.
    const Case cases[] = {
        {"LINE with z", {{0, "LINE"}, {10, "0"}, {20, "0"}, {30, "5"}, {11, "10"}, {21, "0"}, {31, "7"}},
         {"line 0/0/1/0: (0,0) (10,0)"}},
        {"POINT", {{0, "POINT"}, {10, "5"}, {20, "5"}}, {"point 0/0/1/1: (5,5)"}},
        {"SOLID square",
         {{0, "SOLID"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}, {12, "0"}, {22, "10"}, {13, "10"}, {23, "10"}},
         {"polyline 0/0/1/240: (0,0) (10,0) (10,10) (0,10)"}},
        {"SOLID triangle",
         {{0, "SOLID"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}, {12, "0"}, {22, "10"}, {13, "0"}, {23, "10"}},
         {"polyline 0/0/1/240: (0,0) (10,0) (0,10)"}},
        {"3DFACE",
         {{0, "3DFACE"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}, {12, "10"}, {22, "10"}, {13, "0"}, {23, "10"}},
         {"polyline 0/0/1/0: (0,0) (10,0) (10,10) (0,10)"}},
        {"LWPOLYLINE closed 4",
         {{0, "LWPOLYLINE"}, {70, closedFlag}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}, {10, "1"}, {20, "1"}, {10, "0"}, {20, "1"}},
         {"polyline 0/0/1/0: (0,0) (1,0) (1,1) (0,1) (0,0)"}},
        {"LWPOLYLINE of one vertex", {{0, "LWPOLYLINE"}, {10, "3"}, {20, "3"}}, {}},
        {"LWPOLYLINE y before x", {{0, "LWPOLYLINE"}, {20, "9"}, {10, "1"}, {20, "2"}, {10, "3"}, {20, "4"}},
         {"line 0/0/1/0: (1,2) (3,4)"}},
        {"bulged POLYLINE",
         Concat({{{0, "POLYLINE"}, {66, "1"}}, vertex(0, 0), vertex(10, 0, 1), vertex(20, 0), {{0, "SEQEND"}}}),
         {"line 0/0/1/0: (0,0) (10,0)", "arc 0/0/1/0: (15,0) (10,0) (20,0)"}},
        {"bulge -1",
         Concat({{{0, "POLYLINE"}}, vertex(0, 0), vertex(10, 0, -1), vertex(20, 0), {{0, "SEQEND"}}}),
         {"line 0/0/1/0: (0,0) (10,0)", "arc 0/0/1/0: (15,0) (20,0) (10,0)"}},
        {"the last vertex's bulge of an open POLYLINE is ignored",
         Concat({{{0, "POLYLINE"}}, vertex(0, 0), vertex(10, 0, 1), {{0, "SEQEND"}}}),
         {"line 0/0/1/0: (0,0) (10,0)"}},
        {"closed POLYLINE",
         Concat({{{0, "POLYLINE"}, {70, closedFlag}}, vertex(0, 0), vertex(10, 0), vertex(10, 10), {{0, "SEQEND"}}}),
         {"polyline 0/0/1/0: (0,0) (10,0) (10,10) (0,0)"}},
        {"closed POLYLINE with a bulged closing segment",
         Concat({{{0, "POLYLINE"}, {70, closedFlag}}, vertex(0, 0), vertex(10, 0), vertex(10, 10, 1), {{0, "SEQEND"}}}),
         {"polyline 0/0/1/0: (0,0) (10,0) (10,10)", "arc 0/0/1/0: (5,5) (10,10) (0,0)"}},
        {"polyface mesh",
         Concat({{{0, "POLYLINE"}, {70, "64"}, {71, "4"}, {72, "2"}}, vertex(0, 0), vertex(10, 0), vertex(10, 10),
                 vertex(0, 10),
                 {{0, "VERTEX"}, {10, "0"}, {20, "0"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "3"}},
                 {{0, "VERTEX"}, {10, "0"}, {20, "0"}, {70, "128"}, {71, "1"}, {72, "3"}, {73, "4"}},
                 {{0, "SEQEND"}}}),
         {"polyline 0/0/1/240: (0,0) (10,10) (0,10) (10,0)"}},
        {"ARC 0 to 360", {{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "5"}, {50, "0"}, {51, "360"}},
         {"arc 0/0/1/0: (0,0) (5,0) (5,0)"}},
        {"ARC 90 to 360", {{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "5"}, {50, "90"}, {51, "360"}},
         {"arc 0/0/1/0: (0,0) (0,5) (5,0)"}},
        {"CIRCLE", {{0, "CIRCLE"}, {10, "1"}, {20, "1"}, {40, "2"}, {50, "45"}}, {"arc 0/0/1/0: (1,1) (3,1) (3,1)"}},
        {"ARC without angles", {{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "5"}}, {"arc 0/0/1/0: (0,0) (5,0) (5,0)"}},
        {"TEXT centred top",
         {{0, "TEXT"}, {10, "1"}, {20, "1"}, {11, "5"}, {21, "6"}, {40, "2"}, {1, "Hi"}, {72, "1"}, {73, "3"}},
         {"text 0/0/1/13: (5,6) h2 w2 a0 \"Hi\""}},
        {"TEXT mirrored", {{0, "TEXT"}, {40, "2.5"}, {41, "0.8"}, {71, "2"}, {1, "M"}}, {"text 0/0/1/0: (0,0) h2.5 w-2 a0 \"M\""}},
        {"TEXT upside down", {{0, "TEXT"}, {40, "2.5"}, {41, "0.8"}, {71, "4"}, {1, "U"}}, {"text 0/0/1/0: (0,0) h-2.5 w2 a0 \"U\""}},
        {"TEXT without height", {{0, "TEXT"}, {1, "0"}}, {"text 0/0/1/0: (0,0) h0 w0 a0 \"0\""}},
        {"MTEXT attachment and x axis", {{0, "MTEXT"}, {71, "2"}, {11, "0"}, {21, "1"}, {40, "1"}, {1, "V"}},
         {"text 0/0/1/13: (0,0) h1 w1 a1.571 \"V\""}},
        {"MTEXT rotation without x axis", {{0, "MTEXT"}, {50, "90"}, {40, "1"}, {1, "R"}}, {"text 0/0/1/0: (0,0) h1 w1 a1.571 \"R\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty drawing. The store carries over, but every case uses
        // layer 0.
        drawing_ = Drawing();
        Import(File({Section(c.groups)}));
        EXPECT_EQ(Added(), c.expected);
    }
    drawing_ = Drawing();
    Import(File({Section(lw300)}));
    std::vector<int> lasts;
    // Walking from the head and inserting at the front gives the records in file order.
    // `kLastVertex` holds the last vertex index.
    for (EntityHandle at = drawing_.head; at != 0; at = drawing_[at].Next()) lasts.insert(lasts.begin(), drawing_[at].Byte(kLastVertex));
    EXPECT_EQ(lasts, (std::vector<int>{255, 44})) << "256 vertices, then 45 from the 256th on";
    // Trace: the first record holds vertices 0 to 255, which is 256 points. The newest record
    // restarts at the 256th vertex, x = 255, and runs to 299, which is 45 points and a last index
    // of 44.
    EXPECT_EQ(drawing_[drawing_.head].Double(kVertices), 255.0);
}

TEST_F(DxfImport, AnEllipseIsSixtyFourSegmentsThroughItsAxisPoints) {
    // Major axis (10,0), ratio 0.5 and parameters 0 to 2π give the full turn in 64 segments, 65
    // points.
    Import(File({Section({{0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}, {40, "0.5"}, {41, "0"}, {42, "6.283185307179586"}})}));
    ASSERT_NE(drawing_.head, 0u);
    const EntityRecord& r = drawing_[drawing_.head];
    ASSERT_EQ(r.Byte(kLastVertex), 64);
    EXPECT_EQ(test::PointAt(r, kVertices), "(10,0)");
    // Each vertex is 16 bytes. Points 16, 32 and 48 are the quarter turns, with the minor half
    // axis 10 × 0.5 = 5.
    EXPECT_EQ(test::PointAt(r, kVertices + 16 * 16), "(0,5)");
    EXPECT_EQ(test::PointAt(r, kVertices + 16 * 32), "(-10,0)");
    EXPECT_EQ(test::PointAt(r, kVertices + 16 * 48), "(0,-5)");
    EXPECT_EQ(r.Double(kVertices + 16 * 64), r.Double(kVertices)) << "closed exactly";
    // Turned with its major axis.
    drawing_ = Drawing();
    // With no centre groups the centre is (0,0). The major axis (0,10) and the parameter end π
    // give half a turn in 32 segments. The curve starts at the axis point and turns
    // counter-clockwise to (−5,0).
    Import(File({Section({{0, "ELLIPSE"}, {11, "0"}, {21, "10"}, {40, "0.5"}, {41, "0"}, {42, "3.141592653589793"}})}));
    const EntityRecord& half = drawing_[drawing_.head];
    ASSERT_EQ(half.Byte(kLastVertex), 32);
    EXPECT_EQ(test::PointAt(half, kVertices), "(0,10)");
    EXPECT_EQ(test::PointAt(half, kVertices + 16 * 16), "(-5,0)");
}

TEST_F(DxfImport, FormatCodesGoOnlyFromOptionFourteenOn) {
    const Groups texts = {{0, "MTEXT"}, {40, "1"}, {1, "{\\fArial|b0;Hello}"}, {0, "MTEXT"}, {40, "1"}, {1, "\\A1;Line one\\PLine two"},
                          {0, "MTEXT"}, {40, "1"}, {1, "\\Lno end"}};
    // The option value sits in the second byte, so 14 << 8 selects option 14.
    Options(14 << 8);
    Import(File({Section(texts)}));
    Added_t added = Added();
    ASSERT_EQ(added.size(), 3u);
    EXPECT_NE(added[0].find("\"Hello\""), std::string::npos) << added[0];
    // The paragraph code \P becomes a space, and \A1; is removed with its ';'.
    EXPECT_NE(added[1].find("\"Line one Line two\""), std::string::npos) << added[1];
    EXPECT_NE(added[2].find("\"\\Lno end\""), std::string::npos) << "a code without ';' ends the removal";
    drawing_ = Drawing();
    // At option 13 the codes are kept, as the first text shows.
    Options(13 << 8);
    Import(File({Section(texts)}));
    added = Added();
    EXPECT_NE(added[0].find("\"{\\fArial|b0;Hello}\""), std::string::npos) << added[0];
}

TEST_F(DxfImport, AttributeDefinitionsKeepTheirStringsAndFlagWord) {
    struct Case {
        const char* flags;
        uint16_t expected;
    };
    for (Case c : {Case{"0", 0x7F}, Case{"1", 0xFF}, Case{"2", 0x00}, Case{"3", 0x80}}) {
        SCOPED_TRACE(c.flags);
        drawing_ = Drawing();
        Import(File({Section({{0, "ATTDEF"}, {2, "NO"}, {1, "1"}, {3, "Number?"}, {70, c.flags}, {40, "1"}})}));
        ASSERT_NE(drawing_.head, 0u);
        const EntityRecord& r = drawing_[drawing_.head];
        ASSERT_EQ(r.Kind(), EntityKind::AttributeDefinition);
        // The strings are tag, default and prompt, each with a length byte: 3 + 2 + 8 = 13 bytes.
        // The flag word follows them directly at `kText` + 13.
        const std::string strings(reinterpret_cast<const char*>(r.Bytes().data()) + kText, 2 + 1 + 1 + 1 + 7 + 1);
        EXPECT_EQ(strings, std::string("\x02NO\x01" "1\x07Number?"));
        EXPECT_EQ(r.Load<uint16_t>(kText + 13), c.expected);
    }
    // Too long for 256 bytes: the prompt gives way.
    drawing_ = Drawing();
    const std::string long100(100, 'v'), long127(127, 'p');
    // Tag and default with their length bytes take 202 bytes, so only the prompt can shorten to
    // fit the 256-byte limit.
    Import(File({Section({{0, "ATTDEF"}, {2, long100}, {1, long100}, {3, long127}, {40, "1"}})}));
    ASSERT_NE(drawing_.head, 0u);
    EXPECT_EQ(drawing_[drawing_.head].Size(), kText + 256);
}

TEST_F(DxfImport, TheFileIsFoundByItsNameAndTheLogWrittenBesideIt) {
    test::TempFolder folder("linework_dxf");
    // The import resolves the file name against this folder, in Windows form with a trailing
    // backslash.
    context_.programFolder = winplat::files::toWindows(folder.path()) + "\\";
    // A file that cannot be found returns 2 and also leaves 2 in integer variable 8.
    EXPECT_EQ(ImportDxf(context_, services_, "MISSING"), 2);
    EXPECT_EQ(variables_.Integer(8), 2);
    std::ofstream(folder.path() + "/PLAN.DXF", std::ios::binary)
        << Text(File({Section(Concat({Line("0", 0, 0, 1, 0), {{0, "HATCH"}}}))}));
    // ".txt" is replaced by .DXF, so the name finds PLAN.DXF.
    EXPECT_EQ(ImportDxf(context_, services_, "plan.txt"), 0) << "the extension is always .DXF";
    EXPECT_EQ(Added().size(), 1u);
    std::ifstream log(folder.path() + "/DXFIN.LOG", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, context_.programFolder + "plan.DXF\r\n18: HATCH\r\nEOF") << "the completed name as given";
    EXPECT_EQ(UndoOperationName(undo_.LastOperation()), "dxfin");
}

TEST_F(DxfImport, AFileReadInBlocksImportsAsItsBytesDo) {
    // Larger than several read blocks, lines crossing their edges, CR LF, and a second pass (block
    // A uses B, defined after it) that reads the file again from its start.
    Options(0x08);
    Groups items;
    for (int i = 0; i < 4000; ++i) {
        // Every third line is on layer "0" and the rest on WALLS. The coordinates differ per line,
        // so any lost or shifted group would change the texts.
        const Groups line = Line(i % 3 ? "WALLS" : "0", i, i * 0.5, i + 1, 7.25);
        items.insert(items.end(), line.begin(), line.end());
    }
    const Groups blocks = Blocks(Concat({Block("A", Concat({Line("0", 0, 0, 1, 1), {{0, "INSERT"}, {2, "B"}}})),
                                         Block("B", Line("0", 5, 5, 6, 6))}));
    const std::string text = Text(File({blocks, Section(Concat({items, {{0, "INSERT"}, {2, "A"}}}))}), "\r\n");
    // CR LF and six-decimal values make the text larger than four 64 KiB read blocks.
    ASSERT_GT(text.size(), 4u * 65536);
    Import(text);
    const Added_t fromBytes = Added();
    // 4000 lines plus the one insert of A.
    ASSERT_EQ(fromBytes.size(), 4001u);

    test::TempFolder folder("linework_dxf_blocks");
    std::ofstream(folder.path() + "/BIG.DXF", std::ios::binary) << text;
    // A fresh drawing, undo recorder and services, so WALLS takes the same store line as in the
    // byte import. The variables are shared with the first run.
    Drawing other;
    UndoRecorder undo;
    Services services;
    AdderContext context{.drawing = other, .variables = variables_, .undo = undo,
                         .programFolder = winplat::files::toWindows(folder.path()) + "\\", .textLine = {}, .drawMode = 0};
    ASSERT_EQ(ImportDxf(context, services, "BIG"), 0);
    // Reading from the file must give exactly the texts that the bytes gave.
    EXPECT_EQ(test::ListText(other, other.head), fromBytes);
    EXPECT_NE(FindBlockDef(other, "A"), 0u) << "the second pass read the file again";
    EXPECT_TRUE(services.shown.empty());
}

}  // namespace
}  // namespace linework
