/*
 * Keeps one process-wide list of class descriptors and turns a class name into a new component.
 * Lookups scan the list in registration order, and creation goes through the throwing lookup
 * before checking that the class can be created. The list holds bare pointers, so a descriptor
 * must stay alive while registered.
 */
#include "kwdock/core/ClassRegistry.h"

#include "kwdock/core/Strings.h"

#include <algorithm>

namespace kw {

namespace {
std::vector<const TClassInfo*>& Registry() {
    // Built on first use, so registrations run by static initializers in other files find it
    // ready.
    static std::vector<const TClassInfo*> classes;
    return classes;
}
} // namespace

void RegisterClass(const TClassInfo& cls) {
    if (const TClassInfo* existing = FindClass(cls.Name())) {
        if (existing == &cls)
            return;
        throw EComponentError("A class named " + cls.Name() + " already exists");
    }
    Registry().push_back(&cls);
}

void UnregisterClass(const TClassInfo& cls) {
    std::erase(Registry(), &cls);
}

const TClassInfo* FindClass(std::string_view name) {
    for (const TClassInfo* c : Registry())
        if (SameText(c->Name(), name))
            return c;
    return nullptr;
}

const TClassInfo& GetClass(std::string_view name) {
    if (const TClassInfo* c = FindClass(name))
        return *c;
    throw EClassNotFound("Class " + std::string(name) + " not found");
}

std::vector<const TClassInfo*> RegisteredClasses() {
    return Registry();
}

TComponent* CreateComponentByName(std::string_view className, TComponent* owner) {
    const TClassInfo& cls = GetClass(className);
    if (!cls.Creatable())
        throw EClassNotFound("Class " + std::string(className) + " cannot be created");
    return cls.Create(owner);
}

} // namespace kw
