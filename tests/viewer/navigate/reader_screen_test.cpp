// The whole reader started in-process as the program starts it, on a 1024 x 768 headless desktop
// with the synthetic test face: the sample document on screen (a golden of the whole screen, its
// page name, caption and chapter bar), the empty reader started without a document, a command
// line naming a file that is not there (named in an error box), and the sample printed with Ctrl+P to the "PDF" printer.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "store/system/store_parts.h"
#include "navigate/contents_tree.h"
#include "navigate/navigate_parts.h"
#include "navigate/navigation_kernel.h"
#include "navigate/program_objects.h"
#include "navigate/reader_wiring.h"
#include "page/window/page_window.h"
#include "page/model/page.h"
#include "page/printing/print_document.h"
#include "page/printing/print_job.h"
#include "navigate/program_printing.h"
#include "page/printing/print_options.h"
#include "page/view/text_object_printing.h"
#include "page/printing/print_settings.h"
#include "shell/chapter_bar.h"
#include "shell/side_dock.h"
#include "shell/chrome_page_window.h"
#include "shell/main_caption.h"
#include "shell/main_children.h"
#include "shell/main_chrome.h"
#include "shell/message_texts.h"
#include "shell/reader_services.h"
#include "shell/shell_parts.h"
#include "shell/reader_startup.h"
#include "shell/view_settings.h"
#include "text/colour_table.h"
#include "text/style_sheet.h"
#include "viewer/shell/stand_in_main.h"
#include "viewer/shell/open_fixture.h"
#include "running_reader.h"
#include "support/printer_mode.h"
#include "support/tool_runner.h"
#include "winplat/commdlg.h"
#include "winplat/memory.h"
#include "winplat/module.h"
#include "winplat/owners.h"
#include "winplat/print.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "text/text_parts.h"
#include "navigate_parts_in_force.h"
#include "../store/store_parts_in_force.h"
#include "../text/text_parts_in_force.h"
#include "../page/page_parts_in_force.h"
#include "../shell/shell_parts_in_force.h"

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
        lect32::ShellPartsInForce().services = {};
        lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings();
        ForgetDocumentColours();
        // A test before this one may have left a document open in the program's objects.
        lect32::NavigatePartsInForce().program.linkedDocuments.Clear();
        lect32::NavigatePartsInForce().program.openDocument.Close();
    }

    void TearDown() override {
        if (lect32_tests::Chrome().frame && IsWindow(lect32_tests::Chrome().frame)) DestroyWindow(lect32_tests::Chrome().frame);
        h.pump();
        lect32::FinishReader(lect32::ShellPartsInForce());
        lect32::NavigatePartsInForce().program.linkedDocuments.Clear();
        lect32::NavigatePartsInForce().program.openDocument.Close();
        ForgetDocumentColours();
        lect32::ShellPartsInForce().services = {};
        lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings();
    }

    // The colour table and the style sheet outlive the document they were read from (closing
    // keeps them): both as the program starts with them, empty until the reader builds its own.
    static void ForgetDocumentColours() {
        lect32::TextPartsInForce().colours = lect32::ColourTable{};
        lect32::TextPartsInForce().styleSheet.Reset();
    }

    bool Start(const std::string& commandLine) {
        FillScreen(kUnpainted);
        lect32::WireReader(lect32::NavigatePartsInForce(), lect32::ShellPartsInForce().services);
        const bool started = lect32::StartReader(lect32::ShellPartsInForce(), GetModuleHandleA(nullptr), commandLine, SW_SHOWNORMAL);
        h.pump();
        return started;
    }

    // The sample as the build writes it, copied into the program folder (the reader may write
    // beside the document it opens).
    // Its companions (picture store, embedded files, index) come along: the pictures page shows
    // what they hold.
    std::string CopySample() const {
        const fs::path sample(READER_SAMPLE);
        for (const auto& entry : fs::directory_iterator(sample.parent_path())) {
            if (entry.path().stem() != sample.stem()) continue;
            std::error_code error;
            fs::copy_file(entry.path(), program.host(entry.path().filename().string()), error);
            EXPECT_FALSE(error) << "the build writes the sample " << entry.path() << ": " << error.message();
        }
        EXPECT_TRUE(fs::exists(program.host("ukazka.lcn"))) << "the build writes the sample " << READER_SAMPLE;
        return program.windows("ukazka.lcn");
    }

    // The sample written again under another name with some of its stored view settings (a JSON
    // object of the writer's field names) replaced; its path for the reader, or empty when the
    // writer could not write it.
    std::string WriteVariant(const std::string& name, const std::string& settings) const {
        const fs::path folder = program.host("");
        std::ofstream(folder / (name + "_settings.json")) << settings;
        const std::string python = std::string(PYTHON_EXECUTABLE) + " -B ";
        const bool described = tool_runner::run(python + tool_runner::quoted(SAMPLE_VARIANT_TOOL) + " " +
                                                tool_runner::quoted(SAMPLE_DESCRIPTION) + " " + name + " " +
                                                tool_runner::quoted(folder / (name + "_settings.json")) + " " +
                                                tool_runner::quoted(folder / (name + ".json")));
        if (!described) return {};
        if (!tool_runner::run(python + open_fixture::kWriter + " build " + tool_runner::quoted(folder / (name + ".json")) +
                              " " + tool_runner::quoted(folder))) {
            return {};
        }
        return program.windows(name + ".lcn");
    }

    // The whole screen once the reader shows the document, against its golden.
    void ExpectScreen(const std::string& golden) {
        const winplat::test::Image screen = h.screenshot();
        EXPECT_EQ(CountPixels(screen, kUnpainted), 0u) << "the reader leaves part of the screen unpainted";
        h.expectImage(screen, golden);
    }

    winplat::test::Harness h{Screen1024()};
    open_fixture::ProgramFolder program;
};

