/*
 * Answers questions about a class by walking its chain of base descriptions, and runs the teardown
 * of objects. Lookups climb from the most derived class to the root, while the full property list
 * is built from the root down, so a redeclared property wins in both. Free runs its hooks before
 * the delete.
 */
#include "kwdock/core/Object.h"

#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"

namespace kw {

TClassInfo::TClassInfo(std::string name, const TClassInfo* parent)
    : name_(std::move(name)), parent_(parent), depth_(parent ? parent->depth_ + 1 : 0) {}

TClassInfo::~TClassInfo() = default;

bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
    // Only the base at the other's depth can be it.
    const TClassInfo* c = this;
    // From depth 3 against depth 1 this climbs two steps. A deeper `other` gives no step, and the
    // comparison then fails.
    for (int up = depth_ - other.depth_; c && up > 0; --up)
        c = c->parent_;
    return c == &other;
}

std::vector<const TPropInfo*> TClassInfo::Properties() const {
    std::vector<const TPropInfo*> result;
    if (parent_)
        result = parent_->Properties();
    for (const TPropInfo& p : props_) {
        // A redeclaration in a subclass keeps the base's place but takes the new rules.
        bool replaced = false;
        for (auto& existing : result)
            if (SameText(existing->Name, p.Name)) {
                // Points into a class's own table, so adding properties to that class later can
                // invalidate the result.
                existing = &p;
                replaced = true;
            }
        if (!replaced)
            result.push_back(&p);
    }
    return result;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
    for (const TClassInfo* c = this; c; c = c->parent_)
        for (const TPropInfo& p : c->props_)
            if (SameText(p.Name, name))
                return &p;
    return nullptr;
}

TComponent* TClassInfo::Create(TComponent* owner) const {
    return factory_ ? factory_(owner) : nullptr;
}

const TClassInfo& TObject::StaticClass() {
    static const TClassInfo info("TObject", nullptr);
    return info;
}

void TObject::Free() {
    if (!destroyed_) {
        destroyed_ = true;
        // Both hooks are virtual and must run before the delete: inside a base destructor the
        // overrides would no longer be reached.
        BeforeDestruction();
        Destroy();
    }
    delete this;
}

} // namespace kw
