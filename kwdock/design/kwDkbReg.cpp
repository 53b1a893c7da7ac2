/*
 * Tells the designer about the dock bar and its spacer; the last call feeds the table that
 * GetComponentEditor searches.
 */
#include "kwdock/design/kwDkbReg.h"

#include "kwdock/design/kwDkbDsn.h"
#include "kwdock/designer/Palette.h"
#include "kwdock/runtime/kwDockBr.h"

namespace kw {

void Register() {
    RegisterComponents("Quarn", {&TkwDockBar::StaticClass()});
    RegisterClasses({&TkwSpace::StaticClass()});
    RegisterComponentEditor<TKWDockBarEditor>(TkwDockBar::StaticClass());
}

} // namespace kw