TEST_F(ReaderScreenTest, TheSampleOpensOnItsFirstPage) {
    ASSERT_TRUE(Start(CopySample()));
    ASSERT_TRUE(lect32::NavigatePartsInForce().program.openDocument.IsOpen());
    lect32::PageWindow* page = lect32::ChromePageWindow(lect32_tests::Chrome());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->CurrentPage(), 0);
    EXPECT_EQ(page->PageName(), kFirstPageName);
    EXPECT_EQ(page->GetBanner().Text(), kFirstPageName);
    // The sample's view settings carry a window title, which stands in for the caption.
    EXPECT_EQ(TextOf(lect32_tests::Chrome().main), kSampleTitle);
    EXPECT_EQ(TextOf(lect32_tests::Chrome().frame), kSampleTitle);
    // The first page is the contents tree's first item: the bar shows its path under the title.
    EXPECT_EQ(lect32::ChapterPath(lect32_tests::Chrome().chapterBar), (std::vector<std::string>{kSampleTitle, "\xDAvod"}));
    EXPECT_TRUE(IsWindowVisible(lect32_tests::Chrome().pageWindow));
    EXPECT_EQ(h.stalls(), 0);
    const winplat::test::Image screen = h.screenshot();
    EXPECT_EQ(CountPixels(screen, kUnpainted), 0u) << "the reader leaves part of the screen unpainted";
    h.expectImage(screen, "reader_sample");
}

// The rows of the page window's view that hold the text, each in its row's bytes.
std::vector<std::string> RowsWith(lect32::PageWindow& page, const std::vector<std::string>& texts) {
    std::vector<std::string> found;
    for (uint16_t r = 0; r < page.View().RowCount(); ++r) {
        const std::vector<uint8_t>& bytes = page.View().Row(r).text;
        const std::string row(bytes.begin(), bytes.end());
        for (const std::string& text : texts) {
            if (row.find(text) != std::string::npos) found.push_back(text);
        }
    }
    return found;
}

// The sample's tree: Úvod, Kapitoly (Formátování textu (Tabulka), Obrázky a zvuk), Rejstřík a
// obsah, Další ukázky (...). A branch without a page shows its generated contents page, a leaf its
// page, and the chapter bar follows the item.
TEST_F(ReaderScreenTest, ContentsItemsShowTheirPagesOrTheirChildLists) {
    ASSERT_TRUE(Start(CopySample()));
    lect32::PageWindow* page = lect32::ChromePageWindow(lect32_tests::Chrome());
    ASSERT_NE(page, nullptr);
    lect32::NavigationKernel& navigation = lect32::NavigatePartsInForce().navigation;
    const HWND bar = lect32_tests::Chrome().chapterBar;

    ASSERT_EQ(navigation.GoToTreeItem(1, true), 1);
    EXPECT_EQ(page->CurrentPage(), -1);
    EXPECT_EQ(page->PageName(), "Kapitoly");
    EXPECT_EQ(RowsWith(*page, {"Form\xE1tov\xE1n\xED textu", "Obr\xE1zky a zvuk", "Tabulka"}),
              (std::vector<std::string>{"Form\xE1tov\xE1n\xED textu", "Obr\xE1zky a zvuk"}));
    EXPECT_EQ(lect32::ChapterPath(bar), (std::vector<std::string>{kSampleTitle, "Kapitoly"}));

    ASSERT_EQ(navigation.GoToTreeItem(3, true), 1);
    EXPECT_EQ(page->CurrentPage(), 2);
    EXPECT_EQ(lect32::ChapterPath(bar), (std::vector<std::string>{kSampleTitle, "Kapitoly",
                                                                  "Form\xE1tov\xE1n\xED textu", "Tabulka"}));

    // The chapter bar's segments: 1 is the top item of the path, 0 the document's title.
    ASSERT_EQ(navigation.GoToTreeLevel(2), 1);
    EXPECT_EQ(page->CurrentPage(), 1);
    ASSERT_EQ(navigation.GoToTreeLevel(1), 1);
    EXPECT_EQ(page->PageName(), "Kapitoly");
    EXPECT_EQ(navigation.GoToTreeLevel(2), 0) << "the path is now Kapitoly alone";

    ASSERT_EQ(navigation.GoToTreeLevel(0), 1) << "the title stands for the contents page";
    EXPECT_EQ(page->PageName(), lect32::kContentsPageName);
    EXPECT_EQ(RowsWith(*page, {"\xDAvod", "Kapitoly", "Tabulka", "Dal\x9A\xED uk\xE1zky"}),
              (std::vector<std::string>{"\xDAvod", "Kapitoly", "Dal\x9A\xED uk\xE1zky"}));
    EXPECT_EQ(navigation.GoToTreeItem(10, true), 0);
}

