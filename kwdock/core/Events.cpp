/*
 * Keeps the registry behind binding events by name, keyed by LowerCase(name) in storing, finding
 * and erasing alike, so names that LowerCase makes equal share one slot.
 */
#include "kwdock/core/Events.h"

#include "kwdock/core/Strings.h"

#include <map>

namespace kw {

namespace {
std::map<std::string, std::any>& Handlers() {
    static std::map<std::string, std::any> handlers;
    return handlers;
}
std::string Key(const std::string& name) {
    return LowerCase(name);
}
} // namespace

void RegisterHandlerAny(const std::string& name, std::any handler) {
    Handlers()[Key(name)] = std::move(handler);
}

// The pointer leads into the map, so it must not be used after UnregisterHandler removes the
// entry.
const std::any* FindHandlerAny(const std::string& name) {
    auto it = Handlers().find(Key(name));
    return it == Handlers().end() ? nullptr : &it->second;
}

void UnregisterHandler(const std::string& name) {
    Handlers().erase(Key(name));
}

} // namespace kw
