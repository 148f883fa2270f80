// Two readers side by side, the second made last and so the one in force: a command carried out
// through the first's parts acts on the windows of the first's own chrome and leaves the second's
// alone.
#include <gtest/gtest.h>

#include <vector>

#include "navigate/contents_tree.h"
#include "navigate/main_commands.h"
#include "navigate/program_printing.h"
#include "navigate/reader_context.h"
#include "navigate/tree_record.h"
#include "resources/lect32_ids.h"
#include "shell/document_open.h"
#include "winplat_harness/harness.h"
#include "../shell/shell_parts_in_force.h"

namespace {

HWND MakeWindow(DWORD style) {
    return CreateWindowExA(0, "STATIC", "", WS_POPUP | style, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                           nullptr);
}

class ReaderChromeCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (HWND* window : {&firstMain, &secondMain}) {
            *window = MakeWindow(0);
            ASSERT_NE(*window, nullptr);
        }
        first.shell.chrome.main = firstMain;
        second.shell.chrome.main = secondMain;
    }
    void TearDown() override {
        for (HWND window : {firstMain, secondMain}) {
            if (IsWindow(window)) DestroyWindow(window);
        }
    }

    // Whether a WM_CLOSE waits in the window's queue (taken out).
    static bool closeQueued(HWND window) {
        MSG message{};
        return PeekMessageA(&message, window, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
    }

    winplat::test::Harness h;
    lect32::ReaderContext first;
    lect32::ReaderContext second;
    HWND firstMain = nullptr;
    HWND secondMain = nullptr;
};

TEST_F(ReaderChromeCommandsTest, ExitClosesTheMainWindowOfTheReaderThatRanIt) {
    ASSERT_EQ(&lect32::ShellPartsInForce(), &second.shell) << "the second reader is the one in force";
    lect32::OnMainCommand(first.navigate, lect32::res::kCommandExit);
    EXPECT_TRUE(closeQueued(firstMain));
    EXPECT_FALSE(closeQueued(secondMain));
    lect32::OnMainCommand(second.navigate, lect32::res::kCommandExit);
    EXPECT_TRUE(closeQueued(secondMain));
    EXPECT_FALSE(closeQueued(firstMain));
}

TEST_F(ReaderChromeCommandsTest, PrintingOwnsTheMainWindowOfItsOwnReader) {
    for (lect32::ReaderContext* reader : {&first, &second}) {
        lect32::NavigateParts& parts = reader->navigate;
        lect32::ProgramPrintHost host(parts);
        EXPECT_EQ(host.MainWindow(), reader->shell.chrome.main);
    }
    EXPECT_EQ(&first.navigate.chrome, &first.shell.chrome)
        << "the context hands navigation its own shell's chrome";
}

// A contents item of the first reader's tree is the current one: printing through the first
// reader offers it, printing through the second does not.
TEST_F(ReaderChromeCommandsTest, PrintingTakesTheContentsTreeOfItsOwnReader) {
    lect32::TreeRecord record;
    lect32::StoredTreeItem item;
    item.head.flags = lect32::TreeItemHead::kUsed;
    item.head.page = 0;
    item.text = "Kapitola";
    item.head.textLength = static_cast<uint8_t>(item.text.size());
    record.items.push_back(item);
    ASSERT_EQ(first.navigate.contentsTree.LoadRecord(record, 0, -1, false), 0);
    first.navigate.contentsTree.SelectItem(0);
    lect32::ProgramPrintHost firstHost(first.navigate);
    lect32::ProgramPrintHost secondHost(second.navigate);
    ASSERT_NE(firstHost.Contents(), nullptr);
    ASSERT_NE(secondHost.Contents(), nullptr);
    EXPECT_TRUE(firstHost.Contents()->HasCurrentItem());
    EXPECT_FALSE(secondHost.Contents()->HasCurrentItem());
}

// The open step that repaints the keyword and related-page panes repaints the opening reader's
// own panes.
TEST_F(ReaderChromeCommandsTest, OpeningRepaintsThePanesOfTheOpeningReader) {
    using lect32::MainChrome;
    std::vector<HWND> panes;
    for (lect32::ReaderContext* reader : {&first, &second}) {
        for (HWND MainChrome::*entry : {&MainChrome::textIndexPane, &MainChrome::relationPane}) {
            const HWND pane = MakeWindow(WS_VISIBLE);
            ASSERT_NE(pane, nullptr);
            reader->shell.chrome.*entry = pane;
            panes.push_back(pane);
        }
    }
    h.pump();
    for (HWND pane : panes) ValidateRect(pane, nullptr);
    const lect32::OpenStepAction& repaint = first.navigate.documentOpener.Step(lect32::OpenStep::Panes);
    ASSERT_TRUE(repaint);
    lect32::OpenContext context{"C:\\a.lcn", false, first.navigate.program.openDocument, {}};
    EXPECT_TRUE(repaint(context));
    RECT dirty{};
    for (size_t i = 0; i < panes.size(); ++i) {
        EXPECT_EQ(GetUpdateRect(panes[i], &dirty, FALSE) != 0, i < 2) << "pane " << i;
        DestroyWindow(panes[i]);
    }
}

}  // namespace
