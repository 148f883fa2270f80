// The view, layer and display commands through the engine, with a host that notes what it is asked;
// the drawing file's tables are the drawing files'.
#include <gtest/gtest.h>

#include <sstream>

#include "commands_fixture.h"
#include "drawing/drawing_statistics.h"
#include "drawing/entity_builders.h"
#include "drawing/layer_table.h"
#include "script/memory_status.h"
#include "script/system_variables.h"
#include "support/drawing_writer.h"

namespace linework::test {
namespace {

// Records each view call as a short text in 'calls', in the order the commands make them, so a
// test can compare the whole sequence; CursorPosition answers the member 'cursor' and records
// nothing.
struct RecordingViewHost : ViewCommandHost {
    std::vector<std::string> calls;
    // Starting value that "cursor get" must read back, so the test expects 17 and 23 in 600# and
    // 601#.
    std::pair<int, int> cursor{17, 23};

    std::pair<int, int> CursorPosition() override { return cursor; }
    void SetCursorPosition(int x, int y) override { calls.push_back("cursor " + N(x) + " " + N(y)); }
    void ShowMouseCursor(bool on) override { calls.push_back(on ? "mouse on" : "mouse off"); }
    void ShowCrossHair(bool on) override { calls.push_back(on ? "cross on" : "cross off"); }
    void ClearSurface() override { calls.emplace_back("cls"); }
    void Regenerate() override { calls.emplace_back("regenerate"); }
    void ZoomByFactor(double factor) override { calls.push_back("zoom " + N(factor)); }
    void ZoomExtents() override { calls.emplace_back("extents"); }
    void PreviousView() override { calls.emplace_back("previous"); }
    void SetOffscreenDrawing(bool on) override { calls.push_back(on ? "offscreen on" : "offscreen off"); }
    // Notes the slot and the file and always reports success, so "redraw set" never meets a failed
    // backdrop load here.
    bool LoadBackdrop(int slot, const std::string& file) override {
        calls.push_back("backdrop " + N(slot) + " " + file);
        return true;
    }
    // A default ostream prints doubles without trailing zeros, so 0.5 gives "zoom 0.5" and 2.0
    // gives "zoom 2", as the expected texts are written.
    static std::string N(double v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }
};

// SetUp runs the base fixture first because that creates commands_, and only then can the
// recording host be attached to it.
struct ViewCommandsTest : CommandsFixture {
    RecordingViewHost host;
    void SetUp() override {
        CommandsFixture::SetUp();
        commands_->SetViewHost(host);
    }
    // Returns a reference into the engine's number array, so a test can both preset and read the
    // slot that a script names as i#.
    double& Hash(int i) { return engine_->variables.numbers[static_cast<size_t>(i)]; }
    // The tables held by the commands' file set; udsl and layzoom write here, and a drawing load
    // fills them.
    DrawingTables& Tables() { return commands_->Files().Tables(); }
};

TEST_F(ViewCommandsTest, ZoomWordsGoToTheViewWithAStepOfTwo) {
    // z+ halves the zoom and z- doubles it; index, db and 3d are accepted without error but add no
    // view call, so only six calls appear.
    ASSERT_EQ(RunLine("z+; z-; zall; zprev; redraw; cls; index; db; 3d"), "");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"zoom 0.5", "zoom 2", "extents", "previous", "regenerate", "cls"}));
}

TEST_F(ViewCommandsTest, CursorGetSetAndItsSwitches) {
    // "cursor get" reads the host's position into 600# and 601# without any call; "cursor off/on"
    // switches the mouse cursor, and "cursor 0 off/on" the cross-hair.
    ASSERT_EQ(RunLine("cursor get 600# 601#; cursor set 5 9; cursor off; cursor on; cursor 0 off; cursor 0 on"), "");
    EXPECT_EQ(Hash(600), 17);
    EXPECT_EQ(Hash(601), 23);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"cursor 5 9", "mouse off", "mouse on", "cross off", "cross on"}));
}

