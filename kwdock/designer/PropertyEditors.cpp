/*
 * Turns text from the property list into property values and back, and picks the editor for a
 * property. GetPropertyEditor searches the shared list filled by RegisterPropertyEditor, then
 * falls back to a built-in editor by kind. The SetValue methods parse and check their text first
 * and leave through Invalid when it does not fit. The ordinal, string and event editors store
 * through SetOrdValue or SetStrValue, which notify the designer; the font and component editors
 * use other setters and so call Modified themselves.
 */
#include "kwdock/designer/PropertyEditors.h"

#include "kwdock/controls/Forms.h"
#include "kwdock/core/Component.h"
#include "kwdock/core/Persistent.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/designer/FormDesigner.h"
#include "kwdock/gfx/Color.h"
#include "kwdock/gfx/Font.h"

#include <algorithm>
#include <charconv>

namespace kw {

namespace {

std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return std::string(s);
}

// Takes a decimal number, or '$' and hexadecimal digits: "$FF" gives 255. The whole trimmed text
// must be used up, so "12x", a lone "$", empty text and numbers too large for 64 bits give no
// value.
std::optional<int64_t> ParseInteger(std::string_view text) {
    const std::string s = Trim(text);
    int64_t v = 0;
    if (s.size() > 1 && s[0] == '$') {
        auto [p, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), v, 16);
        if (ec == std::errc() && p == s.data() + s.size())
            return v;
        return std::nullopt;
    }
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc() && p == s.data() + s.size() && !s.empty())
        return v;
    return std::nullopt;
}

// Being noreturn, it ends the caller's path: code after a failed check can use the parsed value or
// pointer without testing it again.
[[noreturn]] void Invalid(const TPropInfo& prop, const std::string& value, const std::string& why) {
    throw EPropertyError("'" + value + "' is not a valid value for " + prop.Name + ": " + why);
}

// Offered in this order, as TColorProperty does not ask for a sorted list.
const char* const kColorNames[] = {
    "clBlack",        "clMaroon",      "clGreen",         "clOlive",
    "clNavy",         "clPurple",      "clTeal",          "clGray",
    "clSilver",       "clRed",         "clLime",          "clYellow",
    "clBlue",         "clFuchsia",     "clAqua",          "clWhite",
    "clScrollBar",    "clBackground",  "clActiveCaption", "clInactiveCaption",
    "clMenu",         "clWindow",      "clWindowFrame",   "clMenuText",
    "clWindowText",   "clCaptionText", "clActiveBorder",  "clInactiveBorder",
    "clAppWorkSpace", "clHighlight",   "clHighlightText", "clBtnFace",
    "clBtnShadow",    "clGrayText",    "clBtnText",       "clInactiveCaptionText",
    "clBtnHighlight", "cl3DDkShadow",  "cl3DLight",       "clInfoText",
    "clInfoBk",
};

// One registration. A null Type or Class or an empty Name matches anything. Type and Class are
// kept as bare pointers, so what they point to must live until the entry is cleared.
struct TEditorEntry {
    const TEnumNames* Type;
    const TClassInfo* Class;
    std::string Name;
    TPropertyEditorFactory Factory;
};

std::vector<TEditorEntry>& Registered() {
    static std::vector<TEditorEntry> editors;
    return editors;
}

template <class Editor>
std::unique_ptr<TPropertyEditor> Make(TFormDesigner* d, TPersistent* i, const TPropInfo& p) {
    return std::make_unique<Editor>(d, i, p);
}

} // namespace

void TIntegerProperty::SetValue(const std::string& value) {
    const std::optional<int64_t> v = ParseInteger(value);
    if (!v)
        Invalid(GetPropInfo(), value, "a whole number is expected");
    const TPropInfo& p = GetPropInfo();
    // Both limits belong to the range: with 0 and 10, the value 10 is taken and 11 is refused.
    if (*v < p.MinValue || *v > p.MaxValue)
        Invalid(p, value,
                "it must lie between " + IntToStr(p.MinValue) + " and " + IntToStr(p.MaxValue));
    SetOrdValue(*v);
}

TPropertyAttributes TBoolProperty::GetAttributes() {
    return {paMultiSelect, paValueList};
}

std::string TBoolProperty::GetValue() {
    return GetOrdValue() ? "True" : "False";
}

void TBoolProperty::SetValue(const std::string& value) {
    const std::string s = Trim(value);
    if (SameText(s, "True"))
        SetOrdValue(1);
    else if (SameText(s, "False"))
        SetOrdValue(0);
    else
        Invalid(GetPropInfo(), value, "True or False is expected");
}

