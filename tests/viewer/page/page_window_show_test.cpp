// What showing a page asks of the parts around the page window: the contents tree (the item of
// the page, the generated list of an item's children, contents pages without a page of their
// own), the keyword and relation panes (the page's lists), the notes (the page shown), a
// template page's style as the defaults, and the page's background sound on the MCI devices.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "page/media/embedded_files.h"
#include "page/media/mci_device.h"
#include "page/media/sound_player.h"
#include "media_test_support.h"
#include "page/page_parts.h"
#include "page_window_support.h"
#include "platform/mci/wave_bytes.h"
#include "store/records/document_tables.h"
#include "vazazi_test_support.h"
#include "winplat/testing.h"
#include "../store/store_parts_in_force.h"

namespace {

using namespace page_window_test;
using lect32::ContentsTarget;
using lect32::PageContent;
using lect32::PagePanes;
using lect32::PageStyle;
using lect32::PageWindow;

// A contents tree, panes and notes that answer from tables and remember what they were told.
struct RecordingPanes : PagePanes {
    // Page-to-item table for SelectItemFor. A page missing from it gets kNoItem, as page 3 does in
    // the listing test.
    std::map<int16_t, int16_t> itemOfPage;
    // Item-to-target table for ItemTarget. Items not in it fall through to the base class's
    // answer.
    std::map<int16_t, ContentsTarget> targets;
    // Item titles for ItemText. operator[] answers an unknown item with an empty string and adds
    // that item to the map.
    std::map<int16_t, std::string> texts;
    // One entry per WriteContentsList call, keeping the item and the four parameter bytes. A test
    // can then count the lists and check what each one was asked for.
    std::vector<std::pair<int16_t, std::array<uint8_t, 4>>> listed;
    // Each PageShown notice as a (page, document) pair, in the order the window gave them.
    std::vector<std::pair<int16_t, uint8_t>> shown;
    int measured = 0;
    int emptied = 0;

