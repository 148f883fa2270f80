/*
 * Application is the one concrete event loop. It registers the form and container window classes,
 * owns the forms without an owner in creation order, and answers the loop's questions about them:
 * freeing a form, the top components and the owner window of a dialog. Run shows the main form and
 * pumps messages. Teardown destroys the forms newest first and only then unregisters the classes.
 */
#include "winforms/application.h"

#include <algorithm>

#include "window_classes.h"
#include "winforms/printer.h"

namespace winforms {

Application::Application() {
    registerWindowClass(kFormClass, WinControl::Procedure, CS_DBLCLKS);
    registerWindowClass(kContainerClass, WinControl::Procedure, CS_DBLCLKS);
}

Application::~Application() {
    ++eventDepth_;  // frees during the teardown run at once below, never from a nested scope
    // Each form is moved out of forms_ before it is destroyed, so a lookup during its destructor
    // no longer finds it.
    while (!forms_.empty()) {
        std::unique_ptr<Form> last = std::move(forms_.back());
        forms_.pop_back();
        last.reset();
    }
    // The window classes are unregistered only after every form and its windows are gone.
    UnregisterClassA(kFormClass, nullptr);
    UnregisterClassA(kContainerClass, nullptr);
}

// The loop is abstract and the application its one kind.
Application& Application::Current() { return static_cast<Application&>(EventLoop::Current()); }

Printer& Application::GetPrinter() { return Printer::Current(); }

void Application::AddForm(std::unique_ptr<Form> form) {
    // An unnamed form is named from the count after adding it: with two forms already held, it
    // becomes "Form3".
    if (form->Name().empty()) form->SetName("Form" + std::to_string(forms_.size() + 1));
    forms_.push_back(std::move(form));
    Form& made = *forms_.back();
    // OnCreate runs inside an event scope, so a form freed by its own handler stays valid until
    // the handler returns.
    EventScope scope;
    if (made.OnCreate) made.OnCreate(made);
}

void Application::DestroyForm(Form& form) {
    auto found = std::find_if(forms_.begin(), forms_.end(), [&form](const auto& f) { return f.get() == &form; });
    // A form this application does not hold is ignored.
    if (found == forms_.end()) return;
    // The form is taken out of the list before its destructor runs, as in teardown.
    std::unique_ptr<Form> doomed = std::move(*found);
    forms_.erase(found);
    doomed.reset();
}

void Application::FreeUnowned(Component& component) {
    // Unowned components that are not forms are left alone.
    if (auto* form = dynamic_cast<Form*>(&component)) DestroyForm(*form);
}

HWND Application::DialogOwner() const {
    // Falls back to the main form when no form is active.
    if (Form* active = Screen::ActiveForm()) return active->Handle();
    Form* main = MainForm();
    return main ? main->Handle() : nullptr;
}

std::vector<Component*> Application::TopComponents() const {
    std::vector<Component*> top;
    for (const auto& form : forms_) top.push_back(form.get());
    return top;
}

void Application::Run() {
    ResetTerminated();
    if (Form* main = MainForm()) main->ShowForm();
    // The loop ends on Terminate or on WM_QUIT.
    while (!Terminated() && HandleMessage()) {
    }
}

}  // namespace winforms
