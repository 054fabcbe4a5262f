/*
 * Keeps the ownership tree and the two-sided free-notification links consistent while components
 * are added, moved and destroyed. Insertion and removal change the owner's list and the child's
 * back reference together, then tell the owner through Notification. Destruction does its work in
 * BeforeDestruction, which TObject::Free runs before the delete; the destructor repeats the
 * ownership part and finds nothing left to do after a normal Free.
 */
#include "component.h"

#include <algorithm>
#include <strings.h>

#include "exception.h"

namespace tevrin::core {

namespace {
bool same_name(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}
} // namespace

TComponent::TComponent(TComponent* owner)
{
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Normally BeforeDestruction has done all this; a component deleted by its
    // derived class's own rules still must not leave dangling references.
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
}

void TComponent::BeforeDestruction()
{
    destroying_ = true;
    // Walks a copy, because RemoveFreeNotification erases the entry on both sides and so shrinks
    // free_notifies_ during the loop.
    for (auto* other : std::vector<TComponent*>(free_notifies_)) {
        other->RemoveFreeNotification(this);
        other->Notification(this, TOperation::opRemove);
    }
    free_notifies_.clear();
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents()
{
    while (!components_.empty()) {
        TComponent* last = components_.back();
        // Detaching first shortens the list and clears the child's owner_, so the child's own
        // teardown does not call back here. The owner hears opRemove while the child is still
        // whole.
        RemoveComponent(last);
        TObject::Free(last);
    }
}

void TComponent::SetName(const std::string& name)
{
    // A change of letter case alone counts as the same name: after "Grid", setting "GRID" leaves
    // "Grid".
    if (same_name(name, name_))
        return;
    if (owner_ && !name.empty()) {
        TComponent* clash = owner_->FindComponent(name);
        if (clash && clash != this)
            throw Exception("A component named " + name + " already exists");
    }
    name_ = name;
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw Exception("Component index " + std::to_string(index) + " is out of bounds");
    return components_[static_cast<size_t>(index)];
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    for (auto* c : components_)
        if (same_name(c->name_, name))
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    if (!component || component->owner_ == this)
        return;
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    if (!component->name_.empty() && FindComponent(component->name_))
        throw Exception("A component named " + component->name_ + " already exists");
    components_.push_back(component);
    component->owner_ = this;
    // Sent last, when the list and the back reference already agree.
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it == components_.end())
        return;
    components_.erase(it);
    component->owner_ = nullptr;
    Notification(component, TOperation::opRemove);
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    if (std::find(free_notifies_.begin(), free_notifies_.end(), component) == free_notifies_.end())
        free_notifies_.push_back(component);
    // The link is stored on both sides, so whichever component is destroyed first tells the other,
    // no matter which of them asked.
    if (std::find(component->free_notifies_.begin(), component->free_notifies_.end(), this)
        == component->free_notifies_.end())
        component->free_notifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    std::erase(free_notifies_, component);
    if (component)
        std::erase(component->free_notifies_, this);
}

void TComponent::Notification(TComponent*, TOperation) {}

} // namespace tevrin::core
