// The fonts a document carries: the table's bounds, installing into a private folder, the font
// cache resolving a keyed format to the embedded file, and removal leaving nothing behind.
#include "text/embedded_fonts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "store/containers/mem_reader.h"
#include "store/containers/mem_writer.h"
#include "store/records/record_flags.h"
#include "store/records/vazazi_file.h"
#include "support/sfnt_names.h"
#include "text/font_cache.h"
#include "text/font_faces.h"
#include "viewer/store/vazazi_test_support.h"
#include "winplat/gdi.h"
#include "winplat/owners.h"
#include "winplat/testing.h"
#include "winplat/text.h"
#include "../store/store_parts_in_force.h"
#include "text_parts_in_force.h"

namespace {

using lect32::CharFormat;
using lect32::EmbeddedFontEntry;
using lect32::EmbeddedFontTable;
using lect32::EmbeddedFonts;
using Bytes = std::vector<uint8_t>;

// A family name that no system font has, so the face can resolve to it only through the embedded
// file; the first test checks this.
constexpr const char* kFamily = "Lnf Embedded Sans";
// SetUp skips every fixture test when this file is absent, because its bytes are the base for the
// embedded font.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Pairs an entry with its flags byte, which the record stores after all the entries, not beside
// each one.
struct Font {
    EmbeddedFontEntry entry;
    uint8_t flags = 0;
};

// The table record's body: count, the 8-byte entries, then (version 2 and later) the flags.
Bytes tableBody(const std::vector<Font>& fonts, bool withFlags = true) {
    // The count is written as a little-endian 16-bit value ahead of the eight-byte entries.
    Bytes body{static_cast<uint8_t>(fonts.size() & 0xFF), static_cast<uint8_t>(fonts.size() >> 8)};
    for (const Font& f : fonts) {
        const EmbeddedFontEntry& e = f.entry;
        body.insert(body.end(), {e.weightTenths, e.italic, e.charset, e.outPrecision, e.pitchAndFamily, e.font,
                                 e.weightClass, e.keyItalic});
    }
    // With withFlags false the body has the shape of a version 1 record: the flag bytes are
    // absent, not zero.
    if (withFlags)
        for (const Font& f : fonts) body.push_back(f.flags);
    return body;
}

// Font index, weight class and italic form the key that Find matches on. Weight 70 is in tenths,
// so it is requested as 700. The italic argument fills both the italic byte and the key byte.
Font keyed(uint8_t font, uint8_t weightClass, uint8_t italic, uint8_t flags = 0) {
    return {EmbeddedFontEntry{70, italic, 238, 7, 0x22, font, weightClass, italic}, flags};
}

// LoadFromMemory's result is not checked here; only Read's answer is returned.
bool readTable(EmbeddedFontTable& table, const Bytes& body, uint8_t version) {
    lect32::MemReader reader;
    reader.LoadFromMemory(body.data(), static_cast<uint32_t>(body.size()));
    return table.Read(reader, version);
}

// Up to 128 fonts are accepted and 129 are refused. A body one font of 11 bytes long, cut by 9,
// keeps only the count. Any refused table reports a count of 0.
TEST(EmbeddedFontTable, BoundsTheCountAndTheBody) {
    winplat::testing::DebugCapture quiet;
    const struct {
        size_t fonts;
        int cut;  // bytes taken off the end of the body
        bool taken;
    } cases[] = {{0, 0, true}, {1, 0, true}, {128, 0, true}, {129, 0, false}, {3, 1, false}, {1, 9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fonts << " fonts, " << c.cut << " bytes cut");
        Bytes body = tableBody(std::vector<Font>(c.fonts, keyed(1, 3, 0, 2)));
        body.resize(body.size() - c.cut);
        EmbeddedFontTable table;
        EXPECT_EQ(readTable(table, body, 2), c.taken);
        EXPECT_EQ(table.count(), c.taken ? c.fonts : 0);
    }
}

// All 100 entries are counted and all 100 flags are kept, but only the first 64 entries can be
// reached through Entry and Find; Flags past the count answers 0.
TEST(EmbeddedFontTable, KeepsSixtyFourEntriesAndEveryFlag) {
    std::vector<Font> fonts;
    for (int n = 0; n < 100; ++n) fonts.push_back(keyed(static_cast<uint8_t>(n), 3, 0, n == 99 ? 2 : 0));
    EmbeddedFontTable table;
    ASSERT_TRUE(readTable(table, tableBody(fonts), 2));
    EXPECT_EQ(table.count(), 100);
    ASSERT_NE(table.Entry(63), nullptr);
    EXPECT_EQ(table.Entry(63)->font, 63);
    EXPECT_EQ(table.Entry(64), nullptr) << "entries past the 64th are read and dropped";
    EXPECT_NE(table.Find(63, 3, false), nullptr);
    EXPECT_EQ(table.Find(64, 3, false), nullptr);
    EXPECT_EQ(table.Flags(99), 2);
    EXPECT_EQ(table.Flags(98), 0);
    EXPECT_EQ(table.Flags(100), 0) << "past the table";
}

// The same table read as version 1 and as version 2: without a flags section, Flags returns 0.
TEST(EmbeddedFontTable, OlderVersionsHaveNoFlags) {
    EmbeddedFontTable table;
    ASSERT_TRUE(readTable(table, tableBody({keyed(0, 3, 0, 2)}, false), 1));
    EXPECT_EQ(table.Flags(0), 0);
    ASSERT_TRUE(readTable(table, tableBody({keyed(0, 3, 0, 2)}), 2));
    EXPECT_EQ(table.Flags(0), 2);
}

// A match needs all three key parts. Font index 255 never matches, and after MarkNotInstalled an
// entry is skipped even though its key still fits.
TEST(EmbeddedFontTable, FindsByTheWholeKeyAndSkipsFontsNotInstalled) {
    EmbeddedFontTable table;
    ASSERT_TRUE(readTable(table, tableBody({keyed(2, 3, 0), keyed(2, 6, 1), keyed(255, 3, 0)}), 2));
    EXPECT_EQ(table.Find(2, 3, false), table.Entry(0));
    EXPECT_EQ(table.Find(2, 6, true), table.Entry(1));
    EXPECT_EQ(table.Find(2, 6, false), nullptr);
    EXPECT_EQ(table.Find(2, 4, false), nullptr);
    EXPECT_EQ(table.Find(3, 3, false), nullptr);
    EXPECT_EQ(table.Find(255, 3, false), nullptr) << "an unset font is never embedded";
    table.MarkNotInstalled(0);
    EXPECT_EQ(table.Find(2, 3, false), nullptr);
}

std::string readHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A host path of a file the reader names by its Windows path ("C:\tmp\x" is "/tmp/x").
std::filesystem::path hostOf(std::string windows) {
    std::replace(windows.begin(), windows.end(), '\\', '/');
    return windows.substr(2);
}

// A document "book.lcn" in a scratch folder, whose temporary folder is the scratch's "tmp";
// the companion "book.lnf" is written by each test. The main face list names the made-up family.
class EmbeddedFontsTest : public ::testing::Test {
protected:
    // font_ holds the DejaVu bytes with the name table swapped for one naming kFamily. TMPDIR is
    // pointed at the scratch "tmp", so the installer's temporary folder lands where tempFiles can
    // list it, and the old value is kept so TearDown can restore it.
    void SetUp() override {
        if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << kDejaVu << " is not installed (fonts-dejavu-core)";
        font_ = fonttest::withNameTable(readHostFile(kDejaVu), fonttest::nameTable(kFamily, "Book"));
        std::filesystem::create_directories(scratch_.host("tmp"));
        if (const char* old = std::getenv("TMPDIR")) oldTemp_ = old;
        setenv("TMPDIR", scratch_.host("tmp").c_str(), 1);
        lect32::TextPartsInForce().documentFonts.main.Clear();
        // Font index 0 in a format now names the made-up family, which is why formats with font 0
        // look the family up.
        lect32::TextPartsInForce().documentFonts.main.Append(kFamily, 0);
        // The text font cache is emptied so fonts resolved in an earlier test are not reused.
        lect32::TextPartsInForce().textFonts.Clear();
    }
    void TearDown() override {
        // Fonts are removed first, while the text cache may still hold fonts from them, and only
        // then is the cache cleared.
        fonts_.Remove();
        lect32::TextPartsInForce().textFonts.Clear();
        lect32::TextPartsInForce().documentFonts.main.Clear();
        if (oldTemp_) setenv("TMPDIR", oldTemp_->c_str(), 1);
        else unsetenv("TMPDIR");
    }

