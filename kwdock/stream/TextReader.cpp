/*
 * Turns the text of a stored form into live components. The parsed tree is walked depth first: an
 * object is created or found, linked to its stored text, named, put into its parent and given its
 * properties, and then its children follow. References between components are queued during the
 * walk and resolved after it; after that the components are told that loading is done. The current
 * line is shared state that errors and warnings pick up. A failed read frees what it created,
 * while lenient mode turns many errors into warnings and keeps the text as written.
 */
#include "kwdock/core/ClassRegistry.h"
#include "kwdock/core/Component.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/Persistent.h"
#include "kwdock/core/Placeholder.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/DecodeBudget.h"
#include "kwdock/stream/StoredObject.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/stream/TextTree.h"
#include "kwdock/stream/TextValues.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <set>

namespace kw {

namespace {

// Properties that designers write for their own use and that mean nothing to the
// components: they are skipped when the class does not publish them.
constexpr std::array<std::string_view, 14> kDesignerProperties{
    "PixelsPerInch", "DesignTimePPI", "TextHeight",       "OldCreateOrder", "DesignSize",
    "ExplicitLeft",  "ExplicitTop",   "ExplicitWidth",    "ExplicitHeight", "LCLVersion",
    "DesignLeft",    "DesignTop",     "HorizontalOffset", "VerticalOffset",
};

// Properties that only a form has, against a frame's or a data module's.
constexpr std::array<std::string_view, 14> kFormProperties{
    "Caption",       "ClientWidth", "ClientHeight", "BorderStyle", "BorderIcons",
    "Position",      "FormStyle",   "Menu",         "KeyPreview",  "WindowState",
    "PixelsPerInch", "TextHeight",  "Icon",         "Scaled",
};
// Consulted after kFormProperties has found nothing, so a root with both Caption and TabOrder is
// still taken for a form.
constexpr std::array<std::string_view, 12> kFrameProperties{
    "TabOrder",   "TabStop",    "Align",    "Anchors",        "Color",      "ParentColor",
    "ParentFont", "DesignSize", "ShowHint", "ParentShowHint", "AutoScroll", "Font.Name",
};
// A component of an unknown class with one of these is a control.
constexpr std::array<std::string_view, 6> kBoundsProperties{
    "Width", "Height", "ClientWidth", "ClientHeight", "Align", "Anchors",
};

template <size_t N>
bool HasAny(const TTextObject& node, const std::array<std::string_view, N>& names) {
    // Names are compared whole, dots included: "Font.Name" in a list matches that very path and
    // not a property "Font" or "Name".
    return std::any_of(
        node.Properties.begin(), node.Properties.end(), [&names](const TTextProperty& p) {
            return std::any_of(names.begin(), names.end(),
                               [&p](std::string_view n) { return SameText(n, p.Name); });
        });
}

// A root of a class this program lacks: a form, a frame or a data module, by what it has.
std::string GuessRootClass(const TTextObject& node) {
    // The form test comes first because it is the most specific: a class named TMyFrame that
    // stores a Caption becomes a TForm, and without one a TFrame, by its name.
    if (HasAny(node, kFormProperties))
        return "TForm";
    const std::string lower = LowerCase(node.ClassName);
    if (node.Kind == TTextObject::Type::Inline || HasAny(node, kFrameProperties) ||
        lower.ends_with("frame"))
        return "TFrame";
    // Also the answer for a root that stores no properties, unless it is inline or its class name
    // ends in "frame".
    return "TDataModule";
}

// The message without the "Line N: " that EReadError puts first: a warning has its line.
std::string WithoutLine(const EReadError& e) {
    const std::string prefix = "Line " + std::to_string(e.Line()) + ": ";
    const std::string& m = e.Message();
    return e.Line() > 0 && m.starts_with(prefix) ? m.substr(prefix.size()) : m;
}

// Counts the characters between the start of the line and the first non-blank one, a tab counting
// as one. For "\r\n  Left = 1" the first non-blank is at 4 and its line starts at 2, which gives
// 2.
int IndentOf(std::string_view span) {
    const size_t first = span.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return 0;
    size_t lineStart = span.find_last_of("\r\n", first);
    lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    return static_cast<int>(first - lineStart);
}

// The first line break decides for the whole text. A text without a break gets "\n", and a CR with
// no LF after it gives "\r".
std::string LineEndOf(std::string_view text) {
    const size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos || text[at] == '\n')
        return "\n";
    return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

// Asked when the class has no such property, so a class that does publish one of these names gets
// its value as usual.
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

