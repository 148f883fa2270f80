// The application: the forms of the program in the order they were made (the first is the main
// form), over the event loop (winforms/event_loop.h: the message loop with a hook that sees every
// message first, and hint settings); the screen and the mouse (winforms/screen.h).
//
//     winplat::host::Session host;
//     winforms::Application app;
//     app.SetTitle("Linework");
//     auto& main = app.CreateForm<MainForm>();
//     app.Run();                                // until the main form closes
//
// One application at a time, on the UI thread; it must outlive every form and component.
#ifndef WINFORMS_APPLICATION_H
#define WINFORMS_APPLICATION_H

#include <memory>
#include <string>
#include <vector>

#include "winforms/event_loop.h"
#include "winforms/form.h"
#include "winforms/screen.h"

namespace winforms {

class Printer;

class WINFORMS_API Application : public EventLoop {
public:
    Application();
    ~Application() override;

    // The application alive now; the library's calls need one.
    static Application& Current();

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }

    template <class T, class... Args>
    T& CreateForm(Args&&... args) {
        auto made = std::make_unique<T>(nullptr, std::forward<Args>(args)...);
        T& form = *made;
        AddForm(std::move(made));
        return form;
    }
    size_t FormCount() const { return forms_.size(); }
    Form& Forms(size_t index) const { return *forms_.at(index); }
    // The first form made, or null.
    Form* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Shows the main form and handles messages until it closes or Terminate is called.
    void Run();

    // The printer the forms print on.
    Printer& GetPrinter();

    void DestroyForm(Form& form);
    void FreeUnowned(Component& component) override;
    std::vector<Component*> TopComponents() const override;
    Component* MainComponent() const override { return MainForm(); }
    HWND DialogOwner() const override;

private:
    void AddForm(std::unique_ptr<Form> form);

    std::string title_;
    std::vector<std::unique_ptr<Form>> forms_;
};

}  // namespace winforms

#endif
