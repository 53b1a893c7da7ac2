/*
 * Finds enumeration names by ordinal and decides whether a property needs writing: a failed stored
 * rule or a value equal to its default leaves it out, and events and string lists are left out
 * when empty.
 */
#include "kwdock/core/TypeInfo.h"

#include "kwdock/core/Strings.h"

namespace kw {

int TEnumNames::Ordinal(std::string_view name) const {
    for (size_t i = 0; i < Names.size(); ++i)
        if (SameText(Names[i], name))
            return static_cast<int>(i);
    return -1;
}

bool TPropInfo::IsOrdinal() const {
    switch (Kind) {
    case TPropKind::Integer:
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::Color:
        return true;
    default:
        return false;
    }
}

bool TPropInfo::ShouldStore(const TObject& obj) const {
    if (StoredFn && !StoredFn(obj))
        return false;
    // With Default 0 a value of 0 is left out; without a Default it is written.
    if (IsOrdinal() && Default && GetOrd && GetOrd(obj) == *Default)
        return false;
    if (Kind == TPropKind::String && StringDefault && GetStr && GetStr(obj) == *StringDefault)
        return false;
    if (Kind == TPropKind::Event)
        return GetStr && !GetStr(obj).empty();
    if (Kind == TPropKind::StringList)
        return GetStrings && !GetStrings(obj).empty();
    return true;
}

} // namespace kw