    // The document byte is ignored, so a page maps to the same item in every document.
    int16_t SelectItemFor(int16_t page, uint8_t) override {
        const auto found = itemOfPage.find(page);
        return found == itemOfPage.end() ? kNoItem : found->second;
    }
    std::optional<ContentsTarget> ItemTarget(int16_t item, uint8_t document) override {
        const auto found = targets.find(item);
        if (found == targets.end()) return PagePanes::ItemTarget(item, document);
        return found->second;
    }
    std::string ItemText(int16_t item) override { return texts[item]; }
    // Only records the request. Nothing is written into the rich text object, and the reported
    // size is always 1.
    size_t WriteContentsList(int16_t item, uint8_t, const std::array<uint8_t, 4>& params,
                             lect32::RichTextObject&) override {
        listed.emplace_back(item, params);
        return 1;
    }
    // Counts the call, then still runs the base class so that Lists() really is cleared. The test
    // of lists emptied with the page reads them after ClosePage.
    void EmptyLists() override {
        ++emptied;
        PagePanes::EmptyLists();
    }
    // Only counted. The generated-page test expects exactly one measuring for each shown item.
    void MeasureLists() override { ++measured; }
    // Recorded as given, with no answer, so every show of any page leaves one entry.
    void PageShown(int16_t page, uint8_t document) override { shown.emplace_back(page, document); }
};

class PageWindowShowTest : public PageWindowFixture {
protected:
    // The sounds are closed and the test media's sounds forgotten before the base fixture destroys
    // the window. This way no open device outlives the test.
    void TearDown() override {
        page_.sounds.Close();
        media_test::forgetSounds();
        PageWindowFixture::TearDown();
    }
    PageWindow& OpenWithPanes() {
        // Open builds params_ and a first window. That window is destroyed at once and a new one
        // is made from the same params_ with the panes added, so the reference Open returned must
        // not be used afterwards.
        PageWindow& window = Open();
        (void)window;
        // The panes are the window's parameters: make it again with them.
        DestroyWindow(window_);
        params_.panes = &panes_;
        // The same class, style and 300 by 200 size that Open uses by default. OnSize below
        // repeats that size, so the view is laid out just as after Open.
        window_ = CreateWindowExA(0, "LCNPAGE", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                                  &params_);
        auto& made = *lect32::PageWindowOf(window_);
        made.OnSize(300, 200);
        return made;
    }
    // Page 5, whose own style gives colour 3, and page 1, which takes page 5 as its template.
    void AddTemplateAndItsUser() {
        // The template turns on its colour group with background colour 3. Page 1 only names page
        // 5 in trailingId, so any colour 3 seen on page 1 must have come through the template.
        PageStyle templ;
        templ.flags = PageStyle::kColourGroup | PageStyle::kTrailingIdAbsent;
        templ.backgroundColour = 3;
        AddPage(5, "Vzor", templ);
        PageStyle usesTemplate;
        usesTemplate.trailingId = 5;
        AddPage(1, "Jedna", usesTemplate);
    }
    void AddPage(int16_t number, const std::string& name, const PageStyle& style = {}) {
        // The page's content is one row holding its own name, and its page lists are empty.
        host_.pages[number] = PageContent{name, style, Content({{Text(name)}}), {}};
    }
    // A WAV file of 'ms' milliseconds entered in the sound list: its index.
    int16_t Sound(const std::string& name, uint32_t ms) {
        // The file holds ms * 8 data bytes, so 5000 ms gives 40000 bytes. It is written under the
        // scratch folder's host path and entered in the list under its Windows-style path.
        vazazi_test::putFileBytes(folder_.host(name), wavetest::waveFile({.dataBytes = ms * 8}));
        std::string path = folder_.windows(name);
        // AddPath's index in the sound list in force is narrowed to int16_t, the type of the
        // style's sound word.
        return static_cast<int16_t>(lect32::StorePartsInForce().soundFileNames.AddPath(path.data()));
    }
    static PageStyle WithSound(int16_t sound) {
        PageStyle style;
        // group40Word carries the sound list index and group40Byte the sound mode. Mode 1 is the
        // looping one that the first sound test checks.
        style.flags = PageStyle::kGroup40;
        style.group40Word = sound;
        style.group40Byte = 1;
        return style;
    }
    // Every line the virtual MCI devices have logged so far, across all windows of the test. This
    // is why the counts in the tests are cumulative.
    std::vector<std::string> Log() const { return media_.log(); }

