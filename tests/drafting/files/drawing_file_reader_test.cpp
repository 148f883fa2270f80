// The drawing file reader against files made by the project's drawing writer: the round trip of
// every kind, the setting blocks, the older format, block import, references, relocation and
// the damaged variants.
#include "files/drawing_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "drawing/block_definitions.h"
#include "drawing/entity_dump.h"
#include "drawing/layer_table.h"
#include "support/drawing_writer.h"

namespace linework {
namespace {

using test::DrawingWriter;

// Keeps every message the reader shows as one string, "error N suffix" or "info N suffix", so a
// test can compare the whole list of messages with one equality check.
struct MessageSpy : DrawingMessages {
    std::vector<std::string> shown;
    // Returned for message 127. The relocation tests show that the file dialog's title starts with
    // this text, and that setting it to empty means no dialog is opened.
    std::string locateText = "Kde je soubor ";
    void ShowError(int message, std::string_view suffix) override {
        shown.push_back("error " + std::to_string(message) + " " + std::string(suffix));
    }
    void ShowInfo(int message, std::string_view suffix) override {
        shown.push_back("info " + std::to_string(message) + " " + std::string(suffix));
    }
    // The causes a failed load names (150..155) read "cause N".
    std::string MessageText(int message) override {
        if (message >= 150 && message <= 155) return "cause " + std::to_string(message);
        // Every other message number gets an empty text.
        return message == 127 ? locateText : std::string();
    }
};

// Gives every AskForFile the same preset answer and logs each request as "title|extension", so a
// test can count the prompts and check what they said.
struct AnswerRelocator : FileRelocator {
    std::string answer;
    std::vector<std::string> asked;
    std::string AskForFile(std::string_view title, std::string_view extension) override {
        asked.push_back(std::string(title) + "|" + std::string(extension));
        return answer;
    }
};

// Records a dump of each entity handed to the draw hook, in the order drawn. The int argument is
// not used.
struct CountingDraw : EntityDrawHook {
    std::vector<std::string> drawn;
    void DrawEntity(const Drawing& drawing, const EntityRecord& record, int) override {
        drawn.push_back(DumpEntity(drawing, record));
    }
};

// Each collaborator the reader needs lives for the whole test, so several loads in one test share
// the drawing, undo recorder, reference cache and in-use marks.
class DrawingFileReader : public ::testing::Test {
protected:
    void SetUp() override {
        // The files are made by running the drawing writer, so without Python the test is skipped
        // rather than failed. The reset gives variables_ the defaults that later checks compare
        // against.
        if (!test::PythonPresent()) GTEST_SKIP() << "no Python to run the drawing writer";
        ResetDrawingSettings(variables_);
    }
    // Each call builds a new context that points at the fixture's members. A test that reads the
    // context's fault after a load must keep that context itself.
    DrawingFileContext Context() {
        DrawingFileContext context{.drawing = drawing_, .variables = variables_, .tables = tables_, .undo = undo_,
                                   .draw = draw_, .messages = messages_, .relocator = relocator_, .inUse = &inUse_,
                                   .references = &cache_, .programFolder = writer_.WindowsFolder()};
        return context;
    }
    // Loads NAME.LKD by its Windows-form path. A non-empty block name imports only that block and
    // the blocks it uses. The result is LoadDrawing's status: 0 read whole, 2 no file, 99 bad
    // signature, 100 damaged or cut.
    int32_t Load(const std::string& name, std::string block = {}) {
        DrawingFileContext context = Context();
        LoadRequest request;
        request.fileName = writer_.Windows(name + ".LKD");
        request.blockName = std::move(block);
        return LoadDrawing(context, request);
    }
    // The writer's description of what the file holds, in DumpDrawing's format.
    std::string Expected(const std::string& name) { return test::ReadText(writer_.Host(name + ".txt")); }
    // A drawing reference on layer 9, drawn 'scale' times its size both ways.
    static EntityRecord ReferenceOnLayer9(double scale) {
        EntityRecord reference(EntityKind::DrawingReference, 53);
        reference.SetByte(entity_field::kLayer, 9);
        reference.SetDouble(entity_field::kXScale, scale);
        reference.SetDouble(entity_field::kYScale, scale);
        return reference;
    }
    // The request that draws drawing 'name' through 'reference'.
    LoadRequest Through(const EntityRecord& reference, const std::string& name) {
        LoadRequest request;
        request.reference = &reference;
        request.fileName = writer_.Windows(name + ".LKD");
        return request;
    }

