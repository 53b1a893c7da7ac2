/*
 * Keeps a process-wide table of contexts: registering copies one in under the next number, and a
 * lookup gives a pointer to that stored copy. The pointer stays valid while other contexts come
 * and go, until its own handle is unregistered.
 */
#include "kwdock/win/DeviceContext.h"

#include <unordered_map>

namespace kw {

namespace {

struct Registry {
    std::unordered_map<HDC, DeviceContext> contexts;
    // Starts at 1 because 0 stands for no context.
    HDC next = 1;
};

Registry& Contexts() {
    static Registry registry;
    return registry;
}

} // namespace

DeviceContext* GetDeviceContext(HDC dc) {
    auto& reg = Contexts();
    auto it = reg.contexts.find(dc);
    return it == reg.contexts.end() ? nullptr : &it->second;
}

HDC RegisterDeviceContext(const DeviceContext& dc) {
    auto& reg = Contexts();
    HDC handle = reg.next++;
    reg.contexts.emplace(handle, dc);
    return handle;
}

bool UnregisterDeviceContext(HDC dc) {
    return Contexts().contexts.erase(dc) > 0;
}

HDC CreateSurfaceDC(Surface* surface) {
    if (!surface)
        return 0;
    return RegisterDeviceContext({surface, {0, 0}, surface->Bounds(), 0});
}

bool DeleteDC(HDC dc) {
    return UnregisterDeviceContext(dc);
}

} // namespace kw