    // The parameter hides the field of the same name, hence the this-> below. A component that
    // existed before the read goes into `loaded` alone, which is what spares it when a failed read
    // is undone.
    void Add(TComponent* c, bool created) {
        loaded.push_back(c);
        if (created)
            this->created.push_back(c);
        FreeNotification(c);
    }
    // Compares addresses and never looks into `c`, so it may be asked about a component that has
    // been freed already.
    bool Alive(const TComponent* c) const {
        return std::find(loaded.begin(), loaded.end(), c) != loaded.end();
    }
    // Lets go of the components without freeing them. After a successful read they belong to the
    // caller, and the list can then be freed on its own.
    void ForgetAll() {
        for (TComponent* c : loaded)
            RemoveFreeNotification(c);
        loaded.clear();
        created.clear();
    }

    std::vector<TComponent*> loaded;  // every component read, in creation order
    std::vector<TComponent*> created; // those the reader made

  protected:
    // Runs while a component goes away, perhaps in the middle of a loop over the read's
    // components. That is why such loops walk a copy and ask Alive, or start again from the end of
    // the list.
    void Notification(TComponent* component, TOperation operation) override {
        if (operation == opRemove) {
            std::erase(loaded, component);
            std::erase(created, component);
        }
        TComponent::Notification(component, operation);
    }
};

// A reference whose component was not looked up yet. PropName is the full dotted path for
// messages, and Line is the property's own line, since the reader has moved on by the time the
// reference is resolved.
struct TFixup {
    TComponent* Component; // the component whose property it is (alive check)
    TObject* Target;       // the component or one of its nested objects
    const TPropInfo* Prop;
    std::string PropName;
    std::string Reference;
    int Line;
};

// Serves a single read: the order counter, the warnings and the set of their keys are not reset
// between calls.
class TTextReader {
  public:
    TTextReader(TComponent* owner, const ReadOptions& options)
        : owner_(owner), options_(options), list_(new TReadList) {}
    // ForgetAll has to come before Free, so that no component keeps a notification link to a list
    // that is gone.
    ~TTextReader() {
        list_->ForgetAll();
        list_->Free();
    }