TEST_F(ViewCommandsTest, RedrawSetTakesEachGivenValueAndGetGivesThemBack) {
    // The first value comes back from 600# unchanged; mode 2 turns off-screen drawing on; 4 and
    // BACK.BMP go to LoadBackdrop as slot and file.
    ASSERT_EQ(RunLine("redraw set 1 2 1 4 BACK.BMP; redraw get 600# 601# 602# 603#"), "");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"offscreen on", "backdrop 4 BACK.BMP"}));
    EXPECT_EQ(Hash(600), 1);
    EXPECT_EQ(Hash(601), 2);  // off-screen drawing on, display switch 1 off
    EXPECT_EQ(Hash(602), 1);
    EXPECT_EQ(Hash(603), 4);
    // Negative values leave their setting alone; 1 is display switch 1 without off-screen drawing.
    ASSERT_EQ(RunLine("redraw set -1 1 -1 -1; redraw get 600# 601# 602# 603#"), "");
    // 600# is still 1 from the first set, because -1 left it alone.
    EXPECT_EQ(Hash(600), 1);
    EXPECT_EQ(Hash(601), 1);
    EXPECT_EQ(Hash(603), 4);
    // Any mode but 1 and 2 switches both off.
    ASSERT_EQ(RunLine("redraw set -1 3; redraw get 600# 601#"), "");
    EXPECT_EQ(Hash(601), 0);
    EXPECT_EQ(host.calls.back(), "offscreen off");
    // A fourth value of 10 is refused, while the next line accepts 9, so 9 is the highest allowed;
    // a first value of 0 is accepted.
    EXPECT_EQ(RunLine("redraw set -1 -1 -1 10").find("Value out of range"), 0u);
    ASSERT_EQ(RunLine("redraw set 0 -1 -1 9; redraw get 600# 601# 602# 603#"), "");
    EXPECT_EQ(Hash(600), 0);
    EXPECT_EQ(Hash(603), 9);
}

