// Saving drawings: what a save writes reads back as the same drawing (through the program's reader
// and the drawing writer's own reading), blocks come before the blocks that insert them, a failed
// save keeps the old file and the modified state, and a save killed halfway leaves the old file or
// the new one.
#include "files/drawing_file_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "drawing/block_definitions.h"
#include "drawing/entity_dump.h"
#include "drawing/layer_names.h"
#include "drawing/layer_table.h"
#include "support/drawing_writer.h"

extern char** environ;

namespace linework {
namespace {

using test::DrawingWriter;

// One drawing as the program holds it, with what a load and a save need.
struct Held {
    Drawing drawing;
    SystemVariableImage variables;
    DrawingTables tables;
    UndoRecorder undo;
    std::string current = "NONAME.LKD";
    Held() { ResetDrawingSettings(variables); }
    DrawingFileContext Context(const std::string& folder) {
        DrawingFileContext context{.drawing = drawing, .variables = variables, .tables = tables, .undo = undo,
                                   .programFolder = folder, .currentDrawing = current};
        return context;
    }
};

class DrawingFileWriter : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::PythonPresent()) GTEST_SKIP() << "no Python to run the drawing writer";
    }
    // A new drawing: the file's settings are taken.
    int32_t Open(Held& held, const std::string& name) {
        // Byte 8 is set before the load; after a save the tests read Integer(8) back as the save's
        // status word.
        held.variables.SetByte(8, 1);
        // The context's program folder is the writer's folder as the program names it, so plain
        // names like "KRESBA" resolve inside it.
        DrawingFileContext context = held.Context(writer_.WindowsFolder());
        LoadRequest request;
        request.fileName = name;
        int32_t status = LoadDrawing(context, request);
        // The load can change the current drawing's name, so the name the context ends with is
        // copied back into the Held.
        held.current = context.currentDrawing;
        return status;
    }
    int32_t Save(Held& held, const std::string& name) {
        DrawingFileContext context = held.Context(writer_.WindowsFolder());
        // The status word is 0 on success; the failure cases below expect 3 (missing folder) or 5
        // (a target or temporary name that can't be written).
        int32_t status = SaveDrawing(context, name);
        held.current = context.currentDrawing;
        return status;
    }
    // Copies one block of the variable image, taken from its offset and size, so two images can be
    // compared block by block with ==.
    static std::vector<uint8_t> Block(const SystemVariableImage& image, SystemVariableImage::Block block) {
        auto bytes = image.Bytes().subspan(block.offset, block.size);
        return {bytes.begin(), bytes.end()};
    }
    std::vector<std::string> LayerNames(const std::string& drawing) {
        std::vector<std::string> names;
        // All 256 slots are read, the empty ones too, so two drawings' name tables compare in
        // full, including names that are missing.
        for (int layer = 0; layer < 256; ++layer) names.push_back(ReadLayerName(drawing, static_cast<uint8_t>(layer)));
        return names;
    }
    // Reads a file in the writer's folder through its host path, so whole files can be compared
    // byte for byte.
    std::string HostBytes(const std::string& name) { return test::ReadText(writer_.Host(name)); }

    // Drawings built by the writer, drawings saved and scratch files all live in this writer's
    // folder. Host names a file there as this process sees it, and Windows names it as the
    // program's load and save do.
    DrawingWriter writer_{"linework_save"};
};

// Every kind, nested blocks with attribute definitions, an image with its picture, the sample
// with its reference and layer names, levels, the older format (which a save turns into the
// current one) and an empty drawing.
struct Description {
    const char* name;
    std::string text;
    // Set only for OLDER: the test then skips comparing the first load with the writer's dump and
    // checks only that later loads match it.
    bool older = false;  // the writer's dump describes current files only: an older one is translated
};

