// The view settings' stored form: the defaults byte for byte, old versions upgraded, short and long
// blocks, records cut short, and agreement with the document writer's record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "shell/shell_parts.h"
#include "shell/view_settings_record.h"
#include "store/containers/mem_reader.h"
#include "store/containers/mem_writer.h"
#include "support/tool_runner.h"
#include "winplat/testing.h"
#include "shell_parts_in_force.h"

namespace {

using lect32::ViewSettings;
using Bytes = std::vector<uint8_t>;

// Written straight after a record, so a test can check that the reader stops exactly at the end of
// the stored block.
constexpr uint16_t kMarker = 0xBEEF;  // a field the record holds after the block
// The value that every colour field holds by default.
constexpr uint32_t kSystem = ViewSettings::kSystemColour;

// The struct's raw bytes in memory, compared whole against expected blocks.
Bytes BytesOf(const ViewSettings& settings) {
    Bytes bytes(sizeof settings);
    std::memcpy(bytes.data(), &settings, sizeof settings);
    return bytes;
}

// The settings of the test program's reader, which reading a record must leave alone.
ViewSettings ReadersSettings() { return lect32::ShellPartsInForce().viewSettings; }

// Little-endian, so 520 is pushed as 0x08 and then 0x02.
void PutWord(Bytes& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Version, length, then 'block' (which may be shorter or longer than the length says).
Bytes Record(uint8_t version, uint16_t length, const Bytes& block) {
    // One version byte and a two-byte length make a three-byte header before the block.
    Bytes out{version};
    PutWord(out, length);
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

// What the settings write, at the current version.
Bytes Written(const ViewSettings& settings) {
    // End is expected to return 0 after a whole write.
    lect32::MemWriter out;
    out.Begin();
    EXPECT_TRUE(lect32::WriteViewSettings(out, settings));
    EXPECT_EQ(out.End(), 0);
    // Sized from the writer's length. CopyTo must report that same count, so nothing is left
    // behind.
    Bytes written(out.GetLength());
    EXPECT_EQ(out.CopyTo(written.data()), written.size());
    return written;
}

// Loads into the caller's reader so the caller can go on reading from it afterwards, for example
// the marker.
bool Read(const Bytes& record, ViewSettings* out, lect32::MemReader& in) {
    EXPECT_EQ(in.LoadFromMemory(record.data(), static_cast<uint32_t>(record.size())), 1);
    return lect32::ReadViewSettings(in, out);
}

bool Read(const Bytes& record, ViewSettings* out) {
    lect32::MemReader in;
    return Read(record, out, in);
}

// A block whose every byte differs from the defaults' and from its neighbours'.
Bytes Pattern(size_t size) {
    Bytes bytes(size);
    // Every byte has its top bit set. For example, bytes 0, 1 and 2 are 0x80, 0x87 and 0x8E:
    // neighbours differ by 7 modulo 127.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(0x80 | (i * 7 % 127));
    return bytes;
}

class ViewSettingsRecordTest : public ::testing::Test {
protected:
    // Puts the reader's own settings back to defaults after each test, so one test's changes never
    // reach the next.
    void TearDown() override { lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings(); }
    // Catches the debug output in which a refused read leaves its message.
    winplat::testing::DebugCapture refusals_;
};

// --- the defaults, over the raw bytes

struct Field {
    // The byte offset within the 520-byte block.
    size_t offset;
    size_t width;  // 1, 2 or 4 bytes, little-endian
    uint32_t value;
};

// A font takes 7 bytes: an index of 0xFFFF, two zero words and a zero byte. That is why the fonts
// below follow each other every 7 bytes.
void AddFont(std::vector<Field>& fields, size_t offset) {
    fields.insert(fields.end(),
                  {{offset, 2, 0xFFFF}, {offset + 2, 2, 0}, {offset + 4, 2, 0}, {offset + 6, 1, 0}});
}

// Fields of one width and value, back to back. For example, 8 four-byte colours from offset 15 end
// at 47, where the next field starts.
void AddRun(std::vector<Field>& fields, size_t offset, size_t count, size_t width, uint32_t value) {
    for (size_t i = 0; i < count; ++i) fields.push_back({offset + i * width, width, value});
}

// The defaults field by field, in byte order, so the test can check that no byte is skipped or
// repeated.
std::vector<Field> DefaultFields() {
    std::vector<Field> fields = {{0, 1, 0x15}, {1, 2, 640}, {3, 2, 480}, {5, 1, 2}, {6, 2, 0xFFFF}};
    AddFont(fields, 8);
    AddRun(fields, 15, 8, 4, kSystem);
    fields.insert(fields.end(), {{47, 1, 3}, {48, 1, 1}});
    AddFont(fields, 49);
    AddRun(fields, 56, 6, 4, kSystem);
    fields.push_back({80, 1, 3});
    AddFont(fields, 81);
    AddFont(fields, 88);
    AddRun(fields, 95, 4, 4, kSystem);
    fields.insert(fields.end(), {{111, 1, 5},
                                 {112, 1, 3},
                                 {113, 2, 0xFFFF},
                                 {115, 4, kSystem},
                                 {119, 1, 9},
                                 {120, 1, 2},
                                 {121, 1, 3},
                                 {122, 2, 30},
                                 {124, 4, kSystem},
                                 {128, 4, kSystem},
                                 {132, 1, 31},
                                 {133, 1, 3},
                                 {134, 2, 0xFFFF}});
    // Eight fonts from 136 at 7 bytes each end at 192.
    for (size_t font = 0; font < 8; ++font) AddFont(fields, 136 + 7 * font);
    AddRun(fields, 192, 13, 4, kSystem);
    fields.push_back({244, 1, 9});
    // 64 zero four-byte fields cover the 256-byte title, bytes 245 through 500.
    AddRun(fields, 245, 64, 4, 0);  // the empty title
    fields.insert(fields.end(), {{501, 1, 0x16},
                                 {502, 4, kSystem},
                                 {506, 2, 150},
                                 {508, 2, 0},
                                 {510, 4, 0},
                                 {514, 2, 0xFFFF},
                                 {516, 2, 0xFFFF},
                                 {518, 2, 0xFFFF}});
    return fields;
}

// Assembles the value little-endian, for example bytes 0x80, 0x02 at width 2 give 640.
uint32_t ValueAt(const Bytes& bytes, const Field& field) {
    uint32_t value = 0;
    for (size_t i = 0; i < field.width; ++i)
        value |= static_cast<uint32_t>(bytes[field.offset + i]) << (8 * i);
    return value;
}

// An empty stored block is the defaults: every one of the 520 bytes is checked.
TEST_F(ViewSettingsRecordTest, AnEmptyBlockReadsAsTheDefaultsByteForByte) {
    // The reader's own settings get a non-default width, so the test can see that reading neither
    // takes them in nor changes them.
    ViewSettings changed;
    changed.width = 1;
    lect32::ShellPartsInForce().viewSettings = changed;
    ViewSettings read;
    // A non-default height in the out block, so the read must overwrite it with the default rather
    // than leave it.
    read.height = 2;
    // Version 5 with length 0: nothing is stored, so every byte must come from the defaults.
    ASSERT_TRUE(Read(Record(5, 0, {}), &read));
    const Bytes bytes = BytesOf(read);

    const std::vector<Field> fields = DefaultFields();
    size_t next = 0;  // the table covers the block without a gap
    for (const Field& field : fields) {
        ASSERT_EQ(field.offset, next) << "the table skips or repeats a byte";
        next += field.width;
        EXPECT_EQ(ValueAt(bytes, field), field.value) << "offset " << field.offset;
    }
    // 520 is the whole block, so the table ends exactly at its end.
    EXPECT_EQ(next, 520u);
    EXPECT_EQ(BytesOf(ReadersSettings()), BytesOf(changed)) << "reading left the reader's own settings alone";
}

// --- versions

struct UpgradeCase {
    uint8_t version;
    const char* title;
    uint8_t switches;
};

TEST_F(ViewSettingsRecordTest, OlderVersionsLoseTheTitleOrGainTheSwitches) {
    // In these cases, versions 0 and 1 drop the stored title, versions up to 4 OR 0x16 into the
    // switches, and versions 5 and 6 keep both as stored.
    const UpgradeCase cases[] = {
        {0, "", 0x01 | 0x16},      {1, "", 0x01 | 0x16}, {2, "Kniha", 0x01 | 0x16},
        {4, "Kniha", 0x01 | 0x16}, {5, "Kniha", 0x01},   {6, "Kniha", 0x01},
    };
    ViewSettings stored;
    // Six bytes: the five letters and their terminator.
    std::memcpy(stored.title, "Kniha", 6);
    stored.switches = 0x01;
    stored.width = 800;
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version));
        ViewSettings read;
        ASSERT_TRUE(Read(Record(c.version, 520, BytesOf(stored)), &read));
        EXPECT_STREQ(read.title, c.title);
        EXPECT_EQ(+read.switches, c.switches);
        EXPECT_EQ(+read.width, 800) << "the rest of the block is kept";
    }
}