void TBoolProperty::GetValues(const TGetStrProc& proc) {
    proc("False");
    proc("True");
}

TPropertyAttributes TColorProperty::GetAttributes() {
    return {paMultiSelect, paValueList};
}

std::string TColorProperty::GetValue() {
    return ColorToString(static_cast<TColor>(GetOrdValue()));
}

void TColorProperty::SetValue(const std::string& value) {
    const std::string s = Trim(value);
    // Names are tried first; text that is no colour name is then read as a number.
    if (const std::optional<TColor> named = IdentToColor(s)) {
        SetOrdValue(static_cast<int64_t>(*named));
        return;
    }
    const std::optional<int64_t> v = ParseInteger(s);
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        Invalid(GetPropInfo(), value, "a colour name such as clBtnFace or a number is expected");
    SetOrdValue(*v);
}

void TColorProperty::GetValues(const TGetStrProc& proc) {
    for (const char* name : kColorNames)
        proc(name);
}

TPropertyAttributes TSetProperty::GetAttributes() {
    return {paMultiSelect, paValueList};
}

std::string TSetProperty::GetValue() {
    const TEnumNames* names = GetPropType();
    // Bit i of the ordinal stands for name i: with names a, b, c the value 5 (bits 0 and 2) gives
    // "[a, c]". The loop stops at 64 because a 64-bit value cannot be shifted further.
    const auto mask = static_cast<uint64_t>(GetOrdValue());
    std::string text = "[";
    for (size_t i = 0; names && i < names->Names.size() && i < 64; ++i)
        if (mask & (uint64_t{1} << i)) {
            if (text.size() > 1)
                text += ", ";
            text += names->Names[i];
        }
    return text + "]";
}

