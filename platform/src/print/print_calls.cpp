// CreateDCA for the virtual printers, and the document and page calls on their DCs.
#include <atomic>
#include <memory>
#include <string>

#include "base/call_refusal.h"
#include "gdi/printer_page.h"
#include "gdi/png_output.h"
#include "print/print_document.h"
#include "print/printed_pages.h"
#include "print/printer_settings.h"
#include "winplat/draw.h"
#include "winplat/gdi.h"
#include "winplat/print.h"

using namespace winplat;
using namespace winplat::print;

namespace {

// Job numbers are shared by all DCs; the first document gets 1.
std::atomic<int> lastJob{0};

// What a virtual printer's DC keeps: which printer it is, and the document it prints, whose
// files go (unless ended) when the DC does.
struct PrinterOfDc final : gdi::DcAttachment {
    explicit PrinterOfDc(std::string n) : name(std::move(n)) {}
    // Null while no document is started, so drawing then goes only to pixels.
    gdi::VectorDevice* vectorDevice() override { return document ? document->vectorDevice() : nullptr; }
    std::string name;
    std::unique_ptr<PrintDocument> document;
};

// Null for a DC with no attachment or with one of another kind.
std::shared_ptr<PrinterOfDc> printerOf(HDC dc) { return std::dynamic_pointer_cast<PrinterOfDc>(gdi::attachmentOf(dc)); }

// The printer of a DC printing a document; null (the call's refusal logged) otherwise.
std::shared_ptr<PrinterOfDc> printing(HDC dc, const CallRefuser& refuse) {
    auto printer = printerOf(dc);
    if (!printer) return refuse(std::shared_ptr<PrinterOfDc>{}, "no printer's DC");
    if (!printer->document) return refuse(std::shared_ptr<PrinterOfDc>{}, "no document started");
    return printer;
}

// Prints the open page of the DC's document.
bool printOpenPage(HDC dc, PrinterOfDc& printer) {
    gdi::RgbImage image;
    // The resolution goes along with the pixels to the collector.
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    // A PDF page drawn wholly as shapes and text has no pixels to read.
    const bool wanted = printer.document->printsPixels() || collecting();
    // A failed snapshot fails the page before anything is printed or collected.
    if (wanted && !gdi::snapshotDc(dc, image)) return false;
    if (wanted) collect(printer.name, printer.document->name(), image, dpiX, dpiY);
    // When pixels are not wanted the image stays empty.
    return printer.document->printPage(image);
}

}  // namespace

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* mode) {
    constexpr CallRefuser refuse("winplat: CreateDCA");
    // A null device name becomes an empty one, which knownPrinter judges like any other.
    const std::string name = device ? device : "";
    if (!knownPrinter(name)) return refuse(HDC{}, "no printer \"" + name + "\" (there are \"PNG\" and \"PDF\")");
    // A null driver is accepted; otherwise only "winspool" is.
    if (driver && std::string_view(driver) != "winspool") return refuse(HDC{}, std::string("no driver ") + driver);
    // A null or empty output port is accepted; any other is refused as unsupported.
    if (output && *output) return refuse.unsupported(HDC{}, std::string("output port ") + output);
    PrinterSettings settings;
    settings.device = name;
    // A DEVMODE overrides the default settings before the page size is worked out.
    if (mode) applyDevMode(*mode, settings);
    const SIZE page = pageDots(settings);
    const HDC dc = gdi::createPrinterPage(page.cx, page.cy, settings.dpiX, settings.dpiY);
    // The printer is attached only to a DC that was made; a null DC is returned as is.
    if (dc) gdi::attach(dc, std::make_shared<PrinterOfDc>(name));
    return dc;
}

int StartDocA(HDC dc, const DOCINFOA* info) {
    constexpr CallRefuser refuse("winplat: StartDocA");
    const auto printer = printerOf(dc);
    if (!printer) return refuse(SP_ERROR, "no printer's DC");
    // A DC prints one document at a time.
    if (printer->document) return refuse(SP_ERROR, "a document is being printed");
    const char* name = info ? info->lpszDocName : nullptr;
    const auto stem = outputStem(info ? info->lpszOutput : nullptr, name, printer->name);
    if (!stem) return refuse(SP_ERROR, "no place for the document's files");
    printer->document = PrintDocument::begin(printer->name, name ? name : "", *stem);
    // No refusal is logged here when the document could not begin.
    if (!printer->document) return SP_ERROR;
    // The job number is the counter's new value.
    return ++lastJob;
}

int StartPage(HDC dc) {
    constexpr CallRefuser refuse("winplat: StartPage");
    const auto printer = printing(dc, refuse);
    if (!printer) return SP_ERROR;
    if (printer->document->pageOpen()) return refuse(SP_ERROR, "a page is open");
    // The page is blanked before it opens, and the document takes the DC's own size and resolution
    // along with whether pages are being collected.
    gdi::blankPrinterPage(dc);
    printer->document->openPage(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES), GetDeviceCaps(dc, LOGPIXELSX),
                                GetDeviceCaps(dc, LOGPIXELSY), collecting());
    return 1;
}

int EndPage(HDC dc) {
    constexpr CallRefuser refuse("winplat: EndPage");
    const auto printer = printing(dc, refuse);
    if (!printer) return SP_ERROR;
    if (!printer->document->pageOpen()) return refuse(SP_ERROR, "no page is open");
    return printOpenPage(dc, *printer) ? 1 : SP_ERROR;
}

int EndDoc(HDC dc) {
    constexpr CallRefuser refuse("winplat: EndDoc");
    const auto printer = printing(dc, refuse);
    if (!printer) return SP_ERROR;
    // A page left open is printed rather than lost.
    const bool lastPage = !printer->document->pageOpen() || printOpenPage(dc, *printer);
    const bool ended = printer->document->end();
    // The document is released even when ending failed, so the DC can start another.
    printer->document.reset();
    return lastPage && ended ? 1 : SP_ERROR;
}

int AbortDoc(HDC dc) {
    constexpr CallRefuser refuse("winplat: AbortDoc");
    const auto printer = printing(dc, refuse);
    if (!printer) return SP_ERROR;
    // Once a document exists, aborting always reports success.
    printer->document->abort();
    printer->document.reset();
    return 1;
}