    // Runs the phases in a fixed order: read the tree, resolve references, clear the reading
    // state, call Loaded, finish the root, take the snapshots. `file` and the text it views must
    // outlive the call, because text_ points into it.
    TComponent* Read(const TTextFile& file) {
        const TTextObject& tree = file.Root;
        text_ = file.Text;
        auto stored = std::make_shared<TStoredFile>();
        // What lies before and after the body is stored once, in an object that the stored texts
        // of all components share.
        stored->Prefix = std::string(file.Text.substr(0, file.BodyBegin));
        stored->Trailer = std::string(file.Text.substr(file.BodyEnd));
        stored->LineEnd = LineEndOf(file.Text);
        file_ = std::move(stored);
        try {
            // The null parent is what marks the root. It makes ReadObject use options_.Root or
            // CreateRoot and set root_.
            ReadObject(tree, nullptr, nullptr, nullptr);
            // Comes before any Loaded call, so a component that hears of the end of loading finds
            // its references already set.
            ResolveFixups();
            // Everything is read: no component is reading any more when the first one
            // hears that loading is done.
            const std::vector<TComponent*> loaded = list_->loaded;
            // Walks the copy: a component destroyed by another's reaction drops out of
            // list_->loaded during the loop, and Alive then skips it here.
            for (TComponent* c : loaded)
                if (list_->Alive(c))
                    c->SetReading(false);
            // The last line set was that of some property or reference. Errors from here on
            // concern the form as a whole and are reported at the root's line.
            line_ = tree.Line;
            if (options_.BeforeLoaded)
                options_.BeforeLoaded(root_);
            for (TComponent* c : loaded)
                if (list_->Alive(c))
                    c->Loaded();
            // BeforeLoaded or a Loaded call may have destroyed the root, and the next statement
            // would then use a freed object. The same test follows AfterLoading for the same
            // reason.
            if (!list_->Alive(root_))
                Fail("The form was destroyed while it was read");
            root_->AfterLoading();
            if (!list_->Alive(root_))
                Fail("The form was destroyed while it was read");
            // What is written back unchanged is measured from here: what loading itself
            // computes (sizes, scaling) is no change.
            for (TComponent* c : list_->loaded)
                if (TStoredObject* s = StoredObjectOf(*c))
                    SnapshotValues(*c, *s);
            // Reached on success only: a read that throws adds nothing to the caller's warnings.
            if (options_.Warnings)
                options_.Warnings->insert(options_.Warnings->end(), warnings_.begin(),
                                          warnings_.end());
        } catch (const EReadError& e) {
            // The half-built form is freed before the error leaves. An error raised without a line
            // gets the line being read, and one that has a line passes on unchanged.
            Abandon();
            if (e.Line() == 0 && line_ != 0)
                throw EReadError(e.Message(), line_);
            throw;
        } catch (const std::exception& e) {
            Abandon();
            // Callers thus see a failure in a component's own code as an EReadError with a line
            // too.
            throw EReadError(e.what(), line_);
        } catch (...) {
            Abandon();
            throw;
        }
        return root_;
    }

  private:
    // Takes the line from line_, so whoever reads a new object, property or reference must set
    // line_ first.
    [[noreturn]] void Fail(const std::string& message) { throw EReadError(message, line_); }

    // Once per `key` (a class, a property of a class, a handler), at its first line.
    void Warn(const std::string& key, const std::string& message) {
        // Keys ignore case. The control characters \x01 to \x04 that callers append keep the kinds
        // apart: a component and a handler that are both called "Save" each get their own warning.
        if (!warned_.insert(LowerCase(key)).second)
            return;
        warnings_.push_back({options_.FileName, line_, message});
    }

    const TClassInfo* FindCreatableClass(const std::string& name) {
        const TClassInfo* cls = FindClass(name);
        if (cls && cls->Creatable())
            return cls;
        if (options_.Lenient)
            return nullptr;
        if (!cls)
            Fail("Class " + name + " not found");
        Fail("Class " + name + " cannot be created");
    }

    TComponent* CreateOf(const TClassInfo& cls, const std::string& name, TComponent* owner) {
        TComponent* c = cls.Create(owner);
        if (!c)
            Fail("Class " + name + " cannot be created");
        // Listed at once, so that Abandon frees the component if any later step throws.
        list_->Add(c, true);
        return c;
    }

    // A registered class that stands in for `written`, or an error naming both.
    const TClassInfo& StandIn(const std::string& written, const std::string& standIn) {
        const TClassInfo* cls = FindClass(standIn);
        if (!cls || !cls->Creatable())
            Fail("Class " + written + " not found (nor its stand-in " + standIn + ")");
        return *cls;
    }

    TComponent* CreateRoot(const TTextObject& node) {
        const TClassInfo* cls = FindClass(node.ClassName);
        // The written class wins whenever it can be created; RootClass and the guess matter only
        // when it cannot.
        if (cls && cls->Creatable())
            return CreateOf(*cls, node.ClassName, owner_);
        if (!options_.Lenient && options_.RootClass.empty())
            FindCreatableClass(node.ClassName); // the error
        // A RootClass given by the caller serves in strict mode too, while guessing from the
        // properties needs lenient mode.
        const std::string standIn =
            options_.RootClass.empty() ? GuessRootClass(node) : options_.RootClass;
        const TClassInfo& s = StandIn(node.ClassName, standIn);
        Warn(node.ClassName, "Class " + node.ClassName + " not found: read as a " + standIn);
        standIn_ = true;
        return CreateOf(s, node.ClassName, owner_);
    }

