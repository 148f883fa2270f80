// Moving within the open documents: pages, marks, contents items, popups, the fallback page and
// the related pages, each leaving its trace in the histories.
#include <cstdint>

#include "navigate/linked_document_set.h"
#include "navigate/navigation_kernel.h"
#include "page/model/document_properties.h"
#include "shell/document_open.h"
#include "shell/shell_parts.h"
#include "winplat/refusal.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: navigation");

constexpr int16_t kNoPage = -1;
constexpr uint16_t kTopMark = 0;

}  // namespace

uint8_t NavigationKernel::MemberOf(uint8_t member) const {
    return member == kShownMember ? pages_.Shown().member : member;
}

void NavigationKernel::LeavePage(const ShownPosition& shown) {
    // Nothing is being left while the window shows no page (a document was just opened).
    if (shown.page >= 0) history_.SetLastPosition(shown.scroll);
}

void NavigationKernel::Record(HistoryKind kind, int16_t target, uint8_t member, bool withHistory, int32_t position) {
    const auto visited = static_cast<uint8_t>(currentVisited_);
    if (withHistory) history_.Add({kind, target, member, visited, position});
    full_.Add({target, kind, member, visited});
}

// What every jump to a page checks first: a document and a page window, and the page in its
// member ('member' resolved from kShownMember); a missing page shows the fallback page instead.
bool NavigationKernel::JumpPossible(int16_t page, uint8_t& member, bool withHistory) {
    if (!DocumentOpen()) return refuse(false, "no document is open");
    if (!pages_.HasWindow()) return refuse(false, "there is no page window");
    if (member == kShownMember) member = pages_.Shown().member;
    if (pages_.PageExists(page, member)) return true;
    ShowFallbackPage(member, withHistory);
    return refuse(false, "member " + std::to_string(member) + " has no page " + std::to_string(page));
}

int NavigationKernel::GoToPage(int16_t page, uint8_t member, bool withHistory) {
    const ShownPosition shown = pages_.HasWindow() ? pages_.Shown() : ShownPosition{};
    if (!JumpPossible(page, member, withHistory)) return 0;
    if (withHistory) LeavePage(shown);
    if (pages_.ShowPage(page, member)) {
        Record(HistoryKind::Page, page, member, withHistory);
        return 1;
    }
    const bool same = shown.page == page && shown.member == member;
    // The page is in the document (JumpPossible saw its record) but its record did not read.
    if (!same) return TellPageNotRead(page, member);
    if (!withHistory || shown.scroll == 0) return 0;
    // The page shown already, scrolled away from its top: back to the top, as a step of its own.
    pages_.ScrollToMark(kTopMark);
    history_.Add({HistoryKind::Page, page, member, static_cast<uint8_t>(currentVisited_), 0});
    return 1;
}

int NavigationKernel::GoToPagePosition(int16_t page, uint8_t member, uint16_t mark, bool withHistory) {
    const ShownPosition shown = pages_.HasWindow() ? pages_.Shown() : ShownPosition{};
    if (!JumpPossible(page, member, withHistory)) return 0;
    if (withHistory) LeavePage(shown);
    if (shown.page == page && shown.member == member) {
        pages_.ScrollToMark(mark);
        if (withHistory && pages_.Shown().scroll != shown.scroll) {
            history_.Add({HistoryKind::Page, page, member, static_cast<uint8_t>(currentVisited_), mark});
        }
        return 1;
    }
    if (!pages_.ShowPage(page, member)) return TellPageNotRead(page, member);
    Record(HistoryKind::Page, page, member, withHistory);
    if (mark != kTopMark) pages_.ScrollToMark(mark);
    return 1;
}

int NavigationKernel::TellPageNotRead(int16_t page, uint8_t member) {
    refuse.log("page " + std::to_string(page) + " of member " + std::to_string(member) + " cannot be read");
    TellPageNotReadable(store_, shell_.mainWindow);
    return 0;
}