// The order matters: PODKLAD is built before KRESBA, which refers to it, and
// LevelsAreWrittenWhenTheLoadedFileCarriedThem takes LEVELS by its index 3.
std::vector<Description> Descriptions() {
    return {
        {"PODKLAD", test::ReadText(LINEWORK_SAMPLES_DIR "/PODKLAD.json")},  // KRESBA refers to it
        {"KRESBA", test::ReadText(LINEWORK_SAMPLES_DIR "/kresba.json")},
        {"KINDS", R"({"settings": {"s1": {"length": 12, "bytes": {"8": 1, "11": 3}},
            "s2": {"length": 1320, "ints": {"28": 117506305, "1060": 7}},
            "s3": {"length": 1368, "doubles": {"192": 2.5, "272": 1e-300}},
            "s4": {"length": 5100, "bytes": {"4": 9}}, "s5": {"length": 2048, "singles": {"8": 3.5}}},
            "blocks": [{"name": "IN", "base": [1, 2], "entities": [{"kind": "polyline", "vertices": [[0, 0], [1, 1]]}]},
              {"name": "OUT", "entities": [
                {"kind": "attdef", "at": [0, 1], "tag": "T", "default": "d", "prompt": "p", "flags16": 129},
                {"kind": "insert", "block": "IN", "at": [2, 2], "scale": [2, 3], "angle": 0.5}]}],
            "entities": [
              {"kind": "polyline", "layer": 3, "colour": 2, "width": 1, "aux": 1.5, "end": 4, "style": 9,
               "vertices": [[0, 0], [1, 2], [3, 4], [-5, 6.25]]},
              {"kind": "polyline", "vertices": [[7, 7]], "style": 3},
              {"kind": "arc", "centre": [1, 1], "start": [2, 1], "end": [1, 2], "type": 3},
              {"kind": "arc", "centre": [0, 0], "start": [1, 0], "end": [1, 0]},
              {"kind": "text", "at": [1, 2], "height": -2, "charwidth": -1, "angle": 0.25, "justify": 37,
               "text": "Příliš žluťoučký"},
              {"kind": "dimension", "points": [[0,0],[1,0],[2,0],[3,0],[4,0]], "value": 4, "style": 2, "text": "4"},
              {"kind": "insert", "block": "OUT", "at": [5, 5], "display": 1,
               "attributes": [{"position": [5, 6], "value": "hodnota"}]},
              {"kind": "image", "at": [0, 10], "pixel": [0.5, 0.5], "last": [15, 7], "flags16": 1536,
               "file": "OBR.PCX", "pcx": [16, 8]}]})"},
        {"LEVELS", R"({"levels": true, "entities": [{"kind": "polyline", "level": 2.5, "vertices": [[0, 0], [1, 0]]},
            {"kind": "text", "level": 1, "at": [0, 0], "text": "z"}]})"},
        {"OLDER", R"({"format": "older", "settings": {"s4": {"length": 5100, "bytes": {"3": 66}},
            "s5": {"length": 2048, "singles": {"0": 25}}},
            "blocks": [{"name": "DLOUHEJMENO", "base": [1, 2], "entities": [
              {"kind": "polyline", "vertices": [[0, 0], [1, 0]], "style": 1}]}],
            "entities": [{"kind": "polyline", "layer": 2, "width": 3, "vertices": [[0, 0], [5, 5]], "style": 7},
              {"kind": "insert", "block": "DLOUHEJMENO", "at": [3, 3]},
              {"kind": "text", "at": [1, 2], "height": 2, "text": "stary"}]})",
         true},
        {"EMPTY", "{}"},
    };
}

