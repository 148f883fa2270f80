// The main window's caption in its three forms, and with no document.
#include <gtest/gtest.h>

#include <string>

#include "shell/main_caption.h"
#include "shell/main_window.h"
#include "shell/shell_parts.h"
#include "viewer/shell/stand_in_main.h"
#include "winplat_harness/harness.h"
#include "shell_parts_in_force.h"

namespace {

// Tests that the main caption is built from the program's name and either a given name, the first
// member path or the title of the caption document. They also check what happens when no document
// is open or there is no document at all. FakeDocument returns fixed strings, and a flag says
// whether it is open. The fixture installs a main window bound to that document and reads the
// window text back after each SetMainCaption call. The last test builds two ShellParts by hand and
// checks that each writes only its own main window.
class FakeDocument final : public lect32::CaptionDocument {
public:
    bool IsOpen() const override { return open; }
    std::string FirstMemberPath() const override { return "C:\\Knihy\\prvn\xED.lcn"; }
    std::string Title() const override { return "Ku\xE8" "ata"; }
    bool open = true;
};

class MainCaptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        main = stand_in_main::Install("MainCaptionTestWindow", document);
        ASSERT_NE(main, nullptr);
    }
    void TearDown() override { stand_in_main::Uninstall(); }
    std::string caption() const { return stand_in_main::TextOf(main); }

    winplat::test::Harness harness;
    FakeDocument document;
    HWND main = nullptr;
};

TEST_F(MainCaptionTest, NamesTheDocumentByNamePathOrTitle) {
    lect32::SetMainCaption(lect32::ShellPartsInForce(), 0, "Hled\xE1n\xED");
    EXPECT_EQ(caption(), "Tarvo Lectern 4 - [Hled\xE1n\xED]");
    lect32::SetMainCaption(lect32::ShellPartsInForce(), 1, nullptr);
    EXPECT_EQ(caption(), "Tarvo Lectern 4 - C:\\Knihy\\prvn\xED.lcn ");
    lect32::SetMainCaption(lect32::ShellPartsInForce(), 0, nullptr);
    EXPECT_EQ(caption(), "Tarvo Lectern 4 - [Ku\xE8" "ata]");
    lect32::SetMainCaption(lect32::ShellPartsInForce(), 2, nullptr);
    EXPECT_EQ(caption(), "Tarvo Lectern 4 - [Ku\xE8" "ata]");
}

TEST_F(MainCaptionTest, WithoutADocumentOnlyTheProgram) {
    document.open = false;
    lect32::SetMainCaption(lect32::ShellPartsInForce(), 1, nullptr);
    EXPECT_EQ(caption(), "Tarvo Lectern 4");
    lect32::SetMainCaption(lect32::ShellPartsInForce(), 0, "jm\xE9no");  // a given name stands without a document too
    EXPECT_EQ(caption(), "Tarvo Lectern 4 - [jm\xE9no]");
    lect32::ShellPartsInForce().captionDocument = nullptr;
    lect32::SetMainCaption(lect32::ShellPartsInForce(), 0, nullptr);
    EXPECT_EQ(caption(), "Tarvo Lectern 4");
}

// Two readers side by side: each names its own caption document in its own main window, and the
// one made last is not the one written to.
TEST(MainCaptionReaders, EachReaderNamesItsOwnDocumentInItsOwnMainWindow) {
    winplat::test::Harness harness;
    FakeDocument firstDocument;
    FakeDocument secondDocument;
    secondDocument.open = false;
    lect32::ShellParts first;
    lect32::ShellParts second;  // made last
    const HWND firstMain = stand_in_main::Install("MainCaptionFirst", firstDocument);
    const HWND secondMain = stand_in_main::Install("MainCaptionSecond", secondDocument);
    stand_in_main::Uninstall();  // the stand-ins named in no reader but their own below
    ASSERT_NE(firstMain, nullptr);
    ASSERT_NE(secondMain, nullptr);
    first.mainWindow = firstMain;
    second.mainWindow = secondMain;
    first.captionDocument = &firstDocument;
    second.captionDocument = &secondDocument;
    lect32::SetMainCaption(first, 0, nullptr);
    EXPECT_EQ(stand_in_main::TextOf(first.mainWindow), "Tarvo Lectern 4 - [Ku\xE8" "ata]");
    EXPECT_EQ(stand_in_main::TextOf(second.mainWindow), "") << "the first reader's caption written to the second";
    lect32::SetMainCaption(second, 1, nullptr);
    EXPECT_EQ(stand_in_main::TextOf(second.mainWindow), "Tarvo Lectern 4") << "the second reader has no document open";
    EXPECT_EQ(stand_in_main::TextOf(first.mainWindow), "Tarvo Lectern 4 - [Ku\xE8" "ata]");
    DestroyWindow(firstMain);
    DestroyWindow(secondMain);
}

}  // namespace
