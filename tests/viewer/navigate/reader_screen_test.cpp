// The whole reader started in-process as the program starts it, on a 1024 x 768 headless desktop
// with the synthetic test face: the sample document on screen (a golden of the whole screen, its
// page name, caption and chapter bar), the empty reader started without a document, and a
// command line naming a file that is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "navigate/program_objects.h"
#include "navigate/reader_wiring.h"
#include "page/page_window.h"
#include "shell/chapter_bar.h"
#include "shell/chrome_page_window.h"
#include "shell/main_caption.h"
#include "shell/main_children.h"
#include "shell/main_chrome.h"
#include "shell/reader_services.h"
#include "shell/reader_startup.h"
#include "shell/view_settings.h"
#include "text/colour_table.h"
#include "text/style_sheet.h"
#include "viewer/shell/stand_in_main.h"
#include "viewer/shell/open_fixture.h"
#include "winplat/module.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"

namespace {

namespace fs = std::filesystem;
using stand_in_main::TextOf;

// The sample's first page and its title, as the sample's description names them (cp1250).
constexpr char kFirstPageName[] = "\xDAvod";
constexpr char kSampleTitle[] = "Uk\xE1zkov\xFD dokument";

// What the screen holds before the reader starts: a colour no part of the reader paints, so that
// a pixel left unpainted shows, whichever test ran before on the same framebuffer.
constexpr COLORREF kUnpainted = RGB(255, 0, 255);

void FillScreen(COLORREF colour) {
    const HDC screen = GetDC(nullptr);
    const HBRUSH brush = CreateSolidBrush(colour);
    const RECT all{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    FillRect(screen, &all, brush);
    DeleteObject(brush);
    ReleaseDC(nullptr, screen);
}

size_t CountPixels(const winplat::test::Image& image, COLORREF colour) {
    const uint32_t pixel = (uint32_t{GetRValue(colour)} << 16) | (uint32_t{GetGValue(colour)} << 8) | GetBValue(colour);
    size_t count = 0;
    for (const uint32_t p : image.pixels) count += p == pixel;
    return count;
}

winplat::test::Harness::Options Screen1024() {
    winplat::test::Harness::Options options;
    options.width = 1024;
    options.height = 768;
    options.goldenFolder = NAVIGATE_GOLDEN_DIR;
    return options;
}

// The reader started as lect32's main starts it, from a program folder of the test's own (no
// autorun.inf there), and ended as the program ends: the frame destroyed, the loop's last
// messages pumped, the reader finished. The open document is closed afterwards, since the
// program's objects outlive the test in this process.
class ReaderScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        lect32::Services() = {};
        lect32::ResetViewSettings();
        ForgetDocumentColours();
    }

    void TearDown() override {
        if (lect32::Chrome().frame && IsWindow(lect32::Chrome().frame)) DestroyWindow(lect32::Chrome().frame);
        h.pump();
        lect32::FinishReader();
        lect32::Program().linkedDocuments.Clear();
        lect32::Program().openDocument.Close();
        ForgetDocumentColours();
        lect32::Services() = {};
        lect32::ResetViewSettings();
    }

    // The colour table and the style sheet outlive the document they were read from (closing
    // keeps them): both as the program starts with them, empty until the reader builds its own.
    static void ForgetDocumentColours() {
        lect32::GetDocumentColours() = lect32::ColourTable{};
        lect32::GetStyleSheet().Reset();
    }

    bool Start(const std::string& commandLine) {
        FillScreen(kUnpainted);
        lect32::WireReader();
        const bool started = lect32::StartReader(GetModuleHandleA(nullptr), commandLine, SW_SHOWNORMAL);
        h.pump();
        return started;
    }

    // The sample as the build writes it, copied into the program folder (the reader may write
    // beside the document it opens).
    std::string CopySample() const {
        std::error_code error;
        fs::copy_file(READER_SAMPLE, program.host("ukazka.lcn"), error);
        EXPECT_FALSE(error) << "the build writes the sample " << READER_SAMPLE << ": " << error.message();
        return program.windows("ukazka.lcn");
    }

    winplat::test::Harness h{Screen1024()};
    open_fixture::ProgramFolder program;
};

TEST_F(ReaderScreenTest, TheSampleOpensOnItsFirstPage) {
    ASSERT_TRUE(Start(CopySample()));
    ASSERT_TRUE(lect32::Program().openDocument.IsOpen());
    lect32::PageWindow* page = lect32::ChromePageWindow();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->CurrentPage(), 0);
    EXPECT_EQ(page->PageName(), kFirstPageName);
    EXPECT_EQ(page->GetBanner().Text(), kFirstPageName);
    // The sample's view settings carry a window title, which stands in for the caption.
    EXPECT_EQ(TextOf(lect32::Chrome().main), kSampleTitle);
    EXPECT_EQ(TextOf(lect32::Chrome().frame), kSampleTitle);
    EXPECT_EQ(lect32::ChapterPath(lect32::Chrome().chapterBar), std::vector<std::string>{kSampleTitle});
    EXPECT_TRUE(IsWindowVisible(lect32::Chrome().pageWindow));
    EXPECT_EQ(h.stalls(), 0);
    const winplat::test::Image screen = h.screenshot();
    EXPECT_EQ(CountPixels(screen, kUnpainted), 0u) << "the reader leaves part of the screen unpainted";
    h.expectImage(screen, "reader_sample");
}

TEST_F(ReaderScreenTest, WithoutADocumentTheReaderShowsItsEmptyWindow) {
    ASSERT_TRUE(Start(""));
    EXPECT_FALSE(lect32::Program().openDocument.IsOpen());
    EXPECT_EQ(TextOf(lect32::Chrome().main), lect32::kProgramCaption);
    EXPECT_EQ(TextOf(lect32::Chrome().frame), lect32::kProgramCaption);
    EXPECT_EQ(lect32::ChapterPath(lect32::Chrome().chapterBar),
              std::vector<std::string>{lect32::kNoDocumentChapter});
    // The page area shows the view's one empty row in the page colour of a colour table no
    // document has filled: black.
    const winplat::test::Image screen = h.screenshot();
    EXPECT_EQ(CountPixels(screen, kUnpainted), 0u) << "the reader leaves part of the screen unpainted";
    h.expectImage(screen, "reader_empty");
}

TEST_F(ReaderScreenTest, AMissingDocumentLeavesTheReaderRunningWithoutOne) {
    ASSERT_TRUE(Start(program.windows("chybi.lcn")));
    EXPECT_EQ(h.unexpectedModalLoops(), 0) << "a file that does not open is passed over without a message";
    EXPECT_FALSE(lect32::Program().openDocument.IsOpen());
    ASSERT_NE(lect32::Chrome().frame, nullptr);
    EXPECT_TRUE(IsWindowVisible(lect32::Chrome().frame));
    EXPECT_FALSE(h.quitCode().has_value());
    EXPECT_EQ(TextOf(lect32::Chrome().main), lect32::kProgramCaption);
    EXPECT_EQ(lect32::ChapterPath(lect32::Chrome().chapterBar),
              std::vector<std::string>{lect32::kNoDocumentChapter});
    ASSERT_NE(lect32::ChromePageWindow(), nullptr);
    EXPECT_EQ(lect32::ChromePageWindow()->CurrentPage(), -1);
    // Just as the reader started without a document.
    h.expectImage(h.screenshot(), "reader_empty");
}

}  // namespace
