// A document's view settings read from its record type 12: the block the document writer stores
// (whose offsets come from the writer's own table), a block stored shorter than the whole, and
// records that hold none or lie about their length.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/document_view_settings.h"
#include "shell/view_settings_record.h"
#include "store/containers/mem_reader.h"
#include "shell/view_settings.h"
#include "store/records/vazazi_file.h"
#include "viewer/shell/open_fixture.h"
#include "winplat/testing.h"
#include "shell_parts_in_force.h"

namespace {

using lect32::ViewSettings;

// The stored form read through the one reader of it; the global block is put back afterwards.
bool Parse(const std::vector<uint8_t>& bytes, ViewSettings& settings) {
    // Tests the reading of stored view settings. ReadViewSettings reads, from a MemReader, a
    // version byte, a little-endian u16 length and that many bytes of the settings block into a
    // ViewSettings. It starts from defaults and leaves fields past the length at their defaults. A
    // length running past the data is refused with a debug message, and the target is left as it
    // was. ReadDocumentViewSettings takes the block from record type 12 of an opened file and
    // reports false when the record is missing or stored in its version 1. Parse restores the
    // global view settings after each read.
    ViewSettings global;
    global = lect32::ShellPartsInForce().viewSettings;
    lect32::MemReader in;
    in.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const bool read = lect32::ReadViewSettings(in, &settings);
    lect32::ShellPartsInForce().viewSettings = global;
    return read;
}

// Byte version, u16 length, then the bytes given.
std::vector<uint8_t> body(uint16_t length, std::vector<uint8_t> block) {
    // The length is written low byte first; for example, body(6, ...) begins 5, 6, 0.
    std::vector<uint8_t> out = {5, static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8)};
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

TEST(ViewSettingsBodyTest, FieldsPastTheStoredLengthKeepTheirDefaults) {
    // windowFlags, width 0x0384 (900), height 0x0258 (600), frame band.
    const std::vector<uint8_t> block = {0x02, 0x84, 0x03, 0x58, 0x02, 0x07};
    struct Case {
        uint16_t length;
        uint8_t flags;
        uint16_t width, height;
        uint8_t band;
    };
    const ViewSettings defaults;
    // Each length cuts the same block. Length 1 reads only the flags, 3 adds width 0x84,0x03 =
    // 900, 5 adds height 600 and 6 adds band 7. Length 0 keeps every default.
    const Case cases[] = {
        {0, defaults.windowFlags, 640, 480, 2},
        {1, 0x02, 640, 480, 2},
        {3, 0x02, 900, 480, 2},
        {5, 0x02, 900, 600, 2},
        {6, 0x02, 900, 600, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::vector<uint8_t> bytes = body(c.length, block);
        ViewSettings settings;
        settings.width = 1;  // overwritten: the result starts from the defaults
        ASSERT_TRUE(Parse(bytes, settings));
        EXPECT_EQ(+settings.windowFlags, c.flags);
        EXPECT_EQ(+settings.width, c.width);
        EXPECT_EQ(+settings.height, c.height);
        EXPECT_EQ(+settings.frameBand, c.band);
        // Cursor ids lie past every length tried, so they stay kNoId.
        EXPECT_EQ(+settings.cursorIds[2], ViewSettings::kNoId);
    }
}

TEST(ViewSettingsBodyTest, ALengthPastTheRecordIsRefused) {
    const std::vector<uint8_t> block = {0x02, 0x84, 0x03};
    ViewSettings settings;
    settings.width = 1234;
    winplat::testing::DebugCapture debug;
    // A length of 4 claims one byte more than the three given.
    std::vector<uint8_t> bytes = body(4, block);
    EXPECT_FALSE(Parse(bytes, settings));
    EXPECT_EQ(+settings.width, 1234);
    EXPECT_TRUE(debug.contains("runs past the end of the record"));
    bytes = body(3, block);
    EXPECT_TRUE(Parse(bytes, settings));
    // Only one byte of the u16 length is present.
    bytes = {5, 3};  // the length itself cut short
    EXPECT_FALSE(Parse(bytes, settings));
}

TEST(ViewSettingsBodyTest, ATitleFillingItsFieldIsCutAtItsLastByte) {
    // A zeroed block the full size of ViewSettings, with the title field at offset 245 of the
    // stored form filled with kTitleSize non-zero bytes and no terminator. The reader keeps
    // kTitleSize-1 of them, so the title stays terminated.
    std::vector<uint8_t> block(sizeof(ViewSettings), 0);
    std::memset(block.data() + 245, 'T', ViewSettings::kTitleSize);
    const std::vector<uint8_t> bytes = body(static_cast<uint16_t>(block.size()), block);
    ViewSettings settings;
    ASSERT_TRUE(Parse(bytes, settings));
    EXPECT_EQ(std::strlen(settings.title), ViewSettings::kTitleSize - 1);
}

class DocumentViewSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_DOCUMENT_WRITER(); }
    bool open(const std::string& name, const std::string& json) {
        // Builds the document, then opens it; it is false when either fails.
        return open_fixture::build(scratch, name, json) && document.Open(scratch.windows(name + ".lcn").c_str(), false);
    }

