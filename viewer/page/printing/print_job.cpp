#include "page/printing/print_job.h"

#include <algorithm>
#include <cstring>

#include "page/printing/print_settings.h"
#include "page/window/document_pages.h"
#include "store/system/store_parts.h"
#include "store/strings/text_slots.h"
#include "text/colour_math.h"
#include "text/font_cache.h"
#include "text/progress_windows.h"
#include "text/text_formatter.h"
#include "text/text_parts.h"
#include "winplat/byte_reader.h"
#include "winplat/base.h"
#include "winplat/commdlg.h"
#include "winplat/dialogs.h"
#include "winplat/draw.h"
#include "winplat/gdi.h"
#include "winplat/module.h"
#include "winplat/owners.h"
#include "winplat/print.h"
#include "winplat/refusal.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: printing");

// The contents tree writes its pages into a block of this many bytes.
constexpr size_t kContentsBlockSize = 50000;
// Messages let through before a long run starts, so that the progress window shows.
constexpr int kMessagesBeforeRun = 5;
constexpr int kScreenResolutionFixed = 96;
// The screen's layout of a page for its lines runs on one sheet no page fills.
constexpr int32_t kUnbrokenSheetHeight = INT32_MAX / 4;
constexpr int kPrintingContentsItemText = 14;
constexpr int kPrintingDocumentText = 15;
constexpr char kDataType[] = "Lectern";
constexpr char kNoContentsText[] = "Dokument zatím nemá obsah, jehož položky by se daly tisknout.";
constexpr char kNoContentsCaption[] = "Tisk";

// The fonts made for the last device go, those of the printing view's text parts (the parts of
// the page window on screen).
void ForgetFonts(TextParts& text) {
    text.formatter.ReleaseFonts();
    text.textFonts.Clear();
}

int ScreenResolution() {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kScreenResolutionFixed;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kScreenResolutionFixed;
}