TEST_F(ViewCommandsTest, SortOrdersABoxThePointListAndTheHashArray) {
    // Sorts the two x values (600#, 602#) and the two y values (601#, 603#) separately: x 5 and 2
    // swap to 2 and 5, and y -1 and 7 are already in order, giving 2, -1, 5, 7.
    ASSERT_EQ(RunLine("600# = 5; 601# = -1; 602# = 2; 603# = 7; sort w 600# 601# 602# 603#"), "");
    EXPECT_EQ((std::vector<double>{Hash(600), Hash(601), Hash(602), Hash(603)}), (std::vector<double>{2, -1, 5, 7}));
    // Four points go into the list as x,y pairs: (9,0), (3,8), (7,2), (1,6).
    const double xs[] = {9, 3, 7, 1}, ys[] = {0, 8, 2, 6};
    for (int i = 0; i < 4; ++i) {
        List(2 * i) = xs[i];
        List(2 * i + 1) = ys[i];
    }
    // The y values travel with their x values: (3,8), (7,2), (9,0). Point 3 has the smallest x, 1,
    // but it lies outside the range, so it does not move.
    ASSERT_EQ(RunLine("sort xy 0 2 0"), "");  // points 0..2 by x; point 3 stays
    EXPECT_EQ((std::vector<double>{List(0), List(2), List(4), List(6)}), (std::vector<double>{3, 7, 9, 1}));
    EXPECT_EQ((std::vector<double>{List(1), List(3), List(5), List(7)}), (std::vector<double>{8, 2, 0, 6}));
    // Sorting points 0 to 3 by y gives 0, 2, 6, 8, with each x carried along.
    ASSERT_EQ(RunLine("sort xy 0 3 1"), "");  // by y
    EXPECT_EQ((std::vector<double>{List(1), List(3), List(5), List(7)}), (std::vector<double>{0, 2, 6, 8}));
    // The list holds 512 values, which is 256 points, so the last point index is 255 and 256 is
    // refused.
    EXPECT_EQ(RunLine("sort xy 0 256 0").find("Value out of range"), 0u);
    // Sorts hash slots 997 to 999 inclusive; 1000 is refused on the next check, so 999 is the last
    // slot.
    ASSERT_EQ(RunLine("997# = 3; 998# = 1; 999# = 2; sort # 997 999"), "");
    EXPECT_EQ((std::vector<double>{Hash(997), Hash(998), Hash(999)}), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(RunLine("sort # 997 1000").find("Value out of range"), 0u);
}

TEST_F(ViewCommandsTest, SvxyFillsTheSeriesAndShiftsItUpAndDown) {
    // Fills all 512 list entries with 10 + i * 0.5, so entry 510 is 265 and entry 511 is 265.5.
    ASSERT_EQ(RunLine("svxy 10 0.5"), "");
    EXPECT_EQ(List(0), 10);
    EXPECT_EQ(List(1), 10.5);
    EXPECT_EQ(List(511), 10 + 511 * 0.5);
    EXPECT_EQ(engine_->storedValues.slots[20], 0);  // the slot before the list is not touched
    // "+ 2" moves entries 2 to 510 up one place: entry 2 keeps 11 and so appears twice, and entry
    // 511 takes 265 from entry 510, so the old 265.5 is lost.
    ASSERT_EQ(RunLine("svxy + 2"), "");
    EXPECT_EQ((std::vector<double>{List(1), List(2), List(3), List(511)}), (std::vector<double>{10.5, 11, 11, 265}));
    // "- 2" moves entries 3 to 511 down one place: entry 3 takes 11.5 from entry 4, entry 510
    // takes 265 from entry 511, and entry 511 keeps its 265.
    ASSERT_EQ(RunLine("svxy - 2"), "");
    EXPECT_EQ((std::vector<double>{List(1), List(2), List(3), List(510), List(511)}),
              (std::vector<double>{10.5, 11, 11.5, 265, 265}));
    // Shifting up from 510 only copies entry 510 into entry 511; 511 has no entry above it and is
    // refused, as is a negative start.
    ASSERT_EQ(RunLine("svxy + 510"), "");
    EXPECT_EQ(List(511), 265);
    EXPECT_EQ(RunLine("svxy + 511").find("Value out of range"), 0u);
    EXPECT_EQ(RunLine("svxy - -1").find("Value out of range"), 0u);
}

TEST_F(ViewCommandsTest, UdslSetsAndGetsTwentyByteRecordsOfTheBlock) {
    // Record numbers count from 1, so record 255 occupies the block's last 20 bytes, starting at
    // 254 * 20.
    ASSERT_EQ(RunLine("udsl 255 set 513 7 200 1.5 -2 0.25 1e3"), "");
    // The 5100-byte block holds exactly 255 records of 20 bytes each.
    const std::span<const uint8_t> last(Tables().endSymbols.data() + 254 * 20, 20);
    const uint8_t expected[20] = {0x01, 0x02, 7, 200, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00,
                                  0x00, 0xC0, 0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x7A, 0x44};
    EXPECT_TRUE(std::equal(last.begin(), last.end(), std::begin(expected)));
    // Writing record 255 leaves every byte of the records before it zero.
    EXPECT_TRUE(std::all_of(Tables().endSymbols.begin(), Tables().endSymbols.begin() + 254 * 20,
                            [](uint8_t b) { return b == 0; }));
    // Only the given values change.
    ASSERT_EQ(RunLine("udsl 255 set 9; udsl 255 get 600# 601# 602# 603# 604# 605# 606#"), "");
    EXPECT_EQ((std::vector<double>{Hash(600), Hash(601), Hash(602), Hash(603), Hash(604), Hash(605), Hash(606)}),
              (std::vector<double>{9, 7, 200, 1.5, -2, 0.25, 1000}));
    // Record 1 starts at byte 0 of the block.
    ASSERT_EQ(RunLine("udsl 1 set 1 2 3 4 5 6 7"), "");
    EXPECT_EQ(Tables().endSymbols[0], 1);
    // Record numbers 256 and 0 are refused, and so are a first value too big for the record's word
    // (65536) and a second value too big for its byte (256).
    EXPECT_EQ(RunLine("udsl 256 get 600#").find("Value out of range"), 0u);
    EXPECT_EQ(RunLine("udsl 0 get 600#").find("Value out of range"), 0u);
    EXPECT_EQ(RunLine("udsl 3 set 65536").find("Value out of range"), 0u);
    EXPECT_EQ(RunLine("udsl 3 set 1 256").find("Value out of range"), 0u);
}

TEST_F(ViewCommandsTest, UdslReadsTheDefinitionsADrawingFileBrought) {
    // The test needs Python to build the drawing file, so it is skipped when Python is absent.
    if (!PythonPresent()) GTEST_SKIP() << "no Python to run the drawing writer";
    // Record 7 (bytes 120..139 of the 5100-byte block) as the drawing writer stores it.
    DrawingWriter writer("udsl_lkd");
    // Builds a drawing whose settings block is 5100 bytes long, with record 7's two word bytes,
    // two single bytes and four singles placed at offsets 120 to 139.
    ASSERT_TRUE(writer.Build("LINES", R"({"settings": {"s4": {"length": 5100,
        "bytes": {"120": 52, "121": 18, "122": 9, "123": 250},
        "singles": {"124": 0.75, "128": -4, "132": 2.5, "136": 1e-3}}}, "entities": []})"));
    Drawing drawing;
    SystemVariableImage variables;
    ResetDrawingSettings(variables);
    variables.SetByte(8, 1);  // take the drawing's settings
    UndoRecorder undo;
    // The context uses the fixture's tables, so the load fills the same block that udsl reads
    // afterwards.
    DrawingFileContext context{.drawing = drawing, .variables = variables, .tables = Tables(), .undo = undo,
                               .programFolder = writer.WindowsFolder()};
    LoadRequest request;
    request.fileName = writer.Windows("LINES.LKD");
    ASSERT_EQ(LoadDrawing(context, request), 0);
    ASSERT_EQ(RunLine("udsl 7 get 600# 601# 602# 603# 604# 605# 606#"), "");
    // Bytes 52 and 18 give the word 0x1234 with the low byte first; the last figure is compared as
    // a float because the block stores singles, and 1e-3 is not exact in single precision.
    EXPECT_EQ((std::vector<double>{Hash(600), Hash(601), Hash(602), Hash(603), Hash(604), Hash(605), Hash(606)}),
              (std::vector<double>{0x1234, 9, 250, 0.75, -4, 2.5, static_cast<float>(1e-3)}));
    // Set back into the block, the bytes are the file's.
    const std::array<uint8_t, 5100> loaded = Tables().endSymbols;
    Tables().endSymbols.fill(0);
    // 4660 is 0x1234. Writing the same figures into the zeroed block must give the file's bytes
    // again, which shows that set undoes get, including the rounding of 0.001 to a single.
    ASSERT_EQ(RunLine("udsl 7 set 4660 9 250 0.75 -4 2.5 0.001"), "");
    EXPECT_EQ(Tables().endSymbols, loaded);
}