    RecordingPanes panes_;
    winplat::testing::VirtualMedia media_;
    vazazi_test::ScratchFolder folder_;
};

// Counts lines that are the word itself or start with the word and a space. For "play", both
// "play" and "play x" count, but "player" does not.
int Count(const std::vector<std::string>& log, const std::string& word) {
    int n = 0;
    for (const std::string& line : log) n += line.starts_with(word + " ") || line == word;
    return n;
}

TEST_F(PageWindowShowTest, TheBackgroundSoundPlaysAndGoesOnAcrossPagesWithTheSameFile) {
    // Two distinct files of equal length, so only the file itself tells pages 1 and 2 apart from
    // page 3.
    const int16_t music = Sound("hudba.wav", 5000);
    const int16_t other = Sound("jina.wav", 5000);
    AddPage(1, "Jedna", WithSound(music));
    AddPage(2, "Dva", WithSound(music));
    AddPage(3, "Tri", WithSound(other));
    AddPage(4, "Ticho");
    PageWindow& window = Open();
    ASSERT_TRUE(window.ShowPage(1, 0));
    EXPECT_EQ(Count(Log(), "open"), 1);
    EXPECT_EQ(Count(Log(), "play"), 1);
    // Device 3 of the window's player is the one these tests read the background sound from.
    EXPECT_TRUE(page_.sounds.device(3).looping()) << "sound mode 1 loops";
    // Time passes while the sound plays, so page 2 finds it still going.
    harness_.advance(300);
    ASSERT_TRUE(window.ShowPage(2, 0));
    EXPECT_EQ(Count(Log(), "open"), 1) << "the same file is not opened again";
    EXPECT_EQ(Count(Log(), "play"), 1) << "nor started again";
    // A different file replaces the sound: one more open and one more play.
    ASSERT_TRUE(window.ShowPage(3, 0));
    EXPECT_EQ(Count(Log(), "open"), 2);
    EXPECT_EQ(Count(Log(), "play"), 2);
    ASSERT_TRUE(window.ShowPage(4, 0));
    // The test reads an id of 0 as a closed device.
    EXPECT_EQ(page_.sounds.device(3).id(), 0u) << "a page without a sound closes the device";
}

// Two readers' page windows side by side: each plays its page's background sound on the player it
// was handed, under that player's switches, and the player of the page parts in force is not
// touched by either.
TEST_F(PageWindowShowTest, EachWindowPlaysItsBackgroundSoundOnThePlayerItWasHanded) {
    const int16_t music = Sound("hudba.wav", 5000);
    const int16_t other = Sound("jina.wav", 5000);
    AddPage(1, "Jedna", WithSound(music));
    AddPage(2, "Dva", WithSound(other));
    // Built from the store parts in force before any window opens. Its own sound player is checked
    // at the end to show that neither window used it.
    lect32::PageParts inForce{lect32::StorePartsInForce()};
    // Sounds on but background off: the second window may load its page's sound but must not play
    // it.
    lect32::SoundSwitches secondSwitches{.sounds = true, .background = false};
    lect32::SoundPlayer secondSounds{secondSwitches, nullptr, &lect32::StorePartsInForce()};
    PageWindow& first = Open();
    // A copy of the first window's parameters that differs only in the player. Any difference in
    // behaviour therefore comes from the player and its switches.
    lect32::PageWindowParams secondParams = params_;
    secondParams.page.sounds = &secondSounds;
    const HWND secondWindow = CreateWindowExA(0, "LCNPAGE", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                              nullptr, nullptr, &secondParams);
    ASSERT_NE(secondWindow, nullptr);
    PageWindow& second = *lect32::PageWindowOf(secondWindow);
    second.OnSize(300, 200);
    ASSERT_TRUE(first.ShowPage(1, 0));
    ASSERT_TRUE(second.ShowPage(2, 0));
    // Each window loaded its own page's file on its own player: music on the first, other on the
    // second.
    EXPECT_EQ(page_.sounds.device(3).mediaIndex(), music);
    EXPECT_TRUE(page_.sounds.device(3).IsPlaying()) << "the first reader's background switch is on";
    EXPECT_EQ(secondSounds.device(3).mediaIndex(), other);
    EXPECT_FALSE(secondSounds.device(3).IsPlaying()) << "the second reader's background switch is off";
    // One play in the log across both windows, and it is the first window's.
    EXPECT_EQ(Count(Log(), "play"), 1);
    EXPECT_EQ(inForce.soundPlayer.device(3).id(), 0u) << "the parts in force play nothing";
    // The second window now shows the same page as the first, and the first window's player must
    // not be disturbed by that.
    ASSERT_TRUE(second.ShowPage(1, 0));
    EXPECT_EQ(secondSounds.device(3).mediaIndex(), music);
    EXPECT_EQ(page_.sounds.device(3).mediaIndex(), music) << "the first window's sound goes on as it was";
    // The window holds a pointer to secondSounds, which is a local. The window is destroyed before
    // the player is closed and before the local leaves scope.
    DestroyWindow(secondWindow);
    secondSounds.Close();
}

// The window that shows a page's content is watched by the tool tip of the reader it was handed
// while it lives, and the mouse over it starts that tip's timer; a window handed no tip tells
// nobody.
TEST_F(PageWindowShowTest, TheViewsWindowTellsItsReadersTipOfItsLifeAndTheMouse) {
    std::vector<std::string> told;
    std::vector<HWND> seen;
    // Each call makes a callback that records its own word and the window it was told about. The
    // word is captured by value; the two vectors are shared by reference.
    const auto tell = [&](const char* what) {
        return [&told, &seen, what](HWND window) {
            told.push_back(what);
            seen.push_back(window);
        };
    };
    // The callbacks are placed in the order watch, forget, moved, as the expected record below
    // reads them.
    page_.tips = {tell("watch"), tell("forget"), tell("moved")};
    AddPage(1, "Jedna");
    PageWindow& window = Open();
    const HWND view = window.ViewWindow();
    ASSERT_NE(view, nullptr);
    // Watching starts at creation, before any page is shown.
    EXPECT_EQ(told, std::vector<std::string>{"watch"});
    ASSERT_TRUE(window.ShowPage(1, 0));
    // Two moves at different points, (10,10) then (12,10), so two separate moved notices are
    // expected.
    SendMessageA(view, WM_MOUSEMOVE, 0, (10 << 16) | 10);
    SendMessageA(view, WM_MOUSEMOVE, 0, (10 << 16) | 12);
    DestroyWindow(window_);
    // Cleared so that TearDown does not destroy the window a second time.
    window_ = nullptr;
    EXPECT_EQ(told, (std::vector<std::string>{"watch", "moved", "moved", "forget"}));
    EXPECT_EQ(seen, std::vector<HWND>(4, view)) << "all of it about the view's window";

    told.clear();
    // The same parameters with no tip at all. Neither the mouse over its view nor its destruction
    // may tell anyone.
    lect32::PageWindowParams bare = params_;
    bare.page.tips = nullptr;
    const HWND silent = CreateWindowExA(0, "LCNPAGE", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                        nullptr, &bare);
    ASSERT_NE(silent, nullptr);
    SendMessageA(lect32::PageWindowOf(silent)->ViewWindow(), WM_MOUSEMOVE, 0, 0);
    DestroyWindow(silent);
    EXPECT_TRUE(told.empty());
}

TEST_F(PageWindowShowTest, APageWithoutItsOwnSoundTakesTheDefaultsOne) {
    const int16_t music = Sound("hudba.wav", 5000);
    // Only the defaults' sound word is set, with no group flag on either style, and page 1 has no
    // sound of its own.
    host_.defaults.group40Word = music;
    AddPage(1, "Jedna");
    ASSERT_TRUE(Open().ShowPage(1, 0));
    EXPECT_EQ(Count(Log(), "play"), 1);
}

TEST_F(PageWindowShowTest, WithBackgroundSoundsSwitchedOffNothingPlays) {
    const int16_t music = Sound("hudba.wav", 5000);
    AddPage(1, "Jedna", WithSound(music));
    // Both passes keep the background switch off, and the first also turns sounds off. The play
    // count is cumulative, so 0 after the second pass means neither pass played.
    for (const bool sounds : {false, true}) {
        SCOPED_TRACE(sounds ? "background switch off" : "sounds off");
        // Closed before each pass, so nothing from an earlier pass is still loaded.
        page_.sounds.Close();
        page_.soundSwitches = {sounds, false};
        // The second pass reuses the window the first pass opened.
        PageWindow& window = window_ ? *lect32::PageWindowOf(window_) : Open();
        ASSERT_TRUE(window.ShowPage(1, 0));
        EXPECT_EQ(Count(Log(), "play"), 0);
    }
}

TEST_F(PageWindowShowTest, TheContentsTreeListsTheItemsChildrenOnlyWhenThePageAsksAndHasAnItem) {
    PageStyle listing;
    // The group flag with five bytes. Bytes 1 to 4 (7, 8, 9, 10) are the ones expected back as the
    // list's parameters.
    listing.flags = PageStyle::kGroup10;
    listing.group10[0] = 1;
    listing.group10[1] = 7;
    listing.group10[2] = 8;
    listing.group10[3] = 9;
    listing.group10[4] = 10;
    AddPage(1, "Seznam", listing);
    AddPage(2, "Bez seznamu");
    // Same listing style as page 1, but page 3 is absent from itemOfPage, so it has no item and
    // gets no list.
    AddPage(3, "Mimo strom", listing);
    panes_.itemOfPage = {{1, 4}, {2, 5}};
    PageWindow& window = OpenWithPanes();
    ASSERT_TRUE(window.ShowPage(1, 0));
    // ContentsItem follows what SelectItemFor answered for the page.
    EXPECT_EQ(window.ContentsItem(), 4);
    ASSERT_EQ(panes_.listed.size(), 1u);
    EXPECT_EQ(panes_.listed[0].first, 4);
    EXPECT_EQ(panes_.listed[0].second, (std::array<uint8_t, 4>{7, 8, 9, 10}));
    // Page 2 has an item but no group flag, so the tree selects its item yet writes no list.
    ASSERT_TRUE(window.ShowPage(2, 0));
    EXPECT_EQ(window.ContentsItem(), 5);
    ASSERT_TRUE(window.ShowPage(3, 0));
    EXPECT_EQ(window.ContentsItem(), PagePanes::kNoItem);
    EXPECT_EQ(panes_.listed.size(), 1u) << "no list without the style's switch or without an item";
    // Every shown page is reported to the notes, whether or not it was listed and whether or not
    // it has an item.
    EXPECT_EQ(panes_.shown, (std::vector<std::pair<int16_t, uint8_t>>{{1, 0}, {2, 0}, {3, 0}}));
}

TEST_F(PageWindowShowTest, ThePagesListsGoToThePanesAndAreEmptiedWithThePage) {
    // One keyword (7, "kotva") and one relation {3, 1, 2}, expected to reach the panes unchanged.
    host_.pages[1] = PageContent{"Jedna", PageStyle{}, Content({{Text("x")}}),
                                 lect32::PageLists{{{7, "kotva"}}, {{3, 1, 2}}}};
    PageWindow& window = OpenWithPanes();
    ASSERT_TRUE(window.ShowPage(1, 0));
    EXPECT_EQ(panes_.Lists().keywords, (std::vector<lect32::PageKeyword>{{7, "kotva"}}));
    EXPECT_EQ(panes_.Lists().relations, (std::vector<lect32::PageRelation>{{3, 1, 2}}));
    // The failed show sits between the two checks, so together they prove a failed read does not
    // empty the lists.
    EXPECT_FALSE(window.ShowPage(9, 0)) << "no such page";
    EXPECT_EQ(panes_.Lists().keywords.size(), 1u) << "a page that cannot be read leaves the lists";
    // Closing the page is the step that clears both lists through EmptyLists.
    window.ClosePage();
    EXPECT_TRUE(panes_.Lists().keywords.empty());
    EXPECT_TRUE(panes_.Lists().relations.empty());
}

TEST_F(PageWindowShowTest, TheDocumentsContentsPageIsGeneratedUnderObsahWithoutATree) {
    AddPage(1, "Jedna");
    PageWindow& window = Open();
    ASSERT_TRUE(window.ShowPage(1, 0));
    // Opened without panes, yet the contents page item still shows a generated page.
    ASSERT_TRUE(window.ShowContentsItem(PagePanes::kContentsPageItem, 0));
    EXPECT_EQ(window.PageName(), "Obsah");
    EXPECT_EQ(window.GetBanner().Text(), "Obsah");
    // -1 means no stored page is shown, only a generated one.
    EXPECT_EQ(window.CurrentPage(), -1);
    EXPECT_EQ(window.ContentsItem(), PagePanes::kContentsPageItem);
    // With the last argument true, the same item is refused because it is already on show.
    EXPECT_FALSE(window.ShowContentsItem(PagePanes::kContentsPageItem, 0, true)) << "already shown";
    // The capture must exist before the call in order to hear the debug line that call makes.
    winplat::testing::DebugCapture debug;
    EXPECT_FALSE(window.ShowContentsItem(12, 0)) << "without a tree no other item leads anywhere";
    EXPECT_TRUE(debug.contains("contents item 12 leads nowhere"));
    EXPECT_EQ(window.PageName(), "Obsah") << "and the window stays as it was";
}

TEST_F(PageWindowShowTest, AnItemShowsItsPageOrItsChildrenUnderItsTitle) {
    AddPage(1, "Jedna");
    // Item 6 leads to page 1 of document 0. Item 8 leads to page -1, no page of its own, so the
    // window builds a page from its children under its title.
    panes_.targets = {{6, ContentsTarget{1, 0}}, {8, ContentsTarget{-1, 0}}};
    panes_.texts = {{8, "Kapitola"}};
    PageWindow& window = OpenWithPanes();
    ASSERT_TRUE(window.ShowContentsItem(6, 0));
    EXPECT_EQ(window.CurrentPage(), 1);
    EXPECT_EQ(window.PageName(), "Jedna");
    EXPECT_TRUE(panes_.listed.empty()) << "a page of its own lists nothing when its style does not ask";
    // Taken before the second show, so the check below counts only that show's measuring.
    const int measuredBefore = panes_.measured;
    ASSERT_TRUE(window.ShowContentsItem(8, 0));
    EXPECT_EQ(window.CurrentPage(), -1);
    EXPECT_EQ(window.PageName(), "Kapitola");
    EXPECT_EQ(window.GetBanner().Text(), "Kapitola");
    ASSERT_EQ(panes_.listed.size(), 1u) << "a generated page always lists the children";
    EXPECT_EQ(panes_.listed[0].first, 8);
    EXPECT_EQ(panes_.measured, measuredBefore + 1);
    // A generated page carries no found-word mark.
    EXPECT_FALSE(window.View().FoundWordFlag());
}

TEST_F(PageWindowShowTest, ATemplatePagesStyleServesAsTheDefaults) {
    AddTemplateAndItsUser();
    PageStyle missingTemplate;
    // Names page 9, which the host cannot read, so page 2 falls back to the document's defaults.
    missingTemplate.trailingId = 9;
    AddPage(2, "Dva", missingTemplate);
    AddPage(3, "Tri");
    PageWindow& window = Open();
    ASSERT_TRUE(window.ShowPage(1, 0));
    // Page 1's colour 3 comes from template page 5.
    EXPECT_EQ(window.CurrentStyle().backgroundColour, 3);
    // Set up before page 2 is shown, so the debug line about the unreadable template is caught.
    winplat::testing::DebugCapture debug;
    ASSERT_TRUE(window.ShowPage(2, 0));
    EXPECT_EQ(window.CurrentStyle().backgroundColour, 15) << "the document's defaults";
    EXPECT_TRUE(debug.contains("template page 9 cannot be read"));
    ASSERT_TRUE(window.ShowPage(3, 0));
    // Page 3 names no template and keeps the defaults' colour.
    EXPECT_EQ(window.CurrentStyle().backgroundColour, 15);
}

TEST_F(PageWindowShowTest, ATemplateIsForgottenWhenThePageIsClosedFromOutside) {
    AddTemplateAndItsUser();
    PageWindow& window = Open();
    ASSERT_TRUE(window.ShowPage(1, 0));
    // Another document whose page 5 has another colour.
    host_.pages[5].style.backgroundColour = 4;
    // Page 1 again in the same document: the template cached at the first show is used rather than
    // read again.
    ASSERT_TRUE(window.ShowPage(1, 0));
    EXPECT_EQ(window.CurrentStyle().backgroundColour, 3) << "cached while the document stays";
    // Closing the page drops the cached template. The next show reads page 5 again and gets colour
    // 4.
    window.ClosePage();
    ASSERT_TRUE(window.ShowPage(1, 0));
    EXPECT_EQ(window.CurrentStyle().backgroundColour, 4);
}

TEST_F(PageWindowShowTest, PositionHoldsThePageTheDocumentAndTheView) {
    AddPage(1, "Jedna");
    PageWindow& window = Open();
    ASSERT_TRUE(window.ShowPage(1, 0));
    // Set after the show, and the position read next reflects it.
    window.SetFixedWidth(true);
    const lect32::PagePosition position = window.GetPosition();
    EXPECT_EQ(position.page, 1);
    EXPECT_EQ(position.document, 0);
    EXPECT_TRUE(position.fixedWidth);
    // The position's scroll value is the view's vertical scroll at that moment.
    EXPECT_EQ(position.position, window.View().ScrollY());
}

TEST_F(PageWindowShowTest, TheViewSettingsMarkAddressesAndAskForTheSecondLayoutPass) {
    struct Case {
        // The reader's view-options byte. marked expects a byte of 20 in the first row's text;
        // secondPass expects one "selection" call from the painter.
        uint8_t options;
        bool marked, secondPass;
    };
    // Bit 0x10 alone gives the marks, 0x08 alone the second pass, and 0x18 both. 0xE7 sets every
    // other bit, and neither effect follows.
    for (const Case& c : {Case{0x00, false, false}, Case{0x10, true, false}, Case{0x08, false, true},
                          Case{0x18, true, true}, Case{0xE7, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.options));
        // Rewritten on each pass, so every show starts from the same row text with an address in
        // it.
        host_.pages[1] = PageContent{"Adresy", PageStyle{}, Content({{Text("viz www.x.cz. a dal")}}), {}};
        reader_.options = c.options;
        // Cleared so each pass counts only its own painter calls.
        page_.painter.calls.clear();
        // Passes after the first reuse the window, so ShowPage must rebuild the row text from the
        // options each time.
        PageWindow& window = window_ ? *lect32::PageWindowOf(window_) : Open();
        ASSERT_TRUE(window.ShowPage(1, 0));
        const std::vector<uint8_t>& text = window.View().Row(0).text;
        EXPECT_EQ(std::count(text.begin(), text.end(), uint8_t{20}) > 0, c.marked);
        const auto& calls = page_.painter.calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "selection"), c.secondPass ? 1 : 0);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "data"), 1) << "the page objects hear once that it shows";
    }
}

