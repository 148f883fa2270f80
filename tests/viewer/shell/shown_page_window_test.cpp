// The current page window answers for "the document on screen".
#include "shell/shown_page_window.h"

#include <gtest/gtest.h>

#include "shell/current_document.h"
#include "shell/shell_parts.h"
#include "text/text_parts.h"
#include "../text/text_parts_in_force.h"

namespace {

// Rows of one empty row and no objects, as a page record holds them.
std::vector<uint8_t> OneRow() { return {0, 0, 1, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0}; }

// A host that answers every page read with the same one-row page titled "P" and resolves each
// member to the document number it is asked for, so a window's current document index is whatever
// ShowPage was last given.
struct Host : lect32::PageWindowHost {
    bool ReadPage(int16_t, uint8_t, lect32::PageContent& out) override {
        out = lect32::PageContent{"P", lect32::PageStyle{}, OneRow(), {}};
        return true;
    }
    lect32::PageStyle DefaultStyle(uint8_t) override { return {}; }
    uint8_t ResolveMember(uint8_t document, uint8_t) override { return document; }
    HWND MainWindow() override { return nullptr; }
};

TEST(ShownPageWindowTest, TheCurrentPageWindowsMemberIsTheShownDocument) {
    Host host;
    lect32::PageWindowParams params;
    params.host = &host;
    params.view.text = params.banner.text = &lect32::TextPartsInForce();
    // Both windows share one host and one set of text parts but each keeps its own shown page, 3
    // and 5, so the index read through the shell parts tells which window is the shown one.
    lect32::PageWindow first(params), second(params);
    ASSERT_TRUE(first.ShowPage(1, 3));
    ASSERT_TRUE(second.ShowPage(1, 5));
    lect32::ShellParts shell;
    EXPECT_EQ(lect32::GetCurrentDocumentIndex(shell), 0) << "no page window yet";
    lect32::SetShownPageWindow(shell, &first);
    EXPECT_EQ(lect32::GetCurrentDocumentIndex(shell), 3);
    ASSERT_TRUE(first.ShowPage(1, 4));
    EXPECT_EQ(lect32::GetCurrentDocumentIndex(shell), 4) << "it follows the page shown";
    lect32::SetShownPageWindow(shell, &second);
    // Forgetting a window that is not the shown one must leave the shown pointer on the second
    // window.
    lect32::ForgetShownPageWindow(shell, first);
    EXPECT_EQ(lect32::GetCurrentDocumentIndex(shell), 5) << "another window going changes nothing";
    lect32::ForgetShownPageWindow(shell, second);
    EXPECT_EQ(lect32::GetCurrentDocumentIndex(shell), 0);
}

// Two readers side by side each show their own page window: one reader's showing, or forgetting,
// leaves the other's as it was.
TEST(ShownPageWindowTest, EachReaderShowsItsOwnPageWindow) {
    Host host;
    lect32::PageWindowParams params;
    params.host = &host;
    params.view.text = params.banner.text = &lect32::TextPartsInForce();
    lect32::PageWindow first(params), second(params);
    ASSERT_TRUE(first.ShowPage(1, 3));
    ASSERT_TRUE(second.ShowPage(1, 5));
    // Two separate ShellParts stand for two readers: the shown window is held per ShellParts, so
    // setting it in one leaves the other at 0.
    lect32::ShellParts one;
    lect32::ShellParts other;
    lect32::SetShownPageWindow(one, &first);
    EXPECT_EQ(lect32::GetCurrentDocumentIndex(other), 0) << "the first reader's window seen by the other";
    lect32::SetShownPageWindow(other, &second);
    EXPECT_EQ(lect32::GetCurrentDocumentIndex(one), 3);
    EXPECT_EQ(lect32::GetCurrentDocumentIndex(other), 5);
    // first was never shown by other, so forgetting it there changes neither reader.
    lect32::ForgetShownPageWindow(other, first);
    EXPECT_EQ(lect32::GetCurrentDocumentIndex(one), 3) << "a window of one reader forgotten for the other";
    EXPECT_EQ(lect32::GetCurrentDocumentIndex(other), 5);
    lect32::ForgetShownPageWindow(one, first);
    EXPECT_EQ(lect32::GetCurrentDocumentIndex(one), 0);
    EXPECT_EQ(lect32::GetCurrentDocumentIndex(other), 5);
}

}  // namespace
