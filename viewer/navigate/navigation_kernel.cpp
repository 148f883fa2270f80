#include "navigate/navigation_kernel.h"

#include <algorithm>
#include <string_view>

#include "navigate/document_open_steps.h"
#include "navigate/program_objects.h"
#include "page/document_properties.h"
#include "page/page_window.h"
#include "shell/chrome_page_window.h"
#include "shell/main_caption.h"
#include "shell/shell_open_steps.h"
#include "store/vazazi_file.h"
#include "winplat/cp1250.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: navigation");

constexpr std::string_view kPackageExtension = ".lnp";
constexpr int16_t kNoPage = -1;

bool IsPackagePath(std::string_view path) {
    if (path.size() < kPackageExtension.size()) return false;
    const std::string_view tail = path.substr(path.size() - kPackageExtension.size());
    return std::equal(tail.begin(), tail.end(), kPackageExtension.begin(), [](char a, char b) {
        return winplat::cp1250::toLower(static_cast<uint8_t>(a)) == static_cast<uint8_t>(b);
    });
}

// The chrome's page window; nothing while there is none.
class ChromePages final : public NavigationPages {
public:
    ShownPosition Shown() const override {
        const PageWindow* page = ChromePageWindow();
        return page ? ShownPosition{page->CurrentPage(), page->Document()} : ShownPosition{};
    }
    // Until the history exists, no entry is made.
    bool ShowPage(int16_t page, uint8_t member, bool /*withHistory*/) override {
        PageWindow* window = ChromePageWindow();
        return window && window->ShowPage(page, member);
    }
    void ClosePage() override {
        if (PageWindow* window = ChromePageWindow()) window->ClosePage();
    }
};

}  // namespace

NavigationKernel::NavigationKernel(CheckedDocumentOpen& opener, VazaziFile& document,
                                   const DocumentProperties& properties, NavigationPages& pages)
    : opener_(opener), document_(document), properties_(properties), pages_(pages) {}

int NavigationKernel::OpenDocument(const char* path, bool checkDisplay, int32_t startPage) {
    if (!path || !*path) return refuse(0, "no document named");
    if (IsPackagePath(path)) return refuse(0, "a package opens through the document group");
    const std::string previous = document_.IsOpen() ? openedPath_ : std::string();
    const ShownPosition shown = pages_.Shown();
    if (!opener_.OpenDocumentChecked(path, checkDisplay)) {
        ReturnTo(previous, shown);
        return 0;
    }
    openedPath_ = path;
    RememberVisited(openedPath_);
    if (historyReset_) historyReset_();
    pages_.ShowPage(StartPageOf(startPage), 0, true);
    return 1;
}

void NavigationKernel::RememberVisited(const std::string& path) {
    visited_.Clear();
    visitedFolders_.Clear();
    std::string lowered = path;  // the table lower-cases in place
    currentVisited_ = visited_.AddPath(lowered.data());
    if (currentVisited_ == kNoVisited) refuse.log("the visited documents cannot take " + path);
}

int16_t NavigationKernel::StartPageOf(int32_t startPage) const {
    if (startPage >= 0 && startPage <= INT16_MAX) return static_cast<int16_t>(startPage);
    return properties_.StartPage == kNoPage ? properties_.ContentsPage : properties_.StartPage;
}

// The document open before, again: its password was given when it was first opened and its
// display accepted then.
void NavigationKernel::ReturnTo(const std::string& previous, const ShownPosition& shown) {
    if (!previous.empty()) {
        const ReopenWithoutPassword reopening(previous);
        if (opener_.OpenDocumentChecked(previous.c_str(), false)) {
            if (shown.page >= 0) pages_.ShowPage(shown.page, shown.member, false);
            return;
        }
        refuse.log("the document open before cannot be opened again: " + previous);
    }
    openedPath_.clear();
    pages_.ClosePage();
    SetMainCaption(0, nullptr);
}

NavigationKernel& ProgramNavigation() {
    static ChromePages pages;
    static NavigationKernel kernel(DocumentOpener(), Program().openDocument, Program().properties, pages);
    return kernel;
}

}  // namespace lect32