    vazazi_test::ScratchFolder scratch;
    lect32::VazaziFile document;
};

TEST_F(DocumentViewSettingsTest, ReadsTheBlockTheWriterStores) {
    // The JSON names differ from the members they fill, by the writer's table: treeFont lands in
    // dockFonts[7], treeSelection in dockColours[11], unused in languageId and blackColour in
    // backgroundColour.
    ASSERT_TRUE(open("okno", R"({"name": "okno", "viewSettings": {
        "windowFlags": 2, "width": 900, "height": 700, "captionPicture": 3,
        "captionFont": {"index": 1, "size": 12, "weight": 700, "flags": 2},
        "menuFlags": 1, "toolbarFlags": 17, "splitterPosition": 44, "dockGap": 6,
        "treeFont": {"index": 2, "size": 9}, "treeSelection": 255,
        "display": 73, "title": "Kniha o oknech", "switches": 32, "highlight": 65280,
        "userToolbarThickness": 90, "unused": 1033, "blackColour": 16, "cursors": [1, 65535, 2]}})"));
    ViewSettings s;
    ASSERT_TRUE(lect32::ReadDocumentViewSettings(document, s));
    EXPECT_EQ(+s.windowFlags, 2);
    EXPECT_EQ(+s.width, 900);
    EXPECT_EQ(+s.height, 700);
    EXPECT_EQ(+s.captionPicture, 3);
    EXPECT_EQ(+s.captionFont.index, 1);
    EXPECT_EQ(+s.captionFont.size, 12);
    EXPECT_EQ(+s.captionFont.weight, 700);
    EXPECT_EQ(+s.captionFont.flags, 2);
    EXPECT_EQ(+s.menuFlags, 1);
    EXPECT_EQ(+s.toolbarFlags, 17);
    EXPECT_EQ(+s.splitterPosition, 44);
    EXPECT_EQ(+s.dockGap, 6);
    EXPECT_EQ(+s.dockFonts[7].index, 2);
    EXPECT_EQ(+s.dockFonts[7].size, 9);
    EXPECT_EQ(+s.dockColours[11], 255u);
    // dockColours[12] is not given, so it keeps kSystemColour.
    EXPECT_EQ(+s.dockColours[12], ViewSettings::kSystemColour);
    EXPECT_EQ(+s.displayRequirements, 73);
    EXPECT_STREQ(s.title, "Kniha o oknech");
    EXPECT_EQ(+s.switches, 32);
    EXPECT_EQ(+s.highlightColour, 65280u);
    EXPECT_EQ(+s.userToolbarThickness, 90);
    EXPECT_EQ(+s.languageId, 1033);
    EXPECT_EQ(+s.backgroundColour, 16u);
    EXPECT_EQ(+s.cursorIds[0], 1);
    EXPECT_EQ(+s.cursorIds[1], 0xFFFF);
    EXPECT_EQ(+s.cursorIds[2], 2);
}

TEST_F(DocumentViewSettingsTest, NoSettingsWithoutTheRecordOrInItsFirstVersion) {
    ViewSettings s;
    s.width = 1111;
    ASSERT_TRUE(open("holy", R"({"name": "holy"})"));
    EXPECT_FALSE(lect32::ReadDocumentViewSettings(document, s));
    // A type-12 record stored in version 1 is not read either, and after both refusals `s` still
    // holds width 1111.
    ASSERT_TRUE(open("stary", R"({"name": "stary", "records": [{"type": 12, "version": 1, "hex": "050802"}]})"));
    EXPECT_FALSE(lect32::ReadDocumentViewSettings(document, s));
    EXPECT_EQ(+s.width, 1111);
}

}  // namespace
