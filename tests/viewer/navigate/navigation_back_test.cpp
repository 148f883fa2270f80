// Back, Home and linked documents across documents the writer builds: popups closed first, the
// first place kept (or the reader ended with "$E"), other documents reopened through the visited
// table, a failed reopen giving way to the document left, and the linked-document request's fresh
// or continued history as the navigation window receives it.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "navigate/navigation_messages.h"
#include "page/media/sound_player.h"
#include "shell/navigation_window.h"
#include "store/system/navigation_requests.h"
#include "viewer/navigate/navigation_fixture.h"
#include "../store/store_parts_in_force.h"
#include "../shell/shell_parts_in_force.h"

namespace {

using navigation_fixture::NavigationTest;

// The count is set by hand to stand for a popup on screen, since RecordingPopups' close calls only
// look at this count.
TEST_F(NavigationTest, BackWithAPopupOpenOnlyClosesIt) {
    openAlfa();
    kernel.SetPopups(&popups);
    kernel.GoToPage(5, 0, true);
    popups.open = 1;
    // Cleared so that the check after Back sees only what Back itself asked of the page window,
    // which is nothing.
    pages.calls.clear();
    EXPECT_EQ(kernel.GoBack(), 1);
    EXPECT_EQ(popups.open, 0);
    EXPECT_TRUE(pages.calls.empty());
    // The popup's close leaves the history alone: 5@0 stays last, so the next Back still has an
    // entry to step to.
    EXPECT_EQ(history(), (std::vector<std::string>{"2@0", "5@0"}));
    EXPECT_EQ(kernel.GoBack(), 1);
    EXPECT_EQ(pages.shown.page, 2);
}

TEST_F(NavigationTest, BackAtTheFirstPlaceDoesNothingOrEndsTheReaderWithE) {
    for (const bool exitOnBack : {false, true}) {
        SCOPED_TRACE(exitOnBack);
        // The shell parts outlive each test, so both the fixture's SetUp and TearDown put this
        // back to false.
        lect32::ShellPartsInForce().exitOnBack = exitOnBack;
        openAlfa();
        EXPECT_EQ(kernel.GoBack(), 0);
        EXPECT_TRUE(pages.calls.empty());
        EXPECT_FALSE(harness.quitCode().has_value());  // posted, not yet taken
        // Only pumping takes the quit that Back posted; with exitOnBack false nothing was posted
        // and no code appears.
        harness.pump();
        EXPECT_EQ(harness.quitCode().has_value(), exitOnBack);
        EXPECT_EQ(history(), std::vector<std::string>{"2@0"});
    }
}

TEST_F(NavigationTest, BackToAnotherDocumentReopensItFirst) {
    openAlfa();
    kernel.GoToPage(5, 0, true);
    // Entry 0 of alfa's linked-file table is beta, and 4 is the page shown there; "4@1" records
    // beta as visited document 1, after alfa at 0.
    ASSERT_EQ(kernel.OpenLinkedDocument(0, 4, false), 1);
    EXPECT_EQ(opener.opens, std::vector<std::string>{beta});
    EXPECT_EQ(history(), (std::vector<std::string>{"2@0", "5@0", "4@1"}));
    EXPECT_EQ(kernel.CurrentVisited(), 1);
    opener.opens.clear();
    pages.calls.clear();
    EXPECT_EQ(kernel.GoBack(), 1);
    // Back reopens alfa by its lower-case path before showing page 5 of member 0, laying it out
    // and scrolling to the entry's saved position, 0 here.
    EXPECT_EQ(opener.opens, std::vector<std::string>{lowered(alfa)});
    EXPECT_EQ(pages.calls, (std::vector<std::string>{"show 5 of 0", "layout", "scroll 0"}));
    EXPECT_EQ(lowered(openPath()), lowered(alfa));
    EXPECT_EQ(kernel.CurrentVisited(), 0);
    EXPECT_EQ(history(), (std::vector<std::string>{"2@0", "5@0"}));
}

TEST_F(NavigationTest, AFailedReturnToAnotherDocumentOpensTheDocumentLeftAfresh) {
    openAlfa();
    kernel.GoToPage(5, 0, true);
    ASSERT_EQ(kernel.OpenLinkedDocument(0, 4, false), 1);
    opener.opens.clear();
    // The spy refuses alfa's lowered path, which is the path Back asks for, so the reopen fails
    // before reaching the open sequence.
    opener.refused[lowered(alfa)] = true;
    EXPECT_EQ(kernel.GoBack(), 0);
    // After alfa is refused, the document left is asked for again, and the kernel ends up in beta.
    EXPECT_EQ(opener.opens, (std::vector<std::string>{lowered(alfa), lowered(beta)}));
    EXPECT_EQ(lowered(openPath()), lowered(beta));
    // Opened afresh: the histories start again at its start page.
    EXPECT_EQ(history(), std::vector<std::string>{"1@0"});
    EXPECT_EQ(kernel.VisitedDocuments().GetCount(), 1);
    EXPECT_EQ(pages.shown.page, 1);
}

// Adds a real navigation window that takes requests from the store's navigation-request channel
// and hands them to NavigationMessages over this fixture's kernel.
class LinkedDocumentRequestTest : public NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        // The base SetUp can leave the test skipped, and then no window is made and TearDown finds
        // it null.
        if (IsSkipped()) return;
        sink = &messages;
        window = lect32::CreateNavigationWindow(GetModuleHandleA(nullptr), lect32::StorePartsInForce().navigationRequests, sink);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        if (window) DestroyWindow(window);
        NavigationTest::TearDown();
    }
    // 7013 as a linked-document link sends it: the table entry, the page word and the history word.
    void follow(uint16_t entry, uint16_t page, uint16_t history) {
        // The page goes in the low word and the history word in the high word: follow(0, 4, 0)
        // sends 0x00000004 and follow(0, 0xFFFF, 1) sends 0x0001FFFF.
        lect32::SendNavigationRequest(lect32::StorePartsInForce().navigationRequests, lect32::kLinkKind15Message, entry,
                                      static_cast<LPARAM>(page | (uint32_t{history} << 16)));
    }

    // Members are built in declaration order, and each of these three uses the one before it, with
    // the kernel coming from the base fixture.
    lect32::SoundSwitches soundSwitches;
    lect32::SoundPlayer sounds{soundSwitches};
    lect32::NavigationMessages messages{kernel, sounds, lect32::ShellPartsInForce()};
    // This reader's slot for its sink, which the navigation window reads at each request.
    lect32::NavigationSink* sink = nullptr;
    HWND window = nullptr;
};

