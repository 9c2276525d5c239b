// TObject and TComponent: the ownership tree of the component layer. An owner frees the
// components it owns when it is destroyed (the last created first); a component that is freed
// earlier leaves its owner's list.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

// Events are closures; the sender is the object that fires the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return FName; }
    virtual void SetName(const std::string& name) { FName = name; }
    long Tag() const { return FTag; }
    void SetTag(long tag) { FTag = tag; }

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)); }
    int ComponentIndex() const;  // position in the owner's list, -1 without owner
    // The owned component of that name (ignoring case), or nullptr.
    TComponent* FindComponent(const std::string& name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Frees every owned component, the last created first.
    void DestroyComponents();

    bool Destroying() const { return FDestroying; }

    // Runs before an owner frees the component (and before Free deletes it), while the object is
    // still complete; forms fire OnDestroy here.
    virtual void BeforeDestruction() {}
    // BeforeDestruction, then delete.
    void Free();

protected:
    // Called on the owner when an owned component is inserted or removed.
    virtual void Notification(TComponent* component, bool inserted);
    bool FDestroying = false;

private:
    std::string FName;
    long FTag = 0;
    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
};
