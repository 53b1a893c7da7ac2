#pragma once
// TFormDesigner: the designer host of one form being designed. Editors reach the form
// through it, ask it for new component names, select components and report changes.

#include <memory>
#include <string>

namespace kw {

class TComponent;
class TComponentEditor;
class TCustomForm;

class TFormDesigner {
  public:
    explicit TFormDesigner(TCustomForm* form);
    virtual ~TFormDesigner();
    TFormDesigner(const TFormDesigner&) = delete;
    TFormDesigner& operator=(const TFormDesigner&) = delete;

    // The form being designed; null once it has been freed.
    TCustomForm* Form() const;
    // `base` followed by the smallest number from 1 that makes a name neither the form nor
    // any component it owns bears (names compare case-insensitively).
    virtual std::string UniqueName(const std::string& base);
    // Makes the component the current selection (null clears it). A selected component
    // that is freed leaves the selection empty.
    virtual void SelectComponent(TComponent* component);
    TComponent* Selection() const;
    // The form has changed; each call is counted.
    virtual void Modified();
    int ModifiedCount() const { return modifiedCount_; }
    // Opens the code of an event handler; the stand-in remembers the last one asked for.
    virtual void ShowMethod(const std::string& name);
    const std::string& ShownMethod() const { return shownMethod_; }

    // The component editor the designer uses for `component`.
    std::unique_ptr<TComponentEditor> EditorFor(TComponent* component);

  private:
    class TWatch;
    TWatch* watch_; // hears when the form or the selection is freed
    int modifiedCount_ = 0;
    std::string shownMethod_;
};

} // namespace kw
