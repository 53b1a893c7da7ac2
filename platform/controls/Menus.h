#pragma once
// TPopupMenu: the menu a control names as its PopupMenu. Only the component is modelled:
// it can be named, stored and referred to, and its references clear when it is freed.

#include "platform/core/Component.h"
#include "platform/core/Events.h"

namespace kw {

class TPopupMenu : public TComponent {
    KW_CLASS(TPopupMenu, TComponent)

  public:
    explicit TPopupMenu(TComponent* owner) : TComponent(owner) {}
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool value) { autoPopup_ = value; }
    // Raises OnPopup; the menu itself is not drawn.
    void Popup(int x, int y);
    TNotifyEvent& OnPopup() { return onPopup_; }

  private:
    bool autoPopup_ = true;
    TNotifyEvent onPopup_;
};

} // namespace kw
