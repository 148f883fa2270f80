// The hidden navigation window "VOZADERAZ": every request of the reader to show a page, a
// contents-tree item or a popup page, to go back, to follow a page button, a program, address or
// linked-document link, ends as a message to it (see store/navigation_requests.h), and the window
// hands the request, decoded, to the navigation sink of the reader it serves. Navigation
// implements the sink; while the reader has none, the requests are answered and dropped. Every request is answered 0.
#ifndef LECT32_SHELL_NAVIGATION_WINDOW_H
#define LECT32_SHELL_NAVIGATION_WINDOW_H

#include <cstdint>

#include "winplat/user.h"

namespace lect32 {

struct NavigationRequestState;

inline constexpr const char* kNavigationWindowClass = "VOZADERAZ";
inline constexpr uint8_t kCurrentMember = 255;  // the member shown in the current page window
inline constexpr uint16_t kNoMark = 0;

// The requests no page link sends, accepted for whoever needs them: Back, a mark of the page
// shown, and a pane made the current one of the focus ring (lParam its window).
inline constexpr UINT kGoBackMessage = 7003;
inline constexpr UINT kShowMarkMessage = 7004;
inline constexpr UINT kCurrentPaneMessage = 7006;
// A program link clicked in the user tool bar carries this flag beside its kind in wParam.
inline constexpr WPARAM kToolBarLinkFlag = 4096;
// 7013's page word naming the linked document's start page.
inline constexpr uint16_t kLinkedStartPage = 0xFFFF;

class NavigationSink {
public:
    virtual ~NavigationSink() = default;
    // 7001: page 'page' of the current member, with a history entry.
    virtual void GoToPage(int16_t page) = 0;
    // 7002: contents-tree item 'item' (-1: the contents page), with a history entry.
    virtual void GoToTreeItem(int16_t item) = 0;
    // 7003.
    virtual void GoBack() = 0;
    // 7004: the page shown scrolls to the row that carries mark 'mark'.
    virtual void ShowMark(uint16_t mark) = 0;
    // 7005: a program (kind 10), sound (11) or video (12) link; 'value' is the program reference
    // or the media number.
    virtual void RunLink(uint16_t kind, bool fromToolBar, uint32_t value) = 0;
    // 7006.
    virtual void MakePaneCurrent(HWND pane) = 0;
    // 7007: an address or "mailto:" text, valid for the call. Only a request this process sends
    // gets here: any other 7007 is refused by the window.
    virtual void OpenAddress(const char* text) = 0;
    // 7008: page 'page' of member 'member' at mark 'mark', with a history entry.
    virtual void GoToPagePosition(int16_t page, uint8_t member, uint16_t mark) = 0;
    // 7009: page 'page' of member 'member' in a hypertext popup, at mark 'mark'.
    virtual void OpenPopupPage(int16_t page, uint8_t member, uint16_t mark) = 0;
    // 7010: page button 'button'.
    virtual void PageButton(int16_t button) = 0;
    // 7011 and 7012: entry 'index' of the document's program table, or of its address table.
    virtual void RunProgramByIndex(uint16_t index) = 0;
    virtual void OpenAddressByIndex(uint16_t index) = 0;
    // 7013: entry 'index' of the document's linked-file table at 'page' (kLinkedStartPage: its
    // start page); 'fresh' starts a new navigation there, else the history goes on.
    virtual void OpenLinkedDocument(uint16_t index, uint16_t page, bool fresh) = 0;
    // 27148, posted by the chapter bar with the index of a segment of its path: 0 the document's
    // title (the contents page), k from 1 the ancestor of the current contents item at level k.
    virtual void GoToTreeLevel(uint16_t segment) = 0;
};

// Registers the class when it is not yet registered and creates the window: no parent, size 0,
// never shown. It becomes the target of the reader's page 'requests' (which outlive it) until it
// is destroyed, and hands them to the sink 'sink' names when they come (the reader's slot, which
// outlives the window; null in it: none). Null when the class or the window cannot be made.
HWND CreateNavigationWindow(HINSTANCE instance, NavigationRequestState& requests, NavigationSink* const& sink);

}  // namespace lect32

#endif
