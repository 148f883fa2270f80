// The documents the document writer (tools/lcnwriter) builds from the record layouts, read through
// our store: every record reads back as written, the independent checker accepts every record
// file, companions stored inside a document resolve through record 14, pictures in the store lie
// where the image library will read them in place, and damaged variants fail where they are
// damaged and nowhere else.
#include <filesystem>
#include <map>

#include "record_manifest.h"
#include "store/system/file_name_table.h"
#include "store/strings/string_pool.h"
#include "store/records/vazazi_file.h"
#include "support/tool_runner.h"
#include "vazazi_test_support.h"
#include "winplat/byte_reader.h"
#include "winplat/testing.h"

namespace {

using lect32::MemReader;
using lect32::VazaziFile;
using namespace vazazi_test;

// The folder of reference files, given by the build.
const std::string kFolder = LCN_REFERENCE_DIR;

// One file can hold several record files at different bases, as inside.lcn does, so entries are
// matched on name and base. A missing entry adds a failure and returns an empty static entry so
// the caller can go on.
const ManifestFile& entry(const std::vector<ManifestFile>& files, const std::string& name, uint32_t base) {
    for (const ManifestFile& f : files) {
        if (f.name == name && f.base == base) return f;
    }
    ADD_FAILURE() << name << " at " << base << " is not in the manifest";
    static const ManifestFile none;
    return none;
}

// Returns an empty body when the record does not read, so a comparison with real bytes fails.
std::vector<uint8_t> recordBody(VazaziFile& file, int table, int16_t index) {
    MemReader reader;
    if (file.ReadRecord(table, index, reader) != 1) return {};
    return contents(reader);
}

TEST(LcnReference, EveryRecordReadsBackAsWritten) {
    const auto files = loadManifest(kFolder);
    // The set must hold at least 14 record files, which guards against an empty or wrong folder.
    ASSERT_GE(files.size(), 14u) << "the reference set in " << kFolder;
    for (const ManifestFile& f : files) {
        SCOPED_TRACE(f.name + " at " + std::to_string(f.base));
        VazaziFile file;
        ASSERT_TRUE(openAs(file, kFolder, f));
        EXPECT_FALSE(f.records.empty());
        expectRecords(file, f);
        // After every record has been read, the use count is back to 0.
        EXPECT_EQ(file.useCount(), 0);
    }
}

TEST(LcnReference, TheIndependentCheckerAcceptsEveryRecordFile) {
    if (!tool_runner::run(std::string(PYTHON_EXECUTABLE) + " -c pass")) {
        GTEST_SKIP() << "python3 is missing: the independent checker cannot run";
    }
    for (const ManifestFile& f : loadManifest(kFolder)) {
        std::string output;
        // The base and length let the checker read a record file that starts inside a larger file.
        EXPECT_TRUE(independentCheck(kFolder + "/" + f.name, output, f.base, f.length))
            << f.name << " at " << f.base << ": " << output;
    }
}

// Record 14: byte, u16 count, count x (u32 base, u32 size); entry 1 the picture store, entry 2 the
// embedded files, entry 3 the keyword index.
TEST(LcnReference, CompanionsInsideTheDocumentResolveThroughRecord14) {
    const auto files = loadManifest(kFolder);
    const ManifestFile& document = entry(files, "inside.lcn", 0);
    VazaziFile file;
    ASSERT_TRUE(openAs(file, kFolder, document));
    MemReader reader;
    ASSERT_EQ(file.ReadRecordByType(14, 0, reader), 1);
    winplat::ByteReader in(reader.data(), reader.size());
    // The leading byte is skipped unread.
    in.u8();
    const uint16_t count = in.u16();
    ASSERT_EQ(count, 4);
    std::vector<std::pair<uint32_t, uint32_t>> entries;
    for (int n = 0; n < count; ++n) {
        // The base is read in its own statement because the order in which the two in.u32()
        // arguments of emplace_back would run is unspecified.
        const uint32_t base = in.u32();
        entries.emplace_back(base, in.u32());
    }
    // ok() is false if the record ended before all four entries were read.
    ASSERT_TRUE(in.ok());
    EXPECT_EQ(entries[0].first, 0u) << "entry 0 is absent";
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE("companion " + std::to_string(n));
        const ManifestFile& companion = entry(files, "inside.lcn", entries[n].first);
        EXPECT_EQ(companion.length, entries[n].second);
        VazaziFile inner;
        // Opens the same file again, limited to the companion's base and size.
        ASSERT_EQ(inner.Open((kFolder + "/inside.lcn").c_str(), false, entries[n].first, entries[n].second), 1);
        expectRecords(inner, companion);
    }
    EXPECT_EQ(entries[1].first, document.length) << "the picture store follows the document's own data";
    EXPECT_EQ(entries[2].first, entries[1].first + entries[1].second);
    // The keyword index ends exactly where the file ends.
    EXPECT_EQ(std::filesystem::file_size(kFolder + "/inside.lcn"), uint64_t{entries[3].first} + entries[3].second);
}