TEST_F(DrawingFileWriter, EveryWriterMadeDrawingSavedAndLoadedAgainIsTheSame) {
    for (const Description& d : Descriptions()) {
        SCOPED_TRACE(d.name);
        // Build writes NAME.LKD and the writer's own dump NAME.txt into the folder; each later
        // step reads them by these names.
        ASSERT_TRUE(writer_.Build(d.name, d.text));
        Held first;
        ASSERT_EQ(Open(first, d.name), 0);
        const std::string loaded = DumpDrawing(first.drawing);
        if (!d.older) {
            ASSERT_EQ(loaded, test::ReadText(writer_.Host(std::string(d.name) + ".txt"))) << "the writer's file itself";
        }
        const std::string saved = std::string("SAVED_") + d.name;
        ASSERT_EQ(Save(first, saved), 0);
        // The save's status, 0 here, is also left in Integer(8) of the drawing's variables.
        EXPECT_EQ(first.variables.Integer(8), 0);
        EXPECT_EQ(first.current, writer_.Windows(saved + ".LKD")) << "the saved drawing is the current one";

        Held second;
        // A fresh Held loads the saved file, so nothing can come from the first drawing's memory.
        ASSERT_EQ(Open(second, saved), 0);
        EXPECT_EQ(DumpDrawing(second.drawing), loaded);
        // Only blocks S1 to S3 are compared byte for byte; S4 and S5 are left unchecked here.
        for (auto block : {SystemVariableImage::kS1, SystemVariableImage::kS2, SystemVariableImage::kS3}) {
            EXPECT_EQ(Block(second.variables, block), Block(first.variables, block)) << "block at " << block.offset;
        }
        EXPECT_EQ(second.tables.endSymbols, first.tables.endSymbols);
        // Both bounds of every layer's scale range must come back from the saved file, not only
        // the entities.
        for (size_t layer = 0; layer < first.tables.scaleRanges.ranges.size(); ++layer) {
            EXPECT_EQ(second.tables.scaleRanges.ranges[layer].upper, first.tables.scaleRanges.ranges[layer].upper);
            EXPECT_EQ(second.tables.scaleRanges.ranges[layer].lower, first.tables.scaleRanges.ranges[layer].lower);
        }
        // The saved drawing's layer-name table must equal the source drawing's table, read slot by
        // slot.
        EXPECT_EQ(LayerNames(writer_.Windows(saved + ".LKD")), LayerNames(writer_.Windows(std::string(d.name) + ".LKD")));

        // The writer's own reading of the saved file shows the same drawing.
        ASSERT_TRUE(writer_.Run("read '" + writer_.Host(saved + ".LKD") + "' '" + writer_.Host(saved + ".read") + "'"));
        // The writer's reading of the saved file must match the program's first load, so the file
        // agrees with the format as the writer knows it, not only with the program's own reader.
        EXPECT_EQ(test::ReadText(writer_.Host(saved + ".read")), loaded);
    }
}

TEST_F(DrawingFileWriter, TheSampleIsWrittenByteForByteAsTheDrawingWriterWroteIt) {
    ASSERT_TRUE(writer_.Build("PODKLAD", test::ReadText(LINEWORK_SAMPLES_DIR "/PODKLAD.json")));
    ASSERT_TRUE(writer_.Build("KRESBA", test::ReadText(LINEWORK_SAMPLES_DIR "/kresba.json")));
    Held held;
    ASSERT_EQ(Open(held, "KRESBA"), 0);
    ASSERT_EQ(Save(held, "COPY"), 0);
    // The image's flags take their low byte from the picture as it loads; the rest is the same.
    std::string original = HostBytes("KRESBA.LKD");
    std::string copy = HostBytes("COPY.LKD");
    // Equal size comes first, so the byte count below compares positions that correspond.
    ASSERT_EQ(copy.size(), original.size());
    size_t differing = 0;
    for (size_t i = 0; i < copy.size(); ++i) differing += copy[i] != original[i];
    // Exactly one byte differs: the low byte of the image's flags, which the load takes from the
    // picture.
    EXPECT_EQ(differing, 1u);
}

TEST_F(DrawingFileWriter, LevelsAreWrittenWhenTheLoadedFileCarriedThem) {
    ASSERT_TRUE(writer_.Build("LEVELS", Descriptions()[3].text /* LEVELS */));
    Held held;
    // Option 0x800 in variable 312 is set before each load, as the comment says, so the levels in
    // the file are kept and not replaced.
    held.variables.SetInteger(312, 0x800);  // keep the file's levels
    ASSERT_EQ(Open(held, "LEVELS"), 0);
    ASSERT_EQ(Save(held, "OUT"), 0);
    Held again;
    again.variables.SetInteger(312, 0x800);
    ASSERT_EQ(Open(again, "OUT"), 0);
    std::vector<float> levels;
    // The levels are collected in list order from the head; the expected order 2.5 then 1 is the
    // order of the file's entities.
    ForEachEntity(again.drawing, again.drawing.head, [&](EntityHandle at) { levels.push_back(again.drawing[at].Level()); });
    EXPECT_EQ(levels, (std::vector<float>{2.5f, 1.0f}));
}

