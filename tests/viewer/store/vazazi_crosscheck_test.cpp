// The record file against an independent implementation of the format (a Python tool written
// from the format description alone): files it writes, including layouts our writer never makes,
// read correctly here; damaged files it writes fail cleanly; and files we write pass its checks.
#include "store/records/vazazi_file.h"
#include "support/tool_runner.h"
#include "record_manifest.h"
#include "vazazi_test_support.h"
#include "winplat/testing.h"

namespace {

using lect32::MemReader;
using lect32::MemWriter;
using lect32::VazaziFile;
using namespace vazazi_test;

// Each fixture is opened as its manifest entry says, and its listed records must read back. Each
// free range is given as a table, a first index and a last index, and every index probed in it
// must read nothing.
TEST(VazaziCrossCheck, LegalFilesOfTheOtherWriterReadCorrectly) {
    const std::string folder = VAZAZI_FIXTURES_DIR;
    const auto files = loadManifest(folder);
    ASSERT_FALSE(files.empty()) << "no fixtures in " << folder;
    for (const ManifestFile& f : files) {
        SCOPED_TRACE(f.name + " at " + std::to_string(f.base));
        VazaziFile file;
        ASSERT_TRUE(openAs(file, folder, f));
        expectRecords(file, f);
        for (const auto& range : f.free) {
            // The probe stops 50 past the first index, so a wide range costs at most 51 reads.
            for (int i = range[1]; i <= range[2] && i <= range[1] + 50; ++i) {
                MemReader reader;
                EXPECT_EQ(file.ReadRecord(range[0], static_cast<int16_t>(i), reader), 0) << range[0] << ":" << i;
            }
        }
    }
}

// A fixture marked to fail at open must not open. Any other opens, refuses only its one damaged
// record, leaves the use count at zero and still reads all its good records.
TEST(VazaziCrossCheck, DamagedFilesFailWhereTheyAreDamagedAndNowhereElse) {
    const std::string folder = VAZAZI_MALFORMED_DIR;
    const auto files = loadManifest(folder);
    ASSERT_FALSE(files.empty()) << "no damaged files in " << folder;
    for (const ManifestFile& f : files) {
        SCOPED_TRACE(f.name);
        // Captures the debug output that the refusals write.
        winplat::testing::DebugCapture quiet;
        VazaziFile file;
        const bool opened = openAs(file, folder, f);
        if (f.fails == "open") {
            EXPECT_FALSE(opened);
            continue;
        }
        ASSERT_TRUE(opened);
        MemReader reader;
        EXPECT_EQ(file.ReadRecord(f.failTable, static_cast<int16_t>(f.failIndex), reader), 0);
        EXPECT_EQ(file.useCount(), 0);
        expectRecords(file, f);
    }
}

// The independent checker is a Python script, so the test is skipped when the interpreter cannot
// run.
TEST(VazaziCrossCheck, FilesWeWritePassTheIndependentChecker) {
    if (!tool_runner::run(std::string(PYTHON_EXECUTABLE) + " -c pass")) {
        GTEST_SKIP() << "python3 is missing: the independent checker cannot run";
    }
    ScratchFolder scratch;
    VazaziFile file;
    ASSERT_EQ(file.Create(scratch.windows("ours.lcn").c_str(), 1), 0);
    // The fixed seed makes the write and delete sequence the same on every run.
    std::mt19937 random(99);
    for (int step = 0; step < 300; ++step) {
        // One step in three uses table 1 at an index below 141; the others use table 2 at an index
        // below 60.
        const int table = step % 3 ? 2 : 1;
        const auto index = static_cast<int16_t>(table == 1 ? random() % 141 : random() % 60);
        // About a quarter of the steps delete, possibly a slot that holds nothing; the result is
        // not checked.
        if (random() % 4 == 0) {
            file.DeleteRecord(table, index);
            continue;
        }
        std::vector<uint8_t> body(random() % 4000, static_cast<uint8_t>(step));
        MemWriter writer;
        fill(writer, body);
        ASSERT_EQ(file.WriteRecord(table, index, writer), 1);
    }
    std::string output;
    EXPECT_TRUE(independentCheck(scratch.host("ours.lcn"), output)) << output;
}

}  // namespace