int NavigationKernel::GoToTreeItem(int16_t item, bool withHistory) {
    if (!DocumentOpen()) return refuse(0, "no document is open");
    if (!tree_) return refuse(0, "there is no contents tree: no item " + std::to_string(item));
    const ShownPosition shown = pages_.Shown();
    TreeItemTarget target;
    if (!tree_->Target(item, target)) return refuse(0, "the contents tree has no item " + std::to_string(item));
    if (target.page != kNoPage) return GoToPage(target.page, target.member, withHistory);
    if (withHistory) LeavePage(shown);
    const bool shownItem = pages_.ShowContentsItem(item, target.member);
    tree_->Select(item);
    const auto visited = static_cast<uint8_t>(currentVisited_);
    if (shownItem && withHistory) history_.Add({HistoryKind::TreeItem, item, target.member, visited, 0});
    full_.Add({item, HistoryKind::TreeItem, target.member, visited});
    return shownItem ? 1 : 0;
}

int NavigationKernel::GoToTreeLevel(uint16_t segment) {
    if (!DocumentOpen()) return refuse(0, "no document is open");
    if (!tree_) return refuse(0, "there is no contents tree");
    // The path starts with the document's title, which stands for the contents page; the items'
    // own segments follow from level 1.
    if (segment == 0) return GoToTreeItem(NavigationTree::kContentsPage, true);
    const int16_t ancestor = tree_->SelectedAncestor(segment);
    if (ancestor == NavigationTree::kNoItem) {
        return refuse(0, "the selected item has no ancestor at level " + std::to_string(segment));
    }
    tree_->Select(ancestor);
    return GoToTreeItem(ancestor, true);
}

int NavigationKernel::OpenPopupPage(int16_t page, uint8_t member, uint16_t mark) {
    if (!DocumentOpen()) return refuse(0, "no document is open");
    member = MemberOf(member);
    if (!pages_.PageExists(page, member)) return ShowFallbackPage(member, true);
    if (!popups_) return refuse(0, "the reader has no popups yet: page " + std::to_string(page) + " is not opened");
    return popups_->Open(page, member, mark, nullptr) ? 1 : 0;
}

int NavigationKernel::ShowFallbackPage(uint8_t /*member*/, bool withHistory) {
    if (!DocumentOpen()) return refuse(0, "no document is open");
    const ShownPosition shown = pages_.Shown();
    // The fallback page is the first document's, named in its properties.
    set_.Activate(0);
    const int16_t fallback = properties_.MissingProgramPage;
    if (fallback != kNoPage) {
        if (withHistory) LeavePage(shown);
        if (pages_.ShowPage(fallback, 0)) {
            Record(HistoryKind::Page, fallback, 0, withHistory);
            return 1;
        }
    }
    MessageBeep(static_cast<UINT>(-1));
    // The page stays as it was, so its member is the active document again: its tables are the
    // ones its layout, its commands' permissions and the next link from it read.
    if (shown.page >= 0) set_.Activate(shown.member);
    return refuse(0, "the document names no fallback page that can be shown");
}

int NavigationKernel::GoToRelatedPage(int which) {
    if (!DocumentOpen()) return refuse(0, "no document is open");
    if (which < kNextPage || which > kParentPage) return refuse(0, "no such related page");
    if (!pages_.HasWindow()) return refuse(0, "there is no page window");
    const RelatedPages related = pages_.GetRelatedPages();
    const auto i = static_cast<size_t>(which);
    if (related.page[i] == kNoPage) return 0;
    const uint8_t member = set_.ResolveLink(pages_.Shown().member, related.link[i]);
    return GoToPage(related.page[i], member, true);
}

bool NavigationKernel::CloseAllPopups() { return popups_ && popups_->CloseAll(); }

bool NavigationKernel::CloseTopPopup() { return popups_ && popups_->CloseTop(); }

}  // namespace lect32
