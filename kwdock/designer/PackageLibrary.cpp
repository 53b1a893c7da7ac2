/*
 * Loads shared libraries that register components and remembers what each one added, so that it
 * can be undone. LoadPackageLibrary opens the library, takes a snapshot of the registries, runs
 * the entry point, takes a second snapshot and stores the difference in Libraries().
 * UnloadPackageLibraries takes those entries back and closes the handles, newest first. Registry
 * entries can point to class data and factory code inside a library, so they have to go before its
 * dlclose.
 */
#include "kwdock/designer/PackageLibrary.h"

#include "kwdock/core/ClassRegistry.h"
#include "kwdock/designer/ComponentEditor.h"
#include "kwdock/designer/DesignClasses.h"
#include "kwdock/designer/Palette.h"

#include <algorithm>
#include <dlfcn.h>

namespace kw {

namespace {

// What the registries held before a library registered, so its own entries can be told
// apart and taken back.
struct TRegistrySnapshot {
    std::vector<const TClassInfo*> Classes;
    std::vector<const TClassInfo*> PaletteClasses;
    std::vector<const TClassInfo*> Editors;
    std::vector<const TClassInfo*> Glyphs;
    std::vector<const TClassInfo*> Containers;
};

std::vector<const TClassInfo*> PaletteClasses() {
    std::vector<const TClassInfo*> classes;
    for (const TPalettePage& page : PalettePages())
        classes.insert(classes.end(), page.Classes.begin(), page.Classes.end());
    return classes;
}

TRegistrySnapshot TakeSnapshot() {
    return {RegisteredClasses(), PaletteClasses(), ComponentEditorClasses(), GlyphClasses(),
            ContainerClasses()};
}

// Keeps the order of `after`: {A, B} before and {A, B, C} after gives {C}.
std::vector<const TClassInfo*> Added(const std::vector<const TClassInfo*>& before,
                                     const std::vector<const TClassInfo*>& after) {
    std::vector<const TClassInfo*> added;
    for (const TClassInfo* cls : after)
        if (std::find(before.begin(), before.end(), cls) == before.end())
            added.push_back(cls);
    return added;
}

struct TLoadedLibrary {
    std::string Path;
    void* Handle = nullptr;
    TRegistrySnapshot Registered; // what the library added
};

std::vector<TLoadedLibrary>& Libraries() {
    static std::vector<TLoadedLibrary> libraries;
    return libraries;
}

// Runs while the library is still mapped, since the calls use its TClassInfo objects and may
// destroy factories whose code lies in it.
void TakeBack(const TRegistrySnapshot& added) {
    for (const TClassInfo* cls : added.Containers)
        UnregisterContainerClass(*cls);
    for (const TClassInfo* cls : added.Glyphs)
        UnregisterComponentGlyph(*cls);
    for (const TClassInfo* cls : added.Editors)
        UnregisterComponentEditor(*cls);
    for (const TClassInfo* cls : added.PaletteClasses)
        RemoveFromPalette(*cls);
    for (const TClassInfo* cls : added.Classes)
        UnregisterClass(*cls);
}

} // namespace

bool LoadPackageLibrary(const std::string& path) {
    if (path.empty())
        throw EPackageError("Cannot load a package without a file name");
    // Symbols are resolved at once, so a library the host cannot satisfy fails here and
    // not later in the middle of a session.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        throw EPackageError("Cannot load package " + path + ": " +
                            (reason ? reason : "unknown error"));
    }
    // dlopen returns the same handle for a library that is already open, so comparing handles also
    // recognises one reached by another path.
    for (const TLoadedLibrary& lib : Libraries())
        if (lib.Handle == handle) {
            dlclose(handle); // the count the call above added
            return false;
        }
    auto entry = reinterpret_cast<TPackageEntryPoint>(dlsym(handle, kPackageEntryPoint));
    if (!entry) {
        dlclose(handle);
        throw EPackageError("Package " + path + " has no entry point " + kPackageEntryPoint);
    }
    // Taken after dlopen has run the library's static constructors, so only what entry() registers
    // counts as the library's own.
    const TRegistrySnapshot before = TakeSnapshot();
    std::string failure;
    try {
        entry();
    } catch (const std::exception& e) {
        // The text is copied and the exception is gone before dlclose, as its type and message may
        // live in the library.
        failure = e.what();
    } catch (...) {
        failure = "unknown error";
    }
    // Taken after a failure as well, because the entry point may have registered some classes
    // before it threw.
    const TRegistrySnapshot after = TakeSnapshot();
    TRegistrySnapshot added{
        Added(before.Classes, after.Classes), Added(before.PaletteClasses, after.PaletteClasses),
        Added(before.Editors, after.Editors), Added(before.Glyphs, after.Glyphs),
        Added(before.Containers, after.Containers)};
    if (!failure.empty()) {
        TakeBack(added);
        dlclose(handle);
        throw EPackageError("Package " + path + " failed to register: " + failure);
    }
    Libraries().push_back({path, handle, std::move(added)});
    return true;
}

std::vector<std::string> LoadedPackageLibraries() {
    std::vector<std::string> paths;
    for (const TLoadedLibrary& lib : Libraries())
        paths.push_back(lib.Path);
    return paths;
}

void UnloadPackageLibraries() {
    auto& libraries = Libraries();
    while (!libraries.empty()) {
        // Moved out of the list first, so the list no longer names a library while it is being
        // taken down.
        TLoadedLibrary lib = std::move(libraries.back());
        libraries.pop_back();
        TakeBack(lib.Registered);
        dlclose(lib.Handle);
    }
}

} // namespace kw