TEST_F(ReaderScreenTest, WithoutADocumentTheReaderShowsItsEmptyWindow) {
    ASSERT_TRUE(Start(""));
    EXPECT_FALSE(lect32::NavigatePartsInForce().program.openDocument.IsOpen());
    EXPECT_EQ(TextOf(lect32_tests::Chrome().main), lect32::kProgramCaption);
    EXPECT_EQ(TextOf(lect32_tests::Chrome().frame), lect32::kProgramCaption);
    EXPECT_EQ(lect32::ChapterPath(lect32_tests::Chrome().chapterBar),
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
    EXPECT_FALSE(lect32::NavigatePartsInForce().program.openDocument.IsOpen());
    ASSERT_NE(lect32_tests::Chrome().frame, nullptr);
    EXPECT_TRUE(IsWindowVisible(lect32_tests::Chrome().frame));
    EXPECT_FALSE(h.quitCode().has_value());
    EXPECT_EQ(TextOf(lect32_tests::Chrome().main), lect32::kProgramCaption);
    EXPECT_EQ(lect32::ChapterPath(lect32_tests::Chrome().chapterBar),
              std::vector<std::string>{lect32::kNoDocumentChapter});
    ASSERT_NE(lect32::ChromePageWindow(lect32_tests::Chrome()), nullptr);
    EXPECT_EQ(lect32::ChromePageWindow(lect32_tests::Chrome())->CurrentPage(), -1);
    // Just as the reader started without a document.
    h.expectImage(h.screenshot(), "reader_empty");
}

// The printer the next print dialog offers first, as a setup kept from an earlier dialog.
void KeepPrinter(const char* device, short dotsPerInch) {
    lect32::PagePartsInForce().printing.setup.Keep(printer_mode::BlockAt(device, dotsPerInch), nullptr);
}

// Ctrl+P in the running reader prints: the whole sample, each page on a sheet of its own, to the
// "PDF" printer at 100 dpi. Poppler reads the file back with a sheet for every page and draws the
// first as the golden shows it (the page's banner and rows in the test face).
TEST_F(ReaderScreenTest, CtrlPPrintsTheSampleToAPdfThatPopplerReads) {
    REQUIRE_TOOLS("poppler-utils", "pdfinfo", "pdftoppm");
    ASSERT_TRUE(Start(CopySample()));
    const int pages = lect32::NavigatePartsInForce().program.openDocument.GetNumberedRecordCount();
    EXPECT_EQ(pages, 9) << "the sample's description holds nine pages";
    KeepPrinter("PDF", 100);
    lect32::PagePartsInForce().printing.options = lect32::PrintOptions{};
    h.expectCommonDialog("PrintDlg").check(lect32::kPrintDocumentRadio).check(lect32::kPrintNewSheetCheck).press(IDOK);
    running_reader::PressThroughLoop(VK_CONTROL, 'P');
    EXPECT_EQ(h.answersQueued(), 0u) << "Ctrl+P opens the print dialog";
    lect32::PagePartsInForce().printing.setup.Keep(nullptr, nullptr);
    lect32::PagePartsInForce().printing.options = lect32::PrintOptions{};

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

// The sample printed in the system's outline fonts to the "PDF" printer at 300 dpi: the file reads
// back whole, each sheet's text is there to find and copy in the order of the pages, Czech letters
// and all, and the fonts travel inside the file.
TEST_F(ReaderScreenTest, TheSamplePrintedToPdfKeepsItsTextInOrderWithItsFonts) {
    REQUIRE_TOOLS("qpdf and poppler-utils", "qpdf", "pdftotext", "pdffonts", "pdfimages");
    winplat::testing::ScopedFontSource fonts(winplat::testing::FontSource::System);
    ASSERT_TRUE(Start(CopySample()));
    const int pages = lect32::NavigatePartsInForce().program.openDocument.GetNumberedRecordCount();
    KeepPrinter("PDF", 300);
    const winplat::testing::NoPrintedPages asOutsideTheTests;
    lect32::PagePartsInForce().printing.options = lect32::PrintOptions{};
    h.expectCommonDialog("PrintDlg").check(lect32::kPrintDocumentRadio).check(lect32::kPrintNewSheetCheck).press(IDOK);
    running_reader::PressThroughLoop(VK_CONTROL, 'P');
    lect32::PagePartsInForce().printing.setup.Keep(nullptr, nullptr);
    lect32::PagePartsInForce().printing.options = lect32::PrintOptions{};
    std::vector<fs::path> printed;
    for (const auto& entry : fs::directory_iterator(fs::path(h.stateFolder()) / "printer")) printed.push_back(entry.path());
    ASSERT_EQ(printed.size(), 1u);
    const fs::path pdf = fs::path(h.stateFolder()) / "sample.pdf";
    fs::copy_file(printed[0], pdf);
    const tool_runner::Outcome check = tool_runner::capture("qpdf --check " + tool_runner::quoted(pdf), tool_runner::Errors::Merge);
    EXPECT_TRUE(check.ok()) << check.output;
    const std::string fontList = tool_runner::output("pdffonts " + tool_runner::quoted(pdf));
    EXPECT_EQ(fontList.find(" no "), std::string::npos) << "every font embedded\n" << fontList;
    // Only the pages that show pictures carry images, each picture one of its own (4: three
    // pictures and the sound button; 7: the video's first frame, the contents tree's seventh
    // page), none the page's size; the
    // rest of every page is text and shapes, and the file takes little room.
    const std::string images = tool_runner::output("pdfimages -list " + tool_runner::quoted(pdf));
    std::vector<int> pictured;
    const std::regex imageLine("\n\\s*(\\d+)\\s+\\d+\\s+image\\s+(\\d+)\\s+(\\d+)");
    for (std::sregex_iterator at(images.begin(), images.end(), imageLine), end; at != end; ++at) {
        pictured.push_back(std::stoi((*at)[1]));
        EXPECT_LT(std::stoi((*at)[2]), 1000) << "a picture, not the page\n" << images;
        EXPECT_LT(std::stoi((*at)[3]), 1000) << "a picture, not the page\n" << images;
    }
    EXPECT_EQ(pictured, (std::vector<int>{4, 4, 4, 4, 7})) << images;
    EXPECT_LT(fs::file_size(pdf), static_cast<uintmax_t>(pages) * 50 * 1024);
    // The pages' titles in their order, each found after the one before.
    const std::string text = tool_runner::output("pdftotext " + tool_runner::quoted(pdf) + " -");
    size_t from = 0;
    for (const char* title : {"\xC3\x9A" "vod", "Form\xC3\xA1tov\xC3\xA1n\xC3\xAD" " textu", "Tabulka", "Obr\xC3\xA1zky a zvuk",
                              "Rejst\xC5\x99\xC3\xADk a obsah", "Textov\xC3\xBD r\xC3\xA1me\xC4\x8D" "ek", "Z\xC3\xA1kaz kop\xC3\xADrov\xC3\xA1n\xC3\xAD"}) {
        const size_t at = text.find(title, from);
        EXPECT_NE(at, std::string::npos) << title << " after byte " << from << "\n" << text;
        if (at != std::string::npos) from = at;
    }
    // "se stínem" is drawn with a shadow: the shadow is painted as a shape, the words are text once.
    const std::string shadowed = "st\xC3\xADnem";
    size_t found = 0;
    for (size_t at = text.find(shadowed); at != std::string::npos; at = text.find(shadowed, at + 1)) ++found;
    EXPECT_EQ(found, 1u) << text;
}

// A button's object command 116 prints the page's text frame alone, through the print dialog, to
// the kept printer; a document that forbids printing gets neither the dialog nor a sheet.
TEST_F(ReaderScreenTest, ATextFramePrintsAloneUnlessTheDocumentForbidsPrinting) {
    ASSERT_TRUE(Start(CopySample()));
    ASSERT_NE(lect32::ChromePageWindow(lect32_tests::Chrome()), nullptr);
    lect32::Page& page = lect32::ChromePageWindow(lect32_tests::Chrome())->View().GetPage();
    KeepPrinter("PNG", 50);
    lect32::PagePartsInForce().printing.options = lect32::PrintOptions{};
    const fs::path folder = fs::path(h.stateFolder()) / "printer";
    const auto sheets = [&] {
        size_t count = 0;
        if (fs::exists(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) count += entry.path().extension() == ".png";
        }
        return count;
    };

    lect32::NavigatePartsInForce().program.properties.AllowPrint = 0;
    h.answerMessageBox(lect32::LocalizedText(lect32::StorePartsInForce(), lect32::kPrintForbiddenTextId), IDOK);
    EXPECT_FALSE(lect32::PrintTextObject(page, 0));
    EXPECT_EQ(h.answersQueued(), 0u) << "the refusal is said";
    EXPECT_EQ(sheets(), 0u);
    lect32::NavigatePartsInForce().program.properties.AllowPrint = 1;
    h.expectCommonDialog("PrintDlg").press(IDOK);
    EXPECT_TRUE(lect32::PrintTextObject(page, 0));
    EXPECT_EQ(h.answersQueued(), 0u) << "the print dialog is offered";
    EXPECT_GE(sheets(), 1u);
    lect32::PagePartsInForce().printing.setup.Keep(nullptr, nullptr);
    lect32::PagePartsInForce().printing.options = lect32::PrintOptions{};
}


// The rows of a column from 'from' down that run unbroken in ink (not white): the first such run
// at least 'length' long, as (top, length); top -1 when there is none.
std::pair<int, int> InkRun(const winplat::test::Image& image, int x, int from, int length) {
    int top = -1;
    for (int y = from; y < image.height; ++y) {
        if ((image.at(x, y) & 0xFFFFFF) == 0xFFFFFF) {
            top = -1;
            continue;
        }
        if (top < 0) top = y;
        if (y - top + 1 >= length) {
            while (y + 1 < image.height && (image.at(x, y + 1) & 0xFFFFFF) != 0xFFFFFF) ++y;
            return {top, y - top + 1};
        }
    }
    return {-1, 0};
}

size_t InkIn(const winplat::test::Image& image, RECT r) {
    size_t ink = 0;
    for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, image.height); ++y)
        for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, image.width); ++x)
            ink += (image.at(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return ink;
}

// The screen's dots per inch, which the reader lays its text out at.
int ScreenDotsPerInch() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// The pictures page printed at two resolutions: the text is laid out at the printer's dots per
// inch, so each object lands where the screen has it, at the paper's dots over the screen's times
// its size, whole (the button's picture too, the sound as its window shows) and with no part of it
// cut or left short; the banner's light title is kept light on the banner's dark colour.
TEST_F(ReaderScreenTest, ThePicturesPagePrintsItsObjectsAsTheScreenPlacesThem) {
    ASSERT_TRUE(Start(CopySample()));
    ASSERT_EQ(lect32::NavigatePartsInForce().navigation.GoToPage(3, 0, true), 1);
    h.pump();
    lect32::Page& shown = lect32::ChromePageWindow(lect32_tests::Chrome())->View().GetPage();
    ASSERT_EQ(shown.GetCount(), 4) << "two pictures, a button and a sound";
    std::vector<RECT> screen;
    for (uint16_t i = 0; i < shown.GetCount(); ++i) screen.push_back(shown.WindowRect(shown.Object(i)));
    ASSERT_NE(shown.Object(3).Window(), nullptr) << "the screen shows the sound as its window";
    const int screenDpi = ScreenDotsPerInch();
    ASSERT_GT(screenDpi, 0);
    for (const int dpi : {200, 300}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        const auto onPaper = [&](int length) { return length * dpi / screenDpi; };
        const int sheetMargin = dpi / 5, pageMargin = onPaper(10);
        const size_t before = h.printedPages().size();
        KeepPrinter("PNG", static_cast<short>(dpi));
        lect32::PagePartsInForce().printing.options = lect32::PrintOptions{};
        h.expectCommonDialog("PrintDlg").check(lect32::kPrintPageRadio).press(IDOK);
        running_reader::PressThroughLoop(VK_CONTROL, 'P');
        lect32::PagePartsInForce().printing.setup.Keep(nullptr, nullptr);
        lect32::PagePartsInForce().printing.options = lect32::PrintOptions{};
        const auto printed = h.printedPages();
        ASSERT_EQ(printed.size(), before + 1) << "the page on one sheet";
        const winplat::test::Image& sheet = printed.back();

        // The first picture, found by its column of ink, exactly as tall as the text's scale makes it.
        const int left0 = sheetMargin + pageMargin + onPaper(screen[0].left - 10);
        const int height0 = onPaper(screen[0].bottom - screen[0].top);
        const auto [top0, run] = InkRun(sheet, left0 + 4, sheetMargin, height0 / 2);
        ASSERT_GE(top0, 0) << "the first picture is on the sheet";
        EXPECT_EQ(run, height0) << "the first picture at the paper's dots per screen pixel";
        for (size_t i = 1; i < screen.size(); ++i) {
            SCOPED_TRACE(i);
            const RECT at{left0 + onPaper(screen[i].left - screen[0].left), top0 + onPaper(screen[i].top - screen[0].top),
                          left0 + onPaper(screen[i].right - screen[0].left),
                          top0 + onPaper(screen[i].bottom - screen[0].top)};
            const size_t area = static_cast<size_t>((at.right - at.left) * (at.bottom - at.top));
            EXPECT_GT(InkIn(sheet, at), area / 2) << "the object fills its box on paper";
            // Its bottom right corner holds ink, and nothing of it runs past: the object has the
            // size the text around it has on paper, not more and not less.
            EXPECT_GT(InkIn(sheet, RECT{at.right - 6, at.bottom - 6, at.right - 1, at.bottom - 1}), 0u);
            EXPECT_EQ(InkIn(sheet, RECT{at.right + 2, at.top, at.right + 8, at.bottom}), 0u) << "ink right of the box";
        }
        // The banner: its dark red from the sheet's top margin; the title in it is white, as on screen.
        const uint32_t bannerRed = sheet.at(sheetMargin + 2, sheetMargin + 2) & 0xFFFFFF;
        ASSERT_EQ(bannerRed, 0x800000u) << "the banner's colour";
        int bannerBottom = sheetMargin;
        while (bannerBottom < sheet.height && (sheet.at(sheetMargin + 2, bannerBottom) & 0xFFFFFF) == bannerRed) ++bannerBottom;
        size_t white = 0;
        for (int y = sheetMargin; y < bannerBottom; ++y) {
            for (int x = sheetMargin; x < sheet.width / 2; ++x) {
                white += (sheet.at(x, y) & 0xFFFFFF) == 0xFFFFFF;
            }
        }
        EXPECT_GT(white, 100u) << "the title keeps its white on the banner";
    }
}

// Where each line of a laid-out view lies against the page's objects: its bytes, and for every
// object whether the line ends above it, starts below it or lies beside it (rows from the text
// area's top, as the objects are placed).
struct LineAgainstObjects {
    uint16_t row = 0;
    uint16_t bytes = 0;
    std::string against;  // 'a' above, 'b' below, 's' beside, an object each
    bool operator==(const LineAgainstObjects&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LineAgainstObjects& line) {
    return out << "row " << line.row << ": " << line.bytes << " bytes, " << line.against;
}

std::vector<LineAgainstObjects> LinesAgainstObjects(lect32::RichTextObject& view) {
    std::vector<LineAgainstObjects> lines;
    const lect32::Page& page = view.GetPage();
    int64_t rowTop = 0;
    for (uint16_t row = 0; row < view.RowCount(); ++row) {
        const lect32::ViewRow& r = view.Row(row);
        for (size_t i = 0; i < r.placement.lines.size() && i < r.lines.size(); ++i) {
            const lect32::PlacedLine& placed = r.placement.lines[i];
            const int64_t top = rowTop + placed.top, bottom = top + placed.height;
            LineAgainstObjects line{row, r.lines[i].chars, {}};
            for (const lect32::PageObject& o : page.Objects()) {
                if (o.IsParked()) continue;
                line.against += bottom <= o.y ? 'a' : top >= o.Bottom() ? 'b' : 's';
            }
            lines.push_back(line);
        }
        rowTop += view.GetRowHeight(row);
    }
    return lines;
}

// Every sample page printed at 200 and 300 dpi keeps the lines a screen as wide as the paper shows:
// each row broken into lines of the same bytes, each line above, beside or below the same objects.
// Paper measures the text at its own resolution, where a font is not the screen's font times the
// ratio; measured there, "Kliknutím na reproduktor..." took fewer lines beside the pictures and
// "Zpět na úvod." rose beside them.
TEST_F(ReaderScreenTest, EverySamplePagePrintsTheLinesTheScreenShows) {
    ASSERT_TRUE(Start(CopySample()));
    const int pages = lect32::NavigatePartsInForce().program.openDocument.GetNumberedRecordCount();
    ASSERT_EQ(pages, 9);
    const int screenDpi = ScreenDotsPerInch();
    lect32::ProgramPrintHost host(lect32::NavigatePartsInForce());
    for (const int dpi : {200, 300}) {
        for (int16_t p = 0; p < pages; ++p) {
            SCOPED_TRACE(std::to_string(dpi) + " dpi, page " + std::to_string(p));
            lect32::NavigatePartsInForce().navigation.GoToPage(p, 0, true);
            h.pump();
            lect32::PageWindow& shown = *lect32::ChromePageWindow(lect32_tests::Chrome());
            ASSERT_EQ(shown.CurrentPage(), p);
            lect32::ReaderPrinting kept;
            lect32::PrintJob job(host, kept);
            const DEVMODEA mode = printer_mode::At("PNG", static_cast<short>(dpi));
            ASSERT_TRUE(job.TakeDevice(CreateDCA(nullptr, "PNG", nullptr, &mode)));
            // The screen's page as wide as the paper's printable width, and tall enough for no bar.
            const int width = job.PrintableWidth() * screenDpi / dpi;
            SetWindowPos(shown.ViewWindow(), nullptr, 0, 0, width, 20000, SWP_NOMOVE | SWP_NOZORDER);
            shown.View().Layout(nullptr);
            const std::vector<LineAgainstObjects> screen = LinesAgainstObjects(shown.View());
            ASSERT_TRUE(job.Begin("Ukazka"));
            ASSERT_TRUE(job.PrintPage(p, 0, true));
            lect32::PageWindow* printing = lect32::PageWindowOf(job.PrintingWindow());
            ASSERT_NE(printing, nullptr);
            EXPECT_EQ(LinesAgainstObjects(printing->View()), screen);
            EXPECT_TRUE(job.End());
        }
    }
}

// The titles heading the sheets of a PDF (UTF-8) that are among 'titles': the banner of each page
// printed on a sheet of its own, or the first line of a page without one; a sheet a long page
// runs onto starts with something else.
std::vector<std::string> SheetTitles(const fs::path& pdf, const std::vector<std::string>& titles) {
    const std::string text = tool_runner::output("pdftotext " + tool_runner::quoted(pdf) + " -");
    std::vector<std::string> found;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\f', start), text.size());
        std::istringstream sheet(text.substr(start, end - start));
        std::string line;
        while (std::getline(sheet, line) && line.find_first_not_of(" \t\r") == std::string::npos) {
        }
        // A page without a banner starts with its text, which may begin with its title.
        const auto heads = [&line](const std::string& title) { return line.rfind(title, 0) == 0; };
        if (const auto title = std::find_if(titles.begin(), titles.end(), heads); title != titles.end()) found.push_back(*title);
        start = end + 1;
    }
    return found;
}

// The sample's page titles in UTF-8, by page number.
const std::vector<std::string> kSampleTitlesUtf8 = {
    "\xC3\x9Avod", "Form\xC3\xA1tov\xC3\xA1n\xC3\xAD textu", "Tabulka", "Obr\xC3\xA1zky a zvuk",
    "Rejst\xC5\x99\xC3\xADk a obsah", "Hypertext", "Textov\xC3\xBD r\xC3\xA1me\xC4\x8D" "ek", "Video",
    "Z\xC3\xA1kaz kop\xC3\xADrov\xC3\xA1n\xC3\xAD"};

// Printing follows the contents tree. The current item "Kapitoly", which has no page of its own,
// prints the pages of its sub-items in tree order; the whole document prints the tree's pages in
// its order, then the page no item names (the hypertext tip's). Each page on a sheet of its own.
TEST_F(ReaderScreenTest, PrintingFollowsTheContentsTree) {
    REQUIRE_TOOLS("poppler-utils", "pdftotext");
    winplat::testing::ScopedFontSource fonts(winplat::testing::FontSource::System);
    ASSERT_TRUE(Start(CopySample()));
    const winplat::testing::NoPrintedPages asOutsideTheTests;
    const fs::path folder = fs::path(h.stateFolder()) / "printer";
    std::vector<fs::path> seen;
    const auto print = [&](int radio) -> std::vector<std::string> {
        KeepPrinter("PDF", 100);
        lect32::PagePartsInForce().printing.options = lect32::PrintOptions{};
        h.expectCommonDialog("PrintDlg").check(radio).check(lect32::kPrintNewSheetCheck).press(IDOK);
        running_reader::PressThroughLoop(VK_CONTROL, 'P');
        EXPECT_EQ(h.answersQueued(), 0u) << "Ctrl+P opens the print dialog";
        lect32::PagePartsInForce().printing.setup.Keep(nullptr, nullptr);
        lect32::PagePartsInForce().printing.options = lect32::PrintOptions{};
        std::vector<fs::path> fresh;
        if (fs::exists(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (std::find(seen.begin(), seen.end(), entry.path()) == seen.end()) fresh.push_back(entry.path());
            }
        }
        EXPECT_EQ(fresh.size(), 1u) << "one PDF file a print";
        if (fresh.size() != 1) return {};
        seen.push_back(fresh[0]);
        const fs::path pdf = fs::path(h.stateFolder()) / ("printed" + std::to_string(seen.size()) + ".pdf");
        fs::copy_file(fresh[0], pdf);
        return SheetTitles(pdf, kSampleTitlesUtf8);
    };
    const auto titles = [](std::initializer_list<int> pages) {
        std::vector<std::string> out;
        for (const int page : pages) out.push_back(kSampleTitlesUtf8[static_cast<size_t>(page)]);
        return out;
    };

    ASSERT_EQ(lect32::NavigatePartsInForce().navigation.GoToTreeItem(1, true), 1) << "Kapitoly";
    EXPECT_EQ(print(lect32::kPrintContentsRadio), titles({1, 2, 3}));
    ASSERT_EQ(lect32::NavigatePartsInForce().navigation.GoToTreeItem(2, true), 1) << "Form\xE1tov\xE1n\xED textu";
    EXPECT_EQ(print(lect32::kPrintContentsRadio), titles({1, 2}));
    EXPECT_EQ(print(lect32::kPrintDocumentRadio), titles({0, 1, 2, 3, 4, 6, 7, 8, 5}));
}

// What the reader shows and keeps beside the screen's pixels: the page, the chapter bar's path, the
// contents tree's selection and open rows, the keyword and relation panes' lists, the histories
// and the windows the page's view holds (a media object's window, a button's).
struct ShownState {
    int16_t page = -1;
    std::string name;
    std::vector<std::string> chapters;
    int16_t selected = -1;
    std::vector<int16_t> treeRows;
    lect32::PageLists lists;
    int16_t history = 0;  // entries of the Back history and of the full history
    uint16_t fullHistory = 0;
    int viewChildren = 0;
    bool operator==(const ShownState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ShownState& s) {
    out << "page " << s.page << " \"" << s.name << "\", chapters";
    for (const std::string& c : s.chapters) out << " \"" << c << "\"";
    out << ", tree item " << s.selected << " with rows";
    for (const int16_t row : s.treeRows) out << " " << row;
    return out << ", " << s.lists.keywords.size() << " keywords, " << s.lists.relations.size() << " related, history "
               << s.history << "/" << s.fullHistory << ", " << s.viewChildren << " windows on the view";
}

ShownState StateShown() {
    lect32::NavigateParts& reader = lect32::NavigatePartsInForce();
    lect32::PageWindow& page = *lect32::ChromePageWindow(lect32_tests::Chrome());
    ShownState state{page.CurrentPage(), page.PageName(), lect32::ChapterPath(lect32_tests::Chrome().chapterBar),
                     reader.contentsTree.GetSelected(), {}, reader.treePanes.Lists(), reader.navigation.History().GetCount(),
                     reader.navigation.Full().GetCount(), 0};
    for (const lect32::ContentsTree::Row& row : reader.contentsTree.VisibleRows()) state.treeRows.push_back(row.item);
    EnumChildWindows(page.ViewWindow(), [](HWND, LPARAM count) { return ++*reinterpret_cast<int*>(count), TRUE; },
                     reinterpret_cast<LPARAM>(&state.viewChildren));
    return state;
}

// The screen and what the reader keeps, taken together.
struct Shown {
    winplat::test::Image screen;
    ShownState state;
};

// Printing leaves the screen as it was: the pictures page (a sound object's window, a button)
// printed to either printer, by each range, and the reader then going to "Úvod" shows what the
// same steps without printing show, pixel for pixel, with the same tree, panes, chapter bar and
// history. The pages the job lays out, their objects' windows and the tree items it walks are the
// job's alone.
TEST_F(ReaderScreenTest, PrintingLeavesTheScreenAsItWas) {
    ASSERT_TRUE(Start(CopySample()));
    lect32::NavigationKernel& navigation = lect32::NavigatePartsInForce().navigation;
    const lect32::ContentsTree& tree = lect32::NavigatePartsInForce().contentsTree;
    const auto itemTitled = [&tree](const std::string& title) {
        for (int16_t item = 0; item < tree.GetCount(); ++item) {
            if (tree.GetItemText(item) == title) return item;
        }
        return int16_t{-1};
    };
    const int16_t kPicturesItem = itemTitled("Obr\xE1zky a zvuk"), kIntroductionItem = itemTitled(kFirstPageName);
    ASSERT_GE(kPicturesItem, 0);
    ASSERT_GE(kIntroductionItem, 0);
    // The steps around the print: the pictures page chosen in the tree, then "\xDAvod".
    // The histories are counted from the start of each round: every round adds the same entries.
    const auto steps = [&](const std::function<void()>& print) -> std::pair<Shown, Shown> {
        const ShownState start = StateShown();
        const auto since = [&start](ShownState state) {
            state.history = static_cast<int16_t>(state.history - start.history);
            state.fullHistory = static_cast<uint16_t>(state.fullHistory - start.fullHistory);
            return state;
        };
        EXPECT_EQ(navigation.GoToTreeItem(kPicturesItem, true), 1);
        running_reader::PumpThroughLoop();
        h.pump();
        print();
        running_reader::PumpThroughLoop();
        h.pump();
        Shown pictures{h.screenshot(), since(StateShown())};
        EXPECT_EQ(navigation.GoToTreeItem(kIntroductionItem, true), 1);
        running_reader::PumpThroughLoop();
        h.pump();
        return {pictures, Shown{h.screenshot(), since(StateShown())}};
    };
    // Once round without printing, so that the back button's state is what every later round
    // starts with.
    steps([] {});
    const auto [pictures, introduction] = steps([] {});
    ASSERT_EQ(pictures.state.name, "Obr\xE1zky a zvuk");
    ASSERT_GT(pictures.state.viewChildren, 0) << "the sound shows as its window";
    ASSERT_EQ(introduction.state.name, kFirstPageName);

    struct Case {
        const char* printer;
        int range;
    };
    const Case cases[] = {{"PNG", lect32::kPrintDocumentRadio}, {"PNG", lect32::kPrintContentsRadio},
                          {"PNG", lect32::kPrintPageRadio},     {"PDF", lect32::kPrintDocumentRadio},
                          {"PDF", lect32::kPrintContentsRadio}, {"PDF", lect32::kPrintPageRadio}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.printer) + ", range " + std::to_string(c.range));
        int sheets = 0;
        const auto print = [&] {
            const size_t before = h.printedPages().size();
            KeepPrinter(c.printer, 40);
            lect32::PagePartsInForce().printing.options = lect32::PrintOptions{};
            h.expectCommonDialog("PrintDlg").check(c.range).press(IDOK);
            running_reader::PressThroughLoop(VK_CONTROL, 'P');
            EXPECT_EQ(h.answersQueued(), 0u) << "Ctrl+P opens the print dialog";
            lect32::PagePartsInForce().printing.setup.Keep(nullptr, nullptr);
            lect32::PagePartsInForce().printing.options = lect32::PrintOptions{};
            sheets = static_cast<int>(h.printedPages().size() - before);
        };
        const auto [printedPictures, printedIntroduction] = steps(print);
        EXPECT_GT(sheets, 0) << "something was printed";
        EXPECT_EQ(printedPictures.state, pictures.state) << "the pictures page after printing";
        EXPECT_TRUE(printedPictures.screen == pictures.screen) << "the pictures page's screen after printing";
        EXPECT_EQ(printedIntroduction.state, introduction.state) << "\xDAvod after printing";
        EXPECT_TRUE(printedIntroduction.screen == introduction.screen) << "\xDAvod's screen after printing";
    }
}