    // Writes files into a host folder and names each path in two forms: Host for the test's own
    // file access, Windows for the names the reader is given.
    DrawingWriter writer_;
    Drawing drawing_;
    SystemVariableImage variables_;
    DrawingTables tables_;
    UndoRecorder undo_;
    CountingDraw draw_;
    MessageSpy messages_;
    AnswerRelocator relocator_;
    // Collects the names of loaded files.
    DrawingInUseMarks inUse_;
    // Holds parsed referenced drawings, so drawing one again does not parse it again until its
    // file changes.
    ReferenceCache cache_;
};

TEST_F(DrawingFileReader, TheSampleReadsBackAsItsDescriptionSaysWithItsSettings) {
    // Both samples are built, but only KRESBA is loaded.
    ASSERT_TRUE(writer_.Build("PODKLAD", test::ReadText(LINEWORK_SAMPLES_DIR "/PODKLAD.json")));
    ASSERT_TRUE(writer_.Build("KRESBA", test::ReadText(LINEWORK_SAMPLES_DIR "/kresba.json")));
    // The switch is used up by a load: it is checked below to be 0 again afterwards.
    variables_.SetByte(8, 1);  // take the settings of the next drawing
    EXPECT_EQ(Load("KRESBA"), 0);
    EXPECT_EQ(DumpDrawing(drawing_), Expected("KRESBA"));
    EXPECT_EQ(variables_.Integer(373), 500);        // S2 +20: the blink interval
    EXPECT_EQ(variables_.Integer(633), 3);          // S2 +1060: the current layer
    EXPECT_EQ(variables_.Double(561 + 24), 0.5);    // S3 +192: the current view's scale
    EXPECT_EQ(variables_.Byte(57 + 8), 1);          // S1 byte 8: the grid switch
    EXPECT_EQ(tables_.endSymbols[3], 65);           // S4
    EXPECT_EQ(tables_.scaleRanges.ranges[0].upper, 100.0f);  // S5
    EXPECT_EQ(variables_.Byte(8), 0) << "the switch is used up";
    EXPECT_EQ(variables_.Byte(44), 1);
    // The drawing opened is where undo starts: nothing to take back, nor for "ud" to erase.
    EXPECT_EQ(undo_.LastOperation(), undo_code::kNothing);
    EXPECT_TRUE(undo_.AtBase());
    EXPECT_FALSE(undo_.Modified());
    // Every entity but the reference is drawn as it is read.
    EXPECT_EQ(draw_.drawn.size(), 10u);
    // The image got its row index back from its picture: 32 rows and the header.
    EntityHandle last = 0;
    ForEachEntity(drawing_, drawing_.head, [&](EntityHandle at) { last = at; });
    const EntityRecord& image = drawing_[last];
    ASSERT_EQ(image.Kind(), EntityKind::RasterImage);
    RowTableHandle table = image.Load<uint32_t>(entity_field::kRowTable);
    ASSERT_TRUE(drawing_.rowTables.Holds(table));
    EXPECT_EQ(drawing_.rowTables[table]->size(), 33u);
    EXPECT_EQ(drawing_.rowTables[table]->front(), 128u);
    // Loaded again into the drawing that holds it, the load is a change that can be taken back.
    EXPECT_EQ(Load("KRESBA"), 0);
    EXPECT_EQ(undo_.LastOperation(), undo_code::kLoad);
    EXPECT_FALSE(undo_.AtBase());
}

// A small drawing around the setting block S2 of a given length, with S3 after it.
std::string SettingsDescription(int s2Length) {
    // S2's int at offset 28 is what LayerTable word 0 reads back. S3's double at offset 192 is 4,
    // read back as Double(585), which is 561 + 24.
    return R"({"settings": {"s2": {"length": )" + std::to_string(s2Length) +
           R"(, "ints": {"28": 117506305}}, "s3": {"length": 1368, "doubles": {"192": 4}}},
              "entities": [{"kind": "polyline", "vertices": [[0, 0], [1, 1]]}]})";
}

TEST_F(DrawingFileReader, ASettingBlockIsTakenOnlyAtItsExactLengthAndSkippedOtherwise) {
    struct Case {
        int length;
        bool taken;
    };
    // Only a length of exactly 1320 is taken. One byte fewer or more is skipped by its length
    // word, and reading still continues at S3 and the entities.
    for (Case c : {Case{1319, false}, Case{1320, true}, Case{1321, false}}) {
        SCOPED_TRACE(c.length);
        // Each case starts again from the defaults, an empty drawing and the switch set, because
        // the previous load used the switch up.
        ResetDrawingSettings(variables_);
        ClearDrawing(drawing_);
        variables_.SetByte(8, 1);
        // The default word, which a skipped S2 must leave unchanged.
        uint32_t before = LayerTable(variables_).Word(0);
        ASSERT_TRUE(writer_.Build("S2", SettingsDescription(c.length)));
        EXPECT_EQ(Load("S2"), 0);
        EXPECT_EQ(LayerTable(variables_).Word(0), c.taken ? 117506305u : before);
        EXPECT_EQ(variables_.Double(585), 4.0) << "S3 after it is read in its place";
        EXPECT_NE(drawing_.head, 0u) << "the entity after the settings is read";
    }
}

TEST_F(DrawingFileReader, LayerWordsOfLineTypeSevenTakeLineTypeOne) {
    variables_.SetByte(8, 1);
    // Layer 0 word: colour 7, width 1, line type 7.
    ASSERT_TRUE(writer_.Build("LT", R"({"settings": {"s2": {"length": 1320, "ints": {"28": 459015}}}})"));
    EXPECT_EQ(Load("LT"), 0);
    // The expected word keeps the written colour and width and has line type one in place of
    // seven.
    EXPECT_EQ(LayerTable(variables_).Word(0), 0x00010107u);
}

