// The search's character tables: lower case against the platform's own cp1250 rule, letter classes
// by the table of classes, and the current folding table switched between case and no case.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "search/search_folding.h"
#include "winplat/cp1250.h"

namespace {

using lect32::LetterClass;

// Each row pairs a cp1250 byte with the byte LowerCaseTable must hold for it. Capitals give their
// small letters. Small letters, ß, ×, ÷, µ, digits, punctuation and control codes must come back
// unchanged.
TEST(SearchFolding, LowerCaseFoldsEveryCp1250CapitalAndNothingElse) {
    const struct {
        uint8_t byte, folded;
        const char* what;
    } cases[] = {
        {'A', 'a', "A"},    {'Z', 'z', "Z"},    {'a', 'a', "a"},    {'5', '5', "a digit"},
        {0xC8, 0xE8, "Č"},  {0x8A, 0x9A, "Š"},  {0x8E, 0x9E, "Ž"},  {0xBC, 0xBE, "Ľ"},
        {0xA5, 0xB9, "Ą"},  {0xA3, 0xB3, "Ł"},  {0xC0, 0xE0, "Ŕ"},  {0xDE, 0xFE, "Ţ"},
        {0xD8, 0xF8, "Ř"},  {0xE8, 0xE8, "č"},  {0xDF, 0xDF, "ß"},  {0xD7, 0xD7, "×"},
        {0xF7, 0xF7, "÷"},  {0xB5, 0xB5, "µ"},  {'@', '@', "@"},    {0x02, 0x02, "a control code"},
    };
    // The table is indexed by the raw byte, so every one of the 256 byte values has an entry and
    // the lookup needs no range check.
    for (const auto& c : cases) EXPECT_EQ(lect32::LowerCaseTable()[c.byte], c.folded) << c.what;
}

struct ClassCase {
    uint8_t byte;
    int8_t letterClass;
    const char* what;
};

// Digits take classes 0 to 9, and a capital shares its class with its small letter: a and A are
// both 10, Z is 35, and š and Š are 36. Symbols such as @, §, $, %, ‰, ©, ® and / hold classes 77
// to 84. A class of -1 marks a byte in no class, such as a space, hyphen, tab, ×, ÷ or a no-break
// space.
TEST(SearchFolding, LetterClasses) {
    const ClassCase cases[] = {
        {'0', 0, "0"},      {'9', 9, "9"},       {'a', 10, "a"},      {'A', 10, "A"},      {'Z', 35, "Z"},
        {0x9A, 36, "š"},    {0x8A, 36, "Š"},     {0xBE, 45, "ľ"},     {0xBC, 45, "Ľ"},     {0xE0, 46, "ŕ"},
        {0xC0, 46, "Ŕ"},    {0xF6, 68, "ö"},     {0xF8, 69, "ř"},     {0xD8, 69, "Ř"},     {0xFE, 75, "ţ"},
        {0xDE, 75, "Ţ"},    {0xDF, 76, "ß"},     {'@', 77, "@"},      {0xA7, 78, "§"},     {'$', 79, "$"},
        {'%', 80, "%"},     {0x89, 81, "‰"},     {0xA9, 82, "©"},     {0xAE, 83, "®"},     {'/', 84, "/"},
        {' ', -1, "space"}, {'*', -1, "star"},   {'-', -1, "hyphen"}, {'.', -1, "stop"},   {'\t', -1, "tab"},
        {0xD7, -1, "×"},    {0xF7, -1, "÷"},     {0xA0, -1, "no-break space"},                {0xB5, -1, "µ"},
        {0x84, -1, "„"},    {0x02, -1, "a control code"},
    };
    for (const ClassCase& c : cases) EXPECT_EQ(LetterClass(c.byte), c.letterClass) << c.what;
}

// Folding must never move a byte into another class, and every class from 10 to 75 must hold
// exactly two bytes: the capital and its small letter.
TEST(SearchFolding, EveryLetterClassHoldsOneCaseWithItsFoldedForm) {
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<uint8_t>(c);
        EXPECT_EQ(LetterClass(lect32::LowerCaseTable()[byte]), LetterClass(byte)) << c;
    }
    // The count stops at 75 because classes from 76 on hold bytes with no case partner, ß being
    // the first.
    for (int letterClass = 10; letterClass <= 75; ++letterClass) {
        int members = 0;
        for (int c = 0; c < 256; ++c) members += LetterClass(static_cast<uint8_t>(c)) == letterClass ? 1 : 0;
        EXPECT_EQ(members, 2) << letterClass;
    }
}

