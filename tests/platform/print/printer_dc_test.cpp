// The virtual printers: printer DCs and what GetDeviceCaps says of them, documents of pages
// written as PNG files or one PDF file, and the refusals of the document and page calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../files/temp_drive.h"
#include "support/tool_runner.h"
#include "winplat/gdi.h"
#include "winplat/draw.h"
#include "winplat/print.h"
#include "winplat/region.h"
#include "winplat/text.h"
#include "winplat/text_path.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"

namespace {

namespace fs = std::filesystem;
using filetest::ScopedEnv;
using filetest::TempDrive;

DEVMODEA modeAt(short dpi, short dpiY = 0, short paper = DMPAPER_A4, short orientation = DMORIENT_PORTRAIT) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_PRINTQUALITY | DM_PAPERSIZE | DM_ORIENTATION | (dpiY ? DM_YRESOLUTION : 0);
    mode.dmPrintQuality = dpi;
    mode.dmYResolution = dpiY;
    mode.dmPaperSize = paper;
    mode.dmOrientation = orientation;
    return mode;
}

struct OwnedDc {
    HDC dc;
    ~OwnedDc() {
        if (dc) DeleteDC(dc);
    }
};

void fill(HDC dc, RECT area, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

// A document of pages, each with a block of its own colour at a place of its own.
struct Page {
    RECT block;
    COLORREF colour;
};
const Page kPages[] = {{{10, 10, 30, 40}, RGB(0, 0, 0)}, {{50, 60, 90, 70}, RGB(255, 0, 0)}, {{5, 100, 15, 140}, RGB(0, 0, 255)}};

int printPages(HDC dc, const char* name, const char* output = nullptr) {
    DOCINFOA info{sizeof(DOCINFOA), name, output, nullptr, 0};
    const int job = StartDocA(dc, &info);
    if (job <= 0) return job;
    for (const Page& page : kPages) {
        EXPECT_GT(StartPage(dc), 0);
        fill(dc, page.block, page.colour);
        EXPECT_GT(EndPage(dc), 0);
    }
    return EndDoc(dc);
}

// The value of a "Name: value" line of pdfinfo's report.
std::string field(const std::string& report, const std::string& name) {
    const size_t at = report.find(name + ":");
    if (at == std::string::npos) return "(none)";
    const size_t start = report.find_first_not_of(' ', at + name.size() + 1);
    return report.substr(start, report.find('\n', start) - start);
}

uint32_t rgbOf(COLORREF c) { return static_cast<uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); }

class PrinterTest : public ::testing::Test {
protected:
    TempDrive drive;
    ScopedEnv state{"WINPLAT_STATE", drive.host("state").c_str()};
    std::string printed(const std::string& name) const { return drive.host("state/printer/" + name); }
};

