#include "kwdock/core/Component.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/Persistent.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/stream/StoredObject.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/stream/TextTree.h"

#include <algorithm>
#include <fstream>
#include <unordered_set>

namespace kw {

namespace {

std::string Spaces(int n) {
    return std::string(static_cast<size_t>(std::max(0, n)), ' ');
}

// Moves every line of `text` right (or left) by `delta` spaces: a component written at
// another depth than it was read (on its own, for the clipboard).
std::string Reindent(const std::string& text, int delta) {
    if (delta == 0)
        return text;
    std::string out;
    bool lineStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        if (lineStart) {
            lineStart = false;
            if (delta > 0) {
                out += Spaces(delta);
            } else {
                int drop = -delta;
                while (drop > 0 && i < text.size() && text[i] == ' ') {
                    ++i;
                    --drop;
                }
                if (i == text.size())
                    break;
            }
        }
        out += text[i];
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            lineStart = true;
    }
    return out;
}

const char* Keyword(TTextObject::Type kind) {
    switch (kind) {
    case TTextObject::Type::Inherited:
        return "inherited ";
    case TTextObject::Type::Inline:
        return "inline ";
    case TTextObject::Type::Object:
        break;
    }
    return "object ";
}

class TTextWriter {
  public:
    explicit TTextWriter(TComponent* root) : root_(root) {}

    std::string Write() {
        const TStoredObject* stored = StoredObjectOf(*root_);
        if (stored && stored->File)
            eol_ = stored->File->LineEnd;
        // A form scaled to the screen when it was read holds sizes in other units than its
        // file: once one of them changes, it is written anew as a whole rather than
        // mixing the two.
        fresh_ = stored && Rescaled(*root_, *stored) && SizeChangedSinceReading(*root_);
        WriteComponent(*root_, 0);
        if (stored && stored->Root && stored->File)
            return stored->File->Prefix + out_ + stored->File->Trailer;
        // Strings are ASCII; names with letters beyond it are UTF-8, which the byte order
        // mark announces to readers that would otherwise take a code page.
        if (std::any_of(out_.begin(), out_.end(), [](char c) { return (c & 0x80) != 0; }))
            out_.insert(0, "\xEF\xBB\xBF");
        return std::move(out_);
    }

  private:
    const TStoredObject* Stored(const TComponent& c) const {
        return fresh_ ? nullptr : StoredObjectOf(c);
    }

    // PixelsPerInch is no longer what the file says.
    static bool Rescaled(const TComponent& root, const TStoredObject& stored) {
        for (const TStoredProperty& p : stored.Properties) {
            if (!SameText(p.Name, "PixelsPerInch"))
                continue;
            for (const TFlatProperty& f : FlattenProperties(root))
                if (SameText(f.Path, p.Name)) {
                    const size_t eq = p.Text.find('=');
                    const size_t first = p.Text.find_first_not_of(" \t", eq + 1);
                    const size_t last = p.Text.find_last_not_of(" \t\r\n");
                    const std::optional<std::string> now =
                        FormatPropertyValue(*f.Object, *f.Prop, 0, nullptr);
                    return eq != std::string::npos && first != std::string::npos && now &&
                           p.Text.substr(first, last + 1 - first) != *now;
                }
        }
        return false;
    }

    // What scaling to the screen's density changes.
    static bool IsSize(const std::string& path) {
        for (std::string_view name :
             {"Left", "Top", "Width", "Height", "ClientWidth", "ClientHeight", "Font.Height"})
            if (SameText(path, name))
                return true;
        return false;
    }

    // A component made since, or a size that changed.
    static bool SizeChangedSinceReading(const TComponent& c) {
        const TStoredObject* stored = StoredObjectOf(c);
        if (!stored)
            return true;
        for (const TFlatProperty& f : FlattenProperties(c)) {
            if (!IsSize(f.Path))
                continue;
            auto it = stored->Values.find(LowerCase(f.Path));
            if (it != stored->Values.end() && it->second != ValueFingerprint(*f.Object, *f.Prop))
                return true;
        }
        for (int i = 0; i < c.ComponentCount(); ++i)
            if (SizeChangedSinceReading(*c.Components(i)))
                return true;
        return false;
    }

    void WriteComponent(TComponent& c, int indent) {
        if (!written_.insert(&c).second)
            return;
        const TStoredObject* stored = Stored(c);
        if (!stored) {
            out_ += Spaces(indent) + "object ";
            if (!c.Name().empty())
                out_ += c.Name() + ": ";
            out_ += c.ClassName() + eol_;
            WriteProperties(c, "", indent + 2, 0);
        } else {
            const int delta = indent - stored->Indent;
            if (c.Name() == stored->ReadName) {
                out_ += Reindent(stored->Header, delta);
            } else {
                out_ += Spaces(indent) + Keyword(stored->Kind);
                if (!c.Name().empty())
                    out_ += c.Name() + ": ";
                out_ += stored->ClassName + eol_;
            }
            WriteKeptProperties(c, *stored, indent + 2, delta);
        }
        for (TComponent* child : ChildrenOf(c)) {
            // Nested as deep as it was read, however the file indented it.
            const TStoredObject* inner = Stored(*child);
            WriteComponent(*child,
                           stored && inner ? indent + inner->Indent - stored->Indent : indent + 2);
        }
        if (stored)
            out_ += Reindent(stored->Footer, indent - stored->Indent);
        else
            out_ += Spaces(indent) + "end" + eol_;
    }