TEST(LineDefinitionRecords, ReadBackWhatWasWrittenAndRefuseRecordsOutsideTheTable) {
    std::array<uint8_t, 5100> block{};
    // A word, two bytes and four singles, written as record 128.
    const LineDefinition written{0xBEEF, 1, 254, {1.25f, -3, 0, 1e-3f}};
    EXPECT_TRUE(WriteLineDefinition(block, 128, written));
    const std::optional<LineDefinition> read = ReadLineDefinition(block, 128);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->word, 0xBEEF);
    EXPECT_EQ(read->byte2, 254);
    EXPECT_EQ(read->values, written.values);
    // Record 128 starts at 127 * 20 = 2540, and its first byte holds the low byte of the word.
    EXPECT_EQ(block[127 * 20], 0xEF);
    // Records 0 and 256 fall outside the 255-record table, so both reading and writing them fail,
    // while 255 is read.
    EXPECT_FALSE(ReadLineDefinition(block, 0));
    EXPECT_FALSE(ReadLineDefinition(block, 256));
    EXPECT_FALSE(WriteLineDefinition(block, 256, written));
    EXPECT_TRUE(ReadLineDefinition(block, 255));
}

TEST_F(ViewCommandsTest, LayerOffHidesAndOnShowsEachListedLayer) {
    // A layer table laid over the engine's image, so it sees the flags that the layer commands
    // set.
    LayerTable layers(engine_->image);
    const uint32_t before = layers.Word(4);
    // Each listed layer gets the hidden flag added to its word, and its other bits stay as they
    // were; layer 5 was not listed.
    ASSERT_EQ(RunLine("layer off 4 255 0"), "");
    EXPECT_EQ(layers.Word(4), before | layer_flag::kHidden);
    EXPECT_TRUE(layers.Has(255, layer_flag::kHidden));
    EXPECT_TRUE(layers.Has(0, layer_flag::kHidden));
    EXPECT_FALSE(layers.Has(5, layer_flag::kHidden));
    // "layer on 4" clears the flag only on layer 4, so layer 4's word is back to its old value
    // while 255 stays hidden.
    ASSERT_EQ(RunLine("layer on 4"), "");
    EXPECT_EQ(layers.Word(4), before);
    EXPECT_TRUE(layers.Has(255, layer_flag::kHidden));
    EXPECT_EQ(RunLine("layer off 256").find("Value out of range"), 0u);
}