TEST_F(PrinterTest, DeviceCapsOfThePaperAtThePrintersResolution) {
    const struct {
        DEVMODEA mode;
        int width, height, dpiX, dpiY, millimetresX, millimetresY;
    } cases[] = {
        {modeAt(100), 827, 1169, 100, 100, 210, 297},
        {modeAt(300), 2480, 3508, 300, 300, 210, 297},
        {modeAt(100, 150), 827, 1754, 100, 150, 210, 297},
        {modeAt(71, 1201), 2480, 3508, 300, 300, 210, 297},  // resolutions out of 72..1200 are not taken
        {modeAt(72, 1200), 595, 14031, 72, 1200, 210, 297},  // the bounds themselves are taken
        {modeAt(72, 0, DMPAPER_LETTER, DMORIENT_LANDSCAPE), 792, 612, 72, 72, 279, 216},
        // Turned paper keeps each resolution on its own axis: the long side across at the
        // horizontal one.
        {modeAt(100, 150, DMPAPER_A4, DMORIENT_LANDSCAPE), 1169, 1240, 100, 150, 297, 210},
        {modeAt(300, 100, DMPAPER_A4, DMORIENT_LANDSCAPE), 3508, 827, 300, 100, 297, 210},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode.dmPrintQuality);
        for (const char* printer : {"PNG", "PDF"}) {
            const OwnedDc p{CreateDCA("winspool", printer, nullptr, &c.mode)};
            ASSERT_NE(p.dc, nullptr);
            EXPECT_EQ(GetDeviceCaps(p.dc, TECHNOLOGY), DT_RASPRINTER);
            EXPECT_EQ(GetDeviceCaps(p.dc, HORZRES), c.width);
            EXPECT_EQ(GetDeviceCaps(p.dc, VERTRES), c.height);
            EXPECT_EQ(GetDeviceCaps(p.dc, PHYSICALWIDTH), c.width);
            EXPECT_EQ(GetDeviceCaps(p.dc, PHYSICALHEIGHT), c.height);
            EXPECT_EQ(GetDeviceCaps(p.dc, PHYSICALOFFSETX), 0);
            EXPECT_EQ(GetDeviceCaps(p.dc, PHYSICALOFFSETY), 0);
            EXPECT_EQ(GetDeviceCaps(p.dc, LOGPIXELSX), c.dpiX);
            EXPECT_EQ(GetDeviceCaps(p.dc, LOGPIXELSY), c.dpiY);
            EXPECT_EQ(GetDeviceCaps(p.dc, HORZSIZE), c.millimetresX);
            EXPECT_EQ(GetDeviceCaps(p.dc, VERTSIZE), c.millimetresY);
        }
    }
    const OwnedDc plain{CreateDCA(nullptr, "PDF", nullptr, nullptr)};
    EXPECT_EQ(GetDeviceCaps(plain.dc, LOGPIXELSY), 300) << "300 dpi without a DEVMODEA";
    EXPECT_EQ(CreateDCA("winspool", "LaserJet", nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateDCA("other", "PDF", nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateDCA("winspool", nullptr, nullptr, nullptr), nullptr);
}

TEST_F(PrinterTest, ThePngPrinterWritesAFilePerPage) {
    const DEVMODEA mode = modeAt(72);
    const OwnedDc p{CreateDCA(nullptr, "PNG", nullptr, &mode)};
    winplat::testing::PrintedPages collected;
    ASSERT_GT(printPages(p.dc, "Zpr\xE1va \xE8. 1"), 0);
    const auto pages = collected.pages();
    ASSERT_EQ(pages.size(), std::size(kPages));
    for (size_t i = 0; i < std::size(kPages); ++i) {
        SCOPED_TRACE(i);
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%03zu.png", i + 1);
        std::string error;
        const auto image = winplat::test::readPng(printed("Zpr\xC3\xA1va \xC4\x8D. 1" + std::string(suffix)), &error);
        ASSERT_TRUE(image) << error;
        ASSERT_EQ(image->width, 595);
        ASSERT_EQ(image->height, 842);
        EXPECT_EQ(pages[i].printer, "PNG");
        EXPECT_EQ(pages[i].document, "Zpr\xE1va \xE8. 1");
        EXPECT_EQ(pages[i].dpiX, 72);
        EXPECT_EQ(pages[i].pixels, image->pixels) << "the collected page is the page written";
        const RECT& b = kPages[i].block;
        EXPECT_EQ(image->at(b.left, b.top), rgbOf(kPages[i].colour));
        EXPECT_EQ(image->at(b.right - 1, b.bottom - 1), rgbOf(kPages[i].colour));
        EXPECT_EQ(image->at(b.right, b.bottom), 0xFFFFFFu);
        // Each page starts blank: the block of the page before is gone.
        if (i > 0) {
            EXPECT_EQ(image->at(kPages[i - 1].block.left, kPages[i - 1].block.top), 0xFFFFFFu);
        }
    }
    EXPECT_FALSE(fs::exists(printed("Zpr\xC3\xA1va \xC4\x8D. 1-004.png")));
    // The same name again goes beside, not over.
    ASSERT_GT(printPages(p.dc, "Zpr\xE1va \xE8. 1"), 0);
    EXPECT_TRUE(fs::exists(printed("Zpr\xC3\xA1va \xC4\x8D. 1 (2)-003.png")));
    ASSERT_GT(printPages(p.dc, "a/b:c"), 0);
    EXPECT_TRUE(fs::exists(printed("a_b_c-001.png"))) << "no separator of a name leaves the folder";
}

// Each printer numbers its own files: a PNG print leaves the name free for the first PDF of the
// same document, and the other way round; a second print of a kind is numbered.
TEST_F(PrinterTest, NameClashesAreCountedPerPrinter) {
    const DEVMODEA mode = modeAt(72);
    const OwnedDc png{CreateDCA(nullptr, "PNG", nullptr, &mode)};
    const OwnedDc pdf{CreateDCA(nullptr, "PDF", nullptr, &mode)};
    const struct {
        HDC dc;
        const char* expected;
    } prints[] = {{png.dc, "Kniha-001.png"},    {pdf.dc, "Kniha.pdf"},         {pdf.dc, "Kniha (2).pdf"},
                  {png.dc, "Kniha (2)-001.png"}, {png.dc, "Kniha (3)-001.png"}, {pdf.dc, "Kniha (3).pdf"}};
    for (const auto& print : prints) {
        SCOPED_TRACE(print.expected);
        ASSERT_GT(printPages(print.dc, "Kniha"), 0);
        EXPECT_TRUE(fs::exists(printed(print.expected)));
    }
    EXPECT_FALSE(fs::exists(printed("Kniha (4).pdf")));
    EXPECT_FALSE(fs::exists(printed("Kniha (4)-001.png")));
}

TEST_F(PrinterTest, ThePdfPrinterWritesOneWellFormedFile) {
    const DEVMODEA mode = modeAt(72);
    const OwnedDc p{CreateDCA(nullptr, "PDF", nullptr, &mode)};
    drive.folder("out");
    ASSERT_GT(printPages(p.dc, "Pl\xE1n \xE8. 2", "T:\\OUT\\plan.prn"), 0);
    const std::string pdf = drive.host("out/plan.pdf");
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_FALSE(fs::exists(pdf + ".part"));
    const std::string contents = drive.read("out/plan.pdf");
    EXPECT_EQ(contents.rfind("%PDF-1.4\n", 0), 0u);
    EXPECT_NE(contents.find("/Count 3"), std::string::npos);

    if (const char* missing = tool_runner::firstMissing({"qpdf", "pdfinfo", "pdftoppm"})) {
        GTEST_SKIP() << missing << " is not installed (qpdf, poppler-utils): the PDF is not checked by them";
    }
    const auto check = tool_runner::capture("qpdf --check '" + pdf + "'", tool_runner::Errors::Merge);
    EXPECT_TRUE(check.ok()) << check.output;
    const std::string info = tool_runner::output("pdfinfo '" + pdf + "'");
    EXPECT_EQ(field(info, "Pages"), "3") << info;
    EXPECT_EQ(field(info, "Title"), "Pl\xC3\xA1n \xC4\x8D. 2") << info;
    // A4 at 72 dots an inch is 595 x 842 dots, a point each.
    EXPECT_EQ(field(info, "Page size").rfind("595 x 842 pts", 0), 0u) << info;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const fs::path rendered = drive.root() / ("page" + std::to_string(page));
        ASSERT_TRUE(tool_runner::run("pdftoppm -r 72 -png -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                     " -singlefile '" + pdf + "' '" + rendered.string() + "'"));
        std::string error;
        const auto image = winplat::test::readPng(rendered.string() + ".png", &error);
        ASSERT_TRUE(image) << error;
        ASSERT_EQ(image->width, 595);
        ASSERT_EQ(image->height, 842);
        // Drawn a dot a pixel, the page comes back as it was printed, but for the renderer's
        // smoothing of the block's edge pixels.
        const Page& drawn = kPages[page - 1];
        const RECT& b = drawn.block;
        EXPECT_EQ(image->at(b.left + 1, b.top + 1), rgbOf(drawn.colour));
        EXPECT_EQ(image->at(b.right - 2, b.bottom - 2), rgbOf(drawn.colour));
        EXPECT_EQ(image->at(b.right + 1, b.bottom - 2), 0xFFFFFFu);
        EXPECT_EQ(image->at(b.left + 1, b.top - 2), 0xFFFFFFu);
        EXPECT_EQ(image->at(500, 800), 0xFFFFFFu);
    }
}

TEST_F(PrinterTest, DocumentAndPageCallsInTheWrongOrderAreRefused) {
    const OwnedDc p{CreateDCA(nullptr, "PNG", nullptr, nullptr)};
    DOCINFOA info{sizeof(DOCINFOA), "d", nullptr, nullptr, 0};
    EXPECT_EQ(StartPage(p.dc), SP_ERROR) << "no document";
    EXPECT_EQ(EndPage(p.dc), SP_ERROR);
    EXPECT_EQ(EndDoc(p.dc), SP_ERROR);
    EXPECT_EQ(AbortDoc(p.dc), SP_ERROR);
    const int job = StartDocA(p.dc, &info);
    EXPECT_GT(job, 0);
    EXPECT_EQ(StartDocA(p.dc, &info), SP_ERROR) << "a document already runs";
    EXPECT_EQ(EndPage(p.dc), SP_ERROR) << "no page open";
    EXPECT_GT(StartPage(p.dc), 0);
    EXPECT_EQ(StartPage(p.dc), SP_ERROR) << "a page is open";
    EXPECT_GT(EndDoc(p.dc), 0) << "the open page is printed";
    EXPECT_TRUE(fs::exists(printed("d-001.png")));
    EXPECT_GT(StartDocA(p.dc, &info), job) << "a new job number";
    EXPECT_GT(AbortDoc(p.dc), 0);

    const OwnedDc screen{winplat::testing::createDisplayDc(10, 10, 24)};
    EXPECT_EQ(StartDocA(screen.dc, &info), SP_ERROR) << "no printer's DC";
    const OwnedDc page{winplat::testing::createPrinterDc(10, 10, 100)};
    EXPECT_EQ(StartDocA(page.dc, &info), SP_ERROR) << "a page that is no virtual printer's";
    DOCINFOA nowhere{sizeof(DOCINFOA), "d", "T:\\missing\\folder\\x.pdf", nullptr, 0};
    EXPECT_EQ(StartDocA(p.dc, &nowhere), SP_ERROR) << "an output in a folder that is not there";
}

TEST_F(PrinterTest, AnAbortedOrAbandonedDocumentLeavesNoFiles) {
    DOCINFOA info{sizeof(DOCINFOA), "gone", nullptr, nullptr, 0};
    for (const char* printer : {"PNG", "PDF"}) {
        SCOPED_TRACE(printer);
        const HDC dc = CreateDCA(nullptr, printer, nullptr, nullptr);
        ASSERT_GT(StartDocA(dc, &info), 0);
        ASSERT_GT(StartPage(dc), 0);
        ASSERT_GT(EndPage(dc), 0);
        ASSERT_GT(StartPage(dc), 0);
        ASSERT_FALSE(fs::is_empty(printed(""))) << "a page or the file being written is there";
        ASSERT_GT(AbortDoc(dc), 0);
        EXPECT_TRUE(fs::is_empty(printed(""))) << "aborted";
        ASSERT_GT(StartDocA(dc, &info), 0);
        ASSERT_GT(StartPage(dc), 0);
        ASSERT_GT(EndPage(dc), 0);
        ASSERT_TRUE(DeleteDC(dc));
        EXPECT_TRUE(fs::is_empty(printed(""))) << "the DC went before EndDoc";
    }
}

TEST_F(PrinterTest, APageThatCannotBeWrittenFailsAndTheDocumentStillEnds) {
    const DEVMODEA mode = modeAt(72);
    const OwnedDc p{CreateDCA(nullptr, "PNG", nullptr, &mode)};
    drive.folder("out");
    DOCINFOA info{sizeof(DOCINFOA), "x", "T:\\out\\x.png", nullptr, 0};
    ASSERT_GT(StartDocA(p.dc, &info), 0);
    ASSERT_GT(StartPage(p.dc), 0);
    ASSERT_GT(EndPage(p.dc), 0);
    fs::remove_all(drive.host("out"));
    ASSERT_GT(StartPage(p.dc), 0);
    EXPECT_EQ(EndPage(p.dc), SP_ERROR);
    EXPECT_GT(EndDoc(p.dc), 0);
    drive.folder("out");
    EXPECT_GT(StartDocA(p.dc, &info), 0) << "the DC prints again";
    EXPECT_GT(AbortDoc(p.dc), 0);
}

// What the vector printing tests draw on a page at 100 dpi: a block, a clipped block, lines of one
// and five pixels, a line of Czech text in an outline font, and the same text in the "PNG"
// printer's pixels to compare the glyphs' places with.
constexpr short kVectorDpi = 100;
constexpr const char kCzech[] = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2";  // cp1250
constexpr const char kCzechUtf8[] = "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88";
constexpr RECT kTextBand{40, 180, 560, 260};

void drawShapesAndText(HDC dc, const char* text) {
    fill(dc, RECT{20, 20, 120, 60}, RGB(255, 0, 0));
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, 150, 20, 200, 40);
    fill(dc, RECT{140, 10, 260, 80}, RGB(0, 0, 255));  // only 150..200 x 20..40 shows
    RestoreDC(dc, saved);
    const int again = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, 120, 600);
    MoveToEx(dc, 20, 120, nullptr);
    LineTo(dc, 220, 120);  // cut at column 120
    RestoreDC(dc, again);
    MoveToEx(dc, 20, 100, nullptr);
    LineTo(dc, 220, 100);  // one pixel, row 100, columns 20..219
    const HPEN wide = CreatePen(PS_SOLID, 5, RGB(0, 128, 0));
    const HGDIOBJ old = SelectObject(dc, wide);
    MoveToEx(dc, 20, 140, nullptr);
    LineTo(dc, 220, 140);
    SelectObject(dc, old);
    DeleteObject(wide);
    const HFONT font = CreateFontA(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, EASTEUROPE_CHARSET, 0, 0, 0, 0, "Arial");
    const HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 50, 200, text, static_cast<int>(std::strlen(text)));
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

