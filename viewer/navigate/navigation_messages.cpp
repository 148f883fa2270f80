/*
 * Forwards each request from the navigation window to the navigation kernel, the page-button
 * handler or the external links. Most requests that move to another place or document first close
 * every open popup. Requests that belong to the external links go through hasLinks, so they reach
 * the links object only once SetExternalLinks has given one.
 */
#include "navigate/navigation_messages.h"

#include <string>

#include "navigate/navigation_kernel.h"
#include "navigate/page_buttons.h"
#include "shell/shell_parts.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: navigation requests");

}  // namespace

// True when external links are set; otherwise it logs which kind of request, named by 'what', went
// unanswered and returns false, so the caller skips the call.
bool NavigationMessages::hasLinks(const char* what) const {
    if (links_) return true;
    refuse.log(std::string("the reader does not run ") + what + " yet");
    return false;
}

// Popups are closed before the kernel moves; OpenPopupPage and GoBack are the requests here that
// leave them open.
void NavigationMessages::GoToPage(int16_t page) {
    kernel_.CloseAllPopups();
    kernel_.GoToPage(page, NavigationKernel::kShownMember, true);
}

void NavigationMessages::GoToTreeItem(int16_t item) {
    kernel_.CloseAllPopups();
    kernel_.GoToTreeItem(item, true);
}

void NavigationMessages::GoBack() { kernel_.GoBack(); }

// Without an open document the mark is ignored, and Pages() is never asked for.
void NavigationMessages::ShowMark(uint16_t mark) {
    if (kernel_.DocumentOpen()) kernel_.Pages().ScrollToMark(mark);
}

void NavigationMessages::RunLink(uint16_t kind, bool fromToolBar, uint32_t value) {
    if (hasLinks("program, sound or video links")) links_->RunLink(kind, fromToolBar, value);
}

void NavigationMessages::MakePaneCurrent(HWND pane) {
    // The callback is optional; while it is empty the request does nothing.
    if (makePaneCurrent) makePaneCurrent(pane);
}

void NavigationMessages::OpenAddress(const char* text) {
    kernel_.CloseAllPopups();
    // The popups close even when no links are set and the address then goes unopened.
    if (hasLinks("addresses")) links_->OpenAddress(text);
}

void NavigationMessages::GoToPagePosition(int16_t page, uint8_t member, uint16_t mark) {
    kernel_.CloseAllPopups();
    kernel_.GoToPagePosition(page, member, mark, true);
}

// Open popups stay, so the kernel opens this one with the others still in place.
void NavigationMessages::OpenPopupPage(int16_t page, uint8_t member, uint16_t mark) {
    kernel_.OpenPopupPage(page, member, mark);
}

// The button command gets the kernel, the sound player and the main window from the shell parts
// given at construction.
void NavigationMessages::PageButton(int16_t button) { DoButtonCommand(kernel_, sounds_, shell_.mainWindow, button); }

void NavigationMessages::RunProgramByIndex(uint16_t index) {
    kernel_.CloseAllPopups();
    if (hasLinks("programs of the program table")) links_->RunProgramByIndex(index);
}

void NavigationMessages::OpenAddressByIndex(uint16_t index) {
    kernel_.CloseAllPopups();
    if (hasLinks("addresses of the address table")) links_->OpenAddressByIndex(index);
}

void NavigationMessages::OpenLinkedDocument(uint16_t index, uint16_t page, bool fresh) {
    kernel_.CloseAllPopups();
    kernel_.OpenLinkedDocument(index, page, fresh);
}

void NavigationMessages::GoToTreeLevel(uint16_t level) {
    kernel_.CloseAllPopups();
    kernel_.GoToTreeLevel(level);
}

}  // namespace lect32
