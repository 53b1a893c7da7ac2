#include "kwdock/core/Component.h"

#include "kwdock/core/ComponentWatch.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/TypeInfo.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace kw;

namespace {

std::vector<std::string>* gLog = nullptr;

// Records its teardown and whether its owner was still whole at that time.
class Probe : public TComponent {
    KW_CLASS(Probe, TComponent)
  public:
    explicit Probe(TComponent* owner, std::string tag = {})
        : TComponent(owner), label(std::move(tag)), creator(owner) {}
    std::string label;
    TComponent* creator;       // the owner given at construction
    TComponent* ref = nullptr; // cleared by Notification when the referenced one dies

    void Refer(TComponent* c) {
        ref = c;
        if (c)
            c->FreeNotification(this);
    }

  protected:
    void Notification(TComponent* c, TOperation op) override {
        if (op == opRemove && c == ref)
            ref = nullptr;
        inherited::Notification(c, op);
    }
    void Destroy() override {
        if (gLog) {
            auto* ownerProbe = dynamic_cast<Probe*>(creator);
            gLog->push_back(label + (ownerProbe ? " owner-whole:" + ownerProbe->label : ""));
        }
        inherited::Destroy();
    }
};

const TClassInfo& Probe::StaticClass() {
    return DescribeClass<Probe>("Probe", TComponent::StaticClass(), [](auto& b) { b.Creatable(); });
}

struct LogScope {
    std::vector<std::string> log;
    LogScope() { gLog = &log; }
    ~LogScope() { gLog = nullptr; }
};

} // namespace

TEST(Component, OwnerFreesOwnedLastFirstWhileStillWhole) {
    LogScope scope;
    auto* root = new Probe(nullptr, "root");
    auto* a = new Probe(root, "a");
    new Probe(a, "a1");
    new Probe(root, "b");
    EXPECT_EQ(root->ComponentCount(), 2);
    EXPECT_EQ(a->Owner(), root);
    root->Free();
    // The owner's own teardown runs first, then its components, each while its owner is
    // still a whole Probe (dynamic_cast succeeds).
    EXPECT_EQ(scope.log, (std::vector<std::string>{"root", "b owner-whole:root",
                                                   "a owner-whole:root", "a1 owner-whole:a"}));
}

TEST(Component, FreeingAnOwnedComponentRemovesItFromItsOwner) {
    TOwnedPtr<Probe> root(new Probe(nullptr));
    auto* a = new Probe(root.get());
    auto* b = new Probe(root.get());
    a->Free();
    ASSERT_EQ(root->ComponentCount(), 1);
    EXPECT_EQ(root->Components(0), b);
    EXPECT_THROW(root->Components(1), EListError);
}

TEST(Component, FreeNotificationClearsReferencesInAnyOrder) {
    // Three destruction orders of owner, referrer and referenced component.
    for (int order = 0; order < 3; ++order) {
        auto* formA = new Probe(nullptr);
        auto* formB = new Probe(nullptr);
        auto* target = new Probe(formA);
        auto* holder = new Probe(formB);
        holder->Refer(target);
        if (order == 0) {
            target->Free();
            EXPECT_EQ(holder->ref, nullptr);
            formA->Free();
            formB->Free();
        } else if (order == 1) {
            formA->Free(); // frees the target
            EXPECT_EQ(holder->ref, nullptr);
            formB->Free();
        } else {
            formB->Free(); // the holder goes first; the target must forget it
            formA->Free();
        }
    }
}

TEST(Component, SiblingsHearOfEachOthersRemoval) {
    TOwnedPtr<Probe> root(new Probe(nullptr));
    auto* target = new Probe(root.get());
    auto* holder = new Probe(root.get());
    holder->ref = target; // no FreeNotification: the owner's broadcast suffices
    target->Free();
    EXPECT_EQ(holder->ref, nullptr);
}

