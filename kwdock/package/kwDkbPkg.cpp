#include "kwdock/package/kwDkbPkg.h"

#include "kwdock/design/kwDkbReg.h"
#include "kwdock/designer/Packages.h"

namespace kw {

void RegisterKwDkbPkg() {
    static const bool registered = [] {
        RegisterPackage(kKwDkbPkgName, &Register);
        return true;
    }();
    (void)registered;
}

namespace {
// Start-up registration, as the designer finds the package once it is linked in.
const bool gPackageRegistered = (RegisterKwDkbPkg(), true);
} // namespace

} // namespace kw
