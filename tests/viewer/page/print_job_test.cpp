// Printing on the virtual "PNG" printer at 96 dots per inch (A4: 794 x 1123 dots, margins of 19,
// a printable height of 1085): pages of rows of the synthetic test face laid out for the paper,
// where sheets break, what the print dialog offers and reads back, the refusal of a document that
// forbids printing, and the screen's resolution back after a run.
#include <gtest/gtest.h>

#include "store/system/store_parts.h"

#include <cstring>
#include <string>
#include <vector>

#include "media_test_support.h"
#include "page/media/sound_player.h"
#include "page/printing/print_document.h"
#include "page/printing/print_job.h"
#include "page/printing/print_options.h"
#include "page_window_support.h"
#include "store/records/document_tables.h"
#include "store/system/printing_state.h"
#include "support/printer_mode.h"
#include "text/font_cache.h"
#include "text/text_parts.h"
#include "winplat/commdlg.h"
#include "winplat/dialogs.h"
#include "winplat/gdi.h"
#include "winplat/print.h"
#include "../store/store_parts_in_force.h"
#include "../text/text_parts_in_force.h"

namespace page_window_test {
namespace {

using lect32::PrintedPageRef;
using lect32::PrintJob;
using lect32::PrintOptions;

constexpr int kDpi = 96;
constexpr int kPaperHeight = 1123;
constexpr int kMargin = kDpi / 5;
constexpr int kPrintable = kPaperHeight - 2 * kMargin;
// The page style's margins of 10: a printer at the screen's 96 dpi takes the page's lengths as
// they are (not at 96 %, which left the objects short of the text laid out at 96 dpi).
constexpr int kPageMargin = 10;

// The pages of a contents tree, as it would write them.
struct FakeContents : lect32::ContentsPages {
    std::vector<PrintedPageRef> pages;
    bool current = true;
    bool HasCurrentItem() const override { return current; }
    size_t CollectPages(uint16_t, std::span<uint8_t> block) override {
        size_t written = 0;
        for (const PrintedPageRef& entry : pages) {
            if ((written + 1) * kEntrySize > block.size()) break;
            uint8_t* at = block.data() + written * kEntrySize;
            at[0] = static_cast<uint8_t>(entry.page);
            at[1] = static_cast<uint8_t>(entry.page >> 8);
            at[2] = entry.document;
            ++written;
        }
        return written;
    }
};

struct FakePrintHost : lect32::PrintHost {
    bool allowed = true;
    HWND main = nullptr;
    lect32::PageWindow* shown = nullptr;
    int pages = 0;
    bool fixedResolution = false;
    lect32::ContentsPages* contents = nullptr;
    bool PrintAllowed() override { return allowed; }
    HWND MainWindow() override { return main; }
    lect32::PageWindow* CurrentPageWindow() override { return shown; }
    std::string JobTitle() override { return "Zkouska"; }
    lect32::StoreParts& Store() override { return lect32::StorePartsInForce(); }
    int PageCount(uint8_t) override { return pages; }
    lect32::ContentsPages* Contents() override { return contents; }
    bool FixedResolution() override { return fixedResolution; }
    lect32::ProgressWindows* progress = nullptr;
    lect32::ProgressWindows* Progress() override { return progress; }
};

// The pages read, in order, beside the fixture's host.
struct RecordingHost : FakeHost {
    std::vector<int16_t> reads;
    bool ReadPage(int16_t page, uint8_t document, lect32::PageContent& out) override {
        reads.push_back(page);
        return FakeHost::ReadPage(page, document, out);
    }
};

HDC PrinterAt(int dpi) {
    const DEVMODEA mode = printer_mode::At("PNG", static_cast<short>(dpi));
    return CreateDCA(nullptr, "PNG", nullptr, &mode);
}

// The first and the last row of a printed page that holds ink; -1 for a blank page.
std::pair<int, int> InkRows(const winplat::test::Image& page) {
    int first = -1, last = -1;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            if ((page.at(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

class PrintJobTest : public PageWindowFixture {
protected:
    void SetUp() override {
        PageWindowFixture::SetUp();
        lect32::TextPartsInForce().settings.resolution = 96;
        printHost_.main = host_.main;
        options_ = PrintOptions{};
    }
    void TearDown() override {
        job_.reset();
        lect32::TextPartsInForce().settings.resolution = 96;
        PageWindowFixture::TearDown();
    }
    // Pages 0 .. count-1, each of 'rows' rows, and the first shown on screen.
    void Pages(int count, int rows) {
        for (int16_t page = 0; page < count; ++page) {
            host_.pages[page] = lect32::PageContent{"Strana", lect32::PageStyle{}, Content(std::vector<Row>(rows, Row{Text("abc")})), {}};
        }
        lect32::PageWindow& window = Open();
        ASSERT_TRUE(window.ShowPage(0, 0));
        printHost_.shown = &window;
        printHost_.pages = count;
    }
    // A job on the printer at 96 dpi, its document started.
    PrintJob& Begin() {
        job_ = std::make_unique<PrintJob>(printHost_, printing_);
        EXPECT_TRUE(job_->TakeDevice(PrinterAt(kDpi)));
        EXPECT_TRUE(job_->Begin("Zkouska"));
        return *job_;
    }
    // A row's height on paper: the test face at 96 dpi, as on screen.
    int LineHeight() {
        lect32::PageWindow& window = *printHost_.shown;
        window.View().Layout(nullptr);
        return static_cast<int>(window.View().GetRowHeight(0));
    }

    FakePrintHost printHost_;
    lect32::ReaderPrinting printing_;
    PrintOptions& options_ = printing_.options;
    std::unique_ptr<PrintJob> job_;
};

// A page window with text parts of its own prints with them: the job lets go of the fonts its
// parts made for the screen before it measures for the printer, and leaves the parts in force
// (another view's) alone.
TEST_F(PrintJobTest, TheJobForgetsTheFontsOfThePrintedWindowsOwnParts) {
    lect32::TextParts own;
    lect32::TextParts inForce;
    for (lect32::TextParts* parts : {&own, &inForce}) {
        parts->documentFonts.main.Clear();
        parts->documentFonts.main.Append("Arial CE", lect32::kCharsetEastEurope);
    }
    text_ = &own;
    Pages(1, 3);
    ASSERT_GT(LineHeight(), 0);
    ASSERT_TRUE(own.textFonts.SlotFont(0)) << "the screen's layout made its fonts in the window's own cache";
    const lect32::FontRef kept = inForce.textFonts.GetFont(nullptr, lect32::CharFormat{0, 10, 3, 0});
    ASSERT_TRUE(kept);
    Begin();
    EXPECT_FALSE(own.textFonts.SlotFont(0)) << "the screen's fonts are not measured for the printer";
    EXPECT_EQ(inForce.textFonts.SlotFont(0), kept);
    EXPECT_TRUE(job_->PrintPage(0, 0, false));
    EXPECT_TRUE(own.textFonts.SlotFont(0)) << "the page was laid out with the window's own parts";
    EXPECT_TRUE(job_->End());
    job_.reset();
    DestroyWindow(window_);
    window_ = nullptr;
    own.formatter.ReleaseFonts();
}

TEST_F(PrintJobTest, TheJobTakesThePapersGeometry) {
    Pages(1, 1);
    PrintJob& job = Begin();
    EXPECT_EQ(job.Resolution(), kDpi);
    EXPECT_EQ(job.PaperHeight(), kPaperHeight);
    EXPECT_EQ(job.Margin(), kMargin);
    EXPECT_EQ(job.PrintableHeight(), kPrintable);
    EXPECT_EQ(job.PrintableWidth(), 794 - 2 * kMargin);
    EXPECT_EQ(job.ScaleFactor(), 100) << "a printer at the screen's resolution takes the page as it is";
}

// Rows and one object, as a page record holds them (an object list of version 5).
Bytes WithObject(const std::vector<Row>& rows, const lect32::PageObject& object) {
    Bytes out = Content(rows);
    out.resize(out.size() - 2);  // the list's count of no objects
    Word(out, 1);
    const lect32::PageObject::Bytes record = object.Encode();
    out.insert(out.end(), record.begin(), record.begin() + lect32::PageObject::kStoredSize);
    Word(out, 0);  // no attribute slots
    Word(out, 0);  // no content
    return out;
}

// The box of a sheet's ink: left, top, right, bottom (inclusive); all -1 for a blank sheet.
RECT InkBox(const winplat::test::Image& sheet) {
    RECT box{-1, -1, -1, -1};
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            if ((sheet.at(x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
            if (box.top < 0) box = RECT{x, y, x, y};
            box = RECT{std::min<LONG>(box.left, x), box.top, std::max<LONG>(box.right, x), y};
        }
    }
    return box;
}

// An object on a page fitted to a 300-dpi printer takes the paper's dots per screen pixel: a
// button of 40 x 24 screen pixels with a black border (and no pictures) is 125 x 75 dots on the
// sheet and in the printed page's record, 300 / 96 of each side, and stands that far right of the
// sheet's and the page's margins.
TEST_F(PrintJobTest, AnObjectPrintsAtThePapersDotsPerScreenPixel) {
    constexpr int kPrinterDpi = 300;
    // The rows' colours (index 0) white on white, the border (index 1) black: the border is the
    // sheet's only ink.
    colours_.SetAll(std::vector<lect32::Rgb>{{255, 255, 255}, {0, 0, 0}});
    lect32::PageObject frame;
    frame.kind = static_cast<uint8_t>(lect32::ObjectKind::Button);
    frame.width = 40;
    frame.height = 24;
    frame.x = 32;
    frame.borderWidth = 2;
    frame.borderColour = 1;
    host_.pages[0] = lect32::PageContent{"Strana", lect32::PageStyle{}, WithObject({Row{Text("")}}, frame), {}};
    lect32::PageWindow& window = Open();
    ASSERT_TRUE(window.ShowPage(0, 0));
    ASSERT_EQ(window.View().GetPage().GetCount(), 1);
    printHost_.shown = &window;
    printHost_.pages = 1;
    job_ = std::make_unique<PrintJob>(printHost_, printing_);
    ASSERT_TRUE(job_->TakeDevice(PrinterAt(kPrinterDpi)));
    ASSERT_TRUE(job_->Begin("Zkouska"));
    ASSERT_TRUE(job_->PrintPage(0, 0, false));
    lect32::PageWindow* printing = lect32::PageWindowOf(job_->PrintingWindow());
    ASSERT_NE(printing, nullptr);
    const lect32::PageObject& printed = printing->View().GetPage().Object(0);
    EXPECT_EQ(printed.width, 125);
    EXPECT_EQ(printed.height, 75);
    ASSERT_TRUE(job_->End());
    const auto sheets = harness_.printedPages();
    ASSERT_EQ(sheets.size(), 1u);
    const RECT ink = InkBox(sheets[0]);
    ASSERT_GE(ink.left, 0) << "the border is on the sheet";
    EXPECT_EQ(ink.right - ink.left + 1, 125) << "the object's width on paper";
    EXPECT_EQ(ink.bottom - ink.top + 1, 75) << "the object's height on paper";
    EXPECT_EQ(ink.left, kPrinterDpi / 5 + (kPageMargin + 32) * kPrinterDpi / kDpi) << "the object's place on paper";
}

TEST(PrintJobUnits, MillimetresAndDotsInIntegerSteps) {
    struct Case {
        int dpi, mm, dots, backMm;
    };
    for (const Case c : {Case{300, 10, 118, 9}, Case{300, 254, 3000, 254}, Case{96, 25, 94, 24}, Case{600, 1, 23, 0}}) {
        SCOPED_TRACE(c.dpi);
        winplat::test::Harness h;
        FakePrintHost host;
        lect32::ReaderPrinting printing;
        PrintJob job(host, printing);
        ASSERT_TRUE(job.TakeDevice(PrinterAt(c.dpi)));
        EXPECT_EQ(job.MmToDevice(c.mm), c.dots);
        EXPECT_EQ(job.DeviceToMm(c.dots), c.backMm);
    }
}

// A long page runs over the sheets: the first sheet takes the rows below the page's top margin,
// every further sheet rows from its top; no sheet is left blank at the end.
TEST_F(PrintJobTest, ALongPageBreaksWhereTheRowsFillTheSheets) {
    Pages(1, 100);
    const int line = LineHeight();
    ASSERT_GT(line, 0);
    PrintJob& job = Begin();
    ASSERT_TRUE(job.PrintPage(0, 0, false));
    ASSERT_TRUE(job.End());
    const int firstSheetRows = (kPrintable - kPageMargin) / line;
    const int laterRows = kPrintable / line;
    const int expectedSheets = 1 + (100 - firstSheetRows + laterRows - 1) / laterRows;
    const auto printed = harness_.printedPages();
    ASSERT_EQ(static_cast<int>(printed.size()), expectedSheets);
    const auto first = InkRows(printed[0]);
    const auto second = InkRows(printed[1]);
    ASSERT_GE(first.first, 0);
    const int inkBelowRowTop = first.first - (kMargin + kPageMargin);
    EXPECT_GE(inkBelowRowTop, 0);
    EXPECT_LT(first.second, kMargin + kPageMargin + firstSheetRows * line) << "the first sheet ends after its last whole row";
    EXPECT_EQ(second.first, kMargin + inkBelowRowTop) << "the next row starts at the second sheet's top";
    EXPECT_LT(second.second, kMargin + laterRows * line);
    for (const auto& page : printed) EXPECT_GE(InkRows(page).first, 0) << "no blank sheet";
}

// After a page, the next one starts on a new sheet when less than an eighth of the paper is left
// below it (H - margin - end < H / 8), and goes on on the same sheet when exactly that is left.
TEST_F(PrintJobTest, APageEndingInTheLastEighthSendsTheNextToANewSheet) {
    Pages(2, 3);
    const int line = LineHeight();
    const int pageHeight = kPageMargin + 3 * line + kPageMargin;
    const int limit = kPaperHeight - kMargin - kPaperHeight / PrintJob::kEndRoomDivisor;  // the last end that stays
    struct Case {
        int end;
        int sheetsAfterSecond;
    };
    for (const Case c : {Case{limit, 0}, Case{limit + 1, 1}, Case{limit - 1, 0}}) {
        SCOPED_TRACE(c.end);
        PrintJob& job = Begin();
        job.SetPosition(c.end - pageHeight);
        ASSERT_TRUE(job.PrintPage(0, 0, false));
        EXPECT_EQ(job.Position(), c.sheetsAfterSecond ? 0 : c.end);
        ASSERT_TRUE(job.PrintPage(1, 0, false));
        EXPECT_EQ(job.SheetsPrinted(), c.sheetsAfterSecond);
        ASSERT_TRUE(job.End());
        job_.reset();
    }
}

// A page starts on a new sheet when less than a twelfth of the paper is left where it would start.
TEST_F(PrintJobTest, APageThatWouldStartInTheLastTwelfthStartsOnANewSheet) {
    Pages(2, 1);
    const int room = kPaperHeight / PrintJob::kStartRoomDivisor;
    struct Case {
        int left;
        int sheets;
    };
    for (const Case c : {Case{room - 1, 1}, Case{room, 0}, Case{room + 1, 0}}) {
        SCOPED_TRACE(c.left);
        PrintJob& job = Begin();
        ASSERT_TRUE(job.PrintPage(0, 0, false));
        job.SetPosition(kPrintable - c.left);
        ASSERT_TRUE(job.PrintPage(1, 0, false));
        EXPECT_EQ(job.SheetsPrinted(), c.sheets);
        ASSERT_TRUE(job.End());
        job_.reset();
    }
    const auto printed = harness_.printedPages();
    ASSERT_EQ(printed.size(), 4u);
    const auto moved = InkRows(printed[1]);
    EXPECT_LT(moved.first, kMargin + kPageMargin + LineHeight()) << "the moved page at the new sheet's top";
}

// The whole document: every page in order, on one sheet of continuous paper, or each on a sheet
// of its own with the option; never a blank sheet.
TEST_F(PrintJobTest, TheWholeDocumentOnContinuousPaperOrASheetEach) {
    Pages(3, 2);
    for (const uint8_t newSheet : {0, 1}) {
        SCOPED_TRACE(newSheet);
        options_.newSheet = newSheet;
        const size_t before = harness_.printedPages().size();
        PrintJob& job = Begin();
        ASSERT_TRUE(job.PrintContents(true));
        ASSERT_TRUE(job.End());
        const auto printed = harness_.printedPages();
        ASSERT_EQ(printed.size() - before, newSheet ? 3u : 1u);
        for (size_t i = before; i < printed.size(); ++i) EXPECT_GE(InkRows(printed[i]).first, 0);
        job_.reset();
    }
}

// The contents tree's pages come first, in its order (a page it names that cannot be shown is
// left out); then each page it does not reach. Page p holds p + 1 rows and each goes on a sheet of
// its own, so the sheets' ink tells the order: 2, 0, then 1 and 3.
TEST_F(PrintJobTest, TheWholeDocumentFollowsTheContentsTreeThenTheUnreachedPages) {
    for (int16_t page = 0; page < 4; ++page) {
        host_.pages[page] = lect32::PageContent{"Strana", lect32::PageStyle{}, Content(std::vector<Row>(page + 1, Row{Text("abc")})), {}};
    }
    lect32::PageWindow& window = Open();
    ASSERT_TRUE(window.ShowPage(0, 0));
    printHost_.shown = &window;
    printHost_.pages = 4;
    FakeContents contents;
    contents.pages = {{2, 0}, {0, 0}, {9, 0}};
    printHost_.contents = &contents;
    options_.newSheet = 1;
    PrintJob& job = Begin();
    ASSERT_TRUE(job.PrintContents(true));
    ASSERT_TRUE(job.End());
    const auto printed = harness_.printedPages();
    ASSERT_EQ(printed.size(), 4u);
    std::vector<int> rows;
    const int line = LineHeight();
    for (const auto& sheet : printed) {
        const auto ink = InkRows(sheet);
        rows.push_back((ink.second - ink.first) / line + 1);
    }
    EXPECT_EQ(rows, (std::vector<int>{3, 1, 2, 4}));
}

// The progress windows the reader's shell would show, as the reader's print host hands them on: what
// was asked of them, and a Stop pressed at a step of the test's choosing.
struct RecordingProgress : lect32::ProgressWindows {
    std::string text;
    int32_t maximum = -1;
    bool stoppable = false;
    std::vector<int32_t> steps;
    int ends = 0;
    int32_t stopAt = -1;
    void Begin(const std::string& t, int32_t m, bool s) override { text = t, maximum = m, stoppable = s; }
    bool Step(int32_t position) override {
        steps.push_back(position);
        return position == stopAt;
    }
    void End() override { ++ends; }
};

class PrintProgressTest : public PrintJobTest {
protected:
    void SetUp() override {
        PrintJobTest::SetUp();
        printHost_.progress = &progress_;
    }
    RecordingProgress progress_;
};

TEST_F(PrintProgressTest, TheWholeDocumentShowsItsProgressPageByPage) {
    Pages(3, 2);
    PrintJob& job = Begin();
    ASSERT_TRUE(job.PrintContents(true));
    ASSERT_TRUE(job.End());
    EXPECT_EQ(progress_.text, "Prob\xEDh\xE1 tisk dokumentu...");
    EXPECT_EQ(progress_.maximum, 3);
    EXPECT_TRUE(progress_.stoppable);
    EXPECT_EQ(progress_.steps, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(progress_.ends, 1);
}

TEST_F(PrintProgressTest, StopEndsTheRunAfterThePageBeingPrinted) {
    Pages(3, 2);
    FakeContents contents;
    contents.pages = {{1, 0}};
    printHost_.contents = &contents;
    options_.newSheet = 1;
    progress_.stopAt = 2;
    const size_t before = harness_.printedPages().size();
    PrintJob& job = Begin();
    winplat::testing::DebugCapture log;
    EXPECT_FALSE(job.PrintContents(true)) << "stopped";
    ASSERT_TRUE(job.End()) << "what was printed goes to the printer";
    EXPECT_EQ(progress_.steps, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(progress_.ends, 1) << "the window goes with the run";
    EXPECT_EQ(harness_.printedPages().size() - before, 2u) << "two sheets of the three";
}

TEST_F(PrintProgressTest, AContentsItemShowsItsOwnText) {
    Pages(2, 1);
    FakeContents contents;
    contents.pages = {{0, 0}, {1, 0}};
    printHost_.contents = &contents;
    PrintJob& job = Begin();
    ASSERT_TRUE(job.PrintContents(false));
    ASSERT_TRUE(job.End());
    EXPECT_EQ(progress_.text, "Prob\xEDh\xE1 tisk polo\x9Eky obsahu...");
    EXPECT_EQ(progress_.maximum, 2);
}

// The marked block alone: the two rows marked of five, on a sheet of their own; without a marked
// block nothing prints.
TEST_F(PrintJobTest, TheMarkedBlockPrintsAlone) {
    Pages(1, 5);
    const int line = LineHeight();
    PrintJob& job = Begin();
    EXPECT_FALSE(job.PrintSelectedBlock()) << "nothing is marked";
    printHost_.shown->View().SetSelection(1, 0, 2, 3, true);
    ASSERT_TRUE(job.PrintSelectedBlock());
    ASSERT_TRUE(job.End());
    const auto printed = harness_.printedPages();
    ASSERT_EQ(printed.size(), 1u);
    const auto ink = InkRows(printed[0]);
    ASSERT_GE(ink.first, 0);
    EXPECT_GT(ink.second - ink.first, line) << "two rows";
    EXPECT_LT(ink.second - ink.first, 2 * line) << "not three";
}

TEST(PrintPageEntries, EntriesAreReadWholeWithinTheBlock) {
    const std::vector<uint8_t> block = {1, 0, 0, 0x34, 0x12, 2, 9, 9};
    EXPECT_EQ(lect32::ReadPageEntries(block, 5), (std::vector<PrintedPageRef>{{1, 0}, {0x1234, 2}}));
    EXPECT_EQ(lect32::ReadPageEntries(block, 1), (std::vector<PrintedPageRef>{{1, 0}}));
    EXPECT_TRUE(lect32::ReadPageEntries({}, 3).empty());
}

// While the job runs text is measured for the printer, at its resolution and scale, colours that
// would vanish print black and backgrounds follow the option; afterwards all is the screen's again.
TEST_F(PrintJobTest, TheScreensResolutionComesBackAfterTheRun) {
    Pages(1, 1);
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed);
        printHost_.fixedResolution = fixed;
        options_.scale = 50;
        options_.ignoreBackgrounds = 1;
        lect32::TextPartsInForce().settings.resolution = 120;
        PrintJob& job = Begin();
        EXPECT_EQ(lect32::TextPartsInForce().settings.resolution, kDpi / 2);
        EXPECT_EQ(lect32::TextPartsInForce().settings.printDevice, job.Device());
        EXPECT_EQ(printing_.running, &job);
        EXPECT_EQ(lect32::StorePartsInForce().printing.printing, 1);
        EXPECT_EQ(lect32::StorePartsInForce().printing.ignoreBackgrounds, 1);
        ASSERT_TRUE(job.End());
        EXPECT_EQ(lect32::TextPartsInForce().settings.resolution, 96) << "the screen's, not what was set before";
        EXPECT_EQ(lect32::TextPartsInForce().settings.printDevice, nullptr);
        EXPECT_EQ(printing_.running, nullptr);
        EXPECT_EQ(lect32::StorePartsInForce().printing.printing, 0);
        EXPECT_EQ(lect32::StorePartsInForce().printing.ignoreBackgrounds, 0);
        job_.reset();
    }
}

// A document that forbids printing: the message, and no dialog, no job.
TEST_F(PrintJobTest, ADocumentThatForbidsPrintingIsRefusedWithItsMessage) {
    Pages(1, 1);
    printHost_.allowed = false;
    harness_.answerMessageBox("Tisk nen\xED u tohoto dokumentu povolen.", IDOK);
    EXPECT_EQ(lect32::PrintDocument(printHost_, printing_), 0);
    EXPECT_EQ(harness_.answersQueued(), 0u);
    EXPECT_TRUE(harness_.printedPages().empty());
}

// A cancelled dialog leaves nothing started: no page, no job, the screen's resolution.
TEST_F(PrintJobTest, ACancelledDialogStartsNothing) {
    Pages(1, 1);
    harness_.expectCommonDialog("PrintDlg").press(IDCANCEL);
    EXPECT_EQ(lect32::PrintDocument(printHost_, printing_), 0);
    EXPECT_TRUE(harness_.printedPages().empty());
    EXPECT_EQ(printing_.running, nullptr);
    EXPECT_EQ(lect32::TextPartsInForce().settings.resolution, 96);
    EXPECT_EQ(lect32::StorePartsInForce().printing.printing, 0);
}

// The current page printed through the print command, on the printer the dialog offers.
TEST_F(PrintJobTest, ThePrintCommandPrintsTheCurrentPage) {
    Pages(2, 2);
    harness_.expectCommonDialog("PrintDlg").press(IDOK);
    EXPECT_EQ(lect32::PrintDocument(printHost_, printing_), 1);
    const auto printed = harness_.printedPages();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_GE(InkRows(printed[0]).first, 0);
}

// The scale typed in the dialog is held to 10..500 %.
TEST_F(PrintJobTest, TheDialogHoldsTheScaleBetweenTenAndFiveHundred) {
    Pages(1, 1);
    struct Case {
        const char* typed;
        int16_t scale;
        int factor;  // percent of the screen's page on the 300-dpi paper: 300 x scale / 100 over 96
    };
    for (const Case c : {Case{"5", 10, 31}, Case{"9", 10, 31}, Case{"10", 10, 31}, Case{"11", 11, 34},
                         Case{"499", 499, 1559}, Case{"500", 500, 1563}, Case{"501", 500, 1563}, Case{"900", 500, 1563},
                         Case{"x", 10, 31}}) {
        SCOPED_TRACE(c.typed);
        options_.scale = 100;
        harness_.expectCommonDialog("PrintDlg").type(lect32::kPrintScaleEdit, c.typed).press(IDOK);
        PrintJob job(printHost_, printing_);
        ASSERT_TRUE(job.RunDialog(host_.main, 0));
        EXPECT_EQ(options_.scale, c.scale);
        EXPECT_EQ(job.Scale(), c.scale);
        EXPECT_EQ(job.PaperResolution(), 3 * c.scale) << "the dialog's printer prints at 300 dpi";
        EXPECT_EQ(job.ScaleFactor(), c.factor) << "against the screen's 96 dpi";
    }
}

// What the dialog offers for what the reader has: the choices it cannot print are disabled and
// the choice moves to one it can; the check boxes and the range come back on OK.
TEST_F(PrintJobTest, TheDialogDisablesWhatCannotBePrinted) {
    Pages(1, 1);
    using F = PrintOptions;
    struct Case {
        uint8_t flags;
        std::vector<bool> enabled;  // 3001 .. 3004
        int checked;
    };
    const Case cases[] = {
        {0, {true, true, true, true}, 3001},
        {F::kNoCurrentPage, {false, true, true, true}, 3002},
        {F::kNoContentsItem, {true, false, true, true}, 3001},
        {F::kNoCurrentPage | F::kNoContentsItem, {false, false, true, true}, 3003},
        {F::kNoMarkedBlock, {true, true, true, false}, 3001},
        {F::kTextObject, {false, false, false, false}, 3001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        std::vector<bool> enabled;
        int checked = 0;
        harness_.expectCommonDialog("PrintDlg")
            .call([&](HWND dialog) {
                for (int id = lect32::kPrintPageRadio; id <= lect32::kPrintBlockRadio; ++id) {
                    enabled.push_back(IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE);
                    if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) checked = checked ? -1 : id;
                }
            })
            .press(IDOK);
        PrintJob job(printHost_, printing_);
        ASSERT_TRUE(job.RunDialog(host_.main, c.flags));
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(options_.range, c.checked - lect32::kPrintPageRadio + 1);
    }
}

TEST_F(PrintJobTest, TheDialogShowsAndReadsBackTheOptions) {
    Pages(1, 1);
    options_.scale = 75;
    options_.newSheet = 1;
    std::string scale;
    bool newSheet = false, noBackgrounds = true;
    RECT frame{};
    harness_.expectCommonDialog("PrintDlg")
        .call([&](HWND dialog) {
            GetWindowRect(dialog, &frame);
            char text[32] = {};
            GetDlgItemTextA(dialog, lect32::kPrintScaleEdit, text, sizeof text);
            scale = text;
            newSheet = IsDlgButtonChecked(dialog, lect32::kPrintNewSheetCheck) == BST_CHECKED;
            noBackgrounds = IsDlgButtonChecked(dialog, lect32::kPrintNoBackgroundsCheck) == BST_CHECKED;
        })
        .check(lect32::kPrintNoBackgroundsCheck)
        .check(lect32::kPrintDocumentRadio)
        .press(IDOK);
    PrintJob job(printHost_, printing_);
    ASSERT_TRUE(job.RunDialog(host_.main, 0));
    EXPECT_EQ(scale, "75");
    EXPECT_TRUE(newSheet);
    EXPECT_FALSE(noBackgrounds);
    EXPECT_EQ(options_.ignoreBackgrounds, 1);
    EXPECT_EQ(options_.newSheet, 1);
    EXPECT_EQ(options_.range, PrintOptions::kWholeDocument);
    // Where the reader's other dialogs open, not at the template's place at the owner's corner.
    EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2);
    EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2);
}

// The reader's sound player with a page's background sound, and pages to print with sounds of
// their own (or none): the shown page's music must go on through a print run.
class PrintJobSoundTest : public PrintJobTest {
protected:
    void TearDown() override {
        page_.sounds.Close();
        media_test::forgetSounds();
        PrintJobTest::TearDown();
    }
    int16_t Sound(const std::string& name) { return media_test::sound(folder_, name, 5000); }
    // Page 'page' of three rows whose background sound is 'sound' (-1: none).
    void AddPage(int16_t page, int16_t sound) {
        lect32::PageStyle style;
        if (sound >= 0) {
            style.flags = lect32::PageStyle::kGroup40;
            style.group40Word = sound;
            style.group40Byte = 1;
        }
        host_.pages[page] = lect32::PageContent{"Strana", style, Content(std::vector<Row>(3, Row{Text("abc")})), {}};
    }

    winplat::testing::VirtualMedia media_;
    vazazi_test::ScratchFolder folder_;
};

// Printing shows each printed page in a window of its own; that window plays nothing: the
// reader's background sound is neither replaced, restarted nor stopped, and no device is told
// anything while the pages print.
TEST_F(PrintJobSoundTest, PrintingLeavesTheReadersBackgroundSoundAlone) {
    const int16_t music = Sound("hudba.wav");
    const int16_t other = Sound("jina.wav");
    struct Case {
        const char* what;
        int16_t shown;
        std::vector<int16_t> printed;
    };
    const std::vector<Case> cases{
        {"another sound printed", music, {other}},
        {"a silent page printed", music, {-1}},
        {"the same sound printed", music, {music}},
        {"sounds printed while the shown page is silent", -1, {other, music}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddPage(0, c.shown);
        for (size_t i = 0; i < c.printed.size(); ++i) AddPage(static_cast<int16_t>(i + 1), c.printed[i]);
        lect32::PageWindow& window = Open();
        ASSERT_TRUE(window.ShowPage(0, 0));
        printHost_.shown = &window;
        printHost_.pages = static_cast<int>(c.printed.size()) + 1;
        lect32::MciDevice& background = page_.sounds.device(3);
        ASSERT_EQ(background.mediaIndex(), c.shown);
        ASSERT_EQ(background.IsPlaying(), c.shown >= 0);
        const std::vector<std::string> before = media_.log();
        PrintJob& job = Begin();
        for (size_t i = 0; i < c.printed.size(); ++i) EXPECT_TRUE(job.PrintPage(static_cast<int16_t>(i + 1), 0, false));
        EXPECT_TRUE(job.End());
        job_.reset();
        EXPECT_EQ(media_.log(), before) << "no sound device was told anything";
        EXPECT_EQ(background.mediaIndex(), c.shown);
        EXPECT_EQ(background.IsPlaying(), c.shown >= 0);
        EXPECT_EQ(window.Params().page.sounds, &page_.sounds) << "the shown window keeps the reader's player";
        DestroyWindow(window_);
        window_ = nullptr;
        page_.sounds.Close();
        media_.clear();
    }
}

}  // namespace
}  // namespace page_window_test
