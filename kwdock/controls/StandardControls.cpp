#include "kwdock/controls/BitBtn.h"
#include "kwdock/controls/Button.h"
#include "kwdock/controls/CheckBox.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/controls/GroupBox.h"
#include "kwdock/controls/Image.h"
#include "kwdock/controls/Shapes.h"
#include "kwdock/controls/StaticText.h"
#include "kwdock/core/ClassRegistry.h"

namespace kw {

const std::vector<const TClassInfo*>& StandardControlClasses() {
    static const std::vector<const TClassInfo*> classes = {
        &TButton::StaticClass(),      &TBitBtn::StaticClass(),   &TCheckBox::StaticClass(),
        &TRadioButton::StaticClass(), &TGroupBox::StaticClass(), &TStaticText::StaticClass(),
        &TImage::StaticClass(),       &TBevel::StaticClass(),    &TShape::StaticClass()};
    return classes;
}

void RegisterStandardControlClasses() {
    for (const TClassInfo* cls : StandardControlClasses())
        RegisterClass(*cls);
}

} // namespace kw
