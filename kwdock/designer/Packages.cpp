/*
 * Keeps one list of named packages and the procedures that fill the palette and editor registries.
 * RegisterPackage adds to it, and LoadPackage runs a package's procedures and then marks it
 * loaded. ResetDesignTime empties those registries and clears the marks but keeps the procedures,
 * so a later load can repeat the registration.
 */
#include "kwdock/designer/Packages.h"

#include "kwdock/core/Strings.h"
#include "kwdock/designer/ComponentEditor.h"
#include "kwdock/designer/Palette.h"
#include "kwdock/designer/PropertyEditors.h"

namespace kw {

namespace {

struct TPackage {
    std::string Name;
    std::vector<TRegisterProc> Procs;
    bool Loaded = false;
};

std::vector<TPackage>& Packages() {
    static std::vector<TPackage> packages;
    return packages;
}

// The pointer is into the vector, so it holds until RegisterPackage adds another name.
TPackage* Find(std::string_view name) {
    for (TPackage& p : Packages())
        if (SameText(p.Name, name))
            return &p;
    return nullptr;
}

} // namespace

void RegisterPackage(const std::string& name, TRegisterProc registerProc) {
    if (name.empty())
        throw EPackageError("A package needs a name");
    TPackage* p = Find(name);
    if (!p) {
        Packages().push_back({name, {}, false});
        p = &Packages().back();
    }
    // Stored before it runs: while LoadPackage is at work the package is still marked not loaded,
    // so a procedure added then waits for the loop there. A null procedure is kept but skipped.
    p->Procs.push_back(registerProc);
    if (p->Loaded && registerProc)
        registerProc();
}

bool LoadPackage(std::string_view name) {
    TPackage* p = Find(name);
    if (!p)
        throw EPackageError("Package " + std::string(name) + " not found");
    if (p->Loaded)
        return false;
    // A procedure may name new packages (moving the list) or add to this one, which then
    // runs in turn; so the package is looked up again for every step.
    for (size_t i = 0; i < Find(name)->Procs.size(); ++i)
        if (const TRegisterProc proc = Find(name)->Procs[i])
            proc();
    // Reached when no procedure threw; after an error the next LoadPackage starts again from the
    // first one.
    Find(name)->Loaded = true;
    return true;
}

bool PackageLoaded(std::string_view name) {
    const TPackage* p = Find(name);
    return p && p->Loaded;
}

std::vector<std::string> RegisteredPackages() {
    std::vector<std::string> names;
    for (const TPackage& p : Packages())
        names.push_back(p.Name);
    return names;
}

void ResetDesignTime() {
    ClearPalette();
    ClearComponentEditors();
    ClearPropertyEditors();
    for (TPackage& p : Packages())
        p.Loaded = false;
}

} // namespace kw