// --- lengths

TEST_F(ViewSettingsRecordTest, AShortBlockKeepsTheDefaultsBehindItAndALongOneIsCutAt520Bytes) {
    // Lengths around the title's start at 245, just past its end at 500, and around 520.
    const size_t lengths[] = {0, 1, 100, 245, 500, 501, 519, 520, 521, 600};
    const Bytes defaults = BytesOf(ViewSettings());
    for (const size_t length : lengths) {
        SCOPED_TRACE(length);
        Bytes record = Record(5, static_cast<uint16_t>(length), Pattern(length));
        // For a length of 600 the 80 extra bytes lie before the marker, so finding the marker
        // shows that they were skipped, not read into the settings.
        PutWord(record, kMarker);
        lect32::MemReader in;
        ViewSettings read;
        ASSERT_TRUE(Read(record, &read, in));

        Bytes expected = defaults;
        const Bytes stored = Pattern(length);
        // Only the first min(length, 520) stored bytes replace defaults; for example, 100
        // overwrites bytes 0 to 99, and 600 stops at 520.
        for (size_t i = 0; i < std::min<size_t>(length, 520); ++i) expected[i] = stored[i];
        expected[500] = 0;  // the title's last byte ends it whatever was stored
        EXPECT_EQ(BytesOf(read), expected);
        uint16_t next = 0;
        // ReadWord returns 1 when the word was read.
        EXPECT_EQ(in.ReadWord(next), 1);
        EXPECT_EQ(next, kMarker) << "the reader stands right after the stored block";
    }
}