void TSetProperty::SetValue(const std::string& value) {
    const TEnumNames* names = GetPropType();
    if (!names)
        Invalid(GetPropInfo(), value, "the set has no element names");
    const std::string s = Trim(value);
    if (s.empty() || s.front() != '[') {
        // One element: turned on or off.
        const int element = names->Ordinal(s);
        if (element < 0)
            Invalid(GetPropInfo(), value, "no element has that name");
        // Exclusive or flips this one bit and keeps the others: for element 0, 5 becomes 4 and 4
        // becomes 5.
        SetOrdValue(GetOrdValue() ^ (int64_t{1} << element));
        return;
    }
    if (s.back() != ']')
        Invalid(GetPropInfo(), value, "a set is written [a, b]");
    // The new set is built from zero, not from the present value, and stored once at the end, so
    // an unknown name halfway changes nothing. If a and b are elements 0 and 1, "[a, b]" sets bits
    // 0 and 1 and stores 3; "[]" skips the loop and stores 0.
    int64_t mask = 0;
    // One character cannot be both '[' and ']', so the text has at least two here and the
    // subtraction cannot wrap.
    std::string_view rest = std::string_view(s).substr(1, s.size() - 2);
    while (!Trim(rest).empty()) {
        const size_t comma = rest.find(',');
        const std::string name = Trim(rest.substr(0, comma));
        const int element = names->Ordinal(name);
        if (element < 0)
            Invalid(GetPropInfo(), value, "'" + name + "' is not an element of the set");
        mask |= int64_t{1} << element;
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    SetOrdValue(mask);
}

void TSetProperty::GetValues(const TGetStrProc& proc) {
    if (const TEnumNames* names = GetPropType())
        for (const std::string& name : names->Names)
            proc(name);
}

TPropertyAttributes TClassProperty::GetAttributes() {
    return {paMultiSelect, paSubProperties, paReadOnly};
}

TPersistent* TClassProperty::GetObject() const {
    return GetPropInfo().GetObject ? GetPropInfo().GetObject(*GetComponent()) : nullptr;
}

std::string TClassProperty::GetValue() {
    const TPersistent* object = GetObject();
    return object ? "(" + object->ClassName() + ")" : "(none)";
}

TPropertyAttributes TFontProperty::GetAttributes() {
    // Leaves out the paReadOnly of TClassProperty, since the font's name can be set as text.
    return {paMultiSelect, paSubProperties};
}

std::string TFontProperty::GetValue() {
    const auto* font = dynamic_cast<const TFont*>(GetObject());
    return font ? font->Name() : TClassProperty::GetValue();
}

void TFontProperty::SetValue(const std::string& value) {
    auto* font = dynamic_cast<TFont*>(GetObject());
    const std::string name = Trim(value);
    if (!font || name.empty())
        Invalid(GetPropInfo(), value, "a font name is expected");
    if (font->Name() == name)
        return;
    // Changes the nested font in place; the property itself is not assigned, so the designer must
    // be told here.
    font->SetName(name);
    Modified();
}

TPropertyAttributes TComponentProperty::GetAttributes() {
    return {paMultiSelect, paValueList, paSortList};
}

std::string TComponentProperty::GetValue() {
    const TComponent* c = GetPropInfo().GetComponent(*GetComponent());
    return c ? c->Name() : "";
}

void TComponentProperty::SetValue(const std::string& value) {
    const std::string name = Trim(value);
    // Empty text keeps this null and clears the reference, even without a designer; a name needs a
    // designer with a form to search.
    TComponent* target = nullptr;
    if (!name.empty()) {
        TComponent* form = Designer() ? Designer()->Form() : nullptr;
        // The form's own name is tried before its components, so the form can be a target too.
        target = form ? (SameText(form->Name(), name) ? form : form->FindComponent(name)) : nullptr;
        if (!target)
            Invalid(GetPropInfo(), value, "the form has no component of that name");
    }
    if (target == GetPropInfo().GetComponent(*GetComponent()))
        return;
    // The setter may refuse the target; its message is passed on in an EPropertyError, and
    // Modified is then not reached.
    try {
        GetPropInfo().SetComponent(*GetComponent(), target);
    } catch (const std::exception& e) {
        Invalid(GetPropInfo(), value, e.what());
    }
    Modified();
}

void TComponentProperty::GetValues(const TGetStrProc& proc) {
    TComponent* form = Designer() ? Designer()->Form() : nullptr;
    if (!form)
        return;
    // Components without a name are passed over, since SetValue reads empty text as no reference.
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (!form->Components(i)->Name().empty())
            proc(form->Components(i)->Name());
}

void TMethodProperty::SetValue(const std::string& value) {
    const std::string name = Trim(value);
    // Empty text skips the identifier check and is stored as it is, leaving the event without a
    // handler name.
    if (!name.empty() && !IsValidIdent(name))
        Invalid(GetPropInfo(), value, "a handler name must be an identifier");
    SetStrValue(name);
}

void RegisterPropertyEditor(const TEnumNames* type, const TClassInfo* cls, const std::string& name,
                            TPropertyEditorFactory factory) {
    Registered().push_back({type, cls, name, std::move(factory)});
}

void ClearPropertyEditors() {
    Registered().clear();
}

std::unique_ptr<TPropertyEditor> GetPropertyEditor(TFormDesigner* designer, TPersistent* instance,
                                                   const TPropInfo& prop) {
    auto& editors = Registered();
    // Runs from the newest entry back and takes the first match, so a later broad entry beats an
    // earlier exact one. Types are compared by address, classes by ancestry and names without
    // regard to case.
    for (auto it = editors.rbegin(); it != editors.rend(); ++it)
        if ((!it->Type || it->Type == prop.Names) &&
            (!it->Class || instance->ClassType().InheritsFrom(*it->Class)) &&
            (it->Name.empty() || SameText(it->Name, prop.Name)))
            return it->Factory(designer, instance, prop);
    switch (prop.Kind) {
    case TPropKind::Integer:
        return Make<TIntegerProperty>(designer, instance, prop);
    case TPropKind::Boolean:
        return Make<TBoolProperty>(designer, instance, prop);
    case TPropKind::Enumeration:
        return Make<TEnumProperty>(designer, instance, prop);
    case TPropKind::Set:
        return Make<TSetProperty>(designer, instance, prop);
    case TPropKind::String:
        return Make<TStringProperty>(designer, instance, prop);
    case TPropKind::Color:
        return Make<TColorProperty>(designer, instance, prop);
    case TPropKind::Class:
        // Decided by the object the property holds now, not by a declared type: while that object
        // is null, the property gets the plain TClassProperty.
        if (prop.GetObject && dynamic_cast<TFont*>(prop.GetObject(*instance)))
            return Make<TFontProperty>(designer, instance, prop);
        return Make<TClassProperty>(designer, instance, prop);
    case TPropKind::Component:
        return Make<TComponentProperty>(designer, instance, prop);
    case TPropKind::Event:
        return Make<TMethodProperty>(designer, instance, prop);
    case TPropKind::Binary:
    case TPropKind::StringList:
        break;
    }
    // Binary data and string lists end here, with the base editor, whose SetValue ignores its
    // text.
    return Make<TPropertyEditor>(designer, instance, prop);
}

} // namespace kw
