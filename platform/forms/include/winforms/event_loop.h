// The event loop the library's components run under: the message pump with its hook, the scope of
// an event handler and the components freed while one runs, the command numbers of menu items,
// the timers and media players, the hidden utility window, and the hint shown for the control
// under the mouse. It knows nothing of forms or controls: what only the program's forms can
// answer (freeing a form, the window a dialog belongs to, the hint's sender) it asks of the
// application above it, which is the one kind of loop there is.
//
// One loop at a time, on the UI thread; it must outlive every component.
#ifndef WINFORMS_EVENT_LOOP_H
#define WINFORMS_EVENT_LOOP_H

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "winforms/types.h"
#include "winplat/user.h"

#ifndef WINFORMS_API
#define WINFORMS_API __attribute__((visibility("default")))
#endif

namespace winforms {

class Component;
class HintWindow;
class MenuItem;

// The hook: handled = true keeps the message from its window.
using MessageEvent = std::function<void(MSG& message, bool& handled)>;

// Something whose freeing waits while an event handler runs (a component).
class WINFORMS_API DeferredFree {
protected:
    friend class EventLoop;
    DeferredFree() = default;
    ~DeferredFree() = default;
    DeferredFree(const DeferredFree&) = default;
    DeferredFree& operator=(const DeferredFree&) = default;
    // Frees it now: the outermost event has returned.
    virtual void FreeNow() = 0;
};

class WINFORMS_API EventLoop {
public:
    virtual ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // The loop alive now; the library's calls need one.
    static EventLoop& Current();
    static bool Exists();

    // Handles every message waiting now, then returns.
    void ProcessMessages();
    // Takes one message (waiting for it) and handles it; false on WM_QUIT.
    bool HandleMessage();
    // Ends the loop that runs the main form.
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Sees each message before it is dispatched.
    MessageEvent OnMessage;
    // The modal forms' nesting.
    int ModalLevel() const { return modalLevel_; }

    // Hints: whether controls show them, the text of the control under the mouse, and the
    // handler told when it changes.
    // The hint also comes up in a window of its own beside the pointer once the mouse has rested
    // for the hint pause, and goes after the hide pause.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);
    // The window that shows the hint (visible while it does), or null.
    HWND HintWindowHandle() const;
    int HintPause() const { return hintPause_; }
    void SetHintPause(int ms) { hintPause_ = ms; }
    int HintHidePause() const { return hintHidePause_; }
    void SetHintHidePause(int ms) { hintHidePause_ = ms; }
    COLORREF HintColor() const { return hintColor_; }
    void SetHintColor(COLORREF color) { hintColor_ = color; }
    NotifyEvent OnHint;

    // --- the library's own bookkeeping
    // An event handler runs: a component freed meanwhile waits for the outermost one to return.
    class EventScope {
    public:
        EventScope();
        ~EventScope();
        EventScope(const EventScope&) = delete;
        EventScope& operator=(const EventScope&) = delete;
    };
    bool InEvent() const { return eventDepth_ > 0; }
    void FreeLater(DeferredFree& freed);
    void Forget(DeferredFree& freed);
    // The hidden window that parks controls without a parent and receives timer messages.
    HWND UtilityWindow() const { return utility_; }
    UINT RegisterMenuItem(MenuItem& item);
    void UnregisterMenuItem(UINT command);
    MenuItem* FindMenuItem(UINT command) const;
    // The timer's number; tick runs on each of its WM_TIMER messages.
    UINT RegisterTimer(std::function<void()> tick);
    void UnregisterTimer(UINT id);
    // notified runs with the code of each MM_MCINOTIFY the device sends.
    void RegisterMediaPlayer(UINT device, std::function<void(WPARAM code)> notified);
    void UnregisterMediaPlayer(UINT device) { players_.erase(device); }
    // Keeps a part of the library made on first use (the printer) until the loop ends, after
    // the forms.
    void KeepUntilEnd(std::shared_ptr<void> part);

    // --- answered by the application, which owns the program's forms
    // Frees a component without an owner (a form the application made).
    virtual void FreeUnowned(Component& component) = 0;
    // The components without an owner (the forms), the main one first.
    virtual std::vector<Component*> TopComponents() const = 0;
    // The main form (the sender of OnHint), or null.
    virtual Component* MainComponent() const = 0;
    // The window a common dialog belongs to: the active form's, else the main form's, or null.
    virtual HWND DialogOwner() const = 0;

protected:
    EventLoop();
    void ResetTerminated() { terminated_ = false; }
    void Dispatch(MSG& message);
    void FlushFreed();
    int eventDepth_ = 0;

private:
    friend class Form;
    static LRESULT CALLBACK UtilityProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::vector<DeferredFree*> freed_;
    std::unordered_map<UINT, MenuItem*> menuItems_;
    std::unordered_map<UINT, std::function<void()>> timers_;
    std::unordered_map<UINT, std::function<void(WPARAM)>> players_;
    std::vector<std::shared_ptr<void>> kept_;
    UINT nextCommand_ = 100;
    UINT nextTimer_ = 1;
    int modalLevel_ = 0;
    bool terminated_ = false;
    bool showHint_ = true;
    std::string hint_;
    int hintPause_ = 500;
    int hintHidePause_ = 2500;
    COLORREF hintColor_ = RGB(255, 255, 225);
    HWND utility_ = nullptr;
    std::unique_ptr<HintWindow> hintWindow_;
};

}  // namespace winforms

#endif