TEST_F(ViewSettingsRecordTest, ATitleFillingAll256BytesIsEndedInItsLastByte) {
    ViewSettings stored;
    // All 256 title bytes are 'x', with no terminator.
    std::memset(stored.title, 'x', sizeof stored.title);
    stored.switches = 0x20;
    ViewSettings read;
    ASSERT_TRUE(Read(Record(5, 520, BytesOf(stored)), &read));
    // 255 letters: the 256th byte was replaced by the terminator.
    EXPECT_EQ(std::string(read.title), std::string(255, 'x'));
    EXPECT_EQ(+read.switches, 0x20) << "the byte after the title is its own";
}

// --- records cut short

struct CutCase {
    const char* what;
    Bytes record;
};

TEST_F(ViewSettingsRecordTest, ARecordCutShortIsRefusedAndChangesNothing) {
    // Each record ends before its header or its stated block is complete.
    const CutCase cases[] = {
        {"empty", {}},
        {"version only", {5}},
        {"length cut", {5, 0x08}},
        {"one byte short of 520", Record(5, 520, Pattern(519))},
        {"one byte short of a short block", Record(5, 100, Pattern(99))},
        {"the tail of a long block missing", Record(5, 600, Pattern(599))},
    };
    // The reader's own settings hold a non-default width, which a refused read must leave in
    // place.
    ViewSettings global;
    global.width = 1234;
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        lect32::ShellPartsInForce().viewSettings = global;
        ViewSettings out;
        // A refused read leaves the out block as passed: the height stays 77 and the width keeps
        // its constructed default of 640.
        out.height = 77;
        // Emptied for each case, so the check finds only this case's message.
        refusals_.clear();
        EXPECT_FALSE(Read(c.record, &out));
        EXPECT_TRUE(refusals_.contains("lect32: view settings")) << refusals_.text();
        EXPECT_EQ(BytesOf(ReadersSettings()), BytesOf(global));
        EXPECT_EQ(+out.height, 77);
        EXPECT_EQ(+out.width, 640);
    }
}

