#pragma once
// The dock bar's design-time editors: the component editor with its "Add &Space" command,
// and a drop-down editor for TDockAlign properties that offers the top and bottom edges.

#include "kwdock/designer/ComponentEditor.h"
#include "kwdock/designer/PropertyEditor.h"

namespace kw {

class TKWDockBarEditor : public TDefaultEditor {
  public:
    using TDefaultEditor::TDefaultEditor;
    int GetVerbCount() override;
    std::string GetVerb(int index) override;
    // Command 0 adds a spacer to the bar at the mouse position; others do nothing.
    void ExecuteVerb(int index) override;
};

class TDockPropEdit : public TEnumProperty {
  public:
    using TEnumProperty::TEnumProperty;
    // The names of the values of ordinal 1 and 2, in that order.
    void GetValues(const TGetStrProc& proc) override;
};

} // namespace kw
