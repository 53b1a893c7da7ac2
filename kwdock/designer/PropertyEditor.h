#pragma once
// Property editors: how the designer's property list shows, lists and sets one published
// property of a component. TEnumProperty edits enumerations by their value names.

#include "kwdock/core/Exceptions.h"
#include "kwdock/core/Set.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kw {

class TPersistent;
class TFormDesigner;
struct TEnumNames;
struct TPropInfo;

// A value the property does not take.
class EPropertyError : public Exception {
    using Exception::Exception;
};

enum class TPropertyAttribute : uint8_t {
    paValueList,   // offers a list of values (GetValues)
    paSortList,    // the list is shown sorted
    paMultiSelect, // can be edited on several components at once
    paReadOnly,
    paSubProperties, // a nested object whose properties are listed under it
};
using TPropertyAttributes = TSet<TPropertyAttribute>;
using enum TPropertyAttribute;

using TGetStrProc = std::function<void(const std::string&)>;

// The name of an enumeration value by ordinal; the number itself when out of range.
std::string GetEnumName(const TEnumNames& names, int64_t ordinal);

class TPropertyEditor {
  public:
    // Edits `prop` of `instance`, which must publish it; changes are reported to the
    // designer (which may be null).
    TPropertyEditor(TFormDesigner* designer, TPersistent* instance, const TPropInfo& prop);
    virtual ~TPropertyEditor() = default;
    TPropertyEditor(const TPropertyEditor&) = delete;
    TPropertyEditor& operator=(const TPropertyEditor&) = delete;

    TFormDesigner* Designer() const { return designer_; }
    TPersistent* GetComponent() const { return instance_; }
    const TPropInfo& GetPropInfo() const { return prop_; }
    // The value names of the property's type, or null for a type without names.
    const TEnumNames* GetPropType() const;

    virtual TPropertyAttributes GetAttributes();
    // The value as the property list shows it: ordinals as numbers, strings as they are,
    // other kinds as "(unknown)".
    virtual std::string GetValue();
    // Sets the value from its text; the base editor takes nothing.
    virtual void SetValue(const std::string& value);
    // The values offered in the drop-down list, one call each; none here.
    virtual void GetValues(const TGetStrProc& proc);

    int64_t GetOrdValue() const;
    // Stores the value and tells the designer, when it differs from the present one.
    void SetOrdValue(int64_t value);
    std::string GetStrValue() const;
    void SetStrValue(const std::string& value);

  protected:
    void Modified();

  private:
    TFormDesigner* designer_;
    TPersistent* instance_;
    const TPropInfo& prop_;
};

// An enumeration property: shown by value name, listing every value, set by name.
class TEnumProperty : public TPropertyEditor {
  public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    // Raises EPropertyError for a name that is not one of the type's values.
    void SetValue(const std::string& value) override;
    void GetValues(const TGetStrProc& proc) override;
};

} // namespace kw
