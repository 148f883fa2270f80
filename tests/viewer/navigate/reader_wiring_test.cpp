// What the wired reader does at its end: the embedded files it wrote out for media and programs
// are deleted, so nothing of the document stays in the temporary folder. Two readers side by side
// are each wired over their own parts, whichever of them was made last.
#include <gtest/gtest.h>

#include "navigate/main_commands.h"
#include "navigate/program_objects.h"
#include "navigate/reader_context.h"
#include "navigate/reader_wiring.h"
#include "page/media/embedded_files.h"
#include "page/media/object_sounds.h"
#include "shell/reader_services.h"
#include "shell/shell_parts.h"
#include "shell/reader_shutdown.h"
#include "store/system/document_paths.h"
#include "winplat/files.h"
#include "viewer/shell/open_fixture.h"
#include "viewer/store/vazazi_test_support.h"
#include "winplat/cp1250.h"
#include "navigate_parts_in_force.h"
#include "../page/page_parts_in_force.h"
#include "../shell/shell_parts_in_force.h"

namespace {

TEST(ReaderWiring, ShutdownDeletesTheExtractedFiles) {
    lect32::ShellPartsInForce().services = {};
    lect32::WireReader(lect32::NavigatePartsInForce(), lect32::ShellPartsInForce().services);
    lect32::ShellPartsInForce().services.documentOpen = [] { return false; };
    ASSERT_TRUE(lect32::ShellPartsInForce().services.deleteTempFiles) << "the reader deletes its temporary files at its end";
    lect32::EmbeddedFiles& files = lect32::PagePartsInForce().embeddedFiles;
    char made[lect32::kDocumentPathBuffer] = "";
    ASSERT_TRUE(lect32::CreatePrivateTempFile(files.temporary, "wav", made));
    files.slotPaths[0] = made;
    lect32::ShellPartsInForce().services.deleteTempFiles();
    EXPECT_EQ(GetFileAttributesA(made), INVALID_FILE_ATTRIBUTES) << "the slot's file is deleted";
    EXPECT_STREQ(lect32::TempSlotPath(files, 1), "");
    EXPECT_EQ(files.temporary.folder, "") << "the empty private folder goes too";
    lect32::ShellPartsInForce().services = {};
}

// The first reader is wired while the second, made after it, is the one in force: the hooks the
// wiring sets are the first's and nothing of the second's changes.
TEST(ReaderWiring, EachReaderIsWiredOverItsOwnParts) {
    {
        lect32::ReaderContext first;
        first.navigate.program.properties.ObjectSound1 = 4;
        first.navigate.program.properties.ObjectSound2 = 6;
        first.navigate.program.properties.AllowPrint = 0;
        lect32::ReaderContext second;
        lect32::WireReader(first.navigate, first.shell.services);
        EXPECT_TRUE(first.shell.services.onCommand) << "the first's commands reach its own dispatch";
        EXPECT_FALSE(second.shell.services.onCommand) << "the second's hooks stay empty";
        EXPECT_TRUE(first.shell.services.createPane) << "the first's dock makes its tree pane";
        EXPECT_FALSE(second.shell.services.createPane);
        EXPECT_TRUE(first.navigate.navigation.History().onHistoryChanged) << "the first's Back and Home follow its history";
        EXPECT_FALSE(second.navigate.navigation.History().onHistoryChanged) << "the second was not wired";
        EXPECT_EQ(first.navigate.openCommandParts, first.navigate.readerOpenParts.get());
        EXPECT_EQ(second.navigate.openCommandParts, nullptr);
        // Objects without sounds of their own play the wired reader's defaults; the other reader's
        // pages get no source from this wiring.
        ASSERT_TRUE(first.page.objectSoundSource);
        const lect32::ObjectSounds sounds = first.page.objectSoundSource();
        EXPECT_EQ(sounds.hover, 4);
        EXPECT_EQ(sounds.press, 6);
        EXPECT_FALSE(second.page.objectSoundSource) << "the wiring of the first set the second's source";
        EXPECT_FALSE(second.page.textObjectPrinter) << "the wiring of the first set the second's printer";
        EXPECT_EQ(second.shell.navigationSink, nullptr) << "the wiring of the first set the second's sink";
        // Each reader's commands follow its own document's permissions.
        EXPECT_FALSE(lect32::CurrentCommandFacts(first.navigate).printAllowed);
        EXPECT_TRUE(lect32::CurrentCommandFacts(second.navigate).printAllowed);
    }
    // The process-wide hooks the wiring set pointed into the contexts, which are gone.
    lect32::WireReader(lect32::NavigatePartsInForce(), lect32::ShellPartsInForce().services);
    lect32::ShellPartsInForce().services = {};
}

// The keyword pane of the first reader takes and empties the lists of its own pages while a second
// reader, made after it, is the one in force; the second's pane stays empty throughout.
TEST(ReaderWiring, EachReadersPanesTakeTheListsOfItsOwnPages) {
    lect32::ReaderContext first;
    lect32::ReaderContext second;
    lect32::WireReader(first.navigate, first.shell.services);
    lect32::PageLists lists;
    lists.keywords = {{.key = 3, .text = "vlak"}, {.key = 9, .text = "most"}};
    first.navigate.treePanes.TakeLists(lists);
    EXPECT_EQ(first.navigate.listPanes.keywords.GetItemCount(), 2) << "the wired reader's pane lists its page's keywords";
    EXPECT_EQ(first.navigate.listPanes.keywords.GetItemText(1), "most");
    EXPECT_EQ(second.navigate.listPanes.keywords.GetItemCount(), 0) << "the keywords went to the reader in force";
    lect32::WireReader(second.navigate, second.shell.services);
    second.navigate.treePanes.TakeLists(lists);
    first.navigate.treePanes.EmptyLists();
    EXPECT_EQ(first.navigate.listPanes.keywords.GetItemCount(), 0) << "the wired reader's pane empties with its page";
    EXPECT_EQ(second.navigate.listPanes.keywords.GetItemCount(), 2) << "emptying the first emptied the second's pane";
}

// A related page in another member of the linked set is named by that member's page names: a
// relation's link leads the title to its member.
TEST(ReaderWiring, ARelatedPageOfAnotherMemberIsNamedByThatMember) {
    REQUIRE_DOCUMENT_WRITER();
    vazazi_test::ScratchFolder scratch;
    ASSERT_TRUE(open_fixture::build(scratch, "alfa", R"({"name": "alfa", "names": {"0": "Alfa", "3": "Třetí"},
        "properties": {"version": 10}, "pages": [{"number": 3}]})"));
    ASSERT_TRUE(open_fixture::build(scratch, "beta", R"({"name": "beta", "names": {"0": "Beta", "3": "Beta tři"},
        "properties": {"version": 10}, "pages": [{"number": 3}]})"));
    lect32::ReaderContext reader;
    lect32::WireReader(reader.navigate, reader.shell.services);
    lect32::ProgramObjects& program = reader.navigate.program;
    ASSERT_EQ(program.openDocument.Open(scratch.windows("alfa.lcn").c_str(), false), 1);
    program.propertiesRecord.Read();
    ASSERT_EQ(program.linkedDocuments.AddMember(scratch.windows("alfa.lcn"), true), 0);
    ASSERT_EQ(program.linkedDocuments.AddMember(scratch.windows("beta.lcn"), true), 1);
    const auto& title = reader.navigate.listPanes.relations.pageHooks().pageTitle;
    ASSERT_TRUE(title);
    EXPECT_EQ(title(3, 0), winplat::cp1250::fromUtf8("Třetí"));
    EXPECT_EQ(title(3, 1), winplat::cp1250::fromUtf8("Beta tři")) << "the page was named by the wrong member";
    EXPECT_EQ(program.linkedDocuments.GetActiveMember(), 0) << "naming the page left the other member active";
}

// The reader that ends calls its own shutdown hooks, not those of the reader in force.
TEST(ReaderWiring, ShutdownCallsTheEndingReadersHooks) {
    lect32::ReaderContext first;
    lect32::ReaderContext second;
    int firstClosed = 0;
    int secondClosed = 0;
    first.shell.services.closeSoundPlayer = [&] { ++firstClosed; };
    second.shell.services.closeSoundPlayer = [&] { ++secondClosed; };
    lect32::ShutdownCleanup(first.shell.services, first.shell.cursors, first.shell.mainWindow);
    EXPECT_EQ(firstClosed, 1);
    EXPECT_EQ(secondClosed, 0);
}

}  // namespace
