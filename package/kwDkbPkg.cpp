#include "package/kwDkbPkg.h"

#include "design/kwDkbReg.h"
#include "platform/designer/Packages.h"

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