TEST_F(DrawingFileReader, AnOlderFileTakesTheEndSymbolsAndScaleRangesButNoSystemVariables) {
    variables_.SetByte(8, 1);
    uint32_t layerWord = LayerTable(variables_).Word(0);
    ASSERT_TRUE(writer_.Build("OLD", R"({"format": "older", "settings": {
        "s1": {"length": 12, "bytes": {"8": 1}},
        "s2": {"length": 1320, "ints": {"28": 117506305}},
        "s3": {"length": 1368, "doubles": {"192": 4}},
        "s4": {"length": 5100, "bytes": {"3": 66}},
        "s5": {"length": 2048, "singles": {"0": 25}}}})"));
    EXPECT_EQ(Load("OLD"), 0);
    // Byte 65 is 57 + 8, S1's grid switch. It stays 0 although the older file's S1 sets byte 8.
    EXPECT_EQ(variables_.Byte(65), 0);
    // S2 and S3 are not taken from an older file: the layer word and Double(585), which is 561 +
    // 24, keep their defaults.
    EXPECT_EQ(LayerTable(variables_).Word(0), layerWord);
    EXPECT_EQ(variables_.Double(585), 0.0);
    // S4 and S5 are still taken.
    EXPECT_EQ(tables_.endSymbols[3], 66);
    EXPECT_EQ(tables_.scaleRanges.ranges[0].upper, 25.0f);
}

TEST_F(DrawingFileReader, OlderRecordsAreTranslatedIntoTheCurrentLayout) {
    variables_.SetInteger(638, 4);   // line type of older points
    variables_.SetDouble(554, 3.0);  // older points' marker size
    ASSERT_TRUE(writer_.Build("OLD", R"({"format": "older",
        "blocks": [{"name": "DLOUHEJMENO", "base": [1, 2], "entities": [
            {"kind": "polyline", "vertices": [[0, 0], [1, 0]], "style": 1}]},
            {"name": "B", "entities": [{"kind": "arc", "centre": [0, 0], "start": [1, 0], "end": [0, 1], "type": 6}]}],
        "entities": [
            {"kind": "polyline", "layer": 2, "colour": 5, "width": 3, "vertices": [[0, 0], [5, 5], [9, 0]], "style": 7},
            {"kind": "polyline", "vertices": [[4, 4]], "style": 2},
            {"kind": "text", "at": [1, 2], "height": 2, "text": "stary"},
            {"kind": "insert", "block": "B", "at": [3, 3]},
            {"kind": "dimension", "points": [[0,0],[1,0],[2,0],[3,0],[4,0]], "value": 2, "style": 1, "text": "2"}]})"));
    EXPECT_EQ(Load("OLD"), 0);
    // The translation shown here: the block polyline's style 1 becomes 3, the arc's type 6 becomes
    // 5, and the one-vertex polyline of style 2 becomes a point. That point takes its style 4 from
    // integer 638 and its aux 3 from double 554, both set above.
    EXPECT_EQ(DumpDrawing(drawing_),
              "block \"DLOUHEJMENO\" base=(1,2)\n"
              "  line flags=0x00 layer=0 colour=0 width=1 aux=0 end=0 style=3 vertices=2 (0,0) (1,0)\n"
              "block \"B\" base=(0,0)\n"
              "  arc flags=0x00 layer=0 colour=0 width=1 centre=(0,0) start=(1,0) end=(0,1) type=5\n"
              // Line type 7 maps to 1; width 3 from bit 2 of the kind byte.
              "polyline flags=0x00 layer=2 colour=5 width=3 aux=0 end=0 style=1 vertices=3 (0,0) (5,5) (9,0)\n"
              "point flags=0x00 layer=0 colour=0 width=1 aux=3 end=0 style=4 vertices=1 (4,4)\n"
              "text flags=0x00 layer=0 colour=0 width=1 at=(1,2) height=2 charwidth=1 angle=0 justify=0 text=\"stary\"\n"
              "insert flags=0x00 layer=0 colour=0 width=1 block=\"B\" at=(3,3) scale=(1,1) angle=0 display=0 attributes=0\n"
              "dimension flags=0x00 layer=0 colour=0 width=1 p1=(0,0) p2=(1,0) p3=(2,0) p4=(3,0) p5=(4,0) value=2 style=1 text=\"2\"\n");
}

TEST_F(DrawingFileReader, AnEmptyDrawingLoadsWithoutError) {
    ASSERT_TRUE(writer_.Build("EMPTY", "{}"));
    EXPECT_EQ(Load("EMPTY"), 0);
    // Neither the entity list nor the block list gets a member.
    EXPECT_EQ(drawing_.head, 0u);
    EXPECT_EQ(drawing_.blockHead, 0u);
    EXPECT_EQ(undo_.LastOperation(), undo_code::kNothing) << "an empty drawing leaves nothing to undo";
}

TEST_F(DrawingFileReader, ALoadIntoADrawingPutsTheFilesEntitiesFirstInFileOrder) {
    ASSERT_TRUE(writer_.Build("TWO", R"({"entities": [
        {"kind": "polyline", "vertices": [[1, 1]]}, {"kind": "polyline", "vertices": [[2, 2]]}]})"));
    // The same two records are loaded twice into one drawing.
    EXPECT_EQ(Load("TWO"), 0);
    EXPECT_EQ(Load("TWO"), 0);
    std::vector<double> xs;
    // The first double of the vertices field is the first vertex's x, which tells the records
    // apart.
    ForEachEntity(drawing_, drawing_.head, [&](EntityHandle at) { xs.push_back(drawing_[at].Double(entity_field::kVertices)); });
    // Each load keeps its file's order, so the x values read 1, 2, 1, 2.
    EXPECT_EQ(xs, (std::vector<double>{1, 2, 1, 2}));
}

