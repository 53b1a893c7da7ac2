#pragma once
// TComponentWatch: holds a component it does not own and lets go of it when that
// component is freed, by whom ever.

#include "kwdock/core/Component.h"

namespace kw {

class TComponentWatch final : public TComponent {
  public:
    explicit TComponentWatch(TComponent* watched = nullptr);

    // The watched component; null once it has been freed.
    TComponent* Watched() const { return watched_; }
    // Watches `component` (null: nothing) instead of the one before.
    void Watch(TComponent* component);

  protected:
    void Notification(TComponent* component, TOperation operation) override;

  private:
    TComponent* watched_ = nullptr;
};

} // namespace kw