void LetMessagesThrough() {
    MSG message;
    for (int i = 0; i < kMessagesBeforeRun && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool WidthIsFixed(const PageStyle& style) { return style.widthMode == 1; }

// The printing state of the reader whose pages are printed (none for pages made without the
// reader's store parts): what the backgrounds and text colours of its pages read while paper is
// drawn on.
void printJobSetFlags(const PageServices& page, bool printing, bool ignoreBackgrounds) {
    if (!page.store) return;
    page.store->printing.printing = printing ? 1 : 0;
    page.store->printing.ignoreBackgrounds = ignoreBackgrounds ? 1 : 0;
}

void printJobSetPrinting(const PageServices& page, bool printing) {
    if (page.store) page.store->printing.printing = printing ? 1 : 0;
}

}  // namespace

std::vector<PrintedPageRef> ReadPageEntries(std::span<const uint8_t> block, size_t count) {
    std::vector<PrintedPageRef> pages;
    winplat::ByteReader in(block);
    for (size_t i = 0; i < count && in.has(ContentsPages::kEntrySize); ++i) {
        PrintedPageRef entry;
        entry.page = in.u16();
        entry.document = in.u8();
        pages.push_back(entry);
    }
    return pages;
}

// The sheets of the job: a sheet the document view or a table ends is ended on the printer.
class PrintJob::Sheets final : public PrintSheets {
public:
    Sheets(PrintJob& job, int32_t height) : PrintSheets(job.printer_.get(), height), job_(job) {}

protected:
    void ejectSheet() override { job_.turnSheet(); }

private:
    PrintJob& job_;
};

// The printing page window reads pages as the page window on screen does, but is no page window
// of the reader's list: it never becomes the current one. A page of another linked document is laid
// out and painted with that document active (its styles, colours and fonts); the reader is not
// told, and the document active before the job is active again when it ends.
class PrintJob::WindowHost final : public PageWindowHost {
public:
    WindowHost(PageWindowHost& shown, const DocumentActivation* activation)
        : shown_(shown), activation_(switches(activation) ? activation : nullptr),
          before_(activation_ ? activation_->active() : int8_t{0}) {}
    bool ReadPage(int16_t page, uint8_t document, PageContent& out) override { return shown_.ReadPage(page, document, out); }
    PageStyle DefaultStyle(uint8_t document) override { return shown_.DefaultStyle(document); }
    uint8_t ResolveMember(uint8_t document, uint8_t link) override { return shown_.ResolveMember(document, link); }
    HWND MainWindow() override { return shown_.MainWindow(); }
    bool CopyAllowed(uint8_t document) override { return shown_.CopyAllowed(document); }
    void ActivateDocument(uint8_t document) override {
        if (document != DocumentPages::kActiveMember) activate(static_cast<int8_t>(document));
    }
    void RestoreActive() { activate(before_); }

private:
    static bool switches(const DocumentActivation* a) { return a && a->active && a->activate; }
    void activate(int8_t member) {
        if (activation_ && activation_->active() != member) activation_->activate(member);
    }

    PageWindowHost& shown_;
    const DocumentActivation* activation_;
    int8_t before_;
};

PrintJob::PrintJob(PrintHost& host, ReaderPrinting& printing)
    : host_(host), printing_(printing), options_(printing.options) {}

PrintJob::~PrintJob() {
    if (begun_) End();
}

bool PrintJob::RunDialog(HWND owner, uint8_t inputFlags) {
    options_.inputFlags = inputFlags;
    const winplat::GlobalBlock dialogTemplate = LoadPrintDialogTemplate();
    if (!dialogTemplate.get()) return refuse(false, "the print dialog's template cannot be loaded");
    PrinterSetup& setup = printing_.setup;
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.hDevMode = setup.DevMode();
    dialog.hDevNames = setup.DevNames();
    dialog.Flags = PD_RETURNDC | PD_ENABLEPRINTHOOK | PD_ENABLEPRINTTEMPLATEHANDLE;
    dialog.nCopies = 1;
    dialog.lCustData = reinterpret_cast<LPARAM>(&options_);
    dialog.lpfnPrintHook = PrintDialogHook;
    dialog.hPrintTemplate = dialogTemplate.get();
    const BOOL chosen = PrintDlgA(&dialog);
    setup.Keep(dialog.hDevMode, dialog.hDevNames);
    if (!chosen) {
        winplat::MemoryDc unused(dialog.hDC);
        return false;
    }
    return TakeDevice(dialog.hDC);
}

bool PrintJob::TakeDevice(HDC page) {
    if (page != printer_.get()) printer_.reset(page);
    if (!page) return refuse(false, "no printer's page");
    paperWidth_ = GetDeviceCaps(printer(), HORZRES);
    paperHeight_ = GetDeviceCaps(printer(), VERTRES);
    resolution_ = GetDeviceCaps(printer(), LOGPIXELSX);
    margin_ = resolution_ / kMarginDivisor;
    printableWidth_ = paperWidth_ - 2 * margin_;
    printableHeight_ = paperHeight_ - 2 * margin_;
    scale_ = ClampPrintScale(options_.scale);
    takeScale(GetDeviceCaps(printer(), LOGPIXELSY));
    if (resolution_ <= 0 || paperResolution_ <= 0 || printableWidth_ <= 0 || printableHeight_ <= 0) {
        return refuse(false, "the printer's page has no room inside its margins");
    }
    // A page laid out wider than a 16-bit page width holds could not be placed.
    printableWidth_ = std::min(printableWidth_, int{INT16_MAX});
    sheets_ = std::make_unique<Sheets>(*this, printableHeight_);
    return true;
}

bool PrintJob::makePrintingWindow() {
    PageWindow* shown = host_.CurrentPageWindow();
    if (!shown || !shown->Host()) return refuse(false, "no page window to print pages alike");
    if (!RegisterPageWindowClass()) return refuse(false, "the page window class cannot be registered");
    windowParams_ = shown->Params();
    windowHost_ = std::make_unique<WindowHost>(*shown->Host(), windowParams_.page.activation);
    windowParams_.host = windowHost_.get();
    // The view answers as in a reader of one document: it must not become the pane with the keys.
    windowParams_.input = nullptr;
    // The pages printed are the job's alone: they select no contents item, fill no keyword or
    // relation pane and tell the notes nothing (the window keeps their lists itself); they neither
    // restart the reader's timed page change nor reset the link chosen with Tab; and their views
    // are no windows of the reader's tool tip, popups, links or cursors.
    windowParams_.panes = nullptr;
    PageServices& page = windowParams_.page;
    page.timedTicks = nullptr;
    page.linkStep = nullptr;
    page.tips = nullptr;
    page.popups = nullptr;
    page.navigation = nullptr;
    page.cursors = nullptr;
    page.textObjectPrinter = nullptr;
    // Printing plays nothing: the reader's background sound goes on as it was, whatever the
    // printed pages name, and no media object started for the paper closes the reader's player.
    page.sounds = nullptr;
    page.objectSounds = nullptr;
    // Without an owner: the page's name must not become another window's caption.
    window_ = CreateWindowExA(0, "LCNPAGE", "", WS_POPUP, 0, 0, printableWidth_, printableHeight_, nullptr, nullptr,
                              GetModuleHandleA(nullptr), &windowParams_);
    if (!window_) return refuse(false, "the page window for printing cannot be made");
    return true;
}

bool PrintJob::Begin(const std::string& title) {
    if (!printer() || !sheets_) return refuse(false, "no printer chosen");
    if (begun_) return refuse(false, "the job is printing already");
    if (!makePrintingWindow()) return false;
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = title.c_str();
    info.lpszDatatype = kDataType;
    if (StartDocA(printer(), &info) <= 0) {
        DestroyWindow(window_);
        window_ = nullptr;
        return refuse(false, "the printer does not start the document");
    }
    begun_ = true;
    printing_.running = this;
    ForgetFonts(text());
    text().settings.printDevice = printer();
    printJobSetFlags(windowParams_.page, true, options_.ignoreBackgrounds);
    // Text is measured and drawn at the printer's resolution, at the job's scale.
    text().settings.resolution = static_cast<int16_t>(paperResolution_);
    if (StartPage(printer()) <= 0) failed_ = true;
    placeOrigin();
    sheets_->SetPrintedOffset(0);
    return true;
}

bool PrintJob::End() {
    if (!begun_) return false;
    if (EndPage(printer()) <= 0) failed_ = true;
    ++sheetsPrinted_;
    if (EndDoc(printer()) <= 0) failed_ = true;
    printer_.reset();
    begun_ = false;
    if (window_) DestroyWindow(window_);
    window_ = nullptr;
    if (windowHost_) windowHost_->RestoreActive();
    restoreScreen();
    return !failed_;
}

void PrintJob::restoreScreen() {
    printing_.running = nullptr;
    text().settings.printDevice = nullptr;
    printJobSetFlags(windowParams_.page, false, false);
    text().settings.resolution =
        static_cast<int16_t>(host_.FixedResolution() ? kScreenResolutionFixed : ScreenResolution());
    ForgetFonts(text());
    // The page on screen is laid out again with the screen's fonts; its objects keep what they
    // show (a media object its window), as printing never touched them.
    if (PageWindow* shown = host_.CurrentPageWindow()) {
        shown->View().Layout(nullptr);
        if (shown->ViewWindow()) InvalidateRect(shown->ViewWindow(), nullptr, FALSE);
    }
}

TextParts& PrintJob::text() { return HandedTextParts(windowParams_.view.text); }

int32_t PrintJob::Position() const { return sheets_ ? sheets_->PrintedOffset() : 0; }

void PrintJob::SetPosition(int32_t position) {
    if (sheets_) sheets_->SetPrintedOffset(std::clamp(position, 0, printableHeight_));
}

void PrintJob::placeOrigin() { SetViewportOrgEx(printer(), margin_, margin_, nullptr); }

void PrintJob::turnSheet() {
    if (EndPage(printer()) <= 0) failed_ = true;
    ++sheetsPrinted_;
    if (StartPage(printer()) <= 0) failed_ = true;
    placeOrigin();
    sheetUsed_ = false;
}

void PrintJob::settleSheet() {
    if (!sheetWanted_) return;
    sheetWanted_ = false;
    turnSheet();
}

void PrintJob::BreakPage(bool newSheet) {
    if (sheets_) sheets_->SetPrintedOffset(0);
    // A sheet with nothing on it is not ended: no blank sheets between pages or at the end.
    if (newSheet && sheetUsed_) sheetWanted_ = true;
}

// The paper takes the screen's page at the ratio of the two text resolutions: the text is laid out
// at the printer's (at the job's scale), so every length the screen measures in its pixels (an
// object's box and place, a margin, an indent, a rule) is multiplied by paper / screen dots per
// inch and lands where the text around it does. Line widths follow the same ratio: a rule or a
// border keeps the thickness it has beside the text on a screen at 100 % (1 pixel at 96 dpi is
// about 0.26 mm), times the job's scale, and one that shows stays at least a device dot.
void PrintJob::takeScale(int paperDotsPerInch) {
    screenResolution_ = host_.FixedResolution() ? kScreenResolutionFixed : ScreenResolution();
    paperResolution_ = MulDiv(paperDotsPerInch, scale_, 100);
    scaleFactor_ = MulDiv(paperResolution_, 100, screenResolution_);
}

int16_t PrintJob::ToPaper(int16_t screenLength) const {
    const int64_t length = int64_t{screenLength} * paperResolution_ / std::max(screenResolution_, 1);
    return static_cast<int16_t>(std::clamp<int64_t>(length, INT16_MIN, INT16_MAX));
}

void PrintJob::measureOn(bool screen) {
    ForgetFonts(text());
    text().settings.printDevice = screen ? nullptr : printer();
    printJobSetPrinting(windowParams_.page, !screen);
    text().settings.resolution = static_cast<int16_t>(screen ? screenResolution_ : paperResolution_);
}

// On paper a font's widths are not the screen's times the ratio of the two resolutions: each size
// rounds to whole dots and its glyphs fit each grid of their own. A row measured on paper could
// break into fewer or more lines than on screen, and what follows it move beside an object the
// screen has it below (or the other way round). So the page is laid out on the screen first, as
// wide as the paper's printable width there, and the paper keeps those lines.
void PrintJob::keepScreenLines(PageWindow& window) {
    RichTextObject& view = window.View();
    PageStyle style = window.CurrentStyle();
    if (!WidthIsFixed(style))
        style.width = static_cast<int16_t>(int64_t{printableWidth_} * screenResolution_ / std::max(paperResolution_, 1));
    const winplat::BorrowedDc screen(nullptr);
    if (!screen) return refuse.log("no screen to lay the page out on first: its lines break at the paper's measure");
    measureOn(true);
    view.SetPageStyle(style);
    PrintSheets oneSheet(nullptr, kUnbrokenSheetHeight);
    view.LayoutForPrint(screen.get(), oneSheet, style.width);
    std::vector<std::vector<uint16_t>> lengths = view.LineLengths();
    view.EndPrint();
    measureOn(false);
    view.KeepLineLengths(std::move(lengths));
}

void PrintJob::fitPageToPaper(PageWindow& window) {
    RichTextObject& view = window.View();
    PageStyle style = window.CurrentStyle();
    style.margins = {ToPaper(style.margins.left), ToPaper(style.margins.top), ToPaper(style.margins.right),
                     ToPaper(style.margins.bottom)};
    style.width = WidthIsFixed(style) ? ToPaper(window.CurrentStyle().width) : static_cast<int16_t>(printableWidth_);
    // Every page is loaded afresh for printing: its objects are scaled once, with the rows; the
    // rows' geometry by the ratio in whole percent, the objects by the exact ratio.
    view.SetZoom(static_cast<uint16_t>(scaleFactor_), 100,
                 ObjectScale{static_cast<uint16_t>(paperResolution_), static_cast<uint16_t>(screenResolution_)});
    view.SetPageStyle(style);
    Page& page = view.GetPage();
    PaintSetup setup = page.GetPaintSetup();
    setup.print = PrintBand{true, 0, 0, ObjectScale{static_cast<uint16_t>(paperResolution_),
                                                    static_cast<uint16_t>(screenResolution_)}};
    page.SetPaintSetup(setup);
    Banner& banner = window.GetBanner();
    banner.SetStyle(style);
    banner.SetWidth(style.width);
    banner.SetZoom(static_cast<int16_t>(scaleFactor_), 100);
}

bool PrintJob::printShownPage() {
    PageWindow* shown = PageWindowOf(window_);
    if (!shown) return refuse(false, "the page window for printing has no page object");
    PageWindow& window = *shown;
    RichTextObject& view = window.View();
    const int16_t bottomMargin = view.Style().BottomMargin();
    if (Position() > 0 && printableHeight_ - Position() < paperHeight_ / kStartRoomDivisor) BreakPage(true);
    settleSheet();
    sheetUsed_ = true;
    Banner& banner = window.GetBanner();
    if (const int16_t head = banner.Measure(printer()); head > 0) {
        banner.Paint(printer(), 0, Position());
        sheets_->SetPrintedOffset(Position() + head);
    }
    view.LayoutForPrint(printer(), *sheets_, view.Style().width);
    view.PrintRows(printer());
    view.EndPrint();
    if (Position() > 0) sheetUsed_ = true;
    const int32_t after = Position() + bottomMargin;
    sheets_->SetPrintedOffset(after);
    if (paperHeight_ - margin_ - after < paperHeight_ / kEndRoomDivisor) BreakPage(true);
    return true;
}

bool PrintJob::PrintPage(int16_t page, uint8_t document, bool newSheet) {
    if (!begun_ || !window_) return refuse(false, "no document is being printed");
    PageWindow* window = PageWindowOf(window_);
    if (!window) return refuse(false, "the page window for printing has no page object");
    if (page != -1 && !window->ShowPage(page, document)) {
        return refuse(false, "page " + std::to_string(page) + " of document " + std::to_string(document) +
                                 " cannot be shown; it is left out");
    }
    if (newSheet) BreakPage(true);
    keepScreenLines(*window);
    fitPageToPaper(*window);
    return printShownPage();
}

bool PrintJob::printPageList(const std::vector<PrintedPageRef>& pages, int& done, ProgressShown& progress) {
    for (const PrintedPageRef& entry : pages) {
        PrintPage(static_cast<int16_t>(entry.page), entry.document, done > 0 && options_.newSheet);
        if (progress.Step(++done)) return refuse(false, "stopped after " + std::to_string(done) + " pages");
    }
    return true;
}

bool PrintJob::PrintContents(bool wholeDocument) {
    ContentsPages* tree = host_.Contents();
    if (!tree && !wholeDocument) {
        MessageBoxA(host_.MainWindow(), kNoContentsText, kNoContentsCaption, MB_ICONINFORMATION);
        return refuse(false, "the reader has no contents tree whose item could be printed");
    }
    std::vector<PrintedPageRef> listed;
    if (tree) {
        std::vector<uint8_t> block(kContentsBlockSize);
        const size_t count = tree->CollectPages(wholeDocument ? ContentsPages::kWholeTree : ContentsPages::kCurrentItem, block);
        listed = ReadPageEntries(block, count);
    }
    std::vector<PrintedPageRef> unreached;
    if (wholeDocument) {
        for (uint8_t member = 0; member < host_.MemberCount(); ++member) {
            const int count = std::clamp(host_.PageCount(member), 0, int{UINT16_MAX} + 1);
            std::vector<bool> reached(static_cast<size_t>(count), false);
            for (const PrintedPageRef& entry : listed) {
                if (entry.document == member && entry.page < count) reached[entry.page] = true;
            }
            for (int page = 0; page < count; ++page) {
                if (!reached[static_cast<size_t>(page)]) unreached.push_back({static_cast<uint16_t>(page), member});
            }
        }
    }
    const int total = static_cast<int>(listed.size() + unreached.size());
    const HCURSOR before = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    bool whole = false;
    {
        ProgressShown progress(host_.Progress(),
                               LoadLocalizedText(host_.Store(), wholeDocument ? kPrintingDocumentText : kPrintingContentsItemText),
                               total, true);
        LetMessagesThrough();
        int done = 0;
        whole = printPageList(listed, done, progress) && printPageList(unreached, done, progress);
    }
    SetCursor(before);
    return whole;
}

bool PrintJob::PrintSelectedBlock() {
    PageWindow* shown = host_.CurrentPageWindow();
    if (!shown) return refuse(false, "no page window holds a marked block");
    const DocumentView::Selection& marked = shown->View().GetSelection();
    if (!marked.active || (marked.startRow == marked.endRow && marked.startPos == marked.endPos)) {
        return refuse(false, "the page holds no marked block");
    }
    RichTextObject block(windowParams_.page, windowParams_.view, nullptr);
    if (!block.CopyRangeFrom(shown->View(), marked.startRow, marked.startPos, marked.endRow, marked.endPos)) {
        return refuse(false, "the marked block cannot be copied for printing");
    }
    return PrintTextObject(block);
}

bool PrintJob::PrintTextObject(RichTextObject& object) {
    PageWindow* window = window_ ? PageWindowOf(window_) : nullptr;
    if (!begun_ || !window) return refuse(false, "no document is being printed");
    if (object.AppendContentTo(window->View()) == 0) return refuse(false, "the text cannot be taken for printing");
    return PrintPage(-1, 0, false);
}

}  // namespace lect32
