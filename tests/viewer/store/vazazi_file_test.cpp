/*
 * Tests the record file class against its raw bytes on disk. They cover the exact layout of a new
 * file, how type numbers map to directory slots, and where records go when they are written,
 * rewritten larger or smaller, and deleted. They also check how damaged, cut or changed files are
 * refused. The fixture keeps one file in a scratch folder, reached through a Windows-style path
 * for the class and a host path for reading raw bytes, and its write and read helpers wrap
 * MemWriter and MemReader. Most tests end by passing the raw bytes to checkInvariants, which also
 * returns layout figures such as the data length, the gap before the first record and the table
 * bounds. Tests that depend on when the file is looked at again run under a virtual clock.
 */
#include "store/records/vazazi_file.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>

#include "store/records/vazazi_header.h"
#include "vazazi_test_support.h"
#include "winplat/testing.h"

namespace {

using lect32::MemReader;
using lect32::MemWriter;
using lect32::RecordFlags;
using lect32::VazaziFile;
using namespace vazazi_test;

// Bytes are seed + 31·i modulo 256, so seed 1 gives 1, 32, 63 and so on. Different seeds give
// different bodies, so a record read from the wrong place shows up.
std::vector<uint8_t> pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 31);
    return bytes;
}

class VazaziFileTest : public ::testing::Test {
protected:
    // Null flags leave the defaults in place, which read back as version 1; the helper returns
    // true only when WriteRecord returns 1.
    bool write(int table, int16_t index, const std::vector<uint8_t>& body, const RecordFlags* flags = nullptr) {
        MemWriter writer;
        fill(writer, body);
        return file.WriteRecord(table, index, writer, flags) == 1;
    }
    // A failed read returns an empty vector, the same as an empty body, so tests that expect a
    // failure pass ok and check it.
    std::vector<uint8_t> read(VazaziFile& from, int table, int16_t index, bool* ok = nullptr) {
        MemReader reader;
        const bool done = from.ReadRecord(table, index, reader) == 1;
        if (ok) *ok = done;
        return done ? contents(reader) : std::vector<uint8_t>{};
    }
    // The scratch folder gives two names for one file: the host path for std::filesystem and
    // streams, and the Windows-style path for VazaziFile.
    std::vector<uint8_t> bytes() const { return fileBytes(scratch.host("doc.lcn")); }
    std::string path() const { return scratch.windows("doc.lcn"); }
    // Create reports success with 0, while Open, reads and writes report it with 1.
    void create() { ASSERT_EQ(file.Create(path().c_str(), 1), 0); }

    ScratchFolder scratch;
    VazaziFile file;
};