// The columns and rows of dark pixels within the band: the text's ink.
RECT inkBox(const winplat::test::Image& image, const RECT& band) {
    RECT box{band.right, band.bottom, band.left, band.top};
    for (int y = band.top; y < band.bottom; ++y) {
        for (int x = band.left; x < band.right; ++x) {
            const uint32_t p = image.at(x, y);
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 3 * 96) continue;
            box = RECT{std::min(box.left, LONG{x}), std::min(box.top, LONG{y}), std::max(box.right, LONG{x + 1}),
                       std::max(box.bottom, LONG{y + 1})};
        }
    }
    return box;
}

bool dark(uint32_t p) { return ((p >> 16) & 0xFF) < 64 && ((p >> 8) & 0xFF) < 64 && (p & 0xFF) < 64; }
bool white(uint32_t p) { return p == 0xFFFFFFu; }
// White but for the renderer's smoothing of a neighbour's edge.
bool paper(uint32_t p) { return ((p >> 16) & 0xFF) >= 0xF0 && ((p >> 8) & 0xFF) >= 0xF0 && (p & 0xFF) >= 0xF0; }

// The lines of "pdfimages -list" that name an image (after its two header lines).
int imagesOn(const std::string& pdf, int page) {
    const std::string list = tool_runner::output("pdfimages -list -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                                 " " + tool_runner::quoted(pdf));
    return std::max(0, static_cast<int>(std::count(list.begin(), list.end(), '\n')) - 2);
}

class VectorPrinterTest : public PrinterTest {
protected:
    void SetUp() override {
        if (const char* missing = tool_runner::firstMissing({"qpdf", "pdftotext", "pdftoppm", "pdfimages", "pdffonts"})) {
            GTEST_SKIP() << missing << " is not installed (qpdf, poppler-utils): the PDF cannot be read back";
        }
    }
    winplat::testing::ScopedFontSource fonts{winplat::testing::FontSource::System};

    // Prints the pages (each drawn by its function) to 'out/<name>.pdf'; its host path.
    template <class... Draw>
    std::string printPdf(const char* name, Draw... draw) {
        const DEVMODEA mode = modeAt(kVectorDpi);
        const OwnedDc p{CreateDCA(nullptr, "PDF", nullptr, &mode)};
        drive.folder("out");
        const std::string output = std::string("T:\\OUT\\") + name + ".pdf";
        DOCINFOA info{sizeof(DOCINFOA), name, output.c_str(), nullptr, 0};
        EXPECT_GT(StartDocA(p.dc, &info), 0);
        for (const auto& page : {std::function<void(HDC)>(draw)...}) {
            EXPECT_GT(StartPage(p.dc), 0);
            page(p.dc);
            EXPECT_GT(EndPage(p.dc), 0);
        }
        EXPECT_GT(EndDoc(p.dc), 0);
        return drive.host(std::string("out/") + name + ".pdf");
    }

    winplat::test::Image render(const std::string& pdf, int page) {
        const fs::path drawn = drive.root() / ("drawn" + std::to_string(page));
        EXPECT_TRUE(tool_runner::run("pdftoppm -r " + std::to_string(kVectorDpi) + " -png -f " + std::to_string(page) +
                                     " -l " + std::to_string(page) + " -singlefile " + tool_runner::quoted(pdf) + " " +
                                     tool_runner::quoted(drawn)));
        std::string error;
        auto image = winplat::test::readPng(drawn.string() + ".png", &error);
        EXPECT_TRUE(image) << error;
        return image ? *image : winplat::test::Image{};
    }
};

TEST_F(VectorPrinterTest, TextStaysTextInItsEmbeddedFontAndShapesArePathsWithoutAPicture) {
    const std::string pdf = printPdf("vektor", [](HDC dc) { drawShapesAndText(dc, kCzech); },
                                     [](HDC dc) { drawShapesAndText(dc, "Druh\xE1 strana"); });
    const auto check = tool_runner::capture("qpdf --check " + tool_runner::quoted(pdf), tool_runner::Errors::Merge);
    EXPECT_TRUE(check.ok()) << check.output;
    // The pages' texts in order, the Czech letters as they were.
    const std::string text = tool_runner::output("pdftotext -layout " + tool_runner::quoted(pdf) + " -");
    const size_t first = text.find(kCzechUtf8), second = text.find("Druh\xC3\xA1 strana");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, text.find('\f')) << "the first page's text on the first page";
    EXPECT_GT(second, text.find('\f')) << text;
    const std::string fontList = tool_runner::output("pdffonts " + tool_runner::quoted(pdf));
    EXPECT_TRUE(std::regex_search(fontList, std::regex("Liberation\\S*\\s.*\\byes\\s+yes\\s+yes"))) << fontList;
    EXPECT_EQ(imagesOn(pdf, 1), 0) << "nothing was drawn as pixels";
    EXPECT_LT(fs::file_size(pdf), 40u * 1024) << "two pages of shapes and a subset font";

    const auto page = render(pdf, 1);
    ASSERT_EQ(page.width, 827);
    // The blocks to the pixel, the second one cut to the clip.
    EXPECT_EQ(page.at(20, 20), 0xFF0000u);
    EXPECT_EQ(page.at(119, 59), 0xFF0000u);
    EXPECT_TRUE(white(page.at(120, 59)));
    EXPECT_TRUE(white(page.at(119, 60)));
    EXPECT_EQ(page.at(150, 20), 0x0000FFu);
    EXPECT_EQ(page.at(199, 39), 0x0000FFu);
    EXPECT_TRUE(white(page.at(149, 30)));
    EXPECT_TRUE(white(page.at(200, 30)));
    EXPECT_TRUE(white(page.at(170, 40)));
    // The one-pixel line: its row, from its start to the pixel before its end.
    EXPECT_TRUE(dark(page.at(20, 100)));
    EXPECT_TRUE(dark(page.at(219, 100)));
    EXPECT_TRUE(paper(page.at(19, 100)));
    EXPECT_TRUE(paper(page.at(220, 100))) << "the end point is left out";
    EXPECT_TRUE(paper(page.at(120, 99)));
    EXPECT_TRUE(paper(page.at(120, 101)));
    EXPECT_TRUE(dark(page.at(110, 120)));
    EXPECT_TRUE(paper(page.at(125, 120))) << "the line is cut to the clip";
    // The wide line is five rows through its middle.
    EXPECT_EQ(page.at(120, 138), 0x008000u);
    EXPECT_EQ(page.at(120, 142), 0x008000u);
    EXPECT_TRUE(white(page.at(120, 135)));
    EXPECT_TRUE(white(page.at(120, 145)));

    // The glyphs where the pixels put them, give or take the outline's smoothing.
    const DEVMODEA mode = modeAt(kVectorDpi);
    const OwnedDc png{CreateDCA(nullptr, "PNG", nullptr, &mode)};
    winplat::testing::PrintedPages collected;
    DOCINFOA info{sizeof(DOCINFOA), "pixels", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(png.dc, &info), 0);
    ASSERT_GT(StartPage(png.dc), 0);
    drawShapesAndText(png.dc, kCzech);
    ASSERT_GT(EndDoc(png.dc), 0);
    const auto pixels = winplat::test::readPng(printed("pixels-001.png"));
    ASSERT_TRUE(pixels);
    const RECT vector = inkBox(page, kTextBand), raster = inkBox(*pixels, kTextBand);
    ASSERT_LT(raster.left, raster.right) << "the pixels have ink";
    EXPECT_NEAR(vector.left, raster.left, 2);
    EXPECT_NEAR(vector.right, raster.right, 3);
    EXPECT_NEAR(vector.top, raster.top, 2);
    EXPECT_NEAR(vector.bottom, raster.bottom, 2);
}

