/*
 * Sends page requests to the navigation window. Each sender refuses with 0 when no window is set;
 * otherwise it calls SendMessageA, which does not return until the window has handled the request.
 * SendNavigationRequest records the text pointer of an address request for the length of its call
 * and restores the outer one afterward, so IsAddressInFlight can tell a live pointer from any
 * other lParam.
 */
#include "store/system/navigation_requests.h"

#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: navigation request");

// The id widened as the signed 16-bit number it is, so that -1 arrives as -1.
WPARAM SignExtended(int16_t id) { return static_cast<WPARAM>(static_cast<intptr_t>(id)); }

}  // namespace

LRESULT SendGoToPage(NavigationRequestState& requests, int16_t id, bool treeItem) {
    if (!requests.window) return refuse(LRESULT{0}, "there is no navigation window");
    return SendMessageA(requests.window, treeItem ? kGoToTreeItemMessage : kGoToPageMessage, SignExtended(id), 0);
}

LRESULT SendGoToPagePosition(NavigationRequestState& requests, int16_t page, uint16_t documentIndex,
                             uint16_t position, bool popup) {
    if (!requests.window) return refuse(LRESULT{0}, "there is no navigation window");
    // For example, documentIndex 0x0103 at position 12 packs as 0x000C0003: only the low byte 3 of
    // the index is kept.
    return SendMessageA(requests.window, popup ? kOpenPopupPageMessage : kGoToPagePositionMessage, SignExtended(page),
                        PackPagePosition(documentIndex, position));
}

LRESULT SendNavigationRequest(NavigationRequestState& requests, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!requests.window) return refuse(LRESULT{0}, "there is no navigation window");
    if (message != kOpenAddressMessage) return SendMessageA(requests.window, message, wParam, lParam);
    // The outer value is saved because a handler may send another address request while this one
    // is still in progress.
    const LPARAM outer = requests.addressInFlight;
    requests.addressInFlight = lParam;
    const LRESULT answer = SendMessageA(requests.window, message, wParam, lParam);
    // Restored after the call, so once the inner request returns, the outer request's text matches
    // again.
    requests.addressInFlight = outer;
    return answer;
}

bool IsAddressInFlight(const NavigationRequestState& requests, LPARAM lParam) {
    // 0 never matches, since 0 marks that no request is in flight.
    return lParam != 0 && lParam == requests.addressInFlight;
}

}  // namespace lect32