TEST_F(DrawingFileReader, ImportingABlockKeepsItAndTheBlocksItUsesOnly) {
    ASSERT_TRUE(writer_.Build("BLOCKS", R"({"blocks": [
        {"name": "B", "entities": [{"kind": "polyline", "vertices": [[0, 0]]}]},
        {"name": "C", "entities": [{"kind": "polyline", "vertices": [[1, 1]]}]},
        {"name": "A", "entities": [{"kind": "insert", "block": "B", "at": [0, 0]}]},
        {"name": "D", "entities": [{"kind": "insert", "block": "A", "at": [0, 0]}]}],
        "entities": [{"kind": "polyline", "vertices": [[5, 5]]}]})"));
    // Importing A keeps A and B, which A inserts. C is unused, and D only uses A, so both are left
    // out.
    EXPECT_EQ(Load("BLOCKS", "A"), 0);
    std::vector<std::string> names;
    ForEachBlock(drawing_, [&](BlockHandle block) { names.push_back(drawing_.Block(block).name); });
    // The used block B comes before A, the block that inserts it.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(drawing_.head, 0u) << "an import reads no entities";
}

TEST_F(DrawingFileReader, InsertsOfUnknownOrSelfInsertingBlocksAreDropped) {
    ASSERT_TRUE(writer_.Build("BAD", R"({"blocks": [
        {"name": "A", "entities": [{"kind": "insert", "block": "A", "at": [0, 0]},
                                   {"kind": "polyline", "vertices": [[0, 0]]}]}],
        "entities": [{"kind": "insert", "block": "X", "at": [0, 0]}, {"kind": "insert", "block": "A", "at": [1, 1]}]})"));
    // The insert of the unknown X is dropped and reported as error 125 with the block name. A's
    // insert of itself is dropped without a message.
    EXPECT_EQ(Load("BAD"), 0);
    BlockHandle a = FindBlockDef(drawing_, "A");
    ASSERT_NE(a, 0u);
    EXPECT_EQ(CountBlockEntities(drawing_, a), 1u) << "the self insert is gone";
    // Only one message appears, so the self insert is not reported.
    EXPECT_EQ(messages_.shown, (std::vector<std::string>{"error 125 X"}));
    EXPECT_NE(drawing_.head, 0u);
    // Of the two top-level inserts, only the one of A stays.
    EXPECT_EQ(drawing_[drawing_.head].Next(), 0u);
}

TEST_F(DrawingFileReader, ADuplicateBlockIsReportedAndItsMembersDropped) {
    ASSERT_TRUE(writer_.Build("DUP", R"({"blocks": [{"name": "A", "entities": [{"kind": "polyline", "vertices": [[0, 0]]}]}]})"));
    EXPECT_EQ(Load("DUP"), 0);
    // The second load finds A already defined.
    EXPECT_EQ(Load("DUP"), 0);
    // Info 126 names the duplicate block once.
    EXPECT_EQ(messages_.shown, (std::vector<std::string>{"info 126 A"}));
    // The second copy's members are dropped, so A still holds one entity.
    EXPECT_EQ(CountBlockEntities(drawing_, FindBlockDef(drawing_, "A")), 1u);
}

TEST_F(DrawingFileReader, AnUnknownSignatureLeaves99AndMessage122) {
    writer_.Build("GOOD", "{}");
    std::string bytes = test::ReadText(writer_.Host("GOOD.LKD"));
    // A changed byte inside the signature's 22 bytes makes the file no longer a drawing.
    bytes[9] = '9';
    test::WriteText(writer_.Host("SIG.LKD"), bytes);
    EXPECT_EQ(Load("SIG"), 99);
    // Integer 8 receives the load's status as well as the return value.
    EXPECT_EQ(variables_.Integer(8), 99);
    EXPECT_EQ(messages_.shown, (std::vector<std::string>{"error 122 " + writer_.Windows("SIG.LKD") + " (cause 153)"}));
}

TEST_F(DrawingFileReader, AMissingFileLeavesItsIoResult) {
    // A file that does not exist gives status 2. The test checks no message here.
    EXPECT_EQ(Load("NOSUCH"), 2);
}