    // Called for everything below the root, so `parent` is a component read earlier. The null from
    // FindCreatableClass means lenient mode, and the rest of the method picks a placeholder.
    TComponent* CreateComponent(const TTextObject& node, TComponent* parent, TComponent* owner) {
        if (const TClassInfo* cls = FindCreatableClass(node.ClassName))
            return CreateOf(*cls, node.ClassName, owner);
        // A placeholder: a control when it has bounds or sits in a control other than the
        // form, and its parent takes controls; else a plain component. Image lists have a
        // width and a height but are no controls.
        const bool control = parent && parent->HasParent() &&
                             !LowerCase(node.ClassName).ends_with("imagelist") &&
                             (HasAny(node, kBoundsProperties) || parent != root_);
        // With a parent that takes controls, an unknown class directly on the form becomes a
        // control if it stores, say, Width, and a plain component if not. Inside a panel it
        // becomes a control either way.
        const std::string standIn = control ? "TUnknownControl" : "TUnknownComponent";
        const TClassInfo& s = StandIn(node.ClassName, standIn);
        Warn(node.ClassName, "Class " + node.ClassName + " not found: kept as a " + standIn);
        TComponent* c = CreateOf(s, node.ClassName, owner);
        // The placeholder stands for a class that does not exist here, so it has to carry the name
        // that was written.
        if (auto* placeholder = dynamic_cast<TPlaceholder*>(c))
            placeholder->SetWrittenClassName(node.ClassName);
        standIn_ = true;
        return c;
    }

    // Keeps the text of `node` with the component read from it.
    std::shared_ptr<TStoredObject> Keep(TComponent& comp, const TTextObject& node,
                                        const std::shared_ptr<TStoredObject>& parent) {
        // Called before any property is assigned, so the text of a property that later proves
        // unknown or invalid is kept too.
        auto stored = std::make_shared<TStoredObject>();
        stored->File = file_;
        stored->Parent = parent;
        // Numbers the objects in the order of the text, parents before children: the root gets 0,
        // its first child 1, and that child's first child 2.
        stored->Order = order_++;
        stored->Root = !parent;
        // standIn_ still describes this object here. ReadObject clears it on entry and reads the
        // children after this call.
        stored->StandIn = standIn_;
        stored->Kind = node.Kind;
        stored->Name = node.Name;
        stored->ClassName = node.ClassName;
        // Copies the characters, because the stored text lives on with the component while text_
        // is only a view for the length of the read.
        auto slice = [this](TTextSpan span) {
            return std::string(text_.substr(span.Begin, span.End - span.Begin));
        };
        stored->Header = slice(node.Header);
        stored->Footer = slice(node.Footer);
        stored->Indent = IndentOf(stored->Header);
        for (const TTextProperty& p : node.Properties) {
            std::string text = slice(p.Span);
            const int indent = IndentOf(text);
            stored->Properties.push_back({p.Name, std::move(text), indent});
        }
        comp.SetStoredText(stored);
        return stored;
    }

