#include "kwdock/core/ClassRegistry.h"
#include "kwdock/core/Component.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/Persistent.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/stream/TextTree.h"
#include "kwdock/stream/TextValues.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace kw {

namespace {

// Properties that designers write for their own use and that mean nothing to the
// components: they are skipped when the class does not publish them.
constexpr std::array<std::string_view, 9> kDesignerProperties{
    "PixelsPerInch", "DesignTimePPI", "TextHeight",    "OldCreateOrder", "DesignSize",
    "ExplicitLeft",  "ExplicitTop",   "ExplicitWidth", "ExplicitHeight",
};

bool IsDesignerProperty(const TComponent& comp, std::string_view name) {
    for (std::string_view p : kDesignerProperties)
        if (SameText(p, name))
            return true;
    // A component without a parent keeps its place in the designer as Left and Top.
    return !comp.HasParent() && (SameText(name, "Left") || SameText(name, "Top"));
}

// The components of one read, told by free notification when one goes away early.
class TReadList final : public TComponent {
  public:
    TReadList() : TComponent(nullptr) {}

    void Add(TComponent* c, bool created) {
        loaded.push_back(c);
        if (created)
            this->created.push_back(c);
        FreeNotification(c);
    }
    bool Alive(const TComponent* c) const {
        return std::find(loaded.begin(), loaded.end(), c) != loaded.end();
    }
    void ForgetAll() {
        for (TComponent* c : loaded)
            RemoveFreeNotification(c);
        loaded.clear();
        created.clear();
    }

    std::vector<TComponent*> loaded;  // every component read, in creation order
    std::vector<TComponent*> created; // those the reader made

  protected:
    void Notification(TComponent* component, TOperation operation) override {
        if (operation == opRemove) {
            std::erase(loaded, component);
            std::erase(created, component);
        }
        TComponent::Notification(component, operation);
    }
};

struct TFixup {
    TComponent* Component; // the component whose property it is (alive check)
    TObject* Target;       // the component or one of its nested objects
    const TPropInfo* Prop;
    std::string PropName;
    std::string Reference;
    int Line;
};

class TTextReader {
  public:
    TTextReader(TComponent* owner, const ReadOptions& options)
        : owner_(owner), options_(options), list_(new TReadList) {}
    ~TTextReader() {
        list_->ForgetAll();
        list_->Free();
    }

    TComponent* Read(const TTextObject& tree) {
        try {
            ReadObject(tree, nullptr);
            ResolveFixups();
            // Everything is read: no component is reading any more when the first one
            // hears that loading is done.
            const std::vector<TComponent*> loaded = list_->loaded;
            for (TComponent* c : loaded)
                if (list_->Alive(c))
                    c->SetReading(false);
            line_ = tree.Line;
            if (options_.BeforeLoaded)
                options_.BeforeLoaded(root_);
            for (TComponent* c : loaded)
                if (list_->Alive(c))
                    c->Loaded();
            if (!list_->Alive(root_))
                Fail("The form was destroyed while it was read");
        } catch (const EReadError& e) {
            Abandon();
            if (e.Line() == 0 && line_ != 0)
                throw EReadError(e.Message(), line_);
            throw;
        } catch (const std::exception& e) {
            Abandon();
            throw EReadError(e.what(), line_);
        } catch (...) {
            Abandon();
            throw;
        }
        return root_;
    }

  private:
    [[noreturn]] void Fail(const std::string& message) { throw EReadError(message, line_); }

    const TClassInfo& FindCreatableClass(const std::string& name) {
        const TClassInfo* cls = FindClass(name);
        if (!cls)
            Fail("Class " + name + " not found");
        if (!cls->Creatable())
            Fail("Class " + name + " cannot be created");
        return *cls;
    }

    TComponent* CreateComponent(const TTextObject& node, TComponent* owner) {
        const TClassInfo& cls = FindCreatableClass(node.ClassName);
        TComponent* c = cls.Create(owner);
        if (!c)
            Fail("Class " + node.ClassName + " cannot be created");
        list_->Add(c, true);
        return c;
    }

