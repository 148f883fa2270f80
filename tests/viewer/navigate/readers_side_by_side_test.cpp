// Two readers' contexts side by side, as a second view (a print preview, a popup reader) has its own
// beside the first: each reader's navigation is made over its own page and store parts, and works
// them whichever reader's parts are in force.
#include <gtest/gtest.h>

#include "navigate/reader_context.h"

namespace {

constexpr int16_t kBothSoundsButton = 19;
constexpr int16_t kBackgroundSoundButton = 20;

TEST(ReadersSideBySide, EachReadersNavigationIsMadeOverItsOwnParts) {
    lect32::ReaderContext first;
    lect32::ReaderContext second;
    for (lect32::ReaderContext* reader : {&first, &second}) {
        EXPECT_EQ(&reader->navigate.page, &reader->page);
        EXPECT_EQ(&reader->navigate.store, &reader->store);
        EXPECT_EQ(&reader->page.store, &reader->store);
        EXPECT_EQ(&reader->navigate.program.fileTables, &reader->store.fileTables);
        EXPECT_EQ(&reader->navigate.program.languageTexts, &reader->store.languageTexts);
        EXPECT_EQ(reader->shell.cursors, &reader->page.cursors) << "the shell loads its own reader's cursors";
        EXPECT_EQ(reader->shell.popups, &reader->page.popups) << "the shell closes its own reader's popups";
        EXPECT_EQ(reader->navigate.documentPages.popups, &reader->page.popups);
    }
}

// The sound buttons of a page flip the switches of the reader whose page holds them.
TEST(ReadersSideBySide, APagesSoundButtonsSwitchTheirOwnReadersSounds) {
    lect32::ReaderContext first;
    lect32::ReaderContext second;  // in force from here on
    first.navigate.navigationMessages.PageButton(kBothSoundsButton);
    EXPECT_FALSE(first.page.soundSwitches.sounds);
    EXPECT_FALSE(first.page.soundSwitches.background);
    EXPECT_TRUE(second.page.soundSwitches.sounds) << "the other reader's switches stay";
    EXPECT_TRUE(second.page.soundSwitches.background);
    second.navigate.navigationMessages.PageButton(kBackgroundSoundButton);
    EXPECT_TRUE(second.page.soundSwitches.sounds);
    EXPECT_FALSE(second.page.soundSwitches.background);
    EXPECT_FALSE(first.page.soundSwitches.sounds) << "the first reader's switches stay as they were";
}

// Closing a reader's search results lets go of that reader's hits and no other's.
TEST(ReadersSideBySide, ClosingASearchsResultsForgetsOnlyItsOwnReadersHits) {
    lect32::ReaderContext first;
    lect32::ReaderContext second;  // in force from here on
    for (lect32::ReaderContext* reader : {&first, &second}) {
        ASSERT_EQ(reader->navigate.searchHits.Append({.page = 3, .document = 0, .pass = 1}), 0);
    }
    first.navigate.search.CloseResults();
    EXPECT_EQ(first.navigate.searchHits.GetCount(), 0);
    EXPECT_EQ(second.navigate.searchHits.GetCount(), 1);
    second.navigate.search.CloseResults();
    EXPECT_EQ(second.navigate.searchHits.GetCount(), 0);
}

}  // namespace
