// The start of a navigation on documents the document writer builds, opened through the program's
// steps: the start page, the visited documents and histories begun afresh, packages refused, and a
// document that fails to open giving way to the one open before, whichever check refused it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "viewer/navigate/navigation_fixture.h"
#include "store/system/store_parts.h"
#include "../store/store_parts_in_force.h"
#include "../shell/shell_parts_in_force.h"

namespace {

using NavigationKernelTest = navigation_fixture::NavigationTest;

// Each case opens one document and checks the single page shown. An explicit start page (7, 5)
// wins. With -1, alfa shows page 2, and gamma, whose own startPage is -1, shows page 3, its
// contentsPage.
TEST_F(NavigationKernelTest, ShowsTheGivenPageElseTheStartPageElseTheHomePage) {
    // Gamma has no start page of its own, so the -1 case must fall through to the contents page
    // number given here.
    const std::string gamma = built("gamma", R"({"name": "gamma",
        "properties": {"version": 10, "startPage": -1, "contentsPage": 3}, "pages": [{"number": 3}]})");
    struct Case {
        std::string path;
        int32_t startPage;
        int shown;
    };
    const Case cases[] = {
        {alfa, -1, 2},
        {alfa, 7, 7},
        {gamma, -1, 3},
        {alfa, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.startPage));
        // Cleared per case so that the expected call list holds only the show made by this case's
        // open.
        pages.calls.clear();
        ASSERT_EQ(kernel.OpenDocument(c.path.c_str(), false, c.startPage), 1);
        EXPECT_EQ(pages.calls, std::vector<std::string>{"show " + std::to_string(c.shown) + " of 0"});
        // Each open starts the histories afresh with the page shown.
        EXPECT_EQ(history(), std::vector<std::string>{std::to_string(c.shown) + "@0"});
        // One full-history entry after every open, even the fourth, proves each open drops the
        // previous case's entries rather than adding to them.
        EXPECT_EQ(kernel.Full().GetCount(), 1);
    }
}

TEST_F(NavigationKernelTest, TheOpenedDocumentIsTheOnlyVisitedOne) {
    // An upper-case name, so that the path stored among the visited documents can be checked
    // against its lowered form.
    const std::string upper = built("Beta2", R"({"name": "Beta2", "pages": [{"number": 0}]})");
    ASSERT_EQ(kernel.OpenDocument(alfa.c_str(), true, -1), 1);
    ASSERT_EQ(kernel.OpenDocument(upper.c_str(), true, -1), 1);
    // The second open replaces the visited list instead of appending to it: one entry, at index 0.
    EXPECT_EQ(kernel.VisitedDocuments().GetCount(), 1);
    EXPECT_EQ(kernel.CurrentVisited(), 0);
    char path[lect32::FileNameTable::kPathBuffer] = {};
    kernel.VisitedDocuments().GetPath(kernel.CurrentVisited(), path);
    EXPECT_EQ(std::string(path), lowered(upper));
    // Both opens passed true, and the opener records each with the " +display" suffix.
    EXPECT_EQ(opener.opens, (std::vector<std::string>{alfa + " +display", upper + " +display"}));
    // OpenedPath keeps the path as given, not the lowered form stored among the visited documents.
    EXPECT_EQ(kernel.OpenedPath(), upper);
}

TEST_F(NavigationKernelTest, APackageIsRefusedWithoutOpening) {
    // The extension check ignores case: lower, upper and mixed spellings of .lnp all return 0.
    for (const char* package : {"C:\\balik.lnp", "C:\\BALIK.LNP", "C:\\b.Lnp"}) {
        EXPECT_EQ(kernel.OpenDocument(package, true, -1), 0);
    }
    // The refusal happens before the opener is reached, so it records nothing.
    EXPECT_TRUE(opener.opens.empty());
    // The refusal rests on the extension alone, so a document opens normally right after.
    EXPECT_EQ(kernel.OpenDocument(alfa.c_str(), false, -1), 1);  // ".lcn" is no package
}

