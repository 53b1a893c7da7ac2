/*
 * Describes the popup menu's properties and event, and raises that event on request.
 */
#include "platform/controls/Menus.h"

#include "platform/core/TypeInfo.h"

namespace kw {

const TClassInfo& TPopupMenu::StaticClass() {
    return DescribeClass<TPopupMenu>("TPopupMenu", TComponent::StaticClass(), [](auto& b) {
        b.Creatable();
        b.Bool("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(1);
        b.Event("OnPopup", &TPopupMenu::OnPopup);
    });
}

// The position is ignored, and AutoPopup is not consulted.
void TPopupMenu::Popup(int, int) {
    onPopup_(this);
}

} // namespace kw
