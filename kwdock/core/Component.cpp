/*
 * Keeps the ownership tree of components, indexes names per owner, and tells components when
 * others join, leave or are destroyed. An insertion or removal calls the owner's Notification,
 * which broadcasts to the owned components in hearing_, and these pass it on to their own. Links
 * made with FreeNotification reach across owners. Teardown tells the linked components first, then
 * frees the owned ones, then leaves the owner.
 */
#include "kwdock/core/Component.h"

#include "kwdock/core/Exceptions.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"

#include <algorithm>
#include <iterator>
#include <typeinfo>

namespace kw {

namespace {

uint64_t gInsertions = 0; // sequence of insertions into owners, for the broadcast's order

} // namespace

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
    // Set first, so the destructor that follows Destroy does not run the teardown again.
    tornDown_ = true;
    MarkDestroying();
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        // Popped before the call, so the loop advances whatever the handler does to this link. The
        // erase after the call drops the back link even when an override did not call inherited.
        freeNotifies_.pop_back();
        other->Notification(this, opRemove);
        std::erase(other->freeNotifies_, this);
    }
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
    const auto it = names_.find(LowerCase(name));
    return it == names_.end() ? nullptr : it->second;
}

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
    // Throws before anything changes, so a rejected name leaves name_ and the owner's index as
    // they were. Changing only the case passes, because the lookup then finds this component
    // itself.
    ValidateRename(name);
    if (owner_) {
        auto& names = owner_->names_;
        // The old key must go before the new one is added: from Edit1 to EDIT1 both keys are
        // edit1, and the reverse order would erase the new entry.
        if (const auto it = names.find(LowerCase(name_)); it != names.end() && it->second == this)
            names.erase(it);
        if (!name.empty())
            names[LowerCase(name)] = this;
    }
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

void TComponent::Loaded() {
    // csReading is left alone here; SetReading(false) or CancelLoading clears it.
    SetState(csLoading, false);
}

void TComponent::MarkDestroying() {
    if (state_.Contains(csDestroying))
        return;
    state_.Include(csDestroying);
    for (TComponent* c : components_)
        c->MarkDestroying();
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this)
        return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end())
        freeNotifies_.push_back(component);
    if (std::find(component->freeNotifies_.begin(), component->freeNotifies_.end(), this) ==
        component->freeNotifies_.end())
        component->freeNotifies_.push_back(this);
    // Set on the calling side only, and RemoveFreeNotification leaves it set, so it does not prove
    // that a link still exists.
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
    if (!component->name_.empty())
        names_[LowerCase(component->name_)] = component;
    // A fresh, higher number makes the newcomer the first one reached by the owner's later
    // broadcasts, which run from the highest sequence down. Clearing classified_ lets the new
    // owner judge it anew.
    component->sequence_ = ++gInsertions;
    component->classified_ = false;
    hearing_.emplace(component->sequence_, component);
    // Owning something, this one passes broadcasts on: its owner must reach it.
    if (owner_)
        owner_->Hear(this);
    // Only turns the flag on: an owner that is not designing leaves the component's own flag as it
    // was.
    if (Designing())
        component->SetDesigning(true);
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    if (!component || component->owner_ != this)
        return;
    // Sent while the component is still listed, named and owned, so handlers can look it up as
    // usual.
    Notification(component, opRemove);
    // Components leave last first as a rule: look from the end.
    if (const auto it = std::find(components_.rbegin(), components_.rend(), component);
        it != components_.rend())
        components_.erase(std::next(it).base());
    hearing_.erase(component->sequence_);
    if (const auto it = names_.find(LowerCase(component->name_));
        it != names_.end() && it->second == component)
        names_.erase(it);
    component->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* c = components_.back();
        // Detaching first leaves owner_ null, so the component's own teardown does not come back
        // here. A linked sibling can therefore hear opRemove twice, once from this broadcast and
        // once from that teardown, and handlers must tolerate it.
        RemoveComponent(c);
        c->Free();
    }
}

std::vector<TComponent*> TComponent::GetChildren(TComponent*) const {
    return {};
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove && component)
        std::erase(freeNotifies_, component);
    // Everything this component owns hears of it too; a handler may free some of them.
    Broadcast(component, operation);
}

// Puts back a component that Broadcast had dropped, under its old sequence_, so its place in the
// order is kept. As classified_ stays true, it is not dropped again under this owner, even once it
// owns nothing.
void TComponent::Hear(TComponent* component) {
    if (component->owner_ == this)
        hearing_.emplace(component->sequence_, component);
}

bool TComponent::PassedByBroadcasts() const {
    const TClassInfo& cls = ClassType();
    // The exact type must match the descriptor: an object of a subclass that reports its
    // ancestor's descriptor may override Notification, so it keeps hearing everything.
    return cls.NotifiedByLinksOnly() && cls.Type() && *cls.Type() == typeid(*this) &&
           components_.empty();
}

void TComponent::Broadcast(TComponent* component, TOperation operation) {
    // With hearing_ empty an insertion has no one to reach, but a removal goes on, since a
    // component dropped from hearing_ may be linked to the one leaving.
    if (hearing_.empty() && (operation != opRemove || !component))
        return;
    // Last owned first, as the components stand now.
    std::vector<std::pair<uint64_t, TComponent*>> targets(hearing_.rbegin(), hearing_.rend());
    // Those passed by still hear of the removal of a component linked to them.
    const auto linked = [&](TComponent* c) {
        return operation == opRemove && component && c->owner_ == this &&
               std::find(component->freeNotifies_.begin(), component->freeNotifies_.end(), c) !=
                   component->freeNotifies_.end();
    };
    if (operation == opRemove && component) {
        bool added = false;
        for (TComponent* c : component->freeNotifies_)
            if (c->owner_ == this && !hearing_.contains(c->sequence_)) {
                targets.emplace_back(c->sequence_, c);
                added = true;
            }
        // Restores the order after the append: with 9, 5, 2 hearing and a linked 7 added, the
        // visits go 9, 7, 5, 2.
        if (added)
            std::sort(targets.begin(), targets.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    }
    // Walks the copy because handlers may change hearing_; components inserted meanwhile do not
    // get this event.
    for (const auto& [sequence, c] : targets) {
        // Still owned (and so still alive) unless a handler freed it on the way.
        const auto it = hearing_.find(sequence);
        const bool hears = it != hearing_.end() && it->second == c;
        if (c == component || (!hears && !linked(c)))
            continue;
        c->Notification(component, operation);
    }
    // Those heard from for the first time: a class that acts on links only, owning
    // nothing, is passed by from now on.
    for (const auto& [sequence, c] : targets) {
        const auto it = hearing_.find(sequence);
        // The match in hearing_ is tested before c is read, as a handler may have freed it. The
        // component being announced waits for a later broadcast: when its constructor inserts it,
        // its derived part does not exist yet and its type would read as the base.
        if (it == hearing_.end() || it->second != c || c == component || c->classified_)
            continue;
        c->classified_ = true;
        if (c->PassedByBroadcasts())
            hearing_.erase(it);
    }
}

} // namespace kw
