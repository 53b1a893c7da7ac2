#pragma once
// TComponent: an object with an owner, a name unique among its owner's components, a
// state, and notifications that keep references to destroyed components from dangling.

#include "kwdock/core/Persistent.h"
#include "kwdock/core/Set.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kw {

enum class TComponentStateFlag : uint8_t {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance,
};
using TComponentState = TSet<TComponentStateFlag>;
using enum TComponentStateFlag;

enum class TOperation : uint8_t { opInsert, opRemove };
using enum TOperation;

// What a stored-form reader kept of a component as it was written, so that writing it
// back gives the same text; only the stream layer looks inside.
class TStoredText {
  public:
    virtual ~TStoredText() = default;
};

class TComponent : public TPersistent {
    KW_CLASS(TComponent, TPersistent)

  public:
    // The owner (may be null) takes ownership and frees this component with itself.
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int i) const;
    int ComponentIndex() const;
    // Case-insensitive search among the owned components; nullptr when absent.
    TComponent* FindComponent(std::string_view name) const;

    const std::string& Name() const { return name_; }
    // Raises EComponentError for a name that is not an identifier or is already used by
    // another component of the same owner. Empty names are allowed and never clash.
    virtual void SetName(const std::string& name);
    intptr_t Tag() const { return tag_; }
    void SetTag(intptr_t tag) { tag_ = tag; }

    TComponentState ComponentState() const { return state_; }
    bool Loading() const { return state_.Contains(csLoading); }
    bool Designing() const { return state_.Contains(csDesigning); }
    bool Destroying() const { return state_.Contains(csDestroying); }
    // Sets or clears csDesigning on this component and everything it owns.
    void SetDesigning(bool value, bool setChildren = true);
    // Stored-form reader's flags: set csLoading and csReading before reading, Loaded() after.
    void BeginLoading();
    void SetReading(bool value);
    // Ends the loading state without Loaded, for a read that gave up.
    void CancelLoading();

    // Called once a stored form has been read; ends the loading state.
    virtual void Loaded();
    // Called on the root of a stored form once every component read has had Loaded.
    virtual void AfterLoading() {}

    // `component` tells this one when it is destroyed (and this tells it), whether or not
    // they share an owner.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Frees every owned component, last first.
    void DestroyComponents();

    // A class whose Notification acts only on components linked to it with FreeNotification
    // names itself here; the owner's broadcast then passes its objects by when nothing
    // they own or are linked to is concerned. A subclass that overrides Notification is
    // told everything again.
    using NotificationByLinksOnly = TComponent;

    // Parent relation for stored forms: controls nest in their parents, not their owners.
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent*) {}
    // Components written inside this one in a stored form, in order.
    virtual std::vector<TComponent*> GetChildren(TComponent* root) const;
    // The text this component was read from, or null for one made in code.
    TStoredText* StoredText() const { return storedText_.get(); }
    const std::shared_ptr<TStoredText>& SharedStoredText() const { return storedText_; }
    void SetStoredText(std::shared_ptr<TStoredText> text) { storedText_ = std::move(text); }

  protected:
    // A component joins or leaves the owner's family, or one this one asked to be told
    // about is destroyed. Overrides clear their references, then call inherited.
    virtual void Notification(TComponent* component, TOperation operation);
    void BeforeDestruction() override;
    void Destroy() override;
    // Marks this component and its owned ones as being destroyed.
    void MarkDestroying();
    void SetState(TComponentStateFlag f, bool on);

  private:
    void ValidateRename(const std::string& name) const;
    void TearDown();
    // Tells the owned components that hear broadcasts of `component` joining or leaving.
    void Broadcast(TComponent* component, TOperation operation);
    // Whether the owner's broadcast can pass this component by for good (it may still be
    // told of components linked to it).
    bool PassedByBroadcasts() const;
    void Hear(TComponent* component);

    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;   // owned, in insertion order
    std::vector<TComponent*> freeNotifies_; // mutual: each side lists the other
    // The owned components the broadcast reaches, by insertion sequence: those not yet
    // classified, those whose class hears everything, and those that own components.
    std::map<uint64_t, TComponent*> hearing_;
    // The owned components with a name, by the name in lower case.
    std::unordered_map<std::string, TComponent*> names_;
    uint64_t sequence_ = 0;   // order of insertion into the owner
    bool classified_ = false; // the owner knows whether this one is in hearing_ for good
    std::string name_;
    intptr_t tag_ = 0;
    TComponentState state_;
    bool tornDown_ = false;
    std::shared_ptr<TStoredText> storedText_;
};

} // namespace kw