TEST_F(ViewCommandsTest, LayzoomTakesLowerThenUpperAndStoresThemUpperFirst) {
    // Set takes lower then upper, and get gives them back in that same order into 600# and 601#.
    ASSERT_EQ(RunLine("layzoom 7 set 0.5 20; layzoom 7 get 600# 601#"), "");
    EXPECT_EQ(Tables().scaleRanges.ranges[7].lower, 0.5f);
    EXPECT_EQ(Tables().scaleRanges.ranges[7].upper, 20.0f);
    EXPECT_EQ(Hash(600), 0.5);
    EXPECT_EQ(Hash(601), 20);
}

TEST_F(ViewCommandsTest, InfoGdbCountsTheDrawing) {
    // "info gdb" writes the counts into statistics slots of the image: two lines, one circle and
    // three entities in all.
    ASSERT_EQ(RunLine("line 0 0 1 1; line 2 2 3 3; circle 5 5 1; info gdb"), "");
    EXPECT_EQ(engine_->image.Double(statistics_slot::kLine), 2);
    EXPECT_EQ(engine_->image.Double(statistics_slot::kCircle), 1);
    EXPECT_EQ(engine_->image.Double(statistics_slot::kEntities), 3);
}

// Layer 0 counts in real 44 (script number 811), layer 255 in real 299 (1066); an erased entity
// counts on no layer, and a layer emptied since counts 0 again.
TEST_F(ViewCommandsTest, InfoLayerCountsTheEntitiesOfEachLayer) {
    // sv 702 picks the layer that the next entities go on: two lines on layer 3, a circle on 255,
    // and one line on 0.
    ASSERT_EQ(RunLine("sv 702 3; line 0 0 1 1; line 2 2 3 3; sv 702 255; circle 5 5 1; sv 702 0; line 0 0 9 9"), "");
    // The line on layer 1 is undone, so layer 1 should count 0; sv 810 and sv 1067 are preset to 7
    // and 5, so that writes beyond the counted range would show.
    ASSERT_EQ(RunLine("sv 702 1; line 7 7 8 8; ud; sv 810 7; sv 1067 5; info layer"), "");
    ASSERT_EQ(RunLine("A = sv 811; B = sv 812; C = sv 813; D = sv 814; E = sv 1066; G = sv 810; H = sv 1067"), "");
    auto& letter = engine_->variables;
    EXPECT_EQ(letter.Letter('A'), 1) << "layer 0";
    EXPECT_EQ(letter.Letter('B'), 0) << "layer 1 holds only an erased line";
    EXPECT_EQ(letter.Letter('C'), 0) << "layer 2";
    EXPECT_EQ(letter.Letter('D'), 2) << "layer 3";
    EXPECT_EQ(letter.Letter('E'), 1) << "layer 255";
    EXPECT_EQ(letter.Letter('G'), 7) << "the real before layer 0's is not touched";
    EXPECT_EQ(letter.Letter('H'), 5) << "the real after layer 255's is not touched";
    // Once the erase has left layer 3 empty, a fresh "info layer" writes 0 there rather than
    // keeping its old 2.
    ASSERT_EQ(RunLine("sel 1; erase; info layer; D = sv 814"), "");
    EXPECT_EQ(letter.Letter('D'), 0);
}

// The seven figures of the memory status in reals 300..306 (script numbers 1067..1073), in the
// order of the Windows structure; the totals are those "os mem status" gives.
TEST_F(ViewCommandsTest, InfoMemReadsTheMemoryStatusIntoItsSevenReals) {
    // sv 77 is preset to 9 and reads 0 after "info mem"; "os mem status" then fills 600# to 606#
    // for the comparison.
    ASSERT_EQ(RunLine("sv 77 9; info mem; A = sv 77; os mem status 600# 601# 602# 603# 604# 605# 606#"), "");
    EXPECT_EQ(engine_->variables.Letter('A'), 0);
    std::array<double, 7> v{};
    for (int i = 0; i < 7; ++i) v[static_cast<size_t>(i)] = engine_->image.Double(sysvar::kMemoryStatus + i);
    // The figures depend on the machine, so only their bounds and order are checked: the load is a
    // percentage, and each available amount is no more than its total.
    EXPECT_GE(v[0], 0);
    EXPECT_LE(v[0], 100);
    EXPECT_GT(v[1], 0);
    EXPECT_LE(v[2], v[1]);
    EXPECT_GE(v[3], v[1]);
    EXPECT_LE(v[4], v[3]);
    EXPECT_GT(v[5], v[6]);
    EXPECT_GT(v[6], 0);
    EXPECT_EQ(v[1], Hash(601));
    EXPECT_EQ(v[3], Hash(603));
    EXPECT_EQ(v[5], Hash(605));
    EXPECT_EQ(engine_->image.Double(sysvar::kMemoryStatus + 7), 0) << "nothing beyond the seven";
}