TEST_F(DrawingFileWriter, ABlockIsWrittenBeforeTheBlocksThatInsertIt) {
    ASSERT_TRUE(writer_.Build("NEST", R"({"blocks": [
        {"name": "C", "entities": [{"kind": "polyline", "vertices": [[0, 0]]}]},
        {"name": "B", "entities": [{"kind": "insert", "block": "C", "at": [1, 1]}]},
        {"name": "A", "entities": [{"kind": "insert", "block": "B", "at": [2, 2]}]}],
        "entities": [{"kind": "insert", "block": "A", "at": [3, 3]}]})"));
    Held held;
    ASSERT_EQ(Open(held, "NEST"), 0);
    // The program adds a definition at the head of the list: the inserting blocks come first.
    std::vector<BlockHandle> order;
    ForEachBlock(held.drawing, [&](BlockHandle block) { order.push_back(block); });
    ASSERT_EQ(order.size(), 3u);
    // Reverses the loaded block list: its last block becomes the head, each link runs back one
    // step and the old head ends the list with next 0. The saved order then can't be copied from
    // the list as loaded.
    held.drawing.blockHead = order[2];
    held.drawing.Block(order[2]).next = order[1];
    held.drawing.Block(order[1]).next = order[0];
    held.drawing.Block(order[0]).next = 0;
    ASSERT_EQ(Save(held, "OUT"), 0);
    Held again;
    ASSERT_EQ(Open(again, "OUT"), 0);
    std::vector<std::string> names;
    ForEachBlock(again.drawing, [&](BlockHandle block) { names.push_back(again.drawing.Block(block).name); });
    // After the reload the blocks read C, B, A, whatever order the list was left in before the
    // save.
    EXPECT_EQ(names, (std::vector<std::string>{"C", "B", "A"}));
    // A's one entity is its insert of B; counting it shows the insert was written and resolved.
    EXPECT_EQ(CountBlockEntities(again.drawing, FindBlockDef(again.drawing, "A")), 1u) << "every insert resolved";
    ASSERT_NE(again.drawing.head, 0u);
    // The single top-level entity must insert A itself, found again by name after the reload.
    EXPECT_EQ(InsertedBlock(again.drawing, again.drawing[again.drawing.head]), FindBlockDef(again.drawing, "A"));
}

TEST_F(DrawingFileWriter, ErasedEntitiesAndSelectionMarksAreNotWritten) {
    ASSERT_TRUE(writer_.Build("THREE", R"({"entities": [{"kind": "polyline", "vertices": [[1, 1]]},
        {"kind": "polyline", "vertices": [[2, 2]]}, {"kind": "polyline", "vertices": [[3, 3]]}]})"));
    Held held;
    ASSERT_EQ(Open(held, "THREE"), 0);
    EntityHandle first = held.drawing.head;
    EntityHandle second = held.drawing[first].Next();
    // The first polyline gets both the selection mark and the previous-selection flag, so a save
    // must clear both.
    held.drawing[first].SetSelected(true);
    held.drawing[first].SetByte(entity_field::kKindAndFlags,
                                held.drawing[first].KindAndFlags() | entity_flag::kPreviousSelection);
    // The second polyline is marked erased, so a save must drop it.
    held.drawing[second].SetByte(entity_field::kKindAndFlags, held.drawing[second].KindAndFlags() | entity_flag::kErased);
    ASSERT_EQ(Save(held, "OUT"), 0);
    ASSERT_TRUE(writer_.Run("read '" + writer_.Host("OUT.LKD") + "' '" + writer_.Host("OUT.read") + "'"));
    // Only the first and third polylines come back, both with flags 0x00: the erased one is gone
    // and the marks are cleared.
    EXPECT_EQ(test::ReadText(writer_.Host("OUT.read")),
              "point flags=0x00 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=1 (1,1)\n"
              "point flags=0x00 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=1 (3,3)\n");
}

