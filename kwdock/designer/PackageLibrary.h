#pragma once
// Package libraries: design packages built as shared libraries that the designer opens
// at run time. A package library defines one function with C linkage,
//     extern "C" void KwRegisterPackage();
// which registers its classes, palette entries, editors and glyphs with the host. The
// library calls into the host's platform (the host exports it), so there is one class
// registry, one palette and one set of editors.

#include "kwdock/designer/Packages.h"

#include <string>
#include <vector>

namespace kw {

inline constexpr const char* kPackageEntryPoint = "KwRegisterPackage";
using TPackageEntryPoint = void (*)();

// Opens the library and calls its entry point; true when it was loaded now, false when it
// was loaded already. Raises EPackageError saying what went wrong when the library cannot
// be opened, has no entry point, or its entry point fails; then everything it registered
// is taken back and the library is closed again.
bool LoadPackageLibrary(const std::string& path);
// The paths of the libraries loaded, in loading order.
std::vector<std::string> LoadedPackageLibraries();
// Takes back what each library registered and closes it, the last loaded first. Objects
// of a package's classes must be freed before.
void UnloadPackageLibraries();

} // namespace kw
