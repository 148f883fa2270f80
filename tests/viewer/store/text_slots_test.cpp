// The string loaders: the two alternating slots, the language texts before the built-in ones, and
// the ids each loader adds to its number.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "store/strings/language_text_list.h"
#include "store/system/store_parts.h"
#include "store/strings/text_slots.h"
#include "store_parts_in_force.h"

namespace {

// Every test here goes through the one set of store parts that StorePartsInForce returns, so
// language texts added by one test would otherwise still be there for the next.
class TextSlotsTest : public ::testing::Test {
protected:
    // Clearing both before and after keeps each test independent of run order and of texts left
    // behind by other suites.
    void SetUp() override { lect32::StorePartsInForce().languageTexts.Clear(); }
    void TearDown() override { lect32::StorePartsInForce().languageTexts.Clear(); }
};

// 3308 is the built-in "Beze jména"; 30001 a file-dialog filter.
const std::string kUntitled = "Beze jm\xE9na";

// The first call fills one slot and the second fills the other. The third takes the first slot
// again, so its pointer equals the first one, and the text read through that pointer changes while
// the second stays.
TEST_F(TextSlotsTest, AThirdCallOverwritesTheFirstAndKeepsTheSecond) {
    const char* first = lect32::LoadLocalizedText(lect32::StorePartsInForce(), 8);
    const std::string firstText = first;
    const char* second = lect32::LoadResourceText(lect32::StorePartsInForce(), 30001 - 3600);
    const std::string secondText = second;
    ASSERT_EQ(firstText, kUntitled);
    ASSERT_EQ(secondText, "Dokument Tarvo Lecternu (*.LCN)|*.lcn|");
    // 30010 - 3900 is 6110; the tooltip loader adds its base back, so the id looked up is 30010.
    const char* third = lect32::LoadTooltipText(lect32::StorePartsInForce(), 30010 - 3900);
    EXPECT_EQ(third, first);
    EXPECT_EQ(std::string(first), "Rich Text Format (*.RTF)|*.rtf|");
    EXPECT_EQ(std::string(second), secondText);
}

// Each loader adds a fixed base to the number it is given: 8 becomes 3308 for the localized
// loader, 3608 for the resource loader and 3908 for the tooltip loader. An id with no string gives
// an empty text.
TEST_F(TextSlotsTest, EachLoaderAddsItsOwnBase) {
    EXPECT_EQ(std::string(lect32::LoadLocalizedText(lect32::StorePartsInForce(), 8)), kUntitled);
    EXPECT_EQ(std::string(lect32::LoadResourceText(lect32::StorePartsInForce(), 8)), "");   // 3608 is no string
    EXPECT_EQ(std::string(lect32::LoadTooltipText(lect32::StorePartsInForce(), 8)), "Hledat");  // 3908
    EXPECT_EQ(std::string(lect32::LoadTooltipText(lect32::StorePartsInForce(), 50)), "");       // 3950 is no string either
    EXPECT_EQ(std::string(lect32::LoadResourceText(lect32::StorePartsInForce(), 30011 - 3600)), "V\x9A" "echny soubory|*.*|");
}

// The list is filled with full ids (3307, 3308), while the loader is given them without its base;
// once the list is cleared, the built-in text comes back.
TEST_F(TextSlotsTest, ALanguageTextComesBeforeTheBuiltInOne) {
    lect32::StorePartsInForce().languageTexts.AddText(3307, "other", 5);
    lect32::StorePartsInForce().languageTexts.AddText(3308, "Untitled", 8);
    EXPECT_EQ(std::string(lect32::LoadLocalizedText(lect32::StorePartsInForce(), 8)), "Untitled");
    EXPECT_EQ(std::string(lect32::LoadLocalizedText(lect32::StorePartsInForce(), 7)), "other");
    lect32::StorePartsInForce().languageTexts.Clear();
    EXPECT_EQ(std::string(lect32::LoadLocalizedText(lect32::StorePartsInForce(), 8)), kUntitled);
}

// A 255-character text is cut to one less than the slot size, which leaves room for the
// terminator.
TEST_F(TextSlotsTest, ALongLanguageTextIsCutToTheSlot) {
    const std::string text(255, 'x');
    lect32::StorePartsInForce().languageTexts.AddText(3308, text.data(), static_cast<int>(text.size()));
    const char* loaded = lect32::LoadLocalizedText(lect32::StorePartsInForce(), 8);
    EXPECT_EQ(std::string(loaded), text.substr(0, lect32::kTextSlotSize - 1));
}

// The second call converts text that lies in one of the slots the converted text is written over,
// and the result must still come out whole; an empty input gives an empty output.
TEST_F(TextSlotsTest, Cp1250BecomesUtf8EvenWhenTheTextIsALoaderResult) {
    // "Žluťoučký kůň"
    EXPECT_STREQ(lect32::ConvertCp1250ToUtf8(lect32::StorePartsInForce(), "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2"),
                 "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88");
    EXPECT_STREQ(lect32::ConvertCp1250ToUtf8(lect32::StorePartsInForce(), lect32::LoadLocalizedText(lect32::StorePartsInForce(), 8)), "Beze jm\xC3\xA9na");
    EXPECT_STREQ(lect32::ConvertCp1250ToUtf8(lect32::StorePartsInForce(), ""), "");
}

// The two slots lie next to each other, the higher one kTextSlotSize bytes after the lower. The
// 200 converted bytes start at the lower slot and run on into the higher one, which then holds the
// last 200 - kTextSlotSize of them.
TEST_F(TextSlotsTest, TheUtf8TextIsWrittenOverBothSlots) {
    const char* first = lect32::LoadLocalizedText(lect32::StorePartsInForce(), 8);
    const char* second = lect32::LoadResourceText(lect32::StorePartsInForce(), 30001 - 3600);
    const std::string text(200, 'a');
    const char* converted = lect32::ConvertCp1250ToUtf8(lect32::StorePartsInForce(), text.c_str());
    EXPECT_EQ(converted, std::min(first, second));
    EXPECT_EQ(std::string(converted), text);
    EXPECT_EQ(std::string(std::max(first, second)), std::string(200 - lect32::kTextSlotSize, 'a'));
}

// The output keeps to 255 bytes and never ends inside a character. 127 two-byte characters make
// 254 bytes, since a 128th would need 256; 255 plain letters make 255; 85 three-byte characters
// make exactly 255.
TEST_F(TextSlotsTest, TheUtf8TextEndsOnAWholeCharacterWithin255Bytes) {
    // 255 characters come in; each of these takes two bytes, so 127 of them fit.
    const std::string twoByteLetters(300, '\xE8');
    std::string expected;
    for (int i = 0; i < 127; ++i) expected += "\xC4\x8D";
    EXPECT_EQ(std::string(lect32::ConvertCp1250ToUtf8(lect32::StorePartsInForce(), twoByteLetters.c_str())), expected);
    const std::string plain(300, 'x');
    EXPECT_EQ(std::string(lect32::ConvertCp1250ToUtf8(lect32::StorePartsInForce(), plain.c_str())), std::string(255, 'x'));
    // Three-byte characters: 85 fill 255 bytes exactly.
    const std::string euros(100, '\x80');
    std::string euroText;
    for (int i = 0; i < 85; ++i) euroText += "\xE2\x82\xAC";
    EXPECT_EQ(std::string(lect32::ConvertCp1250ToUtf8(lect32::StorePartsInForce(), euros.c_str())), euroText);
}

// Entries keep the order they were added in. FindById returns 1 and copies the first match; on a
// miss it returns 0 and leaves an empty string in the buffer.
TEST(LanguageTextListTest, TheFirstOfTwoEntriesWithOneIdWins) {
    lect32::LanguageTextList list;
    list.AddText(7, "first", 5);
    list.AddText(9, "nine", 4);
    list.AddText(7, "second", 6);
    // The buffer starts with other text, so the miss below is seen to write the empty string
    // rather than leave the buffer as it was.
    char buffer[16] = "junk";
    EXPECT_EQ(list.FindById(7, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "first");
    EXPECT_EQ(list.FindById(9, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "nine");
    EXPECT_EQ(list.FindById(8, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

// The capacity counts the terminator: 4 gives three characters and a zero, and nothing past index
// 3 is written.
TEST(LanguageTextListTest, FindByIdKeepsToTheCapacity) {
    lect32::LanguageTextList list;
    list.AddText(1, "abcdef", 6);
    char buffer[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
    EXPECT_EQ(list.FindById(1, buffer, 4), 1);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], '#');
    // Capacity 0 leaves no room even for the terminator, so the call returns 0 and the buffer
    // keeps what the previous call put there.
    EXPECT_EQ(list.FindById(1, buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'a');
}

TEST(LanguageTextListTest, ADeletedEntryIsNotFound) {
    lect32::LanguageTextList list;
    list.AddText(5, "gone", 4);
    list.AddText(5, "kept", 4);
    // Removes the first-added of the two entries for id 5, so the lookup now finds the later one.
    list.DeleteString(0, 0);
    char buffer[8] = {};
    EXPECT_EQ(list.FindById(5, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "kept");
}

}  // namespace