// A page where some call draws what only pixels show (a hatch, an inversion of what is there) is
// one picture of all its calls in their order, with its text still text over it.
// Text filled as a path is shapes: it shows in the brush's colour where the text would stand, but
// a reader of the page finds only the text drawn as text (a word and its shadow are one word).
TEST_F(VectorPrinterTest, TextFilledAsAPathIsShapesNoReaderFinds) {
    const std::string pdf = printPdf("obrys", [](HDC dc) {
        const HFONT font = CreateFontA(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, EASTEUROPE_CHARSET, 0, 0, 0, 0, "Arial");
        const HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        TextOutA(dc, 50, 100, "Slovo", 5);
        EXPECT_TRUE(BeginPath(dc));
        TextOutA(dc, 50, 200, "Obrys", 5);
        EXPECT_TRUE(EndPath(dc));
        const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        const HGDIOBJ oldBrush = SelectObject(dc, red);
        EXPECT_TRUE(FillPath(dc));
        EXPECT_FALSE(FillPath(dc)) << "the path went with the fill";
        SelectObject(dc, oldBrush);
        DeleteObject(red);
        SelectObject(dc, oldFont);
        DeleteObject(font);
    });
    const std::string text = tool_runner::output("pdftotext " + tool_runner::quoted(pdf) + " -");
    EXPECT_NE(text.find("Slovo"), std::string::npos) << text;
    EXPECT_EQ(text.find("Obrys"), std::string::npos) << text;
    EXPECT_EQ(imagesOn(pdf, 1), 0) << "the outlines are shapes, not a picture";
    const auto page = render(pdf, 1);
    size_t red = 0;
    for (int y = 200; y < 260; ++y) {
        for (int x = 50; x < 300; ++x) red += page.at(x, y) == 0xFF0000u;
    }
    EXPECT_GT(red, 200u) << "the outlines filled in the brush's colour";
}

