/*
 * Turns a tree of MenuItem objects into native menus and keeps the two in step. Each item holds
 * its children in items_ and a back-link in parent_, and only the topmost item of a Menu carries
 * menu_, so Root() climbs the parent links to find the owning Menu. Setters store the new value
 * and call Changed(), which hands the change to the root Menu's ItemsChanged; Handle() rebuilds
 * the whole native menu from the tree when it is dirty or missing. Enable and check changes on a
 * visible leaf of an already built menu go to the native menu by command id instead.
 * PopupMenu::Popup shows the menu, maps the returned command id back to its item through the event
 * loop and clicks that item.
 */
#include "winforms/menus.h"

#include <algorithm>

#include "winforms/event_loop.h"
#include "winforms/form.h"
#include "winplat/refusal.h"

namespace winforms {

namespace {

constexpr winplat::Refuser refuse("winforms: Menu");

// Builds the AppendMenu flags from the item's state: a caption of exactly "-" makes a separator,
// and the break, grayed and checked bits are OR-ed on top. Example: a disabled, checked "Save"
// item gives MF_STRING | MF_GRAYED | MF_CHECKED.
UINT itemFlags(const MenuItem& item) {
    UINT flags = item.Caption() == "-" ? MF_SEPARATOR : MF_STRING;
    if (item.Break() == MenuBreak::Break) flags |= MF_MENUBREAK;
    if (item.Break() == MenuBreak::BarBreak) flags |= MF_MENUBARBREAK;
    if (!item.Enabled()) flags |= MF_GRAYED;
    if (item.Checked()) flags |= MF_CHECKED;
    return flags;
}

// Appends parent's visible children in order, recursing into submenus; a hidden item drops out
// together with its whole subtree. An item with children becomes a popup whose handle takes the
// place of a command id, and that popup is filled before it is attached. A leaf is appended under
// its Command() id, which is the id Popup and the by-command updates use to find it again.
void appendItems(HMENU menu, const MenuItem& parent) {
    for (size_t i = 0; i < parent.Count(); ++i) {
        const MenuItem& item = parent.Items(i);
        if (!item.Visible()) continue;
        const UINT flags = itemFlags(item);
        if (item.Count() > 0) {
            HMENU sub = CreatePopupMenu();
            appendItems(sub, item);
            AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), item.Caption().c_str());
        } else {
            AppendMenuA(menu, flags, item.Command(), item.Caption().c_str());
        }
    }
}

}  // namespace

MenuItem::MenuItem(Component* owner) : Component(owner) {
    // An id is registered only when an event loop already exists. The destructor unregisters only
    // a nonzero command_.
    if (EventLoop::Exists()) command_ = EventLoop::Current().RegisterMenuItem(*this);
}

// Unregisters the command and orphans the children so none of them reaches back into this freed
// item. It then detaches from its parent, whose Remove reports the change to the menu.
MenuItem::~MenuItem() {
    if (EventLoop::Exists() && command_) EventLoop::Current().UnregisterMenuItem(command_);
    for (MenuItem* item : items_) item->parent_ = nullptr;
    if (parent_) parent_->Remove(*this);
}

// An unchanged value returns early, so an assignment that changes nothing triggers no rebuild; the
// other setters follow the same pattern.
void MenuItem::SetCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    Changed();
}

void MenuItem::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Changed();
}

void MenuItem::SetBreak(MenuBreak kind) {
    if (kind == break_) return;
    break_ = kind;
    Changed();
}

void MenuItem::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // A leaf of a menu already made changes in place; anything else makes the menu again.
    Menu* menu = Root();
    // Changing in place needs four things. It must be a leaf, because a popup has no command id;
    // it must be visible, because hidden items are not in the native menu; the menu must not be
    // waiting for a rebuild; and a handle must exist. Example: disabling a visible leaf of a built
    // menu calls EnableMenuItem by command, while disabling a submenu's parent falls through to
    // Changed().
    if (menu && items_.empty() && visible_ && !menu->dirty_ && menu->handle_) {
        EnableMenuItem(menu->handle_.get(), command_, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
        return;
    }
    Changed();
}

void MenuItem::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    Menu* menu = Root();
    // Uses the same conditions as SetEnabled: only a visible leaf of a built menu that is not
    // dirty is checked in place.
    if (menu && items_.empty() && visible_ && !menu->dirty_ && menu->handle_) {
        CheckMenuItem(menu->handle_.get(), command_, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
        return;
    }
    Changed();
}

void MenuItem::Add(MenuItem& item) { Insert(items_.size(), item); }

// Refuses inserting an item into itself, and refuses a cycle by walking this item's ancestors. An
// item that already sits elsewhere is first removed from its old parent, so it ends up with a
// single parent. The index is clamped to the end. Example: with 3 children, Insert(10, x) puts x
// at index 3.
void MenuItem::Insert(size_t index, MenuItem& item) {
    if (&item == this) return;
    for (const MenuItem* up = parent_; up; up = up->parent_) {
        if (up == &item) {
            refuse.log("an item cannot hold the item it lies in");
            return;
        }
    }
    if (item.parent_) item.parent_->Remove(item);
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), &item);
    item.parent_ = this;
    Changed();
}