    // `owner` owns what is read: the root, or inside an inline frame the frame.
    TComponent* ReadObject(const TTextObject& node, TComponent* parent,
                           const std::shared_ptr<TStoredObject>& parentStored, TComponent* owner) {
        // Errors while the object is created, named or placed are reported at the line of its
        // header. Each property then sets its own line.
        line_ = node.Line;
        standIn_ = false;
        TComponent* comp = nullptr;
        if (!parent) {
            if (TComponent* existing = options_.Root) {
                // A given root is filled rather than created, so its class must match the text. It
                // is listed as not created, and Abandon therefore leaves it alive.
                if (!SameText(existing->ClassName(), node.ClassName))
                    Fail("Cannot read a " + node.ClassName + " into a " + existing->ClassName());
                comp = existing;
                list_->Add(comp, false);
            } else {
                comp = CreateRoot(node);
            }
            root_ = comp;
        } else {
            // An inherited component exists already when its ancestor made it.
            if (node.Kind == TTextObject::Type::Inherited && !node.Name.empty())
                if (TComponent* existing = owner->FindComponent(node.Name)) {
                    // A component of the same name but another class is an error in lenient mode
                    // as well, since the stored properties were written for another class.
                    if (!SameText(existing->ClassName(), node.ClassName))
                        Fail("Component " + node.Name + " is a " + existing->ClassName() +
                             ", not a " + node.ClassName);
                    comp = existing;
                    // The component may be listed already, for instance when two inherited objects
                    // name it. It must stand in the list once, or it would be told twice that
                    // loading is done.
                    if (!list_->Alive(comp))
                        list_->Add(comp, false);
                }
            // Reached also by an inherited object that has no name or that the owner does not
            // know: it is created like a new one.
            if (!comp)
                comp = CreateComponent(node, parent, owner);
        }
        const std::shared_ptr<TStoredObject> stored = Keep(*comp, node, parentStored);
        comp->BeginLoading();
        if (options_.Designing)
            comp->SetDesigning(true);
        try {
            // Name and parent are set before the properties, so the property setters run on a
            // component that is already in its place.
            if (comp->Name() != node.Name)
                comp->SetName(node.Name);
            if (parent && comp->HasParent())
                comp->SetParentComponent(parent);
        } catch (const EReadError&) {
            throw;
        } catch (const std::exception& e) {
            if (!options_.Lenient)
                Fail(e.what());
            // In lenient mode a refused name or parent costs a warning, and the component still
            // gets its properties and children.
            Warn(node.Name + "\x01", "Component " + node.Name + ": " + e.what());
        }
        const bool placeholder = dynamic_cast<TPlaceholder*>(comp) != nullptr;
        // Each property is tried on its own: in lenient mode one bad value is reported and the
        // next property is read, in strict mode the first one ends the read.
        for (const TTextProperty& p : node.Properties) {
            try {
                ReadProperty(*comp, p, placeholder);
            } catch (const EReadError& e) {
                if (!options_.Lenient)
                    throw;
                // Per component: a value that cannot be read is the component's own.
                Warn(ComponentPath(*comp, p.Name) + "\x02", WithoutLine(e) + ": kept as written");
            }
        }
        // With Panel1 on Form1 and Button1 on Panel1, the form owns both, although the button's
        // parent is the panel. What lies inside an inline frame is owned by the frame, so its
        // names need only be unique there.
        for (const TTextObject& child : node.Children)
            ReadObject(child, comp, stored,
                       !parent || node.Kind == TTextObject::Type::Inline ? comp : owner);
        return comp;
    }

    // For "Font.Name" the first round finds Font, an object property, and makes its object the
    // target; the second finds Name with no dot left and ends the loop. The value is then assigned
    // to that nested object, while `comp` stays the component that messages and the alive check
    // refer to.
    void ReadProperty(TComponent& comp, const TTextProperty& p, bool placeholder) {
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
                // Designer properties are excused only when they stand directly on the component;
                // the same word at the end of a dotted path counts as unknown.
                if (target == &comp && dot == std::string_view::npos &&
                    IsDesignerProperty(comp, part))
                    return;
                // Kept as written either way; a placeholder's are all unknown.
                if (placeholder)
                    return;
                if (options_.Lenient) {
                    Warn(comp.ClassName() + "." + p.Name,
                         "Unknown property " + p.Name + " of " + comp.ClassName() + " (" +
                             ComponentPath(comp, p.Name) + "): kept as written");
                    return;
                }
                Fail("Error reading " + ComponentPath(comp, p.Name) + ": Unknown property");
            }
            if (dot == std::string_view::npos)
                break;
            // A dot can only follow a property that holds an object. An integer property followed
            // by ".X" fails here, whether the read is lenient or not at this point.
            if (info->Kind != TPropKind::Class || !info->GetObject)
                Fail("Error reading " + ComponentPath(comp, p.Name) + ": Unknown property");
            TPersistent* nested = info->GetObject(*target);
            // The message names the path up to the empty object. In "A.B.C" with no object in B,
            // `rest` is "B.C" and dot is 1, so 5 - 3 + 1 = 3 characters remain: "A.B".
            if (!nested)
                Fail("Property " +
                     std::string(p.Name.substr(0, p.Name.size() - rest.size() + dot)) +
                     " holds no object");
            target = nested;
            rest.remove_prefix(dot + 1);
        }
        // Errors that AssignValue words itself pass unchanged. Anything else a setter throws gets
        // the component, the property and the line added.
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

