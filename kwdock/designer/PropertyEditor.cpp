/*
 * Reads and writes one property through the accessors in its TPropInfo. A SetValue override turns
 * text into a number or string and hands it to SetOrdValue or SetStrValue, which store it and
 * notify the designer when it differs from the current value; TEnumProperty does this by way of
 * the type's name table. An editor holds pointers to the designer and instance and a reference to
 * the property info, so these must outlive its use of them.
 */
#include "kwdock/designer/PropertyEditor.h"

#include "kwdock/core/Persistent.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/designer/FormDesigner.h"

namespace kw {

// With three names, ordinal 1 gives the second name and ordinal 3 gives "3", so a value outside
// the table can still be shown.
std::string GetEnumName(const TEnumNames& names, int64_t ordinal) {
    if (ordinal >= 0 && ordinal < static_cast<int64_t>(names.Names.size()))
        return names.Names[static_cast<size_t>(ordinal)];
    return IntToStr(ordinal);
}

TPropertyEditor::TPropertyEditor(TFormDesigner* designer, TPersistent* instance,
                                 const TPropInfo& prop)
    : designer_(designer), instance_(instance), prop_(prop) {}

const TEnumNames* TPropertyEditor::GetPropType() const {
    return prop_.Names;
}

TPropertyAttributes TPropertyEditor::GetAttributes() {
    return {paMultiSelect};
}

std::string TPropertyEditor::GetValue() {
    if (prop_.IsOrdinal())
        return IntToStr(GetOrdValue());
    if (prop_.Kind == TPropKind::String)
        return GetStrValue();
    return "(unknown)";
}

void TPropertyEditor::SetValue(const std::string&) {}

void TPropertyEditor::GetValues(const TGetStrProc&) {}

int64_t TPropertyEditor::GetOrdValue() const {
    return prop_.GetOrd(*instance_);
}

void TPropertyEditor::SetOrdValue(int64_t value) {
    if (value == GetOrdValue())
        return;
    // The designer is told after the setter returns, so a setter that throws reports no change.
    prop_.SetOrd(*instance_, value);
    Modified();
}

std::string TPropertyEditor::GetStrValue() const {
    return prop_.GetStr(*instance_);
}

void TPropertyEditor::SetStrValue(const std::string& value) {
    if (value == GetStrValue())
        return;
    prop_.SetStr(*instance_, value);
    Modified();
}

void TPropertyEditor::Modified() {
    if (designer_)
        designer_->Modified();
}

TPropertyAttributes TEnumProperty::GetAttributes() {
    return {paMultiSelect, paValueList, paSortList};
}

std::string TEnumProperty::GetValue() {
    const TEnumNames* names = GetPropType();
    return names ? GetEnumName(*names, GetOrdValue()) : TPropertyEditor::GetValue();
}

void TEnumProperty::SetValue(const std::string& value) {
    const TEnumNames* names = GetPropType();
    // A type without names gives -1 just as an unknown name does, so both are refused before the
    // property is touched.
    const int ordinal = names ? names->Ordinal(value) : -1;
    if (ordinal < 0)
        throw EPropertyError("Invalid property value: " + value);
    SetOrdValue(ordinal);
}

void TEnumProperty::GetValues(const TGetStrProc& proc) {
    if (const TEnumNames* names = GetPropType())
        for (const std::string& name : names->Names)
            proc(name);
}

} // namespace kw
