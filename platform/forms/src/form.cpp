/*
 * A top-level window built on WinControl, with a border style, an optional main menu, a canvas and
 * keyboard handling. Style changes are written into the live window by ApplyStyles. Visibility
 * drives showing: VisibleChanged centres the form, attaches the menu again and restores the
 * remembered window state, while ShowModal runs its own message loop through the event loop's
 * Dispatch until modalResult_ is set. Close asks CloseQuery and then OnClose, and then hides,
 * minimises, frees, ends a modal loop or ends the application when the form is the main component.
 * Handlers run inside EventScope, so frees they ask for wait until they return.
 */
#include "winforms/form.h"

#include <algorithm>

#include "window_classes.h"
#include "winforms/canvas.h"
#include "winforms/menus.h"
#include "winforms/screen.h"
#include "winplat/host.h"
#include "winplat/refusal.h"

namespace winforms {

namespace {

constexpr winplat::Refuser refuse("winforms: Form");

// Unknown values fall through to the sizeable style.
DWORD styleOf(BorderStyle border) {
    switch (border) {
        case BorderStyle::None: return WS_POPUP;
        case BorderStyle::Single: return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        case BorderStyle::Sizeable: return WS_OVERLAPPEDWINDOW;
        case BorderStyle::Dialog: return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;
        case BorderStyle::ToolWindow: return WS_POPUP | WS_CAPTION | WS_SYSMENU;
        case BorderStyle::SizeToolWin: return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    }
    return WS_OVERLAPPEDWINDOW;
}

DWORD exStyleOf(BorderStyle border, FormStyle style) {
    // Only StayOnTop adds an extended style of its own; the rest come from the border.
    DWORD ex = style == FormStyle::StayOnTop ? WS_EX_TOPMOST : 0;
    if (border == BorderStyle::Dialog) ex |= WS_EX_DLGMODALFRAME;
    if (border == BorderStyle::ToolWindow || border == BorderStyle::SizeToolWin) ex |= WS_EX_TOOLWINDOW;
    return ex;
}

}  // namespace

Form::Form(Component* owner) : WinControl(owner) {
    // Starts hidden at 320 by 240, and the window is made at once with the styles of the current
    // fields.
    SetVisible(false);
    bounds_ = {0, 0, 320, 240};
    CreateHandle(kFormClass, styleOf(borderStyle_) | WS_CLIPCHILDREN, exStyleOf(borderStyle_, formStyle_));
}

Form::~Form() {
    if (menu_) {
        // The menu is told its form is gone and the window's menu is detached, so the menu no
        // longer points at this form.
        menu_->form_ = nullptr;
        if (handle_) ::SetMenu(handle_, nullptr);
    }
    canvas_.reset();
    windowDc_.reset();
}

void Form::ApplyStyles() {
    if (!handle_) return;
    // Visibility, enablement and the minimised or maximised state are kept from the live style, so
    // a restyle neither hides nor restores the window.
    const DWORD keep = GetWindowLongA(handle_, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE);
    SetWindowLongA(handle_, GWL_STYLE, static_cast<LONG>(styleOf(borderStyle_) | WS_CLIPCHILDREN | keep));
    SetWindowLongA(handle_, GWL_EXSTYLE, static_cast<LONG>(exStyleOf(borderStyle_, formStyle_)));
    // SWP_FRAMECHANGED makes the window redraw its frame with the new styles, and the z-order
    // argument moves it in or out of the topmost band.
    SetWindowPos(handle_, formStyle_ == FormStyle::StayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Form::SetBorderStyle(BorderStyle style) {
    if (style == borderStyle_) return;
    borderStyle_ = style;
    ApplyStyles();
}

void Form::SetFormStyle(FormStyle style) {
    if (style == formStyle_) return;
    formStyle_ = style;
    ApplyStyles();
}

WindowState Form::GetWindowState() const {
    // A hidden form answers the state it will be shown in.
    if (!Visible()) return shownState_;
    if (IsIconic(handle_)) return WindowState::Minimized;
    if (IsZoomed(handle_)) return WindowState::Maximized;
    return WindowState::Normal;
}

void Form::SetWindowState(WindowState state) {
    // Remembered even while the form is hidden, so VisibleChanged can show it in that state.
    shownState_ = state;
    if (!Visible()) return;
    ShowWindow(handle_, state == WindowState::Minimized ? SW_MINIMIZE
                        : state == WindowState::Maximized ? SW_MAXIMIZE : SW_RESTORE);
}

int Form::ClientWidth() const { return ClientRect().right; }
int Form::ClientHeight() const { return ClientRect().bottom; }

// The frame takes the outer width less the client width: a 320 wide form with a 304 wide client
// becomes 416 wide for a client of 400.
void Form::SetClientWidth(int width) { SetWidth(Width() - ClientWidth() + width); }
void Form::SetClientHeight(int height) { SetHeight(Height() - ClientHeight() + height); }

void Form::SetMenu(MainMenu* menu) {
    if (menu == menu_) return;
    // The old menu is taken off first.
    if (menu_) menu_->ShowOn(nullptr);
    menu_ = menu;
    if (menu_) {
        // A menu is shown on one form only, so its previous form lets go of it before it shows
        // here.
        if (menu_->form_ && menu_->form_ != this) menu_->form_->SetMenu(nullptr);
        menu_->ShowOn(this);
    } else if (handle_) {
        ::SetMenu(handle_, nullptr);
    }
}

Canvas& Form::GetCanvas() {
    if (!canvas_) canvas_ = std::make_unique<Canvas>();
    if (!canvas_->HandleAllocated()) {
        // The window DC is borrowed once and kept; Painting puts it back into the canvas after
        // each paint.
        if (!windowDc_) windowDc_.emplace(handle_);
        canvas_->SetHandle(windowDc_->get());
    }
    return *canvas_;
}

void Form::CentreOnScreen() {
    // Centres at the current size: a 320 wide form on a 1920 wide screen goes to x 800.
    SetBounds((Screen::Width() - Width()) / 2, (Screen::Height() - Height()) / 2, Width(), Height());
}

void Form::ShowForm() {
    SetVisible(true);
    if (handle_) {
        // Activated and painted at once rather than waiting for its paint message.
        SetActiveWindow(handle_);
        UpdateWindow(handle_);
    }
}

void Form::VisibleChanged() {
    if (!handle_) return;
    EventLoop::EventScope scope;
    if (Visible()) {
        if (position_ == Position::ScreenCenter) CentreOnScreen();
        if (menu_) menu_->ShowOn(this);  // made afresh with what changed while hidden
        const int show = shownState_ == WindowState::Minimized   ? SW_SHOWMINIMIZED
                         : shownState_ == WindowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOW;
        ShowWindow(handle_, show);
        if (OnShow) OnShow(*this);
    } else {
        // The state is read before hiding, so a form hidden while maximised comes back maximised.
        shownState_ = GetWindowState();
        ShowWindow(handle_, SW_HIDE);
        if (OnHide) OnHide(*this);
    }
}

int Form::ShowModal() {
    // Logs and answers mrNone without touching any other form.
    if (Visible()) return refuse(int{mrNone}, "a form already shown cannot be shown modally");
    EventLoop& app = EventLoop::Current();
    EventLoop::EventScope scope;  // the form outlives its loop, whatever its handlers free
    std::vector<HWND> disabled;
    // Each other visible, enabled top-level form is disabled for the loop and remembered, so only
    // those are enabled again afterwards; forms that were already disabled stay disabled.
    for (Component* top : app.TopComponents()) {
        auto* other = dynamic_cast<Form*>(top);
        if (other && other != this && other->Visible() && IsWindowEnabled(other->Handle())) {
            EnableWindow(other->Handle(), FALSE);
            disabled.push_back(other->Handle());
        }
    }
    // The window that was active before, so activation can be given back when the modal form goes.
    HWND previous = GetActiveWindow();
    modalResult_ = mrNone;
    // Counted on the form and on the loop, so nested modal forms each add one.
    ++modalLevel_;
    ++app.modalLevel_;
    ShowForm();
    // Describes this modal loop to the host, which modalIdle consults whenever the queue is empty.
    const winplat::host::ModalLoop loop{winplat::host::ModalKind::Form, Name(), handle_, mrCancel};
    while (modalResult_ == mrNone) {
        MSG message{};
        // Draining stops as soon as a handler sets a result, so the messages after the closing one
        // wait for the outer loop.
        while (modalResult_ == mrNone && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));  // for the loop outside
                modalResult_ = mrCancel;
                break;
            }
            app.Dispatch(message);
        }
        if (modalResult_ != mrNone) break;
        // A form freed or hidden by a handler ends the loop as cancelled.
        if (Freeing() || !Visible()) {
            modalResult_ = mrCancel;
            break;
        }
        const winplat::host::ModalAnswer answer = winplat::host::modalIdle(loop);
        if (answer.end) {
            // A host that ends with no result ends as cancelled, so every way out of the loop
            // leaves a result other than mrNone.
            modalResult_ = answer.result == mrNone ? int{mrCancel} : static_cast<int>(answer.result);
            break;
        }
        // Sleeps until a message arrives only when no host answerer is set; with one, the loop
        // keeps polling modalIdle.
        if (!winplat::host::answerer()) WaitMessage();
    }
    --modalLevel_;
    --app.modalLevel_;
    for (HWND window : disabled) EnableWindow(window, TRUE);
    // Hiding goes through VisibleChanged, which remembers the window state and runs OnHide.
    SetVisible(false);
    // The earlier active window may have been destroyed meanwhile, so it is checked first.
    if (previous && IsWindow(previous)) SetActiveWindow(previous);
    return modalResult_;
}

