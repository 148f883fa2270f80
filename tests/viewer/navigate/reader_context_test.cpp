// A reader's context holds what each layer keeps: while it lives the layers' accessors answer with
// its parts, a context made inside another starts with nothing of the first, and the first is in
// force again when the inner one ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <typeinfo>
#include <string>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "navigate/command_targets.h"
#include "navigate/main_commands.h"
#include "navigate/navigate_parts.h"
#include "navigate/navigation_kernel.h"
#include "navigate/page_window_list.h"
#include "navigate/program_objects.h"
#include "navigate/reader_context.h"
#include "page/media/embedded_files.h"
#include "page/media/private_temp_folder.h"
#include "page/media/sound_player.h"
#include "page/media/temp_files.h"
#include "page/model/page_background.h"
#include "page/page_parts.h"
#include "page/view/popup_stack.h"
#include "page/view/rich_text_object.h"
#include "page/layout/table_object.h"
#include "page/view/cursor_set.h"
#include "page/view/hover_tips.h"
#include "page/view/banner.h"
#include "resources/lect32_ids.h"
#include "search/search_query.h"
#include "shell/apply_view_settings.h"
#include "shell/caption_bar_state.h"
#include "shell/command_states.h"
#include "shell/current_document.h"
#include "shell/main_chrome.h"
#include "shell/shell_open_steps.h"
#include "shell/shell_parts.h"
#include "shell/tool_bar.h"
#include "shell/tool_tip.h"
#include "shell/user_tool_bar.h"
#include "store/records/document_file_tables.h"
#include "store/records/document_tables.h"
#include "store/strings/language_file.h"
#include "store/strings/language_string_tables.h"
#include "store/strings/language_text_list.h"
#include "store/system/document_paths.h"
#include "store/system/store_parts.h"
#include "store/strings/text_slots.h"
#include "shell/reader_services.h"
#include "text/colour_table.h"
#include "text/font_cache.h"
#include "text/style_sheet.h"
#include "text/text_parts.h"
#include "text/text_formatter.h"
#include "winplat/testing.h"
#include "navigate_parts_in_force.h"
#include "../store/store_parts_in_force.h"
#include "../text/text_parts_in_force.h"
#include "../page/page_parts_in_force.h"
#include "../shell/shell_parts_in_force.h"

