#pragma once
// Classes known to the streaming system by name, so stored forms can recreate them.

#include "kwdock/core/Exceptions.h"
#include "kwdock/core/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace kw {

class EClassNotFound : public EComponentError {
    using EComponentError::EComponentError;
};

// Registering a class twice is harmless; a different class under a taken name is an error.
void RegisterClass(const TClassInfo& cls);
void UnregisterClass(const TClassInfo& cls);
const TClassInfo* FindClass(std::string_view name);
// Raises EClassNotFound "Class X not found".
const TClassInfo& GetClass(std::string_view name);
std::vector<const TClassInfo*> RegisteredClasses();

// Creates a registered creatable class by name with the given owner.
TComponent* CreateComponentByName(std::string_view className, TComponent* owner);

} // namespace kw
