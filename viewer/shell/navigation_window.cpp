/*
 * A hidden window turns the reader's navigation messages into calls on a sink.
 * CreateNavigationWindow registers the class once, makes a size-0 popup, attaches the reader's
 * request state (borrowed) and a slot that points at the reader's own sink pointer, then makes
 * itself the state's window. The procedure picks out request messages by number, reads the sink
 * through the slot at each one, and decodes wParam and lParam for the matching method; with no
 * sink the request is logged and dropped. On destruction the state stops naming the window, but
 * only while it still names this one.
 */
#include "shell/navigation_window.h"

#include <memory>

#include "shell/chapter_bar.h"
#include "store/system/navigation_requests.h"
#include "winplat/refusal.h"
#include "winplat/window_state.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: navigation window");

// The window's hold on the sink of the reader it serves: the reader's own slot for it, which the
// reader may fill or empty while the window lives.
struct NavigationSinkSlot {
    NavigationSink* const* sink = nullptr;
};

// wParam carries a page, item or button id as a signed 16-bit number.
int16_t TargetOf(WPARAM wParam) { return static_cast<int16_t>(wParam & 0xFFFF); }
uint16_t WordOf(WPARAM wParam) { return static_cast<uint16_t>(wParam & 0xFFFF); }
// Only the low byte is the member; e.g. lParam 0x00050203 gives member 3 and, by HighWord, mark 5,
// and byte 0x02 is ignored.
uint8_t MemberOf(LPARAM lParam) { return static_cast<uint8_t>(lParam & 0xFF); }
// The cast to 32 bits first drops any higher bits of a 64-bit lParam.
uint16_t LowWord(LPARAM lParam) { return static_cast<uint16_t>(static_cast<uint32_t>(lParam) & 0xFFFF); }
uint16_t HighWord(LPARAM lParam) { return static_cast<uint16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF); }

bool IsRequest(UINT message) {
    // One contiguous range of numbers plus the chapter bar's message; a number in the range that
    // HandOn does not list is answered 0 with no call.
    return (message >= kGoToPageMessage && message <= kLinkKind15Message) || message == kChapterGoMessage;
}

void RunLink(NavigationSink& sink, WPARAM wParam, LPARAM lParam) {
    // The flag is the single bit 4096, so flag - 1 keeps the twelve bits below it as the kind.
    // Example: wParam 4106 gives kind 10 from the tool bar.
    const auto kind = static_cast<uint16_t>(wParam & (kToolBarLinkFlag - 1));
    sink.RunLink(kind, (wParam & kToolBarLinkFlag) != 0, static_cast<uint32_t>(lParam));
}

// The requests of the reader the window serves; null for a window made otherwise.
std::shared_ptr<NavigationRequestState> RequestsOf(HWND window) {
    return winplat::user::windowState<NavigationRequestState>(window);
}

void OpenAddress(NavigationSink& sink, HWND window, LPARAM lParam) {
    const std::shared_ptr<NavigationRequestState> requests = RequestsOf(window);
    // lParam is read as a pointer only when the request state records this process's address as in
    // flight; any other value is never dereferenced.
    if (!requests || !IsAddressInFlight(*requests, lParam)) return refuse.log("an address that this program is not sending is not read");
    sink.OpenAddress(reinterpret_cast<const char*>(lParam));
}

void HandOn(NavigationSink& sink, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kGoToPageMessage: return sink.GoToPage(TargetOf(wParam));
        case kGoToTreeItemMessage: return sink.GoToTreeItem(TargetOf(wParam));
        case kGoBackMessage: return sink.GoBack();
        case kShowMarkMessage: return sink.ShowMark(WordOf(wParam));
        case kRunLinkMessage: return RunLink(sink, wParam, lParam);
        case kCurrentPaneMessage: return sink.MakePaneCurrent(reinterpret_cast<HWND>(lParam));
        case kOpenAddressMessage: return OpenAddress(sink, window, lParam);
        case kGoToPagePositionMessage: return sink.GoToPagePosition(TargetOf(wParam), MemberOf(lParam), HighWord(lParam));
        case kOpenPopupPageMessage: return sink.OpenPopupPage(TargetOf(wParam), MemberOf(lParam), HighWord(lParam));
        case kPageButtonMessage: return sink.PageButton(TargetOf(wParam));
        case kLinkKind13Message: return sink.RunProgramByIndex(WordOf(wParam));
        case kLinkKind14Message: return sink.OpenAddressByIndex(WordOf(wParam));
        // fresh only when lParam's high word is 0.
        case kLinkKind15Message: return sink.OpenLinkedDocument(WordOf(wParam), LowWord(lParam), HighWord(lParam) == 0);
        case kChapterGoMessage: return sink.GoToTreeLevel(WordOf(wParam));
        default: return;
    }
}

// The sink is read anew at each request through the reader's slot, so a sink the reader sets or
// clears later is seen without touching the window.
NavigationSink* SinkOf(HWND window) {
    const auto slot = winplat::user::windowState<NavigationSinkSlot>(window);
    return slot && slot->sink ? *slot->sink : nullptr;
}

LRESULT CALLBACK NavigationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsRequest(message)) {
        if (NavigationSink* sink = SinkOf(window)) HandOn(*sink, window, message, wParam, lParam);
        else refuse.log("no navigation takes the request");
        // Requests are answered 0 whether or not a sink took them.
        return 0;
    }
    switch (message) {
        case WM_DESTROY:
            // The state's window is cleared only while it still names this window, so a window
            // that replaced it there is left alone.
            if (const auto requests = RequestsOf(window); requests && requests->window == window)
                requests->window = nullptr;
            return 0;
        case WM_CREATE:
        case WM_KEYDOWN:
        // Returning 0 lets creation go on and keeps keys and commands from default handling.
        case WM_COMMAND: return 0;
        default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool RegisterNavigationClass(HINSTANCE instance) {
    WNDCLASSA existing{};
    // An already registered class is reused, so a second window needs no new registration.
    if (GetClassInfoA(instance, kNavigationWindowClass, &existing)) return true;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = NavigationProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kNavigationWindowClass;
    return RegisterClassA(&windowClass) != 0;
}

}  // namespace

HWND CreateNavigationWindow(HINSTANCE instance, NavigationRequestState& requests, NavigationSink* const& sink) {
    if (!RegisterNavigationClass(instance)) return refuse(HWND{}, "the window class cannot be registered");
    const HWND window = CreateWindowExA(0, kNavigationWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!window) return refuse(HWND{}, "the window cannot be created");
    // The request state is attached borrowed, not owned; the slot holds the address of the
    // caller's pointer, which must outlive the window. If either attach fails, the window is
    // destroyed and null is returned.
    if (!winplat::user::attachWindowState(window, winplat::user::borrowedState(requests)) ||
        !winplat::user::attachWindowState(window, std::make_shared<NavigationSinkSlot>(NavigationSinkSlot{&sink}))) {
        DestroyWindow(window);
        return refuse(HWND{}, "the window cannot keep its requests and sink");
    }
    // Set only after both attaches succeed; WM_DESTROY clears it again.
    requests.window = window;
    return window;
}

}  // namespace lect32
