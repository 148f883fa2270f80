// The whole reader started in-process as the program starts it, on a 1024 x 768 headless desktop
// with the synthetic test face: the sample document on screen (a golden of the whole screen, its
// page name, caption and chapter bar), the empty reader started without a document, a command
// line naming a file that is not there (named in an error box), and the sample printed with Ctrl+P to the "PDF" printer.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

#include "navigate/program_objects.h"
#include "navigate/reader_wiring.h"
#include "page/page_window.h"
#include "page/print_document.h"
#include "page/print_options.h"
#include "page/text_object_printing.h"
#include "page/print_settings.h"
#include "shell/chapter_bar.h"
#include "shell/chrome_page_window.h"
#include "shell/main_caption.h"
#include "shell/main_children.h"
#include "shell/main_chrome.h"
#include "shell/message_texts.h"
#include "shell/reader_services.h"
#include "shell/reader_startup.h"
#include "shell/view_settings.h"
#include "text/colour_table.h"
#include "text/style_sheet.h"
#include "viewer/shell/stand_in_main.h"
#include "viewer/shell/open_fixture.h"
#include "support/printer_mode.h"
#include "support/tool_runner.h"
#include "winplat/commdlg.h"
#include "winplat/memory.h"
#include "winplat/module.h"
#include "winplat/owners.h"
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
    h.answerMessageBox("Dokument " + program.windows("chybi.lcn") + " nelze otev\xF8\xEDt.\n\nSoubor neexistuje.", IDOK);
    ASSERT_TRUE(Start(program.windows("chybi.lcn")));
    EXPECT_EQ(h.answersQueued(), 0u) << "the file that does not open is named";
    EXPECT_EQ(h.unexpectedModalLoops(), 0);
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

// The printer the next print dialog offers first, as a setup kept from an earlier dialog.
void KeepPrinter(const char* device, short dotsPerInch) {
    lect32::KeptPrinterSetup().Keep(printer_mode::BlockAt(device, dotsPerInch), nullptr);
}

// Ctrl+P as the reader's own loop takes it: offered to its accelerators first.
void PressCtrlP() {
    winplat::testing::keyDown(VK_CONTROL);
    winplat::testing::keyDown('P');
    winplat::testing::keyUp('P');
    winplat::testing::keyUp(VK_CONTROL);
    MSG message{};
    while (winplat::testing::takeReadyMessage(&message)) {
        if (lect32::PreTranslateReaderMessage(message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Ctrl+P in the running reader prints: the whole sample, each page on a sheet of its own, to the
// "PDF" printer at 100 dpi. Poppler reads the file back with a sheet for every page and draws the
// first as the golden shows it (the page's banner and rows in the test face).
TEST_F(ReaderScreenTest, CtrlPPrintsTheSampleToAPdfThatPopplerReads) {
    REQUIRE_TOOLS("poppler-utils", "pdfinfo", "pdftoppm");
    ASSERT_TRUE(Start(CopySample()));
    const int pages = lect32::Program().openDocument.GetNumberedRecordCount();
    EXPECT_EQ(pages, 6) << "the sample's description holds six pages";
    KeepPrinter("PDF", 100);
    lect32::ProgramPrintOptions() = lect32::PrintOptions{};
    h.expectCommonDialog("PrintDlg").check(lect32::kPrintDocumentRadio).check(lect32::kPrintNewSheetCheck).press(IDOK);
    PressCtrlP();
    EXPECT_EQ(h.answersQueued(), 0u) << "Ctrl+P opens the print dialog";
    lect32::KeptPrinterSetup().Keep(nullptr, nullptr);
    lect32::ProgramPrintOptions() = lect32::PrintOptions{};

    std::vector<fs::path> printed;
    for (const auto& entry : fs::directory_iterator(fs::path(h.stateFolder()) / "printer")) printed.push_back(entry.path());
    ASSERT_EQ(printed.size(), 1u) << "one PDF file, nothing left beside it";
    ASSERT_EQ(printed[0].extension(), ".pdf");
    // Named for the document's title; copied to a plain name for the command lines.
    const fs::path pdf = fs::path(h.stateFolder()) / "printed.pdf";
    fs::copy_file(printed[0], pdf);
    const tool_runner::Outcome info = tool_runner::capture("pdfinfo " + tool_runner::quoted(pdf));
    ASSERT_TRUE(info.ok()) << info.output;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(info.output, found, std::regex("Pages:\\s+(\\d+)"))) << info.output;
    EXPECT_EQ(std::stoi(found[1]), pages);

    const fs::path drawn = fs::path(h.stateFolder()) / "first";
    ASSERT_TRUE(tool_runner::run("pdftoppm -r 100 -f 1 -l 1 -png " + tool_runner::quoted(pdf) + " " +
                                 tool_runner::quoted(drawn)));
    std::string error;
    const auto image = winplat::test::readPng(drawn.string() + "-1.png", &error);
    ASSERT_TRUE(image.has_value()) << error;
    EXPECT_EQ(image->width, 827);
    EXPECT_EQ(image->height, 1169);
    h.expectImage(*image, "reader_sample_printed");
}

// A button's object command 116 prints the page's text frame alone, through the print dialog, to
// the kept printer; a document that forbids printing gets neither the dialog nor a sheet.
TEST_F(ReaderScreenTest, ATextFramePrintsAloneUnlessTheDocumentForbidsPrinting) {
    ASSERT_TRUE(Start(CopySample()));
    ASSERT_NE(lect32::ChromePageWindow(), nullptr);
    lect32::Page& page = lect32::ChromePageWindow()->View().GetPage();
    KeepPrinter("PNG", 50);
    lect32::ProgramPrintOptions() = lect32::PrintOptions{};
    const fs::path folder = fs::path(h.stateFolder()) / "printer";
    const auto sheets = [&] {
        size_t count = 0;
        if (fs::exists(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) count += entry.path().extension() == ".png";
        }
        return count;
    };

    lect32::Program().properties.AllowPrint = 0;
    h.answerMessageBox(lect32::LocalizedText(lect32::kPrintForbiddenTextId), IDOK);
    EXPECT_FALSE(lect32::PrintTextObject(page, 0));
    EXPECT_EQ(h.answersQueued(), 0u) << "the refusal is said";
    EXPECT_EQ(sheets(), 0u);
    lect32::Program().properties.AllowPrint = 1;
    h.expectCommonDialog("PrintDlg").press(IDOK);
    EXPECT_TRUE(lect32::PrintTextObject(page, 0));
    EXPECT_EQ(h.answersQueued(), 0u) << "the print dialog is offered";
    EXPECT_GE(sheets(), 1u);
    lect32::KeptPrinterSetup().Keep(nullptr, nullptr);
    lect32::ProgramPrintOptions() = lect32::PrintOptions{};
}

}  // namespace