TEST(MemoryStatusFigures, ComeFromMeminfoAsTheWindowsFieldsMeanThem) {
    // Kilobytes are multiplied by 1024. Load 75 comes from 100 - 250/1000 * 100; the page-file
    // total is (1000 + 400) * 1024 = 1433600, and the available page file is (250 + 300) * 1024 =
    // 563200; the last two figures stay 0.
    const std::optional<MemoryStatus> status = ParseMemInfo(
        "MemTotal:        1000 kB\nMemFree:          100 kB\nMemAvailable:     250 kB\nBuffers:  20 kB\n"
        "Cached:  30 kB\nSwapTotal:        400 kB\nSwapFree:         300 kB\nHugePages_Total:       0\n");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->Values(), (std::array<double, 7>{75, 1024000, 256000, 1433600, 563200, 0, 0}));
    // Without MemAvailable the free, buffered and cached memory is what can be taken again.
    const auto older = ParseMemInfo("MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 20 kB\nCached: 30 kB\n");
    ASSERT_TRUE(older);
    EXPECT_EQ(older->availablePhysical, 150 * 1024);
    EXPECT_EQ(older->load, 85);
    EXPECT_EQ(older->totalPageFile, older->totalPhysical) << "no swap";
    // A missing MemTotal, a total of 0 and empty text all give no status.
    EXPECT_FALSE(ParseMemInfo("MemFree: 100 kB\n"));
    EXPECT_FALSE(ParseMemInfo("MemTotal: 0 kB\n"));
    EXPECT_FALSE(ParseMemInfo(""));
}

TEST(MemoryStatusFigures, TheAddressSpaceIsTheHighestMappingsPowerOfTwo) {
    // Rounds up to a power of two: 0x7ffd12345000 becomes 2^47, exactly 2^47 stays, one more
    // becomes 2^48, 0xbfff0000 becomes 2^32, and 0 gives no value.
    EXPECT_EQ(AddressSpaceOf(0x7ffd12345000ULL), 140737488355328.0);  // 2^47
    EXPECT_EQ(AddressSpaceOf(0x800000000000ULL), 140737488355328.0);
    EXPECT_EQ(AddressSpaceOf(0x800000000001ULL), 281474976710656.0);
    EXPECT_EQ(AddressSpaceOf(0xbfff0000ULL), 4294967296.0);
    EXPECT_FALSE(AddressSpaceOf(0));
}

TEST_F(ViewCommandsTest, InfoDskGivesFreeAndTotalBytesOfTheCurrentDrive) {
    // Drive 0 is the current drive; 600# gets the free bytes and 601# the total, so free can never
    // exceed total.
    ASSERT_EQ(RunLine("info dsk 0 600# 601#"), "");
    EXPECT_GT(Hash(601), 0);
    EXPECT_GE(Hash(601), Hash(600));
    EXPECT_GE(Hash(600), 0);
    // Drive 27 is refused.
    EXPECT_EQ(RunLine("info dsk 27 600# 601#").find("Value out of range"), 0u);
}

TEST_F(ViewCommandsTest, OsnapAndHcpKeepTheirSettings) {
    // "hcp set 0" leaves the 300 set just before, so get reads 300.
    ASSERT_EQ(RunLine("osnap set 12 3 5; osnap get 600# 601# 602#; hcp set 300; hcp set 0; hcp get 603#"), "");
    EXPECT_EQ(Hash(600), 12);
    EXPECT_EQ(Hash(601), 3);
    EXPECT_EQ(Hash(602), 5);
    EXPECT_EQ(Hash(603), 300);  // 0 leaves the setting alone
    // A first osnap value of 12 is accepted and 13 is refused.
    EXPECT_EQ(RunLine("osnap set 13").find("Value out of range"), 0u);
}

}  // namespace
}  // namespace linework::test