    // Both bounds belong to the range.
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

    // Each case first checks the kind of the value, then converts it and calls the setter. `name`
    // is the full dotted path for messages, while info.Name is its last part alone.
    void AssignValue(TComponent& comp, TObject& target, const TPropInfo& info,
                     const std::string& name, const TTextValue& v) {
        using T = TTextValue::Type;
        switch (info.Kind) {
        case TPropKind::Integer: {
            int64_t value = 0;
            // An identifier is accepted where IdentToInteger knows it for this property; the
            // number it yields passes the same range check as a written one.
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
            // Only the two identifiers count: a written 0 or 1 is refused as the wrong type.
            if (v.Kind == T::Ident && SameText(v.Text, "True"))
                return SetOrdinal(target, info, 1);
            if (v.Kind == T::Ident && SameText(v.Text, "False"))
                return SetOrdinal(target, info, 0);
            WrongType(name, "True or False", v);
        case TPropKind::Enumeration: {
            if (v.Kind != T::Ident)
                WrongType(name, "an identifier", v);
            // A negative ordinal means an unknown name. A property without a name table takes the
            // same path, and its message then lists no names.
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
            // Each element sets the bit of its ordinal: elements 0 and 2 give 1 + 4 = 5, an empty
            // set gives 0, and a repeated element changes nothing. Ordinals stop at 31, so the
            // mask fits in 32 bits.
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
                // $80000005 arrives as 2147483653 and is turned into the signed 32-bit number with
                // the same bits, -2147483643. Values that do not fit in 32 bits are left as they
                // are for CheckRange to judge.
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
            // A handler is a plain name, so a dotted one is refused. The identifier nil clears the
            // event by setting an empty name.
            if (v.Kind != T::Ident || v.Text.find('.') != std::string::npos)
                WrongType(name, "a handler name", v);
            if (!info.SetStr)
                Fail("Property " + name + " is read-only");
            info.SetStr(target, SameText(v.Text, "nil") ? std::string() : v.Text);
            // Asked after the name is set, because EventAssigned looks at the target. A name
            // without a registered handler is a warning even in strict mode.
            if (!SameText(v.Text, "nil") && info.EventAssigned && !info.EventAssigned(target))
                Warn(v.Text + "\x03", "Handler " + v.Text + " is not registered (" +
                                          ComponentPath(comp, name) + "): kept, calls nothing");
            return;
        case TPropKind::Component:
            if (v.Kind != T::Ident)
                WrongType(name, "a component name", v);
            // Tested before the reference is queued: ResolveFixups calls SetComponent without
            // asking whether there is one.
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
            // One item that is not a string refuses the whole list before the setter is called. An
            // empty list passes and sets no lines.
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

    // Takes "Edit1" or "Form1.Edit1". A plain name means the root itself or a component the root
    // owns; a longer path than two parts finds nothing.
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
        // The first part names another form here, looked up among the components of the root's
        // owner. Without an owner no other form can be reached.
        if (owner_)
            if (TComponent* form = owner_->FindComponent(first))
                return form->FindComponent(rest);
        return nullptr;
    }

    // Runs when the whole tree has been read, so a property may refer to a component written
    // further down in the text.
    void ResolveFixups() {
        for (const TFixup& f : fixups_) {
            line_ = f.Line;
            // The component may have been freed since its property was read, and Target and its
            // setter must not be touched then.
            if (!list_->Alive(f.Component))
                continue;
            TComponent* ref = FindReference(f.Reference);
            // The property keeps the value it had, and the reference survives in the stored text.
            if (!ref && options_.Lenient) {
                Warn(f.Reference + "\x04", "Component " + f.Reference + " not found (property " +
                                               f.PropName + "): kept as written");
                continue;
            }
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
        // Components that were there before the read live on, so their loading state has to be
        // ended. Those the read created are freed below.
        for (TComponent* c : list_->loaded)
            if (std::find(list_->created.begin(), list_->created.end(), c) == list_->created.end())
                c->CancelLoading();
        // Starts from the newest, and the root was created first. Freeing a component may take
        // others with it; Notification then erases those from the list, so each round looks at the
        // end afresh instead of keeping an iterator.
        while (!list_->created.empty()) {
            TComponent* c = list_->created.back();
            list_->created.pop_back();
            std::erase(list_->loaded, c);
            // The component is off both lists and no longer watched when it is freed, so its end
            // causes no change to them.
            list_->RemoveFreeNotification(c);
            c->Free();
        }
        root_ = nullptr;
    }

    // Owns a root created here and is where references to other forms are looked up; may be null.
    TComponent* owner_;
    ReadOptions options_;
    // Freed through Free in the destructor, after ForgetAll.
    TReadList* list_;
    TComponent* root_ = nullptr;
    std::vector<TFixup> fixups_;
    // The line being read, used by Fail and Warn; 0 until the root is reached.
    int line_ = 0;
    std::string_view text_;
    // Filled before the first object is read and not changed after; every stored text holds a
    // share of it.
    std::shared_ptr<const TStoredFile> file_;
    size_t order_ = 0;
    bool standIn_ = false; // the object being read got a stand-in class
    std::set<std::string> warned_;
    std::vector<TReadWarning> warnings_;
};

} // namespace

// Takes the present values of the whole tree as the new unchanged state, following ownership. A
// component without stored text is passed over, but those it owns are still visited.
void RebaseStoredText(TComponent* root) {
    if (!root)
        return;
    if (TStoredObject* s = StoredObjectOf(*root))
        SnapshotValues(*root, *s);
    for (int i = 0; i < root->ComponentCount(); ++i)
        RebaseStoredText(root->Components(i));
}

// Drops the stored text from the component and from everything it owns, level by level.
void ForgetStoredText(TComponent* root) {
    if (!root)
        return;
    root->SetStoredText(nullptr);
    for (int i = 0; i < root->ComponentCount(); ++i)
        ForgetStoredText(root->Components(i));
}

// Gives "main.txt:12: warning: ..." for a warning in a file, and "(text):12: warning: ..." when no
// file name is known.
std::string TReadWarning::Text() const {
    return (File.empty() ? std::string("(text)") : File) + ":" + std::to_string(Line) +
           ": warning: " + Message;
}

TComponent* ReadComponentText(const std::string& text, TComponent* owner,
                              const ReadOptions& options) {
    // `file` views `text` instead of copying it; both last until Read has returned.
    const TTextFile file = ParseTextFile(text);
    // The form's pictures share one bound on what they decode.
    TDecodeBudget budget(options.PixelBudget);
    return TTextReader(owner, options).Read(file);
}

TComponent* ReadComponentTextFile(const std::string& path, TComponent* owner,
                                  const ReadOptions& options) {
    // Binary mode keeps the bytes as they are on disk, so CR LF line ends survive into the stored
    // text.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw EFileError("Cannot open file " + path);
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // tellg returns -1 on failure, which must not be converted to an unsigned size below.
    if (size < 0)
        throw EFileError("Cannot read file " + path);
    // Tested before the buffer is allocated. ParseTextFile repeats the test for text that does not
    // come from a file.
    if (static_cast<uint64_t>(size) > kMaxTextFormSize)
        throw EReadError("Stored form too large: " + std::to_string(size) + " bytes (at most " +
                             std::to_string(kMaxTextFormSize) + ")",
                         0);
    file.seekg(0, std::ios::beg);
    std::string text(static_cast<size_t>(size), '\0');
    if (!file.read(text.data(), size))
        throw EFileError("Cannot read file " + path);
    // Works on a copy because the caller's options are const. The path goes into warnings unless
    // the caller gave a name of its own.
    ReadOptions named = options;
    if (named.FileName.empty())
        named.FileName = path;
    return ReadComponentText(text, owner, named);
}

} // namespace kw
