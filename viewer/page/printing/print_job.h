// One print run: the printer's page from the print dialog, its geometry, and the pages laid out
// again for it and printed one after the other on continuous paper. A page starts a new sheet
// when the options ask for it or when too little of the sheet is left; the document view breaks
// its rows and tables over the sheets on its own (PrintSheets).
//
// While a job runs it is its reader's running one (ReaderPrinting::running): text is measured and drawn for its
// printer, at its resolution, and text colours that would vanish on white paper print black.
//
// Pages are shown for printing in a hidden page window of their own, made like the current page
// window, so what is on screen stays as it is.
#ifndef LECT32_PAGE_PRINT_JOB_H
#define LECT32_PAGE_PRINT_JOB_H

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "page/window/page_window.h"
#include "page/printing/print_options.h"
#include "page/printing/print_settings.h"
#include "page/layout/print_sheets.h"
#include "winplat/owners.h"
#include "winplat/types.h"

namespace lect32 {

class ProgressShown;
struct StoreParts;
class ProgressWindows;

// A page of the linked documents, as the contents tree lists them.
struct PrintedPageRef {
    uint16_t page = 0;
    uint8_t document = 0;
    bool operator==(const PrintedPageRef&) const = default;
};

// The pages under the contents tree's items, for printing a contents item or the whole
// document. The contents tree fills it in; until then the reader has none.
class ContentsPages {
public:
    static constexpr size_t kEntrySize = 3;  // u16 page, byte document
    static constexpr uint16_t kCurrentItem = 0xFFFF;
    static constexpr uint16_t kWholeTree = 0xFFFE;
    virtual ~ContentsPages() = default;
    // Whether an item of the tree is the current one.
    virtual bool HasCurrentItem() const = 0;
    // Writes the pages of the current item with its sub-items (kCurrentItem) or of the whole tree
    // (kWholeTree), in tree order, as entries of kEntrySize bytes into 'block', never past its
    // end; returns how many it wrote.
    virtual size_t CollectPages(uint16_t mode, std::span<uint8_t> block) = 0;
};

// The entries a contents tree wrote, read back; entries past 'count' or past the block are not.
std::vector<PrintedPageRef> ReadPageEntries(std::span<const uint8_t> block, size_t count);

// What printing asks of the reader around the page layer. The defaults answer as a reader of one
// document without popups or contents tree. A run over many pages shows the reader's progress
// window (text/progress_windows.h), whose Stop ends it after the page being printed.
class PrintHost {
public:
    virtual ~PrintHost() = default;
    // Whether the active document allows printing.
    virtual bool PrintAllowed() = 0;
    // The owner of the print dialog and of the messages.
    virtual HWND MainWindow() = 0;
    // The page window on screen; null when none shows a page.
    virtual PageWindow* CurrentPageWindow() = 0;
    // The title of the main document (linked document 0), the print job's name.
    virtual std::string JobTitle() = 0;
    // The reader's store, whose language the messages and the progress speak.
    virtual StoreParts& Store() = 0;
    // Pages of member 'document' are numbered 0 .. PageCount - 1.
    virtual int PageCount(uint8_t document) = 0;
    virtual uint8_t MemberCount() { return 1; }
    // The open popups go, the top one's page becoming the page shown; nothing without popups.
    virtual void ClosePopups() {}
    // The contents tree's pages; null while the reader has no contents tree.
    virtual ContentsPages* Contents() { return nullptr; }
    // The viewer's fixed-resolution setting: text is laid out at 96 dots per inch on screen.
    virtual bool FixedResolution() { return false; }
    // The reader's progress windows, which a run over many pages shows; null: nothing shows.
    virtual ProgressWindows* Progress() { return nullptr; }
};

class PrintJob;

// What one reader keeps for printing: the choices of the last print dialog, the printer's
// settings the dialogs handed back, and the job printing now (null: none). The reader's context
// keeps one (page/page_parts.h).
struct ReaderPrinting {
    PrintOptions options;
    PrinterSetup setup;
    PrintJob* running = nullptr;
};

class PrintJob {
public:
    // The share of the paper's height that must be left for a page to start on a sheet, and for
    // the next one to start on it after a page ends: a twelfth, an eighth.
    static constexpr int kStartRoomDivisor = 12;
    static constexpr int kEndRoomDivisor = 8;
    // The printer's margins are a fifth of an inch on every side.
    static constexpr int kMarginDivisor = 5;

