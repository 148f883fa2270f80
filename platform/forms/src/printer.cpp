/*
 * Wraps a printer device context as a page for the canvas to draw on, and drives the print job
 * through it. Current() makes one shared Printer on demand and hands it to the event loop to keep.
 * Adopt takes the device mode, device names and DC that a print dialog returns, and EnsurePage
 * falls back to the default printer's DC. BeginDoc, NewPage and EndDoc run in that order while
 * printing_ marks the open job, and each finished page is also copied into a bitmap in pages_. The
 * canvas is detached from the DC around each page boundary and reattached afterwards.
 */
#include "winforms/printer.h"

#include <string>

#include "painting.h"
#include "winforms/event_loop.h"
#include "winplat/commdlg.h"
#include "winplat/print.h"
#include "winplat/refusal.h"

namespace winforms {

namespace {
constexpr winplat::Refuser refuse("winforms: Printer");
Printer* current = nullptr;  // the one the event loop keeps
}  // namespace

Printer::Printer() = default;

Printer::~Printer() {
    // Only the instance that Current() handed out clears the shared pointer.
    if (current == this) current = nullptr;
    // The canvas lets go of the DC before page_ is destroyed.
    canvas_.SetHandle(nullptr);
}

// The first call makes the printer and passes ownership to the event loop through KeepUntilEnd.
// Later calls return the same instance.
Printer& Printer::Current() {
    if (!current) {
        auto made = std::make_shared<Printer>();
        current = made.get();
        EventLoop::Current().KeepUntilEnd(std::move(made));
    }
    return *current;
}

void Printer::Adopt(HGLOBAL devMode, HGLOBAL devNames, HDC page) {
    // A handle equal to the one already held is left as it is, so nothing is freed twice.
    if (devMode != devMode_.get()) {
        (void)devMode_.release();  // the dialog freed or kept it; the block it hands back is ours
        devMode_.reset(devMode);
    }
    if (devNames != devNames_.get()) {
        (void)devNames_.release();
        devNames_.reset(devNames);
    }
    // A null page keeps the current DC, so only the stored settings change.
    if (!page) return;
    if (printing_) {
        refuse.log("a new printer while a document is printed: the document keeps the old page");
        DeleteDC(page);
        return;
    }
    // The canvas leaves the old DC before page_ replaces it.
    canvas_.SetHandle(nullptr);
    page_.reset(page);
}

// An existing DC is kept. Otherwise PrintDlgA with PD_RETURNDEFAULT returns the default printer's
// DC without showing a dialog; the settings blocks it returns are freed and only the DC is kept.
// The held devMode_ and devNames_ are not passed in, which is why the note is logged.
bool Printer::EnsurePage() {
    if (page_) return true;
    PRINTDLGA pd{};
    pd.lStructSize = PRINTDLG_SIZE_32BIT;
    if (devMode_ || devNames_) {
        refuse.log("the chosen printer's page is gone: printing on the default printer");
    }
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    if (!PrintDlgA(&pd) || !pd.hDC) return refuse(false, "the platform has no printer page");
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    page_.reset(pd.hDC);
    return true;
}

// These three return 0 while no DC exists.
int Printer::PageWidth() const { return page_ ? GetDeviceCaps(page_.get(), HORZRES) : 0; }
int Printer::PageHeight() const { return page_ ? GetDeviceCaps(page_.get(), VERTRES) : 0; }
int Printer::PixelsPerInch() const { return page_ ? GetDeviceCaps(page_.get(), LOGPIXELSX) : 0; }

// Paints the whole page white with the canvas detached, then reattaches the canvas and puts the
// pen at the origin.
void Printer::ClearPage() {
    canvas_.SetHandle(nullptr);
    fillRect(page_.get(), {0, 0, PageWidth(), PageHeight()}, RGB(255, 255, 255));
    canvas_.SetHandle(page_.get());
    canvas_.MoveTo(0, 0);
}

// Copies the finished page into a 24-bit bitmap appended to pages_. If the bitmap cannot be made,
// the page is still printed but is not kept.
void Printer::KeepPage() {
    auto kept = std::make_unique<Bitmap>(PageWidth(), PageHeight(), PixelFormat::Bits24);
    if (kept->Empty()) {
        refuse.log("no memory to keep the page");
        return;
    }
    canvas_.SetHandle(nullptr);  // the canvas puts the DC's own objects back first
    BitBlt(kept->DC(), 0, 0, PageWidth(), PageHeight(), page_.get(), 0, 0, SRCCOPY);
    canvas_.SetHandle(page_.get());
    pages_.push_back(std::move(kept));
}

// The document is started before the page; if the page fails, the document is aborted so no job
// stays open. Only after success are the old kept pages dropped, the page number set to 1 and the
// page cleared.
bool Printer::BeginDoc() {
    if (printing_) return refuse(false, "a document is being printed");
    if (!EnsurePage()) return false;
    const DOCINFOA info{sizeof(DOCINFOA), title_.c_str(), nullptr, nullptr, 0};
    if (StartDocA(page_.get(), &info) <= 0) return refuse(false, "the printer starts no document");
    if (StartPage(page_.get()) <= 0) {
        AbortDoc(page_.get());
        return refuse(false, "the printer starts no page");
    }
    pages_.clear();
    printing_ = true;
    pageNumber_ = 1;
    ClearPage();
    return true;
}

// Keeps, ends and starts a page, in that order. A failed EndPage is logged but numbering still
// advances. Example: after the first NewPage, pageNumber_ is 2.
void Printer::NewPage() {
    if (!printing_) {
        refuse.log("no document is being printed");
        return;
    }
    KeepPage();
    canvas_.SetHandle(nullptr);  // the canvas puts the DC's own objects back before the page goes
    if (EndPage(page_.get()) <= 0) refuse.log("the printer did not print page " + std::to_string(pageNumber_));
    StartPage(page_.get());
    ++pageNumber_;
    ClearPage();
}

// Ends the last page before the document. printing_ is cleared even if either call fails.
void Printer::EndDoc() {
    if (!printing_) {
        refuse.log("no document is being printed");
        return;
    }
    KeepPage();
    canvas_.SetHandle(nullptr);
    if (EndPage(page_.get()) <= 0) refuse.log("the printer did not print page " + std::to_string(pageNumber_));
    if (::EndDoc(page_.get()) <= 0) refuse.log("the printer did not finish the document");
    printing_ = false;
}

// Can be called at any time; AbortDoc is sent only while a job is open. pageNumber_ returns to 0.
void Printer::Abort() {
    canvas_.SetHandle(nullptr);
    if (printing_) AbortDoc(page_.get());
    pages_.clear();
    printing_ = false;
    pageNumber_ = 0;
}

}  // namespace winforms