TEST_F(ViewSettingsRecordTest, ARecordEndingExactlyWithTheBlockIsWhole) {
    for (const uint16_t length : {uint16_t{100}, uint16_t{520}, uint16_t{600}}) {
        SCOPED_TRACE(length);
        lect32::MemReader in;
        // With no out block the stored bytes are still consumed, so nothing remains in the reader.
        EXPECT_TRUE(Read(Record(5, length, Pattern(length)), nullptr, in));
        EXPECT_EQ(in.remaining(), 0u) << "passed whole without an out block";
    }
}

// --- writing

TEST_F(ViewSettingsRecordTest, WrittenAtVersion5AndFullLengthAndReadBack) {
    // Non-default width, switches, title and one cursor, so the round trip carries real values.
    ViewSettings settings;
    settings.width = 1024;
    settings.switches = 0x21;
    std::memcpy(settings.title, "N\xE1zev", 6);
    settings.cursorIds[2] = 7;
    const Bytes written = Written(settings);
    // Three header bytes plus the 520-byte block.
    ASSERT_EQ(written.size(), 523u);
    EXPECT_EQ(written[0], 5);
    EXPECT_EQ(written[1], 0x08);  // 520, little-endian
    EXPECT_EQ(written[2], 0x02);
    EXPECT_EQ(Bytes(written.begin() + 3, written.end()), BytesOf(settings));

    ViewSettings read;
    ASSERT_TRUE(Read(written, &read));
    EXPECT_EQ(BytesOf(read), BytesOf(settings));
}

// --- the document writer's record

// The record the writer makes for the values, as bytes (its stdout, in hex).
Bytes WritersRecord(const std::string& arguments) {
    // Puts the writer's package folder, passed as argv[1], on Python's path and prints the record
    // in hex.
    const std::string script =
        "import sys; sys.path.insert(0, sys.argv[1]); from lcnwriter import viewsettings; "
        "print(viewsettings.record(" +
        arguments + ").bytes().hex())";
    // -B stops Python writing bytecode files.
    const tool_runner::Outcome outcome =
        tool_runner::capture(std::string(PYTHON_EXECUTABLE) + " -B -c \"" + script + "\" " +
                             tool_runner::quoted(LCNWRITER_PARENT));
    EXPECT_TRUE(outcome.ok()) << outcome.output;
    Bytes bytes;
    // Two hex digits per byte, stopping at the newline; for example "050802" gives 5, 8 and 2.
    for (size_t i = 0; i + 1 < outcome.output.size() && outcome.output[i] != '\n'; i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(outcome.output.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

TEST_F(ViewSettingsRecordTest, TheDocumentWritersRecordReadsAsItsValuesAndOursIsTheSame) {
    // Skips rather than fails when Python cannot be run.
    if (!tool_runner::run(std::string(PYTHON_EXECUTABLE) + " -c pass")) {
        GTEST_SKIP() << "python3 is missing: the writer's record cannot be made";
    }
    const Bytes current =
        WritersRecord("{'width': 800, 'title': 'Kniha', 'switches': 1, 'cursors': [1, 2, 3]}, 5");
    ViewSettings read;
    ASSERT_TRUE(Read(current, &read));
    EXPECT_EQ(+read.width, 800);
    EXPECT_STREQ(read.title, "Kniha");
    EXPECT_EQ(+read.switches, 1);
    EXPECT_EQ(+read.cursorIds[2], 3);

    // Writing back what was read must reproduce the writer's bytes exactly.
    EXPECT_EQ(Written(read), current);

    // An old record cut after the switches: the title goes, the switches gain their bits, and what
    // lies past the stored length (the tool bar thickness) is the default.
    const Bytes old = WritersRecord("{'title': 'Kniha', 'switches': 1, 'userToolbarThickness': 9}, 1, 502");
    // Three header bytes plus the 502 stored bytes.
    ASSERT_EQ(old.size(), 505u);
    ASSERT_TRUE(Read(old, &read));
    EXPECT_STREQ(read.title, "");
    // The stored 0x01 with 0x16 added gives 0x17.
    EXPECT_EQ(+read.switches, 0x17);
    // 150 is the default stored at offset 506.
    EXPECT_EQ(+read.userToolbarThickness, 150);
}

}  // namespace
