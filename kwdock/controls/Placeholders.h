#pragma once
// Stand-ins for classes a stored form names and the class registry lacks. They keep the
// name of the class they stand for; the reader keeps their properties as written. A
// control-like one (it has bounds) is a framed box showing its class and name, as a
// designer shows a class it cannot load; a non-visual one is a plain component.

#include "kwdock/controls/Controls.h"
#include "kwdock/core/Placeholder.h"

namespace kw {

class TUnknownComponent : public TComponent, public TPlaceholder {
    KW_CLASS(TUnknownComponent, TComponent)

  public:
    using TComponent::TComponent;
};

class TUnknownControl : public TCustomControl, public TPlaceholder {
    KW_CLASS(TUnknownControl, TCustomControl)

  public:
    explicit TUnknownControl(TComponent* owner);

  protected:
    void Paint() override;
};

// A data module's root: a component that only owns others.
class TDataModule : public TComponent {
    KW_CLASS(TDataModule, TComponent)

  public:
    using TComponent::TComponent;
    // Everything it owns, in creation order.
    std::vector<TComponent*> GetChildren(TComponent* root) const override;
};

// A frame's root: a windowed container that is placed inside a form.
class TFrame : public TCustomControl {
    KW_CLASS(TFrame, TCustomControl)

  public:
    explicit TFrame(TComponent* owner);
    // Its controls, then (as the root) the components that have no parent.
    std::vector<TComponent*> GetChildren(TComponent* root) const override;

  protected:
    void Paint() override;
};

} // namespace kw