// On pixels a path's text is what text output draws, in the brush's colour; nothing shows before
// the fill or after a path is aborted, and the bracket's calls refuse out of order.
TEST(TextPaths, APathOfTextFillsTheInkTextOutputDrawsInTheBrushColour) {
    winplat::test::Harness h;
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 160, 40);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const HGDIOBJ oldBrush = SelectObject(dc, red);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 255));
    const RECT all{0, 0, 160, 40};
    const auto pixels = [&] {
        std::vector<COLORREF> out;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 160; ++x) out.push_back(GetPixel(dc, x, y));
        return out;
    };
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const std::vector<COLORREF> blank = pixels();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 0, 0));
    TextOutA(dc, 4, 4, "Obrys", 5);
    const std::vector<COLORREF> drawn = pixels();
    ASSERT_NE(drawn, blank);

    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, OPAQUE);  // a path takes the characters, not their cells' background
    EXPECT_FALSE(EndPath(dc)) << "no path is open";
    EXPECT_FALSE(FillPath(dc)) << "no path";
    EXPECT_TRUE(BeginPath(dc));
    EXPECT_TRUE(TextOutA(dc, 4, 4, "Obrys", 5));
    EXPECT_FALSE(FillPath(dc)) << "the path is still open";
    EXPECT_EQ(pixels(), blank) << "text inside the bracket draws nothing";
    EXPECT_TRUE(EndPath(dc));
    EXPECT_FALSE(EndPath(dc)) << "the bracket is closed";
    EXPECT_TRUE(FillPath(dc));
    EXPECT_EQ(pixels(), drawn) << "the glyphs' ink in the brush's colour, as text output draws it";

    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(BeginPath(dc));
    TextOutA(dc, 4, 4, "Obrys", 5);
    EXPECT_TRUE(EndPath(dc));
    EXPECT_TRUE(AbortPath(dc));
    EXPECT_FALSE(FillPath(dc)) << "an aborted path is gone";
    EXPECT_EQ(pixels(), blank);

    SelectObject(dc, oldBrush);
    DeleteObject(red);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(VectorPrinterTest, APageWithPixelsOnlyDrawingIsOnePictureInTheCallsOrderWithItsTextOver) {
    const std::string pdf = printPdf(
        "smiseny",
        [](HDC dc) {
            const HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
            const RECT area{20, 20, 300, 300};
            FillRect(dc, &area, hatch);  // a hatch stays pixels
            DeleteObject(hatch);
            drawShapesAndText(dc, kCzech);
            PatBlt(dc, 400, 20, 40, 40, DSTINVERT);  // reads the page: pixels (white turns black)
            PatBlt(dc, 60, 30, 20, 20, DSTINVERT);   // over the red block, drawn before as a shape
        },
        [](HDC dc) {
            fill(dc, RECT{20, 20, 120, 60}, RGB(255, 255, 0));
            const HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, RGB(0, 0, 255));
            const RECT over{20, 20, 120, 60};
            FillRect(dc, &over, hatch);  // pixels over a shape: the shape must not cover them
            DeleteObject(hatch);
        },
        [](HDC dc) { drawShapesAndText(dc, "Druh\xE1 strana"); },
        [](HDC dc) {
            fill(dc, RECT{130, 20, 200, 60}, RGB(255, 255, 0));
            const HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
            const HGDIOBJ old = SelectObject(dc, black);
            Ellipse(dc, 140, 25, 190, 55);  // only pixels draw an ellipse
            SelectObject(dc, old);
            DeleteObject(black);
        });
    const auto check = tool_runner::capture("qpdf --check " + tool_runner::quoted(pdf), tool_runner::Errors::Merge);
    EXPECT_TRUE(check.ok()) << check.output;
    EXPECT_EQ(imagesOn(pdf, 4), 1);
    const auto fourth = render(pdf, 4);
    ASSERT_EQ(fourth.width, 827);
    EXPECT_EQ(fourth.at(165, 40), 0x000000u) << "the ellipse over the yellow block";
    EXPECT_EQ(fourth.at(135, 40), 0xFFFF00u);
    EXPECT_EQ(imagesOn(pdf, 1), 1) << "the page's pixels, once";
    EXPECT_EQ(imagesOn(pdf, 2), 1);
    EXPECT_EQ(imagesOn(pdf, 3), 0);
    const std::string text = tool_runner::output("pdftotext " + tool_runner::quoted(pdf) + " -");
    EXPECT_NE(text.find(kCzechUtf8), std::string::npos) << text;
    const auto page = render(pdf, 1);
    ASSERT_EQ(page.width, 827);
    EXPECT_TRUE(dark(page.at(410, 30))) << "the inverted square";
    EXPECT_EQ(page.at(50, 30), 0xFF0000u) << "the block over the hatch";
    EXPECT_EQ(page.at(70, 40), 0x00FFFFu) << "the red block inverted after it was drawn";
    EXPECT_EQ(page.at(59, 40), 0xFF0000u);
    EXPECT_EQ(page.at(80, 40), 0xFF0000u);
    EXPECT_TRUE(dark(page.at(100, 100))) << "the line over the hatch";
    int hatchInk = 0;
    for (int x = 20; x < 300; ++x) hatchInk += dark(page.at(x, 285));
    EXPECT_GT(hatchInk, 20) << "the hatch's columns beneath";
    EXPECT_LT(hatchInk, 100);
    const auto second = render(pdf, 2);
    ASSERT_EQ(second.width, 827);
    int blue = 0, yellow = 0;
    for (int x = 20; x < 120; ++x) {
        blue += second.at(x, 40) == 0x0000FFu;
        yellow += second.at(x, 40) == 0xFFFF00u;
    }
    EXPECT_GE(blue, 10) << "the hatch over the yellow block";
    EXPECT_GE(yellow, 60);
}