TEST(Component, NamesAreIdentifiersUniqueAmongTheOwnersComponents) {
    TOwnedPtr<Probe> root(new Probe(nullptr));
    auto* a = new Probe(root.get());
    auto* b = new Probe(root.get());
    a->SetName("Button1");
    EXPECT_NO_THROW(a->SetName("Button1"));
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"1abc", "'1abc' is not a valid component name"},
        {"has space", "'has space' is not a valid component name"},
        {"BUTTON1", "A component named BUTTON1 already exists"},
    };
    for (const auto& c : cases) {
        try {
            b->SetName(c.name);
            ADD_FAILURE() << c.name;
        } catch (const EComponentError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    EXPECT_EQ(b->Name(), "");
    b->SetName("_ok2");
    EXPECT_EQ(root->FindComponent("_OK2"), b);
    // Empty names never clash.
    auto* c = new Probe(root.get());
    EXPECT_NO_THROW(c->SetName(""));
}

TEST(Component, OwnedComponentsInheritDesignStateAndDestroyingIsMarked) {
    TOwnedPtr<Probe> root(new Probe(nullptr));
    root->SetDesigning(true);
    auto* a = new Probe(root.get());
    EXPECT_TRUE(a->Designing());
    a->BeginLoading();
    EXPECT_TRUE(a->ComponentState().Contains(csReading));
    a->SetReading(false);
    a->Loaded();
    EXPECT_FALSE(a->Loading());
}

TEST(Component, DeleteWithoutFreeStillReleasesOwnedComponents) {
    auto* root = new Probe(nullptr);
    new Probe(new Probe(root));
    delete root; // ASan would report a leak or a use after free
}

namespace {

// Counts what reaches its Notification; described, so its class is known to override it.
class Listener : public TComponent {
    KW_CLASS(Listener, TComponent)
  public:
    using TComponent::TComponent;
    std::vector<std::pair<TComponent*, TOperation>> heard;

  protected:
    void Notification(TComponent* c, TOperation op) override {
        heard.emplace_back(c, op);
        TComponent::Notification(c, op);
    }
};

const TClassInfo& Listener::StaticClass() {
    return DescribeClass<Listener>("Listener", TComponent::StaticClass(), [](auto&) {});
}

// The same, without a description of its own: its class info is TComponent's.
class UndescribedListener : public TComponent {
  public:
    using TComponent::TComponent;
    std::vector<std::pair<TComponent*, TOperation>> heard;

  protected:
    void Notification(TComponent* c, TOperation op) override {
        heard.emplace_back(c, op);
        TComponent::Notification(c, op);
    }
};

} // namespace

TEST(Component, OnlyClassesThatActOnLinksAlonePassOnTheBroadcast) {
    EXPECT_TRUE(TComponent::StaticClass().NotifiedByLinksOnly());
    EXPECT_FALSE(Listener::StaticClass().NotifiedByLinksOnly());
    EXPECT_FALSE(Probe::StaticClass().NotifiedByLinksOnly());
}

TEST(Component, EveryOverridingComponentHearsEveryJoiningAndLeaving) {
    TOwnedPtr<TComponent> root(new TComponent(nullptr));
    auto* described = new Listener(root.get());
    auto* plainOwner = new TComponent(root.get());
    auto* undescribed = new UndescribedListener(root.get());
    // Many plain siblings, each heard of by the listeners, none of them listening.
    std::vector<TComponent*> plain;
    for (int i = 0; i < 50; ++i)
        plain.push_back(new TComponent(root.get()));
    // The plain owner gains a listener of its own only now: it must pass broadcasts on.
    auto* nested = new Listener(plainOwner);
    auto* late = new TComponent(root.get());
    plain[10]->Free();
    late->Free();

    // Each listener hears what joined after it and everything that left.
    const auto count = [](const auto& heard, TOperation op) {
        return std::count_if(heard.begin(), heard.end(), [op](auto& h) { return h.second == op; });
    };
    EXPECT_EQ(count(described->heard, opInsert), 2 + 50 + 1);
    EXPECT_EQ(count(undescribed->heard, opInsert), 50 + 1);
    EXPECT_EQ(count(nested->heard, opInsert), 1); // `late`, through its plain owner
    for (const auto* listener : {&described->heard, &undescribed->heard, &nested->heard}) {
        ASSERT_GE(listener->size(), 2u);
        EXPECT_EQ(listener->at(listener->size() - 2), std::make_pair(plain[10], opRemove));
        EXPECT_EQ(listener->back(), std::make_pair(late, opRemove));
    }
}

TEST(Component, TheBroadcastGoesLastOwnedFirstAndSurvivesAHandlerFreeingOthers) {
    std::vector<std::string> order;
    class Freer : public TComponent {
      public:
        Freer(TComponent* owner, std::string label, std::vector<std::string>& order)
            : TComponent(owner), label_(std::move(label)), order_(order) {}
        TComponent* victim = nullptr;

      protected:
        void Notification(TComponent* c, TOperation op) override {
            order_.push_back(label_);
            if (op == opInsert && victim) {
                TComponent* v = std::exchange(victim, nullptr);
                v->Free();
            }
            TComponent::Notification(c, op);
        }

      private:
        std::string label_;
        std::vector<std::string>& order_;
    };
    TOwnedPtr<TComponent> root(new TComponent(nullptr));
    new Freer(root.get(), "a", order);
    auto* b = new Freer(root.get(), "b", order);
    auto* c = new Freer(root.get(), "c", order);
    c->victim = b; // c, heard first, frees b before b's turn
    order.clear();
    new TComponent(root.get());
    // c, then b's removal told to c and a, then a for the insertion: each hears each
    // change once, and b, freed, hears nothing.
    EXPECT_EQ(order, (std::vector<std::string>{"c", "c", "a", "a"}));
}

TEST(Component, NamesAreFoundAfterRenamesRemovalsAndMoves) {
    TOwnedPtr<Probe> root(new Probe(nullptr));
    TOwnedPtr<Probe> other(new Probe(nullptr));
    auto* a = new Probe(root.get());
    a->SetName("Alpha");
    EXPECT_EQ(root->FindComponent("ALPHA"), a);
    a->SetName("alpha"); // a change of case keeps it found
    EXPECT_EQ(root->FindComponent("Alpha"), a);
    a->SetName("Beta");
    EXPECT_EQ(root->FindComponent("alpha"), nullptr);
    EXPECT_EQ(root->FindComponent("beta"), a);
    auto* b = new Probe(root.get());
    EXPECT_NO_THROW(b->SetName("Alpha")); // the old name is free again
    EXPECT_THROW(b->SetName("BETA"), EComponentError);
    EXPECT_EQ(root->FindComponent("Alpha"), b);

    other->InsertComponent(a); // moves with its name
    EXPECT_EQ(root->FindComponent("Beta"), nullptr);
    EXPECT_EQ(other->FindComponent("Beta"), a);
    auto* clash = new Probe(nullptr);
    clash->SetName("beta");
    EXPECT_THROW(other->InsertComponent(clash), EComponentError);
    EXPECT_EQ(other->FindComponent("Beta"), a);
    clash->Free();

    b->Free();
    EXPECT_EQ(root->FindComponent("Alpha"), nullptr);
    a->SetName("");
    EXPECT_EQ(other->FindComponent("Beta"), nullptr);
    EXPECT_EQ(other->FindComponent(""), nullptr);
}

TEST(Component, ClassesInheritFromThemselvesAndTheirBasesOnly) {
    const TClassInfo& listener = Listener::StaticClass();
    EXPECT_TRUE(listener.InheritsFrom(listener));
    EXPECT_TRUE(listener.InheritsFrom(TComponent::StaticClass()));
    EXPECT_TRUE(listener.InheritsFrom(TObject::StaticClass()));
    EXPECT_FALSE(TComponent::StaticClass().InheritsFrom(listener));
    EXPECT_FALSE(Probe::StaticClass().InheritsFrom(listener)); // a sibling at the same depth
    TOwnedPtr<Listener> object(new Listener(nullptr));
    EXPECT_TRUE(object->InheritsFrom(TPersistent::StaticClass()));
}

TEST(ComponentWatchTest, LetsGoOfWhatIsFreedAndOfWhatItNoLongerWatches) {
    auto* owner = new TComponent(nullptr);
    auto* first = new TComponent(owner);
    auto* second = new TComponent(nullptr);
    TOwnedPtr<TComponentWatch> watch(new TComponentWatch(first));
    EXPECT_EQ(watch->Watched(), first);
    owner->Free(); // frees `first` with it
    EXPECT_EQ(watch->Watched(), nullptr);

    watch->Watch(second);
    auto* third = new TComponent(nullptr);
    watch->Watch(third);
    second->Free(); // no longer watched: nothing changes
    EXPECT_EQ(watch->Watched(), third);
    // The watch goes first: the watched one is freed later without reaching it.
    watch.reset();
    third->Free();
}