TEST(LcnReference, PicturesInTheStoreLieWhereTheyAreReadInPlace) {
    const std::vector<uint8_t> whole = fileBytes(kFolder + "/pictures.lpx");
    VazaziFile store;
    ASSERT_EQ(store.Open((kFolder + "/pictures.lpx").c_str(), false), 1);
    // Expected leading bytes of the four pictures, in record order.
    const std::vector<std::string> signatures = {"\x89PNG", "GIF89a", "GIF89a", "\xD7\xCD\xC6\x9A"};
    for (int16_t n = 0; n < 4; ++n) {
        uint32_t length = 0;
        const uint32_t offset = store.LocateRecordBody(n, &length);
        // A zero offset is taken as a failure to locate picture n+1.
        ASSERT_NE(offset, 0u) << "picture " << n + 1;
        // The whole body must lie inside the file for it to be read in place.
        ASSERT_LE(uint64_t{offset} + length, whole.size());
        const std::string& magic = signatures[static_cast<size_t>(n)];
        EXPECT_EQ(std::string(whole.begin() + offset, whole.begin() + offset + magic.size()), magic);
        // The bytes at that offset must equal what ReadRecord returns from table 2, so reading in
        // place and reading through the store agree.
        EXPECT_EQ(std::vector<uint8_t>(whole.begin() + offset, whole.begin() + offset + length), recordBody(store, 2, n));
    }
}

// A file name table record (types 2 and 4 here) through the store's own table.
std::vector<std::pair<std::string, uint16_t>> pathsAndTags(VazaziFile& file, int recordType) {
    MemReader reader;
    EXPECT_EQ(file.ReadRecordByType(recordType, 0, reader), 1);
    lect32::StringPool folders;
    lect32::FileNameTable table(folders);
    EXPECT_EQ(table.LoadFromDocument(1, &reader), 1);
    std::vector<std::pair<std::string, uint16_t>> out;
    for (uint16_t i = 0; i < table.GetCount(); ++i) {
        // Zeroed, so the path is an empty string if GetPath writes nothing.
        char path[MAX_PATH] = {};
        table.GetPath(i, path);
        out.emplace_back(path, table.GetTag(i));
    }
    return out;
}

TEST(LcnReference, ThePackageListsDocumentsThatOpen) {
    VazaziFile package;
    ASSERT_EQ(package.Open((kFolder + "/package.lnp").c_str(), false), 1);
    const auto documents = pathsAndTags(package, 2);
    ASSERT_EQ(documents.size(), 3u);
    for (const auto& [path, tag] : documents) {
        VazaziFile member;
        EXPECT_EQ(member.Open((kFolder + "/" + path).c_str(), false), 1) << path;
        // Each document listed in the package carries tag 0.
        EXPECT_EQ(tag, 0);
    }
    EXPECT_EQ(documents[1].first, "navigation.lcn");
}

TEST(LcnReference, PictureTableTagsNameRecordsOfTheStore) {
    VazaziFile document;
    ASSERT_EQ(document.Open((kFolder + "/pictures.lcn").c_str(), false), 1);
    VazaziFile store;
    ASSERT_EQ(store.Open((kFolder + "/pictures.lpx").c_str(), false), 1);
    const auto pictures = pathsAndTags(document, 4);
    ASSERT_EQ(pictures.size(), 7u);
    EXPECT_EQ(pictures[0], std::make_pair(std::string("obrazek.png"), uint16_t{0}));
    EXPECT_TRUE(std::filesystem::exists(kFolder + "/obrazek.png")) << "the picture beside the document";
    EXPECT_EQ(pictures[1].first, "sklad\\ulozeny.png");
    for (const auto& [path, tag] : pictures) {
        // Tag 0 marks a picture kept as a file, such as obrazek.png beside the document; any other
        // tag n names store record n-1.
        if (tag != 0) {
            EXPECT_TRUE(store.HasRecord(static_cast<int16_t>(tag - 1))) << path;
        }
    }
}