// The size works out as 266 header bytes plus a 22-byte table header, then 150 entries of 14 bytes
// for table 1: 288 + 2100 = 2388. With table 2 empty, the data starts right there.
TEST_F(VazaziFileTest, ANewFileIsExactlyItsHeadersAndAnEmptyTable) {
    create();
    const auto b = bytes();
    ASSERT_EQ(b.size(), 2388u);
    const uint8_t head[] = {'V', 'A', 'Z', 'A', 'Z', 'I', 20, 4, 0, 1, 'd', 'o', 'c', 0};
    EXPECT_EQ(std::memcmp(b.data(), head, sizeof head), 0);
    for (size_t i = 13; i < 266; ++i) ASSERT_EQ(b[i], 0) << "title padding at " << i;
    // These are little-endian 16-bit fields: capacity 150, bound 141, numbered count 0 and a
    // reserved word, followed by the entry size 14 and the record header size 9.
    const uint8_t table[22] = {150, 0, 141, 0, 0, 0, 0, 0, 14, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(b.data() + 266, table, sizeof table), 0);
    for (size_t i = 288; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << "table 1 at " << i;
    EXPECT_EQ(file.dataStart(), 2388u);
    EXPECT_TRUE(file.IsOpen());
}

struct TitleCase {
    const char* name;
    const char* title;
};

// The title is the file name up to its first dot, with the first letter kept and the rest
// lower-cased in cp1250; a name with no dot gives the built-in untitled text.
TEST_F(VazaziFileTest, TitleComesFromTheFileName) {
    const TitleCase cases[] = {
        {"MyDoc.LCN", "Mydoc"},
        {"ABC.def.lcn", "Abc"},
        {"X.lcn", "X"},
        {"\xC8\x8ASKA.lcn", "\xC8\x9Aska"},  // ČŠKA: cp1250 lower-casing after the first letter
        {"nodot", "Beze jm\xE9na"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VazaziFile f;
        ASSERT_EQ(f.Create(scratch.windows(c.name).c_str(), 1), 0);
        char title[256];
        f.GetTitle(title);
        EXPECT_STREQ(title, c.title);
    }
}

// Type 5 is turned into a table 1 index with GetDirectorySlot, while WriteRecordByType maps type 3
// itself.
TEST_F(VazaziFileTest, TypedRecordsRoundTripThroughTheDirectory) {
    create();
    ASSERT_TRUE(write(1, VazaziFile::GetDirectorySlot(5, 0), pattern(300, 1)));
    MemWriter w;
    fill(w, pattern(40, 9));
    // The second field is the version that reader.version() gives back; a first field of 0 stores
    // the body plain.
    const RecordFlags properties{0, 10};
    ASSERT_EQ(file.WriteRecordByType(3, 0, w, &properties), 1);

    VazaziFile again;
    ASSERT_EQ(again.Open(path().c_str(), false), 1);
    MemReader reader;
    ASSERT_EQ(again.ReadRecordByType(3, 7, reader), 1) << "the sub-index of other types is ignored";
    EXPECT_EQ(contents(reader), pattern(40, 9));
    EXPECT_EQ(reader.version(), 10);
    EXPECT_EQ(reader.form(), lect32::BodyForm::Plain);
    ASSERT_EQ(again.ReadRecordByType(5, 0, reader), 1);
    EXPECT_EQ(contents(reader), pattern(300, 1));
    EXPECT_EQ(reader.version(), 1) << "default flags";
    checkInvariants(bytes());
}

// Type 0 takes its sub-index 0 to 127 as the slot. Types 1 to 7 take 127 plus the type and types 9
// to 14 take 126 plus the type, so 7 gives 134 and 14 gives 140, with the sub-index ignored. Type
// 8, 15, -1 and an out-of-range sub-index give 0xFFFF.
TEST_F(VazaziFileTest, DirectorySlots) {
    const int cases[][3] = {{0, 0, 0},     {0, 127, 127}, {0, 128, 0xFFFF}, {0, -1, 0xFFFF}, {1, 0, 128},
                            {7, 99, 134},  {8, 0, 0xFFFF}, {9, 0, 135},     {14, 0, 140},    {15, 0, 0xFFFF},
                            {-1, 0, 0xFFFF}};
    for (const auto& c : cases) EXPECT_EQ(VazaziFile::GetDirectorySlot(c[0], c[1]), c[2]) << c[0] << "/" << c[1];

    create();
    const auto before = bytes();
    MemReader reader;
    MemWriter writer;
    fill(writer, pattern(10, 1));
    // Types with no slot must neither read nor write, and the file's bytes must stay as they were.
    EXPECT_EQ(file.ReadRecordByType(8, 0, reader), 0);
    EXPECT_EQ(file.ReadRecordByType(15, 0, reader), 0);
    EXPECT_EQ(file.WriteRecordByType(8, 0, writer), 0);
    EXPECT_EQ(file.WriteRecordByType(15, 0, writer), 0);
    EXPECT_EQ(bytes(), before) << "no slot, no change";
}

TEST_F(VazaziFileTest, RewritingSmallerKeepsThePlaceWithSlackOrTruncates) {
    create();
    ASSERT_TRUE(write(1, 1, pattern(500, 1)));
    ASSERT_TRUE(write(1, 2, pattern(500, 2)));
    const size_t sizeBefore = bytes().size();
    ASSERT_TRUE(write(1, 1, pattern(100, 3)));  // the first record: slack
    EXPECT_EQ(bytes().size(), sizeBefore);
    ASSERT_TRUE(write(1, 2, pattern(100, 4)));  // the last record: the file shrinks
    EXPECT_EQ(bytes().size(), sizeBefore - 400);
    const auto layout = checkInvariants(bytes());
    // Record 1 keeps its 509-byte place (9 header, 100 body, 400 slack), and record 2 now takes
    // 109 bytes, so the data is 618 bytes long.
    EXPECT_EQ(layout.dataLength, 500u + 9 + 100 + 9);
    EXPECT_EQ(read(file, 1, 1), pattern(100, 3));
    EXPECT_EQ(read(file, 1, 2), pattern(100, 4));
}

// Record 2 then needs 209 bytes, more than its 59-byte place but within the 400 bytes of slack
// after record 1.
TEST_F(VazaziFileTest, RewritingBiggerUsesANeighboursSlack) {
    create();
    ASSERT_TRUE(write(1, 1, pattern(500, 1)));
    ASSERT_TRUE(write(1, 2, pattern(50, 2)));
    ASSERT_TRUE(write(1, 3, pattern(50, 3)));
    ASSERT_TRUE(write(1, 1, pattern(100, 4)));  // leaves 400 bytes of slack behind record 1
    const size_t size = bytes().size();
    ASSERT_TRUE(write(1, 2, pattern(200, 5)));  // too big for its place: goes into record 1's slack
    EXPECT_EQ(bytes().size(), size) << "no growth: the slack took it";
    checkInvariants(bytes());
    EXPECT_EQ(read(file, 1, 2), pattern(200, 5));
    EXPECT_EQ(read(file, 1, 3), pattern(50, 3));
}

// Writing index 5 of table 2 creates entries 0 to 5. The six 14-byte entries need room where the
// data starts, so the records there are moved, and reopening shows them intact.
TEST_F(VazaziFileTest, NumberedIndexFiveGrowsTableTwoAndMovesTheFirstRecords) {
    create();
    ASSERT_TRUE(write(1, 0, pattern(20, 1)));
    ASSERT_TRUE(write(1, 1, pattern(20, 2)));
    ASSERT_TRUE(write(2, 5, pattern(70, 3)));
    EXPECT_EQ(file.GetNumberedRecordCount(), 6);
    const auto layout = checkInvariants(bytes());
    EXPECT_EQ(layout.count2, 6);
    // Entries 0 to 4 exist but hold no record.
    EXPECT_FALSE(file.HasRecord(4));
    EXPECT_TRUE(file.HasRecord(5));
    VazaziFile again;
    ASSERT_EQ(again.Open(path().c_str(), false), 1);
    EXPECT_EQ(read(again, 1, 0), pattern(20, 1));
    EXPECT_EQ(read(again, 1, 1), pattern(20, 2));
    EXPECT_EQ(read(again, 2, 5), pattern(70, 3));
    EXPECT_EQ(again.CountUsedNumberedRecords(), 1);
}

TEST_F(VazaziFileTest, DeletingFirstMiddleAndLastRecords) {
    create();
    // The bodies are 100 to 103 bytes, each behind a 9-byte header.
    for (int16_t i = 0; i < 4; ++i) ASSERT_TRUE(write(1, i, pattern(100 + i, uint8_t(i))));
    const size_t full = bytes().size();
    ASSERT_EQ(file.DeleteRecord(1, 3), 1);  // last: the file shrinks
    // Record 3 took 103 + 9 = 112 bytes at the end of the file.
    EXPECT_EQ(bytes().size(), full - 112);
    ASSERT_EQ(file.DeleteRecord(1, 0), 1);  // first: joins the gap
    // Record 0's 109 bytes (100 + 9) become the free gap before the first record.
    EXPECT_EQ(checkInvariants(bytes()).gap, 109u);
    ASSERT_EQ(file.DeleteRecord(1, 1), 1);  // now first again
    ASSERT_TRUE(write(1, 5, pattern(30, 5)));  // into the gap's end
    checkInvariants(bytes());
    // A second delete of the same slot fails, and so does a slot past table 1's capacity of 150;
    // both return 0.
    EXPECT_EQ(file.DeleteRecord(1, 1), 0) << "already deleted";
    EXPECT_EQ(file.DeleteRecord(1, 200), 0);
    EXPECT_EQ(read(file, 1, 2), pattern(102, 2));
    EXPECT_EQ(read(file, 1, 5), pattern(30, 5));
}

// Record 1's freed place is added to record 0's, so record 7 can go there rather than at the end,
// and record 2 must not move.
TEST_F(VazaziFileTest, DeletingAMiddleRecordGivesItsSpaceToThePredecessor) {
    create();
    for (int16_t i = 0; i < 3; ++i) ASSERT_TRUE(write(1, i, pattern(100, uint8_t(i))));
    ASSERT_EQ(file.DeleteRecord(1, 1), 1);
    checkInvariants(bytes());
    ASSERT_TRUE(write(1, 7, pattern(150, 7)));  // fits in the predecessor's slack
    checkInvariants(bytes());
    EXPECT_EQ(read(file, 1, 7), pattern(150, 7));
    EXPECT_EQ(read(file, 1, 2), pattern(100, 2));
}

TEST_F(VazaziFileTest, AMovedRecordZeroesItsOldHeader) {
    create();
    ASSERT_TRUE(write(1, 0, pattern(10, 1)));
    ASSERT_TRUE(write(1, 1, pattern(10, 2)));
    ASSERT_TRUE(write(1, 2, pattern(10, 4)));
    // Each 10-byte record takes 19 bytes, so record 1 starts 19 bytes after the data start.
    const uint32_t oldOffset = file.dataStart() + 19;  // record 1 follows record 0
    ASSERT_TRUE(write(1, 1, pattern(200, 3)));           // no slack anywhere: appended
    const auto b = bytes();
    // All 9 bytes of the header left at the old place must be zero.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(b[oldOffset + i], 0) << i;
    checkInvariants(b);
}

// Slot 3 of table 1 is free, table 2 has no entries yet, 150 is past table 1's capacity and there
// is no table 3. Each of these failures must still give the use count back.
TEST_F(VazaziFileTest, ReadingFreeOrOutOfRangeSlotsFails) {
    create();
    bool ok = true;
    read(file, 1, 3, &ok);
    EXPECT_FALSE(ok);
    read(file, 2, 0, &ok);
    EXPECT_FALSE(ok);
    read(file, 1, 150, &ok);
    EXPECT_FALSE(ok);
    read(file, 3, 0, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(file.useCount(), 0);
}

// The bound is one past the highest slot written. Slot 145 lies between the old bound 141 and the
// capacity 150 and raises the bound to 146; a lower write leaves it.
TEST_F(VazaziFileTest, TableOneBoundGrowsWithTheHighestSlot) {
    create();
    ASSERT_TRUE(write(1, 145, pattern(5, 1)));
    EXPECT_EQ(checkInvariants(bytes()).bound1, 146);
    EXPECT_TRUE(file.HasRecord(145, 1));
    ASSERT_TRUE(write(1, 3, pattern(5, 1)));
    EXPECT_EQ(checkInvariants(bytes()).bound1, 146);
}

// The first free numbered entry is returned, and a new one is appended only when none is free.
// Entry 0 is made and stays free until written. Once slot 3 is written, entries 1 and 2 exist and
// are free, so 1 comes back.
TEST_F(VazaziFileTest, AllocateNumberedSlotReusesFreeEntriesFirst) {
    create();
    EXPECT_EQ(file.AllocateNumberedSlot(), 0);
    EXPECT_EQ(file.GetNumberedRecordCount(), 1);
    EXPECT_EQ(file.AllocateNumberedSlot(), 0) << "still free";
    ASSERT_TRUE(write(2, 0, pattern(5, 1)));
    EXPECT_EQ(file.AllocateNumberedSlot(), 1);
    ASSERT_TRUE(write(2, 3, pattern(5, 1)));
    EXPECT_EQ(file.AllocateNumberedSlot(), 1);
    checkInvariants(bytes());
}

// The index is a table 2 index, and the result is an offset from the start of the file; a missing
// record gives 0 and sets the length to 0.
TEST_F(VazaziFileTest, LocateRecordBodyGivesTheAbsoluteOffsetOfPlainBodies) {
    create();
    ASSERT_TRUE(write(2, 0, pattern(64, 1)));
    uint32_t length = 0;
    const uint32_t at = file.LocateRecordBody(0, &length);
    ASSERT_NE(at, 0u);
    EXPECT_EQ(length, 64u);
    const auto b = bytes();
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + at, b.begin() + at + 64), pattern(64, 1));
    EXPECT_EQ(file.LocateRecordBody(1, &length), 0u);
    EXPECT_EQ(length, 0u);
}

// A record's header is read once: bytes changed behind the file's back, with its size and write
// time kept, go unseen. A changed stamp is looked at once the clock moved on: then the file is
// read again and they are seen.
TEST_F(VazaziFileTest, ARecordHeaderIsReadOnceUntilTheFileChanges) {
    // The virtual clock decides when the file's size and time are looked at again.
    winplat::testing::VirtualClock clock;
    create();
    ASSERT_TRUE(write(2, 0, pattern(64, 1)));
    uint32_t length = 0;
    const uint32_t at = file.LocateRecordBody(0, &length);
    ASSERT_NE(at, 0u);
    const auto host = scratch.host("doc.lcn");
    const auto written = std::filesystem::last_write_time(host);
    {
        std::fstream patch(host, std::ios::in | std::ios::out | std::ios::binary);
        // The record header sits 9 bytes before the body, and its byte 4 holds the slot it names.
        patch.seekp(at - 9 + 4);
        patch.put('\x07');  // the header now names slot 7
    }
    // Putting back the old write time leaves size and time as the file last showed them, so
    // nothing reveals the change.
    std::filesystem::last_write_time(host, written);
    clock.advance(1);
    EXPECT_EQ(file.LocateRecordBody(0, &length), at) << "the header was not read again";
    EXPECT_EQ(read(file, 2, 0), pattern(64, 1));
    // The time now differs, but within the same tick it is not looked at.
    std::filesystem::last_write_time(host, written + std::chrono::seconds(1));
    EXPECT_EQ(file.LocateRecordBody(0, &length), at) << "no look at the file within the same tick";
    clock.advance(1);
    EXPECT_EQ(file.LocateRecordBody(0, &length), 0u) << "a changed file is read again";
    bool ok = true;
    read(file, 2, 0, &ok);
    EXPECT_FALSE(ok);
}

// Records read back inside the access that grew the file: what the file's size was when last
// looked at no longer holds after a write.
TEST_F(VazaziFileTest, RecordsWrittenInsideAnAccessReadBackInIt) {
    winplat::testing::VirtualClock clock;
    create();
    ASSERT_EQ(file.BeginAccess(), 1);
    ASSERT_TRUE(write(2, 0, pattern(100, 1)));
    // This body and the compressed one grow the file well past the size it had when the access
    // began.
    ASSERT_TRUE(write(2, 1, pattern(5000, 2)));
    MemWriter writer;
    fill(writer, pattern(90000, 3));
    ASSERT_TRUE(writer.Compress());
    const RecordFlags compressed{1, 1};
    ASSERT_EQ(file.WriteRecord(2, 2, writer, &compressed), 1);
    EXPECT_EQ(read(file, 2, 1), pattern(5000, 2));
    EXPECT_EQ(read(file, 2, 2), pattern(90000, 3));
    file.EndAccess();
    EXPECT_EQ(read(file, 2, 2), pattern(90000, 3)) << "and outside it";
}

// A file cut short behind the document's back, before the clock moves on, is not looked at
// again: the records still inside it read, the one cut reads nothing. Once the clock moved on
// the cut is seen, and the same holds.
TEST_F(VazaziFileTest, ARecordCutShortOnDiskReadsNothing) {
    winplat::testing::VirtualClock clock;
    create();
    ASSERT_TRUE(write(2, 0, pattern(300, 1)));
    ASSERT_TRUE(write(2, 1, pattern(300, 2)));
    const auto host = scratch.host("doc.lcn");
    // Dropping the last byte cuts into table 2's record 1, the last one written, while record 0
    // stays whole.
    std::filesystem::resize_file(host, std::filesystem::file_size(host) - 1);
    for (int look = 0; look < 2; ++look) {
        SCOPED_TRACE(look ? "after the look" : "before the look");
        bool ok = true;
        EXPECT_EQ(read(file, 2, 1, &ok), std::vector<uint8_t>{});
        EXPECT_FALSE(ok);
        EXPECT_EQ(read(file, 2, 0), pattern(300, 1));
        // The second pass runs after the clock moved on, so the size is looked at again, and the
        // results must be the same.
        clock.advance(1);
    }
}

// A packed body cannot be used in place: LocateRecordBody gives 0 and resets the length, while
// export and ReadRecord both give the expanded bytes.
TEST_F(VazaziFileTest, CompressedBodiesAreExpandedOnExportAndNeverLocatedInPlace) {
    create();
    const auto original = pattern(150000, 3);
    MemWriter writer;
    fill(writer, original);
    ASSERT_TRUE(writer.Compress());
    const RecordFlags compressed{1, 1};
    ASSERT_EQ(file.WriteRecord(2, 4, writer, &compressed), 1);
    uint32_t length = 99;
    EXPECT_EQ(file.LocateRecordBody(4, &length), 0u) << "packed bytes are no picture to load in place";
    EXPECT_EQ(length, 0u);
    ASSERT_EQ(file.ExportRecordToFile(4, scratch.windows("expanded.bin").c_str()), 1);
    EXPECT_EQ(fileBytes(scratch.host("expanded.bin")), original);
    MemReader reader;
    ASSERT_EQ(file.ReadRecord(2, 4, reader), 1);
    EXPECT_EQ(reader.form(), lect32::BodyForm::Chunked);
    EXPECT_EQ(contents(reader), original);
}

// Random bytes do not pack: a record written compressed keeps them in stored chunks, and reads
// back as they were, at sizes up to several chunks.
TEST_F(VazaziFileTest, IncompressibleBodiesWrittenCompressedReadBackWhole) {
    create();
    std::mt19937 random(9);
    const RecordFlags compressed{1, 1};
    int16_t slot = 0;
    for (const size_t size : {size_t{1}, size_t{5000}, size_t{64000}, size_t{64001}, size_t{150000}}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> original(size);
        for (auto& b : original) b = static_cast<uint8_t>(random());
        MemWriter writer;
        fill(writer, original);
        ASSERT_TRUE(writer.Compress());
        ASSERT_EQ(file.WriteRecord(2, slot, writer, &compressed), 1);
        MemReader reader;
        ASSERT_EQ(file.ReadRecord(2, slot, reader), 1);
        EXPECT_EQ(reader.form(), lect32::BodyForm::Chunked);
        EXPECT_TRUE(contents(reader) == original);
        ++slot;
    }
}

// A delete has to hand record 1's place to a record that ends where it begins. Once no record
// does, the delete must fail and leave every byte as it was.
TEST_F(VazaziFileTest, ADeleteThatCannotPlaceTheFreedSpaceChangesNothing) {
    create();
    for (int16_t i = 0; i < 3; ++i) ASSERT_TRUE(write(1, i, pattern(50, uint8_t(i))));
    file.Close();
    // Record 1 now starts one byte later (same end): nothing ends where it begins.
    auto b = bytes();
    // Table 1 starts at 288, and each entry is 14 bytes; in an entry, bytes 1 to 4 hold the
    // little-endian offset and byte 5 the low byte of the length.
    const size_t entry = 288 + 14 * 1;
    uint32_t offset = b[entry + 1] | b[entry + 2] << 8 | b[entry + 3] << 16 | uint32_t(b[entry + 4]) << 24;
    ++offset;
    for (int i = 0; i < 4; ++i) b[entry + 1 + i] = static_cast<uint8_t>(offset >> (8 * i));
    --b[entry + 5];  // length, low byte (59 -> 58)
    putFileBytes(scratch.host("doc.lcn"), b);
    ASSERT_EQ(file.Open(path().c_str(), true), 1);
    EXPECT_EQ(file.DeleteRecord(1, 1), 0);
    EXPECT_TRUE(file.HasRecord(1, 1)) << "a failed delete must not have removed the record";
    EXPECT_EQ(bytes(), b);
}

// An allocation failure forced inside this scope makes the read fail; afterwards the use count
// must be back at zero and the next read must work.
TEST_F(VazaziFileTest, UseCountSurvivesAFailedAllocation) {
    create();
    ASSERT_TRUE(write(1, 0, pattern(5000, 1)));
    MemReader reader;
    {
        winplat::testing::GlobalAllocFailure noMemory(1, 1000);
        EXPECT_EQ(file.ReadRecord(1, 0, reader), 0);
    }
    EXPECT_EQ(file.useCount(), 0);
    EXPECT_EQ(file.ReadRecord(1, 0, reader), 1) << "the file is still usable";
}

TEST_F(VazaziFileTest, ExportWritesTheBodyToAFile) {
    create();
    ASSERT_TRUE(write(2, 2, pattern(100000, 5)));
    ASSERT_EQ(file.ExportRecordToFile(2, scratch.windows("out.bin").c_str()), 1);
    EXPECT_EQ(fileBytes(scratch.host("out.bin")), pattern(100000, 5));
    // Export of a slot with no record returns 0.
    EXPECT_EQ(file.ExportRecordToFile(3, scratch.windows("none.bin").c_str()), 0);
}

// Opened with false, the file is read-only: write and delete return 0, and the record keeps its
// bytes.
TEST_F(VazaziFileTest, ReadOnlyFilesRefuseWrites) {
    create();
    ASSERT_TRUE(write(1, 0, pattern(5, 1)));
    VazaziFile reader;
    ASSERT_EQ(reader.Open(path().c_str(), false), 1);
    MemWriter w;
    fill(w, pattern(5, 2));
    EXPECT_EQ(reader.WriteRecord(1, 0, w), 0);
    EXPECT_EQ(reader.DeleteRecord(1, 0), 0);
    EXPECT_EQ(read(reader, 1, 0), pattern(5, 1));
}

// The document is placed 1000 bytes into a package, with filler before and after. Opened with that
// base and its length, reads work relative to the base, while LocateRecordBody returns an offset
// into the whole package.
TEST_F(VazaziFileTest, ADocumentInsideAPackageReadsRelativeToItsBase) {
    create();
    ASSERT_TRUE(write(1, 0, pattern(300, 1)));
    ASSERT_TRUE(write(2, 1, pattern(77, 2)));
    file.Close();
    const auto inner = bytes();
    std::vector<uint8_t> package(1000, 0xAB);
    package.insert(package.end(), inner.begin(), inner.end());
    package.insert(package.end(), 500, 0xCD);
    putFileBytes(scratch.host("pack.lnp"), package);
    VazaziFile member;
    ASSERT_EQ(member.Open(scratch.windows("pack.lnp").c_str(), false, 1000, static_cast<uint32_t>(inner.size())), 1);
    EXPECT_EQ(read(member, 1, 0), pattern(300, 1));
    EXPECT_EQ(read(member, 2, 1), pattern(77, 2));
    uint32_t length = 0;
    const uint32_t at = member.LocateRecordBody(1, &length);
    EXPECT_EQ(std::vector<uint8_t>(package.begin() + at, package.begin() + at + length), pattern(77, 2));
}

// The first three calls must give their use back whatever they return. Between BeginAccess and
// EndAccess, the count stays raised by one for each begin, and a write in between leaves it there.
TEST_F(VazaziFileTest, UseCountReturnsToZeroOnEveryPath) {
    create();
    MemReader reader;
    MemWriter writer;
    fill(writer, pattern(5, 1));
    file.ReadRecord(1, 0, reader);
    file.WriteRecord(2, -1, writer);
    file.DeleteRecord(1, 0);
    EXPECT_EQ(file.useCount(), 0);
    ASSERT_EQ(file.BeginAccess(), 1);
    ASSERT_EQ(file.BeginAccess(), 1);
    EXPECT_EQ(file.WriteRecord(1, 0, writer), 1);
    EXPECT_EQ(file.useCount(), 2) << "nested operations share the open handle";
    file.EndAccess();
    file.EndAccess();
    EXPECT_EQ(file.useCount(), 0);
}

TEST_F(VazaziFileTest, OpenRefusesWhatIsNoRecordFile) {
    {
        // 3000 bytes is more than the headers take, so the refusal comes from the content rather
        // than the length; a missing file is refused too.
        std::ofstream out(scratch.host("junk.lcn"), std::ios::binary);
        out << std::string(3000, 'x');
    }
    VazaziFile f;
    EXPECT_EQ(f.Open(scratch.windows("junk.lcn").c_str(), false), 0);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.Open(scratch.windows("missing.lcn").c_str(), false), 0);
}