    TComponent* ReadObject(const TTextObject& node, TComponent* parent) {
        line_ = node.Line;
        TComponent* comp = nullptr;
        if (!parent) {
            if (TComponent* existing = options_.Root) {
                if (!SameText(existing->ClassName(), node.ClassName))
                    Fail("Cannot read a " + node.ClassName + " into a " + existing->ClassName());
                comp = existing;
                list_->Add(comp, false);
            } else {
                comp = CreateComponent(node, owner_);
            }
            root_ = comp;
        } else {
            // An inherited component exists already when its ancestor made it.
            if (node.Kind == TTextObject::Type::Inherited && !node.Name.empty())
                if (TComponent* existing = root_->FindComponent(node.Name)) {
                    if (!SameText(existing->ClassName(), node.ClassName))
                        Fail("Component " + node.Name + " is a " + existing->ClassName() +
                             ", not a " + node.ClassName);
                    comp = existing;
                    if (!list_->Alive(comp))
                        list_->Add(comp, false);
                }
            if (!comp)
                comp = CreateComponent(node, root_);
        }
        comp->BeginLoading();
        if (options_.Designing)
            comp->SetDesigning(true);
        try {
            if (comp->Name() != node.Name)
                comp->SetName(node.Name);
            if (parent && comp->HasParent())
                comp->SetParentComponent(parent);
        } catch (const EReadError&) {
            throw;
        } catch (const std::exception& e) {
            Fail(e.what());
        }
        for (const TTextProperty& p : node.Properties)
            ReadProperty(*comp, p);
        for (const TTextObject& child : node.Children)
            ReadObject(child, comp);
        return comp;
    }

    void ReadProperty(TComponent& comp, const TTextProperty& p) {
        line_ = p.Line;
        // Walk the dotted path through the nested objects.
        TObject* target = &comp;
        std::string_view rest = p.Name;
        const TPropInfo* info = nullptr;
        for (;;) {
            const size_t dot = rest.find('.');
            const std::string_view part = rest.substr(0, dot);
            info = target->ClassType().FindProperty(part);
            if (!info) {
                if (target == &comp && dot == std::string_view::npos &&
                    IsDesignerProperty(comp, part))
                    return;
                Fail("Error reading " + ComponentPath(comp, p.Name) + ": Unknown property");
            }
            if (dot == std::string_view::npos)
                break;
            if (info->Kind != TPropKind::Class || !info->GetObject)
                Fail("Error reading " + ComponentPath(comp, p.Name) + ": Unknown property");
            TPersistent* nested = info->GetObject(*target);
            if (!nested)
                Fail("Property " +
                     std::string(p.Name.substr(0, p.Name.size() - rest.size() + dot)) +
                     " holds no object");
            target = nested;
            rest.remove_prefix(dot + 1);
        }
        try {
            AssignValue(comp, *target, *info, p.Name, p.Value);
        } catch (const EReadError&) {
            throw;
        } catch (const std::exception& e) {
            Fail("Error reading " + ComponentPath(comp, p.Name) + ": " + e.what());
        }
    }

    // "Form1.Position": the component (its class when it has no name) and the property.
    static std::string ComponentPath(const TComponent& comp, const std::string& property) {
        return (comp.Name().empty() ? comp.ClassName() : comp.Name()) + "." + property;
    }

    [[noreturn]] void WrongType(const std::string& name, const char* expected,
                                const TTextValue& v) {
        Fail("Invalid value for property " + name + ": " + expected + " expected, but " +
             v.Describe() + " found");
    }

    void CheckRange(const TPropInfo& info, const std::string& name, int64_t value) {
        if (value < info.MinValue || value > info.MaxValue)
            Fail("Value " + std::to_string(value) + " for property " + name + " is out of range (" +
                 std::to_string(info.MinValue) + ".." + std::to_string(info.MaxValue) + ")");
    }

