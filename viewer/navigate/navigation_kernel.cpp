// Starting a navigation and switching documents: fresh opens, visited documents, linked-document
// links, and the return to the document left when a switch fails.
#include "navigate/navigation_kernel.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "navigate/document_open_steps.h"
#include "navigate/linked_document_set.h"
#include "navigate/document_group.h"
#include "navigate/navigate_parts.h"
#include "navigate/program_objects.h"
#include "navigate/program_pages.h"
#include "page/model/document_properties.h"
#include "shell/main_caption.h"
#include "shell/document_open.h"
#include "shell/message_texts.h"
#include "shell/shell_open_steps.h"
#include "shell/shell_parts.h"
#include "store/system/disk_file.h"
#include "store/records/document_file_tables.h"
#include "store/system/document_paths.h"
#include "store/system/store_parts.h"
#include "store/records/vazazi_file.h"
#include "winplat/cp1250.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: navigation");

constexpr int16_t kNoPage = -1;
// A link page of 0xFFFF asks for the start page. OpenDocumentAtPage also accepts 65535 in its
// int32 page as meaning the start page, the same as -1.
constexpr uint16_t kLinkedStart = 0xFFFF;
// History entries keep the visited index in a byte.
constexpr uint16_t kVisitedLimit = 0xFF;

// Upper-cases byte by byte through the cp1250 table, so accented letters of that code page change
// too. Used for the path named in the not-found box.
std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(winplat::cp1250::toUpper(static_cast<uint8_t>(c)));
    return text;
}

}  // namespace

NavigationKernel::NavigationKernel(CheckedDocumentOpen& opener, LinkedDocumentSet& set,
                                   const DocumentProperties& properties, DocumentFileTables& fileTables,
                                   NavigationPages& pages, StoreParts& store, ShellParts& shell)
    : opener_(opener),
      set_(set),
      properties_(properties),
      fileTables_(fileTables),
      pages_(pages),
      store_(store),
      shell_(shell) {}

bool NavigationKernel::DocumentOpen() const { return set_.openDocument().IsOpen(); }

int NavigationKernel::OpenDocument(const char* path, bool checkDisplay, int32_t startPage) {
    // A null or empty path is refused before anything is read or changed.
    if (!path || !*path) return refuse(0, "no document named");
    if (IsPackagePath(path)) return refuse(0, "a package opens through the document group");
    // The document to return to is known only while one is open. An empty 'previous' makes
    // ReturnTo close the page window instead.
    const std::string previous = DocumentOpen() ? openedPath_ : std::string();
    const ShownPosition shown = pages_.Shown();
    if (!opener_.OpenDocumentChecked(path, checkDisplay)) {
        FailedOpen(path, previous, shown);
        return 0;
    }
    // Histories and visited documents are reset only after the open succeeded. A failed open
    // leaves them to the document returned to.
    openedPath_ = path;
    EmptyHistories();
    RememberVisited(openedPath_);
    GoToPage(StartPageOf(startPage), 0, true);
    return 1;
}

int NavigationKernel::OpenDocumentAtPage(const char* path, int32_t page, uint16_t mark, bool fresh) {
    if (!DocumentOpen()) return refuse(0, "no document is open");
    // Unlike OpenDocument, this needs an open document, and the file must exist on disk before any
    // open is tried.
    if (!path || !DiskFile::Exists(path)) return refuse(0, "the linked document is not there");
    const std::string previous = openedPath_;
    const ShownPosition shown = pages_.Shown();
    // Unless fresh, the page left keeps its scroll position in the last Back entry, and the
    // current document's member paths are saved for the full history.
    if (!fresh) {
        LeavePage(shown);
        KeepMemberPaths();
    }
    if (!opener_.OpenDocumentChecked(path, false)) {
        FailedOpen(path, previous, shown);
        return 0;
    }
    openedPath_ = path;
    // The histories go only once the new document is open: a failed open returns to the
    // document left with its history whole.
    std::string lowered = path;  // the table lower-cases in place
    // A fresh open never touches the visited table. kNoVisited (0xFFFF) is above kVisitedLimit, so
    // the else branch empties the histories and makes this the only visited document. An index
    // above 255 takes the same branch, because history entries hold it in a byte.
    const uint16_t joined = fresh ? kNoVisited : visited_.AddPath(lowered.data());
    if (joined <= kVisitedLimit) {
        currentVisited_ = joined;
    } else {
        if (!fresh) refuse.log("no visited index left: the navigation starts afresh");
        EmptyHistories();
        RememberVisited(openedPath_);
    }
    if (page == kStartPage || page == kLinkedStart) return GoToPage(StartPageOf(kStartPage), 0, true);
    const auto target = static_cast<int16_t>(page);
    // With a mark, the page is looked for in the member now shown (kShownMember); without one, in
    // member 0.
    if (mark != 0) return GoToPagePosition(target, kShownMember, mark, true);
    return GoToPage(target, 0, true);
}

