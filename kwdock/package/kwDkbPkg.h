#pragma once
// kwDkbPkg, the dock bar package: the run-time unit and the design-time units. A program
// that links it can load it into the designer with LoadPackage(kKwDkbPkgName).

namespace kw {

inline constexpr const char* kKwDkbPkgName = "kwDkbPkg";

// Makes the package known to the designer's package loading. It runs at start-up in any
// program linking the package; calling it again does nothing.
void RegisterKwDkbPkg();

} // namespace kw
