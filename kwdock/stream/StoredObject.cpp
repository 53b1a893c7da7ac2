/*
 * Turns the published properties of a component into a flat list of dotted paths, spells each
 * value as text, and hashes values so that a later change can be noticed. FlattenProperties walks
 * the component and the objects nested in it. SnapshotValues runs over that list and keeps one
 * ValueFingerprint per path, which is the hash of what FormatPropertyValue returns or, for binary
 * values, of the raw bytes. A change to how a value is spelled therefore also changes its
 * fingerprint, so fingerprints are comparable only when the same formatting made them.
 */
#include "kwdock/stream/StoredObject.h"

#include "kwdock/core/Persistent.h"
#include "kwdock/core/Strings.h"
#include "kwdock/stream/TextValues.h"

#include <algorithm>

namespace kw {

// The result is null when the component keeps no stored text or keeps one of another kind, so
// callers have to test it.
TStoredObject* StoredObjectOf(const TComponent& c) {
    return dynamic_cast<TStoredObject*>(c.StoredText());
}

namespace {

// The entries hold plain pointers to the objects visited, so the list is good only while the
// component and its nested objects live.
void Flatten(const TObject& obj, const std::string& prefix, bool stored, int depth,
             std::vector<TFlatProperty>& out) {
    for (const TPropInfo* p : obj.ClassType().Properties()) {
        // Only the component's own Name is skipped; a nested property such as Font.Name has a
        // prefix and stays. SnapshotValues keeps the component's name in ReadName instead.
        if (prefix.empty() && SameText(p->Name, "Name") && obj.Is<TComponent>())
            continue;
        // An unstored parent makes everything below it unstored, but the entries are still listed
        // with the flag off.
        const bool store = stored && p->ShouldStore(obj);
        const std::string path = prefix + p->Name;
        if (p->Kind == TPropKind::Class) {
            // The pointer test catches an object that returns itself; a longer cycle is ended by
            // the depth limit.
            const TPersistent* nested = p->GetObject ? p->GetObject(obj) : nullptr;
            // A nested object that leads back to itself would never end.
            if (nested && nested != &obj && depth < kMaxTextFormNesting)
                Flatten(*nested, path + ".", store, depth + 1, out);
            continue;
        }
        out.push_back({path, &obj, p, store});
    }
}

// Components of the form by their name, the form itself by its name, others by their
// owner's name and theirs.
std::string ReferenceName(const TComponent& ref, const TComponent* root) {
    // For example, Button1 owned by another form Other becomes "Other.Button1", while one owned by
    // the root is just "Button1".
    if (&ref == root || ref.Owner() == root || !ref.Owner() || ref.Owner()->Name().empty())
        return ref.Name();
    return ref.Owner()->Name() + "." + ref.Name();
}

} // namespace

std::vector<TFlatProperty> FlattenProperties(const TComponent& c) {
    std::vector<TFlatProperty> out;
    Flatten(c, "", true, 0, out);
    return out;
}

std::optional<std::string> FormatPropertyValue(const TObject& obj, const TPropInfo& p, int indent,
                                               const TComponent* root) {
    switch (p.Kind) {
    case TPropKind::Integer: {
        const int64_t v = p.GetOrd(obj);
        if (auto ident = IntegerToIdent(p.Name, v))
            return *ident;
        return std::to_string(v);
    }
    case TPropKind::Boolean:
        return p.GetOrd(obj) ? "True" : "False";
    case TPropKind::Enumeration: {
        const int64_t v = p.GetOrd(obj);
        // An ordinal outside the name table is written as a number, which also keeps the index in
        // range.
        if (p.Names && v >= 0 && v < static_cast<int64_t>(p.Names->Names.size()))
            return p.Names->Names[static_cast<size_t>(v)];
        return std::to_string(v);
    }
    case TPropKind::Set: {
        const auto mask = static_cast<uint64_t>(p.GetOrd(obj));
        std::string s = "[";
        // Bit i stands for name i, so mask 5 over the names A, B, C gives "[A, C]". The bound of
        // 64 keeps the shift defined.
        if (p.Names)
            for (size_t i = 0; i < p.Names->Names.size() && i < 64; ++i)
                if (mask & (uint64_t{1} << i)) {
                    if (s.size() > 1)
                        s += ", ";
                    s += p.Names->Names[i];
                }
        return s + "]";
    }
    case TPropKind::Color:
        return FormatTextColor(p.GetOrd(obj));
    case TPropKind::String:
        return FormatTextString(p.GetStr(obj), indent);
    case TPropKind::Event: {
        std::string handler = p.GetStr(obj);
        // An event without a handler has nothing to write, unlike an empty string property, which
        // is still formatted.
        if (handler.empty())
            return std::nullopt;
        return handler;
    }
    case TPropKind::Component: {
        const TComponent* ref = p.GetComponent ? p.GetComponent(obj) : nullptr;
        if (!ref || ref->Name().empty())
            return std::nullopt;
        return ReferenceName(*ref, root);
    }
    case TPropKind::Binary: {
        const std::vector<uint8_t> bytes = p.GetBytes ? p.GetBytes(obj) : std::vector<uint8_t>{};
        if (bytes.empty())
            return std::nullopt;
        return FormatTextBinary(bytes, indent);
    }
    case TPropKind::StringList: {
        const std::vector<std::string> lines =
            p.GetStrings ? p.GetStrings(obj) : std::vector<std::string>{};
        if (lines.empty())
            return std::nullopt;
        // As the platform writes lists: each string on a line of its own, the closing
        // parenthesis after the last.
        const std::string indentation(static_cast<size_t>(std::max(0, indent + 2)), ' ');
        std::string s = "(";
        for (const std::string& line : lines)
            s += "\n" + indentation + FormatTextString(line, indent + 2);
        return s + ")";
    }
    case TPropKind::Class:
        // A nested object has no text of its own; Flatten lists its properties as separate
        // entries.
        break;
    }
    return std::nullopt;
}

uint64_t ValueFingerprint(const TObject& obj, const TPropInfo& p) {
    // FNV-1a over the value as written; a value with nothing to write differs from every
    // written one by its first byte.
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    if (p.Kind == TPropKind::Binary) {
        // Pictures can be large: their bytes, not their hex.
        mix(1);
        for (uint8_t b : p.GetBytes ? p.GetBytes(obj) : std::vector<uint8_t>{})
            mix(b);
        return h;
    }
    // Indent and root are fixed, so the hash does not depend on where the component is written.
    // Without a root, a reference includes the name of its owner if that has one, and renaming
    // either changes the hash.
    const std::optional<std::string> text = FormatPropertyValue(obj, p, 0, nullptr);
    mix(text ? 1 : 0);
    if (text)
        for (char c : *text)
            mix(static_cast<unsigned char>(c));
    return h;
}

// Replaces any earlier snapshot. Keys are lower-case, so a lookup must lower its path too.
void SnapshotValues(const TComponent& c, TStoredObject& stored) {
    stored.Values.clear();
    stored.ReadName = c.Name();
    for (const TFlatProperty& f : FlattenProperties(c))
        stored.Values[LowerCase(f.Path)] = ValueFingerprint(*f.Object, *f.Prop);
}

} // namespace kw