bool Form::CloseQuery() {
    bool canClose = true;
    EventLoop::EventScope scope;
    if (OnCloseQuery) OnCloseQuery(*this, canClose);
    return canClose;
}

void Form::Close() {
    if (!CloseQuery()) return;
    EventLoop::EventScope scope;
    const bool main = EventLoop::Current().MainComponent() == this;
    // The default action is Hide for a modal or ordinary form and Free for the main form; OnClose
    // may change it.
    CloseAction action = Modal() ? CloseAction::Hide : main ? CloseAction::Free : CloseAction::Hide;
    if (OnClose) OnClose(*this, action);
    if (action == CloseAction::None) return;
    // A modal form only ends its loop, whatever action other than None was chosen; ShowModal does
    // the hiding.
    if (Modal()) {
        if (modalResult_ == mrNone) modalResult_ = mrCancel;
        return;
    }
    // The main form hides and ends the application, whatever action other than None was chosen.
    if (main) {
        SetVisible(false);
        EventLoop::Current().Terminate();
        return;
    }
    switch (action) {
        case CloseAction::Hide: SetVisible(false); break;
        case CloseAction::Minimize: SetWindowState(WindowState::Minimized); break;
        case CloseAction::Free: Free(); break;
        case CloseAction::None: break;
    }
}