// Each damage to the headers is refused by its own check, and the debug output names it.
TEST_F(VazaziFileTest, OpenSaysWhyItRefusesDamagedHeaders) {
    create();
    const std::vector<uint8_t> good = bytes();
    // Stores a 16-bit value low byte first, as the table header holds its fields.
    const auto put16 = [](std::vector<uint8_t>& b, size_t at, uint16_t v) {
        b[at] = static_cast<uint8_t>(v);
        b[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    // From here, capacity is at 0, the numbered count at 4, the entry size at 8 and the record
    // header size at 9.
    constexpr size_t kTable = VazaziFile::kHeaderSize;  // capacity1, bound1, count2, reserved, sizes
    struct Case {
        const char* why;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Each case breaks one thing. 13 and 8 are one less than the entry and header sizes 14 and 9,
    // and 32768 numbered entries is refused as a table size. A capacity of 0xFFFF asks for more
    // table than the file holds, and since a new file ends with table 1, dropping its last byte
    // cuts the tables.
    const Case cases[] = {
        {"shorter than its headers", [](auto& b) { b.resize(VazaziFile::kTable1Offset - 1); }},
        {"no VAZAZI magic", [](auto& b) { b[5] = 'J'; }},
        {"entry or record header size", [](auto& b) { b[kTable + 8] = 13; }},
        {"entry or record header size", [](auto& b) { b[kTable + 9] = 8; }},
        {"table sizes", [&](auto& b) { put16(b, kTable + 4, 32768); }},
        {"tables longer than the file", [&](auto& b) { put16(b, kTable, 0xFFFF); }},
        {"tables cut short", [](auto& b) { b.resize(b.size() - 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<uint8_t> damaged = good;
        c.damage(damaged);
        putFileBytes(scratch.host("damaged.lcn"), damaged);
        winplat::testing::DebugCapture debug;
        VazaziFile f;
        EXPECT_EQ(f.Open(scratch.windows("damaged.lcn").c_str(), false), 0);
        // The message prefix is fixed, so each case must report exactly its own reason.
        EXPECT_TRUE(debug.contains(std::string("lect32: record file: refused: ") + c.why)) << debug.text();
    }
}

TEST_F(VazaziFileTest, ARecordWhoseHeaderNamesAnotherSlotIsRefusedAndSaysSo) {
    create();
    // Setting byte 4 of the record header to 1 makes the header name a slot other than its
    // entry's, which the read must refuse and report.
    ASSERT_TRUE(write(2, 0, pattern(20, 1)));
    uint32_t length = 0;
    const uint32_t body = file.LocateRecordBody(0, &length);
    ASSERT_NE(body, 0u);
    file.Close();
    std::vector<uint8_t> damaged = bytes();
    damaged[body - lect32::kRecordHeaderSize + 4] = 1;  // the slot index the header names
    putFileBytes(scratch.host("doc.lcn"), damaged);
    VazaziFile again;
    ASSERT_EQ(again.Open(path().c_str(), false), 1);
    winplat::testing::DebugCapture debug;
    bool ok = true;
    read(again, 2, 0, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(debug.contains("lect32: record file: refused: record header does not match its entry")) << debug.text();
}

// Random writes, rewrites, deletes and numbered slots against a model; after each step the file is
// opened anew from disk, every record is read back and the layout checked.
TEST_F(VazaziFileTest, RandomOperationsAgainstAModel) {
    create();
    std::mt19937 random(2026);
    std::map<std::pair<int, int>, std::vector<uint8_t>> model;
    // One pick in three goes to table 1 at an index below 141; the others go to table 2 at an
    // index below 40.
    auto pickSlot = [&](int& table, int& index) {
        table = random() % 3 == 0 ? 1 : 2;
        index = table == 1 ? static_cast<int>(random() % 141) : static_cast<int>(random() % 40);
    };
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        int table, index;
        pickSlot(table, index);
        // Actions 0 to 5 write (six in ten). Actions 6 to 8 delete a record the model holds, so
        // the delete must succeed. Action 9 allocates a numbered slot.
        const int action = static_cast<int>(random() % 10);
        if (action < 6) {
            const auto body = pattern(static_cast<size_t>(random() % 3000), static_cast<uint8_t>(step));
            ASSERT_TRUE(write(table, static_cast<int16_t>(index), body));
            model[{table, index}] = body;
        } else if (action < 9) {
            if (model.empty()) continue;
            auto it = std::next(model.begin(), static_cast<long>(random() % model.size()));
            ASSERT_EQ(file.DeleteRecord(it->first.first, static_cast<int16_t>(it->first.second)), 1);
            model.erase(it);
        } else {
            const int16_t slot = file.AllocateNumberedSlot();
            ASSERT_GE(slot, 0);
            EXPECT_EQ(model.count({2, slot}), 0u) << "an allocated slot is free";
        }
        // The check runs every fourth step and on each of the last 19; it reopens the file, so
        // nothing held by the writing object can help the reads.
        if (step % 4 == 0 || step > 380) {
            const auto b = bytes();
            checkInvariants(b);
            VazaziFile again;
            ASSERT_EQ(again.Open(path().c_str(), false), 1);
            for (const auto& [slot, body] : model) {
                bool ok = false;
                EXPECT_EQ(read(again, slot.first, static_cast<int16_t>(slot.second), &ok), body)
                    << "table " << slot.first << " slot " << slot.second;
                EXPECT_TRUE(ok);
            }
            // The used numbered entries must equal the model's table 2 records.
            EXPECT_EQ(again.CountUsedNumberedRecords(),
                      std::count_if(model.begin(), model.end(), [](const auto& m) { return m.first.first == 2; }));
        }
    }
}

}  // namespace