// One line of damaged.txt: the variant's file name, the table and index of the damaged record, and
// the kind of failure it promises.
struct Variant {
    std::string name, fails;
    int table = 0, index = 0;
};

std::vector<Variant> damagedVariants(const ScratchFolder& scratch, const std::string& source) {
    // The tool's folder, not its file, is passed to python.
    const std::string tool = std::filesystem::path(VAZAZI_TOOL).parent_path().string();
    // Seed 7 makes the same 30 variants on every run; they and damaged.txt are written into the
    // scratch folder under the source's name.
    EXPECT_TRUE(tool_runner::run(std::string(PYTHON_EXECUTABLE) + " -B " + tool + " damage " + source + " " +
                                 tool_runner::quoted(scratch.host(source)) + " --seed 7 --count 30"));
    std::ifstream in(scratch.host(source) / "damaged.txt");
    std::vector<Variant> variants;
    std::string word;
    Variant v;
    while (in >> word >> v.name >> v.table >> v.index >> v.fails) variants.push_back(v);
    return variants;
}

// What each damaged variant promises: "open" - the file does not open; "store" - the file opens
// but some record of the original no longer reads; "read" - exactly the damaged record fails;
// "parse" - the store reads every record (the record's own reader must refuse the bytes).
TEST(LcnReference, DamagedVariantsFailAtTheDamageAndNowhereElse) {
    if (!tool_runner::run(std::string(PYTHON_EXECUTABLE) + " -c pass")) {
        GTEST_SKIP() << "python3 is missing: the document writer cannot run";
    }
    const auto files = loadManifest(kFolder);
    ScratchFolder scratch;
    for (const std::string source : {"links", "table"}) {
        const ManifestFile& original = entry(files, source + ".lcn", 0);
        const auto variants = damagedVariants(scratch, source);
        // Fewer than 10 variants means the tool's output was cut or missing.
        ASSERT_GE(variants.size(), 10u) << source;
        std::map<std::string, int> kinds;
        for (const Variant& v : variants) {
            SCOPED_TRACE(v.name + " (" + v.fails + ")");
            ++kinds[v.fails];
            // Keeps the debug output of failed opens and reads out of the test log.
            winplat::testing::DebugCapture quiet;
            VazaziFile file;
            const bool opened = file.Open((scratch.host(source) / v.name).c_str(), false) == 1;
            if (v.fails == "open") {
                EXPECT_FALSE(opened);
                continue;
            }
            if (v.fails == "store") {
                int failed = 0;
                for (const ManifestRecord& r : original.records) {
                    MemReader reader;
                    // Counts records of the original that no longer read; if the file did not
                    // open, the count stays 0.
                    failed += opened && file.ReadRecord(r.table, static_cast<int16_t>(r.index), reader) == 0;
                }
                // A "store" variant passes either by failing to open or by losing at least one
                // record.
                EXPECT_TRUE(!opened || failed > 0);
                continue;
            }
            ASSERT_TRUE(opened);
            for (const ManifestRecord& r : original.records) {
                MemReader reader;
                const bool damaged = r.table == v.table && r.index == v.index;
                const int read = file.ReadRecord(r.table, static_cast<int16_t>(r.index), reader);
                if (damaged) {
                    // A "read" variant must fail here. A "parse" variant must still hand back the
                    // bytes.
                    EXPECT_EQ(read, v.fails == "read" ? 0 : 1);
                } else {
                    ASSERT_EQ(read, 1) << r.table << ":" << r.index;
                    // Every other record must read and match the CRC the manifest recorded, which
                    // shows the damage reached nothing else.
                    EXPECT_EQ(crcOf(reader), r.crc) << r.table << ":" << r.index;
                }
            }
            EXPECT_EQ(file.useCount(), 0);
        }
        // Both sources must produce all four kinds of damage among their variants.
        EXPECT_EQ(kinds.size(), 4u) << source << ": every kind of damage";
    }
}

}  // namespace