TEST_F(DrawingFileWriter, ASaveUnderANewNameTakesTheLayerNamesAlongAndClearsStaleOnes) {
    ASSERT_TRUE(writer_.Build("PODKLAD", test::ReadText(LINEWORK_SAMPLES_DIR "/PODKLAD.json")));
    ASSERT_TRUE(writer_.Build("KRESBA", test::ReadText(LINEWORK_SAMPLES_DIR "/kresba.json")));
    ASSERT_TRUE(writer_.Build("PLAIN", "{}"));
    std::array<std::string, 256> stale;
    stale[9] = "stare";
    // A names file for OUT with slot 9 set is put in place before any drawing is saved as OUT. A
    // later save there must overwrite it.
    ASSERT_TRUE(SaveLayerNames(writer_.Windows("OUT.LKD"), stale));
    Held named;
    ASSERT_EQ(Open(named, "KRESBA"), 0);
    ASSERT_EQ(Save(named, "NAMED"), 0);
    // The sample's name for layer 2 reaches the drawing saved under the new name.
    EXPECT_EQ(ReadLayerName(writer_.Windows("NAMED.LKD"), 2), "Okna a dve\xF8" "e");
    Held plain;
    ASSERT_EQ(Open(plain, "PLAIN"), 0);
    ASSERT_EQ(Save(plain, "QUIET"), 0);
    // PLAIN has no layer names, so saving it creates no .LKL file.
    EXPECT_FALSE(std::filesystem::exists(writer_.Host("QUIET.LKL"))) << "no side file where none is needed";
    ASSERT_EQ(Save(plain, "OUT"), 0);
    // Saving the nameless drawing as OUT clears the names left from before: slot 9 reads empty.
    EXPECT_EQ(ReadLayerName(writer_.Windows("OUT.LKD"), 9), "") << "the stale name of another drawing";
}

// What stands in the way of a save, and the status word it leaves.
struct Obstacle {
    const char* name;
    std::string target;  // the save's name
    // Prepares the obstacle in the writer's folder before the save is tried.
    std::function<void(const DrawingWriter&)> make;
    // The status word the save must return and also leave in Integer(8).
    int32_t status;
};

TEST_F(DrawingFileWriter, AFailedSaveKeepsTheOldFileTheNameAndTheModifiedState) {
    const std::vector<Obstacle> obstacles = {
        {"the temporary name is a folder", "OLD",
         [](const DrawingWriter& w) { std::filesystem::create_directory(w.Host("OLD.LKD.~lk")); }, 5},
        {"the target is a folder", "DIR", [](const DrawingWriter& w) { std::filesystem::create_directory(w.Host("DIR.LKD")); },
         5},
        {"the folder is missing", "NOWHERE\\OLD", [](const DrawingWriter&) {}, 3},
    };
    ASSERT_TRUE(writer_.Build("OLD", R"({"entities": [{"kind": "polyline", "vertices": [[1, 1]]}]})"));
    const std::string old = HostBytes("OLD.LKD");
    for (const Obstacle& o : obstacles) {
        SCOPED_TRACE(o.name);
        Held held;
        ASSERT_EQ(Open(held, "OLD"), 0);
        // Emptying the entity list makes the held drawing differ from the file, so any write over
        // OLD.LKD would change its bytes.
        held.drawing.head = 0;  // another drawing than the file's
        held.undo.SetModified(true);
        o.make(writer_);
        EXPECT_EQ(Save(held, o.target), o.status);
        EXPECT_EQ(held.variables.Integer(8), o.status);
        EXPECT_TRUE(held.undo.Modified());
        // The current name stays OLD.LKD even though the save aimed at another name.
        EXPECT_EQ(held.current, writer_.Windows("OLD.LKD"));
        EXPECT_EQ(HostBytes("OLD.LKD"), old);
        // Removes the folder standing at the temporary name, so the next obstacle starts without
        // it; DIR.LKD stays.
        std::filesystem::remove(writer_.Host("OLD.LKD.~lk"));
    }
    // Checked after all the obstacles: no save left a .~lk file behind in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(writer_.HostFolder())) {
        EXPECT_NE(entry.path().extension(), ".~lk") << "no temporary file is left: " << entry.path();
    }
}

TEST_F(DrawingFileWriter, ASaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    // The root user can write into a folder with mode 0555, so the failure can't happen there.
    if (geteuid() == 0) GTEST_SKIP() << "running as root, who may write into a read-only folder";
    ASSERT_TRUE(writer_.Build("OLD", R"({"entities": [{"kind": "polyline", "vertices": [[1, 1]]}]})"));
    Held held;
    ASSERT_EQ(Open(held, "OLD"), 0);
    held.drawing.head = 0;
    held.undo.SetModified(true);
    const std::string old = HostBytes("OLD.LKD");
    ASSERT_EQ(chmod(writer_.HostFolder().c_str(), 0555), 0);
    int32_t status = Save(held, "OLD");
    // The folder's mode is restored right after the save, before any check runs, so the folder
    // never stays read-only.
    chmod(writer_.HostFolder().c_str(), 0755);
    EXPECT_EQ(status, 5);
    EXPECT_TRUE(held.undo.Modified());
    EXPECT_EQ(HostBytes("OLD.LKD"), old);
}

