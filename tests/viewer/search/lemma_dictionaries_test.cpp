// The word-forms library built with the project, loaded by the reader's binding from the programs'
// folder over the Debian Hunspell dictionaries: inflected forms share a stem with their base word.
// Each language is skipped, saying why, when its dictionary package is not installed.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "search/lemmatizer.h"
#include "winplat/testing.h"

namespace {

using lect32::Lemmatizer;
using Stems = std::set<std::string>;

struct Language {
    uint16_t id;
    const char* dictionary;  // under /usr/share/hunspell
    const char* package;
};

constexpr Language kCzech{1029, "cs_CZ", "hunspell-cs"};
constexpr Language kSlovak{1051, "sk_SK", "hunspell-sk"};
constexpr Language kEnglish{2057, "en_US", "hunspell-en-us"};
constexpr Language kGerman{1031, "de_DE", "hunspell-de-de"};

// The reader as started from the folder the build puts the programs, the library and the ".spl"
// files in.
class RealDictionaries : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MLIB_BUILT) GTEST_SKIP() << "libmlib.so was not built: libhunspell-dev is not installed";
        std::string program = "C:" PROGRAM_FOLDER "/lect32.exe";
        for (char& c : program)
            if (c == '/') c = '\\';
        winplat::testing::setModulePath(nullptr, program);
    }
    void TearDown() override { winplat::testing::clearModulePaths(); }

    // Opens the language's dictionary, or says why the test cannot.
    bool open(const Language& language, std::string* why) {
        const std::string dic = std::string("/usr/share/hunspell/") + language.dictionary + ".dic";
        if (!std::filesystem::exists(dic)) {
            *why = std::string(language.package) + " is not installed (" + dic + ")";
            return false;
        }
        if (lemmatizer.Load() != 1) {
            *why = "the binding did not load libmlib.so";
            return false;
        }
        if (lemmatizer.OpenDictionary(language.id, false) != 1) {
            *why = "the binding did not open the dictionary";
            return false;
        }
        return true;
    }

    // Every stem the library gives for a cp1250 word.
    Stems stems(const std::string& word) {
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(word.data()), word.size());
        Stems out;
        const int count = lemmatizer.CountStems(bytes);
        for (int k = 0; k < count; ++k) {
            std::array<uint8_t, lect32::kMaxStem + 1> stem;
            const size_t length = lemmatizer.GetStem(bytes, k, stem);
            out.insert(std::string(reinterpret_cast<const char*>(stem.data()), length));
        }
        return out;
    }

    void expectSharedStem(const std::string& form, const std::string& base) {
        const Stems formStems = stems(form), baseStems = stems(base);
        bool shared = false;
        for (const std::string& s : formStems) shared = shared || baseStems.count(s) > 0;
        EXPECT_TRUE(shared) << form << " and " << base << " share no stem";
    }

    Lemmatizer lemmatizer;
};

#define OPEN_OR_SKIP(language)                      \
    do {                                            \
        std::string why;                            \
        if (!open(language, &why)) GTEST_SKIP() << why; \
    } while (0)

TEST_F(RealDictionaries, CzechFormsShareTheirStem) {
    OPEN_OR_SKIP(kCzech);
    for (const char* form : {"hradu", "hradem", "hrady"}) expectSharedStem(form, "hrad");
    expectSharedStem("chodbou", "chodba");
    EXPECT_EQ(stems("hradem"), Stems{"hrad"});
    EXPECT_EQ(stems("praze"), Stems{"praha"}) << "a proper noun, folded, comes back folded";
    EXPECT_EQ(stems("qxzqw"), Stems{}) << "an unknown word has no stem";
    uint8_t word[lect32::kMaxStem + 1] = "hradem";
    uint8_t length = 0;
    EXPECT_EQ(lemmatizer.StemWord(word, &length), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(word), "hrad");
    EXPECT_EQ(length, 4);
}

TEST_F(RealDictionaries, SlovakFormsShareTheirStem) {
    OPEN_OR_SKIP(kSlovak);
    expectSharedStem("mestom", "mesto");
    expectSharedStem("mest\xE1", "mesto");  // mestá
    expectSharedStem("hradom", "hrad");
}

TEST_F(RealDictionaries, EnglishFormsShareTheirStem) {
    OPEN_OR_SKIP(kEnglish);
    expectSharedStem("houses", "house");
    expectSharedStem("walked", "walk");
}

TEST_F(RealDictionaries, GermanFormsShareTheirStem) {
    OPEN_OR_SKIP(kGerman);
    expectSharedStem("h\xE4user", "haus");  // häuser
    expectSharedStem("hauses", "haus");
    for (const std::string& stem : stems("h\xE4user")) {
        for (const char c : stem) EXPECT_FALSE(c >= 'A' && c <= 'Z') << stem << " is not in lower case";
    }
}

}  // namespace
