/*
 * Answers navigation's page questions through the page window the list holds as current. Each call
 * is a no-op or false while there is none, or while the current window is not a page window. A
 * page's existence is checked by opening its member in the linked set and closing it again. After
 * a page is shown, the tool bar's note mark is updated to follow it.
 */
#include "navigate/program_pages.h"

#include "navigate/linked_document_set.h"
#include "navigate/notes_file.h"
#include "navigate/page_window_list.h"
#include "navigate/program_objects.h"
#include "shell/main_chrome.h"
#include "store/records/vazazi_file.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: page windows");

}  // namespace

PageWindow* PageWindowPages::current() const { return PageWindowList::PageWindowOf(windows_.GetCurrent()); }

ShownPosition PageWindowPages::Shown() const {
    PageWindow* page = current();
    if (!page) return {};
    return {page->CurrentPage(), page->Document(), page->View().ScrollY()};
}

bool PageWindowPages::PageExists(int16_t page, uint8_t member) {
    // A negative page number names no page, so no member is opened for it.
    if (page < 0) return false;
    VazaziFile* document = set_.OpenMember(member);
    if (!document) return refuse(false, "member " + std::to_string(member) + " cannot be read");
    const bool there = document->HasRecord(page);
    // The member is closed again once its record has been checked.
    set_.CloseMember();
    return there;
}

bool PageWindowPages::ShowPage(int16_t page, uint8_t member) {
    PageWindow* window = current();
    if (!window || !window->ShowPage(page, member, true)) return false;
    // The note mark of the tool bar beside the page window follows every page shown.
    const ShownPosition shown = Shown();
    if (const MainChrome* chrome = ChromeOfWindow(window->Window()))
        UpdatePageNoteIndicator(*chrome, set_, shown.page, shown.member);
    return true;
}

bool PageWindowPages::ShowContentsItem(int16_t item, uint8_t member) {
    PageWindow* window = current();
    return window && window->ShowContentsItem(item, member, true);
}

void PageWindowPages::ClosePage() {
    if (PageWindow* window = current()) window->ClosePage();
}

bool PageWindowPages::ScrollToMark(uint16_t mark) {
    PageWindow* window = current();
    return window && window->ScrollToMark(mark);
}

void PageWindowPages::ScrollToPosition(int32_t position) {
    if (PageWindow* window = current()) window->ScrollToPosition(position);
}

void PageWindowPages::LayoutView() {
    if (PageWindow* window = current()) window->LayoutView();
}

RelatedPages PageWindowPages::GetRelatedPages() const {
    const PageWindow* window = current();
    return window ? window->GetRelatedPages() : RelatedPages{};
}

}  // namespace lect32