// The sizes ("WxH") of the images "pdfimages -list" names on a page.
std::vector<std::string> imageSizesOn(const std::string& pdf, int page) {
    const std::string list = tool_runner::output("pdfimages -list -f " + std::to_string(page) + " -l " +
                                                 std::to_string(page) + " " + tool_runner::quoted(pdf));
    std::vector<std::string> sizes;
    const std::regex line(R"(^\s*\d+\s+\d+\s+\w+\s+(\d+)\s+(\d+))");
    std::istringstream lines(list);
    for (std::string text; std::getline(lines, text);) {
        std::smatch found;
        if (std::regex_search(text, found, line)) sizes.push_back(found[1].str() + "x" + found[2].str());
    }
    std::ranges::sort(sizes);
    return sizes;
}

// A picture whose every pixel differs from its neighbours: a copy off by a pixel shows.
struct TestPicture {
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
    TestPicture() {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 40, -30, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        auto* rows = static_cast<uint8_t*>(bits);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                uint8_t* p = rows + y * 120 + x * 3;
                p[0] = static_cast<uint8_t>(x * 6), p[1] = static_cast<uint8_t>(y * 8), p[2] = static_cast<uint8_t>(200 - x * 2 - y);
            }
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
    }
    ~TestPicture() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

// Pictures copied, stretched and cut by a clip, a DIB stretched from its bottom-up rows, and a
// block drawn over the first picture's corner afterwards.
void drawPictures(HDC dc, bool blockOver = true) {
    const TestPicture picture;
    fill(dc, RECT{20, 20, 120, 60}, RGB(255, 0, 0));
    BitBlt(dc, 100, 100, 40, 30, picture.dc, 0, 0, SRCCOPY);
    StretchBlt(dc, 200, 100, 80, 60, picture.dc, 0, 0, 40, 30, SRCCOPY);
    BitBlt(dc, 300, 100, 40, 30, picture.dc, 20, 10, NOTSRCCOPY);  // half of it outside the source
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, 410, 110, 440, 400);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, 12, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint8_t> dib(16 * 3 * 12);
    for (size_t i = 0; i < dib.size(); ++i) dib[i] = static_cast<uint8_t>(i * 37);
    StretchDIBits(dc, 400, 100, 64, 48, 0, 0, 16, 12, dib.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    RestoreDC(dc, saved);
    const HRGN round = CreateEllipticRgn(500, 100, 560, 160);
    SelectClipRgn(dc, round);
    StretchBlt(dc, 500, 100, 60, 60, picture.dc, 0, 0, 40, 30, SRCCOPY);  // its corners cut away
    SelectClipRgn(dc, nullptr);
    DeleteObject(round);
    if (blockOver) fill(dc, RECT{130, 120, 150, 140}, RGB(0, 0, 255));  // over the first picture's corner
}

