/*
 * Keeps an ownership tree: a component sits in its owner's list and points back to it.
 * InsertComponent and RemoveComponent change both sides, then call Notification. Destroying a
 * component first deletes what it still owns, then detaches it from its own owner.
 */
#include "Component.h"

#include <algorithm>

#include "SysUtils.h"

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    FDestroying = true;
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    const auto& list = FOwner->FComponents;
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : FComponents) {
        if (SameText(c->Name(), name)) return c;
    }
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    // Leaving the old owner first keeps the component in one list; reinserting under the same
    // owner moves it to the end.
    if (component->FOwner) component->FOwner->RemoveComponent(component);
    component->FOwner = this;
    FComponents.push_back(component);
    Notification(component, true);
}

void TComponent::RemoveComponent(TComponent* component) {
    const auto it = std::find(FComponents.begin(), FComponents.end(), component);
    if (it == FComponents.end()) return;
    FComponents.erase(it);
    component->FOwner = nullptr;
    Notification(component, false);
}

void TComponent::DestroyComponents() {
    // Newest first: A, B, C go as C, B, A.
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        last->BeforeDestruction();
        // Clears FOwner before the delete, so the destructor does not call RemoveComponent again.
        RemoveComponent(last);
        delete last;
    }
}

void TComponent::Notification(TComponent*, bool) {}

void TComponent::Free() {
    BeforeDestruction();
    delete this;
}
