// The start of a navigation on documents the document writer builds, opened through the program's
// steps: the start page, the visited documents, packages refused, and a document that fails to
// open giving way to the one open before, whichever check refused it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "navigate/document_open_steps.h"
#include "navigate/navigation_kernel.h"
#include "navigate/program_objects.h"
#include "shell/main_caption.h"
#include "shell/main_window.h"
#include "shell/shell_open_steps.h"
#include "shell/view_settings.h"
#include "store/document_paths.h"
#include "viewer/shell/open_fixture.h"
#include "winplat_harness/harness.h"

namespace {

using lect32::NavigationKernel;
using lect32::OpenStep;

// Every open the kernel asks for, then the real one.
class SpyOpener final : public lect32::CheckedDocumentOpen {
public:
    explicit SpyOpener(lect32::CheckedDocumentOpen& real) : real_(real) {}
    int OpenDocumentChecked(const char* path, bool checkDisplay) override {
        opens.push_back(std::string(path) + (checkDisplay ? " +display" : ""));
        return real_.OpenDocumentChecked(path, checkDisplay);
    }
    std::vector<std::string> opens;

private:
    lect32::CheckedDocumentOpen& real_;
};

class RecordingPages final : public lect32::NavigationPages {
public:
    lect32::ShownPosition Shown() const override { return shown; }
    bool ShowPage(int16_t page, uint8_t member, bool withHistory) override {
        calls.push_back("show " + std::to_string(page) + " of " + std::to_string(member) + (withHistory ? " +history" : ""));
        shown = {page, member};
        return true;
    }
    void ClosePage() override {
        calls.push_back("close");
        shown = {};
    }
    lect32::ShownPosition shown;
    std::vector<std::string> calls;
};

class NavigationKernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DOCUMENT_WRITER();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "NavigationKernelTestMain";
        RegisterClassA(&windowClass);
        main = CreateWindowExA(0, windowClass.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
        lect32::SetMainWindow(main);
        lect32::SetCaptionDocument(&captionDocument);
        lect32::InstallShellOpenSteps(sequence, objects.propertiesRecord, objects.properties);
        lect32::InstallNavigateOpenSteps(sequence, objects.linkedDocuments);
        sequence.SetStep(OpenStep::Password, [this](lect32::OpenContext& context) {
            return lect32::PasswordAllowsOpen(objects.properties, context.path,
                                              [this](const char* password) { return dialogs.ask(main, password); });
        });
        kernel.SetHistoryReset([this] { ++historyResets; });
        alfa = built("alfa", R"({"name": "alfa", "title": "Alfa",
            "properties": {"version": 10, "startPage": 5, "contentsPage": 2}})");
    }
    void TearDown() override {
        lect32::SetCaptionDocument(nullptr);
        lect32::SetMainWindow(nullptr);
        lect32::SetDocumentPathForPaths(nullptr);
        lect32::ResetViewSettings();
    }

    std::string built(const std::string& name, const std::string& json) {
        if (!open_fixture::build(scratch, name, json)) ADD_FAILURE() << "the writer failed on " << name;
        return scratch.windows(name + ".lcn");
    }
    std::string openPath() const {
        char path[MAX_PATH] = {};
        objects.openDocument.GetPath(path);
        return path;
    }
    std::string caption() const {
        char text[256] = {};
        GetWindowTextA(main, text, sizeof text);
        return text;
    }
    std::string visited(uint16_t n) {
        char path[lect32::FileNameTable::kPathBuffer] = {};
        kernel.VisitedDocuments().GetPath(n, path);
        return path;
    }

    winplat::test::Harness harness{open_fixture::smallScreen()};
    vazazi_test::ScratchFolder scratch;
    lect32::ProgramObjects objects;
    lect32::DocumentOpenSequence sequence{objects.openDocument};
    lect32::LinkedSetCaption captionDocument{objects.linkedDocuments};
    SpyOpener opener{sequence};
    RecordingPages pages;
    NavigationKernel kernel{opener, objects.openDocument, objects.properties, pages};
    open_fixture::PasswordDialogModule dialogs;
    HWND main = nullptr;
    int historyResets = 0;
    std::string alfa;
    std::vector<open_fixture::SeenBox> boxes;
};

TEST_F(NavigationKernelTest, ShowsTheGivenPageElseTheStartPageElseTheHomePage) {
    const std::string beta = built("beta", R"({"name": "beta",
        "properties": {"version": 10, "startPage": -1, "contentsPage": 3}})");
    struct Case {
        std::string path;
        int32_t startPage;
        std::string shown;
    };
    const Case cases[] = {
        {alfa, -1, "show 5 of 0 +history"},
        {alfa, 12, "show 12 of 0 +history"},
        {alfa, 0, "show 0 of 0 +history"},
        {beta, -1, "show 3 of 0 +history"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.startPage));
        pages.calls.clear();
        ASSERT_EQ(kernel.OpenDocument(c.path.c_str(), false, c.startPage), 1);
        EXPECT_EQ(pages.calls, std::vector<std::string>{c.shown});
    }
    EXPECT_EQ(historyResets, 4);
}

