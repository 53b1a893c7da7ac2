#pragma once
// The property editors of the designer's property list, one per kind of property, and
// how the list picks one: a registered editor for the property's type, class and name,
// else the editor of its kind. Every SetValue raises EPropertyError for text that is not
// a value of the property and then leaves the property as it was.

#include "kwdock/designer/PropertyEditor.h"

#include <memory>
#include <vector>

namespace kw {

class TClassInfo;

// Integers in their range, by number.
class TIntegerProperty : public TPropertyEditor {
  public:
    using TPropertyEditor::TPropertyEditor;
    void SetValue(const std::string& value) override;
};

class TStringProperty : public TPropertyEditor {
  public:
    using TPropertyEditor::TPropertyEditor;
    void SetValue(const std::string& value) override { SetStrValue(value); }
};

// False and True, by name (case-insensitive).
class TBoolProperty : public TPropertyEditor {
  public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
    void GetValues(const TGetStrProc& proc) override;
};

// A colour by name (clBtnFace), as $00BBGGRR or as a number; the named colours listed.
class TColorProperty : public TPropertyEditor {
  public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
    void GetValues(const TGetStrProc& proc) override;
};

// A set as [a, b]. Its list offers the elements: choosing one (SetValue with a bare
// element name) turns that element on or off.
class TSetProperty : public TPropertyEditor {
  public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
    void GetValues(const TGetStrProc& proc) override;
};

// A nested object: shown as (TClassName), its properties listed under it.
class TClassProperty : public TPropertyEditor {
  public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    // The nested object, or null.
    TPersistent* GetObject() const;
};

// A font: shown and set by its name; its properties listed under it.
class TFontProperty : public TClassProperty {
  public:
    using TClassProperty::TClassProperty;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

// A reference to another component of the form, by name; the form's components listed.
class TComponentProperty : public TPropertyEditor {
  public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
    void GetValues(const TGetStrProc& proc) override;
};

// An event, by the name of its handler (an identifier, or empty for none).
class TMethodProperty : public TPropertyEditor {
  public:
    using TPropertyEditor::TPropertyEditor;
    std::string GetValue() override { return GetStrValue(); }
    void SetValue(const std::string& value) override;
};

using TPropertyEditorFactory =
    std::function<std::unique_ptr<TPropertyEditor>(TFormDesigner*, TPersistent*, const TPropInfo&)>;

// The editor for properties of the value type `type` (null: any), published by `cls` or a
// subclass (null: any), named `name` (empty: any). The latest matching registration wins.
void RegisterPropertyEditor(const TEnumNames* type, const TClassInfo* cls, const std::string& name,
                            TPropertyEditorFactory factory);
template <class Editor>
void RegisterPropertyEditor(const TEnumNames* type, const TClassInfo* cls,
                            const std::string& name) {
    RegisterPropertyEditor(type, cls, name,
                           [](TFormDesigner* d, TPersistent* i, const TPropInfo& p) {
                               return std::unique_ptr<TPropertyEditor>(new Editor(d, i, p));
                           });
}
void ClearPropertyEditors();

// The editor the property list uses for `prop` of `instance`.
std::unique_ptr<TPropertyEditor> GetPropertyEditor(TFormDesigner* designer, TPersistent* instance,
                                                   const TPropInfo& prop);

} // namespace kw