// What a plain 24-bit bitmap of the page's size shows after the same calls.
struct ScreenPage {
    HBITMAP bitmap = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    explicit ScreenPage(const std::function<void(HDC)>& draw) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 827, -1169, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(dc, bitmap);
        fill(dc, RECT{0, 0, 827, 1169}, RGB(255, 255, 255));
        draw(dc);
    }
    ~ScreenPage() {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    uint32_t at(int x, int y) const {
        const COLORREF c = GetPixel(dc, x, y);
        return uint32_t{GetRValue(c)} << 16 | uint32_t{GetGValue(c)} << 8 | GetBValue(c);
    }
};

// Pixels of a drawn page that differ from the screen's in [left, right) x [top, bottom) by more
// than 'tolerance' in a channel.
int differences(const winplat::test::Image& page, const ScreenPage& screen, RECT area, int tolerance = 0) {
    int count = 0;
    if (page.width < area.right || page.height < area.bottom) return -1;  // no picture to compare
    const auto apart = [](uint32_t a, uint32_t b, int shift) {
        return std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    };
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const uint32_t a = page.at(x, y), b = screen.at(x, y);
            count += std::max({apart(a, b, 0), apart(a, b, 8), apart(a, b, 16)}) > tolerance;
        }
    }
    return count;
}

