// The chrome's self-drawn windows (the bars, the dock, the splitter, the drop-downs, the contents
// tree and those like them) answer their messages through the one switch of ChromeWindow and say
// only what is their own in hooks, each empty by default: a press, a move and a release of the
// left button (the point in client coordinates, negative left of or above the window while the
// mouse is held, and the MK_ keys), a layout before the paint and a paint of the whole client area
// onto an offscreen surface, a relayout at a new client size, the cursor over the client area, and
// messages of their own. A window that holds the mouse without a press (a drop-down, from the
// moment the mouse comes over an item) takes and frees it in its move hook. A window that takes
// the keyboard (a pane of the dock) hears its keys, the focus coming and going, its timers, its
// scroll bars, the wheel and a right press through hooks too, and says which keys it wants from a
// dialog around it.
//
// A press hook that answers true holds the press: the window captures the mouse until the
// release, and lets it go before the release hook runs (a release that runs a command may open a
// modal window or destroy this one, and neither must find the mouse still held). A capture taken
// away in between (by another window, or a cancelled mode) ends the press through OnCaptureLost.
//
// A window's object is its state on the platform's window-state seam (ChromeWindowClass): made
// with its window, held while a message runs, so a window destroyed inside one of its own hooks
// keeps its object until the hook returns, and dropped at WM_NCDESTROY. An object the reader keeps
// across windows (a pane made again with each dock) is made without one and bound to each in turn.
#ifndef LECT32_SHELL_CHROME_WINDOW_H
#define LECT32_SHELL_CHROME_WINDOW_H

#include <memory>
#include <optional>
#include <type_traits>

#include "shell/window_state.h"
#include "winplat/user.h"

namespace lect32 {

class ChromeWindow {
public:
    explicit ChromeWindow(HWND window) : handle_(window) {}
    virtual ~ChromeWindow() = default;
    ChromeWindow(const ChromeWindow&) = delete;
    ChromeWindow& operator=(const ChromeWindow&) = delete;

    // The window's answer to a message; none for DefWindowProcA's.
    std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);

    // From a press the window took until its release or the loss of the capture.
    bool HoldsPress() const { return holdsPress_; }

    // The window answered for; null while an object kept across windows has none.
    const HWND& window = handle_;

protected:
    // An object kept across windows: none until Rebind.
    ChromeWindow() = default;
    // Answers for 'to' from now on (null: for none), with no press held.
    void Rebind(HWND to) {
        handle_ = to;
        holdsPress_ = false;
    }

    // WM_CREATE and WM_DESTROY.
    virtual void OnCreate() {}
    // WM_CREATE after OnCreate: makes what the window cannot work without (its children); false
    // refuses the window, so CreateWindowExA fails.
    virtual bool MakeParts() { return true; }
    virtual void OnDestroy() {}
    // The client area's new width and height.
    virtual void OnRelayout(int /*width*/, int /*height*/) {}
    // Before the paint begins: lays out what the paint shows (it may resize and invalidate the
    // window). False leaves the window unpainted and its update area validated (nothing to show
    // now, as while a print job runs).
    virtual bool ReadyToPaint() { return true; }
    // Draws the whole client area onto the surface; nothing is erased before.
    virtual void OnPaint(HDC /*surface*/, const RECT& /*client*/) {}
    // True for a window that draws only some bands of its client area, each through a surface of
    // its own, and leaves the rest to its children: OnPaint then gets the screen's device, clipped
    // to the update region, and no surface of the whole client area is made or copied.
    virtual bool PaintsInBands() const { return false; }
    // Clips from the screen what the surface's copy must leave alone (the pixels of children a
    // window does not clip).
    virtual void ExcludeFromCopy(HDC /*screen*/) {}
    // True takes the press (WM_LBUTTONDOWN, or WM_LBUTTONDBLCLK with doubleClick).
    virtual bool OnPress(POINT /*point*/, UINT /*keys*/, bool /*doubleClick*/) { return false; }
    virtual void OnMove(POINT /*point*/, UINT /*keys*/) {}
    // Every WM_LBUTTONUP, with or without a press held.
    virtual void OnRelease(POINT /*point*/, UINT /*keys*/) {}
    // The held press ended without a release: the capture went elsewhere.
    virtual void OnCaptureLost() {}
    // True when the hook set the cursor for the point of the client area under it; otherwise the
    // class cursor shows.
    virtual bool OnCursor(POINT /*point*/) { return false; }
    // A key pressed while the window has the focus (WM_KEYDOWN's virtual key); false leaves the
    // message to OnMessage.
    virtual bool OnKey(UINT /*key*/) { return false; }
    // The keyboard focus came (true) or went.
    virtual void OnFocus(bool /*gained*/) {}
    // A timer of the window's ran out.
    virtual void OnTimer(UINT_PTR /*id*/) {}
    // A request of the window's own scroll bar: SB_VERT or SB_HORZ, the SB_ code and, for the
    // thumb codes, its position.
    virtual void OnScroll(int /*bar*/, int /*code*/, int /*position*/) {}
    // The wheel turned by 'delta' (positive: away from the user), from WM_MOUSEWHEEL or the
    // older registered wheel message. False leaves WM_MOUSEWHEEL to OnMessage, whose default
    // answer sends it on to the parent.
    virtual bool OnWheel(int /*delta*/) { return false; }
    // A press of the right button (WM_RBUTTONDOWN), the point in client coordinates.
    virtual void OnRightPress(POINT /*point*/, UINT /*keys*/) {}
    // The DLGC_ answer of WM_GETDLGCODE: the keys the window takes from a dialog around it.
    virtual UINT DialogKeys() { return 0; }
    // Any other message; none for DefWindowProcA's answer.
    virtual std::optional<LRESULT> OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {
        return std::nullopt;
    }

private:
    void Paint();
    void Press(POINT point, UINT keys, bool doubleClick);
    void Release(POINT point, UINT keys);
    void CaptureChanged(HWND to);
    std::optional<LRESULT> SetCursorFor(WPARAM over, LPARAM hit);

    HWND handle_ = nullptr;
    bool holdsPress_ = false;
};

// The procedure of a class whose windows are bound to their Window after they are made (a tip a
// pane makes and paints, a part of a window another object owns): the bound object answers until
// WM_NCDESTROY lets it go; a window with none gets the default answer.
template <class Window>
LRESULT CALLBACK BoundChromeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static_assert(std::is_base_of_v<ChromeWindow, Window>, "a chrome window class answers through ChromeWindow");
    if (const std::shared_ptr<Window> bound = winplat::user::windowState<Window>(window)) {
        if (message == WM_NCDESTROY) winplat::user::detachWindowState<Window>(window);
        else if (const std::optional<LRESULT> answer = bound->Handle(message, wParam, lParam)) return *answer;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The class of Window's windows, filled but not registered: Window names the class (kClassName)
// and is made from its window.
template <class Window>
WNDCLASSA ChromeWindowClass(HINSTANCE instance, UINT style = CS_DBLCLKS, int extraBytes = kStateWordBytes) {
    static_assert(std::is_base_of_v<ChromeWindow, Window>, "a chrome window class answers through ChromeWindow");
    return StatefulWindowClass<Window>(instance, style, extraBytes);
}

}  // namespace lect32

#endif