TEST(SearchFolding, TheChosenTableFoldsOrKeepsCase) {
    const std::string upper = winplat::cp1250::fromUtf8("ČAS Ťuk");
    std::string text = upper;
    // A length of 0 folds up to the terminating zero byte, so all 7 cp1250 bytes of "ČAS Ťuk" are
    // folded and counted.
    EXPECT_EQ(lect32::FoldText(lect32::FoldingFor(0), reinterpret_cast<uint8_t*>(text.data()), 0), 7);
    EXPECT_EQ(text, winplat::cp1250::fromUtf8("čas ťuk"));
    EXPECT_EQ(&lect32::FoldingFor(0), &lect32::LowerCaseTable());
    EXPECT_FALSE(lect32::FoldingKeepsCase(lect32::FoldingFor(0)));

    text = upper;
    // The case-keeping table leaves the 3 bytes as written, yet FoldText still reports all 3 as
    // handled.
    EXPECT_EQ(lect32::FoldText(lect32::FoldingFor(1), reinterpret_cast<uint8_t*>(text.data()), 3), 3);
    EXPECT_EQ(text, upper);
    EXPECT_TRUE(lect32::FoldingKeepsCase(lect32::FoldingFor(1)));
    // FoldingFor only tells zero from non-zero, so 7 picks the same case-keeping table as 1.
    EXPECT_TRUE(lect32::FoldingKeepsCase(lect32::FoldingFor(7))) << "any non-zero keeps case";

    text = upper;
    EXPECT_EQ(lect32::FoldText(lect32::FoldingFor(0), reinterpret_cast<uint8_t*>(text.data()), 3), 3);
    EXPECT_EQ(text, winplat::cp1250::fromUtf8("čas Ťuk")) << "only the given length is folded";
}

}  // namespace

namespace {

// The swap table pairs exactly the letters the lower-case table folds, both ways.
TEST(SearchFolding, CaseSwapPairsEachCapitalWithItsSmallLetter) {
    const lect32::FoldingTable& swap = lect32::CaseSwapTable();
    const lect32::FoldingTable& lower = lect32::LowerCaseTable();
    int pairs = 0;
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<uint8_t>(c);
        SCOPED_TRACE(c);
        // Swapping twice must restore every byte, so the swap table is its own inverse.
        EXPECT_EQ(swap[swap[byte]], byte);
        if (lower[byte] != byte) {
            EXPECT_EQ(swap[byte], lower[byte]) << "a capital swaps to its small letter";
            ++pairs;
        } else if (swap[byte] != byte) {
            EXPECT_EQ(lower[swap[byte]], byte) << "a small letter swaps to its capital";
        }
    }
    // 26 ASCII capitals and 40 cp1250 capitals fold. These are the same 66 pairs that fill classes
    // 10 to 75 in the letter-class test.
    EXPECT_EQ(pairs, 26 + 40);
    EXPECT_EQ(swap[0xE8], 0xC8) << "č to Č";
    EXPECT_EQ(swap[0xBE], 0xBC) << "ľ to Ľ";
    for (const uint8_t still : {uint8_t{0xDF}, uint8_t{0xD7}, uint8_t{0xF7}, uint8_t{'5'}, uint8_t{0xB5}, uint8_t{' '}})
        EXPECT_EQ(swap[still], still) << int{still};
}

}  // namespace
