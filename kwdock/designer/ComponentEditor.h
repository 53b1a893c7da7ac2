#pragma once
// Component editors: the commands ("verbs") the designer offers for a component and what
// a double-click on it does. The designer uses the editor registered for the component's
// class or its nearest registered base, and TDefaultEditor for the rest.

#include "kwdock/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kw {

class TComponent;
class TFormDesigner;

class TComponentEditor {
  public:
    TComponentEditor(TComponent* component, TFormDesigner* designer);
    virtual ~TComponentEditor() = default;
    TComponentEditor(const TComponentEditor&) = delete;
    TComponentEditor& operator=(const TComponentEditor&) = delete;

    // The component being edited and the designer of its form.
    TComponent* Component() const { return component_; }
    TFormDesigner* Designer() const { return designer_; }

    // Commands the designer lists for the component, by index from 0; no commands here.
    virtual int GetVerbCount();
    virtual std::string GetVerb(int index);
    virtual void ExecuteVerb(int index);
    // Double-click: runs the first command, when there is one.
    virtual void Edit();
    // Copying the component to the clipboard adds nothing of the editor's own here.
    virtual void Copy() {}

  private:
    TComponent* component_;
    TFormDesigner* designer_;
};

// The editor of components without one of their own. Its double-click opens the handler
// of the component's default event, naming and binding one when the event has none.
class TDefaultEditor : public TComponentEditor {
  public:
    using TComponentEditor::TComponentEditor;
    void Edit() override;
};

using TComponentEditorFactory =
    std::function<std::unique_ptr<TComponentEditor>(TComponent*, TFormDesigner*)>;

// The editor for components of `cls` and its subclasses; a later registration for the
// same class replaces the earlier one.
void RegisterComponentEditor(const TClassInfo& cls, TComponentEditorFactory factory);
template <class Editor> void RegisterComponentEditor(const TClassInfo& cls) {
    RegisterComponentEditor(cls, [](TComponent* c, TFormDesigner* d) {
        return std::unique_ptr<TComponentEditor>(new Editor(c, d));
    });
}
// The editor of the nearest class in `component`'s chain that has one, else a
// TDefaultEditor.
std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* component,
                                                     TFormDesigner* designer);
void ClearComponentEditors();
// Drops the editor registered for exactly `cls` (a package being unloaded).
void UnregisterComponentEditor(const TClassInfo& cls);
// The classes that have an editor, in registration order.
std::vector<const TClassInfo*> ComponentEditorClasses();

} // namespace kw
