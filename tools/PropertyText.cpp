/*
 * Converts property values between stored-form text and typed values, and finds properties by
 * dotted path. Reading goes from a getter through Get into a TValue and on through Format; writing
 * goes from ParseText through Parse to a setter. CanonicalPropertyText joins Parse and Format with
 * no object in between, so text from a script ends up spelled like a value read from an object.
 * The Kind of the TPropInfo picks the branch at each stage, so a new kind needs a case in Format,
 * Get, Parse and AssignProperty. Errors found here leave as EConvertError.
 */
#include "tools/PropertyText.h"

#include "kwdock/core/Component.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/Persistent.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/stream/TextTree.h"
#include "kwdock/stream/TextValues.h"

namespace kw {

namespace {

// Nested objects deeper than this are not listed (a chain that leads back to itself).
constexpr int kMaxNesting = 16;

// A value of any property kind, before it is set or after it is read.
struct TValue {
    // Carries Integer and Color values, 0 or 1 for Boolean, the ordinal of an Enumeration and the
    // bit mask of a Set. The property's Kind tells which member counts; the others keep their
    // defaults.
    int64_t Ord = 0;
    std::string Str;
    std::vector<uint8_t> Bytes;
    std::vector<std::string> Lines;
    // Refers to the component without owning it; null stands for nil.
    TComponent* Comp = nullptr;
};

// Does not return, which is why cases of Parse can end in it without a break.
[[noreturn]] void Fail(const std::string& message) {
    throw EConvertError(message);
}

// Asks for an identifier by property name and value first, so a number that has one is shown by it
// even when the script spelled the number.
std::string IntegerText(const TPropInfo& info, int64_t v) {
    if (auto ident = IntegerToIdent(info.Name, v))
        return *ident;
    return std::to_string(v);
}

std::optional<int64_t> IntegerFromIdent(const TPropInfo& info, std::string_view ident) {
    return IdentToInteger(info.Name, ident);
}

std::string Format(const TPropInfo& info, const TValue& v) {
    switch (info.Kind) {
    case TPropKind::Integer:
        return IntegerText(info, v.Ord);
    case TPropKind::Boolean:
        return v.Ord ? "True" : "False";
    case TPropKind::Enumeration:
        // An ordinal outside the name table, or a property without a table, falls to the plain
        // number below instead of indexing past the end.
        if (info.Names && v.Ord >= 0 && v.Ord < static_cast<int64_t>(info.Names->Names.size()))
            return info.Names->Names[static_cast<size_t>(v.Ord)];
        return std::to_string(v.Ord);
    case TPropKind::Set: {
        // Bit i stands for the name at index i: with the names a, b, c the value 5 (bits 0 and 2)
        // gives [a, c]. Walking the bits upwards makes the text independent of the order a script
        // listed them in. The limit of 64 keeps the shift within the width of the mask.
        const auto mask = static_cast<uint64_t>(v.Ord);
        std::string s = "[";
        if (info.Names)
            for (size_t i = 0; i < info.Names->Names.size() && i < 64; ++i)
                if (mask & (uint64_t{1} << i)) {
                    if (s.size() > 1)
                        s += ", ";
                    s += info.Names->Names[i];
                }
        return s + "]";
    }
    case TPropKind::Color:
        return FormatTextColor(v.Ord);
    case TPropKind::String:
        return FormatTextString(v.Str, 0);
    case TPropKind::Event:
        // An event is held as its handler's name. Empty means no handler, and Parse turns nil back
        // into the empty name.
        return v.Str.empty() ? "nil" : v.Str;
    case TPropKind::Component:
        if (!v.Comp)
            return "nil";
        return v.Comp->Name().empty() ? "(" + v.Comp->ClassName() + ")" : v.Comp->Name();
    case TPropKind::Binary:
        return FormatTextBinary(v.Bytes, 0);
    case TPropKind::StringList: {
        // A size above 1 means a string already follows the bracket, so the blank goes between
        // strings but not before the first.
        std::string s = "(";
        for (const std::string& line : v.Lines)
            s += (s.size() > 1 ? " " : "") + FormatTextString(line, 0);
        return s + ")";
    }
    // FormatProperty answers for objects before it calls here, and Parse raises for them, so no
    // text is made.
    case TPropKind::Class:
        break;
    }
    return {};
}

// A property without a getter leaves its member at the default, so it reads as 0, empty or nil and
// raises nothing.
TValue Get(const TObject& target, const TPropInfo& info) {
    TValue v;
    switch (info.Kind) {
    case TPropKind::String:
    case TPropKind::Event:
        if (info.GetStr)
            v.Str = info.GetStr(target);
        break;
    case TPropKind::Component:
        if (info.GetComponent)
            v.Comp = info.GetComponent(target);
        break;
    case TPropKind::Binary:
        if (info.GetBytes)
            v.Bytes = info.GetBytes(target);
        break;
    case TPropKind::StringList:
        if (info.GetStrings)
            v.Lines = info.GetStrings(target);
        break;
    case TPropKind::Class:
        break;
    default:
        if (info.GetOrd)
            v.Ord = info.GetOrd(target);
        break;
    }
    return v;
}

// The text as the stored-form parser reads a property value.
TTextValue ParseText(std::string_view text) {
    // Wraps the text as the single property V of a small form, so that values follow the syntax of
    // stored forms without a second parser.
    const std::string form = "object A: TA\n  V = " + std::string(text) + "\nend\n";
    TTextObject tree;
    try {
        tree = ParseTextForm(form);
    } catch (const EReadError& e) {
        // Turns the parser's error into EConvertError, the one type callers are told to expect,
        // and names the value instead of the made-up form.
        Fail("cannot read the value " + std::string(text) + ": " + e.Message());
    }
    // Text with a line break in it could add a second property or a nested object to the form.
    // Just one property and no child is accepted as one value.
    if (tree.Properties.size() != 1 || !tree.Children.empty())
        Fail("cannot read the value " + std::string(text));
    return tree.Properties[0].Value;
}

// Both bounds are allowed values. Parse calls this for Integer and Color; the other kinds are
// limited by their names or syntax.
void CheckRange(const TPropInfo& info, int64_t value) {
    if (value < info.MinValue || value > info.MaxValue)
        Fail("value " + std::to_string(value) + " for " + info.Name + " is out of range (" +
             std::to_string(info.MinValue) + ".." + std::to_string(info.MaxValue) + ")");
}

// Without a root no name can be found, so Parse then accepts nil as the only component value.
TComponent* FindReference(std::string_view name, TComponent* root) {
    if (!root)
        return nullptr;
    if (SameText(name, root->Name()))
        return root;
    return root->FindComponent(name);
}

// Checks the kind of the parsed text against the kind of the property and fills the matching
// member of the result. No object is touched, so a failure leaves the target as it was and
// CanonicalPropertyText can use the same checks.
TValue Parse(const TPropInfo& info, std::string_view text, TComponent* root) {
    using T = TTextValue::Type;
    const TTextValue tv = ParseText(text);
    const std::string wrong = "'" + std::string(text) + "' is not a value of " + info.Name + ": ";
    TValue v;
    switch (info.Kind) {
    case TPropKind::Integer:
        if (tv.Kind == T::Integer)
            v.Ord = tv.Int;
        else if (auto named = tv.Kind == T::Ident ? IntegerFromIdent(info, tv.Text) : std::nullopt)
            v.Ord = *named;
        else
            Fail(wrong + "an integer expected");
        // Comes after both branches, so a value given by identifier has to fit the range as well.
        CheckRange(info, v.Ord);
        return v;
    case TPropKind::Boolean:
        // The value has to be an identifier, so the numbers 1 and 0 are refused here.
        if (tv.Kind == T::Ident && (SameText(tv.Text, "True") || SameText(tv.Text, "False"))) {
            v.Ord = SameText(tv.Text, "True") ? 1 : 0;
            return v;
        }
        Fail(wrong + "True or False expected");
    case TPropKind::Enumeration: {
        // -1 covers text that is no identifier and a property without a name table, so one test
        // below catches them together with unknown names.
        const int ordinal = tv.Kind == T::Ident && info.Names ? info.Names->Ordinal(tv.Text) : -1;
        if (ordinal < 0) {
            std::string names;
            if (info.Names)
                for (const std::string& n : info.Names->Names)
                    names += (names.empty() ? "" : ", ") + n;
            Fail(wrong + (info.Names ? info.Names->TypeName + " is one of " + names
                                     : std::string("a value name expected")));
        }
        v.Ord = ordinal;
        return v;
    }
    case TPropKind::Set: {
        if (tv.Kind != T::Set)
            Fail(wrong + "a set [a, b] expected");
        uint64_t mask = 0;
        for (const std::string& element : tv.Names) {
            const int ordinal = info.Names ? info.Names->Ordinal(element) : -1;
            // Elements take bits 0 to 31; a higher ordinal is refused like an unknown name.
            if (ordinal < 0 || ordinal >= 32)
                Fail(wrong + element + " is no element of it");
            // Elements with ordinals 2 and 0 give 4 | 1 = 5. Order does not matter, and naming an
            // element twice changes nothing.
            mask |= uint64_t{1} << ordinal;
        }
        v.Ord = static_cast<int64_t>(mask);
        return v;
    }
    // A number above the signed 32-bit range but within the unsigned one is folded to its negative
    // twin before the range check: $80000005 becomes -2147483643. Hexadecimal and negative
    // spellings of one colour thus compare equal.
    case TPropKind::Color:
        if (tv.Kind == T::Integer) {
            v.Ord = tv.Int;
            // Colours are 32-bit patterns: $80000005 is a system colour.
            if (v.Ord > INT32_MAX && v.Ord <= int64_t{UINT32_MAX})
                v.Ord = static_cast<int32_t>(static_cast<uint32_t>(v.Ord));
        } else if (auto named = tv.Kind == T::Ident ? ParseTextColorIdent(tv.Text) : std::nullopt) {
            v.Ord = *named;
        } else {
            Fail(wrong + "a colour expected");
        }
        CheckRange(info, v.Ord);
        return v;
    case TPropKind::String:
        if (tv.Kind != T::String)
            Fail(wrong + "a quoted string expected");
        v.Str = tv.Text;
        return v;
    case TPropKind::Event:
        if (tv.Kind != T::Ident)
            Fail(wrong + "a handler name expected");
        v.Str = SameText(tv.Text, "nil") ? std::string() : tv.Text;
        return v;
    case TPropKind::Component:
        if (tv.Kind != T::Ident)
            Fail(wrong + "a component name expected");
        // Nil leaves the pointer null. A name that is not found raises, so a misspelled name does
        // not clear the reference.
        if (!SameText(tv.Text, "nil")) {
            v.Comp = FindReference(tv.Text, root);
            if (!v.Comp)
                Fail("component " + tv.Text + " not found");
        }
        return v;
    case TPropKind::Binary:
        if (tv.Kind != T::Binary)
            Fail(wrong + "binary data {...} expected");
        v.Bytes = tv.Bytes;
        return v;
    case TPropKind::StringList:
        if (tv.Kind != T::List)
            Fail(wrong + "a list of strings ('a' 'b') expected");
        for (const TTextValue& item : tv.Items) {
            if (item.Kind != T::String)
                Fail(wrong + "a list of strings ('a' 'b') expected");
            v.Lines.push_back(item.Text);
        }
        return v;
    // There is no text for a whole object; the message points to the dotted path that
    // ResolveProperty walks.
    case TPropKind::Class:
        Fail(info.Name + " is an object: name one of its properties (" + info.Name + ".Name)");
    }
    return v;
}

// Appends the properties of obj to out, each name preceded by prefix, which is empty or ends in a
// dot. Recursion puts the properties of a nested object in the place of the object itself.
void ListInto(const TObject& obj, const std::string& prefix, int depth,
              std::vector<std::pair<std::string, std::string>>& out) {
    for (const TPropInfo* p : obj.ClassType().Properties()) {
        const std::string name = prefix + p->Name;
        if (p->Kind != TPropKind::Class) {
            out.emplace_back(name, FormatProperty(obj, *p));
            continue;
        }
        const TPersistent* nested = p->GetObject ? p->GetObject(obj) : nullptr;
        // An object that returns itself is caught at once; a longer loop runs until the depth
        // limit. In both cases, and for a null object, the entry is listed as one line with its
        // class or nil.
        if (nested && nested != &obj && depth < kMaxNesting)
            ListInto(*nested, name + ".", depth + 1, out);
        else
            out.emplace_back(name, FormatProperty(obj, *p));
    }
}

} // namespace

// For Background.Style the first round finds Background and steps into its object, the second
// finds Style and returns it with that object as Target. The result owns nothing, so it is good
// for as long as the nested object lives.
TPropertyRef ResolveProperty(TObject& start, std::string_view path) {
    TObject* target = &start;
    std::string_view rest = path;
    for (;;) {
        const size_t dot = rest.find('.');
        const std::string_view part = rest.substr(0, dot);
        const TPropInfo* info = target->ClassType().FindProperty(part);
        // The path up to the end of the current part, for the message below: in A.B.C with B.C
        // left, 5 - 3 + 1 = 3 characters give A.B.
        const std::string walked(path.substr(0, path.size() - rest.size() + part.size()));
        if (!info)
            Fail(target->ClassName() + " has no property " + std::string(part) + " (in " +
                 std::string(path) + ")");
        // The last part may be an object itself; FormatProperty can show it, while AssignProperty
        // refuses it.
        if (dot == std::string_view::npos)
            return {target, info};
        // A path goes on through Class properties alone; a component reference is not followed.
        TPersistent* nested =
            info->Kind == TPropKind::Class && info->GetObject ? info->GetObject(*target) : nullptr;
        if (!nested)
            Fail(walked + " holds no object");
        target = nested;
        rest.remove_prefix(dot + 1);
    }
}

std::string FormatProperty(const TObject& target, const TPropInfo& info) {
    if (info.Kind == TPropKind::Class) {
        const TPersistent* nested = info.GetObject ? info.GetObject(target) : nullptr;
        return nested ? "(" + nested->ClassName() + ")" : "nil";
    }
    return Format(info, Get(target, info));
}

// The text is parsed before the setter is looked for, so text of the wrong type is reported as
// such even on a read-only property.
void AssignProperty(TObject& target, const TPropInfo& info, std::string_view text,
                    TComponent* root) {
    const TValue v = Parse(info, text, root);
    switch (info.Kind) {
    case TPropKind::String:
    case TPropKind::Event:
        if (!info.SetStr)
            Fail(info.Name + " is read-only");
        info.SetStr(target, v.Str);
        return;
    case TPropKind::Component:
        if (!info.SetComponent)
            Fail(info.Name + " is read-only");
        info.SetComponent(target, v.Comp);
        return;
    case TPropKind::Binary:
        if (!info.SetBytes)
            Fail(info.Name + " is read-only");
        info.SetBytes(target, v.Bytes);
        return;
    case TPropKind::StringList:
        if (!info.SetStrings)
            Fail(info.Name + " is read-only");
        info.SetStrings(target, v.Lines);
        return;
    // Parse has already raised for this kind.
    case TPropKind::Class:
        return;
    default:
        if (!info.SetOrd)
            Fail(info.Name + " is read-only");
        info.SetOrd(target, v.Ord);
        return;
    }
}

// With the names a, b, c both [c, a] and [A,C] become 5 and come back as [a, c]. A component name
// still has to exist under root, or this raises.
std::string CanonicalPropertyText(const TPropInfo& info, std::string_view text, TComponent* root) {
    return Format(info, Parse(info, text, root));
}

std::vector<std::pair<std::string, std::string>> ListProperties(const TObject& obj) {
    std::vector<std::pair<std::string, std::string>> out;
    ListInto(obj, "", 0, out);
    return out;
}

} // namespace kw