TEST_F(DrawingFileWriter, ASuccessfulSaveClearsTheModifiedState) {
    // No load happens here: the default NONAME drawing is saved as it stands.
    Held held;
    held.undo.SetModified(true);
    ASSERT_EQ(Save(held, "NEW"), 0);
    EXPECT_FALSE(held.undo.Modified());
    EXPECT_TRUE(std::filesystem::exists(writer_.Host("NEW.LKD")));
}

// The batch runner saves the drawing over and over; it is killed while a temporary file is being
// written. The target must then load whole: the old drawing or the new one.
TEST_F(DrawingFileWriter, ASaveKilledHalfwayLeavesTheOldDrawingOrTheNew) {
    // 20000 polylines make each save long enough that a temporary file can be seen while it is
    // being written.
    std::string big = R"({"entities": [)";
    for (int i = 0; i < 20000; ++i) big += std::string(i ? "," : "") + R"({"kind": "polyline", "vertices": [[)" +
                                           std::to_string(i) + R"(, 0], [1, 2], [3, 4]]})";
    ASSERT_TRUE(writer_.Build("BIG", big + "]}"));
    ASSERT_TRUE(writer_.Build("OLD", R"({"entities": [{"kind": "polyline", "vertices": [[1, 1]]}]})"));
    // The batch script loops forever, saving OUT and jumping back to @a; its lines end in CRLF.
    test::WriteText(writer_.Host("LOOP.LKP"), "@a\r\nsave OUT\r\njmp @a\r\n");
    Held bigHeld;
    ASSERT_EQ(Open(bigHeld, "BIG"), 0);
    const std::string newDump = DumpDrawing(bigHeld.drawing);
    Held oldHeld;
    ASSERT_EQ(Open(oldHeld, "OLD"), 0);
    const std::string oldDump = DumpDrawing(oldHeld.drawing);
    int killedMidWrite = 0;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // Each round starts with OUT.LKD a copy of OLD.LKD and no temporary file, so the only
        // drawings a kill can leave are OLD and BIG.
        std::filesystem::copy_file(writer_.Host("OLD.LKD"), writer_.Host("OUT.LKD"),
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(writer_.Host("OUT.LKD.~lk"));
        std::vector<std::string> args = {LKBATCH_PATH, "--dir", writer_.HostFolder(), "--load", "BIG", "--script",
                                         "LOOP.LKP"};
        std::vector<char*> argv;
        // posix_spawn takes non-const char pointers; args stays alive until the spawn call
        // returns.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, LKBATCH_PATH, nullptr, nullptr, argv.data(), environ), 0);
        // Kill it once a temporary file is there (a save under way), after a few rounds of saves.
        bool midWrite = false;
        // Polls up to 30000 times with 100 µs sleeps between tries. Even rounds stop at the first
        // sight of a temporary file. Odd rounds also wait until OUT.LKD no longer equals OLD.LKD,
        // so at least one save has finished and a later one is cut short.
        for (int look = 0; look < 30000 && !midWrite; ++look) {
            midWrite = std::filesystem::exists(writer_.Host("OUT.LKD.~lk")) &&
                       (round % 2 == 0 || HostBytes("OUT.LKD") != HostBytes("OLD.LKD"));
            if (!midWrite) usleep(100);
        }
        // SIGKILL gives the child no chance to clean up or finish the save it is writing.
        kill(child, SIGKILL);
        int status = 0;
        // Reaping the child makes sure it has stopped writing before OUT.LKD is loaded.
        waitpid(child, &status, 0);
        killedMidWrite += midWrite;
        Held after;
        // Whatever the kill interrupted, OUT must load and dump exactly as the old drawing or as
        // BIG.
        ASSERT_EQ(Open(after, "OUT"), 0);
        const std::string dump = DumpDrawing(after.drawing);
        EXPECT_TRUE(dump == oldDump || dump == newDump) << "a broken drawing of " << dump.size() << " characters";
    }
    // At least one of the four rounds must have been killed while a save was under way, or the
    // test proved nothing.
    EXPECT_GT(killedMidWrite, 0) << "no save was caught under way";
}

}  // namespace
}  // namespace linework
