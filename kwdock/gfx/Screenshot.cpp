/*
 * Writes PNG files through SavePng, from the composed screen or from one window's surface, and
 * raises before writing when the window has no surface.
 */
#include "kwdock/gfx/Screenshot.h"

#include "kwdock/core/Exceptions.h"
#include "kwdock/gfx/PngCodec.h"
#include "kwdock/win/Desktop.h"

namespace kw {

void SaveScreenPng(const std::string& path) {
    SavePng(ComposeScreen(), path);
}

void SaveWindowPng(HWND window, const std::string& path) {
    const Surface* surface = WindowSurface(window);
    if (!surface)
        throw EInvalidOperation("No surface for window " + std::to_string(window));
    SavePng(*surface, path);
}

} // namespace kw