// Each way a file fails to be a drawing has its cause, named after the file; a file read whole
// has none.
TEST_F(DrawingFileReader, AFailedLoadKnowsItsCause) {
    ASSERT_TRUE(writer_.Build("GOOD", R"({"entities": [{"kind": "polyline", "vertices": [[0, 0], [1, 1]]}]})"));
    const std::string good = test::ReadText(writer_.Host("GOOD.LKD"));
    struct Case {
        const char* name;
        std::string bytes;  // none: no file
        LoadFault fault;
        const char* text;
    };
    // FOREIGN starts with a GIF header. LINEWORK is 21 bytes, one short of the 22-byte signature,
    // so it is cut short. SHORTFOREIGN is shorter still, but its bytes do not match, so a mismatch
    // counts before the length. HALF ends inside the last record. ZERO adds two zero bytes where
    // another record's length word would begin.
    const Case cases[] = {
        {"GOOD", good, LoadFault::None, ""},
        {"MISSING", {}, LoadFault::Missing, " (cause 150)"},
        {"EMPTY", std::string(), LoadFault::Empty, " (cause 152)"},
        {"FOREIGN", "GIF89a" + good.substr(6), LoadFault::NotADrawing, " (cause 153)"},
        {"LINEWORK", good.substr(0, 21), LoadFault::CutShort, " (cause 154)"},
        {"SHORTFOREIGN", "Linework X", LoadFault::NotADrawing, " (cause 153)"},
        {"HALF", good.substr(0, good.size() - 5), LoadFault::CutShort, " (cause 154)"},
        {"ZERO", good + std::string(2, '\0'), LoadFault::Damaged, " (cause 155)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MISSING is never written, so the load finds no file. Every other case rewrites its file
        // from c.bytes.
        if (std::string(c.name) != "MISSING") test::WriteText(writer_.Host(std::string(c.name) + ".LKD"), c.bytes);
        ClearDrawing(drawing_);
        DrawingFileContext context = Context();
        LoadRequest request;
        request.fileName = writer_.Windows(std::string(c.name) + ".LKD");
        // The status is not checked here: the fault left in the context is checked instead.
        LoadDrawing(context, request);
        EXPECT_EQ(context.fault, c.fault);
        // DescribeLoadFault appends " (cause N)" using the spy's MessageText. With no fault it
        // gives the bare file name.
        EXPECT_EQ(DescribeLoadFault(messages_, request.fileName, context.fault), request.fileName + c.text);
    }
}

// Every damaged variant of the writer fails with its status and keeps what came before.
TEST_F(DrawingFileReader, DamagedVariantsStopWithTheirStatusAndKeepWhatWasRead) {
    // Damage writes each damaged variant of this two-record drawing into "damaged", together with
    // statuses.txt, which lists each variant's name and expected status.
    ASSERT_TRUE(writer_.Damage(R"({"entities": [{"kind": "polyline", "vertices": [[0, 0], [1, 1]]},
        {"kind": "text", "at": [0, 0], "text": "abc"}]})", "damaged"));
    std::ifstream list(writer_.Host("damaged/statuses.txt"));
    std::string name;
    int status = 0;
    int variants = 0;
    while (list >> name >> status) {
        SCOPED_TRACE(name);
        ++variants;
        ClearDrawing(drawing_);
        // Each variant starts with no messages and an empty drawing, so the counts below belong to
        // that variant only.
        messages_.shown.clear();
        EXPECT_EQ(Load("damaged/" + name), status);
        size_t count = 0;
        ForEachEntity(drawing_, drawing_.head, [&](EntityHandle) { ++count; });
        // Status 99 keeps nothing. For the other variants, how many entities stay depends on the
        // variant, as listed here per name.
        size_t expected = status == 99 ? 0 : name == "len4116" ? 3 : name == "cut-file" ? 1 : 2;
        EXPECT_EQ(count, expected);
        // The cause: cut short where the file ends early, not a drawing, else a damaged record.
        const std::string cause = name.starts_with("cut") ? "154" : name == "signature" ? "153" : "155";
        // Loaded as "damaged/NAME", named in the one form messages use.
        const std::string file = writer_.Windows("damaged\\" + name + ".LKD");
        EXPECT_EQ(messages_.shown, status == 0 ? std::vector<std::string>{}
                                               : std::vector<std::string>{"error 122 " + file + " (cause " + cause + ")"});
    }
    // Seven variants must be listed, so a short or unreadable status list fails the test.
    EXPECT_EQ(variants, 7);
}

// Where the length words of a drawing without inserts lie, walked by the file's layout: the end
// of the block section is the first offset of the entity section.
struct LengthWords {
    std::vector<size_t> required;       // header, level flag, settings and block section
    std::vector<size_t> entityStarts;   // each entity record's length word, then the end of the file
    std::vector<size_t> blockHeaderEnds;  // where each block header's bytes end
};

LengthWords WalkLengthWords(const std::string& file) {
    LengthWords words;
    // The signature's 22 bytes come before the first length word.
    size_t at = 22;
    auto word = [&] {
        // A length word is a little-endian signed 16-bit value.
        int16_t value = static_cast<int16_t>(static_cast<uint8_t>(file[at]) | static_cast<uint8_t>(file[at + 1]) << 8);
        at += 2;
        return value;
    };
    for (int field = 0; field < 9; ++field) {  // three header blocks, the level flag, five setting blocks
        words.required.push_back(at);
        int16_t length = word();
        // The level flag, field 3, is only its word, so its value is never skipped. A length of
        // zero or less adds no bytes.
        if (field != 3 && length > 0) at += static_cast<size_t>(length);
    }
    // In the block section, a negative length is a block header, a positive one a member record,
    // and zero ends the section. That zero word is still recorded as required.
    for (;;) {
        words.required.push_back(at);
        int16_t length = word();
        if (length == 0) break;
        at += static_cast<size_t>(length < 0 ? -length : length);
        if (length < 0) words.blockHeaderEnds.push_back(at);
    }
    // Each entity record is a length word and that many bytes, up to the end of the file.
    while (at < file.size()) {
        words.entityStarts.push_back(at);
        int16_t length = word();
        at += static_cast<size_t>(length);
    }
    // The end of the file counts as one more record start, because a cut there is the file's
    // proper end.
    words.entityStarts.push_back(file.size());
    return words;
}

