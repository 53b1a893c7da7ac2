#pragma once
// TObject, the root of the class tree, and TClassInfo, the run-time description of a
// class: its name, its base, its published properties and, for components, a factory.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace kw {

class TObject;
class TComponent;
struct TPropInfo;

class TClassInfo {
  public:
    using Factory = std::function<TComponent*(TComponent* owner)>;

    TClassInfo(std::string name, const TClassInfo* parent);
    ~TClassInfo();
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const std::string& Name() const { return name_; }
    const TClassInfo* Parent() const { return parent_; }
    bool InheritsFrom(const TClassInfo& other) const;

    // Published properties declared by this class itself, in declaration order.
    const std::vector<TPropInfo>& OwnProperties() const { return props_; }
    // All published properties, those of the base classes first.
    std::vector<const TPropInfo*> Properties() const;
    // Case-insensitive lookup through the whole class chain; nullptr when absent.
    const TPropInfo* FindProperty(std::string_view name) const;

    // Components that can be created by name (stored forms) have a factory.
    bool Creatable() const { return static_cast<bool>(factory_); }
    TComponent* Create(TComponent* owner) const;

    // The C++ type described; an object whose dynamic type is another one (a subclass
    // without a description of its own) is not fully described by this.
    const std::type_info* Type() const { return type_; }
    // Components of this class act in Notification only on components linked to them with
    // FreeNotification, which tell them directly: the owner's broadcast can pass them by.
    bool NotifiedByLinksOnly() const { return notifiedByLinksOnly_; }

    // Used while the class description is built (see TypeInfo.h).
    std::vector<TPropInfo>& MutableProperties() { return props_; }
    void SetFactory(Factory f) { factory_ = std::move(f); }
    void SetType(const std::type_info& type, bool notifiedByLinksOnly) {
        type_ = &type;
        notifiedByLinksOnly_ = notifiedByLinksOnly;
    }

  private:
    std::string name_;
    const TClassInfo* parent_;
    int depth_; // bases above this one: 0 for the root
    std::vector<TPropInfo> props_;
    Factory factory_;
    const std::type_info* type_ = nullptr;
    bool notifiedByLinksOnly_ = false;
};

// Declares the class-info members of a class; the class then defines StaticClass() in
// its source file (see TypeInfo.h, TClassInfoBuilder). Leaves the access at public.
#define KW_CLASS(Self, Base)                                                                       \
  public:                                                                                          \
    using inherited = Base;                                                                        \
    static const ::kw::TClassInfo& StaticClass();                                                  \
    const ::kw::TClassInfo& ClassType() const override {                                           \
        /* Once: StaticClass asks every base class for its description on each call. */            \
        static const ::kw::TClassInfo& info = Self::StaticClass();                                 \
        return info;                                                                               \
    }

class TObject {
  public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static const TClassInfo& StaticClass();
    virtual const TClassInfo& ClassType() const { return StaticClass(); }
    const std::string& ClassName() const { return ClassType().Name(); }
    bool InheritsFrom(const TClassInfo& cls) const { return ClassType().InheritsFrom(cls); }
    template <class T> bool Is() const { return dynamic_cast<const T*>(this) != nullptr; }

    // Tears the object down while it is still whole (Destroy), then deletes it. Every
    // class that owns components or controls is freed this way.
    void Free();

  protected:
    // Runs first, before any teardown, while the object is whole (components mark
    // themselves as being destroyed here, so nothing reacts to the teardown itself).
    virtual void BeforeDestruction() {}
    // Teardown in the most-derived-first order of a destructor, run while every part of
    // the object still exists. Overrides do their own work, then call inherited::Destroy().
    virtual void Destroy() {}
    bool Destroyed() const { return destroyed_; }

  private:
    bool destroyed_ = false;
};

// Frees the object (if any) and clears the pointer first, so nothing sees it half gone.
template <class T> void FreeAndNil(T*& p) {
    T* obj = p;
    p = nullptr;
    if (obj)
        obj->Free();
}

// A unique_ptr that frees through TObject::Free.
struct TObjectDeleter {
    void operator()(TObject* p) const {
        if (p)
            p->Free();
    }
};
template <class T> using TOwnedPtr = std::unique_ptr<T, TObjectDeleter>;

} // namespace kw
