/*
 * Fills the class registry with the control classes by passing it their class descriptors, so no
 * control is created here and no state is kept.
 */
#include "kwdock/controls/ControlClasses.h"

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/Edit.h"
#include "kwdock/controls/ExtCtrls.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/ListBox.h"
#include "kwdock/controls/Menus.h"
#include "kwdock/controls/Placeholders.h"
#include "kwdock/controls/ScrollBar.h"
#include "kwdock/controls/StdCtrls.h"
#include "kwdock/controls/TabControl.h"
#include "kwdock/core/ClassRegistry.h"

namespace kw {

// Run this before loading a stored form that names one of these classes, since the registry is
// what turns the name into an object. A new control class that stored forms may name needs its own
// line here or a place among the standard controls.
void RegisterControlClasses() {
    RegisterClass(TForm::StaticClass());
    RegisterClass(TPanel::StaticClass());
    RegisterClass(TSpeedButton::StaticClass());
    RegisterClass(TLabel::StaticClass());
    RegisterClass(TTimer::StaticClass());
    RegisterClass(TPopupMenu::StaticClass());
    RegisterClass(TEdit::StaticClass());
    RegisterClass(TListBox::StaticClass());
    RegisterClass(TScrollBar::StaticClass());
    RegisterClass(TTabControl::StaticClass());
    // Covers the standard controls as well, so a caller of this function has no second call to
    // make.
    RegisterStandardControlClasses();
    // What stored forms of other programs need: stand-ins for roots and unknown classes.
    RegisterClass(TDataModule::StaticClass());
    RegisterClass(TFrame::StaticClass());
    RegisterClass(TUnknownComponent::StaticClass());
    RegisterClass(TUnknownControl::StaticClass());
}

} // namespace kw
