/*
 * Tells the form designer about the dock bar and its editor.
 */
#include "design/kwDkbReg.h"

#include "design/kwDkbDsn.h"
#include "platform/designer/Palette.h"
#include "runtime/kwDockBr.h"

namespace kw {

void Register() {
    RegisterComponents("Quarn", {&TkwDockBar::StaticClass()});
    // Registered as a class only, so this adds no palette entry.
    RegisterClasses({&TkwSpace::StaticClass()});
    RegisterComponentEditor<TKWDockBarEditor>(TkwDockBar::StaticClass());
}

} // namespace kw
