// The word-forms binding against a fake library of the same calls in a test's folder: the order of
// the calls, the language table, stems cut to their buffer, and every missing piece falling back
// to unchanged words without a word to the user.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "search/lemmatizer.h"
#include "winplat/files.h"
#include "fake_mlib_folder.h"

namespace {

using lect32::Lemmatizer;
using fake_mlib::ProgramFolder;

// Language ids. Each one picks its own code and dictionary file, as the second test shows, and
// 1033 has no row.
constexpr uint16_t kCzech = 1029, kSlovak = 1051, kEnglish = 2057, kGerman = 1031;

// Copies the word into a zeroed buffer of kMaxStem + 1 bytes and lets StemWord rewrite it in
// place. Checks that the reported length matches the NUL-ended result, and hands StemWord's return
// back through result.
std::string Stem(Lemmatizer& lemmatizer, const std::string& word, int* result) {
    uint8_t buffer[lect32::kMaxStem + 1] = {};
    std::memcpy(buffer, word.data(), word.size());
    uint8_t length = 0;
    *result = lemmatizer.StemWord(buffer, &length);
    EXPECT_EQ(length, std::strlen(reinterpret_cast<const char*>(buffer)));
    return reinterpret_cast<const char*>(buffer);
}

TEST(Lemmatizer, CallsTheLibraryInItsOrder) {
    ProgramFolder folder(FAKE_MLIB_PATH);
    // reset clears the fake's call log, so calls() holds only what follows.
    folder.reset();
    {
        Lemmatizer lemmatizer;
        ASSERT_EQ(lemmatizer.Load(), 1);
        ASSERT_EQ(lemmatizer.OpenDictionary(kCzech, false), 1);
        EXPECT_EQ(lemmatizer.GetLanguage(), kCzech);
        int result = -1;
        EXPECT_EQ(Stem(lemmatizer, "hradu", &result), "hrad");
        EXPECT_EQ(result, 1);
        // An unknown word is only checked, never stemmed, and comes back unchanged with 0.
        EXPECT_EQ(Stem(lemmatizer, "zeď", &result), "zeď") << "an unknown word stays";
        EXPECT_EQ(result, 0);
        EXPECT_EQ(lemmatizer.OpenDictionary(kCzech, false), 1) << "the same language stays open";
        lemmatizer.CloseDictionary();
        EXPECT_FALSE(lemmatizer.IsDictionaryOpen());
        lemmatizer.Unload();
        EXPECT_FALSE(lemmatizer.IsLoaded());
    }
    // The expected order is init, open with code and file, a check before each stem, close, then
    // done at Unload. The second open of the same language adds nothing.
    EXPECT_EQ(folder.calls(), "init;open CZ cz.spl;check hradu;stem 0 hradu;check zeď;close;done;");
}

TEST(Lemmatizer, LanguagesPickTheirDictionaryAndCode) {
    const struct {
        uint16_t language;
        const char* calls;
    } cases[] = {
        {kCzech, "init;open CZ cz.spl;"},
        {kSlovak, "init;open SK sk.spl;"},
        {kEnglish, "init;open US us.spl;"},
        {kGerman, "init;open GR gr.spl;"},
    };
    // This folder holds all four dictionary files. The default folder has cz.spl but not sk.spl.
    ProgramFolder folder(FAKE_MLIB_PATH, {"cz.spl", "sk.spl", "us.spl", "gr.spl"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        folder.reset();
        Lemmatizer lemmatizer;
        ASSERT_EQ(lemmatizer.Load(), 1);
        EXPECT_EQ(lemmatizer.OpenDictionary(c.language, false), 1);
        EXPECT_EQ(folder.calls(), c.calls);
    }
    folder.reset();
    Lemmatizer lemmatizer;
    ASSERT_EQ(lemmatizer.Load(), 1);
    ASSERT_EQ(lemmatizer.OpenDictionary(kCzech, false), 1);
    ASSERT_EQ(lemmatizer.OpenDictionary(kGerman, false), 1);
    // Changing language ends the library and starts it again: close and done, then init and open.
    EXPECT_EQ(folder.calls(), "init;open CZ cz.spl;close;done;init;open GR gr.spl;") << "another language closes the first";
}

TEST(Lemmatizer, TestOnlyLooksAtTheFileAlone) {
    ProgramFolder folder(FAKE_MLIB_PATH, {"sk.spl"});
    folder.reset();
    Lemmatizer lemmatizer;
    ASSERT_EQ(lemmatizer.Load(), 1);
    // With the test flag, only the file is looked for: sk.spl is there and cz.spl is not. The
    // library is never called, and no dictionary stays open.
    EXPECT_EQ(lemmatizer.OpenDictionary(kSlovak, true), 1);
    EXPECT_EQ(lemmatizer.OpenDictionary(kCzech, true), 0) << "no cz.spl";
    EXPECT_FALSE(lemmatizer.IsDictionaryOpen());
    EXPECT_EQ(folder.calls(), "");
}

// Each missing piece: no stems, the word unchanged, and the dictionary not open.
TEST(Lemmatizer, EveryMissingPieceLeavesWordsUnchanged) {
    // library is the fake to load, or none. initResult is what reset makes the fake's init return.
    // loaded and opened are the expected results of Load and OpenDictionary. calls is the expected
    // log, left unchecked when null.
    const struct {
        const char* why;
        const char* library;
        uint16_t language;
        int initResult;
        int loaded, opened;
        const char* calls;
    } cases[] = {
        {"no library", nullptr, kCzech, 0, 0, 0, nullptr},
        {"a call missing", FAKE_MLIB_PARTIAL_PATH, kCzech, 0, 0, 0, ""},
        {"a language without a row", FAKE_MLIB_PATH, 1033, 0, 1, 0, ""},
        {"no dictionary file", FAKE_MLIB_PATH, kSlovak, 0, 1, 0, "init;open SK sk.spl;done;"},
        {"the library does not start", FAKE_MLIB_PATH, kCzech, 3, 1, 0, "init;"},
        {"everything there", FAKE_MLIB_PATH, kCzech, 0, 1, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ProgramFolder folder(c.library);
        if (c.library) folder.reset(c.initResult);
        Lemmatizer lemmatizer;
        EXPECT_EQ(lemmatizer.Load(), c.loaded);
        EXPECT_EQ(lemmatizer.OpenDictionary(c.language, false), c.opened);
        EXPECT_EQ(lemmatizer.IsDictionaryOpen(), c.opened == 1);
        int result = -1;
        // Whatever is missing, StemWord leaves the word as it was and returns 0, and CountStems
        // gives no stems.
        EXPECT_EQ(Stem(lemmatizer, "hradem", &result), c.opened ? "hrad" : "hradem");
        EXPECT_EQ(result, c.opened);
        const std::array<uint8_t, 5> word{'h', 'r', 'a', 'd', 'u'};
        EXPECT_EQ(lemmatizer.CountStems(word), c.opened);
        if (c.calls) {
            EXPECT_EQ(folder.calls(), c.calls);
        }
    }
}

TEST(Lemmatizer, EachStemIsAskedForWithTheWordItself) {
    ProgramFolder folder(FAKE_MLIB_PATH);
    Lemmatizer lemmatizer;
    ASSERT_EQ(lemmatizer.Load(), 1);
    ASSERT_EQ(lemmatizer.OpenDictionary(kCzech, false), 1);
    // The log is cleared after opening, so it holds only the calls for one word.
    folder.reset();
    const std::string word = "dvojice";
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(word.data()), word.size());
    ASSERT_EQ(lemmatizer.CountStems(bytes), 2);
    std::array<uint8_t, lect32::kMaxStem + 1> stem;
    ASSERT_EQ(lemmatizer.GetStem(bytes, 0, stem), 4u);
    EXPECT_STREQ(reinterpret_cast<const char*>(stem.data()), "dvoj");
    ASSERT_EQ(lemmatizer.GetStem(bytes, 1, stem), 6u);
    EXPECT_STREQ(reinterpret_cast<const char*>(stem.data()), "dvojka");
    // CountStems checks the word once, and each GetStem call passes the whole word again with the
    // stem's number.
    EXPECT_EQ(folder.calls(), "check dvojice;stem 0 dvojice;stem 1 dvojice;");
}

TEST(Lemmatizer, StemsAreCutTo255Bytes) {
    ProgramFolder folder(FAKE_MLIB_PATH);
    Lemmatizer lemmatizer;
    ASSERT_EQ(lemmatizer.Load(), 1);
    ASSERT_EQ(lemmatizer.OpenDictionary(kCzech, false), 1);
    int result = 0;
    // The fake writes a 300-byte stem for dlouhy, and the binding keeps the first 255.
    EXPECT_EQ(Stem(lemmatizer, "dlouhy", &result), std::string(255, 's')) << "the library wrote 300";
    EXPECT_EQ(result, 1);
    const std::string tooLong(256, 'a');
    std::array<uint8_t, lect32::kMaxStem + 1> stem;
    // A 256-byte word gets no stems and a zero length.
    EXPECT_EQ(lemmatizer.CountStems({reinterpret_cast<const uint8_t*>(tooLong.data()), 256}), 0);
    EXPECT_EQ(lemmatizer.GetStem({reinterpret_cast<const uint8_t*>(tooLong.data()), 256}, 0, stem), 0u);
}

TEST(Lemmatizer, AProgramPathTooLongForItsBufferLoadsNothing) {
    ProgramFolder folder(FAKE_MLIB_PATH);
    Lemmatizer lemmatizer;
    // A 300-byte folder name makes the program's path longer than MAX_PATH.
    const std::string program = "C:\\" + std::string(300, 'p') + "\\lect32.exe";
    winplat::testing::setModulePath(nullptr, program);
    // The current folder holds a library too: the name alone would find it.
    char before[MAX_PATH] = {};
    ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, before), 0u);
    // The fake library's folder becomes the current folder, so a load by bare name would succeed,
    // yet Load must return 0.
    ASSERT_TRUE(SetCurrentDirectoryA(("C:" + folder.host().string()).c_str()));
    EXPECT_EQ(lemmatizer.Load(), 0) << "not mlib.dll of the current folder";
    EXPECT_FALSE(lemmatizer.IsLoaded());
    // The previous current folder is put back for the tests that follow.
    SetCurrentDirectoryA(before);
}

}  // namespace
