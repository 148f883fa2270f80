// Two readers' contexts side by side, as a second view (a print preview, a popup reader) has its own
// beside the first: each reader's navigation is made over its own page and store parts, and works
// them whichever reader's parts are in force.
#include <gtest/gtest.h>

#include <functional>

#include "navigate/main_commands.h"
#include "navigate/reader_context.h"
#include "page/layout/table_object.h"
#include "page/model/page.h"
#include "search/search_folding.h"
#include "shell/chrome_texts.h"
#include "shell/command_line.h"
#include "shell/message_texts.h"
#include "store/strings/string_list.h"
#include "store/system/navigation_requests.h"
#include "store/system/printing_state.h"
#include "text/font_cache.h"
#include "text/tab_stop_list.h"
#include "text/text_format.h"
#include "../store/store_parts_in_force.h"
#include "../search/search_parts_in_force.h"
#include "../page/page_parts_in_force.h"
#include "../shell/shell_parts_in_force.h"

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
        EXPECT_EQ(&reader->page.embeddedFiles.store, &reader->store) << "media found in its own reader's lists";
        EXPECT_EQ(reader->page.tables.store, &reader->store);
        EXPECT_EQ(reader->text.formatter.Printing(), &reader->store.printing) << "its text prints by its own flag";
        EXPECT_EQ(reader->shell.captionBar.captionPicture.Store(), &reader->store);
        const lect32::PageWindowParams params =
            lect32::DocumentPageParams(reader->navigate.documentPages, reader->text, reader->page);
        EXPECT_EQ(params.page.store, &reader->store) << "its pages' pictures, files and printing state";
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

// What a reader keeps as a plain value (a zoom, a resolution, a mode, a window): each is set through
// the call the layers use, which acts on the reader in force, and each reader reads its own.
struct KeptValue {
    const char* name;
    std::function<void()> set;                         // on the reader in force
    std::function<bool(lect32::ReaderContext&)> isSet;  // read from the reader's own parts
};

const HWND kSomeWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x4321));

const KeptValue kKeptValues[] = {
    {"case-sensitive search", [] { lect32::SearchPartsInForce().folding = &lect32::FoldingFor(1); },
     [](auto& r) { return r.search.folding != &lect32::LowerCaseTable(); }},
    {"printing", [] { lect32::StorePartsInForce().printing.printing = 1; }, [](auto& r) { return r.store.printing.printing == 1; }},
    {"backgrounds left out", [] { lect32::StorePartsInForce().printing.ignoreBackgrounds = 1; },
     [](auto& r) { return r.store.printing.ignoreBackgrounds == 1; }},
    {"navigation window", [] { lect32::StorePartsInForce().navigationRequests.window = kSomeWindow; },
     [](auto& r) { return r.store.navigationRequests.window == kSomeWindow; }},
    {"exit on Back", [] { lect32::ShellPartsInForce().exitOnBack = true; }, [](auto& r) { return r.shell.exitOnBack; }},
    {"tables not painted", [] { lect32::PagePartsInForce().tables.paintingSuppressed = true; },
     [](auto& r) { return r.page.tables.paintingSuppressed; }},
};

TEST(ReadersSideBySide, AValueSetForOneReaderIsNotSeenByTheOther) {
    for (const KeptValue& value : kKeptValues) {
        SCOPED_TRACE(value.name);
        lect32::ReaderContext first;
        {
            lect32::ReaderContext second;  // in force from here on
            value.set();
            EXPECT_TRUE(value.isSet(second));
            EXPECT_FALSE(value.isSet(first)) << "set for the second reader, seen by the first";
        }
        EXPECT_FALSE(value.isSet(first)) << "the first reader in force again, with the second's value";
        value.set();
        EXPECT_TRUE(value.isSet(first));
    }
}

TEST(ReadersSideBySide, AReaderMadeAfterAnotherStartsWithNoneOfItsValues) {
    for (const KeptValue& value : kKeptValues) {
        SCOPED_TRACE(value.name);
        {
            lect32::ReaderContext earlier;
            value.set();
            ASSERT_TRUE(value.isSet(earlier));
        }
        lect32::ReaderContext later;
        EXPECT_FALSE(value.isSet(later)) << "the reader before left its value behind";
    }
}