    // The components written inside `c`: those read inside it in the order they were read,
    // then the others in the order the component gives them.
    std::vector<TComponent*> ChildrenOf(TComponent& c) {
        const TStoredObject* stored = Stored(c);
        auto readInside = [this, stored](TComponent* x) {
            const TStoredObject* s = Stored(*x);
            return stored && s && s->Parent.lock().get() == stored;
        };
        std::vector<TComponent*> kids;
        for (TComponent* x : c.GetChildren(root_)) {
            if (!x)
                continue;
            // A component without a parent that was read inside another object (a menu
            // item inside an unknown menu) is written there, while that object lives.
            if (const TStoredObject* s = Stored(*x); s && !x->HasParent())
                if (auto p = s->Parent.lock(); p && p.get() != stored)
                    continue;
            kids.push_back(x);
        }
        // Those the form owns, and inside an inline frame those the frame owns.
        std::vector<TComponent*> owners{root_};
        if (&c != root_)
            owners.push_back(&c);
        for (TComponent* owner : owners) {
            if (!stored || !owner)
                continue;
            for (int i = 0; i < owner->ComponentCount(); ++i) {
                TComponent* x = owner->Components(i);
                // Also one whose parent now lies outside the form (a floating bar's window):
                // it is written where it was read rather than lost.
                const TComponent* parent = x->GetParentComponent();
                const bool placed =
                    !parent || parent == &c ||
                    (parent != root_ && parent->Owner() != root_ && parent->Owner() != &c);
                if (x != &c && readInside(x) && placed &&
                    std::find(kids.begin(), kids.end(), x) == kids.end())
                    kids.push_back(x);
            }
        }
        auto mid = std::stable_partition(kids.begin(), kids.end(), readInside);
        std::stable_sort(kids.begin(), mid, [this](TComponent* a, TComponent* b) {
            return Stored(*a)->Order < Stored(*b)->Order;
        });
        return kids;
    }

    std::string PropertyLine(const TFlatProperty& f, int indent) {
        std::optional<std::string> value = FormatPropertyValue(*f.Object, *f.Prop, indent, root_);
        if (!value)
            return {};
        std::string line = Spaces(indent) + f.Path + " = " + *value + "\n";
        if (eol_ != "\n") {
            std::string converted;
            for (char ch : line)
                if (ch == '\n')
                    converted += eol_;
                else
                    converted += ch;
            return converted;
        }
        return line;
    }

    // The properties as they were read, each in its place and spelling unless its value
    // changed; those the file lacked are added where the class declares them when they
    // changed since reading or the class always writes them.
    void WriteKeptProperties(const TComponent& c, const TStoredObject& stored, int indent,
                             int delta) {
        const std::vector<TFlatProperty> flat = FlattenProperties(c);
        std::vector<bool> matched(flat.size(), false);
        struct Line {
            std::string Text;
            int Declared; // index in `flat`, or -1 for a property no class knows
        };
        std::vector<Line> lines;
        auto find = [&flat](const std::string& name) -> int {
            for (size_t i = 0; i < flat.size(); ++i)
                if (SameText(flat[i].Path, name))
                    return static_cast<int>(i);
            return -1;
        };
        auto changed = [&stored](const TFlatProperty& f) {
            auto it = stored.Values.find(LowerCase(f.Path));
            return it != stored.Values.end() && it->second != ValueFingerprint(*f.Object, *f.Prop);
        };
        for (const TStoredProperty& p : stored.Properties) {
            const int i = find(p.Name);
            if (i < 0) {
                lines.push_back({Reindent(p.Text, delta), -1});
                continue;
            }
            matched[static_cast<size_t>(i)] = true;
            const TFlatProperty& f = flat[static_cast<size_t>(i)];
            if (!changed(f))
                lines.push_back({Reindent(p.Text, delta), i});
            else if (f.Stored)
                lines.push_back({PropertyLine(f, p.Indent + delta), i});
        }
        for (size_t i = 0; i < flat.size(); ++i) {
            const TFlatProperty& f = flat[i];
            if (matched[i] || !f.Stored)
                continue;
            const bool always = !stored.StandIn && stored.Kind == TTextObject::Type::Object &&
                                f.Prop->WrittenAlways;
            if (!always && !changed(f))
                continue;
            std::string text = PropertyLine(f, indent);
            if (text.empty())
                continue;
            auto at = std::find_if(lines.begin(), lines.end(),
                                   [i](const Line& l) { return l.Declared > static_cast<int>(i); });
            lines.insert(at, {std::move(text), static_cast<int>(i)});
        }
        for (const Line& l : lines)
            out_ += l.Text;
    }

    // The properties of `obj`, each name prefixed by `prefix` (the dotted path of a
    // nested object).
    void WriteProperties(const TObject& obj, const std::string& prefix, int indent, int depth) {
        for (const TPropInfo* p : obj.ClassType().Properties()) {
            if (prefix.empty() && SameText(p->Name, "Name") && obj.Is<TComponent>())
                continue;
            if (!p->ShouldStore(obj))
                continue;
            const std::string name = prefix + p->Name;
            if (p->Kind == TPropKind::Class) {
                const TPersistent* nested = p->GetObject ? p->GetObject(obj) : nullptr;
                // A nested object that leads back to itself would never end.
                if (nested && nested != &obj && depth < kMaxTextFormNesting)
                    WriteProperties(*nested, name + ".", indent, depth + 1);
                continue;
            }
            out_ += PropertyLine({name, &obj, p, true}, indent);
        }
    }

    TComponent* root_;
    bool fresh_ = false; // the records are not used: everything is written anew
    std::string eol_ = "\n";
    std::string out_;
    std::unordered_set<const TComponent*> written_;
};

} // namespace

std::string WriteComponentText(TComponent* root) {
    if (!root)
        return {};
    return TTextWriter(root).Write();
}

void WriteComponentTextFile(TComponent* root, const std::string& path) {
    const std::string text = WriteComponentText(root);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw EFileError("Cannot create file " + path);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file)
        throw EFileError("Cannot write file " + path);
}

} // namespace kw
