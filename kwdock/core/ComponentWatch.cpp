// Holding a component until it is freed.

#include "kwdock/core/ComponentWatch.h"

namespace kw {

TComponentWatch::TComponentWatch(TComponent* watched) : TComponent(nullptr) {
    Watch(watched);
}

void TComponentWatch::Watch(TComponent* component) {
    // The old registration is withdrawn first; only then does the pointer move to the new
    // component.
    if (watched_)
        RemoveFreeNotification(watched_);
    watched_ = component;
    if (watched_)
        FreeNotification(watched_);
}

void TComponentWatch::Notification(TComponent* component, TOperation operation) {
    // The removal of some other component leaves the pointer alone; the base class is told either
    // way.
    if (operation == opRemove && component == watched_)
        watched_ = nullptr;
    TComponent::Notification(component, operation);
}

} // namespace kw