// What the layers read answers with the reader in force: after the second reader ends, the calls
// read the first one's values again, not the second's.
TEST(ReadersSideBySide, TheCallsReadTheReaderInForce) {
    lect32::ReaderContext first;
    lect32::SearchPartsInForce().folding = &lect32::FoldingFor(1);
    {
        lect32::ReaderContext second;
        EXPECT_FALSE(lect32::FoldingKeepsCase(*lect32::SearchPartsInForce().folding));
    }
    EXPECT_TRUE(lect32::FoldingKeepsCase(*lect32::SearchPartsInForce().folding));
}

// The text settings of a reader are handed to its text work, never looked up: the zoom command, a
// contents tree's fonts and the chrome's faces act on the reader they were made for, whichever
// reader is in force.
TEST(ReadersSideBySide, EachReadersTextSettingsAndFacesAreItsOwn) {
    lect32::ReaderContext first;
    lect32::ReaderContext second;  // in force from here on
    for (lect32::ReaderContext* reader : {&first, &second}) {
        EXPECT_EQ(reader->shell.documentFonts, &reader->text.documentFonts) << "the chrome's faces are its reader's";
        EXPECT_EQ(&reader->text.textFonts.Settings(), &reader->text.settings);
        EXPECT_EQ(&reader->text.markerFonts.Settings(), &reader->text.settings);
    }
    first.text.formatter.Tabs().Scale(150);
    EXPECT_EQ(first.text.settings.tabInterval, 75);
    EXPECT_EQ(second.text.settings.tabInterval, lect32::TabStopList::kBaseInterval) << "the reader in force took it";
    second.text.formatter.Tabs().Scale(200);
    EXPECT_EQ(first.text.settings.tabInterval, 75);
    EXPECT_EQ(second.text.settings.tabInterval, 100);
}

// The open document's path and the interface language are each reader's own: the shell reads its
// texts, the pages find their files and the panes ask in the language of the reader they belong
// to, whichever reader is in force.
TEST(ReadersSideBySide, EachReadersDocumentPathAndLanguageAreItsOwn) {
    lect32::ReaderContext first;
    lect32::ReaderContext second;  // in force from here on
    first.store.documentPath = "C:\\Jedna\\Kniha.lcn";
    for (lect32::ReaderContext* reader : {&first, &second}) {
        EXPECT_EQ(reader->shell.store, &reader->store) << "the shell speaks its own reader's language";
        EXPECT_EQ(&reader->navigate.program.documentPath, &reader->store.documentPath)
            << "the active member's path goes to its own reader's store";
        EXPECT_EQ(reader->navigate.treeAppearance.Store(), &reader->store) << "the panes ask in their reader's language";
        const lect32::PageWindowParams params =
            lect32::DocumentPageParams(reader->navigate.documentPages, reader->text, reader->page);
        const lect32::Page page(params.page);
        EXPECT_EQ(static_cast<const void*>(page.DocumentPath()), reader->store.documentPath.c_str())
            << "its pages' files found from its document";
    }
    ASSERT_FALSE(lect32::StringList::IsAddFailure(first.store.languageTexts.AddText(3302, "Results", 7)));
    EXPECT_EQ(lect32::LocalizedText(*first.shell.store, 2), "Results");
    EXPECT_NE(lect32::LocalizedText(*second.shell.store, 2), "Results") << "the other reader's language";
    EXPECT_EQ(lect32::TextById(&first.shell.store->languageTexts, 3302), "Results");
    EXPECT_EQ(second.store.documentPath, "") << "the other reader has no document open";
}

// A reader's shell reaches its own store and draws with its own view settings, and its commands
// read those settings, whichever reader is in force; the context's end unties the store.
TEST(ReadersSideBySide, EachReadersShellHasItsOwnStoreAndViewSettings) {
    lect32::ReaderContext first;
    {
        lect32::ReaderContext second;  // in force from here on
        for (lect32::ReaderContext* reader : {&first, &second}) {
            EXPECT_EQ(reader->shell.store, &reader->store) << "the main menu's hooks would go to another store";
            EXPECT_EQ(reader->shell.chrome.settings, &reader->shell.viewSettings);
        }
        first.shell.viewSettings.switches |= lect32::ViewSettings::kFixedResolution;
        EXPECT_TRUE(lect32::CurrentCommandFacts(first.navigate).fixedTextSize);
        EXPECT_FALSE(lect32::CurrentCommandFacts(second.navigate).fixedTextSize) << "the reader in force took it";
    }
    EXPECT_EQ(first.shell.store, &first.store);
}

}  // namespace