    void SetOrdinal(TObject& target, const TPropInfo& info, int64_t value) {
        if (!info.SetOrd)
            Fail("Property " + info.Name + " is read-only");
        info.SetOrd(target, value);
    }

    void AssignValue(TComponent& comp, TObject& target, const TPropInfo& info,
                     const std::string& name, const TTextValue& v) {
        using T = TTextValue::Type;
        switch (info.Kind) {
        case TPropKind::Integer: {
            int64_t value = 0;
            if (v.Kind == T::Integer)
                value = v.Int;
            else if (auto named =
                         v.Kind == T::Ident ? IdentToInteger(info.Name, v.Text) : std::nullopt)
                value = *named;
            else
                WrongType(name, "an integer", v);
            CheckRange(info, name, value);
            return SetOrdinal(target, info, value);
        }
        case TPropKind::Boolean:
            if (v.Kind == T::Ident && SameText(v.Text, "True"))
                return SetOrdinal(target, info, 1);
            if (v.Kind == T::Ident && SameText(v.Text, "False"))
                return SetOrdinal(target, info, 0);
            WrongType(name, "True or False", v);
        case TPropKind::Enumeration: {
            if (v.Kind != T::Ident)
                WrongType(name, "an identifier", v);
            const int ordinal = info.Names ? info.Names->Ordinal(v.Text) : -1;
            if (ordinal < 0) {
                // The valid names with it, so a typing error is mended at once.
                std::string names;
                for (const std::string& n :
                     info.Names ? info.Names->Names : std::vector<std::string>{})
                    names += (names.empty() ? "" : ", ") + n;
                Fail("Invalid value " + v.Text + " for property " + name +
                     (info.Names ? " (" + info.Names->TypeName + ": " + names + ")" : ""));
            }
            return SetOrdinal(target, info, ordinal);
        }
        case TPropKind::Set: {
            if (v.Kind != T::Set)
                WrongType(name, "a set", v);
            uint64_t mask = 0;
            for (const std::string& element : v.Names) {
                const int ordinal = info.Names ? info.Names->Ordinal(element) : -1;
                if (ordinal < 0 || ordinal >= 32)
                    Fail("Invalid set element " + element + " for property " + name);
                mask |= uint64_t{1} << ordinal;
            }
            return SetOrdinal(target, info, static_cast<int64_t>(mask));
        }
        case TPropKind::Color: {
            int64_t value = 0;
            if (v.Kind == T::Integer) {
                value = v.Int;
                // Colours are 32-bit patterns: $80000005 is a system colour.
                if (value > INT32_MAX && value <= int64_t{UINT32_MAX})
                    value = static_cast<int32_t>(static_cast<uint32_t>(value));
            } else if (auto named =
                           v.Kind == T::Ident ? ParseTextColorIdent(v.Text) : std::nullopt) {
                value = *named;
            } else if (v.Kind == T::Ident) {
                Fail("Invalid colour " + v.Text + " for property " + name);
            } else {
                WrongType(name, "a colour", v);
            }
            CheckRange(info, name, value);
            return SetOrdinal(target, info, value);
        }
        case TPropKind::String:
            if (v.Kind != T::String)
                WrongType(name, "a string", v);
            if (!info.SetStr)
                Fail("Property " + name + " is read-only");
            return info.SetStr(target, v.Text);
        case TPropKind::Event:
            if (v.Kind != T::Ident || v.Text.find('.') != std::string::npos)
                WrongType(name, "a handler name", v);
            if (!info.SetStr)
                Fail("Property " + name + " is read-only");
            return info.SetStr(target, SameText(v.Text, "nil") ? std::string() : v.Text);
        case TPropKind::Component:
            if (v.Kind != T::Ident)
                WrongType(name, "a component name", v);
            if (!info.SetComponent)
                Fail("Property " + name + " is read-only");
            if (SameText(v.Text, "nil"))
                return info.SetComponent(target, nullptr);
            // The component may come later in the form: resolved once all is read.
            fixups_.push_back({&comp, &target, &info, name, v.Text, line_});
            return;
        case TPropKind::Binary:
            if (v.Kind != T::Binary)
                WrongType(name, "a binary value", v);
            if (!info.SetBytes)
                Fail("Property " + name + " is read-only");
            return info.SetBytes(target, v.Bytes);
        case TPropKind::StringList: {
            if (v.Kind != T::List)
                WrongType(name, "a list of strings", v);
            std::vector<std::string> lines;
            for (const TTextValue& item : v.Items) {
                if (item.Kind != T::String)
                    WrongType(name, "a list of strings", item);
                lines.push_back(item.Text);
            }
            if (!info.SetStrings)
                Fail("Property " + name + " is read-only");
            return info.SetStrings(target, std::move(lines));
        }
        case TPropKind::Class:
            Fail("Property " + name + " is an object: its properties are set one by one (" + name +
                 ".Name = ...)");
        }
    }

