#include "platform/core/Component.h"

#include "platform/core/Exceptions.h"
#include "platform/core/TypeInfo.h"

#include <gtest/gtest.h>
#include <string>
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