// The images on a page, as the file holds them, in the order they were drawn.
std::vector<winplat::test::Image> imagesOf(const std::string& pdf, int page) {
    const fs::path prefix = fs::path(pdf).parent_path() / ("image" + std::to_string(page));
    EXPECT_TRUE(tool_runner::run("pdfimages -png -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                                 tool_runner::quoted(pdf) + " " + tool_runner::quoted(prefix)));
    std::vector<winplat::test::Image> images;
    for (int k = 0;; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "-%03d.png", k);
        if (!fs::exists(prefix.string() + name)) break;
        std::string error;
        auto image = winplat::test::readPng(prefix.string() + name, &error);
        EXPECT_TRUE(image) << error;
        if (image) images.push_back(*image);
    }
    return images;
}

// The one image of a page printed as pixels.
winplat::test::Image pageImage(const std::string& pdf, int page) {
    auto images = imagesOf(pdf, page);
    return images.size() == 1 ? images[0] : winplat::test::Image{};
}

// Pixels of a picture taken out of the file that differ from the screen's at its place, within
// 'margin' of the picture's edges left out.
int differencesAt(const winplat::test::Image& picture, const ScreenPage& screen, POINT place, int margin = 0) {
    int count = 0;
    for (int y = margin; y < picture.height - margin; ++y)
        for (int x = margin; x < picture.width - margin; ++x) count += picture.at(x, y) != screen.at(place.x + x, place.y + y);
    return count;
}

TEST_F(VectorPrinterTest, PicturesAreImagesOfTheirOwnWithThePixelsTheScreenShows) {
    const auto hatchAfter = [](HDC dc) {
        drawPictures(dc);
        const HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
        const RECT area{20, 300, 200, 400};
        FillRect(dc, &area, hatch);  // only pixels draw a hatch: the pictures go into the pixels first
        DeleteObject(hatch);
        const TestPicture picture;
        BitBlt(dc, 100, 200, 40, 30, picture.dc, 0, 0, SRCCOPY);  // a picture after the page became pixels
    };
    const auto readsThePage = [](HDC dc) {
        fill(dc, RECT{100, 100, 140, 130}, RGB(0, 255, 0));
        const TestPicture picture;
        BitBlt(dc, 100, 100, 40, 30, picture.dc, 0, 0, SRCAND);  // reads the page: pixels
    };
    const auto copiesThePage = [](HDC dc) {
        fill(dc, RECT{100, 100, 140, 130}, RGB(0, 255, 0));
        BitBlt(dc, 200, 100, 40, 30, dc, 100, 100, SRCCOPY);  // reads the page: pixels
    };
    const std::string pdf = printPdf("obrazky", [](HDC dc) { drawPictures(dc); }, hatchAfter, readsThePage, copiesThePage);
    const auto check = tool_runner::capture("qpdf --check " + tool_runner::quoted(pdf), tool_runner::Errors::Merge);
    EXPECT_TRUE(check.ok()) << check.output;
    // The copy, the stretch, the half inside its source, the DIB cut by the clip to 30 x 38, the
    // stretch in a round clip.
    EXPECT_EQ(imageSizesOn(pdf, 1), (std::vector<std::string>{"20x20", "30x38", "40x30", "60x60", "80x60"}));
    EXPECT_EQ(imageSizesOn(pdf, 2), (std::vector<std::string>{"827x1169"}));
    EXPECT_EQ(imageSizesOn(pdf, 3), (std::vector<std::string>{"827x1169"}));
    // Each picture holds the screen's pixels at its place (the first one before the block went
    // over its corner), and is drawn there. The reader draws a picture's pixels up to a dot
    // aside from where its fills go, so its drawing is held to the screen's where the picture's
    // pixels are, and the paper around it.
    const ScreenPage first([](HDC dc) { drawPictures(dc); });
    const ScreenPage bare([](HDC dc) { drawPictures(dc, false); });
    const auto pictures = imagesOf(pdf, 1);
    ASSERT_EQ(pictures.size(), 5u);
    const RECT places[] = {{100, 100, 140, 130}, {200, 100, 280, 160}, {300, 100, 320, 120}, {410, 110, 440, 148},
                           {500, 100, 560, 160}};
    const auto drawn = render(pdf, 1);
    // Drawn four times finer, the centre of each of the DIB's dots lies two pixels from its edges,
    // further than the reader's drawing strays: there the DIB's colours, which jump from one of
    // its pixels to the next, show at their dots.
    const fs::path fine = drive.root() / "fine";
    ASSERT_TRUE(tool_runner::run("pdftoppm -r " + std::to_string(4 * kVectorDpi) + " -png -f 1 -l 1 -x 1640 -y 440 -W 120 -H 152 -singlefile " +
                                 tool_runner::quoted(pdf) + " " + tool_runner::quoted(fine)));
    const auto closer = winplat::test::readPng(fine.string() + ".png");
    ASSERT_TRUE(closer && closer->width == 120 && closer->height == 152);
    int misplaced = 0;
    for (int y = 0; y < 38; ++y)
        for (int x = 0; x < 30; ++x) {
            const uint32_t a = closer->at(4 * x + 2, 4 * y + 2), b = first.at(410 + x, 110 + y);
            for (const int shift : {0, 8, 16}) misplaced += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 16;
        }
    EXPECT_EQ(misplaced, 0);
    for (const POINT corner : {POINT{503, 103}, POINT{556, 103}, POINT{503, 156}, POINT{556, 156}})
        EXPECT_TRUE(paper(drawn.at(corner.x, corner.y))) << "outside the round clip " << corner.x << "," << corner.y;
    EXPECT_FALSE(paper(drawn.at(530, 130)));
    for (size_t k = 0; k < pictures.size(); ++k) {
        const RECT& at = places[k];
        // The round clip's picture holds the whole square; the page shows the part in the circle.
        EXPECT_EQ(differencesAt(pictures[k], bare, POINT{at.left, at.top}, k == 4 ? 10 : 0), 0) << k;
        const RECT inside{at.left + 1, at.top + 1, at.right - 1, at.bottom - 1};
        const int area = (inside.right - inside.left) * (inside.bottom - inside.top);
        EXPECT_LT(differences(drawn, first, inside, 48), area / 3) << k;
        for (const RECT& around : {RECT{at.left, at.top - 3, at.right, at.top - 2}, RECT{at.left, at.bottom + 2, at.right, at.bottom + 3},
                                   RECT{at.left - 3, at.top, at.left - 2, at.bottom}, RECT{at.right + 2, at.top, at.right + 3, at.bottom}})
            EXPECT_EQ(differences(drawn, first, around, 48), 0) << k;
    }
    // A page of pixels is one image of the page's size, taken out of the file as it is.
    const ScreenPage second(hatchAfter);
    EXPECT_EQ(differences(pageImage(pdf, 2), second, RECT{0, 0, 827, 1169}), 0);
    const ScreenPage third(readsThePage);
    EXPECT_EQ(differences(pageImage(pdf, 3), third, RECT{0, 0, 827, 1169}), 0);
    const ScreenPage fourth(copiesThePage);
    EXPECT_EQ(imageSizesOn(pdf, 4), (std::vector<std::string>{"827x1169"}));
    EXPECT_EQ(differences(pageImage(pdf, 4), fourth, RECT{0, 0, 827, 1169}), 0);
    EXPECT_EQ(fourth.at(210, 110), 0x00FF00u) << "the copy of the block";
    EXPECT_EQ(first.at(130, 120), 0x0000FFu) << "the block over the picture";
    EXPECT_NE(first.at(300, 100), first.at(301, 100)) << "a picture of differing pixels";
}

}  // namespace
