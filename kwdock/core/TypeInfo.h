#pragma once
// Published properties: what stored forms read and write. Each class describes its own
// properties, in declaration order, with TClassInfoBuilder inside its StaticClass().

#include "kwdock/core/Object.h"
#include "kwdock/core/Set.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace kw {

class TPersistent;
class TComponent;

enum class TPropKind : uint8_t {
    Integer,
    Boolean,
    Enumeration, // Names: value names by ordinal
    Set,         // Names: element names by bit
    String,
    Color,      // an integer written as a colour name or hex value
    Class,      // a nested persistent object, written as dotted names
    Component,  // a reference to another component, written by name
    Event,      // a handler, written by name
    Binary,     // raw bytes (picture data), written as a binary block
    StringList, // lines of text, written as a list of strings: ( 'one' 'two' )
};

// Value names of an enumeration or the element names of a set, by ordinal.
struct TEnumNames {
    std::string TypeName;
    std::vector<std::string> Names;
    // Ordinal of a name (case-insensitive), or -1.
    int Ordinal(std::string_view name) const;
};

struct TPropInfo {
    std::string Name;
    TPropKind Kind = TPropKind::Integer;
    const TEnumNames* Names = nullptr;
    int64_t MinValue = INT32_MIN; // integer range the writer accepts
    int64_t MaxValue = INT32_MAX;
    std::optional<int64_t> Default;           // ordinal kinds: left out while it holds this
    std::optional<std::string> StringDefault; // strings: left out while it holds this

    // Ordinal kinds (Integer, Boolean, Enumeration, Set as its mask, Color).
    std::function<int64_t(const TObject&)> GetOrd;
    std::function<void(TObject&, int64_t)> SetOrd;
    // String; Event (the handler's name; setting binds by name).
    std::function<std::string(const TObject&)> GetStr;
    std::function<void(TObject&, const std::string&)> SetStr;
    // Event: whether a handler is assigned; assigns one that ignores the arguments.
    std::function<bool(const TObject&)> EventAssigned;
    std::function<void(TObject&, std::function<void()>)> SetEventCall;
    // Class: the nested object itself; the reader sets its properties in place.
    std::function<TPersistent*(const TObject&)> GetObject;
    // Component references.
    std::function<TComponent*(const TObject&)> GetComponent;
    std::function<void(TObject&, TComponent*)> SetComponent;
    // Binary.
    std::function<std::vector<uint8_t>(const TObject&)> GetBytes;
    std::function<void(TObject&, std::span<const uint8_t>)> SetBytes;
    // StringList.
    std::function<std::vector<std::string>(const TObject&)> GetStrings;
    std::function<void(TObject&, std::vector<std::string>)> SetStrings;
    // Stored rule; absent means stored.
    std::function<bool(const TObject&)> StoredFn;
    // Written even into a component read from a file that lacked it.
    bool WrittenAlways = false;

    bool IsOrdinal() const;
    // Whether the writer writes this property of `obj`: its stored rule holds and it does
    // not hold its default. Nested objects, binaries and events decide for themselves.
    bool ShouldStore(const TObject& obj) const;
};

template <class V> int64_t ToOrd(const V& v) {
    if constexpr (IsTSet<V>::value)
        return v.Mask();
    else
        return static_cast<int64_t>(v);
}

template <class V> V FromOrd(int64_t v) {
    if constexpr (IsTSet<V>::value)
        return V::FromMask(static_cast<uint32_t>(v));
    else if constexpr (std::is_same_v<V, bool>)
        return v != 0;
    else
        return static_cast<V>(v);
}

// Fluent description of one property, returned by the builder for its rules.
class TPropRules {
  public:
    explicit TPropRules(TPropInfo& p) : p_(p) {}
    TPropRules& Default(int64_t v) {
        p_.Default = v;
        return *this;
    }
    TPropRules& DefaultString(std::string v) {
        p_.StringDefault = std::move(v);
        return *this;
    }
    TPropRules& Range(int64_t lo, int64_t hi) {
        p_.MinValue = lo;
        p_.MaxValue = hi;
        return *this;
    }
    template <class F> TPropRules& Stored(F f) {
        p_.StoredFn = std::move(f);
        return *this;
    }
    TPropRules& WrittenAlways() {
        p_.WrittenAlways = true;
        return *this;
    }

  private:
    TPropInfo& p_;
};

