/*
 * Lists the component classes that can be created by class and enters them in the class registry.
 * One function builds the list and the other walks it, so a class added to the list is registered
 * as well. TTabSheet is registered too but stays out of the list.
 */
#include "kwdock/controls/BitBtn.h"
#include "kwdock/controls/Button.h"
#include "kwdock/controls/CheckBox.h"
#include "kwdock/controls/ComboBox.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/controls/GroupBox.h"
#include "kwdock/controls/Image.h"
#include "kwdock/controls/LabeledEdit.h"
#include "kwdock/controls/Memo.h"
#include "kwdock/controls/PageControl.h"
#include "kwdock/controls/RadioGroup.h"
#include "kwdock/controls/Shapes.h"
#include "kwdock/controls/Splitter.h"
#include "kwdock/controls/StaticText.h"
#include "kwdock/controls/TrackBar.h"
#include "kwdock/controls/UpDown.h"
#include "kwdock/core/ClassRegistry.h"

namespace kw {

const std::vector<const TClassInfo*>& StandardControlClasses() {
    // Built on the first call, so no StaticClass runs during static initialisation. It keeps
    // addresses, which relies on StaticClass returning the same lasting object each time.
    static const std::vector<const TClassInfo*> classes = {
        &TButton::StaticClass(),      &TBitBtn::StaticClass(),   &TCheckBox::StaticClass(),
        &TRadioButton::StaticClass(), &TGroupBox::StaticClass(), &TRadioGroup::StaticClass(),
        &TStaticText::StaticClass(),  &TMemo::StaticClass(),     &TComboBox::StaticClass(),
        &TLabeledEdit::StaticClass(), &TImage::StaticClass(),    &TPageControl::StaticClass(),
        &TBevel::StaticClass(),       &TShape::StaticClass(),    &TUpDown::StaticClass(),
        &TSplitter::StaticClass(),    &TTrackBar::StaticClass(), &TProgressBar::StaticClass()};
    return classes;
}

void RegisterStandardControlClasses() {
    for (const TClassInfo* cls : StandardControlClasses())
        RegisterClass(*cls);
    // Made on a page control by the designer rather than dropped from the palette.
    RegisterClass(TTabSheet::StaticClass());
}

} // namespace kw