// Null when the active window is not a form that WinControl knows.
Form* Screen::ActiveForm() { return dynamic_cast<Form*>(WinControl::FromHandle(GetActiveWindow())); }

bool Form::Active() const { return handle_ && GetActiveWindow() == handle_; }

void Form::SetActiveControl(WinControl* control) {
    activeControl_ = control;
    if (control && Active() && control->CanFocus()) ::SetFocus(control->Handle());
}

namespace {

// The controls of a container that take part in Tab, in Tab order, those inside containers after
// their container.
void tabStops(const WinControl& container, std::vector<WinControl*>& out) {
    // Hidden or disabled controls are skipped together with everything inside them.
    for (WinControl* control : container.TabList()) {
        if (!control->Visible() || !control->Enabled()) continue;
        if (control->TabStop()) out.push_back(control);
        tabStops(*control, out);
    }
}

}  // namespace

bool Form::SelectNext(WinControl* from, bool forward) {
    std::vector<WinControl*> stops;
    tabStops(*this, stops);
    if (stops.empty()) return false;
    const auto found = std::find(stops.begin(), stops.end(), from);
    const int count = static_cast<int>(stops.size());
    // A control not among the stops starts just outside the list, so forward picks the first stop
    // and backward the last.
    int index = found == stops.end() ? (forward ? -1 : count) : static_cast<int>(found - stops.begin());
    // Wraps both ways: with 3 stops, backward from index 0 gives (-1 % 3 + 3) % 3 = 2.
    index = ((forward ? index + 1 : index - 1) % count + count) % count;
    WinControl* next = stops[static_cast<size_t>(index)];
    activeControl_ = next;
    if (next->Handle()) ::SetFocus(next->Handle());
    return true;
}