// The chapter bar with the path the contents tree hands it for an item three levels down: the
// document's title, then the item's ancestors and the item, the last one emphasised.
TEST_F(ReaderScreenTest, TheSampleShowsAThreeLevelChapterPath) {
    ASSERT_TRUE(Start(CopySample()));
    ASSERT_TRUE(lect32::SetChapterPath(lect32_tests::Chrome().chapterBar,
                                       {kSampleTitle, "Instalace", "Po\x9E" "adavky", "Pam\xEC\x9D a disk"}));
    h.pump();
    EXPECT_EQ(lect32::ChapterSegments(lect32_tests::Chrome().chapterBar).size(), 4u);
    ExpectScreen("reader_sample_path");
}

// Documents store where their chrome goes: the tool bar at the top, the dock as a narrow strip,
// the dock hidden.
TEST_F(ReaderScreenTest, StoredViewSettingsPlaceTheToolBarAtTheTop) {
    REQUIRE_DOCUMENT_WRITER();
    const std::string document = WriteVariant("nahore", R"({"toolbarFlags": 17})");
    ASSERT_FALSE(document.empty());
    ASSERT_TRUE(Start(document));
    RECT bar{};
    GetWindowRect(lect32_tests::Chrome().toolBar, &bar);
    EXPECT_GT(bar.right - bar.left, bar.bottom - bar.top) << "a row";
    ExpectScreen("reader_sample_toolbar_top");
}

TEST_F(ReaderScreenTest, StoredViewSettingsMakeTheDockNarrow) {
    REQUIRE_DOCUMENT_WRITER();
    const std::string document = WriteVariant("uzky", R"({"splitterFlags": 11})");
    ASSERT_FALSE(document.empty());
    ASSERT_TRUE(Start(document));
    RECT dock{};
    GetWindowRect(lect32_tests::Chrome().dock, &dock);
    EXPECT_EQ(dock.right - dock.left, lect32::GetNarrowDockWidth(lect32_tests::Chrome().dock));
    ExpectScreen("reader_sample_dock_narrow");
}

TEST_F(ReaderScreenTest, StoredViewSettingsHideTheDock) {
    REQUIRE_DOCUMENT_WRITER();
    const std::string document = WriteVariant("skryty", R"({"splitterFlags": 13})");
    ASSERT_FALSE(document.empty());
    ASSERT_TRUE(Start(document));
    EXPECT_FALSE(IsWindowVisible(lect32_tests::Chrome().dock));
    ExpectScreen("reader_sample_dock_hidden");
}

}  // namespace