    // Runs with the reader's options and printer settings, and is its running job from Begin to End.
    PrintJob(PrintHost& host, ReaderPrinting& printing);
    // A job still running is ended: its document closed, its output files with it.
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // The print dialog with the reader's template and hook; false when it was cancelled or
    // failed, with nothing started.
    bool RunDialog(HWND owner, uint8_t inputFlags);
    // Takes the printer's page (owned from now on) and its geometry at the options' scale.
    bool TakeDevice(HDC page);
    // Starts the document on the printer (its name 'title') and makes the job the current one;
    // false when the printer refuses it or no page window can be made for printing.
    bool Begin(const std::string& title);
    // Prints the last sheet, ends the document and deletes the printer's page, whatever failed
    // before; text goes back to the screen's resolution and the page on screen is laid out again.
    // True when the printer took every page.
    bool End();

    // A new sheet when 'newSheet' (taken only once something is printed on the current one);
    // the position goes back to the sheet's top either way.
    void BreakPage(bool newSheet);
    // Page 'page' of 'document' (page -1: what the printing page window already holds) from
    // where the current sheet is used; false when the page cannot be shown.
    bool PrintPage(int16_t page, uint8_t document, bool newSheet);
    // The current contents item with its sub-items, or the whole document: the contents tree's
    // pages, then the pages of each linked document the tree does not reach. False when there is
    // no contents item to print, or when the user stopped the run (what was printed stays).
    bool PrintContents(bool wholeDocument);
    // The marked block of the page on screen; false without one.
    bool PrintSelectedBlock();
    // The content of a text object alone.
    bool PrintTextObject(RichTextObject& object);

    int MmToDevice(int mm) const { return resolution_ * mm * 10 / 254; }
    int DeviceToMm(int units) const { return units * 254 / resolution_ / 10; }

    // ---- state, for the page layer and for tests
    HDC Device() const { return printer_.get(); }
    int Resolution() const { return resolution_; }
    int PaperWidth() const { return paperWidth_; }
    int PaperHeight() const { return paperHeight_; }
    int PrintableWidth() const { return printableWidth_; }
    int PrintableHeight() const { return printableHeight_; }
    int Margin() const { return margin_; }
    // The page window pages are laid out and printed in; null before Begin and after End.
    HWND PrintingWindow() const { return window_; }
    // The rows' geometry on paper in percent of the screen's: the paper's dots per inch (at the
    // job's scale) over the screen's, rounded.
    int ScaleFactor() const { return scaleFactor_; }
    // The dots per inch text is laid out at on paper (the job's scale included) and on screen.
    int PaperResolution() const { return paperResolution_; }
    int ScreenTextResolution() const { return screenResolution_; }
    // A length of the screen's page on paper.
    int16_t ToPaper(int16_t screenLength) const;
    int Scale() const { return scale_; }
    // Where on the current sheet's printable area the next content goes.
    int32_t Position() const;
    void SetPosition(int32_t position);
    // Sheets the printer has been given so far (the open one not counted).
    int SheetsPrinted() const { return sheetsPrinted_; }
    bool Failed() const { return failed_; }

private:
    class Sheets;
    class WindowHost;

    // A sheet asked for lazily comes now, before something is put on it.
    void settleSheet();
    void turnSheet();
    // The parts of the page window on screen, which the printing window lays out with: text is
    // measured for the printer and at its resolution in their settings while the job runs.
    TextParts& text();
    void placeOrigin();
    bool makePrintingWindow();
    void takeScale(int paperDotsPerInch);
    // The shown page laid out on the screen, as wide as the paper: its lines' lengths are kept
    // for the paper's layout.
    void keepScreenLines(PageWindow& window);
    // Text measured on the screen (true) or on the printer, at its resolution.
    void measureOn(bool screen);
    void fitPageToPaper(PageWindow& window);
    bool printShownPage();
    // False when the user stopped the run.
    bool printPageList(const std::vector<PrintedPageRef>& pages, int& done, ProgressShown& progress);
    void restoreScreen();

    PrintHost& host_;
    ReaderPrinting& printing_;
    PrintOptions& options_;
    HDC printer() const { return printer_.get(); }

    winplat::MemoryDc printer_;
    int resolution_ = 0;
    int paperWidth_ = 0;
    int paperHeight_ = 0;
    int printableWidth_ = 0;
    int printableHeight_ = 0;
    int margin_ = 0;
    int scaleFactor_ = 100;
    int paperResolution_ = 96;
    int screenResolution_ = 96;
    int scale_ = 100;
    bool begun_ = false;
    bool failed_ = false;
    bool sheetUsed_ = false;
    bool sheetWanted_ = false;
    int sheetsPrinted_ = 0;
    std::unique_ptr<Sheets> sheets_;
    std::unique_ptr<WindowHost> windowHost_;
    PageWindowParams windowParams_;
    HWND window_ = nullptr;
};

}  // namespace lect32

#endif