// A file cut anywhere before its entity section, or inside a length word or a record of it, is
// damaged: status 100 and message 122, what came before it kept. Only a cut exactly where an entity
// record's length word would begin is the file's end.
TEST_F(DrawingFileReader, ACutFileLoadsWith100UnlessItEndsBetweenEntityRecords) {
    ASSERT_TRUE(writer_.Build("WHOLE", R"({"header1": [1], "header3": [2, 3],
        "settings": {"s1": {"length": 12}, "s3": {"length": 5}},
        "blocks": [{"name": "A", "entities": [{"kind": "polyline", "vertices": [[0, 0], [1, 1]]},
                                              {"kind": "polyline", "vertices": [[2, 2]]}]},
                   {"name": "B", "entities": [{"kind": "polyline", "vertices": [[3, 3]]}]}],
        "entities": [{"kind": "polyline", "vertices": [[0, 0], [1, 1]]}, {"kind": "polyline", "vertices": [[5, 5]]}]})"));
    const std::string whole = test::ReadText(writer_.Host("WHOLE.LKD"));
    const LengthWords words = WalkLengthWords(whole);
    // Nine words for the header, flag and settings, plus two block headers, three members and the
    // terminating zero word, make 15.
    ASSERT_EQ(words.required.size(), 9u + 2u + 3u + 1u) << "header, flag and settings, two blocks, three members, the end";
    ASSERT_EQ(words.entityStarts.size(), 3u);
    ASSERT_EQ(words.entityStarts.back(), whole.size()) << "the walk ends with the file";

    struct Case {
        size_t cut;
        int32_t status;
        size_t blocks;
        size_t entities;
    };
    // A file of the signature alone.
    std::vector<Case> cases{{22, 100, 0, 0}};  // the signature only
    // A block stays once its header is whole, even if its members are cut off. A cut one byte
    // after B's header end therefore counts both blocks.
    auto blocksBefore = [&](size_t cut) {
        return static_cast<size_t>(std::count_if(words.blockHeaderEnds.begin(), words.blockHeaderEnds.end(),
                                                 [&](size_t end) { return end <= cut; }));
    };
    // Cuts one byte before, at, and one or two bytes after every required word, kept only between
    // the signature and the first entity, all give 100.
    for (size_t at : words.required) {
        for (size_t cut : {at - 1, at, at + 1, at + 2}) {
            if (cut > 22 && cut < words.entityStarts.front()) cases.push_back({cut, 100, blocksBefore(cut), 0});
        }
    }
    // At each record start, including the end of the file, the load gives 0 with i entities. One
    // or two bytes after it lie inside the length word: 100 with i kept. One byte before it lies
    // inside record i-1, so only i-1 entities stay.
    for (size_t i = 0; i < words.entityStarts.size(); ++i) {
        size_t at = words.entityStarts[i];
        cases.push_back({at, 0, 2, i});
        if (at < whole.size()) {
            cases.push_back({at + 1, 100, 2, i});
            cases.push_back({at + 2, 100, 2, i});
        }
        if (i > 0) cases.push_back({at - 1, 100, 2, i - 1});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE("cut at " + std::to_string(c.cut) + " of " + std::to_string(whole.size()));
        ClearDrawing(drawing_);
        messages_.shown.clear();
        // Each case rewrites the same file with the first c.cut bytes of the whole file.
        test::WriteText(writer_.Host("CUT.LKD"), whole.substr(0, c.cut));
        EXPECT_EQ(Load("CUT"), c.status);
        EXPECT_EQ(variables_.Integer(8), c.status);
        // Every failed cut is reported as cut short, cause 154, wherever the cut lies.
        EXPECT_EQ(messages_.shown, c.status == 0 ? std::vector<std::string>{}
                                                 : std::vector<std::string>{"error 122 " + writer_.Windows("CUT.LKD") +
                                                                            " (cause 154)"});
        size_t blocks = 0;
        ForEachBlock(drawing_, [&](BlockHandle) { ++blocks; });
        EXPECT_EQ(blocks, c.blocks) << "the blocks read before the cut stay";
        size_t entities = 0;
        ForEachEntity(drawing_, drawing_.head, [&](EntityHandle) { ++entities; });
        EXPECT_EQ(entities, c.entities) << "the entities read before the cut stay";
    }
}