// Four ways an open can fail: a missing file, a newer format, a display setting answered No, and a
// wrong password. Each must reopen alfa at the page it showed.
TEST_F(NavigationKernelTest, AFailedOpenReopensTheDocumentShownBefore) {
    const std::string newer = built("novy", R"({"name": "novy", "formatVersion": 5})");
    const std::string big = built("velky", R"({"name": "velky", "viewSettings": {"display": 0}})");
    const std::string locked = built("zamceny", R"({"name": "zamceny",
        "properties": {"version": 10, "password": "Tajne", "passwordScope": 1}})");
    struct Failure {
        std::string path;
        std::function<void()> answer;  // what the user is asked, answered
    };
    const Failure failures[] = {
        {scratch.windows("chybi.lcn"), [] {}},
        {newer, [this] { open_fixture::answerBox(harness, boxes, IDOK); }},
        {big, [this] { open_fixture::answerBox(harness, boxes, IDNO); }},
        {locked,
         [this] {
             // The password dialog is given a text other than the document's password, so the
             // error box that follows must also be answered.
             harness.expectDialog(lect32::kViewPasswordDialog).type(lect32::kViewPasswordEdit, "spatne").press(IDOK);
             open_fixture::answerBox(harness, boxes, IDOK);
         }},
    };
    // Opened at page 7 rather than its start page, so the reopen can be seen to restore the page
    // shown before.
    ASSERT_EQ(kernel.OpenDocument(alfa.c_str(), true, 7), 1);
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.path);
        opener.opens.clear();
        pages.calls.clear();
        failure.answer();
        EXPECT_EQ(kernel.OpenDocument(failure.path.c_str(), true, -1), 0);
        // The failed path is tried with display, then alfa is reopened without the suffix.
        EXPECT_EQ(opener.opens, (std::vector<std::string>{failure.path + " +display", alfa}));
        EXPECT_EQ(pages.calls, std::vector<std::string>{"show 7 of 0"});
        EXPECT_EQ(openPath(), alfa);
        EXPECT_EQ(kernel.OpenedPath(), alfa);
        // Every queued answer was used, so each failure asked exactly what its answer expected.
        EXPECT_EQ(harness.answersQueued(), 0u);
    }
    // The missing file raises no box; the other three failures raise one each.
    EXPECT_EQ(boxes.size(), 3u);  // the format's, the display's and the wrong password's
    EXPECT_EQ(kernel.VisitedDocuments().GetCount(), 1);
    // Failed opens leave the history as it was before them.
    EXPECT_EQ(history(), std::vector<std::string>{"7@0"});  // kept whole
}

TEST_F(NavigationKernelTest, ADocumentWithAPasswordIsReopenedWithoutAskingAgain) {
    const std::string locked = built("zamceny", R"({"name": "zamceny",
        "properties": {"version": 10, "password": "Tajne", "passwordScope": 1}})");
    // Exactly one password answer is queued. The reopen after the failed open must not ask again,
    // or a modal loop would run unanswered.
    harness.expectDialog(lect32::kViewPasswordDialog).type(lect32::kViewPasswordEdit, "Tajne").press(IDOK);
    ASSERT_EQ(kernel.OpenDocument(locked.c_str(), false, -1), 1);
    EXPECT_EQ(kernel.OpenDocument(scratch.windows("chybi.lcn").c_str(), false, -1), 0);
    EXPECT_EQ(openPath(), locked);
    EXPECT_EQ(harness.unexpectedModalLoops(), 0);
}

TEST_F(NavigationKernelTest, WhenTheReopenFailsTooNoDocumentStays) {
    ASSERT_EQ(kernel.OpenDocument(alfa.c_str(), false, -1), 1);
    EXPECT_EQ(caption(), "Tarvo Lectern 4 - [Alfa]");
    // With alfa gone from disk, reopening it fails as well.
    std::filesystem::remove(scratch.host("alfa.lcn"));
    pages.calls.clear();
    EXPECT_EQ(kernel.OpenDocument(scratch.windows("chybi.lcn").c_str(), false, -1), 0);
    EXPECT_FALSE(objects.openDocument.IsOpen());
    // The only page call is a close. Nothing is shown, the caption loses its document part, and
    // the stored document path is emptied.
    EXPECT_EQ(pages.calls, std::vector<std::string>{"close"});
    EXPECT_EQ(caption(), "Tarvo Lectern 4");
    EXPECT_TRUE(kernel.OpenedPath().empty());
    EXPECT_STREQ(lect32::StorePartsInForce().documentPath.c_str(), "");
}

TEST_F(NavigationKernelTest, WithNoDocumentBeforeAFailedOpenLeavesNone) {
    EXPECT_EQ(kernel.OpenDocument(scratch.windows("chybi.lcn").c_str(), false, -1), 0);
    // With no document open before, only the failed path reaches the opener; no reopen is
    // attempted.
    EXPECT_EQ(opener.opens.size(), 1u);
    EXPECT_FALSE(objects.openDocument.IsOpen());
    EXPECT_EQ(caption(), "Tarvo Lectern 4");
}

TEST_F(NavigationKernelTest, TheLinkedSetStartsAgainWithTheOpenedDocument) {
    ASSERT_EQ(kernel.OpenDocument(alfa.c_str(), false, -1), 1);
    ASSERT_EQ(kernel.OpenDocument(beta.c_str(), false, -1), 1);
    // The linked set is rebuilt on each open, so only beta is a member.
    EXPECT_EQ(objects.linkedDocuments.GetMemberCount(), 1);
    char path[MAX_PATH] = {};
    objects.linkedDocuments.GetMemberPath(0, path);
    EXPECT_EQ(std::string(path), beta);
    // In the by-path caption mode the caption ends with the path followed by a space.
    lect32::SetMainCaption(lect32::ShellPartsInForce(), lect32::kCaptionByPath, nullptr);
    EXPECT_EQ(caption(), "Tarvo Lectern 4 - " + beta + " ");
}

}  // namespace
