/*
 * Hands the class descriptions of ten form, control and component classes to the class registry in
 * one call.
 */
#include "platform/controls/ControlClasses.h"

#include "platform/controls/Buttons.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Menus.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/TabControl.h"
#include "platform/core/ClassRegistry.h"

namespace kw {

// Nothing in this unit runs this at start-up, so a caller has to. A further control class is added
// by passing its StaticClass() here in the same way.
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
}

} // namespace kw