TEST_F(NavigationKernelTest, TheOpenedDocumentIsTheOnlyVisitedOne) {
    const std::string beta = built("Beta", R"({"name": "Beta"})");
    ASSERT_EQ(kernel.OpenDocument(alfa.c_str(), true, -1), 1);
    ASSERT_EQ(kernel.OpenDocument(beta.c_str(), true, -1), 1);
    EXPECT_EQ(kernel.VisitedDocuments().GetCount(), 1);
    EXPECT_EQ(kernel.CurrentVisited(), 0);
    std::string lowered = beta;
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(visited(kernel.CurrentVisited()), lowered);
    EXPECT_EQ(opener.opens, (std::vector<std::string>{alfa + " +display", beta + " +display"}));
    EXPECT_EQ(kernel.OpenedPath(), beta);
}

TEST_F(NavigationKernelTest, APackageIsRefusedWithoutOpening) {
    for (const char* package : {"C:\\balik.lnp", "C:\\BALIK.LNP", "C:\\b.Lnp"}) {
        EXPECT_EQ(kernel.OpenDocument(package, true, -1), 0);
    }
    EXPECT_TRUE(opener.opens.empty());
    EXPECT_EQ(kernel.OpenDocument(scratch.windows("alfa.lcn").c_str(), false, -1), 1);  // ".lcn" is no package
}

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
             harness.expectDialog(lect32::kViewPasswordDialog).type(lect32::kViewPasswordEdit, "spatne").press(IDOK);
             open_fixture::answerBox(harness, boxes, IDOK);
         }},
    };
    ASSERT_EQ(kernel.OpenDocument(alfa.c_str(), true, 7), 1);
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.path);
        opener.opens.clear();
        pages.calls.clear();
        failure.answer();
        EXPECT_EQ(kernel.OpenDocument(failure.path.c_str(), true, -1), 0);
        EXPECT_EQ(opener.opens, (std::vector<std::string>{failure.path + " +display", alfa}));
        EXPECT_EQ(pages.calls, std::vector<std::string>{"show 7 of 0"});
        EXPECT_EQ(openPath(), alfa);
        EXPECT_EQ(kernel.OpenedPath(), alfa);
        EXPECT_EQ(harness.answersQueued(), 0u);
    }
    EXPECT_EQ(boxes.size(), 3u);  // the format's, the display's and the wrong password's
    EXPECT_EQ(kernel.VisitedDocuments().GetCount(), 1);
    EXPECT_EQ(historyResets, 1);
}

TEST_F(NavigationKernelTest, ADocumentWithAPasswordIsReopenedWithoutAskingAgain) {
    const std::string locked = built("zamceny", R"({"name": "zamceny",
        "properties": {"version": 10, "password": "Tajne", "passwordScope": 1}})");
    harness.expectDialog(lect32::kViewPasswordDialog).type(lect32::kViewPasswordEdit, "Tajne").press(IDOK);
    ASSERT_EQ(kernel.OpenDocument(locked.c_str(), false, -1), 1);
    EXPECT_EQ(kernel.OpenDocument(scratch.windows("chybi.lcn").c_str(), false, -1), 0);
    EXPECT_EQ(openPath(), locked);
    EXPECT_EQ(harness.unexpectedModalLoops(), 0);
}

TEST_F(NavigationKernelTest, WhenTheReopenFailsTooNoDocumentStays) {
    ASSERT_EQ(kernel.OpenDocument(alfa.c_str(), false, -1), 1);
    EXPECT_EQ(caption(), "Tarvo Lectern 4 - [Alfa]");
    std::filesystem::remove(scratch.host("alfa.lcn"));
    pages.calls.clear();
    EXPECT_EQ(kernel.OpenDocument(scratch.windows("chybi.lcn").c_str(), false, -1), 0);
    EXPECT_FALSE(objects.openDocument.IsOpen());
    EXPECT_EQ(pages.calls, std::vector<std::string>{"close"});
    EXPECT_EQ(caption(), "Tarvo Lectern 4");
    EXPECT_TRUE(kernel.OpenedPath().empty());
    EXPECT_STREQ(lect32::GetDocumentPathForPaths(), "");
}

TEST_F(NavigationKernelTest, WithNoDocumentBeforeAFailedOpenLeavesNone) {
    EXPECT_EQ(kernel.OpenDocument(scratch.windows("chybi.lcn").c_str(), false, -1), 0);
    EXPECT_EQ(opener.opens.size(), 1u);
    EXPECT_FALSE(objects.openDocument.IsOpen());
    EXPECT_EQ(caption(), "Tarvo Lectern 4");
}

TEST_F(NavigationKernelTest, TheLinkedSetStartsAgainWithTheOpenedDocument) {
    const std::string beta = built("beta", R"({"name": "beta"})");
    ASSERT_EQ(kernel.OpenDocument(alfa.c_str(), false, -1), 1);
    ASSERT_EQ(kernel.OpenDocument(beta.c_str(), false, -1), 1);
    EXPECT_EQ(objects.linkedDocuments.GetMemberCount(), 1);
    char path[MAX_PATH] = {};
    objects.linkedDocuments.GetMemberPath(0, path);
    EXPECT_EQ(std::string(path), beta);
    lect32::SetMainCaption(lect32::kCaptionByPath, nullptr);
    EXPECT_EQ(caption(), "Tarvo Lectern 4 - " + beta + " ");
}

}  // namespace
