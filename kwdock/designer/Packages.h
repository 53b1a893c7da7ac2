#pragma once
// Design-time packages. A package is a named set of Register procedures; the designer
// loads it by name, which runs each procedure once. Packages are linked into the designer
// host and make themselves known with RegisterPackage (no shared library is opened).

#include "kwdock/core/Exceptions.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

// A package that is not known, or whose registration failed.
class EPackageError : public Exception {
    using Exception::Exception;
};

using TRegisterProc = std::function<void()>;

// Adds a Register procedure to the named package (made when first named). A procedure
// added to a package that is already loaded runs at once.
void RegisterPackage(const std::string& name, TRegisterProc registerProc);
// Runs the package's procedures in the order they were added and gives true; gives false
// when the package is already loaded. Raises EPackageError for an unknown package. An
// error in a procedure is passed on and leaves the package not loaded.
bool LoadPackage(std::string_view name);
bool PackageLoaded(std::string_view name);
// The names of the known packages, in the order they were first named.
std::vector<std::string> RegisteredPackages();

// Ends the design session: empties the palette, the component and property editors and marks every
// package as not loaded, so the next LoadPackage registers again.
void ResetDesignTime();

} // namespace kw