TEST_F(DrawingFileReader, AMissingPictureIsLookedForThroughTheDialogAndItsFolderRemembered) {
    std::filesystem::create_directory(writer_.Host("jinde"));
    // The writer makes each 16 by 4 PCX picture in the subfolder, not beside the drawing.
    ASSERT_TRUE(writer_.Run("pcx 16 4 '" + writer_.Host("jinde/A.PCX") + "'"));
    ASSERT_TRUE(writer_.Run("pcx 16 4 '" + writer_.Host("jinde/B.PCX") + "'"));
    ASSERT_TRUE(writer_.Build("MISSING", R"({"entities": [
        {"kind": "image", "at": [0, 0], "pixel": [1, 1], "last": [15, 3], "file": "{DIR}A.PCX"},
        {"kind": "image", "at": [0, 0], "pixel": [1, 1], "last": [15, 3], "file": "{DIR}B.PCX"},
        {"kind": "image", "at": [0, 0], "pixel": [1, 1], "last": [15, 3], "file": "{DIR}C.PCX"}]})"));
    // Every prompt gets this answer.
    relocator_.answer = writer_.Windows("jinde\\A.PCX");
    EXPECT_EQ(Load("MISSING"), 0);
    // A is asked for, B found in A's folder, C asked for and given A again.
    EXPECT_EQ(relocator_.asked.size(), 2u);
    // The title is the spy's locate text followed by the missing name, and the extension asked for
    // is .PCX.
    EXPECT_EQ(relocator_.asked.front(), "Kde je soubor " + writer_.Windows("A.PCX") + "|.PCX");
    std::vector<std::string> names;
    ForEachEntity(drawing_, drawing_.head, [&](EntityHandle at) {
        names.emplace_back(drawing_[at].ShortString(entity_field::kImageName));
    });
    // Each record keeps the path where its picture was found. C gets the answer A again.
    EXPECT_EQ(names, (std::vector<std::string>{writer_.Windows("jinde\\A.PCX"), writer_.Windows("jinde\\B.PCX"),
                                               writer_.Windows("jinde\\A.PCX")}));
}

// Relative names of pictures and referenced drawings are taken in the program folder, whatever
// the current folder holds: found there, nothing is asked and the record keeps the name as written.
TEST_F(DrawingFileReader, RelativeNamesAreFoundInTheProgramFolder) {
    ASSERT_TRUE(writer_.Run("pcx 16 4 '" + writer_.Host("REL.PCX") + "'"));
    ASSERT_TRUE(writer_.Build("INNER", "{}"));
    ASSERT_TRUE(writer_.Build("RELATIVE", R"({"entities": [
        {"kind": "image", "at": [0, 0], "pixel": [1, 1], "last": [15, 3], "file": "REL.PCX"},
        {"kind": "reference", "at": [0, 0], "file": "INNER.LKD"}]})"));
    // The current folder must differ from the host folder, so a lookup in the current folder could
    // not make the test pass.
    ASSERT_NE(std::filesystem::current_path(), std::filesystem::path(writer_.HostFolder()));
    EXPECT_EQ(Load("RELATIVE"), 0);
    EXPECT_TRUE(relocator_.asked.empty()) << relocator_.asked.front();
    std::vector<std::string> names;
    ForEachEntity(drawing_, drawing_.head, [&](EntityHandle at) {
        const EntityRecord& e = drawing_[at];
        names.emplace_back(e.ShortString(e.Kind() == EntityKind::RasterImage ? entity_field::kImageName
                                                                              : entity_field::kReferenceName));
    });
    ASSERT_EQ(names, (std::vector<std::string>{"REL.PCX", "INNER.LKD"}));
    const EntityRecord& image = drawing_[drawing_.head];
    // The picture had its row table built, so the relative name was opened, not just kept.
    EXPECT_TRUE(drawing_.rowTables.Holds(image.Load<uint32_t>(entity_field::kRowTable))) << "the picture was read";
}

TEST_F(DrawingFileReader, AMissingPictureThatIsNotFoundIsDropped) {
    ASSERT_TRUE(writer_.Build("MISSING", R"({"entities": [
        {"kind": "image", "at": [0, 0], "pixel": [1, 1], "last": [15, 3], "file": "{DIR}C.PCX"},
        {"kind": "polyline", "vertices": [[0, 0]]}]})"));
    for (bool askable : {true, false}) {
        ClearDrawing(drawing_);
        // An empty locate text means no dialog. The relocator's empty answer means the asked
        // picture is not found either.
        messages_.locateText = askable ? "Kde je " : "";
        relocator_.asked.clear();
        EXPECT_EQ(Load("MISSING"), 0);
        EXPECT_EQ(relocator_.asked.size(), askable ? 1u : 0u);
        ASSERT_NE(drawing_.head, 0u);
        // In both passes the picture is dropped, and the polyline after it is the only entity
        // left.
        EXPECT_EQ(drawing_[drawing_.head].Kind(), EntityKind::Polyline);
        EXPECT_EQ(drawing_[drawing_.head].Next(), 0u);
    }
}