    TComponent* FindReference(std::string_view ref) const {
        const size_t dot = ref.find('.');
        if (dot == std::string_view::npos) {
            if (SameText(ref, root_->Name()))
                return root_;
            return root_->FindComponent(ref);
        }
        const std::string_view first = ref.substr(0, dot);
        const std::string_view rest = ref.substr(dot + 1);
        if (rest.find('.') != std::string_view::npos)
            return nullptr;
        if (SameText(first, root_->Name()))
            return root_->FindComponent(rest);
        if (owner_)
            if (TComponent* form = owner_->FindComponent(first))
                return form->FindComponent(rest);
        return nullptr;
    }

    void ResolveFixups() {
        for (const TFixup& f : fixups_) {
            line_ = f.Line;
            if (!list_->Alive(f.Component))
                continue;
            TComponent* ref = FindReference(f.Reference);
            if (!ref)
                Fail("Component " + f.Reference + " not found (property " + f.PropName + ")");
            try {
                f.Prop->SetComponent(*f.Target, ref);
            } catch (const std::exception& e) {
                Fail("Error reading " + f.PropName + ": " + e.what());
            }
        }
        fixups_.clear();
    }

    // Frees what this read created, the root last, and ends the loading state of the
    // components it read into.
    void Abandon() {
        fixups_.clear();
        for (TComponent* c : list_->loaded)
            if (std::find(list_->created.begin(), list_->created.end(), c) == list_->created.end())
                c->CancelLoading();
        while (!list_->created.empty()) {
            TComponent* c = list_->created.back();
            list_->created.pop_back();
            std::erase(list_->loaded, c);
            list_->RemoveFreeNotification(c);
            c->Free();
        }
        root_ = nullptr;
    }

    TComponent* owner_;
    ReadOptions options_;
    TReadList* list_;
    TComponent* root_ = nullptr;
    std::vector<TFixup> fixups_;
    int line_ = 0;
};

} // namespace

TComponent* ReadComponentText(const std::string& text, TComponent* owner,
                              const ReadOptions& options) {
    const TTextObject tree = ParseTextForm(text);
    return TTextReader(owner, options).Read(tree);
}

TComponent* ReadComponentTextFile(const std::string& path, TComponent* owner,
                                  const ReadOptions& options) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw EFileError("Cannot open file " + path);
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0)
        throw EFileError("Cannot read file " + path);
    if (static_cast<uint64_t>(size) > kMaxTextFormSize)
        throw EReadError("Stored form too large: " + std::to_string(size) + " bytes (at most " +
                             std::to_string(kMaxTextFormSize) + ")",
                         0);
    file.seekg(0, std::ios::beg);
    std::string text(static_cast<size_t>(size), '\0');
    if (!file.read(text.data(), size))
        throw EFileError("Cannot read file " + path);
    return ReadComponentText(text, owner, options);
}

} // namespace kw