int NavigationKernel::OpenLinkedDocument(uint16_t index, uint16_t page, bool fresh) {
    if (!DocumentOpen()) return refuse(0, "no document is open");
    std::array<char, FileNameTable::kPathBuffer> path{};
    fileTables_.documents().GetPath(index, path.data());
    // A copy of the table's path, kept apart from 'path' because 'path' is the buffer handed to
    // ResolveDocumentFile; this copy is what the box names.
    std::array<char, FileNameTable::kPathBuffer> named = path;
    // An empty table entry counts as not found, the same as a file that does not resolve.
    if (!path[0] || !ResolveDocumentFile(path.data(), store_.documentPath.c_str())) {
        ExpandDocumentRelativePath(named.data(), store_.documentPath.c_str());  // the user is told where it was looked for
        ShowTextBox(store_, shell_.mainWindow, FillTextPlaces(LocalizedText(store_, kFileNotFoundText), {UpperCase(named.data())}),
                    kErrorCaptionText, MB_OK | MB_ICONERROR);
        return refuse(0, "linked document " + std::to_string(index) + " is not there: " + named.data());
    }
    // 0xFFFF becomes kStartPage; any other value is read as a signed 16-bit page, so 40 stays page
    // 40.
    const int32_t start = page == kLinkedStart ? kStartPage : static_cast<int16_t>(page);
    return OpenDocumentAtPage(path.data(), start, 0, fresh);
}

void NavigationKernel::EmptyHistories() {
    history_.Clear();
    full_.Clear();
    // memberPaths_ is indexed by visited index, so it must go together with the histories that
    // carry those indexes.
    memberPaths_.clear();
}

void NavigationKernel::RememberVisited(const std::string& path) {
    // Both the table and its folder pool are cleared first, so the path becomes the only visited
    // document; currentVisited_ is kNoVisited when the table cannot take it.
    visited_.Clear();
    visitedFolders_.Clear();
    std::string lowered = path;  // the table lower-cases in place
    currentVisited_ = visited_.AddPath(lowered.data());
    if (currentVisited_ == kNoVisited) refuse.log("the visited documents cannot take " + path);
}

std::string NavigationKernel::VisitedPath(uint16_t visited) {
    std::array<char, FileNameTable::kPathBuffer> path{};
    visited_.GetPath(visited, path.data());
    return path.data();
}

void NavigationKernel::KeepMemberPaths() {
    // Indexes above 255, kNoVisited among them, get no slot.
    if (currentVisited_ > kVisitedLimit) return;
    // Grows the vector so that index currentVisited_ exists. For example, index 3 in a vector of
    // length 2 makes it length 4, and slot 2 stays empty.
    if (memberPaths_.size() <= currentVisited_) memberPaths_.resize(currentVisited_ + 1u);
    std::vector<std::string>& paths = memberPaths_[currentVisited_];
    paths.clear();
    std::array<char, MAX_PATH> path{};
    for (uint16_t m = 0; m < set_.GetMemberCount(); ++m) {
        set_.GetMemberPath(static_cast<uint8_t>(m), path.data());
        paths.emplace_back(path.data());
    }
}

bool NavigationKernel::SwitchToVisited(uint16_t visited) {
    const std::string path = VisitedPath(visited);
    const std::string left = VisitedPath(currentVisited_);
    // The members of the document being left are saved before the switch closes it.
    KeepMemberPaths();
    {
        // Its password was asked when it was first opened.
        const ReopenWithoutPassword reopening(shell_.documentReopened, path);
        // The first guard ends with this block, so the return below opens 'left' under a guard of
        // its own.
        if (!path.empty() && opener_.OpenDocumentChecked(path.c_str(), false)) {
            currentVisited_ = visited;
            openedPath_ = path;
            return true;
        }
    }
    refuse.log("visited document " + std::to_string(visited) + " cannot be opened: " + path);
    const ReopenWithoutPassword reopening(shell_.documentReopened, left);
    // The fallback is OpenDocument, a fresh start: the histories and visited documents are
    // emptied, and the start page of 'left' is shown.
    OpenDocument(left.c_str(), false, kStartPage);
    return false;
}

int16_t NavigationKernel::StartPageOf(int32_t startPage) const {
    // Any value from 0 to INT16_MAX is used as given. For example, 70000 or -1 falls through to
    // the properties' start page, or to HomePage when that is -1.
    if (startPage >= 0 && startPage <= INT16_MAX) return static_cast<int16_t>(startPage);
    return properties_.StartPage == kNoPage ? HomePage() : properties_.StartPage;
}

int16_t NavigationKernel::HomePage() const { return properties_.ContentsPage; }

// The reason is taken before the document left is opened again, which forgets it; the box comes
// once that document is back behind it.
void NavigationKernel::FailedOpen(const std::string& path, const std::string& previous, const ShownPosition& shown) {
    const std::string reason = opener_.UntoldRefusal();
    ReturnTo(previous, shown);
    if (!reason.empty()) TellDocumentNotOpened(store_, shell_.mainWindow, path, reason);
}

// The document open before, again: its password was given when it was first opened and its
// display accepted then.
void NavigationKernel::ReturnTo(const std::string& previous, const ShownPosition& shown) {
    // An empty 'previous' skips the reopen and goes straight to a reader with no document.
    if (!previous.empty()) {
        const ReopenWithoutPassword reopening(shell_.documentReopened, previous);
        if (opener_.OpenDocumentChecked(previous.c_str(), false)) {
            if (shown.page >= 0) pages_.ShowPage(shown.page, shown.member);
            return;
        }
        refuse.log("the document open before cannot be opened again: " + previous);
    }
    // openedPath_ is cleared so that OpenedPath reports no document, matching the closed page
    // window and the caption that names none.
    openedPath_.clear();
    pages_.ClosePage();
    SetMainCaption(shell_, 0, nullptr);
}

}  // namespace lect32
