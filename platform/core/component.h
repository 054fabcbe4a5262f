#pragma once
// Components have a name and an owner; an owner frees every component it owns,
// last made first, while the owner itself is still whole.
#include <string>
#include <vector>

#include "object.h"

namespace tevrin::core {

class TComponent : public TObject {
public:
    enum class TOperation { opInsert, opRemove };

    explicit TComponent(TComponent* owner);

    const std::string& Name() const { return name_; }
    // Names are unique among the components of one owner (compared without case).
    virtual void SetName(const std::string& name);

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const;
    TComponent* FindComponent(const std::string& name) const;

    // Moves an owned component between owners (the owner keeps the list, the
    // component its back reference).
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    // Every component that asked with FreeNotification hears when this one is destroyed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    bool Destroying() const { return destroying_; }

protected:
    ~TComponent() override;
    void BeforeDestruction() override;
    // Called on the owner and on every component that asked for free notification.
    virtual void Notification(TComponent* component, TOperation operation);
    void DestroyComponents();

private:
    std::string name_;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> free_notifies_;
    bool destroying_ = false;
};

} // namespace tevrin::core