TEST_F(PageWindowShowTest, TheTimedChangeTimerStartsOnlyForAPageWithATimedPage) {
    PageStyle timed;
    // Page 1 names page 2 and three ticks, with no group flag set.
    timed.group2000Word1 = 2;
    timed.group2000Word2 = 3;
    AddPage(1, "Jedna", timed);
    AddPage(2, "Dva");
    PageWindow& window = Open();
    ASSERT_TRUE(window.ShowPage(2, 0));
    // Page 2 has no timed change, so showing it starts no timer.
    EXPECT_FALSE(window.TimerBits() & PageWindow::kTimedChangeTimer);
    ASSERT_TRUE(window.ShowPage(1, 0));
    EXPECT_TRUE(window.TimerBits() & PageWindow::kTimedChangeTimer);
    // Two ticks and 10 ms, which is short of the three ticks page 1 asked for.
    harness_.advance(2 * PageWindow::kTickMs + 10);
    EXPECT_EQ(window.CurrentPage(), 1) << "two ticks of three";
    harness_.advance(PageWindow::kTickMs);
    EXPECT_EQ(window.CurrentPage(), 2);
    // Page 2 itself has no timed change, so the timer stops on arrival.
    EXPECT_FALSE(window.TimerBits() & PageWindow::kTimedChangeTimer);
}

}  // namespace