namespace {

// Pairs what a layer's accessor answers with now and where the same part sits in a given context,
// so tests can compare the two addresses.
struct Accessor {
    std::string name;
    // Address returned by the layer's in-force accessor at the moment it is called.
    std::function<const void*()> answer;
    // Address of the matching part inside the context passed in; it equals answer() only while
    // that context is the one in force.
    std::function<const void*(const lect32::ReaderContext&)> part;
};

// Seven accessors, one or more from each of the text, shell, navigate and store layers; the list
// is rebuilt on each call, and its lambdas capture nothing.
std::vector<Accessor> Accessors() {
    using lect32::ReaderContext;
    return {
        {"text parts", [] { return &lect32::TextPartsInForce(); }, [](const ReaderContext& c) { return &c.text; }},
        {"chrome", [] { return &lect32_tests::Chrome(); }, [](const ReaderContext& c) { return &c.shell.chrome; }},
        {"services", [] { return &lect32::ShellPartsInForce().services; }, [](const ReaderContext& c) { return &c.shell.services; }},
        {"program", [] { return &lect32::NavigatePartsInForce().program; }, [](const ReaderContext& c) { return &c.navigate.program; }},
        {"page windows", [] { return &lect32::NavigatePartsInForce().pageWindows; }, [](const ReaderContext& c) { return &c.navigate.pageWindows; }},
        {"language tables", [] { return &lect32::StorePartsInForce().languageTables; }, [](const ReaderContext& c) { return &c.store.languageTables; }},
        {"language texts", [] { return &lect32::StorePartsInForce().languageTexts; }, [](const ReaderContext& c) { return &c.store.languageTexts; }},
    };
}

// What a layer keeps for its reader, set through its own calls (or its part) and seen through
// them: set in one context, it is seen there and in no context made inside it.
struct KeptState {
    std::string name;
    // Changes the layer's kept state in whichever context is in force when it runs.
    std::function<void()> set;
    // Must be false in a fresh context and true after set() ran in the same one.
    std::function<bool()> seen;
};

// A path in one of the open document's file tables, added to it and found in it.
KeptState TablePath(const char* name, lect32::FileNameTable lect32::StoreParts::*table, const char* path) {
    // The table is named by a pointer to member of StoreParts, so one helper serves all three path
    // tables; both lambdas look up StorePartsInForce() when called, not when made, and thus act on
    // the context in force at that time.
    return {name,
            [=] {
                // AddPath takes a writable char*, so the captured literal is copied into a string
                // whose data() can be written without touching the literal.
                std::string added = path;
                (lect32::StorePartsInForce().*table).AddPath(added.data());
            },
            [=] {
                std::string found = path;
                // The check treats 0xFFFF as the table's answer for a path it does not hold.
                return (lect32::StorePartsInForce().*table).FindPath(found.data()) != 0xFFFF;
            }};
}

// Each entry's seen() reads back exactly what its set() wrote, through the store's own calls where
// it has them.
std::vector<KeptState> StoreLayerStates() {
    return {
        TablePath("document file names", &lect32::StoreParts::documentFileNames, "\\texty\\kapitola.lcn"),
        TablePath("sound list", &lect32::StoreParts::soundFileNames, "\\zvuky\\a.wav"),
        TablePath("video list", &lect32::StoreParts::videoFileNames, "\\videa\\b.avi"),
        {"picture cache",
         [] {
             // A local array, not the literal, because AddPath and FindPath take a writable
             // buffer; both lambdas use the same path.
             char path[] = "\\obrazky\\mapa.gif";
             lect32::StorePartsInForce().pictureCache.AddPath(path);
         },
         [] {
             char path[] = "\\obrazky\\mapa.gif";
             return lect32::StorePartsInForce().pictureCache.FindPath(path) != 0xFFFF;
         }},
        {"language texts", [] { lect32::StorePartsInForce().languageTexts.AddText(7, "Soubor", 6); },
         [] {
             // Sixteen bytes hold "Soubor" with room to spare; the check treats a result of 1 as
             // text 7 being found.
             char text[16] = {};
             return lect32::StorePartsInForce().languageTexts.FindById(7, text, sizeof text) == 1;
         }},
        {"main menu's restorer", [] { lect32::StorePartsInForce().mainMenuRestorer = [](HWND) {}; },
         [] { return lect32::StorePartsInForce().mainMenuRestorer != nullptr; }},
        {"main menu bar's keeper", [] { lect32::StorePartsInForce().mainMenuBarKeeper = +[](HWND) { return HMENU{}; }; },
         [] { return lect32::StorePartsInForce().mainMenuBarKeeper != nullptr; }},
        {"program links",
         [] {
             // The program path and its empty argument string go in as writable arrays, matching
             // what AddProgramRef takes.
             char path[] = "c:\\programy\\prohlizec.exe";
             char arguments[] = "";
             lect32::StorePartsInForce().fileTables.AddProgramRef(path, arguments);
         },
         [] {
             // Buffers sized by the tables' own constants, so GetProgramRef can write a full path
             // and argument string.
             char path[lect32::FileNameTable::kPathBuffer] = {};
             char arguments[lect32::DocumentFileTables::kArgumentBuffer] = {};
             // Entry 0 is asked for; a fresh context holds no program link, so the result is 0
             // there.
             return lect32::StorePartsInForce().fileTables.GetProgramRef(0, path, arguments) != 0;
         }},
        {"scratch blocks", [] { lect32::StorePartsInForce().scratchBlocks.Alloc(32, false); },
         [] { return lect32::StorePartsInForce().scratchBlocks.InUse() != 0; }},
        {"lock slots", [] { lect32::StorePartsInForce().lockSlots.Park(nullptr); },
         [] { return lect32::StorePartsInForce().lockSlots.NextSlot() != 1; }},
        {"open document's path", [] { lect32::StorePartsInForce().documentPath = "C:\\doc\\book.lcn"; },
         [] { return std::string(lect32::StorePartsInForce().documentPath.c_str()) == "C:\\doc\\book.lcn"; }},
    };
}

// The page layer's kept state, checked the same way as the store's: set in one context, seen only
// there.
std::vector<KeptState> PageLayerStates() {
    using lect32::PagePartsInForce;
    // Static so that the capture-free refresh action can count its calls; seen() compares before
    // and after rather than an absolute value, since the count keeps growing over every call.
    static int refreshed = 0;
    return {
        {"banner's closing question", [] { PagePartsInForce().bannerClosingQuery = +[] { return true; }; },
         [] { return PagePartsInForce().bannerClosingQuery != nullptr; }},
        {"media extractor",
         [] {
             // The installed extractor writes a fixed path and returns 1, so seen() passes only
             // when ExtractMediaFile reaches this extractor in the context in force.
             PagePartsInForce().embeddedFiles.extractor = [](int, uint16_t, char* path, int) {
                 // Bounded by kDocumentPathBuffer, the same size as the buffer seen() hands in.
                 std::snprintf(path, lect32::kDocumentPathBuffer, "C:\\x.wav");
                 return 1;
             };
         },
         [] {
             char path[lect32::kDocumentPathBuffer] = "";
             // Both the result and the written path are checked, so some other extractor answering
             // 1 would not pass.
             return lect32::ExtractMediaFile(PagePartsInForce().embeddedFiles, 1, 1, path, 0) == 1 && std::string(path) == "C:\\x.wav";
         }},
        {"temporary slot", [] { PagePartsInForce().embeddedFiles.slotPaths[2] = "C:\\t\\e3.wav"; },
         [] { return std::string(lect32::TempSlotPath(PagePartsInForce().embeddedFiles, 3)) == "C:\\t\\e3.wav"; }},
        {"hover tips",
         [] {
             // Registers the refresh action for the list pane's holder, with no close action;
             // RefreshHoverTips then runs the registered refresh, if any.
             lect32::SetHoverTipActions(PagePartsInForce().hoverTips, lect32::HoverTipHolder::ListPane,
                                       {.refresh = [] { ++refreshed; }, .close = {}});
         },
         [] {
             // Seen only if refreshing the context in force ran the counting action, which only
             // happens where it was registered.
             const int before = refreshed;
             lect32::RefreshHoverTips(PagePartsInForce().hoverTips);
             return refreshed != before;
         }},
        {"link step", [] { PagePartsInForce().linkStep.counter = 4; },
         [] { return PagePartsInForce().linkStep.counter == 4; }},
        {"background's document switch",
         [] { PagePartsInForce().backgroundDocumentSwitch = [](HWND) { return std::function<void()>{}; }; },
         [] { return static_cast<bool>(PagePartsInForce().backgroundDocumentSwitch); }},
        {"private temporary folder", [] { PagePartsInForce().privateTempFiles.folder = "C:\\t\\"; },
         [] { return PagePartsInForce().privateTempFiles.folder == "C:\\t\\"; }},
        {"table commands counted", [] { PagePartsInForce().tables.commandCounts[9] = 3; },
         [] { return PagePartsInForce().tables.commandCounts[9] == 3; }},
    };
}

// A shown document that always reports member 3, so the "page window shown" state can be read back
// through GetCurrentDocumentIndex.
struct ShownThird final : lect32::ShownDocument {
    uint8_t ShownMember() const override { return 3; }
};

std::vector<KeptState> ShellLayerStates() {
    using lect32::ShellPartsInForce;
    // Counts calls of the user tool bar's loader in the same way as the page layer's refreshed
    // counter.
    static int loaded = 0;
    // Static, so the pointer kept in currentPageWindow stays valid after this function returns and
    // for every context that holds it.
    static const ShownThird third;
    return {
        {"black background's hooks", [] { ShellPartsInForce().blackBackground.create = [](lect32::MainChrome&) {}; },
         [] { return ShellPartsInForce().blackBackground.create.target_type() != typeid(void (*)(lect32::MainChrome&)); }},
        {"caption bar", [] { lect32::ShellPartsInForce().captionBar.main = reinterpret_cast<HWND>(0x55); },
         [] { return lect32::ShellPartsInForce().captionBar.main == reinterpret_cast<HWND>(0x55); }},
        {"tool tip", [] { lect32::ToolTipSuspend(lect32::ShellPartsInForce().toolTip, false); }, [] { return ShellPartsInForce().toolTip.suspended == 1; }},
        {"page buttons' states", [] { ShellPartsInForce().keptPageButtonStates[0] = 0; },
         [] { return lect32::ShellPartsInForce().keptPageButtonStates[0] == 0; }},
        {"document reopened", [] { ShellPartsInForce().documentReopened = "C:\\kniha.lcn"; },
         [] {
             // Properties with a password and a scope of 1; the prompt callback answers 0. The
             // test expects the open refused in a fresh context and allowed once documentReopened
             // names the same path.
             lect32::DocumentProperties locked;
             locked.HasPassword = 1;
             locked.PasswordScope = 1;
             return lect32::PasswordAllowsOpen(locked, "C:\\kniha.lcn", ShellPartsInForce().documentReopened,
                                               [](const char*) { return 0; });
         }},
        {"page window shown", [] { ShellPartsInForce().currentPageWindow = &third; },
         [] { return lect32::GetCurrentDocumentIndex(lect32::ShellPartsInForce()) == 3; }},
        {"tool bar's pictures", [] { lect32::ShellPartsInForce().toolBarBitmapSource = [](int) { return HBITMAP{}; }; },
         [] { return static_cast<bool>(ShellPartsInForce().toolBarBitmapSource); }},
        {"user tool bar's loader", [] { ShellPartsInForce().userToolBarLoader = [](HWND, uint16_t) { ++loaded; }; },
         [] {
             // The loader is called with a null window and 1 only when one is set, and a changed
             // count shows it ran.
             const int before = loaded;
             if (const lect32::UserToolBarLoader& loader = ShellPartsInForce().userToolBarLoader) loader(nullptr, 1);
             return loaded != before;
         }},
        {"user tool bar's width", [] { ShellPartsInForce().userToolBarWidth = 80; },
         [] { return ShellPartsInForce().userToolBarWidth == 80; }},
    };
}

// For each layer, in turn: nothing is seen in a fresh outer context, each state is set and seen,
// an inner context sees none of it, and the outer sees all again once the inner ends.
TEST(ReaderContext, TheStorePageAndShellLayersStateIsTheContextsOwn) {
    // The layer functions are iterated as function pointers; each call builds a fresh list of
    // KeptState.
    for (const auto& layer : {StoreLayerStates, PageLayerStates, ShellLayerStates}) {
        // Made per layer, so each layer starts in a new context that ends with the iteration.
        lect32::ReaderContext outer;
        for (const KeptState& state : layer()) {
            // Stops at the first state a brand-new context already shows, since the later checks
            // would mean nothing.
            ASSERT_FALSE(state.seen()) << state.name << " in a new context";
            state.set();
            EXPECT_TRUE(state.seen()) << state.name;
        }
        {
            // Ends at the closing brace, after which the outer context must be in force again.
            lect32::ReaderContext inner;
            for (const KeptState& state : layer()) {
                EXPECT_FALSE(state.seen()) << state.name << " of the outer context seen in the inner one";
            }
        }
        for (const KeptState& state : layer()) {
            EXPECT_TRUE(state.seen()) << state.name << " of the outer context lost";
        }
    }
}

// A reader that ends with blocks still out of its pool, a lock parked and texts loaded gives its
// blocks back as its parts end, while the platform still holds them.
TEST(ReaderContext, EndingAReaderGivesItsStoreBlocksBack) {
    // Taken before the context exists, so the final check covers everything the context and its
    // parts took.
    const size_t before = winplat::testing::liveGlobalBlocks();
    {
        lect32::ReaderContext context;
        lect32::StoreParts& store = lect32::StorePartsInForce();
        // Taken after construction, so the +3 below counts only what the calls in between took.
        const size_t made = winplat::testing::liveGlobalBlocks();
        ASSERT_NE(store.scratchBlocks.Alloc(100, true), nullptr);
        ASSERT_NE(store.scratchBlocks.Alloc(-1, false), nullptr);  // the largest block, 65535 bytes
        // A third block from the pool is parked in a lock slot instead of being given back.
        store.lockSlots.Park(store.scratchBlocks.Alloc(8, false));
        // Loading text 8 through the store must give a non-empty string.
        ASSERT_STRNE(lect32::LoadLocalizedText(lect32::StorePartsInForce(), 8), "");
        // Exactly three more global blocks than just after construction are live here.
        EXPECT_EQ(winplat::testing::liveGlobalBlocks(), made + 3);
    }
    // Destroying the context must give back every block it and its parts held, down to the count
    // before it was made.
    EXPECT_EQ(winplat::testing::liveGlobalBlocks(), before) << "blocks of an ended reader still held";
}

TEST(ReaderContext, TheLayersAnswerWithTheContextsParts) {
    lect32::ReaderContext context;
    for (const Accessor& accessor : Accessors()) {
        // Compares addresses: while this context lives, every layer's accessor answers with this
        // context's part.
        EXPECT_EQ(accessor.answer(), accessor.part(context)) << accessor.name;
    }
}

TEST(ReaderContext, AnInnerContextStartsAfreshAndTheOuterComesBack) {
    lect32::ReaderContext outer;
    // A made-up window handle and a timer word are planted in the outer context to show that the
    // inner one starts without them and the outer keeps them.
    lect32_tests::Chrome().main = reinterpret_cast<HWND>(0x1234);
    lect32::NavigatePartsInForce().program.options.timerWord = 77;
    {
        lect32::ReaderContext inner;
        for (const Accessor& accessor : Accessors()) {
            EXPECT_EQ(accessor.answer(), accessor.part(inner)) << accessor.name;
        }
        // A fresh context has no main window, and, as this test expects, a timer word of 5 in its
        // program options.
        EXPECT_EQ(lect32_tests::Chrome().main, nullptr);
        EXPECT_EQ(lect32::NavigatePartsInForce().program.options.timerWord, 5);
    }
    for (const Accessor& accessor : Accessors()) {
        EXPECT_EQ(accessor.answer(), accessor.part(outer)) << accessor.name;
    }
    // The planted values come back unchanged once the inner context ends.
    EXPECT_EQ(lect32_tests::Chrome().main, reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(lect32::NavigatePartsInForce().program.options.timerWord, 77);
    lect32_tests::Chrome().main = nullptr;
}

}  // namespace

namespace {

// The layers below the shell show their progress in the shell's windows of the same reader, and
// a reader made inside another hands its own.
TEST(ReaderContextProgressTest, TheTextLayerShowsProgressInTheShellsWindowsOfItsOwnReader) {
    // The text layer's progress pointer is the shell progress of the context in force: the outer
    // one, then the inner one, then the outer one again.
    lect32::ReaderContext outer;
    EXPECT_EQ(lect32::TextPartsInForce().progress, &outer.shell.progress);
    {
        lect32::ReaderContext inner;
        EXPECT_EQ(lect32::TextPartsInForce().progress, &inner.shell.progress);
    }
    EXPECT_EQ(lect32::TextPartsInForce().progress, &outer.shell.progress);
}

}  // namespace

namespace {

// Targets that count what their reader's commands asked of them.
struct CountingTargets final : lect32::CommandTargets {
    // Offers the Home command and no other.
    bool Offers(UINT command) const override { return command == lect32::res::kCommandHome; }
    void GoHome() override { ++homes; }
    // Returns the planted count, so CurrentCommandFacts can be checked separately for each reader.
    size_t HistoryCount() const override { return history; }
    int homes = 0;
    size_t history = 0;
};

// Two readers live side by side, with a third in force: each reader's commands reach its own
// targets, and neither asks the ones of the reader in force.
TEST(ReaderContextTargetsTest, EachReadersCommandsReachItsOwnTargets) {
    lect32::ReaderContext first;
    lect32::ReaderContext second;
    CountingTargets firstTargets;
    CountingTargets secondTargets;
    firstTargets.history = 3;
    secondTargets.history = 5;
    first.navigate.commandTargets = &firstTargets;
    second.navigate.commandTargets = &secondTargets;
    // Made last, so this is the context in force while first and second are handed in explicitly.
    lect32::ReaderContext inForce;
    CountingTargets inForceTargets;
    inForce.navigate.commandTargets = &inForceTargets;

    // OnMainCommand is given a reader's navigate parts and goes to that reader's targets: first
    // gets one Home, second two, the reader in force none.
    lect32::OnMainCommand(first.navigate, lect32::res::kCommandHome);
    lect32::OnMainCommand(second.navigate, lect32::res::kCommandHome);
    lect32::OnMainCommand(second.navigate, lect32::res::kCommandHome);
    EXPECT_EQ(firstTargets.homes, 1);
    EXPECT_EQ(secondTargets.homes, 2);
    EXPECT_EQ(inForceTargets.homes, 0);

    EXPECT_EQ(&lect32::TargetsOf(first.navigate), &firstTargets);
    EXPECT_EQ(&lect32::TargetsOf(second.navigate), &secondTargets);
    // The history count is taken from each reader's own targets, 3 and 5.
    EXPECT_EQ(lect32::CurrentCommandFacts(first.navigate).historyEntries, 3u);
    EXPECT_EQ(lect32::CurrentCommandFacts(second.navigate).historyEntries, 5u);

    // A reader without targets of its own offers none of their commands, whatever the reader in
    // force offers.
    second.navigate.commandTargets = nullptr;
    // With second's targets cleared, only first still offers Home, and second's facts report no
    // history.
    EXPECT_TRUE(lect32::CommandOffered(first.navigate, lect32::res::kCommandHome));
    EXPECT_FALSE(lect32::CommandOffered(second.navigate, lect32::res::kCommandHome));
    EXPECT_FALSE(lect32::CurrentCommandFacts(second.navigate).offered(lect32::res::kCommandHome));
    EXPECT_EQ(lect32::CurrentCommandFacts(second.navigate).historyEntries, 0u);
    // inForceTargets was declared after inForce and so is destroyed before it; clearing the
    // pointer keeps inForce from holding the address of a destroyed object.
    inForce.navigate.commandTargets = nullptr;
}

}  // namespace

namespace {

// Ctrl+Tab goes round the panes of the reader whose command it is: the rings of two readers and
// of a third in force keep their own current pane.
TEST(ReaderContextTargetsTest, EachReadersNextPaneMovesItsOwnRing) {
    lect32::ReaderContext first;
    lect32::ReaderContext second;
    lect32::ReaderContext inForce;
    // Every window made is kept here and destroyed at the end of the test.
    std::vector<HWND> windows;
    // Each pane is a visible 50 x 50 static popup window.
    auto pane = [&windows] {
        windows.push_back(CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                          nullptr, nullptr));
        return windows.back();
    };
    for (lect32::ReaderContext* reader : {&first, &second, &inForce}) {
        // Each reader uses its own navigation targets, which move that reader's pane ring.
        reader->navigate.commandTargets = &reader->navigate.navigationTargets;
        // Two panes in each ring; a ring's current pane starts out null.
        ASSERT_TRUE(reader->shell.paneRing.Insert(pane()));
        ASSERT_TRUE(reader->shell.paneRing.Insert(pane()));
    }

    // First moves once, from no current pane to pane 0; second moves twice, to pane 0 and then
    // pane 1.
    lect32::OnMainCommand(first.navigate, lect32::kCommandNextPane);
    lect32::OnMainCommand(second.navigate, lect32::kCommandNextPane);
    lect32::OnMainCommand(second.navigate, lect32::kCommandNextPane);
    EXPECT_EQ(first.shell.paneRing.Current(), first.shell.paneRing.At(0));
    EXPECT_EQ(second.shell.paneRing.Current(), second.shell.paneRing.At(1));
    // No command went to the reader in force, so its ring still has no current pane.
    EXPECT_EQ(inForce.shell.paneRing.Current(), nullptr);

    // Going back from pane 0 in a ring of two wraps round to pane 1, and the other two rings stay
    // as they were.
    lect32::OnMainCommand(first.navigate, lect32::kCommandPreviousPane);
    EXPECT_EQ(first.shell.paneRing.Current(), first.shell.paneRing.At(1));
    EXPECT_EQ(second.shell.paneRing.Current(), second.shell.paneRing.At(1));
    EXPECT_EQ(inForce.shell.paneRing.Current(), nullptr);
    for (HWND window : windows) DestroyWindow(window);
}

}  // namespace