bool Form::KeyDown(WORD& key, ShiftState shift) {
    EventLoop::EventScope scope;
    if (OnKeyDown) OnKeyDown(*this, key, shift);
    // A handler sets key to 0 to consume it; the return tells the caller whether the key goes on.
    return key != 0;
}

bool Form::KeyUp(WORD& key, ShiftState shift) {
    EventLoop::EventScope scope;
    if (OnKeyUp) OnKeyUp(*this, key, shift);
    return key != 0;
}

bool Form::KeyPress(char& key) {
    EventLoop::EventScope scope;
    if (OnKeyPress) OnKeyPress(*this, key);
    return key != 0;
}

void Form::MouseWheel(ShiftState shift, int delta, POINT at) {
    EventLoop::EventScope scope;
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(*this, shift, delta, at, handled);
}

void Form::Resized() {
    EventLoop::EventScope scope;
    if (OnResize) OnResize(*this);
}

void Form::PaintWindow(HDC dc) {
    WinControl::PaintWindow(dc);
    Painting(dc);
}

void Form::Painting(HDC dc) {
    if (!OnPaint) return;
    if (!canvas_) canvas_ = std::make_unique<Canvas>();
    // The paint DC is swapped into the canvas with the form's font, then the window DC is put
    // back, or none if GetCanvas never borrowed one.
    canvas_->SetHandle(dc);
    canvas_->SetFont(GetFont());
    OnPaint(*this);
    canvas_->SetHandle(windowDc_ ? windowDc_->get() : nullptr);
}

void Form::CommandFromMenu(WORD id) {
    if (MenuItem* item = EventLoop::Current().FindMenuItem(id)) item->Click();
}

LRESULT Form::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            Close();
            return 0;
        case WM_COMMAND:
            // An lParam of 0 marks a menu command rather than a control notification; its low word
            // is the number RegisterMenuItem handed out.
            if (lParam == 0) {
                CommandFromMenu(LOWORD(wParam));
                return 0;
            }
            break;
        case WM_ACTIVATE: {
            // Default processing runs first because it sets the focus to the window; Activated
            // then passes focus on to the remembered control.
            const LRESULT result = Default(message, wParam, lParam);
            Activated(LOWORD(wParam) != WA_INACTIVE);
            return result;
        }
        case WM_MOVE: {
            const LRESULT result = Default(message, wParam, lParam);
            if (OnMove) OnMove(*this);
            return result;
        }
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

void Form::Activated(bool active) {
    if (active) {
        // Focus goes back to the control last made active on this form.
        if (activeControl_ && activeControl_->CanFocus()) ::SetFocus(activeControl_->Handle());
        if (OnActivate) OnActivate(*this);
    } else if (OnDeactivate) {
        OnDeactivate(*this);
    }
}

}  // namespace winforms
