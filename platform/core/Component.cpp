/*
 * Implements component ownership, naming, state flags and the notices that keep references from
 * dangling. An owner lists its components and frees them when it is torn down; components without
 * an owner relation can link through FreeNotification instead. Both routes end in Notification,
 * which also passes the news down to owned components. Destroy and the destructor share TearDown,
 * and a flag keeps the destructor from repeating it.
 */
#include "platform/core/Component.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Strings.h"
#include "platform/core/TypeInfo.h"

#include <algorithm>

namespace kw {

const TClassInfo& TComponent::StaticClass() {
    return DescribeClass<TComponent>("TComponent", TPersistent::StaticClass(), [](auto& b) {
        b.Str("Name", &TComponent::Name, &TComponent::SetName);
        b.Int("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
    });
}

TComponent::TComponent(TComponent* owner) {
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Deleted without Free: do at least this level's teardown.
    if (!tornDown_)
        TearDown();
}

void TComponent::BeforeDestruction() {
    MarkDestroying();
}

void TComponent::Destroy() {
    TearDown();
    inherited::Destroy();
}

void TComponent::TearDown() {
    tornDown_ = true;
    MarkDestroying();
    // The list is read afresh on each pass and the entry popped before the call, because a handler
    // may change the list. The link is then erased on the other side too, even if an override of
    // Notification did not do so.
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        other->Notification(this, opRemove);
        std::erase(other->freeNotifies_, this);
    }
    // Owned components go first, while this one is still in its owner's list.
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int i) const {
    if (i < 0 || i >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    return components_[static_cast<size_t>(i)];
}

int TComponent::ComponentIndex() const {
    if (!owner_)
        return -1;
    auto& list = owner_->components_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty())
        return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->name_, name))
            return c;
    return nullptr;
}

// An empty name is accepted, so any number of unnamed components can share an owner. Finding the
// component itself is no clash.
void TComponent::ValidateRename(const std::string& name) const {
    if (name.empty())
        return;
    if (!IsValidIdent(name))
        throw EComponentError("'" + name + "' is not a valid component name");
    if (owner_)
        if (TComponent* other = owner_->FindComponent(name); other && other != this)
            throw EComponentError("A component named " + name + " already exists");
}

void TComponent::SetName(const std::string& name) {
    if (name == name_)
        return;
    ValidateRename(name);
    name_ = name;
}

void TComponent::SetState(TComponentStateFlag f, bool on) {
    if (on)
        state_.Include(f);
    else
        state_.Exclude(f);
}

void TComponent::SetDesigning(bool value, bool setChildren) {
    SetState(csDesigning, value);
    if (setChildren)
        for (TComponent* c : components_)
            c->SetDesigning(value, true);
}

void TComponent::BeginLoading() {
    SetState(csLoading, true);
    SetState(csReading, true);
}

void TComponent::SetReading(bool value) {
    SetState(csReading, value);
}

void TComponent::CancelLoading() {
    SetState(csReading, false);
    SetState(csLoading, false);
}

// Clears csLoading only; csReading is ended separately through SetReading, whereas CancelLoading
// clears both.
void TComponent::Loaded() {
    SetState(csLoading, false);
}

void TComponent::MarkDestroying() {
    // A component already marked ends the walk here, so its owned components are not visited
    // again.
    if (state_.Contains(csDestroying))
        return;
    state_.Include(csDestroying);
    for (TComponent* c : components_)
        c->MarkDestroying();
}

// The link is stored on both sides, once each, so whichever component is torn down first tells the
// other.
void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this)
        return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end())
        freeNotifies_.push_back(component);
    if (std::find(component->freeNotifies_.begin(), component->freeNotifies_.end(), this) ==
        component->freeNotifies_.end())
        component->freeNotifies_.push_back(this);
    state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component)
        return;
    std::erase(freeNotifies_, component);
    std::erase(component->freeNotifies_, this);
}

void TComponent::InsertComponent(TComponent* component) {
    if (!component || component->owner_ == this)
        return;
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    if (!component->name_.empty())
        if (FindComponent(component->name_))
            throw EComponentError("A component named " + component->name_ + " already exists");
    components_.push_back(component);
    component->owner_ = this;
    // Design mode is only ever switched on here; joining an owner that is not designing leaves the
    // component's flag alone.
    if (Designing())
        component->SetDesigning(true);
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    if (!component || component->owner_ != this)
        return;
    // Sent while the component is still listed and still has its owner, so handlers can look at
    // both.
    Notification(component, opRemove);
    std::erase(components_, component);
    component->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* c = components_.back();
        // Detached before Free, so the component's own TearDown finds no owner and does not call
        // back into this list.
        RemoveComponent(c);
        c->Free();
    }
}

std::vector<TComponent*> TComponent::GetChildren(TComponent*) const {
    return {};
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    // Drops the link to a component that is going away, so a later TearDown here does not call it.
    if (operation == opRemove && component)
        std::erase(freeNotifies_, component);
    // Everything this component owns hears of it too; a handler may free some of them.
    for (size_t i = components_.size(); i > 0; --i) {
        // Handlers can shorten the list. With five owned and three freed during the first call, i
        // = 4 and 3 exceed the new size of 2 and are skipped, and the walk resumes at i = 2.
        if (i > components_.size())
            continue;
        TComponent* c = components_[i - 1];
        if (c != component)
            c->Notification(component, operation);
    }
}

} // namespace kw
