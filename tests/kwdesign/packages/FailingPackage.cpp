// A package whose registration puts a class on the palette, gives it an editor and a
// glyph, and then fails: the loader must take all of it back.

#include "kwdock/controls/ExtCtrls.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/designer/ComponentEditor.h"
#include "kwdock/designer/DesignClasses.h"
#include "kwdock/designer/Palette.h"
#include "kwdock/gfx/Bitmap.h"

namespace kw {

class TFailingPanel : public TPanel {
    KW_CLASS(TFailingPanel, TPanel)

  public:
    using TPanel::TPanel;
};

const TClassInfo& TFailingPanel::StaticClass() {
    return DescribeClass<TFailingPanel>("TFailingPanel", TPanel::StaticClass(),
                                        [](auto& b) { b.Creatable(); });
}

} // namespace kw

extern "C" __attribute__((visibility("default"))) void KwRegisterPackage() {
    using namespace kw;
    RegisterComponents("Failing", {&TFailingPanel::StaticClass()});
    RegisterComponentEditor<TDefaultEditor>(TFailingPanel::StaticClass());
    const TBitmap glyph(4, 4);
    RegisterComponentGlyph(TFailingPanel::StaticClass(), glyph);
    RegisterContainerClass(TFailingPanel::StaticClass());
    throw EComponentError("the failing package gives up");
}