    // The companion with the table (of the given record version) and the font records; a null
    // record leaves its slot empty.
    void writeCompanion(const std::vector<Font>& fonts, const std::vector<const std::string*>& records,
                        uint8_t version = 2) {
        // The companion lies next to book.lcn under the name Install looks for. Create returns 0
        // on success.
        lect32::VazaziFile companion;
        ASSERT_EQ(companion.Create(scratch_.windows("book.lnf").c_str(), 1), 0);
        lect32::MemWriter table;
        vazazi_test::fill(table, tableBody(fonts, version >= 2));
        // The record version goes in the flags, so Read knows whether a flags section follows.
        const lect32::RecordFlags flags{0, version};
        ASSERT_EQ(companion.WriteRecordByType(EmbeddedFontTable::kRecordType, 0, table, &flags), 1);
        for (size_t n = 0; n < records.size(); ++n) {
            if (!records[n]) continue;
            lect32::MemWriter record;
            vazazi_test::fill(record, Bytes(records[n]->begin(), records[n]->end()));
            // Font n goes to slot n in table 2, so the slot numbers line up with the positions in
            // the entry table.
            ASSERT_EQ(companion.WriteRecord(2, static_cast<int16_t>(n), record), 1);
        }
        // The companion is closed before any test installs from it.
        companion.Close();
    }

