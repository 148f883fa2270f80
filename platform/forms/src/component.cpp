/*
 * Keeps components in an ownership tree: each one holds the ones it owns in unique_ptrs and
 * destroys them before itself. Free calls BeforeFree once, then either destroys the component
 * through its owner (or through the loop, for an unowned form) or, while an event runs, hands it
 * to the loop, which calls FreeNow later.
 */
#include "winforms/component.h"

#include <algorithm>

#include "winplat/base.h"

namespace winforms {

Component::Component(Component* owner) : owner_(owner) {}

Component::~Component() {
    // Owned components go first, the newest first, while this one is still whole around them.
    while (!owned_.empty()) {
        std::unique_ptr<Component> last = std::move(owned_.back());
        owned_.pop_back();
        last.reset();
    }
    // The loop drops it from its deferred list, so it is never freed twice.
    if (EventLoop::Exists()) EventLoop::Current().Forget(*this);
}

void Component::adopt(std::unique_ptr<Component> component) { owned_.push_back(std::move(component)); }

Component* Component::FindComponent(const std::string& name) const {
    for (const auto& component : owned_) {
        // Returns the first match in creation order.
        if (lstrcmpiA(component->Name().c_str(), name.c_str()) == 0) return component.get();
    }
    return nullptr;
}

bool Component::destroyOwned(Component* component) {
    auto found = std::find_if(owned_.begin(), owned_.end(), [component](const auto& c) { return c.get() == component; });
    if (found == owned_.end()) return false;
    std::unique_ptr<Component> doomed = std::move(*found);
    owned_.erase(found);
    doomed.reset();
    return true;
}

void Component::Free() {
    // A second call is ignored, so BeforeFree runs only once.
    if (freeing_) return;
    freeing_ = true;
    BeforeFree();
    if (EventLoop::Exists() && EventLoop::Current().InEvent()) {
        EventLoop::Current().FreeLater(*this);
        return;
    }
    FreeNow();
}

void Component::FreeNow() {
    if (owner_) {
        // Nothing happens if the owner does not list this component.
        owner_->destroyOwned(this);
    } else if (EventLoop::Exists()) {
        EventLoop::Current().FreeUnowned(*this);
    }
}

}  // namespace winforms