// An item that is not a child here is ignored; only a found item is unlinked and reported as a
// change.
void MenuItem::Remove(MenuItem& item) {
    auto found = std::find(items_.begin(), items_.end(), &item);
    if (found == items_.end()) return;
    items_.erase(found);
    item.parent_ = nullptr;
    Changed();
}

// Gives the position among the siblings in the tree. Hidden siblings are counted too, so it can
// differ from the item's position in the native menu. Returns -1 when there is no parent.
int MenuItem::MenuIndex() const {
    if (!parent_) return -1;
    const auto& siblings = parent_->items_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// A disabled item ignores every click, including one routed here from Popup.
void MenuItem::Click() {
    if (!enabled_) return;
    EventLoop::EventScope scope;
    if (OnClick) OnClick(*this);
}

// Returns whatever menu_ the topmost item holds; in this code only Menu's constructor sets it.
Menu* MenuItem::Root() const {
    const MenuItem* item = this;
    while (item->parent_) item = item->parent_;
    return item->menu_;
}

void MenuItem::Changed() {
    if (Menu* menu = Root()) menu->ItemsChanged();
}

// root_ is the Menu's own top item, never shown itself; its children are the menu's items. menu_
// links the tree back to this Menu so that Changed() can reach it.
Menu::Menu(Component* owner) : Component(owner), root_(nullptr) { root_.menu_ = this; }

Menu::~Menu() {
    // Cleared before root_ is destroyed, so nothing reached through the tree calls back into this
    // Menu during teardown.
    root_.menu_ = nullptr;
}

// Builds lazily: the native menu is made on the first request and again after any change that set
// dirty_.
HMENU Menu::Handle() {
    if (dirty_ || !handle_) Build();
    return handle_.get();
}

void Menu::Build() {
    // A bar is made with CreateMenu and a popup with CreatePopupMenu. The new menu is filled
    // completely before it replaces handle_.
    winplat::OwnedMenu made(Bar() ? CreateMenu() : CreatePopupMenu());
    appendItems(made.get(), root_);
    handle_ = std::move(made);
    dirty_ = false;
}

// Tells the form it has no menu before this menu and its handle go.
MainMenu::~MainMenu() {
    if (form_) form_->SetMenu(nullptr);
}

// dirty_ is set first, so a hidden form gets a fresh build once ShowOn runs while it is visible.
void MainMenu::ItemsChanged() {
    dirty_ = true;
    // A menu bar on screen shows the change now; a hidden form's waits until it shows.
    if (form_ && form_->Visible()) ShowOn(form_);
}

// Moves the bar to form, first taking the menu off the previous form's window. With no form or no
// window only the link is kept, and for a hidden form the build waits. Otherwise the old handle is
// held in old until SetMenu has attached the new one, so the window never refers to a menu already
// destroyed; DrawMenuBar then repaints the bar.
void MainMenu::ShowOn(Form* form) {
    if (form_ && form != form_ && form_->Handle()) ::SetMenu(form_->Handle(), nullptr);
    form_ = form;
    if (!form_ || !form_->Handle()) return;
    if (!form_->Visible()) {
        dirty_ = true;  // made when the form shows
        return;
    }
    winplat::OwnedMenu old = std::move(handle_);
    Build();
    ::SetMenu(form_->Handle(), handle_.get());
    DrawMenuBar(form_->Handle());
}

bool PopupMenu::Popup(int x, int y) {
    {
        // OnPopup runs first, in its own scope, so a handler can change items before Handle()
        // rebuilds the menu.
        EventLoop::EventScope scope;
        if (OnPopup) OnPopup(*this);
    }
    // The owning window is the form of the control that owns this menu when there is one, and the
    // event loop's utility window otherwise.
    HWND owner = EventLoop::Current().UtilityWindow();
    if (auto* control = dynamic_cast<Control*>(Owner())) {
        if (Form* form = control->ParentForm()) owner = form->Handle();
    }
    UINT align = TPM_LEFTALIGN;
    if (alignment_ == PopupAlignment::Right) align = TPM_RIGHTALIGN;
    if (alignment_ == PopupAlignment::Center) align = TPM_CENTERALIGN;
    // TPM_RETURNCMD makes TrackPopupMenu return the chosen id instead of posting WM_COMMAND.
    const UINT command = static_cast<UINT>(TrackPopupMenu(Handle(), TPM_RETURNCMD | align | TPM_TOPALIGN,
                                                          x, y, 0, owner, nullptr));
    // A result of 0 means the menu was dismissed without a choice.
    if (command == 0) return false;
    MenuItem* item = EventLoop::Current().FindMenuItem(command);
    if (!item) return refuse(false, "the chosen command belongs to no item");
    item->Click();
    return true;
}

}  // namespace winforms