    int install(lect32::ProgressWindows* progress = nullptr) {
        return fonts_.Install(lect32::StorePartsInForce(), scratch_.windows("book.lcn").c_str(), progress);
    }

    // The face the text cache's font for the format draws with.
    std::string faceOf(const CharFormat& format) {
        // Goes through the text cache, then selects the font into the memory DC and asks which
        // face the DC actually uses; no font gives an empty string.
        lect32::FontRef font = lect32::TextPartsInForce().textFonts.GetFont(dc_.get(), format);
        if (!font) return {};
        const winplat::Selection selected(dc_.get(), font->get());
        char face[LF_FACESIZE] = {};
        GetTextFaceA(dc_.get(), LF_FACESIZE, face);
        return face;
    }

    std::vector<std::filesystem::path> tempFiles() const {
        std::vector<std::filesystem::path> files;
        for (const auto& item : std::filesystem::recursive_directory_iterator(scratch_.host("tmp")))
            files.push_back(item.path());
        return files;
    }

    vazazi_test::ScratchFolder scratch_;
    std::string font_;
    // The cache asks the process-wide fonts.
    EmbeddedFonts& fonts_ = lect32::TextPartsInForce().embeddedFonts;
    winplat::MemoryDc dc_{CreateCompatibleDC(nullptr)};
    // Holds the system font source for the whole life of the fixture, so faces not embedded
    // resolve to installed fonts.
    winplat::testing::ScopedFontSource system_{winplat::testing::FontSource::System};
    std::optional<std::string> oldTemp_;
};

// Runs once per way of adding the font. With flags 0 the written font file is the first extra
// file, and with kInstallDirectly it is the first installed file.
TEST_F(EmbeddedFontsTest, KeyedFormatResolvesToTheEmbeddedFileUntilRemoved) {
    for (const uint8_t flags : {uint8_t{0}, EmbeddedFontTable::kInstallDirectly}) {
        SCOPED_TRACE(flags ? "added directly" : "added through a resource file");
        writeCompanion({keyed(0, 3, 0, flags)}, {&font_});
        // Font 0, weight class 3, not italic: this matches keyed(0, 3, 0).
        const CharFormat format{0, 12, 3, 0};
        ASSERT_NE(faceOf(format), kFamily) << "no system font may have the made-up family";
        // Clears the cache so the lookup made before installing is not served again afterwards.
        lect32::TextPartsInForce().textFonts.Clear();

        ASSERT_EQ(install(), 1);
        EXPECT_EQ(fonts_.installedCount(), 1);
        ASSERT_EQ(fonts_.installedFiles().size(), 1u);
        const std::filesystem::path fontFile =
            hostOf(flags ? fonts_.installedFiles()[0] : fonts_.extraFiles().at(0));
        EXPECT_EQ(readHostFile(fontFile), font_) << "the record's bytes, written whole";
        // The file's grandparent is "tmp", so each install makes a folder of its own inside the
        // temporary folder.
        EXPECT_EQ(fontFile.parent_path().parent_path(), scratch_.host("tmp")) << "a folder of its own in the temporary folder";
        ASSERT_NE(fonts_.Find(format), nullptr);
        lect32::TextPartsInForce().textFonts.Clear();
        EXPECT_EQ(faceOf(format), kFamily);
        const LOGFONTA request = lect32::TextPartsInForce().textFonts.GetFont(dc_.get(), format)->request();
        // The request carries the table's fields: weight 70 in tenths becomes 700, and out
        // precision and pitch come from the entry as stored.
        EXPECT_EQ(request.lfWeight, 700) << "the table's weight / 10";
        EXPECT_EQ(request.lfClipPrecision, 128);
        EXPECT_EQ(request.lfQuality, PROOF_QUALITY);
        EXPECT_EQ(request.lfOutPrecision, 7);
        EXPECT_EQ(request.lfPitchAndFamily, 0x22);

        // After Remove and a cleared cache, Find fails, the face falls back, and "tmp" is empty
        // again.
        fonts_.Remove();
        lect32::TextPartsInForce().textFonts.Clear();
        EXPECT_EQ(fonts_.Find(format), nullptr);
        EXPECT_NE(faceOf(format), kFamily) << "the face no longer resolves";
        EXPECT_TRUE(tempFiles().empty()) << "files and folder are gone";
    }
}

// With no companion, Install returns 0 and makes no folder; a null document path also returns 0.
TEST_F(EmbeddedFontsTest, NoCompanionInstallsNothing) {
    EXPECT_EQ(install(), 0);
    EXPECT_EQ(fonts_.installedCount(), 0);
    EXPECT_TRUE(fonts_.folder().empty());
    EXPECT_TRUE(tempFiles().empty());
    EXPECT_EQ(fonts_.Install(lect32::StorePartsInForce(), nullptr, nullptr), 0);
}

// Twelve fonts that differ only in weight class, all with flags 0, so each one gets both an
// installed file and an extra file. Names are numbered from 1 in four digits, so the entry at
// index 11 gets 0012.
TEST_F(EmbeddedFontsTest, TwelfthFontGetsItsNumberInBothNames) {
    std::vector<Font> fonts;
    for (uint8_t n = 0; n < 12; ++n) fonts.push_back(keyed(0, n, 0));
    writeCompanion(fonts, std::vector<const std::string*>(12, &font_));
    ASSERT_EQ(install(), 1);
    EXPECT_EQ(fonts_.installedCount(), 12);
    ASSERT_EQ(fonts_.installedFiles().size(), 12u);
    ASSERT_EQ(fonts_.extraFiles().size(), 12u);
    const std::string folder = fonts_.folder();
    EXPECT_EQ(fonts_.installedFiles()[11], folder + "\\lnef0012.for");
    EXPECT_EQ(fonts_.extraFiles()[11], folder + "\\lnef0012.ttr");
    EXPECT_EQ(fonts_.installedFiles()[0], folder + "\\lnef0001.for");
    EXPECT_TRUE(std::filesystem::exists(hostOf(fonts_.installedFiles()[11])));
    fonts_.Remove();
    EXPECT_TRUE(tempFiles().empty());
}

// A truncated font and bytes that are no font at all are each dropped. Install still returns 1,
// and only the italic font can be found.
TEST_F(EmbeddedFontsTest, DamagedFontIsDroppedAndTheOthersInstall) {
    const std::string damaged = font_.substr(0, 200);
    const std::string notAFont = "not a font at all";
    writeCompanion({keyed(0, 3, 0, 2), keyed(0, 6, 0, 0), keyed(0, 3, 1, 2)}, {&damaged, &notAFont, &font_});
    {
        winplat::testing::DebugCapture quiet;
        ASSERT_EQ(install(), 1);
    }
    EXPECT_EQ(fonts_.Find(CharFormat{0, 12, 3, 0}), nullptr);
    EXPECT_EQ(fonts_.Find(CharFormat{0, 12, 6, 0}), nullptr);
    EXPECT_NE(fonts_.Find(CharFormat{0, 12, 3, CharFormat::kItalic}), nullptr);
    ASSERT_EQ(fonts_.installedFiles().size(), 1u);
    // The folder plus one file: the one font that installed leaves a single file behind.
    EXPECT_EQ(tempFiles().size(), 2u) << "the folder and the one font that installed";
}

// The progress window the shell would show, as the reader hands it to the installing.
struct FontProgress : lect32::ProgressWindows {
    std::vector<std::string> begun;
    std::vector<int32_t> steps;
    int ends = 0;
    // Records each call as "text/maximum", with "/stop" added when the window can be stopped.
    void Begin(const std::string& text, int32_t maximum, bool stoppable) override {
        begun.push_back(text + "/" + std::to_string(maximum) + (stoppable ? "/stop" : ""));
    }
    bool Step(int32_t position) override {
        steps.push_back(position);
        return true;  // a Stop would be pressed: installing goes on regardless
    }
    void End() override { ++ends; }
};

// Three fonts give one Begin with a maximum of 3 and no stop, one Step per font (the failed one
// too), and a single End.
TEST_F(EmbeddedFontsTest, InstallingShowsItsProgressFontByFont) {
    const std::string notAFont = "not a font at all";
    writeCompanion({keyed(0, 3, 0, 2), keyed(0, 6, 0, 0), keyed(0, 3, 1, 2)}, {&font_, &notAFont, &font_});
    FontProgress progress;
    {
        winplat::testing::DebugCapture quiet;
        EXPECT_EQ(install(&progress), 1);
    }
    EXPECT_EQ(progress.begun, std::vector<std::string>{"Instaluji p\xF8ipojen\xE9 fonty.../3"});
    EXPECT_EQ(progress.steps, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(progress.ends, 1);
    EXPECT_EQ(fonts_.installedFiles().size(), 2u) << "every font is tried";
    fonts_.Remove();
    // An empty table installs successfully but never opens the window.
    writeCompanion({}, {});
    progress = {};
    EXPECT_EQ(install(&progress), 1);
    EXPECT_TRUE(progress.begun.empty()) << "no fonts, no window";
}

// The slot for the second entry is left without a record. Install fails as a whole and returns 0,
// and the font that had already installed is taken away again, leaving "tmp" empty.
TEST_F(EmbeddedFontsTest, UnreadableRecordLeavesNothingInstalled) {
    writeCompanion({keyed(0, 3, 0, 2), keyed(0, 3, 1, 2), keyed(0, 6, 0, 2)}, {&font_, nullptr, &font_});
    {
        winplat::testing::DebugCapture quiet;
        EXPECT_EQ(install(), 0);
    }
    EXPECT_EQ(fonts_.installedCount(), 0);
    EXPECT_TRUE(fonts_.installedFiles().empty());
    EXPECT_EQ(fonts_.Find(CharFormat{0, 12, 3, 0}), nullptr);
    EXPECT_TRUE(tempFiles().empty());
}

// Install works in a folder of its own, so files already in "tmp" under the numbered names are
// neither overwritten nor deleted, and after Remove exactly those two are left.
TEST_F(EmbeddedFontsTest, FilesAlreadyInTheTemporaryFolderAreNotTouched) {
    // What another user could leave under the old fixed names.
    std::ofstream(scratch_.host("tmp/lnef0001.ttr")) << "victim";
    std::ofstream(scratch_.host("tmp/lnef0001.for")) << "victim";
    writeCompanion({keyed(0, 3, 0, 0)}, {&font_});
    ASSERT_EQ(install(), 1);
    EXPECT_NE(fonts_.Find(CharFormat{0, 12, 3, 0}), nullptr);
    fonts_.Remove();
    EXPECT_EQ(readHostFile(scratch_.host("tmp/lnef0001.ttr")), "victim");
    EXPECT_EQ(readHostFile(scratch_.host("tmp/lnef0001.for")), "victim");
    EXPECT_EQ(tempFiles().size(), 2u);
}

}  // namespace