TEST_F(DrawingFileReader, AReferenceIsDrawnTransformedFromItsParseUntilTheFileChanges) {
    ASSERT_TRUE(writer_.Build("REF", R"({"header3": [7.5],
        "entities": [{"kind": "polyline", "layer": 0, "vertices": [[1, 0], [2, 0]]},
                     {"kind": "reference", "at": [0, 0], "file": "{DIR}REF.LKD"}]})"));
    // A scale of 2, moved to (10, 20): (1,0) gives (1*2+10, 0*2+20) = (12,20), and (2,0) gives
    // (14,20). Layer 0 takes the reference's layer 9.
    EntityRecord reference = ReferenceOnLayer9(2);
    reference.SetDouble(entity_field::kRotation, 0);
    reference.SetDouble(entity_field::kReferenceX, 10);
    reference.SetDouble(entity_field::kReferenceY, 20);
    DrawingFileContext context = Context();
    const LoadRequest request = Through(reference, "REF");
    // Two draws through one context parse the file once. The second draw comes from the cache.
    for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(LoadDrawing(context, request), 0);
    EXPECT_EQ(cache_.Parses(), 1u);
    EXPECT_EQ(draw_.drawn, (std::vector<std::string>(2, "line flags=0x00 layer=9 colour=0 width=0 aux=0 end=0 style=0 "
                                                        "vertices=2 (12,20) (14,20)")))
        << "scaled, moved, on the reference's layer; the nested reference not drawn";
    EXPECT_EQ(variables_.Double(16), 7.5) << "header block 3 goes to the doubles from 16";
    EXPECT_EQ(drawing_.head, 0u) << "nothing of a reference stays in the drawing";
    // Growing the file by two bytes changes it, so the next draw parses it again and reads the
    // added bytes as a cut length word.
    std::filesystem::resize_file(writer_.Host("REF.LKD"), std::filesystem::file_size(writer_.Host("REF.LKD")) + 2);
    EXPECT_EQ(LoadDrawing(context, request), 100) << "the changed file is read again: a cut length word";
    EXPECT_EQ(cache_.Parses(), 2u);
}

// A reference places its texts and nested inserts as an insert places its members: a text's
// height and width follow the scale and its angle the turn, a nested insert's scales and angle too.
TEST_F(DrawingFileReader, AReferenceScalesTextsAndNestedInsertsNotOnlyPoints) {
    ASSERT_TRUE(writer_.Build("SIZES", R"({"blocks": [{"name": "B", "base": [0, 0], "entities": [
            {"kind": "polyline", "vertices": [[0, 0], [1, 0]]}]}],
        "entities": [
        {"kind": "text", "at": [1, 0], "height": 2, "charwidth": 1.5, "angle": 0.25, "justify": 0, "text": "A"},
        {"kind": "insert", "block": "B", "at": [0, 1], "scale": [0.5, 0.5], "angle": 0.75}]})"));
    // The reference has x scale 3, y scale 2 and turn 0.5. Text height 2*2 = 4, charwidth 1.5*3 =
    // 4.5, angle 0.25+0.5 = 0.75. The insert's scale (0.5*3, 0.5*2) = (1.5, 1), angle 0.75+0.5 =
    // 1.25.
    EntityRecord reference = ReferenceOnLayer9(3);
    reference.SetDouble(entity_field::kYScale, 2);
    reference.SetDouble(entity_field::kRotation, 0.5);
    DrawingFileContext context = Context();
    EXPECT_EQ(LoadDrawing(context, Through(reference, "SIZES")), 0);
    ASSERT_EQ(draw_.drawn.size(), 2u);
    EXPECT_NE(draw_.drawn[0].find(" height=4 charwidth=4.5 angle=0.75 "), std::string::npos) << draw_.drawn[0];
    EXPECT_NE(draw_.drawn[1].find(" scale=(1.5,1) angle=1.25 "), std::string::npos) << draw_.drawn[1];
}

// Only what lies on layer 0 takes the reference's layer; the rest keeps its own, both on the first
// parse and when drawn again from the cache.
TEST_F(DrawingFileReader, AReferencedEntityKeepsItsOwnLayerUnlessItIsZero) {
    ASSERT_TRUE(writer_.Build("LAYERS", R"({"entities": [
        {"kind": "polyline", "layer": 0, "vertices": [[1, 0]]},
        {"kind": "polyline", "layer": 3, "vertices": [[2, 0]]}]})"));
    const EntityRecord reference = ReferenceOnLayer9(1);
    DrawingFileContext context = Context();
    const LoadRequest request = Through(reference, "LAYERS");
    // The second pass draws from the cache, so the layer rule must hold there as well as on the
    // first parse.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        draw_.drawn.clear();
        EXPECT_EQ(LoadDrawing(context, request), 0);
        ASSERT_EQ(draw_.drawn.size(), 2u);
        EXPECT_NE(draw_.drawn[0].find(" layer=9 "), std::string::npos) << draw_.drawn[0];
        EXPECT_NE(draw_.drawn[1].find(" layer=3 "), std::string::npos) << draw_.drawn[1];
    }
}

TEST_F(DrawingFileReader, InUseMarksAreKeptInTheProcessAndTheFileIsLeftAlone) {
    ASSERT_TRUE(writer_.Build("MINE", "{}"));
    auto permissions = std::filesystem::status(writer_.Host("MINE.LKD")).permissions();
    // The settings switch is set, as in the other whole-drawing loads.
    variables_.SetByte(8, 1);
    EXPECT_EQ(Load("MINE"), 0);
    // The mark is kept under the file's Windows name.
    EXPECT_TRUE(inUse_.Marked(writer_.Windows("MINE.LKD")));
    // The file's permissions are unchanged, so marking it as in use does not touch the file.
    EXPECT_EQ(std::filesystem::status(writer_.Host("MINE.LKD")).permissions(), permissions);
}

}  // namespace
}  // namespace linework