TEST_F(LinkedDocumentRequestTest, AHighWordOfZeroStartsAFreshHistory) {
    openAlfa();
    kernel.GoToPage(5, 0, true);
    follow(0, 4, 0);
    EXPECT_EQ(lowered(openPath()), lowered(beta));
    // With a history word of 0 the earlier 2@0 and 5@0 are gone, and beta becomes visited document
    // 0, so Back has nothing to return to.
    EXPECT_EQ(history(), std::vector<std::string>{"4@0"});
    EXPECT_EQ(kernel.VisitedDocuments().GetCount(), 1);
    EXPECT_EQ(kernel.Full().GetCount(), 1);
    EXPECT_EQ(kernel.GoBack(), 0);
}

TEST_F(LinkedDocumentRequestTest, AnotherHighWordContinuesTheHistory) {
    openAlfa();
    // Alfa stays as visited document 0 and beta is added as 1.
    follow(0, 0xFFFF, 1);  // beta's start page
    EXPECT_EQ(history(), (std::vector<std::string>{"2@0", "1@1"}));
    EXPECT_EQ(kernel.VisitedDocuments().GetCount(), 2);
    kernel.GoToPage(4, 0, true);
    // The first Back leaves page 4 for beta's page 1, and the second reopens alfa at page 2.
    EXPECT_EQ(kernel.GoBack(), 1);
    EXPECT_EQ(kernel.GoBack(), 1);
    EXPECT_EQ(lowered(openPath()), lowered(alfa));
    EXPECT_EQ(pages.shown.page, 2);
}

TEST_F(LinkedDocumentRequestTest, AMissingLinkedDocumentIsNamedInUpperCase) {
    openAlfa();
    // The box that comes up is answered with OK, so the request finishes and the test can read
    // what the box said.
    open_fixture::answerBox(harness, boxes, IDOK);
    follow(1, 0, 1);
    ASSERT_EQ(boxes.size(), 1u);
    std::string upper = scratch.windows("chybi.lcn");
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Entry 1 of alfa's table names chybi.lcn, which was never built; the box shows its full path
    // in upper case, and no open is attempted.
    EXPECT_EQ(boxes[0].text, "Soubor " + upper + " nebyl nalezen");
    EXPECT_EQ(boxes[0].caption, "Chyba");
    EXPECT_TRUE(opener.opens.empty());
    EXPECT_EQ(history(), std::vector<std::string>{"2@0"});
}

TEST_F(NavigationTest, HomeGoesToTheFirstDocumentsHomePage) {
    openAlfa();
    // Alfa's start page is page 2 while its contents page is 3, and Home returns 0 here.
    EXPECT_EQ(kernel.GoHome(), 0);  // at the start of the navigation
    EXPECT_TRUE(pages.calls.empty());
    kernel.GoToPage(5, 0, true);
    ASSERT_EQ(kernel.OpenLinkedDocument(0, 4, false), 1);
    opener.opens.clear();
    pages.calls.clear();
    EXPECT_EQ(kernel.GoHome(), 1);
    EXPECT_EQ(opener.opens, std::vector<std::string>{lowered(alfa)});
    // Home only shows the page, with no layout or scroll step, and it adds 3@0 to the end rather
    // than removing 5@0 and 4@1.
    EXPECT_EQ(pages.calls, std::vector<std::string>{"show 3 of 0"});
    EXPECT_EQ(kernel.CurrentVisited(), 0);
    EXPECT_EQ(history(), (std::vector<std::string>{"2@0", "5@0", "4@1", "3@0"}));
}

}  // namespace