// Builds the property table of class C. Getters and setters may be member functions of C
// or of a base, or callables taking C.
template <class C> class TClassInfoBuilder {
  public:
    explicit TClassInfoBuilder(TClassInfo& info) : info_(info) {}

    // Lets stored forms create instances with `new C(owner)`.
    TClassInfoBuilder& Creatable() {
        info_.SetFactory([](TComponent* owner) -> TComponent* { return new C(owner); });
        return *this;
    }

    template <class G, class S> TPropRules Int(std::string name, G get, S set) {
        return Ord(std::move(name), TPropKind::Integer, get, set);
    }
    template <class G, class S> TPropRules Bool(std::string name, G get, S set) {
        return Ord(std::move(name), TPropKind::Boolean, get, set);
    }
    template <class G, class S> TPropRules Color(std::string name, G get, S set) {
        return Ord(std::move(name), TPropKind::Color, get, set);
    }
    template <class G, class S>
    TPropRules Enum(std::string name, const TEnumNames& names, G get, S set) {
        auto r = Ord(std::move(name), TPropKind::Enumeration, get, set);
        Last().Names = &names;
        r.Range(0, static_cast<int64_t>(names.Names.size()) - 1);
        return r;
    }
    template <class G, class S>
    TPropRules SetOf(std::string name, const TEnumNames& names, G get, S set) {
        auto r = Ord(std::move(name), TPropKind::Set, get, set);
        Last().Names = &names;
        return r;
    }
    template <class G, class S> TPropRules Str(std::string name, G get, S set) {
        TPropInfo& p = Add(std::move(name), TPropKind::String);
        p.GetStr = [get](const TObject& o) { return std::string(std::invoke(get, Self(o))); };
        p.SetStr = [set](TObject& o, const std::string& v) { std::invoke(set, Self(o), v); };
        return TPropRules(p);
    }
    // A nested persistent object owned by the instance; `get` returns a pointer to it.
    template <class G> TPropRules Object(std::string name, G get) {
        TPropInfo& p = Add(std::move(name), TPropKind::Class);
        p.GetObject = [get](const TObject& o) -> TPersistent* {
            return std::invoke(get, const_cast<C&>(Self(o)));
        };
        return TPropRules(p);
    }
    template <class G, class S> TPropRules Component(std::string name, G get, S set) {
        TPropInfo& p = Add(std::move(name), TPropKind::Component);
        p.GetComponent = [get](const TObject& o) -> TComponent* {
            return std::invoke(get, Self(o));
        };
        p.SetComponent = [set](TObject& o, TComponent* c) { std::invoke(set, Self(o), c); };
        return TPropRules(p);
    }
    // `access` gives the TEvent by reference.
    template <class A> TPropRules Event(std::string name, A access) {
        TPropInfo& p = Add(std::move(name), TPropKind::Event);
        p.GetStr = [access](const TObject& o) {
            return std::invoke(access, const_cast<C&>(Self(o))).HandlerName();
        };
        p.SetStr = [access](TObject& o, const std::string& handler) {
            std::invoke(access, Self(o)).Bind(handler);
        };
        p.EventAssigned = [access](const TObject& o) {
            return std::invoke(access, const_cast<C&>(Self(o))).Assigned();
        };
        p.SetEventCall = [access](TObject& o, std::function<void()> call) {
            auto& event = std::invoke(access, Self(o));
            event = std::remove_reference_t<decltype(event)>::IgnoringArguments(std::move(call));
        };
        return TPropRules(p);
    }
    template <class G, class S> TPropRules Binary(std::string name, G get, S set) {
        TPropInfo& p = Add(std::move(name), TPropKind::Binary);
        p.GetBytes = [get](const TObject& o) { return std::invoke(get, Self(o)); };
        p.SetBytes = [set](TObject& o, std::span<const uint8_t> b) {
            std::invoke(set, Self(o), b);
        };
        return TPropRules(p);
    }

    template <class G, class S> TPropRules StringList(std::string name, G get, S set) {
        TPropInfo& p = Add(std::move(name), TPropKind::StringList);
        p.GetStrings = [get](const TObject& o) {
            return std::vector<std::string>(std::invoke(get, Self(o)));
        };
        p.SetStrings = [set](TObject& o, std::vector<std::string> v) {
            std::invoke(set, Self(o), std::move(v));
        };
        return TPropRules(p);
    }

  private:
    static const C& Self(const TObject& o) { return static_cast<const C&>(o); }
    static C& Self(TObject& o) { return static_cast<C&>(o); }

    TPropInfo& Add(std::string name, TPropKind kind) {
        auto& props = info_.MutableProperties();
        props.push_back({});
        props.back().Name = std::move(name);
        props.back().Kind = kind;
        return props.back();
    }
    TPropInfo& Last() { return info_.MutableProperties().back(); }

    template <class G, class S> TPropRules Ord(std::string name, TPropKind kind, G get, S set) {
        using V = std::decay_t<std::invoke_result_t<G, const C&>>;
        TPropInfo& p = Add(std::move(name), kind);
        p.GetOrd = [get](const TObject& o) { return ToOrd<V>(std::invoke(get, Self(o))); };
        p.SetOrd = [set](TObject& o, int64_t v) { std::invoke(set, Self(o), FromOrd<V>(v)); };
        if constexpr (std::is_same_v<V, bool>)
            p.MinValue = 0, p.MaxValue = 1;
        else if constexpr (std::is_integral_v<V> && sizeof(V) < 8)
            p.MinValue = std::numeric_limits<V>::min(), p.MaxValue = std::numeric_limits<V>::max();
        return TPropRules(p);
    }

    TClassInfo& info_;
};

namespace detail {

template <class Member> struct DeclaringClass;
template <class D, class R, class... A> struct DeclaringClass<R (D::*)(A...)> { using type = D; };

// Whether the Notification that C's objects run is declared by a class that names itself
// as acting only on linked components (its own `NotificationByLinksOnly`): an override
// further down makes the answer no.
template <class C> struct NotificationProbe : C {
    static constexpr bool ByLinksOnly() {
        using D = typename DeclaringClass<decltype(&NotificationProbe::Notification)>::type;
        return std::is_same_v<typename D::NotificationByLinksOnly, D>;
    }
};

template <class C> constexpr bool NotifiedByLinksOnly() {
    if constexpr (requires { typename C::NotificationByLinksOnly; })
        return NotificationProbe<C>::ByLinksOnly();
    else
        return false;
}

} // namespace detail

// Makes the class description of C once: name, base, and the properties `publish` adds.
template <class C, class Publish>
const TClassInfo& DescribeClass(const char* name, const TClassInfo& base, Publish publish) {
    static TClassInfo info(name, &base);
    static const bool published = [&] {
        info.SetType(typeid(C), detail::NotifiedByLinksOnly<C>());
        TClassInfoBuilder<C> builder(info);
        publish(builder);
        return true;
    }();
    (void)published;
    return info;
}

} // namespace kw
