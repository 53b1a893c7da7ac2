// A package whose registration puts a class on the palette, gives it an editor and a
// glyph, and then fails: the loader must take all of it back.

#include "platform/controls/ExtCtrls.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypeInfo.h"
#include "platform/designer/ComponentEditor.h"
#include "platform/designer/DesignClasses.h"
#include "platform/designer/Palette.h"
#include "platform/gfx/Bitmap.h"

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
