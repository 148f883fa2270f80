// The tests' collection of printed pages.
#include "print/printed_pages.h"

#include <atomic>

namespace winplat::print {
namespace {
// The single installed collection; atomic so printing threads can read it while tests swap it.
std::atomic<testing::PrintedPages*> installed{nullptr};
}  // namespace

// Returns the one it replaces, so installers can restore it and scopes nest.
testing::PrintedPages* exchangeCollector(testing::PrintedPages* collector) { return installed.exchange(collector); }

bool collecting() { return installed.load() != nullptr; }

void collect(const std::string& printer, const std::string& document, const gdi::RgbImage& image, int dpiX, int dpiY) {
    testing::PrintedPages* collector = installed.load();
    if (!collector) return;
    testing::PrintedPage page{printer, document, image.width, image.height, dpiX, dpiY, {}};
    page.pixels.reserve(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    // bgr holds three bytes per pixel, blue first; each becomes 0x00RRGGBB, so bytes
    // 0x10,0x20,0x30 give 0x302010, and a trailing partial triple is skipped.
    for (size_t at = 0; at + 2 < image.bgr.size(); at += 3) {
        page.pixels.push_back(static_cast<uint32_t>(image.bgr[at + 2]) << 16 | static_cast<uint32_t>(image.bgr[at + 1]) << 8 |
                              image.bgr[at]);
    }
    collector->add(std::move(page));
}

}  // namespace winplat::print

namespace winplat::testing {

// Installs itself for its lifetime; the destructor puts back the previous one, so scopes must end
// in reverse order.
PrintedPages::PrintedPages() : previous_(print::exchangeCollector(this)) {}

PrintedPages::~PrintedPages() { print::exchangeCollector(previous_); }

// Uninstalls any collection for its scope, so pages are not collected inside it.
NoPrintedPages::NoPrintedPages() : previous_(print::exchangeCollector(nullptr)) {}

NoPrintedPages::~NoPrintedPages() { print::exchangeCollector(previous_); }

void PrintedPages::add(PrintedPage page) {
    std::lock_guard lock(mutex_);
    pages_.push_back(std::move(page));
}

std::vector<PrintedPage> PrintedPages::pages() const {
    std::lock_guard lock(mutex_);
    return pages_;
}

}  // namespace winplat::testing
